#include "RastreadorFoco.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QVariant>

#include <algorithm>
#include <vector>

void AvancaControle(QWidget* Controle) {
    // A queued Tab: the move runs through the field's own leaving, as the user's Tab would.
    QCoreApplication::postEvent(Controle, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

TRastreadorFoco& TRastreadorFoco::Instancia() {
    static TRastreadorFoco* R = new TRastreadorFoco;
    return *R;
}

TRastreadorFoco::TRastreadorFoco() {
    connect(qApp, &QApplication::focusChanged, this, &TRastreadorFoco::AoMudarFoco);
}

bool TRastreadorFoco::EhEscopo(const QWidget* W) {
    if (W->property("EscopoFoco").toBool() || qobject_cast<const QGroupBox*>(W))
        return true;
    // Only the plain frame: labels, scroll areas and the other frame subclasses are controls.
    return W->metaObject() == &QFrame::staticMetaObject;
}

void TRastreadorFoco::AoMudarFoco(QWidget* Anterior, QWidget* Atual) {
    auto Escopos = [](QWidget* W) {
        std::vector<QWidget*> Lista; // innermost first
        for (QWidget* P = W ? W->parentWidget() : nullptr; P; P = P->parentWidget())
            if (EhEscopo(P))
                Lista.push_back(P);
        return Lista;
    };
    const std::vector<QWidget*> De = Escopos(Anterior);
    const std::vector<QWidget*> Para = Escopos(Atual);
    auto Contem = [](const std::vector<QWidget*>& L, QWidget* W) {
        return std::find(L.begin(), L.end(), W) != L.end();
    };
    for (QWidget* E : De)
        if (!Contem(Para, E))
            emit SaiEscopo(E, Atual);
    for (auto I = Para.rbegin(); I != Para.rend(); ++I)
        if (!Contem(De, *I))
            emit EntraEscopo(*I);
}
