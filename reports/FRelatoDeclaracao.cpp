/*
 * Prints a complete declaration: a title with the declarant and those responsible, then for each
 * item a grid of monthly values and, where values are suspended, a second grid in a child band.
 * Items come first from the declaration and then from the annexes, whose heading joins the page
 * header from their first page on. QRRelatoDeclaracaoNeedData drives this as a state machine,
 * returning records that print nothing where a step has no line. A preview is produced in batches
 * of pages; the walk's position, CabecalhoAnexo and FLinhaAnexo survive between batches, and
 * PrimeiroConjunto tells a fresh start from a continuation.
 */
#include "FRelatoDeclaracao.h"

#include "ExecucaoRelatorio.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "Preview.h"
#include "Util.h"
#include "Velt.h"

TFoRelatoDeclaracao* FoRelatoDeclaracao = nullptr;

namespace {

constexpr qreal Largura = 697;
constexpr qreal AlturaCabecalho = 94;
constexpr qreal AlturaCabecalhoAnexo = 148;
constexpr qreal TopoGrade = 36;
// The process line takes a row of its own above the grid.
constexpr qreal AlturaLinhaProcesso = 18;
constexpr qreal EspacoDetalhe = 18;
constexpr qreal TopoGradeSuspensa = 24;
constexpr qreal EspacoSuspensa = 21;
// Left part of the grid kept for the month names; the value columns share the remaining 697 - 56 =
// 641.
constexpr qreal XColunasValores = 56;

// The total of months 1 to 12, the thirteenth salary apart.
qint64 TotalMeses(const TValoresMensais& Linha) {
    qint64 Soma = 0;
    for (int m = 1; m <= 12; ++m)
        Soma = SomaArredondada(15, 2, Soma, Linha[std::size_t(m - 1)].GetValor());
    return Soma;
}

bool TemSuspensos(const TVeltItem& Item) {
    // A deposit alone is a value of suspended enforceability too: its block must show it.
    return !Item.SubJudice.EstaZerado() || !Item.SubJudice.EstaoZeradosDepositos();
}

} // namespace

// ---------------------------------------------------------------------------------------------- grid

TGradeMeses::TGradeMeses(TBanda& Banda, qreal Topo, qreal Largura, const std::vector<QString>& Titulos)
    : FLargura(Largura), FTopo(Topo), FColunaVisivel(Titulos.size(), true),
      FColunaMostrada(Titulos.size(), true) {
    // Elements are created without a position. DistribuiColunas then gives the columns their X and
    // width, and DefineTopo gives rows and frame their Y. Both can be called again later, each
    // leaving the other's coordinate of the values as it is.
    FMoldura = &Banda.Adiciona<TForma>({});
    FLinhaTitulos = &Banda.Adiciona<TForma>({});
    FLinhaTitulos->Tipo = TForma::LinhaHorizontal;
    FLinhaTotal = &Banda.Adiciona<TForma>({});
    FLinhaTotal->Tipo = TForma::LinhaHorizontal;
    FTituloMes = &Rotulo(Banda, {}, QStringLiteral("Mês"), 7, true);
    for (int l = 0; l < Linhas; ++l) {
        const QString Nome =
            l == LinhaTotal ? QStringLiteral("Total")
                            : MesesAbreviados[std::size_t(l == LinhaDecimoTerceiro ? 13 : l + 1)].toString();
        FMeses[std::size_t(l)] = &Rotulo(Banda, {}, Nome, 8, l >= LinhaTotal);
    }
    for (const QString& t : Titulos) {
        FTitulos.push_back(&Rotulo(Banda, {}, t, 7, true, Qt::AlignRight));
        std::array<TRotulo*, Linhas> Coluna{};
        for (int l = 0; l < Linhas; ++l)
            Coluna[std::size_t(l)] = &Rotulo(Banda, {}, {}, 8, l == LinhaTotal, Qt::AlignRight);
        FValores.push_back(Coluna);
    }
    std::vector<std::size_t> Todas;
    for (std::size_t c = 0; c < Titulos.size(); ++c)
        Todas.push_back(c);
    DistribuiColunas(Todas);
    DefineTopo(Topo);
}

// The row of the thirteenth salary is the last one, so hiding it just takes one AlturaLinha off
// the bottom and nothing above has to move.
qreal TGradeMeses::Altura(bool DecimoTerceiro) {
    return AlturaTitulos + AlturaLinha * (DecimoTerceiro ? Linhas : Linhas - 1);
}

