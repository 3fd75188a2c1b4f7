// The printed pendency list, read as a person reads it: from the PDF, and from the recorded layout.

#include "../reports/RelatorioTeste.h"
#include "FRelPendencias.h"
#include "GravadorMensagens.h"
#include "PaginasPdf.h"
#include "PastaTemporaria.h"
#include "Preview.h"
#include "VeltVerifica.h"
#include "VerificadorPendencias.h"

#include "VisualizadorPaginas.h"
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The opening words take 15 characters, so with the 110 letters the tail starts at position 125. A
// cut at 120 falls among the x's and drops the whole tail.
const QString Longa = QStringLiteral("Mensagem longa ") + QString(110, u'x') + QStringLiteral("FIMCORTADO");
// 120 characters of wide letters in words, as a long message of the checks reads.
const QString Larga = QStringLiteral("MMMMMMMMM ").repeated(11) + QStringLiteral("MMMMMMMM W");

// Appends one row to the frame's data set and leaves its error and warning counters alone. The
// default severity 255 is for rows that are no message; the tests pass 1 with an error code and 0
// with a warning code.
void Linha(TFrVeltVerifica& f, const QString& Descricao, qint16 Gravidade = 255) {
    TLinhaVerifica l;
    l.DESCRICAO = Descricao;
    l.GRAVIDADE = Gravidade;
    f.CdsVerifica->Adiciona(l);
}

// One row of every kind, as a run lists them.
void PreencheTodas(TFrVeltVerifica& f) {
    // Rows are appended, never replaced: each call makes the list 11 rows longer.
    Linha(f, DescricaoCabecalhoDeclaracao(QStringLiteral("11.222.333/0001-81"),
                                          QStringLiteral("EMPRESA TESTE LTDA"), QStringLiteral("2006")));
    Linha(f, CodigoLinha::SecaoSemPendencias.toString() + TituloSecao::Declarante.toString());
    Linha(f, {});
    Linha(f, CodigoLinha::SecaoComPendencias.toString() + TituloSecao::Beneficiarios.toString());
    Linha(f, CodigoLinha::Erro.toString() + QStringLiteral("Código de retenção inválido."), 1);
    Linha(f, CodigoLinha::Aviso.toString() + QStringLiteral("Beneficiário sem rendimentos."), 0);
    Linha(f, CodigoLinha::Erro.toString() + Longa, 1);
    Linha(f, CodigoLinha::Erro.toString() + Larga, 1);
    Linha(f, {});
    Linha(f, DescricaoCabecalhoFundo(QStringLiteral("44.555.666/0001-10"), QStringLiteral("FUNDO ALFA")));
    // This heading has no name, and its printed line must still read as the number followed by the
    // kind, "2006.34.00.012345-6 Processo".
    Linha(f, DescricaoCabecalhoProcesso(QStringLiteral("2006.34.00.012345-6"), QString(), true));
    // The counters are set by hand and differ from the rows, which hold three errors and one
    // warning, so the totals on paper show that the counters were used: 12 prints as "0012". Being
    // assigned, they stay at 12 and 3 however often the rows are added.
    f.NumErros = 12;
    f.NumAvisos = 3;
}

// Installs the print routine before each test and clears it afterwards, so that no test leaves it
// set for the next. The order of the members matters: the application must exist before the frame,
// which is a widget, and the temporary folder before the PDF printer, which takes its path from
// it. Destruction runs the other way, the frame first.
class RelPendenciasTest : public ::testing::Test {
protected:
    void SetUp() override { InstalaImprimePendencias(); }
    void TearDown() override { DefineImprimePendencias({}); }
    QApplication& App = AplicacaoTeste();
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    TSoImpressoraPdf Pdf{Pasta.Arquivo(QStringLiteral("pdf"))};
    TFrVeltVerifica Frame;
};

} // namespace

