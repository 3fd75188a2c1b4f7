#pragma once

#include <QDeadlineTimer>
#include <QProcess>

#include <chrono>

// The ceiling of every wait of the tests for a helper process, a window or a signal. Each wait ends
// with what it waits for, so the ceiling costs nothing on time; it is only there so that a real hang
// fails instead of blocking the run, and it is long enough that a loaded machine never reaches it.
inline constexpr std::chrono::minutes PrazoEspera{5};
inline constexpr int PrazoEsperaMs = int(std::chrono::milliseconds(PrazoEspera).count());

// The helper process has started, has ended.
inline bool EsperaInicio(QProcess& Processo) {
    return Processo.waitForStarted(PrazoEsperaMs);
}
inline bool EsperaFim(QProcess& Processo) {
    return Processo.waitForFinished(PrazoEsperaMs);
}

// A whole line of the helper's output can be read; false when the helper ended first.
inline bool EsperaLinha(QProcess& Processo) {
    const QDeadlineTimer Prazo(PrazoEspera);
    while (!Processo.canReadLine()) {
        if (Prazo.hasExpired() || !Processo.waitForReadyRead(int(Prazo.remainingTime())))
            return false;
    }
    return true;
}
