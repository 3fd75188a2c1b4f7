#pragma once

#include <QString>

// Runs this test program again with only the test Auxiliar (a helper that stops itself at a point
// and prints "parado"), the environment variable Variavel set to Valor, and kills it once it has
// stopped: what a power cut or a kill -9 leaves at that point. True when it stopped; false when
// it said "fim" instead (a helper that ran out of points to stop at).
bool MataOutroProcessoAoParar(const char* Variavel, const QString& Valor, const char* Auxiliar);

// In the helper: says "parado" to the test that started it and waits, without returning, to be
// killed (the test closing the input ends the helper too).
[[noreturn]] void ParaEEsperaOFim();

// In the helper: says "fim" (there was no such point) and ends.
[[noreturn]] void AvisaFimSemParada();
