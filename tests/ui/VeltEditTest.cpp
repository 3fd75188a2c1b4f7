#include "AplicacaoTeste.h"
#include "Esperas.h"
#include "GravadorMensagens.h"
#include "Monetario.h"
#include "VeltCustomEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A text item that refuses the word "ruim" as a strict setter does.
class TTextoExigente : public TTexto {
public:
    void SetTexto(const QString& Valor) override {
        if (Valor == u"ruim")
            throw EContribuinteInvalido(71);
        TTexto::SetTexto(Valor);
    }
};

// A form with a money edit, a text edit, a memo and a cancel button, shown and active.
struct Formulario {
    Formulario() {
        auto* Layout = new QVBoxLayout(&Janela);
        Valor = new TVeltEdit(&Janela);
        Valor->TipoDeDado = TTipoDeDado::Numerico;
        Nome = new TVeltEdit(&Janela);
        Memo = new TVeltMemo(&Janela);
        Ok = new QPushButton(QStringLiteral("OK"), &Janela);
        Cancelar = new QPushButton(QStringLiteral("Cancelar"), &Janela);
        DefineResultadoModal(Cancelar, mrCancel);
        Layout->addWidget(Valor);
        Layout->addWidget(Nome);
        Layout->addWidget(Memo);
        Layout->addWidget(Ok);
        Layout->addWidget(Cancelar);
        Valor->Associa(&Quantia);
        Nome->Associa(&Texto);
        Memo->Associa(&Observacao);
        Janela.show();
        Janela.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Janela, PrazoEsperaMs));
        Foca(Cancelar);
    }

    void Foca(QWidget* W) {
        W->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    QApplication& Aplicacao = AplicacaoTeste();
    TMonetario Quantia;
    TTextoExigente Texto;
    TTexto Observacao;
    QWidget Janela;
    TVeltEdit* Valor;
    TVeltEdit* Nome;
    TVeltMemo* Memo;
    QPushButton* Ok;
    QPushButton* Cancelar;
};

// A click as the window system delivers it: through the window, before the focus moves.
void Clica(QWidget* W) {
    QTest::mouseClick(W->window()->windowHandle(), Qt::LeftButton, {},
                      W->mapTo(W->window(), W->rect().center()));
    QApplication::processEvents();
}

} // namespace

