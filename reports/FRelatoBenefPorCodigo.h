#pragma once

#include "FontesRelato.h"
#include "Relatorio.h"

#include <QWidget>

#include <array>

class TColecaoVelt;
class TVelt;

// The totals by withholding code: under each code of the declaration and then of each annex (each
// from a page of its own), one line per beneficiary (analytic) or none (synthetic), and the code's
// totals.
class TFoRelatoBenefPorCodigo : public QWidget {
public:
    explicit TFoRelatoBenefPorCodigo(QWidget* Dono = nullptr);

    TRelatorio QRRelatoBenefPorCodigo;
    TBanda& QRBCabecPagina;
    TBanda& QRBand1;
    TSubDetalhe& QRBSubDetalhe;
    TBanda& GroupHeaderBand1;
    TBanda& QRBGroupFooter;
    TBanda& QRBand4;
    TMolduraListagem Moldura;
    TRotulo &QRLTituloBeneficiario, &QRLTituloNi;
    TRotulo &QRLNomeBenef, &QRLNiBenef, &QRLRendimento, &QRLDeducao, &QRLImposto;
    TBlocoJudicial BlocoJudicial;
    TRotulo &QRLCodigo, &QRLAsteriscosCodigo, &QRLDescricao;
    TRotulo &QRLQtde, &QRLTotRendimento, &QRLTotDeducao, &QRLTotImposto;
    TForma& QRSLinhaTotal;
    TBlocoJudicial TotaisJudiciais;

    TExecucaoDeclaracao Execucao;
    quint8 Conecta = 0;
    bool Analitico = true;
    QString CodigoAtual;
    bool ImprimeLinha = true;
    bool RodapeDevido = false; // the group's last line printed
    bool CodigoMarcado = false;
    // The group accumulators: the count, income, deductions, tax and the six court sums.
    int Quantidade = 0;
    std::array<qint64, 3> Somas{};
    TValoresJudiciais SomasJudiciais{};

    void QRRelatoBenefPorCodigoBeforePrint();
    bool QRRelatoBenefPorCodigoNeedData();
    bool QRBSubDetalheNeedData();
    void QRBCabecPaginaBeforePrint();
    void QRBSubDetalheBeforePrint(bool& Imprime);
    void GroupHeaderBand1BeforePrint(bool& Imprime);
    void QRBGroupFooterBeforePrint(bool& Imprime);
    void SetaValoresVeltItem(TVeltItem& Item);
    void AtualizaTotais();
    void HabilitacaoDetalhe(bool Analitico);

private:
    // The item the next line comes from: of the declaration, else of the current annex.
    TVeltItem* ItemAtual();
    void Avanca();
    void ZeraAcumuladores();
    bool EmDeclaracao = true;
    int LinhasNoGrupo = 0;
};

extern TFoRelatoBenefPorCodigo* FoRelatoBenefPorCodigo;

// Prints or previews the totals by code, analytic or synthetic; a second request meanwhile does
// nothing.
void ImprimeTotaisPorCodigo(TVelt& Velt, TColecaoVelt& ColecaoVelt, bool Visualizar, bool Analitico);
