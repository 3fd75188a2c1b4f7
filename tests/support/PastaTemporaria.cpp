#include "PastaTemporaria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <stdexcept>

namespace {

// Without FIREBIRD_LOCK the program keeps the engine's locks in the user's runtime folder, which
// each test points at a temporary folder of its own and removes: a test program run by hand would
// lose its engine's lock folder with its first test. So it takes one of its own for the process,
// unless it runs as the program would (VELT_TESTE_BLOQUEIOS_DO_PROGRAMA, for the tests of that
// choice).
const bool PastaBloqueiosDoProcesso = [] {
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK") ||
        qEnvironmentVariableIsSet("VELT_TESTE_BLOQUEIOS_DO_PROGRAMA"))
        return false;
    static QTemporaryDir Pasta(QDir::temp().filePath(QStringLiteral("velt2007-fblock-XXXXXX")));
    if (!Pasta.isValid())
        return false;
    qputenv("FIREBIRD_LOCK", QFile::encodeName(Pasta.path()));
    return true;
}();

} // namespace

TPastaTemporaria::TPastaTemporaria() {
    if (!FPasta.isValid() || !FUsuario.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    // What the program keeps of the user's own stays in the test too: the remembered values and the
    // mark of the running copy, never in the real home or runtime folder.
    const QString Execucao = FUsuario.filePath(QStringLiteral("run"));
    QDir().mkpath(Execucao);
    QFile::setPermissions(Execucao, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (auto& [Nome, Valor] : {std::pair{"VELT2007_PASTA", FPasta.path()},
                                std::pair{"XDG_CONFIG_HOME", FUsuario.filePath(QStringLiteral("config"))},
                                std::pair{"XDG_RUNTIME_DIR", Execucao}})
        FAmbiente.push_back(std::make_unique<TVariavelAmbiente>(Nome, QFile::encodeName(Valor)));
}

TPastaTemporaria::~TPastaTemporaria() {
    while (!FAmbiente.empty())
        FAmbiente.pop_back();
}

void TPastaTemporaria::Grava(const QString& Relativo, const QByteArray& Conteudo) const {
    const QString Caminho = Arquivo(Relativo);
    QDir().mkpath(QFileInfo(Caminho).absolutePath());
    QFile f(Caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Conteudo) != Conteudo.size())
        throw std::runtime_error("cannot write a fixture file");
}

QByteArray TPastaTemporaria::Le(const QString& Relativo) const {
    QFile f(Arquivo(Relativo));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
