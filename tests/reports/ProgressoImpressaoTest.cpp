// A print that goes on for seconds shows it: a print without preview and the preview's own print
// show the program's gauge, the pages printed of the pages planned, over the window they started
// from, and its Cancelar stops the job without leaving half a PDF file behind as if it were a print.

#include "CabeTexto.h"
#include "CapturaTela.h"
#include "ExecucaoRelatorio.h"
#include "GravadorMensagens.h"
#include "JanelaProgresso.h"
#include "ObservaProgresso.h"
#include "PaginasPdf.h"
#include "PastaTemporaria.h"
#include "RelatorioTeste.h"

#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

constexpr int LinhasPorPagina = 48;

class ProgressoImpressaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacaoTeste();
        // The message that names the files written is part of what is checked.
        DefineAvisoImpressaoPdf(true);
    }
    void TearDown() override { DefineExecutaDialogoImpressaoPreview({}); }
    TPastaTemporaria Pasta;
    TSoImpressoraPdf Pdf{Pasta.Arquivo(QStringLiteral("pdf"))};
    TGravadorMensagens Mensagens;
};

} // namespace

// Straight to the printer (every report without preview runs so) and from the preview's Print: the
// gauge shows while the pages are drawn, from 0 up to the pages planned, which are the pages the
// file has once the job ends; then it goes.
TEST_F(ProgressoImpressaoTest, OGaugeContaAsPaginasAteAsPlanejadas) {
    constexpr int Paginas = 40;
    struct TCaso {
        const char* Nome;
        bool Preview;
    };
    for (const TCaso c : {TCaso{"sem visualização", false}, TCaso{"do Imprimir da visualização", true}}) {
        SCOPED_TRACE(c.Nome);
        for (const QString& a : Pdf.Arquivos())
            QFile::remove(a);
        Mensagens.Limpa();
        TRelatorioLinhas r(Paginas * LinhasPorPagina - 10);
        TObservaProgresso Observa;
        QString Imagem;
        bool Visivel = false;
        QString Cabe = QStringLiteral("não visto");
        Observa.AoMover = [&](TFoProgresso& j) {
            if (j.Gauge->value() < Paginas / 2 || !Imagem.isEmpty())
                return;
            Visivel = TObservaProgresso::Visivel() == &j;
            Cabe = TextosQueNaoCabem(j);
            Imagem = CapturaTela(
                j, QString::fromLatin1(c.Preview ? "FoProgresso-preview" : "FoProgresso-impressao"));
        };
        QString TextoFinal;
        if (c.Preview) {
            DefineExecutaDialogoImpressaoPreview([](QPrintDialog&) { return true; });
            ComPreview(r.Relatorio, [&](TFoPreview& p) {
                Observa.Posicoes.clear();
                Observa.Janelas = 0;
                p.PrintClick();
                EXPECT_EQ(TObservaProgresso::Visivel(), nullptr);
            });
        } else {
            quint8 Conecta = 0;
            r.Relatorio.DepoisImprimir = [&] {
                if (auto* j = TObservaProgresso::Visivel())
                    TextoFinal = j->LbMensagem->text();
            };
            EXPECT_TRUE(ExecutaRelatorio(r.Relatorio, false, Conecta));
            EXPECT_EQ(TextoFinal, QStringLiteral("%1 de %1 páginas impressas").arg(Paginas));
        }
        EXPECT_EQ(TObservaProgresso::Visivel(), nullptr);
        EXPECT_EQ(Observa.Janelas, 1);
        EXPECT_TRUE(Observa.Modal);
        EXPECT_TRUE(Visivel);
        EXPECT_EQ(Cabe, QString());
        EXPECT_EQ(Observa.Titulo, QStringLiteral("Relatório de Teste"));
        EXPECT_FALSE(Imagem.isEmpty());
        ASSERT_GE(Observa.Posicoes.size(), 3u);
        EXPECT_EQ(Observa.Posicoes.front().Valor, 0);
        EXPECT_EQ(Observa.Posicoes.back().Valor, Paginas);
        EXPECT_EQ(Observa.Posicoes.back().Maximo, Paginas);
        // It moves page by page, never past what it plans.
        int Anterior = 0;
        for (const auto& p : Observa.Posicoes) {
            EXPECT_LE(p.Valor, std::max(p.Maximo, 0));
            if (p.Valor > 0) {
                EXPECT_GE(p.Valor, Anterior);
                Anterior = p.Valor;
            }
        }
        const QStringList Arquivos = Pdf.Arquivos();
        ASSERT_EQ(Arquivos.size(), 1);
        EXPECT_EQ(PaginasPdf::Quantidade(Arquivos[0]), Paginas);
        if (!c.Preview) {
            ASSERT_EQ(Mensagens.Quantidade(), 1u);
            EXPECT_TRUE(Mensagens.Ultima().Texto.startsWith(QStringLiteral("A impressão foi gravada")));
        }
    }
}

