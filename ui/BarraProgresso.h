#pragma once

#include "Progresso.h"

#include <QProgressBar>

// A gauge that long runs feed through the one progress interface.
class TBarraProgresso : public QProgressBar, public IProgresso {
public:
    explicit TBarraProgresso(QWidget* Pai = nullptr);

    void DefineFaixa(int Minimo, int Maximo) override;
    // The bar repaints itself at once whenever what it shows moves, between the run's passes of
    // events.
    void DefinePosicao(int Posicao) override;
};
