#pragma once

#include <QElapsedTimer>

#include <chrono>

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
