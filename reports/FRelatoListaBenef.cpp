/*
 * Prints a landscape list with one line per beneficiary item: first the declaration's own items,
 * then those of each annex that is taken. ImprimeListaBeneficiarios loads Execucao, which holds
 * the declaration and the walk over its items; the before-print handler rewinds the walk, and
 * ProximaLinha copies the current item into the labels and steps on. The height of the detail band
 * changes from line to line with the judicial values and the process line. LinhaMarcada ties a
 * line's "**" to the footer note, which is set only after that line has printed.
 */
#include "FRelatoListaBenef.h"

#include "ExecucaoRelatorio.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "Preview.h"
#include "Velt.h"

TFoRelatoListaBenef* FoRelatoListaBenef = nullptr;

namespace {

constexpr qreal Largura = 1020;
// The detail band has three heights: 23 for the plain line, 62 with either the judicial values or
// the process line beneath it, and 88 with both.
constexpr qreal AlturaLinha = 23;
constexpr qreal AlturaJudicial = 62;
constexpr qreal AlturaProcessoJudicial = 88;

} // namespace

// The process labels are created at top 0 and get their real position for each line from
// MostraLinhaProcesso.
TFoRelatoListaBenef::TFoRelatoListaBenef(QWidget* Dono)
    : QWidget(Dono), QRBCabecPagina(QRRelatoListaBenef.Banda(TTipoBanda::CabecalhoPagina, 193)),
      QRBDetalhe(QRRelatoListaBenef.Banda(TTipoBanda::Detalhe, 88)),
      QRBand1(QRRelatoListaBenef.Banda(TTipoBanda::Sumario, 58)),
      QRBand4(QRRelatoListaBenef.Banda(TTipoBanda::RodapePagina, 48)),
      Moldura(QRBCabecPagina, QRBand4, QStringLiteral("Relatório com Lista de Beneficiários"), Largura),
      QRLNomeBenef(Rotulo(QRBDetalhe, {0, 4, 330, 14})), QRLNiBenef(Rotulo(QRBDetalhe, {335, 4, 140, 14})),
      QRLCodigo(Rotulo(QRBDetalhe, {480, 4, 70, 14})),
      QRLRendimento(Rotulo(QRBDetalhe, {560, 4, 140, 14}, {}, 8, false, Qt::AlignRight)),
      QRLDeducao(Rotulo(QRBDetalhe, {710, 4, 140, 14}, {}, 8, false, Qt::AlignRight)),
      QRLImposto(Rotulo(QRBDetalhe, {860, 4, 140, 14}, {}, 8, false, Qt::AlignRight)),
      BlocoJudicial(QRBDetalhe, AlturaLinha, Largura), QRLProcesso(Rotulo(QRBDetalhe, {112, 0, 210, 14})),
      QRLVara(Rotulo(QRBDetalhe, {372, 0, 260, 14})),
      QRLTituloCidade(Rotulo(QRBDetalhe, {640, 0, 100, 14}, QStringLiteral("Cidade/Comarca:"), 8, true)),
      QRLCidade(Rotulo(QRBDetalhe, {742, 0, 270, 14})),
      QRLTotBenef(Rotulo(QRBand1, {300, 20, 120, 16}, {}, 9)) {
    IniciaFormRelatorio(*this, QStringLiteral("FoRelatoListaBenef"), QRRelatoListaBenef,
                        QStringLiteral("QRRelatoListaBenef"), QPageLayout::Landscape, 12.7);
    QRRelatoListaBenef.Titulo = QStringLiteral("Relatório com Lista de Beneficiários");
    QRRelatoListaBenef.PrimeiroCabecalho = true;
    QRRelatoListaBenef.UltimoRodape = true;

    // These positions and widths repeat those of the detail labels in the initialiser list; a
    // column moved in one place must be moved in the other.
    Moldura.AdicionaColuna(0, 330, QStringLiteral("Beneficiário"));
    Moldura.AdicionaColuna(335, 140, QStringLiteral("CNPJ / CPF"));
    Moldura.AdicionaColuna(480, 70, QStringLiteral("Código"));
    Moldura.AdicionaColuna(560, 140, QStringLiteral("Rendimentos"), Qt::AlignRight);
    Moldura.AdicionaColuna(710, 140, QStringLiteral("Deduções"), Qt::AlignRight);
    Moldura.AdicionaColuna(860, 140, QStringLiteral("Imposto Retido"), Qt::AlignRight);

    // Captions and values alternate, caption first. SetaValoresVeltItem walks the list in steps of
    // two and relies on that order.
    LinhaProcesso = {&Rotulo(QRBDetalhe, {0, 0, 110, 14}, QStringLiteral("Número do Processo:"), 8, true),
                     &QRLProcesso,
                     &Rotulo(QRBDetalhe, {330, 0, 40, 14}, QStringLiteral("Vara:"), 8, true),
                     &QRLVara,
                     &QRLTituloCidade,
                     &QRLCidade};
    Rotulo(QRBand1, {0, 20, 298, 16}, QStringLiteral("Total de beneficiários / código da declaração:"), 9,
           true);

    QRRelatoListaBenef.AntesImprimir = [this] { QRRelatoListaBenefBeforePrint(); };
    QRRelatoListaBenef.NecessitaDados = [this] { return QRRelatoListaBenefNeedData(); };
    QRBCabecPagina.AntesImprimir = [this](TBanda&, bool&) { QRBCabecPaginaBeforePrint(); };
    QRBDetalhe.AntesImprimir = [this](TBanda&, bool& Imprime) { QRBDetalheBeforePrint(Imprime); };
    // The note goes to the footer of the page the marked line printed on.
    QRBDetalhe.DepoisImprimir = [this](TBanda&) {
        if (LinhaMarcada)
            Moldura.NotaDecimoTerceiro = true;
    };
}

