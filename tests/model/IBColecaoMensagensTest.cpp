/*
 * Checks what the user is told when a database cannot be opened or a text does not fit its column,
 * and that refused data leaves nothing behind. The fixture registers one declaration in the
 * catalog, drops the connection to its file and empties the recorded messages. Each test then
 * provokes a failure through the collections, counts the recorded messages and compares the
 * wording of the last one. The column tests finish by looking at the stored rows or at the item
 * count and total. Connections are shared through TColecao, so the order of releasing, locking and
 * reopening matters.
 */
#include "ColecoesBancoTeste.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "ProcessoSeguraBanco.h"
#include "VeltItem.h"
#include "db/BancoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace BancosTeste;

namespace {

const QString CnpjMatriz = Cnpj("11222333");

QString NoCatalogo(const QString& Sql) {
    return Valor(ArquivoDados(NomeBancoCatalogo.toString()), Sql);
}

// Does nothing when there is no current declaration database, so it can be called at any point of
// a test.
void Desconecta() {
    if (TBancoFb* b = TColecao::ObtemBancoDeclaracao())
        b->Desconecta();
}

class TMensagensDoPrograma : public TColecoesBancoTeste {
protected:
    // Works in a fixed order: the base prepares the environment, the declaration is included, its
    // collections are released, and only then is the connection dropped. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override {
        TColecoesBancoTeste::SetUp();
        TColecaoVelt Catalogo;
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(Declaracao.Velt));
        Declaracao.Velt.LiberaColecoes();
        Desconecta();
        // Messages from the setup must not enter the exact counts the tests make.
        Mensagens.Limpa();
    }

    TDeclaracaoCatalogo Declaracao{CnpjMatriz, "EMPRESA DE TESTE LTDA"};
};

} // namespace

TEST_F(TMensagensDoPrograma, DeclaracaoPresaPorOutroProgramaDaUmaMensagemDoPrograma) {
    TProcessoSeguraBanco OutroPrograma(Declaracao.Arquivo());
    ASSERT_TRUE(OutroPrograma.Pronto()) << OutroPrograma.Erros();
    TColecaoVelt Catalogo;
    // Same CNPJ as the registered declaration but an empty name, so the object brings no company
    // name of its own.
    TDeclaracaoCatalogo d(CnpjMatriz, QString());
    EXPECT_FALSE(Catalogo.CarregaDeclaracao(d.Velt));
    // Fatal on purpose: Ultima() is read next and needs a recorded message.
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, "Não foi possível estabelecer a conexão com o banco de dados " +
                                            QDir::toNativeSeparators(Declaracao.Arquivo()) +
                                            ". Mensagem retornada: O arquivo está sendo utilizado por outro "
                                            "aplicativo.");
    ASSERT_EQ(OutroPrograma.Libera(), 0);
}

// A second user's program on the same program folder holds the catalog; a declaration database
// that something else overwrote is no database: the user reads either in the program's words.
TEST_F(TMensagensDoPrograma, CatalogoPresoEArquivoQueNaoEhBancoNasPalavrasDoPrograma) {
    const QString Catalogo = ArquivoDados(NomeBancoCatalogo.toString());
    // This process must let go of the catalog before the other one can hold it.
    TColecao::LiberaBancos();
    {
        TProcessoSeguraBanco OutroUsuario(Catalogo);
        ASSERT_TRUE(OutroUsuario.Pronto()) << OutroUsuario.Erros();
        { TColecaoVelt Colecao; }
        // Building and destroying a collection is enough to try the catalog; the flag outlives
        // that object.
        EXPECT_TRUE(ErroBancoPrincipal);
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto,
                  "Não foi possível estabelecer a conexão com o banco de dados " +
                      QDir::toNativeSeparators(Catalogo) +
                      ". Mensagem retornada: O arquivo está sendo utilizado por outro "
                      "aplicativo.");
        ASSERT_EQ(OutroUsuario.Libera(), 0);
    }
    // Leaves the failed opening behind, so the second half starts with a catalog that opens and
    // its single message can only concern the declaration's file.
    TColecao::LiberaBancos();

    Mensagens.Limpa();
    {
        // The inner scope closes the file, which writes out the buffered bytes before the database
        // is opened.
        QFile f(Declaracao.Arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(16384, 'x'));
    }
    TColecaoVelt Colecao;
    TDeclaracaoCatalogo d(CnpjMatriz, QString());
    EXPECT_FALSE(Colecao.CarregaDeclaracao(d.Velt));
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto,
              "Não foi possível estabelecer a conexão com o banco de dados " +
                  QDir::toNativeSeparators(Declaracao.Arquivo()) +
                  ". Mensagem retornada: O arquivo não é um banco de dados válido.");
}

