/*
 * Checks what happens to creation and opening when a database carries the wrong version. The first
 * suite swaps the template database for a damaged one, sees the creation refused with one message,
 * and then sees the next creation succeed on a rebuilt template. The second opens a declaration
 * with a bad version and then a good one, to show that the failure does not stick. Both work
 * through TColecaoVelt and the fixture's message recorder, and look at ErroBancoDeclaracao, which
 * outlives a single opening.
 */
#include "ColecoesBancoTeste.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "db/BancoFb.h"

#include <QFile>
#include <QFileInfo>

#include <ostream>

using namespace BancosTeste;

namespace {

const QString CnpjMatriz = Cnpj("11222333");
const QString CpfOutra = Cpf("111444777");
const QString TextoVersao =
    QStringLiteral("A versão do banco de dados é incompatível com esta versão do programa.");

QString ArquivoModelo() {
    return ArquivoDados(NomeBancoModelo.toString());
}

void Desconecta() {
    if (TBancoFb* b = TColecao::ObtemBancoDeclaracao())
        b->Desconecta();
}

struct TModeloDanificado {
    const char* Nome;
    TVersaoTeste Versao;
};

void PrintTo(const TModeloDanificado& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

class TModeloRuim : public TColecoesBancoTeste, public ::testing::WithParamInterface<TModeloDanificado> {};

} // namespace

TEST_P(TModeloRuim, ParaACriacaoSemLinhaNemArquivoEOProximoEhRefeito) {
    ASSERT_TRUE(QFile::remove(ArquivoModelo()));
    // The cases differ only in the version given to the template, and 2007/130 is the one that
    // opens; a wrong year, an older version and no version must be refused alike.
    CriaModelo(GetParam().Versao);
    TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
    {
        TColecaoVelt Catalogo;
        EXPECT_FALSE(Catalogo.IncluiDeclaracao(d.Velt));
        EXPECT_EQ(Catalogo.ObtemTotal(), 0);
    }
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TextoVersao);
    EXPECT_FALSE(QFileInfo::exists(d.Arquivo()));
    EXPECT_EQ(Valor(ArquivoDados(NomeBancoCatalogo.toString()), "SELECT COUNT(*) FROM VELTS"), "0");

    // The next creation builds the template from the schema and gives a declaration that opens.
    Mensagens.Limpa();
    {
        // A new collection on the same folder is enough to recover: the test does not remove the
        // damaged template itself.
        TColecaoVelt Catalogo;
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    }
    Desconecta();
    EXPECT_EQ(Valor(ArquivoModelo(), "SELECT ANO || '/' || VERSAO FROM VERSAO"), "2007/130");
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo Aberta(CnpjMatriz, QString());
    EXPECT_TRUE(Catalogo.CarregaDeclaracao(Aberta.Velt));
    EXPECT_FALSE(ErroBancoDeclaracao);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Casos, TModeloRuim,
                         ::testing::Values(TModeloDanificado{"OutroAno", OutroAno},
                                           TModeloDanificado{"VersaoAntiga", Versao99},
                                           TModeloDanificado{"SemVersao", SemVersao}),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

using TAberturaAposFalha = TColecoesBancoTeste;

TEST_F(TAberturaAposFalha, OutraDeclaracaoAbreSemAFalhaDaAnterior) {
    {
        TColecaoVelt Catalogo;
        TDeclaracaoCatalogo Boa(CnpjMatriz, "EMPRESA DE TESTE LTDA");
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(Boa.Velt));
        TDeclaracaoCatalogo Ruim(CpfOutra, "PESSOA OUTRA");
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(Ruim.Velt));
    }
    Desconecta();
    // Spoils only the second declaration: its file now says 2006 where 2007 is expected, while the
    // first keeps 2007/130.
    Executa(ArquivoDados(NomeBancoDeclaracao(CpfOutra, "2006")), "UPDATE VERSAO SET ANO = 2006");
    Mensagens.Limpa();

    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo Ruim(CpfOutra, QString());
    Catalogo.CarregaDeclaracao(Ruim.Velt);
    EXPECT_TRUE(ErroBancoDeclaracao);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TextoVersao);
    Ruim.Velt.LiberaColecoes();

    Mensagens.Limpa();
    TDeclaracaoCatalogo Boa(CnpjMatriz, QString());
    ASSERT_TRUE(Catalogo.CarregaDeclaracao(Boa.Velt));
    EXPECT_FALSE(ErroBancoDeclaracao);
    // Counting needs the newly opened database, so 0 without a message shows that it can be used,
    // beyond the flag being clear.
    TColecaoVeltItem Itens(Boa.Velt, Boa.Velt);
    EXPECT_EQ(Itens.ContaItens(), 0);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}
