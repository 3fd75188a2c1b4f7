/*
 * Drives live widgets with focus changes, keys and mouse moves, and checks what the shared control
 * layer makes of them: exceptions stopped at one boundary, modal results kept on buttons, focus
 * scopes entered and left, drags begun from an edit. The exception handler, the drag function and
 * the focus tracker are shared by the whole program, so what a test hooks into them is cleared or
 * disconnected after use. Tests that depend on the focus first wait until their window is active.
 */
#include "ControleVelt.h"
#include "AplicacaoTeste.h"
#include "Esperas.h"
#include "GravadorMensagens.h"
#include "Monetario.h"
#include "VeltCustomEdit.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ControleVelt, FronteiraDeExcecoes) {
    AplicacaoTeste();
    TGravadorMensagens Gravador;
    QStringList Tratadas;
    DefineTratadorExcecao([&](const std::exception& E) { Tratadas << QString::fromUtf8(E.what()); });

    // True means that the function ran to its end; the three that throw below give false.
    EXPECT_TRUE(ExecutaProtegido([] {}));
    // An error object shows its own message; nothing reaches the handler.
    EXPECT_FALSE(ExecutaProtegido([] { throw EMonetarioInvalido(190, "1"); }));
    // An ASSERT, because the next line reads the last message and makes sense only if one was
    // recorded.
    ASSERT_EQ(Gravador.Quantidade(), 1u);
    EXPECT_EQ(Gravador.Ultima().Tipo, mtError);
    EXPECT_TRUE(Tratadas.isEmpty());
    // Anything else goes to the application's handler, once.
    EXPECT_FALSE(ExecutaProtegido([] { throw std::runtime_error("disco cheio"); }));
    EXPECT_EQ(Tratadas, QStringList{"disco cheio"});
    // Still 1: the handler took the exception in place of a message, not besides one.
    EXPECT_EQ(Gravador.Quantidade(), 1u);
    // The handler holds Tratadas by reference, so it must not outlive that list. Clearing it also
    // sets up the case without a handler.
    DefineTratadorExcecao({});

    // Without a handler the text is shown as an error.
    EXPECT_FALSE(ExecutaProtegido([] { throw std::runtime_error("sem tratador"); }));
    EXPECT_EQ(Gravador.Ultima().Texto, u"sem tratador");
}

TEST(ControleVelt, ResultadoModalDosBotoes) {
    AplicacaoTeste();
    QPushButton Cancelar;
    QPushButton Comum;
    QLabel Rotulo;
    DefineResultadoModal(&Cancelar, mrCancel);
    EXPECT_EQ(ObtemResultadoModal(&Cancelar), mrCancel);
    EXPECT_EQ(ObtemResultadoModal(&Comum), mrNone);
    // Writing the property directly goes round DefineResultadoModal, so this tests the check that
    // ObtemResultadoModal itself makes on the widget.
    Rotulo.setProperty(PropriedadeResultadoModal, mrCancel); // only buttons carry a result
    EXPECT_EQ(ObtemResultadoModal(&Rotulo), mrNone);
    EXPECT_EQ(ObtemResultadoModal(nullptr), mrNone);
}

