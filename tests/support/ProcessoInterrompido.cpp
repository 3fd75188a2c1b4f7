#include "ProcessoInterrompido.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

void MataOutroProcessoAoParar(const char* Variavel, const QString& Valor, const char* Auxiliar) {
    QProcess Outro;
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert(QString::fromLatin1(Variavel), Valor);
    Outro.setProcessEnvironment(Ambiente);
    Outro.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_filter=") + QString::fromLatin1(Auxiliar)});
    ASSERT_TRUE(Outro.waitForStarted(30000));
    bool Parado = false;
    while (!Parado && (Outro.canReadLine() || Outro.waitForReadyRead(60000)))
        Parado = Outro.readLine().trimmed() == "parado";
    ASSERT_TRUE(Parado) << Outro.readAllStandardError().toStdString();
    Outro.kill();
    ASSERT_TRUE(Outro.waitForFinished(30000));
}
