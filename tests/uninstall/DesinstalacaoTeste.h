#pragma once

#include "PastaCurta.h"
#include "VariavelAmbiente.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A runtime folder of the test's own (mode 0700), so that a copy of the program running on the
// machine is never seen and the test's server is seen by nobody else; short enough for its socket.
class TPastaExecucao {
public:
    TPastaExecucao() : FValor(QFile::encodeName(FPasta.path())), FXdg("XDG_RUNTIME_DIR", &FValor) {}
    QString Caminho() const { return FPasta.path(); }
    QString Socket() const { return FPasta.filePath(QStringLiteral("TVelt2007")); }

private:
    QTemporaryDir FPasta{ModeloPastaCurta()};
    QByteArray FValor;
    TVariavelAmbiente FXdg;
};

// A folder name that a shell would split or expand.
inline QString NomePastaHostil() {
    return QStringLiteral("Velt 2007 \"aspas\" 'simples' $(touch invadido) `touch invadido` ; x");
}
