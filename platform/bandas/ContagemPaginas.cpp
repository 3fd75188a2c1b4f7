/*
 * Prints the page total as a label, its text first passing through ValorImpresso.
 */
#include "ContagemPaginas.h"

void TTotalPaginas::Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao&) {
    GeraTexto(Pagina, Geometria.translated(Origem), ValorImpresso(Prefixo + QString::number(Total)),
              Alinhamento);
}
