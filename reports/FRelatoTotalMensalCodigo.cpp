/*
 * Sums a declaration's items by withholding code and prints a code line, the month lines and a
 * total for each group. ImprimeTotalMensalPorCodigo loads the declaration in code order, the
 * before-print handler resets the state and rewinds the source, and the report's data request then
 * has LeGrupo add up a whole group before a line of it prints. The sub-detail walks the months
 * through Mes, and the footer adds the same Acumuladores across the months. LeGrupo leaves the
 * source on the next group's first item, so the grouping depends on items of one code being
 * adjacent.
 */
#include "FRelatoTotalMensalCodigo.h"

#include "ExecucaoRelatorio.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "Preview.h"
#include "Util.h"
#include "Velt.h"

TFoRelatoTotalMensalCodigo* FoRelatoTotalMensalCodigo = nullptr;

namespace {

constexpr qreal Largura = 1040;
// The header is 165 high with the titles at 143, or 185 with them at 168 under the annex line.
constexpr TGeometriaCabecalho GeometriaMensal{165, 143, 185, 168};

} // namespace

// Members are built in the order the header declares them, so the report stands before the bands
// taken from it, and the bands before the labels, Moldura and the two TBlocoJudicial placed on
// them. Moving a declaration in the header changes this order, whatever the list here says.
TFoRelatoTotalMensalCodigo::TFoRelatoTotalMensalCodigo(QWidget* Dono)
    : QWidget(Dono), QRBCabecPagina(QRRelatoTotalMensalCodigo.Banda(TTipoBanda::CabecalhoPagina, 188)),
      QRBand3(QRRelatoTotalMensalCodigo.Banda(TTipoBanda::Detalhe, 25)),
      QRSubDetail1(QRRelatoTotalMensalCodigo.AdicionaSubDetalhe(19)), ChildBand1(QRSubDetail1.Filha(37)),
      QRBFooterSubDetalhe(QRSubDetail1.Rodape(62)),
      QRBand4(QRRelatoTotalMensalCodigo.Banda(TTipoBanda::RodapePagina, 34)),
      QRBContinuacao(QRRelatoTotalMensalCodigo.Banda(TTipoBanda::CabecalhoColunas, 25)),
      Moldura(QRBCabecPagina, QRBand4, QStringLiteral("Total Mensal por Código"), Largura, GeometriaMensal),
      QRLCodigo(Rotulo(QRBand3, {55, 5, 40, 16}, {}, 9, true)),
      QRLDescricao(Rotulo(QRBand3, {100, 5, Largura - 100, 16}, {}, 9)),
      QRLCodigoContinuacao(Rotulo(QRBContinuacao, {55, 5, 40, 16}, {}, 9, true)),
      QRLDescricaoContinuacao(Rotulo(QRBContinuacao, {100, 5, Largura - 100, 16}, {}, 9)),
      QRLMes(Rotulo(QRSubDetail1, {20, 2, 150, 14})),
      QRLRendimento(Rotulo(QRSubDetail1, {300, 2, 160, 14}, {}, 8, false, Qt::AlignRight)),
      QRLDeducao(Rotulo(QRSubDetail1, {500, 2, 160, 14}, {}, 8, false, Qt::AlignRight)),
      QRLImposto(Rotulo(QRSubDetail1, {700, 2, 160, 14}, {}, 8, false, Qt::AlignRight)),
      BlocoJudicial(ChildBand1, 0, Largura),
      QRLTotalCodigo(QRBFooterSubDetalhe.Adiciona<TMemo>({4, 4, 81, 14})),
      QRSTotal(QRBFooterSubDetalhe.Adiciona<TForma>({0, 0, Largura, 62})),
      QRLTotRendimento(Rotulo(QRBFooterSubDetalhe, {300, 4, 160, 14}, {}, 8, true, Qt::AlignRight)),
      QRLTotDeducao(Rotulo(QRBFooterSubDetalhe, {500, 4, 160, 14}, {}, 8, true, Qt::AlignRight)),
      QRLTotImposto(Rotulo(QRBFooterSubDetalhe, {700, 4, 160, 14}, {}, 8, true, Qt::AlignRight)),
      TotaisJudiciais(QRBFooterSubDetalhe, 23, Largura, 50) {
    IniciaFormRelatorio(*this, QStringLiteral("FoRelatoTotalMensalCodigo"), QRRelatoTotalMensalCodigo,
                        QStringLiteral("QRRelatoTotalMensalCodigo"), QPageLayout::Landscape, 10);
    QRRelatoTotalMensalCodigo.Titulo = QStringLiteral("Total Mensal por Código");
    // The x and width of these titles repeat those of the value labels in QRSubDetail1 and
    // QRBFooterSubDetalhe (300, 500 and 700, 160 wide); change them together or the figures leave
    // their titles.
    Moldura.AdicionaColuna(300, 160, QStringLiteral("Rendimentos"), Qt::AlignRight);
    Moldura.AdicionaColuna(500, 160, QStringLiteral("Deduções"), Qt::AlignRight);
    Moldura.AdicionaColuna(700, 160, QStringLiteral("Imposto Retido"), Qt::AlignRight);
    Rotulo(QRBand3, {0, 5, 55, 16}, QStringLiteral("Código:"), 9, true);
    Rotulo(QRBContinuacao, {0, 5, 55, 16}, QStringLiteral("Código:"), 9, true);
    QRLTotalCodigo.Texto = QStringLiteral("Total Código");
    QRLTotalCodigo.Fonte.setBold(true);
    QRLTotalCodigo.Fonte.setPointSize(8);

    QRRelatoTotalMensalCodigo.AntesImprimir = [this] { QRRelatoTotalMensalCodigoBeforePrint(); };
    QRRelatoTotalMensalCodigo.NecessitaDados = [this] { return QRRelatoTotalMensalCodigoNeedData(); };
    QRBCabecPagina.AntesImprimir = [this](TBanda&, bool&) { QRBCabecPaginaBeforePrint(); };
    QRBand3.AntesImprimir = [this](TBanda&, bool& Imprime) { QRBand3BeforePrint(Imprime); };
    // Opened after the code line has printed, not when the group is read: if that line itself goes
    // to a new page, the page must not announce a continuation above it.
    QRBand3.DepoisImprimir = [this](TBanda&) { GrupoAberto = true; };
    QRBContinuacao.AntesImprimir = [this](TBanda&, bool& Imprime) {
        Imprime = GrupoAberto;
        QRLCodigoContinuacao.Texto = QRLCodigo.Texto;
        QRLDescricaoContinuacao.Texto = QRLDescricao.Texto + QStringLiteral(" (continuação)");
    };
    QRSubDetail1.NecessitaDados = [this] { return QRSubDetail1NeedData(); };
    QRSubDetail1.AntesImprimir = [this](TBanda&, bool& Imprime) { QRSubDetail1BeforePrint(Imprime); };
    QRSubDetail1.DepoisImprimir = [this](TBanda&) { QRSubDetail1AfterPrint(); };
    QRBFooterSubDetalhe.AntesImprimir = [this](TBanda&, bool& Imprime) {
        QRBFooterSubDetalheBeforePrint(Imprime);
    };
    // Closed once the total has printed, so a page begun between two groups carries no
    // continuation line.
    QRBFooterSubDetalhe.DepoisImprimir = [this](TBanda&) { GrupoAberto = false; };
}

