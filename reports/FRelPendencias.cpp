/*
 * Turns the rows of a verification run into a report with a page header, one detail line per row,
 * a summary with two counts and a page footer. ImprimePendencias creates an invisible host window,
 * hands it the counts and a pointer to the rows, and runs the report; the report then calls back
 * into the frame before it starts, before a detail line and before the summary. The detail band
 * holds several overlapping texts, and the row's two-character code decides which of them shows.
 * The rows are borrowed and must outlive the run.
 */
#include "FRelPendencias.h"
#include "Erros.h"
#include "ExecucaoRelatorio.h"
#include "InstanciaUnica.h"
#include "Preview.h"
#include "Util.h"
#include "UtilImpressora.h"
#include "VerificadorPendencias.h"

#include <QApplication>
#include <QPainter>

// Doubles as the busy flag: ImprimePendencias returns at once while it is set.
TFoRelPendencias* FoRelPendencias = nullptr;

namespace {

// The texts end at the right margin: 718 is the width inside the margins.
constexpr qreal LarguraPagina = 718;

// A text of a row; a message longer than the line goes on below, the row growing with it.
TMemo& TextoLinha(TBanda& Banda, qreal X, qreal Topo, qreal Altura, int Pontos, bool Negrito) {
    // The width is what remains up to the right margin, so a text at X 46 gets 718 - 46 = 672 and
    // one at X 20 gets 698.
    TMemo& m = Banda.Adiciona<TMemo>({X, Topo, LarguraPagina - X, Altura});
    m.Fonte = FonteRelatorio(Pontos, Negrito);
    m.AlturaAutomatica = true;
    return m;
}

// The picture of the page header: a list being checked.
QImage FiguraCabecalho() {
    return FiguraFolha(QRectF(8, 4, 40, 54), 22, 16, 46, 10, [](QPainter& d) {
        d.setPen(QPen(QColor(0, 140, 0), 3));
        for (int y = 16; y <= 46; y += 10) {
            d.drawLine(QPointF(12, y - 1), QPointF(15, y + 2));
            d.drawLine(QPointF(15, y + 2), QPointF(20, y - 4));
        }
        d.setPen(QPen(QColor(80, 80, 80), 4));
        d.setBrush(Qt::NoBrush);
        d.drawEllipse(QRectF(34, 34, 18, 18));
        d.drawLine(QPointF(50, 50), QPointF(60, 60));
    });
}

} // namespace

// The reference members bind to bands and elements handed out by QrpPendencias, so QrpPendencias
// has to stay declared before them in the class: members are built in declaration order, whatever
// the order of this list. The four texts of QRBand1 share the same line, and QRBand1BeforePrint
// picks what shows on it.
TFrRelPendencias::TFrRelPendencias(QWidget* Pai)
    : QWidget(Pai), QRBCabecPagina(QrpPendencias.Banda(TTipoBanda::CabecalhoPagina, 114)),
      QRBand1(QrpPendencias.Banda(TTipoBanda::Detalhe, 17)),
      QRBand2(QrpPendencias.Banda(TTipoBanda::Sumario, 48)),
      QRBand4(QrpPendencias.Banda(TTipoBanda::RodapePagina, 30)),
      QriLogo(QRBCabecPagina.Adiciona<TImagemRelatorio>({0, 20, 64, 64})),
      QrlTitulo(AdicionaRotulo(QRBCabecPagina, {0, 40, 718, 30}, QStringLiteral("Verificação de Pendências"),
                               16, true)),
      QrdbDeclarantes(TextoLinha(QRBand1, 20, 1, 16, 10, true)),
      QrdbFundos(TextoLinha(QRBand1, 25, 1, 16, 9, true)),
      QrdbQuadros(TextoLinha(QRBand1, 42, 2, 15, 8, false)),
      QrdbErros(TextoLinha(QRBand1, 46, 2, 15, 8, false)),
      QriOk(QRBand1.Adiciona<TImagemRelatorio>({20, 2, 13, 13})),
      QrlNumErros(AdicionaRotulo(QRBand2, {120, 10, 60, 16}, {}, 9, false)),
      QrlNumAvisos(AdicionaRotulo(QRBand2, {120, 28, 60, 16}, {}, 9, false)),
      QrlVersao(AdicionaRotulo(QRBand4, {618, 10, 100, 16}, {}, 8, false)) {
    setObjectName(QStringLiteral("FrRelPendencias"));
    hide();
    QrpPendencias.setObjectName(QStringLiteral("QrpPendencias"));
    QrpPendencias.Titulo = QStringLiteral("Verificação de Pendências");
    QrpPendencias.MargensMm = {10, 10, 10, 10};
    QrpPendencias.PrimeiroCabecalho = true;
    QrpPendencias.UltimoRodape = true;
    QriLogo.Figura = FiguraCabecalho();
    QrlTitulo.Alinhamento = Qt::AlignHCenter;
    TForma& Linha = QRBCabecPagina.Adiciona<TForma>({0, 100, 718, 2});
    Linha.Tipo = TForma::LinhaHorizontal;
    QriOk.Figura = FiguraPendencia(FiguraOk).toImage();
    const TRotulo& Erros =
        AdicionaRotulo(QRBand2, {0, 10, 118, 16}, QStringLiteral("Total de Erros: "), 9, true);
    AdicionaRotulo(QRBand2, {0, 28, 118, 16}, QStringLiteral("Total de Avisos: "), 9, true);
    // The numbers right after the wider of the two labels.
    const qreal Numeros =
        MetricaReferencia(Erros.Fonte).horizontalAdvance(QStringLiteral("Total de Avisos: "));
    // moveLeft shifts the box without changing its width of 60; the X of 120 given at construction
    // is replaced here.
    QrlNumErros.Geometria.moveLeft(Numeros);
    QrlNumAvisos.Geometria.moveLeft(Numeros);
    TForma& Rodape = QRBand4.Adiciona<TForma>({0, 0, 718, 2});
    Rodape.Tipo = TForma::LinhaHorizontal;
    AdicionaRotulo(QRBand4, {0, 10, 40, 16}, QStringLiteral("Data:"), 8, false);
    QRBand4.Adiciona<TDataImpressao>({40, 10, 100, 16}).Fonte = QrlVersao.Fonte;
    TNumeroPagina& Pagina = QRBand4.Adiciona<TNumeroPagina>({300, 10, 118, 16});
    Pagina.Prefixo = QStringLiteral("Página ");
    Pagina.Fonte = QrlVersao.Fonte;
    Pagina.Alinhamento = Qt::AlignHCenter;
    QrlVersao.Alinhamento = Qt::AlignRight;

    QrpPendencias.AntesImprimir = [this] { QrpPendenciasBeforePrint(); };
    QRBand1.AntesImprimir = [this](TBanda&, bool& Imprime) { QRBand1BeforePrint(Imprime); };
    QRBand2.AntesImprimir = [this](TBanda&, bool& Imprime) { QRBand2BeforePrint(Imprime); };
}

