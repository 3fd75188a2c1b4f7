/*
 * Builds the income statement of one beneficiary from the declaration database and passes it on
 * for saving. Loading feeds the beneficiary's items to the statement first; only then do the
 * specialised collections add what was stored for it, since they match their rows to incomes
 * already there. The dynamic type of the statement decides which collections take part, both in
 * loading and in saving.
 */
#include "IBColecaoComprovante.h"

#include "Comprovante.h"
#include "FonteCodigos.h"
#include "IBColecaoCompensavel.h"
#include "IBColecaoComprovantePF.h"
#include "IBColecaoComprovantePJ.h"
#include "IBColecaoDeclaracao.h"
#include "Velt.h"
#include "VeltItem.h"
#include "db/ConjuntoFb.h"
#include "db/ConsultaFb.h"

#include <array>

// The items of one beneficiary in every source, read into a work item that each statement takes its
// totals from.
class TColecaoComprovante::TItensDoBeneficiario final : public TColecaoDeclaracao {
public:
    explicit TItensDoBeneficiario(TVelt& Velt) : TColecaoDeclaracao(Velt) {
        if (SemBanco())
            return;
        ConsultaTotal.reset();
        ConsultaPrincipal = std::make_unique<TConsultaFb>(
            TransacaoDeclaracao,
            QStringLiteral("SELECT * FROM VELT_ITENS_DO_BENEF(:E_IN_PF_PJ_IN, :E_NR_PF_PJ_IN)"));
        // ConsultaAtual does not own the query, so it has to be pointed at the new object once
        // ConsultaPrincipal is replaced.
        ConsultaAtual = ConsultaPrincipal.get();
        Judiciais = std::make_unique<TConsultaFb>(
            TransacaoDeclaracao,
            QStringLiteral("SELECT * FROM JUDICIAIS WHERE E_VELT_ITEM_DK = :E_VELT_ITEM_DK"));
    }
    ~TItensDoBeneficiario() override { Fecha(); }

    // The beneficiary is dereferenced without a test; CarregaComprovante has already turned away a
    // statement that has none.
    void CarregaItensComprovante(TComprovante& Comprovante) {
        const TBeneficiarioVelt& Beneficiario = *Comprovante.GetBeneficiario();
        const bool Abriu = AbreCom(*ConsultaPrincipal, [&](TConsultaFb& c) {
            c.ParametroPorNome(QStringLiteral("E_IN_PF_PJ_IN"))
                .SetTexto(Beneficiario.GetTipoNi() == NiCpf ? QStringLiteral("1") : QStringLiteral("2"));
            c.ParametroPorNome(QStringLiteral("E_NR_PF_PJ_IN")).SetTexto(Beneficiario.GetNiSemDV());
        });
        if (!Abriu)
            return;
        // One item serves all rows and LeItem clears it each time, so AdicionaItem has to take
        // what it needs before the cursor moves on.
        TVeltItem Item(&Velt, &Velt);
        Item.SetErros(nullptr);
        try {
            // When a fetch fails midway, the items added so far stay in the statement and the
            // failure is reported.
            for (; !ConsultaPrincipal->Fim(); ConsultaPrincipal->Proximo()) {
                LeItem(Item, *ConsultaPrincipal);
                Comprovante.AdicionaItem(Item);
            }
        } catch (const std::exception& e) {
            // Rows are fetched as the cursor moves.
            FalhaConsulta(e);
        }
        ConsultaPrincipal->Fecha();
    }

    void LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) override {
        if (auto* Item = Objeto.Como<TVeltItem>(); Item && DataSet)
            LeItem(*Item, *DataSet);
    }

