#include "PaginaRelatorio.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

QFontMetricsF MetricaReferencia(const QFont& Fonte) {
    static const QImage Referencia = [] {
        QImage Imagem(1, 1, QImage::Format_RGB32);
        const int PontosPorMetro = qRound(UnidadesPorPolegada / 0.0254);
        Imagem.setDotsPerMeterX(PontosPorMetro);
        Imagem.setDotsPerMeterY(PontosPorMetro);
        return Imagem;
    }();
    return QFontMetricsF(Fonte, &Referencia);
}

QStringList QuebraTexto(const QString& Texto, const QFont& Fonte, qreal Largura) {
    const QFontMetricsF Metrica = MetricaReferencia(Fonte);
    const auto Cabe = [&](const QString& t) { return Metrica.horizontalAdvance(t) <= Largura; };
    QStringList Resultado;
    for (const QString& Paragrafo : Texto.split(u'\n')) {
        // A text only grows wider with every word added to it, so a paragraph that fits whole is
        // what the breaking below ends in, with one measure instead of one per word (unless it
        // starts with a blank, which the breaking drops).
        if (!Paragrafo.startsWith(u' ') && Cabe(Paragrafo)) {
            Resultado << Paragrafo;
            continue;
        }
        QString Linha;
        for (const QString& Palavra : Paragrafo.split(u' ')) {
            const QString Candidata = Linha.isEmpty() ? Palavra : Linha + u' ' + Palavra;
            if (Linha.isEmpty() || Cabe(Candidata)) {
                Linha = Candidata;
            } else {
                Resultado << Linha;
                Linha = Palavra;
            }
            // A word wider than the column would run over its neighbours: it breaks where it
            // reaches the width, at least one character a line; a path breaks after the last of
            // its folders that fits, so that a name reads whole on a line of its own.
            while (Linha.size() > 1 && !Cabe(Linha)) {
                qsizetype Cabem = 1, Excede = Linha.size();
                while (Excede - Cabem > 1) {
                    const qsizetype Meio = (Cabem + Excede) / 2;
                    (Cabe(Linha.left(Meio)) ? Cabem : Excede) = Meio;
                }
                if (const qsizetype Barra = Linha.left(Cabem).lastIndexOf(u'/'); Barra > 0)
                    Cabem = Barra + 1;
                Resultado << Linha.left(Cabem);
                Linha = Linha.mid(Cabem);
            }
        }
        Resultado << Linha;
    }
    return Resultado;
}

qreal AlturaTexto(const QString& Texto, const QFont& Fonte, qreal Largura) {
    return QuebraTexto(Texto, Fonte, Largura).size() * MetricaReferencia(Fonte).lineSpacing();
}

namespace {

// The font that gives on this device, at this scale, the size the text had on the reference
// device: coordinates are scaled by hand, so the font is sized for the device and never stretched.
class TConversorFonte {
public:
    TConversorFonte(const QPaintDevice& Dispositivo, qreal Escala)
        : FFator(Escala * UnidadesPorPolegada / Dispositivo.logicalDpiY()) {
        // A page printed at its own size keeps the sizes of its fonts exactly: the PDF writer mixes
        // up faces whose sizes differ by a hair.
        if (std::abs(FFator - 1) < 0.01)
            FFator = 1;
    }

    const QFont& Converte(const QFont& Fonte) {
        if (!FTem || !(Fonte == FOrigem)) {
            FOrigem = Fonte;
            FConvertida = Fonte;
            FConvertida.setPointSizeF(Fonte.pointSizeF() * FFator);
            FTem = true;
        }
        return FConvertida;
    }

private:
    qreal FFator;
    bool FTem = false;
    QFont FOrigem;
    QFont FConvertida;
};

} // namespace

void DesenhaPagina(QPainter& Pintor, const TPaginaRelatorio& Pagina, const QRectF& Destino) {
    if (Pagina.Tamanho.isEmpty() || !Pintor.device())
        return;
    const qreal Escala = Destino.width() / Pagina.Tamanho.width();
    const auto Mapeia = [&](const QRectF& r) {
        return QRectF(Destino.left() + r.left() * Escala, Destino.top() + r.top() * Escala,
                      r.width() * Escala, r.height() * Escala);
    };
    TConversorFonte Fontes(*Pintor.device(), Escala);
    Pintor.save();
    // The painter's state changes only when a command needs another: most commands of a page share
    // their font and colour.
    QFont FonteAtual; // as the command gives it, before conversion
    QColor CorAtual;
    bool CanetaTexto = false;
    bool TemFonte = false;
    for (const TComandoPagina& c : Pagina.Comandos) {
        const QRectF Area = Mapeia(c.Area);
        if (c.Tipo == TComandoPagina::Texto) {
            if (!TemFonte || !(c.Fonte == FonteAtual)) {
                Pintor.setFont(Fontes.Converte(c.Fonte));
                FonteAtual = c.Fonte;
                TemFonte = true;
            }
            if (!CanetaTexto || CorAtual != c.Cor) {
                Pintor.setPen(c.Cor);
                CorAtual = c.Cor;
                CanetaTexto = true;
            }
            Pintor.drawText(Area, c.Alinhamento | Qt::TextSingleLine | Qt::TextDontClip, c.Valor);
            continue;
        }
        CanetaTexto = false;
        const QPen Caneta =
            c.Espessura > 0 ? QPen(c.Cor, std::max<qreal>(c.Espessura * Escala, 0.5)) : QPen(Qt::NoPen);
        switch (c.Tipo) {
        case TComandoPagina::Texto:
            break;
        case TComandoPagina::Retangulo:
            Pintor.setPen(Caneta);
            Pintor.setBrush(c.Preenchimento);
            Pintor.drawRect(Area);
            break;
        case TComandoPagina::Elipse:
            Pintor.setPen(Caneta);
            Pintor.setBrush(c.Preenchimento);
            Pintor.drawEllipse(Area);
            break;
        case TComandoPagina::Linha:
            Pintor.setPen(Caneta);
            Pintor.drawLine(Area.topLeft(), Area.bottomRight());
            break;
        case TComandoPagina::Imagem:
            Pintor.drawImage(Area, c.Figura);
            break;
        }
    }
    Pintor.restore();
}

