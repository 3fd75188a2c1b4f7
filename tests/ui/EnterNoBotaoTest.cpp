#include "AplicacaoTeste.h"
#include "EsperaEventos.h"
#include "Esperas.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

// Enter on the focused button of a window presses it once; a dialog keeps its own rule (a button
// that is not its default stays unpressed, its default button presses once), and a check box is no
// button of a command.
TEST(EnterNoBotao, PressionaOBotaoComFocoForaDosDialogos) {
    AplicacaoTeste();
    struct TCaso {
        const char* Nome;
        bool Dialogo;
        bool Padrao; // the dialog's button presses itself on Enter
        int Esperado;
    };
    const TCaso Casos[] = {
        {"botão de janela", false, false, 1},
        {"botão de diálogo que não é o padrão", true, false, 0},
        {"botão padrão de diálogo", true, true, 1},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        std::unique_ptr<QWidget> Janela(c.Dialogo ? new QDialog : new QWidget);
        auto* Botao = new QPushButton(QStringLiteral("&Localizar"), Janela.get());
        Botao->setAutoDefault(c.Padrao);
        auto* Outro = new QPushButton(QStringLiteral("&Imprimir"), Janela.get());
        Outro->move(0, 40);
        Outro->setAutoDefault(false);
        int Cliques = 0;
        int OutrosCliques = 0;
        QObject::connect(Botao, &QPushButton::clicked, [&] { ++Cliques; });
        QObject::connect(Outro, &QPushButton::clicked, [&] { ++OutrosCliques; });
        Janela->show();
        Janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get(), PrazoEsperaMs));
        Botao->setFocus();
        // Return, then the keypad's Enter once the press has shown itself.
        const auto Pressionado = [&](int n) {
            return EsperaAte([&] { return Cliques == n * c.Esperado && !Botao->isDown(); });
        };
        QTest::keyClick(Botao, Qt::Key_Return);
        ASSERT_TRUE(Pressionado(1));
        QTest::keyClick(Botao, Qt::Key_Enter, Qt::KeypadModifier);
        ASSERT_TRUE(Pressionado(2));
        // Nothing more comes after.
        QTest::qWait(150);
        EXPECT_EQ(Cliques, 2 * c.Esperado);
        EXPECT_EQ(OutrosCliques, 0);
    }
    // A tool button too; a check box keeps its state; Shift+Enter is not Enter.
    QWidget Janela;
    auto* Ferramenta = new QToolButton(&Janela);
    auto* Caixa = new QCheckBox(QStringLiteral("Avisos"), &Janela);
    Caixa->move(0, 40);
    int Cliques = 0;
    QObject::connect(Ferramenta, &QToolButton::clicked, [&] { ++Cliques; });
    Janela.show();
    Janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Janela, PrazoEsperaMs));
    Ferramenta->setFocus();
    QTest::keyClick(Ferramenta, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(Ferramenta, Qt::Key_Return);
    ASSERT_TRUE(EsperaAte([&] { return Cliques == 1 && !Ferramenta->isDown(); }));
    Caixa->setFocus();
    QTest::keyClick(Caixa, Qt::Key_Return);
    QTest::qWait(150);
    EXPECT_FALSE(Caixa->isChecked());
    EXPECT_EQ(Cliques, 1);
}
