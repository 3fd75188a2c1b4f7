#pragma once

#include "FontesRelato.h"
#include "Relatorio.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class TColecaoVelt;
class TVelt;

// A grid of the twelve months, their total and the thirteenth salary, under a row of column titles:
// the month names down the first column, one column per row of values.
class TGradeMeses {
public:
    // Rows: the months, then "Total" and "13º".
    static constexpr int LinhaTotal = 12;
    static constexpr int LinhaDecimoTerceiro = 13;
    static constexpr int Linhas = 14;
    static constexpr qreal AlturaTitulos = 18;
    static constexpr qreal AlturaLinha = 16;

    TGradeMeses(TBanda& Banda, qreal Topo, qreal Largura, const std::vector<QString>& Titulos);

    // The grid's top inside its band, set from the design value each time.
    void DefineTopo(qreal Topo);
    // The value columns that show spread over the width after the month names.
    void DistribuiColunas(const std::vector<std::size_t>& Visiveis);
    void MostraColuna(std::size_t Coluna, bool Visivel);
    void MostraDecimoTerceiro(bool Visivel);
    // Months 1 to 13 of a row and the total of months 1 to 12.
    void Preenche(std::size_t Coluna, const TValoresMensais& Valores);
    // The height the grid takes with or without its thirteenth row.
    static qreal Altura(bool DecimoTerceiro);

    TRotulo& Titulo(std::size_t Coluna) { return *FTitulos.at(Coluna); }
    TRotulo& Valor(std::size_t Coluna, int Linha) { return *FValores.at(Coluna).at(std::size_t(Linha)); }

private:
    // Whether the element shows, from the column's switch and the thirteenth row's.
    void AtualizaVisibilidade();

    qreal FLargura;
    qreal FTopo;
    bool FDecimoTerceiro = true;
    std::vector<bool> FColunaVisivel;
    // The switch of MostraColuna, kept over the next spread of the columns.
    std::vector<bool> FColunaMostrada;
    std::vector<TRotulo*> FTitulos;
    std::vector<std::array<TRotulo*, Linhas>> FValores;
    std::array<TRotulo*, Linhas> FMeses{};
    TRotulo* FTituloMes = nullptr;
    TForma* FMoldura = nullptr;
    TForma* FLinhaTitulos = nullptr;
    TForma* FLinhaTotal = nullptr;
};

// The annex line of the full listing's page header and its footer label, fixed as the annex starts.
struct TLinhaAnexoDeclaracao {
    QString Titulo;
    QString TituloNi;
    QString TituloNome;
    QString Ni;
    QString Nome;
    QString Rodape;
    // The items of the annex carry their own process line.
    bool LinhaProcesso = false;
};
TLinhaAnexoDeclaracao LinhaAnexoDeclaracao(const TAnexoFC& Anexo, const TVelt& Velt);

// The full listing of a declaration: the declarant and those responsible once, then every item of
// the declaration and of each annex (each annex from a page of its own) with its months, its
// compensations and its values of suspended enforceability. The preview prepares it in batches of
// about LimitePaginas pages, their page numbers following on.
class TFoRelatoDeclaracao : public QWidget {
public:
    explicit TFoRelatoDeclaracao(QWidget* Dono = nullptr);

    // The value columns of the detail's grid and of the suspended block's.
    enum TColunaDetalhe : std::size_t {
        ColRendimento,
        ColDeducao,
        ColImposto,
        ColCompAno,
        ColCompAnteriores
    };
    enum TColunaSuspensa : std::size_t { SusRendimento, SusDeducao, SusImposto, SusDeposito };

    TRelatorio QRRelatoDeclaracao;
    TBanda& QRBCabecPagina;
    TBanda& QRBand3;
    TBanda& QRBDetalhe;
    TBanda& QRCBSubJudice;
    TBanda& QRBand4;
    // Fills the rest of the page, so that an annex starts on a new one even right below the title.
    TSubDetalhe& QRBSalto;

    TRotulo &QRLTitulo, &QRLTituloNi, &QRLNi, &QRLTituloNome, &QRLNome, &QRLabel69, &QRLAno, &QRLDataEvento;
    TForma& QRSFcAdv;
    TRotulo &QRLFcAdv, &QRLTituloCnpjFundo, &QRLTituloNomeFundo, &QRLCnpjFundo, &QRLNomeFundo;

    TRotulo &QRLTituloNiDeclarante, &QRLNiDeclarante, &QRLTituloNomeDeclarante, &QRLNomeDeclarante;
    TRotulo &QRLCpfResp, &QRLNomeResp, &QRLDDDResp, &QRLFoneResp, &QRLFaxResp, &QRLRamalResp, &QRLEmailResp;
    TRotulo &QRLRespCnpj, &QRLTituloCpfRespCnpj, &QRLCpfRespCnpj;

    TRotulo &QRLCodigo, &QRLTituloNiBenef, &QRLNiBenef, &QRLTituloNomeBenef, &QRLNomeBenef;
    std::vector<TRotulo*> LinhaProcesso;
    TRotulo &QRLProcesso, &QRLVara, &QRLTituloCidade, &QRLCidade;
    TGradeMeses GradeDetalhe;
    TGradeMeses GradeSubJudice;

    TRotulo &QRLDeclarante, &QRLFundoFooter, &QRLVersao;
    TNumeroPagina& QRSysData1;

    // Pages of a batch in the preview.
    static inline int LimitePaginas = 500;

    TExecucaoDeclaracao Execucao;
    quint8 Conecta = 0;
    bool Visualizar = false;
    bool PrimeiroConjunto = true;
    int DeslocamentoPaginas = 0;
    bool NenhumItemMostrado = true;
    bool CabecalhoAnexo = false;
    bool ImprimeDetalhe = true;
    quint8 TipoJustica = 0;

    void QRRelatoDeclaracaoBeforePrint();
    bool QRRelatoDeclaracaoNeedData();
    // The batch is full with the line about to print: the preview offers the next one.
    bool FimDoConjunto();
    void QRBCabecPaginaBeforePrint();
    void QRBand3BeforePrint();
    void SetaValoresVeltItem(TVeltItem& Item);
    void SetaValoresSubJudice(TVeltItem& Item);
    // The value columns at their places with or without the compensation columns.
    void PosicionaValores(bool ComCompensacao);
    void ProximoConjuntoDeclaracao();

private:
    // Fills the lines of the item; false, leaving the item for the next batch, when the batch is full.
    bool ImprimeItem(TVeltItem& Item);
    void IniciaAnexo(TAnexoFC& Anexo);
    void MostraLinhaAnexo(bool Mostra);
    bool DecimoTerceiroVisivel(const TVeltItem& Item) const;

    std::optional<TLinhaAnexoDeclaracao> FLinhaAnexo;
    // The items being printed carry the process line.
    bool FComProcesso = false;
    // Something besides the page header printed on the current page.
    bool FPaginaComConteudo = false;
    bool FSaltoPendente = false;
};

extern TFoRelatoDeclaracao* FoRelatoDeclaracao;

// Prints or previews the full listing of the declaration; a second request meanwhile does nothing.
void ImprimeDeclaracao(TVelt& Velt, TColecaoVelt& ColecaoVelt, bool Visualizar);
