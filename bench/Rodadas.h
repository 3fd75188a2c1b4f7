#pragma once

#include "Mediana.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// "0.91 (0.88–0.93)": the median of the figures and their lowest and highest, each with the
// format's digits.
inline std::string TextoMediana(const std::vector<double>& Valores, const char* Formato = "%.2f") {
    if (Valores.empty())
        return "-";
    const auto [Menor, Maior] = std::minmax_element(Valores.begin(), Valores.end());
    const std::string Modelo = std::string(Formato) + " (" + Formato + "–" + Formato + ")";
    char Linha[128];
    std::snprintf(Linha, sizeof Linha, Modelo.c_str(), Mediana(Valores), *Menor, *Maior);
    return Linha;
}

// The figures of one side of a comparison over its rounds, the sides taking turns (A, B, B, A…):
// the median is the figure, the lowest and the highest its spread, so that one run says how far a
// busy machine moved it.
class TRodadas {
public:
    void Acrescenta(double Valor) { FValores.push_back(Valor); }
    double Mediana() const { return ::Mediana(FValores); }
    double Minimo() const {
        return FValores.empty() ? 0 : *std::min_element(FValores.begin(), FValores.end());
    }
    double Maximo() const {
        return FValores.empty() ? 0 : *std::max_element(FValores.begin(), FValores.end());
    }
    int Quantidade() const { return int(FValores.size()); }

    // The median and its spread, as printed.
    std::string Texto(const char* Formato = "%.2f") const { return TextoMediana(FValores, Formato); }

private:
    std::vector<double> FValores;
};

// The processor time of the whole process, in seconds: beside the wall clock it tells the work of
// a side from its waits for a disk that other programs keep busy.
inline double SegundosProcessador() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
