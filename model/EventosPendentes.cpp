/*
 * Hands each call to one shared event pump, so its interval spans all callers.
 */
#include "EventosPendentes.h"

#include "Progresso.h"

void ProcessaMensagensPendentes() {
    static TBombaEventos Bomba(std::chrono::milliseconds(20));
    Bomba.Bombeia();
}
