#pragma once

#include "FontesRelato.h"
#include "Relatorio.h"

#include <QWidget>

#include <array>

class TColecaoVelt;
class TVelt;

// The monthly totals by code: for the declaration and then for each annex (each from a page of its
// own), one group per withholding code with the sums of its items month by month, January to
// December and the thirteenth salary, and the code's total.
class TFoRelatoTotalMensalCodigo : public QWidget {
public:
    explicit TFoRelatoTotalMensalCodigo(QWidget* Dono = nullptr);

    TRelatorio QRRelatoTotalMensalCodigo;
    TBanda& QRBCabecPagina;
    TBanda& QRBand3;
    TSubDetalhe& QRSubDetail1;
    TBanda& ChildBand1;
    TBanda& QRBFooterSubDetalhe;
    TBanda& QRBand4;
    // At the top of a page that a code group goes on to: the group's code line again.
    TBanda& QRBContinuacao;
    TMolduraListagem Moldura;
    TRotulo &QRLCodigo, &QRLDescricao;
    TRotulo &QRLCodigoContinuacao, &QRLDescricaoContinuacao;
    TRotulo &QRLMes, &QRLRendimento, &QRLDeducao, &QRLImposto;
    TBlocoJudicial BlocoJudicial;
    TMemo& QRLTotalCodigo;
    TForma& QRSTotal;
    TRotulo &QRLTotRendimento, &QRLTotDeducao, &QRLTotImposto;
    TBlocoJudicial TotaisJudiciais;

    // The rows summed month by month: income, deductions, tax, the compensation of the calendar
    // year and of previous years, suspended income, deductions and tax, judicial deposit.
    enum TLinha : std::size_t {
        Rendimento,
        Deducao,
        Imposto,
        CompAno,
        CompAnteriores,
        Suspenso,
        DeducaoSuspensa,
        ImpostoSuspenso,
        Deposito,
        QtdeLinhas
    };
    using TAcumuladores = std::array<std::array<qint64, 13>, QtdeLinhas>;

    TExecucaoDeclaracao Execucao;
    quint8 Conecta = 0;
    bool ImprimeRegistro = true;
    bool ItensDeclaracaoLidos = false;
    int Mes = 0; // index of the month line, 0 to 13
    // The current group's code line printed and its total not yet.
    bool GrupoAberto = false;
    QString CodigoAtual;
    TAcumuladores Acumuladores{};

    void QRRelatoTotalMensalCodigoBeforePrint();
    bool QRRelatoTotalMensalCodigoNeedData();
    void QRBCabecPaginaBeforePrint();
    void QRBand3BeforePrint(bool& Imprime);
    bool QRSubDetail1NeedData();
    void QRSubDetail1BeforePrint(bool& Imprime);
    void QRSubDetail1AfterPrint();
    void QRBFooterSubDetalheBeforePrint(bool& Imprime);
    void HabilitaTotaisJudiciais(bool Habilita);

private:
    // Sums the items of the source that follow under the current item's code.
    void LeGrupo(TVeltItem& Item, bool Declaracao);
    TValoresJudiciais JudiciaisDoMes(std::size_t Indice) const;
};

extern TFoRelatoTotalMensalCodigo* FoRelatoTotalMensalCodigo;

// Prints or previews the monthly totals by code; a second request meanwhile does nothing.
void ImprimeTotalMensalPorCodigo(TVelt& Velt, TColecaoVelt& ColecaoVelt, bool Visualizar);
