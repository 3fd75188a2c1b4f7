#pragma once

#include "PaginaRelatorio.h"

#include <QDate>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class TBanda;
class TRelatorio;

// What an element sees of the pass while it prints.
struct TContextoImpressao {
    int Pagina = 0;
    QDate Data;
};

// An element of a band: geometry in design units inside the band, set at run time as well.
class TElementoRelatorio {
public:
    virtual ~TElementoRelatorio() = default;

    QRectF Geometria;
    bool Visivel = true;
    QFont Fonte{QStringLiteral("Arial"), 10};
    QColor Cor = Qt::black;
    // May change the text about to print.
    std::function<void(QString& Valor)> AoImprimir;

    // How far below the band's top the element reaches once its content is known.
    virtual qreal Extensao() const { return Geometria.bottom(); }
    // Puts the element's drawings on the page, the band's top left at Origem.
    virtual void Gera(TPaginaRelatorio& Pagina, const QPointF& Origem,
                      const TContextoImpressao& Contexto) = 0;

protected:
    // The text after AoImprimir.
    QString ValorImpresso(QString Valor) const;
    void GeraTexto(TPaginaRelatorio& Pagina, const QRectF& Area, const QString& Valor, int Alinhamento) const;
};

// One line of text, not wrapped; aligned inside its width.
class TRotulo : public TElementoRelatorio {
public:
    QString Texto;
    int Alinhamento = Qt::AlignLeft;
    void Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao& Contexto) override;
};

// Text wrapped at word breaks to its width; with AlturaAutomatica the band grows to hold it.
class TMemo : public TElementoRelatorio {
public:
    QString Texto; // paragraphs separated by line breaks
    int Alinhamento = Qt::AlignLeft;
    bool AlturaAutomatica = false;
    // The lines the text breaks into at its width.
    QStringList Linhas() const;
    qreal Extensao() const override;
    void Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao& Contexto) override;

private:
    // The last text broken, with the font and width it was broken at: the band's height and the
    // printing of a record ask for the same lines, and measuring them is most of a row's cost.
    mutable QString FTextoQuebrado;
    mutable QFont FFonteQuebrada;
    mutable qreal FLarguraQuebrada = 0;
    mutable QStringList FLinhas;
    mutable bool FQuebrado = false;
};

class TForma : public TElementoRelatorio {
public:
    enum TTipo : quint8 { Retangulo, Elipse, LinhaHorizontal, LinhaVertical };
    TTipo Tipo = Retangulo;
    qreal Espessura = 1;
    QBrush Preenchimento;
    void Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao& Contexto) override;
};

// A picture stretched to its geometry.
class TImagemRelatorio : public TElementoRelatorio {
public:
    QImage Figura;
    void Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao& Contexto) override;
};

// Prefixo followed by the number of the page.
class TNumeroPagina : public TRotulo {
public:
    QString Prefixo;
    void Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao& Contexto) override;
};

// Prefixo followed by the date of the pass as "dd/mm/yyyy".
class TDataImpressao : public TRotulo {
public:
    QString Prefixo;
    void Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao& Contexto) override;
};

// The reports' font: Arial at that size.
QFont FonteRelatorio(int Pontos, bool Negrito = false);

enum class TTipoBanda : quint8 {
    Titulo,           // once, on the first page below the page header
    CabecalhoPagina,  // at the top of every page
    CabecalhoColunas, // below the page header (and the title) of every page
    Detalhe,          // once per record
    Filha,            // after the band it hangs on, when that one printed
    SubDetalhe,       // once per record of its own data, after each master record
    CabecalhoGrupo,   // before the records of a sub-detail
    RodapeGrupo,      // after them
    Sumario,          // once, after the last record
    RodapePagina,     // at the bottom of every page
};

class TBanda {
public:
    TBanda(TTipoBanda Tipo, qreal Altura) : Tipo(Tipo), Altura(Altura) {}
    virtual ~TBanda() = default;
    TBanda(const TBanda&) = delete;
    TBanda& operator=(const TBanda&) = delete;

