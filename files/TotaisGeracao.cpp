/*
 * Adds the five parts of the header total one by one through SomaArredondada, and turns amounts
 * into receipt text, shortening "0,00" to "0".
 */
#include "TotaisGeracao.h"

#include "Monetario.h"
#include "Util.h"

qint64 TTotaisGeracao::TotalCabecalho() const {
    qint64 Total = 0;
    for (qint64 Parcela :
         {Imposto, CompensacaoAnoCalendario, CompensacaoAnosAnteriores, ImpostoSuspenso, Depositos})
        Total = SomaArredondada(18, 2, Total, Parcela);
    return Total;
}

QString TextoValorRecibo(qint64 Valor) {
    const QString Texto = TMonetario::FormataValor(Valor, 2, false);
    return Texto == u"0,00" ? QStringLiteral("0") : Texto;
}
