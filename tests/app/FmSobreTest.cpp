// The about box's animation replayed tick by tick with a fixed seed: the channel steps of the
// fade and the dissolve, the wave's column shifts, and a whole cycle through every stage; the
// credits panel and its scrolling.

#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "Imagens.h"
#include "Sobreu.h"

#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

namespace {

class FmSobreTest : public ::testing::Test {
protected:
    void SetUp() override { AplicacaoTeste(); }
};

std::function<int(int)> Semente(unsigned s) {
    auto g = std::make_shared<std::mt19937>(s);
    return [g](int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(*g); };
}

} // namespace

TEST_F(FmSobreTest, PassosDeCanalDoEsmaecerEDoDissolver) {
    struct Caso {
        int Atual, Alvo, Esmaecer, Dissolver;
    };
    // (target >> 5) xor 7: 7 for a black target, 2 for 176, 0 for 224 (which then only snaps).
    const Caso Casos[] = {
        {255, 0, 248, 255},   {20, 0, 13, 27},      {15, 0, 0, 22},     {16, 0, 9, 23},
        {255, 176, 253, 255}, {191, 176, 176, 193}, {239, 0, 232, 246}, {240, 0, 233, 255},
        {100, 200, 200, 101}, {255, 255, 255, 255},
    };
    for (const Caso& c : Casos) {
        EXPECT_EQ(TAnimacaoSobre::PassoEsmaecer(c.Atual, c.Alvo), c.Esmaecer) << c.Atual << "->" << c.Alvo;
        EXPECT_EQ(TAnimacaoSobre::PassoDissolver(c.Atual, c.Alvo), c.Dissolver) << c.Atual << "->" << c.Alvo;
    }
}

TEST_F(FmSobreTest, OndaDeslocaCadaColunaEmRelacaoABorda) {
    struct Caso {
        int Coluna;
        double Fase, Amplitude;
    };
    for (const Caso& c : {Caso{0, 2.4, 7}, Caso{40, 2.4, 1}, Caso{80, 3.1, 7}, Caso{161, 5.0, 3.5}}) {
        const int Esperado = int(std::lround(std::sin(c.Fase + c.Coluna * 0.04) * c.Amplitude)) -
                             int(std::lround(std::sin(c.Fase) * c.Amplitude));
        EXPECT_EQ(TAnimacaoSobre::DeslocamentoOnda(c.Coluna, c.Fase, c.Amplitude), Esperado);
    }
    EXPECT_EQ(TAnimacaoSobre::DeslocamentoOnda(0, 1.234, 6.5), 0);
}

// The logo fades in every 4th tick until its top-left corner is dark enough; the pause; the
// blocks fly home; the wave grows past 7 and shrinks below 0; the dissolve whitens every 5th tick;
// and the cycle starts again as it began.
TEST_F(FmSobreTest, CicloComSementeFixaPassaPorTodosOsEstagios) {
    using E = TAnimacaoSobre::TEstagio;
    TAnimacaoSobre a(ImagemBrasil(), ImagemLogo(), Semente(7));
    EXPECT_GT(a.QtdeParticulas(), 5000u);
    const QImage Inicio = a.Trabalho();
    std::vector<E> Ordem{a.Estagio()};
    std::set<int> TicksEsmaecer, TicksDissolver;
    double AmplitudeMaxima = 0;
    int Ticks = 0;
    while (a.Ciclos() == 0 && Ticks < 20000) {
        const E Antes = a.Estagio();
        const bool Mostrou = a.Passo();
        ++Ticks;
        if (Antes == E::Esmaecer && Mostrou)
            TicksEsmaecer.insert(a.Contador() % 4);
        if (Antes == E::Dissolver && Mostrou)
            TicksDissolver.insert(a.Contador() % 5);
        if (Antes == E::Onda)
            AmplitudeMaxima = std::max(AmplitudeMaxima, a.Amplitude());
        if (a.Estagio() != Ordem.back())
            Ordem.push_back(a.Estagio());
    }
    ASSERT_EQ(a.Ciclos(), 1) << "a cycle ends within " << Ticks << " ticks";
    EXPECT_EQ(Ordem,
              (std::vector<E>{E::Esmaecer, E::Pausa, E::Particulas, E::Onda, E::Dissolver, E::Esmaecer}));
    EXPECT_EQ(TicksEsmaecer, (std::set<int>{0}));
    EXPECT_EQ(TicksDissolver, (std::set<int>{0}));
    EXPECT_GT(AmplitudeMaxima, 7.0);
    EXPECT_LT(AmplitudeMaxima, 7.1);
    EXPECT_EQ(a.Trabalho(), Inicio);
    EXPECT_DOUBLE_EQ(a.Fase(), 2.4);
    EXPECT_DOUBLE_EQ(a.Amplitude(), 1.0);

    // The same seed replays the same frames.
    TAnimacaoSobre b(ImagemBrasil(), ImagemLogo(), Semente(7));
    TAnimacaoSobre c(ImagemBrasil(), ImagemLogo(), Semente(7));
    for (int i = 0; i < 400; ++i) {
        b.Passo();
        c.Passo();
    }
    EXPECT_EQ(b.Trabalho(), c.Trabalho());
}

