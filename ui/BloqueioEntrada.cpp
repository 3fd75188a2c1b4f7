/*
 * Holds back a window's user input with an event filter on the application object, which sees
 * events before their receivers do. Each blocking stays on one shared list from construction to
 * destruction, and Bloqueada searches that list. Blockings of the same window may therefore
 * overlap: it stays held until the last of them ends.
 */
#include "BloqueioEntrada.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

std::vector<const TBloqueioEntrada*>& Ativos() {
    static std::vector<const TBloqueioEntrada*> Lista;
    return Lista;
}

bool EhEntrada(QEvent::Type Tipo) {
    switch (Tipo) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

// A child widget stands for its top-level window; a null one gives a blocking that is listed but
// holds nothing.
TBloqueioEntrada::TBloqueioEntrada(QWidget* Janela) : FJanela(Janela ? Janela->window() : nullptr) {
    Ativos().push_back(this);
    qApp->installEventFilter(this);
}

TBloqueioEntrada::~TBloqueioEntrada() {
    qApp->removeEventFilter(this);
    std::erase(Ativos(), this);
}

bool TBloqueioEntrada::Bloqueada(const QWidget* Janela) {
    if (!Janela)
        return false;
    return std::ranges::any_of(Ativos(), [Janela](const TBloqueioEntrada* b) {
        return b->FJanela && b->FJanela == Janela->window();
    });
}

bool TBloqueioEntrada::eventFilter(QObject* Objeto, QEvent* Evento) {
    // FJanela turns null by itself if the window dies first, and events then pass.
    if (!FJanela || !EhEntrada(Evento->type()))
        return false;
    // The window's actions answer their shortcuts themselves.
    if (auto* Acao = qobject_cast<QAction*>(Objeto))
        return Acao->parent() == FJanela;
    auto* Controle = qobject_cast<QWidget*>(Objeto);
    return Controle && Controle->window() == FJanela;
}
