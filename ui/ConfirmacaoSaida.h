#pragma once

class QFocusEvent;
class QWidget;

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
bool ConfirmacaoPorCliqueInstalada();
// The widget a mouse press is taking the focus to, while its field stores; else the focused widget.
QWidget* DestinoFocoAtual();
// Whether the focus came back from another window or a popup (the typed text must stay as it is).
bool RetornoDeJanela(const QFocusEvent& Evento);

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