TEST_F(RelPendenciasTest, ImpressoComoAPessoaLe) {
    PreencheTodas(Frame);
    // With false the report goes to the printer without a preview, and the file is complete when
    // the call returns.
    ImprimePendencias(false, Frame.CdsVerifica->Linhas(), Frame.NumErros, Frame.NumAvisos);
    EXPECT_EQ(FoRelPendencias, nullptr);
    const QStringList Arquivos = Pdf.Arquivos();
    // Asserted rather than expected, because the lines below index the first file.
    ASSERT_EQ(Arquivos.size(), 1);
    EXPECT_TRUE(Arquivos[0].contains(QStringLiteral("Verificação de Pendências ")));
    // Runs of blanks as one: the layout of the text tool is not the page's.
    const QString Texto = PaginasPdf::Texto(Arquivos[0]).simplified();
    for (const QString& Esperado : {
             QStringLiteral("Verificação de Pendências"),
             QStringLiteral("11.222.333/0001-81 EMPRESA TESTE LTDA Ano-calendário: 2006"),
             QStringLiteral("Identificação do declarante"),
             QStringLiteral("ERRO : Código de retenção inválido."),
             QStringLiteral("AVISO: Beneficiário sem rendimentos."),
             QStringLiteral("ERRO : Mensagem longa xxxxxxxx"),
             QStringLiteral("FUNDO ALFA Fundos ou Clubes de Investimentos"),
             QStringLiteral("2006.34.00.012345-6 Processo"),
             QStringLiteral("Total de Erros: 0012"),
             QStringLiteral("Total de Avisos: 0003"),
             QStringLiteral("Versão 1.3"),
             QStringLiteral("Página 1"),
         })
        EXPECT_TRUE(Texto.contains(Esperado)) << Esperado.toStdString() << "\n" << Texto.toStdString();
    // The text after the code is cut at 120 characters, before the prefix goes in front.
    EXPECT_FALSE(Texto.contains(QStringLiteral("FIMCORTADO")));
    // Both checks together fix the cut at exactly 120: the 15 opening characters and 105 x's are
    // on the page, a 106th x is not. The 7 characters of the prefix do not count towards the
    // limit.
    EXPECT_TRUE(Texto.contains(QStringLiteral("ERRO : ") + Longa.left(120)));
    EXPECT_FALSE(Texto.contains(Longa.left(121)));
    EXPECT_TRUE(Texto.contains(QStringLiteral("Data: ") +
                               QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
}

TEST_F(RelPendenciasTest, CadaCodigoNoSeuEstilo) {
    PreencheTodas(Frame);
    // The report is prepared here on a recording target instead of a printer, so fonts and
    // positions can be read as data. The host gets the counters and the rows that a print request
    // would otherwise hand over.
    TFoRelPendencias Host;
    Host.NumErros = Frame.NumErros;
    Host.NumAvisos = Frame.NumAvisos;
    TFrRelPendencias& r = *Host.FrRelPendencias;
    // The report holds a pointer to the frame's own rows, so the frame must live until the
    // preparation is done.
    r.Linhas = &Frame.CdsVerifica->Linhas();
    TDestinoGravacao Destino;
    r.QrpPendencias.Prepara(Destino);
    ASSERT_EQ(Destino.Paginas.size(), 1u);
    const qreal Margem = 10 * UnidadesPorMm;
    // X is the distance from the left margin in the units of the recorded page, not from the
    // paper's edge.
    struct TCaso {
        QString Inicio;
        int Pontos;
        bool Negrito;
        qreal X;
    };
    // clang-format off
    const TCaso Casos[] = {
        {QStringLiteral("11.222.333/0001-81"), 10, true, 20},
        {QStringLiteral("44.555.666/0001-10"), 9, true, 25},
        {QStringLiteral("2006.34.00.012345-6"), 9, true, 25},  // a court annex heading as a fund's
        {QStringLiteral("Identificação do declarante"), 8, false, 42},
        {QStringLiteral("Beneficiários"), 8, false, 42},
        {QStringLiteral("ERRO : Código"), 8, false, 46},
        {QStringLiteral("AVISO: Beneficiário"), 8, false, 46},
    };
    // clang-format on
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Inicio.toStdString());
        const auto Textos = Destino.Textos(1);
        // The first text with this beginning is taken; the rows were added once, so each beginning
        // belongs to one row.
        const auto i = std::find_if(Textos.begin(), Textos.end(),
                                    [&](const TComandoPagina* t) { return t->Valor.startsWith(c.Inicio); });
        ASSERT_NE(i, Textos.end());
        EXPECT_EQ((*i)->Fonte.family(), QStringLiteral("Arial"));
        EXPECT_EQ((*i)->Fonte.pointSize(), c.Pontos);
        EXPECT_EQ((*i)->Fonte.bold(), c.Negrito);
        EXPECT_NEAR((*i)->Area.left(), Margem + c.X, 0.01);
        // One text per row: the code enables one of the four.
        EXPECT_EQ(std::count_if(Textos.begin(), Textos.end(),
                                [&](const TComandoPagina* t) { return t->Area.top() == (*i)->Area.top(); }),
                  1);
    }
    // The tick goes with the section without pendencies only.
    int Ticks = 0;
    // The width limit keeps larger pictures on the page out of the count.
    for (const TComandoPagina& c : Destino.Paginas[0].Comandos)
        Ticks += c.Tipo == TComandoPagina::Imagem && c.Area.width() < 20 ? 1 : 0;
    EXPECT_EQ(Ticks, 1);
}

