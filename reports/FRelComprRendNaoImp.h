#pragma once

#include "ArquivoTexto.h"
#include "Relatorio.h"

#include <QString>
#include <QWidget>

// The list of beneficiaries whose income statements could not be issued, read from ImprComp.err
// ("identifier;name" a line), with what the user must do about them.
class TFrRelCompRendNaoImp : public QWidget {
public:
    explicit TFrRelCompRendNaoImp(QWidget* Dono = nullptr);

    QString NiDeclarante;
    int Quantidade = 0; // lines written to the file
    int Listados = 0;
    quint8 Conecta = 0; // the preview is attached at the report's start
    TArquivoTexto Arquivo;
    TRelatorio QuickRep1;

    TBanda& Cabecalho;
    TBanda& Detalhe;
    TBanda& Sumario;
    TBanda& Rodape;
    TRotulo& QrlDeclarante;
    TRotulo& QrdbNi;
    TRotulo& QrdbNome;
    TRotulo& QrlVersao;

    void QuickRep1BeforePrint();
    bool QuickRep1NeedData();
};
