/*
 * Draws the shield and its five-pointed star into a transparent square image, both in one 64-unit
 * coordinate space that a single painter scale fits to Lado.
 */
#include "Brasao.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

QImage FiguraBrasao(int Lado, const QColor& Contorno, const QColor& Fundo, const QColor& Estrela) {
    QImage Figura(Lado, Lado, QImage::Format_ARGB32);
    Figura.fill(Qt::transparent);
    QPainter d(&Figura);
    d.setRenderHint(QPainter::Antialiasing);
    // The shape is laid out on a side of 64 and scaled, so that every size is the same shield.
    d.scale(Lado / 64.0, Lado / 64.0);
    d.setPen(QPen(Contorno, 3));
    d.setBrush(Fundo);
    QPainterPath Escudo;
    Escudo.moveTo(8, 6);
    Escudo.lineTo(56, 6);
    Escudo.lineTo(56, 34);
    Escudo.quadTo(56, 54, 32, 60);
    Escudo.quadTo(8, 54, 8, 34);
    Escudo.closeSubpath();
    d.drawPath(Escudo);
    QPolygonF Pontas;
    // Ten corners, 36 degrees apart from the top: even ones at radius 15, odd ones at 6.5. Corner
    // 0 is (32, 15) and corner 1 about (35.8, 24.7).
    for (int i = 0; i < 10; ++i) {
        const qreal Raio = i % 2 ? 6.5 : 15;
        const qreal Angulo = -M_PI / 2 + i * M_PI / 5;
        Pontas << QPointF(32 + Raio * std::cos(Angulo), 30 + Raio * std::sin(Angulo));
    }
    d.setPen(Qt::NoPen);
    d.setBrush(Estrela);
    d.drawPolygon(Pontas);
    return Figura;
}
