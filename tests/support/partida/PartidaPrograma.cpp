// The start-up of the test applications of the program's windows: the program's own, whole.

#include "AplicacaoTeste.h"
#include "InstalaServicos.h"

void InstalaServicosTeste() {
    InstalaServicos();
}
