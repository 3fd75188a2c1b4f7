// The program's start on a catalog of many declarations against its floor: a process that only
// shows a bare main window and reads the catalog's rows through the database layer.
//
//   bench_partida [declarations]   (default 200)
//
// Each start is a fresh process (this program again, in a mode of its own), timed from its launch
// until it says it is ready: the program block once its main window is shown and enabled and the
// start dialog is up (then it cancels and leaves); the floor once its window is shown and the rows
// are fetched. Best of 5 each. "start ms": the program's best; "ratio anchor/start": the floor's
// best / the program's best (goal: 0.5 or more).

#include "AplicacaoVelt.h"
#include "DeclaracaoBench.h"
#include "Erros.h"
#include "FPrincipal.h"
#include "IBColecao.h"
#include "IBColecaoVelt.h"
#include "InstalaServicos.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "Pastas.h"
#include "ProgramaVelt2007.h"
#include "TelaBench.h"
#include "db/BancoFb.h"
#include "db/ConsultaFb.h"
#include "db/TransacaoFb.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

void Pronto() {
    std::puts("pronto");
    std::fflush(stdout);
}

// The program as a user starts it; once the start dialog is up, it is cancelled and the program
// left (the exit question answered Yes).
int ModoPrograma(int argc, char** argv) {
    TAplicacaoVelt App(argc, argv);
    InstalaServicos();
    DefineExibeMensagem([](const QString&, int, TBotoesDialogo, qint32) { return int(mrYes); });
    bool Avisou = false;
    QTimer Vigia;
    Vigia.setInterval(1);
    QObject::connect(&Vigia, &QTimer::timeout, [&] {
        auto* Dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (Avisou || !Velt2007 || !Velt2007->isVisible() || !Velt2007->isEnabled() || !Dialogo ||
            Dialogo->objectName() != u"FoInicial" || !Dialogo->isVisible())
            return;
        Avisou = true;
        Pronto();
        QTimer::singleShot(0, Dialogo, &QDialog::reject);
    });
    // Once the window is free again, the program is left.
    QTimer Saida;
    Saida.setInterval(1);
    QObject::connect(&Saida, &QTimer::timeout, [&] {
        if (Avisou && Velt2007 && !QApplication::activeModalWidget() && !PrincipalOcupado) {
            Saida.stop();
            Velt2007->close();
        }
    });
    Saida.start();
    Vigia.start();
    return ExecutaVelt2007(App);
}

// The floor: a window shown, the catalog attached and its rows fetched.
int ModoPiso(int argc, char** argv) {
    QApplication App(argc, argv);
    QMainWindow Janela;
    Janela.resize(682, 453);
    Janela.show();
    QCoreApplication::processEvents();
    TBancoFb Banco(JuntaCaminho(ObtemPastaDados(), NomeBancoCatalogo.toString()));
    Banco.SetSenha(TColecao::SenhaBanco());
    Banco.Conecta();
    TTransacaoFb Transacao(
        &Banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    TConsultaFb Consulta(&Transacao, QStringLiteral("SELECT * FROM VELTS ORDER BY NM_NM_EMPR"));
    Consulta.Abre();
    int Linhas = 0;
    while (!Consulta.Fim()) {
        for (int c = 1; c <= Consulta.QtdeCampos(); ++c)
            Consulta.Campo(c).GetTexto();
        ++Linhas;
        Consulta.Proximo();
    }
    QCoreApplication::processEvents();
    Pronto();
    return Linhas > 0 ? 0 : 1;
}

// Milliseconds from the launch of a process in that mode to its "pronto"; -1 when it never said so.
double Mede(const char* Modo) {
    QProcess p;
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    a.insert(QStringLiteral("VELT_BENCH_MODO"), QLatin1String(Modo));
    p.setProcessEnvironment(a);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("/proc/self/exe"), {});
    double Ms = -1;
    while (p.waitForReadyRead(30000)) {
        if (p.readAll().contains("pronto")) {
            Ms = t.nsecsElapsed() / 1e6;
            break;
        }
    }
    if (!p.waitForFinished(60000))
        p.kill();
    p.waitForFinished(5000);
    return Ms;
}

double Melhor(const char* Modo) {
    double m = -1;
    for (int i = 0; i < 5; ++i) {
        const double v = Mede(Modo);
        if (v < 0) {
            std::fprintf(stderr, "%s did not start\n", Modo);
            std::exit(1);
        }
        m = m < 0 ? v : std::min(m, v);
    }
    return m;
}

} // namespace

int main(int argc, char** argv) {
    UsaTelaInvisivel();
    const QByteArray Modo = qgetenv("VELT_BENCH_MODO");
    if (Modo == "programa")
        return ModoPrograma(argc, argv);
    if (Modo == "piso")
        return ModoPiso(argc, argv);

    const int Quantidade = argc > 1 ? std::atoi(argv[1]) : 200;
    if (Quantidade <= 0) {
        std::fprintf(stderr, "usage: %s [declarations]\n", argv[0]);
        return 2;
    }
    QCoreApplication App(argc, argv);
    TPastaTemporaria Pasta;
    InstalaBancosBench();
    CriaCatalogoBench(Quantidade, false);
    TColecao::LiberaBancos();
    // Past the first run, without the exit's backup: only the start is measured.
    Pasta.Grava(QStringLiteral("Velt2007.ini"),
                "[Geral]\r\nJahMostrou=1\r\n[Copia de Seguranca]\r\nautomatica=0\r\n");

    const double Piso = Melhor("piso");
    const double Partida = Melhor("programa");
    std::printf("declarations: %d\n", Quantidade);
    std::printf("anchor ms: %.0f\n", Piso);
    std::printf("start ms: %.0f\n", Partida);
    std::printf("ratio anchor/start: %.2f\n", Piso / Partida);
    return 0;
}
