#pragma once

#include "Monetario.h"

#include <array>

// Box 3 of a person's income statement: taxable income, the deductions the user states and the tax
// withheld. The sums follow their parts, so an edited compensable amount shows at once.
class TQuadroRendTributaveis {
public:
    TQuadroRendTributaveis();
    TQuadroRendTributaveis(const TQuadroRendTributaveis&) = delete;
    TQuadroRendTributaveis& operator=(const TQuadroRendTributaveis&) = delete;

    // Only lines 02 to 04 are the user's; the answer is kept until SetModificado.
    bool GetModificado();
    void SetModificado(bool Valor);
    // Every value 0 and every sum without parts, except the lines' own links.
    void Limpa();
    // Lines 02 + 03 + 04.
    qint64 SomaDeducoes() const;

    TMonetarioTotal* GetTotRend() { return &TotRend; }
    TMonetario* GetPrevOficial() { return &PrevOficial; }
    TMonetario* GetPrevPrivada() { return &PrevPrivada; }
    TMonetario* GetPensaoAlim() { return &PensaoAlim; }
    TMonetarioTotal* GetImpostoRetido() { return &ImpostoRetido; }

    TMonetarioTotal BaseRendimentos;    // the taxable items' income
    TMonetario PrevOficial;             // line 02
    TMonetario PrevPrivada;             // line 03
    TMonetario PensaoAlim;              // line 04
    TMonetarioTotal BaseImposto;        // the taxable items' tax
    TMonetarioTotal DeducoesDeclaracao; // the deductions the declaration states for them
    TMonetarioTotal TotRend;            // line 01: BaseRendimentos + the compensable incomes
    TMonetarioTotal ImpostoRetido;      // line 05: BaseImposto + the compensable taxes

private:
    void Liga();
    std::array<TMonetario*, 8> Valores();
    bool ModificadoCache = false;
};
