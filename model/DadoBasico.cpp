/*
 * Stores trimmed texts and tells the observers of each change, marking the value as modified
 * before they are called.
 */
#include "DadoBasico.h"

TDadoBasico::~TDadoBasico() {
    NotificaLiberacao();
}

void TDadoBasico::NotificaAlteracao() {
    Modificado = true;
    FObservadores.NotificaAlteracao(this);
}

void TTexto::SetTexto(const QString& Texto) {
    FTexto = Texto.trimmed();
    NotificaAlteracao();
}

void TTexto::Limpa() {
    FTexto.clear();
    NotificaAlteracao();
}
