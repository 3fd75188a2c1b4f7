#pragma once

#include "FabricaColecoes.h"

// The factory of the program: each collection of a declaration or annex is the real one over the
// databases, and the first of them creates the declaration's shared transaction.
class TFabricaColecoesBanco : public TFabricaColecoes {
public:
    TColecaoPropria<TColecaoVeltItem> CriaColecaoItens(TVelt& Velt, TVeltAnexo& Anexo) override;
    TColecaoPropria<TColecaoCodigoRetencao> CriaColecaoCodigos(TVeltAnexo& Dono) override;
    TColecaoPropria<TColecaoBeneficiario> CriaColecaoBeneficiarios(TVelt& Velt) override;
    TColecaoPropria<TColecaoAnexo> CriaColecaoAnexos(TVelt& Velt, quint8 TipoAnexo) override;
    TColecaoPropria<TColecaoComprovante> CriaColecaoComprovantes(TVelt& Velt) override;
    TColecaoPropria<TColecaoResumo> CriaColecaoResumos(TVelt& Velt) override;
    // The declaration's own summaries collection.
    IFonteResumos* FonteResumos(TVelt& Velt) override;
};

// Puts the factory in force, and the code source of the item rules: the owner's code collection.
void InstalaColecoesBanco();
