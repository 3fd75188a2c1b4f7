/*
 * Checks how withholding codes are looked up in the catalogue database and how the code lists of
 * the pages are opened. A search takes a record with code, year and annex, fills in the rest, and
 * tells through GetOrigem how far it had to go: the year's own row, the same year in another
 * annex, or another year. The tests change CODRET directly to show these steps and the reading of
 * a year's table just once. The lists are opened by static functions on a query the caller
 * supplies, together with its transaction.
 */
#include "IBColecaoCodigoRetencao.h"
#include "AnexoFC.h"
#include "ColecoesBancoTeste.h"
#include "NomesArquivos.h"
#include "db/BancoFb.h"
#include "db/ConjuntoFb.h"
#include "db/ErroBancoFb.h"
#include "db/TransacaoFb.h"

#include <set>

using namespace BancosTeste;

namespace {

// Full path of the test's catalogue, which the tests change through SQL as well as read through
// the collection.
QString Catalogo() {
    return ArquivoDados(NomeBancoCatalogo.toString());
}

TCodigoRetencao Pedido(const QString& Codigo, const QString& Ano, const QString& Anexo) {
    TCodigoRetencao Registro;
    Registro.COD_RETENCAO = Codigo;
    Registro.ANO = Ano;
    Registro.ANEXO = Anexo;
    return Registro;
}

// Looks the code up, expecting it found by the given search; the record as filled.
TCodigoRetencao Busca(TColecaoCodigoRetencao& c, const QString& Codigo, const QString& Ano,
                      const QString& Anexo, int Origem) {
    // The checks here do not stop the test: after a miss the record is still returned, and the
    // texts streamed into them name the search that failed.
    TCodigoRetencao r = Pedido(Codigo, Ano, Anexo);
    // A value no search gives, so an expected 0 proves that the search wrote the field and did not
    // just leave it alone.
    r.TipoJustica = 99;
    EXPECT_TRUE(c.BuscaCodigo(r)) << Codigo << "/" << Ano << "/" << Anexo;
    // Origin 1 is a row of the year and annex asked for, 2 a row of that year from another annex,
    // 3 a row of another year.
    EXPECT_EQ(c.GetOrigem(), Origem) << Codigo << "/" << Ano << "/" << Anexo;
    return r;
}

} // namespace

using TColecaoCodigos = TColecoesBancoTeste;

TEST_F(TColecaoCodigos, BuscaPeloAnoPeloAnoEmOutroAnexoEEmOutroAno) {
    // A code that only another year has.
    Executa(Catalogo(),
            "INSERT INTO CODRET (ANO, COD_RETENCAO, ANEXO, PF_PJ_AMBOS, RESUMO, REGIME, COMPROVANTE,"
            " DEDUCAO, IN4, SUBJUDICE, NAT_DECLARANTE) VALUES ('2003', '7777', '0', 'J', 'Antigo', 'N',"
            " '1', 'y', 'T', 'n', '0;1')");
    TDeclaracaoCatalogo d(Cnpj("11222333"), "EMPRESA DE TESTE LTDA");
    TAnexoFC Fundo(&d.Velt, AnexoFundo);
    // Two owners, two collections: one searches for the declaration and the other for its fund,
    // and each keeps the origin of its own last search.
    TColecaoCodigoRetencao DaDeclaracao(d.Velt);
    TColecaoCodigoRetencao DoFundo(Fundo);

    const TCodigoRetencao r = Busca(DaDeclaracao, "0561", "2006", "0", 1);
    EXPECT_EQ(r.COD_RETENCAO, "0561");
    EXPECT_EQ(r.ANO, "2006");
    EXPECT_EQ(r.ANEXO, "0");
    EXPECT_EQ(r.PF_PJ_AMBOS, "F");
    EXPECT_EQ(r.REGIME, "C");
    EXPECT_EQ(r.COMPROVANTE, "3");
    EXPECT_TRUE(r.DEDUCAO);
    EXPECT_FALSE(r.IN4);
    EXPECT_TRUE(r.SUBJUDICE);
    EXPECT_EQ(r.NAT_DECLARANTE, "0;1;2;3;4;5;6;7;8;9");
    EXPECT_TRUE(r.RESUMO.startsWith("Rendimentos do trabalho assalariado")) << r.RESUMO;

    // The fund has no 0561 of its own: the year's row of the declaration stands in.
    EXPECT_EQ(Busca(DoFundo, "0561", "2006", "1", 2).ANEXO, "0");
    // Code 6800 has a row under annex 1, so the first search is enough and nothing is borrowed
    // from the declaration.
    EXPECT_EQ(Busca(DoFundo, "6800", "2006", "1", 1).ANEXO, "1");

    const TCodigoRetencao Antigo = Busca(DaDeclaracao, "7777", "2006", "0", 3);
    // The record comes back with the year of the row found, 2003, and no longer the 2006 asked
    // for; a caller that needs the requested year must keep it.
    EXPECT_EQ(Antigo.ANO, "2003");
    EXPECT_TRUE(Antigo.DEDUCAO); // "y"
    // The flags are stored as letters: "T" counts as true just like the lower-case "y" above.
    EXPECT_TRUE(Antigo.IN4);
    EXPECT_FALSE(Antigo.SUBJUDICE); // "n"

    // A code found in no year is an ordinary miss: false, with no message shown and neither error
    // flag raised.
    TCodigoRetencao Nenhum = Pedido("9999", "2006", "0");
    EXPECT_FALSE(DaDeclaracao.BuscaCodigo(Nenhum));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(ErroBancoDeclaracao);
    EXPECT_FALSE(ErroBancoPrincipal);
}

