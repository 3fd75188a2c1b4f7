/*
 * Keeps the summary's beneficiary count and nine totals in step with the items without adding them
 * all up again. An item is compared before and after a change, DiferencaPorItem turns the two
 * states into differences, and Aplica adds these to the totals. The two lists of nine rows share
 * one order, and the Judiciais flag set by the first step tells the second how many apply.
 */
#include "Resumo.h"

#include "Util.h"
#include "Velt.h"
#include "VeltItem.h"

#include <array>

namespace {

// Months 1 to 13 of a row, each read as every caller reads money (a negative amount reads 0).
qint64 SomaAno(const TValoresMensais& Valores) {
    qint64 Soma = 0;
    for (const TMonetario& Valor : Valores)
        Soma += Valor.ValorSimples();
    return Soma;
}

// The count and the nine totals, in the order of the summary table.
template <class M, class R> std::array<M*, 10> ValoresDe(R& Resumo) {
    return {&Resumo.TotBenef,      &Resumo.TotRend,     &Resumo.TotDed,        &Resumo.TotIrrf,
            &Resumo.TotAnoAtu,     &Resumo.TotAnoAnt,   &Resumo.TotRendSubjud, &Resumo.TotDedSubjud,
            &Resumo.TotIrrfSubjud, &Resumo.TotDepSubjud};
}

QString AnoDoItem(const TVeltItem& Item) {
    return Item.GetVelt() ? Item.GetVelt()->GetAnoRetencao() : QString();
}

} // namespace

void TResumo::Zera() {
    OK = true;
    for (TMonetario* Valor : ValoresDe<TMonetario>(*this))
        Valor->SetValor(0);
}

void TResumo::CopiaPara(TResumo& Destino) const {
    const auto Origem = ValoresDe<const TMonetario>(*this);
    const auto Alvo = ValoresDe<TMonetario>(Destino);
    // Copies signed amounts, so a total below zero arrives unchanged.
    for (std::size_t i = 0; i < Origem.size(); ++i)
        Alvo[i]->SetValor(Origem[i]->GetValorComSinal());
    Destino.OK = OK;
}

bool TResumo::TemValoresJudiciais() {
    // Worked out afresh at each call; compensated tax counts as well as the suspended rows.
    FTemValoresJudiciais = false;
    for (const TMonetario* Valor :
         {&TotRendSubjud, &TotDedSubjud, &TotIrrfSubjud, &TotDepSubjud, &TotAnoAtu, &TotAnoAnt})
        if (Valor->GetValor() > 0)
            FTemValoresJudiciais = true;
    return FTemValoresJudiciais;
}

void TResumo::AtualizaPorItem(const TVeltItem& Antes, const TVeltItem& Depois) {
    Aplica(DiferencaPorItem(Antes, Depois));
}

TResumo::TDiferencaItem TResumo::DiferencaPorItem(const TVeltItem& Antes, const TVeltItem& Depois,
                                                  bool AntesZerado) {
    TDiferencaItem d;
    const bool AntesGravado = !Antes.GetItemDK().isEmpty();
    const bool DepoisGravado = !Depois.GetItemDK().isEmpty();
    const bool Soma = Depois.Acao == TAcaoImportacao::Soma;
    // A filled ItemDK marks an item as recorded. Going from unrecorded to recorded adds one
    // beneficiary unless Soma is set, the reverse takes one away, and recorded on both sides
    // changes nothing.
    if (!AntesGravado && !DepoisGravado && !Soma)
        d.Beneficiarios = 1;
    else if (!DepoisGravado && (AntesGravado || Soma))
        d.Beneficiarios = -1;
    else if (!AntesGravado && DepoisGravado && !Soma)
        d.Beneficiarios = 1;

    const auto Linhas = [](const TVeltItem& Item) {
        return std::array<const TValoresMensais*, 9>{
            &Item.Tributaveis.Rendimento,    &Item.Tributaveis.Deducao,        &Item.Tributaveis.Imposto,
            &Item.Compensacao.AnoCalendario, &Item.Compensacao.AnosAnteriores, &Item.SubJudice.Rendimento,
            &Item.SubJudice.Deducao,         &Item.SubJudice.Imposto,          &Item.SubJudice.Deposito};
    };
    // The new state's year wins, and the old one serves when the new has none.
    const QString Ano = AnoDoItem(Depois).isEmpty() ? AnoDoItem(Antes) : AnoDoItem(Depois);
    // A missing year is treated like 2001 or later.
    d.Judiciais = Ano.isEmpty() || NumeroAno(Ano) >= 2001;
    const auto De = Linhas(Antes);
    const auto Para = Linhas(Depois);
    // For a year such as 2000 just the first five rows are compared; the four suspended ones come
    // last so that they can be cut off.
    const std::size_t Quantas = d.Judiciais ? d.Totais.size() : 5;
    // New minus old: income going from 300 to 500 gives 200, or 500 when AntesZerado makes the old
    // state count as nothing.
    for (std::size_t i = 0; i < Quantas; ++i)
        d.Totais[i] = SomaAno(*Para[i]) - (AntesZerado ? 0 : SomaAno(*De[i]));
    return d;
}

void TResumo::Aplica(const TDiferencaItem& Diferenca) {
    // The count is kept as a money value, so one beneficiary is one Escala.
    if (Diferenca.Beneficiarios != 0)
        TotBenef.SetValor(TotBenef.GetValorComSinal() + Diferenca.Beneficiarios * TMonetario::Escala);
    // Must match the order in Linhas, because the differences are paired by index.
    const std::array<TMonetario*, 9> Totais = {&TotRend,      &TotDed,        &TotIrrf,
                                               &TotAnoAtu,    &TotAnoAnt,     &TotRendSubjud,
                                               &TotDedSubjud, &TotIrrfSubjud, &TotDepSubjud};
    const std::size_t Quantos = Diferenca.Judiciais ? Totais.size() : 5;
    // Starts from the signed total, so a difference of -300 on 1000 leaves 700 and a negative
    // total is not taken as 0.
    for (std::size_t i = 0; i < Quantos; ++i)
        Totais[i]->SetValor(Totais[i]->GetValorComSinal() + Diferenca.Totais[i]);
}
