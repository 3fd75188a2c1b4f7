#include "ColecoesBancoTeste.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "ProcessoInterrompido.h"
#include "VeltItem.h"
#include "db/BancoFb.h"
#include "db/ErroBancoFb.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace BancosTeste;

namespace {

const QString CnpjMatriz = Cnpj("11222333");
constexpr qint64 Reais = TMonetario::Escala;

std::unique_ptr<TVeltItem> NovoItem(TVelt& Velt, int i) {
    auto Item = std::make_unique<TVeltItem>(&Velt, &Velt);
    Item->CodigoRetencao.COD_RETENCAO = "0561";
    Item->CodigoRetencao.ANO = Velt.GetAnoRetencao();
    Item->CodigoRetencao.ANEXO = Item->IndicadorAnexo;
    Item->Beneficiario.SetNi(Cpf(QString::number(100000000 + i)));
    Item->Beneficiario.Nome.SetTexto(QStringLiteral("BENEFICIARIO ") + QChar(u'A' + i));
    Item->Tributaveis.GetRendimento(1)->SetValor(100 * i * Reais);
    return Item;
}

// The work of the other process, stopped for good right after the first commit of its items.
void TrabalhoInterrompido(const QByteArray& Trabalho) {
    TGravadorMensagens Mensagens;
    InstalaColecoesBanco();
    TColecaoVeltItem::DefineGanchoTeste([](TColecaoVeltItem::TPontoTeste Ponto) {
        if (Ponto != TColecaoVeltItem::TPontoTeste::AposConfirmar)
            return;
        ParaEEsperaOFim();
    });
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, QString());
    if (!Catalogo.CarregaDeclaracao(d.Velt))
        std::_Exit(1);
    TColecaoVeltItem& Itens = *d.Velt.GetColecaoItens();
    if (Trabalho == "lote") {
        Itens.DefineModoSequencial(1);
        Itens.DefineTamanhoLote(3);
        Itens.DefineModoInterativo(0);
        for (int i = 1; i <= 8; ++i)
            Itens.SalvaItem(*NovoItem(d.Velt, i));
    } else if (Trabalho == "tela") {
        Itens.DefineModoSequencial(0);
        Itens.SalvaItem(*NovoItem(d.Velt, 1));
    } else if (Trabalho == "exclusao") {
        Itens.DefineModoSequencial(0);
        TVeltItem Item(&d.Velt, &d.Velt);
        if (Itens.CarregaPrimeiro(Item))
            Itens.ExcluiItem(Item);
    }
    std::_Exit(2); // never stopped
}

class TItensInterrompidos : public TColecoesBancoTeste {
protected:
    void SetUp() override {
        TColecoesBancoTeste::SetUp();
        TColecaoVelt Catalogo;
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(Declaracao.Velt));
    }
    void TearDown() override {
        TColecaoVeltItem::DefineGanchoTeste({});
        TColecoesBancoTeste::TearDown();
    }

    // Runs the work in another process, kills it where it stopped and lets go of the files here.
    void InterrompeEmOutroProcesso(const char* Trabalho) {
        TColecao::LiberaBancos();
        ASSERT_TRUE(MataOutroProcessoAoParar("VELT_TESTE_INTERROMPE_ITENS", QString::fromLatin1(Trabalho),
                                             "ItensInterrompidosAuxiliar.Trabalho"));
    }

    // The stored summary of the declaration against what its stored items give.
    void ResumoConfereComOsItens(const QString& Itens) {
        const QString Arquivo = Declaracao.Arquivo();
        EXPECT_EQ(Valor(Arquivo, "SELECT COUNT(*) || '/' || CAST(COALESCE(SUM(REND_01), 0) AS INTEGER) FROM "
                                 "VELT_ITENS"),
                  Itens);
        const QString Guardado =
            Valor(Arquivo, "SELECT CAST(TOT_BENEF AS INTEGER) || '/' || CAST(TOT_REND AS "
                           "INTEGER) || '/' || OK FROM RESUMOS WHERE E_FONTE_DK = 1");
        // Either it sums the items or it says that it must be computed again.
        if (!Guardado.endsWith("/0")) {
            EXPECT_EQ(Guardado, Itens + "/1");
        }
    }

    // From the save numbered Primeira on, the engine fails as on a full disk.
    static void DiscoCheioAPartirDe(int Primeira, int& Gravacoes) {
        TColecaoVeltItem::DefineGanchoTeste([Primeira, &Gravacoes](TColecaoVeltItem::TPontoTeste Ponto) {
            if (Ponto == TColecaoVeltItem::TPontoTeste::AntesDeGravar && ++Gravacoes >= Primeira)
                throw EBancoFb(
                    QStringLiteral("I/O error during \"write\" operation: No space left on device"));
        });
    }

    TDeclaracaoCatalogo Declaracao{CnpjMatriz, "EMPRESA DE TESTE LTDA"};
};

} // namespace

