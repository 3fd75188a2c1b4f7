/*
 * Keeps the printing function and the row pictures of the pendency list. The function lives in one
 * static that DefineImprimePendencias replaces and ObtemImprimePendencias reads; the pictures are
 * drawn together on the first call of FiguraPendencia, which afterwards only hands them out.
 */
#include "ListaPendencias.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

TImprimePendencias& ImprimePendencias() {
    // Made on first use, so it exists however early the function is installed.
    static TImprimePendencias f;
    return f;
}

} // namespace

void DefineImprimePendencias(TImprimePendencias Funcao) {
    ImprimePendencias() = std::move(Funcao);
}

// The reference is to the stored function itself, so a later DefineImprimePendencias shows through
// it. Test it before the call: calling an empty std::function throws.
const TImprimePendencias& ObtemImprimePendencias() {
    return ImprimePendencias();
}

QPixmap FiguraPendencia(TFiguraPendencia Qual) {
    // The lambda runs once, on the first call, which needs the QGuiApplication to exist, as any
    // QPixmap does.
    static const std::array<QPixmap, QtdeFiguras> Figuras = [] {
        std::array<QPixmap, QtdeFiguras> f;
        // The index is the enum value: a kind added before QtdeFiguras without a case here stays
        // transparent.
        for (int i = 0; i < QtdeFiguras; ++i) {
            QPixmap p(14, 14);
            p.fill(Qt::transparent);
            QPainter d(&p);
            d.setRenderHint(QPainter::Antialiasing);
            switch (i) {
            case FiguraDeclaracao: // a sheet
                d.setPen(QPen(Qt::darkBlue, 1));
                d.setBrush(Qt::white);
                d.drawRect(QRectF(2.5, 0.5, 9, 13));
                for (int y = 4; y <= 10; y += 3)
                    d.drawLine(QPointF(4.5, y), QPointF(9.5, y));
                break;
            case FiguraFundo: { // a clip
                d.setPen(QPen(Qt::darkCyan, 1.5));
                d.setBrush(Qt::NoBrush);
                d.drawRoundedRect(QRectF(4, 1, 6, 12), 3, 3);
                d.drawLine(QPointF(7, 4), QPointF(7, 11));
                break;
            }
            case FiguraProcesso: // scales
                d.setPen(QPen(Qt::darkCyan, 1.2));
                d.drawLine(QPointF(7, 1), QPointF(7, 13));
                d.drawLine(QPointF(2, 4), QPointF(12, 4));
                d.drawLine(QPointF(4, 13), QPointF(10, 13));
                // Arc angles count in sixteenths of a degree: from 180 degrees, a half turn
                // anticlockwise draws the lower half, a hanging pan.
                d.drawArc(QRectF(0.5, 4, 4, 4), 180 * 16, 180 * 16);
                d.drawArc(QRectF(9.5, 4, 4, 4), 180 * 16, 180 * 16);
                break;
            case FiguraErro:
                d.setPen(Qt::NoPen);
                d.setBrush(QColor(200, 0, 0));
                d.drawEllipse(QRectF(1, 1, 12, 12));
                d.setPen(QPen(Qt::white, 2));
                d.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
                d.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
                break;
            case FiguraAviso: {
                QPainterPath t;
                t.moveTo(7, 1);
                t.lineTo(13, 13);
                t.lineTo(1, 13);
                t.closeSubpath();
                d.setPen(QPen(QColor(120, 90, 0), 1));
                d.setBrush(QColor(250, 200, 0));
                d.drawPath(t);
                // An exclamation mark over the triangle: a stroke from 5 to 9 and a dot at 11.
                d.setPen(QPen(Qt::black, 1.5));
                d.drawLine(QPointF(7, 5), QPointF(7, 9));
                d.drawPoint(QPointF(7, 11));
                break;
            }
            case FiguraOk:
                d.setPen(QPen(QColor(0, 140, 0), 2.2));
                d.drawLine(QPointF(2, 7), QPointF(5.5, 11));
                d.drawLine(QPointF(5.5, 11), QPointF(12, 2));
                break;
            }
            f[std::size_t(i)] = p;
        }
        return f;
    }();
    // Qual must be one of the kinds; QtdeFiguras itself would index past the array.
    return Figuras[std::size_t(Qual)];
}