// Puts the walk, the counter and the flags back to their start, so that a second run over the same
// form begins with the declaration's own items.
void TFoRelatoListaBenef::QRRelatoListaBenefBeforePrint() {
    ImprimeLinha = true;
    AnexoJudicialAtual = false;
    TVelt& Velt = *Execucao.Velt;
    Moldura.Inicia(Velt.GetDeclarante()->GetNiFormatado());
    // The total comes from the declaration's stored summary and is not counted from the lines
    // printed.
    QRLTotBenef.Texto = Velt.GetResumoTotal()->TotBenef.GetTextoFormatado();
    Execucao.Passeio->Inicia();
    Execucao.Registros = 0;
    ConectaSePedido(Conecta);
}

bool TFoRelatoListaBenef::QRRelatoListaBenefNeedData() {
    const bool Ha = ProximaLinha();
    if (Ha)
        Execucao.ContaRegistro(QRRelatoListaBenef);
    else
        QRRelatoListaBenef.DefineProgresso(100);
    return Ha;
}

// Delivers one line per call and returns false when the items of the declaration and of the taken
// annexes are used up.
bool TFoRelatoListaBenef::ProximaLinha() {
    TPasseioFontes& Passeio = *Execucao.Passeio;
    TVelt& Velt = *Execucao.Velt;
    if (!Passeio.FimItensDeclaracao()) {
        // The labels are filled before the walk steps on, because the item is the one at the
        // current position; the annex branch below keeps the same order.
        SetaValoresVeltItem(Passeio.ItemDeclaracao(), false);
        Passeio.ProximoItemDeclaracao();
        return true;
    }
    // Court annexes are taken when the declaration's InAdvogado is 1, other annexes when InAdmFC
    // is 1. With neither flag at 1 every annex is refused.
    const auto Tomado = [&Velt](const TAnexoFC& a) {
        return a.GetTipoAnexo() == AnexoJudicial ? Velt.GetInAdvogado() == 1 : Velt.GetInAdmFC() == 1;
    };
    // Runs as an annex begins. The kind is remembered for all the annex's lines, and the heading
    // is set before the page break so that the new page's header can carry it.
    const auto Inicia = [this](TAnexoFC& a) {
        AnexoJudicialAtual = a.GetTipoAnexo() == AnexoJudicial;
        Moldura.IniciaAnexo(LinhaAnexo(a, QStringLiteral("Fundo ou Clube de Investimento:")));
        QRRelatoListaBenef.NovaPagina();
    };
    if (!Passeio.AnexoDaProximaLinha(Tomado, Inicia))
        return false;
    SetaValoresVeltItem(Passeio.ItemAnexo(), AnexoJudicialAtual);
    Passeio.ProximoItemAnexo();
    return true;
}