private:
    void LeItem(TVeltItem& Item, TConsultaFb& Linha) {
        Item.Limpa();
        Item.SetItemDK(Linha.CampoPorNome(QStringLiteral("VELT_ITEM_DK")).GetTexto());
        // A source key of 0 or 1 gives "0"; from 2 on it gives "1".
        Item.IndicadorAnexo = Linha.CampoPorNome(QStringLiteral("E_FONTE_DK")).GetInteiro() <= 1
                                  ? QStringLiteral("0")
                                  : QStringLiteral("1");
        TCodigoRetencao& Codigo = Item.CodigoRetencao;
        // Code, year and annex are the search key, so they are filled before BuscaCodigo. The
        // SUBJUDICE test further down relies on what that lookup put into the record.
        Codigo.COD_RETENCAO = Linha.CampoPorNome(QStringLiteral("TRIB_TRIBU")).GetTexto().trimmed();
        Codigo.ANO = Velt.GetAnoRetencao();
        Codigo.ANEXO = Item.IndicadorAnexo;
        if (IFonteCodigos* Fonte = FonteCodigosDe(Velt))
            Fonte->BuscaCodigo(Codigo);
        // Columns 6 to 44: income, deductions and tax of months 1 to 13.
        for (int Mes = 1; Mes <= QtdeMeses; ++Mes) {
            // Columns are taken by position, so their order in the procedure's result matters:
            // month 1 reads columns 6, 19 and 32, month 13 reads 18, 31 and 44.
            Item.Tributaveis.GetRendimento(Mes)->SetValor(Linha.Campo(5 + Mes).GetMonetario());
            Item.Tributaveis.GetDeducao(Mes)->SetValor(Linha.Campo(18 + Mes).GetMonetario());
            Item.Tributaveis.GetImposto(Mes)->SetValor(Linha.Campo(31 + Mes).GetMonetario());
        }
        // The year is text and is compared as text, which orders four-digit years correctly.
        if (Velt.GetAnoRetencao() >= u"2000" && Codigo.SUBJUDICE &&
            Linha.CampoPorNome(QStringLiteral("TEM_SUBJUDICE")).GetInteiro() == 1)
            LeJudiciais(Item);
    }

    // The six rows of JUDICIAIS, 13 months each, from column 2 on.
    void LeJudiciais(TVeltItem& Item) {
        // The query is reused from item to item, so it is closed before it gets the next key.
        Judiciais->Fecha();
        Judiciais->ParametroPorNome(QStringLiteral("E_VELT_ITEM_DK")).SetTexto(Item.GetItemDK());
        if (!AbreConsulta(Judiciais.get()))
            return;
        if (!Judiciais->EstaVazia()) {
            // The order of this list is the column order: income takes columns 2 to 14, deduction
            // 15 to 27, and so on up to 67 to 79 for the earlier years.
            const std::array<TValoresMensais*, 6> Linhas = {
                &Item.SubJudice.Rendimento,      &Item.SubJudice.Deducao,
                &Item.SubJudice.Imposto,         &Item.SubJudice.Deposito,
                &Item.Compensacao.AnoCalendario, &Item.Compensacao.AnosAnteriores};
            int Coluna = 2;
            for (TValoresMensais* Valores : Linhas)
                for (TMonetario& Valor : *Valores)
                    Valor.SetValor(Judiciais->Campo(Coluna++).GetMonetario());
        }
        Judiciais->Fecha();
    }

    std::unique_ptr<TConsultaFb> Judiciais;
};

TColecaoComprovante::TColecaoComprovante(TVelt& Velt)
    : Velt(Velt), ColecaoPF(std::make_unique<TColecaoComprovantePF>(Velt)),
      ColecaoPJ(std::make_unique<TColecaoComprovantePJ>(Velt)),
      ColecaoCompensavel(std::make_unique<TColecaoCompensavel>(Velt)),
      Itens(std::make_unique<TItensDoBeneficiario>(Velt)) {}

TColecaoComprovante::~TColecaoComprovante() = default;

// The result is true in every case, even without a beneficiary or after a failed read; failures
// are reported where they happen.
bool TColecaoComprovante::CarregaComprovante(TComprovante& Comprovante) {
    if (!Comprovante.GetBeneficiario())
        return true;
    Itens->CarregaItensComprovante(Comprovante);
    if (auto* PF = dynamic_cast<TComprovantePF*>(&Comprovante)) {
        ColecaoPF->CarregaComprovante(*PF);
        ColecaoCompensavel->CarregaCompensaveis(*PF);
    } else if (auto* PJ = dynamic_cast<TComprovantePJ*>(&Comprovante)) {
        ColecaoPJ->CarregaComprovante(*PJ);
    }
    return true;
}

// 0 means failure. An unmodified TComprovantePF counts as 2, a modified one gives what its own
// collection answers, and a TComprovantePJ gives 2 when saved.
int TColecaoComprovante::SalvaComprovante(TComprovante& Comprovante) {
    if (auto* PF = dynamic_cast<TComprovantePF*>(&Comprovante)) {
        const int Resultado = PF->GetModificado() ? ColecaoPF->SalvaComprovante(*PF) : 2;
        // The compensable amounts are tried even if the first save failed or was skipped, and a
        // failure here turns any result into 0.
        const bool Compensaveis = ColecaoCompensavel->SalvaCompensaveis(*PF);
        return Compensaveis ? Resultado : 0;
    }
    if (auto* PJ = dynamic_cast<TComprovantePJ*>(&Comprovante))
        return ColecaoPJ->SalvaComprovante(*PJ) ? 2 : 0;
    return 0;
}