// Cancelar in the middle: the job stops at once, its PDF file is gone, and no message names it nor
// calls it a failure.
TEST_F(ProgressoImpressaoTest, CancelarParaOTrabalhoSemDeixarArquivo) {
    struct TCaso {
        const char* Nome;
        bool Preview;
    };
    for (const TCaso c : {TCaso{"sem visualização", false}, TCaso{"do Imprimir da visualização", true}}) {
        SCOPED_TRACE(c.Nome);
        Mensagens.Limpa();
        TRelatorioLinhas r((c.Preview ? 30 : 100) * LinhasPorPagina);
        TObservaProgresso Observa;
        int Cancelados = 0;
        Observa.AoMover = [&](TFoProgresso& j) {
            if (Cancelados > 0)
                return;
            EXPECT_TRUE(j.BotaoCancelar->isVisible());
            EXPECT_TRUE(j.BotaoCancelar->isEnabled());
            j.BotaoCancelar->click();
            ++Cancelados;
        };
        int Ultima = 0;
        if (c.Preview) {
            DefineExecutaDialogoImpressaoPreview([](QPrintDialog&) { return true; });
            ComPreview(r.Relatorio, [&](TFoPreview& p) {
                p.PrintClick();
                EXPECT_TRUE(p.isVisible());
            });
        } else {
            r.Detalhe.DepoisImprimir = [&](TBanda&) { Ultima = r.Relatorio.LinhaAtual(); };
            quint8 Conecta = 0;
            EXPECT_TRUE(ExecutaRelatorio(r.Relatorio, false, Conecta));
            EXPECT_TRUE(r.Relatorio.Cancelado());
            EXPECT_LT(Ultima, 3 * LinhasPorPagina);
        }
        EXPECT_EQ(Cancelados, 1);
        EXPECT_EQ(TObservaProgresso::Visivel(), nullptr);
        EXPECT_EQ(Pdf.Arquivos(), QStringList());
        EXPECT_EQ(Mensagens.Quantidade(), 0u) << Mensagens.Ultima().Texto.toStdString();
    }
}

// A run of several jobs (the statements print one a batch) cancelled after the first: the files
// written whole before stay, and the message says the print was cancelled before naming them.
TEST_F(ProgressoImpressaoTest, CanceladaDepoisDeUmTrabalhoDizQueFoiCancelada) {
    TRelatorioLinhas Primeiro(2 * LinhasPorPagina);
    TRelatorioLinhas Segundo(1000000);
    TObservaProgresso Observa;
    Segundo.Detalhe.DepoisImprimir = [&](TBanda&) {
        if (Segundo.Relatorio.LinhaAtual() != LinhasPorPagina)
            return;
        if (auto* j = TObservaProgresso::Visivel()) {
            j->BotaoCancelar->click();
        } else {
            ADD_FAILURE() << "sem gauge";
            Segundo.Relatorio.Cancela();
        }
    };
    {
        const TAvisoImpressaoPdf Aviso;
        const TProgressoImpressao Execucao(QStringLiteral("Lotes"));
        EXPECT_TRUE(ImprimeTrabalho(Primeiro.Relatorio));
        EXPECT_FALSE(TProgressoImpressao::Cancelada());
        EXPECT_TRUE(ImprimeTrabalho(Segundo.Relatorio));
        EXPECT_TRUE(TProgressoImpressao::Cancelada());
        // Nothing more prints in the run.
        TRelatorioLinhas Terceiro(LinhasPorPagina);
        EXPECT_TRUE(ImprimeTrabalho(Terceiro.Relatorio));
        EXPECT_EQ(Terceiro.Preparacoes, 0);
    }
    EXPECT_EQ(Observa.Janelas, 1);
    const QStringList Arquivos = Pdf.Arquivos();
    ASSERT_EQ(Arquivos.size(), 1);
    EXPECT_EQ(PaginasPdf::Quantidade(Arquivos[0]), 2);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TextoArquivosImpressos(Arquivos, true));
    EXPECT_TRUE(Mensagens.Ultima().Texto.startsWith(QStringLiteral("A impressão foi cancelada.")));
}
