#pragma once

#include "Progresso.h"

#include <QProgressBar>

// A gauge that long runs feed through the one progress interface. The bar repaints at once
// whenever it moves, between the run's passes of events; a run of many lines moves it only by a
// step that shows (a two-hundredth of its range), and to its ends.
class TBarraProgresso : public QProgressBar, public IProgresso {
public:
    explicit TBarraProgresso(QWidget* Pai = nullptr);

    // The range, the bar back at its start.
    void DefineFaixa(int Minimo, int Maximo) override;
    void DefinePosicao(int Posicao) override;

    // With a deferred paint the bar's moves are painted by the window's next pass of events, not
    // at once: for a run of many short calls that passes events at its interval anyway, where a
    // repaint at once (which paints everything the window has waiting) at each call's start and end
    // would cost more than the calls. Whoever follows valueChanged sees each move as before.
    void DefinePinturaAdiada(bool Adiada) { FPinturaAdiada = Adiada; }

private:
    void Muda(int Valor);

    bool FPinturaAdiada = false;
};
