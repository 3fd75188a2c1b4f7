// The printed pendency list through the band layer against the same rows painted straight into a
// PDF writer with the same fonts and positions, then the print preview over them: how soon the
// first page shows, against the whole preparation.
//
//   bench_pendencias [rows [runs]]      (default 200000 rows, best of 3 runs)
#include "FRelPendencias.h"
#include "PaginaRelatorio.h"
#include "PastaTemporaria.h"
#include "Preview.h"
#include "Relatorio.h"
#include "TelaBench.h"
#include "VeltVerifica.h"
#include "VerificadorPendencias.h"
#include "VisualizadorPaginas.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Rows of every code in the proportions of a large declaration: a heading now and then, sections,
// and mostly errors and warnings.
void Preenche(TFrVeltVerifica& f, int Quantidade) {
    // The first two characters of DESCRICAO are the row's code, which PintaDireto cuts off to
    // choose font and position; the text to print follows it. The order here matters only as an
    // index: k from 0 to 5 picks the entry.
    const QString Textos[] = {
        DescricaoCabecalhoDeclaracao(QStringLiteral("11.222.333/0001-81"),
                                     QStringLiteral("EMPRESA TESTE LTDA"), QStringLiteral("2006")),
        CodigoLinha::SecaoSemPendencias.toString() + TituloSecao::Declarante.toString(),
        QString(),
        CodigoLinha::SecaoComPendencias.toString() + TituloSecao::Beneficiarios.toString(),
        DescricaoCabecalhoFundo(QStringLiteral("44.555.666/0001-10"), QStringLiteral("FUNDO ALFA")),
        DescricaoCabecalhoProcesso(QStringLiteral("2006.34.00.012345-6"), QString(), true),
    };
    for (int i = 0; i < Quantidade; ++i) {
        TLinhaVerifica l;
        // Rows repeat in cycles of 100: k from 0 to 5 takes a heading or section from Textos, and
        // the other 94 become errors or warnings.
        const int k = i % 100;
        if (k < 6) {
            l.DESCRICAO = Textos[k];
        } else {
            // Multiples of 3 become warnings, so k = 6 is a warning and k = 7 an error. A full
            // cycle holds 62 errors and 32 warnings.
            const bool Erro = k % 3 != 0;
            l.GRAVIDADE = Erro ? 1 : 0;
            // The row index is added to a nine-digit base, so each text differs while its length
            // stays the same, and so does the work per row.
            l.DESCRICAO =
                (Erro ? CodigoLinha::Erro : CodigoLinha::Aviso).toString() +
                QStringLiteral(
                    "Beneficiário %1 com o código de retenção incompatível com a natureza do declarante.")
                    .arg(100000000 + i);
        }
        f.CdsVerifica->Adiciona(std::move(l));
    }
    f.NumErros = Quantidade / 2;
    f.NumAvisos = Quantidade / 4;
}

