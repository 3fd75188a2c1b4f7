/*
 * Keeps the window responsive while a long run holds the UI thread. A library's percentage enters
 * through Informa, reaches the binding constructed last, moves its gauge if a step is due and then
 * pumps events. Bindings chain through FAnterior, so they must be destroyed in the reverse order
 * of their construction.
 */
#include "Progresso.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <algorithm>

void TBombaEventos::Reinicia() {
    Relogio.invalidate();
    EventosRecentes = SegueEventos;
}

void TBombaEventos::Bombeia() {
    if (!QCoreApplication::instance())
        return;
    // An invalid clock, as before the first pass or after Reinicia, waives the interval.
    if (!(SegueEventos && EventosRecentes) && Relogio.isValid() && Relogio.nsecsElapsed() < Intervalo)
        return;
    QAbstractEventDispatcher* Despachante = QAbstractEventDispatcher::instance();
    EventosRecentes = Despachante && Despachante->processEvents(QEventLoop::AllEvents);
    // Started after the pass, so the time spent handling events does not count towards the
    // interval.
    Relogio.start();
}

namespace {

// The binding the libraries' callback reaches now.
TProgressoExterno* Vinculado = nullptr;

} // namespace

TProgressoExterno::TProgressoExterno(IProgresso* Gauge, TPassos Passos)
    : FGauge(Gauge), FPassos(Passos), FAnterior(Vinculado) {
    Vinculado = this;
}

TProgressoExterno::~TProgressoExterno() {
    Vinculado = FAnterior;
}

void TProgressoExterno::Informa(int32_t Percentual) {
    if (Vinculado)
        Vinculado->Move(std::clamp(int(Percentual), 0, 100));
}

void TProgressoExterno::Move(int Valor) {
    // The ends 0 and 100 skip the wait, but a repeated value is still dropped below.
    const bool Passo = FPassos == TPassos::Todos || Valor == 0 || Valor == 100 || !FUltimoPasso.isValid() ||
                       FUltimoPasso.elapsed() >= Intervalo.count();
    if (Valor != FValor && Passo) {
        FValor = Valor;
        FUltimoPasso.start();
        if (FGauge)
            FGauge->DefinePosicao(Valor);
    }
    FBomba.Bombeia();
}
