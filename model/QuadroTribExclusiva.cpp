#include "QuadroTribExclusiva.h"

TQuadroTribExclusiva::TQuadroTribExclusiva() {
    ExclusivaOutros.AdicionaParcela(&BaseOutros);
}

void TQuadroTribExclusiva::SetModificado(bool Valor) {
    FModificado = Valor;
    DecimoTerceiro.SetModificado(Valor);
    BaseOutros.SetModificado(Valor);
    ExclusivaOutros.SetModificado(Valor);
}

void TQuadroTribExclusiva::Limpa() {
    DecimoTerceiro.Limpa();
    BaseOutros.Limpa();
    ExclusivaOutros.Limpa();
    ExclusivaOutros.AdicionaParcela(&BaseOutros);
}
