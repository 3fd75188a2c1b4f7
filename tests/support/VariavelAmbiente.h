#pragma once

#include <QByteArray>
#include <QtGlobal>

// An environment variable set for the life of the object and then put back as it was, so that a
// test's own folders never leak into the next one.
class TVariavelAmbiente {
public:
    TVariavelAmbiente(const char* Nome, const QByteArray& Valor)
        : FNome(Nome), FHavia(qEnvironmentVariableIsSet(Nome)), FAnterior(qgetenv(Nome)) {
        qputenv(Nome, Valor);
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
