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

void TEditExibicaoAdiada::AplicaTexto(bool Pintando) {
    if (!FTemPendente)
        return;
    FTemPendente = false;
    // ExibeTexto cleared both: they were set since, through the line edit.
    const bool TudoSelecionado =
        hasSelectedText() && QLineEdit::selectedText().size() == QLineEdit::text().size();
    const bool Modificado = isModified();
    const bool SemPintura = Pintando && !testAttribute(Qt::WA_UpdatesDisabled);
    if (SemPintura)
        setAttribute(Qt::WA_UpdatesDisabled, true);
    QLineEdit::setText(std::exchange(FPendente, QString()));
    if (TudoSelecionado)
        QLineEdit::selectAll();
    if (Modificado)
        setModified(true);
    if (SemPintura)
        setAttribute(Qt::WA_UpdatesDisabled, false);
}

const QLineEdit& TEditExibicaoAdiada::Aplicado() const {
    const_cast<TEditExibicaoAdiada*>(this)->AplicaTexto(false);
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
    AplicaTexto(false);
    QLineEdit::selectAll();
}

void TEditExibicaoAdiada::deselect() {
    AplicaTexto(false);
    QLineEdit::deselect();
}

void TEditExibicaoAdiada::setSelection(int Inicio, int Tamanho) {
    AplicaTexto(false);
    QLineEdit::setSelection(Inicio, Tamanho);
}

void TEditExibicaoAdiada::setCursorPosition(int Posicao) {
    AplicaTexto(false);
    QLineEdit::setCursorPosition(Posicao);
}

void TEditExibicaoAdiada::insert(const QString& Texto) {
    AplicaTexto(false);
    QLineEdit::insert(Texto);
}

bool TEditExibicaoAdiada::event(QEvent* Evento) {
    AplicaTexto(Evento->type() == QEvent::Paint);
    return QLineEdit::event(Evento);
}
