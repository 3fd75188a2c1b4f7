/*
 * Adds two amounts and rounds the sum in integers alone, so no binary fraction can disturb a half.
 * The sign is set aside first and put back last, which makes halves round away from zero on both
 * sides.
 */
#include "Totalizacao.h"

#include <algorithm>
#include <limits>

namespace {

constexpr __int128 Potencia10(int Expoente) {
    __int128 Valor = 1;
    for (int i = 0; i < Expoente; ++i)
        Valor *= 10;
    return Valor;
}

int QtdeDigitos(__int128 Valor) {
    int Digitos = 0;
    while (Valor > 0) {
        Valor /= 10;
        ++Digitos;
    }
    return Digitos;
}

} // namespace

EErroTotalizacao::EErroTotalizacao() : std::runtime_error(Texto().toStdString()) {}

qint64 SomaArredondada(int Precisao, int Decimais, qint64 A, qint64 B) {
    constexpr int CasasDoValor = 4;
    const __int128 Soma = __int128(A) + B;
    const bool Negativo = Soma < 0;
    const __int128 Absoluto = Negativo ? -Soma : Soma;
    // A fixed-point text keeps Decimais places, and no more than Precisao digits in all.
    const int DigitosInteiros = QtdeDigitos(Absoluto / Potencia10(CasasDoValor));
    // Goes below 0 when the integer part has more digits than Precisao: 12345.6789 at precision 3
    // gives 3 - 5 = -2, so the sum is rounded to hundreds, 12300.
    const int Casas = std::min(std::clamp(Decimais, 0, 18), std::clamp(Precisao, 1, 18) - DigitosInteiros);
    __int128 Resultado = Absoluto;
    if (Casas < CasasDoValor) {
        const __int128 Divisor = Potencia10(CasasDoValor - Casas);
        Resultado = (Absoluto + Divisor / 2) / Divisor * Divisor;
    }
    if (Negativo)
        Resultado = -Resultado;
    if (Resultado > std::numeric_limits<qint64>::max() || Resultado < std::numeric_limits<qint64>::min())
        throw EErroTotalizacao();
    return qint64(Resultado);
}
