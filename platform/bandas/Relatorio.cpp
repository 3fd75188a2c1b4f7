/*
 * Lays out banded reports: Prepara pulls records one at a time, prints the bands of each through
 * ImprimeBanda and hands every closed page to the destination it was given. Elements only append
 * drawing commands to the open page, FPagina; FY is the height reached on it, and ImprimeBanda
 * closes and opens pages when a body band does not fit. AbrePagina must come before any band is
 * placed, and FechaPagina before the pass ends. Events are let through between records, so a
 * cancel request can arrive while a pass runs.
 */
#include "Relatorio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>

#include <algorithm>

// ---- elements

QString TElementoRelatorio::ValorImpresso(QString Valor) const {
    if (AoImprimir)
        AoImprimir(Valor);
    return Valor;
}

void TElementoRelatorio::GeraTexto(TPaginaRelatorio& Pagina, const QRectF& Area, const QString& Valor,
                                   int Alinhamento) const {
    TComandoPagina c;
    c.Tipo = TComandoPagina::Texto;
    c.Area = Area;
    c.Valor = Valor;
    c.Fonte = Fonte;
    c.Cor = Cor;
    c.Alinhamento = (Alinhamento & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    Pagina.Comandos.push_back(std::move(c));
}

void TRotulo::Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao&) {
    GeraTexto(Pagina, Geometria.translated(Origem), ValorImpresso(Texto), Alinhamento);
}

QStringList TMemo::Linhas() const {
    // The lines serve both measuring and drawing, so they are kept until the text, font or width
    // differs; the height does not affect breaking.
    if (!FQuebrado || FLarguraQuebrada != Geometria.width() || FTextoQuebrado != Texto ||
        !(FFonteQuebrada == Fonte)) {
        FLinhas = QuebraTexto(Texto, Fonte, Geometria.width());
        FQuebrado = true;
        FTextoQuebrado = Texto;
        FFonteQuebrada = Fonte;
        FLarguraQuebrada = Geometria.width();
    }
    return FLinhas;
}

qreal TMemo::Extensao() const {
    if (!AlturaAutomatica)
        return Geometria.bottom();
    const qreal Altura = Linhas().size() * MetricaReferencia(Fonte).lineSpacing();
    // Grows but never shrinks: with top 10, height 20 and three lines of 15 the result is 10 +
    // max(45, 20) = 55.
    return Geometria.top() + std::max(Altura, Geometria.height());
}

void TMemo::Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao&) {
    const qreal Espaco = MetricaReferencia(Fonte).lineSpacing();
    const QString Original = Texto;
    // Linhas and Extensao read Texto, so the printed value stands in for it here; the original
    // comes back at the end, or the hook would receive its own output on the next page.
    Texto = ValorImpresso(Texto);
    QRectF Area(Geometria.topLeft() + Origem, QSizeF(Geometria.width(), Espaco));
    const qreal Fim = AlturaAutomatica ? Extensao() + Origem.y() : Geometria.bottom() + Origem.y();
    for (const QString& Linha : Linhas()) {
        // Only whole lines print. The 0.01 absorbs rounding in the sums: at spacing 15 and height
        // 45 the third line ends at 45 and stays, the fourth would end at 60 and stops the loop.
        if (Area.top() + Espaco > Fim + 0.01)
            break;
        GeraTexto(Pagina, Area, Linha, Alinhamento);
        Area.translate(0, Espaco);
    }
    Texto = Original;
}

void TForma::Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao&) {
    TComandoPagina c;
    const QRectF Area = Geometria.translated(Origem);
    c.Cor = Cor;
    c.Espessura = Espessura;
    c.Preenchimento = Preenchimento;
    switch (Tipo) {
    case Retangulo:
        c.Tipo = TComandoPagina::Retangulo;
        c.Area = Area;
        break;
    case Elipse:
        c.Tipo = TComandoPagina::Elipse;
        c.Area = Area;
        break;
    case LinhaHorizontal:
        c.Tipo = TComandoPagina::Linha;
        c.Area = QRectF(QPointF(Area.left(), Area.center().y()), QPointF(Area.right(), Area.center().y()));
        break;
    case LinhaVertical:
        c.Tipo = TComandoPagina::Linha;
        c.Area = QRectF(QPointF(Area.center().x(), Area.top()), QPointF(Area.center().x(), Area.bottom()));
        break;
    }
    Pagina.Comandos.push_back(std::move(c));
}

