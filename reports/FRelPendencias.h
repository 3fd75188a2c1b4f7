#pragma once

#include "Relatorio.h"

#include <QWidget>

class TCdsVerifica;
class TFrVeltVerifica;

// The printed pendency list: one line per row of the list, styled by its row code, and the totals.
class TFrRelPendencias : public QWidget {
public:
    explicit TFrRelPendencias(QWidget* Pai = nullptr);

    TCdsVerifica* Dados = nullptr; // not owned
    quint8 Conecta = 0;            // the preview is attached at the report's start
    TRelatorio QrpPendencias;

    TBanda& QRBCabecPagina;
    TBanda& QRBand1;
    TBanda& QRBand2;
    TBanda& QRBand4;
    TImagemRelatorio& QriLogo;
    TRotulo& QrlTitulo;
    TRotulo& QrdbDeclarantes;
    TRotulo& QrdbFundos;
    TRotulo& QrdbQuadros;
    TRotulo& QrdbErros;
    TImagemRelatorio& QriOk;
    TRotulo& QrlNumErros;
    TRotulo& QrlNumAvisos;
    TRotulo& QrlVersao;

    void QrpPendenciasBeforePrint();
    void QRBand1BeforePrint(bool& Imprime);
    void QRBand2BeforePrint(bool& Imprime);
};

// The invisible host of the report while it runs.
class TFoRelPendencias : public QWidget {
public:
    explicit TFoRelPendencias(QWidget* Dono = nullptr);
    TFrRelPendencias* FrRelPendencias;
    TFrVeltVerifica* Verificador = nullptr; // not owned
};

extern TFoRelPendencias* FoRelPendencias;

// Prints or previews the list the frame has just built; a second request meanwhile does nothing.
void ImprimePendencias(bool Visualizar, TCdsVerifica& Dados, TFrVeltVerifica& Verificador);
// Makes the frame's Print reach ImprimePendencias.
void InstalaImprimePendencias();
