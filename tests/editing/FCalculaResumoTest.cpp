#include "FCalculaResumo.h"

#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DeclaracoesPaginas.h"
#include "Velt.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace DeclaracoesPaginas;

namespace {

// Two people of the declaration itself and, in a fund, one more; all stored summaries stale.
QString ComFundo() {
    return Item(1, "0561", "1", "111444777", "REND_01, IRRF_01", "1000.00, 100.00") +
           Item(1, "0561", "1", "222333444", "REND_02, IRRF_02, DED_02", "2000.00, 200.00, 50.00") +
           Fonte(2, 0, "2", "44555666000199", "FUNDO UM") +
           Item(2, "3208", "1", "333444555", "REND_03", "300.00") + Resumo(1, "7", "1.00", 1) +
           Resumo(2, "9", "2.00", 1);
}

// Presses Cancel once the gauge has reached Posicao (checked between items, as the user would).
class TCancelaEm {
public:
    explicit TCancelaEm(qint64 Posicao) {
        Timer.setInterval(0);
        QObject::connect(&Timer, &QTimer::timeout, [this, Posicao] {
            if (FoCalculaResumo && FoCalculaResumo->GetPosicao() >= Posicao) {
                Posicao_ = FoCalculaResumo->GetPosicao();
                FoCalculaResumo->BbCancelar->click();
                Timer.stop();
            }
        });
        Timer.start();
    }
    std::optional<qint64> Posicao_;

private:
    QTimer Timer;
};

} // namespace

using TCalculaResumo = TPaginasTeste;

TEST_F(TCalculaResumo, AteOFimGravaCadaFonteEOTotal) {
    Abre(ComFundo(), 1);
    ASSERT_EQ(CalculaResumo(Declaracao.Velt), 1);
    EXPECT_EQ(Valor("SELECT TOT_BENEF || ' ' || TOT_REND || ' ' || TOT_IRRF || ' ' || TOT_DED || ' ' || OK "
                    "FROM RESUMOS WHERE E_FONTE_DK = 1"),
              "2.0000 3000.0000 300.0000 50.0000 1");
    EXPECT_EQ(Valor("SELECT TOT_BENEF || ' ' || TOT_REND || ' ' || OK FROM RESUMOS WHERE E_FONTE_DK = 2"),
              "1.0000 300.0000 1");
    const TResumo& Total = *Declaracao.Velt.GetResumoTotal();
    EXPECT_TRUE(Total.OK);
    EXPECT_EQ(Total.TotBenef.GetValorComSinal(), 3 * TMonetario::Escala);
    EXPECT_EQ(Total.TotRend.GetValorComSinal(), 3300 * TMonetario::Escala);
    EXPECT_EQ(Total.TotIrrf.GetValorComSinal(), 300 * TMonetario::Escala);
    EXPECT_EQ(Mensagens.Quantidade(), 0u)
        << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
}

TEST_F(TCalculaResumo, SemItensZeraComResultadoUm) {
    Abre(Resumo(1, "4", "10.00", 0));
    ASSERT_EQ(CalculaResumo(Declaracao.Velt), 1);
    EXPECT_EQ(Valor("SELECT TOT_BENEF || ' ' || TOT_REND || ' ' || OK FROM RESUMOS WHERE E_FONTE_DK = 1"),
              "0.0000 0.0000 1");
    EXPECT_TRUE(Declaracao.Velt.GetResumoTotal()->OK);
    EXPECT_EQ(Declaracao.Velt.GetResumoTotal()->TotBenef.GetValorComSinal(), 0);
}

