/*
 * Binds one beneficiary and one withholding code to monthly values, in a declaration or in one of
 * its annexes. The constructor finds out which kind of owner it has and links the totals to the
 * rows they add up, so later changes are made to the rows and not to the totals. The modified
 * state is gathered from the parts and remembered until it is set again. Before a save, the key
 * check goes through owner, identifier and code in turn and returns the first message number that
 * is not 0.
 */
#include "VeltItem.h"

#include "AnexoFC.h"
#include "Velt.h"

// ------------------------------------------------------------------------------------ TBeneficiarioVelt

TBeneficiarioVelt::TBeneficiarioVelt(TVelt* Velt) : TContribuinte(NiIndeterminado), Velt(Velt) {
    if (Velt && Velt->GetErros())
        SetErros(Velt->GetErros());
}

TBeneficiarioVelt::~TBeneficiarioVelt() {
    Velt = nullptr;
}

// The general check comes first and its error wins. The extra rule holds for fund annexes with a
// known declarant: for the fund 12345678000195, the beneficiary 12345678000276 shares the first
// eight digits and gets 249.
quint16 TBeneficiarioVelt::ValidaTexto(const QString& Texto) const {
    const quint16 Codigo = TContribuinte::ValidaTexto(Texto);
    if (Codigo != 0 || !NoAnexo || TipoAnexoBeneficiario != AnexoFundo || NiDeclaranteAnexo.isEmpty())
        return Codigo;
    // A fund may not be its own beneficiary, nor under another establishment of the same company.
    if (Texto == NiDeclaranteAnexo)
        return 249;
    if (ObtemTipoTexto(Texto) == NiCnpj && Texto.left(8) == NiDeclaranteAnexo.left(8))
        return 249;
    return 0;
}

quint16 TBeneficiarioVelt::ValidaIdentificacao() const {
    const quint16 Codigo = Valida();
    if (Codigo != 0)
        return Codigo;
    return Velt ? 0 : 18;
}

// -------------------------------------------------------------------------------------------- TVeltItem

TVeltItem::TVeltItem(TVelt* Velt, TVeltAnexo* Anexo) : Beneficiario(Velt), Anexo(Anexo), Velt(Velt) {
    // The cast yields null for a null owner and for the declaration itself, and both are then
    // marked "0". The annex's identifier is copied now, so a later change of its declarant does
    // not reach this item.
    const auto* AnexoFC = dynamic_cast<const TAnexoFC*>(Anexo);
    if (AnexoFC) {
        Beneficiario.NoAnexo = true;
        Beneficiario.NiDeclaranteAnexo = AnexoFC->GetDeclarante()->GetNi();
        Beneficiario.TipoAnexoBeneficiario = AnexoFC->GetTipoAnexo();
        // The page's key check and the verification must judge its code as a court item alike.
        if (AnexoFC->GetTipoAnexo() == AnexoJudicial)
            NoAnexoJudicial = 1;
    }
    IndicadorAnexo = AnexoFC ? QStringLiteral("1") : QStringLiteral("0");
    if (Velt && Velt->GetErros())
        SetErros(Velt->GetErros());

    // The totals are given the addresses of fields in this same object, so a memberwise copy would
    // leave them pointing into the source. Copies are made through CopiaPara, which leaves the
    // totals out.
    TotalAnual.AdicionaParcela(&Tributaveis.TotalImposto);
    TotalAnual.AdicionaParcela(&Compensacao.TotalAnoCalendario);
    TotalAnual.AdicionaParcela(&Compensacao.TotalAnosAnteriores);
    for (int Mes = 1; Mes <= QtdeMeses; ++Mes) {
        // With 100 of tax, 20 compensated from the year and 5 from earlier years, the month's
        // total is 125. The loop includes month 13.
        TMonetarioTotal& Total = *GetTotalMes(Mes);
        Total.AdicionaParcela(Tributaveis.GetImposto(Mes));
        Total.AdicionaParcela(Compensacao.GetAnoCalendario(Mes));
        Total.AdicionaParcela(Compensacao.GetAnosAnteriores(Mes));
    }
}

TVeltItem::~TVeltItem() = default;

