/*
 * Paints the program's pictures in code, so no image files are loaded. Each public function makes
 * a new picture, fills its ground and paints shapes from back to front, later ones covering
 * earlier ones; that order matters whenever shapes overlap. Folha is the base for two of the large
 * icons, FiguraAssistente chooses a drawing by enum value, and FiguraAcao chooses one by action
 * name with the help of the small drawing helpers. The functions that return a QPixmap need a
 * running QGuiApplication.
 */
#include "Imagens.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// Shared by the logo's ring and letters and by the form's lines. The about animation depends on
// this colour in the logo, so a change here reaches further than the form.
constexpr QColor Marinho(0, 0, 128);

// Gives a sheet with its top right corner cut off, on a transparent ground; Fundo colours just the
// paper. The half-pixel coordinates let the one-pixel outline fall on whole pixels instead of
// blurring over two.
QPixmap Folha(const QColor& Fundo) {
    QPixmap Imagem(32, 32);
    Imagem.fill(Qt::transparent);
    QPainter p(&Imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Fundo);
    QPolygonF Contorno;
    Contorno << QPointF(6.5, 2.5) << QPointF(20.5, 2.5) << QPointF(26.5, 8.5) << QPointF(26.5, 29.5)
             << QPointF(6.5, 29.5);
    p.drawPolygon(Contorno);
    p.setPen(QPen(QColor(120, 140, 180), 1));
    // Draws text lines at 12, 16, 20 and 24.
    for (int y = 12; y <= 25; y += 4)
        p.drawLine(10, y, 23, y);
    return Imagem;
}

} // namespace

QPixmap ImagemAbrir() {
    QPixmap Imagem(32, 32);
    Imagem.fill(Qt::transparent);
    QPainter p(&Imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(2.5, 8.5, 24, 19));
    // The tab reaches down to 9.5, one pixel into the body that starts at 8.5, so the two look
    // joined.
    p.drawRect(QRectF(2.5, 5.5, 10, 4));
    QPolygonF Tampa;
    // The open front ends at 27.5, the same height as the body's bottom edge, and is painted last
    // to cover it.
    Tampa << QPointF(7.5, 13.5) << QPointF(30.5, 13.5) << QPointF(26.5, 27.5) << QPointF(2.5, 27.5);
    p.setBrush(QColor(255, 225, 130));
    p.drawPolygon(Tampa);
    return Imagem;
}

QPixmap ImagemNova() {
    QPixmap Imagem = Folha(Qt::white);
    QPainter p(&Imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 0));
    QPainterPath Estrela;
    // Spans 18 to 30 across and 2 to 14 down, which puts it over the sheet's cut corner.
    Estrela.addEllipse(QPointF(24, 8), 6, 6);
    p.drawPath(Estrela);
    return Imagem;
}

QPixmap ImagemImporta() {
    QPixmap Imagem = Folha(QColor(235, 245, 255));
    QPainter p(&Imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 140, 60));
    QPolygonF Seta;
    // The arrow is symmetrical about y = 17: the shaft runs from 13 to 21 and the head from 8 to
    // 26. It starts at x = 0, left of the sheet's edge at 6.5, so it seems to enter the page.
    Seta << QPointF(0, 13) << QPointF(10, 13) << QPointF(10, 8) << QPointF(19, 17) << QPointF(10, 26)
         << QPointF(10, 21) << QPointF(0, 21);
    p.drawPolygon(Seta);
    return Imagem;
}

