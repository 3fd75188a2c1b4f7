/*
 * Gathers withholding items into two kinds of income statement. Items enter through AdicionaItem,
 * are counted, and are then routed by the regime letter of their code. TComprovantePF keeps a
 * totals object for each item it accepts and links the amounts into the sums of its frames by
 * pointer, while TComprovantePJ copies the monthly amounts into rows of its own. Limpa empties a
 * statement before it is filled again. Changes are looked for in the parts and remembered in
 * FModificado until SetModificado resets both.
 */
#include "Comprovante.h"

#include "RendimentosTributaveis.h"
#include "Velt.h"
#include "VeltItem.h"

#include <initializer_list>

namespace {

bool TemRegime(const TCodigoRetencao& Codigo, QStringView Letra) {
    // The comparison is exact: a code with a blank or lower-case regime matches none of the
    // letters.
    return Codigo.GetRegime() == Letra;
}

// Makes the amounts parts of a sum, the first ones added, the others subtracted.
void Liga(TMonetarioTotal& Soma, std::initializer_list<TMonetario*> Somadas,
          std::initializer_list<TMonetario*> Subtraidas = {}) {
    for (TMonetario* Parte : Somadas)
        Soma.AdicionaParcela(Parte);
    for (TMonetario* Parte : Subtraidas)
        Soma.SubtraiParcela(Parte);
}

} // namespace

// ---------------------------------------------------------------------------------------------- TComprovante

TComprovante::~TComprovante() = default;

// The base takes nothing from an item and does not count it; the two kinds below do both.
void TComprovante::AdicionaItem(TVeltItem&) {}

// FModificado is not touched here; SetModificado(false) is what clears it.
void TComprovante::Limpa() {
    InfoCompl.Limpa();
    InfoComplIn4.Limpa();
    FQtdeItens = 0;
    FTemItemDaDeclaracao = false;
}

void TComprovante::ContaItem(const QString& IndicadorAnexo) {
    // One item with indicator "0" is enough to set the flag, and later items of an annex do not
    // clear it.
    if (IndicadorAnexo == u"0")
        FTemItemDaDeclaracao = true;
    ++FQtdeItens;
}

// -------------------------------------------------------------------------------------------- TComprovantePF

TComprovantePF::TComprovantePF(TBeneficiarioVelt* Beneficiario) : TComprovante(Beneficiario) {
    // Beneficiary and Velt may each be null; the frame then goes without the year or the error
    // list.
    if (Beneficiario && Beneficiario->Velt)
        QuadroIsentos.Mais65.SetAno(Beneficiario->Velt->GetAnoRetencao());
    if (Beneficiario)
        QuadroIsentos.Mais65.SetErros(Beneficiario->GetErros());
}

TComprovantePF::~TComprovantePF() = default;

bool TComprovantePF::GetModificado() {
    // Once a change has been found the answer is kept, and the parts are not asked again.
    if (FModificado)
        return true;
    FModificado = QuadroTributaveis.GetModificado() || QuadroIsentos.GetModificado() ||
                  QuadroExclusiva.GetModificado() || InfoCompl.Modificado || Natureza.Modificado;
    for (std::size_t i = 0; !FModificado && i < RendimentosParciais.size(); ++i)
        FModificado = RendimentosParciais[i]->GetModificado();
    return FModificado;
}

void TComprovantePF::SetModificado(bool Valor) {
    // The value goes to the parts as well: with only the flag cleared, the next GetModificado
    // would find the old change in a part and set it again.
    FModificado = Valor;
    QuadroTributaveis.SetModificado(Valor);
    QuadroIsentos.SetModificado(Valor);
    QuadroExclusiva.SetModificado(Valor);
    InfoCompl.SetModificado(Valor);
    Natureza.SetModificado(Valor);
    for (const auto& Parcial : RendimentosParciais)
        Parcial->SetModificado(Valor);
}

void TComprovantePF::Limpa() {
    // The partial incomes refer to the item totals: they go first.
    RendimentosParciais.clear();
    TotaisItens.clear();
    QuadroTributaveis.Limpa();
    QuadroIsentos.Limpa();
    QuadroExclusiva.Limpa();
    // It pointed into TotaisItens, emptied above; left as it was, the next AdicionaTotais would
    // compare against a destroyed object.
    MaiorRendimento = nullptr;
    Natureza.Limpa();
    TComprovante::Limpa();
}

void TComprovantePF::AdicionaItem(TVeltItem& Item) {
    // Comes before the regime test, so an item of regime "F" is counted although it adds no
    // amounts.
    ContaItem(Item.IndicadorAnexo);
    // Financial income has a statement of its own, which this program does not issue.
    if (!TemRegime(Item.CodigoRetencao, u"F"))
        AdicionaTotais(std::make_unique<TTotaisVeltItem>(Item));
}

