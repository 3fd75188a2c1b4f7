/*
 * Exercises the annex collection of a declaration against a test database: saving, counting,
 * listing by kind, locating and deleting. The fixture opens a declaration and its catalogue and
 * takes the collection from it. The tests build fund and judicial annexes with the helpers, save
 * them through the collection, and compare what it reads back with what plain SQL finds in the
 * tables. Saving gives an annex the key that later queries and deletions are built on. Source 1 is
 * the declaration's own row, so annex keys lie above it.
 */
#include "IBColecaoAnexo.h"
#include "AnexoFC.h"
#include "ColecoesBancoTeste.h"
#include "IBColecaoResumo.h"
#include "IBColecaoVelt.h"

#include <memory>
#include <vector>

using namespace BancosTeste;

namespace {

const QString CnpjDeclarante = Cnpj("11222333");
const QString CnpjFundoA = Cnpj("44555666");
const QString CnpjFundoB = Cnpj("77888999");
// Same root as fund A, 44555666, with another branch: this is the match
// LocalizaAdvogadoEntreFundos has to find, so the two numbers must change together.
const QString CnpjAdvogado = Cnpj("44555666", "0002");
// Seventeen digits, neither a CPF nor a CNPJ: a judicial annex keeps this number whole, with no
// check digits cut off when it is stored.
const QString Processo = QStringLiteral("20061234567890123");

std::unique_ptr<TAnexoFC> Fundo(TVelt& Velt, const QString& Ni, const QString& Nome) {
    auto Anexo = TAnexoFC::CreateTipo(&Velt, AnexoFundo);
    Anexo->GetDeclarante()->SetNi(Ni);
    Anexo->GetDeclarante()->Nome.SetTexto(Nome);
    return Anexo;
}

std::unique_ptr<TAnexoFC> Judicial(TVelt& Velt) {
    auto Anexo = TAnexoFC::CreateTipo(&Velt, AnexoJudicial);
    Anexo->GetDeclarante()->SetNi(Processo);
    Anexo->GetDeclarante()->Nome.SetTexto("ACAO TRABALHISTA");
    Anexo->Advogado.SetNiAdvogado(CnpjAdvogado, &Velt);
    Anexo->Advogado.Nome.SetTexto("ESCRITORIO DE ADVOCACIA LTDA");
    return Anexo;
}

// The annexes of the collection's current query: key, identifier, name, lawyer.
std::vector<QString> Lista(TColecaoAnexo& c, TVelt& Velt, bool Alternativo = false) {
    std::vector<QString> Linhas;
    // The record starts out as judicial, so the 0 expected for funds shows that loading takes the
    // kind from the row. It serves the whole walk, so a field that loading left alone would carry
    // over the previous row's value.
    TAnexoFC Lido(&Velt, AnexoJudicial);
    // NoFim is asked after a load, so a row is appended only when the last move landed on one.
    for (c.CarregaPrimeiro(Lido); !c.NoFim();
         Alternativo ? c.CarregaProximoAlternativo(Lido) : c.CarregaProximo(Lido))
        Linhas.push_back(Lido.GetFonteDK() + "|" + QString::number(Lido.GetTipoAnexo()) + "|" +
                         Lido.GetDeclarante()->GetNi() + "|" + Lido.GetDeclarante()->Nome.GetTexto() + "|" +
                         Lido.Advogado.GetNi() + "|" + Lido.Advogado.Nome.GetTexto() + "|" +
                         QString::number(Lido.Advogado.GetTipoNi()));
    return Linhas;
}

} // namespace

class TColecaoAnexos : public TColecoesBancoTeste {
protected:
    // An ASSERT that fails here leaves SetUp at once, and googletest then skips the test body, so
    // the tests can use Colecao without checking it for null.
    void SetUp() override {
        TColecoesBancoTeste::SetUp();
        Declaracao = std::make_unique<TDeclaracaoCatalogo>(CnpjDeclarante, "EMPRESA DE TESTE LTDA");
        Declaracao->Velt.SetInAdmFC(1);
        Declaracao->Velt.SetInAdvogado(1);
        Catalogo = std::make_unique<TColecaoVelt>();
        ASSERT_TRUE(Catalogo->IncluiDeclaracao(Declaracao->Velt));
        Velt().TipoAnexoColecao = AnexoJudicial;
        Colecao = Velt().GetColecaoAnexos();
        ASSERT_NE(Colecao, nullptr);
    }
    void TearDown() override {
        Declaracao.reset();
        Catalogo.reset();
        TColecoesBancoTeste::TearDown();
    }
    TVelt& Velt() { return Declaracao->Velt; }
    QString Arquivo() const { return Declaracao->Arquivo(); }

