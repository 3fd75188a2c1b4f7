#pragma once

#include "FonteResumos.h"
#include "IBColecao.h"

class TResumo;
class TVelt;

// The summaries of a declaration's database: one RESUMOS row per source (the declaration itself
// and each annex) and their total over all sources.
class TColecaoResumo : public TColecao, public IFonteResumos {
public:
    explicit TColecaoResumo(TVelt& Velt);
    ~TColecaoResumo() override;

    void ReabreConsulta(TConsultaFb* DataSet, int Sentido) override;
    // The eleven columns into the summary; with no summary stored at all, the summary is zeroed.
    void LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) override;

    // Positions on the row of the summary's source; false without one (or while the declaration's
    // database is unusable).
    bool LocalizaResumo(const TResumo& Resumo);
    // The stored summary of its source; without a row the summary keeps its values.
    void CarregaResumo(TResumo& Resumo) override;
    // The total of all sources.
    void CarregaResumoTotal(TResumo& Resumo) override;
    // Stores the summary of its source and commits it with whatever is pending on the declaration's
    // transaction (the items it sums); nothing while the declaration or the source has no key.
    // True when stored and committed.
    bool SalvaResumo(const TResumo& Resumo);

    TVelt* GetVelt() const { return Velt; }

private:
    TVelt* Velt = nullptr;
};
