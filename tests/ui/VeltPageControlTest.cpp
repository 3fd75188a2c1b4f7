#include "VeltPageControl.h"
#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "EsperaEventos.h"
#include "Esperas.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

// A field, a page control of three long captions with a field on each page, and a field after.
struct Formulario {
    explicit Formulario(int Largura) {
        auto* Layout = new QVBoxLayout(&Janela);
        Antes = new QLineEdit;
        Layout->addWidget(Antes);
        Controle = new TVeltPageControl;
        for (const char* Titulo : {"Rendimentos do Primeiro Grupo", "Compensação do Segundo Grupo",
                                   "Tributação do Terceiro Grupo"}) {
            auto* Pagina = new QWidget;
            auto* Campo = new QLineEdit(Pagina);
            Campo->setObjectName(QString::fromUtf8(Titulo));
            (new QVBoxLayout(Pagina))->addWidget(Campo);
            Controle->addTab(Pagina, QString::fromUtf8(Titulo));
        }
        Layout->addWidget(Controle);
        Depois = new QLineEdit;
        Layout->addWidget(Depois);
        Janela.resize(Largura, 200);
    }
    void Mostra() {
        Janela.show();
        Janela.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Janela, PrazoEsperaMs));
    }
    // Every tab inside the strip, and no arrow shown.
    QString Cortes() const {
        QTabBar* Barra = Controle->tabBar();
        QString Linhas;
        for (int i = 0; i < Barra->count(); ++i)
            if (Barra->isTabVisible(i) && Barra->tabRect(i).right() >= Barra->width())
                Linhas += QStringLiteral("aba %1 além da barra de %2\n").arg(i).arg(Barra->width());
        for (QAbstractButton* Seta : Barra->findChildren<QAbstractButton*>())
            if (Seta->isVisible())
                Linhas += Seta->objectName() + QStringLiteral(" visível\n");
        return Linhas;
    }

    QApplication& App = AplicacaoTeste();
    QWidget Janela;
    QLineEdit* Antes;
    TVeltPageControl* Controle;
    QLineEdit* Depois;
};

} // namespace

// A strip too narrow for its tabs shows its scroll arrows, and Tab passes them by both ways: from the
// field before, through the strip and the page, to the field after.
TEST(VeltPageControl, SetasDaBarraNaoTomamOFocoPorTab) {
    Formulario f(300);
    f.Mostra();
    QTabBar* Barra = f.Controle->tabBar();
    const QList<QAbstractButton*> Setas = Barra->findChildren<QAbstractButton*>();
    ASSERT_FALSE(Setas.isEmpty());
    ASSERT_TRUE(std::any_of(Setas.begin(), Setas.end(), [](QAbstractButton* b) { return b->isVisible(); }));
    for (QAbstractButton* Seta : Setas)
        EXPECT_EQ(Seta->focusPolicy(), Qt::NoFocus) << Seta->objectName().toStdString();
    for (const bool Avanca : {true, false}) {
        QLineEdit* Inicio = Avanca ? f.Antes : f.Depois;
        QLineEdit* Fim = Avanca ? f.Depois : f.Antes;
        Inicio->setFocus();
        QStringList Caminho;
        for (int Passo = 0; Passo < 6 && QApplication::focusWidget() != Fim; ++Passo) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            Avanca ? Qt::NoModifier : Qt::ShiftModifier);
            QWidget* Foco = QApplication::focusWidget();
            Caminho << (Foco ? Foco->objectName() : QString());
            EXPECT_FALSE(Setas.contains(qobject_cast<QAbstractButton*>(Foco)))
                << Caminho.join(u" > ").toStdString();
        }
        EXPECT_EQ(QApplication::focusWidget(), Fim) << Caminho.join(u" > ").toStdString();
    }
    CapturaTela(f.Janela, "VeltPageControl-setas");
}

