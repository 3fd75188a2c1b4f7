#include "EnterNoBotao.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

class TFiltroEnterNoBotao : public QObject {
protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() != QEvent::KeyPress || !Objeto->isWidgetType())
            return false;
        const auto* Tecla = static_cast<QKeyEvent*>(Evento);
        const bool Enter = Tecla->key() == Qt::Key_Return || Tecla->key() == Qt::Key_Enter;
        if (!Enter || (Tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* Botao = qobject_cast<QAbstractButton*>(static_cast<QWidget*>(Objeto));
        if (!Botao || !(qobject_cast<QPushButton*>(Botao) || qobject_cast<QToolButton*>(Botao)) ||
            !Botao->hasFocus() || !Botao->isEnabled() || qobject_cast<QDialog*>(Botao->window()))
            return false;
        if (!Tecla->isAutoRepeat())
            Botao->animateClick();
        return true;
    }
};

TFiltroEnterNoBotao* Filtro = nullptr;

} // namespace

void InstalaEnterNoBotao() {
    if (Filtro)
        return;
    Filtro = new TFiltroEnterNoBotao;
    qApp->installEventFilter(Filtro);
}