void TFoRelatoListaBenef::QRBCabecPaginaBeforePrint() {
    Moldura.PreparaPagina(CabecalhoDeclarante(*Execucao.Velt, TextoSaidaDefinitiva));
}

// ImprimeLinha holds for a single band: it is read and at once set back to true, so a suppressed
// line does not suppress the next one.
void TFoRelatoListaBenef::QRBDetalheBeforePrint(bool& Imprime) {
    Imprime = ImprimeLinha;
    ImprimeLinha = true;
}

void TFoRelatoListaBenef::SetaValoresVeltItem(TVeltItem& Item, bool Judicial) {
    const QString Codigo = Item.CodigoRetencao.COD_RETENCAO;
    // The mark depends on the retention code together with the declaration's year, so the same
    // code may be marked in one year and not in another.
    LinhaMarcada = AdmiteDecimoTerceiro(Codigo, Execucao.Velt->GetAnoRetencao());
    QRLNomeBenef.Texto = Item.Beneficiario.Nome.GetTexto();
    QRLNiBenef.Texto = Item.Beneficiario.GetNiFormatado();
    QRLCodigo.Texto = LinhaMarcada ? Codigo + QStringLiteral(" **") : Codigo;
    QRLRendimento.Texto = TextoValor(ValorAnual(Item.Tributaveis.Rendimento));
    QRLDeducao.Texto = TextoValor(ValorAnual(Item.Tributaveis.Deducao));
    QRLImposto.Texto = TextoValor(ValorAnual(Item.Tributaveis.Imposto));
    // Whether there are judicial values decides the band's height and where the process line goes,
    // so it is settled before both.
    const bool ComValores = TemValoresJudiciais(Item);
    BlocoJudicial.Mostra(ComValores);
    if (ComValores)
        SetaValoresSubJudice(Item);
    if (Judicial) {
        QRBDetalhe.Altura = ComValores ? AlturaProcessoJudicial : AlturaJudicial;
        // The process line sits at 68 below the judicial values, or at 35 without them; 14 high,
        // it ends at 82 of 88 or at 49 of 62.
        MostraLinhaProcesso(true, ComValores ? 68 : 35);
        QRLProcesso.Texto = Item.Processo.GetTexto();
        QRLVara.Texto = Item.Vara.GetTexto();
        QRLCidade.Texto = Item.Municipio.GetTexto();
        switch (Item.CodigoRetencao.TipoJustica) {
        case 1:
            QRLTituloCidade.Texto = QStringLiteral("Seção/Subseção:");
            break;
        case 2:
            QRLTituloCidade.Texto = QStringLiteral("Cidade/Comarca:");
            break;
        default:
            break;
        }
        // Done once the city caption is settled, since that caption can differ from one line to
        // the next. The t + 1 test keeps a caption without a value from reading past the end.
        for (std::size_t t = 0; t + 1 < LinhaProcesso.size(); t += 2)
            ValorAposTitulo(*LinhaProcesso[t], *LinhaProcesso[t + 1]);
    } else {
        QRBDetalhe.Altura = ComValores ? AlturaJudicial : AlturaLinha;
        // The labels are shared by all lines, so the process line left by a court item has to be
        // hidden again.
        MostraLinhaProcesso(false, 0);
    }
}

void TFoRelatoListaBenef::SetaValoresSubJudice(TVeltItem& Item) {
    BlocoJudicial.Preenche(ValoresJudiciaisAnuais(Item));
}

void TFoRelatoListaBenef::MostraLinhaProcesso(bool Mostra, qreal Topo) {
    for (TRotulo* r : LinhaProcesso) {
        r->Visivel = Mostra;
        // moveTop shifts the whole rectangle; setTop would keep the bottom edge and change the
        // height.
        r->Geometria.moveTop(Topo);
    }
}

void ImprimeListaBeneficiarios(TVelt& Velt, TColecaoVelt& ColecaoVelt, bool Visualizar) {
    ExecutaFormRelatorio(FoRelatoListaBenef, Visualizar, [&](TFoRelatoListaBenef& f) -> TRelatorio* {
        // The items are asked for in beneficiary order. When loading fails, the null pointer
        // stands for no report to run.
        if (!f.Execucao.Carrega(Velt, ColecaoVelt, TColecaoVeltItem::OrdemBeneficiario))
            return nullptr;
        return &f.QRRelatoListaBenef;
    });
}
