#include "ScriptFb.h"

#include "BancoFb.h"
#include "ComandoFb.h"
#include "ConversaoFb.h"
#include "LexicoSqlFb.h"

#include <QRegularExpression>

namespace {

const QString TextoTransacaoNaoReconhecida =
    QStringLiteral("Comando de transação não reconhecido pelo script.");

const QRegularExpression& Expressao(const char* Padrao) {
    // Few and fixed: the script's own commands.
    static QHash<const char*, QRegularExpression> Cache;
    auto i = Cache.find(Padrao);
    if (i == Cache.end())
        i = Cache.insert(Padrao, QRegularExpression(QString::fromLatin1(Padrao),
                                                    QRegularExpression::CaseInsensitiveOption));
    return i.value();
}

// The statement as the script's own commands are recognised: comments out, blanks collapsed, so
// that "commit -- done" or "COMMIT /* x */ WORK" are still the commands they are.
QString FormaReconhecida(QStringView Texto) {
    QString Forma;
    qsizetype i = 0;
    while (i < Texto.size()) {
        const qsizetype f = LexicoSqlFb::FimDoTrecho(Texto, i);
        if (f == i) {
            Forma += Texto[i++];
            continue;
        }
        if (LexicoSqlFb::EhComentario(Texto, i))
            Forma += u' ';
        else
            Forma += Texto.mid(i, f - i);
        i = f;
    }
    return Forma.simplified();
}

// The statement without the comments and blanks before it; the line where it really starts.
QString SemPrefixo(QStringView Texto, int& Linha) {
    qsizetype i = 0;
    for (;;) {
        while (i < Texto.size() && Texto[i].isSpace()) {
            if (Texto[i] == u'\n')
                ++Linha;
            ++i;
        }
        if (!LexicoSqlFb::EhComentario(Texto, i))
            break;
        const qsizetype f = LexicoSqlFb::FimDoTrecho(Texto, i);
        Linha += int(Texto.mid(i, f - i).count(u'\n'));
        i = f;
    }
    return Texto.mid(i).trimmed().toString();
}

// A terminator made of letters (SET TERM GO) ends a statement only as a word of its own.
bool EhTerminador(QStringView Texto, qsizetype i, const QString& Terminador) {
    if (!Texto.mid(i).startsWith(Terminador, Qt::CaseInsensitive))
        return false;
    const auto Palavra = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    const qsizetype Fim = i + Terminador.size();
    if (Palavra(Terminador.front()) && i > 0 && Palavra(Texto[i - 1]))
        return false;
    return !Palavra(Terminador.back()) || Fim >= Texto.size() || !Palavra(Texto[Fim]);
}

} // namespace

TScriptFb::TScriptFb(TTransacaoFb* Transacao, const QString& Texto) : FTexto(Texto) {
    TVinculoTransacaoFb::SetTransacao(Transacao);
}

QList<TComandoScriptFb> TScriptFb::Divide(const QString& Texto) {
    QList<TComandoScriptFb> Comandos;
    QString Terminador = QStringLiteral(";");
    const QStringView s(Texto);
    qsizetype Inicio = 0, i = 0;
    int LinhaInicio = 1, Linha = 1;
    auto Fecha = [&](qsizetype Fim) {
        int l = LinhaInicio;
        const QString c = SemPrefixo(s.mid(Inicio, Fim - Inicio), l);
        if (c.isEmpty())
            return;
        const auto m = Expressao("^SET TERM (\\S+)$").match(FormaReconhecida(c));
        if (m.hasMatch()) {
            Terminador = m.captured(1);
            return;
        }
        Comandos.append({c, l});
    };
    while (i < s.size()) {
        const qsizetype f = LexicoSqlFb::FimDoTrecho(s, i);
        if (f != i) {
            Linha += int(s.mid(i, f - i).count(u'\n'));
            i = f;
            continue;
        }
        if (EhTerminador(s, i, Terminador)) {
            // SET TERM changes the terminator: the one that ended this statement is skipped.
            const qsizetype Tamanho = Terminador.size();
            Fecha(i);
            i += Tamanho;
            Inicio = i;
            LinhaInicio = Linha;
            continue;
        }
        if (s[i] == u'\n')
            ++Linha;
        ++i;
    }
    Fecha(s.size());
    return Comandos;
}

