/*
 * Prints totals grouped by withholding code, with a line per item in the analytic form and just
 * the code header and totals in the synthetic one. Two data callbacks drive it: the report's own
 * decides whether another group follows, moving from the declaration's items to those of the
 * annexes, and the sub-detail's consumes the items of one code and fills the labels. They share
 * the position of the walk and the EmDeclaracao flag, so neither can be changed alone. The items
 * have to arrive sorted by code, since a group ends wherever the code changes.
 */
#include "FRelatoBenefPorCodigo.h"

#include "ExecucaoRelatorio.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "Preview.h"
#include "Velt.h"

TFoRelatoBenefPorCodigo* FoRelatoBenefPorCodigo = nullptr;

namespace {

constexpr qreal Largura = 1040;
constexpr qreal AlturaLinha = 23;
// Height of a line or footer that carries the court block, which begins at AlturaLinha and so has
// 62 - 23 = 39 left.
constexpr qreal AlturaJudicial = 62;

} // namespace

TFoRelatoBenefPorCodigo::TFoRelatoBenefPorCodigo(QWidget* Dono)
    : QWidget(Dono), QRBCabecPagina(QRRelatoBenefPorCodigo.Banda(TTipoBanda::CabecalhoPagina, 193)),
      QRBand1(QRRelatoBenefPorCodigo.Banda(TTipoBanda::Detalhe, 2)),
      QRBSubDetalhe(QRRelatoBenefPorCodigo.AdicionaSubDetalhe(62)),
      GroupHeaderBand1(QRBSubDetalhe.Cabecalho(27)), QRBGroupFooter(QRBSubDetalhe.Rodape(62)),
      QRBand4(QRRelatoBenefPorCodigo.Banda(TTipoBanda::RodapePagina, 48)),
      Moldura(QRBCabecPagina, QRBand4, QStringLiteral("Relatório de Totais por Código"), Largura),
      QRLTituloBeneficiario(Moldura.AdicionaColuna(0, 400, QStringLiteral("Beneficiário"))),
      QRLTituloNi(Moldura.AdicionaColuna(410, 140, QStringLiteral("CNPJ / CPF"))),
      QRLNomeBenef(Rotulo(QRBSubDetalhe, {0, 4, 400, 14})),
      QRLNiBenef(Rotulo(QRBSubDetalhe, {410, 4, 140, 14})),
      QRLRendimento(Rotulo(QRBSubDetalhe, {580, 4, 140, 14}, {}, 8, false, Qt::AlignRight)),
      QRLDeducao(Rotulo(QRBSubDetalhe, {730, 4, 140, 14}, {}, 8, false, Qt::AlignRight)),
      QRLImposto(Rotulo(QRBSubDetalhe, {880, 4, 140, 14}, {}, 8, false, Qt::AlignRight)),
      BlocoJudicial(QRBSubDetalhe, AlturaLinha, Largura),
      QRLCodigo(Rotulo(GroupHeaderBand1, {55, 6, 40, 16}, {}, 9, true)),
      QRLAsteriscosCodigo(Rotulo(GroupHeaderBand1, {95, 6, 20, 16}, QStringLiteral("**"), 9, true)),
      QRLDescricao(Rotulo(GroupHeaderBand1, {120, 6, Largura - 120, 16}, {}, 9)),
      QRLQtde(Rotulo(QRBGroupFooter, {410, 4, 140, 14}, {}, 8, true)),
      QRLTotRendimento(Rotulo(QRBGroupFooter, {580, 4, 140, 14}, {}, 8, true, Qt::AlignRight)),
      QRLTotDeducao(Rotulo(QRBGroupFooter, {730, 4, 140, 14}, {}, 8, true, Qt::AlignRight)),
      QRLTotImposto(Rotulo(QRBGroupFooter, {880, 4, 140, 14}, {}, 8, true, Qt::AlignRight)),
      QRSLinhaTotal(QRBGroupFooter.Adiciona<TForma>({0, 0, Largura, 2})),
      TotaisJudiciais(QRBGroupFooter, AlturaLinha, Largura) {
    IniciaFormRelatorio(*this, QStringLiteral("FoRelatoBenefPorCodigo"), QRRelatoBenefPorCodigo,
                        QStringLiteral("QRRelatoBenefPorCodigo"), QPageLayout::Landscape, 10);
    Moldura.AdicionaColuna(580, 140, QStringLiteral("Rendimentos"), Qt::AlignRight);
    Moldura.AdicionaColuna(730, 140, QStringLiteral("Deduções"), Qt::AlignRight);
    Moldura.AdicionaColuna(880, 140, QStringLiteral("Imposto Retido"), Qt::AlignRight);
    Rotulo(GroupHeaderBand1, {0, 6, 55, 16}, QStringLiteral("Código:"), 9, true);
    Rotulo(QRBGroupFooter, {0, 4, 100, 14}, QStringLiteral("Total:"), 8, true);
    QRSLinhaTotal.Tipo = TForma::LinhaHorizontal;

    QRRelatoBenefPorCodigo.AntesImprimir = [this] { QRRelatoBenefPorCodigoBeforePrint(); };
    QRRelatoBenefPorCodigo.NecessitaDados = [this] { return QRRelatoBenefPorCodigoNeedData(); };
    QRBSubDetalhe.NecessitaDados = [this] { return QRBSubDetalheNeedData(); };
    QRBCabecPagina.AntesImprimir = [this](TBanda&, bool&) { QRBCabecPaginaBeforePrint(); };
    QRBSubDetalhe.AntesImprimir = [this](TBanda&, bool& Imprime) { QRBSubDetalheBeforePrint(Imprime); };
    GroupHeaderBand1.AntesImprimir = [this](TBanda&, bool& Imprime) { GroupHeaderBand1BeforePrint(Imprime); };
    // The note that goes with the asterisks is requested once a marked code's header has really
    // printed, not when its data is read.
    GroupHeaderBand1.DepoisImprimir = [this](TBanda&) {
        if (CodigoMarcado)
            Moldura.NotaDecimoTerceiro = true;
    };
    QRBGroupFooter.AntesImprimir = [this](TBanda&, bool& Imprime) { QRBGroupFooterBeforePrint(Imprime); };
    QRBGroupFooter.DepoisImprimir = [this](TBanda&) { ZeraAcumuladores(); };
}

