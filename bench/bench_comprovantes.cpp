// The income statements of a whole declaration printed to PDF through the report, against reading
// every statement alone plus painting the same pages straight into a PDF writer.
//
//   bench_comprovantes [beneficiaries]      (default 20000, two items each)
#include "BancosTeste.h"
#include "Comprovante.h"
#include "DeclaracaoBench.h"
#include "FImprComprovante.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "GravadorMensagens.h"
#include "IBColecaoBeneficiario.h"
#include "IBColecaoComprovante.h"
#include "ImpressoraPdfTeste.h"
#include "PaginaRelatorio.h"
#include "PaginasPdf.h"
#include "PastaTemporaria.h"
#include "TelaBench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

// Keeps the pages of one batch until they are painted.
class TLote : public IDestinoPaginas {
public:
    // Takes the page by rvalue reference and moves it into the list, so the batch owns its pages
    // after layout has finished with them.
    void AdicionaPagina(TPaginaRelatorio&& Pagina) override { Paginas.push_back(std::move(Pagina)); }
    std::vector<TPaginaRelatorio> Paginas;
};

// Every statement loaded alone, beneficiary after beneficiary, as the report reads them. The
// number of statements with income.
int LeComprovantes(TVelt& Velt) {
    // The two statement objects are tied to this one beneficiary, which the loop reloads in place,
    // so no object is built per record inside the measured time.
    TBeneficiarioVelt Beneficiario(&Velt);
    TComprovantePF PF(&Beneficiario);
    TComprovantePJ PJ(&Beneficiario);
    TColecaoBeneficiario& Beneficiarios = *Velt.GetColecaoBeneficiarios();
    TColecaoComprovante& Comprovantes = *Velt.GetColecaoComprovantes();
    Beneficiarios.DefineOrdem(0);
    Beneficiarios.DefineModoSequencial(0);
    int Lidos = 0;
    for (Beneficiarios.CarregaPrimeiro(Beneficiario); !Beneficiarios.NoFim();
         Beneficiarios.CarregaProximo(Beneficiario)) {
        // The two arms are different classes, so one is cast to the base to give the conditional a
        // common type. The result is a reference to the existing object, with no copy or slicing.
        TComprovante& c = Beneficiario.GetTipoNi() == NiCpf ? static_cast<TComprovante&>(PF) : PJ;
        // The same object serves many beneficiaries, so what the previous one left is cleared
        // before loading.
        c.Limpa();
        Comprovantes.CarregaComprovante(c);
        Lidos += c.TemRendimentos() ? 1 : 0;
    }
    Velt.LiberaColecoes();
    return Lidos;
}

// The pages of every batch laid out first (not measured), then painted into one PDF writer;
// the seconds of the painting alone.
int LotesPintados = 0;
// Page counts in the order the batches are laid out; main compares entry n with the nth file
// printed by the report.
std::vector<int> PaginasPorLote;

