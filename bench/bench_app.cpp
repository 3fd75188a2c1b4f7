// The automatic backup against the packing library called directly on the same files, and one
// cycle of the about box's animation replayed with a fixed seed.
//
//   bench_app [declarations [rounds]]   (default 200 declarations, 5 rounds)
//
// "autobackup ratio": packing the catalog and every declaration database straight through the
// library into a new name / the whole automatic backup with its window (offscreen).
// "autobackup ratio/(careful pack)": the pack a careful person makes by hand with the library (into
// a temporary name beside the package, that file synced, renamed over the previous package of the
// same size, the folder synced) / the same automatic backup; goal 0.9 or more.
// Each round runs the three in turns of which goes first, the disk synced before each; every figure
// is the median of the rounds with their lowest and highest in brackets, each ratio that of the
// rounds' ratios. The phases of the backup (up to the files handed to the library: the window, the
// pass over the catalog and the list; the pack; the rename over the previous package; the folder's
// sync, the setting and the window's end) are timed beside those of the careful pack, and the pass
// over the catalog alone once a round.
// "about ratio": showing the frames of one cycle already computed / computing and showing them.
// "about tick ms": the slowest tick, computed and shown.

#include "CopiaSeguranca.h"
#include "DeclaracaoBench.h"
#include "Dll.h"
#include "FCopSegAuto.h"
#include "FonteCodigos.h"
#include "GravadorMensagens.h"
#include "IBColecaoVelt.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "Rodadas.h"
#include "Sobreu.h"
#include "TelaBench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <functional>
#include <stdexcept>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace {

