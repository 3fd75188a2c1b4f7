#pragma once

#include "Progresso.h"

#include <functional>

// A gauge that hands every position it is moved to, with the end of its range, to a function.
class TGaugeFuncao : public IProgresso {
public:
    explicit TGaugeFuncao(std::function<void(int Posicao, int Maximo)> Funcao) : Funcao(std::move(Funcao)) {}
    void DefineFaixa(int, int Max) override { Maximo = Max; }
    void DefinePosicao(int Posicao) override { Funcao(Posicao, Maximo); }

private:
    std::function<void(int Posicao, int Maximo)> Funcao;
    int Maximo = 0;
};
