/*
 * Writes a script that fills the database with many items in a single server-side block.
 */
#pragma once

#include <QString>

// Quantidade items under the code, each of its own person.
inline QString ItensEmLote(int Quantidade, const QString& Codigo = QStringLiteral("0561")) {
    return QStringLiteral("SET TERM ^ ;\n"
                          "EXECUTE BLOCK AS\n"
                          "  DECLARE I INTEGER = 0;\n"
                          "BEGIN\n"
                          "  WHILE (I < %1) DO BEGIN\n"
                          "    INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR)\n"
                          "      VALUES ('1', 100000000 + :I, 'JOSE DA SILVA');\n"
                          "    INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, "
                          "REND_01, IRRF_01)\n"
                          "      VALUES (1, '%2', '1', 100000000 + :I, 1000, 100);\n"
                          "    I = I + 1;\n"
                          "  END\n"
                          "END^\n"
                          "SET TERM ; ^\n")
        .arg(Quantidade)
        .arg(Codigo);
}
