// The tips window and its popup: hovering and pressing the topics, the popup's size and its place
// at the edges of the screen, a key that closes the window.

#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "FNovidade.h"
#include "FormNov.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FoNovidadeTest : public ::testing::Test {
protected:
    void SetUp() override { AplicacaoTeste(); }
};

// The pointer over a widget of the window.
void Passa(QWidget* w, QPoint Ponto = {5, 5}) {
    QMouseEvent Evento(QEvent::MouseMove, Ponto, w->mapToGlobal(Ponto), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(w, &Evento);
}

bool Destacado(const TFoNovidade& f, int Indice) {
    return f.Quadrados[std::size_t(Indice)]->palette().color(QPalette::Window) == QColor(0, 255, 0) &&
           f.Rotulos[std::size_t(Indice)]->font().underline();
}

} // namespace

TEST_F(FoNovidadeTest, CalculaAlturaPelasLinhasEPelaResolucao) {
    TFoNovidade f;
    struct Caso {
        int Linhas;
        double Ppp;
        int Altura;
    };
    // 12 x 1.27 x lines + 12 / 1.5, scaled from 96 pixels per inch.
    const Caso Casos[] = {{2, 96, 38}, {1, 96, 23}, {0, 96, 8}, {4, 96, 69}, {2, 120, 48}, {3, 144, 81}};
    for (const Caso& c : Casos) {
        f.PontosPorPolegadaTeste = c.Ppp;
        EXPECT_EQ(f.CalculaAltura(c.Linhas), c.Altura) << c.Linhas << " " << c.Ppp;
    }
}

// Above the pointer when there is room, to its left near the screen's right edge, never off the
// screen's top or left.
TEST_F(FoNovidadeTest, PopupJuntoAoPonteiroDentroDaTela) {
    TFoNovidade f;
    f.LarguraTelaTeste = 1024;
    f.Destaca(3);
    f.Pressiona(QPoint(100, 100), false); // makes the popup without showing it
    ASSERT_TRUE(f.Popup);
    f.Popup->resize(TFormN::LarguraCliente, 50);
    struct Caso {
        int Y, Topo;
    };
    for (const Caso& c : {Caso{300, 250}, Caso{55, 5}, Caso{54, 54}, Caso{0, 0}})
        EXPECT_EQ(f.CalculaTopo(c.Y), c.Topo) << c.Y;
    struct CasoX {
        int X, Esquerda;
    };
    // 1024 - X < 447 + 5 moves it left of the pointer.
    for (const CasoX& c : {CasoX{100, 100}, CasoX{572, 572}, CasoX{573, 126}, CasoX{1000, 553}})
        EXPECT_EQ(f.CalculaEsquerda(c.X), c.Esquerda) << c.X;
    f.LarguraTelaTeste = 300;
    EXPECT_EQ(f.CalculaEsquerda(200), 0);
}

TEST_F(FoNovidadeTest, PassarPorUmTopicoDestacaEOFundoApaga) {
    TFoNovidade f;
    f.show();
    Passa(f.Rotulos[2], QPoint(10, 10));
    EXPECT_EQ(f.TopicoAtual, 3);
    EXPECT_TRUE(Destacado(f, 2));
    CapturaTela(f, QStringLiteral("FoNovidade-destaque"));
    EXPECT_EQ(TextosQueNaoCabem(f), QString());
    Passa(f.Barras[4], QPoint(2, 2));
    EXPECT_EQ(f.TopicoAtual, 6);
    EXPECT_FALSE(Destacado(f, 2));
    EXPECT_TRUE(Destacado(f, 4));
    Passa(f.Imagem, QPoint(5, 5));
    EXPECT_EQ(f.TopicoAtual, 0);
    for (int i = 0; i < TFoNovidade::QtdeTopicos; ++i)
        EXPECT_FALSE(Destacado(f, i)) << i;
    CapturaTela(f, QStringLiteral("FoNovidade"));
    EXPECT_EQ(TextosQueNaoCabem(f), QString());
}

TEST_F(FoNovidadeTest, PressionarNoTopicoAbreOPopupComOTexto) {
    TFoNovidade f;
    f.show();
    for (int i = 0; i < TFoNovidade::QtdeTopicos; ++i) {
        const int Numero = TFoNovidade::Numeros[std::size_t(i)];
        Passa(f.Rotulos[std::size_t(i)], QPoint(10, 10));
        QTest::mousePress(f.Rotulos[std::size_t(i)], Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_TRUE(f.Popup) << Numero;
        EXPECT_TRUE(f.Popup->isVisible());
        EXPECT_EQ(f.Popup->Memo->toPlainText(), TFoNovidade::Texto(Numero).join(u'\n'));
        EXPECT_FALSE(f.Popup->Memo->toPlainText().isEmpty());
        EXPECT_EQ(f.Popup->width(), TFormN::LarguraCliente);
        EXPECT_EQ(f.Popup->height(), f.CalculaAltura(f.Popup->QtdeLinhas()));
        EXPECT_GE(f.Popup->QtdeLinhas(), TFoNovidade::Texto(Numero).size());
        if (Numero == 1) {
            CapturaTela(*f.Popup, QStringLiteral("FormN"));
            EXPECT_EQ(TextosQueNaoCabem(*f.Popup), QString());
            CapturaTela(f, QStringLiteral("FoNovidade-popup"));
            EXPECT_EQ(TextosQueNaoCabem(f), QString());
        }
    }
    EXPECT_TRUE(TFoNovidade::Texto(4).isEmpty());
    // On the picture with nothing highlighted: the popup goes and nothing opens.
    Passa(f.Imagem, QPoint(5, 5));
    QTest::mousePress(f.Imagem, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(f.Popup);
}

TEST_F(FoNovidadeTest, CliqueNoPopupOuTeclaNaJanelaFecha) {
    TFoNovidade f;
    f.show();
    Passa(f.Barras[0], QPoint(5, 5));
    QTest::mousePress(f.Barras[0], Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(f.Popup);
    QTest::mousePress(f.Popup->Memo->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f.Popup);
    QTest::mousePress(f.Barras[0], Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(f.Popup);
    QTest::keyClick(&f, Qt::Key_A);
    EXPECT_FALSE(f.Popup);
    EXPECT_FALSE(f.isVisible());
}
