/*
 * Paints a seven-segment display from a text, or a fixed error pattern in its place. The setters
 * store their value for paintEvent, which fills the background and picks one of the two drawings.
 * Digits and pattern cells are bit masks, and each shape, marks included, ends in DesenhaSegmento,
 * lit or unlit.
 */
#include "CLEDLbl.h"

#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <QPolygon>

#include <array>
#include <vector>

namespace {

// Shapes of a cell as x offsets and y: the seven segments a to g, then the point and the comma.
enum TForma { SegmentoG = 6, Ponto = 7, Virgula = 8 };

// clang-format off
const std::array<std::vector<QPoint>, 9> Formas = {{
    {{3, 1}, {9, 1}, {10, 2}, {2, 2}},            // a, top
    {{11, 3}, {11, 11}, {10, 11}, {10, 3}},       // b, upper right
    {{11, 14}, {11, 23}, {10, 23}, {10, 14}},     // c, lower right
    {{3, 25}, {9, 25}, {10, 24}, {2, 24}},        // d, bottom
    {{1, 14}, {1, 23}, {2, 23}, {2, 14}},         // e, lower left
    {{1, 3}, {1, 11}, {2, 11}, {2, 3}},           // f, upper left
    {{4, 12}, {8, 12}, {9, 13}, {3, 13}},         // g, middle
    {{14, 23}, {16, 23}, {16, 26}, {14, 26}},     // point, a rectangle
    {{14, 24}, {14, 26}, {13, 28}, {15, 26}, {15, 24}}, // comma
}};
// Cells 9 to 12 of the error pattern: E, r, r, o.
constexpr std::array<quint8, 4> MascarasErro = {0x79, 0x50, 0x50, 0x5C};
// Indexed by the digit's value; bit n stands for shape n of Formas, starting with segment a at bit
// 0.
constexpr std::array<quint8, 10> MascarasDigitos = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x27, 0x7F, 0x6F};
// clang-format on

} // namespace

TCLEDLabel::TCLEDLabel(QWidget* Dono) : QWidget(Dono) {
    const QColor Face = palette().color(QPalette::Button);
    FBackGroundColor = Face;
    // Unlit segments start in the background's colour, so they stay invisible until one of the two
    // colours is changed.
    FOffColor = Face;
    resize(15, 34);
}

void TCLEDLabel::SetBorderGap(int Valor) {
    FBorderGap = Valor;
    update();
}

void TCLEDLabel::SetOnColor(const QColor& Valor) {
    FOnColor = Valor;
    update();
}

void TCLEDLabel::SetBackGroundColor(const QColor& Valor) {
    FBackGroundColor = Valor;
    update();
}

void TCLEDLabel::SetOffColor(const QColor& Valor) {
    FOffColor = Valor;
    update();
}

void TCLEDLabel::SetText(const QString& Valor) {
    FText = Valor;
    update();
}

void TCLEDLabel::MostraErro(bool Valor) {
    FEmErro = Valor;
    if (Valor)
        update();
}

quint8 TCLEDLabel::MascaraDigito(QChar Digito) {
    // The range check also keeps the table index within 0 to 9; other characters get an empty
    // mask.
    if (Digito < u'0' || Digito > u'9')
        return 0;
    return MascarasDigitos[Digito.unicode() - u'0'];
}

void TCLEDLabel::paintEvent(QPaintEvent*) {
    QPainter Pintor(this);
    Pintor.fillRect(rect(), FBackGroundColor);
    if (FEmErro)
        DesenhaErro(Pintor);
    else
        DesenhaTexto(Pintor);
}

void TCLEDLabel::DesenhaErro(QPainter& Pintor) const {
    for (int i = 0; i < int(MascarasErro.size()); ++i)
        DesenhaDigito(Pintor, 9 + i, MascarasErro[i]);
}

void TCLEDLabel::DesenhaTexto(QPainter& Pintor) const {
    // Filled from the right, and only a digit moves on to the next cell. For "12,5" the 5 takes
    // the last cell, the comma and then the 2 share the cell before it, and the 1 goes one further
    // left. Characters not handled below take no cell.
    int Celula = UltimaCelula;
    for (qsizetype i = FText.size() - 1; i >= 0; --i) {
        const QChar c = FText[i];
        if (c >= u'0' && c <= u'9') {
            DesenhaDigito(Pintor, Celula, MascaraDigito(c));
            --Celula;
        } else if (c == u',') {
            DesenhaSegmento(Pintor, Celula, Virgula, true);
        } else if (c == u'.') {
            DesenhaSegmento(Pintor, Celula, Ponto, true);
        } else if (c == u'-') {
            // The cell is already the one left of the digits drawn so far, so its middle bar alone
            // serves as the sign.
            DesenhaSegmento(Pintor, Celula, SegmentoG, true);
        }
    }
}

void TCLEDLabel::DesenhaDigito(QPainter& Pintor, int Celula, quint8 Mascara) const {
    // Unlit segments are drawn too, in the off colour. The loop stops before the point and the
    // comma, so a mark already drawn in this cell survives its digit.
    for (int Segmento = 0; Segmento <= SegmentoG; ++Segmento)
        DesenhaSegmento(Pintor, Celula, Segmento, (Mascara >> Segmento) & 1);
}

void TCLEDLabel::DesenhaSegmento(QPainter& Pintor, int Celula, int Segmento, bool Aceso) const {
    const QColor Cor = Aceso ? FOnColor : FOffColor;
    Pintor.setPen(QPen(Cor, 1));
    Pintor.setBrush(Cor);
    // The gap shifts the whole row once, sideways only; it is not added between cells.
    const int X = Celula * LarguraCelula + FBorderGap;
    QPolygon Poligono;
    for (const QPoint& p : Formas[std::size_t(Segmento)])
        Poligono << QPoint(X + p.x(), p.y());
    Pintor.drawPolygon(Poligono);
}
