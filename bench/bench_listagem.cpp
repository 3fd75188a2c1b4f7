// The full listing of a declaration: the sequential read of its items, the listing printed to PDF
// through the report, the same pages painted straight into a PDF writer, and the preview of the
// listing up to its first page and to the end of its first batch.
//
//   bench_listagem [items]      (default 100000)
#include "BancosTeste.h"
#include "DeclaracaoBench.h"
#include "FRelatoDeclaracao.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "GravadorMensagens.h"
#include "IBColecaoVelt.h"
#include "ImpressoraPdfTeste.h"
#include "PaginaRelatorio.h"
#include "PaginasPdf.h"
#include "PastaTemporaria.h"
#include "Preview.h"
#include "TelaBench.h"
#include "VisualizadorPaginas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// Paints every page as the pass closes it, timing the painting alone.
class TPinturaDireta : public IDestinoPaginas {
public:
    explicit TPinturaDireta(const QString& Arquivo) : FPdf(Arquivo) {
        FPdf.setPageSize(QPageSize(QPageSize::A4));
        FPdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        FPdf.setResolution(1200);
        FPintor.begin(&FPdf);
    }
    void AdicionaPagina(TPaginaRelatorio&& Pagina) override {
        QElapsedTimer Relogio;
        Relogio.start();
        if (Paginas++ > 0)
            FPdf.newPage();
        DesenhaPagina(FPintor, Pagina, QRectF(0, 0, FPdf.width(), FPdf.height()));
        Nanossegundos += Relogio.nsecsElapsed();
    }
    void Termina() override {
        QElapsedTimer Relogio;
        Relogio.start();
        FPintor.end();
        Nanossegundos += Relogio.nsecsElapsed();
    }
    int Paginas = 0;
    qint64 Nanossegundos = 0;

private:
    QPdfWriter FPdf;
    QPainter FPintor;
};

// The peak resident memory of the process (kB of VmHWM); it restarts from the current size.
long PicoMemoriaKb() {
    QFile Status(QStringLiteral("/proc/self/status"));
    if (!Status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& Linha : Status.readAll().split('\n'))
        if (Linha.startsWith("VmHWM:"))
            return Linha.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void ReiniciaPicoMemoria() {
    QFile Limpa(QStringLiteral("/proc/self/clear_refs"));
    if (Limpa.open(QIODevice::WriteOnly))
        Limpa.write("5");
}

// The preview of the listing: milliseconds until its first page shows and until its first batch is
// prepared; the pages of that batch.
void Visualiza(TVelt& Velt, TColecaoVelt& Catalogo, double& PrimeiraPagina, double& PrimeiroConjunto,
               int& Paginas) {
    QElapsedTimer Relogio;
    PrimeiraPagina = PrimeiroConjunto = -1;
    QTimer Observa;
    Observa.setInterval(1);
    QObject::connect(&Observa, &QTimer::timeout, [&] {
        if (!FoPreview)
            return;
        if (PrimeiraPagina < 0 && FoPreview->QRPreview->Paginas() > 0)
            PrimeiraPagina = Relogio.nsecsElapsed() / 1e6;
        if (FoPreview->Print->isEnabled() && FoPreview->Relatorio && !FoPreview->Relatorio->Preparando()) {
            PrimeiroConjunto = Relogio.nsecsElapsed() / 1e6;
            Paginas = FoPreview->QRPreview->Paginas();
            FoPreview->ToolButton2Click();
        }
    });
    Observa.start();
    Relogio.start();
    ImprimeDeclaracao(Velt, Catalogo, true);
    Observa.stop();
}

// Milliseconds from opening the sequential read in that order to its first item.
double PrimeiroItemMs(TVelt& Velt, quint8 Ordem) {
    QElapsedTimer Relogio;
    Relogio.start();
    TColecaoVeltItem* Colecao = Velt.GetColecaoItens();
    Colecao->DefineOrdem(Ordem);
    Colecao->DefineModoSequencial(1);
    TVeltItem Item(&Velt, &Velt);
    Colecao->CarregaPrimeiro(Item);
    const double Ms = Relogio.nsecsElapsed() / 1e6;
    Velt.LiberaColecoes();
    return Ms;
}

} // namespace