// Moves the whole grid vertically. Positions are computed from Topo and the constants, not from
// the present position, so repeated calls do not add up. X and width of values and column titles
// stay as DistribuiColunas left them.
void TGradeMeses::DefineTopo(qreal Topo) {
    FTopo = Topo;
    FTituloMes->Geometria = {4, Topo + 3, XColunasValores - 8, 14};
    FLinhaTitulos->Geometria = {0, Topo + AlturaTitulos - 1, FLargura, 2};
    // The rule is 2 high and starts 1 above the row, so it is centred on the upper border of the
    // total.
    FLinhaTotal->Geometria = {0, Topo + AlturaTitulos + LinhaTotal * AlturaLinha - 1, FLargura, 2};
    FMoldura->Geometria = {0, Topo, FLargura, Altura(FDecimoTerceiro)};
    for (int l = 0; l < Linhas; ++l) {
        const qreal y = Topo + AlturaTitulos + l * AlturaLinha + 1;
        FMeses[std::size_t(l)]->Geometria = {4, y, XColunasValores - 8, 14};
        for (auto& Coluna : FValores) {
            QRectF& g = Coluna[std::size_t(l)]->Geometria;
            g = {g.left(), y, g.width(), 14};
        }
    }
    for (TRotulo* t : FTitulos) {
        QRectF& g = t->Geometria;
        g = {g.left(), Topo + 3, g.width(), 14};
    }
}

// Spreads the chosen columns, in the given order, over the width right of the month names. In a
// grid 697 wide, three columns get 641 / 3 = 213.67 each and begin at 56, 269.67 and 483.33; five
// get 128.2 each. Columns not listed are hidden and keep their old X and width.
void TGradeMeses::DistribuiColunas(const std::vector<std::size_t>& Visiveis) {
    std::fill(FColunaVisivel.begin(), FColunaVisivel.end(), false);
    // The divisor is at least 1, so an empty list doesn't divide by zero.
    const qreal Coluna = (FLargura - XColunasValores) / qreal(std::max<std::size_t>(Visiveis.size(), 1));
    for (std::size_t k = 0; k < Visiveis.size(); ++k) {
        const std::size_t c = Visiveis[k];
        // The at call checks the index and throws if it is out of range, before the unchecked
        // accesses that use c below.
        FColunaVisivel.at(c) = true;
        const qreal x = XColunasValores + qreal(k) * Coluna;
        FTitulos[c]->Geometria = {x, FTopo + 3, Coluna - 6, 14};
        for (int l = 0; l < Linhas; ++l) {
            QRectF& g = FValores[c][std::size_t(l)]->Geometria;
            g = {x, g.top(), Coluna - 6, 14};
        }
    }
    AtualizaVisibilidade();
}

// Hides a column without giving its space to the others. The flag is kept apart from
// FColunaVisivel, so it outlasts a new call of DistribuiColunas and has to be set again whenever
// the item changes.
void TGradeMeses::MostraColuna(std::size_t Coluna, bool Visivel) {
    FColunaMostrada.at(Coluna) = Visivel;
    AtualizaVisibilidade();
}

void TGradeMeses::MostraDecimoTerceiro(bool Visivel) {
    FDecimoTerceiro = Visivel;
    FMoldura->Geometria.setHeight(Altura(Visivel));
    FMeses[LinhaDecimoTerceiro]->Visivel = Visivel;
    AtualizaVisibilidade();
}

// Combines three switches: the column is in the layout, it has not been hidden, and, for the
// thirteenth row, that row is on. The methods that change a switch end here, so they can be called
// in any order.
void TGradeMeses::AtualizaVisibilidade() {
    for (std::size_t c = 0; c < FTitulos.size(); ++c) {
        // A hidden column keeps its place but prints no title over empty cells.
        const bool Mostra = FColunaVisivel[c] && FColunaMostrada[c];
        FTitulos[c]->Visivel = Mostra;
        for (int l = 0; l < Linhas; ++l)
            FValores[c][std::size_t(l)]->Visivel = Mostra && (l != LinhaDecimoTerceiro || FDecimoTerceiro);
    }
}

// Writes texts only, for hidden cells too; visibility is decided elsewhere. The total is computed
// from the months and excludes the thirteenth salary even when its row shows, so it can differ
// from the sum of what the column prints.
void TGradeMeses::Preenche(std::size_t Coluna, const TValoresMensais& Valores) {
    auto& Rotulos = FValores.at(Coluna);
    for (int m = 1; m <= 12; ++m)
        Rotulos[std::size_t(m - 1)]->Texto = TextoValor(Valores[std::size_t(m - 1)].GetValor());
    Rotulos[LinhaDecimoTerceiro]->Texto = TextoValor(Valores[std::size_t(MesDecimoTerceiro - 1)].GetValor());
    Rotulos[LinhaTotal]->Texto = TextoValor(TotalMeses(Valores));
}

// ---------------------------------------------------------------------------------------------- annex line