void TScriptFb::Executa() {
    FQtdeExecutados = 0;
    const QList<TComandoScriptFb> Comandos = Divide(FTexto);
    for (const TComandoScriptFb& c : Comandos) {
        try {
            ExecutaComando(c);
        } catch (EBancoFb& e) {
            e.DefineComando(c.Texto, c.Linha);
            throw;
        }
    }
}

void TScriptFb::ExecutaComando(const TComandoScriptFb& Comando) {
    const QString& c = Comando.Texto;
    const QString Forma = FormaReconhecida(c);
    // Every end of a transaction goes through the transaction object, which would otherwise go on
    // holding a handle the engine has already closed.
    const struct {
        const char* Padrao;
        void (TTransacaoFb::*Acao)();
    } Controles[] = {
        {"^COMMIT( WORK)?$", &TTransacaoFb::Confirma},
        {"^COMMIT( WORK)? RETAIN(ING)?( SNAPSHOT)?$", &TTransacaoFb::ConfirmaRetendo},
        {"^ROLLBACK( WORK)?$", &TTransacaoFb::Desfaz},
        {"^ROLLBACK( WORK)? RETAIN(ING)?$", &TTransacaoFb::DesfazRetendo},
    };
    for (const auto& Controle : Controles) {
        if (Expressao(Controle.Padrao).match(Forma).hasMatch()) {
            if (GetTransacao() && GetTransacao()->EmTransacao())
                (GetTransacao()->*Controle.Acao)();
            return;
        }
    }
    // A savepoint stays inside the transaction; any other form of these is refused rather than
    // left to the engine.
    if (Expressao("^(COMMIT|ROLLBACK|SET TRANSACTION)\\b").match(Forma).hasMatch() &&
        !Expressao("^ROLLBACK( WORK)? TO ").match(Forma).hasMatch())
        throw ConversaoFb::ErroUso(TextoTransacaoNaoReconhecida);
    if (const auto m = Expressao("^SET AUTODDL( (ON|OFF))?$").match(Forma); m.hasMatch()) {
        FAutoDdl =
            m.captured(2).isEmpty() ? !FAutoDdl : m.captured(2).compare(u"ON", Qt::CaseInsensitive) == 0;
        return;
    }
    if (Expressao("^SET (SQL DIALECT|NAMES) \\S+$").match(Forma).hasMatch())
        return;

    TTransacaoFb& t = TransacaoIniciada();
    TComandoFb Preparado;
    Preparado.Prepara(BancoConectado(), t, c);
    if (!Preparado.Entrada().Campos.empty())
        throw ConversaoFb::ErroUso(QStringLiteral("Um comando de script não pode ter parâmetros."));
    // Whatever form the text took, the engine knows what the statement does.
    if (Preparado.Tipo() == isc_info_sql_stmt_start_trans || Preparado.Tipo() == isc_info_sql_stmt_commit ||
        Preparado.Tipo() == isc_info_sql_stmt_rollback)
        throw ConversaoFb::ErroUso(TextoTransacaoNaoReconhecida);
    if (Preparado.EhSelecao()) {
        Firebird::IResultSet* Cursor = Preparado.AbreCursor(t);
        TComandoFb::FechaCursor(Cursor);
    } else {
        Preparado.Executa(t, nullptr);
    }
    ++FQtdeExecutados;
    if (FAutoDdl && Preparado.EhDdl()) {
        Preparado.Libera();
        t.ConfirmaRetendo();
    }
}
