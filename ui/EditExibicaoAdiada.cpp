#include "EditExibicaoAdiada.h"

#include <QAccessible>
#include <QEvent>

#include <utility>

void TEditExibicaoAdiada::ExibeTexto(const QString& Texto) {
    // A screen reader asks the line edit itself; a mask or a validator may change what it holds.
    if (QAccessible::isActive() || !inputMask().isEmpty() || validator()) {
        setText(Texto);
        return;
    }
    // What setText leaves of the text of before.
    if (hasSelectedText())
        QLineEdit::deselect();
    setModified(false);
    FPendente = Texto.left(maxLength());
    // Asked once: the edit is not painted while a text waits.
    if (!std::exchange(FTemPendente, true))
        update();
}

void TEditExibicaoAdiada::AplicaTexto() {
    if (!FTemPendente)
        return;
    FTemPendente = false;
    // ExibeTexto cleared both: they were set since, through the line edit.
    const bool TudoSelecionado =
        hasSelectedText() && QLineEdit::selectedText().size() == QLineEdit::text().size();
    const bool Modificado = isModified();
    QLineEdit::setText(std::exchange(FPendente, QString()));
    if (TudoSelecionado)
        QLineEdit::selectAll();
    if (Modificado)
        setModified(true);
}

const QLineEdit& TEditExibicaoAdiada::Aplicado() const {
    const_cast<TEditExibicaoAdiada*>(this)->AplicaTexto();
    return *this;
}

QString TEditExibicaoAdiada::text() const {
    return FTemPendente ? FPendente : QLineEdit::text();
}

void TEditExibicaoAdiada::setText(const QString& Texto) {
    FTemPendente = false;
    FPendente.clear();
    QLineEdit::setText(Texto);
}

void TEditExibicaoAdiada::clear() {
    FTemPendente = false;
    FPendente.clear();
    QLineEdit::clear();
}

void TEditExibicaoAdiada::selectAll() {
    AplicaTexto();
    QLineEdit::selectAll();
}

void TEditExibicaoAdiada::deselect() {
    AplicaTexto();
    QLineEdit::deselect();
}

void TEditExibicaoAdiada::setSelection(int Inicio, int Tamanho) {
    AplicaTexto();
    QLineEdit::setSelection(Inicio, Tamanho);
}

void TEditExibicaoAdiada::setCursorPosition(int Posicao) {
    AplicaTexto();
    QLineEdit::setCursorPosition(Posicao);
}

void TEditExibicaoAdiada::insert(const QString& Texto) {
    AplicaTexto();
    QLineEdit::insert(Texto);
}

bool TEditExibicaoAdiada::event(QEvent* Evento) {
    // Laid out in its paint, the text asks for one paint more, which finds nothing waiting.
    AplicaTexto();
    return QLineEdit::event(Evento);
}