// The same layout painted by hand: header, one line per row, footer with the page number.
int PintaDireto(const TCdsVerifica& Dados, const TFrRelPendencias& Cabecalho, const QString& Arquivo) {
    QPdfWriter Pdf(Arquivo);
    // Page size, margins and resolution are set before the painter opens, so that they already
    // hold for the first page. With margins of zero the origin is the corner of the sheet, and
    // Margem is added by hand to each position.
    Pdf.setPageSize(QPageSize(QPageSize::A4));
    Pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    Pdf.setResolution(1200);
    // Declared after Pdf, the painter is destroyed first and ends the document on return. The
    // caller reads its clock after that, so finishing the file is part of the measured time.
    QPainter p(&Pdf);
    // Positions below are in layout units, and s turns them into device dots. It depends on the
    // resolution set above.
    const qreal s = Pdf.resolution() / UnidadesPorPolegada;
    const qreal Margem = 10 * UnidadesPorMm;
    const qreal Altura = 297 * UnidadesPorMm;
    // The 30 units kept free hold the footer: its texts start at Fim + 10 in a box 20 high, which
    // ends exactly at the bottom margin.
    const qreal Fim = Altura - Margem - 30;
    const auto Fonte = [](int Pontos, bool Negrito) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(Pontos);
        f.setBold(Negrito);
        return f;
    };
    const QFont Titulo = Fonte(16, true), Declarante = Fonte(10, true), Fundo = Fonte(9, true),
                Texto = Fonte(8, false);
    const QImage Ok = TDesenhoVerifica::Figura(TDesenhoVerifica::FiguraOk).toImage();
    const QImage Logo = Cabecalho.QriLogo.Figura;
    const QString Data = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Takes x and y in layout units and scales them itself. TextDontClip lets a text longer than
    // the box run on instead of being cut.
    const auto Escreve = [&](const QFont& f, qreal x, qreal y, const QString& t,
                             int Alinhamento = Qt::AlignLeft) {
        p.setFont(f);
        p.drawText(QRectF(x * s, y * s, 718 * s, 20 * s), Alinhamento | Qt::AlignTop | Qt::TextDontClip, t);
    };
    int Pagina = 0;
    // Starting at the bottom makes the first row fail the space test, so page 1 gets its header
    // through the same branch as the others.
    qreal y = Fim;
    // Pagina is captured by reference and read at the call, so a page must be closed before the
    // counter moves on.
    const auto FechaPagina = [&] {
        p.drawLine(QPointF(Margem * s, (Fim + 1) * s), QPointF((Margem + 718) * s, (Fim + 1) * s));
        Escreve(Texto, Margem, Fim + 10, QStringLiteral("Data:"));
        Escreve(Texto, Margem + 40, Fim + 10, Data);
        Escreve(Texto, Margem + 300, Fim + 10, QStringLiteral("Página %1").arg(Pagina));
        Escreve(Texto, Margem + 618, Fim + 10, QStringLiteral("Versão 1.3"));
    };
    for (int i = 0; i < Dados.Quantidade(); ++i) {
        // A row fits if its 17 units end at Fim or above. The writer opens with a page ready,
        // hence newPage only from the second one on.
        if (y + 17 > Fim) {
            if (Pagina > 0) {
                FechaPagina();
                Pdf.newPage();
            }
            ++Pagina;
            p.drawImage(QRectF(Margem * s, (Margem + 20) * s, 64 * s, 64 * s), Logo);
            Escreve(Titulo, Margem, Margem + 40, QStringLiteral("Verificação de Pendências"),
                    Qt::AlignHCenter);
            p.drawLine(QPointF(Margem * s, (Margem + 101) * s),
                       QPointF((Margem + 718) * s, (Margem + 101) * s));
            y = Margem + 114;
        }
        const TLinhaVerifica& l = Dados.Linha(i);
        const QStringView Codigo = QStringView(l.DESCRICAO).left(2);
        const QString t = l.DESCRICAO.mid(2, 120);
        if (Codigo == CodigoLinha::CabecalhoDeclaracao)
            Escreve(Declarante, Margem + 20, y + 1, t);
        else if (Codigo == CodigoLinha::CabecalhoFundo || Codigo == CodigoLinha::CabecalhoProcesso)
            Escreve(Fundo, Margem + 25, y + 1, t);
        else if (Codigo == CodigoLinha::SecaoComPendencias || Codigo == CodigoLinha::SecaoSemPendencias) {
            Escreve(Texto, Margem + 42, y + 2, t);
            if (Codigo == CodigoLinha::SecaoSemPendencias)
                p.drawImage(QRectF((Margem + 20) * s, (y + 2) * s, 13 * s, 13 * s), Ok);
        } else if (Codigo == CodigoLinha::Erro || Codigo == CodigoLinha::Aviso)
            Escreve(Texto, Margem + 46, y + 2,
                    (l.GRAVIDADE ? QStringLiteral("ERRO : ") : QStringLiteral("AVISO: ")) + t);
        // Rows of every kind advance by the same height, even one whose code matches no branch and
        // paints nothing.
        y += 17;
    }
    // The loop closes a page only when another row needs the next one, so the last page gets its
    // footer here.
    FechaPagina();
    return Pagina;
}

