// The start-up of the test applications of the widget foundation (and of the stand-ins and the
// uninstaller, which use it): the program's own, up to that library.

#include "AplicacaoTeste.h"
#include "ServicosInterface.h"

void InstalaServicosTeste() {
    InstalaServicosInterface();
}
