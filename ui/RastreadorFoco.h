#pragma once

#include <QObject>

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

signals:
    // Innermost scope first; Destino is the widget the focus goes to.
    void SaiEscopo(QWidget* Escopo, QWidget* Destino);
    // Outermost scope first.
    void EntraEscopo(QWidget* Escopo);

private:
    TRastreadorFoco();
    void AoMudarFoco(QWidget* Anterior, QWidget* Atual);
};