    std::unique_ptr<TColecaoVelt> Catalogo;
    std::unique_ptr<TDeclaracaoCatalogo> Declaracao;
    // Borrowed from the declaration and not deleted here; it must not be used once Declaracao is
    // reset.
    TColecaoAnexo* Colecao = nullptr;
};

TEST_F(TColecaoAnexos, GravadosContadosEListadosPorTipo) {
    auto A = Fundo(Velt(), CnpjFundoA, "FUNDO DE INVESTIMENTO A");
    auto B = Fundo(Velt(), CnpjFundoB, "FUNDO DE INVESTIMENTO B");
    auto J = Judicial(Velt());
    EXPECT_EQ(Colecao->ObtemTotal(), 0);
    int Esperado = 0;
    // Saved as B, J, A but listed below as A, B, J, so the order cannot come from the keys. By
    // name "ACAO" would precede "FUNDO", and by number 2006 would precede 4455; the judicial annex
    // still comes last, so the kind ranks first.
    for (TAnexoFC* Anexo : {B.get(), J.get(), A.get()}) {
        ASSERT_TRUE(Colecao->SalvaAnexo(*Anexo));
        EXPECT_GT(Anexo->GetFonteDK().toInt(), 1);
        EXPECT_EQ(Colecao->ObtemTotal(), ++Esperado);
        // A new annex has a zeroed, current summary.
        EXPECT_EQ(Valor(Arquivo(),
                        "SELECT TOT_BENEF || '|' || TOT_REND || '|' || OK FROM RESUMOS WHERE E_FONTE_DK = " +
                            Anexo->GetFonteDK()),
                  "0.0000|0.0000|1");
    }
    // The lawyer's CNPJ is stored as root and branch only, 44555666 and 0002, while the process
    // number is stored in full under type 2.
    EXPECT_EQ(
        Valor(Arquivo(),
              "SELECT IN_PF_PJ || '|' || NR_PF_PJ || '|' || IN_TIPO || '|' || IN_PF_PJ_ADVOGADO || '|' ||"
              " NR_ADVOGADO || '|' || NM_ADVOGADO FROM FONTES WHERE FONTE_DK = " +
                  J->GetFonteDK()),
        "2|" + Processo + "|1|2|445556660002|ESCRITORIO DE ADVOCACIA LTDA");

    const QString a = A->GetFonteDK(), b = B->GetFonteDK(), j = J->GetFonteDK();
    // A fund has no lawyer: number and name come back empty and the lawyer's type is 0.
    const QString FundoA = a + "|0|" + CnpjFundoA + "|FUNDO DE INVESTIMENTO A|||0";
    const QString FundoB = b + "|0|" + CnpjFundoB + "|FUNDO DE INVESTIMENTO B|||0";
    // Left open at the end: the lawyer's type, 2 for a CNPJ, is added where the line is compared.
    const QString Processual =
        j + "|1|" + Processo + "|ACAO TRABALHISTA|" + CnpjAdvogado + "|ESCRITORIO DE ADVOCACIA LTDA|";
    EXPECT_EQ(Lista(*Colecao, Velt()), (std::vector<QString>{FundoA, FundoB, Processual + "2"}));
    EXPECT_EQ(Lista(*Colecao, Velt(), true), (std::vector<QString>{FundoA, FundoB, Processual + "2"}));
    // Choosing a kind narrows both ObtemTotal and the walk, and it stays in force until another
    // query is prepared. PreparaConsultaAnexos below brings back all three annexes.
    Colecao->PreparaConsultaTipo(AnexoJudicial);
    EXPECT_EQ(Colecao->ObtemTotal(), 1);
    EXPECT_EQ(Lista(*Colecao, Velt()), (std::vector<QString>{Processual + "2"}));
    Colecao->PreparaConsultaTipo(AnexoFundo);
    EXPECT_EQ(Colecao->ObtemTotal(), 2);
    EXPECT_EQ(Lista(*Colecao, Velt()), (std::vector<QString>{FundoA, FundoB}));
    Colecao->PreparaConsultaAnexos();
    EXPECT_EQ(Colecao->ObtemTotal(), 3);
    EXPECT_EQ(Colecao->ContaAnexosTipo(AnexoFundo), 2);
    EXPECT_EQ(Colecao->ContaAnexosTipo(AnexoJudicial), 1);
    EXPECT_EQ(Colecao->ObtemTipoAnexo(j), 1);
    EXPECT_EQ(Colecao->ObtemTipoAnexo(a), 0);
    // Text that is not a key gives 0, which is also the answer for a fund, so the result alone
    // does not tell a caller that the annex exists.
    EXPECT_EQ(Colecao->ObtemTipoAnexo("1 OR 1=1"), 0);

    // Opened by its declarant alone; a new collection reads the lawyer as stored.
    TColecaoAnexo Outra(Velt());
    TAnexoFC Procurado(&Velt(), AnexoJudicial);
    Procurado.GetDeclarante()->SetNi(Processo);
    ASSERT_TRUE(Outra.CarregaAnexo(Procurado));
    EXPECT_EQ(Procurado.GetFonteDK(), j);
    EXPECT_EQ(Procurado.GetDeclarante()->Nome.GetTexto(), "ACAO TRABALHISTA");
    EXPECT_EQ(Procurado.Advogado.GetNi(), CnpjAdvogado);
    EXPECT_TRUE(Procurado.GetResumo()->OK);
    EXPECT_EQ(Outra.GetAnexoAtual()->GetDeclarante()->GetNi(), Processo);
    TAnexoFC Ausente(&Velt());
    Ausente.GetDeclarante()->SetNi(Cnpj("99888777"));
    EXPECT_FALSE(Outra.LocalizaAnexo(Ausente));

    // Roots shared across the kinds.
    EXPECT_TRUE(Colecao->LocalizaAdvogadoEntreFundos(*J));
    // Fund A shares its root with the lawyer of J, yet nothing is found: this search compares the
    // annexes' own identifiers, and that of J is a process number.
    EXPECT_FALSE(Colecao->LocalizaRaizOutroTipo(*A));
    auto OutroJudicial = TAnexoFC::CreateTipo(&Velt(), AnexoJudicial);
    // Never saved: only its number is needed, whose root 77888999 is that of the stored fund B.
    OutroJudicial->GetDeclarante()->SetNi(Cnpj("77888999", "0003"));
    EXPECT_TRUE(Colecao->LocalizaRaizOutroTipo(*OutroJudicial));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TColecaoAnexos, NomeMaiorQueSuaColunaNaoEhGravado) {
    // Both names are one character over their column, 86 for 85 and 151 for 150. The judicial
    // annex has a valid name of its own, so only the lawyer's can be refused.
    auto A = Fundo(Velt(), CnpjFundoA, QString());
    A->GetDeclarante()->Nome.CarregaNome(QString(86, u'F'));
    auto J = Judicial(Velt());
    J->Advogado.Nome.CarregaNome(QString(151, u'E'));
    const struct {
        TAnexoFC* Anexo;
        const char* Campo;
        int Largura;
    } Casos[] = {{A.get(), "Nome do anexo", 85}, {J.get(), "Nome do advogado", 150}};
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Campo);
        // Cleared for each case, so that the single message counted below belongs to this annex.
        Mensagens.Limpa();
        EXPECT_FALSE(Colecao->SalvaAnexo(*c.Anexo));
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_TRUE(Mensagens.Ultima().Texto.contains(QString::fromUtf8(c.Campo)));
        EXPECT_TRUE(Mensagens.Ultima().Texto.contains(QString::number(c.Largura)));
        // A refused annex gets no key and so still counts as new.
        EXPECT_FALSE(c.Anexo->TemFonteDK());
    }
    EXPECT_EQ(Colecao->ObtemTotal(), 0);
    EXPECT_EQ(Valor(Arquivo(), "SELECT COUNT(*) FROM FONTES WHERE FONTE_DK > 1"), "0");
}

