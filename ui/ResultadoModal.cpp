/*
 * Keeps a button's modal result in a dynamic property and reads it back; a widget that is no
 * button gives mrNone.
 */
#include "ResultadoModal.h"

#include "Erros.h"

#include <QAbstractButton>
#include <QVariant>

void DefineResultadoModal(QAbstractButton* Botao, int Resultado) {
    Botao->setProperty(PropriedadeResultadoModal, Resultado);
}

int ObtemResultadoModal(const QWidget* Controle) {
    if (!qobject_cast<const QAbstractButton*>(Controle))
        return mrNone;
    return Controle->property(PropriedadeResultadoModal).toInt();
}