    const TTipoBanda Tipo;
    qreal Altura;
    bool Habilitada = true;
    // Starts a new page before it prints (unless the page holds nothing but its headers).
    bool ForcaNovaPagina = false;
    // May refuse the printing of the band by clearing Imprime.
    std::function<void(TBanda& Banda, bool& Imprime)> AntesImprimir;
    std::function<void(TBanda& Banda)> DepoisImprimir;

    template <class E> E& Adiciona(const QRectF& Geometria) {
        auto Elemento = std::make_unique<E>();
        Elemento->Geometria = Geometria;
        E& Ref = *Elemento;
        FElementos.push_back(std::move(Elemento));
        return Ref;
    }
    const std::vector<std::unique_ptr<TElementoRelatorio>>& Elementos() const { return FElementos; }

    // The next band of the chain hanging on this one (a band of its own, created on the first call
    // while none hangs on it).
    TBanda& Filha(qreal AlturaInicial = 0);
    TBanda* ObtemFilha() const { return FFilha; }
    // Hangs another band on this one in place of the current child, or none: records whose layouts
    // differ re-link the chain before they print. False, and nothing changes, when the band is
    // already in the chain above (a loop).
    bool LigaFilha(TBanda* Filha);

    // The height once its elements are known: memos with automatic height may stretch it.
    qreal AlturaEfetiva() const;

private:
    std::vector<std::unique_ptr<TElementoRelatorio>> FElementos;
    std::unique_ptr<TBanda> FFilhaPropria;
    TBanda* FFilha = nullptr;
    TBanda* FPai = nullptr; // the band this one hangs on, to refuse loops
};

// A label added to the band with its text, its font and its alignment.
TRotulo& AdicionaRotulo(TBanda& Banda, const QRectF& Geometria, const QString& Texto, int Pontos,
                        bool Negrito = false, int Alinhamento = Qt::AlignLeft);

// Records of its own after each master record, between its own header and footer.
class TSubDetalhe : public TBanda {
public:
    explicit TSubDetalhe(qreal Altura) : TBanda(TTipoBanda::SubDetalhe, Altura) {}
    // True while it produced one more record.
    std::function<bool()> NecessitaDados;
    // Its own header, created on the first call while it has none.
    TBanda& Cabecalho(qreal Altura);
    // Another band (owned elsewhere) as its header from now on, or none.
    void DefineCabecalho(TBanda* Banda) { FCabecalho = Banda; }
    TBanda& Rodape(qreal Altura);
    TBanda* ObtemCabecalho() const { return FCabecalho; }
    TBanda* ObtemRodape() const { return FRodape.get(); }

private:
    std::unique_ptr<TBanda> FCabecalhoProprio;
    TBanda* FCabecalho = nullptr;
    std::unique_ptr<TBanda> FRodape;
};

// How a pass ended.
enum class TFimPassagem : quint8 {
    Completa,  // every record, the summary and the last footer
    Encerrada, // the report ended the pass early (a batch): the open page closed, no summary
    Cancelada, // cancelled: the pages laid out so far, the open one closed as it stood
};

// A report: its bands, its data, and the engine that lays a pass of it out into pages.
class TRelatorio : public QObject {
    Q_OBJECT
public:
    explicit TRelatorio(QObject* Dono = nullptr);
    ~TRelatorio() override;

    QString Titulo;
    QPageSize Papel{QPageSize::A4};
    QPageLayout::Orientation Orientacao = QPageLayout::Portrait;
    QMarginsF MargensMm{10, 10, 10, 10};
    // The page header on the first page, the page footer on the last one.
    bool PrimeiroCabecalho = true;
    bool UltimoRodape = true;
    // Without any record the pass still prints its headers, summary and footer.
    bool ImprimeSeVazio = true;
    QDate DataImpressao = QDate::currentDate();