TLinhaAnexoDeclaracao LinhaAnexoDeclaracao(const TAnexoFC& Anexo, const TVelt& Velt) {
    // Chooses headings and values for one of three kinds: a fund or club; a court annex in the
    // 2006 layout, identified by the process; and a court annex in other layouts, identified by
    // the lawyer or office. Ni and Nome are filled first from the annex's declarant, and the cases
    // replace only what differs.
    TLinhaAnexoDeclaracao l;
    const TContribuinte& Declarante = *Anexo.GetDeclarante();
    l.Ni = Declarante.GetNiFormatado();
    l.Nome = Declarante.Nome.GetTexto();
    if (Anexo.GetTipoAnexo() != AnexoJudicial) {
        l.Titulo = QStringLiteral("Fundo ou Clube de Investimentos");
        l.TituloNi = QStringLiteral("CNPJ");
        l.TituloNome = QStringLiteral("Nome Empresarial");
        l.Rodape = QStringLiteral("Fundo ou Clube: ") + l.Ni;
    } else if (Velt.GetLeiaute2006()) {
        l.Titulo = QStringLiteral("Dados do Processo");
        l.TituloNi = QStringLiteral("Número");
        l.TituloNome = QStringLiteral("Advogado/Escritório de Advocacia");
        const QString NiAdvogado = Anexo.Advogado.GetNiFormatado();
        const QString NomeAdvogado = Anexo.Advogado.Nome.GetTexto();
        l.Nome = NiAdvogado.isEmpty() && NomeAdvogado.isEmpty() ? QStringLiteral("Não Informado")
                                                                : NiAdvogado + u' ' + NomeAdvogado;
        l.Rodape = QStringLiteral("Processo: ") + l.Ni;
    } else {
        l.Titulo = QStringLiteral("Advogado/Escritório de Advocacia");
        const bool Pessoa = EhPessoa(Declarante);
        l.TituloNi = Pessoa ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
        l.TituloNome = Pessoa ? QStringLiteral("Nome") : QStringLiteral("Nome Empresarial");
        l.Rodape = QStringLiteral("Adv/Esc de Advocacia: ") + l.Ni;
        // The layout of 2005 keeps the process on each item.
        l.LinhaProcesso = NumeroAno(Velt.GetAnoRetencao()) == 2005;
    }
    return l;
}

// ---------------------------------------------------------------------------------------------- form

