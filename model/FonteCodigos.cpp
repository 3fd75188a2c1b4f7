/*
 * Keeps one process-wide function that finds the code source of a given owner; until one is
 * installed, every lookup yields null.
 */
#include "FonteCodigos.h"

namespace {

TObtemFonteCodigos& Obtem() {
    static TObtemFonteCodigos Funcao;
    return Funcao;
}

} // namespace

void DefineObtemFonteCodigos(TObtemFonteCodigos Funcao) {
    Obtem() = std::move(Funcao);
}

TObtemFonteCodigos ObtemFonteCodigos() {
    return Obtem();
}

IFonteCodigos* FonteCodigosDe(TVeltAnexo& Dono) {
    const auto& Funcao = Obtem();
    return Funcao ? Funcao(Dono) : nullptr;
}
