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
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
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

// Runs Acao inside the preview's loop once its pages are prepared; Acao closes the window or not.
inline void ComPreview(TRelatorio& Relatorio, const std::function<void(TFoPreview&)>& Acao) {
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(EsperaAte([] {
            return FoPreview && FoPreview->Print->isEnabled() && !FoPreview->Relatorio->Preparando();
        }));
        Acao(*FoPreview);
        if (FoPreview)
            FoPreview->ToolButton2->click();
    });
    ExibeVisualizacao(Relatorio);
}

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

// The stretch a recorded text takes across its line, as the reference device measures it.
// Trailing blanks of a left-aligned text are not ink: they do not count.
inline std::pair<qreal, qreal> ExtensaoTexto(const TComandoPagina& c) {
    const QFontMetricsF Metrica = MetricaReferencia(c.Fonte);
    const qreal w = Metrica.horizontalAdvance(c.Valor);
    if (c.Alinhamento & Qt::AlignRight)
        return {c.Area.right() - w, c.Area.right()};
    if (c.Alinhamento & Qt::AlignHCenter)
        return {c.Area.center().x() - w / 2, c.Area.center().x() + w / 2};
    QString Tinta = c.Valor;
    while (Tinta.endsWith(u' '))
        Tinta.chop(1);
    return {c.Area.left(), c.Area.left() + Metrica.horizontalAdvance(Tinta)};
}

// What a reader of a recorded page stumbles on: a text closer than a blank to the next one on its
// line, or a text past the right margin (Margem design units from the page's edge); empty when the
// page reads cleanly.
inline QStringList TextosColados(const TDestinoGravacao& Destino, int Pagina, qreal Margem) {
    QStringList Falhas;
    const auto Textos = Destino.Textos(Pagina);
    const qreal Direita = Destino.Paginas.at(std::size_t(Pagina - 1)).Tamanho.width() - Margem;
    for (const TComandoPagina* a : Textos) {
        if (a->Valor.trimmed().isEmpty())
            continue;
        const auto [InicioA, FimA] = ExtensaoTexto(*a);
        if (FimA > Direita + 0.5)
            Falhas << QStringLiteral("past the margin: ") + a->Valor;
        for (const TComandoPagina* b : Textos) {
            if (b == a || b->Valor.trimmed().isEmpty())
                continue;
            const qreal Comum =
                std::min(a->Area.bottom(), b->Area.bottom()) - std::max(a->Area.top(), b->Area.top());
            if (Comum < std::min(a->Area.height(), b->Area.height()) / 2)
                continue;
            const auto [InicioB, FimB] = ExtensaoTexto(*b);
            const qreal Branco = MetricaReferencia(a->Fonte).horizontalAdvance(u' ') * 0.8;
            if (InicioB >= InicioA && InicioB < FimA + Branco)
                Falhas << a->Valor + QStringLiteral(" | ") + b->Valor;
        }
    }
    return Falhas;
}

// What a reader misses of the file the page header of an import error report names after
// "Arquivo: ": the whole path in the texts above the header's rule (it may take several lines, each
// within the margin), the file's name whole at the end of one of them, and no text of the header
// crossing the rule; empty when the file can be found from the page.
inline QStringList ArquivoNaoLegivel(const TDestinoGravacao& Destino, int Pagina, const QString& Caminho,
                                     qreal Margem) {
    QStringList Falhas;
    const TPaginaRelatorio& Folha = Destino.Paginas.at(std::size_t(Pagina - 1));
    const auto Regua = std::find_if(Folha.Comandos.begin(), Folha.Comandos.end(),
                                    [](const TComandoPagina& c) { return c.Tipo == TComandoPagina::Linha; });
    if (Regua == Folha.Comandos.end())
        return {QStringLiteral("no rule under the header")};
    const qreal Y = Regua->Area.top();
    const QString Nome = Caminho.mid(Caminho.lastIndexOf(u'/') + 1);
    QString Acima;
    bool NomeInteiro = false;
    for (const TComandoPagina* c : Destino.Textos(Pagina)) {
        if (c->Area.top() >= Y)
            continue;
        Acima += c->Valor;
        NomeInteiro = NomeInteiro || c->Valor.endsWith(Nome);
        if (c->Area.bottom() > Y + 0.5)
            Falhas << QStringLiteral("crosses the rule: ") + c->Valor;
    }
    if (!Acima.contains(QStringLiteral("Arquivo: ") + Caminho))
        Falhas << QStringLiteral("path not whole: ") + Acima;
    if (!NomeInteiro)
        Falhas << QStringLiteral("name split: ") + Nome;
    Falhas << TextosColados(Destino, Pagina, Margem);
    return Falhas;
}

// Whether the text of a PDF (as PaginasPdf::Texto reads it) shows "Arquivo: " and the path, which
// may wrap onto further lines at its folders: the file's name whole on one line, the whole path once
// the line breaks are read through. Empty when it does, else what is missing.
inline QString ArquivoForaDoTexto(const QString& Texto, const QString& Caminho) {
    const QString Nome = Caminho.mid(Caminho.lastIndexOf(u'/') + 1);
    const auto SemBrancos = [](QString t) {
        t.remove(QRegularExpression(QStringLiteral("\\s")));
        return t;
    };
    if (!SemBrancos(Texto).contains(SemBrancos(QStringLiteral("Arquivo: ") + Caminho)))
        return QStringLiteral("path not whole: ") + Caminho;
    const QStringList Linhas = Texto.split(u'\n');
    if (std::none_of(Linhas.begin(), Linhas.end(), [&](const QString& l) { return l.contains(Nome); }))
        return QStringLiteral("name not on one line: ") + Nome;
    return {};
}