// Reading does not stop the clock, so one timer can give several marks, as Preview does below.
double Segundos(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    // Comes before QApplication, which chooses its platform plugin while being constructed.
    UsaTelaInvisivel();
    QApplication App(argc, argv);
    const int Linhas = argc > 1 ? std::atoi(argv[1]) : 200000;
    TPastaTemporaria Pasta;
    TFrVeltVerifica Frame;
    Preenche(Frame, Linhas);

    // Through the layer, streamed onto the PDF printer.
    TFoRelPendencias Host;
    Host.NumErros = Frame.NumErros;
    Host.NumAvisos = Frame.NumAvisos;
    TFrRelPendencias& r = *Host.FrRelPendencias;
    // The report gets a pointer to the frame's own rows, so Frame must outlive its use and the
    // rows must stay unchanged meanwhile.
    r.Linhas = &Frame.CdsVerifica->Linhas();
    // At least one run is forced, otherwise both minima would keep their starting 1e9.
    const int Vezes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    double Camada = 1e9;
    double Direto = 1e9;
    int Paginas = 0;
    int PaginasDireto = 0;
    // Alternated and best of the runs: the machine is shared, and the least disturbed run counts.
    for (int Vez = 0; Vez < Vezes; ++Vez) {
        QPrinter Impressora(QPrinter::HighResolution);
        Impressora.setOutputFormat(QPrinter::PdfFormat);
        Impressora.setOutputFileName(Pasta.Arquivo(QStringLiteral("camada.pdf")));
        Impressora.setPageSize(QPageSize(QPageSize::A4));
        QElapsedTimer t;
        t.start();
        {
            // The inner block destroys the destination before the clock is read, so its teardown
            // counts too; the page total is taken while it still exists.
            TDestinoImpressora Destino(Impressora);
            r.QrpPendencias.Prepara(Destino);
            Paginas = Destino.Impressas();
        }
        Camada = std::min(Camada, Segundos(t));

        t.restart();
        PaginasDireto = PintaDireto(*Frame.CdsVerifica, r, Pasta.Arquivo(QStringLiteral("direto.pdf")));
        Direto = std::min(Direto, Segundos(t));
    }

    // The preview: from the request to the first page shown, and to the last page prepared.
    double PrimeiraPagina = 0;
    double Inteiro = 0;
    QElapsedTimer Preview;
    // Queued before the preview is requested, this runs once an event loop turns inside
    // ExibeVisualizacao; FoPreview must exist by then.
    QTimer::singleShot(0, [&] {
        // The first page counts once it is in the preview and painted there.
        QObject::connect(FoPreview->QRPreview, &TVisualizadorPaginas::PaginaDisponivel, FoPreview,
                         [&](int n) {
                             if (n == 1) {
                                 // The whole window painted with the page on it, as the user first sees it.
                                 FoPreview->QRPreview->widget()->repaint();
                                 FoPreview->repaint();
                                 // repaint draws before it returns, so the mark includes the
                                 // painting.
                                 PrimeiraPagina = Segundos(Preview);
                             }
                         });
        // Pumping events here lets the preparation and the page signal proceed. Relatorio is
        // consulted only once Print is enabled.
        while (!FoPreview->Print->isEnabled() || FoPreview->Relatorio->Preparando())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Taken before the click, so that what the button triggers is not counted.
        Inteiro = Segundos(Preview);
        FoPreview->ToolButton2->click();
    });
    Preview.start();
    r.Conecta = 1;
    ExibeVisualizacao(r.QrpPendencias);

    std::printf("rows: %d, pages: %d (direct %d)\n", Linhas, Paginas, PaginasDireto);
    std::printf("pendency report pages/s: %.0f\n", Paginas / Camada);
    std::printf("direct painting pages/s: %.0f\n", PaginasDireto / Direto);
    // Compares rates rather than times, so differing page counts do not distort it: 500 pages/s
    // against 1000 gives 0.50.
    std::printf("ratio layer/direct painting: %.2f\n", (Paginas / Camada) / (PaginasDireto / Direto));
    std::printf("preview first page ms: %.0f\n", PrimeiraPagina * 1000);
    std::printf("preview whole report ms: %.0f\n", Inteiro * 1000);
    std::printf("ratio first page/whole report: %.3f\n", Inteiro > 0 ? PrimeiraPagina / Inteiro : 0.0);
    return 0;
}
