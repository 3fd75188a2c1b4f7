#pragma once

// Company declarations entered in the real catalog, for runs of the pendency list.

#include "BancosTeste.h"
#include "ColecoesBancoTeste.h"
#include "IBColecao.h"
#include "IBColecaoVelt.h"
#include "Identificadores.h"
#include "ItensEmLote.h"
#include "Velt.h"

#include <QString>

#include <memory>

// A company declaration of 2006 whose declarant and responsible persons pass every check; Filial
// tells establishments of one company apart. Entered in the catalog with its database by Inclui.
struct TDeclaracaoVerifica : TDeclaracaoCatalogo {
    explicit TDeclaracaoVerifica(const QString& Filial = QStringLiteral("0001"), int Natureza = 0)
        : TDeclaracaoCatalogo(Cnpj(QStringLiteral("11222333"), Filial),
                              QStringLiteral("EMPRESA TESTE LTDA")) {
        Velt.SetNatureza(Velt.GetNaturezas().GetTodas()[std::size_t(Natureza)].get());
        TResponsavel& Responsavel = *Velt.GetResponsavel();
        Responsavel.SetNi(Cpf(QStringLiteral("111444777")));
        Responsavel.Nome.SetTexto(QStringLiteral("JOSE DA SILVA"));
        Responsavel.Telefone.DDD.CarregaDDD(QStringLiteral("61"));
        Responsavel.Telefone.Numero.CarregaNumero(QStringLiteral("32145678"));
        Responsavel.Email.SetTexto(QStringLiteral("jose@empresa.com"));
        Velt.GetRespCnpj()->SetNi(Cpf(QStringLiteral("222333444")));
    }

    // Enters it in the catalog; Sql then runs on its database (with every connection let go).
    bool Inclui(const QString& Sql = {}) {
        TColecaoVelt Catalogo;
        if (!Catalogo.IncluiDeclaracao(Velt))
            return false;
        TColecao::LiberaBancos();
        if (!Sql.isEmpty())
            BancosTeste::Executa(Arquivo(), Sql);
        return true;
    }

    // The entry of the frame's list: year and identifier without check digits.
    QString Entrada() const { return Velt.GetAnoRetencao() + Velt.GetDeclarante()->GetNiSemDV(); }
};

// One item of the declaration, which cannot be counted nor read, as on a damaged database: each row
// read evaluates a column that runs the failing count.
inline QString FalhaLeituraItens() {
    return QStringLiteral("INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) "
                          "VALUES (1, '111222333', 'JOSE DA SILVA');\n"
                          "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, REND_01, "
                          "IRRF_01) VALUES (1, '0561', 1, '111222333', 1000, 100);\n"
                          "CREATE EXCEPTION FALHA_LEITURA 'Falha de leitura';\n"
                          "SET TERM ^ ;\n"
                          "ALTER PROCEDURE TOTAL_VELT_ITENS (FONTE_DK INTEGER) RETURNS (TOTAL INTEGER) AS\n"
                          "BEGIN\n"
                          "  EXCEPTION FALHA_LEITURA;\n"
                          "  SUSPEND;\n"
                          "END^\n"
                          "SET TERM ; ^\n"
                          "ALTER TABLE VELT_ITENS ADD FALHA_LEITURA COMPUTED BY "
                          "((SELECT TOTAL FROM TOTAL_VELT_ITENS(E_FONTE_DK)));\n");
}
