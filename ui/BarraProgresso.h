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
};