    // The bands, created on the first call; a band of the report is one of each kind.
    TBanda& Banda(TTipoBanda Tipo, qreal Altura = 0);
    TBanda* ObtemBanda(TTipoBanda Tipo) const;
    TSubDetalhe& AdicionaSubDetalhe(qreal Altura);
    // A band owned by the report that prints only where it is linked (as a child or a sub-detail
    // header).
    TBanda& NovaBanda(TTipoBanda Tipo, qreal Altura = 0);

    // Data: NecessitaDados answers whether it produced one more record; else a row source of
    // that many rows (LinhaAtual the 0-based row being printed); else one record.
    std::function<bool()> NecessitaDados;
    void DefineFonteLinhas(int Quantidade);
    int LinhaAtual() const { return FLinha; }

    // Runs at the start of every pass, before the first record.
    std::function<void()> AntesImprimir;
    // Runs at the end of every pass, however it ended.
    std::function<void()> DepoisImprimir;

    // Lays a pass out into the sink. Lets window events through about every 50 ms.
    TFimPassagem Prepara(IDestinoPaginas& Destino);
    // A pass into a new page store of the report (the former one is freed).
    TFimPassagem Prepara();
    // A pass streamed onto the printer; false when the printer could not be opened or the job was
    // not written whole (then FalhaGravacao). A pass cancelled leaves no half a job behind as if it
    // were a print: the PDF file it began is removed (the pages a printer took are its own).
    bool Imprime(QPrinter& Impressora);
    bool FalhaGravacao() const { return FFalhaGravacao; }
    TArmazemPaginas* Armazem() const { return FArmazem.get(); }
    void LiberaArmazem();

    // During a pass: pages begun so far, and the position on the current page (design units from
    // the top of the paper).
    int PaginasAteAgora() const { return FNumPagina; }
    qreal PosicaoAtual() const { return FY; }
    bool Preparando() const { return FPreparando; }
    // Where the body of the current page ends: above the page footer.
    qreal LimiteCorpo() const;
    // The next band starts on a new page (unless the page holds nothing but its headers): from a
    // band's AntesImprimir, the band itself.
    void NovaPagina() { FNovaPagina = true; }
    void Cancela();
    bool Cancelado() const { return FCancelado; }
    // Ends the pass after the current record, without the summary.
    void EncerraPassagem() { FEncerra = true; }
    // Reports with their own data say how far they are (0 to 100).
    void DefineProgresso(int Percentual);

    QSizeF TamanhoPagina() const;
    // The area inside the margins, in design units.
    QRectF AreaUtil() const;

signals:
    void Progresso(int Percentual);
    // A page of the pass closed: the pages of the pass so far.
    void PaginaConcluida(int Paginas);

private:
    bool ProximoRegistro();
    void AbrePagina();
    void FechaPagina(bool Ultima);
    // Prints the band and its chain of children; breaks the page first when it does not fit. The
    // chain of a page header is part of the header and never breaks the page.
    bool ImprimeBanda(TBanda* Banda, bool DoCabecalho = false);
    void ColocaBanda(TBanda& Banda, qreal Y);
    void ImprimeSubDetalhes();
    void PassaEventos();

    std::unique_ptr<TBanda> FBandas[10];
    std::vector<std::unique_ptr<TSubDetalhe>> FSubDetalhes;
    std::vector<std::unique_ptr<TBanda>> FBandasLivres;
    std::unique_ptr<TArmazemPaginas> FArmazem;
    bool FFalhaGravacao = false;
    int FQuantidadeLinhas = -1;
    int FLinha = -1;
    bool FRegistroUnico = false;

    IDestinoPaginas* FDestino = nullptr;
    std::unique_ptr<TPaginaRelatorio> FPagina;
    int FNumPagina = 0;
    qreal FY = 0;
    qreal FInicioCorpo = 0; // where the records of the page begin, below its headers
    bool FNovaPagina = false;
    bool FEncerra = false;
    bool FCancelado = false;
    bool FPreparando = false;
    int FProgresso = -1;
    qint64 FUltimosEventos = 0;
};
