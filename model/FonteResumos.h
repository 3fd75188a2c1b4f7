#pragma once

class TResumo;

// Where a declaration reads the summaries it has stored: the store's summaries collection, handed
// over by the collection factory that the store installs. Without a store there is none and the
// summaries stay as they were zeroed.
class IFonteResumos {
public:
    // The stored summary of its source; without a row the summary keeps its values.
    virtual void CarregaResumo(TResumo& Resumo) = 0;
    // The total of all sources.
    virtual void CarregaResumoTotal(TResumo& Resumo) = 0;

protected:
    ~IFonteResumos() = default;
};