QPixmap ImagemDicas() {
    QPixmap Imagem(120, 150);
    Imagem.fill(Qt::white);
    QPainter p(&Imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // The radius of 60 is slightly larger than the ellipse's 58, so the glow is almost white at
    // its rim and fades into the ground without a visible edge.
    QRadialGradient Luz(QPointF(60, 55), 60);
    Luz.setColorAt(0, QColor(255, 255, 200));
    Luz.setColorAt(1, Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(Luz);
    p.drawEllipse(QPointF(60, 55), 58, 58);
    p.setPen(QPen(QColor(180, 140, 0), 2));
    p.setBrush(QColor(255, 230, 80));
    p.drawEllipse(QPointF(60, 55), 28, 30);
    p.setBrush(QColor(160, 160, 170));
    p.setPen(QPen(Qt::darkGray, 1));
    // Starts at 84, one pixel above the bulb's lowest point at 85, and is painted later so that it
    // covers the joint.
    p.drawRoundedRect(QRectF(46, 84, 28, 22), 4, 4);
    // Gives the lines at 90, 95 and 100.
    for (int y = 90; y <= 102; y += 5)
        p.drawLine(46, y, 74, y);
    return Imagem;
}

QImage ImagemBrasil() {
    // This format has no alpha channel, so every pixel is opaque. ImagemLogo uses the same size
    // and format, and the two should be kept alike.
    QImage Imagem(LarguraImagemSobre, AlturaImagemSobre, QImage::Format_RGB888);
    Imagem.fill(QColor(0, 151, 57));
    QPainter p(&Imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(254, 221, 0));
    QPolygonF Losango;
    Losango << QPointF(82, 10) << QPointF(154, 65) << QPointF(82, 120) << QPointF(10, 65);
    p.drawPolygon(Losango);
    p.setBrush(QColor(1, 33, 105));
    p.drawEllipse(QPointF(82, 65), 31, 31);
    p.setPen(QPen(Qt::white, 5));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: this
    // one starts at 40 degrees and spans 95, ending at 135.
    p.drawArc(QRectF(44, 48, 80, 70), 40 * 16, 95 * 16);
    return Imagem;
}

QImage ImagemLogo() {
    QImage Imagem(LarguraImagemSobre, AlturaImagemSobre, QImage::Format_RGB888);
    // A steel-blue ground: the fade-in ends when the corner has come down to it.
    Imagem.fill(QColor(176, 196, 222));
    QPainter p(&Imagem);
    // No smoothing: the letters are pure navy, which is what the particles start from.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setPen(QPen(Marinho, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(12, 8, 140, 86));
    QFont Fonte(QStringLiteral("Arial"));
    Fonte.setPixelSize(44);
    Fonte.setBold(true);
    // Set on the font as well as on the painter, so that the glyph edges are not blended with the
    // ground.
    Fonte.setStyleStrategy(QFont::NoAntialias);
    p.setFont(Fonte);
    p.drawText(QRect(12, 8, 140, 86), Qt::AlignCenter, QStringLiteral("OKV"));
    Fonte.setPixelSize(11);
    Fonte.setBold(false);
    // The painter holds its own copy of the font, so the new size and weight count only after
    // setting it again.
    p.setFont(Fonte);
    // Differs from Marinho, so the caption's pixels do not match the colour of the large letters.
    p.setPen(QColor(40, 40, 90));
    p.drawText(QRect(0, 100, LarguraImagemSobre, 24), Qt::AlignCenter, QStringLiteral("Kovar do Brasil"));
    return Imagem;
}

// Paints a rounded gradient panel for any Tipo, then the symbol chosen by the switch. The panel's
// centre is (72, 88), which several symbols use as their own.
QPixmap FiguraAssistente(TFiguraAssistente Tipo) {
    using TFigura = TFiguraAssistente;
    QPixmap Imagem(LarguraFiguraAssistente, AlturaFiguraAssistente);
    Imagem.fill(Qt::transparent);
    QPainter p(&Imagem);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient Fundo(0, 0, 0, AlturaFiguraAssistente);
    Fundo.setColorAt(0, QColor(0, 64, 160));
    Fundo.setColorAt(1, QColor(120, 180, 240));
    p.setPen(Qt::NoPen);
    p.setBrush(Fundo);
    p.drawRoundedRect(QRectF(2, 2, 140, 172), 10, 10);
    // The starting pen for the symbols; cases that need another outline replace it themselves.
    p.setPen(QPen(Qt::black, 2));
    switch (Tipo) {
    case TFigura::Boas: {
        p.setBrush(QColor(250, 210, 170));
        // The fingers start at x = 44, 58, 72 and 86, leaving 2 pixels between them. The outer two
        // begin 10 pixels lower, at 46 instead of 36.
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(44 + i * 14, 36 + (i == 0 || i == 3 ? 10 : 0), 12, 56), 6, 6);
        // The thumb leans out from the side of the palm, which covers the roots of both.
        p.save();
        // Moves the origin to the thumb's root, so the turn happens around that point. The tip
        // ends near (121, 94); without the restore afterwards the palm would be turned too.
        p.translate(94, 126);
        p.rotate(-50);
        p.drawRoundedRect(QRectF(0, -7, 42, 14), 7, 7);
        p.restore();
        p.drawRoundedRect(QRectF(42, 80, 60, 64), 16, 16);
        break;
    }
    case TFigura::Formulario:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(32, 26, 80, 110));
        p.setPen(QPen(Marinho, 3));
        for (int y = 46; y < 126; y += 14)
            p.drawLine(QPointF(42, y), QPointF(y % 28 ? 100 : 82, y));
        break;
    case TFigura::Chegada:
        p.setPen(QPen(Qt::black, 4));
        p.drawLine(QPointF(38, 30), QPointF(38, 150));
        // An outline would separate the squares. They start at x = 40, where the 4-pixel pole
        // centred on 38 ends, and cover 78 by 52 pixels.
        p.setPen(Qt::NoPen);
        for (int l = 0; l < 4; ++l)
            for (int c = 0; c < 6; ++c) {
                // Row and column are added so that neighbours differ both ways: (0, 0) is white,
                // (0, 1) and (1, 0) are black.
                p.setBrush((l + c) % 2 ? Qt::black : Qt::white);
                p.drawRect(QRectF(40 + c * 13, 32 + l * 13, 13, 13));
            }
        break;
    case TFigura::Aviso: {
        QPainterPath Triangulo;
        Triangulo.moveTo(72, 40);
        Triangulo.lineTo(124, 134);
        Triangulo.lineTo(20, 134);
        // Closing the path gives the last side an outline and a proper corner join.
        Triangulo.closeSubpath();
        p.setBrush(QColor(255, 220, 0));
        p.drawPath(Triangulo);
        p.setBrush(Qt::black);
        p.drawRect(QRectF(68, 70, 8, 36));
        p.drawEllipse(QPointF(72, 118), 5, 5);
        break;
    }
    case TFigura::Disco:
        p.setBrush(QColor(220, 220, 230));
        p.drawEllipse(QPointF(72, 88), 52, 52);
        p.setBrush(QColor(0, 64, 160));
        p.drawEllipse(QPointF(72, 88), 10, 10);
        break;
    case TFigura::Erro:
        // A disc with a red cross over it: what was to be written was not.
        p.setBrush(QColor(220, 220, 230));
        p.drawEllipse(QPointF(72, 88), 46, 46);
        p.setBrush(QColor(0, 64, 160));
        p.drawEllipse(QPointF(72, 88), 9, 9);
        p.setPen(QPen(QColor(200, 0, 0), 12, Qt::SolidLine, Qt::RoundCap));
        // The strokes cross at the disc's centre and reach about 54 pixels from it, beyond the
        // disc's radius of 46, so the cross sticks out on all four ends.
        p.drawLine(QPointF(34, 50), QPointF(110, 126));
        p.drawLine(QPointF(110, 50), QPointF(34, 126));
        break;
    case TFigura::Disquete:
        p.setBrush(QColor(40, 40, 60));
        p.drawRoundedRect(QRectF(26, 42, 92, 92), 4, 4);
        p.setBrush(QColor(190, 190, 200));
        p.drawRect(QRectF(46, 42, 52, 30));
        p.setBrush(QColor(40, 40, 60));
        // Painted in the body's colour over the light shutter, so it looks like an opening.
        p.drawRect(QRectF(80, 48, 10, 20));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(38, 88, 68, 46));
        p.setPen(QPen(QColor(0, 0, 160), 2));
        // Gives lines at 100, 110 and 120; 130 is already excluded.
        for (int y = 100; y < 130; y += 10)
            p.drawLine(QPointF(44, y), QPointF(100, y));
        break;
    case TFigura::ConexaoDesfeita:
        // Two links of a chain, apart.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(220, 220, 220), 8));
        // A corner radius of 14 is half the height of 28, which makes the ends full half circles.
        p.drawRoundedRect(QRectF(18, 60, 52, 28), 14, 14);
        p.drawRoundedRect(QRectF(76, 90, 52, 28), 14, 14);
        p.setPen(QPen(QColor(200, 0, 0), 6));
        p.drawLine(QPointF(62, 130), QPointF(84, 150));
        p.drawLine(QPointF(84, 130), QPointF(62, 150));
        break;
    // Leaves the bare panel, still a valid picture.
    case TFigura::Nenhuma:
        break;
    }
    return Imagem;
}

