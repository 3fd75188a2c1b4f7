#include "BarraProgresso.h"

#include <algorithm>
#include <cstdlib>

TBarraProgresso::TBarraProgresso(QWidget* Pai) : QProgressBar(Pai) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void TBarraProgresso::DefineFaixa(int Minimo, int Maximo) {
    setRange(Minimo, std::max(Minimo, Maximo));
    setValue(Minimo);
}

void TBarraProgresso::DefinePosicao(int Posicao) {
    const int Valor = std::clamp(Posicao, minimum(), maximum());
    const qint64 Passo = std::max<qint64>(1, (qint64(maximum()) - minimum()) / 200);
    if (std::abs(qint64(Valor) - value()) >= Passo || Valor == minimum() || Valor == maximum())
        setValue(Valor);
}
