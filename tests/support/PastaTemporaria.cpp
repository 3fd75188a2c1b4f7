#include "PastaTemporaria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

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
