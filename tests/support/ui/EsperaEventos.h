#pragma once

#include "Esperas.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Lets window events through until the condition holds; false when it never did within the
// ceiling of waits (a guard against a hang, not a measure of speed).
inline bool EsperaAte(const std::function<bool()>& Condicao) {
    QElapsedTimer Relogio;
    Relogio.start();
    while (!Condicao()) {
        if (Relogio.elapsed() > PrazoEsperaMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
