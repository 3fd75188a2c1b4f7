#include "Pastas.h"

#include "NomesArquivos.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

QString ObtemPastaPrograma() {
    if (qEnvironmentVariableIsSet("VELT2007_PASTA"))
        return RetiraBarraFinal(QFile::decodeName(qgetenv("VELT2007_PASTA")));
    if (QCoreApplication::instance())
        return RetiraBarraFinal(QCoreApplication::applicationDirPath());
    // Before the application object exists (tools, tests) the running file still tells.
    return RetiraBarraFinal(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

QString ObtemPastaDados() {
    return CaminhoPasta(ObtemPastaPrograma(), NomePastaDados.toString());
}
QString ObtemPastaTemp() {
    return CaminhoPasta(ObtemPastaDados(), NomePastaTemp.toString());
}
QString ObtemPastaErroImp() {
    return CaminhoPasta(ObtemPastaDados(), NomePastaErroImp.toString());
}

QString ObtemArquivoConfiguracao() {
    return CaminhoArquivo(ObtemPastaPrograma(), NomeArquivoConfiguracao.toString());
}

// Removable drives without a medium raise no dialog here, so nothing needs switching off.
bool PastaExiste(const QString& Pasta) {
    return !Pasta.isEmpty() && QFileInfo(Pasta).isDir();
}
