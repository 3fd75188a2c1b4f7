#include "EventosPendentes.h"

#include <QCoreApplication>
#include <QElapsedTimer>

void ProcessaMensagensPendentes() {
    static QElapsedTimer Relogio;
    if (!QCoreApplication::instance())
        return;
    if (Relogio.isValid() && Relogio.elapsed() < 20)
        return;
    QCoreApplication::processEvents();
    Relogio.start();
}
