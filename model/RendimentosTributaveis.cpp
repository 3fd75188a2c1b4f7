/*
 * Implements the month rows and their totals with a few helpers that work on one row at a time.
 * Constructors link each total to months 1 to 12 of its row, and from then on the methods write
 * the months and let the totals follow. The thirteenth salary lies outside the totals, so checks
 * built on a total read it separately. Modified marks are gathered on demand and cached until
 * SetModificado.
 */
#include "RendimentosTributaveis.h"

namespace {

constexpr std::size_t UltimoMes = QtdeMeses - 1; // index of the thirteenth salary

// Stops before index 12, so the thirteenth salary never enters the total. The total keeps the
// addresses of the months, which must therefore stay in place as long as it is linked.
void LigaTotal(TValoresMensais& Valores, TMonetarioTotal& Total) {
    for (std::size_t m = 0; m < UltimoMes; ++m)
        Total.AdicionaParcela(&Valores[m]);
}

// Writes 0 into all thirteen months and keeps the links, so the total needs no new LigaTotal
// afterwards.
void Zera(TValoresMensais& Valores) {
    for (TMonetario& Valor : Valores)
        Valor.SetValor(0);
}

// Carries amounts alone: the total of the destination follows through its own links, and neither
// marks nor error lists are copied.
void Copia(const TValoresMensais& Origem, TValoresMensais& Destino) {
    for (std::size_t m = 0; m < QtdeMeses; ++m)
        Destino[m].SetValor(Origem[m].GetValor());
}

// Reads all thirteen months one by one, and an amount below zero does not count as filled.
bool Zerada(const TValoresMensais& Valores) {
    for (const TMonetario& Valor : Valores)
        if (Valor.GetValor() > 0)
            return false;
    return true;
}

// Uses the total in place of months 1 to 12: with 500 in month 3 the total is 500 and the row is
// not empty, and with 500 in the thirteenth alone the first test fails.
bool Vazia(const TValoresMensais& Valores, const TMonetarioTotal& Total) {
    return Valores[UltimoMes].GetValor() == 0 && Total.GetValor() == 0;
}

// A total is marked whenever one of its parts changes, so it stands for months 1 to 12.
bool Alterada(const TValoresMensais& Valores, const TMonetarioTotal& Total) {
    return Total.Modificado || Valores[UltimoMes].Modificado;
}

// Sets both things that Alterada reads, the total and the thirteenth salary, along with the other
// months; a mark left on either would make the row look modified again.
void Marca(TValoresMensais& Valores, TMonetarioTotal& Total, bool Valor) {
    for (TMonetario& Item : Valores)
        Item.SetModificado(Valor);
    Total.SetModificado(Valor);
}

} // namespace

// --------------------------------------------------------------------------------- TRendimentosTributaveis

TRendimentosTributaveis::TRendimentosTributaveis() {
    LigaTotal(Rendimento, TotalRendimentos);
    LigaTotal(Deducao, TotalDeducoes);
    LigaTotal(Imposto, TotalImposto);
}

void TRendimentosTributaveis::SetModificado(bool Valor) {
    Marca(Rendimento, TotalRendimentos, Valor);
    Marca(Deducao, TotalDeducoes, Valor);
    Marca(Imposto, TotalImposto, Valor);
    // Has to be set along with the marks, or a cached true would outlive SetModificado(false).
    ModificadoCache = Valor;
}

bool TRendimentosTributaveis::GetModificado() {
    // A false cache is not trusted: the rows are asked again, so a later edit is noticed without
    // any notice from the months.
    if (!ModificadoCache)
        ModificadoCache = Alterada(Rendimento, TotalRendimentos) || Alterada(Deducao, TotalDeducoes) ||
                          Alterada(Imposto, TotalImposto);
    return ModificadoCache;
}

void TRendimentosTributaveis::CopiaPara(TRendimentosTributaveis& Destino) const {
    Copia(Rendimento, Destino.Rendimento);
    Copia(Deducao, Destino.Deducao);
    Copia(Imposto, Destino.Imposto);
}

void TRendimentosTributaveis::LimpaRendimentos() {
    Zera(Rendimento);
}

void TRendimentosTributaveis::LimpaDeducoes() {
    Zera(Deducao);
}

