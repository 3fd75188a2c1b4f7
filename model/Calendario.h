#pragma once

#include <QString>
#include <QStringView>

#include <array>

// Month names by month 1 to 12, and 13 for the thirteenth salary (index 0 unused).
inline constexpr std::array<QStringView, 14> MesesAbreviados = {u"",    u"Jan", u"Fev", u"Mar", u"Abr",
                                                                u"Mai", u"Jun", u"Jul", u"Ago", u"Set",
                                                                u"Out", u"Nov", u"Dez", u"13º"};
inline constexpr std::array<QStringView, 14> MesesPorExtenso = {
    u"",      u"Janeiro", u"Fevereiro", u"Março",   u"Abril",    u"Maio",     u"Junho",
    u"Julho", u"Agosto",  u"Setembro",  u"Outubro", u"Novembro", u"Dezembro", u"13º"};
// Empty outside 1 to 13.
QString NomeMesAbreviado(int Mes);
QString NomeMesPorExtenso(int Mes);

// A year held as text ("2005") as a number, so that years compare as numbers; 0 for an empty or
// foreign text.
int NumeroAno(QStringView Ano);
