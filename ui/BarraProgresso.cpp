#include "BarraProgresso.h"

TBarraProgresso::TBarraProgresso(QWidget* Pai) : QProgressBar(Pai) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void TBarraProgresso::DefineFaixa(int Minimo, int Maximo) {
    setRange(Minimo, Maximo);
}

void TBarraProgresso::DefinePosicao(int Posicao) {
    setValue(Posicao);
}
