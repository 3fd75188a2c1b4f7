#pragma once

#include "ListaPendencias.h"
#include "Relatorio.h"

#include <QWidget>

// The printed pendency list: one line per row of the list, styled by its row code, and the totals.
class TFrRelPendencias : public QWidget {
public:
    explicit TFrRelPendencias(QWidget* Pai = nullptr);

    const TLinhasVerifica* Linhas = nullptr; // not owned
    quint8 Conecta = 0;                      // the preview is attached at the report's start
    TRelatorio QrpPendencias;

    TBanda& QRBCabecPagina;
    TBanda& QRBand1;
    TBanda& QRBand2;
    TBanda& QRBand4;
    TImagemRelatorio& QriLogo;
    TRotulo& QrlTitulo;
    TMemo& QrdbDeclarantes;
    TMemo& QrdbFundos;
    TMemo& QrdbQuadros;
    TMemo& QrdbErros;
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
    int NumErros = 0; // the run's counts, printed at the end
    int NumAvisos = 0;
};

extern TFoRelPendencias* FoRelPendencias;

// Prints or previews the rows a verification run has just listed, with its counts of errors and
// warnings; a second request meanwhile does nothing.
void ImprimePendencias(bool Visualizar, const TLinhasVerifica& Linhas, int NumErros, int NumAvisos);
// Makes the pendency window's Print reach ImprimePendencias.
void InstalaImprimePendencias();
