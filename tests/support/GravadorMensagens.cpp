/*
 * Swaps the global message function for one that records and answers, then restores the saved one,
 * so nested recorders must end in reverse order.
 */
#include "GravadorMensagens.h"

TGravadorMensagens::TGravadorMensagens() : FAnterior(ObtemExibeMensagem()) {
    DefineExibeMensagem([this](const QString& Texto, int Tipo, TBotoesDialogo Botoes, qint32 Contexto) {
        FMensagens.push_back({Texto, Tipo, Botoes, Contexto});
        if (FRespostas.empty())
            return int(mrOk);
        const int Resposta = FRespostas.front();
        FRespostas.pop_front();
        return Resposta;
    });
}

TGravadorMensagens::~TGravadorMensagens() {
    DefineExibeMensagem(FAnterior);
}
