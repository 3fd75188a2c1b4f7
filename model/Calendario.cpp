/*
 * Turns month numbers into names through one bounds-checked lookup shared by both tables, and year
 * texts into numbers.
 */
#include "Calendario.h"

namespace {

QString NomeMes(const std::array<QStringView, 14>& Tabela, int Mes) {
    if (Mes < 1 || Mes > 13)
        return {};
    return Tabela[Mes].toString();
}

} // namespace

QString NomeMesAbreviado(int Mes) {
    return NomeMes(MesesAbreviados, Mes);
}
QString NomeMesPorExtenso(int Mes) {
    return NomeMes(MesesPorExtenso, Mes);
}

int NumeroAno(QStringView Ano) {
    return Ano.trimmed().toInt();
}
