#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPrintDialog;
class QPrinter;
class QTimer;
class QToolButton;
class TRelatorio;
class TVisualizadorPaginas;

// The print preview of every report: pages show as the report prepares them; the user pages,
// zooms, prints a range and closes.
class TFoPreview : public QDialog {
    Q_OBJECT
public:
    explicit TFoPreview(QWidget* Dono = nullptr);
    ~TFoPreview() override;

    TRelatorio* Relatorio = nullptr; // not owned
    bool Fechando = false;
    bool ProximasPendentes = false;
    std::function<void()> RotinaProximas;

    QToolButton* ZoomFit;
    QToolButton* Zoom100;
    QToolButton* ZoomToWidth;
    QToolButton* FirstPage;
    QToolButton* PreviousPage;
    QToolButton* NextPage;
    QToolButton* LastPage;
    QToolButton* Print;
    QToolButton* ProximasPaginas;
    QToolButton* ToolButton2;
    TVisualizadorPaginas* QRPreview;
    QLabel* PainelPagina;    // first panel of the status bar
    QLabel* PainelProgresso; // second panel
    QTimer* Timer1;

    void AtualizaStatusPagina();
    void FirstPageClick();
    void PreviousPageClick();
    void NextPageClick();
    void LastPageClick();
    void PrintClick();
    void ProximasPaginasClick();
    void ToolButton2Click();
    void Timer1Timer();
    void reject() override;

protected:
    void showEvent(QShowEvent* Evento) override;
    void closeEvent(QCloseEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    // Keys seen before the controls; true when handled.
    bool FormKeyDown(int Tecla, Qt::KeyboardModifiers Modificadores);
    void MostraProgresso(int Percentual);
    void Zoom(QToolButton* Botao);
};

// The one preview while it exists.
extern TFoPreview* FoPreview;

// Shows the preview modally over the report; frees the report's page store when it closes.
void ExibeVisualizacao(TRelatorio& Relatorio);
// Attaches the preview to the page store of the report being shown (from the report's start).
void ConectaVisualizacao();
void HabilitaProximasPaginas();
void DefineProximasPaginas(std::function<void()> Rotina);

// Runs the print dialog of the preview's Print (printer and pages); true when confirmed. Tests answer
// it without showing it.
using TExecutaDialogoImpressaoPreview = std::function<bool(QPrintDialog& Dialogo)>;
void DefineExecutaDialogoImpressaoPreview(TExecutaDialogoImpressaoPreview Funcao);
