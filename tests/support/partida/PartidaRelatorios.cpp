// The start-up of the test applications of the reports: the program's own, up to that library.

#include "AplicacaoTeste.h"
#include "FRelPendencias.h"
#include "ServicosInterface.h"

void InstalaServicosTeste() {
    InstalaServicosInterface();
    InstalaImprimePendencias();
}
