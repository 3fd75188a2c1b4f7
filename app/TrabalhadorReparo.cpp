/*
 * Returns an empty result for any command line, reading neither argument.
 */
#include "TrabalhadorReparo.h"

std::optional<int> ExecutaTrabalhadorReparoSePedido(int /*argc*/, char** /*argv*/) {
    return std::nullopt;
}
