// The print preview: its states and status, keys, printing of ranges, closing and batches.

#include "Preview.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "ExecucaoRelatorio.h"
#include "GravadorMensagens.h"
#include "PaginasPdf.h"
#include "PastaTemporaria.h"
#include "RelatorioTeste.h"
#include "VisualizadorPaginas.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Drives the print preview through its own buttons, key events and print hook, then checks what it
// shows, what reaches the PDF files and what is left afterwards. Each test builds a report with a
// chosen number of rows; most hand it to ComPreview, whose lambda works on the open window, and
// check the results once it returns. A process-wide hook takes the place of the print dialog, so a
// test decides the range and whether the job is accepted. Row counts rest on 48 rows filling a
// page: 49 rows make two pages.
constexpr int LinhasPorPagina = 48;

// Sends the key to the page viewer's viewport, where a focused user's key would land. sendEvent
// delivers before it returns, so the caller can check the page at once, and it leaves the event on
// the stack to its owner.
void Tecla(TFoPreview& p, int Codigo, Qt::KeyboardModifiers Modificadores = Qt::NoModifier) {
    QKeyEvent Evento(QEvent::KeyPress, Codigo, Modificadores);
    QApplication::sendEvent(p.QRPreview->viewport(), &Evento);
}

// Filled by position at the calls, so the order of the fields is part of their meaning.
struct TEstadoBotoes {
    bool Primeira, Anterior, Proxima, Ultima;
};

// Uses only EXPECT checks, so one wrong button does not hide the state of the others.
void ConfereEstado(TFoPreview& p, const QString& Status, TEstadoBotoes e) {
    EXPECT_EQ(p.PainelPagina->text(), Status);
    EXPECT_EQ(p.FirstPage->isEnabled(), e.Primeira);
    EXPECT_EQ(p.PreviousPage->isEnabled(), e.Anterior);
    EXPECT_EQ(p.NextPage->isEnabled(), e.Proxima);
    EXPECT_EQ(p.LastPage->isEnabled(), e.Ultima);
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override { AplicacaoTeste(); }
    // The hooks capture locals of the test by reference; one left installed would point at dead
    // variables in the next test.
    void TearDown() override { DefineExecutaDialogoImpressaoPreview({}); }
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
};

// The preview as a person has it on the screen: a normal window of 900 x 700.
void MostraNaJanela(TFoPreview& p) {
    // Leaves a maximized or full-screen state first, so that the size asked for next takes effect.
    p.showNormal();
    p.resize(900, 700);
    // The new size reaches the viewport through the event loop, so a capture taken straight after
    // the resize could still show the old layout.
    EsperaAte([&] { return p.QRPreview->viewport()->width() > 500; });
}

} // namespace