// Puts the form back at the first group, so that a second run does not start from the sums or the
// position of the last one. Execucao must be loaded by then, as Velt and Passeio are dereferenced
// here.
void TFoRelatoTotalMensalCodigo::QRRelatoTotalMensalCodigoBeforePrint() {
    ImprimeRegistro = true;
    ItensDeclaracaoLidos = false;
    GrupoAberto = false;
    Mes = 0;
    Acumuladores = {};
    Moldura.Inicia(Execucao.Velt->GetDeclarante()->GetNiFormatado());
    Execucao.Passeio->Inicia();
    Execucao.Registros = 0;
    ConectaSePedido(Conecta);
}

// Item is the walker's own buffer, refilled in place by the Proximo calls. The loop therefore ends
// with Item already holding the first item of the next group: with codes A, A, B it sums two items
// and leaves B for the next call.
void TFoRelatoTotalMensalCodigo::LeGrupo(TVeltItem& Item, bool Declaracao) {
    ImprimeRegistro = true;
    Acumuladores = {};
    CodigoAtual = Item.CodigoRetencao.COD_RETENCAO;
    QRLCodigo.Texto = CodigoAtual;
    QRLDescricao.Texto = Item.CodigoRetencao.GetResumo();
    TPasseioFontes& Passeio = *Execucao.Passeio;
    const auto Fim = [&] { return Declaracao ? Passeio.FimItensDeclaracao() : Passeio.FimItensAnexo(); };
    // The end is tested first, so the code is compared only while the source still has an item.
    while (!Fim() && Item.CodigoRetencao.COD_RETENCAO == CodigoAtual) {
        // Same order as TLinha, since the position here is the row index in Acumuladores.
        const TValoresMensais* Linhas[QtdeLinhas] = {
            &Item.Tributaveis.Rendimento,    &Item.Tributaveis.Deducao,        &Item.Tributaveis.Imposto,
            &Item.Compensacao.AnoCalendario, &Item.Compensacao.AnosAnteriores, &Item.SubJudice.Rendimento,
            &Item.SubJudice.Deducao,         &Item.SubJudice.Imposto,          &Item.SubJudice.Deposito};
        // Two items with January income of 100,00 and 50,00 leave 150,00 in row Rendimento, index
        // 0.
        for (std::size_t l = 0; l < QtdeLinhas; ++l)
            for (std::size_t m = 0; m < 13; ++m)
                Acumula(Acumuladores[l][m], (*Linhas[l])[m].GetValor());
        Execucao.ContaRegistro(QRRelatoTotalMensalCodigo);
        if (Declaracao)
            Passeio.ProximoItemDeclaracao();
        else
            Passeio.ProximoItemAnexo();
    }
    // Sends the sub-detail back to January for the group just read.
    Mes = 0;
}

