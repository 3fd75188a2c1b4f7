/*
 * Creates three buttons as children of the dialog and lines them up in a layout; connecting Ok and
 * Ajuda is left to the caller.
 */
#include "BotoesDialogo.h"

#include "Erros.h"
#include "ResultadoModal.h"

#include <QHBoxLayout>
#include <QPushButton>

TBotoesOkCancelar CriaBotoesDialogo(QWidget* Dialogo, const QString& NomeOk, const QString& NomeCancelar) {
    TBotoesOkCancelar b;
    b.Ok = new QPushButton(QStringLiteral("&OK"), Dialogo);
    b.Ok->setObjectName(NomeOk);
    b.Ok->setDefault(true);
    b.Cancelar = new QPushButton(QStringLiteral("&Cancelar"), Dialogo);
    b.Cancelar->setObjectName(NomeCancelar);
    DefineResultadoModal(b.Cancelar, mrCancel);
    b.Ajuda = new QPushButton(QStringLiteral("&Ajuda"), Dialogo);
    b.Ajuda->setObjectName(QStringLiteral("HelpBtn"));
    // Has no parent yet: the caller must add it to the dialog's layout, which then owns it.
    b.Linha = new QHBoxLayout;
    b.Linha->addStretch();
    b.Linha->addWidget(b.Ok);
    b.Linha->addWidget(b.Cancelar);
    b.Linha->addWidget(b.Ajuda);
    return b;
}
