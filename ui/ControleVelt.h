#pragma once

#include "FiltroTeclas.h"
#include "Observacao.h"

#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>

class QAbstractButton;
class QFocusEvent;
class QLineEdit;
class QPoint;
class QMimeData;
class TDragMonetario;
class QObject;
class QWidget;

// An event handler of the controls: the control that fired it.
using TEventoNotificacao = std::function<void(QObject* Sender)>;

// ----------------------------------------------------------------------------- the exception boundary

// What the application object does with an exception that is no error object of ours; by default
// it shows its text as an error message.
using TTratadorExcecao = std::function<void(const std::exception& Excecao)>;
void DefineTratadorExcecao(TTratadorExcecao Tratador);
void TrataExcecao(const std::exception& Excecao);

// Runs a store point of a control: an error object is shown with its own message, any other
// exception goes to the handler; nothing crosses the event loop. False when something was raised.
bool ExecutaProtegido(const std::function<void()>& Acao);

// ----------------------------------------------------------------------------- cancel-result buttons

inline constexpr char PropriedadeResultadoModal[] = "ResultadoModal";
void DefineResultadoModal(QAbstractButton* Botao, int Resultado);
int ObtemResultadoModal(const QWidget* Controle);

// ----------------------------------------------------------------------------- commit on leave

// A control that stores what the user typed when the user leaves it. Confirma stores and answers
// false when the value was refused (the control then keeps the focus). Destino is the widget the
// focus is going to, when known.
class IControleConfirmavel {
public:
    virtual bool ConfirmaSaida(QWidget* Destino) = 0;

protected:
    ~IControleConfirmavel() = default;
};

// Installs (once) the application filter that lets the focused field store its text when a mouse
// press on another control is about to take the focus; a refusal swallows the press.
void InstalaConfirmacaoPorClique();
// The widget a mouse press is taking the focus to, while its field stores; else the focused widget.
QWidget* DestinoFocoAtual();
// Whether the focus came back from another window or a popup (the typed text must stay as it is).
bool RetornoDeJanela(const QFocusEvent& Evento);

// The data item a bound control observes: registered once however often it is bound again,
// released when another is bound, forgotten when it is freed.
template <class T> class TVinculo {
public:
    void Associa(T* Item, IObservador* Observador) {
        if (Item != FItem) {
            if (FItem && Registrado)
                FItem->RemoveObservador(Observador);
            Registrado = false;
            FItem = Item;
        }
        if (FItem && !Registrado) {
            FItem->AdicionaObservador(Observador);
            Registrado = true;
        }
    }
    void Libera(IObservavel* Item) {
        if (FItem && Item == static_cast<IObservavel*>(FItem)) {
            FItem = nullptr;
            Registrado = false;
        }
    }
    T* Item() const { return FItem; }

private:
    T* FItem = nullptr; // not owned
    bool Registrado = false;
};

// Marks a field as being left while it lives.
class TMarcaSaida {
public:
    explicit TMarcaSaida(bool& Marca) : FMarca(Marca), FAnterior(Marca) { FMarca = true; }
    ~TMarcaSaida() { FMarca = FAnterior; }
    TMarcaSaida(const TMarcaSaida&) = delete;
    TMarcaSaida& operator=(const TMarcaSaida&) = delete;

private:
    bool& FMarca;
    bool FAnterior;
};

// Puts typed text into a line edit through the key filter of the data kind, replacing the selection;
// Cabe may refuse the text it would become. True when the second decimal was typed.
bool InsereFiltrado(QLineEdit& Edit, TTipoDeDado Tipo, const QString& Digitado,
                    const std::function<bool(const QString&)>& Cabe = {});

// ----------------------------------------------------------------------------- money drag and drop

// The money value a drag carries, when it is one of ours (drags stay inside the program).
const TDragMonetario* DragMonetario(const QMimeData* Dados);
// Drags the money value of that text; a text that is no amount shows its message and drags nothing.
void IniciaArrastoMonetario(QWidget* Origem, const QString& Texto);
// Whether the mouse has moved that many pixels across or down since the press.
bool PassouDistancia(const QPoint& Inicio, const QPoint& Agora, int Distancia);
// What runs a drag that has started; tests replace it (an empty function puts the platform's back).
using TExecutaArrasto = std::function<void(QWidget* Origem, std::unique_ptr<TDragMonetario> Dados)>;
void DefineExecutaArrasto(TExecutaArrasto Funcao);

// Moves the focus to the next control in tab order once the current event is handled.
void AvancaControle(QWidget* Controle);

// ----------------------------------------------------------------------------- focus scopes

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
