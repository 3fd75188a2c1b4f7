#pragma once

// What the declaration reports share: the walk over the declaration's own items and then over
// each annex with its items, the texts of their page headers and footers, and the value rules of
// a printed line.

#include "AnexoFC.h"
#include "Erros.h"
#include "ExecucaoRelatorio.h"
#include "InstanciaUnica.h"
#include "Relatorio.h"
#include "VeltItem.h"
#include "VeltItemValidacao.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TColecaoVelt;
class TVelt;

// The sources of a declaration in the order the reports print them: the declaration's items, then
// every annex of the printing list with its items, all read sequentially in one order.
class TPasseioFontes {
public:
    TPasseioFontes(TVelt& Velt, quint8 Ordem);
    ~TPasseioFontes();
    TPasseioFontes(const TPasseioFontes&) = delete;
    TPasseioFontes& operator=(const TPasseioFontes&) = delete;

    // The first declaration item, the annexes of the printing list, the first annex and its first item.
    void Inicia();

    bool FimItensDeclaracao();
    TVeltItem& ItemDeclaracao() { return FItemDeclaracao; }
    void ProximoItemDeclaracao();

    // Null once every annex was walked.
    TAnexoFC* Anexo() const;
    bool FimItensAnexo();
    TVeltItem& ItemAnexo() { return *FItemAnexo; }
    void ProximoItemAnexo();
    // Lets the current annex go and opens the next one's items; false when none is left.
    bool ProximoAnexo();
    // The annex the next line comes from: annexes that Aceita refuses, and those without items,
    // are passed over; AoIniciar runs once as an annex starts. Null when none is left.
    TAnexoFC* AnexoDaProximaLinha(const std::function<bool(const TAnexoFC&)>& Aceita,
                                  const std::function<void(TAnexoFC&)>& AoIniciar);
    // The current annex has started (its first line is due or printed).
    bool AnexoIniciado() const { return FAnexoIniciado; }

    TVelt& GetVelt() const { return FVelt; }

private:
    void AbreItensAnexo();

    TVelt& FVelt;
    quint8 FOrdem;
    TVeltItem FItemDeclaracao;
    // Read before any annex's items are opened: freeing an annex's items ends the transaction that
    // the list is read in.
    std::vector<std::unique_ptr<TAnexoFC>> FAnexos;
    std::size_t FAtual = 0;
    bool FAnexoIniciado = false;
    std::unique_ptr<TVeltItem> FItemAnexo;
};

// A sum of the months 1 to 12 and the thirteenth salary of a row, as the reports print it.
qint64 ValorAnual(const TValoresMensais& Linha);
// "1.234,56".
QString TextoValor(qint64 Valor);
// Adds Valor to Soma with the precision of the group totals.
void Acumula(qint64& Soma, qint64 Valor);

// Suspended rows, judicial deposits or a compensation with a value.
bool TemValoresJudiciais(const TVeltItem& Item);

// The declarant's titles and texts of a page header.
struct TCabecalhoDeclarante {
    QString TituloNi;   // "CNPJ" or "CPF"
    QString TituloNome; // "Nome Empresarial" or "Nome"
    QString Ni;
    QString Nome;
    QString Tipo;   // "Tipo: Original", "Tipo: Retificadora" or empty
    QString Ano;    // "Ano-Calendário: 2006" with the special situation after it
    QString Evento; // "Data do Evento: ..." or empty
};
// The labels of a header that show those texts, in the order of the fields above.
using TRotulosDeclarante = std::array<TRotulo*, 7>;
void PreencheRotulosDeclarante(const TCabecalhoDeclarante& Dados, const TRotulosDeclarante& Rotulos);
// TextoSaida is the text of a person's definitive departure.
TCabecalhoDeclarante CabecalhoDeclarante(TVelt& Velt, const QString& TextoSaida);
inline const QString TextoSaidaDefinitiva = QStringLiteral("  -   Saída Definitiva do País");

bool EhPessoa(const TContribuinte& Contribuinte);
bool EhProcesso(const TContribuinte& Contribuinte);

// The annex line of a page header and the annex label of the footer, fixed when the annex starts.
struct TLinhaAnexo {
    QString Titulo;
    QString Ni;
    QString Nome;
    QString Rodape;
};
// TituloFundo is the fund's title of the report's header.
TLinhaAnexo LinhaAnexo(const TAnexoFC& Anexo, const QString& TituloFundo);

// A label of a report band in Arial.
TRotulo& Rotulo(TBanda& Banda, const QRectF& Geometria, const QString& Texto = {}, int Pontos = 8,
                bool Negrito = false, int Alinhamento = Qt::AlignLeft);

// Moves the value's left edge to a blank after its caption's printed text where the caption would
// reach it, keeping the value's right edge: a caption never runs into its value.
void ValorAposTitulo(const TRotulo& Titulo, TRotulo& Valor);

// The page header and the page footer of the landscape listings of a declaration: the picture and
// the title, the declarant's frame, the annex line, the column titles, and in the footer the
// declarant, the annex label, the thirteenth-salary note, the date, the page and the version.
// The picture of the declaration reports' page headers: a sheet of lines under a coin.
QImage FiguraListagem();

