/*
 * Coordinates the collections behind an income statement, choosing by its dynamic type. Loading
 * first adds the items of the declaration and then what the user stored, and a person statement
 * also goes through the compensable incomes, whose rows need the partial incomes to be there
 * already.
 */
#include "IBColecaoComprovante.h"

#include "Comprovante.h"
#include "IBColecaoCompensavel.h"
#include "IBColecaoComprovantePF.h"
#include "IBColecaoComprovantePJ.h"
#include "IBColecaoVeltItem.h"
#include "Velt.h"

TColecaoComprovante::TColecaoComprovante(TVelt& Velt)
    : Velt(Velt), ColecaoPF(std::make_unique<TColecaoComprovantePF>(Velt)),
      ColecaoPJ(std::make_unique<TColecaoComprovantePJ>(Velt)),
      ColecaoCompensavel(std::make_unique<TColecaoCompensavel>(Velt)) {}

// Defined here, where the collections are complete types, as unique_ptr needs to delete them.
TColecaoComprovante::~TColecaoComprovante() = default;

bool TColecaoComprovante::CarregaComprovante(TComprovante& Comprovante) {
    if (!Comprovante.GetBeneficiario())
        return true;
    // The declaration's own items collection reads the items of every source.
    if (TColecaoVeltItem* Itens = Velt.GetColecaoItens())
        Itens->CarregaItensComprovante(Comprovante);
    if (auto* PF = dynamic_cast<TComprovantePF*>(&Comprovante)) {
        ColecaoPF->CarregaComprovante(*PF);
        ColecaoCompensavel->CarregaCompensaveis(*PF);
    } else if (auto* PJ = dynamic_cast<TComprovantePJ*>(&Comprovante)) {
        ColecaoPJ->CarregaComprovante(*PJ);
    }
    return true;
}

int TColecaoComprovante::SalvaComprovante(TComprovante& Comprovante) {
    if (auto* PF = dynamic_cast<TComprovantePF*>(&Comprovante)) {
        const int Resultado = PF->GetModificado() ? ColecaoPF->SalvaComprovante(*PF) : 2;
        // Runs even if the statement is unmodified or its own saving failed; a failure here turns
        // a result of 2 into 0.
        const bool Compensaveis = ColecaoCompensavel->SalvaCompensaveis(*PF);
        return Compensaveis ? Resultado : 0;
    }
    if (auto* PJ = dynamic_cast<TComprovantePJ*>(&Comprovante))
        return ColecaoPJ->SalvaComprovante(*PJ) ? 2 : 0;
    return 0;
}