void TImagemRelatorio::Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao&) {
    if (Figura.isNull())
        return;
    TComandoPagina c;
    c.Tipo = TComandoPagina::Imagem;
    c.Area = Geometria.translated(Origem);
    c.Figura = Figura;
    Pagina.Comandos.push_back(std::move(c));
}

void TNumeroPagina::Gera(TPaginaRelatorio& Pagina, const QPointF& Origem,
                         const TContextoImpressao& Contexto) {
    GeraTexto(Pagina, Geometria.translated(Origem), ValorImpresso(Prefixo + QString::number(Contexto.Pagina)),
              Alinhamento);
}

void TDataImpressao::Gera(TPaginaRelatorio& Pagina, const QPointF& Origem,
                          const TContextoImpressao& Contexto) {
    // Written out by hand: the forced format, whatever the locale.
    const QString Data = QStringLiteral("%1/%2/%3")
                             .arg(Contexto.Data.day(), 2, 10, QChar(u'0'))
                             .arg(Contexto.Data.month(), 2, 10, QChar(u'0'))
                             .arg(Contexto.Data.year(), 4, 10, QChar(u'0'));
    GeraTexto(Pagina, Geometria.translated(Origem), ValorImpresso(Prefixo + Data), Alinhamento);
}

QFont FonteRelatorio(int Pontos, bool Negrito) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(Pontos);
    f.setBold(Negrito);
    return f;
}

// ---- bands

TBanda& TBanda::Filha(qreal AlturaInicial) {
    if (!FFilha) {
        if (!FFilhaPropria)
            FFilhaPropria = std::make_unique<TBanda>(TTipoBanda::Filha, AlturaInicial);
        LigaFilha(FFilhaPropria.get());
    }
    return *FFilha;
}

bool TBanda::LigaFilha(TBanda* Filha) {
    // Linking this band or one above it would close a ring, and ImprimeBanda, which follows the
    // children, would never end. With A over B over C, C refuses A two steps up. A null Filha
    // passes and just unlinks.
    for (const TBanda* b = this; b; b = b->FPai) {
        if (b == Filha)
            return false;
    }
    if (FFilha && FFilha->FPai == this)
        FFilha->FPai = nullptr;
    // A band hangs on one band at a time: linked here, it leaves the chain it was in.
    if (Filha && Filha->FPai && Filha->FPai != this)
        Filha->FPai->FFilha = nullptr;
    FFilha = Filha;
    if (Filha)
        Filha->FPai = this;
    return true;
}

qreal TBanda::AlturaEfetiva() const {
    qreal Altura = this->Altura;
    for (const auto& e : FElementos) {
        if (e->Visivel)
            Altura = std::max(Altura, e->Extensao());
    }
    return Altura;
}

TRotulo& AdicionaRotulo(TBanda& Banda, const QRectF& Geometria, const QString& Texto, int Pontos,
                        bool Negrito, int Alinhamento) {
    TRotulo& r = Banda.Adiciona<TRotulo>(Geometria);
    r.Texto = Texto;
    r.Fonte = FonteRelatorio(Pontos, Negrito);
    r.Alinhamento = Alinhamento;
    return r;
}

TBanda& TSubDetalhe::Cabecalho(qreal Altura) {
    if (!FCabecalho) {
        if (!FCabecalhoProprio)
            FCabecalhoProprio = std::make_unique<TBanda>(TTipoBanda::CabecalhoGrupo, Altura);
        FCabecalho = FCabecalhoProprio.get();
    }
    return *FCabecalho;
}

TBanda& TSubDetalhe::Rodape(qreal Altura) {
    if (!FRodape)
        FRodape = std::make_unique<TBanda>(TTipoBanda::RodapeGrupo, Altura);
    return *FRodape;
}

