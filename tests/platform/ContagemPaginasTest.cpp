// The pieces of the band layer that a report counted before it prints needs: the counting sink and
// the page total, bands switched from the events of others, and justified memos.

#include "ContagemPaginas.h"
#include "MemoJustificado.h"
#include "Relatorio.h"

#include "AplicacaoTeste.h"

#include <gtest/gtest.h>

namespace {

// A report of Linhas rows of 100 units, a header and a footer "n de N".
struct TRelatorioContado {
    TRelatorio Relatorio;
    TBanda& Cabecalho = Relatorio.Banda(TTipoBanda::CabecalhoPagina, 40);
    TBanda& Colunas = Relatorio.Banda(TTipoBanda::CabecalhoColunas, 20);
    TBanda& Detalhe = Relatorio.Banda(TTipoBanda::Detalhe, 100);
    TBanda& Rodape = Relatorio.Banda(TTipoBanda::RodapePagina, 30);
    TTotalPaginas& Total = Rodape.Adiciona<TTotalPaginas>({100, 0, 100, 20});
    TForma& Regua = Cabecalho.Adiciona<TForma>({0, 30, 700, 2});

    explicit TRelatorioContado(int Linhas) {
        AplicacaoTeste();
        Colunas.Adiciona<TRotulo>({0, 0, 300, 20}).Texto = QStringLiteral("COLUNAS");
        Rodape.Adiciona<TNumeroPagina>({0, 0, 100, 20});
        Total.Prefixo = QStringLiteral("de ");
        Regua.Tipo = TForma::LinhaHorizontal;
        Relatorio.DefineFonteLinhas(Linhas);
        Relatorio.AntesImprimir = [this] {
            Colunas.Habilitada = true;
            Regua.Visivel = false;
        };
        // The rule shows on every other page; the column header on the first only.
        Cabecalho.DepoisImprimir = [this](TBanda&) { Regua.Visivel = !Regua.Visivel; };
        Rodape.DepoisImprimir = [this](TBanda&) { Colunas.Habilitada = false; };
    }
};

bool TemTexto(const TPaginaRelatorio& Pagina, const QString& Texto) {
    for (const TComandoPagina& c : Pagina.Comandos)
        if (c.Tipo == TComandoPagina::Texto && c.Valor == Texto)
            return true;
    return false;
}

int Linhas(const TPaginaRelatorio& Pagina) {
    int n = 0;
    for (const TComandoPagina& c : Pagina.Comandos)
        n += c.Tipo == TComandoPagina::Linha;
    return n;
}

} // namespace

TEST(ContagemPaginasTest, ContaOQueAImpressaoTeraEMostraOTotalEmCadaRodape) {
    for (int Quantidade : {1, 9, 25}) {
        TRelatorioContado r(Quantidade);
        TDestinoContagem Contagem;
        r.Relatorio.Prepara(Contagem);
        r.Total.Total = Contagem.Paginas();
        TDestinoGravacao Gravacao;
        r.Relatorio.Prepara(Gravacao);
        ASSERT_EQ(Contagem.Paginas(), int(Gravacao.Paginas.size())) << Quantidade;
        for (const TPaginaRelatorio& p : Gravacao.Paginas)
            EXPECT_TRUE(TemTexto(p, QStringLiteral("de %1").arg(Contagem.Paginas()))) << Quantidade;
        // A second count starts from zero.
        r.Relatorio.Prepara(Contagem);
        EXPECT_EQ(Contagem.Paginas(), int(Gravacao.Paginas.size()));
    }
}

TEST(ContagemPaginasTest, BandasTrocadasPorEventosValemDaProximaPaginaEmDiante) {
    TRelatorioContado r(25);
    TDestinoGravacao g;
    r.Relatorio.Prepara(g);
    ASSERT_GE(g.Paginas.size(), 3u);
    for (std::size_t i = 0; i < g.Paginas.size(); ++i) {
        EXPECT_EQ(TemTexto(g.Paginas[i], QStringLiteral("COLUNAS")), i == 0) << i;
        EXPECT_EQ(Linhas(g.Paginas[i]), i % 2 == 1 ? 1 : 0) << i;
    }
    // A new pass starts from the state its start sets, not from where the last one ended.
    TDestinoGravacao Outra;
    r.Relatorio.Prepara(Outra);
    EXPECT_TRUE(TemTexto(Outra.Paginas[0], QStringLiteral("COLUNAS")));
    EXPECT_EQ(Linhas(Outra.Paginas[0]), 0);
}

TEST(ContagemPaginasTest, MemoJustificadoEncheALarguraMenosNaUltimaLinha) {
    AplicacaoTeste();
    TBanda Banda(TTipoBanda::Detalhe, 200);
    TMemoJustificado& m = Banda.Adiciona<TMemoJustificado>({10, 0, 300, 200});
    m.Texto = QStringLiteral("palavra outra mais uma  dupla e   tripla seguem ate a linha quebrar em varias "
                             "partes que ocupam a largura inteira do memo\nfim");
    TPaginaRelatorio Pagina;
    m.Gera(Pagina, {0, 0}, {});
    // Measured as a printer draws the words.
    QImage Impressora(1, 1, QImage::Format_RGB32);
    Impressora.setDotsPerMeterX(qRound(1200 / 0.0254));
    Impressora.setDotsPerMeterY(qRound(1200 / 0.0254));
    const QFontMetricsF Fina(m.Fonte, &Impressora);
    const auto Largura = [&](const QString& t) { return Fina.horizontalAdvance(t) * 96 / 1200; };
    std::map<qreal, std::vector<const TComandoPagina*>> PorLinha;
    for (const TComandoPagina& c : Pagina.Comandos)
        PorLinha[c.Area.top()].push_back(&c);
    ASSERT_GE(PorLinha.size(), 3u);
    std::size_t n = 0;
    for (const auto& [Y, Palavras] : PorLinha) {
        const TComandoPagina& Ultima = *Palavras.back();
        const qreal Fim = Ultima.Area.left() + Largura(Ultima.Valor);
        EXPECT_NEAR(Palavras.front()->Area.left(), 10, 0.01);
        const bool FimDeParagrafo = n == PorLinha.size() - 2 || n == PorLinha.size() - 1;
        if (!FimDeParagrafo)
            EXPECT_NEAR(Fim, 310, 0.5) << "linha " << n;
        else
            EXPECT_LT(Fim, 300) << "linha " << n;
        ++n;
    }
    // The double blank of the first line stays wider than the single ones around it.
    const auto& Primeira = PorLinha.begin()->second;
    ASSERT_GE(Primeira.size(), 6u);
    const auto Intervalo = [&](std::size_t i) {
        return Primeira[i + 1]->Area.left() - (Primeira[i]->Area.left() + Largura(Primeira[i]->Valor));
    };
    EXPECT_GT(Intervalo(3), 1.5 * Intervalo(2));
}
