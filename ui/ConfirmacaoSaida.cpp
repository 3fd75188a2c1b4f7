#include "ConfirmacaoSaida.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Sees mouse presses before the widget under the mouse takes the focus.
class TFiltroClique : public QObject {
public:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() != QEvent::MouseButtonPress && Evento->type() != QEvent::MouseButtonDblClick)
            return false;
        // A press from the window system reaches the window first: the application gives the focus
        // to the widget under the mouse before any filter of that widget sees the press.
        auto* Alvo = qobject_cast<QWidget*>(Objeto);
        if (auto* Janela = qobject_cast<QWindow*>(Objeto)) {
            for (QWidget* Topo : QApplication::topLevelWidgets()) {
                if (Topo->windowHandle() == Janela) {
                    const QPoint Ponto = static_cast<QMouseEvent*>(Evento)->position().toPoint();
                    Alvo = Topo->childAt(Ponto);
                    if (!Alvo)
                        Alvo = Topo;
                    break;
                }
            }
        }
        QWidget* Focado = QApplication::focusWidget();
        if (!Alvo || !Focado || Emitindo || Alvo->window() != Focado->window())
            return false;
        // The field itself, its own children (a grid's cell editor) and presses inside it stay.
        QWidget* Campo = Focado;
        IControleConfirmavel* Controle = nullptr;
        for (QWidget* W = Focado; W; W = W->parentWidget()) {
            if ((Controle = dynamic_cast<IControleConfirmavel*>(W))) {
                Campo = W;
                break;
            }
        }
        if (!Controle || Alvo == Campo || Campo->isAncestorOf(Alvo))
            return false;
        QWidget* Recebe = Alvo;
        while (Recebe && !(Recebe->focusPolicy() & Qt::ClickFocus))
            Recebe = Recebe->isWindow() ? nullptr : Recebe->parentWidget();
        if (!Recebe || Recebe == Campo || Campo->isAncestorOf(Recebe))
            return false;
        Emitindo = true;
        Destino = Recebe;
        const bool Aceito = Controle->ConfirmaSaida(Recebe);
        Destino = nullptr;
        Emitindo = false;
        return !Aceito;
    }

    bool Emitindo = false;
    QPointer<QWidget> Destino;
};

TFiltroClique* FiltroClique = nullptr;

} // namespace

void InstalaConfirmacaoPorClique() {
    if (FiltroClique)
        return;
    FiltroClique = new TFiltroClique;
    qApp->installEventFilter(FiltroClique);
}

bool ConfirmacaoPorCliqueInstalada() {
    return FiltroClique != nullptr;
}

QWidget* DestinoFocoAtual() {
    if (FiltroClique && FiltroClique->Destino)
        return FiltroClique->Destino;
    return QApplication::focusWidget();
}

bool RetornoDeJanela(const QFocusEvent& Evento) {
    return Evento.reason() == Qt::ActiveWindowFocusReason || Evento.reason() == Qt::PopupFocusReason ||
           Evento.reason() == Qt::MenuBarFocusReason;
}
