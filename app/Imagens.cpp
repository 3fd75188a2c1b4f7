/*
 * Draws pictures in code, with no image file to read: 32-pixel icons, a larger tip picture, two
 * images for the about window and the wizard figures. Painting starts from a filled image, because
 * a new QPixmap or QImage holds undefined pixels, and shapes painted later cover earlier ones, so
 * the order of the calls is the depth of the picture. Nothing is kept between calls; callers get
 * the result by value. QPixmap, and text drawn on a QImage, need the application object to exist
 * first.
 */
#include "Imagens.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

constexpr QColor Marinho(0, 0, 128);

// The sheet that ImagemNova and ImagemImporta paint over, with its top right corner cut. The
// outline runs on half coordinates because a pen one pixel wide is centred on its path: at 6.5 it
// fills exactly pixel column 6, while at 6 smoothing would spread it over two paler columns.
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
    // Text lines at y = 12, 16, 20 and 24; the next, 28, would touch the bottom edge at 29.5.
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
    p.drawRect(QRectF(2.5, 5.5, 10, 4));
    QPolygonF Tampa;
    // The front flap is painted last and leans: its top edge runs from 7.5 to 30.5 and its bottom
    // from 2.5 to 26.5, so the back of the folder stays visible above it and at its upper left.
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
    // A disc of radius 6 about (24, 8) spans x 18 to 30 and y 2 to 14, so it lies over the sheet's
    // cut corner and still fits in the 32 pixels.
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
    // The arrow is symmetrical about y = 17: a shaft from 13 to 21 and a head from 8 to 26. It
    // starts at x = 0, outside the sheet's left edge at 6.5, and so points into the sheet.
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
    // The glow fades to the white of the ground at radius 60 and the ellipse stops at 58, where
    // the colour is almost white already, so no rim shows.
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
    // The cap starts at y = 84 and the bulb ends at 55 + 30 = 85; painted after it, the cap hides
    // the join.
    p.drawRoundedRect(QRectF(46, 84, 28, 22), 4, 4);
    for (int y = 90; y <= 102; y += 5)
        p.drawLine(46, y, 74, y);
    return Imagem;
}

// Has the same size and pixel format as ImagemLogo; the about window hands the two to one
// animation.
QImage ImagemBrasil() {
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
    // one starts at 40 degrees and sweeps 95, ending at 135. The ellipse's top is at y = 48, so
    // the band arches across the upper part of the disc.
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
    // This pen colours both the ring and the large letters, since drawText takes its colour from
    // the pen, not the brush.
    p.setPen(QPen(Marinho, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(12, 8, 140, 86));
    QFont Fonte(QStringLiteral("Arial"));
    Fonte.setPixelSize(44);
    Fonte.setBold(true);
    // Set on the font as well as on the painter, so that glyph edges get no blended shades between
    // navy and the ground.
    Fonte.setStyleStrategy(QFont::NoAntialias);
    p.setFont(Fonte);
    p.drawText(QRect(12, 8, 140, 86), Qt::AlignCenter, QStringLiteral("OKV"));
    Fonte.setPixelSize(11);
    Fonte.setBold(false);
    p.setFont(Fonte);
    p.setPen(QColor(40, 40, 90));
    p.drawText(QRect(0, 100, LarguraImagemSobre, 24), Qt::AlignCenter, QStringLiteral("Kovar do Brasil"));
    return Imagem;
}

// Paints a gradient panel with rounded corners and, over it, the drawing chosen by Tipo. The
// corners outside the panel stay transparent. The black pen set before the switch outlines the
// shapes until a case replaces it, and Nenhuma leaves the panel bare.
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
    p.setPen(QPen(Qt::black, 2));
    switch (Tipo) {
    case TFigura::Boas: {
        p.setBrush(QColor(250, 210, 170));
        // Fingers 12 wide start at x = 44, 58, 72 and 86, leaving gaps of 2; the first and last
        // sit 10 lower. They end at y = 92 or 102, below the palm's top at 80, so the palm painted
        // later covers their ends.
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(44 + i * 14, 36 + (i == 0 || i == 3 ? 10 : 0), 12, 56), 6, 6);
        // The thumb leans out from the side of the palm, which covers the roots of both.
        p.save();
        // A negative angle turns counter-clockwise on screen, so the thumb points up and to the
        // right from (94, 126). The restore must come before the palm, which is given in
        // untransformed coordinates.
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
        p.setPen(Qt::NoPen);
        for (int l = 0; l < 4; ++l)
            for (int c = 0; c < 6; ++c) {
                // Row plus column decides the colour, so neighbours differ and the top left square
                // (0 + 0) is white. The squares start at x = 40, where the pole's stroke of 4
                // about x = 38 ends.
                p.setBrush((l + c) % 2 ? Qt::black : Qt::white);
                p.drawRect(QRectF(40 + c * 13, 32 + l * 13, 13, 13));
            }
        break;
    case TFigura::Aviso: {
        QPainterPath Triangulo;
        Triangulo.moveTo(72, 40);
        Triangulo.lineTo(124, 134);
        Triangulo.lineTo(20, 134);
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
        // The strokes cross at (72, 88), the centre of the disc, and reach about 54 from it
        // against the disc's radius of 46, so the cross sticks out past the rim.
        p.drawLine(QPointF(34, 50), QPointF(110, 126));
        p.drawLine(QPointF(110, 50), QPointF(34, 126));
        break;
    case TFigura::Disquete:
        p.setBrush(QColor(40, 40, 60));
        p.drawRoundedRect(QRectF(26, 42, 92, 92), 4, 4);
        p.setBrush(QColor(190, 190, 200));
        p.drawRect(QRectF(46, 42, 52, 30));
        p.setBrush(QColor(40, 40, 60));
        p.drawRect(QRectF(80, 48, 10, 20));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(38, 88, 68, 46));
        p.setPen(QPen(QColor(0, 0, 160), 2));
        for (int y = 100; y < 130; y += 10)
            p.drawLine(QPointF(44, y), QPointF(100, y));
        break;
    case TFigura::ConexaoDesfeita:
        // Two links of a chain, apart.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(220, 220, 220), 8));
        // The corner radius of 14 is half the height of 28, which makes the ends of the links half
        // circles.
        p.drawRoundedRect(QRectF(18, 60, 52, 28), 14, 14);
        p.drawRoundedRect(QRectF(76, 90, 52, 28), 14, 14);
        p.setPen(QPen(QColor(200, 0, 0), 6));
        p.drawLine(QPointF(62, 130), QPointF(84, 150));
        p.drawLine(QPointF(84, 130), QPointF(62, 150));
        break;
    case TFigura::Nenhuma:
        break;
    }
    return Imagem;
}
