#pragma once

#include "IBColecaoDeclaracao.h"

#include <memory>

class TComprovante;
class TComprovantePJ;

// The parts of a company's income statement that the user adds to what the items give: the nature of
// the income of each month line that differs from its code's summary, one row per code and month,
// and the two complementary texts.
class TColecaoComprovantePJ final : public TColecaoDeclaracao {
public:
    explicit TColecaoComprovantePJ(TVelt& Velt);
    ~TColecaoComprovantePJ() override;

    // Opens the stored lines and the complementary texts of the statement's beneficiary; true when
    // either has a row.
    bool AbreComprovante(TComprovante& Comprovante);
    // The stored natures and texts over the statement. True.
    bool CarregaComprovante(TComprovante& Comprovante);
    // Into a TComprovantePJ from the stored lines (every row of DataSet) and the texts; stored lines
    // that the statement has no month line for are ignored.
    void LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) override;
    // Whether month line I of the statement has a stored row.
    bool LocalizaLinha(TComprovante& Comprovante, int I);
    // Writes every changed month line (deleting the stored nature of a line back to its code's
    // summary) and then the texts. False when nothing may be stored (no declaration key, no
    // beneficiary) or a call failed: what followed it was not written.
    bool SalvaComprovante(TComprovante& Comprovante);

private:
    // 1 stored, 0 not, -1 the stored lines could not be read.
    int SituacaoLinha(TComprovantePJ& Comprovante, int I);
    void LeComprovante(TComprovantePJ& Comprovante, TConsultaFb& Linhas);

    std::unique_ptr<TProcedimentoFb> ProcedimentoCompl;
    std::unique_ptr<TConjuntoFb> ConsultaCompl;
};
