#include "InstalaServicos.h"

#include "ControleVelt.h"
#include "DialogoMensagem.h"
#include "FPendencias.h"
#include "FRelPendencias.h"
#include "FabricaColecoesBanco.h"
#include "UtilInterface.h"

void InstalaServicos() {
    InstalaDialogoMensagem();
    InstalaAjuda();
    InstalaColecoesBanco();
    InstalaGanchoPendencias();
    InstalaImprimePendencias();
    InstalaConfirmacaoPorClique();
}
