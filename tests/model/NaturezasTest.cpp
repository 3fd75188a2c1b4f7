/*
 * Checks the fixed list of nine natures and the separate list of allowed ones, which refers to
 * objects of the first list and is the one searched by code.
 */
#include "Naturezas.h"

#include <gtest/gtest.h>

TEST(TNaturezas, NoveNaturezasNaOrdemDoCodigo) {
    TNaturezas n;
    ASSERT_EQ(n.GetTodas().size(), 9u);
    // The code equals the position, from 0 to 8, which lets the next test take index 5 as code 5.
    for (std::size_t i = 0; i < n.GetTodas().size(); ++i)
        EXPECT_EQ(n.GetTodas()[i]->GetCodigo(), i);
    EXPECT_EQ(n.GetTodas()[0]->GetDescricao(), u"Pessoa Jurídica de Direito Privado");
    EXPECT_EQ(n.GetTodas()[2]->GetDescricao(),
              u"Órgão, autarquia ou fundação da administração pública estadual ou municipal");
    EXPECT_EQ(n.GetTodas()[5]->GetDescricao(), u"Pessoa Física");
    EXPECT_EQ(n.GetTodas()[7]->GetDescricao(), u"Outra (uso restrito)");
    EXPECT_TRUE(n.GetTodas()[8]->GetDescricao().isEmpty());
    EXPECT_TRUE(n.GetPermitidas().empty());
}

TEST(TNaturezas, BuscaSoEntreAsPermitidas) {
    TNaturezas n;
    TNatureza* Fisica = n.GetTodas()[5].get();
    TNatureza* Juridica = n.GetTodas()[6].get();
    n.AdicionaPermitida(Juridica);
    n.AdicionaPermitida(Fisica);
    n.AdicionaPermitida(Fisica); // no duplicate test
    EXPECT_EQ(n.GetPermitidas().size(), 3u);
    EXPECT_EQ(n.BuscaPermitida(5), Fisica);
    EXPECT_EQ(n.BuscaPermitida(6), Juridica);
    EXPECT_EQ(n.BuscaPermitida(0), nullptr); // a nature of the list, not allowed
    EXPECT_EQ(n.BuscaPermitida(9), nullptr);
    // Clearing empties only the allowed list, so the search fails while the nine natures remain.
    n.LimpaPermitidas();
    EXPECT_EQ(n.BuscaPermitida(5), nullptr);
    EXPECT_EQ(n.GetTodas().size(), 9u);
}
