#pragma once

#include "ArquivoTexto.h"
#include "Relatorio.h"

#include <QString>
#include <QStringView>
#include <QWidget>

// The lines of a declaration file that the import refused or warned about, each with its message
// and its fields as its record type lays them out, read from the import's error pair (which stays).
class TFoRelatoErrosImp : public QWidget {
public:
    // Leiaute2006: the declaration the file went into has the 2006 layout; AnoArquivo: the calendar
    // year whose layout the file was read in (empty when unknown).
    TFoRelatoErrosImp(bool Leiaute2006, const QString& AnoArquivo, QWidget* Dono = nullptr);

    const bool Leiaute2006;
    const QString AnoArquivo;
    int Quantidade = 0;
    int Contador = 0;
    quint8 Conecta = 0;
    bool Grade = true;
    TArquivoTexto ArquivoMensagens;
    TArquivoTexto ArquivoLinhas;
    QString NomeMensagens;
    QString NomeLinhas;
    TRelatorio QRRelatoErrosImp;

    TBanda& QRBand1;
    TBanda& QRBDetalhe;
    TBanda& ChildBand1;
    TBanda& ChildBand2; // the value grid, printed while it is shown
    TBanda& QRBand2;
    TBanda& QRBand3;
    TRotulo& QRLabel96;
    TMemo& QRNomeArq;
    TMemo& QRMDescrErro;
    TMemo& QRMemo1;
    TRotulo& QRLVersao;
    TRotulo& QRLCaptRegNo;
    TRotulo& QRLDescrRegNo;
    TRotulo& QRLCaptTipoReg;
    TRotulo& QRLDescrTipoReg;
    TRotulo& QRLCaptDeclar;
    TRotulo& QRLDescrDeclar;
    TRotulo& QRLCaptCodigo;
    TRotulo& QRLDescrCodigo;
    TRotulo& QRLCaptTipoBenef;
    TRotulo& QRLDescrTipoBenef;
    TRotulo& QRLCaptNiBenef;
    TRotulo& QRLDescrNiBenef;
    TRotulo& QRLCaptNomeBenef;
    TRotulo& QRLDescrNomeBenef;
    // The value grid: the row titles, the column titles and the cells, row by row (month 13 last).
    // The grid prints in two blocks of months, each with its own row titles.
    TRotulo* TitulosLinhas[2][3];
    TRotulo* TitulosColunas[13];
    TRotulo* Celulas[3][13];

    void QRRelatoErrosImpBeforePrint();
    bool QRRelatoErrosImpNeedData();

    // Whether the lines of court annexes are in the layout that names the annex by its process.
    bool LeiauteProcesso() const;
    void VisualizacaoValores(bool Mostra);
    void MontaTipo1(QStringView Linha);
    void MontaTipo2(QStringView Linha);
    void MontaTipo4(QStringView Linha);
    void MontaTipo5(QStringView Linha);
    void MontaTipo7(QStringView Linha);
    void MontaTipo8(QStringView Linha);
    // The totals of a group: of a court annex (9), and of the declarant (3) or a fund (6).
    void MontaTipo9(QStringView Linha);
    // The source, the code, the beneficiary and the values of a beneficiary line of that type.
    void MontaValores(QStringView Linha, QChar Tipo);

private:
    bool AbrePar();
    void MontaGrade(QStringView Linha, int Coluna);
    void MontaTotais(QStringView Linha, QChar Tipo, const QString& CaptDeclar);
};

extern TFoRelatoErrosImp* FoRelatoErrosImp;

// Previews the error pair Nome of a declaration import (Quantidade lines, for the progress). Origem
// names who asks ("I" for an import); Leiaute2006 is the declaration's flag and AnoArquivo the
// calendar year whose layout the import read the file in.
void ImprimeErrosImportacao(int Quantidade, const QString& Nome, const QString& Origem, bool Leiaute2006,
                            const QString& AnoArquivo);
