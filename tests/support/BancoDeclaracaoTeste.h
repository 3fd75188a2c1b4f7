#pragma once

// A company's declaration whose database is a copy of the template built from the schema, with
// rows put in by plain SQL before the collections open it.

#include "BancosTeste.h"
#include "Erros.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "Velt.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

struct TDeclaracaoTeste {
    TErros Erros;
    TVelt Velt;

    explicit TDeclaracaoTeste(const QString& Ano = QStringLiteral("2006")) {
        Velt.SetErros(&Erros);
        Velt.GetDeclarante()->SetNi(Cnpj(QStringLiteral("12345678")));
        Velt.SetAnoRetencao(Ano);
    }

    QString Arquivo() const {
        return BancosTeste::ArquivoDados(
            NomeBancoDeclaracao(Velt.GetDeclarante()->GetNi(), Velt.GetAnoRetencao()));
    }

    // The database of the declaration, with the statements of Sql run and committed.
    void CriaBanco(const QString& Sql = {}) const {
        BancosTeste::CriaModeloDoEsquema();
        ASSERT_TRUE(QFile::copy(BancosTeste::ArquivoDados(NomeBancoModelo.toString()), Arquivo()));
        QFile::setPermissions(Arquivo(), QFile::permissions(Arquivo()) | QFileDevice::WriteOwner);
        if (!Sql.isEmpty())
            BancosTeste::Executa(Arquivo(), Sql);
    }

    QString Valor(const QString& Sql) const { return BancosTeste::Valor(Arquivo(), Sql); }
};
