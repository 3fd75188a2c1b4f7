#pragma once

#include "CodigoRetencao.h"
#include "Monetario.h"

#include <QString>

class TVeltItem;

// The totals of one item as an income statement needs them. They are taken once, when the item is
// added: the statement is built from a work item that is reloaded for every row, so nothing here may
// follow the item afterwards.
class TTotaisVeltItem {
public:
    TTotaisVeltItem() = default;
    explicit TTotaisVeltItem(TVeltItem& Item);
    TTotaisVeltItem(const TTotaisVeltItem&) = delete;
    TTotaisVeltItem& operator=(const TTotaisVeltItem&) = delete;

    QString GetCodRetencao() const { return Codigo.GetCodRetencao(); }

    TCodigoRetencao Codigo;
    TMonetario Rendimento;                // taxable income, months 1 to 12
    TMonetario ImpostoRetido;             // tax plus both compensations, months 1 to 12
    TMonetario CompensacaoAnosAnteriores; // previous years, month 13 plus months 1 to 12
    TMonetario DecimoTerceiro;            // net thirteenth salary; may be negative
    TMonetario DecimoTerceiroSubJudice;   // net suspended thirteenth salary; may be negative
    TMonetario RendimentoSubJudice;
    TMonetario ImpostoSubJudice;
    TMonetario DepositoJudicial;
    TMonetario Deducoes;
    TMonetario DeducoesSubJudice;
};

// The share of an item of partial taxation that the beneficiary may compensate. What is not
// compensable stays taxed exclusively at source: the remaining amounts follow the compensable ones.
class TRendimentoParcial {
public:
    explicit TRendimentoParcial(TTotaisVeltItem& Totais);
    TRendimentoParcial(const TRendimentoParcial&) = delete;
    TRendimentoParcial& operator=(const TRendimentoParcial&) = delete;

    QString GetCodRetencao() const { return Totais.GetCodRetencao(); }
    bool EstaZerado() const { return RendCompensavel.GetValor() == 0 && IrrfCompensavel.GetValor() == 0; }
    bool GetModificado() const;
    void SetModificado(bool Valor);
    // Brings the compensable amounts back within the item's income and tax, so that the remaining
    // tax never exceeds the remaining income.
    void Ajusta();

    TTotaisVeltItem& Totais; // held by the statement's list of item totals
    TMonetario RendCompensavel;
    TMonetario IrrfCompensavel;
    TMonetarioTotal RendimentoRestante; // Totais.Rendimento - RendCompensavel
    TMonetarioTotal ImpostoRestante;    // Totais.ImpostoRetido - IrrfCompensavel

private:
    bool FModificado = false;
};