// Scopes are entered from the outermost in and left from the innermost out. A scope that holds
// both the old and the new control reports nothing, as the group does when the focus goes from
// Dentro to NoGrupo.
TEST(ControleVelt, EscoposDeFocoDeDentroParaFora) {
    AplicacaoTeste();
    QWidget Janela;
    auto* Layout = new QVBoxLayout(&Janela);
    auto* Grupo = new QGroupBox("Grupo", &Janela);
    auto* Painel = new QFrame(Grupo);
    auto* LayoutGrupo = new QVBoxLayout(Grupo);
    auto* LayoutPainel = new QVBoxLayout(Painel);
    auto* Dentro = new TVeltEdit(Painel);
    auto* NoGrupo = new TVeltEdit(Grupo);
    auto* Fora = new TVeltEdit(&Janela);
    auto* Marcado = new QWidget(&Janela);
    // The group box and the frame count as scopes as they stand; a plain QWidget is made one by
    // this property.
    Marcado->setProperty("EscopoFoco", true);
    auto* NoMarcado = new TVeltEdit(Marcado);
    LayoutPainel->addWidget(Dentro);
    LayoutGrupo->addWidget(Painel);
    LayoutGrupo->addWidget(NoGrupo);
    Layout->addWidget(Grupo);
    Layout->addWidget(Fora);
    Layout->addWidget(Marcado);
    Janela.show();
    Janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Janela, PrazoEsperaMs));
    // A label is a frame, but no scope.
    QLabel Rotulo;
    EXPECT_FALSE(TRastreadorFoco::EhEscopo(&Rotulo));

    QStringList Eventos;
    // A scope that is not listed comes out as "?", so an unexpected one fails the comparison
    // instead of passing unseen.
    auto Nome = [&](QWidget* W) {
        return W == Grupo     ? QString("grupo")
               : W == Painel  ? QString("painel")
               : W == Marcado ? QString("marcado")
                              : QString("?");
    };
    auto Alvo = [&](QWidget* W) {
        return W == Fora ? QString("fora") : W == Dentro ? QString("dentro") : QString("outro");
    };
    TRastreadorFoco& R = TRastreadorFoco::Instancia();
    auto C1 = QObject::connect(&R, &TRastreadorFoco::SaiEscopo, [&](QWidget* E, QWidget* D) {
        Eventos << "sai " + Nome(E) + " para " + Alvo(D);
    });
    auto C2 = QObject::connect(&R, &TRastreadorFoco::EntraEscopo,
                               [&](QWidget* E) { Eventos << "entra " + Nome(E); });

    Fora->setFocus();
    // Fora lies outside the three scopes, so the moves below start from a known place; whatever
    // this first one raised is dropped.
    Eventos.clear();
    Dentro->setFocus();
    EXPECT_EQ(Eventos, (QStringList{"entra grupo", "entra painel"}));
    Eventos.clear();
    NoGrupo->setFocus();
    EXPECT_EQ(Eventos, QStringList{"sai painel para outro"});
    Eventos.clear();
    Dentro->setFocus();
    Eventos.clear();
    Fora->setFocus();
    EXPECT_EQ(Eventos, (QStringList{"sai painel para fora", "sai grupo para fora"}));
    Eventos.clear();
    NoMarcado->setFocus();
    EXPECT_EQ(Eventos, QStringList{"entra marcado"});
    // The lambdas refer to locals of this test while the tracker lives on, so both must be cut
    // before the test returns.
    QObject::disconnect(C1);
    QObject::disconnect(C2);
}

namespace {

// A window with two edits, one over the other.
struct TDuasEdicoes {
    TDuasEdicoes() {
        AplicacaoTeste();
        auto* Layout = new QVBoxLayout(&Janela);
        Layout->addWidget(A);
        Layout->addWidget(B);
    }
    // Must stay declared before A and B: members are built in this order, and both take the window
    // as their parent.
    QWidget Janela;
    TVeltEdit* A = new TVeltEdit(&Janela);
    TVeltEdit* B = new TVeltEdit(&Janela);
};

void Ativa(QWidget& W) {
    W.show();
    W.activateWindow();
    // A failed ASSERT leaves only this helper: the test is marked as failed, but the caller goes
    // on. It also requires the function to return void.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W, PrazoEsperaMs));
}

} // namespace

// The focus back from a window over ours to the control it left is a return: nothing was left.
TEST(ControleVelt, RetornoDeOutraJanelaAoMesmoControle) {
    TDuasEdicoes J;
    QWidget Outra;
    auto* C = new TVeltEdit(&Outra);
    (new QVBoxLayout(&Outra))->addWidget(C);
    Ativa(J.Janela);
    J.A->setFocus();
    QList<bool> Retornos;
    // The tracker answers the slots connected after it, as the program's are.
    TRastreadorFoco::Instancia();
    auto Ligacao = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* Atual) {
        // The signal also comes when the focus goes to Outra or to no widget at all (null); only
        // arrivals in our window are kept.
        if (Atual && Atual->window() == &J.Janela)
            Retornos << TRastreadorFoco::Instancia().Retorno();
    });
    struct TCaso {
        QWidget* Volta; // the control the focus comes back to
        bool Retorno;
    };
    for (const TCaso& c : {TCaso{J.A, true}, TCaso{J.B, false}}) {
        Retornos.clear();
        Ativa(Outra);
        C->setFocus();
        // Our window is not active here, so this only chooses which control gets the focus once it
        // is. The activation below then brings a single arrival, the one value expected in
        // Retornos.
        c.Volta->setFocus();
        Ativa(J.Janela);
        EXPECT_EQ(Retornos, QList<bool>{c.Retorno});
        // Each round has to leave from A, and the second one ends on B.
        J.A->setFocus();
    }
    QObject::disconnect(Ligacao);
}