TEST_F(TColecaoAnexos, RegravadoNaoEhNovoNemPerdeOResumo) {
    auto A = Fundo(Velt(), CnpjFundoA, "FUNDO DE INVESTIMENTO A");
    ASSERT_TRUE(Colecao->SalvaAnexo(*A));
    const QString Chave = A->GetFonteDK();
    // Five units at the scale of TMonetario, read back as 5.0000. A save that took the annex for a
    // new one would put a zeroed summary in its place.
    A->GetResumo()->TotBenef.SetValor(5 * TMonetario::Escala);
    ASSERT_TRUE(Velt().GetColecaoResumos()->SalvaResumo(*A->GetResumo()));
    A->GetDeclarante()->Nome.SetTexto("FUNDO RENOMEADO");
    ASSERT_TRUE(Colecao->SalvaAnexo(*A));
    EXPECT_EQ(A->GetFonteDK(), Chave);
    EXPECT_EQ(Colecao->ObtemTotal(), 1);
    // With a count of 1, MAX gives the name of the only annex row, so one query shows both that no
    // second row was added and that the name was replaced.
    EXPECT_EQ(Valor(Arquivo(), "SELECT COUNT(*) || '|' || MAX(NM_NM_EMPR) FROM FONTES WHERE FONTE_DK > 1"),
              "1|FUNDO RENOMEADO");
    EXPECT_EQ(Valor(Arquivo(), "SELECT TOT_BENEF FROM RESUMOS WHERE E_FONTE_DK = " + Chave), "5.0000");
}

