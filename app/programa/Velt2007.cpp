#include "AplicacaoVelt.h"
#include "ProgramaVelt2007.h"
#include "TrabalhadorReparo.h"
#include "ValidacaoCopia.h"

int main(int argc, char** argv) {
    if (const std::optional<int> Trabalhador = ExecutaTrabalhadorReparoSePedido(argc, argv))
        return *Trabalhador;
    if (const std::optional<int> Validacao = ExecutaValidacaoCopiaSePedido(argc, argv))
        return *Validacao;
    TAplicacaoVelt Aplicacao(argc, argv);
    return ExecutaVelt2007(Aplicacao);
}
