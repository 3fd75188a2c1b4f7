#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Where the dialogs open. Layout values are given at 96 pixels per inch and scaled by the screen's.

// The main window as the formulas see it: its outer frame and its client area's size.
struct TGeometriaPrincipal {
    int Esquerda = 0;
    int Topo = 0;
    int Largura = 0;
    int Altura = 0;
    int LarguraCliente = 0;
    int AlturaCliente = 0;
};

// Centred over the client area: left + (client width - width) div 2.
int EsquerdaSobreCliente(const TGeometriaPrincipal& Principal, int Largura);
// Centred over the whole window: left + (width - width) div 2.
int EsquerdaSobreJanela(const TGeometriaPrincipal& Principal, int Largura);
// Centred over the client area, the frame's left border counted:
// left + round((width - client width) / 2) + (client width - width) div 2.
int EsquerdaAssistente(const TGeometriaPrincipal& Principal, int Largura);
// The start dialog: top + height + 70 scaled - client height.
int TopoInicial(const TGeometriaPrincipal& Principal, double PontosPorPolegada);
// The other dialogs: top + height + ((client height - height) / 2 scaled) - client height + Acrescimo.
int TopoDialogo(const TGeometriaPrincipal& Principal, int Altura, double PontosPorPolegada, int Acrescimo);

// The main window's geometry (that of DefineJanelaPrincipal); false when there is none.
bool ObtemGeometriaPrincipal(TGeometriaPrincipal& Principal);
// The screen's logical pixels per inch (96 without a screen).
double PontosPorPolegadaTela(const QWidget* Janela);
// Centres the window on its screen: what the dialogs do without a main window.
void CentraNaTela(QWidget& Janela);

// How a dialog stands over the main window.
enum class TPosicaoDialogo { Inicial, Dialogo, Dicas, Assistente };
// Moves the dialog to its place over the main window, or to the screen's centre without one.
void PosicionaDialogo(QWidget& Dialogo, TPosicaoDialogo Posicao);