namespace {

// Where a page lands on the printer's paper: scaled to fit, centred.
QRectF AreaNaImpressora(QPrinter& Impressora, const TPaginaRelatorio& Pagina) {
    const QRectF Papel = Impressora.paperRect(QPrinter::DevicePixel);
    const QRectF Pixels(0, 0, Papel.width(), Papel.height());
    const qreal Escala =
        std::min(Pixels.width() / Pagina.Tamanho.width(), Pixels.height() / Pagina.Tamanho.height());
    const QSizeF Tamanho = Pagina.Tamanho * Escala;
    return QRectF(QPointF((Pixels.width() - Tamanho.width()) / 2, (Pixels.height() - Tamanho.height()) / 2),
                  Tamanho);
}

// The job prints on the whole paper: the pages bring their own margins.
void PreparaJob(QPrinter& Impressora, const TPaginaRelatorio& Primeira) {
    Impressora.setFullPage(true);
    Impressora.setPageOrientation(Primeira.Orientacao);
}

// Ends the job and tells whether it was written whole. Qt's PDF writer reports no write error: a
// file cut short (a full disk) lacks the end-of-file mark its last write puts there.
bool EncerraJob(QPainter& Pintor, QPrinter& Impressora) {
    if (!Pintor.end())
        return false;
    if (Impressora.outputFormat() != QPrinter::PdfFormat || Impressora.outputFileName().isEmpty())
        return true;
    QFile Arquivo(Impressora.outputFileName());
    if (!Arquivo.open(QIODevice::ReadOnly))
        return false;
    const qint64 Tamanho = Arquivo.size();
    if (Tamanho <= 0 || !Arquivo.seek(std::max<qint64>(0, Tamanho - 64)))
        return false;
    return Arquivo.read(64).contains("%%EOF");
}

} // namespace

TArmazemPaginas::TArmazemPaginas(QObject* Dono) : QObject(Dono) {}

void TArmazemPaginas::AdicionaPagina(TPaginaRelatorio&& Pagina) {
    FPaginas.push_back(std::move(Pagina));
    emit PaginaAdicionada(Quantidade());
}

bool TArmazemPaginas::Imprime(QPrinter& Impressora, int De, int Ate,
                              const std::function<bool(int Feitas, int Total)>& Andamento) const {
    De = std::max(De, 1);
    Ate = std::min(Ate, Quantidade());
    if (De > Ate)
        return false;
    PreparaJob(Impressora, Pagina(De));
    QPainter Pintor;
    if (!Pintor.begin(&Impressora))
        return false;
    for (int n = De; n <= Ate; ++n) {
        if (n > De)
            Impressora.newPage();
        DesenhaPagina(Pintor, Pagina(n), AreaNaImpressora(Impressora, Pagina(n)));
        if (Andamento && !Andamento(n - De + 1, Ate - De + 1)) {
            Pintor.end();
            if (Impressora.outputFormat() == QPrinter::PdfFormat && !Impressora.outputFileName().isEmpty())
                QFile::remove(Impressora.outputFileName());
            return false;
        }
    }
    return EncerraJob(Pintor, Impressora);
}

TDestinoImpressora::TDestinoImpressora(QPrinter& Impressora) : FImpressora(Impressora) {}

TDestinoImpressora::~TDestinoImpressora() {
    Termina();
}

void TDestinoImpressora::AdicionaPagina(TPaginaRelatorio&& Pagina) {
    if (FFalhou)
        return;
    if (!FPintor) {
        PreparaJob(FImpressora, Pagina);
        FPintor = std::make_unique<QPainter>();
        if (!FPintor->begin(&FImpressora)) {
            FPintor.reset();
            FFalhou = true;
            return;
        }
        FAberta = true;
    } else {
        FImpressora.newPage();
    }
    DesenhaPagina(*FPintor, Pagina, AreaNaImpressora(FImpressora, Pagina));
    ++FImpressas;
}

void TDestinoImpressora::Termina() {
    if (FPintor) {
        if (!EncerraJob(*FPintor, FImpressora))
            FFalhou = true;
        FPintor.reset();
    }
}

std::vector<const TComandoPagina*> TDestinoGravacao::Textos(int Numero) const {
    std::vector<const TComandoPagina*> Lista;
    for (const TComandoPagina& c : Paginas.at(Numero - 1).Comandos) {
        if (c.Tipo == TComandoPagina::Texto)
            Lista.push_back(&c);
    }
    return Lista;
}
