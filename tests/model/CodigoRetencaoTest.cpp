/*
 * Checks how a retention code derives its court type from code and year, and what copying and
 * clearing do to its fields.
 */
#include "CodigoRetencao.h"

#include <gtest/gtest.h>

TEST(TCodigoRetencao, TipoJustica) {
    // Code 5928 gives type 1 and 5936 gives type 2, in 2005 and 2006; the other combinations give
    // 0. Trailing blanks in code and year do not count.
    const struct {
        const char* Codigo;
        const char* Ano;
        quint8 Tipo;
    } Casos[] = {
        {"5928", "2005", 1}, {"5928", "2006", 1}, {"5936", "2005", 2}, {"5936", "2006", 2},
        {"5928", "2004", 0}, {"5936", "2007", 0}, {"0561", "2006", 0}, {"5928 ", "2006 ", 1},
    };
    for (const auto& c : Casos) {
        TCodigoRetencao r;
        r.SetCodRetencao(c.Codigo);
        r.ANO = c.Ano;
        r.DefineTipoJustica();
        EXPECT_EQ(r.TipoJustica, c.Tipo) << c.Codigo << " " << c.Ano;
    }
}

TEST(TCodigoRetencao, CopiaTudoELimpaGuardaAnexo) {
    TCodigoRetencao r;
    r.COD_RETENCAO = "5928";
    r.ANO = "2005";
    r.PF_PJ_AMBOS = "A";
    r.RESUMO = "Depósito judicial";
    r.REGIME = "P";
    r.COMPROVANTE = "3";
    r.ANEXO = "2";
    r.DEDUCAO = r.IN4 = r.SUBJUDICE = true;
    r.NAT_DECLARANTE = "0123";
    r.DefineTipoJustica();

    TCodigoRetencao Copia;
    r.CopiaPara(Copia);
    EXPECT_EQ(Copia.GetCodRetencao(), u"5928");
    EXPECT_EQ(Copia.GetResumo(), u"Depósito judicial");
    EXPECT_EQ(Copia.NAT_DECLARANTE, u"0123");
    EXPECT_TRUE(Copia.SUBJUDICE);
    EXPECT_EQ(Copia.TipoJustica, 1);

    // Clearing leaves two fields as they were: ANEXO keeps "2" and TipoJustica keeps 1, although
    // the code and year it came from are now empty.
    r.Limpa();
    EXPECT_TRUE(r.GetCodRetencao().isEmpty());
    EXPECT_TRUE(r.ANO.isEmpty());
    EXPECT_TRUE(r.GetPfPjAmbos().isEmpty());
    EXPECT_TRUE(r.NAT_DECLARANTE.isEmpty());
    EXPECT_FALSE(r.GetDeducao() || r.GetIN4() || r.SUBJUDICE);
    EXPECT_EQ(r.GetAnexo(), u"2");
    EXPECT_EQ(r.TipoJustica, 1);
}