// Switches the layout and the titles between the two forms. The parameter hides the field of the
// same name, hence the this->. In the synthetic form the CNPJ / CPF title becomes the heading of
// the beneficiary count, which the footer prints at the same X of 410.
void TFoRelatoBenefPorCodigo::HabilitacaoDetalhe(bool Analitico) {
    this->Analitico = Analitico;
    for (TRotulo* r : {&QRLNomeBenef, &QRLNiBenef, &QRLRendimento, &QRLDeducao, &QRLImposto})
        r->Visivel = Analitico;
    BlocoJudicial.Mostra(Analitico);
    QRSLinhaTotal.Visivel = Analitico;
    QRLTituloBeneficiario.Visivel = Analitico;
    QRLTituloNi.Texto = Analitico ? QStringLiteral("CNPJ / CPF") : QStringLiteral("Beneficiários");
    // Height zero lets the sub-detail go on running in the synthetic form, so items are still
    // counted and summed, without taking space on the page.
    QRBSubDetalhe.Altura = Analitico ? AlturaJudicial : 0;
    const QString Titulo = Analitico ? QStringLiteral("Relatório Analítico de Totais por Código")
                                     : QStringLiteral("Relatório Sintético de Totais por Código");
    QRRelatoBenefPorCodigo.Titulo = Titulo;
    Moldura.QRLTitulo.Texto = Titulo;
}

void TFoRelatoBenefPorCodigo::ZeraAcumuladores() {
    Quantidade = 0;
    Somas = {};
    SomasJudiciais = {};
}

