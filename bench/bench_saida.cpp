// Leaving the program against the automatic backup it makes on the way out.
//
//   bench_saida [declarations]   (default 200)
//
// The program runs in a fresh process (this program again, in a mode of its own) on a catalog of
// that many declarations of mixed sizes, the automatic backup on; once its start dialog is up it is
// cancelled, and from the moment the exit question is answered Yes until the process has ended is
// "exit ms". The same backup made by GravaCopiaAutomatica alone, in this process, on the same files.
// Best of 3 each, alternating. "ratio backup/exit": the backup alone / the exit (goal: 0.8 or more,
// leaving costs little beyond the backup).

#include "AplicacaoVelt.h"
#include "DeclaracaoBench.h"
#include "Erros.h"
#include "FCopSegAuto.h"
#include "FPrincipal.h"
#include "GravadorMensagens.h"
#include "InstalaServicos.h"
#include "PastaTemporaria.h"
#include "ProgramaVelt2007.h"
#include "TelaBench.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The program as a user leaves it: the start dialog cancelled, then "Sair" and Yes.
int ModoPrograma(int argc, char** argv) {
    TAplicacaoVelt App(argc, argv);
    InstalaServicos();
    DefineExibeMensagem([](const QString&, int, TBotoesDialogo, qint32) {
        std::puts("saindo");
        std::fflush(stdout);
        return int(mrYes);
    });
    // The start dialog cancelled; then, with the window free again, "Sair".
    int Fase = 0;
    QTimer Vigia;
    Vigia.setInterval(1);
    QObject::connect(&Vigia, &QTimer::timeout, [&] {
        auto* Dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (Fase == 0 && Velt2007 && Dialogo && Dialogo->objectName() == u"FoInicial" &&
            Dialogo->isVisible()) {
            Fase = 1;
            QTimer::singleShot(0, Dialogo, &QDialog::reject);
        } else if (Fase == 1 && Velt2007 && !Dialogo && !PrincipalOcupado) {
            Fase = 2;
            QTimer::singleShot(0, [] { Velt2007->Acao(QStringLiteral("MiSair"))->trigger(); });
        }
    });
    Vigia.start();
    return ExecutaVelt2007(App);
}

// From the Yes to the exit question to the end of the process, in milliseconds; -1 on failure.
double MedeSaida() {
    QProcess p;
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    a.insert(QStringLiteral("VELT_BENCH_MODO"), QStringLiteral("programa"));
    p.setProcessEnvironment(a);
    p.start(QStringLiteral("/proc/self/exe"), {});
    QElapsedTimer t;
    bool Saindo = false;
    while (!Saindo && p.waitForReadyRead(60000))
        if (p.readAll().contains("saindo")) {
            t.start();
            Saindo = true;
        }
    if (!Saindo || !p.waitForFinished(300000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s, exit %d: %s\n", Saindo ? "asked" : "never asked", p.exitCode(),
                     p.readAllStandardError().constData());
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    UsaTelaInvisivel();
    if (qgetenv("VELT_BENCH_MODO") == "programa")
        return ModoPrograma(argc, argv);

    const int Quantidade = argc > 1 ? std::atoi(argv[1]) : 200;
    if (Quantidade <= 0) {
        std::fprintf(stderr, "usage: %s [declarations]\n", argv[0]);
        return 2;
    }
    QApplication App(argc, argv);
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    InstalaBancosBench();
    CriaCatalogoBench(Quantidade, true);
    TColecao::LiberaBancos();
    Pasta.Grava(QStringLiteral("Velt2007.ini"), "[Geral]\r\nJahMostrou=1\r\n");

    double Copia = 1e30, Saida = 1e30;
    for (int k = 0; k < 3; ++k) {
        QElapsedTimer t;
        t.start();
        if (ExecutaCopiaAutomatica() != TFormCopSegAuto::TResultado::Gravada) {
            std::fprintf(stderr, "automatic backup failed\n");
            return 1;
        }
        Copia = std::min(Copia, t.nsecsElapsed() / 1e6);
        TColecao::LiberaBancos();

        const double s = MedeSaida();
        if (s < 0) {
            std::fprintf(stderr, "the program did not leave\n");
            return 1;
        }
        Saida = std::min(Saida, s);
    }
    std::printf("declarations: %d\n", Quantidade);
    std::printf("backup ms: %.0f\n", Copia);
    std::printf("exit ms: %.0f\n", Saida);
    std::printf("ratio backup/exit: %.2f\n", Copia / Saida);
    return 0;
}