TEST_F(RelPendenciasTest, MensagemMaisLargaQueALinhaContinuaAbaixoDentroDaMargem) {
    // The message is exactly 120 characters long, so nothing is cut and only the wrapping is
    // tested.
    Linha(Frame, CodigoLinha::Erro.toString() + Larga, 1);
    Linha(Frame, CodigoLinha::Aviso.toString() + QStringLiteral("Depois da longa."), 0);
    TFoRelPendencias Host;
    TFrRelPendencias& r = *Host.FrRelPendencias;
    r.Linhas = &Frame.CdsVerifica->Linhas();
    TDestinoGravacao Destino;
    r.QrpPendencias.Prepara(Destino);
    ASSERT_EQ(Destino.Paginas.size(), 1u);
    EXPECT_EQ(TextosColados(Destino, 1, 10 * UnidadesPorMm), QStringList());
    // Every word of the message, on two lines at the message's indent; the next row below both.
    QStringList Partes;
    qreal Base = 0;
    std::vector<qreal> Topos;
    for (const TComandoPagina* t : Destino.Textos(1)) {
        // The continuation starts with an M, or is the W alone when just the last word moves down;
        // both forms must be collected.
        if (t->Valor.startsWith(QStringLiteral("ERRO : ")) || t->Valor.startsWith(u'M') || t->Valor == u"W") {
            Partes << t->Valor;
            Topos.push_back(t->Area.top());
            EXPECT_NEAR(t->Area.left(), 10 * UnidadesPorMm + 46, 0.01);
        } else if (t->Valor.startsWith(QStringLiteral("AVISO: "))) {
            Base = t->Area.top();
        }
    }
    // Joining with one blank restores the message, since the line break takes the place of a
    // blank. A lost or repeated word would show here.
    EXPECT_EQ(Partes.join(u' '), QStringLiteral("ERRO : ") + Larga);
    ASSERT_EQ(Topos.size(), 2u);
    EXPECT_GT(Topos[1], Topos[0]);
    // Base stays 0 when the warning row was not recorded, and the comparison then fails as well.
    EXPECT_GT(Base, Topos[1]);
}

TEST_F(RelPendenciasTest, ListaVaziaImprimeCabecalhoTotaisERodape) {
    // The frame is new: no rows and both counters at zero, which still has to give one complete
    // page.
    ImprimePendencias(false, Frame.CdsVerifica->Linhas(), Frame.NumErros, Frame.NumAvisos);
    const QStringList Arquivos = Pdf.Arquivos();
    ASSERT_EQ(Arquivos.size(), 1);
    const QString Texto = PaginasPdf::Texto(Arquivos[0]).simplified();
    EXPECT_EQ(PaginasPdf::Quantidade(Arquivos[0]), 1);
    for (const char* Esperado :
         {"Verificação de Pendências", "Total de Erros: 0000", "Total de Avisos: 0000", "Versão 1.3"})
        EXPECT_TRUE(Texto.contains(QString::fromUtf8(Esperado))) << Esperado;
}

