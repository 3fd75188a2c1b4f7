#pragma once

#include "FontesRelato.h"
#include "Relatorio.h"

#include <QWidget>

#include <array>
#include <optional>

class TColecaoVelt;
class TVelt;

// The list of beneficiaries: one line per item of the declaration and then of each annex it keeps,
// each annex from a page of its own, ordered by beneficiary, with the annual values.
class TFoRelatoListaBenef : public QWidget {
public:
    explicit TFoRelatoListaBenef(QWidget* Dono = nullptr);

    TRelatorio QRRelatoListaBenef;
    TBanda& QRBCabecPagina;
    TBanda& QRBDetalhe;
    TBanda& QRBand1;
    TBanda& QRBand4;
    TMolduraListagem Moldura;
    TRotulo &QRLNomeBenef, &QRLNiBenef, &QRLCodigo, &QRLRendimento, &QRLDeducao, &QRLImposto;
    TBlocoJudicial BlocoJudicial;
    // The process line of a court annex's item.
    std::vector<TRotulo*> LinhaProcesso;
    TRotulo &QRLProcesso, &QRLVara, &QRLTituloCidade, &QRLCidade;
    TRotulo& QRLTotBenef;

    TExecucaoDeclaracao Execucao;
    quint8 Conecta = 0;
    bool ImprimeLinha = true;
    bool AnexoJudicialAtual = false;
    bool LinhaMarcada = false; // the line about to print carries "**"

    void QRRelatoListaBenefBeforePrint();
    bool QRRelatoListaBenefNeedData();
    void QRBCabecPaginaBeforePrint();
    void QRBDetalheBeforePrint(bool& Imprime);
    void SetaValoresVeltItem(TVeltItem& Item, bool Judicial);
    void SetaValoresSubJudice(TVeltItem& Item);

private:
    bool ProximaLinha();
    void MostraLinhaProcesso(bool Mostra, qreal Topo);
};

extern TFoRelatoListaBenef* FoRelatoListaBenef;

// Prints or previews the list of the declaration; a second request meanwhile does nothing.
void ImprimeListaBeneficiarios(TVelt& Velt, TColecaoVelt& ColecaoVelt, bool Visualizar);
