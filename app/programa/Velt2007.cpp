/*
 * Starts the program: two special modes, when the arguments ask for them, return their own exit
 * code before the check for a graphical screen, whose failure ends with 1 before TAplicacaoVelt is
 * built.
 */
#include "AplicacaoVelt.h"
#include "ProgramaVelt2007.h"
#include "TelaGrafica.h"
#include "TrabalhadorReparo.h"
#include "ValidacaoCopia.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (const std::optional<int> Trabalhador = ExecutaTrabalhadorReparoSePedido(argc, argv))
        return *Trabalhador;
    if (const std::optional<int> Validacao = ExecutaValidacaoCopiaSePedido(argc, argv))
        return *Validacao;
    if (FaltaTelaGrafica(argc, argv)) {
        std::fprintf(stderr, "%s\n", TextoSemTelaGrafica(argv[0]).constData());
        return 1;
    }
    TAplicacaoVelt Aplicacao(argc, argv);
    return ExecutaVelt2007(Aplicacao);
}
