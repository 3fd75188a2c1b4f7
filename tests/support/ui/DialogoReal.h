#pragma once

// The program's own message dialog in place of the recorder while it lives: each dialog, once shown
// and active, is read and answered with the button of the caption given. The window comes and goes
// as it does for the user, so the focus leaves the window under it and comes back.

#include "DialogoMensagem.h"
#include "Erros.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>

class TDialogoReal {
public:
    explicit TDialogoReal(const QString& Botao = QStringLiteral("OK"))
        : Botao(Botao), FAnterior(ObtemExibeMensagem()) {
        DefineExibeMensagem(&ExibeDialogoMensagem);
        FVigia.setInterval(0);
        QObject::connect(&FVigia, &QTimer::timeout, [this] { Responde(); });
        FVigia.start();
    }
    ~TDialogoReal() { DefineExibeMensagem(FAnterior); }
    TDialogoReal(const TDialogoReal&) = delete;
    TDialogoReal& operator=(const TDialogoReal&) = delete;

    // The caption of the button that answers the next dialogs.
    QString Botao;
    // The texts of the dialogs answered, in order.
    QStringList Textos;

private:
    void Responde() {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || d->objectName() != u"DialogoMensagem" || !d->isVisible())
            return;
        if (!d->isActiveWindow()) {
            d->activateWindow();
            return;
        }
        const auto* Rotulo = d->findChild<QLabel*>(QStringLiteral("LbMensagem"));
        Textos << (Rotulo ? Rotulo->text() : QString());
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            if (b->text() == Botao) {
                b->click();
                return;
            }
        d->close();
    }

    TFuncaoExibeMensagem FAnterior;
    QTimer FVigia;
};