// One call per group, not per item. The declaration's groups come first; once they run out,
// ItensDeclaracaoLidos keeps later calls on the annexes, where an annex with three codes is
// returned three times but starts its page once.
bool TFoRelatoTotalMensalCodigo::QRRelatoTotalMensalCodigoNeedData() {
    TPasseioFontes& Passeio = *Execucao.Passeio;
    if (!ItensDeclaracaoLidos) {
        if (!Passeio.FimItensDeclaracao()) {
            LeGrupo(Passeio.ItemDeclaracao(), true);
            return true;
        }
        ItensDeclaracaoLidos = true;
    }
    // Every annex of the list.
    const auto Inicia = [this](TAnexoFC& a) {
        // The frame gets the annex line before the page is asked for, so that the new page's
        // header can show it.
        Moldura.IniciaAnexo(LinhaAnexo(a, QStringLiteral("Fundo ou Clube de Investimentos: ")));
        QRRelatoTotalMensalCodigo.NovaPagina();
    };
    if (Passeio.AnexoDaProximaLinha({}, Inicia)) {
        LeGrupo(Passeio.ItemAnexo(), false);
        return true;
    }
    // ContaRegistro moves no progress when the declaration states no beneficiaries, so the end is
    // set here.
    QRRelatoTotalMensalCodigo.DefineProgresso(100);
    return false;
}

void TFoRelatoTotalMensalCodigo::QRBCabecPaginaBeforePrint() {
    Moldura.PreparaPagina(
        CabecalhoDeclarante(*Execucao.Velt, QStringLiteral("  -   Saída definitica do País")));
}

void TFoRelatoTotalMensalCodigo::QRBand3BeforePrint(bool& Imprime) {
    Imprime = ImprimeRegistro;
}

// The order is that of the column titles in TBlocoJudicial, which fills its labels by position.
TValoresJudiciais TFoRelatoTotalMensalCodigo::JudiciaisDoMes(std::size_t Indice) const {
    return {Acumuladores[CompAno][Indice],         Acumuladores[CompAnteriores][Indice],
            Acumuladores[Suspenso][Indice],        Acumuladores[DeducaoSuspensa][Indice],
            Acumuladores[ImpostoSuspenso][Indice], Acumuladores[Deposito][Indice]};
}