TFoRelatoDeclaracao::TFoRelatoDeclaracao(QWidget* Dono)
    : QWidget(Dono), QRBCabecPagina(QRRelatoDeclaracao.Banda(TTipoBanda::CabecalhoPagina, AlturaCabecalho)),
      QRBand3(QRRelatoDeclaracao.Banda(TTipoBanda::Titulo, 189)),
      QRBDetalhe(QRRelatoDeclaracao.Banda(TTipoBanda::Detalhe, 296)), QRCBSubJudice(QRBDetalhe.Filha(287)),
      QRBand4(QRRelatoDeclaracao.Banda(TTipoBanda::RodapePagina, 26)),
      QRBSalto(QRRelatoDeclaracao.AdicionaSubDetalhe(0)),
      QRLTitulo(
          Rotulo(QRBCabecPagina, {64, 0, Largura - 64, 20}, QStringLiteral("Declaração Completa"), 12, true)),
      QRLTituloNi(Rotulo(QRBCabecPagina, {64, 24, 140, 12}, {}, 7, true)),
      QRLNi(Rotulo(QRBCabecPagina, {64, 36, 140, 16}, {}, 9)),
      QRLTituloNome(Rotulo(QRBCabecPagina, {210, 24, Largura - 210, 12}, {}, 7, true)),
      QRLNome(Rotulo(QRBCabecPagina, {210, 36, Largura - 210, 16}, {}, 9)),
      QRLabel69(Rotulo(QRBCabecPagina, {64, 56, 130, 14})),
      QRLAno(Rotulo(QRBCabecPagina, {200, 56, 330, 14})),
      QRLDataEvento(Rotulo(QRBCabecPagina, {530, 56, Largura - 530, 14})),
      QRSFcAdv(QRBCabecPagina.Adiciona<TForma>({0, 86, Largura, 56})),
      QRLFcAdv(Rotulo(QRBCabecPagina, {6, 89, Largura - 12, 14}, {}, 9, true)),
      QRLTituloCnpjFundo(Rotulo(QRBCabecPagina, {6, 106, 200, 12}, {}, 7, true)),
      QRLTituloNomeFundo(Rotulo(QRBCabecPagina, {220, 106, Largura - 226, 12}, {}, 7, true)),
      QRLCnpjFundo(Rotulo(QRBCabecPagina, {6, 120, 210, 16}, {}, 9)),
      QRLNomeFundo(Rotulo(QRBCabecPagina, {220, 120, Largura - 226, 16}, {}, 9)),
      QRLTituloNiDeclarante(Rotulo(QRBand3, {6, 26, 180, 12}, {}, 7, true)),
      QRLNiDeclarante(Rotulo(QRBand3, {6, 39, 180, 16}, {}, 9)),
      QRLTituloNomeDeclarante(Rotulo(QRBand3, {200, 26, Largura - 206, 12}, {}, 7, true)),
      QRLNomeDeclarante(Rotulo(QRBand3, {200, 39, Largura - 206, 16}, {}, 9)),
      QRLCpfResp(Rotulo(QRBand3, {6, 99, 130, 16}, {}, 9)),
      QRLNomeResp(Rotulo(QRBand3, {140, 99, Largura - 146, 16}, {}, 9)),
      QRLDDDResp(Rotulo(QRBand3, {6, 129, 40, 16}, {}, 9)),
      QRLFoneResp(Rotulo(QRBand3, {50, 129, 100, 16}, {}, 9)),
      QRLFaxResp(Rotulo(QRBand3, {155, 129, 100, 16}, {}, 9)),
      QRLRamalResp(Rotulo(QRBand3, {260, 129, 60, 16}, {}, 9)),
      QRLEmailResp(Rotulo(QRBand3, {325, 129, Largura - 331, 16}, {}, 9)),
      QRLRespCnpj(Rotulo(QRBand3, {0, 160, 190, 16}, QStringLiteral("Responsável perante o CNPJ"), 9, true)),
      QRLTituloCpfRespCnpj(Rotulo(QRBand3, {200, 161, 30, 14}, QStringLiteral("CPF"), 7, true)),
      QRLCpfRespCnpj(Rotulo(QRBand3, {232, 160, 150, 16}, {}, 9)),
      QRLCodigo(Rotulo(QRBDetalhe, {0, 15, 50, 16}, {}, 9, true)),
      QRLTituloNiBenef(Rotulo(QRBDetalhe, {56, 2, 130, 12}, {}, 7, true)),
      QRLNiBenef(Rotulo(QRBDetalhe, {56, 15, 130, 16}, {}, 9)),
      QRLTituloNomeBenef(Rotulo(QRBDetalhe, {192, 2, Largura - 192, 12}, {}, 7, true)),
      QRLNomeBenef(Rotulo(QRBDetalhe, {192, 15, Largura - 192, 16}, {}, 9)),
      QRLProcesso(Rotulo(QRBDetalhe, {112, TopoGrade, 190, 14})),
      QRLVara(Rotulo(QRBDetalhe, {340, TopoGrade, 110, 14})),
      QRLTituloCidade(
          Rotulo(QRBDetalhe, {455, TopoGrade, 95, 14}, QStringLiteral("Cidade/Comarca:"), 8, true)),
      QRLCidade(Rotulo(QRBDetalhe, {552, TopoGrade, Largura - 552, 14})),
      GradeDetalhe(QRBDetalhe, TopoGrade, Largura,
                   {QStringLiteral("Rendimentos"), QStringLiteral("Deduções"),
                    QStringLiteral("Imposto Retido"), QStringLiteral("Comp. Ano Calendário"),
                    QStringLiteral("Comp. Anos Anteriores")}),
      GradeSubJudice(QRCBSubJudice, TopoGradeSuspensa, Largura,
                     {QStringLiteral("Rendimentos"), QStringLiteral("Deduções"),
                      QStringLiteral("Imposto Retido"), QStringLiteral("Depósito Judicial")}),
      QRLDeclarante(Rotulo(QRBand4, {0, 6, 200, 14}, {}, 7)),
      QRLFundoFooter(Rotulo(QRBand4, {200, 6, 240, 14}, {}, 7)),
      QRLVersao(Rotulo(QRBand4, {440, 6, 60, 14}, VersaoPrograma.toString(), 7)),
      QRSysData1(QRBand4.Adiciona<TNumeroPagina>({620, 6, Largura - 620, 14})) {
    IniciaFormRelatorio(*this, QStringLiteral("FoRelatoDeclaracao"), QRRelatoDeclaracao,
                        QStringLiteral("QRRelatoDeclaracao"), QPageLayout::Portrait, 12.7);
    QRRelatoDeclaracao.MargensMm.setTop(7.62);
    QRRelatoDeclaracao.Titulo = QStringLiteral("Declaração Completa");
    QRRelatoDeclaracao.PrimeiroCabecalho = true;
    QRRelatoDeclaracao.UltimoRodape = true;

    QRBCabecPagina.Adiciona<TImagemRelatorio>({0, 0, 56, 56}).Figura = FiguraListagem();
    QRBCabecPagina.Adiciona<TForma>({0, 76, Largura, 2}).Tipo = TForma::LinhaHorizontal;

    Rotulo(QRBand3, {0, 4, 200, 16}, QStringLiteral("Declarante"), 9, true);
    QRBand3.Adiciona<TForma>({0, 22, Largura, 36});
    Rotulo(QRBand3, {0, 66, 300, 16}, QStringLiteral("Responsável pelo Preenchimento"), 9, true);
    QRBand3.Adiciona<TForma>({0, 84, Largura, 62});
    struct TTituloResp {
        qreal X;
        qreal Y;
        qreal Largura;
        const char16_t* Texto;
    };
    // clang-format off
    const TTituloResp TitulosResp[] = {
        {6, 87, 130, u"CPF"}, {140, 87, 200, u"Nome "},
        {6, 117, 40, u"DDD"}, {50, 117, 100, u"Telefone"}, {155, 117, 100, u"Fax"}, {260, 117, 60, u"Ramal"},
        {325, 117, 200, u"E-Mail"},
    };
    // clang-format on
    for (const TTituloResp& t : TitulosResp)
        Rotulo(QRBand3, {t.X, t.Y, t.Largura, 12}, QString::fromUtf16(t.Texto), 7, true);

    Rotulo(QRBDetalhe, {0, 2, 50, 12}, QStringLiteral("Código"), 7, true);
    QRBDetalhe.Adiciona<TForma>({0, 0, Largura, 2}).Tipo = TForma::LinhaHorizontal;
    // Title and value alternate: SetaValoresVeltItem walks this list in steps of two and places
    // the value after its title. A new entry has to be added as such a pair.
    LinhaProcesso = {
        &Rotulo(QRBDetalhe, {0, TopoGrade, 110, 14}, QStringLiteral("Número do Processo:"), 8, true),
        &QRLProcesso,
        &Rotulo(QRBDetalhe, {305, TopoGrade, 34, 14}, QStringLiteral("Vara:"), 8, true),
        &QRLVara,
        &QRLTituloCidade,
        &QRLCidade};
    Rotulo(QRCBSubJudice, {0, 4, Largura, 16}, QStringLiteral("Tributação com Exigibilidade Suspensa"), 9,
           true);

    QRBand4.Adiciona<TForma>({0, 0, Largura, 2}).Tipo = TForma::LinhaHorizontal;
    TDataImpressao& Data = QRBand4.Adiciona<TDataImpressao>({500, 6, 110, 14});
    Data.Prefixo = QStringLiteral("Data: ");
    Data.Fonte = QRLVersao.Fonte;
    QRSysData1.Fonte = QRLVersao.Fonte;
    QRSysData1.Alinhamento = Qt::AlignRight;
    // The number goes on from the batches before.
    QRSysData1.AoImprimir = [this](QString& Valor) {
        // With 50 pages in earlier batches, page 3 of this one prints as Página 53. Text that
        // isn't a number is left as it came.
        bool Numero = false;
        const int Pagina = Valor.toInt(&Numero);
        if (Numero)
            Valor = QStringLiteral("Página ") + QString::number(Pagina + DeslocamentoPaginas);
    };
    QRCBSubJudice.Habilitada = false;

    QRRelatoDeclaracao.AntesImprimir = [this] { QRRelatoDeclaracaoBeforePrint(); };
    QRRelatoDeclaracao.NecessitaDados = [this] { return QRRelatoDeclaracaoNeedData(); };
    QRBCabecPagina.AntesImprimir = [this](TBanda&, bool&) { QRBCabecPaginaBeforePrint(); };
    QRBand3.AntesImprimir = [this](TBanda&, bool&) { QRBand3BeforePrint(); };
    QRBand3.DepoisImprimir = [this](TBanda&) { FPaginaComConteudo = true; };
    QRBDetalhe.AntesImprimir = [this](TBanda&, bool& Imprime) {
        // Clearing the flag suppresses one detail and it returns to true by itself, so the data
        // callback only has to clear it.
        Imprime = ImprimeDetalhe;
        ImprimeDetalhe = true;
    };
    QRBDetalhe.DepoisImprimir = [this](TBanda&) { FPaginaComConteudo = true; };
    // Off again once printed, so the block can't follow a later item that has no suspended values.
    QRCBSubJudice.DepoisImprimir = [](TBanda& Banda) { Banda.Habilitada = false; };
    // Reading the flag also clears it: the jump gives one record per annex opened, then no data.
    QRBSalto.NecessitaDados = [this] { return std::exchange(FSaltoPendente, false); };
    QRBSalto.AntesImprimir = [this](TBanda& Banda, bool& Imprime) {
        // Down to the footer: the next band cannot fit and opens the annex's first page.
        Imprime = FPaginaComConteudo;
        // Takes up what is left of the body: with the limit at 1000 and the position at 640, the
        // height is 360. The max prevents a negative height when the position is already past the
        // limit.
        Banda.Altura =
            std::max<qreal>(0, QRRelatoDeclaracao.LimiteCorpo() - QRRelatoDeclaracao.PosicaoAtual());
    };
}

