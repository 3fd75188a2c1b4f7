// The start-up of the test applications of the declaration's pages: the program's own, up to that
// library (and the reports below it).

#include "AplicacaoTeste.h"
#include "FPendencias.h"
#include "FRelPendencias.h"
#include "ServicosInterface.h"

void InstalaServicosTeste() {
    InstalaServicosInterface();
    InstalaGanchoPendencias();
    InstalaImprimePendencias();
}
