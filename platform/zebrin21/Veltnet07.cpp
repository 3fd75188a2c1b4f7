/*
 * Keeps one callback pointer for the whole process, null until set; setting replaces it.
 */
#include "veltnet07.h"

namespace {
TGaugeTransmissao GaugeAtual = nullptr;
}

void SetaGaugeTransmissao(TGaugeTransmissao Gauge) {
    GaugeAtual = Gauge;
}

TGaugeTransmissao ObtemGaugeTransmissao(void) {
    return GaugeAtual;
}
