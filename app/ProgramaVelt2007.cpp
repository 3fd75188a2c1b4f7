#include "ProgramaVelt2007.h"

#include "ArquivoIni.h"
#include "Assistentes.h"
#include "DmGeral.h"
#include "Erros.h"
#include "FPrincipal.h"
#include "IBColecao.h"
#include "InstalaServicos.h"
#include "Pastas.h"
#include "PosicaoJanelas.h"
#include "PrevInst.h"
#include "SubstituicaoArquivos.h"
#include "TFmAvisoTesteU.h"

#include <QApplication>
#include <QSocketNotifier>

#include <memory>
#include <vector>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The embedded engine answers SIGTERM and SIGINT by shutting itself down and leaves the process
// running without a database. The program ends instead, through its normal teardown, which closes
// every connection: what the user stored is committed, nothing is asked.
int TuboSinal[2] = {-1, -1};

void AoSinal(int) {
    const char Byte = 1;
    [[maybe_unused]] const ssize_t Escritos = write(TuboSinal[1], &Byte, 1);
}

class TEncerramentoPorSinal {
public:
    TEncerramentoPorSinal() {
        Pedido = false;
        if (TuboSinal[0] < 0 && pipe2(TuboSinal, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        FAviso = std::make_unique<QSocketNotifier>(TuboSinal[0], QSocketNotifier::Read);
        QObject::connect(FAviso.get(), &QSocketNotifier::activated, [] {
            char Bytes[16];
            while (read(TuboSinal[0], Bytes, sizeof Bytes) > 0) {
            }
            Pedido = true;
            QCoreApplication::exit(0);
        });
        struct sigaction Acao {};
        Acao.sa_handler = AoSinal;
        sigemptyset(&Acao.sa_mask);
        Acao.sa_flags = SA_RESTART;
        for (const int Sinal : {SIGTERM, SIGINT, SIGHUP}) {
            sigaction(Sinal, &Acao, &FAnteriores[Sinal]);
            FInstalados.push_back(Sinal);
        }
    }
    ~TEncerramentoPorSinal() {
        for (const int Sinal : FInstalados)
            sigaction(Sinal, &FAnteriores[Sinal], nullptr);
    }
    TEncerramentoPorSinal(const TEncerramentoPorSinal&) = delete;
    TEncerramentoPorSinal& operator=(const TEncerramentoPorSinal&) = delete;

    // A signal came: the loops were left and the program ends.
    static inline bool Pedido = false;

private:
    std::unique_ptr<QSocketNotifier> FAviso;
    struct sigaction FAnteriores[NSIG] {};
    std::vector<int> FInstalados;
};

// Set while the program block runs: an exit() from inside it (the window system's library ends
// the process so when its display goes away) must not run the engine's own exit handler, which
// waits forever on the attachments still open in this thread and keeps the engine's lock from
// every other program. What was committed is on disk; the rest is undone at the next attach.
bool BlocoEmExecucao = false;

void SaidaForaDoBloco() {
    if (BlocoEmExecucao)
        std::_Exit(1);
}

} // namespace

int ExecutaVelt2007(QApplication& Aplicacao) {
    TMarcaInstancia Marca;
    if (VerificaInstanciaAnterior(Marca))
        return 0;

    QCoreApplication::processEvents();
    auto Dados = std::make_unique<TDmGeral>();
    // The program's own wizards, also where a test application installed the services (and may
    // have put stand-ins in the slots) before.
    if (ServicosInstalados())
        InstalaAssistentes();
    else
        InstalaServicos();
    if (!Marca.Impedimento().isEmpty()) {
        TErro::ExibeMensagem(Marca.Impedimento(), mtError, mbOK, 0);
        return 1;
    }
    // One copy a data folder, whoever runs it and wherever its runtime folder is: a second one would
    // take the first's journal and work folders for a dead copy's.
    switch (Marca.TomaPastaDados(ObtemPastaDados())) {
    case TMarcaInstancia::TPastaDados::EmUso:
        TErro::ExibeMensagem(TextoPastaDadosEmUso(ObtemPastaDados()), mtWarning, mbOK, 0);
        return 0;
    case TMarcaInstancia::TPastaDados::Propria:
        // An interrupted replacement of database files (a restore, a repair, a declarant change) is
        // finished or undone before anything reads the databases.
        Assistentes().RecuperaSubstituicao();
        break;
    case TMarcaInstancia::TPastaDados::SemTrava:
        // Without the lock nothing keeps another copy off the same files: this one does not work on
        // them at all, not even to look.
        TErro::ExibeMensagem(TextoPastaDadosSemTrava(ObtemPastaDados(), Marca.ErroPastaDados()), mtError,
                             mbOK, 0);
        return 1;
    }

    auto Janela = std::make_unique<TVelt2007>();
    Janela->setEnabled(false);
    // The engine is up once the catalog was attached: the program's own answer to the signals
    // replaces the engine's from here on.
    TEncerramentoPorSinal Encerramento;
    // Registered after the engine's, so that it runs before it.
    static const bool SaidaRegistrada = std::atexit(SaidaForaDoBloco) == 0;
    (void)SaidaRegistrada;
    BlocoEmExecucao = true;

    if (TArquivoIni::BuscaValor(QStringLiteral("Apresentacao"), QStringLiteral("exibe"),
                                QStringLiteral("1")) == u"1")
        ExibeApresentacao(QStringLiteral("Versão 1.3"));

    QCoreApplication::processEvents();
    CentraNaTela(*Janela);
    Janela->show();
    Janela->setEnabled(true);
    Marca.Escuta(Janela.get());
    if (!ErroBancoPrincipal)
        Janela->AbrirDialogoInicial();

    if (!TEncerramentoPorSinal::Pedido && Janela->isVisible())
        Aplicacao.exec();
    BlocoEmExecucao = false;
    Janela.reset();
    // The files a restore replaced go before the program ends, not at its next start.
    AguardaArquivosDescartados();
    return 0;
}