TEST_F(TColecaoAnexos, ExcluidosComOsSeusItens) {
    auto A = Fundo(Velt(), CnpjFundoA, "FUNDO DE INVESTIMENTO A");
    auto B = Fundo(Velt(), CnpjFundoB, "FUNDO DE INVESTIMENTO B");
    auto J = Judicial(Velt());
    for (TAnexoFC* Anexo : {A.get(), B.get(), J.get()})
        ASSERT_TRUE(Colecao->SalvaAnexo(*Anexo));
    // Beneficiary 222555888 has an item in the declaration itself, 111444777 only items in the
    // annexes. Deleting the annexes must therefore remove the second and keep the first.
    QString Itens =
        "INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('1', '111444777', 'FULANO');\n"
        "INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('1', '222555888', 'BELTRANO');\n"
        "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) VALUES (1, '0561', '1',"
        " '222555888');\n";
    for (TAnexoFC* Anexo : {A.get(), B.get(), J.get()})
        Itens += "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) VALUES (" +
                 Anexo->GetFonteDK() + ", '5928', '1', '111444777');\n";
    // The item's key is given by the database, so the JUDICIAIS row finds it through the source of
    // J, which has just one item.
    Itens +=
        "INSERT INTO JUDICIAIS (E_VELT_ITEM_DK) SELECT VELT_ITEM_DK FROM VELT_ITENS WHERE E_FONTE_DK = " +
        J->GetFonteDK() + ";\n";
    Executa(Arquivo(), Itens);
    EXPECT_EQ(Colecao->ObtemTotal(), 3);

    ASSERT_TRUE(Colecao->ExcluiAnexo(*J));
    EXPECT_EQ(Colecao->ObtemTotal(), 2);
    // Read from J after its deletion: the object keeps its key although the row is gone.
    const QString j = J->GetFonteDK();
    EXPECT_EQ(Valor(Arquivo(), "SELECT COUNT(*) FROM FONTES WHERE FONTE_DK = " + j), "0");
    EXPECT_EQ(Valor(Arquivo(), "SELECT COUNT(*) FROM VELT_ITENS WHERE E_FONTE_DK = " + j), "0");
    EXPECT_EQ(Valor(Arquivo(), "SELECT COUNT(*) FROM RESUMOS WHERE E_FONTE_DK = " + j), "0");
    EXPECT_EQ(Valor(Arquivo(), "SELECT COUNT(*) FROM JUDICIAIS"), "0");
    // Four items were stored; the one of J is gone, leaving two of the funds and one of the
    // declaration.
    EXPECT_EQ(Valor(Arquivo(), "SELECT COUNT(*) FROM VELT_ITENS"), "3");

    ASSERT_TRUE(Colecao->ExcluiAnexosTipo(AnexoFundo));
    EXPECT_EQ(Colecao->ObtemTotal(), 0);
    EXPECT_EQ(Colecao->ContaAnexosTipo(AnexoFundo), 0);
    // LIST joins the keys that are left into one text, so "1" means that only the declaration's
    // own source remains.
    EXPECT_EQ(Valor(Arquivo(), "SELECT LIST(FONTE_DK) FROM FONTES"), "1");
    EXPECT_EQ(Valor(Arquivo(), "SELECT LIST(E_FONTE_DK) FROM VELT_ITENS"), "1");
    // The beneficiary left without items goes; the declaration's own stays.
    EXPECT_EQ(Valor(Arquivo(), "SELECT LIST(TRIM(NR_PF_PJ)) FROM BENEFICIARIOS"), "222555888");
    EXPECT_EQ(Valor(Arquivo(), "SELECT LIST(E_FONTE_DK) FROM RESUMOS"), "1");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}
