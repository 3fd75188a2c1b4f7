#include "Velt.h"

#include "Erros.h"
#include "VeltItem.h"

#include <array>

// ---------------------------------------------------------------------------------------------- TResumo

namespace {

// Months 1 to 13 of a row, each read as every caller reads money (a negative amount reads 0).
qint64 SomaAno(const TValoresMensais& Valores) {
    qint64 Soma = 0;
    for (const TMonetario& Valor : Valores)
        Soma += Valor.GetValor();
    return Soma;
}

void SomaDiferenca(TMonetario& Total, const TValoresMensais& Antes, const TValoresMensais& Depois) {
    Total.SetValor(Total.GetValorComSinal() + SomaAno(Depois) - SomaAno(Antes));
}

QString AnoDoItem(const TVeltItem& Item) {
    return Item.GetVelt() ? Item.GetVelt()->GetAnoRetencao() : QString();
}

} // namespace

std::array<TMonetario*, 10> TResumo::Valores() {
    return {&TotBenef,  &TotRend,       &TotDed,       &TotIrrf,       &TotAnoAtu,
            &TotAnoAnt, &TotRendSubjud, &TotDedSubjud, &TotIrrfSubjud, &TotDepSubjud};
}

void TResumo::Zera() {
    OK = true;
    for (TMonetario* Valor : Valores())
        Valor->SetValor(0);
}

void TResumo::CopiaPara(TResumo& Destino) const {
    const auto Origem = const_cast<TResumo*>(this)->Valores();
    const auto Alvo = Destino.Valores();
    for (std::size_t i = 0; i < Origem.size(); ++i)
        Alvo[i]->SetValor(Origem[i]->GetValorComSinal());
    Destino.OK = OK;
}

bool TResumo::TemValoresJudiciais() {
    FTemValoresJudiciais = false;
    for (const TMonetario* Valor :
         {&TotRendSubjud, &TotDedSubjud, &TotIrrfSubjud, &TotDepSubjud, &TotAnoAtu, &TotAnoAnt})
        if (Valor->GetValor() > 0)
            FTemValoresJudiciais = true;
    return FTemValoresJudiciais;
}

void TResumo::AtualizaPorItem(const TVeltItem& Antes, const TVeltItem& Depois) {
    const bool AntesGravado = !Antes.GetItemDK().isEmpty();
    const bool DepoisGravado = !Depois.GetItemDK().isEmpty();
    const bool Soma = Depois.Acao == 3;
    int Diferenca = 0;
    if (!AntesGravado && !DepoisGravado && !Soma)
        Diferenca = 1;
    else if (!DepoisGravado && (AntesGravado || Soma))
        Diferenca = -1;
    else if (!AntesGravado && DepoisGravado && !Soma)
        Diferenca = 1;
    if (Diferenca != 0)
        TotBenef.SetValor(TotBenef.GetValorComSinal() + Diferenca * TMonetario::Escala);

    SomaDiferenca(TotRend, Antes.Tributaveis.Rendimento, Depois.Tributaveis.Rendimento);
    SomaDiferenca(TotDed, Antes.Tributaveis.Deducao, Depois.Tributaveis.Deducao);
    SomaDiferenca(TotIrrf, Antes.Tributaveis.Imposto, Depois.Tributaveis.Imposto);
    SomaDiferenca(TotAnoAtu, Antes.Compensacao.AnoCalendario, Depois.Compensacao.AnoCalendario);
    SomaDiferenca(TotAnoAnt, Antes.Compensacao.AnosAnteriores, Depois.Compensacao.AnosAnteriores);

    // Suspended taxation exists from 2001 on.
    const QString Ano = AnoDoItem(Depois).isEmpty() ? AnoDoItem(Antes) : AnoDoItem(Depois);
    if (!Ano.isEmpty() && Ano < u"2001")
        return;
    SomaDiferenca(TotRendSubjud, Antes.SubJudice.Rendimento, Depois.SubJudice.Rendimento);
    SomaDiferenca(TotDedSubjud, Antes.SubJudice.Deducao, Depois.SubJudice.Deducao);
    SomaDiferenca(TotIrrfSubjud, Antes.SubJudice.Imposto, Depois.SubJudice.Imposto);
    SomaDiferenca(TotDepSubjud, Antes.SubJudice.Deposito, Depois.SubJudice.Deposito);
}

// ------------------------------------------------------------------------------------------- TVeltAnexo

TVeltAnexo::TVeltAnexo() : Resumo(std::make_unique<TResumo>(this)) {}

// Members go in reverse order: the item collection, the code collection, the summary, the declarant.
TVeltAnexo::~TVeltAnexo() = default;

TColecaoCodigoRetencao* TVeltAnexo::GetColecaoCodigos() {
    if (!ColecaoCodigos)
        ColecaoCodigos = FabricaColecoes().CriaColecaoCodigos(*this);
    return ColecaoCodigos.get();
}

TResumo* TVeltAnexo::GetResumo() const {
    if (!Resumo)
        Resumo = std::make_unique<TResumo>(const_cast<TVeltAnexo*>(this));
    return Resumo.get();
}

void TVeltAnexo::Limpa() {
    ColecaoItens.reset();
    Resumo.reset();
    Declarante->LimpaTudo();
    FonteDK.clear();
}

void TVeltAnexo::LiberaColecoes() {
    ColecaoItens.reset();
}

void TVeltAnexo::CopiaPara(TVeltAnexo& Destino) const {
    Destino.FonteDK = FonteDK;
    Declarante->CopiaPara(*Destino.Declarante);
    GetResumo()->CopiaPara(*Destino.GetResumo());
}

// ------------------------------------------------------------------------------------------------ TVelt

TVelt::TVelt() {
    Declarante = std::make_unique<TContribuinte>(NiIndeterminado);
    SetFonteDK(QStringLiteral("1"));
}

TVelt::~TVelt() = default;

TColecaoVeltItem* TVelt::GetColecaoItens() {
    if (!ColecaoItens)
        ColecaoItens = FabricaColecoes().CriaColecaoItens(*this, *this);
    return ColecaoItens.get();
}

void TVelt::SetErros(TErros* Valor) {
    Erros = Valor;
    Declarante->SetErros(Valor);
}
