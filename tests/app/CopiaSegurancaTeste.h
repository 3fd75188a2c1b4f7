#pragma once

// What the tests of the backup and restore wizards share: the fixture of the backup's tests without
// a window (trabalho/BancosCopiaTeste.h) over the catalog of the dialogs' tests, and each page of a
// wizard as the user sees it.

#include "Assistente.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DialogosTeste.h"
#include "trabalho/BancosCopiaTeste.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSet>

// The wizard's page as the user sees it, kept once per page and state as
// <Prefixo>-<page>[-<state>].png, and its fit check.
inline void CapturaPagina(TFormAssist& Form, const QString& Prefixo, const char* Estado) {
    QCoreApplication::processEvents();
    static QSet<QString> Capturadas;
    const QString Nome = QStringLiteral("%1-%2%3%4")
                             .arg(Prefixo)
                             .arg(Form.PaginaAtual)
                             .arg(*Estado ? QStringLiteral("-") : QString(), QString::fromUtf8(Estado));
    if (!Capturadas.contains(Nome)) {
        Capturadas.insert(Nome);
        CapturaTela(Form, Nome);
    }
    // The file's field holds a path, as long as the folder's: the file's name must read there.
    QList<const QLineEdit*> Caminhos;
    for (const QLineEdit* Campo : Form.findChildren<QLineEdit*>(QStringLiteral("EdArquivo")))
        Caminhos << Campo;
    EXPECT_EQ(TextosQueNaoCabem(Form, {}, Caminhos), QString()) << Nome.toStdString();
}

using TCopiaSegurancaTeste = TBancosCopiaTeste<TDialogoCatalogoTeste>;