// Mes is an index from 0 while the line is filled and is raised before the band prints. The band's
// print handlers thus see 1 for January and 13 for the thirteenth salary.
bool TFoRelatoTotalMensalCodigo::QRSubDetail1NeedData() {
    if (Mes >= 13)
        return false;
    const auto i = std::size_t(Mes);
    QRLMes.Texto = NomeMesPorExtenso(Mes + 1);
    QRLRendimento.Texto = TextoValor(Acumuladores[Rendimento][i]);
    QRLDeducao.Texto = TextoValor(Acumuladores[Deducao][i]);
    QRLImposto.Texto = TextoValor(Acumuladores[Imposto][i]);
    BlocoJudicial.Preenche(JudiciaisDoMes(i));
    ++Mes;
    return true;
}

// Mes is already raised here, so 13 means the thirteenth salary line, which prints only for a code
// that admits it in the year of the declaration.
void TFoRelatoTotalMensalCodigo::QRSubDetail1BeforePrint(bool& Imprime) {
    Imprime =
        ImprimeRegistro && (Mes != 13 || AdmiteDecimoTerceiro(CodigoAtual, Execucao.Velt->GetAnoRetencao()));
}

// Decides for the month just printed, hence Mes - 1, whether the child band with the court values
// follows; one value other than zero is enough.
void TFoRelatoTotalMensalCodigo::QRSubDetail1AfterPrint() {
    bool ComValores = false;
    for (const qint64 v : JudiciaisDoMes(std::size_t(Mes - 1)))
        ComValores = ComValores || v != 0;
    ChildBand1.Habilitada = ComValores;
}

// The court block starts at 23 in the footer, so 22 is enough for the total line alone and 62
// holds both. The frame takes its height from the band, and must be set after it.
void TFoRelatoTotalMensalCodigo::HabilitaTotaisJudiciais(bool Habilita) {
    TotaisJudiciais.Mostra(Habilita);
    QRBFooterSubDetalhe.Altura = Habilita ? 62 : 22;
    // On one line above the court totals: broken in two, its second word read as their title's.
    QRLTotalCodigo.Geometria = QRectF(4, 4, 81, 14);
    QRSTotal.Geometria.setHeight(QRBFooterSubDetalhe.Altura);
}

void TFoRelatoTotalMensalCodigo::QRBFooterSubDetalheBeforePrint(bool& Imprime) {
    // The thirteenth month counts, whether its line printed or not.
    std::array<qint64, QtdeLinhas> Totais{};
    for (std::size_t l = 0; l < QtdeLinhas; ++l)
        for (const qint64 v : Acumuladores[l])
            Acumula(Totais[l], v);
    QRLTotRendimento.Texto = TextoValor(Totais[Rendimento]);
    QRLTotDeducao.Texto = TextoValor(Totais[Deducao]);
    QRLTotImposto.Texto = TextoValor(Totais[Imposto]);
    // Same order as in JudiciaisDoMes, as both blocks fill their labels by position.
    const TValoresJudiciais Judiciais{Totais[CompAno],         Totais[CompAnteriores],  Totais[Suspenso],
                                      Totais[DeducaoSuspensa], Totais[ImpostoSuspenso], Totais[Deposito]};
    bool ComValores = false;
    for (const qint64 v : Judiciais)
        ComValores = ComValores || v > 0;
    HabilitaTotaisJudiciais(ComValores);
    TotaisJudiciais.Preenche(Judiciais);
    Imprime = ImprimeRegistro;
}

// The items must come in OrdemCodigo: in another order LeGrupo would print the same code as
// several groups. A declaration that does not load gives back null instead of a report.
void ImprimeTotalMensalPorCodigo(TVelt& Velt, TColecaoVelt& ColecaoVelt, bool Visualizar) {
    ExecutaFormRelatorio(FoRelatoTotalMensalCodigo, Visualizar,
                         [&](TFoRelatoTotalMensalCodigo& f) -> TRelatorio* {
                             if (!f.Execucao.Carrega(Velt, ColecaoVelt, TColecaoVeltItem::OrdemCodigo))
                                 return nullptr;
                             return &f.QRRelatoTotalMensalCodigo;
                         });
}
