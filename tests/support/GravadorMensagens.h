#pragma once

#include "Erros.h"

#include <QString>

#include <deque>
#include <vector>

// Stands in for the message dialog while it lives: records every message shown and answers with
// the queued results (mrOk when the queue is empty). The previous dialog comes back at the end.
class TGravadorMensagens {
public:
    struct TMensagem {
        QString Texto;
        int Tipo;
        TBotoesDialogo Botoes;
        qint32 ContextoAjuda;
    };

    TGravadorMensagens();
    ~TGravadorMensagens();
    TGravadorMensagens(const TGravadorMensagens&) = delete;
    TGravadorMensagens& operator=(const TGravadorMensagens&) = delete;

    void Responde(int Resultado) { FRespostas.push_back(Resultado); }
    const std::vector<TMensagem>& Mensagens() const { return FMensagens; }
    std::size_t Quantidade() const { return FMensagens.size(); }
    const TMensagem& Ultima() const { return FMensagens.back(); }
    void Limpa() { FMensagens.clear(); }

private:
    TFuncaoExibeMensagem FAnterior;
    std::vector<TMensagem> FMensagens;
    std::deque<int> FRespostas;
};
