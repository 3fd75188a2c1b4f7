/*
 * A small pale-yellow popup without a frame shows read-only text above the other windows and
 * closes at a mouse press or a key that reaches it. The constructor builds the memo that fills it,
 * DefineLinhas replaces the text, and QtdeLinhas then tells how many rows that text takes once
 * wrapped.
 */
#include "FormNov.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

TFormN::TFormN(QWidget* Dono) : QWidget(Dono, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormN"));
    // It shows over the tips window without taking its focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing also deletes the popup, so it must be created with new, and a plain pointer to it is
    // no longer valid after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette Cores = palette();
    Cores.setColor(QPalette::Window, QColor(255, 255, 220));
    Cores.setColor(QPalette::Base, QColor(255, 255, 220));
    Cores.setColor(QPalette::Text, QColor(0, 0, 128));
    setPalette(Cores);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo1"));
    Memo->setReadOnly(true);
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setFocusPolicy(Qt::NoFocus);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setPalette(Cores);
    QFont Fonte(QStringLiteral("Arial"));
    Fonte.setPixelSize(AlturaFonte);
    Memo->setFont(Fonte);
    // The memo's viewport covers the popup and receives the presses first; without this filter a
    // click on the text would not reach mousePressEvent.
    Memo->viewport()->installEventFilter(this);
    Memo->setMinimumSize(0, 0);
    auto* Layout = new QVBoxLayout(this);
    // The popup's height is the one worked out from its lines, however small.
    Layout->setSizeConstraint(QLayout::SetNoConstraint);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Memo);
    resize(LarguraCliente, 40);
}

void TFormN::DefineLinhas(const QStringList& Linhas) {
    Memo->clear();
    Memo->setPlainText(Linhas.join(u'\n'));
}

int TFormN::QtdeLinhas() const {
    // Counted as the memo wraps them at the popup's width, as the user sees them.
    QTextDocument Documento;
    Documento.setDefaultFont(Memo->font());
    // The margin takes width from the text, so a different one here would wrap the lines at other
    // places than the memo does.
    Documento.setDocumentMargin(Memo->document()->documentMargin());
    Documento.setPlainText(Memo->toPlainText());
    Documento.setTextWidth(LarguraCliente);
    Documento.documentLayout(); // lays it out
    int Qtde = 0;
    for (QTextBlock b = Documento.begin(); b.isValid(); b = b.next())
        Qtde += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
    // An empty document still holds one block, which the loop counts as 1.
    return Memo->toPlainText().isEmpty() ? 0 : Qtde;
}

void TFormN::mousePressEvent(QMouseEvent*) {
    close();
}

void TFormN::keyPressEvent(QKeyEvent*) {
    close();
}

bool TFormN::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == Memo->viewport() && Evento->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QWidget::eventFilter(Objeto, Evento);
}
