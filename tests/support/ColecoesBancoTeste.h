#pragma once

// The real catalog and declaration template, built from the schema, with the real collections in
// force; and a declaration ready to be created in them.

#include "BancosTeste.h"
#include "Erros.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "IBColecao.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "Velt.h"

#include <QString>

class TColecoesBancoTeste : public TColecaoTeste {
protected:
    void SetUp() override {
        TColecaoTeste::SetUp();
        BancosTeste::RemoveDeclaracoes();
        BancosTeste::CriaCatalogoDoEsquema();
        BancosTeste::CriaModeloDoEsquema();
        InstalaColecoesBanco();
    }
    void TearDown() override {
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos({});
        TColecaoTeste::TearDown();
    }
};

// A declaration with its own error list: the declarant (its own establishment), its name and year.
struct TDeclaracaoCatalogo {
    TErros Erros;
    TVelt Velt;

    TDeclaracaoCatalogo(const QString& Ni, const QString& Nome, const QString& Ano = QStringLiteral("2006")) {
        Velt.SetErros(&Erros);
        Define(Ni, Nome, Ano);
    }

    void Define(const QString& Ni, const QString& Nome, const QString& Ano = QStringLiteral("2006")) {
        Velt.GetDeclarante()->SetNi(Ni);
        Velt.GetDeclarante()->Nome.SetTexto(Nome);
        Velt.GetEstabelecimentoResponsavel()->SetNi(Ni);
        Velt.SetAnoRetencao(Ano);
    }

    // The database file of the declaration, in the data folder.
    QString Arquivo() const {
        return BancosTeste::ArquivoDados(
            NomeBancoDeclaracao(Velt.GetDeclarante()->GetNi(), Velt.GetAnoRetencao()));
    }
};
