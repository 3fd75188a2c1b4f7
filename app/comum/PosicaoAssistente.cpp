/*
 * Places a wizard over the main window, or in the centre of the screen when there is no main
 * window or it is not the wizard's parent.
 */
#include "PosicaoAssistente.h"

#include "UtilInterface.h"

#include <QWidget>

#include <cmath>

// At 96 pixels per inch, a client height of 605 and a wizard of 600 give 2.5, rounded to 2.
QPoint PosicaoAssistImportacao(const TGeometriaPrincipal& Principal, QSize Tamanho,
                               double PontosPorPolegada) {
    // nearbyint rounds in the default mode: to the nearest, a half to the even neighbour.
    const int Meio =
        int(std::nearbyint((Principal.AlturaCliente - Tamanho.height()) / 2.0 * PontosPorPolegada / 96.0));
    return {EsquerdaSobreCliente(Principal, Tamanho.width()),
            Principal.Topo + (Principal.Altura - Principal.AlturaCliente) + Meio};
}

void PosicionaAssistente(QWidget& Assistente) {
    TGeometriaPrincipal Principal;
    if (!ObtemGeometriaPrincipal(Principal) || Assistente.parentWidget() != ObtemJanelaPrincipal())
        CentraNaTela(Assistente);
    else
        Assistente.move(
            PosicaoAssistImportacao(Principal, Assistente.size(), PontosPorPolegadaTela(&Assistente)));
}
