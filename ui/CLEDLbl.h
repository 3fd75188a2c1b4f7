#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A seven-segment display painted by the program: the text is read from its last character, one
// 16-pixel cell per digit from cell 12 leftwards; a comma, a point or a minus sign sits in the cell
// of the digit to its left. Blanks are skipped.
class TCLEDLabel : public QWidget {
public:
    static constexpr int LarguraCelula = 16;
    static constexpr int UltimaCelula = 12;

    explicit TCLEDLabel(QWidget* Dono = nullptr);

    int BorderGap() const { return FBorderGap; }
    void SetBorderGap(int Valor);
    QColor OnColor() const { return FOnColor; }
    void SetOnColor(const QColor& Valor);
    QColor BackGroundColor() const { return FBackGroundColor; }
    void SetBackGroundColor(const QColor& Valor);
    QColor OffColor() const { return FOffColor; }
    void SetOffColor(const QColor& Valor);
    QString Text() const { return FText; }
    void SetText(const QString& Valor);
    // The same text under its second name.
    QString Caption() const { return FText; }
    void SetCaption(const QString& Valor) { SetText(Valor); }

    bool EmErro() const { return FEmErro; }
    // Shows the word Erro in place of the text; clearing the flag shows at the next repaint.
    void MostraErro(bool Valor);

    // The segments of a digit, bit 0 = a ... bit 6 = g; 0 for anything else.
    static quint8 MascaraDigito(QChar Digito);

    QSize sizeHint() const override { return QSize(15, 34); }

protected:
    void paintEvent(QPaintEvent* Evento) override;

private:
    void DesenhaErro(class QPainter& Pintor) const;
    void DesenhaTexto(class QPainter& Pintor) const;
    void DesenhaDigito(class QPainter& Pintor, int Celula, quint8 Mascara) const;
    void DesenhaSegmento(class QPainter& Pintor, int Celula, int Segmento, bool Aceso) const;

    int FBorderGap = 1;
    QColor FOnColor = Qt::black;
    QColor FBackGroundColor;
    QColor FOffColor;
    QString FText = QStringLiteral("8");
    bool FEmErro = false;
};
