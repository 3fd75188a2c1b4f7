#pragma once

#include "Monetario.h"

#include <QtGlobal>

#include <array>

class TVeltAnexo;
class TVeltItem;

// The number of beneficiaries and the nine money totals of one source (the declaration itself or an
// annex), or of the whole declaration; kept current by the difference each saved or deleted item makes.
class TResumo {
public:
    explicit TResumo(TVeltAnexo* Anexo) : Anexo(Anexo) {}
    TResumo(const TResumo&) = delete;
    TResumo& operator=(const TResumo&) = delete;

    TVeltAnexo* GetAnexo() const { return Anexo; }
    void Zera();
    void CopiaPara(TResumo& Destino) const;
    // Whether a suspended total, the deposits or a compensation is above 0 (also stored).
    bool TemValoresJudiciais();
    // Adds what Depois has and Antes had not; an item without a key is one that is not stored.
    void AtualizaPorItem(const TVeltItem& Antes, const TVeltItem& Depois);

    // What an item changes in a summary, worked out once for the summaries of the source and of the
    // whole declaration alike: the count of beneficiaries and the nine totals in table order.
    struct TDiferencaItem {
        int Beneficiarios = 0;
        std::array<qint64, 9> Totais{};
        bool Judiciais = true; // suspended taxation exists from 2001 on
    };
    // AntesZerado: Antes is known to hold no values (a buffer just cleared), so they are not summed.
    static TDiferencaItem DiferencaPorItem(const TVeltItem& Antes, const TVeltItem& Depois,
                                           bool AntesZerado = false);
    void Aplica(const TDiferencaItem& Diferenca);

    bool OK = false;
    bool FTemValoresJudiciais = false;
    TNumero TotBenef;
    TMonetario TotRend;
    TMonetario TotDed;
    TMonetario TotIrrf;
    TMonetario TotAnoAtu; // compensation of the calendar year
    TMonetario TotAnoAnt; // compensation of previous years
    TMonetario TotRendSubjud;
    TMonetario TotDedSubjud;
    TMonetario TotIrrfSubjud;
    TMonetario TotDepSubjud;

private:
    TVeltAnexo* Anexo;
};