// Each stage's picture, for a person to look at.
TEST_F(FmSobreTest, QuadrosDeCadaEstagio) {
    using E = TAnimacaoSobre::TEstagio;
    TfmSobre f(nullptr, 7);
    f.Timer1->stop();
    f.LbVersao->setText(QStringLiteral("Versão 1.3"));
    f.show();
    // The wave at its widest, the dissolve half way.
    const auto Pronto = [&](E Estagio) {
        return [&f, Estagio] {
            return f.Animacao->Estagio() == Estagio &&
                   (Estagio != E::Onda || f.Animacao->Amplitude() > 6.9) &&
                   (Estagio != E::Dissolver || f.Animacao->Contador() % 50 == 0);
        };
    };
    const std::pair<E, const char*> Quadros[] = {{E::Pausa, "fmSobre-logo"},
                                                 {E::Particulas, "fmSobre-particulas"},
                                                 {E::Onda, "fmSobre-onda"},
                                                 {E::Dissolver, "fmSobre-dissolve"}};
    int Ticks = 0;
    for (const auto& [Estagio, Nome] : Quadros) {
        const auto Chegou = Pronto(Estagio);
        // The blocks half way home.
        int Particulas = 0;
        while (!(Chegou() && (Estagio != E::Particulas || ++Particulas > 60)) && Ticks++ < 20000)
            f.Timer1Timer();
        ASSERT_EQ(f.Animacao->Estagio(), Estagio);
        CapturaTela(f, QString::fromLatin1(Nome));
        EXPECT_EQ(TextosQueNaoCabem(f), QString());
    }
    EXPECT_EQ(f.windowTitle(), "Sobre a Velt 2007");
    EXPECT_EQ(f.LbOrgao->text(), "OKV");
}

TEST_F(FmSobreTest, CreditosRolamEVoltamAoTopo) {
    TfmSobre f(nullptr, 1);
    f.Timer1->stop();
    f.show();
    EXPECT_FALSE(f.PnCreditos->isVisible());
    EXPECT_FALSE(f.TimerCreditos->isActive());
    QTest::mouseClick(f.PbAnimacao, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(f.PnCreditos->isVisible());
    EXPECT_TRUE(f.TimerCreditos->isActive());
    EXPECT_EQ(f.TimerCreditos->interval(), 35);
    EXPECT_EQ(f.Timer1->interval(), 30);
    const int Altura = f.LbCreditos->height();
    for (int i = 0; i < 10; ++i)
        f.TimerCreditosTimer();
    EXPECT_EQ(f.LbCreditos->y(), 1 - 10);
    CapturaTela(f, QStringLiteral("fmSobre-creditos"));
    EXPECT_EQ(TextosQueNaoCabem(f, {f.LbCreditos}), QString());
    int Voltou = 0;
    for (int i = 0; i < Altura + 40 && !Voltou; ++i) {
        f.TimerCreditosTimer();
        if (f.LbCreditos->y() == 1)
            Voltou = i;
    }
    EXPECT_GT(Voltou, 0);
    EXPECT_EQ(f.LbCreditos->y(), 1) << "back at the top once more than 15 pixels past its height";
    for (int i = 0; i < 5; ++i)
        f.TimerCreditosTimer();
    QTest::mouseClick(f.PbAnimacao, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(f.PnCreditos->isVisible());
    EXPECT_FALSE(f.TimerCreditos->isActive());
    EXPECT_EQ(f.LbCreditos->y(), 1);
}