// The owner, the error list, the annex marks and ModificadoCache are kept, so an emptied item
// still belongs to the same declaration or annex.
void TVeltItem::Limpa() {
    ItemDK.clear();
    Tributaveis.Limpa();
    Compensacao.Limpa();
    SubJudice.Limpa();
    Beneficiario.LimpaTudo();
    CodigoRetencao.Limpa();
    Processo.Limpa();
    Vara.Limpa();
    Municipio.Limpa();
}

void TVeltItem::CopiaPara(TVeltItem& Destino) const {
    Destino.ItemDK = ItemDK;
    Beneficiario.CopiaPara(Destino.Beneficiario);
    CodigoRetencao.CopiaPara(Destino.CodigoRetencao);
    Tributaveis.CopiaPara(Destino.Tributaveis);
    Compensacao.CopiaPara(Destino.Compensacao);
    SubJudice.CopiaPara(Destino.SubJudice);
    Processo.CopiaPara(Destino.Processo);
    Vara.CopiaPara(Destino.Vara);
    Municipio.CopiaPara(Destino.Municipio);
}

void TVeltItem::SetErros(TErros* Valor) {
    Erros = Valor;
    Beneficiario.SetErros(Valor);
    Tributaveis.SetErros(Valor);
    SubJudice.SetErros(Valor);
    Compensacao.SetErros(Valor);
}

void TVeltItem::SetCodigoRetencao(const TCodigoRetencao& Codigo) {
    // The item's own record may be passed in, and copying it onto itself is skipped. The cache is
    // set by hand because GetModificado does not ask the code record.
    if (&Codigo != &CodigoRetencao)
        Codigo.CopiaPara(CodigoRetencao);
    ModificadoCache = true;
}

void TVeltItem::CalculaLiquidoMes(int Mes, TMonetario& Destino) {
    // An income of 1000 with deductions of 200 and a month's total of 125 gives 675.
    Destino.SetValor(Tributaveis.GetRendimento(Mes)->GetValor() - Tributaveis.GetDeducao(Mes)->GetValor() -
                     GetTotalMes(Mes)->GetValor());
}

void TVeltItem::AvisaTotais() {
    for (TMonetarioTotal* Total :
         {&Tributaveis.TotalRendimentos, &Tributaveis.TotalDeducoes, &Tributaveis.TotalImposto,
          &SubJudice.TotalRendimentos, &SubJudice.TotalDeducoes, &SubJudice.TotalImposto,
          &SubJudice.TotalDepositos, &Compensacao.TotalAnoCalendario, &Compensacao.TotalAnosAnteriores})
        Total->AoAlterar(nullptr);
    for (TMonetarioTotal& Total : TotalMes)
        Total.AoAlterar(nullptr);
}

bool TVeltItem::GetModificado() {
    // Only true is remembered: while the cache is false the parts are asked again on every call,
    // and once true it stays so until SetModificado.
    if (!ModificadoCache)
        ModificadoCache = Beneficiario.Modificado || Tributaveis.GetModificado() ||
                          Compensacao.GetModificado() || SubJudice.GetModificado() ||
                          Processo.GetModificado() || Vara.GetModificado() || Municipio.GetModificado();
    return ModificadoCache;
}

// The parts must be reset along with the cache; with false, a part still marked would turn the
// cache true again at the next GetModificado.
void TVeltItem::SetModificado(bool Valor) {
    ModificadoCache = Valor;
    // The identifier's own flag: the name keeps its mark.
    Beneficiario.TDadoBasico::SetModificado(Valor);
    Tributaveis.SetModificado(Valor);
    Compensacao.SetModificado(Valor);
    SubJudice.SetModificado(Valor);
    Processo.SetModificado(Valor);
    Vara.SetModificado(Valor);
    Municipio.SetModificado(Valor);
}

quint16 TVeltItem::ValidaChave() {
    // An item needs a stored owner: a source key that is empty or "0", or a declaration without a
    // key, gives 8 before anything else is looked at.
    if (!Anexo || !Velt || !Anexo->TemFonteDK() || Velt->GetVeltDK().isEmpty())
        return 8;
    if (const quint16 Codigo = Beneficiario.ValidaSomenteNi())
        return Codigo;
    if (const quint16 Codigo = ValidaCodigoRetencao(*this))
        return Codigo;
    // Comes last because it judges the beneficiary under the code, so both must have passed on
    // their own.
    return ValidaBeneficiarioCodigo();
}