TEST(VeltEdit, FormasDeExibicaoEEdicaoETabGrava) {
    Formulario F;
    F.Quantia.SetTexto("1234,5");
    EXPECT_EQ(F.Valor->text(), u"1.234,50"); // no focus: display form
    F.Foca(F.Valor);
    EXPECT_EQ(F.Valor->text(), u"1234,50"); // focused: editing form, all selected
    EXPECT_EQ(F.Valor->selectedText(), u"1234,50");

    int Apos = 0;
    F.Valor->AposModificar = [&](QObject* Sender) {
        EXPECT_EQ(Sender, F.Valor);
        ++Apos;
    };
    QTest::keyClicks(F.Valor, "77,1");
    QTest::keyClick(F.Valor, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(F.Quantia.GetValorComSinal(), 771000);
    EXPECT_EQ(Apos, 1);
    EXPECT_TRUE(F.Nome->hasFocus());
    EXPECT_EQ(F.Valor->text(), u"77,10");
    EXPECT_FALSE(F.Valor->isModified());

    // Leaving without a change stores nothing and fires nothing.
    F.Foca(F.Valor);
    QTest::keyClick(F.Valor, Qt::Key_Tab);
    EXPECT_EQ(Apos, 1);
}

TEST(VeltEdit, ValorRecusadoMantemFocoETextoSemAposModificar) {
    Formulario F;
    TGravadorMensagens Gravador;
    F.Texto.SetTexto("bom");
    int Apos = 0;
    F.Nome->AposModificar = [&](QObject*) { ++Apos; };
    F.Foca(F.Nome);
    QTest::keyClicks(F.Nome, "ruim");
    QTest::keyClick(F.Nome, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(Gravador.Quantidade(), 1u);
    EXPECT_EQ(Gravador.Ultima().Texto, TErro::MontaMensagem(71, {}));
    EXPECT_TRUE(F.Nome->hasFocus());
    EXPECT_EQ(F.Nome->text(), u"ruim");
    EXPECT_EQ(F.Nome->selectedText(), u"ruim");
    EXPECT_EQ(F.Texto.GetTexto(), u"bom");
    EXPECT_EQ(Apos, 0);

    // A mouse press on another field is swallowed while the value is refused.
    Clica(F.Valor);
    EXPECT_EQ(Gravador.Quantidade(), 2u);
    EXPECT_TRUE(F.Nome->hasFocus());

    // Mended, the same press goes through and stores.
    F.Nome->selectAll();
    QTest::keyClicks(F.Nome, "melhor");
    Clica(F.Valor);
    EXPECT_EQ(Gravador.Quantidade(), 2u);
    EXPECT_EQ(F.Texto.GetTexto(), u"melhor");
    EXPECT_TRUE(F.Valor->hasFocus());
    EXPECT_EQ(Apos, 1);

    // A program's setFocus stores too.
    F.Foca(F.Nome);
    QTest::keyClick(F.Nome, Qt::Key_End);
    QTest::keyClicks(F.Nome, "!");
    F.Valor->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(F.Texto.GetTexto(), u"melhor!");
}

TEST(VeltEdit, EscEEnter) {
    Formulario F;
    F.Quantia.SetTexto("10");
    F.Foca(F.Valor);
    QTest::keyClicks(F.Valor, "55");
    QTest::keyClick(F.Valor, Qt::Key_Escape);
    EXPECT_EQ(F.Valor->text(), u"10,00");
    EXPECT_FALSE(F.Valor->isModified());
    EXPECT_EQ(F.Valor->selectedText(), u"10,00");

    // Enter fires only OnPressEnter, even with AutoAvanco.
    int Enter = 0;
    F.Valor->AutoAvanco = true;
    F.Valor->OnPressEnter = [&](QObject*) { ++Enter; };
    QTest::keyClick(F.Valor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Enter, 1);
    EXPECT_TRUE(F.Valor->hasFocus());

    // Without it, AutoAvanco moves on once the key is handled, storing on the way.
    F.Valor->OnPressEnter = nullptr;
    QTest::keyClicks(F.Valor, "3");
    QTest::keyClick(F.Valor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(F.Nome->hasFocus());
    EXPECT_EQ(F.Quantia.GetValorComSinal(), 30000);

    // Without AutoAvanco Enter does nothing else.
    F.Valor->AutoAvanco = false;
    F.Foca(F.Valor);
    QTest::keyClick(F.Valor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(F.Valor->hasFocus());

    // An unbound edit empties on Esc and stores nothing.
    TVeltEdit Solto(&F.Janela);
    Solto.setText("x");
    Solto.setFocus();
    QTest::keyClick(&Solto, Qt::Key_Escape);
    EXPECT_EQ(Solto.text(), u"");
}

// Alt or Meta with a letter is a command of the window: the field takes no character of it.
TEST(VeltEdit, AltComLetraNaoDigita) {
    Formulario F;
    F.Foca(F.Nome);
    QTest::keyClick(F.Nome, Qt::Key_End);
    for (const Qt::KeyboardModifiers Modificador : {Qt::AltModifier, Qt::MetaModifier}) {
        QTest::keyClick(F.Nome, Qt::Key_X, Modificador);
        EXPECT_FALSE(F.Nome->isModified());
    }
    QTest::keyClick(F.Nome, Qt::Key_X);
    EXPECT_TRUE(F.Nome->text().endsWith(u'x'));
}

TEST(VeltEdit, SegundoDecimalAvancaESeparador) {
    Formulario F;
    F.Foca(F.Valor);
    QTest::keyClicks(F.Valor, "10.5");
    EXPECT_EQ(F.Valor->text(), u"10,5");
    QTest::keyClicks(F.Valor, ",");
    EXPECT_EQ(F.Valor->text(), u"10,5");
    // A separator typed before the existing one is dropped as well ("1,0,5" would store 1,05).
    F.Valor->setCursorPosition(1);
    QTest::keyClicks(F.Valor, ",");
    EXPECT_EQ(F.Valor->text(), u"10,5");
    F.Valor->setCursorPosition(4);
    QTest::keyClicks(F.Valor, "7");
    QApplication::processEvents();
    EXPECT_TRUE(F.Nome->hasFocus());
    EXPECT_EQ(F.Quantia.GetValorComSinal(), 105700);
}

TEST(VeltEdit, SaidaParaBotaoCancelarNaoGrava) {
    Formulario F;
    TGravadorMensagens Gravador;
    F.Texto.SetTexto("antes");
    F.Foca(F.Nome);
    QTest::keyClicks(F.Nome, "ruim");
    Clica(F.Cancelar);
    EXPECT_EQ(Gravador.Quantidade(), 0u);
    EXPECT_EQ(F.Texto.GetTexto(), u"antes");
    EXPECT_EQ(F.Nome->text(), u"antes");
    EXPECT_TRUE(F.Cancelar->hasFocus());
}

TEST(VeltEdit, FocoParaOutraJanelaNaoGrava) {
    Formulario F;
    TGravadorMensagens Gravador;
    F.Texto.SetTexto("antes");
    F.Foca(F.Nome);
    QTest::keyClicks(F.Nome, "ruim");
    QWidget Outra;
    Outra.show();
    Outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Outra, PrazoEsperaMs));
    EXPECT_EQ(Gravador.Quantidade(), 0u);
    EXPECT_EQ(F.Texto.GetTexto(), u"antes");
    // Back in the form the typed text is still there, and still judged on leaving.
    F.Janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&F.Janela, PrazoEsperaMs));
    EXPECT_TRUE(F.Nome->hasFocus());
    EXPECT_EQ(F.Nome->text(), u"ruim");
    QTest::keyClick(F.Nome, Qt::Key_Tab);
    EXPECT_EQ(Gravador.Quantidade(), 1u);
}