// Runs at the start of each batch, not just once per report. What belongs to the page is reset
// each time; what belongs to the walk is reset only for the first batch.
void TFoRelatoDeclaracao::QRRelatoDeclaracaoBeforePrint() {
    QRLCnpjFundo.Texto.clear();
    QRLFundoFooter.Texto.clear();
    FPaginaComConteudo = false;
    FSaltoPendente = false;
    if (PrimeiroConjunto) {
        Execucao.Registros = 0;
        Execucao.Passeio->Inicia();
        CabecalhoAnexo = false;
        FLinhaAnexo.reset();
        ImprimeDetalhe = true;
        NenhumItemMostrado = true;
        PrimeiroConjunto = false;
        QRBand3.Habilitada = true;
    } else {
        // The walk goes on where the batch before stopped; the title was printed once.
        QRBand3.Habilitada = false;
    }
    const TVelt& Velt = *Execucao.Velt;
    QRLDeclarante.Texto = QStringLiteral("Declarante: ") + Velt.GetDeclarante()->GetNiFormatado();
    // A batch can begin in the middle of an annex, so its heading and the taller page header have
    // to be in place before the first page is laid out.
    MostraLinhaAnexo(CabecalhoAnexo && FLinhaAnexo);
    if (Conecta) {
        Conecta = 0;
        ConectaVisualizacao();
        // Later batches attach the preview again because ProximoConjuntoDeclaracao sets Conecta;
        // the callback given here is what starts the following batch.
        DefineProximasPaginas([this] { ProximoConjuntoDeclaracao(); });
    }
}

