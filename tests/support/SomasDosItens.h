#pragma once

// What a recomputation would store for the sources of a declaration, summed by the database itself
// from the items stored, beside what the summaries hold: a summary kept up to date item by item must
// always equal these sums.

#include <QString>
#include <QStringList>

class TResumo;

namespace SomasDosItens {

// The count of items and the nine totals, in the order of the summary table (income, deductions,
// tax, both compensations, suspended income, deductions and tax, deposits), each as the summary page
// writes it: "1.234,56", the count without decimals.

// Of the items of source Fonte; of every source when Fonte is 0.
QStringList DosItens(const QString& Arquivo, int Fonte = 0);
// Of the source's stored summary row ("<vazio>" without one), followed by its flag: "corrente" or
// "não corrente".
QStringList DoResumoGravado(const QString& Arquivo, int Fonte);
// Of a summary in memory, followed by its flag as above.
QStringList DoResumo(const TResumo& Resumo);
// DosItens followed by "corrente": what a stored summary that needs no recomputation holds.
QStringList Corrente(const QString& Arquivo, int Fonte = 0);

} // namespace SomasDosItens
