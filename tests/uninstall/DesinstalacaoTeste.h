#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Points an environment variable at a value (or removes it) while it lives.
class TVariavelAmbiente {
public:
    TVariavelAmbiente(const char* Nome, const QByteArray* Valor)
        : FNome(Nome), FHavia(qEnvironmentVariableIsSet(Nome)), FAnterior(qgetenv(Nome)) {
        if (Valor)
            qputenv(Nome, *Valor);
        else
            qunsetenv(Nome);
    }
    ~TVariavelAmbiente() {
        if (FHavia)
            qputenv(FNome, FAnterior);
        else
            qunsetenv(FNome);
    }
    TVariavelAmbiente(const TVariavelAmbiente&) = delete;
    TVariavelAmbiente& operator=(const TVariavelAmbiente&) = delete;

private:
    const char* FNome;
    bool FHavia;
    QByteArray FAnterior;
};

// A runtime folder of the test's own (mode 0700), so that a copy of the program running on the
// machine is never seen and the test's server is seen by nobody else.
class TPastaExecucao {
public:
    TPastaExecucao() : FValor(QFile::encodeName(FPasta.path())), FXdg("XDG_RUNTIME_DIR", &FValor) {}
    QString Caminho() const { return FPasta.path(); }
    QString Socket() const { return FPasta.filePath(QStringLiteral("TVelt2007")); }

private:
    QTemporaryDir FPasta;
    QByteArray FValor;
    TVariavelAmbiente FXdg;
};

// A folder name that a shell would split or expand.
inline QString NomePastaHostil() {
    return QStringLiteral("Velt 2007 \"aspas\" 'simples' $(touch invadido) `touch invadido` ; x");
}
