#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QProgressBar;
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
    // The catalog, then each declaration's database in catalog order; false (and the list as far as
    // it got) when one is missing or held by another program; Falho then names that file. Without
    // VerificaUso a file another program holds passes (a list for its sizes only).
    static bool ListaArquivos(QStringList& Arquivos, QString* Falho = nullptr, bool VerificaUso = true);

    QProgressBar* GaugeTotal;
    QLabel* LbDiretorio;
    QPushButton* BotaoCancelar;

protected:
    void closeEvent(QCloseEvent* Evento) override;

private:
    bool FGravando = false;
};

// The one backup window while it exists (the packing's progress reaches it).
extern TFormCopSegAuto* FormCopSegAuto;

// What the exit runs: the window made, the backup done, the window freed.
TFormCopSegAuto::TResultado ExecutaCopiaAutomatica();