// ---- the engine

TRelatorio::TRelatorio(QObject* Dono) : QObject(Dono) {}
TRelatorio::~TRelatorio() = default;

TBanda& TRelatorio::Banda(TTipoBanda Tipo, qreal Altura) {
    auto& b = FBandas[int(Tipo)];
    if (!b)
        b = std::make_unique<TBanda>(Tipo, Altura);
    return *b;
}

TBanda* TRelatorio::ObtemBanda(TTipoBanda Tipo) const {
    return FBandas[int(Tipo)].get();
}

TSubDetalhe& TRelatorio::AdicionaSubDetalhe(qreal Altura) {
    // Each sub-detail has its own allocation, so references given out stay valid when the list
    // grows.
    FSubDetalhes.push_back(std::make_unique<TSubDetalhe>(Altura));
    return *FSubDetalhes.back();
}

TBanda& TRelatorio::NovaBanda(TTipoBanda Tipo, qreal Altura) {
    FBandasLivres.push_back(std::make_unique<TBanda>(Tipo, Altura));
    return *FBandasLivres.back();
}

void TRelatorio::DefineFonteLinhas(int Quantidade) {
    // A negative count means no count at all to ProximoRegistro, which would then give one record;
    // clamped to 0 it gives none.
    FQuantidadeLinhas = std::max(Quantidade, 0);
}

QSizeF TRelatorio::TamanhoPagina() const {
    QSizeF Tamanho = Papel.size(QPageSize::Inch) * UnidadesPorPolegada;
    if (Orientacao == QPageLayout::Landscape)
        Tamanho.transpose();
    return Tamanho;
}

QRectF TRelatorio::AreaUtil() const {
    const QSizeF Tamanho = TamanhoPagina();
    const QMarginsF m = MargensMm * UnidadesPorMm;
    return QRectF(m.left(), m.top(), Tamanho.width() - m.left() - m.right(),
                  Tamanho.height() - m.top() - m.bottom());
}

void TRelatorio::Cancela() {
    if (FPreparando)
        FCancelado = true;
}

void TRelatorio::DefineProgresso(int Percentual) {
    Percentual = std::clamp(Percentual, 0, 100);
    if (Percentual != FProgresso) {
        FProgresso = Percentual;
        emit Progresso(Percentual);
    }
}

bool TRelatorio::ProximoRegistro() {
    // The callback comes first, then the row count, then a single record; with a callback FLinha
    // does not move.
    if (NecessitaDados)
        return NecessitaDados();
    if (FQuantidadeLinhas >= 0) {
        // FLinha starts at -1, so a count of 3 gives rows 0, 1 and 2 and a count of 0 gives none.
        if (FLinha + 1 >= FQuantidadeLinhas)
            return false;
        ++FLinha;
        // Counts the rows before this one: row 1 of 4 gives 25, row 3 gives 75, and 100 is left to
        // Prepara. The product is 64-bit because 100 times some 21.5 million rows exceeds an int.
        if (FQuantidadeLinhas > 0)
            DefineProgresso(int(qint64(FLinha) * 100 / FQuantidadeLinhas));
        return true;
    }
    // Without data of its own the report prints one record.
    const bool Primeiro = !FRegistroUnico;
    FRegistroUnico = true;
    return Primeiro;
}

qreal TRelatorio::LimiteCorpo() const {
    const TBanda* Rodape = ObtemBanda(TTipoBanda::RodapePagina);
    // The footer's room is held back on every page, even where the footer is then left out,
    // because the last page is not known in advance.
    return AreaUtil().bottom() - (Rodape && Rodape->Habilitada ? Rodape->Altura : 0);
}

void TRelatorio::ColocaBanda(TBanda& Banda, qreal Y) {
    const TContextoImpressao Contexto{FNumPagina, DataImpressao};
    const QPointF Origem(AreaUtil().left(), Y);
    for (const auto& e : Banda.Elementos()) {
        if (e->Visivel)
            e->Gera(*FPagina, Origem, Contexto);
    }
}

