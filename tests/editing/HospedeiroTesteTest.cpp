// The test window that hosts the pages: the order in which it opens and closes a declaration.

#include "HospedeiroTeste.h"
#include "AplicacaoTeste.h"
#include "ColecoesBancoTeste.h"
#include "IBColecao.h"
#include "Identificadores.h"
#include "Velt.h"
#include "db/BancoFb.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

class HospedeiroTesteTest : public TColecoesBancoTeste {
protected:
    void SetUp() override {
        TColecoesBancoTeste::SetUp();
        AplicacaoTeste();
    }

    // A page that writes each call into Ordem.
    THospedeiroTeste::TPagina Pagina(const QString& Nome, bool* Admite) {
        THospedeiroTeste::TPagina p;
        p.Frame = new QLabel(Nome);
        p.Titulo = Nome;
        p.Associa = [=, this](TVelt& Velt, TColecaoVelt&) {
            Ordem << Nome + ".Associa";
            Associada = &Velt;
        };
        p.Inicializa = [=, this] {
            Ordem << Nome + ".Inicializa:" + Associada->GetDeclarante()->Nome.GetTexto();
        };
        p.PodeSair = [=, this] {
            Ordem << Nome + ".PodeSair";
            return *Admite;
        };
        p.Finaliza = [=, this] { Ordem << Nome + ".Finaliza"; };
        return p;
    }

    QStringList Ordem;
    TVelt* Associada = nullptr;
};

TEST_F(HospedeiroTesteTest, OpensAndClosesInTheMainWindowsOrder) {
    bool AdmiteA = true;
    bool AdmiteB = false;
    THospedeiroTeste h;
    h.Velt().GetDeclarante()->SetNi(Cnpj("11222333"));
    h.Velt().GetDeclarante()->Nome.SetTexto("EMPRESA TESTE LTDA");
    h.Velt().GetEstabelecimentoResponsavel()->SetNi(Cnpj("11222333"));
    ASSERT_TRUE(h.Inclui());
    h.AdicionaPagina(Pagina("A", &AdmiteA));
    h.AdicionaPagina(Pagina("B", &AdmiteB));

    // Read back from the catalog into a declaration that knows only the declarant and year.
    h.Velt().GetDeclarante()->Nome.SetTexto("");
    ASSERT_TRUE(h.Abre());
    EXPECT_EQ(Ordem, QStringList({"A.Associa", "B.Associa", "A.Inicializa:EMPRESA TESTE LTDA",
                                  "B.Inicializa:EMPRESA TESTE LTDA"}));
    EXPECT_TRUE(h.ComprovanteVisivel);
    EXPECT_EQ(TColecao::ObtemBancoDeclaracao()->GetArquivo(),
              h.Velt().Arquivo.isEmpty() ? QString() : TColecao::ObtemBancoDeclaracao()->GetArquivo());

    // A page that refuses keeps the declaration open, and nothing is unbound.
    Ordem.clear();
    EXPECT_FALSE(h.Fecha());
    EXPECT_TRUE(h.EstaAberta());
    EXPECT_EQ(Ordem, QStringList({"A.PodeSair", "B.PodeSair"}));

    Ordem.clear();
    AdmiteB = true;
    EXPECT_TRUE(h.Fecha());
    EXPECT_FALSE(h.EstaAberta());
    EXPECT_EQ(Ordem.mid(0, 4), QStringList({"A.PodeSair", "B.PodeSair", "A.Finaliza", "B.Finaliza"}));
    // The pages are pointed at the fresh declaration, never left on the freed one.
    EXPECT_EQ(Associada, &h.Velt());
    EXPECT_TRUE(h.Velt().GetDeclarante()->GetNi().isEmpty());
}

TEST_F(HospedeiroTesteTest, RecordsWhatThePagesAskOfTheirHost) {
    THospedeiroTeste h;
    std::vector<bool> Vistos;
    h.AoMostrarFundos = [&](bool Mostra) { Vistos.push_back(h.FundosVisiveis == Mostra); };
    IHospedeiroPaginas& Host = h;
    Host.MostraFundos(true);
    Host.MostraJustica(true);
    Host.MostraFundos(false);
    Host.AtualizaTituloPrograma("EMPRESA", "0001");
    h.AoLocalizar()("7", "12", 19);

    EXPECT_EQ(h.ChamadasFundos, (std::vector<bool>{true, false}));
    EXPECT_EQ(h.ChamadasJustica, (std::vector<bool>{true}));
    EXPECT_FALSE(Host.GetFundosVisiveis());
    EXPECT_TRUE(Host.GetJusticaVisivel());
    // The hook sees the flag already changed.
    EXPECT_EQ(Vistos, (std::vector<bool>{true, true}));
    EXPECT_EQ(h.Titulo, "EMPRESA");
    EXPECT_EQ(h.Filial, "0001");
    ASSERT_EQ(h.Localizacoes.size(), 1u);
    EXPECT_EQ(h.Localizacoes[0], (THospedeiroTeste::TLocalizacao{"7", "12", 19}));
}

} // namespace