// Tells whether the item just loaded belongs to the next batch. Below LimitePaginas pages it does
// not; on the last page it depends on whether the item fits; beyond that the batch is over. The
// heights tested are those of the loaded item, so its values must have been set before.
bool TFoRelatoDeclaracao::FimDoConjunto() {
    const int Paginas = QRRelatoDeclaracao.PaginasAteAgora();
    if (Paginas < LimitePaginas)
        return false;
    // The last page of the batch takes lines while they fit on it.
    if (Paginas == LimitePaginas) {
        const qreal Altura =
            QRBDetalhe.AlturaEfetiva() + (QRCBSubJudice.Habilitada ? QRCBSubJudice.AlturaEfetiva() : 0);
        if (QRRelatoDeclaracao.PosicaoAtual() + Altura <= QRRelatoDeclaracao.LimiteCorpo())
            return false;
    }
    // Reached only when an item is waiting, so further pages are offered only if there is
    // something to print on them.
    HabilitaProximasPaginas();
    return true;
}

// Loads one item and says whether it is to print now. On false the caller must not advance the
// walk, or the item would be lost. A direct print is not split, as FimDoConjunto is asked only
// when Visualizar is set.
bool TFoRelatoDeclaracao::ImprimeItem(TVeltItem& Item) {
    SetaValoresVeltItem(Item);
    if (TemSuspensos(Item))
        SetaValoresSubJudice(Item);
    // Tested on a line that is due, so that a batch never ends with nothing left for the next; the
    // item is read again by the next batch.
    if (Visualizar && FimDoConjunto())
        return false;
    Execucao.ContaRegistro(QRRelatoDeclaracao);
    return true;
}

// One call takes one step: an item of the declaration, a blank record for an empty declaration,
// the opening of an annex, an item of it, or its closing. False means either the end of the data
// or the end of a batch; the latter leaves the current item in place for the next pass.
bool TFoRelatoDeclaracao::QRRelatoDeclaracaoNeedData() {
    TPasseioFontes& Passeio = *Execucao.Passeio;
    // Cleared first, since the steps that print nothing must not bring up the suspended block of
    // an earlier item.
    QRCBSubJudice.Habilitada = false;
    if (!Passeio.FimItensDeclaracao()) {
        NenhumItemMostrado = false;
        if (!ImprimeItem(Passeio.ItemDeclaracao()))
            return false;
        Passeio.ProximoItemDeclaracao();
        return true;
    }
    if (NenhumItemMostrado) {
        // A record that prints nothing, so that the title prints even without items.
        NenhumItemMostrado = false;
        ImprimeDetalhe = false;
        return true;
    }
    TAnexoFC* Anexo = Passeio.Anexo();
    if (!Anexo) {
        QRRelatoDeclaracao.DefineProgresso(100);
        return false;
    }
    if (!CabecalhoAnexo) {
        // Opening an annex is a step of its own: the blank record gives QRBSalto its turn to fill
        // the page before the first item of the annex is loaded.
        IniciaAnexo(*Anexo);
        ImprimeDetalhe = false;
        return true;
    }
    if (Passeio.FimItensAnexo()) {
        ImprimeDetalhe = false;
        // Closing puts the state back to no annex, so the next call opens the following one. The
        // closing step itself is another blank record.
        CabecalhoAnexo = false;
        FLinhaAnexo.reset();
        FComProcesso = false;
        if (Passeio.ProximoAnexo())
            return true;
        QRRelatoDeclaracao.DefineProgresso(100);
        return false;
    }
    if (!ImprimeItem(Passeio.ItemAnexo()))
        return false;
    Passeio.ProximoItemAnexo();
    return true;
}

void TFoRelatoDeclaracao::IniciaAnexo(TAnexoFC& Anexo) {
    CabecalhoAnexo = true;
    FLinhaAnexo = LinhaAnexoDeclaracao(Anexo, *Execucao.Velt);
    FComProcesso = FLinhaAnexo->LinhaProcesso;
    // The page being filled keeps its own header and footer: the annex's show from its first page.
    FSaltoPendente = true;
}

