// The catalog's lists of the dialogs: which declarations each filter lists, in the order of the kind
// of declarant and its number, and which columns it reads.

#include "ListaCatalogo.h"
#include "DialogosTeste.h"
#include "Identificadores.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from the fixture's catalog, fills it through Bases and reads it back through a
// TListaCatalogo, so what is compared is what the list gives and not what was typed in.
class ListaCatalogoTest : public TDialogoCatalogoTeste {};

// The rows as "<number>|<year>", in their order.
QStringList Linhas(const TListaCatalogo& Lista) {
    QStringList Texto;
    // Both values are trimmed, so padding in a column can't make a row differ; a list without rows
    // gives an empty result.
    for (int l = 0; l < Lista.Linhas().QtdeLinhas(); ++l)
        Texto << Lista.Valor(l, QStringLiteral("NR_PF_PJ")).trimmed() + u'|' +
                     Lista.Valor(l, QStringLiteral("AN_RETENCA")).trimmed();
    return Texto;
}

} // namespace

TEST_F(ListaCatalogoTest, CadaFiltroListaSuasDeclaracoesNaOrdemDoDeclarante) {
    using D = TFiltroCatalogo::TDeclarantes;
    // Entered out of order; companies and persons, before and after the first year of the income
    // statements.
    Bases->Nova(Cnpj(QStringLiteral("77888999")), QStringLiteral("TERCEIRA LTDA"), QStringLiteral("2006"));
    Bases->Nova(Cpf(QStringLiteral("222333444")), QStringLiteral("PESSOA B"), QStringLiteral("2006"));
    Bases->Nova(Cnpj(QStringLiteral("44555666")), QStringLiteral("SEGUNDA LTDA"), QStringLiteral("2003"));
    Bases->Nova(Cpf(QStringLiteral("111444777")), QStringLiteral("PESSOA A"), QStringLiteral("2003"));
    Bases->Nova(Cnpj(QStringLiteral("11222333")), QStringLiteral("PRIMEIRA LTDA"), QStringLiteral("2004"));
    // In the listed number a company carries its eight digits and 0001, without check digits; a
    // person carries the nine digits alone. Sorted as plain text, 112223330001 would fall between
    // 111444777 and 222333444, so the expected order, persons first, shows that the kind of
    // declarant counts before the number.
    const QString PessoaA = QStringLiteral("111444777|2003");
    const QString PessoaB = QStringLiteral("222333444|2006");
    const QString Primeira = QStringLiteral("112223330001|2004");
    const QString Segunda = QStringLiteral("445556660001|2003");
    const QString Terceira = QStringLiteral("778889990001|2006");
    // ComChave and ComArquivo here are the columns expected in the result, apart from the filter's
    // own members of the same names.
    struct TCaso {
        const char* Descricao;
        TFiltroCatalogo Filtro;
        QStringList Esperadas;
        bool ComChave;
        bool ComArquivo;
    };
    // The minimum year is inclusive: 2006 keeps the 2006 rows and 2007 leaves none. The case with
    // AnoInicialComprovantes drops 2003 and keeps 2004, so it depends on that constant's value.
    const TCaso Casos[] = {
        {"todas", {}, {PessoaA, PessoaB, Primeira, Segunda, Terceira}, true, false},
        {"sem a chave", {.ComChave = false}, {PessoaA, PessoaB, Primeira, Segunda, Terceira}, false, false},
        {"com o arquivo", {.ComArquivo = true}, {PessoaA, PessoaB, Primeira, Segunda, Terceira}, true, true},
        {"só empresas", {.Declarantes = D::Empresas}, {Primeira, Segunda, Terceira}, true, false},
        {"com comprovantes",
         {.AnoMinimo = AnoInicialComprovantes},
         {PessoaB, Primeira, Terceira},
         true,
         false},
        {"do ano corrente", {.AnoMinimo = 2006}, {PessoaB, Terceira}, true, false},
        {"empresas do ano corrente",
         {.Declarantes = D::Empresas, .AnoMinimo = 2006},
         {Terceira},
         true,
         false},
        {"nenhuma", {.AnoMinimo = 2007}, {}, true, false},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Descricao);
        TListaCatalogo Lista;
        ASSERT_TRUE(Lista.Abre(c.Filtro));
        EXPECT_EQ(Linhas(Lista), c.Esperadas);
        // The columns are checked for the empty listing too: they must exist even when no row
        // does.
        EXPECT_EQ(Lista.Linhas().TemCampo(QStringLiteral("VELT_DK")), c.ComChave);
        EXPECT_EQ(Lista.Linhas().TemCampo(QStringLiteral("ARQUIVO")), c.ComArquivo);
        EXPECT_TRUE(Lista.Linhas().TemCampo(QStringLiteral("NM_NM_EMPR")));
        // Row 0 is read only if there is one. The expected name is fixed to PESSOA A of 2003, so a
        // new case with the file must list that declaration first.
        if (c.ComArquivo && !c.Esperadas.isEmpty()) {
            EXPECT_EQ(Lista.Valor(0, QStringLiteral("ARQUIVO")),
                      NomeBancoDeclaracao(Cpf(QStringLiteral("111444777")), QStringLiteral("2003")));
        }
    }
    // Checked once after all cases, so a filter that finds nothing must stay silent as well.
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}
