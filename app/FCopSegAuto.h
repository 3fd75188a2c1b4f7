#pragma once

#include "BarraProgresso.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The window of the automatic backup made when the program ends: the catalog and every
// declaration database packed into one package of the backup folder, with a gauge and Cancel.
class TFormCopSegAuto : public QWidget {
public:
    static constexpr qint32 ContextoAjuda = 50015;
    enum class TResultado { Gravada, Cancelada, Falhou };

    explicit TFormCopSegAuto(QWidget* Dono = nullptr);
    ~TFormCopSegAuto() override;

    // The whole backup: the window shown, every file checked, packed, and put in place.
    TResultado GravaCopiaAutomatica();
    void BotaoCancelarClick();

    // The backup folder: the setting, by default CopSeg of the program folder; no final separator.
    static QString PastaCopia();
    // The longest wait for the display to put the window on the screen before the packing starts.
    static constexpr int EsperaExposicaoMs = 2000;

    TBarraProgresso* GaugeTotal;
    QLabel* LbDiretorio;
    QPushButton* BotaoCancelar;

protected:
    void closeEvent(QCloseEvent* Evento) override;

private:
    // Shown and painted: the packing that follows lets events through only between its steps.
    void MostraPintada();

    bool FGravando = false;
};

// The backup window while ExecutaCopiaAutomatica runs it.
extern TFormCopSegAuto* FormCopSegAuto;

// What the exit runs: the window made, the backup done, the window freed.
TFormCopSegAuto::TResultado ExecutaCopiaAutomatica();
