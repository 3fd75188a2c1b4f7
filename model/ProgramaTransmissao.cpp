/*
 * Reads where the transmission program lies and loads libraries from a folder given by the caller.
 * The settings reader leaves the defaults when there is no file, and the loader answers null at
 * the first condition that fails, so callers must test Existe and the pointer.
 */
#include "ProgramaTransmissao.h"
#include "ArquivoIni.h"
#include "NomesArquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>

namespace {
constexpr QStringView SecaoTransmissao = u"Pon-Tex";
}

TConfiguracaoTransmissao LeConfiguracaoTransmissao() {
    TConfiguracaoTransmissao c;
    const QString Arquivo =
        LocalizaArquivo(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                        NomeConfiguracaoTransmissao.toString());
    if (Arquivo.isEmpty())
        return c;
    const TArquivoIni Ini(Arquivo);
    c.Existe = true;
    c.Versao = Ini.LeTexto(SecaoTransmissao.toString(), QStringLiteral("Versao"), QStringLiteral("0"));
    c.Pasta = Ini.LeTexto(SecaoTransmissao.toString(), QStringLiteral("Path"), {});
    return c;
}

int VersaoTransmissao(const TConfiguracaoTransmissao& Configuracao) {
    bool Ok = false;
    const int Versao = Configuracao.Versao.toInt(&Ok, 10);
    // Text such as "2007.01" or a number too large for int gives 0, which is below
    // VersaoMinimaTransmissao.
    return Ok ? Versao : 0;
}

bool SoDonoGrava(const QString& Caminho) {
    const QFileInfo Info(Caminho);
    // A missing path reports no permissions at all and would pass the second test alone.
    return Info.exists() && !(Info.permissions() & (QFile::WriteGroup | QFile::WriteOther));
}

std::unique_ptr<QLibrary> CarregaBibliotecaSegura(const QString& Pasta, const QString& Nome) {
    if (Pasta.isEmpty() || QDir::isRelativePath(Pasta) || !SoDonoGrava(Pasta))
        return nullptr;
    const QString Arquivo = LocalizaArquivo(Pasta, Nome);
    if (Arquivo.isEmpty())
        return nullptr;
    // The checks and the load take the file where it really is, so that a link cannot lead the
    // load elsewhere after the check.
    const QFileInfo Info(Arquivo);
    const QString Real = Info.canonicalFilePath();
    if (Real.isEmpty() || !SoDonoGrava(Real) || !SoDonoGrava(QFileInfo(Real).path()))
        return nullptr;
    auto Biblioteca = std::make_unique<QLibrary>(Real);
    if (!Biblioteca->load())
        return nullptr;
    // Destroying the QLibrary does not unload the library; that takes an explicit unload.
    return Biblioteca;
}
