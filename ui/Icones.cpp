/*
 * Draws the button pictures with QPainter on a transparent square. Icone makes a new pixmap at
 * each call, picks the drawing by its argument and wraps the result in a QIcon; the helpers paint
 * with the painter it lends them, in coordinates from 0 to 20. Arrows and bars are filled
 * directly, while the strokes, the printer and the door change the painter's pen or brush and do
 * not restore them.
 */
#include "Icones.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int Lado = 20;

// A solid triangle pointing left or right, its tip at x.
void Seta(QPainter& P, qreal Ponta, bool Direita) {
    // The base stands 7 from the tip: a right arrow with its tip at 14 has it at 7, a left one
    // with its tip at 6 has it at 13, so the two mirror each other about the middle, 10.
    const qreal Base = Direita ? Ponta - 7 : Ponta + 7;
    QPainterPath Caminho;
    Caminho.moveTo(Ponta, 10);
    Caminho.lineTo(Base, 4);
    Caminho.lineTo(Base, 16);
    Caminho.closeSubpath();
    P.fillPath(Caminho, QColor(0, 0, 128));
}

void Barra(QPainter& P, qreal X) {
    P.fillRect(QRectF(X, 4, 2, 12), QColor(0, 0, 128));
}

void Traco(QPainter& P, const QColor& Cor, QPointF De, QPointF Ate) {
    // The round caps add 1.5 at each end: a stroke from 4 to 16 reaches from 2.5 to 17.5.
    P.setPen(QPen(Cor, 3, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(De, Ate);
}

void Impressora(QPainter& P) {
    const QColor Contorno(60, 60, 60);
    // The half coordinates put a pen 1 wide on whole pixels. The order matters: the body covers
    // the lower end of the first sheet, and the printed sheet lies over the body.
    P.setPen(QPen(Contorno, 1));
    P.setBrush(Qt::white);
    P.drawRect(QRectF(5.5, 1.5, 9, 6)); // the sheet going in
    P.setBrush(QColor(170, 170, 170));
    P.drawRoundedRect(QRectF(1.5, 6.5, 17, 8), 1.5, 1.5);
    P.setBrush(Qt::white);
    P.drawRect(QRectF(5.5, 11.5, 9, 7)); // the printed sheet
    P.setPen(QPen(QColor(90, 90, 90), 1));
    P.drawLine(QPointF(7, 14.5), QPointF(13, 14.5));
    P.drawLine(QPointF(7, 16.5), QPointF(11, 16.5));
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(0, 170, 0));
    P.drawEllipse(QRectF(15, 8.5, 2, 2));
}

// An open door with an arrow leaving through it: the button that ends a wizard.
void Porta(QPainter& P) {
    P.setPen(QPen(QColor(90, 60, 30), 1));
    P.setBrush(QColor(250, 250, 240));
    P.drawRect(QRectF(2.5, 2.5, 10, 15)); // the frame, its opening light
    P.setBrush(QColor(170, 110, 50));
    QPainterPath Folha; // the door swung open towards the viewer
    Folha.moveTo(2.5, 2.5);
    Folha.lineTo(8.5, 4.5);
    Folha.lineTo(8.5, 19.5);
    Folha.lineTo(2.5, 17.5);
    Folha.closeSubpath();
    P.drawPath(Folha);
    Traco(P, QColor(0, 128, 0), {10, 10}, {17, 10});
    QPainterPath Ponta;
    Ponta.moveTo(19, 10);
    Ponta.lineTo(15, 6.5);
    Ponta.lineTo(15, 13.5);
    Ponta.closeSubpath();
    P.fillPath(Ponta, QColor(0, 128, 0));
}

} // namespace

QIcon Icone(TIcone Qual) {
    QPixmap Imagem(Lado, Lado);
    Imagem.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap goes into the icon.
        QPainter P(&Imagem);
        P.setRenderHint(QPainter::Antialiasing);
        switch (Qual) {
        case TIcone::Primeiro:
            // The bar covers 4 to 6, so the arrow's tip at 6 touches it.
            Barra(P, 4);
            Seta(P, 6, false);
            break;
        case TIcone::Anterior:
            Seta(P, 6, false);
            break;
        case TIcone::Proximo:
            Seta(P, 14, true);
            break;
        case TIcone::Ultimo:
            Seta(P, 14, true);
            Barra(P, 14);
            break;
        case TIcone::Inclui:
            Traco(P, QColor(0, 128, 0), {10, 4}, {10, 16});
            Traco(P, QColor(0, 128, 0), {4, 10}, {16, 10});
            break;
        case TIcone::Exclui:
            Traco(P, QColor(192, 0, 0), {4, 10}, {16, 10});
            break;
        case TIcone::Desfaz:
            Traco(P, QColor(192, 0, 0), {5, 5}, {15, 15});
            Traco(P, QColor(192, 0, 0), {15, 5}, {5, 15});
            break;
        case TIcone::Imprime:
            Impressora(P);
            break;
        case TIcone::Fechar:
            Porta(P);
            break;
        }
    }
    return QIcon(Imagem);
}