double PintaPaginas(TVelt& Velt, const QString& Arquivo, int& Paginas) {
    TFoImprComprovante Form;
    Form.Inicia(Velt, {}, false);
    QPdfWriter Pdf(Arquivo);
    Pdf.setPageSize(QPageSize(QPageSize::A4));
    Pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    Pdf.setResolution(1200);
    QPainter Pintor(&Pdf);
    // Taken after page size, margins and resolution are set, because they determine the writer's
    // width and height. With no margins, A4 at 1200 dpi is roughly 9,900 by 14,000 units.
    const QRectF Pagina(0, 0, Pdf.width(), Pdf.height());
    qint64 Nanossegundos = 0;
    Paginas = 0;
    do {
        // A fresh batch on each pass, so the pages already painted are freed before the next ones
        // are laid out.
        TLote Lote;
        Form.QRImprComprovante.Prepara(Lote);
        Form.NovoConjunto = 1;
        ++LotesPintados;
        PaginasPorLote.push_back(int(Lote.Paginas.size()));
        QElapsedTimer Relogio;
        // Started after Prepara, which keeps the layout out of the figure.
        Relogio.start();
        for (const TPaginaRelatorio& p : Lote.Paginas) {
            // The painter already opened the first page, so a new one is asked for only from the
            // second: three pages make two calls. The count runs on across batches.
            if (Paginas++ > 0)
                Pdf.newPage();
            DesenhaPagina(Pintor, p, Pagina);
        }
        Nanossegundos += Relogio.nsecsElapsed();
    } while (Form.ConjuntoPendente);
    QElapsedTimer Relogio;
    Relogio.start();
    // Ending the painter completes the PDF, so its time belongs to the painting.
    Pintor.end();
    Nanossegundos += Relogio.nsecsElapsed();
    Form.ArquivoNaoImpressos.Fecha();
    Form.Beneficiarios->DefineModoSequencial(1);
    Velt.LiberaColecoes();
    return Nanossegundos / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    // Comes before QApplication, whose constructor settles the Qt platform plugin.
    UsaTelaInvisivel();
    QApplication Aplicacao(argc, argv);
    const int Beneficiarios = argc > 1 ? std::atoi(argv[1]) : 20000;
    // atoi gives 0 for text that is not a number, so such an argument is refused here along with
    // zero and negative ones.
    if (Beneficiarios <= 0) {
        std::fprintf(stderr, "usage: %s [beneficiaries]\n", argv[0]);
        return 2;
    }
    // Declared ahead of the printer and the declaration, so it is destroyed after them.
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    const QString PastaPdf = Pasta.Arquivo(QStringLiteral("pdf"));
    TSoImpressoraPdf Impressora(PastaPdf);
    try {
        InstalaBancosBench();
        TDeclaracaoBench Declaracao;
        TVelt& Velt = Declaracao.Velt;
        // Two items for each beneficiary: the default 20000 asks for 40000.
        ConstroiDeclaracao(Velt, 2 * Beneficiarios);
        Velt.CarregaResumos();

        QElapsedTimer Relogio;
        Relogio.start();
        const int Comprovantes = LeComprovantes(Velt);
        const double Leitura = Relogio.nsecsElapsed() / 1e9;
        int PaginasPintadas = 0;
        const double Pintura =
            PintaPaginas(Velt, Pasta.Arquivo(QStringLiteral("direto.pdf")), PaginasPintadas);

        Relogio.restart();
        ImprimeComprovantes(Velt, {}, false);
        const double Relatorio = Relogio.nsecsElapsed() / 1e9;
        Velt.LiberaColecoes();

        int Lotes = 0, Paginas = 0, MaiorLote = 0;
        QStringList Diferentes;
        for (const QString& f : Impressora.Arquivos()) {
            const int n = PaginasPdf::Quantidade(f);
            // Batch by batch against the pages laid out for painting: which one differs, and how.
            if (Lotes >= int(PaginasPorLote.size()) || PaginasPorLote[std::size_t(Lotes)] != n)
                Diferentes << QStringLiteral("batch %1: %2 printed, %3 laid out (%4)")
                                  .arg(Lotes + 1)
                                  .arg(n)
                                  .arg(Lotes < int(PaginasPorLote.size()) ? PaginasPorLote[std::size_t(Lotes)]
                                                                          : 0)
                                  .arg(QFileInfo(f).fileName());
            ++Lotes;
            Paginas += n;
            MaiorLote = std::max(MaiorLote, n);
        }
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos({});

        std::printf("%d beneficiaries, %d statements with income, %d pages painted, %d printed\n",
                    Beneficiarios, Comprovantes, PaginasPintadas, Paginas);
        std::printf("read %.2f s, painting %.2f s, report %.2f s\n", Leitura, Pintura, Relatorio);
        std::printf("statements pages/s: %.0f\n", Paginas / Relatorio);
        // Above 1 the report beats its two parts done separately. Reading 2 s, painting 3 s and a
        // report of 6.25 s give 0.800.
        std::printf("ratio statements/(read + painting): %.3f\n", (Leitura + Pintura) / Relatorio);
        std::printf("statements batches: %d (largest %d pages)\n", Lotes, MaiorLote);
        std::printf("batches painted: %d\n", LotesPintados);
        for (const QString& d : Diferentes)
            std::printf("%s\n", qPrintable(d));
        for (const auto& m : Mensagens.Mensagens())
            std::printf("message: %s\n", qPrintable(m.Texto));
        // Only the totals decide the exit status; batch differences are just printed. The zero
        // test is needed because two empty runs would otherwise agree.
        if (Paginas != PaginasPintadas || Paginas == 0) {
            std::fprintf(stderr, "unexpected results: %d pages printed, %d painted\n", Paginas,
                         PaginasPintadas);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Reached once the try block has destroyed the declaration, so the databases are released
    // after it.
    TColecao::LiberaBancos();
    return 0;
}
