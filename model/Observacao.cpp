#include "Observacao.h"

#include <algorithm>

void TObservadores::Remove(IObservador* Observador) {
    const auto It = std::find(FLista.begin(), FLista.end(), Observador);
    if (It == FLista.end())
        return;
    const std::size_t Posicao = std::size_t(It - FLista.begin());
    FLista.erase(It);
    for (TPercurso* p : FPercursos) {
        if (Posicao < p->Fim)
            --p->Fim;
        if (Posicao < p->Indice)
            --p->Indice;
    }
}

void TObservadores::Limpa() {
    FLista.clear();
    for (TPercurso* p : FPercursos)
        p->Indice = p->Fim = 0;
}

template <class F> void TObservadores::Percorre(F&& Chamada) {
    // Most values have nobody to tell (a loaded item tells its sums, not each of its values).
    if (FLista.empty())
        return;
    // Observers added during the notification are not told of the change that is running.
    TPercurso Percurso{0, FLista.size()};
    FPercursos.push_back(&Percurso);
    struct Saida {
        std::vector<TPercurso*>& Lista;
        ~Saida() { Lista.pop_back(); }
    } Guarda{FPercursos};
    while (Percurso.Indice < Percurso.Fim) {
        IObservador* Observador = FLista[Percurso.Indice++];
        Chamada(Observador);
    }
}

void TObservadores::NotificaAlteracao(IObservavel* Item) {
    Percorre([Item](IObservador* o) { o->AoAlterar(Item); });
}

void TObservadores::NotificaLiberacao(IObservavel* Item) {
    Percorre([Item](IObservador* o) { o->AoLiberar(Item); });
    Limpa();
}
