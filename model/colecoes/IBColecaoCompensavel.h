#pragma once

#include "IBColecaoDeclaracao.h"

class TComprovante;
class TComprovantePF;

// The compensable income and tax that the user declares for the partial incomes of a person's
// income statement (the items of partial taxation), one row per beneficiary and code.
class TColecaoCompensavel final : public TColecaoDeclaracao {
public:
    explicit TColecaoCompensavel(TVelt& Velt);
    ~TColecaoCompensavel() override;

    // Into a TComprovantePF: LeCompensaveis.
    void LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) override;
    // Every row of DataSet into the partial income of its code, clamped to what the item allows; a
    // row whose code has no partial income in the statement is ignored.
    void LeCompensaveis(TComprovantePF& Comprovante, TConsultaFb& DataSet);
    // Opens the stored rows of the statement's beneficiary; true when there is one.
    bool AbreCompensaveis(TComprovante& Comprovante);
    bool CarregaCompensaveis(TComprovantePF& Comprovante);
    // Whether partial income I of the statement has a stored row.
    bool LocalizaCompensavel(TComprovantePF& Comprovante, int I);
    // Writes every changed partial income, deleting the row of one set back to 0 and 0. False when
    // nothing may be stored (no declaration key, no beneficiary) or a call failed: what followed it
    // was not written.
    bool SalvaCompensaveis(TComprovantePF& Comprovante);

private:
    // 1 stored, 0 not, -1 the stored rows could not be read.
    int SituacaoCompensavel(TComprovantePF& Comprovante, int I);
};
