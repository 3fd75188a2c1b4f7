#pragma once

#include <QString>

#include <cstddef>
#include <vector>

class IObservavel;

// What bound controls and running totals implement to follow a data item.
class IObservador {
public:
    virtual void AoAlterar(IObservavel* Item) = 0;
    virtual void AoLiberar(IObservavel* Item) = 0;

protected:
    ~IObservador() = default;
};

// The side of a data item that observers see. Lifetime is the owner's business.
class IObservavel {
public:
    virtual void AdicionaObservador(IObservador* Observador) = 0;
    virtual void RemoveObservador(IObservador* Observador) = 0;
    virtual void NotificaLiberacao() = 0;
    virtual void NotificaAlteracao() = 0;
    virtual void SetTexto(const QString& Texto) = 0;
    virtual QString GetTexto() const = 0;

protected:
    ~IObservavel() = default;
};

// An ordered list of observers, not owned. An observer may remove itself or another one while it is
// being notified: the running notification skips removed observers and never visits one twice.
class TObservadores {
public:
    TObservadores() = default;
    TObservadores(const TObservadores&) = delete;
    TObservadores& operator=(const TObservadores&) = delete;

    void Adiciona(IObservador* Observador) { FLista.push_back(Observador); }
    void Remove(IObservador* Observador);
    void NotificaAlteracao(IObservavel* Item);
    void NotificaLiberacao(IObservavel* Item);
    void Limpa();
    std::size_t Quantidade() const { return FLista.size(); }

private:
    struct TPercurso {
        std::size_t Indice;
        std::size_t Fim;
    };
    template <class F> void Percorre(F&& Chamada);

    std::vector<IObservador*> FLista;
    std::vector<TPercurso*> FPercursos; // notifications running now (they may nest)
};