// The other process of the tests below: with VELT_TESTE_INTERROMPE_ITENS it does that work in the
// program folder it was given and is killed where it stops; on its own it does nothing.
TEST(ItensInterrompidosAuxiliar, Trabalho) {
    const QByteArray Trabalho = qgetenv("VELT_TESTE_INTERROMPE_ITENS");
    if (Trabalho.isEmpty())
        GTEST_SKIP();
    TrabalhoInterrompido(Trabalho);
}

TEST_F(TItensInterrompidos, LoteMortoDepoisDeConfirmarDeixaOResumoCerto) {
    InterrompeEmOutroProcesso("lote");
    // The commit after the 4th item of batches of 3.
    ResumoConfereComOsItens("4/1000");
}

TEST_F(TItensInterrompidos, GravacaoNaTelaMortaDepoisDeConfirmarDeixaOResumoCerto) {
    InterrompeEmOutroProcesso("tela");
    ResumoConfereComOsItens("1/100");
}

TEST_F(TItensInterrompidos, ExclusaoMortaDepoisDeConfirmarDeixaOResumoCerto) {
    {
        TColecaoVelt Catalogo;
        TDeclaracaoCatalogo d(CnpjMatriz, QString());
        ASSERT_TRUE(Catalogo.CarregaDeclaracao(d.Velt));
        TColecaoVeltItem& Itens = *d.Velt.GetColecaoItens();
        Itens.DefineModoSequencial(0);
        for (int i = 1; i <= 2; ++i)
            ASSERT_EQ(Itens.SalvaItem(*NovoItem(d.Velt, i)), TColecaoVeltItem::Incluido);
        d.Velt.LiberaColecoes();
    }
    ResumoConfereComOsItens("2/300");
    InterrompeEmOutroProcesso("exclusao");
    ResumoConfereComOsItens("1/200");
}

// ---- A device that fails -------------------------------------------------------------------------

TEST_F(TItensInterrompidos, DiscoCheioParaOLoteComUmaMensagem) {
    int Gravacoes = 0;
    DiscoCheioAPartirDe(10, Gravacoes);
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, QString());
    ASSERT_TRUE(Catalogo.CarregaDeclaracao(d.Velt));
    Mensagens.Limpa();
    TColecaoVeltItem& Itens = *d.Velt.GetColecaoItens();
    Itens.DefineModoSequencial(1);
    Itens.DefineTamanhoLote(3);
    Itens.DefineModoInterativo(0);
    std::vector<int> Resultados;
    for (int i = 1; i <= 20; ++i)
        Resultados.push_back(Itens.SalvaItem(*NovoItem(d.Velt, i)));
    EXPECT_EQ(std::count(Resultados.begin(), Resultados.begin() + 9, int(TColecaoVeltItem::Incluido)), 9);
    EXPECT_EQ(std::count(Resultados.begin() + 9, Resultados.end(), int(TColecaoVeltItem::Falha)), 11);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(Mensagens.Ultima().Texto.contains("No space left on device"));
    EXPECT_TRUE(Itens.GetLoteInterrompido());
    // Committed after the 4th and the 8th: the 9th went with the rest of its batch.
    EXPECT_EQ(Itens.GetItensGravados(), 8);
    EXPECT_EQ(Gravacoes, 10);
    EXPECT_EQ(d.Velt.GetResumo()->TotBenef.GetValorComSinal(), 8 * Reais);
    EXPECT_EQ(d.Velt.GetResumo()->TotRend.GetValorComSinal(), 3600 * Reais);
    Itens.DefineModoInterativo(1);
    d.Velt.LiberaColecoes();
    EXPECT_EQ(Mensagens.Quantidade(), 1u);
    TColecao::LiberaBancos();
    ResumoConfereComOsItens("8/3600");
}

TEST_F(TItensInterrompidos, DiscoCheioNaTelaDaUmaMensagemPorGravacao) {
    int Gravacoes = 0;
    DiscoCheioAPartirDe(1, Gravacoes);
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, QString());
    ASSERT_TRUE(Catalogo.CarregaDeclaracao(d.Velt));
    Mensagens.Limpa();
    TColecaoVeltItem& Itens = *d.Velt.GetColecaoItens();
    Itens.DefineModoSequencial(0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Itens.SalvaItem(*NovoItem(d.Velt, i)), TColecaoVeltItem::Falha);
        EXPECT_EQ(Mensagens.Quantidade(), std::size_t(i));
    }
    EXPECT_EQ(d.Velt.GetResumo()->TotBenef.GetValorComSinal(), 0);
}
