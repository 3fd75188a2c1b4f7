// The gauge of long runs and the binding through which the outside libraries' plain callback
// reaches it: what reaches the gauge, and that a call's binding never outlives it.

#include "BarraProgresso.h"
#include "AplicacaoTeste.h"
#include "Esperas.h"
#include "GaugeTeste.h"
#include "Progresso.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

TEST(BarraProgresso, PassoVisivelEExtremos) {
    AplicacaoTeste();
    TBarraProgresso Barra;
    // A run of many lines moves the bar by a two-hundredth of its range, and always to its ends.
    Barra.DefineFaixa(0, 20000);
    EXPECT_EQ(Barra.value(), 0);
    struct Caso {
        int Posicao;
        int Mostrada;
    };
    const Caso Casos[] = {{50, 0}, {99, 0}, {100, 100}, {150, 100}, {20000, 20000}, {25000, 20000}, {-5, 0}};
    for (const Caso& c : Casos) {
        Barra.DefinePosicao(c.Posicao);
        EXPECT_EQ(Barra.value(), c.Mostrada) << c.Posicao;
    }
    // A small range moves at every step; a new range starts the bar again.
    Barra.DefineFaixa(0, 100);
    EXPECT_EQ(Barra.value(), 0);
    Barra.DefinePosicao(1);
    EXPECT_EQ(Barra.value(), 1);
    // A range set by the bar's own setter (as the windows do) moves at every step as well.
    Barra.DefineFaixa(0, 20000);
    Barra.setRange(0, 100);
    Barra.DefinePosicao(3);
    EXPECT_EQ(Barra.value(), 3);
}

namespace {

// The paint events a widget receives.
class TContaPinturas : public QObject {
public:
    explicit TContaPinturas(QWidget* w) { w->installEventFilter(this); }
    int Pinturas = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        Pinturas += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

// A bar shown on the screen repaints at once when it moves; with a deferred paint it is painted by
// the window's next pass of events, while whoever follows its value sees each move with the bar
// ready to paint it.
TEST(BarraProgresso, PinturaAdiadaNaProximaPassagem) {
    AplicacaoTeste();
    for (const bool Adiada : {false, true}) {
        QWidget Janela;
        Janela.resize(200, 40);
        auto* Barra = new TBarraProgresso(&Janela);
        Barra->setGeometry(10, 10, 180, 16);
        Barra->DefinePinturaAdiada(Adiada);
        Janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Janela, PrazoEsperaMs));
        QCoreApplication::processEvents();
        const TContaPinturas Conta(Barra);
        std::vector<int> Vistos;
        bool SempreProntaParaPintar = true;
        QObject::connect(Barra, &QProgressBar::valueChanged, Barra, [&](int v) {
            Vistos.push_back(v);
            SempreProntaParaPintar = SempreProntaParaPintar && Barra->updatesEnabled();
        });
        Barra->DefinePosicao(100);
        Barra->DefineFaixa(0, 100);
        Barra->DefinePosicao(40);
        EXPECT_EQ(Vistos, (std::vector<int>{100, 0, 40})) << Adiada;
        EXPECT_TRUE(SempreProntaParaPintar) << Adiada;
        EXPECT_EQ(Barra->value(), 40);
        if (Adiada)
            EXPECT_EQ(Conta.Pinturas, 0);
        else
            EXPECT_GE(Conta.Pinturas, 2);
        const int AntesDaPassagem = Conta.Pinturas;
        QCoreApplication::processEvents();
        EXPECT_EQ(Conta.Pinturas - AntesDaPassagem, Adiada ? 1 : 0);
    }
}

TEST(ProgressoExterno, VinculoDuranteAChamada) {
    AplicacaoTeste();
    std::vector<int> Externo, Interno;
    TGaugeFuncao GaugeExterno([&](int p, int) { Externo.push_back(p); });
    TGaugeFuncao GaugeInterno([&](int p, int) { Interno.push_back(p); });
    // Outside any binding the callback reaches nothing.
    TProgressoExterno::Informa(10);
    {
        const TProgressoExterno Vinculo(&GaugeExterno);
        for (int p : {0, 0, 5, 5, 7, 120, -3})
            TProgressoExterno::Informa(p);
        {
            // A call inside another's binds its own gauge, and gives the outer one back after.
            const TProgressoExterno Dentro(&GaugeInterno);
            TProgressoExterno::Informa(40);
        }
        TProgressoExterno::Informa(60);
        // A binding without a gauge still lets the callback run.
        const TProgressoExterno SemGauge(nullptr);
        TProgressoExterno::Informa(70);
    }
    TProgressoExterno::Informa(90);
    EXPECT_EQ(Externo, (std::vector<int>{0, 5, 7, 100, 0, 60}));
    EXPECT_EQ(Interno, (std::vector<int>{40}));
}

// Many calls within one interval: the gauge takes its first step and its end only, and the events
// waiting (here a timer) get through during the call.
TEST(ProgressoExterno, PorIntervaloPassaAsPontasEOsEventos) {
    AplicacaoTeste();
    std::vector<int> Passos;
    TGaugeFuncao Gauge([&](int p, int) { Passos.push_back(p); });
    bool Disparou = false;
    QTimer::singleShot(0, [&] { Disparou = true; });
    {
        const TProgressoExterno Vinculo(&Gauge, TProgressoExterno::TPassos::PorIntervalo);
        for (int p = 1; p <= 100; ++p)
            TProgressoExterno::Informa(p);
    }
    ASSERT_GE(Passos.size(), 2u);
    EXPECT_EQ(Passos.front(), 1);
    EXPECT_EQ(Passos.back(), 100);
    EXPECT_TRUE(Disparou);
}
