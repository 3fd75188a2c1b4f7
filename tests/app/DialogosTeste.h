#pragma once

// What the tests of the catalog dialogs share: the real catalog and template, a declaration and a
// catalog collection of the main window's kind, declarations entered in the catalog, and a way to
// act inside a modal dialog once it is shown and active.

#include "AplicacaoTeste.h"
#include "CatalogoTeste.h"
#include "ColecoesBancoTeste.h"
#include "DeclaracoesRelatorio.h"
#include "IBColecaoVelt.h"
#include "Velt.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// The waits of QuandoAbrir not yet answered.
inline std::vector<QPointer<QTimer>>& EsperasPendentes() {
    static std::vector<QPointer<QTimer>> Lista;
    return Lista;
}

// Forgets every wait whose dialog never opened: its action holds references into the test that set
// it, and would run, over a dangling capture, in the next test that opens a dialog of that name.
inline void CancelaEsperas() {
    for (const QPointer<QTimer>& t : EsperasPendentes())
        delete t.data();
    EsperasPendentes().clear();
}

// Runs Acao on the modal dialog of that object name once it is shown and active; nothing when
// none opens within a generous while or by the end of the test.
inline void QuandoAbrir(const QString& Nome, std::function<void(QDialog& Dialogo)> Acao) {
    auto* Timer = new QTimer;
    std::erase_if(EsperasPendentes(), [](const QPointer<QTimer>& t) { return t.isNull(); });
    EsperasPendentes().push_back(Timer);
    Timer->setInterval(0);
    auto Tentativas = std::make_shared<int>(0);
    QObject::connect(Timer, &QTimer::timeout, [=] {
        if (++*Tentativas > 200000) {
            Timer->stop();
            Timer->deleteLater();
            return;
        }
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != Nome || !d->isVisible())
            return;
        if (!d->isActiveWindow()) {
            d->activateWindow();
            return;
        }
        Timer->stop();
        Timer->deleteLater();
        Acao(*d);
    });
    Timer->start();
}

// The test of a dialog over the real catalog: the declarations entered through TDeclaracoesRelatorio,
// the dialog's own declaration and the catalog collection that the main window would hand it.
class TDialogoCatalogoTeste : public TCatalogoTeste {
protected:
    void SetUp() override {
        AplicacaoTeste();
        TCatalogoTeste::SetUp();
    }
    void TearDown() override {
        CancelaEsperas();
        TCatalogoTeste::TearDown();
    }
};