TEST_F(RelPendenciasTest, VariasPaginasNaVisualizacaoEOutroPedidoNadaFaz) {
    // Forty rounds of 11 rows and a blank one make 480 rows, enough for the seven pages expected
    // below.
    for (int n = 0; n < 40; ++n) {
        PreencheTodas(Frame);
        Linha(Frame, {});
    }
    bool Visto = false;
    // Queued before the click, because the preview keeps BbImprimirClick from returning until it
    // is closed; this function runs in the event loop meanwhile.
    QTimer::singleShot(0, [&] {
        // Print becomes enabled once the pages are ready, so the page count is read only after
        // that. A failed assertion leaves just this lambda, which is why Visto is set after it and
        // checked outside.
        ASSERT_TRUE(EsperaAte([] { return FoPreview && FoPreview->Print->isEnabled(); }));
        Visto = true;
        EXPECT_NE(FoRelPendencias, nullptr);
        EXPECT_EQ(FoPreview->PainelPagina->text(),
                  QStringLiteral("Página 1/%1").arg(FoPreview->QRPreview->Paginas()));
        EXPECT_GE(FoPreview->QRPreview->Paginas(), 7);
        // A second request while the report is open does nothing (and opens no second preview).
        TFoPreview* Aberto = FoPreview;
        ImprimePendencias(true, Frame.CdsVerifica->Linhas(), Frame.NumErros, Frame.NumAvisos);
        EXPECT_EQ(FoPreview, Aberto);
        // Printed from the preview: every page, with the totals on the last one only.
        DefineExecutaDialogoImpressaoPreview([](QPrintDialog&) { return true; });
        FoPreview->PrintClick();
        DefineExecutaDialogoImpressaoPreview({});
        // Closes the preview, which lets the click below return.
        FoPreview->ToolButton2->click();
    });
    // Through the frame's Print, as the user asks for it.
    Frame.BbImprimirClick();
    EXPECT_TRUE(Visto);
    EXPECT_EQ(FoPreview, nullptr);
    EXPECT_EQ(FoRelPendencias, nullptr);
    const QStringList Arquivos = Pdf.Arquivos();
    // One file only: the second request printed nothing of its own.
    ASSERT_EQ(Arquivos.size(), 1);
    const int Paginas = PaginasPdf::Quantidade(Arquivos[0]);
    EXPECT_GE(Paginas, 7);
    EXPECT_FALSE(PaginasPdf::TextoPagina(Arquivos[0], 1).contains(QStringLiteral("Total de Erros")));
    EXPECT_TRUE(PaginasPdf::TextoPagina(Arquivos[0], Paginas)
                    .simplified()
                    .contains(QStringLiteral("Total de Erros: 0012")));
    EXPECT_TRUE(PaginasPdf::TextoPagina(Arquivos[0], 2).contains(QStringLiteral("Página 2")));
    // Every heading of every page in its own font: the same word, the same size, however the rows
    // before it were printed.
    for (const int Pagina : {1, 2}) {
        SCOPED_TRACE(Pagina);
        // The word stands only in the declaration headings, one in every 12 rows, so a page holds
        // several. A font left over from a smaller row would make one of them narrower than the
        // first.
        std::vector<double> Larguras;
        for (const PaginasPdf::TPalavra& p : PaginasPdf::Palavras(Arquivos[0], Pagina)) {
            if (p.Texto == QStringLiteral("EMPRESA"))
                Larguras.push_back(p.Largura);
        }
        ASSERT_GE(Larguras.size(), 2u);
        for (const double l : Larguras)
            EXPECT_NEAR(l, Larguras.front(), 0.1);
    }
    EXPECT_EQ(PaginasPdf::Imagens(Arquivos[0], QStringLiteral("relatorio-pendencias"), 1, 2).size(), 2);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}