void TRelatorio::AbrePagina() {
    FPagina = std::make_unique<TPaginaRelatorio>();
    FPagina->Tamanho = TamanhoPagina();
    FPagina->Orientacao = Orientacao;
    // Counted before the headings print, since they may show the page number.
    ++FNumPagina;
    FY = AreaUtil().top();
    FNovaPagina = false;
    if (FNumPagina > 1 || PrimeiroCabecalho)
        ImprimeBanda(ObtemBanda(TTipoBanda::CabecalhoPagina));
    if (FNumPagina == 1)
        ImprimeBanda(ObtemBanda(TTipoBanda::Titulo));
    ImprimeBanda(ObtemBanda(TTipoBanda::CabecalhoColunas));
    // Everything above this mark is headings; ImprimeBanda compares FY with it to tell whether the
    // page has any body yet.
    FInicioCorpo = FY;
}

void TRelatorio::FechaPagina(bool Ultima) {
    if (!FPagina)
        return;
    TBanda* Rodape = ObtemBanda(TTipoBanda::RodapePagina);
    if (Rodape && Rodape->Habilitada && (!Ultima || UltimoRodape)) {
        bool Imprime = true;
        if (Rodape->AntesImprimir)
            Rodape->AntesImprimir(*Rodape, Imprime);
        if (Imprime) {
            // Fixed to the bottom of the page whatever FY is. Placed without ImprimeBanda, so it
            // causes no page break and its child bands are not printed.
            ColocaBanda(*Rodape, AreaUtil().bottom() - Rodape->Altura);
            if (Rodape->DepoisImprimir)
                Rodape->DepoisImprimir(*Rodape);
        }
    }
    std::unique_ptr<TPaginaRelatorio> Pagina = std::move(FPagina);
    FDestino->AdicionaPagina(std::move(*Pagina));
    emit PaginaConcluida(FNumPagina);
}

bool TRelatorio::ImprimeBanda(TBanda* Banda, bool DoCabecalho) {
    if (!Banda || !Banda->Habilitada)
        return false;
    bool Imprime = true;
    if (Banda->AntesImprimir)
        Banda->AntesImprimir(*Banda, Imprime);
    if (!Imprime)
        return false;
    // Headings never break the page: AbrePagina prints them, so a break here could call it again
    // without end. A child band's own type does not show that it belongs to a heading, so
    // DoCabecalho passes it on.
    const bool Cabecalho = DoCabecalho || Banda->Tipo == TTipoBanda::CabecalhoPagina ||
                           Banda->Tipo == TTipoBanda::Titulo || Banda->Tipo == TTipoBanda::CabecalhoColunas;
    // Measured after the hook, which may have changed texts or heights.
    const qreal Altura = Banda->AlturaEfetiva();
    if (!Cabecalho) {
        // Breaking a page without body would gain nothing. With the limit at 1000, a band of 80 at
        // 950 moves to the next page; one of 1200 at the top of the body prints there and runs
        // past the limit.
        const bool PaginaSoComCabecalhos = FY <= FInicioCorpo;
        // A band taller than a whole page prints on a page of its own rather than never.
        if ((FNovaPagina && !PaginaSoComCabecalhos) || (Banda->ForcaNovaPagina && !PaginaSoComCabecalhos) ||
            (FY + Altura > LimiteCorpo() && !PaginaSoComCabecalhos)) {
            FechaPagina(false);
            AbrePagina();
        }
        FNovaPagina = false;
    }
    ColocaBanda(*Banda, FY);
    FY += Altura;
    if (Banda->DepoisImprimir)
        Banda->DepoisImprimir(*Banda);
    // The child prints the rest of the chain in its turn.
    ImprimeBanda(Banda->ObtemFilha(), Cabecalho);
    return true;
}