// However far the run got, a cancelled one leaves no summary that passes for current, in memory or
// stored; the rows it did not finish keep what they had.
TEST_F(TCalculaResumo, CanceladoNaoDeixaResumoCorrente) {
    struct Caso {
        const char* Nome;
        qint64 Posicao;      // gauge position at which Cancel is pressed
        const char* Proprio; // the own row afterwards
    };
    const Caso Casos[] = {
        {"nos itens da declaração", 1, "7.0000 1.0000 1"},
        {"nos itens do fundo", 2, "2.0000 3000.0000 0"},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TearDown();
        SetUp();
        Abre(ComFundo(), 1);
        // The stored rows claim to be current: only the recomputation can tell.
        ASSERT_TRUE(Declaracao.Velt.GetResumoTotal()->OK);
        TCancelaEm Cancela(c.Posicao);
        ASSERT_EQ(CalculaResumo(Declaracao.Velt), 2);
        ASSERT_TRUE(Cancela.Posicao_);
        EXPECT_EQ(Valor("SELECT TOT_BENEF || ' ' || TOT_REND || ' ' || OK FROM RESUMOS WHERE E_FONTE_DK = 1"),
                  c.Proprio);
        EXPECT_EQ(Valor("SELECT TOT_BENEF || ' ' || TOT_REND || ' ' || OK FROM RESUMOS WHERE E_FONTE_DK = 2"),
                  "9.0000 2.0000 1");
        if (c.Posicao > 1) {
            EXPECT_FALSE(Declaracao.Velt.GetResumoTotal()->OK);
        }
        EXPECT_EQ(FoCalculaResumo, nullptr);
    }
}

// A fund summary the database refuses leaves the run unfinished: its message is shown and nothing
// passes for current.
TEST_F(TCalculaResumo, ResumoRecusadoPeloBancoNaoContaComoFeito) {
    Abre(ComFundo() + QStringLiteral("ALTER TABLE RESUMOS ADD CONSTRAINT CK_RESUMO_TESTE CHECK (E_FONTE_DK = "
                                     "1 OR TOT_REND < 250);\n"),
         1);
    EXPECT_EQ(CalculaResumo(Declaracao.Velt), 2);
    ASSERT_GE(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(
        Mensagens.Ultima().Texto.startsWith(u"Não foi possível executar a procedure INCLUI_ATU_RESUMO"))
        << Mensagens.Ultima().Texto.toStdString();
    EXPECT_EQ(Valor("SELECT TOT_BENEF || ' ' || TOT_REND || ' ' || OK FROM RESUMOS WHERE E_FONTE_DK = 1"),
              "2.0000 3000.0000 0");
    EXPECT_EQ(Valor("SELECT TOT_BENEF || ' ' || TOT_REND || ' ' || OK FROM RESUMOS WHERE E_FONTE_DK = 2"),
              "9.0000 2.0000 1");
    EXPECT_FALSE(Declaracao.Velt.GetResumoTotal()->OK);
    EXPECT_EQ(FoCalculaResumo, nullptr);
}

TEST_F(TCalculaResumo, SegundoPedidoComODialogoAbertoDevolveZero) {
    Abre(ComFundo());
    std::optional<int> Segundo;
    QTimer::singleShot(0, [&] {
        Segundo = CalculaResumo(Declaracao.Velt);
        CapturaTela(*FoCalculaResumo, "FoCalculaResumo-calculando");
        EXPECT_EQ(TextosQueNaoCabem(*FoCalculaResumo), QString());
    });
    EXPECT_EQ(CalculaResumo(Declaracao.Velt), 1);
    ASSERT_TRUE(Segundo);
    EXPECT_EQ(*Segundo, 0);
}

// A stale stored count must not freeze the bar: the maximum follows the items.
TEST(FoCalculaResumo, GaugeCresceAlemDoMaximoERepintaPorPercentual) {
    AplicacaoTeste();
    TFoCalculaResumo Dialogo;
    // The percentage reads in the middle of the bar, not in its corner.
    EXPECT_EQ(Dialogo.Gauge->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(Dialogo.Gauge->alignment() & Qt::AlignVertical_Mask, Qt::AlignVCenter);
    Dialogo.IniciaGauge(10);
    for (int i = 0; i < 1000; ++i)
        Dialogo.AvancaGauge();
    EXPECT_EQ(Dialogo.GetMaximo(), 1000);
    EXPECT_EQ(Dialogo.GetPosicao(), 1000);
    EXPECT_LE(Dialogo.GetRepinturas(), 102);
    Dialogo.IniciaGauge(400);
    const int Antes = Dialogo.GetRepinturas();
    for (int i = 0; i < 400; ++i)
        Dialogo.AvancaGauge();
    EXPECT_EQ(Dialogo.GetRepinturas() - Antes, 100);
}
