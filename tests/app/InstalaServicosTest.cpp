#include "InstalaServicos.h"

#include "AplicacaoTeste.h"
#include "ControleVelt.h"
#include "DialogoMensagem.h"
#include "Erros.h"
#include "FPendencias.h"
#include "FRelPendencias.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "PastaTemporaria.h"
#include "UtilInterface.h"
#include "VeltVerifica.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Every hook back at what a program that forgot to install it would have.
void VoltaAoPadrao() {
    DefineExibeMensagem(nullptr);
    DefineFabricaColecoes(nullptr);
    DefineObtemFonteCodigos(nullptr);
    DefineGanchoPendenciasAbertas({});
    DefineImprimePendencias({});
}

} // namespace

// After the start-up no hook is left at its fallback: each one is the program's own.
TEST(InstalaServicos, NenhumGanchoFicaNoPadrao) {
    AplicacaoTeste();
    VoltaAoPadrao();
    TPastaTemporaria Pasta;
    Pasta.Grava("Ajuda/20.htm", "<html/>");
    QList<QUrl> Abertos;
    DefineAbreEndereco([&](const QUrl& u) {
        Abertos.append(u);
        return true;
    });

    InstalaServicos();
    InstalaServicos(); // a second call changes nothing

    using TExibe = decltype(&ExibeDialogoMensagem);
    const TFuncaoExibeMensagem Exibe = ObtemExibeMensagem();
    ASSERT_NE(Exibe.target<TExibe>(), nullptr) << "mensagens no console";
    EXPECT_EQ(*Exibe.target<TExibe>(), &ExibeDialogoMensagem);

    EXPECT_NE(dynamic_cast<TFabricaColecoesBanco*>(&FabricaColecoes()), nullptr) << "TVelt sem coleções";
    EXPECT_TRUE(ObtemFonteCodigos()) << "itens sem fonte de códigos";

    using TImprime = void (*)(bool, const TLinhasVerifica&, int, int);
    const TImprimePendencias Imprime = ObtemImprimePendencias();
    ASSERT_NE(Imprime.target<TImprime>(), nullptr) << "Imprimir da lista de pendências não faz nada";
    EXPECT_EQ(*Imprime.target<TImprime>(), &ImprimePendencias);

    EXPECT_TRUE(ConfirmacaoPorCliqueInstalada());
    EXPECT_EQ(QLocale().name(), QStringLiteral("pt_BR")) << "calendário em inglês";

    // The model sees the pendency window as soon as there is one, however it was made.
    EXPECT_FALSE(PendenciasAbertas());
    FoPendencias = new TFoPendencias;
    FoPendencias->show();
    EXPECT_TRUE(PendenciasAbertas());
    delete FoPendencias;
    FoPendencias = nullptr;

    // F1 opens the help page of the focused field's context.
    QWidget Janela;
    DefineContextoAjuda(&Janela, 20);
    auto* Campo = new QLineEdit(&Janela);
    Janela.show();
    Campo->setFocus();
    QKeyEvent F1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(Campo, &F1);
    EXPECT_EQ(Abertos, QList<QUrl>{QUrl::fromLocalFile(Pasta.Arquivo("Ajuda/20.htm"))});

    DefineAbreEndereco(nullptr);
    DefineExibeMensagem(nullptr);
    DefineFabricaColecoes(nullptr);
    DefineObtemFonteCodigos(nullptr);
}