void TComprovantePF::AdicionaTotais(std::unique_ptr<TTotaisVeltItem> Totais) {
    // Stays valid after the move below: the pointer changes owner, the object keeps its address.
    // The same holds when the list grows, which MaiorRendimento and the linked amounts rely on.
    TTotaisVeltItem& T = *Totais;
    TotaisItens.push_back(std::move(Totais));
    // The first of equal incomes keeps the nature.
    if (!MaiorRendimento || T.Rendimento.GetValor() > MaiorRendimento->Rendimento.GetValor()) {
        MaiorRendimento = &T;
        Natureza.SetTexto(T.Codigo.RESUMO);
    }

    TQuadroRendTributaveis& Q3 = QuadroTributaveis;
    TQuadroTribExclusiva& Q5 = QuadroExclusiva;
    if (TemRegime(T.Codigo, u"C")) {
        // Regime "C" feeds three separate sums: income, tax and deductions, each with its sub
        // judice counterpart.
        Liga(Q3.BaseRendimentos, {&T.Rendimento, &T.RendimentoSubJudice});
        Liga(Q3.BaseImposto, {&T.ImpostoRetido, &T.DepositoJudicial});
        Liga(Q3.DeducoesDeclaracao, {&T.Deducoes, &T.DeducoesSubJudice});
    } else if (TemRegime(T.Codigo, u"E")) {
        // Regime "E" goes in as one net amount: income 1000 with deductions 100 and tax 135 adds
        // 765.
        Liga(Q5.BaseOutros, {&T.Rendimento, &T.RendimentoSubJudice},
             {&T.Deducoes, &T.ImpostoRetido, &T.DeducoesSubJudice, &T.DepositoJudicial});
    } else if (TemRegime(T.Codigo, u"P")) {
        // Regime "P" is split in two: the compensable income and tax join the taxable frame, and
        // the rest goes, net of its tax, to the exclusive one. The partial income is built on T
        // and therefore must not outlive it.
        RendimentosParciais.push_back(std::make_unique<TRendimentoParcial>(T));
        TRendimentoParcial& Parcial = *RendimentosParciais.back();
        Liga(Q3.TotRend, {&Parcial.RendCompensavel});
        Liga(Q3.ImpostoRetido, {&Parcial.IrrfCompensavel});
        Liga(Q5.ExclusivaOutros, {&Parcial.RendimentoRestante}, {&Parcial.ImpostoRestante});
    }
    // Outside the regime branches: the thirteenth salary is linked for every item that gets this
    // far, whatever its letter.
    Liga(Q5.DecimoTerceiro, {&T.DecimoTerceiro, &T.DecimoTerceiroSubJudice});
}

// Gives the index of the first partial income with this code, or -1.
int TComprovantePF::BuscaRendimentoParcial(const QString& Codigo) const {
    for (std::size_t i = 0; i < RendimentosParciais.size(); ++i)
        if (RendimentosParciais[i]->GetCodRetencao() == Codigo)
            return int(i);
    return -1;
}

void TComprovantePF::AjustaRendimentoParcial(int I) {
    // An index outside the list does nothing, so the -1 of a failed search can be passed on
    // untested.
    if (I >= 0 && std::size_t(I) < RendimentosParciais.size())
        RendimentosParciais[std::size_t(I)]->Ajusta();
}

bool TComprovantePF::EhNaturezaPadrao() const {
    // Without items the default is empty, and only a blank nature then counts as the default. Case
    // is ignored on both sides.
    const QString Padrao = MaiorRendimento ? MaiorRendimento->Codigo.RESUMO.toUpper() : QString();
    return Natureza.GetTexto().trimmed().toUpper() == Padrao;
}

// Compares the deductions of the items with those entered in the statement. It answers 0 when they
// agree, 192 when the statement has more and 307 when it has less.
quint16 TComprovantePF::ValidaDeducoes() const {
    const qint64 NaVelt = QuadroTributaveis.DeducoesDeclaracao.GetValor();
    const qint64 NoComprovante = QuadroTributaveis.SomaDeducoes();
    // With nothing entered in the statement the partial incomes are not consulted; any positive
    // deduction of the items gives 307.
    if (NoComprovante == 0)
        return NaVelt > 0 ? 307 : 0;
    // The deductions of the partial incomes count only where a share is compensable.
    qint64 Diferenca = NaVelt - NoComprovante;
    // Example: items 500, statement 700, difference -200. A partial income with a compensable
    // share and deductions of 200 brings it to 0, and the two agree.
    for (const auto& Parcial : RendimentosParciais)
        if (Parcial->RendCompensavel.GetValor() > 0)
            Diferenca += Parcial->Totais.Deducoes.GetValor();
    if (Diferenca < 0)
        return 192;
    return Diferenca > 0 ? 307 : 0;
}