namespace {

// Colours shared by the small drawings that follow; changing one alters several action figures
// together.
const QColor Contorno(60, 60, 90);
const QColor Papel(250, 250, 240);
const QColor Pasta(240, 200, 90);
const QColor Vermelho(200, 40, 40);

// The sheet is 13 wide, from 5.5 to 18.5 by default; x shifts it to make room for another shape.
// The pen and brush stay changed on return, so callers set their own before drawing more.
void FolhaPequena(QPainter& p, qreal x = 5.5) {
    p.setPen(QPen(Contorno, 1));
    p.setBrush(Papel);
    QPolygonF f;
    f << QPointF(x, 1.5) << QPointF(x + 9, 1.5) << QPointF(x + 13, 5.5) << QPointF(x + 13, 18.5)
      << QPointF(x, 18.5);
    p.drawPolygon(f);
}

void PastaPequena(QPainter& p, bool Aberta) {
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(Pasta);
    p.drawRect(QRectF(2.5, 4.5, 7, 3));
    p.drawRect(QRectF(2.5, 6.5, 18, 12));
    if (Aberta) {
        p.setBrush(QColor(250, 220, 120));
        QPolygonF Tampa;
        Tampa << QPointF(5.5, 9.5) << QPointF(22.5, 9.5) << QPointF(19.5, 18.5) << QPointF(2.5, 18.5);
        p.drawPolygon(Tampa);
    }
}

// Takes the top left corner and the side of the square: (13, 9) with 7 crosses from there to (20,
// 16) and from (20, 9) to (13, 16).
void Cruz(QPainter& p, qreal x, qreal y, qreal Lado) {
    p.setPen(QPen(Vermelho, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x, y), QPointF(x + Lado, y + Lado));
    p.drawLine(QPointF(x + Lado, y), QPointF(x, y + Lado));
}

void Disquete(QPainter& p, qreal x, qreal y, const QColor& Cor) {
    p.setPen(QPen(Contorno, 1));
    p.setBrush(Cor);
    p.drawRect(QRectF(x + 0.5, y + 0.5, 14, 14));
    p.setBrush(QColor(230, 230, 235));
    p.drawRect(QRectF(x + 3.5, y + 0.5, 8, 5));
    p.setBrush(Papel);
    p.drawRect(QRectF(x + 2.5, y + 8.5, 10, 6));
}

} // namespace

