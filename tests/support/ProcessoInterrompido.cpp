/*
 * Starts the running test executable again as a helper and kills it at a chosen point, the two
 * talking through one word on the helper's standard output.
 */
#include "ProcessoInterrompido.h"

#include "Esperas.h"
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

bool MataOutroProcessoAoParar(const char* Variavel, const QString& Valor, const char* Auxiliar) {
    QProcess Outro;
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert(QString::fromLatin1(Variavel), Valor);
    Outro.setProcessEnvironment(Ambiente);
    Outro.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_filter=") + QString::fromLatin1(Auxiliar)});
    EXPECT_TRUE(EsperaInicio(Outro));
    QByteArray Linha;
    // GoogleTest prints its own lines first, so everything is skipped until one of the two words;
    // a failed wait ends the loop too.
    while (Linha != "parado" && Linha != "fim" && EsperaLinha(Outro))
        Linha = Outro.readLine().trimmed();
    Outro.kill();
    EXPECT_TRUE(EsperaFim(Outro));
    EXPECT_TRUE(Linha == "parado" || Linha == "fim") << Outro.readAllStandardError().toStdString();
    return Linha == "parado";
}

void AvisaFimSemParada() {
    std::puts("fim");
    // _Exit does not flush stdio, hence the fflush above.
    std::fflush(stdout);
    std::_Exit(2);
}

void ParaEEsperaOFim() {
    std::puts("parado");
    std::fflush(stdout);
    char Resto[64];
    while (std::fread(Resto, 1, sizeof Resto, stdin) > 0) {
    }
    std::_Exit(3);
}
