/*
 * Displays one page of a page store on a scrollable grey ground. Ajusta turns the zoom mode, the
 * viewport and the page's design size into a widget size, and that size is the only record of the
 * scale: painting and Percentual both work back from it. Changes of store, page, zoom or viewport
 * therefore go through Ajusta, which also asks for the repaint.
 */
#include "VisualizadorPaginas.h"
#include "PaginaRelatorio.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr int Borda = 10; // grey around the page
} // namespace

// The page itself, on a grey ground.
class TFolhaPagina : public QWidget {
public:
    explicit TFolhaPagina(TVisualizadorPaginas& Visualizador) : FVisualizador(Visualizador) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Pintor(this);
        Pintor.fillRect(rect(), QColor(128, 128, 128));
        TArmazemPaginas* Armazem = FVisualizador.Armazem();
        if (!Armazem || Armazem->Quantidade() == 0)
            return;
        const TPaginaRelatorio& Pagina =
            Armazem->Pagina(std::min(FVisualizador.PaginaAtual(), Armazem->Quantidade()));
        const QRectF Folha(Borda, Borda, width() - 2 * Borda, height() - 2 * Borda);
        Pintor.fillRect(Folha.translated(3, 3), QColor(64, 64, 64));
        Pintor.fillRect(Folha, Qt::white);
        Pintor.setRenderHint(QPainter::Antialiasing);
        Pintor.setRenderHint(QPainter::TextAntialiasing);
        DesenhaPagina(Pintor, Pagina, Folha);
    }

private:
    TVisualizadorPaginas& FVisualizador;
};

TVisualizadorPaginas::TVisualizadorPaginas(QWidget* Pai) : QScrollArea(Pai), FFolha(new TFolhaPagina(*this)) {
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(FFolha);
    setWidgetResizable(false);
}

void TVisualizadorPaginas::DefineArmazem(TArmazemPaginas* Armazem) {
    // Without this, a replaced store that lives on would keep refitting the view and announcing
    // its pages.
    if (FArmazem)
        disconnect(FArmazem, nullptr, this, nullptr);
    FArmazem = Armazem;
    FPagina = 1;
    if (Armazem) {
        connect(Armazem, &TArmazemPaginas::PaginaAdicionada, this, [this](int Quantidade) {
            // With page 1 shown, counts 1 and 2 refit the sheet; from 3 on the shown page cannot
            // have changed, so only the signal goes out.
            if (Quantidade <= FPagina + 1)
                Ajusta();
            emit PaginaDisponivel(Quantidade);
        });
    }
    Ajusta();
}

int TVisualizadorPaginas::Paginas() const {
    return FArmazem ? FArmazem->Quantidade() : 0;
}

void TVisualizadorPaginas::DefinePaginaAtual(int Numero) {
    // The inner max keeps the range valid with no pages, since std::clamp needs its upper bound
    // not below the lower.
    const int Novo = std::clamp(Numero, 1, std::max(Paginas(), 1));
    if (Novo == FPagina)
        return;
    FPagina = Novo;
    verticalScrollBar()->setValue(0);
    Ajusta();
}

void TVisualizadorPaginas::DefineZoom(TZoom Zoom) {
    FZoom = Zoom;
    Ajusta();
}

int TVisualizadorPaginas::Percentual() const {
    if (Paginas() == 0)
        return 100;
    const QSizeF Tamanho = FArmazem->Pagina(std::min(FPagina, Paginas())).Tamanho;
    // A page 800 wide at scale 0.5 gives a sheet of 420, and (420 - 20) * 100 / 800 is 50.
    return qRound((FFolha->width() - 2 * Borda) * 100 / Tamanho.width());
}

void TVisualizadorPaginas::resizeEvent(QResizeEvent* Evento) {
    QScrollArea::resizeEvent(Evento);
    Ajusta();
}

void TVisualizadorPaginas::Ajusta() {
    // Before the first page arrives, the size of an A4 page.
    QSizeF Tamanho(210 * UnidadesPorMm, 297 * UnidadesPorMm);
    if (Paginas() > 0)
        Tamanho = FArmazem->Pagina(std::min(FPagina, Paginas())).Tamanho;
    const QSize Vista = viewport()->size();
    qreal Escala = 1;
    switch (FZoom) {
    case PaginaInteira:
        Escala = std::min((Vista.width() - 2 * Borda) / Tamanho.width(),
                          (Vista.height() - 2 * Borda) / Tamanho.height());
        break;
    case TamanhoNormal:
        Escala = 1;
        break;
    case LarguraPagina:
        // Room for the vertical bar is set aside even while it is hidden, so its appearance does
        // not push the page past the visible width.
        Escala = (Vista.width() - 2 * Borda - verticalScrollBar()->sizeHint().width()) / Tamanho.width();
        break;
    }
    // A viewport narrower than the two borders would otherwise give a negative scale.
    Escala = std::max(Escala, 0.05);
    FFolha->resize(qRound(Tamanho.width() * Escala) + 2 * Borda,
                   qRound(Tamanho.height() * Escala) + 2 * Borda);
    // Resizing to the same size repaints nothing, as when turning between pages of equal size.
    FFolha->update();
}