void TComprovantePF::MontaDetalheRendimentos(QStringList& Linhas) {
    // The caller's list may already hold lines; from here on only those added by this method are
    // counted or removed.
    const qsizetype Inicio = Linhas.size();
    for (const auto& T : TotaisItens) {
        const qint64 Rendimento = T->Rendimento.GetValor();
        const qint64 SubJudice = T->RendimentoSubJudice.GetValor();
        if (Rendimento <= 0 && SubJudice <= 0 && T->DepositoJudicial.GetValor() <= 0)
            continue;
        // A work field used just to format the sum; each item overwrites it. The sum includes the
        // sub judice part, which the second line then shows by itself.
        ValorTrabalho.SetValor(Rendimento + SubJudice);
        Linhas.append(QStringLiteral(" - ") + T->Codigo.RESUMO + QStringLiteral(": R$ ") +
                      ValorTrabalho.GetTextoFormatado());
        if (SubJudice > 0)
            Linhas.append(QStringLiteral("      ** Parcela com exigibilidade suspensa: R$ ") +
                          T->RendimentoSubJudice.GetTextoFormatado() +
                          QStringLiteral("   Deposito Judicial: R$ ") +
                          T->DepositoJudicial.GetTextoFormatado());
    }
    // Lines are counted, not items: one item without a sub judice part is taken back, one with it
    // gives two lines and stays. The heading is inserted only after this test, so it does not
    // count.
    if (Linhas.size() - Inicio < 2)
        Linhas.remove(Inicio, Linhas.size() - Inicio);
    else
        Linhas.insert(Inicio,
                      QStringLiteral("Os rendimentos seguintes estão informados nas linhas 3.01 e/ou 5.02:"));
}

// -------------------------------------------------------------------------------------------- TComprovantePJ

TComprovantePJ::~TComprovantePJ() = default;

bool TComprovantePJ::GetModificado() {
    if (FModificado)
        return true;
    FModificado = InfoCompl.Modificado || InfoComplIn4.Modificado;
    // Each monthly row carries its own mark; the search stops at the first one set.
    for (std::size_t i = 0; !FModificado && i < RendimentosMensais.size(); ++i)
        FModificado = RendimentosMensais[i]->Alterado;
    return FModificado;
}

void TComprovantePJ::SetModificado(bool Valor) {
    FModificado = Valor;
    InfoCompl.SetModificado(Valor);
    InfoComplIn4.SetModificado(Valor);
    for (const auto& Linha : RendimentosMensais)
        Linha->Alterado = Valor;
}

void TComprovantePJ::Limpa() {
    // The rows were built from the code copies in Codigos, so they are released before them.
    RendimentosMensais.clear();
    Codigos.clear();
    FTemIn4 = false;
    FTemOutros = false;
    TComprovante::Limpa();
}

void TComprovantePJ::AdicionaItem(TVeltItem& Item) {
    ContaItem(Item.IndicadorAnexo);
    const TCodigoRetencao& Codigo = Item.CodigoRetencao;
    // Items of regimes "F" and "N" have been counted above but leave neither a code nor rows.
    if (TemRegime(Codigo, u"F") || TemRegime(Codigo, u"N"))
        return;
    // The statement owns a copy of the code, so its rows do not depend on the item. Being held by
    // pointer, the copy keeps its address as the list grows, and it is filled before the first row
    // uses it.
    Codigos.push_back(std::make_unique<TCodigoRetencao>());
    const TCodigoRetencao& Copia = *Codigos.back();
    Codigo.CopiaPara(*Codigos.back());
    bool TemLinha = false;
    for (int Mes = 1; Mes < MesDecimoTerceiro; ++Mes) {
        const qint64 Rendimento = Item.Tributaveis.GetRendimento(Mes)->GetValor();
        // A month without positive income gets no row, even if it has tax.
        if (Rendimento <= 0)
            continue;
        RendimentosMensais.push_back(std::make_unique<TRendimentoMensalPJ>(
            Copia, Mes, Rendimento, Item.Tributaveis.GetImposto(Mes)->GetValor()));
        TemLinha = true;
    }
    // The flags say which statements have lines to show: a code paid only in the thirteenth salary
    // would otherwise issue an empty one.
    if (TemLinha)
        (Copia.GetIN4() ? FTemIn4 : FTemOutros) = true;
}

// Month and code are both needed, since every code has rows of its own for the same months. The
// first match wins; -1 when there is none.
int TComprovantePJ::BuscaRendimentoMensal(const QString& Codigo, int Mes) const {
    for (std::size_t i = 0; i < RendimentosMensais.size(); ++i)
        if (RendimentosMensais[i]->GetMes() == Mes && RendimentosMensais[i]->GetCodRetencao() == Codigo)
            return int(i);
    return -1;
}
