#pragma once

#include <QString>

// Runs this test program again with only the test Auxiliar (a helper that stops itself at a point
// and prints "parado"), the environment variable Variavel set to Valor, and kills it once it has
// stopped: what a power cut or a kill -9 leaves at that point.
void MataOutroProcessoAoParar(const char* Variavel, const QString& Valor, const char* Auxiliar);
