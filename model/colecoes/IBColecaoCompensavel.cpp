/*
 * Loads and stores the compensable income and tax of a person statement's partial incomes. Loading
 * opens the beneficiary's rows on ConsultaPrincipal and then copies each into the partial income
 * of its code. Saving hands GravaPartes three callbacks, which tell whether a partial income
 * changed or is zero, whether its row is stored, and what the procedure receives.
 */
#include "IBColecaoCompensavel.h"

#include "Comprovante.h"
#include "Velt.h"
#include "VeltItem.h"
#include "db/ConjuntoFb.h"
#include "db/ProcedimentoFb.h"

// The procedure is prepared only once DefineComandos has succeeded, as it is dereferenced here.
TColecaoCompensavel::TColecaoCompensavel(TVelt& Velt) : TColecaoDeclaracao(Velt) {
    if (DefineComandos(QStringLiteral("INCLUI_ATU_COMPENSAVEL"),
                       QStringLiteral("Select * from BUSCA_COMPENSAVEL(:NR_PF)")))
        PreparaProcedimento(*Procedimento);
}

TColecaoCompensavel::~TColecaoCompensavel() {
    Fecha();
}

void TColecaoCompensavel::LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) {
    if (auto* Comprovante = Objeto.Como<TComprovantePF>(); Comprovante && DataSet)
        LeCompensaveis(*Comprovante, *DataSet);
}

// Needs a TConjuntoFb, because it goes back to the first row; with another kind of query, a closed
// one or a failed fetch the statement stays as it was.
void TColecaoCompensavel::LeCompensaveis(TComprovantePF& Comprovante, TConsultaFb& DataSet) {
    auto* Linhas = dynamic_cast<TConjuntoFb*>(&DataSet);
    if (!Linhas || !Linhas->EstaAberta() || !BuscaTodas(*Linhas))
        return;
    for (Linhas->Primeiro(); !Linhas->Fim(); Linhas->Proximo()) {
        const int I = Comprovante.BuscaRendimentoParcial(
            Linhas->CampoPorNome(QStringLiteral("COD_RETENCAO")).GetTexto().trimmed());
        if (I < 0)
            continue;
        TRendimentoParcial& Parcial = *Comprovante.GetRendimentoParcial(I);
        Parcial.RendCompensavel.SetValor(
            Linhas->CampoPorNome(QStringLiteral("REND_COMPENSAVEL")).GetMonetario());
        Parcial.IrrfCompensavel.SetValor(
            Linhas->CampoPorNome(QStringLiteral("IRRF_COMPENSAVEL")).GetMonetario());
        // Comes after both amounts are set, since an amount set later would escape the adjustment.
        Comprovante.AjustaRendimentoParcial(I);
    }
}

bool TColecaoCompensavel::AbreCompensaveis(TComprovante& Comprovante) {
    return AbreDoBeneficiario(*ConsultaPrincipal, QStringLiteral("NR_PF"), Comprovante);
}

// The result of the opening is not needed: without rows the loop does not run, and a closed query
// is turned away by LeCompensaveis. The answer is true in those cases too.
bool TColecaoCompensavel::CarregaCompensaveis(TComprovantePF& Comprovante) {
    AbreCompensaveis(Comprovante);
    LeCompensaveis(Comprovante, *ConsultaPrincipal);
    return true;
}

// A failed read (-1) also answers false here; SituacaoCompensavel keeps the two apart for saving.
bool TColecaoCompensavel::LocalizaCompensavel(TComprovantePF& Comprovante, int I) {
    return SituacaoCompensavel(Comprovante, I) == 1;
}

// An index outside 0 to the count less one answers 0 without a lookup. Only the code is passed as
// a value, so the NR_PF half of the key has to come from the statement.
int TColecaoCompensavel::SituacaoCompensavel(TComprovantePF& Comprovante, int I) {
    if (I < 0 || I >= Comprovante.QtdeRendimentosParciais())
        return 0;
    return Guardada(Comprovante, QStringLiteral("NR_PF;COD_RETENCAO"),
                    {Comprovante.GetRendimentoParcial(I)->GetCodRetencao()});
}

bool TColecaoCompensavel::SalvaCompensaveis(TComprovantePF& Comprovante) {
    if (!PodeGravar(Comprovante))
        return false;
    // Worked out once, as it is the same for each row written.
    const QString Chave = ChaveBeneficiario(Comprovante);
    return GravaPartes(
        Comprovante.QtdeRendimentosParciais(),
        [&](int I) {
            const TRendimentoParcial& Parcial = *Comprovante.GetRendimentoParcial(I);
            return TParte{Parcial.GetModificado(), Parcial.EstaZerado()};
        },
        [&](int I) { return SituacaoCompensavel(Comprovante, I); },
        [&](TProcedimentoFb& p, int I) {
            const TRendimentoParcial& Parcial = *Comprovante.GetRendimentoParcial(I);
            p.ParametroPorNome(QStringLiteral("NR_PF")).SetTexto(Chave);
            p.ParametroPorNome(QStringLiteral("COD_RETENCAO")).SetTexto(Parcial.GetCodRetencao());
            // The amounts go out with their sign, so a negative one is not stored as positive.
            p.ParametroPorNome(QStringLiteral("REND_COMPENSAVEL"))
                .SetMonetario(Parcial.RendCompensavel.GetValorComSinal());
            p.ParametroPorNome(QStringLiteral("IRRF_COMPENSAVEL"))
                .SetMonetario(Parcial.IrrfCompensavel.GetValorComSinal());
        });
}