TEST_F(PreviewTest, EstadosStatusETeclas) {
    // 3 x 48 - 10 = 134 rows: two full pages and 38 rows on the third.
    TRelatorioLinhas r(3 * LinhasPorPagina - 10);
    // Shows that the lambda ran; without it, a preview that never opened would pass every check
    // inside.
    bool Visto = false;
    ComPreview(r.Relatorio, [&](TFoPreview& p) {
        Visto = true;
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Visualizar Impressão"));
        EXPECT_TRUE(p.ZoomToWidth->isChecked());
        EXPECT_FALSE(p.ZoomFit->isChecked());
        EXPECT_FALSE(p.ProximasPaginas->isEnabled());
        // The preparation's percentage is gone once the pages are ready: it would read as the zoom.
        EXPECT_EQ(p.PainelProgresso->text(), QString());
        // A printer on the print button, not the style's save picture.
        const QImage Impressao = p.Print->icon().pixmap(20, 20).toImage();
        // Checked first because a missing icon would also differ from the save picture and pass
        // the next comparison.
        EXPECT_FALSE(Impressao.isNull());
        EXPECT_NE(Impressao, p.style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(20, 20).toImage());
        EXPECT_EQ(p.QRPreview->Zoom(), TVisualizadorPaginas::LarguraPagina);
        ConfereEstado(p, QStringLiteral("Página 1/3"), {false, false, true, true});
        p.NextPage->click();
        ConfereEstado(p, QStringLiteral("Página 2/3"), {true, true, true, true});
        p.LastPage->click();
        ConfereEstado(p, QStringLiteral("Página 3/3"), {true, true, false, false});
        p.PreviousPage->click();
        EXPECT_EQ(p.QRPreview->PaginaAtual(), 2);
        p.FirstPage->click();
        EXPECT_EQ(p.QRPreview->PaginaAtual(), 1);

        // The cases form one walk and cannot be reordered: each starts on the page the former
        // left, the first on page 1. Alt turns a step into a jump to the end of the report, so
        // Alt+PageDown goes from 1 to 3, where a plain PageDown would stop at 2.
        struct TCaso {
            int Tecla;
            Qt::KeyboardModifiers Modificadores;
            int Pagina;
        };
        // clang-format off
        const TCaso Casos[] = {
            {Qt::Key_PageDown, Qt::NoModifier, 2},
            {Qt::Key_Right, Qt::NoModifier, 3},
            {Qt::Key_Right, Qt::NoModifier, 3},   // no page after the last
            {Qt::Key_Home, Qt::NoModifier, 1},
            {Qt::Key_PageDown, Qt::AltModifier, 3},
            {Qt::Key_PageUp, Qt::NoModifier, 2},
            {Qt::Key_Left, Qt::AltModifier, 1},
            {Qt::Key_Left, Qt::NoModifier, 1},
            {Qt::Key_End, Qt::NoModifier, 3},
            {Qt::Key_Right, Qt::AltModifier, 3},
            {Qt::Key_PageUp, Qt::AltModifier, 1},
        };
        // clang-format on
        for (const TCaso& c : Casos) {
            Tecla(p, c.Tecla, c.Modificadores);
            EXPECT_EQ(p.QRPreview->PaginaAtual(), c.Pagina) << c.Tecla;
            EXPECT_EQ(p.PainelPagina->text(), QStringLiteral("Página %1/3").arg(c.Pagina));
        }
        // The zoom group: one button down at a time.
        p.ZoomFit->click();
        EXPECT_EQ(p.QRPreview->Zoom(), TVisualizadorPaginas::PaginaInteira);
        EXPECT_FALSE(p.ZoomToWidth->isChecked());
        p.Zoom100->click();
        EXPECT_EQ(p.QRPreview->Zoom(), TVisualizadorPaginas::TamanhoNormal);
        EXPECT_EQ(p.QRPreview->Percentual(), 100);
    });
    EXPECT_TRUE(Visto);
    EXPECT_EQ(FoPreview, nullptr);
    // Closing the preview also releases the report's prepared pages.
    EXPECT_EQ(r.Relatorio.Armazem(), nullptr);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(PreviewTest, RelatorioSemPaginasFechaSozinho) {
    TRelatorioLinhas r(0);
    r.Relatorio.ImprimeSeVazio = false;
    // Nothing closes the window from outside: it must close itself.
    ExibeVisualizacao(r.Relatorio);
    // Getting here at all is half of the check, since the call returns only after the empty
    // preview has closed.
    EXPECT_EQ(FoPreview, nullptr);
    EXPECT_EQ(r.Relatorio.Armazem(), nullptr);
}

TEST_F(PreviewTest, ImprimeTudoIntervaloEPaginaAtualSemPrepararDeNovo) {
    TSoImpressoraPdf Pdf(Pasta.Arquivo(QStringLiteral("pdf")));
    TRelatorioLinhas r(5 * LinhasPorPagina - 10);
    // De and Ate count only for PageRange and stay 0 elsewhere. CurrentPage and Selection both
    // print the page shown: with page 4 shown, CurrentPage gives a file of one page that reads
    // page 4.
    struct TCaso {
        QAbstractPrintDialog::PrintRange Faixa;
        int De, Ate;  // of the dialog
        int Mostrada; // the page shown
        int Primeira; // the first page printed
        int Paginas;  // pages printed
    };
    // clang-format off
    const TCaso Casos[] = {
        {QAbstractPrintDialog::AllPages, 0, 0, 1, 1, 5},
        {QAbstractPrintDialog::PageRange, 2, 3, 1, 2, 2},
        {QAbstractPrintDialog::CurrentPage, 0, 0, 4, 4, 1},
        {QAbstractPrintDialog::Selection, 0, 0, 3, 3, 1},
    };
    // clang-format on
    std::vector<std::pair<int, int>> Limites;
    ComPreview(r.Relatorio, [&](TFoPreview& p) {
        for (const TCaso& c : Casos) {
            // Set before the print, as two of the ranges take their page from the one shown.
            p.QRPreview->DefinePaginaAtual(c.Mostrada);
            // Plays the user in the dialog. It holds the current case by reference, so each round
            // installs its own before clicking.
            DefineExecutaDialogoImpressaoPreview([&](QPrintDialog& d) {
                Limites.push_back({d.minPage(), d.maxPage()});
                d.setPrintRange(c.Faixa);
                if (c.Faixa == QAbstractPrintDialog::PageRange)
                    d.setFromTo(c.De, c.Ate);
                return true;
            });
            p.PrintClick();
            // Printing a range leaves the preview on the page it was showing.
            EXPECT_EQ(p.PainelPagina->text(), QStringLiteral("Página %1/5").arg(c.Mostrada));
        }
        // A cancelled dialog prints nothing.
        DefineExecutaDialogoImpressaoPreview([](QPrintDialog&) { return false; });
        p.PrintClick();
    });
    // Five clicks on print, one of them cancelled, all work from the pages prepared once.
    EXPECT_EQ(r.Preparacoes, 1);
    const QStringList Arquivos = Pdf.Arquivos();
    // Stops here on a wrong count because the loop indexes the files by case. Four cases give four
    // files; the cancelled click adds none.
    ASSERT_EQ(Arquivos.size(), 4);
    for (std::size_t i = 0; i < std::size(Casos); ++i) {
        const TCaso& c = Casos[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(Limites[i], std::make_pair(1, 5));
        // Jobs of the same second never overwrite each other.
        EXPECT_TRUE(QFileInfo(Arquivos[int(i)]).fileName().startsWith(QStringLiteral("Relatório de Teste ")));
        EXPECT_EQ(PaginasPdf::Quantidade(Arquivos[int(i)]), c.Paginas);
        // The printed page keeps its number from the whole report: the range 2 to 3 gives a file
        // whose first page reads page 2. With five pages, no number is the beginning of another,
        // so a text search is enough.
        EXPECT_TRUE(PaginasPdf::TextoPagina(Arquivos[int(i)], 1)
                        .contains(QStringLiteral("Página %1").arg(c.Primeira)));
    }
}

// The PDF printer's folder is a file: the job cannot start, and the preview says so.
TEST_F(PreviewTest, ImpressaoQueFalhaAvisa) {
    const QString NaoPasta = Pasta.Arquivo(QStringLiteral("arquivo"));
    {
        // The inner scope closes the file, so the plain file already occupies the path when the
        // printer is pointed at it.
        QFile f(NaoPasta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TSoImpressoraPdf Pdf(NaoPasta);
    TRelatorioLinhas r(LinhasPorPagina);
    ComPreview(r.Relatorio, [&](TFoPreview& p) {
        DefineExecutaDialogoImpressaoPreview([](QPrintDialog&) { return true; });
        p.PrintClick();
    });
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, QStringLiteral("Não foi possível imprimir o relatório."));
}

TEST_F(PreviewTest, FecharDuranteAPreparacaoCancelaEMantemAsPaginas) {
    // About 20,800 pages if nothing stopped it, so a cancel that failed could not pass the page
    // limits below.
    TRelatorioLinhas r(1000000);
    int Dialogos = 0;
    DefineExecutaDialogoImpressaoPreview([&](QPrintDialog&) {
        ++Dialogos;
        return false;
    });
    bool Recusado = false;
    r.Detalhe.DepoisImprimir = [&](TBanda&) {
        // Acts once, at row 144, when three pages' worth of rows have been printed.
        if (r.Relatorio.LinhaAtual() != 3 * LinhasPorPagina)
            return;
        // Ctrl+M does nothing while the pages are still prepared; Esc and the close only cancel.
        Tecla(*FoPreview, Qt::Key_M, Qt::ControlModifier);
        Tecla(*FoPreview, Qt::Key_Escape);
        FoPreview->ToolButton2->click();
        // Taken at once, inside the preparation: the window must still exist, be visible and not
        // be closing after both requests.
        Recusado = FoPreview && FoPreview->isVisible() && !FoPreview->Fechando;
    };
    ComPreview(r.Relatorio, [&](TFoPreview& p) {
        EXPECT_TRUE(Recusado);
        EXPECT_GE(p.QRPreview->Paginas(), 3);
        // Pages finished before the cancel are kept, and the preparation stops soon after it
        // instead of running on.
        EXPECT_LT(p.QRPreview->Paginas(), 10);
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(p.PainelPagina->text(), QStringLiteral("Página 1/%1").arg(p.QRPreview->Paginas()));
        // Now Ctrl+M reaches the print command.
        Tecla(p, Qt::Key_M, Qt::ControlModifier);
        // Exactly one dialog also proves that the earlier Ctrl+M, sent during the preparation,
        // opened none.
        EXPECT_EQ(Dialogos, 1);
    });
    EXPECT_EQ(FoPreview, nullptr);
}

TEST_F(PreviewTest, LotesPedemOProximoConjunto) {
    // Two batches of 60 rows; the second begins where the first stopped.
    TRelatorioLinhas r(0);
    int Lote = 0;
    int Linha = 0;
    // Turns false once the print button is seen disabled during the second batch and stays so; if
    // still true at the end, it was never seen disabled.
    bool PrintDuranteLote2 = true;
    // Prepares the next batch within the button's click, so the new pages can be checked as soon
    // as the click returns.
    std::function<void()> Proximas = [&] {
        ++Lote;
        r.Relatorio.Prepara();
    };
    r.Relatorio.NecessitaDados = [&] {
        if (Lote == 2 && FoPreview)
            PrintDuranteLote2 = PrintDuranteLote2 && FoPreview->Print->isEnabled();
        // Linha is not reset between batches: the first ends at 60, the second runs from 61 to
        // 120.
        if (Linha == 60 * Lote) {
            r.Relatorio.EncerraPassagem();
            // Only the first batch announces another, which is why the button is off after the
            // second.
            if (Lote == 1)
                HabilitaProximasPaginas();
            return false;
        }
        // Counted before the row is printed, so the text written for the first row is LINHA 1.
        ++Linha;
        return true;
    };
    r.Detalhe.Elementos().front()->AoImprimir = [&](QString& Valor) {
        Valor = QStringLiteral("LINHA %1").arg(Linha);
    };
    // Every batch's start attaches the preview to the new pages and registers the next batch.
    r.Relatorio.AntesImprimir = [&] {
        ConectaVisualizacao();
        DefineProximasPaginas(Proximas);
    };
    // The first preparation does not go through Proximas, so the batch number is set by hand.
    Lote = 1;
    ComPreview(r.Relatorio, [&](TFoPreview& p) {
        EXPECT_TRUE(p.ProximasPaginas->isEnabled());
        EXPECT_TRUE(p.ProximasPendentes);
        EXPECT_EQ(p.PainelPagina->text(), QStringLiteral("Página 1/2"));
        MostraNaJanela(p);
        CapturaTela(p, QStringLiteral("preview-proximo-lote"));
        EXPECT_EQ(TextosQueNaoCabem(p), QString());
        // Moves to page 2 first, so that page 1/2 after the next batch proves the preview went
        // back to the start.
        p.NextPage->click();
        p.ProximasPaginas->click();
        EXPECT_FALSE(PrintDuranteLote2);
        EXPECT_TRUE(p.Print->isEnabled());
        EXPECT_FALSE(p.ProximasPaginas->isEnabled());
        EXPECT_EQ(p.PainelPagina->text(), QStringLiteral("Página 1/2"));
        EXPECT_TRUE(TextosPagina(*p.QRPreview->Armazem(), 1).contains(QStringLiteral("LINHA 61")));
        // Without a pending batch the button does nothing.
        p.ProximasPaginasClick();
        // The method is called directly because click() on a disabled button would not reach it.
        // An unchanged batch number shows that the method itself refuses.
        EXPECT_EQ(Lote, 2);
    });
}

TEST_F(PreviewTest, ImpressaoDiretaEscreveUmArquivoNovoPorTrabalho) {
    TSoImpressoraPdf Pdf(Pasta.Arquivo(QStringLiteral("pdf")));
    TRelatorioLinhas r(LinhasPorPagina + 1);
    // The leading dots are dropped and each slash becomes a dash, so the file name begins with
    // -Lista-Teste.
    r.Relatorio.Titulo = QStringLiteral("../Lista/Teste");
    quint8 Conecta = 0;
    ASSERT_TRUE(ExecutaRelatorio(r.Relatorio, false, Conecta));
    ASSERT_TRUE(ExecutaRelatorio(r.Relatorio, false, Conecta));
    const QStringList Arquivos = Pdf.Arquivos();
    ASSERT_EQ(Arquivos.size(), 2);
    // Same title, run back to back: the second job must find a name of its own instead of
    // replacing the first file.
    EXPECT_NE(Arquivos[0], Arquivos[1]);
    // A title is never a path: the file stays in the folder.
    EXPECT_TRUE(QFileInfo(Arquivos[0]).fileName().startsWith(QStringLiteral("-Lista-Teste ")));
    EXPECT_EQ(PaginasPdf::Quantidade(Arquivos[0]), 2);
    EXPECT_EQ(r.Relatorio.Armazem(), nullptr);
}

TEST_F(PreviewTest, JanelaComoAPessoaAVe) {
    TRelatorioLinhas r(2 * LinhasPorPagina);
    ComPreview(r.Relatorio, [&](TFoPreview& p) {
        MostraNaJanela(p);
        // The image folder may not exist yet on a fresh build.
        QDir().mkpath(QStringLiteral(VELT_PASTA_IMAGENS));
        EXPECT_FALSE(CapturaTela(p, QStringLiteral("preview")).isEmpty());
        EXPECT_EQ(TextosQueNaoCabem(p), QString());
        p.ZoomFit->click();
        EXPECT_FALSE(CapturaTela(p, QStringLiteral("preview-pagina-inteira")).isEmpty());
        EXPECT_EQ(TextosQueNaoCabem(p), QString());
    });
}

// The print dialog of Print proposes the PDF file the job will write, in the program's folder and
// naming: its field holds the whole path and shows the file's whole name, however long the folder
// above it (a path wider than the field shows its end).
TEST_F(PreviewTest, DialogoDeImpressaoMostraONomeInteiroDoArquivo) {
    TSoImpressoraPdf Pdf(Pasta.Arquivo(QStringLiteral("Documentos")));
    TRelatorioLinhas r(LinhasPorPagina);
    r.Relatorio.Titulo = QStringLiteral("Relatório Analítico por Código");
    QString Nome;
    // Starts as a failure text, so a dialog that never opens fails the last check instead of
    // passing as empty.
    QString Falta = QStringLiteral("o diálogo não foi aberto");
    ComPreview(r.Relatorio, [&](TFoPreview& p) {
        DefineExecutaDialogoImpressaoPreview([&](QPrintDialog& d) {
            d.show();
            // What the field shows depends on its real width, so the dialog must be on the screen
            // before it is measured or captured.
            EXPECT_TRUE(EsperaAte([&] { return d.windowHandle() && d.windowHandle()->isExposed(); }));
            QCoreApplication::processEvents();
            auto* Campo = d.findChild<QLineEdit*>(QStringLiteral("filename"));
            EXPECT_NE(Campo, nullptr);
            // A plain return instead of ASSERT, which cannot be used in a lambda that returns a
            // value.
            if (!Campo)
                return false;
            EXPECT_TRUE(Campo->isVisible());
            Nome = Campo->text();
            CapturaTela(d, QStringLiteral("QPrintDialog-preview"));
            Falta = NomeDoArquivoNaoAparece(*Campo);
            d.hide();
            // Refuses the job: only the proposed name matters here, and nothing is printed.
            return false;
        });
        p.PrintClick();
    });
    EXPECT_EQ(QFileInfo(Nome).absolutePath(),
              QFileInfo(Pasta.Arquivo(QStringLiteral("Documentos"))).absoluteFilePath());
    // Only the title and the space after it are fixed; the rest of the name is left open.
    EXPECT_TRUE(QFileInfo(Nome).fileName().startsWith(r.Relatorio.Titulo + u' ')) << Nome.toStdString();
    EXPECT_EQ(Falta, QString());
}