TEST(VeltEdit, ColagemPorTipo) {
    Formulario F;
    TVeltEdit Digitos(&F.Janela);
    Digitos.TipoDeDado = TTipoDeDado::ApenasNumeros;
    Digitos.show();
    struct Caso {
        TVeltEdit* Edit;
        QString Colado;
        QString Fica;
    };
    const Caso Casos[] = {
        {&Digitos, "12a", ""},
        {&Digitos, "123", "123"},
        {F.Valor, "abc", ""},
        {F.Valor, "1.234,56", "1.234,56"},
    };
    for (const Caso& c : Casos) {
        c.Edit->setFocus();
        c.Edit->clear();
        QApplication::clipboard()->setText(c.Colado);
        QTest::keyClick(c.Edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.Edit->text(), c.Fica) << c.Colado;
        c.Edit->clear();
        c.Edit->Cola(); // what the context menu's paste runs
        EXPECT_EQ(c.Edit->text(), c.Fica) << c.Colado;
    }
}

// Text dragged from another program goes through the paste rule of the data kind.
TEST(VeltEdit, SoltarTextoSegueARegraDeColagem) {
    Formulario F;
    struct Caso {
        QString Texto;
        bool Aceito;
    };
    const Caso Casos[] = {{"abc", false}, {"12,50", true}};
    for (const Caso& c : Casos) {
        QMimeData Dados;
        Dados.setText(c.Texto);
        const QPoint Ponto = F.Valor->rect().center();
        QDragEnterEvent Entra(Ponto, Qt::CopyAction, &Dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(F.Valor, &Entra);
        EXPECT_EQ(Entra.isAccepted(), c.Aceito) << c.Texto;
        QDropEvent Solta(Ponto, Qt::CopyAction, &Dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(F.Valor, &Solta);
        EXPECT_EQ(F.Valor->text().contains(c.Texto), c.Aceito) << c.Texto;
    }
}

TEST(VeltEdit, SoltarValorMonetario) {
    Formulario F;
    struct Caso {
        bool SomenteLeitura;
        TTipoDeDado Tipo;
        bool Aceito;
    };
    const Caso Casos[] = {
        {false, TTipoDeDado::Numerico, true},
        {true, TTipoDeDado::Numerico, false},
        {false, TTipoDeDado::AlfaNumerico, false},
    };
    for (const Caso& c : Casos) {
        F.Quantia.SetValor(0);
        F.Valor->setReadOnly(c.SomenteLeitura);
        F.Valor->TipoDeDado = c.Tipo;
        TDragMonetario Dados("1.500,25");
        const QPoint Ponto = F.Valor->rect().center();
        QDragEnterEvent Entra(Ponto, Qt::CopyAction, &Dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(F.Valor, &Entra);
        QDragMoveEvent Sobre(Ponto, Qt::CopyAction, &Dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(F.Valor, &Sobre);
        EXPECT_EQ(Sobre.isAccepted(), c.Aceito);
        QDropEvent Solta(Ponto, Qt::CopyAction, &Dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(F.Valor, &Solta);
        EXPECT_EQ(F.Quantia.GetValorComSinal(), c.Aceito ? 15002500 : 0);
        EXPECT_FALSE(F.Valor->isModified());
    }
}

TEST(VeltEdit, AssociaDuasVezesEDestroiSemObservador) {
    AplicacaoTeste();
    TTexto Item;
    TTexto Outro;
    {
        TVeltEdit Edit;
        Edit.Associa(&Item);
        Edit.Associa(&Item);
        EXPECT_EQ(Item.QtdeObservadores(), 1u);
        Edit.Associa(&Outro);
        EXPECT_EQ(Item.QtdeObservadores(), 0u);
        EXPECT_EQ(Outro.QtdeObservadores(), 1u);
        // The program's changes show at once.
        Outro.SetTexto("novo");
        EXPECT_EQ(Edit.text(), u"novo");
    }
    EXPECT_EQ(Outro.QtdeObservadores(), 0u);

    // An item freed while bound leaves the edit unbound with its text.
    TVeltEdit Edit;
    {
        TTexto Breve;
        Breve.SetTexto("breve");
        Edit.Associa(&Breve);
        Breve.NotificaLiberacao();
    }
    EXPECT_FALSE(Edit.TemDado());
    EXPECT_EQ(Edit.text(), u"breve");
}

TEST(VeltEdit, ExibicaoSuspensaMostraOItemUmaVezAoSoltar) {
    AplicacaoTeste();
    TTexto Nome;
    TMonetario Valor;
    TVeltEdit EditNome;
    TVeltEdit EditValor;
    EditNome.Associa(&Nome);
    EditValor.Associa(&Valor);
    int Mudancas = 0;
    QObject::connect(&EditNome, &QLineEdit::textChanged, [&] { ++Mudancas; });
    {
        const TExibicaoSuspensa Suspensa({&EditNome, &EditValor});
        Nome.SetTexto("");
        Nome.SetTexto("MARIA");
        Valor.SetTexto("1234,5");
        EXPECT_EQ(EditNome.text(), u"");
        EXPECT_EQ(EditValor.text(), u"0,00");
    }
    EXPECT_EQ(EditNome.text(), u"MARIA");
    EXPECT_EQ(EditValor.text(), u"1.234,50");
    // The line edit takes the text when it is laid out.
    EditNome.AplicaTexto();
    EXPECT_EQ(EditNome.QLineEdit::text(), u"MARIA");
    EXPECT_EQ(Mudancas, 1);
    // Told again of the same text, the edit keeps it as it stands.
    Nome.SetTexto("MARIA");
    EditNome.AplicaTexto();
    EXPECT_EQ(Mudancas, 1);

    // Typed text is no longer the user's once the program sets the item, even to the same text.
    EditNome.setText("JOSE");
    EditNome.setModified(true);
    Nome.SetTexto("JOSE");
    EXPECT_EQ(EditNome.text(), u"JOSE");
    EXPECT_FALSE(EditNome.isModified());
}

TEST(VeltMemo, LinhasVaziasSaemAntesDeGravar) {
    Formulario F;
    F.Foca(F.Memo);
    F.Memo->setPlainText("primeira\n   \n\nsegunda\n");
    F.Memo->document()->setModified(true);
    QTest::keyClick(F.Memo, Qt::Key_Tab);
    EXPECT_EQ(F.Observacao.GetTexto(), u"primeira\nsegunda");
    EXPECT_TRUE(F.Ok->hasFocus());

    // Destroying a bound memo leaves no observer behind.
    TTexto Item;
    {
        TVeltMemo Memo;
        Memo.Associa(&Item);
        Memo.Associa(&Item);
        EXPECT_EQ(Item.QtdeObservadores(), 1u);
    }
    EXPECT_EQ(Item.QtdeObservadores(), 0u);
}

TEST(VeltEdit, LimiteDoDigitadoNaoCortaAFormaDeExibicao) {
    Formulario F;
    // A money value of 4 typed digits shows with its separators, wider than the limit.
    F.Valor->setMaxLength(4);
    F.Quantia.SetTexto("1234");
    EXPECT_EQ(F.Valor->text(), u"1.234,00");
    F.Foca(F.Valor);
    EXPECT_EQ(F.Valor->text(), u"1234,00");

    F.Nome->setMaxLength(5);
    F.Foca(F.Nome);
    QTest::keyClicks(F.Nome, "abcdefg");
    EXPECT_EQ(F.Nome->text(), u"abcde");
    F.Nome->setSelection(1, 2);
    QApplication::clipboard()->setText(QStringLiteral("XYZW"));
    F.Nome->Cola();
    EXPECT_EQ(F.Nome->text(), u"aXYde");
}
