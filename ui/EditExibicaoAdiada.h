#pragma once

#include <QLineEdit>
#include <QString>

// A line edit the program fills while it pages through items. A text given to ExibeTexto is laid out
// when the edit is next painted, receives any event or is asked for its text, not once for every item
// passed between two paints: the line edit lays the text out and tells the input method and the
// accessibility about it on each setText, which costs more than reading the item.
//
// Whatever the user does reaches the edit as an event, so it always acts on the text shown. The
// program's own calls that read or change the text go through the functions below, which see the
// waiting text (the line edit's functions of the same names are not virtual: call them on this
// class). The modified mark and whether anything is selected are the line edit's own, cleared by
// ExibeTexto as setText clears them. A caller holding the edit as a plain QLineEdit reads the text of
// before; a modified mark it sets, or a selection of all of the text, is kept when the waiting text
// is laid out.
class TEditExibicaoAdiada : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // As setText, laid out later: not modified, nothing selected, the cursor at the end.
    void ExibeTexto(const QString& Texto);
    // Lays out the waiting text now.
    void AplicaTexto();
    bool TemTextoPendente() const { return FTemPendente; }

    QString text() const;
    QString displayText() const { return echoMode() == Normal ? text() : Aplicado().displayText(); }
    QString selectedText() const { return Aplicado().selectedText(); }
    int selectionStart() const { return Aplicado().selectionStart(); }
    int cursorPosition() const { return Aplicado().cursorPosition(); }

    void setText(const QString& Texto);
    void clear();
    void selectAll();
    void deselect();
    void setSelection(int Inicio, int Tamanho);
    void setCursorPosition(int Posicao);
    void insert(const QString& Texto);

protected:
    bool event(QEvent* Evento) override;

private:
    const QLineEdit& Aplicado() const;

    QString FPendente;
    bool FTemPendente = false;
};
