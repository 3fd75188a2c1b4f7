#pragma once

#include "VeltVerifica.h"

#include <QPointer>
#include <QWidget>

class QRect;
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

    // The rows it opens with: the declarant's heading and the first sections with their first
    // pendencies, read without scrolling.
    static constexpr int LinhasAbertura = 16;
    static constexpr int LarguraAbertura = 610;
    // Sized for that free area of a screen (as many whole rows as LinhasAbertura, fewer on a low
    // screen) and placed in it, centred at the bottom of the window it belongs to.
    void AjustaATela(const QRect& Disponivel);
    void PosicionaNaTela(const QRect& Disponivel);

protected:
    void showEvent(QShowEvent* Evento) override;
    void closeEvent(QCloseEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    // The height of the title bar and borders around it, or the usual one before the window
    // manager has framed it.
    int AlturaMoldura() const;
    QRect AreaDaTela() const;

    bool Dimensionada = false; // sized on its first show; later the user's size stays
};

// The one pendency window while it exists.
extern TFoPendencias* FoPendencias;

// Creates the window when there is none (blocking Bloquear's input during its runs), shows it and
// starts the verification of Velt.
void ExibePendencias(TVelt* Velt, TFrVeltVerifica::TAoLocalizar AoLocalizar, QWidget* Bloquear = nullptr);
void LiberaPendencias();
// Lets the model know whether the window is open (its messages then wait: see PendenciasAbertas).
void InstalaGanchoPendencias();
