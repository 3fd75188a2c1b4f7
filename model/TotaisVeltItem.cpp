#include "TotaisVeltItem.h"

#include "RendimentosTributaveis.h"

#include <algorithm>

// ------------------------------------------------------------------------------------------ TTotaisVeltItem

void TTotaisVeltItem::Calcula(const TCodigoRetencao& CodigoItem, TRendimentosTributaveis& Tributaveis,
                              TCompensacao& Compensacao, TSubJudice& SubJudice) {
    const int M13 = MesDecimoTerceiro;
    CodigoItem.CopiaPara(Codigo);
    Rendimento.SetValor(Tributaveis.TotalRendimentos.GetValor());
    ImpostoRetido.SetValor(Tributaveis.TotalImposto.GetValor() + Compensacao.TotalAnoCalendario.GetValor() +
                           Compensacao.TotalAnosAnteriores.GetValor());
    CompensacaoAnosAnteriores.SetValor(Compensacao.GetAnosAnteriores(M13)->GetValor() +
                                       Compensacao.TotalAnosAnteriores.GetValor());
    const qint64 TotalMes13 = Tributaveis.GetImposto(M13)->GetValor() +
                              Compensacao.GetAnoCalendario(M13)->GetValor() +
                              Compensacao.GetAnosAnteriores(M13)->GetValor();
    DecimoTerceiro.SetValor(Tributaveis.GetRendimento(M13)->GetValor() -
                            Tributaveis.GetDeducao(M13)->GetValor() - TotalMes13);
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
    Rebaixa(IrrfCompensavel, RendCompensavel.GetValor());
    const qint64 Restante = RendimentoRestante.GetValor();
    const qint64 Retido = ImpostoRestante.GetValor();
    if (Restante < Retido)
        IrrfCompensavel.SetValor(IrrfCompensavel.GetValor() + (Retido - Restante));
    Rebaixa(IrrfCompensavel, Imposto);
}
