/*
 * Lets a single letter press a button of a question box. InstalaLetrasDosBotoes puts one filter on
 * the dialog and on each button; the filter compares the typed letter with the marked ones, clicks
 * the only enabled button that matches and swallows the key. Other events go on as usual.
 */
#include "LetrasDosBotoes.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>

namespace {

// The letter a button's text marks with '&', in lower case; none without one.
QString LetraDoBotao(const QString& Texto) {
    const qsizetype i = Texto.indexOf(u'&');
    return i >= 0 && i + 1 < Texto.size() ? Texto.mid(i + 1, 1).toLower() : QString();
}

class TLetrasDosBotoes : public QObject {
public:
    explicit TLetrasDosBotoes(QDialogButtonBox* Caixa) : QObject(Caixa), Caixa(Caixa) {}

    bool eventFilter(QObject* Alvo, QEvent* Evento) override {
        if (Evento->type() != QEvent::KeyPress)
            return QObject::eventFilter(Alvo, Evento);
        const auto* Tecla = static_cast<QKeyEvent*>(Evento);
        // Shift is let through, since both letters are compared in lower case. The test for an
        // empty text also keeps a button without a mark, whose letter is empty, from matching.
        if (Tecla->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier) ||
            Tecla->text().isEmpty() || Tecla->isAutoRepeat())
            return QObject::eventFilter(Alvo, Evento);
        const QString Letra = Tecla->text().toLower();
        QAbstractButton* Achado = nullptr;
        for (QAbstractButton* b : Caixa->buttons()) {
            if (!b->isEnabled() || LetraDoBotao(b->text()) != Letra)
                continue;
            if (Achado)
                return QObject::eventFilter(Alvo, Evento);
            Achado = b;
        }
        if (!Achado)
            return QObject::eventFilter(Alvo, Evento);
        Achado->click();
        return true;
    }

private:
    QDialogButtonBox* Caixa;
};

} // namespace

void InstalaLetrasDosBotoes(QDialog& Dialogo, QDialogButtonBox& Caixa) {
    // The buttons take the keys first, whichever of them holds the focus.
    auto* Letras = new TLetrasDosBotoes(&Caixa);
    // The filter reads the box's buttons again at each key, but a button added after this call has
    // no filter of its own.
    for (QAbstractButton* b : Caixa.buttons())
        b->installEventFilter(Letras);
    Dialogo.installEventFilter(Letras);
}
