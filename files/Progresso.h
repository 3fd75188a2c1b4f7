#pragma once

// A gauge of a long run of the declaration files. The window that starts the run binds it to its
// widgets; a null gauge is allowed wherever one is taken.
class IProgresso {
public:
    virtual ~IProgresso() = default;
    virtual void DefineFaixa(int Minimo, int Maximo) = 0;
    virtual void DefinePosicao(int Posicao) = 0;
};
