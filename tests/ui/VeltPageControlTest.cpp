#include "VeltPageControl.h"
#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "Esperas.h"

#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Four pages shown and active; every question and every change is recorded.
struct Paginas {
    Paginas() {
        for (const char* Nome : {"&Um", "&Dois", "&Tres", "&Quatro"}) {
            auto* Pagina = new QLabel(QString::fromUtf8(Nome));
            Controle.addTab(Pagina, QString::fromUtf8(Nome));
        }
        Controle.OnChanging = [this](int Nova) {
            Perguntas.push_back(Nova);
            return Permite;
        };
        Controle.OnChange = [this](int Atual) { Mudancas.push_back(Atual); };
        Controle.resize(400, 200);
        Controle.show();
        Controle.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Controle, PrazoEsperaMs));
    }
    QPoint CentroAba(int I) const { return Controle.tabBar()->tabRect(I).center(); }
    void Clica(int I) { QTest::mouseClick(Controle.tabBar(), Qt::LeftButton, {}, CentroAba(I)); }

    QApplication& App = AplicacaoTeste();
    TVeltPageControl Controle;
    bool Permite = true;
    std::vector<int> Perguntas;
    std::vector<int> Mudancas;
};

} // namespace

// Every way the user changes the page asks first; a refusal keeps page and strip where they were,
// and a change allowed fires OnChange once.
TEST(VeltPageControl, MudancaDoUsuarioPodeSerRecusada) {
    struct Caso {
        const char* Nome;
        std::function<void(Paginas&)> Acao;
        int Alvo;
    };
    const std::vector<Caso> Casos{
        {"clique", [](Paginas& p) { p.Clica(2); }, 2},
        {"seta", [](Paginas& p) { QTest::keyClick(p.Controle.tabBar(), Qt::Key_Right); }, 1},
        {"ctrl-tab", [](Paginas& p) { QTest::keyClick(&p.Controle, Qt::Key_Tab, Qt::ControlModifier); }, 1},
        {"roda",
         [](Paginas& p) {
             const QPoint Pos = p.CentroAba(0);
             QWheelEvent Roda(Pos, p.Controle.tabBar()->mapToGlobal(Pos), {}, {0, -120}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(p.Controle.tabBar(), &Roda);
         },
         1},
    };
    for (const Caso& c : Casos) {
        for (const bool Permite : {false, true}) {
            Paginas p;
            p.Permite = Permite;
            c.Acao(p);
            ASSERT_EQ(p.Perguntas, std::vector<int>{c.Alvo}) << c.Nome << Permite;
            const int Esperada = Permite ? c.Alvo : 0;
            EXPECT_EQ(p.Controle.currentIndex(), Esperada) << c.Nome << Permite;
            EXPECT_EQ(p.Controle.tabBar()->currentIndex(), Esperada) << c.Nome << Permite;
            EXPECT_EQ(p.Mudancas, Permite ? std::vector<int>{c.Alvo} : std::vector<int>{}) << c.Nome;
        }
    }
}

// Hiding the active page moves to another one silently; a hidden page is skipped by the user's
// moves and refused by the program's.
TEST(VeltPageControl, PaginaOcultaNuncaAtiva) {
    Paginas p;
    QWidget* Dois = p.Controle.widget(1);
    p.Controle.SetPaginaAtiva(Dois);
    EXPECT_TRUE(p.Mudancas.empty());
    p.Controle.SetPaginaVisivel(Dois, false);
    EXPECT_FALSE(p.Controle.PaginaVisivel(Dois));
    EXPECT_NE(p.Controle.currentWidget(), Dois);
    EXPECT_TRUE(p.Mudancas.empty());
    EXPECT_TRUE(p.Perguntas.empty());

    EXPECT_FALSE(p.Controle.SetPaginaAtiva(Dois));
    EXPECT_NE(p.Controle.currentWidget(), Dois);

    p.Controle.SetPaginaAtiva(p.Controle.widget(0));
    QTest::keyClick(p.Controle.tabBar(), Qt::Key_Right);
    EXPECT_EQ(p.Controle.currentIndex(), 2);
    EXPECT_EQ(p.Perguntas, std::vector<int>{2});
    EXPECT_EQ(p.Controle.ProximaVisivel(false), 0);
    CapturaTela(p.Controle, "VeltPageControl-oculta");
    EXPECT_EQ(TextosQueNaoCabem(p.Controle), QString());

    p.Controle.SetPaginaVisivel(Dois, true);
    EXPECT_TRUE(p.Controle.PaginaVisivel(Dois));
    EXPECT_EQ(p.Controle.currentIndex(), 2);
    EXPECT_EQ(p.Mudancas, std::vector<int>{2});
}

// The program's change on the user's behalf asks like a click, and never reaches a hidden page
// (nor the page after it).
TEST(VeltPageControl, MudancaPeloUsuarioParaUmaPagina) {
    Paginas p;
    p.Controle.SetPaginaVisivel(p.Controle.widget(2), false);
    EXPECT_FALSE(p.Controle.MudaPeloUsuarioPara(p.Controle.widget(2)));
    EXPECT_EQ(p.Controle.currentIndex(), 0);
    EXPECT_TRUE(p.Perguntas.empty());
    p.Permite = false;
    EXPECT_FALSE(p.Controle.MudaPeloUsuarioPara(p.Controle.widget(3)));
    EXPECT_EQ(p.Controle.currentIndex(), 0);
    EXPECT_EQ(p.Perguntas, std::vector<int>{3});
    EXPECT_TRUE(p.Mudancas.empty());
    p.Permite = true;
    EXPECT_TRUE(p.Controle.MudaPeloUsuarioPara(p.Controle.widget(3)));
    EXPECT_EQ(p.Controle.currentIndex(), 3);
    EXPECT_EQ(p.Mudancas, std::vector<int>{3});
    // The page already active: nothing asked, nothing changed.
    EXPECT_TRUE(p.Controle.MudaPeloUsuarioPara(p.Controle.widget(3)));
    EXPECT_EQ(p.Perguntas.size(), 2u);
    EXPECT_FALSE(p.Controle.MudaPeloUsuarioPara(nullptr));
}