int main(int argc, char** argv) {
    UsaTelaInvisivel();
    QApplication Aplicacao(argc, argv);
    const int Quantidade = QuantidadeItens(argc, argv);
    if (Quantidade == 0)
        return 2;
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    TSoImpressoraPdf Impressora(Pasta.Arquivo(QStringLiteral("pdf")));
    int Falha = 0;
    try {
        InstalaBancosBench();
        {
            TDeclaracaoBench Declaracao;
            TVelt& Velt = Declaracao.Velt;
            TColecaoVelt Catalogo;
            if (!Catalogo.IncluiDeclaracao(Velt))
                throw std::runtime_error("the declaration could not be created");
            const int Salvos = ConstroiDeclaracao(Velt, Quantidade, true, false);

            QElapsedTimer Relogio;
            Relogio.start();
            // Read as the listing reads them, each row joined to its beneficiary's name.
            const int Lidos = LeTodosItens(Velt, TColecaoVeltItem::OrdemCodigo, false);
            const double Leitura = Relogio.nsecsElapsed() / 1e9;

            // What the listing waits for before its first line: the read sorted by code.
            const double PrimeiroPorCodigo = PrimeiroItemMs(Velt, TColecaoVeltItem::OrdemCodigo);
            const double PrimeiroPorEntrada = PrimeiroItemMs(Velt, TColecaoVeltItem::OrdemEntrada);

            // The same pages, laid out by the report and painted by hand; only the painting counts.
            double Pintura = 0;
            int PaginasPintadas = 0;
            {
                TFoRelatoDeclaracao Form;
                if (!Form.Execucao.Carrega(Velt, Catalogo, TColecaoVeltItem::OrdemCodigo))
                    throw std::runtime_error("the declaration could not be read");
                TPinturaDireta Direta(Pasta.Arquivo(QStringLiteral("direto.pdf")));
                Form.QRRelatoDeclaracao.Prepara(Direta);
                Pintura = Direta.Nanossegundos / 1e9;
                PaginasPintadas = Direta.Paginas;
            }

            ReiniciaPicoMemoria();
            const long MemoriaAntes = PicoMemoriaKb();
            Relogio.restart();
            ImprimeDeclaracao(Velt, Catalogo, false);
            const double Listagem = Relogio.nsecsElapsed() / 1e9;
            const long PicoImpressao = PicoMemoriaKb();
            const QStringList Arquivos = Impressora.Arquivos();
            const int Paginas = Arquivos.size() == 1 ? PaginasPdf::Quantidade(Arquivos[0]) : 0;

            double PrimeiraPagina = 0, PrimeiroConjunto = 0;
            int PaginasConjunto = 0;
            Visualiza(Velt, Catalogo, PrimeiraPagina, PrimeiroConjunto, PaginasConjunto);
            const long Pico = std::max(PicoImpressao, PicoMemoriaKb());

            std::printf("%d items, 20 codes, 3 persons in 4, two codes per beneficiary, some deposits\n",
                        Quantidade);
            std::printf("%-40s %12s %10s %8s\n", "", "items/s", "pages", "seconds");
            std::printf("%-40s %12.0f %10s %8.2f\n", "sequential read", Lidos / Leitura, "", Leitura);
            std::printf("%-40s %12.0f %10d %8.2f\n", "painting alone", Quantidade / Pintura, PaginasPintadas,
                        Pintura);
            std::printf("%-40s %12.0f %10d %8.2f\n", "listing to PDF", Quantidade / Listagem, Paginas,
                        Listagem);
            std::printf("first item of the read: %.0f ms by code, %.0f ms in the order of entry\n",
                        PrimeiroPorCodigo, PrimeiroPorEntrada);
            std::printf("preview first batch: %d pages in %.0f ms\n", PaginasConjunto, PrimeiroConjunto);
            std::printf("memory before the listing: %.0f MB\n", MemoriaAntes / 1024.0);
            std::printf("listing pages/s: %.0f\n", Paginas / Listagem);
            std::printf("ratio listing/sequential read: %.4f\n", (Quantidade / Listagem) / (Lidos / Leitura));
            std::printf("ratio listing/direct painting: %.3f\n", Pintura / Listagem);
            std::printf("listing first page ms: %.0f\n", PrimeiraPagina);
            std::printf("listing peak memory MB: %.0f\n", Pico / 1024.0);
            for (const auto& m : Mensagens.Mensagens())
                std::printf("message: %s\n", qPrintable(m.Texto));
            if (Salvos != Quantidade || Lidos != Quantidade || Paginas == 0 || Paginas != PaginasPintadas ||
                PrimeiraPagina < 0 || PrimeiroConjunto < 0) {
                std::fprintf(stderr, "unexpected results: %d saved, %d read, %d pages printed, %d painted\n",
                             Salvos, Lidos, Paginas, PaginasPintadas);
                Falha = 1;
            }
        }
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos({});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    TColecao::LiberaBancos();
    return Falha;
}
