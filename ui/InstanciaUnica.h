#pragma once

// The global of a dialog that exists once: set while the dialog lives, cleared however its run
// function is left.
template <class T> class TInstanciaUnica {
public:
    TInstanciaUnica(T*& Global, T* Dialogo) : FGlobal(Global) { FGlobal = Dialogo; }
    ~TInstanciaUnica() { FGlobal = nullptr; }
    TInstanciaUnica(const TInstanciaUnica&) = delete;
    TInstanciaUnica& operator=(const TInstanciaUnica&) = delete;

private:
    T*& FGlobal;
};
