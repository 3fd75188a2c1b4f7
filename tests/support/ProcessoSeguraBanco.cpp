#include "ProcessoSeguraBanco.h"

#include <QFileInfo>
#include <QProcessEnvironment>

TProcessoSeguraBanco::TProcessoSeguraBanco(const QString& Arquivo) {
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert(QStringLiteral("VELT_TESTE_SEGURA_BANCO"), Arquivo);
    FProcesso.setProcessEnvironment(Ambiente);
    FProcesso.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), {});
    if (!FProcesso.waitForStarted(10000))
        return;
    while (!FProcesso.canReadLine() && FProcesso.waitForReadyRead(10000)) {
    }
    FPronto = FProcesso.readLine().trimmed() == "pronto";
}

TProcessoSeguraBanco::~TProcessoSeguraBanco() {
    if (FProcesso.state() != QProcess::NotRunning)
        Libera();
}

int TProcessoSeguraBanco::Libera() {
    FProcesso.closeWriteChannel();
    if (!FProcesso.waitForFinished(10000)) {
        FProcesso.kill();
        FProcesso.waitForFinished(10000);
        return -1;
    }
    return FProcesso.exitCode();
}
