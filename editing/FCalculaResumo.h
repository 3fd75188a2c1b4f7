#pragma once

#include "Progresso.h"

#include <QDialog>

class QProgressBar;
class QPushButton;
class QTimer;
class TVelt;

// The dialog that recomputes the summaries of the open declaration (its own and each annex's, and
// their total) from the stored items, with a gauge and a cancel button.
class TFoCalculaResumo : public QDialog {
    Q_OBJECT
public:
    explicit TFoCalculaResumo(QWidget* Dono = nullptr);
    ~TFoCalculaResumo() override;

    QProgressBar* Gauge;
    QPushButton* BbCancelar;
    QTimer* Timer1;
    TVelt* Velt = nullptr; // not owned
    bool Cancelado = false;

    void Timer1Timer();
    void BbCancelarClick() { Cancelado = true; }
    // The recomputation; ends the dialog with 1 when it ran to its end, 2 when it was cancelled.
    void Calcula();

    // The gauge's position and maximum; the maximum grows when the position passes it (the count it
    // came from may be stale).
    void IniciaGauge(qint64 Maximo);
    void AumentaMaximo(qint64 Quanto) { Maximo += Quanto; }
    void AvancaGauge();
    void PreencheGauge();
    qint64 GetPosicao() const { return Posicao; }
    qint64 GetMaximo() const { return Maximo; }
    // Times the bar was redrawn with a new percentage.
    int GetRepinturas() const { return Repinturas; }
    // The last run stopped because the database refused a summary.
    bool GetFalhou() const { return Falhou; }

protected:
    // Esc and the window's close button cancel a running recomputation instead of closing.
    void reject() override;

private:
    void MostraPercentual();
    // Between items: a pass of the event loop costs as much as a sixth of an item, so while none
    // arrive one pass a millisecond answers Cancel as soon as the user can tell; while they come,
    // one at every item.
    TBombaEventos Bomba{std::chrono::milliseconds(1), true};
    bool Falhou = false;
    bool Calculando = false;
    qint64 Posicao = 0;
    qint64 Maximo = 0;
    int Percentual = -1;
    int Repinturas = 0;
};

// The one recomputation dialog while it exists.
extern TFoCalculaResumo* FoCalculaResumo;

// Shows the dialog modally over Principal and recomputes Velt's summaries: 1 when it ran to its
// end, 2 when it was cancelled, 0 when a recomputation is already open (nothing is done). Either way
// the declaration's summaries are then read again from its database.
int CalculaResumo(TVelt& Velt, QWidget* Principal = nullptr);
