#pragma once

// Drives for the tests that write or look for delivery files. Header only: the test-support
// library does not link the files library, the tests that include this do.

#include "Unidades.h"

#include <QList>

// Folders of the test standing for the drives.
class TUnidadesTeste : public TUnidades {
public:
    explicit TUnidadesTeste(QList<TUnidade> Lista) : FLista(std::move(Lista)) {}
    QList<TUnidade> Lista() const override { return FLista; }

private:
    QList<TUnidade> FLista;
};
