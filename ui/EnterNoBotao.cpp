/*
 * Turns a plain Enter that nothing has accepted into an animated click of the focused button.
 */
#include "EnterNoBotao.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

void EnterNoBotao(QObject* Receptor, const QKeyEvent& Tecla) {
    const bool Enter = Tecla.key() == Qt::Key_Return || Tecla.key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is masked out; a held key's repeats
    // would click over and over.
    if (!Enter || Tecla.isAccepted() || Tecla.isAutoRepeat() ||
        (Tecla.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return;
    QAbstractButton* Botao = qobject_cast<QPushButton*>(Receptor);
    if (!Botao)
        Botao = qobject_cast<QToolButton*>(Receptor);
    if (Botao && Botao->hasFocus() && Botao->isEnabled() && !qobject_cast<QDialog*>(Botao->window()))
        Botao->animateClick();
}
