#include "ProcessoSeguraBanco.h"

#include "Esperas.h"
#include "db/BancoFb.h"
#include "db/ErroBancoFb.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>

namespace {

// Started with VELT_TESTE_SEGURA_BANCO, a test program only holds that database attached until its
// standard input closes: it is the other process of the "file in use" tests. Every test program
// that holds a file this way links this unit, and with it this mode.
const bool ModoAuxiliar = [] {
    const QByteArray Arquivo = qgetenv("VELT_TESTE_SEGURA_BANCO");
    if (Arquivo.isEmpty())
        return false;
    int Resultado = 0;
    try {
        TBancoFb b(QFile::decodeName(Arquivo));
        b.Conecta();
        std::puts("pronto");
        std::fflush(stdout);
        char Resto[64];
        while (std::fread(Resto, 1, sizeof Resto, stdin) > 0) {
        }
        b.Desconecta();
    } catch (const EBancoFb& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Resultado = 1;
    }
    std::exit(Resultado);
}();

} // namespace

TProcessoSeguraBanco::TProcessoSeguraBanco(const QString& Arquivo) {
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert(QStringLiteral("VELT_TESTE_SEGURA_BANCO"), Arquivo);
    FProcesso.setProcessEnvironment(Ambiente);
    FProcesso.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), {});
    FPronto = EsperaInicio(FProcesso) && EsperaLinha(FProcesso) && FProcesso.readLine().trimmed() == "pronto";
}

TProcessoSeguraBanco::~TProcessoSeguraBanco() {
    if (FProcesso.state() != QProcess::NotRunning)
        Libera();
}

int TProcessoSeguraBanco::Libera() {
    FProcesso.closeWriteChannel();
    if (!EsperaFim(FProcesso)) {
        FProcesso.kill();
        EsperaFim(FProcesso);
        return -1;
    }
    return FProcesso.exitCode();
}
