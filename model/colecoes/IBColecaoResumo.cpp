/*
 * Reads and writes the summary rows, one for each source key, and reads their total through a
 * separate query. One table of column names and member pointers drives both directions, while the
 * OK column is handled by hand beside it. Loading locates the row on the main query and then reads
 * at that position. Saving runs the procedure inside whatever transaction is active, commits it
 * and discards the count and the rows read before. A null Velt marks a collection that could not
 * be set up.
 */
#include "IBColecaoResumo.h"

#include "RecursosBanco.h"
#include "UtilColecoes.h"
#include "Velt.h"
#include "db/ConjuntoFb.h"
#include "db/ProcedimentoFb.h"
#include "db/TransacaoFb.h"

#include <array>

namespace {

// The count and the nine totals with their columns, in the order of the table.
template <class M> struct TColunaResumo {
    const char* Nome;
    M* Valor;
};

// M is TMonetario when a row is read into the summary and const TMonetario when it is saved, so
// the same list serves a summary that may not be changed. A column added here also needs its
// parameter in INCLUI_ATU_RESUMO.
template <class M, class R> std::array<TColunaResumo<M>, 10> Colunas(R& Resumo) {
    return {{{"TOT_BENEF", &Resumo.TotBenef},
             {"TOT_REND", &Resumo.TotRend},
             {"TOT_DED", &Resumo.TotDed},
             {"TOT_IRRF", &Resumo.TotIrrf},
             {"TOT_ANO_ATU", &Resumo.TotAnoAtu},
             {"TOT_ANO_ANT", &Resumo.TotAnoAnt},
             {"TOT_REND_SUBJUD", &Resumo.TotRendSubjud},
             {"TOT_DED_SUBJUD", &Resumo.TotDedSubjud},
             {"TOT_IRRF_SUBJUD", &Resumo.TotIrrfSubjud},
             {"TOT_DEP_SUBJUD", &Resumo.TotDepSubjud}}};
}

// Empty when the summary has no annex or the annex has no source key; locating and saving both
// stop on that.
QString ChaveFonte(const TResumo& Resumo) {
    const TVeltAnexo* Anexo = Resumo.GetAnexo();
    return Anexo && Anexo->TemFonteDK() ? Anexo->GetFonteDK() : QString();
}

} // namespace

TColecaoResumo::TColecaoResumo(TVelt& Velt) : TColecao(TransacaoDeclaracaoDe(Velt)) {
    AbreBancoDeclaracao(NomeBancoDaDeclaracao(Velt), false);
    if (ErroBancoDeclaracao || ErroBancoPrincipal)
        return;
    // Set only after the database opened, so the null test in the other methods also covers the
    // commands made below.
    this->Velt = &Velt;
    Procedimento =
        std::make_unique<TProcedimentoFb>(TransacaoDeclaracao, QStringLiteral("INCLUI_ATU_RESUMO"));
    ConsultaPrincipal->SetSql(
        QStringList{QStringLiteral("Select * from RESUMOS"), QStringLiteral("order by E_FONTE_DK")});
    ConsultaTotal->SetSql(QStringLiteral("Select * from BUSCA_RESUMO_TOTAL"));
}

TColecaoResumo::~TColecaoResumo() {
    Fecha();
}

void TColecaoResumo::ReabreConsulta(TConsultaFb* DataSet, int) {
    DataSet->Fecha();
    AbreConsulta(DataSet);
}

void TColecaoResumo::LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) {
    auto* Resumo = Objeto.Como<TResumo>();
    if (!Resumo || !DataSet)
        return;
    // At the beginning and at the end at once means that there is no row to read.
    if (NoInicio() && NoFim()) {
        Resumo->Zera();
        return;
    }
    try {
        for (const auto& Coluna : Colunas<TMonetario>(*Resumo))
            Coluna.Valor->SetValor(DataSet->CampoPorNome(QString::fromLatin1(Coluna.Nome)).GetMonetario());
        Resumo->OK = DataSet->CampoPorNome(QStringLiteral("OK")).GetInteiro() != 0;
    } catch (const EBancoFb& e) {
        ExibeFalhaBanco(QStringLiteral("Não foi possível abrir a consulta. "), e.Mensagem());
        // The failure is shown and recorded here, so callers see it in the flag and not as an
        // exception.
        ErroDaColecao() = true;
    }
}

bool TColecaoResumo::LocalizaResumo(const TResumo& Resumo) {
    if (ErroBancoDeclaracao || !Velt)
        return false;
    const QString Chave = ChaveFonte(Resumo);
    if (Chave.isEmpty() || !AbreConsulta(ConsultaPrincipal.get()))
        return false;
    // The key is kept as text in the annex but searched as a number. On success the main query
    // stays on the row, which is where CarregaResumo reads.
    return LocalizaLinha(static_cast<TConjuntoFb&>(*ConsultaPrincipal), QStringLiteral("E_FONTE_DK"),
                         {Chave.toLongLong()}, false, ErroDaColecao());
}

void TColecaoResumo::CarregaResumo(TResumo& Resumo) {
    if (ErroBancoDeclaracao)
        return;
    if (LocalizaResumo(Resumo))
        LeRegistro(Resumo, ConsultaPrincipal.get());
}

void TColecaoResumo::CarregaResumoTotal(TResumo& Resumo) {
    if (ErroBancoDeclaracao || !Velt)
        return;
    ObtemTotal();
    ConsultaTotal->Fecha();
    if (AbreConsulta(ConsultaTotal.get()))
        LeRegistro(Resumo, ConsultaTotal.get());
    // Closed after use, so the next call computes the total from the rows stored by then.
    ConsultaTotal->Fecha();
}

bool TColecaoResumo::SalvaResumo(const TResumo& Resumo) {
    const QString Chave = ChaveFonte(Resumo);
    if (!Velt || Velt->GetVeltDK().isEmpty() || Chave.isEmpty())
        return false;
    // What is pending on the transaction (the items this summary sums) goes in the same commit.
    if (!TransacaoDeclaracao || !TransacaoDeclaracao->EmTransacao())
        IniciaTransacao();
    const bool Executou =
        ExecutaComParametros(*this, Procedimento.get(), ErroDaColecao(), [&](TProcedimentoFb& p) {
            p.ParametroPorNome(QStringLiteral("E_FONTE_DK")).SetInteiro(Chave.toLongLong());
            for (const auto& Coluna : Colunas<const TMonetario>(Resumo))
                p.ParametroPorNome(QString::fromLatin1(Coluna.Nome))
                    .SetMonetario(Coluna.Valor->GetValorComSinal());
            p.ParametroPorNome(QStringLiteral("OK")).SetInteiro(Resumo.OK ? 1 : 0);
        });
    if (!Executou)
        return false;
    // The result is kept first because the count and the rows are dropped whether or not the
    // commit succeeded.
    const bool Confirmado = SalvaAlteracoesRetendo();
    // What was read before this row changed is no longer what is stored: count and read afresh.
    Total = -1;
    ConsultaPrincipal->Fecha();
    return Confirmado;
}
