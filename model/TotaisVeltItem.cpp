/*
 * Copies an item's yearly figures into a fixed set of totals, then splits the income and tax of a
 * partially taxed item into a compensable and a remaining share. The remaining shares are sums
 * over the totals and the compensable amounts, so the totals must outlive the split. After either
 * side changes, Ajusta brings the compensable amounts back within bounds.
 */
#include "TotaisVeltItem.h"

#include "RendimentosTributaveis.h"
#include "VeltItem.h"

#include <algorithm>

// ------------------------------------------------------------------------------------------ TTotaisVeltItem

TTotaisVeltItem::TTotaisVeltItem(TVeltItem& Item) {
    const int M13 = MesDecimoTerceiro;
    TRendimentosTributaveis& Tributaveis = Item.Tributaveis;
    TCompensacao& Compensacao = Item.Compensacao;
    TSubJudice& SubJudice = Item.SubJudice;
    Item.CodigoRetencao.CopiaPara(Codigo);
    Rendimento.SetValor(Tributaveis.TotalRendimentos.GetValor());
    ImpostoRetido.SetValor(Item.TotalAnual.GetValor());
    // The yearly total covers months 1 to 12, so month 13 has to be added here.
    CompensacaoAnosAnteriores.SetValor(Compensacao.GetAnosAnteriores(M13)->GetValor() +
                                       Compensacao.TotalAnosAnteriores.GetValor());
    Item.CalculaLiquidoMes(M13, DecimoTerceiro);
    // Not held at 0: income 1000, deduction 200 and deposit 900 give -100.
    DecimoTerceiroSubJudice.SetValor(SubJudice.GetRendimento(M13)->GetValor() -
                                     SubJudice.GetDeducao(M13)->GetValor() -
                                     SubJudice.GetDeposito(M13)->GetValor());
    RendimentoSubJudice.SetValor(SubJudice.TotalRendimentos.GetValor());
    ImpostoSubJudice.SetValor(SubJudice.TotalImposto.GetValor());
    DepositoJudicial.SetValor(SubJudice.TotalDepositos.GetValor());
    Deducoes.SetValor(Tributaveis.TotalDeducoes.GetValor());
    DeducoesSubJudice.SetValor(SubJudice.TotalDeducoes.GetValor());
}

// --------------------------------------------------------------------------------------- TRendimentoParcial

TRendimentoParcial::TRendimentoParcial(TTotaisVeltItem& Totais) : Totais(Totais) {
    RendimentoRestante.AdicionaParcela(&Totais.Rendimento);
    RendimentoRestante.SubtraiParcela(&RendCompensavel);
    ImpostoRestante.AdicionaParcela(&Totais.ImpostoRetido);
    ImpostoRestante.SubtraiParcela(&IrrfCompensavel);
}

// An edit made straight to a compensable amount counts too, without passing through SetModificado.
bool TRendimentoParcial::GetModificado() const {
    return FModificado || RendCompensavel.Modificado || IrrfCompensavel.Modificado;
}

void TRendimentoParcial::SetModificado(bool Valor) {
    FModificado = Valor;
    RendCompensavel.SetModificado(Valor);
    IrrfCompensavel.SetModificado(Valor);
}

void TRendimentoParcial::Ajusta() {
    const auto Rebaixa = [](TMonetario& Valor, qint64 Teto) {
        if (Valor.GetValor() > Teto)
            Valor.SetValor(Teto);
    };
    const qint64 Imposto = Totais.ImpostoRetido.GetValor();
    Rebaixa(RendCompensavel, Totais.Rendimento.GetValor());
    Rebaixa(IrrfCompensavel, Imposto);
    // Compensable tax may not exceed compensable income either; this runs after that income has
    // been capped.
    Rebaixa(IrrfCompensavel, RendCompensavel.GetValor());
    const qint64 Restante = RendimentoRestante.GetValor();
    const qint64 Retido = ImpostoRestante.GetValor();
    // Too much tax left over moves to the compensable side. Income 100 and tax 30, with 90 and 10
    // compensable, leave 10 and 20; the compensable tax rises by 10 to 20, and 10 remains on both
    // sides.
    if (Restante < Retido)
        IrrfCompensavel.SetValor(IrrfCompensavel.GetValor() + (Retido - Restante));
    Rebaixa(IrrfCompensavel, Imposto);
}
