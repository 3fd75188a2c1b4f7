// The automatic backup against the packing library called directly on the same files, and one
// cycle of the about box's animation replayed with a fixed seed.
//
//   bench_app [declarations]   (default 200)
//
// "autobackup ratio": packing the catalog and every declaration database straight through the
// library / the whole automatic backup with its window (offscreen), best of 3 each, same run.
// "about ratio": showing the frames of one cycle already computed / computing and showing them.
// "about tick ms": the slowest tick, computed and shown.

#include "CopiaSeguranca.h"
#include "DeclaracaoBench.h"
#include "Dll.h"
#include "FCopSegAuto.h"
#include "FonteCodigos.h"
#include "GravadorMensagens.h"
#include "IBColecaoVelt.h"
#include "PastaTemporaria.h"
#include "Sobreu.h"
#include "TelaBench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

double Segundos(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    const int Quantidade = argc > 1 ? std::atoi(argv[1]) : 200;
    if (Quantidade <= 0) {
        std::fprintf(stderr, "usage: %s [declarations]\n", argv[0]);
        return 2;
    }
    UsaTelaInvisivel();
    QApplication App(argc, argv);
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Pasta.Arquivo(QStringLiteral("config"))));
    InstalaBancosBench();
    CriaCatalogoBench(Quantidade, true);
    TColecao::LiberaBancos();

    QStringList Arquivos;
    QString Falho;
    if (!ArquivosDoBanco(Arquivos, Falho) || Arquivos.size() != Quantidade + 1) {
        std::fprintf(stderr, "the files to pack are not all there (%lld)\n",
                     static_cast<long long>(Arquivos.size()));
        for (const auto& m : Mensagens.Mensagens())
            std::fprintf(stderr, "%s\n", qPrintable(m.Texto));
        return 1;
    }
    TColecao::LiberaBancos();
    qint64 Bytes = 0;
    for (const QString& a : Arquivos)
        Bytes += QFileInfo(a).size();
    const QString Direto = Pasta.Arquivo(QStringLiteral("direto.cmp"));

    double MelhorDireto = 1e30, MelhorCopia = 1e30;
    for (int k = 0; k < 3; ++k) {
        QElapsedTimer t;
        t.start();
        for (const QString& a : Arquivos)
            AdicionaArquivo(QFile::encodeName(a).constData());
        if (Comprimir(QFile::encodeName(Direto).constData(), nullptr) != 1) {
            std::fprintf(stderr, "direct pack failed\n");
            return 1;
        }
        MelhorDireto = std::min(MelhorDireto, Segundos(t));
        QFile::remove(Direto);

        t.restart();
        if (ExecutaCopiaAutomatica() != TFormCopSegAuto::TResultado::Gravada) {
            std::fprintf(stderr, "automatic backup failed\n");
            return 1;
        }
        MelhorCopia = std::min(MelhorCopia, Segundos(t));
        TColecao::LiberaBancos();
    }
    std::printf("%d declarations, %lld MB\n", Quantidade, static_cast<long long>(Bytes >> 20));
    std::printf("autobackup s: %.3f (direct pack %.3f)\n", MelhorCopia, MelhorDireto);
    std::printf("autobackup ratio: %.2f\n", MelhorDireto / MelhorCopia);

    // One cycle with a fixed seed, best of 3: computed and shown tick by tick, then its frames
    // shown again.
    double MelhorRazao = 0, MenorPiorTick = 1e30;
    std::size_t QtdeQuadros = 0;
    for (int k = 0; k < 3; ++k) {
        TfmSobre Sobre(nullptr, 2007);
        Sobre.Timer1->stop();
        Sobre.show();
        QCoreApplication::processEvents();
        std::vector<QImage> Quadros;
        double Calculado = 0, PiorTick = 0;
        QElapsedTimer t;
        while (Sobre.Animacao->Ciclos() == 0) {
            t.restart();
            const bool Mostra = Sobre.Animacao->Passo();
            if (Mostra) {
                Sobre.PbAnimacao->Imagem = &Sobre.Animacao->Trabalho();
                Sobre.PbAnimacao->repaint();
            }
            const double s = Segundos(t);
            Calculado += s;
            PiorTick = std::max(PiorTick, s);
            if (Mostra)
                Quadros.push_back(Sobre.Animacao->Trabalho().copy());
        }
        t.restart();
        for (const QImage& q : Quadros) {
            Sobre.PbAnimacao->Imagem = &q;
            Sobre.PbAnimacao->repaint();
        }
        const double Mostrado = Segundos(t);
        Sobre.PbAnimacao->Imagem = &Sobre.Animacao->Trabalho();
        QtdeQuadros = Quadros.size();
        MelhorRazao = std::max(MelhorRazao, Mostrado / Calculado);
        MenorPiorTick = std::min(MenorPiorTick, PiorTick);
    }
    std::printf("about frames: %zu\n", QtdeQuadros);
    std::printf("about ratio: %.2f\n", MelhorRazao);
    std::printf("about tick ms: %.2f\n", MenorPiorTick * 1000);
    DefineFabricaColecoes(nullptr);
    DefineObtemFonteCodigos(nullptr);
    return 0;
}
