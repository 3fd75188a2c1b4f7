/*
 * Stores the text and marks it changed, even when equal.
 */
#include "Processo.h"

void TTextoJudicial::SetTexto(const QString& Texto) {
    FTexto = Texto;
    Alterado = true;
}
