#pragma once

#include <QElapsedTimer>

#include <chrono>
#include <cstdint>

// What every long run on the UI thread reports to and reads from the window that started it.
//
// The gauge: the window binds it to its widgets; a null gauge is allowed wherever one is taken.
// The cancel request: the address of the window's flag, read between steps (null when the run
// cannot be cancelled), so the one form is `const bool*`.
class IProgresso {
public:
    virtual ~IProgresso() = default;
    virtual void DefineFaixa(int Minimo, int Maximo) = 0;
    virtual void DefinePosicao(int Posicao) = 0;
};

// Whether the flag the run was given has been set.
inline bool CancelamentoPedido(const bool* Cancelar) {
    return Cancelar && *Cancelar;
}

// Lets queued events through during a long run, so that the window repaints and its Cancel is
// seen, without spending the run on the event loop: at most once per interval, except that while
// the last pass found events waiting the next call passes again at once (a click is answered as
// soon as it comes). Runs call Bombeia as often as they like.
class TBombaEventos {
public:
    explicit TBombaEventos(std::chrono::nanoseconds Intervalo, bool SegueEventos = false)
        : Intervalo(Intervalo.count()), SegueEventos(SegueEventos) {}
    // The next call lets events through whatever the clock says.
    void Reinicia();
    void Bombeia();

private:
    QElapsedTimer Relogio;
    qint64 Intervalo;
    bool SegueEventos;
    bool EventosRecentes = false;
};

// The outside libraries (packing, transmission) report their percentage through a plain C function
// that carries no context. A window binds its gauge for the length of one call: while the binding
// lives, Informa moves that gauge and lets the window's events through once per interval, so that
// it repaints and its Cancel reaches the library. Bindings nest; outside any, Informa does nothing.
class TProgressoExterno {
public:
    // Todos: every percentage moves the gauge (a Cancel that waits for a step sees each one).
    // PorIntervalo: the gauge steps at most once per interval, and always to its ends, for runs of
    // many short calls where a repaint per percent would cost more than the work.
    enum class TPassos { Todos, PorIntervalo };

    explicit TProgressoExterno(IProgresso* Gauge, TPassos Passos = TPassos::Todos);
    ~TProgressoExterno();
    TProgressoExterno(const TProgressoExterno&) = delete;
    TProgressoExterno& operator=(const TProgressoExterno&) = delete;

    // The callback handed to the library: a percentage from 0 to 100.
    static void Informa(int32_t Percentual);
    // Lets events through on the binding's own clock, between the calls of a run of many: the
    // window then gets one pass per interval, not one from here and another from the callback.
    void Bombeia() { FBomba.Bombeia(); }

    // The one interval of the pumps of events during a library's call.
    static constexpr std::chrono::milliseconds Intervalo{20};

private:
    void Move(int Valor);

    IProgresso* FGauge;
    TPassos FPassos;
    TProgressoExterno* FAnterior;
    TBombaEventos FBomba{Intervalo};
    QElapsedTimer FUltimoPasso;
    int FValor = -1;
};
