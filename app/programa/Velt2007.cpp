#include "AplicacaoVelt.h"
#include "ProgramaVelt2007.h"
#include "TrabalhadorReparo.h"

int main(int argc, char** argv) {
    if (const std::optional<int> Trabalhador = ExecutaTrabalhadorReparoSePedido(argc, argv))
        return *Trabalhador;
    TAplicacaoVelt Aplicacao(argc, argv);
    return ExecutaVelt2007(Aplicacao);
}