void TRelatorio::ImprimeSubDetalhes() {
    for (const auto& Sub : FSubDetalhes) {
        if (!Sub->Habilitada || !Sub->NecessitaDados)
            continue;
        bool Primeiro = true;
        // Only a cancel stops here; FEncerra is not tested, so the sub-details of the current
        // record run to their end.
        while (!FCancelado && Sub->NecessitaDados()) {
            // The header waits for the first record, so a sub-detail without data prints neither
            // header nor footer.
            if (Primeiro)
                ImprimeBanda(Sub->ObtemCabecalho());
            Primeiro = false;
            ImprimeBanda(Sub.get());
            PassaEventos();
        }
        if (!Primeiro)
            ImprimeBanda(Sub->ObtemRodape());
    }
}

namespace {
QElapsedTimer& Relogio() {
    static QElapsedTimer r = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return r;
}
} // namespace

void TRelatorio::PassaEventos() {
    // Events at most every 50 ms keep the program responsive without slowing each record. Other
    // code can run in them, Cancela included.
    if (Relogio().elapsed() - FUltimosEventos >= 50) {
        QCoreApplication::processEvents();
        FUltimosEventos = Relogio().elapsed();
    }
}

TFimPassagem TRelatorio::Prepara(IDestinoPaginas& Destino) {
    // A pass started from the events let through by a running one would tear its pages apart.
    if (FPreparando)
        return TFimPassagem::Cancelada;
    FDestino = &Destino;
    FPreparando = true;
    FCancelado = false;
    FEncerra = false;
    FNovaPagina = false;
    FNumPagina = 0;
    FY = 0;
    FLinha = -1;
    FRegistroUnico = false;
    FProgresso = -1;
    // The first events go through 50 ms into the pass, not at its first record.
    FUltimosEventos = Relogio().elapsed();
    Destino.Inicia(Titulo);
    DefineProgresso(0);
    if (AntesImprimir)
        AntesImprimir();

    TFimPassagem Fim = TFimPassagem::Completa;
    // Fetched before any page opens: without data and without ImprimeSeVazio the destination gets
    // Inicia and Termina but no page, and the pass still counts as complete unless cancelled.
    bool TemDados = !FCancelado && ProximoRegistro();
    if (TemDados || ImprimeSeVazio) {
        AbrePagina();
        while (TemDados && !FCancelado && !FEncerra) {
            ImprimeBanda(ObtemBanda(TTipoBanda::Detalhe));
            ImprimeSubDetalhes();
            PassaEventos();
            TemDados = !FCancelado && !FEncerra && ProximoRegistro();
        }
        // A pass cut short skips the summary, yet its open page is still closed and delivered
        // below.
        if (FCancelado)
            Fim = TFimPassagem::Cancelada;
        else if (FEncerra)
            Fim = TFimPassagem::Encerrada;
        else
            ImprimeBanda(ObtemBanda(TTipoBanda::Sumario));
        FechaPagina(true);
    } else if (FCancelado) {
        Fim = TFimPassagem::Cancelada;
    }
    if (Fim == TFimPassagem::Completa)
        DefineProgresso(100);
    Destino.Termina();
    // Cleared before the final hook, so that hook can start another pass.
    FPreparando = false;
    FDestino = nullptr;
    if (DepoisImprimir)
        DepoisImprimir();
    return Fim;
}

TFimPassagem TRelatorio::Prepara() {
    // Tested before the store is replaced: a running pass may be filling the old one.
    if (FPreparando)
        return TFimPassagem::Cancelada;
    FArmazem = std::make_unique<TArmazemPaginas>();
    return Prepara(*FArmazem);
}

bool TRelatorio::Imprime(QPrinter& Impressora) {
    TDestinoImpressora Destino(Impressora);
    const TFimPassagem Fim = Prepara(Destino);
    Destino.Termina();
    // Only a file this job opened is removed; if the printer never opened, an older file of that
    // name stays.
    if (Fim == TFimPassagem::Cancelada && Destino.Aberta() &&
        Impressora.outputFormat() == QPrinter::PdfFormat && !Impressora.outputFileName().isEmpty())
        QFile::remove(Impressora.outputFileName());
    FFalhaGravacao = Destino.Falhou() && Destino.Aberta();
    // Cancelled and empty passes can also return true: the result speaks of the printer alone.
    return !Destino.Falhou();
}

void TRelatorio::LiberaArmazem() {
    FArmazem.reset();
}
