#pragma once

#include <functional>

class TCodigoRetencao;
class TVeltAnexo;

// Where the item rules look a withholding code up: the owner's code collection in the program, a
// small table in tests. The record arrives with its code, year and ANEXO set; true when found.
class IFonteCodigos {
public:
    virtual ~IFonteCodigos() = default;
    virtual bool BuscaCodigo(TCodigoRetencao& Registro) = 0;
};

// The code source of a declaration or annex. The store installs the one that answers with the
// owner's code collection; without it there is none (every code reads as unknown).
using TObtemFonteCodigos = std::function<IFonteCodigos*(TVeltAnexo& Dono)>;
void DefineObtemFonteCodigos(TObtemFonteCodigos Funcao);
// The function in force (empty when none), so that a caller may wrap it for a while.
TObtemFonteCodigos ObtemFonteCodigos();
IFonteCodigos* FonteCodigosDe(TVeltAnexo& Dono);
