#include "RastreadorFoco.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QScopeGuard>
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
    if (Anterior && (!Atual || Atual->window() != Anterior->window())) {
        // Windows gone forget theirs.
        FocoDeixado.removeIf([](const auto& i) { return i.value().isNull(); });
        FocoDeixado.insert(Anterior->window(), Anterior);
    }
    bool Retorno = false;
    if (Atual && (!Anterior || Anterior->window() != Atual->window())) {
        Retorno = FocoDeixado.value(Atual->window()) == Atual;
        FocoDeixado.remove(Atual->window());
    }
    // The slots may move the focus again: each change is told with its own answer.
    FRetorno = Retorno;
    const auto Fim = qScopeGuard([this, Retorno] { FRetorno = Retorno; });
    auto Escopos = [](QWidget* W) {
        std::vector<QWidget*> Lista; // innermost first
        for (QWidget* P = W ? W->parentWidget() : nullptr; P; P = P->parentWidget())
            if (EhEscopo(P))
                Lista.push_back(P);
        return Lista;
    };
    // A control may take the focus back while Qt is still moving it away (a refused value keeps its
    // field): Qt then tells a change from the control it was moving to, which never had the focus
    // as far as the scopes know. The scopes are left from the control told last.
    QWidget* Origem = FUltimo ? FUltimo.data() : Anterior;
    FUltimo = Atual;
    const std::vector<QWidget*> De = Escopos(Origem);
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