TEST(ControleVelt, AvancaControleDepoisDaTecla) {
    TDuasEdicoes J;
    Ativa(J.Janela);
    J.A->setFocus();
    AvancaControle(J.A);
    EXPECT_TRUE(J.A->hasFocus()); // queued, not at once
    QApplication::processEvents();
    EXPECT_TRUE(J.B->hasFocus());
}

TEST(ControleVelt, EditLimitadoRecusaTextoAlemDaCaixa) {
    AplicacaoTeste();
    TVeltCustomEdit Edit;
    Edit.resize(60, 24);
    Edit.show();
    Edit.Limitado = true;
    // Forty letters are far more than 60 pixels hold at usual font sizes, so the count must stop
    // somewhere between 1 and 39.
    for (int I = 0; I < 40; ++I)
        QTest::keyClick(&Edit, Qt::Key_W);
    const int Cabem = int(Edit.text().size());
    EXPECT_GT(Cabem, 0);
    EXPECT_LT(Cabem, 40);
    EXPECT_LE(Edit.fontMetrics().horizontalAdvance(Edit.text()), Edit.width());
    Edit.Limitado = false;
    QTest::keyClick(&Edit, Qt::Key_W);
    // The next key gets in as soon as the limit is off, so it was the limit that stopped the text
    // at Cabem.
    EXPECT_EQ(Edit.text().size(), Cabem + 1);
}

namespace {

// Records the drags that start instead of running them.
struct GravadorArrastos {
    GravadorArrastos() {
        DefineExecutaArrasto([this](QWidget* Origem, std::unique_ptr<TDragMonetario> Dados) {
            Origens.push_back(Origem);
            // The text is taken now because Dados is destroyed when this call ends.
            Valores << Dados->GetValor()->GetTexto();
        });
    }
    // The function set above holds this object's address, so an empty one must replace it before
    // the object goes.
    ~GravadorArrastos() { DefineExecutaArrasto({}); }
    std::vector<QWidget*> Origens;
    QStringList Valores;
};

} // namespace

TEST(ControleVelt, ArrastoDoEditComShiftDepoisDe20Pixels) {
    AplicacaoTeste();
    TGravadorMensagens Gravador;
    struct Caso {
        TTipoDeDado Tipo;
        Qt::KeyboardModifiers Teclas;
        QString Texto;
        int Distancia;
        bool Arrasta;
        int Mensagens;
    };
    // The 19 and 20 rows fix the border: 20 pixels already drag. The next two go 40 pixels but
    // lack Shift or the numeric type, so each condition is tested alone.
    const Caso Casos[] = {
        {TTipoDeDado::Numerico, Qt::ShiftModifier, "1.234,5", 19, false, 0},
        {TTipoDeDado::Numerico, Qt::ShiftModifier, "1.234,5", 20, true, 0},
        {TTipoDeDado::Numerico, Qt::NoModifier, "1.234,5", 40, false, 0},
        {TTipoDeDado::AlfaNumerico, Qt::ShiftModifier, "1.234,5", 40, false, 0},
        // A text that is no amount shows the money message and drags nothing.
        {TTipoDeDado::Numerico, Qt::ShiftModifier, "999999999999", 20, false, 1},
    };
    for (const Caso& c : Casos) {
        // A new recorder for each case keeps the drags from adding up; Gravador serves all the
        // cases and is emptied instead.
        GravadorArrastos Arrastos;
        Gravador.Limpa();
        TVeltCustomEdit Edit;
        Edit.resize(200, 24);
        Edit.show();
        Edit.TipoDeDado = c.Tipo;
        Edit.setText(c.Texto);
        const QPoint Inicio(20, 12);
        QTest::mousePress(&Edit, Qt::LeftButton, c.Teclas, Inicio);
        QTest::mouseMove(&Edit, Inicio + QPoint(c.Distancia, 0));
        QTest::mouseRelease(&Edit, Qt::LeftButton, c.Teclas, Inicio + QPoint(c.Distancia, 0));
        EXPECT_EQ(Arrastos.Valores.size(), c.Arrasta ? 1 : 0) << c.Texto << " " << c.Distancia;
        if (c.Arrasta) {
            // The amount travels as a value, not as typed: 1.234,5 loses its thousands point and
            // gains a second decimal.
            EXPECT_EQ(Arrastos.Valores.first(), u"1234,50");
            EXPECT_EQ(Arrastos.Origens.front(), &Edit);
        }
        EXPECT_EQ(Gravador.Quantidade(), std::size_t(c.Mensagens)) << c.Texto;
    }
}
