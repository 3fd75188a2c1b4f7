/*
 * Checks that an edit which puts off showing a text behaves as if the text had been set at once.
 * Each test builds a Janela and gives the deferred edit a text through ExibeTexto. The edit's own
 * text() must answer with that text immediately, while the calls qualified with QLineEdit:: read
 * what the base class holds once the waiting text is applied. The tests bring that about by
 * processing events, by painting, by calling AplicaTexto or by acting on the edit. The plain
 * QLineEdit beside it gives the picture and cursor to compare with.
 */
#include "EditExibicaoAdiada.h"
#include "AplicacaoTeste.h"
#include "Esperas.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two edits of the same size in an active window: one filled at once, the other through ExibeTexto.
struct Janela {
    // Keys and focus need an active window. A constructor cannot hold an ASSERT, so a window that
    // never activates is recorded as a failure and the test goes on.
    Janela() {
        auto* Layout = new QVBoxLayout(&W);
        Direto = new QLineEdit(&W);
        Adiado = new TEditExibicaoAdiada(&W);
        Fora = new QPushButton(QStringLiteral("OK"), &W);
        Layout->addWidget(Direto);
        Layout->addWidget(Adiado);
        Layout->addWidget(Fora);
        W.show();
        W.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&W, PrazoEsperaMs));
    }
    // Declared before W because members are built in this order, and Qt needs the application
    // before the first widget.
    QApplication& Aplicacao = AplicacaoTeste();
    QWidget W;
    // The three are children of W and are deleted with it.
    QLineEdit* Direto;
    TEditExibicaoAdiada* Adiado;
    QPushButton* Fora;
};

} // namespace

TEST(EditExibicaoAdiada, PintaOTextoQueEsperaComoODadoDeUmaVez) {
    Janela J;
    // Neither edit has the focus: both are drawn without a cursor.
    J.Fora->setFocus();
    QApplication::processEvents();
    // An old text, a modified mark and a selection, so the checks below show that ExibeTexto
    // replaces the first and clears the other two.
    J.Adiado->setText(QStringLiteral("ANTERIOR"));
    J.Adiado->setModified(true);
    J.Adiado->selectAll();
    J.Direto->setText(QStringLiteral("MARIA DA SILVA"));

    // Two texts are given before events run. Only the last may be applied, so the count ends at 1,
    // not 2, and "JOSE" never reaches the base class.
    int Mudancas = 0;
    QObject::connect(J.Adiado, &QLineEdit::textChanged, [&] { ++Mudancas; });
    J.Adiado->ExibeTexto(QStringLiteral("JOSE"));
    J.Adiado->ExibeTexto(QStringLiteral("MARIA DA SILVA"));
    // The program sees the text given, as setText leaves it; nothing is laid out yet.
    EXPECT_EQ(J.Adiado->text(), u"MARIA DA SILVA");
    EXPECT_EQ(J.Adiado->displayText(), u"MARIA DA SILVA");
    EXPECT_FALSE(J.Adiado->isModified());
    EXPECT_FALSE(J.Adiado->hasSelectedText());
    EXPECT_TRUE(J.Adiado->TemTextoPendente());
    EXPECT_EQ(Mudancas, 0);

    QApplication::processEvents();
    EXPECT_FALSE(J.Adiado->TemTextoPendente());
    EXPECT_EQ(J.Adiado->QLineEdit::text(), u"MARIA DA SILVA");
    // setText leaves the cursor at the end, 14 here; the deferred text must leave it there too.
    EXPECT_EQ(J.Adiado->cursorPosition(), J.Direto->cursorPosition());
    EXPECT_EQ(Mudancas, 1);
    EXPECT_EQ(J.Adiado->grab().toImage(), J.Direto->grab().toImage());

    // Painted while waiting, the paint under way shows it.
    J.Adiado->ExibeTexto(QStringLiteral("ANA"));
    // No events are processed between here and the grab, so painting itself has to bring the
    // waiting text in.
    J.Direto->setText(QStringLiteral("ANA"));
    const QImage Pintado = J.Adiado->grab().toImage();
    EXPECT_EQ(Pintado, J.Direto->grab().toImage());
    EXPECT_EQ(J.Adiado->QLineEdit::text(), u"ANA");

    // Marked through the line edit while a text waits, as after setText: the mark stays.
    J.Adiado->ExibeTexto(QStringLiteral("PEDRO"));
    // setModified is not virtual, so through the base pointer the derived class gets no call.
    // AplicaTexto must still keep the mark, which a plain setText would clear.
    static_cast<QLineEdit*>(J.Adiado)->setModified(true);
    J.Adiado->AplicaTexto();
    EXPECT_EQ(J.Adiado->QLineEdit::text(), u"PEDRO");
    EXPECT_TRUE(J.Adiado->isModified());
}

// Whatever reaches the edit acts on the text it was last given.
TEST(EditExibicaoAdiada, OQueOUsuarioEOProgramaFazemAgeSobreOTextoQueEspera) {
    struct TCaso {
        const char* Nome;
        std::function<void(TEditExibicaoAdiada&)> Faz;
        const char* Esperado;
    };
    // Each case starts with "VELHO" in the edit and "ABC" waiting. Backspace must give "AB";
    // "VELH" would mean it acted on the old text.
    const TCaso Casos[] = {
        {"a key typed at the end", [](TEditExibicaoAdiada& E) { QTest::keyClicks(&E, QStringLiteral("D")); },
         "ABCD"},
        {"backspace", [](TEditExibicaoAdiada& E) { QTest::keyClick(&E, Qt::Key_Backspace); }, "AB"},
        {"all selected through the line edit, then typed",
         [](TEditExibicaoAdiada& E) {
             // Called on the base class, where the edit cannot intercept it; the selection must
             // still cover "ABC" for "XY" to replace it whole.
             static_cast<QLineEdit&>(E).selectAll();
             QTest::keyClicks(&E, QStringLiteral("XY"));
         },
         "XY"},
        {"home, then typed",
         [](TEditExibicaoAdiada& E) {
             QTest::keyClick(&E, Qt::Key_Home);
             QTest::keyClicks(&E, QStringLiteral("Z"));
         },
         "ZABC"},
        {"selected by the program, then typed",
         [](TEditExibicaoAdiada& E) {
             // Selects one character from position 1, the B, which Q then replaces.
             E.setSelection(1, 1);
             QTest::keyClicks(&E, QStringLiteral("Q"));
         },
         "AQC"},
        {"inserted by the program", [](TEditExibicaoAdiada& E) { E.insert(QStringLiteral("!")); }, "ABC!"},
        {"cleared", [](TEditExibicaoAdiada& E) { E.clear(); }, ""},
        {"set again", [](TEditExibicaoAdiada& E) { E.setText(QStringLiteral("OUTRO")); }, "OUTRO"},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        // A new window for each case, so no text, focus or selection carries over.
        Janela J;
        J.Adiado->setFocus();
        QApplication::processEvents();
        J.Adiado->setText(QStringLiteral("VELHO"));
        J.Adiado->ExibeTexto(QStringLiteral("ABC"));
        Caso.Faz(*J.Adiado);
        QApplication::processEvents();
        EXPECT_EQ(J.Adiado->text(), QString::fromLatin1(Caso.Esperado));
        EXPECT_EQ(J.Adiado->QLineEdit::text(), QString::fromLatin1(Caso.Esperado));
        EXPECT_FALSE(J.Adiado->TemTextoPendente());
    }
}