// The kind of court depends on code and year together: 5928 gives 1 and 5936 gives 2, but only for
// 2005 and 2006. The annex makes no difference, as 5936 gives 2 under both "0" and "2".
TEST_F(TColecaoCodigos, TipoJusticaDosCodigosJudiciais) {
    TDeclaracaoCatalogo d(Cnpj("11222333"), "EMPRESA DE TESTE LTDA");
    TColecaoCodigoRetencao c(d.Velt);
    struct TCaso {
        const char* Codigo;
        const char* Ano;
        const char* Anexo;
        int TipoJustica;
    };
    const TCaso Casos[] = {
        {"5928", "2005", "2", 1}, {"5928", "2006", "2", 1}, {"5936", "2005", "0", 2},
        {"5936", "2006", "0", 2}, {"5936", "2006", "2", 2}, {"5936", "2004", "0", 0},
        {"5928", "2004", "2", 0}, {"5936", "2007", "0", 0}, {"0561", "2006", "0", 0},
    };
    for (const TCaso& Caso : Casos)
        EXPECT_EQ(Busca(c, Caso.Codigo, Caso.Ano, Caso.Anexo, 1).TipoJustica, Caso.TipoJustica)
            << Caso.Codigo << " " << Caso.Ano;
}

// The first search reads the whole table of 2006, so rows deleted afterwards are still found. The
// closing query counts the transactions of other user connections, leaving out its own, which has
// to be in one to ask.
TEST_F(TColecaoCodigos, TabelaDeUmAnoEhLidaUmaSoVez) {
    TDeclaracaoCatalogo d(Cnpj("11222333"), "EMPRESA DE TESTE LTDA");
    TColecaoCodigoRetencao c(d.Velt);
    Busca(c, "0561", "2006", "0", 1);
    // Rows gone from the catalog after the year was read are still found: the year is not read again.
    Executa(Catalogo(),
            "DELETE FROM CODRET WHERE COD_RETENCAO IN ('0588', '3208') AND ANO IN ('2006', '2005')");
    for (const char* Codigo : {"0588", "3208", "0588"})
        Busca(c, Codigo, "2006", "0", 1);
    // Another year is read when first asked for, as the catalog has it then.
    EXPECT_NE(Busca(c, "0588", "2005", "0", 3).ANO, "2005");
    // Only two codes were deleted from 2005, so 0561 still comes from that year's own row.
    EXPECT_EQ(Busca(c, "0561", "2005", "0", 1).ANO, "2005");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    // Reading holds no transaction open on the catalog.
    EXPECT_EQ(Valor(Catalogo(), "SELECT COUNT(*) FROM MON$TRANSACTIONS T JOIN MON$ATTACHMENTS A"
                                " ON A.MON$ATTACHMENT_ID = T.MON$ATTACHMENT_ID"
                                " WHERE A.MON$SYSTEM_FLAG = 0 AND T.MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
              "0");
}

// Declaration and annex each hand out a code source of their own. The declaration's is the very
// collection it keeps, and it lasts only until the year changes.
TEST_F(TColecaoCodigos, FonteDosCodigosEhAColecaoDoDono) {
    TDeclaracaoCatalogo d(Cnpj("11222333"), "EMPRESA DE TESTE LTDA");
    TAnexoFC Judicial(&d.Velt, AnexoJudicial);
    IFonteCodigos* Fonte = FonteCodigosDe(d.Velt);
    ASSERT_NE(Fonte, nullptr);
    // The cast brings both sides to the interface pointer, so the comparison is between addresses
    // of the same kind.
    EXPECT_EQ(Fonte, static_cast<IFonteCodigos*>(d.Velt.GetColecaoCodigos()));
    EXPECT_NE(FonteCodigosDe(Judicial), Fonte);
    TCodigoRetencao r = Pedido("5928", "2006", "2");
    EXPECT_TRUE(FonteCodigosDe(Judicial)->BuscaCodigo(r));
    EXPECT_EQ(r.TipoJustica, 1);
    // Another year gets a collection of its own, created on next use.
    d.Velt.SetAnoRetencao("2005");
    // The source is asked for again after the change of year; the pointer in Fonte belongs to the
    // earlier collection and is not used from here on.
    TCodigoRetencao De2005 = Pedido("5936", "2005", "0");
    ASSERT_NE(FonteCodigosDe(d.Velt), nullptr);
    EXPECT_TRUE(FonteCodigosDe(d.Velt)->BuscaCodigo(De2005));
    EXPECT_EQ(De2005.TipoJustica, 2);
}

TEST_F(TColecaoCodigos, ColecaoSemBancoNaoAcha) {
    TDeclaracaoCatalogo d(Cnpj("11222333"), "EMPRESA DE TESTE LTDA");
    // Raised before the collection is built, so the collection starts without a usable database; a
    // search then just finds nothing, without a message.
    ErroBancoDeclaracao = true;
    TColecaoCodigoRetencao c(d.Velt);
    TCodigoRetencao r = Pedido("0561", "2006", "0");
    EXPECT_FALSE(c.BuscaCodigo(r));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// ---- Code lists of the pages ---------------------------------------------------------------------

namespace {

// The codes (and ANEXO) of an open query, in its order.
std::vector<std::pair<QString, QString>> Lista(TConsultaFb& Consulta, bool ComAnexo = true) {
    // Walks the query to its end, so it must be opened again before another list is read. With
    // ComAnexo false the ANEXO column is not asked for and the second half of each pair stays
    // empty.
    std::vector<std::pair<QString, QString>> Linhas;
    for (; !Consulta.Fim(); Consulta.Proximo())
        Linhas.emplace_back(Consulta.CampoPorNome("COD_RETENCAO").GetTexto().trimmed(),
                            ComAnexo ? Consulta.CampoPorNome("ANEXO").GetTexto().trimmed() : QString());
    return Linhas;
}

} // namespace

TEST_F(TColecaoCodigos, ListasDasPaginas) {
    TDeclaracaoCatalogo Pessoa(Cpf("111444777"), "FULANO DE TAL");
    TDeclaracaoCatalogo Empresa(Cnpj("11222333"), "EMPRESA DE TESTE LTDA");
    Empresa.Velt.SetNatureza(Empresa.Velt.GetNaturezas().BuscaPermitida(1));
    ASSERT_EQ(Empresa.Velt.GetNatDeclarante(), 1);
    ASSERT_EQ(Pessoa.Velt.GetNatDeclarante(), 9);
    // One transaction and one query serve all the lists: each call below opens the query anew with
    // its own selection.
    TTransacaoFb Transacao(TColecao::ObtemBancoPrincipal());
    TConjuntoFb Consulta(&Transacao);

    TColecaoCodigoRetencao::AbreCodigosPorNatureza(Pessoa.Velt, Consulta, AnexoFundo, "0");
    auto Codigos = Lista(Consulta);
    // The person's nature 9 is offered only some codes, all of the declaration itself, in order.
    EXPECT_EQ(Codigos, (std::vector<std::pair<QString, QString>>{
                           {"0561", "0"}, {"0588", "0"}, {"3208", "0"}, {"5936", "0"}}));

    // For judicial annexes the rows come from annex "2", although "0" is passed as the last
    // argument.
    TColecaoCodigoRetencao::AbreCodigosPorNatureza(Empresa.Velt, Consulta, AnexoJudicial, "0");
    EXPECT_EQ(Lista(Consulta), (std::vector<std::pair<QString, QString>>{{"5928", "2"}, {"5936", "2"}}));

    // Both ends of the range are included: from 5936 to 5936 still gives that code.
    TColecaoCodigoRetencao::AbreCodigosPorNaturezaEFaixa(Empresa.Velt, Consulta, "5936", "5936", AnexoFundo,
                                                         "0");
    EXPECT_EQ(Lista(Consulta), (std::vector<std::pair<QString, QString>>{{"5936", "0"}}));

    TColecaoCodigoRetencao::AbreCodigosPorNatureza(Empresa.Velt, Consulta, AnexoFundo, "1");
    for (const auto& [Codigo, Anexo] : Lista(Consulta))
        EXPECT_EQ(Anexo, "1") << Codigo;

    // With true the person gets four codes, as many as in the list by nature above; with false the
    // whole year is listed.
    TColecaoCodigoRetencao::AbreCodigosDoAno(Pessoa.Velt, Consulta, true);
    EXPECT_EQ(Lista(Consulta, false).size(), 4u);
    TColecaoCodigoRetencao::AbreCodigosDoAno(Pessoa.Velt, Consulta, false);
    const auto Todos = Lista(Consulta, false);
    std::set<QString> Distintos;
    for (const auto& Linha : Todos)
        Distintos.insert(Linha.first);
    EXPECT_GT(Todos.size(), 50u);
    // A set drops repeats, so equal sizes mean that a code is listed once even if, like 5936, it
    // has rows in several annexes.
    EXPECT_EQ(Distintos.size(), Todos.size());
    // The second halves are empty here, so the pairs are ordered by code alone.
    EXPECT_TRUE(std::is_sorted(Todos.begin(), Todos.end()));

    // A failure reaches the page as the layer's exception.
    TConjuntoFb SemTransacao;
    EXPECT_THROW(TColecaoCodigoRetencao::AbreCodigosDoAno(Empresa.Velt, SemTransacao, false), EBancoFb);
}
