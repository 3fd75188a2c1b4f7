#pragma once

#include "BarraProgresso.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCloseEvent;
class QLabel;
class QPushButton;

// The window of a long run started from a command that has no window of its own (a print without
// preview): a line saying how far it is, the program's gauge and, where the run can stop cleanly,
// "Cancelar". It is modal while it shows: the run goes on in the UI thread letting events through,
// and nothing else may start meanwhile. Closing it (its close box, Esc) is Cancelar; it never
// closes itself while the run goes on.
class TFoProgresso : public QDialog {
public:
    TFoProgresso(const QString& Titulo, bool Cancelavel, QWidget* Dono = nullptr);

    // Shows it over the active window and lets it paint once.
    void Mostra();
    void DefineTexto(const QString& Texto);

    // Cancelar was asked for: the flag the run reads between its steps.
    const bool* Cancelamento() const { return &FCancelar; }
    bool Cancelado() const { return FCancelar; }
    // Runs once, when Cancelar is asked for (to stop a run that does not read the flag).
    std::function<void()> AoCancelar;

    QLabel* LbMensagem;
    TBarraProgresso* Gauge;
    QPushButton* BotaoCancelar;

    void BotaoCancelarClick();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* Evento) override;

private:
    bool FCancelar = false;
};
