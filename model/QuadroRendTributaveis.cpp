/*
 * Links the two sums of the box to their base amounts, and marks, clears and adds up its lines.
 * The constructor and Limpa both end in Liga, so the sums follow BaseRendimentos and BaseImposto
 * from the start and after a clearing.
 */
#include "QuadroRendTributaveis.h"

TQuadroRendTributaveis::TQuadroRendTributaveis() {
    Liga();
}

void TQuadroRendTributaveis::Liga() {
    TotRend.AdicionaParcela(&BaseRendimentos);
    ImpostoRetido.AdicionaParcela(&BaseImposto);
}

std::array<TMonetario*, 8> TQuadroRendTributaveis::Valores() {
    return {&BaseRendimentos, &PrevOficial,        &PrevPrivada, &PensaoAlim,
            &BaseImposto,     &DeducoesDeclaracao, &TotRend,     &ImpostoRetido};
}

bool TQuadroRendTributaveis::GetModificado() {
    // The sums are left out: a change in them does not come from the user's lines.
    if (!ModificadoCache)
        ModificadoCache = PrevOficial.Modificado || PrevPrivada.Modificado || PensaoAlim.Modificado;
    return ModificadoCache;
}

void TQuadroRendTributaveis::SetModificado(bool Valor) {
    // What the declaration states is not the statement's own.
    for (TMonetario* Item : Valores())
        if (Item != &DeducoesDeclaracao)
            Item->SetModificado(Valor);
    ModificadoCache = Valor;
}

void TQuadroRendTributaveis::Limpa() {
    for (TMonetario* Item : Valores())
        Item->Limpa();
    // Clearing leaves the sums without parts, so the links must be made again, after the loop.
    Liga();
}

qint64 TQuadroRendTributaveis::SomaDeducoes() const {
    return PrevOficial.GetValor() + PrevPrivada.GetValor() + PensaoAlim.GetValor();
}
