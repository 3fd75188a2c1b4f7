#pragma once

#include "Unidades.h"

// The one drive of a benchmark, C:, a folder of the run: never the user's home.
class TUnidadeTemporaria : public TUnidades {
public:
    explicit TUnidadeTemporaria(QString Raiz) : Raiz(std::move(Raiz)) {}
    QList<TUnidade> Lista() const override { return {{u'C', Raiz, TTipoUnidade::Fixa, false}}; }

private:
    QString Raiz;
};
