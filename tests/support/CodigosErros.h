#pragma once

#include "Erros.h"

#include <vector>

// The message numbers of a list, in its order: what most checks of the model are judged by.
inline std::vector<quint16> Codigos(const TErros& Erros) {
    std::vector<quint16> Lista;
    for (quint16 i = 0; i < Erros.QtdeErros(); ++i)
        Lista.push_back(Erros.GetErro(i)->Codigo);
    return Lista;
}

// Runs a strict setter and returns the message number it raised, 0 when it accepted the value.
template <class Excecao, class Acao> quint16 CodigoRecusado(Acao&& Executa) {
    try {
        Executa();
    } catch (const Excecao& Erro) {
        return Erro.Codigo;
    }
    return 0;
}