// The heights of the page header and the tops of its column titles, without and with the annex line.
struct TGeometriaCabecalho {
    qreal Altura = 165;
    qreal TopoColunas = 145;
    qreal AlturaComAnexo = 193;
    qreal TopoColunasComAnexo = 173;
};

class TMolduraListagem {
public:
    // Largura: the width inside the margins, in design units.
    TMolduraListagem(TBanda& Cabecalho, TBanda& Rodape, const QString& Titulo, qreal Largura,
                     const TGeometriaCabecalho& Geometria = {});

    TRotulo& AdicionaColuna(qreal X, qreal Largura, const QString& Texto, int Alinhamento = Qt::AlignLeft);
    void PreencheDeclarante(const TCabecalhoDeclarante& Dados);
    // The annex line shown with its texts or hidden; the header's height and the column titles
    // follow it.
    void HabilitacaoFundo(const TLinhaAnexo* Linha);
    // At the start of a pass: no annex line, the footer's annex label off, its declarant.
    void Inicia(const QString& NiDeclarante);
    // The annex whose line the pages take from the next page on (the page still open keeps its
    // own footer).
    void IniciaAnexo(const TLinhaAnexo& Linha) { FLinhaAtual = Linha; }
    // From the page header: the declarant, and the line and footer label of the annex being printed.
    void PreparaPagina(const TCabecalhoDeclarante& Dados);

    TBanda& Cabecalho;
    TBanda& Rodape;
    TRotulo& QRLTitulo;
    TRotulo &QRLTituloNi, &QRLNi, &QRLTituloNome, &QRLNome, &QRLabel69, &QRLAno, &QRLDataEvento;
    TForma& QRSFundo;
    TRotulo &QRLTituloFundo, &QRLCnpjFundo, &QRLNomeFundo;
    TRotulo &QRLDeclarante, &QRLFundoFooter, &QRLAsteriscos, &QRLNota, &QRLVersao;
    // Set by the line that prints a thirteenth salary; the footer of its page shows the note.
    bool NotaDecimoTerceiro = false;

    // Whether the pages take an annex line now.
    bool ComAnexo() const { return FLinhaAtual.has_value(); }

private:
    TGeometriaCabecalho FGeometria;
    std::optional<TLinhaAnexo> FLinhaAtual;
    std::vector<TRotulo*> FColunas;
    TForma* FLinhaColunas = nullptr;
};

// What a run of a declaration report keeps: its own declaration, read again by its key, and the walk
// over its sources.
class TExecucaoDeclaracao {
public:
    ~TExecucaoDeclaracao() { Libera(); }
    // False when the declaration could not be read (the user was told).
    bool Carrega(const TVelt& Dada, TColecaoVelt& Catalogo, quint8 Ordem);
    // One more record, and the progress it makes over the beneficiaries.
    void ContaRegistro(TRelatorio& Relatorio);
    void Libera();

    TErros Erros;
    std::unique_ptr<TVelt> Velt;
    std::unique_ptr<TPasseioFontes> Passeio;
    int TotBenef = 0;
    int Registros = 0;
};

// Prints or previews a report of a run; tells the user when the printer could not be opened.
void ExecutaRelatorioDeclaracao(TRelatorio& Relatorio, bool Visualizar, quint8& Conecta);

// The six court values of an item or of a group (compensation of the calendar year and of previous
// years, suspended income, deductions and tax, judicial deposit).
using TValoresJudiciais = std::array<qint64, 6>;
TValoresJudiciais ValoresJudiciaisAnuais(const TVeltItem& Item);

// The court block of a line: "Valores de Decisão Judicial", the six titles and the six values.
class TBlocoJudicial {
public:
    // XTitulo: where its title starts.
    TBlocoJudicial(TBanda& Banda, qreal Topo, qreal Largura, qreal XTitulo = 0);
    void Mostra(bool Visivel);
    void Preenche(const TValoresJudiciais& Valores);
    std::array<TRotulo*, 6> Valores{};

private:
    std::vector<TElementoRelatorio*> FElementos;
};

// The run every declaration report follows: one form at a time (a second request meanwhile does
// nothing), its data prepared by Prepara (which answers its report, or null to stop), then printed
// or previewed, and the form released.
template <class TForm, class FPrepara>
void ExecutaFormRelatorio(TForm*& Global, bool Visualizar, FPrepara&& Prepara) {
    if (Global)
        return;
    auto Janela = std::make_unique<TForm>();
    const TInstanciaUnica<TForm> Instancia(Global, Janela.get());
    TRelatorio* Relatorio = Prepara(*Janela);
    if (!Relatorio)
        return;
    AjustaPapelRelatorio(*Relatorio);
    ExecutaRelatorioDeclaracao(*Relatorio, Visualizar, Janela->Conecta);
}

// A report form: the hidden host of its report, both named as the program names them, the report
// laid out on its paper with even margins.
void IniciaFormRelatorio(QWidget& Form, const QString& Nome, TRelatorio& Relatorio,
                         const QString& NomeRelatorio, QPageLayout::Orientation Orientacao, qreal MargemMm);
// At the report's start: attaches the preview when the run asked for it.
void ConectaSePedido(quint8& Conecta);
