#pragma once

// Declarations in the real catalog for the tests of the editing pages: a company declaration with
// items, funds and court processes put in by plain SQL, read back through connections of their own.

#include "AplicacaoTeste.h"
#include "BancosTeste.h"
#include "ColecoesBancoTeste.h"
#include "DeclaracoesVerifica.h"

#include <QString>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <set>

namespace DeclaracoesPaginas {

// A beneficiary and one item of source Fonte under Codigo, with the money columns given.
inline QString Item(int Fonte, const QString& Codigo, const QString& Tipo, const QString& Numero,
                    const QString& Colunas, const QString& Valores,
                    const QString& Nome = QStringLiteral("ANA")) {
    return QStringLiteral("UPDATE OR INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) "
                          "VALUES ('%1', '%2', '%3') MATCHING (IN_PF_PJ, NR_PF_PJ);\n"
                          "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, %4) "
                          "VALUES (%5, '%6', '%1', '%2', %7);\n")
        .arg(Tipo, Numero, Nome, Colunas, QString::number(Fonte), Codigo, Valores);
}

// An annex source: kind 0 a fund, 1 a court process.
inline QString Fonte(int Chave, int Tipo, const QString& TipoNi, const QString& Numero, const QString& Nome) {
    return QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) "
                          "VALUES (%1, '%2', '%3', '%4', %5);\n")
        .arg(QString::number(Chave), TipoNi, Numero, Nome, QString::number(Tipo));
}

// A stored summary row of a source.
inline QString Resumo(int Fonte, const QString& Benef, const QString& Rend, int Ok,
                      const QString& Judiciais = QStringLiteral("0")) {
    return QStringLiteral(
               "UPDATE OR INSERT INTO RESUMOS (E_FONTE_DK, TOT_BENEF, TOT_REND, TOT_REND_SUBJUD, OK) "
               "VALUES (%1, %2, %3, %4, %5) MATCHING (E_FONTE_DK);\n")
        .arg(QString::number(Fonte), Benef, Rend, Judiciais, QString::number(Ok));
}

// The names of the pages whose tabs are shown.
inline std::set<QString> AbasVisiveis(const QTabWidget& Paginas) {
    std::set<QString> Nomes;
    for (int i = 0; i < Paginas.count(); ++i)
        if (Paginas.isTabVisible(i))
            Nomes.insert(Paginas.widget(i)->objectName());
    return Nomes;
}

} // namespace DeclaracoesPaginas

// The real catalog and template with the application object of the widget tests.
class TPaginasTeste : public TColecoesBancoTeste {
protected:
    // Before the pages that the subclasses hold.
    TPaginasTeste() { AplicacaoTeste(); }
    void SetUp() override {
        AplicacaoTeste();
        TColecoesBancoTeste::SetUp();
    }
    void TearDown() override {
        Declaracao.Velt.LiberaColecoes();
        TColecoesBancoTeste::TearDown();
    }
    // Enters the declaration with the rows of Sql; its summaries are read as the main window does.
    void Abre(const QString& Sql, quint8 AdmFC = 0, quint8 Advogado = 0) {
        Declaracao.Velt.SetInAdmFC(AdmFC);
        Declaracao.Velt.SetInAdvogado(Advogado);
        ASSERT_TRUE(Declaracao.Inclui(Sql));
        TColecaoVelt Catalogo;
        ASSERT_TRUE(Catalogo.CarregaDeclaracao(Declaracao.Velt));
        Declaracao.Velt.CarregaResumos();
    }
    QString Valor(const QString& Sql) const { return BancosTeste::Valor(Declaracao.Arquivo(), Sql); }

    TDeclaracaoVerifica Declaracao;
};
