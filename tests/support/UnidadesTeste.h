#pragma once

// Drives for the tests that write or look for delivery files. Header only: the test-support
// library does not link the files library, the tests that include this do.

#include "Unidades.h"

#include <QDir>
#include <QList>

#include <map>

// Folders of the test standing for the drives, with the free space the test chooses for a prefix
// of their paths (plenty elsewhere).
class TUnidadesTeste : public TUnidades {
public:
    // CriaPastas: every drive's folder is made at once (a drive whose folder is missing is one with
    // no medium in it).
    explicit TUnidadesTeste(QList<TUnidade> Lista, bool CriaPastas = false) : Volumes(std::move(Lista)) {
        if (CriaPastas)
            for (const TUnidade& u : Volumes)
                QDir().mkpath(u.Raiz);
    }
    QList<TUnidade> Lista() const override { return Volumes; }
    qint64 EspacoLivre(const QString& Pasta) const override {
        for (const auto& [Prefixo, Livre] : Livres)
            if (Pasta.startsWith(Prefixo))
                return Livre;
        return qint64(1) << 40;
    }
    QString Raiz(char16_t Letra) const {
        for (const TUnidade& u : Volumes)
            if (u.Letra == Letra)
                return u.Raiz;
        return {};
    }

    QList<TUnidade> Volumes;
    std::map<QString, qint64> Livres;
};
