#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// Moves the focus to the next control in tab order once the current event is handled.
void AvancaControle(QWidget* Controle);

// Panels, group boxes and frames learn when the focus enters and leaves them. Scopes are the
// QGroupBox and plain QFrame widgets and any widget with the property "EscopoFoco" set to true.
class TRastreadorFoco : public QObject {
    Q_OBJECT
public:
    static TRastreadorFoco& Instancia();
    static bool EhEscopo(const QWidget* W);
    // Whether the focus change told last brought the focus back, from another window or from none,
    // to the control its window lost it from: a window over ours (a question, a message) came and
    // went, and the user never left that control. Valid while the change is told, to every slot of
    // QApplication::focusChanged connected after the tracker.
    bool Retorno() const { return FRetorno; }

signals:
    // Innermost scope first; Destino is the widget the focus goes to.
    void SaiEscopo(QWidget* Escopo, QWidget* Destino);
    // Outermost scope first.
    void EntraEscopo(QWidget* Escopo);

private:
    TRastreadorFoco();
    void AoMudarFoco(QWidget* Anterior, QWidget* Atual);

    // Each window's control at the moment the focus left the window.
    QHash<const QWidget*, QPointer<QWidget>> FocoDeixado;
    bool FRetorno = false;
    // The control that the last change told brought the focus to.
    QPointer<QWidget> FUltimo;
};