void TFoRelatoBenefPorCodigo::QRRelatoBenefPorCodigoBeforePrint() {
    // The state of the walk goes back to its start here, so that a run doesn't inherit a
    // half-finished group or sums from the one before.
    ImprimeLinha = true;
    RodapeDevido = false;
    EmDeclaracao = true;
    LinhasNoGrupo = 0;
    CodigoAtual.clear();
    ZeraAcumuladores();
    HabilitacaoDetalhe(Analitico);
    Moldura.Inicia(Execucao.Velt->GetDeclarante()->GetNiFormatado());
    Execucao.Passeio->Inicia();
    Execucao.Registros = 0;
    ConectaSePedido(Conecta);
}

// Asked once per group rather than once per item: after it returns true, QRBSubDetalheNeedData
// takes the items of one code, and the next call finds the walk at the following code.
bool TFoRelatoBenefPorCodigo::QRRelatoBenefPorCodigoNeedData() {
    TPasseioFontes& Passeio = *Execucao.Passeio;
    if (EmDeclaracao) {
        if (!Passeio.FimItensDeclaracao())
            return true;
        EmDeclaracao = false;
    }
    // Every annex of the list, whatever the declaration's flags say.
    const auto Inicia = [this](TAnexoFC& a) {
        CodigoAtual.clear();
        Moldura.IniciaAnexo(LinhaAnexo(a, QStringLiteral("Fundo ou Clube de Investimentos:")));
        QRRelatoBenefPorCodigo.NovaPagina();
    };
    if (Passeio.AnexoDaProximaLinha({}, Inicia))
        return true;
    QRRelatoBenefPorCodigo.DefineProgresso(100);
    return false;
}

// Null tells the sub-detail that the current source is exhausted. It doesn't mean the end of the
// report, as annexes may follow.
TVeltItem* TFoRelatoBenefPorCodigo::ItemAtual() {
    TPasseioFontes& Passeio = *Execucao.Passeio;
    if (EmDeclaracao)
        return Passeio.FimItensDeclaracao() ? nullptr : &Passeio.ItemDeclaracao();
    return Passeio.FimItensAnexo() ? nullptr : &Passeio.ItemAnexo();
}

void TFoRelatoBenefPorCodigo::Avanca() {
    if (EmDeclaracao)
        Execucao.Passeio->ProximoItemDeclaracao();
    else
        Execucao.Passeio->ProximoItemAnexo();
}

// Takes the next item of the current code. With items coded A, A, B the calls give true, true,
// false; B is not consumed, and the next group opens with it.
bool TFoRelatoBenefPorCodigo::QRBSubDetalheNeedData() {
    TVeltItem* Item = ItemAtual();
    // The group ends with its source, or where the next code begins (that item opens the next one).
    if (!Item || (LinhasNoGrupo > 0 && Item->CodigoRetencao.COD_RETENCAO != CodigoAtual)) {
        // Zero makes the next call open a group, which also lets two sources follow each other
        // with the same code and still print separate groups.
        LinhasNoGrupo = 0;
        return false;
    }
    if (LinhasNoGrupo == 0) {
        ZeraAcumuladores();
        CodigoAtual = Item->CodigoRetencao.COD_RETENCAO;
        CodigoMarcado = AdmiteDecimoTerceiro(CodigoAtual, Execucao.Velt->GetAnoRetencao());
        QRLCodigo.Texto = CodigoAtual;
        QRLAsteriscosCodigo.Visivel = CodigoMarcado;
        QRLDescricao.Texto = Item->CodigoRetencao.GetResumo();
    }
    ++LinhasNoGrupo;
    // The labels take their texts before Avanca moves on, as the reference belongs to the current
    // position of the walk.
    SetaValoresVeltItem(*Item);
    Avanca();
    Execucao.ContaRegistro(QRRelatoBenefPorCodigo);
    return true;
}