// Switches the annex heading in the page header and the annex text in the footer, changing the
// header height between 94 and 148. With Mostra true, FLinhaAnexo has to hold a value; with false
// it is not touched.
void TFoRelatoDeclaracao::MostraLinhaAnexo(bool Mostra) {
    for (TElementoRelatorio* e : std::initializer_list<TElementoRelatorio*>{
             &QRSFcAdv, &QRLFcAdv, &QRLTituloCnpjFundo, &QRLTituloNomeFundo, &QRLCnpjFundo, &QRLNomeFundo})
        e->Visivel = Mostra;
    QRBCabecPagina.Altura = Mostra ? AlturaCabecalhoAnexo : AlturaCabecalho;
    QRLFundoFooter.Visivel = Mostra;
    if (!Mostra) {
        QRLFundoFooter.Texto.clear();
        return;
    }
    QRLFcAdv.Texto = FLinhaAnexo->Titulo;
    QRLTituloCnpjFundo.Texto = FLinhaAnexo->TituloNi;
    QRLTituloNomeFundo.Texto = FLinhaAnexo->TituloNome;
    QRLCnpjFundo.Texto = FLinhaAnexo->Ni;
    QRLNomeFundo.Texto = FLinhaAnexo->Nome;
    QRLFundoFooter.Texto = FLinhaAnexo->Rodape;
}

void TFoRelatoDeclaracao::QRBCabecPaginaBeforePrint() {
    // A new page starts without content, so a jump asked for at this point is skipped by QRBSalto
    // instead of leaving an empty page.
    FPaginaComConteudo = false;
    TVelt& Velt = *Execucao.Velt;
    PreencheRotulosDeclarante(
        CabecalhoDeclarante(Velt, TextoSaidaDefinitiva),
        {&QRLTituloNi, &QRLTituloNome, &QRLNi, &QRLNome, &QRLabel69, &QRLAno, &QRLDataEvento});
    // The page takes the annex line of the annex its lines come from; so does its footer.
    MostraLinhaAnexo(CabecalhoAnexo && FLinhaAnexo);
}

void TFoRelatoDeclaracao::QRBand3BeforePrint() {
    TVelt& Velt = *Execucao.Velt;
    const TCabecalhoDeclarante c = CabecalhoDeclarante(Velt, TextoSaidaDefinitiva);
    QRLTituloNiDeclarante.Texto = c.TituloNi;
    QRLTituloNomeDeclarante.Texto = c.TituloNome;
    QRLNiDeclarante.Texto = c.Ni;
    QRLNomeDeclarante.Texto = c.Nome;
    const bool Pessoa = EhPessoa(*Velt.GetDeclarante());
    for (TRotulo* r : {&QRLRespCnpj, &QRLTituloCpfRespCnpj, &QRLCpfRespCnpj})
        r->Visivel = !Pessoa;
    QRLCpfRespCnpj.Texto = Pessoa ? QString() : Velt.GetRespCnpj()->GetNiFormatado();
    // Cleared before the test, because the return below leaves these labels untouched when the
    // responsible person has no number.
    for (TRotulo* r :
         {&QRLCpfResp, &QRLNomeResp, &QRLDDDResp, &QRLFaxResp, &QRLEmailResp, &QRLRamalResp, &QRLFoneResp})
        r->Texto.clear();
    const TResponsavel& Resp = *Velt.GetResponsavel();
    if (Resp.GetNi().isEmpty())
        return;
    QRLCpfResp.Texto = Resp.GetNiFormatado();
    QRLNomeResp.Texto = Resp.Nome.GetTexto();
    QRLDDDResp.Texto = Resp.Telefone.DDD.GetTextoFormatado();
    QRLFaxResp.Texto = Resp.Fax.Numero.GetTextoFormatado();
    QRLEmailResp.Texto = Resp.Email.GetTextoFormatado();
    QRLRamalResp.Texto = Resp.Telefone.Ramal.GetTextoFormatado();
    QRLFoneResp.Texto = Resp.Telefone.Numero.GetTextoFormatado();
}

// Both grids of an item take their thirteenth row from this one test, so they agree: the
// beneficiary has to be an individual and the code has to admit the thirteenth salary in the year
// of withholding.
bool TFoRelatoDeclaracao::DecimoTerceiroVisivel(const TVeltItem& Item) const {
    return EhPessoa(Item.Beneficiario) &&
           AdmiteDecimoTerceiro(Item.CodigoRetencao.COD_RETENCAO, Execucao.Velt->GetAnoRetencao());
}

