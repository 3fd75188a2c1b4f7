#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QObject>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

// Reports are laid out in design units of 1/96 inch, whatever the device they end on.
inline constexpr qreal UnidadesPorPolegada = 96.0;
inline constexpr qreal UnidadesPorMm = UnidadesPorPolegada / 25.4;

// Text is measured on this one device, so that preview, printing and counting passes break lines
// and pages alike.
QFontMetricsF MetricaReferencia(const QFont& Fonte);

// The lines a text (paragraphs separated by line breaks) wraps into at a width in a font, on the
// reference device: broken at blanks, and a word wider than the width broken after the last slash
// that fits (a path, at its folders), else where it reaches the width.
QStringList QuebraTexto(const QString& Texto, const QFont& Fonte, qreal Largura);
// The height those lines take.
qreal AlturaTexto(const QString& Texto, const QFont& Fonte, qreal Largura);

// One drawing of a page, in design units of the page.
struct TComandoPagina {
    enum TTipo : quint8 { Texto, Retangulo, Elipse, Linha, Imagem };
    TTipo Tipo = Texto;
    QRectF Area; // a line goes from its top left to its bottom right
    QString Valor;
    QFont Fonte;
    QColor Cor = Qt::black; // of the text or the outline
    QBrush Preenchimento;
    qreal Espessura = 1; // of the outline; 0: none
    int Alinhamento = Qt::AlignLeft | Qt::AlignTop;
    QImage Figura;
};

// A closed page: what to draw on it, in order.
struct TPaginaRelatorio {
    QSizeF Tamanho; // design units
    QPageLayout::Orientation Orientacao = QPageLayout::Portrait;
    std::vector<TComandoPagina> Comandos;
};

// Draws a page into a rectangle of the painter's device (in its device coordinates).
void DesenhaPagina(QPainter& Pintor, const TPaginaRelatorio& Pagina, const QRectF& Destino);

// Where a pass of a report puts its pages as they close.
class IDestinoPaginas {
public:
    virtual ~IDestinoPaginas() = default;
    virtual void Inicia(const QString& Titulo) { (void)Titulo; }
    virtual void AdicionaPagina(TPaginaRelatorio&& Pagina) = 0;
    virtual void Termina() {}
};

// The page store: keeps every page of a pass so that any range can be shown or printed again
// without preparing the report again.
class TArmazemPaginas : public QObject, public IDestinoPaginas {
    Q_OBJECT
public:
    explicit TArmazemPaginas(QObject* Dono = nullptr);

    void AdicionaPagina(TPaginaRelatorio&& Pagina) override;
    int Quantidade() const { return int(FPaginas.size()); }
    // Pages are numbered from 1.
    const TPaginaRelatorio& Pagina(int Numero) const { return FPaginas.at(Numero - 1); }

    // Prints pages De to Ate (1-based, clamped to the store) on the printer, each page scaled to
    // fit the printer's paper. False when nothing could be printed or the job was not written whole.
    // Andamento, when given, hears after each page how many of how many are printed; its false
    // stops the job (false too), and the PDF file begun is removed.
    bool Imprime(QPrinter& Impressora, int De, int Ate,
                 const std::function<bool(int Feitas, int Total)>& Andamento = {}) const;

signals:
    void PaginaAdicionada(int Quantidade);

private:
    std::vector<TPaginaRelatorio> FPaginas;
};

// Streams the pages of a pass onto a printer as one job, keeping none of them.
class TDestinoImpressora : public IDestinoPaginas {
public:
    explicit TDestinoImpressora(QPrinter& Impressora);
    ~TDestinoImpressora() override;

    void AdicionaPagina(TPaginaRelatorio&& Pagina) override;
    void Termina() override;
    int Impressas() const { return FImpressas; }
    // The printer could not be opened, or the job was not written whole (a file on a full disk).
    bool Falhou() const { return FFalhou; }
    // Whether the printer was opened: a failure after it is one of writing.
    bool Aberta() const { return FAberta; }

private:
    QPrinter& FImpressora;
    std::unique_ptr<QPainter> FPintor;
    int FImpressas = 0;
    bool FFalhou = false;
    bool FAberta = false;
};

// Keeps the pages and the calls of a pass, for tests of layouts.
class TDestinoGravacao : public IDestinoPaginas {
public:
    void Inicia(const QString& Titulo) override {
        ++Inicios;
        this->Titulo = Titulo;
    }
    void AdicionaPagina(TPaginaRelatorio&& Pagina) override { Paginas.push_back(std::move(Pagina)); }
    void Termina() override { ++Terminos; }

    // The text commands of a page (1-based), in order.
    std::vector<const TComandoPagina*> Textos(int Numero) const;

    QString Titulo;
    std::vector<TPaginaRelatorio> Paginas;
    int Inicios = 0;
    int Terminos = 0;
};