double Segundos(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

// The phases of a pack, in seconds: up to the files handed to the library, the pack, the rename
// over the previous package, what follows the rename.
enum TFase { AteOPacote, Pacote, Renomeacao, Final, QtdeFases };
using TFases = std::array<double, QtdeFases>;

bool Sincroniza(const QString& Caminho, bool Pasta) {
    const int fd = ::open(QFile::encodeName(Caminho).constData(), O_RDONLY | (Pasta ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool Feito = ::fsync(fd) == 0;
    ::close(fd);
    return Feito;
}

// Seconds of the files packed straight into a new name, as the library's own call does it.
double PacoteDireto(const QStringList& Arquivos, const QString& Destino) {
    QElapsedTimer t;
    t.start();
    for (const QString& a : Arquivos)
        AdicionaArquivo(QFile::encodeName(a).constData());
    if (Comprimir(QFile::encodeName(Destino).constData(), nullptr) != 1)
        throw std::runtime_error("direct pack failed");
    const double Tempo = Segundos(t);
    QFile::remove(Destino);
    return Tempo;
}

// Seconds of the careful pack by hand over the previous package Destino, with its phases.
double PacoteCuidadoso(const QStringList& Arquivos, const QString& Destino, TFases& Fases) {
    const QString Temporario = Destino + QStringLiteral(".tmp");
    QElapsedTimer t;
    t.start();
    for (const QString& a : Arquivos)
        AdicionaArquivo(QFile::encodeName(a).constData());
    Fases[AteOPacote] = Segundos(t);
    if (Comprimir(QFile::encodeName(Temporario).constData(), nullptr) != 1 || !Sincroniza(Temporario, false))
        throw std::runtime_error("careful pack failed");
    Fases[Pacote] = Segundos(t);
    if (std::rename(QFile::encodeName(Temporario).constData(), QFile::encodeName(Destino).constData()) != 0)
        throw std::runtime_error("careful pack not renamed");
    Fases[Renomeacao] = Segundos(t);
    if (!Sincroniza(QFileInfo(Destino).absolutePath(), true))
        throw std::runtime_error("careful pack's folder not synced");
    Fases[Final] = Segundos(t);
    return Fases[Final];
}

// Seconds of the automatic backup, with its phases seen by the backup's own points.
double CopiaAutomatica(TFases& Fases) {
    QElapsedTimer t;
    DefineGanchoTesteCopia([&](TPontoCopia Ponto) {
        if (Ponto == TPontoCopia::ListaEntregue)
            Fases[AteOPacote] = Segundos(t);
        else if (Ponto == TPontoCopia::Comprimido)
            Fases[Pacote] = Segundos(t);
        else if (Ponto == TPontoCopia::Renomeado)
            Fases[Renomeacao] = Segundos(t);
    });
    t.start();
    const auto Resultado = ExecutaCopiaAutomatica();
    Fases[Final] = Segundos(t);
    DefineGanchoTesteCopia(nullptr);
    TColecao::LiberaBancos();
    if (Resultado != TFormCopSegAuto::TResultado::Gravada)
        throw std::runtime_error("automatic backup failed");
    return Fases[Final];
}

// The phases as lengths, each in its rounds.
void AcrescentaFases(const TFases& Marcas, std::array<TRodadas, QtdeFases>& Rodadas) {
    double Antes = 0;
    for (int f = 0; f < QtdeFases; ++f) {
        Rodadas[std::size_t(f)].Acrescenta((Marcas[std::size_t(f)] - Antes) * 1000);
        Antes = Marcas[std::size_t(f)];
    }
}

} // namespace

int main(int argc, char** argv) {
    const int Quantidade = argc > 1 ? std::atoi(argv[1]) : 200;
    const int Rodadas = argc > 2 ? std::atoi(argv[2]) : 5;
    if (Quantidade <= 0 || Rodadas <= 0) {
        std::fprintf(stderr, "usage: %s [declarations [rounds]]\n", argv[0]);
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
    const QString Cuidadoso = Pasta.Arquivo(QStringLiteral("cuidadoso.cmp"));

    TRodadas TempoDireto, TempoCuidadoso, TempoCopia, RazaoDireto, RazaoCuidadoso, Catalogo;
    std::array<TRodadas, QtdeFases> FasesCuidadoso, FasesCopia;
    try {
        // Both packages that replace one find it there from the first round, as at a usual exit.
        TFases Fases{};
        PacoteCuidadoso(Arquivos, Cuidadoso, Fases);
        CopiaAutomatica(Fases);
        for (int Vez = 0; Vez < Rodadas; ++Vez) {
            double d = 0, c = 0, a = 0;
            TFases MarcasCuidadoso{}, MarcasCopia{};
            const std::function<void()> Lados[] = {
                [&] { d = PacoteDireto(Arquivos, Direto); },
                [&] { c = PacoteCuidadoso(Arquivos, Cuidadoso, MarcasCuidadoso); },
                [&] { a = CopiaAutomatica(MarcasCopia); }};
            for (int l = 0; l < 3; ++l) {
                // What one side left for the disk to write is not the next one's time.
                ::sync();
                Lados[(Vez + l) % 3]();
            }
            TempoDireto.Acrescenta(d);
            TempoCuidadoso.Acrescenta(c);
            TempoCopia.Acrescenta(a);
            RazaoDireto.Acrescenta(d / a);
            RazaoCuidadoso.Acrescenta(c / a);
            AcrescentaFases(MarcasCuidadoso, FasesCuidadoso);
            AcrescentaFases(MarcasCopia, FasesCopia);
            QElapsedTimer t;
            t.start();
            QStringList Listados;
            if (!ArquivosDoBanco(Listados, Falho) || Listados != Arquivos)
                throw std::runtime_error("the pass over the catalog does not find the files");
            TColecao::LiberaBancos();
            Catalogo.Acrescenta(Segundos(t) * 1000);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%d declarations, %lld MB; %d rounds\n", Quantidade, static_cast<long long>(Bytes >> 20),
                Rodadas);
    std::printf("autobackup s: %s\n", TempoCopia.Texto("%.3f").c_str());
    std::printf("careful pack s: %s\n", TempoCuidadoso.Texto("%.3f").c_str());
    std::printf("direct pack s: %s\n", TempoDireto.Texto("%.3f").c_str());
    std::printf("%-36s %-22s %-22s %-22s %s\n", "ms", "up to the pack", "pack", "rename", "after");
    for (const auto& [Nome, Fases] :
         {std::pair{"automatic backup", &FasesCopia}, std::pair{"careful pack", &FasesCuidadoso}}) {
        std::printf("%-36s", Nome);
        for (const TRodadas& f : *Fases)
            std::printf(" %-22s", f.Texto("%.0f").c_str());
        std::printf("\n");
    }
    std::printf("pass over the catalog alone ms: %s\n", Catalogo.Texto("%.0f").c_str());
    std::printf("autobackup ratio: %s\n", RazaoDireto.Texto().c_str());
    std::printf("autobackup ratio/(careful pack): %s\n", RazaoCuidadoso.Texto().c_str());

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