// However the tabs come to be shown, the strip is laid out for the page control's width: all of them
// whole where they fit, no arrow.
TEST(VeltPageControl, BarraDispostaParaALarguraDoControle) {
    struct Caso {
        const char* Nome;
        std::function<void(Formulario&)> Mostra; // the last two tabs shown again
    };
    const auto PelaBarra = [](Formulario& f) {
        for (int i : {1, 2})
            f.Controle->tabBar()->setTabVisible(i, true);
    };
    const Caso Casos[] = {
        {"pela barra, à vista", PelaBarra},
        {"pela barra, com o controle oculto",
         [&](Formulario& f) {
             f.Janela.hide();
             PelaBarra(f);
             f.Mostra();
         }},
        // The strip laid out on the way, between the two, and the page control told of the last one
        // shown already.
        {"pela barra e pelo controle",
         [](Formulario& f) {
             QTabBar* Barra = f.Controle->tabBar();
             Barra->setTabVisible(1, true);
             (void)Barra->tabRect(1);
             Barra->setTabVisible(2, true);
             f.Controle->setTabVisible(2, true);
         }},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        Formulario f(800);
        for (int i : {1, 2})
            f.Controle->setTabVisible(i, false);
        f.Mostra();
        ASSERT_LT(f.Controle->tabBar()->width(), 300);
        c.Mostra(f);
        EXPECT_TRUE(EsperaAte([&] { return f.Cortes().isEmpty(); })) << f.Cortes().toStdString();
        EXPECT_LE(f.Controle->tabBar()->sizeHint().width(), f.Controle->width());
    }
    Formulario f(800);
    f.Mostra();
    CapturaTela(f.Janela, "VeltPageControl-largura");
    EXPECT_EQ(TextosQueNaoCabem(f.Janela), QString());
}

// Tabs hidden through the strip alone, as the items page hides its court tabs, leave a strip wider
// than the tab that stays: that tab keeps its own width, never stretched over the whole strip.
TEST(VeltPageControl, AbaQueFicaNaoSeEstendePelaBarraInteira) {
    Formulario f(800);
    f.Mostra();
    QTabBar* Barra = f.Controle->tabBar();
    const int Natural = Barra->tabRect(0).width();
    for (int i : {1, 2})
        Barra->setTabVisible(i, false);
    // What the strip asks for once the events pending are through is in too.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(Barra->tabRect(0).width(), Natural);
    CapturaTela(f.Janela, "VeltPageControl-uma-aba");
}

namespace {

// Counts the tabs the strips of the widgets it is given measure: each layout of a strip measures
// every tab of it.
class TContaMedidas : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType Tipo, const QStyleOption* Opcao, const QSize& Tamanho,
                           const QWidget* Widget) const override {
        if (Tipo == CT_TabBarTab)
            ++Medidas;
        return QProxyStyle::sizeFromContents(Tipo, Opcao, Tamanho, Widget);
    }
    mutable int Medidas = 0;
};

} // namespace

// A page control built hidden, as the main window builds its pages, lays its strip out as it shows:
// while it is built it measures its tabs no more often than Qt's own tab widget does (once laid out
// for every tab added, it measured them all again each time).
TEST(VeltPageControl, ControleOcultoDispoeABarraSoAoAparecer) {
    AplicacaoTeste();
    constexpr int Abas = 12;
    const auto Constroi = [](QTabWidget& Controle) {
        TContaMedidas Estilo;
        Controle.tabBar()->setStyle(&Estilo);
        for (int i = 0; i < Abas; ++i)
            Controle.addTab(new QLabel(QStringLiteral("Página %1").arg(i)), QStringLiteral("&%1").arg(i));
        for (const bool Visivel : {false, true})
            for (int i = 0; i < Abas; i += 2)
                Controle.setTabVisible(i, Visivel);
        Controle.tabBar()->setStyle(nullptr);
        return Estilo.Medidas;
    };
    QTabWidget Simples;
    QWidget Janela;
    auto* Controle = new TVeltPageControl;
    (new QVBoxLayout(&Janela))->addWidget(Controle);
    EXPECT_LE(Constroi(*Controle), Constroi(Simples));
    // And laid out for its width as it shows: every tab in view, no arrows.
    Janela.resize(600, 300);
    Janela.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Janela, PrazoEsperaMs));
    EXPECT_LE(Controle->tabBar()->sizeHint().width(), Controle->width());
    EXPECT_TRUE(Controle->tabBar()->rect().contains(Controle->tabBar()->tabRect(Abas - 1)));
}
