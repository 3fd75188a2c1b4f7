// The rules of the withholding code that an item must obey. Until they are written every code passes.
#include "VeltItem.h"

quint16 TVeltItem::ValidaCodigoRetencao(TVeltItem&) {
    return 0;
}

quint16 TVeltItem::ValidaBeneficiarioCodigo() {
    return 0;
}
