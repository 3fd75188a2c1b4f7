#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// The row the catalog dialogs end with: OK (the default button), Cancelar (the cancel result) and
// Ajuda, pushed to the right.
struct TBotoesOkCancelar {
    QPushButton* Ok;
    QPushButton* Cancelar;
    QPushButton* Ajuda;
    QHBoxLayout* Linha;
};
TBotoesOkCancelar CriaBotoesDialogo(QWidget* Dialogo, const QString& NomeOk, const QString& NomeCancelar);
