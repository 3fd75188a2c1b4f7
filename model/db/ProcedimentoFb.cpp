/*
 * Calls a stored procedure by building an EXECUTE PROCEDURE statement from the parameter list in
 * the system tables. Prepara is the hub: Executa, the counts and the throwing lookups call it
 * first, and it returns at once while the statement is still good. It replaces the parameter list,
 * the name index and the output count together, and Executa relies on that order to pair message
 * columns with parameters. Desprepara frees only the statement, so old parameters and values wait
 * for the next Prepara to carry them over.
 */
#include "ProcedimentoFb.h"

#include "BancoFb.h"
#include "ComandoFb.h"
#include "ConversaoFb.h"

#include <QRegularExpression>

using ConversaoFb::ErroUso;

namespace {

bool NomeSimples(const QString& Nome) {
    static const QRegularExpression Simples(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return Simples.match(Nome).hasMatch();
}

} // namespace

TProcedimentoFb::TProcedimentoFb(TTransacaoFb* Transacao, const QString& Nome)
    : FComando(std::make_unique<TComandoFb>()), FSaida(std::make_unique<TRegistroFb>()),
      FNome(Nome.trimmed()) {
    TVinculoTransacaoFb::SetTransacao(Transacao);
}

TProcedimentoFb::~TProcedimentoFb() = default;

void TProcedimentoFb::SetTransacao(TTransacaoFb* Transacao) {
    if (Transacao == GetTransacao())
        return;
    // Read before the base class changes the transaction. A move between two transactions of the
    // same database keeps the prepared statement.
    const TBancoFb* Anterior = GetTransacao() ? GetTransacao()->GetBanco() : nullptr;
    TVinculoTransacaoFb::SetTransacao(Transacao);
    const TBancoFb* Novo = GetTransacao() ? GetTransacao()->GetBanco() : nullptr;
    if (Novo != Anterior)
        Desprepara();
}

void TProcedimentoFb::SetNome(const QString& Nome) {
    Desprepara();
    FNome = Nome.trimmed();
}

bool TProcedimentoFb::EstaPreparado() const {
    const TBancoFb* b = GetTransacao() ? GetTransacao()->GetBanco() : nullptr;
    // A statement prepared on another database does not count as prepared, even if it is still
    // held.
    return b && b->EstaConectado() && FComando->EstaPreparado() && FComando->Banco() == b;
}

void TProcedimentoFb::Desprepara() {
    FComando->Libera();
}

void TProcedimentoFb::Prepara() {
    if (EstaPreparado())
        return;
    if (FNome.isEmpty())
        throw ErroUso(QStringLiteral("O procedimento não tem nome."));
    TTransacaoFb& t = TransacaoIniciada();
    const bool Simples = NomeSimples(FNome);
    // An unquoted name is stored in capitals: sp_total is looked up as SP_TOTAL, while a name such
    // as "Meu Proc" is looked up as spelled and quoted in the statement.
    const QString Chave = Simples ? FNome.toUpper() : FNome;

    struct TDeclarado {
        QString Nome;
        bool Saida;
    };
    std::vector<TDeclarado> Declarados;
    {
        // Type 1 is an output and 0 an input, so the descending order puts outputs first. The
        // package condition keeps out a packaged procedure of the same name.
        TConsultaFb Lista(&t, QStringLiteral("SELECT RDB$PARAMETER_NAME, RDB$PARAMETER_TYPE "
                                             "FROM RDB$PROCEDURE_PARAMETERS "
                                             "WHERE RDB$PROCEDURE_NAME = ? AND RDB$PACKAGE_NAME IS NULL "
                                             "ORDER BY RDB$PARAMETER_TYPE DESC, RDB$PARAMETER_NUMBER"));
        Lista.Parametro(1).SetTexto(Chave);
        for (Lista.Abre(); !Lista.Fim(); Lista.Proximo())
            Declarados.push_back({Lista.Campo(1).GetTexto().trimmed(), Lista.Campo(2).GetInteiro() == 1});
    }
    int Saidas = 0;
    for (const TDeclarado& d : Declarados)
        Saidas += d.Saida;
    const int Entradas = int(Declarados.size()) - Saidas;

    QString Sql = QStringLiteral("EXECUTE PROCEDURE ") +
                  (Simples ? FNome : u'"' + QString(FNome).replace(u'"', QStringLiteral("\"\"")) + u'"');
    // Three inputs give (?,?,?); with none the parentheses are left out.
    if (Entradas > 0) {
        QStringList Marcas;
        for (int i = 0; i < Entradas; ++i)
            Marcas << QStringLiteral("?");
        Sql += u'(' + Marcas.join(u',') + u')';
    }
    FComando->Prepara(BancoConectado(), t, Sql);
    // Values are paired by position alone, so differing counts must stop here; the release keeps
    // EstaPreparado false.
    if (int(FComando->Entrada().Campos.size()) != Entradas ||
        int(FComando->Saida().Campos.size()) != Saidas) {
        FComando->Libera();
        throw ErroUso(
            QStringLiteral("Os parâmetros do procedimento %1 não conferem com os do banco de dados.")
                .arg(FNome));
    }

    // A new list; the values of parameters that keep their names stay.
    std::vector<std::unique_ptr<TParametroFb>> Novos;
    QHash<QString, int> PorNome;
    for (const TDeclarado& d : Declarados) {
        auto p = std::make_unique<TParametroFb>(d.Nome, d.Saida);
        // This still searches the old list and index, which is why the members are replaced only
        // after the loop. A failure before that leaves the old values intact.
        if (TParametroFb* a = BuscaParametro(d.Nome); a && !d.Saida)
            p->SetValor(*a);
        PorNome.insert(d.Nome.toUpper(), int(Novos.size()));
        Novos.push_back(std::move(p));
    }
    FParametros = std::move(Novos);
    FPorNome = std::move(PorNome);
    FQtdeSaidas = Saidas;
    ++FGeracao;
}

quint64 TProcedimentoFb::GeracaoParametros() {
    Prepara();
    return FGeracao;
}

int TProcedimentoFb::QtdeParametros() {
    Prepara();
    return int(FParametros.size());
}

int TProcedimentoFb::QtdeSaidas() {
    Prepara();
    return FQtdeSaidas;
}

int TProcedimentoFb::QtdeEntradas() {
    return QtdeParametros() - FQtdeSaidas;
}

TParametroFb& TProcedimentoFb::Parametro(int Posicao) {
    Prepara();
    if (Posicao < 1 || Posicao > int(FParametros.size()))
        throw EUsoIndevidoFb(
            QStringLiteral("Parâmetro %1 inexistente no procedimento %2.").arg(Posicao).arg(FNome));
    return *FParametros[Posicao - 1];
}

// Does not prepare, since Prepara itself calls it; before the first preparation it finds nothing.
TParametroFb* TProcedimentoFb::BuscaParametro(const QString& Nome) {
    const int i = IndicePorNome(FPorNome, Nome);
    return i < 0 ? nullptr : FParametros[i].get();
}

TParametroFb& TProcedimentoFb::ParametroPorNome(const QString& Nome) {
    Prepara();
    if (TParametroFb* p = BuscaParametro(Nome))
        return *p;
    throw EUsoIndevidoFb(QStringLiteral("Parâmetro %1 não encontrado no procedimento %2.").arg(Nome, FNome));
}

void TProcedimentoFb::LimpaParametros() {
    // Inputs start after the outputs, whose values stay.
    for (size_t i = size_t(FQtdeSaidas); i < FParametros.size(); ++i)
        FParametros[i]->SetNulo();
}

void TProcedimentoFb::Executa() {
    Prepara();
    TTransacaoFb& t = TransacaoIniciada();
    const TLayoutFb& Entrada = FComando->Entrada();
    TRegistroFb& Registro = FComando->RegistroEntrada();
    // The message holds inputs only: with two outputs, column 0 takes FParametros[2]. A value that
    // does not fit raises before anything runs.
    for (size_t k = 0; k < Entrada.Campos.size(); ++k)
        GravaCampo(Entrada.Campos[k], Registro, *FParametros[size_t(FQtdeSaidas) + k]);
    FComando->Executa(t, FSaida.get());
    const TLayoutFb& Saida = FComando->Saida();
    for (size_t i = 0; i < Saida.Campos.size(); ++i)
        FParametros[i]->SetValor(LeCampo(Saida.Campos[i], *FSaida));
}
