#pragma once

#include "PaginaRelatorio.h"
#include "Relatorio.h"

// A sink that only counts the pages of a pass: the pass that tells a report its number of pages
// before it prints.
class TDestinoContagem : public IDestinoPaginas {
public:
    void Inicia(const QString&) override { FPaginas = 0; }
    void AdicionaPagina(TPaginaRelatorio&&) override { ++FPaginas; }
    int Paginas() const { return FPaginas; }

private:
    int FPaginas = 0;
};

// Prefixo followed by the number of pages of the report, as the counting pass found it ("de 3").
class TTotalPaginas : public TRotulo {
public:
    QString Prefixo;
    int Total = 0;
    void Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao& Contexto) override;
};
