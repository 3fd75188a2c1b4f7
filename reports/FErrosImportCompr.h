#pragma once

#include "LogErros.h"
#include "RegistroComprovante.h"
#include "Relatorio.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

// The lines of an income-statement file that the import refused, each with its message and its
// fields as they stand in the line, read from the import's error pair.
class TFoErrosImportCompr : public QWidget {
public:
    explicit TFoErrosImportCompr(QWidget* Dono = nullptr);

    int Quantidade = 0;
    int Contador = 0;
    quint8 Conecta = 0;
    std::unique_ptr<TLogErros> LogErros;
    std::unique_ptr<TRegistroComprovante> Registro;
    TRelatorio QRErrosImportCompr;

    TBanda& QRBand1;
    TBanda& QRBDetalhe;
    TBanda& ChildBand1;
    TBanda& ChildBand2;
    TBanda& QRBand2;
    TBanda& QRBand3;
    TMemo& QRNomeArq;
    TMemo& QRMDescrErro;
    TMemo* Campos[12];
    TMemo& vlrInfComplementares;

    void QRErrosImportComprBeforePrint();
    bool QRErrosImportComprNeedData();
};

extern TFoErrosImportCompr* FoErrosImportCompr;

// The page header's picture of the import error reports: a page with a red mark, lines refused.
QImage FiguraErrosImportacao();

// The page header's file line of the import error reports, 46 units down: "Arquivo: " and beside it
// the file's path, which wraps at its folders onto further lines when it is long (the user must
// find that file), the rule under it and the header's height moving down with it.
TMemo& AdicionaArquivoCabecalho(TBanda& Cabecalho, qreal Largura);

// Previews the error pair Nome of an income-statement import (Quantidade lines), then deletes it.
void ImprimeErrosComprovantes(const QString& Nome, int Quantidade);
