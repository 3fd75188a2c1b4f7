#pragma once

// The real catalog and template with declarations entered through TDeclaracoesRelatorio, a
// declaration and the catalog collection that the main window would hand a dialog: what the tests
// over the catalog share, with a window or without.

#include "ColecoesBancoTeste.h"
#include "DeclaracoesRelatorio.h"
#include "Erros.h"
#include "IBColecaoVelt.h"
#include "Velt.h"

#include <memory>

class TCatalogoTeste : public TColecoesBancoTeste {
protected:
    void SetUp() override {
        TColecoesBancoTeste::SetUp();
        Bases = std::make_unique<TDeclaracoesRelatorio>();
        Velt = std::make_unique<TVelt>();
        Velt->SetErros(&Erros);
    }
    void TearDown() override {
        Colecao.reset();
        Velt.reset();
        Bases.reset();
        TColecoesBancoTeste::TearDown();
    }
    // The main window's catalog collection, made once the declarations are in.
    TColecaoVelt& ColecaoVelt() {
        if (!Colecao)
            Colecao = std::make_unique<TColecaoVelt>();
        return *Colecao;
    }
    std::unique_ptr<TDeclaracoesRelatorio> Bases;
    TErros Erros;
    std::unique_ptr<TVelt> Velt;
    std::unique_ptr<TColecaoVelt> Colecao;
};
