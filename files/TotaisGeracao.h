#pragma once

#include "RendimentosTributaveis.h"

#include <QString>

#include <array>

// The nine money totals of one generation run, in ten-thousandths (always whole cents: each value is
// added as it was written in its field). The receipt work file and the header read them.
struct TTotaisGeracao {
    qint64 CompensacaoAnoCalendario = 0;
    qint64 CompensacaoAnosAnteriores = 0;
    qint64 Rendimento = 0;
    qint64 Deducao = 0;
    qint64 Imposto = 0;
    qint64 RendimentoSuspenso = 0;
    qint64 DeducaoSuspensa = 0;
    qint64 ImpostoSuspenso = 0;
    qint64 Depositos = 0;

    void Zera() { *this = TTotaisGeracao(); }
    // What the header carries as the run's total: tax withheld, both compensations, suspended tax
    // and deposits.
    qint64 TotalCabecalho() const;
};

// The sums of one code group: for each month the first, second and third column of the lines written,
// in ten-thousandths. Set to zero at the start of each group.
struct TSomasGrupo {
    std::array<std::array<qint64, QtdeMeses>, 3> Coluna{};

    void Zera() { *this = TSomasGrupo(); }
};

// A money value of the receipt work file: two decimals after a comma, no thousands separator, and "0"
// for zero ("3500,50", "0,05"). The receipt reads them back with the same rule.
QString TextoValorRecibo(qint64 Valor);
