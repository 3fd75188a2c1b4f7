/*
 * Works out where dialogs open relative to the main window. PosicionaDialogo reads the window's
 * geometry, then chooses a left and a top formula by the kind of dialog; without a main window it
 * centres the dialog on the screen. The formulas depend only on their arguments.
 */
#include "PosicaoJanelas.h"

#include "UtilInterface.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

// A half is rounded away from zero: 70 at 120 pixels per inch is 87.5 and gives 88.
int Escala(double Valor, double PontosPorPolegada) {
    return int(std::lround(Valor * PontosPorPolegada / 96.0));
}

} // namespace

// The integer division drops the half: a client width of 801 and a dialog of 600 give 100. A
// dialog wider than the client area gets a negative offset.
int EsquerdaSobreCliente(const TGeometriaPrincipal& Principal, int Largura) {
    return Principal.Esquerda + (Principal.LarguraCliente - Largura) / 2;
}

int EsquerdaSobreJanela(const TGeometriaPrincipal& Principal, int Largura) {
    return Principal.Esquerda + (Principal.Largura - Largura) / 2;
}

// With a frame 816 wide, a client area of 800 and a dialog of 600, the offset is 8 + 100 = 108.
int EsquerdaAssistente(const TGeometriaPrincipal& Principal, int Largura) {
    return Principal.Esquerda + int(std::lround((Principal.Largura - Principal.LarguraCliente) / 2.0)) +
           (Principal.LarguraCliente - Largura) / 2;
}

int TopoInicial(const TGeometriaPrincipal& Principal, double PontosPorPolegada) {
    return Principal.Topo + Principal.Altura + Escala(70, PontosPorPolegada) - Principal.AlturaCliente;
}

// With a frame 639 high, a client area of 600 and a dialog of 400 at 96 pixels per inch, the
// offset from Topo is 39 + 100, plus Acrescimo.
int TopoDialogo(const TGeometriaPrincipal& Principal, int Altura, double PontosPorPolegada, int Acrescimo) {
    return Principal.Topo + Principal.Altura +
           Escala((Principal.AlturaCliente - Altura) / 2.0, PontosPorPolegada) - Principal.AlturaCliente +
           Acrescimo;
}

bool ObtemGeometriaPrincipal(TGeometriaPrincipal& Principal) {
    const QWidget* Janela = ObtemJanelaPrincipal();
    if (!Janela)
        return false;
    // frameGeometry includes the title bar and borders, while width() and height() below leave
    // them out.
    const QRect Moldura = Janela->frameGeometry();
    Principal.Esquerda = Moldura.left();
    Principal.Topo = Moldura.top();
    Principal.Largura = Moldura.width();
    Principal.Altura = Moldura.height();
    Principal.LarguraCliente = Janela->width();
    Principal.AlturaCliente = Janela->height();
    return true;
}

double PontosPorPolegadaTela(const QWidget* Janela) {
    const QScreen* Tela = Janela ? Janela->screen() : QGuiApplication::primaryScreen();
    return Tela ? Tela->logicalDotsPerInch() : 96.0;
}

void CentraNaTela(QWidget& Janela) {
    const QScreen* Tela = Janela.screen() ? Janela.screen() : QGuiApplication::primaryScreen();
    if (!Tela)
        return;
    // The area can start away from zero, as on a second screen, so its left and top are added.
    const QRect Area = Tela->availableGeometry();
    Janela.move(Area.left() + (Area.width() - Janela.width()) / 2,
                Area.top() + (Area.height() - Janela.height()) / 2);
}

void PosicionaDialogo(QWidget& Dialogo, TPosicaoDialogo Posicao) {
    TGeometriaPrincipal Principal;
    if (!ObtemGeometriaPrincipal(Principal)) {
        CentraNaTela(Dialogo);
        return;
    }
    // The scale comes from the main window's screen, not from the dialog's.
    const double Ppp = PontosPorPolegadaTela(ObtemJanelaPrincipal());
    switch (Posicao) {
    case TPosicaoDialogo::Inicial:
        Dialogo.move(EsquerdaSobreCliente(Principal, Dialogo.width()), TopoInicial(Principal, Ppp));
        break;
    case TPosicaoDialogo::Dialogo:
        Dialogo.move(EsquerdaSobreCliente(Principal, Dialogo.width()),
                     TopoDialogo(Principal, Dialogo.height(), Ppp, 20));
        break;
    case TPosicaoDialogo::Assistente:
        Dialogo.move(EsquerdaAssistente(Principal, Dialogo.width()),
                     TopoDialogo(Principal, Dialogo.height(), Ppp, 0));
        break;
    case TPosicaoDialogo::Dicas:
        Dialogo.move(EsquerdaSobreJanela(Principal, Dialogo.width()),
                     TopoDialogo(Principal, Dialogo.height(), Ppp, 10));
        break;
    }
}
