#pragma once

#include "FabricaColecoes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A factory whose collections are only marks: it records when each one is made and freed, so that the
// tests see the life of a declaration's collections without a database.
class TFabricaFalsa : public TFabricaColecoes {
public:
    static std::vector<std::string>& Eventos() {
        static std::vector<std::string> Lista;
        return Lista;
    }

    TColecaoPropria<TColecaoVeltItem> CriaColecaoItens(TVelt&, TVeltAnexo&) override {
        return Marca<TColecaoVeltItem>("itens");
    }
    TColecaoPropria<TColecaoCodigoRetencao> CriaColecaoCodigos(TVeltAnexo&) override {
        return Marca<TColecaoCodigoRetencao>("codigos");
    }
    TColecaoPropria<TColecaoBeneficiario> CriaColecaoBeneficiarios(TVelt&) override {
        return Marca<TColecaoBeneficiario>("beneficiarios");
    }
    TColecaoPropria<TColecaoAnexo> CriaColecaoAnexos(TVelt&, quint8 Tipo) override {
        return Marca<TColecaoAnexo>(Tipo == 0 ? "anexos 0" : "anexos 1");
    }
    TColecaoPropria<TColecaoComprovante> CriaColecaoComprovantes(TVelt&) override {
        return Marca<TColecaoComprovante>("comprovantes");
    }
    TColecaoPropria<TColecaoResumo> CriaColecaoResumos(TVelt&) override {
        return Marca<TColecaoResumo>("resumos");
    }

private:
    // The mark is a text standing where the collection would; nobody looks inside it but the deleter.
    template <class T> static TColecaoPropria<T> Marca(const char* Nome) {
        Eventos().push_back(std::string("cria ") + Nome);
        return TColecaoPropria<T>(reinterpret_cast<T*>(new std::string(Nome)), [](T* Colecao) {
            auto* Texto = reinterpret_cast<std::string*>(Colecao);
            Eventos().push_back("libera " + *Texto);
            delete Texto;
        });
    }
};

// What the collections would share; it only says when it goes.
struct TRecursosFalsos : TRecursosDeclaracao {
    ~TRecursosFalsos() override { TFabricaFalsa::Eventos().push_back("libera recursos"); }
};

// Installs the factory for one test and puts the empty one back afterwards.
struct TComFabricaFalsa : ::testing::Test {
    TComFabricaFalsa() {
        TFabricaFalsa::Eventos().clear();
        DefineFabricaColecoes(std::make_unique<TFabricaFalsa>());
    }
    ~TComFabricaFalsa() override { DefineFabricaColecoes(nullptr); }

    static std::vector<std::string> Retira() {
        auto Lista = TFabricaFalsa::Eventos();
        TFabricaFalsa::Eventos().clear();
        return Lista;
    }
};
