#pragma once

#include "Monetario.h"

// Box 5 of a person's income statement: income taxed exclusively at source, net of its tax.
class TQuadroTribExclusiva {
public:
    TQuadroTribExclusiva();
    TQuadroTribExclusiva(const TQuadroTribExclusiva&) = delete;
    TQuadroTribExclusiva& operator=(const TQuadroTribExclusiva&) = delete;

    // Nothing here is entered by the user: only SetModificado marks the box.
    bool GetModificado() const { return FModificado; }
    void SetModificado(bool Valor);
    void Limpa();

    TMonetarioTotal DecimoTerceiro;  // line 01
    TMonetarioTotal BaseOutros;      // the items of exclusive taxation, net
    TMonetarioTotal ExclusivaOutros; // line 02: BaseOutros + the remaining partial incomes - their tax

private:
    bool FModificado = false;
};
