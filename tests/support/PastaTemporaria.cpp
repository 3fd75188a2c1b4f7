#include "PastaTemporaria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <stdexcept>

TPastaTemporaria::TPastaTemporaria() {
    if (!FPasta.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    FHaviaAnterior = qEnvironmentVariableIsSet("VELT2007_PASTA");
    FAnterior = qgetenv("VELT2007_PASTA");
    qputenv("VELT2007_PASTA", QFile::encodeName(FPasta.path()));
}

TPastaTemporaria::~TPastaTemporaria() {
    if (FHaviaAnterior)
        qputenv("VELT2007_PASTA", FAnterior);
    else
        qunsetenv("VELT2007_PASTA");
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
