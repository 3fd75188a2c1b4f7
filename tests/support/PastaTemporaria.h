#pragma once

#include "PastaCurta.h"
#include "VariavelAmbiente.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A temporary program folder for one test: VELT2007_PASTA points at it while the object lives, and
// the user's configuration and runtime folders (XDG_CONFIG_HOME, XDG_RUNTIME_DIR) at folders of
// another temporary folder, one short enough for the program's socket.
class TPastaTemporaria {
public:
    TPastaTemporaria();
    ~TPastaTemporaria();
    TPastaTemporaria(const TPastaTemporaria&) = delete;
    TPastaTemporaria& operator=(const TPastaTemporaria&) = delete;

    QString Caminho() const { return FPasta.path(); }
    // A path inside the folder.
    QString Arquivo(const QString& Relativo) const { return FPasta.filePath(Relativo); }
    // Writes bytes as they are (creating the folders of the path).
    void Grava(const QString& Relativo, const QByteArray& Conteudo) const;
    QByteArray Le(const QString& Relativo) const;

private:
    QTemporaryDir FPasta;
    QTemporaryDir FUsuario{ModeloPastaCurta()};
    // Put back in the reverse order of their setting.
    std::vector<std::unique_ptr<TVariavelAmbiente>> FAmbiente;
};
