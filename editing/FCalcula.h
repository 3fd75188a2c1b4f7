#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TCLEDLabel;
class TDragMonetario;
class TTransporteCalculadora;

// The calculator's tool window: the tape, the LED display with its marks, the keys, the decimal
// modes and the transport of the visor's value to a money field. What it computes lives in the
// calculator of the run (ObtemMotorCalculadora); the window only shows it, so closing it loses
// nothing but the tape.
class TFoCalcula : public QWidget {
public:
    static constexpr qint32 ContextoAjuda = 11080;
    // How far the mouse must move on the display before a drag starts.
    static constexpr int DistanciaArraste = 20;

    explicit TFoCalcula(QWidget* Principal);
    ~TFoCalcula() override;

    // Puts the calculator's visor on the display.
    void MostraVisor(bool Digitando);

    void NumeroClick(int Digito);
    void VirgulaClick();
    void OperacaoClick(QChar Operador);
    void ResultadoClick();
    void LimpaTudoClick();
    void LimpaClick();
    void TrocaSinalClick();
    void LimpaMemoriaClick();
    void RecuperaMemoriaClick();
    void OperacaoMemoriaClick(QChar Operador);
    void CasasDecimaisClick();
    void BtTransportarClick();
    // One typed character (Enter '\r', Esc '\x1b', Backspace '\b').
    void FormKeyPress(QChar Tecla);
    void CopiaEntrada();
    void ColaTexto();

    // What a drag of the visor carries; none for a negative value (its sign would be lost) or an
    // entry that is no amount (its message is shown).
    std::unique_ptr<TDragMonetario> LlDisplayStartDrag();
    bool LlDisplayDragOver(const QMimeData* Dados) const;
    void LlDisplayDragDrop(const QMimeData* Dados);

    // "&Transportar" is waiting for the click on a field.
    bool TransporteArmado() const;
    void CancelaTransporte();

    QFrame* PaFita;
    QPlainTextEdit* MeFita;
    QFrame* PaDisplay;
    TCLEDLabel* LlDisplay;
    QLabel* LbMemoria;
    QLabel* LbSom;
    QLabel* LbSub;
    QLabel* LbMult;
    QLabel* LbDiv;
    QPushButton* BtTransportar;
    QFrame* PaCasasDecimais;
    QRadioButton* RbFixa2;
    QRadioButton* RbFixa4;
    QRadioButton* RbLivre;
    // The 24 keys, by caption.
    QPushButton* Tecla(const QString& Legenda) const;

protected:
    // Runs the drag of the visor's value once the mouse has moved far enough.
    virtual void ExecutaArraste(std::unique_ptr<TDragMonetario> Dados);
    void closeEvent(QCloseEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void CriaTeclas();
    void AtualizaVisor();
    void EscreveFita(const QString& Linha);
    bool TrataTecla(QObject* Objeto, class QKeyEvent* Evento);
    void IniciaArraste();

    std::vector<QPushButton*> FTeclas;
    QPointer<TTransporteCalculadora> FTransporte; // a child while it waits
    QPoint FInicioArraste;
    bool FBotaoPressionado = false;
};

// Opens the calculator over the main window, unless it is open already (it is not brought
// forward then).
void MostraCalculadora(QWidget* Principal);
// Releases the window (deferred) and forgets it.
void LiberaCalculadora();
bool CalculadoraAberta();
TFoCalcula* ObtemFoCalcula();
