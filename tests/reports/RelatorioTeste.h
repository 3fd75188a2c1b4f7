#pragma once

// Reports for the tests of the preview and of the report run, and the means to act on a modal
// preview from inside its loop.

#include "AplicacaoTeste.h"
#include "EsperaEventos.h"
#include "ImpressoraPdfTeste.h"
#include "PaginaRelatorio.h"
#include "Preview.h"
#include "Relatorio.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>

// A report of Linhas rows, 48 to a page, "LINHA n" on each and "Página n" at the bottom; its start
// attaches the preview, as every report's does.
struct TRelatorioLinhas {
    TRelatorio Relatorio;
    int Preparacoes = 0;
    TBanda& Detalhe = Relatorio.Banda(TTipoBanda::Detalhe, 20);
    TBanda& Rodape = Relatorio.Banda(TTipoBanda::RodapePagina, 30);

    explicit TRelatorioLinhas(int Linhas) {
        AplicacaoTeste();
        Relatorio.Titulo = QStringLiteral("Relatório de Teste");
        Relatorio.Banda(TTipoBanda::CabecalhoPagina, 50);
        Detalhe.Adiciona<TRotulo>({0, 0, 300, 20}).AoImprimir = [this](QString& Valor) {
            Valor = QStringLiteral("LINHA %1").arg(Relatorio.LinhaAtual());
        };
        Rodape.Adiciona<TNumeroPagina>({0, 0, 300, 20}).Prefixo = QStringLiteral("Página ");
        Relatorio.DefineFonteLinhas(Linhas);
        Relatorio.AntesImprimir = [this] {
            ++Preparacoes;
            ConectaVisualizacao();
        };
    }
};

// The texts of a recorded page, in order, joined by blanks.
inline QString TextoGravado(const TDestinoGravacao& Destino, int Pagina) {
    QStringList Lista;
    for (const TComandoPagina* c : Destino.Textos(Pagina))
        Lista << c->Valor;
    return Lista.join(u' ');
}

// The texts of a stored page.
inline QStringList TextosPagina(const TArmazemPaginas& Armazem, int Pagina) {
    QStringList Lista;
    for (const TComandoPagina& c : Armazem.Pagina(Pagina).Comandos) {
        if (c.Tipo == TComandoPagina::Texto)
            Lista << c.Valor;
    }
    return Lista;
}
