/*
 * Opens modal message dialogs and answers them from within. ExibeDialogoMensagem returns only when
 * its dialog closes, so a zero timer is set before each call; the dialog's own event loop fires
 * it, and it finds the visible QDialog among the top-level widgets, acts on it and notes what it
 * saw. The tests then compare the returned result with the button pressed or the letter typed.
 */
#include "DialogoMensagem.h"
#include "AplicacaoTeste.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QApplication& Aplicacao() {
    return AplicacaoTeste();
}

// Presses the button with that text in the dialog that is about to open; records what it saw.
void PressionaQuandoAbrir(const QString& TextoBotao, QString* Titulo, QStringList* Textos) {
    // Fires after this function has returned, hence the capture by copy; the strings behind the
    // two pointers must live until the dialog closes.
    QTimer::singleShot(0, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QDialog*>(w);
            if (!d || !d->isVisible())
                continue;
            *Titulo = d->windowTitle();
            QPushButton* Alvo = nullptr;
            for (auto* b : d->findChildren<QPushButton*>()) {
                Textos->append(b->text());
                if (b->text() == TextoBotao)
                    Alvo = b;
            }
            // With no button of that text the dialog is rejected, since leaving it open would hang
            // the test in the modal call.
            if (Alvo)
                Alvo->click();
            else
                d->reject();
        }
    });
}

} // namespace

TEST(DialogoMensagem, TituloBotoesEResultado) {
    Aplicacao();
    struct Caso {
        int Tipo;
        TBotoesDialogo Botoes;
        qint32 Contexto;
        QString Pressiona;
        QString Titulo;
        int Resultado;
        bool TemAjuda;
    };
    const Caso Casos[] = {
        {mtConfirmation, mbYes | mbNo, 0, "&Não", "Confirmação", mrNo, false},
        {mtConfirmation, mbYes | mbNo | mbCancel, 0, "Cancelar", "Confirmação", mrCancel, false},
        {mtError, mbOK, 12, "OK", "Erro", mrOk, true},
        {mtWarning, mbOK, 0, "OK", "Atenção", mrOk, false},
        {mtInformation, mbYes | mbNo, 0, "&Sim", "Informação", mrYes, false},
    };
    for (const Caso& c : Casos) {
        QString Titulo;
        QStringList Textos;
        PressionaQuandoAbrir(c.Pressiona, &Titulo, &Textos);
        EXPECT_EQ(ExibeDialogoMensagem("Texto", c.Tipo, c.Botoes, c.Contexto), c.Resultado) << c.Titulo;
        EXPECT_EQ(Titulo, c.Titulo);
        // Only the row with Contexto 12 expects the help button; those with 0 must not show it.
        EXPECT_EQ(Textos.contains("Aj&uda"), c.TemAjuda);
    }
}

// The marked letter of a button, typed alone where the focus stands, answers as that button; a
// letter of no button, or of two, answers nothing and the dialog stays.
TEST(DialogoMensagem, LetraMarcadaDoBotaoRespondePorEle) {
    Aplicacao();
    struct Caso {
        TBotoesDialogo Botoes;
        QString Texto; // what is typed
        int Resultado;
    };
    const Caso Casos[] = {
        {mbYes | mbNo, "n", mrNo},
        {mbYes | mbNo, "N", mrNo},
        {mbYes | mbNo, "s", mrYes},
        {mbYes | mbNo | mbCancel, "n", mrNo},
        {mbYes | mbNoToAll, QString::fromUtf8("ã"), mrNoToAll},
        {mbAbort | mbRetry | mbIgnore, "r", mrRetry},
        // No letter of a button, and one two buttons share: the dialog stays, Esc answers.
        {mbYes | mbNo | mbCancel, "x", mrCancel},
        {mbAll | mbYesToAll | mbCancel, "t", mrCancel},
    };
    for (const Caso& c : Casos) {
        bool Ficou = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QDialog*>(w);
                if (!d || !d->isVisible())
                    continue;
                // The key goes where typing would arrive, or to the dialog itself when nothing in
                // it has the focus.
                QWidget* Foco = d->focusWidget() ? d->focusWidget() : d;
                const QChar Letra = c.Texto.at(0);
                // For "n", 110 - 97 = 13 and Key_A + 13 is Key_N; "N" gives the same through
                // toLower(). "ã" is 227, past the 128 limit, so it goes as Key_unknown and only
                // its text tells it.
                const Qt::Key Tecla = Letra.isLetter() && Letra.unicode() < 128
                                          ? Qt::Key(Qt::Key_A + (Letra.toLower().unicode() - 'a'))
                                          : Qt::Key_unknown;
                QKeyEvent Aperta(QEvent::KeyPress, Tecla,
                                 Letra.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, c.Texto);
                // sendEvent delivers the key before it returns, so the next line already sees
                // whether the dialog closed.
                QApplication::sendEvent(Foco, &Aperta);
                Ficou = d->isVisible();
                if (Ficou)
                    d->reject();
            }
        });
        EXPECT_EQ(ExibeDialogoMensagem("Texto", mtConfirmation, c.Botoes, 0), c.Resultado)
            << c.Texto.toStdString();
        // In this table mrCancel is expected only for letters that answer nothing, so it also
        // marks the cases where the dialog must have stayed.
        EXPECT_EQ(Ficou, c.Resultado == mrCancel) << c.Texto.toStdString();
    }
}