// Returns a null pixmap for a name without a figure, so callers can test it with isNull.
QPixmap FiguraAcao(const QString& NomeAcao) {
    enum TFigura {
        Nova,
        Abrir,
        Fechar,
        Excluir,
        Importar,
        Imprimir,
        Pendencias,
        Gravar,
        Transmitir,
        Pesquisar,
        Calculadora,
        Copia,
        Ajuda,
        Sair
    };
    // Built once, at the first call. Keys must match the name exactly, letter case included. A new
    // figure needs an enumerator, an entry here and a case in the switch.
    static const QHash<QString, TFigura> Figuras = {
        {QStringLiteral("MiNova"), Nova},
        {QStringLiteral("MiAbrir"), Abrir},
        {QStringLiteral("MiFecharDeclaracao"), Fechar},
        {QStringLiteral("MiExcluir"), Excluir},
        {QStringLiteral("MiImportar"), Importar},
        {QStringLiteral("MiImprimir"), Imprimir},
        {QStringLiteral("MiVerificarPendencias"), Pendencias},
        {QStringLiteral("MiGravarKvs"), Gravar},
        {QStringLiteral("MiTransmitirviaInternet"), Transmitir},
        {QStringLiteral("MiPesquisar"), Pesquisar},
        {QStringLiteral("MiCalculadora"), Calculadora},
        {QStringLiteral("MiGravarCopia"), Copia},
        {QStringLiteral("MiAjudaCampo"), Ajuda},
        {QStringLiteral("MiSair"), Sair},
    };
    const auto Achada = Figuras.constFind(NomeAcao);
    if (Achada == Figuras.constEnd())
        return {};
    QPixmap Imagem(LarguraFiguraAcao, AlturaFiguraAcao);
    Imagem.fill(Qt::transparent);
    QPainter p(&Imagem);
    p.setRenderHint(QPainter::Antialiasing);
    switch (*Achada) {
    case Nova:
        FolhaPequena(p);
        p.setPen(QPen(QColor(220, 170, 0), 2));
        p.drawLine(QPointF(17, 1), QPointF(17, 9));
        p.drawLine(QPointF(13, 5), QPointF(21, 5));
        break;
    case Abrir:
        PastaPequena(p, true);
        break;
    case Fechar:
        PastaPequena(p, false);
        Cruz(p, 13, 9, 7);
        break;
    case Excluir:
        FolhaPequena(p);
        Cruz(p, 13, 10, 7);
        break;
    case Importar:
        // Moved right to 9.5 so the arrow has room on the left; its tip at x = 12 lies inside the
        // sheet.
        FolhaPequena(p, 9.5);
        p.setPen(QPen(QColor(0, 120, 60), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1, 10), QPointF(12, 10));
        p.drawLine(QPointF(8, 6.5), QPointF(12, 10));
        p.drawLine(QPointF(8, 13.5), QPointF(12, 10));
        break;
    case Imprimir:
        p.setPen(QPen(Contorno, 1));
        p.setBrush(Papel);
        p.drawRect(QRectF(6.5, 1.5, 11, 6));
        p.setBrush(QColor(170, 170, 180));
        p.drawRoundedRect(QRectF(2.5, 7.5, 19, 8), 2, 2);
        p.setBrush(Papel);
        // Painted after the printer's body, which ends at 15.5, so this paper starting at 12.5
        // appears to come out of its front.
        p.drawRect(QRectF(6.5, 12.5, 11, 6));
        p.fillRect(QRectF(17, 9.5, 2, 1.5), QColor(0, 160, 0));
        break;
    case Pendencias:
        FolhaPequena(p);
        p.setPen(QPen(QColor(120, 140, 180), 1));
        // Gives lines at 7, 11 and 15, under the check mark drawn next.
        for (int y = 7; y <= 15; y += 4)
            p.drawLine(8, y, 15, y);
        p.setPen(QPen(QColor(0, 140, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 12), QPointF(16, 16));
        p.drawLine(QPointF(16, 16), QPointF(22, 7));
        break;
    case Gravar:
        Disquete(p, 4.5, 2.5, QColor(40, 80, 170));
        break;
    case Transmitir: {
        p.setPen(QPen(QColor(0, 70, 140), 1));
        p.setBrush(QColor(90, 160, 230));
        p.drawEllipse(QRectF(4.5, 1.5, 16, 16));
        // Without this the inner ellipse would be filled and hide the middle of the globe.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(9, 1.5, 7, 16));
        p.drawLine(QPointF(4.5, 9.5), QPointF(20.5, 9.5));
        p.setPen(QPen(QColor(40, 140, 40), 1));
        p.setBrush(QColor(70, 170, 70));
        p.drawEllipse(QRectF(6.5, 4, 4, 4));
        break;
    }
    case Pesquisar:
        p.setPen(QPen(Contorno, 2));
        p.setBrush(QColor(200, 225, 250));
        p.drawEllipse(QRectF(3, 2, 11, 11));
        p.setPen(QPen(QColor(120, 80, 30), 3, Qt::SolidLine, Qt::RoundCap));
        // Starts just outside the lens, about 6.4 from its centre against a radius of 5.5; the
        // thick round cap closes that gap.
        p.drawLine(QPointF(13, 12), QPointF(20, 18));
        break;
    case Calculadora:
        p.setPen(QPen(Contorno, 1));
        p.setBrush(QColor(200, 200, 210));
        p.drawRoundedRect(QRectF(5.5, 0.5, 13, 19), 2, 2);
        p.setBrush(QColor(190, 230, 190));
        p.drawRect(QRectF(7.5, 2.5, 9, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(Contorno);
        // Nine keys at x = 8, 11 and 14; the last row starts at 15.6 and ends at 17.6, within the
        // body that ends at 19.5.
        for (int l = 0; l < 3; ++l)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(8 + c * 3, 9 + l * 3.3, 2, 2));
        break;
    case Copia:
        Disquete(p, 1.5, 0.5, QColor(120, 120, 130));
        // Shifted by 7 and 4 pixels and painted second, so it partly covers the grey disk behind
        // it.
        Disquete(p, 8.5, 4.5, QColor(40, 80, 170));
        break;
    case Ajuda: {
        p.setPen(QPen(QColor(0, 70, 160), 1));
        p.setBrush(QColor(230, 240, 255));
        p.drawEllipse(QRectF(3.5, 0.5, 17, 17));
        QFont Fonte(QStringLiteral("Arial"));
        Fonte.setPixelSize(14);
        Fonte.setBold(true);
        p.setFont(Fonte);
        // Uses the circle's own rectangle, so the sign stays centred whatever the font's metrics
        // are.
        p.drawText(QRectF(3.5, 0.5, 17, 17), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Sair:
        p.setPen(QPen(QColor(110, 70, 30), 1));
        p.setBrush(QColor(170, 120, 60));
        p.drawRect(QRectF(6.5, 1.5, 10, 17));
        p.setBrush(QColor(230, 200, 60));
        p.drawEllipse(QRectF(13.5, 9, 2, 2));
        p.setPen(QPen(QColor(0, 120, 60), 2, Qt::SolidLine, Qt::RoundCap));
        // The arrow starts at 17, just past the door's right edge at 16.5, and its three strokes
        // meet at the tip (23, 10).
        p.drawLine(QPointF(17, 10), QPointF(23, 10));
        p.drawLine(QPointF(20, 7), QPointF(23, 10));
        p.drawLine(QPointF(20, 13), QPointF(23, 10));
        break;
    }
    return Imagem;
}
