/*
 * Cuts by counting back from the end, so inner separators stay: "C:\a\/" gives "C:\a".
 */
#include "RetiraBarraFinal.h"

QString RetiraBarraFinal(const QString& Pasta) {
    qsizetype Tamanho = Pasta.size();
    while (Tamanho > 0 && (Pasta[Tamanho - 1] == u'\\' || Pasta[Tamanho - 1] == u'/'))
        --Tamanho;
    return Pasta.left(Tamanho);
}
