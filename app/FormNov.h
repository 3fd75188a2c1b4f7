#pragma once

#include <QWidget>

class QPlainTextEdit;

// The popup of a tip: a borderless light-yellow window with the topic's text. A click or a key
// closes it.
class TFormN : public QWidget {
public:
    static constexpr int LarguraCliente = 447;
    static constexpr int AlturaFonte = 12;

    explicit TFormN(QWidget* Dono = nullptr);

    // The text, one paragraph a line.
    void DefineLinhas(const QStringList& Linhas);
    // The lines the text takes at the popup's width.
    int QtdeLinhas() const;

    QPlainTextEdit* Memo;

protected:
    void mousePressEvent(QMouseEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
};
