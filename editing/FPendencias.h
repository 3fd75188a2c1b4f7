#pragma once

#include "VeltVerifica.h"

#include <QPointer>
#include <QWidget>

class QTimer;
class TVelt;

// The pendency window: verifies the open declaration and lists what is wrong with it.
class TFoPendencias : public QWidget {
    Q_OBJECT
public:
    explicit TFoPendencias(QWidget* Dono = nullptr);
    ~TFoPendencias() override;

    TFrVeltVerifica* FrVeltVerifica;
    TVelt* Velt = nullptr; // not owned
    QTimer* Timer1;
    QTimer* Timer2;
    int Contador = 0;
    // The window whose input is blocked while the run goes on (may be none).
    QPointer<QWidget> Bloqueada;

    void Timer1Timer();
    void Timer2Timer();

protected:
    void showEvent(QShowEvent* Evento) override;
    void closeEvent(QCloseEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
};

// The one pendency window while it exists.
extern TFoPendencias* FoPendencias;

// Creates the window when there is none (blocking Bloquear's input during its runs), shows it and
// starts the verification of Velt.
void ExibePendencias(TVelt* Velt, TFrVeltVerifica::TAoLocalizar AoLocalizar, QWidget* Bloquear = nullptr);
void LiberaPendencias();
// Lets the model know whether the window is open (its messages then wait: see PendenciasAbertas).
void InstalaGanchoPendencias();
