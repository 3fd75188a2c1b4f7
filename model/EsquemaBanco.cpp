/*
 * Loads the embedded SQL scripts and cuts a script into single statements. SeparaComandosScript
 * walks the text once, gathering characters until it meets the terminator in force. FimDoTrecho
 * lets it step over quoted texts and comments whole, so a terminator inside them ends nothing.
 * EhComandoCommit then lets the code that runs the list tell commits from other statements.
 */
#include "EsquemaBanco.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// A resource that cannot be opened gives an empty text, the same as an empty script, and no error
// is raised.
QString LeRecurso(const QString& Caminho) {
    QFile Arquivo(Caminho);
    if (!Arquivo.open(QIODevice::ReadOnly))
        return {};
    // The scripts are plain ASCII.
    return QString::fromLatin1(Arquivo.readAll());
}

// Position just after the quoted text or comment that starts at i, or i when none does.
qsizetype FimDoTrecho(const QString& s, qsizetype i) {
    const QChar c = s[i];
    const QChar d = i + 1 < s.size() ? s[i + 1] : QChar();
    if (c == u'\'' || c == u'"') {
        qsizetype j = i + 1;
        while (j < s.size()) {
            if (s[j] == c) {
                // A doubled quote stays inside the text.
                if (j + 1 < s.size() && s[j + 1] == c) {
                    // Both quotes are skipped at once; otherwise the second one in 'a''b' would
                    // end the text.
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        // A quote that is never closed takes the rest of the script.
        return s.size();
    }
    if (c == u'-' && d == u'-') {
        const qsizetype Fim = s.indexOf(u'\n', i);
        return Fim < 0 ? s.size() : Fim + 1;
    }
    if (c == u'/' && d == u'*') {
        const qsizetype Fim = s.indexOf(u"*/", i + 2);
        return Fim < 0 ? s.size() : Fim + 2;
    }
    return i;
}

// Tells the two kinds of stretch found by FimDoTrecho apart: comments are dropped, quoted texts
// copied.
bool EhComentario(const QString& s, qsizetype i) {
    return i + 1 < s.size() && ((s[i] == u'-' && s[i + 1] == u'-') || (s[i] == u'/' && s[i + 1] == u'*'));
}

} // namespace

QString ScriptBancoPrincipal() {
    return LeRecurso(QStringLiteral(":/sql/catalogo.sql"));
}

QString ScriptBancoDeclaracao() {
    return LeRecurso(QStringLiteral(":/sql/declaracao.sql"));
}

QStringList SeparaComandosScript(const QString& Script) {
    // Matched against a trimmed statement without its terminator: "SET TERM ^ ;" arrives as "SET
    // TERM ^" and makes "^" the terminator, and "SET TERM ; ^" later restores ";".
    static const QRegularExpression SetTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList Comandos;
    QString Terminador = QStringLiteral(";");
    QString Atual;
    qsizetype i = 0;
    while (i < Script.size()) {
        const qsizetype Fim = FimDoTrecho(Script, i);
        // This test must come before the terminator's. A comment inside a statement leaves a
        // blank, so the words on its two sides do not join.
        if (Fim > i) {
            if (!EhComentario(Script, i))
                Atual += Script.mid(i, Fim - i);
            else if (!Atual.isEmpty())
                Atual += u' ';
            i = Fim;
            continue;
        }
        if (QStringView(Script).mid(i, Terminador.size()) == Terminador) {
            const QString Comando = Atual.trimmed();
            Atual.clear();
            // Moves past the terminator just found, before SET TERM can replace it with one of
            // another length.
            i += Terminador.size();
            // "SET TERM x" ends with the terminator in force and sets the next one.
            const auto Termo = SetTerm.match(Comando);
            if (Termo.hasMatch())
                Terminador = Termo.captured(1);
            else if (!Comando.isEmpty())
                Comandos.append(Comando);
            continue;
        }
        Atual += Script[i];
        ++i;
    }
    // The last statement counts even without a terminator.
    if (!Atual.trimmed().isEmpty())
        Comandos.append(Atual.trimmed());
    return Comandos;
}

// Expects a statement as SeparaComandosScript gives it: with a ";" still attached it would not
// match.
bool EhComandoCommit(const QString& Comando) {
    static const QRegularExpression Commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return Commit.match(Comando.trimmed()).hasMatch();
}