void TRendimentosTributaveis::LimpaImpostos() {
    Zera(Imposto);
}

void TRendimentosTributaveis::Limpa() {
    // The three steps zero amounts without detaching the totals, unlike the clearing of a sum,
    // which drops its parts.
    LimpaRendimentos();
    LimpaDeducoes();
    LimpaImpostos();
}

bool TRendimentosTributaveis::EstaZerado() const {
    // The thirteenth salary counts here too, as Zerada walks the whole row.
    return Zerada(Rendimento) && Zerada(Deducao) && Zerada(Imposto);
}

bool TRendimentosTributaveis::RendimentoVazio() const {
    return Vazia(Rendimento, TotalRendimentos);
}

bool TRendimentosTributaveis::DeducaoVazia() const {
    return Vazia(Deducao, TotalDeducoes);
}

bool TRendimentosTributaveis::ImpostoVazio() const {
    return Vazia(Imposto, TotalImposto);
}

// ------------------------------------------------------------------------------------------------ TSubJudice

TSubJudice::TSubJudice() {
    LigaTotal(Deposito, TotalDepositos);
}

void TSubJudice::SetModificado(bool Valor) {
    // The base call also sets the shared ModificadoCache, so the deposits need just their own
    // marks.
    TRendimentosTributaveis::SetModificado(Valor);
    Marca(Deposito, TotalDepositos, Valor);
}

bool TSubJudice::GetModificado() {
    // The base call leaves its answer in ModificadoCache. When that is false the deposits decide,
    // and a true found there is returned by the base from the next call on.
    if (!TRendimentosTributaveis::GetModificado())
        ModificadoCache = Alterada(Deposito, TotalDepositos);
    return ModificadoCache;
}

void TSubJudice::CopiaPara(TSubJudice& Destino) const {
    TRendimentosTributaveis::CopiaPara(Destino);
    Copia(Deposito, Destino.Deposito);
}

void TSubJudice::LimpaDepositos() {
    Zera(Deposito);
}

void TSubJudice::Limpa() {
    TRendimentosTributaveis::Limpa();
    LimpaDepositos();
}

bool TSubJudice::EstaoZeradosDepositos() const {
    return Zerada(Deposito);
}

bool TSubJudice::DepositoVazio() const {
    return Vazia(Deposito, TotalDepositos);
}

// ---------------------------------------------------------------------------------------------- TCompensacao

TCompensacao::TCompensacao() {
    // The two rows have separate totals, so each year group can be tested for emptiness by itself.
    LigaTotal(AnoCalendario, TotalAnoCalendario);
    LigaTotal(AnosAnteriores, TotalAnosAnteriores);
}

void TCompensacao::SetModificado(bool Valor) {
    Marca(AnoCalendario, TotalAnoCalendario, Valor);
    Marca(AnosAnteriores, TotalAnosAnteriores, Valor);
    // There is no base class here to reset the cache, so it is done directly.
    ModificadoCache = Valor;
}

bool TCompensacao::GetModificado() {
    if (!ModificadoCache)
        ModificadoCache =
            Alterada(AnoCalendario, TotalAnoCalendario) || Alterada(AnosAnteriores, TotalAnosAnteriores);
    return ModificadoCache;
}

void TCompensacao::CopiaPara(TCompensacao& Destino) const {
    Copia(AnoCalendario, Destino.AnoCalendario);
    Copia(AnosAnteriores, Destino.AnosAnteriores);
}

void TCompensacao::LimpaAnoCalendario() {
    Zera(AnoCalendario);
}

void TCompensacao::LimpaAnosAnteriores() {
    Zera(AnosAnteriores);
}

void TCompensacao::Limpa() {
    LimpaAnoCalendario();
    LimpaAnosAnteriores();
}

bool TCompensacao::EstaZerada() const {
    return Zerada(AnoCalendario) && Zerada(AnosAnteriores);
}

bool TCompensacao::AnoCalendarioVazio() const {
    return Vazia(AnoCalendario, TotalAnoCalendario);
}

bool TCompensacao::AnosAnterioresVazio() const {
    return Vazia(AnosAnteriores, TotalAnosAnteriores);
}
