#include "BarraProgresso.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cstdlib>

TBarraProgresso::TBarraProgresso(QWidget* Pai) : QProgressBar(Pai) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void TBarraProgresso::DefineFaixa(int Minimo, int Maximo) {
    setRange(Minimo, std::max(Minimo, Maximo));
    Muda(Minimo);
}

void TBarraProgresso::DefinePosicao(int Posicao) {
    const int Valor = std::clamp(Posicao, minimum(), maximum());
    const qint64 Passo = std::max<qint64>(1, (qint64(maximum()) - minimum()) / 200);
    if (std::abs(qint64(Valor) - value()) >= Passo || Valor == minimum() || Valor == maximum())
        Muda(Valor);
}

void TBarraProgresso::Muda(int Valor) {
    if (!FPinturaAdiada || Valor == value() || !isVisible()) {
        setValue(Valor);
        return;
    }
    // The bar's own setter repaints at once; with its updates off it only takes the value, and
    // turning them on again marks it for the next pass. The signal waits until then, so that
    // whoever follows it finds the bar as it paints.
    {
        const QSignalBlocker Silencio(this);
        setUpdatesEnabled(false);
        setValue(Valor);
        setUpdatesEnabled(true);
    }
    emit valueChanged(value());
}
