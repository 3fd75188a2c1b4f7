#pragma once

#include <QByteArray>
#include <QtGlobal>

// Points an environment variable at a value (or removes it) while it lives, then puts it back as it
// was, so that a test's own folders never leak into the next one.
class TVariavelAmbiente {
public:
    TVariavelAmbiente(const char* Nome, const QByteArray* Valor)
        : FNome(Nome), FHavia(qEnvironmentVariableIsSet(Nome)), FAnterior(qgetenv(Nome)) {
        if (Valor)
            qputenv(Nome, *Valor);
        else
            qunsetenv(Nome);
    }
    TVariavelAmbiente(const char* Nome, const QByteArray& Valor) : TVariavelAmbiente(Nome, &Valor) {}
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
