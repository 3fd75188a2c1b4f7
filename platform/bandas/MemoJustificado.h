#pragma once

#include "Relatorio.h"

// A memo whose lines fill its width: the blanks of each line but the last of a paragraph are
// widened alike, so runs of blanks in the text stay wider than single ones.
class TMemoJustificado : public TMemo {
public:
    void Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao& Contexto) override;
};
