#include "Progresso.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

void TBombaEventos::Reinicia() {
    Relogio.invalidate();
    EventosRecentes = SegueEventos;
}

void TBombaEventos::Bombeia() {
    if (!QCoreApplication::instance())
        return;
    if (!(SegueEventos && EventosRecentes) && Relogio.isValid() && Relogio.nsecsElapsed() < Intervalo)
        return;
    QAbstractEventDispatcher* Despachante = QAbstractEventDispatcher::instance();
    EventosRecentes = Despachante && Despachante->processEvents(QEventLoop::AllEvents);
    Relogio.start();
}
