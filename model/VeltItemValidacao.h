#pragma once

#include "Monetario.h"

#include <QString>

// What the item rules hold fixed: the limits of a month's values and the codes whose validity or
// admissions are set by law rather than by the code table. The rules themselves are operations of
// TVeltItem (VeltItem.h).

// Monthly limits, exact in ten-thousandths; a value draws its warning only above them.
inline constexpr qint64 LimiteRendimentoPessoaFisica = 100000 * TMonetario::Escala;    // 100.000,00
inline constexpr qint64 LimiteDeducaoPessoaFisica = 20000 * TMonetario::Escala;        // 20.000,00
inline constexpr qint64 LimiteImpostoPessoaFisica = 20000 * TMonetario::Escala;        // 20.000,00
inline constexpr qint64 LimiteRendimentoPessoaJuridica = 1000000 * TMonetario::Escala; // 1.000.000,00
inline constexpr qint64 LimiteImpostoPessoaJuridica = 100000 * TMonetario::Escala;     // 100.000,00
// Code 5706: a year's tax up to this amount need not be declared.
inline constexpr qint64 LimiteDispensa5706 = 10 * TMonetario::Escala; // 10,00

// The codes extinguished at the end of January 2002 ("8045" only for a person): 197 for "8045", 198
// for the others, when the month (1 to 13) lies after that date; 0 otherwise.
quint16 MensagemExtincao2002(const QString& Codigo, const QString& Ano, int Mes, bool PessoaFisica);
// The codes that came into force in 2003: 199 for the months of 2003 before 18 February, 200 before
// 12 March; 0 otherwise.
quint16 MensagemInicioVigencia2003(const QString& Codigo, const QString& Ano, int Mes);
// The codes under which a thirteenth salary may be paid in the year.
bool AdmiteDecimoTerceiro(const QString& Codigo, const QString& Ano);
// The codes under which the declarant may be its own beneficiary.
bool PermiteDeclaranteBeneficiario(const QString& Codigo);
