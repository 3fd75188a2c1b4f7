/*
 * Puts a window under a TBloqueioEntrada block and drives it with simulated keys: its edit, its
 * shortcut action and the tool window it owns are probed within the block's scope, and the window
 * again once the destructor has run.
 */
#include "BloqueioEntrada.h"
#include "AplicacaoTeste.h"
#include "Esperas.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// While blocked, the window takes neither keys, clicks nor its actions' shortcuts; a tool window it
// owns keeps its own input, and everything comes back once the block ends.
TEST(BloqueioEntrada, JanelaBloqueadaEJanelaDelaLivre) {
    AplicacaoTeste();
    QWidget Janela;
    auto* Campo = new QLineEdit(&Janela);
    int Disparos = 0;
    auto* Acao = new QAction(&Janela);
    Acao->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // Application context keeps the shortcut independent of which widget has the focus, so a count
    // of 0 under the block is the block's doing.
    Acao->setShortcutContext(Qt::ApplicationShortcut);
    Janela.addAction(Acao);
    QObject::connect(Acao, &QAction::triggered, [&] { ++Disparos; });
    Janela.show();
    QWidget Ferramenta(&Janela, Qt::Tool);
    auto* CampoFerramenta = new QLineEdit(&Ferramenta);
    Ferramenta.show();
    Janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Janela, PrazoEsperaMs));
    {
        TBloqueioEntrada Bloqueio(Campo);
        EXPECT_TRUE(TBloqueioEntrada::Bloqueada(&Janela));
        EXPECT_TRUE(TBloqueioEntrada::Bloqueada(Campo));
        EXPECT_FALSE(TBloqueioEntrada::Bloqueada(&Ferramenta));
        QTest::keyClicks(Campo, QStringLiteral("abc"));
        EXPECT_TRUE(Campo->text().isEmpty());
        QTest::keyClick(Campo, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(Disparos, 0);
        QTest::keyClicks(CampoFerramenta, QStringLiteral("abc"));
        EXPECT_EQ(CampoFerramenta->text(), u"abc");
    }
    EXPECT_FALSE(TBloqueioEntrada::Bloqueada(&Janela));
    QTest::keyClicks(Campo, QStringLiteral("abc"));
    EXPECT_EQ(Campo->text(), u"abc");
    // The same key now takes the count from 0 to 1: the shortcut does work, and the blocked press
    // was dropped, not delivered late.
    QTest::keyClick(Campo, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Disparos, 1);
}