TEST_F(TMensagensDoPrograma, TextoMaiorQueSuaColunaNaoEhGravado) {
    const struct {
        const char* Campo;
        int Largura;
        void (*Define)(TVelt&, const QString&);
    } Casos[] = {
        {"Nome do declarante", 85,
         [](TVelt& v, const QString& t) { v.GetDeclarante()->Nome.CarregaNome(t); }},
        {"Nome do responsável", 85,
         [](TVelt& v, const QString& t) { v.GetResponsavel()->Nome.CarregaNome(t); }},
        {"E-mail do responsável", 80,
         [](TVelt& v, const QString& t) { v.GetResponsavel()->Email.CarregaEmail(t + "@x.com"); }},
    };
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, QString());
    ASSERT_TRUE(Catalogo.CarregaDeclaracao(d.Velt));
    // Set in memory only. The query at the end expects RESP_PF still null, shown as '-', which
    // proves that a refused save does not write the fields that were acceptable either.
    d.Velt.GetResponsavel()->SetNi(Cpf("222555888"));
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Campo);
        // Cleared for each case, so the two messages expected below are one from SalvaDeclaracao
        // and one from RegistraDeclaracao.
        Mensagens.Limpa();
        // A person's name may be far longer than the column.
        c.Define(d.Velt, QString(314, u'A'));
        EXPECT_FALSE(Catalogo.SalvaDeclaracao(d.Velt));
        EXPECT_FALSE(Catalogo.RegistraDeclaracao(d.Velt));
        ASSERT_EQ(Mensagens.Quantidade(), 2u);
        EXPECT_TRUE(Mensagens.Ultima().Texto.contains(QString::fromUtf8(c.Campo)))
            << Mensagens.Ultima().Texto.toStdString();
        EXPECT_TRUE(Mensagens.Ultima().Texto.contains(QString::number(c.Largura)));
        // A text that is too long is refused without being marked as a database failure in either
        // flag.
        EXPECT_FALSE(ErroBancoPrincipal);
        EXPECT_FALSE(ErroBancoDeclaracao);
        // Puts back a text that fits, 10 characters or 16 for the e-mail with its suffix, so the
        // next case fails on its own field alone.
        c.Define(d.Velt, QString(10, u'B'));
    }
    Desconecta();
    EXPECT_EQ(
        NoCatalogo(
            "SELECT COUNT(*) || '|' || MAX(NM_NM_EMPR) || '|' || TRIM(COALESCE(MAX(RESP_PF), '-')) FROM "
            "VELTS"),
        "1|EMPRESA DE TESTE LTDA|-");
    EXPECT_EQ(Valor(Declaracao.Arquivo(), "SELECT NM_NM_EMPR FROM VELTS"), "EMPRESA DE TESTE LTDA");
}

TEST_F(TMensagensDoPrograma, TextoDoItemMaiorQueSuaColunaNaoEhGravado) {
    const struct {
        const char* Campo;
        int Largura;
        void (*Define)(TVeltItem&, const QString&);
    } Casos[] = {
        {"Nome do beneficiário", 85,
         [](TVeltItem& i, const QString& t) { i.Beneficiario.Nome.CarregaNome(t); }},
        {"Processo", 17, [](TVeltItem& i, const QString& t) { i.Processo.SetTexto(t); }},
        {"Vara", 3, [](TVeltItem& i, const QString& t) { i.Vara.SetTexto(t); }},
        {"Município", 20, [](TVeltItem& i, const QString& t) { i.Municipio.SetTexto(t); }},
    };
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, QString());
    ASSERT_TRUE(Catalogo.CarregaDeclaracao(d.Velt));
    TColecaoVeltItem& Itens = *d.Velt.GetColecaoItens();
    Itens.DefineModoSequencial(1);
    // Both modes must refuse the item with the same single message; the trace calls 1 "tela" and 0
    // "lote".
    for (quint8 Interativo : {1, 0}) {
        Itens.DefineModoInterativo(Interativo);
        for (const auto& c : Casos) {
            SCOPED_TRACE(std::string(c.Campo) + (Interativo ? " tela" : " lote"));
            Mensagens.Limpa();
            // A new item each time, so the long text of one case cannot reach the next.
            TVeltItem Item(&d.Velt, &d.Velt);
            Item.CodigoRetencao.COD_RETENCAO = "0561";
            Item.CodigoRetencao.ANO = "2006";
            Item.CodigoRetencao.ANEXO = Item.IndicadorAnexo;
            Item.Beneficiario.SetNi(Cpf("100000001"));
            Item.Beneficiario.Nome.SetTexto("FULANO DE TAL");
            // One character over the limit, the smallest excess: 86 for the name, 18 for Processo,
            // 4 for Vara, 21 for Município.
            c.Define(Item, QString(c.Largura + 1, u'A'));
            EXPECT_EQ(Itens.SalvaItem(Item), TColecaoVeltItem::Falha);
            ASSERT_EQ(Mensagens.Quantidade(), 1u);
            EXPECT_TRUE(Mensagens.Ultima().Texto.contains(QString::fromUtf8(c.Campo)));
            EXPECT_TRUE(Mensagens.Ultima().Texto.contains(QString::number(c.Largura)));
            // A refused item must not come back with a key, or it would look like a stored one.
            EXPECT_TRUE(Item.GetItemDK().isEmpty());
        }
    }
    // After eight refusals, four fields in two modes, neither the item count nor the summary total
    // may have moved.
    EXPECT_EQ(Itens.ContaItens(), 0);
    EXPECT_EQ(d.Velt.GetResumo()->TotBenef.GetValorComSinal(), 0);
}
