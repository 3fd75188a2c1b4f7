#pragma once

#include "IBColecaoDeclaracao.h"

class TComprovante;
class TComprovantePF;

// The parts of a person's income statement that the user adds to what the items give: the
// deductions of box 3, the exempt income of box 4, the nature of the income and the complementary
// information; one row per beneficiary. The income-statement import runs it in batch mode, where a
// beneficiary that comes twice in the same file is reported and not written again.
class TColecaoComprovantePF final : public TColecaoDeclaracao {
public:
    // Saves between two commits in batch mode.
    static constexpr int SalvamentosPorLote = 50000;

    explicit TColecaoComprovantePF(TVelt& Velt);
    ~TColecaoComprovantePF() override;

    // Batch mode (0) empties the list of beneficiaries imported so far and turns the duplicate control
    // on; interactive mode (1) turns it off.
    void DefineModoInterativo(quint8 Valor) override;
    quint8 GetControlaDuplicatas() const { return ControlaDuplicatas; }

    // Opens the stored row of the statement's beneficiary; true when there is one.
    bool AbreComprovante(TComprovante& Comprovante);
    // The stored parts over the statement, or the user's parts cleared when none is stored; true when
    // a row was stored.
    bool CarregaComprovante(TComprovante& Comprovante);
    // Into a TComprovantePF from the current row.
    void LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) override;
    // Lines 02 to 04 of box 3, the exempt income and both texts cleared; the nature stays.
    static void LimpaComprovante(TComprovantePF& Comprovante);

    // 0 not saved (no declaration key, no beneficiary, a database failure), 1 inserted, 2 replaced,
    // 3 the beneficiary came earlier in the same import (nothing written).
    int SalvaComprovante(TComprovante& Comprovante);

private:
    void LeComprovante(TComprovantePF& Comprovante, TConsultaFb& DataSet);

    quint8 ControlaDuplicatas = 0;
    int Contador = 0; // saves since the last batch commit
};
