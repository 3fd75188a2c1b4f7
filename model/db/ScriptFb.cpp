#include "ScriptFb.h"

#include "BancoFb.h"
#include "ComandoFb.h"
#include "ConversaoFb.h"
#include "LexicoSqlFb.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& ExpressaoSetTerm() {
    static const QRegularExpression e(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                      QRegularExpression::CaseInsensitiveOption);
    return e;
}

const QRegularExpression& Expressao(const char* Padrao) {
    // Few and fixed: the script's own commands.
    static QHash<const char*, QRegularExpression> Cache;
    auto i = Cache.find(Padrao);
    if (i == Cache.end())
        i = Cache.insert(Padrao, QRegularExpression(QString::fromLatin1(Padrao),
                                                    QRegularExpression::CaseInsensitiveOption));
    return i.value();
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
        const auto m = ExpressaoSetTerm().match(c);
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
        if (s.mid(i).startsWith(Terminador, Qt::CaseInsensitive)) {
            Fecha(i);
            i += Terminador.size();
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
    if (Expressao("^COMMIT(\\s+WORK)?$").match(c).hasMatch()) {
        if (GetTransacao() && GetTransacao()->EmTransacao())
            GetTransacao()->Confirma();
        return;
    }
    if (Expressao("^COMMIT(\\s+WORK)?\\s+RETAIN(ING)?$").match(c).hasMatch()) {
        if (GetTransacao() && GetTransacao()->EmTransacao())
            GetTransacao()->ConfirmaRetendo();
        return;
    }
    if (Expressao("^ROLLBACK(\\s+WORK)?$").match(c).hasMatch()) {
        if (GetTransacao() && GetTransacao()->EmTransacao())
            GetTransacao()->Desfaz();
        return;
    }
    if (const auto m = Expressao("^SET\\s+AUTODDL(\\s+(ON|OFF))?$").match(c); m.hasMatch()) {
        FAutoDdl =
            m.captured(2).isEmpty() ? !FAutoDdl : m.captured(2).compare(u"ON", Qt::CaseInsensitive) == 0;
        return;
    }
    if (Expressao("^SET\\s+(SQL\\s+DIALECT|NAMES)\\s+\\S+$").match(c).hasMatch())
        return;

    TTransacaoFb& t = TransacaoIniciada();
    TComandoFb Preparado;
    Preparado.Prepara(BancoConectado(), t, c);
    if (!Preparado.Entrada().Campos.empty())
        throw ConversaoFb::ErroUso(QStringLiteral("Um comando de script não pode ter parâmetros."));
    if (Preparado.EhSelecao()) {
        Preparado.AbreCursor(t).reset();
    } else {
        Preparado.Executa(t, nullptr);
    }
    ++FQtdeExecutados;
    if (FAutoDdl && Preparado.EhDdl()) {
        Preparado.Libera();
        t.ConfirmaRetendo();
    }
}