void TFrRelPendencias::QrpPendenciasBeforePrint() {
    QrpPendencias.DefineFonteLinhas(Linhas ? int(Linhas->size()) : 0);
    QrlVersao.Texto = QStringLiteral("Versão 1.3");
    if (Conecta) {
        // Cleared before attaching, so that a later pass of the same report doesn't attach the
        // preview again.
        Conecta = 0;
        ConectaVisualizacao();
    }
}

void TFrRelPendencias::QRBand1BeforePrint(bool&) {
    const TLinhaVerifica& Linha = Linhas->at(std::size_t(QrpPendencias.LinhaAtual()));
    const QStringView Codigo = QStringView(Linha.DESCRICAO).left(2);
    // The text after the code, cut to what the line holds.
    const QString Texto = Linha.DESCRICAO.mid(2, 120);
    // Visibility is set afresh for the row, because the same elements serve all rows and would
    // otherwise keep the state of the row before. A code outside these tests leaves the texts
    // hidden.
    QrdbDeclarantes.Visivel = Codigo == CodigoLinha::CabecalhoDeclaracao;
    QrdbFundos.Visivel = Codigo == CodigoLinha::CabecalhoFundo || Codigo == CodigoLinha::CabecalhoProcesso;
    QrdbQuadros.Visivel =
        Codigo == CodigoLinha::SecaoComPendencias || Codigo == CodigoLinha::SecaoSemPendencias;
    QriOk.Visivel = Codigo == CodigoLinha::SecaoSemPendencias;
    QrdbErros.Visivel = Codigo == CodigoLinha::Erro || Codigo == CodigoLinha::Aviso;
    for (TMemo* r : {&QrdbDeclarantes, &QrdbFundos, &QrdbQuadros})
        r->Texto = Texto;
    // The prefix follows GRAVIDADE and not the row code: nonzero gives ERRO, zero gives AVISO. It
    // is set on other rows too, where this text is hidden.
    QrdbErros.Texto = (Linha.GRAVIDADE != 0 ? QStringLiteral("ERRO : ") : QStringLiteral("AVISO: ")) + Texto;
}

void TFrRelPendencias::QRBand2BeforePrint(bool&) {
    // The counts live in the host window, not in the frame. With another kind of parent, or none,
    // the two numbers stay as they are.
    const auto* Host = dynamic_cast<TFoRelPendencias*>(parentWidget());
    if (!Host)
        return;
    QrlNumErros.Texto = PreencheZeros(Host->NumErros, 4);
    QrlNumAvisos.Texto = PreencheZeros(Host->NumAvisos, 4);
}

TFoRelPendencias::TFoRelPendencias(QWidget* Dono)
    : QWidget(Dono), FrRelPendencias(new TFrRelPendencias(this)) {
    setObjectName(QStringLiteral("FoRelPendencias"));
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
}

void ImprimePendencias(bool Visualizar, const TLinhasVerifica& Linhas, int NumErros, int NumAvisos) {
    if (FoRelPendencias)
        return;
    std::unique_ptr<TFoRelPendencias> Janela = std::make_unique<TFoRelPendencias>();
    // Declared after Janela, so it is destroyed first, while the window it was given still exists.
    const TInstanciaUnica<TFoRelPendencias> Instancia(FoRelPendencias, Janela.get());
    Janela->NumErros = NumErros;
    Janela->NumAvisos = NumAvisos;
    TFrRelPendencias& Frame = *Janela->FrRelPendencias;
    // Only the address is stored. The window that holds it dies when this function returns, before
    // the caller's list can.
    Frame.Linhas = &Linhas;
    AjustaPapelRelatorio(Frame.QrpPendencias);
    if (!ExecutaRelatorio(Frame.QrpPendencias, Visualizar, Frame.Conecta))
        ExibeFalhaImpressora(Frame.QrpPendencias.FalhaGravacao());
}

void InstalaImprimePendencias() {
    DefineImprimePendencias(ImprimePendencias);
}
