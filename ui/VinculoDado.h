#pragma once

#include "Observacao.h"

// The data item a bound control observes: registered once however often it is bound again,
// released when another is bound, forgotten when it is freed.
template <class T> class TVinculo {
public:
    void Associa(T* Item, IObservador* Observador) {
        if (Item != FItem) {
            if (FItem && Registrado)
                FItem->RemoveObservador(Observador);
            Registrado = false;
            FItem = Item;
        }
        if (FItem && !Registrado) {
            FItem->AdicionaObservador(Observador);
            Registrado = true;
        }
    }
    void Libera(IObservavel* Item) {
        if (FItem && Item == static_cast<IObservavel*>(FItem)) {
            FItem = nullptr;
            Registrado = false;
        }
    }
    T* Item() const { return FItem; }

private:
    T* FItem = nullptr; // not owned
    bool Registrado = false;
};