// Fills the detail band for one item and fixes its height, which FimDoConjunto then measures. In a
// preview it can run twice for the same item, at the end of one batch and at the start of the
// next, so it must not accumulate anything.
void TFoRelatoDeclaracao::SetaValoresVeltItem(TVeltItem& Item) {
    const bool Pessoa = EhPessoa(Item.Beneficiario);
    QRLTituloNiBenef.Texto = Pessoa ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    QRLTituloNomeBenef.Texto = Pessoa ? QStringLiteral("Nome") : QStringLiteral("Nome Empresarial");
    QRLCodigo.Texto = Item.CodigoRetencao.COD_RETENCAO;
    QRLNiBenef.Texto = Item.Beneficiario.GetNiFormatado();
    QRLNomeBenef.Texto = Item.Beneficiario.Nome.GetTexto();

    TipoJustica = Item.CodigoRetencao.TipoJustica;
    if (TipoJustica == 1)
        QRLTituloCidade.Texto = QStringLiteral("Seção/Subseção:");
    else if (TipoJustica == 2)
        QRLTituloCidade.Texto = QStringLiteral("Cidade/Comarca:");
    QRLProcesso.Texto = Item.Processo.GetTexto();
    QRLVara.Texto = Item.Vara.GetTexto();
    QRLCidade.Texto = Item.Municipio.GetTexto();
    for (TRotulo* r : LinhaProcesso)
        r->Visivel = FComProcesso;
    for (std::size_t t = 0; t + 1 < LinhaProcesso.size(); t += 2)
        ValorAposTitulo(*LinhaProcesso[t], *LinhaProcesso[t + 1]);

    // From the design values each time: nothing moves further from item to item or annex to annex.
    const bool Decimo = DecimoTerceiroVisivel(Item);
    // With a process line the grid starts at 36 + 18 = 54, otherwise at 36. The band height is
    // counted from the same value, so both move together.
    const qreal Topo = TopoGrade + (FComProcesso ? AlturaLinhaProcesso : 0);
    GradeDetalhe.DefineTopo(Topo);
    GradeDetalhe.MostraDecimoTerceiro(Decimo);
    QRBDetalhe.Altura = Topo + TGradeMeses::Altura(Decimo) + EspacoDetalhe;

    GradeDetalhe.Preenche(ColRendimento, Item.Tributaveis.Rendimento);
    GradeDetalhe.Preenche(ColImposto, Item.Tributaveis.Imposto);
    GradeDetalhe.Preenche(ColDeducao, Item.Tributaveis.Deducao);
    const bool ComCompensacao = !Item.Compensacao.EstaZerada();
    // The layout depends on whether there is any compensation: five columns with it, and without
    // it three, which are then wider.
    PosicionaValores(ComCompensacao);
    // Unlike the compensation columns, a deduction column that doesn't apply keeps its space
    // empty, so the other columns stay where they are.
    GradeDetalhe.MostraColuna(ColDeducao, Item.CodigoRetencao.GetDeducao() && Pessoa);
    if (ComCompensacao) {
        GradeDetalhe.Preenche(ColCompAno, Item.Compensacao.AnoCalendario);
        GradeDetalhe.Preenche(ColCompAnteriores, Item.Compensacao.AnosAnteriores);
    }
}

void TFoRelatoDeclaracao::PosicionaValores(bool ComCompensacao) {
    if (ComCompensacao)
        GradeDetalhe.DistribuiColunas({ColRendimento, ColDeducao, ColImposto, ColCompAno, ColCompAnteriores});
    else
        GradeDetalhe.DistribuiColunas({ColRendimento, ColDeducao, ColImposto});
}

void TFoRelatoDeclaracao::SetaValoresSubJudice(TVeltItem& Item) {
    // ImprimeItem comes here only for items that TemSuspensos accepts, so enabling the band at
    // this point is what lets it print.
    QRCBSubJudice.Habilitada = true;
    const bool Decimo = DecimoTerceiroVisivel(Item);
    GradeSubJudice.MostraDecimoTerceiro(Decimo);
    QRCBSubJudice.Altura = TopoGradeSuspensa + TGradeMeses::Altura(Decimo) + EspacoSuspensa;
    GradeSubJudice.Preenche(SusRendimento, Item.SubJudice.Rendimento);
    GradeSubJudice.Preenche(SusDeducao, Item.SubJudice.Deducao);
    GradeSubJudice.Preenche(SusImposto, Item.SubJudice.Imposto);
    GradeSubJudice.Preenche(SusDeposito, Item.SubJudice.Deposito);
    GradeSubJudice.MostraColuna(SusDeducao, Item.CodigoRetencao.GetDeducao() && EhPessoa(Item.Beneficiario));
}

void TFoRelatoDeclaracao::ProximoConjuntoDeclaracao() {
    Conecta = 1;
    // What the batches before really printed.
    DeslocamentoPaginas += QRRelatoDeclaracao.PaginasAteAgora();
    QRRelatoDeclaracao.Prepara();
}

void ImprimeDeclaracao(TVelt& Velt, TColecaoVelt& ColecaoVelt, bool Visualizar) {
    ExecutaFormRelatorio(FoRelatoDeclaracao, Visualizar, [&](TFoRelatoDeclaracao& f) -> TRelatorio* {
        if (!f.Execucao.Carrega(Velt, ColecaoVelt, TColecaoVeltItem::OrdemCodigo))
            return nullptr;
        f.Visualizar = Visualizar;
        return &f.QRRelatoDeclaracao;
    });
}