void TFoRelatoBenefPorCodigo::SetaValoresVeltItem(TVeltItem& Item) {
    const qint64 Valores[] = {ValorAnual(Item.Tributaveis.Rendimento), ValorAnual(Item.Tributaveis.Deducao),
                              ValorAnual(Item.Tributaveis.Imposto)};
    QRLNomeBenef.Texto = Item.Beneficiario.Nome.GetTexto();
    QRLNiBenef.Texto = Item.Beneficiario.GetNiFormatado();
    QRLRendimento.Texto = TextoValor(Valores[0]);
    QRLDeducao.Texto = TextoValor(Valores[1]);
    QRLImposto.Texto = TextoValor(Valores[2]);
    ++Quantidade;
    for (std::size_t k = 0; k < 3; ++k)
        Acumula(Somas[k], Valores[k]);
    const bool ComValores = TemValoresJudiciais(Item);
    const TValoresJudiciais Judiciais = ValoresJudiciaisAnuais(Item);
    for (std::size_t k = 0; k < Judiciais.size(); ++k)
        Acumula(SomasJudiciais[k], Judiciais[k]);
    if (!Analitico)
        return;
    BlocoJudicial.Mostra(ComValores);
    BlocoJudicial.Preenche(Judiciais);
    QRBSubDetalhe.Altura = ComValores ? AlturaJudicial : AlturaLinha;
}

void TFoRelatoBenefPorCodigo::QRBCabecPaginaBeforePrint() {
    Moldura.PreparaPagina(CabecalhoDeclarante(*Execucao.Velt, TextoSaidaDefinitiva));
}

void TFoRelatoBenefPorCodigo::QRBSubDetalheBeforePrint(bool& Imprime) {
    Imprime = ImprimeLinha;
    // The footer is owed once a line of the group has gone through here. The totals are refreshed
    // on each such line, so the footer's texts and height are ready before the footer band is
    // reached.
    RodapeDevido = ImprimeLinha;
    ImprimeLinha = true;
    AtualizaTotais();
}

void TFoRelatoBenefPorCodigo::GroupHeaderBand1BeforePrint(bool& Imprime) {
    Imprime = ImprimeLinha;
}

void TFoRelatoBenefPorCodigo::AtualizaTotais() {
    QRLQtde.Texto = QString::number(Quantidade);
    QRLTotRendimento.Texto = TextoValor(Somas[0]);
    QRLTotDeducao.Texto = TextoValor(Somas[1]);
    QRLTotImposto.Texto = TextoValor(Somas[2]);
    bool ComJudiciais = false;
    // One nonzero court sum is enough to show the block and raise the footer from 23 to 62.
    for (const qint64 v : SomasJudiciais)
        ComJudiciais = ComJudiciais || v != 0;
    TotaisJudiciais.Mostra(ComJudiciais);
    TotaisJudiciais.Preenche(SomasJudiciais);
    QRBGroupFooter.Altura = ComJudiciais ? AlturaJudicial : AlturaLinha;
}

void TFoRelatoBenefPorCodigo::QRBGroupFooterBeforePrint(bool& Imprime) {
    // Taken and cleared together, so that one group gives at most one footer.
    Imprime = RodapeDevido;
    RodapeDevido = false;
}

void ImprimeTotaisPorCodigo(TVelt& Velt, TColecaoVelt& ColecaoVelt, bool Visualizar, bool Analitico) {
    ExecutaFormRelatorio(FoRelatoBenefPorCodigo, Visualizar, [&](TFoRelatoBenefPorCodigo& f) -> TRelatorio* {
        // The grouping in QRBSubDetalheNeedData rests on this order: unsorted items A, B, A would
        // print code A as two groups.
        if (!f.Execucao.Carrega(Velt, ColecaoVelt, TColecaoVeltItem::OrdemCodigo))
            return nullptr;
        f.HabilitacaoDetalhe(Analitico);
        return &f.QRRelatoBenefPorCodigo;
    });
}
