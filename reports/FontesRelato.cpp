/*
 * Holds what the declaration listings share: the walk over the items, the money sums, the page
 * frame and the block of court values. TExecucaoDeclaracao loads its own copy of the declaration
 * and builds a TPasseioFontes on it; the report rewinds that walker with Inicia, reads the
 * declaration's items and then goes from annex to annex through AnexoDaProximaLinha.
 * TMolduraListagem keeps the current annex line between pages and lays the header out again for
 * each page it prepares. Both the walker and the frame need their Inicia before a run, because
 * they keep their position and texts from the last one.
 */
#include "FontesRelato.h"

#include "ExecucaoRelatorio.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "Preview.h"
#include "Util.h"
#include "UtilImpressora.h"
#include "Velt.h"

#include <QPainter>

namespace {

// Order and mode are set before the first load, which already depends on them. Without a
// collection Item stays as it was, and NoFim then reports the source as ended.
void AbreSequencial(TColecaoVeltItem* Colecao, quint8 Ordem, TVeltItem& Item) {
    if (!Colecao)
        return;
    Colecao->DefineOrdem(Ordem);
    Colecao->DefineModoSequencial(1);
    Colecao->CarregaPrimeiro(Item);
}

// A source without a collection counts as ended, so loops over it make no pass.
bool NoFim(TVeltAnexo& Fonte) {
    TColecaoVeltItem* Colecao = Fonte.GetColecaoItens();
    return !Colecao || Colecao->NoFim();
}

void Proximo(TVeltAnexo& Fonte, TVeltItem& Item) {
    if (TColecaoVeltItem* Colecao = Fonte.GetColecaoItens())
        Colecao->CarregaProximo(Item);
}

} // namespace

// Opens nothing yet: the first item is loaded by Inicia, which must come before the end tests and
// the items are used.
TPasseioFontes::TPasseioFontes(TVelt& Velt, quint8 Ordem)
    : FVelt(Velt), FOrdem(Ordem), FItemDeclaracao(&Velt, &Velt) {}

// The annex item was built on a pointer to its annex, so it goes first, before the annexes release
// their collections.
TPasseioFontes::~TPasseioFontes() {
    FItemAnexo.reset();
    for (const auto& a : FAnexos)
        a->LiberaColecoes();
}

// Rewinds the declaration's items, reads the list of annexes anew and opens the items of the first
// one. The annex objects are all read here, but their items are opened one annex at a time.
void TPasseioFontes::Inicia() {
    AbreSequencial(FVelt.GetColecaoItens(), FOrdem, FItemDeclaracao);
    FAnexos.clear();
    FAtual = 0;
    FAnexoIniciado = false;
    if (TColecaoAnexo* Colecao = FVelt.GetColecaoAnexos()) {
        Colecao->PreparaConsultaImpressao();
        auto Lido = std::make_unique<TAnexoFC>(&FVelt, AnexoJudicial);
        Lido->SetFonteDK(QStringLiteral("0"));
        Colecao->CarregaPrimeiro(*Lido);
        // The end is known only after a load has failed to find a row, so the object is kept on
        // the next pass and the last one is dropped: two annexes in the collection take three
        // objects, of which two enter FAnexos.
        while (!Colecao->NoFim()) {
            FAnexos.push_back(std::move(Lido));
            Lido = std::make_unique<TAnexoFC>(&FVelt, AnexoJudicial);
            Lido->SetFonteDK(QStringLiteral("0"));
            Colecao->CarregaProximo(*Lido);
        }
    }
    // Opened already here, so that AnexoDaProximaLinha can tell whether the first annex has items
    // before it starts a page for it.
    AbreItensAnexo();
}

bool TPasseioFontes::FimItensDeclaracao() {
    return NoFim(FVelt);
}

void TPasseioFontes::ProximoItemDeclaracao() {
    Proximo(FVelt, FItemDeclaracao);
}

// Null once FAtual has passed the last annex; the other methods take that as the end of the list.
TAnexoFC* TPasseioFontes::Anexo() const {
    return FAtual < FAnexos.size() ? FAnexos[FAtual].get() : nullptr;
}

bool TPasseioFontes::FimItensAnexo() {
    TAnexoFC* a = Anexo();
    return !a || NoFim(*a);
}

// FItemAnexo exists whenever there is a current annex, because AbreItensAnexo builds it on each
// move; past the list nothing is dereferenced.
void TPasseioFontes::ProximoItemAnexo() {
    if (TAnexoFC* a = Anexo())
        Proximo(*a, *FItemAnexo);
}

// Leaves the current annex and opens the next one's items; false when the list is over. What the
// annex had loaded is given up as the walk goes on, item first, but its object stays in FAnexos,
// as FAtual is an index into it. Going back to an earlier annex takes a new Inicia.
bool TPasseioFontes::ProximoAnexo() {
    if (TAnexoFC* a = Anexo()) {
        FItemAnexo.reset();
        a->LiberaColecoes();
        a->LimpaAnexo();
        a->SetFonteDK({});
        ++FAtual;
    }
    FAnexoIniciado = false;
    AbreItensAnexo();
    return Anexo() != nullptr;
}

// Finds the annex that owns the next line, passing over refused and empty ones. It does not
// advance the item: the caller must do so after reading it, or gets the same item again. With
// annexes of 2, 0 and 1 items and a line per item, the calls return the first, the first, the
// third and then null, and AoIniciar runs for the first and the third.
TAnexoFC* TPasseioFontes::AnexoDaProximaLinha(const std::function<bool(const TAnexoFC&)>& Aceita,
                                              const std::function<void(TAnexoFC&)>& AoIniciar) {
    while (TAnexoFC* a = Anexo()) {
        if (!FAnexoIniciado) {
            // An annex without items starts no page.
            if ((Aceita && !Aceita(*a)) || FimItensAnexo()) {
                ProximoAnexo();
                continue;
            }
            // Marks the annex as announced, so that AoIniciar does not open another page for its
            // second line.
            FAnexoIniciado = true;
            if (AoIniciar)
                AoIniciar(*a);
        }
        if (!FimItensAnexo())
            return a;
        // The annex had begun and its items are used up; the next one goes through the start test
        // again.
        ProximoAnexo();
    }
    return nullptr;
}

// A new item for each annex, as the item is bound to its annex on construction.
void TPasseioFontes::AbreItensAnexo() {
    TAnexoFC* a = Anexo();
    if (!a)
        return;
    FItemAnexo = std::make_unique<TVeltItem>(&FVelt, a);
    AbreSequencial(a->GetColecaoItens(), FOrdem, *FItemAnexo);
}

// The thirteenth salary is part of the yearly value. Months count from 1 here and the row from 0,
// hence m - 1.
qint64 ValorAnual(const TValoresMensais& Linha) {
    qint64 Soma = 0;
    for (int m = 1; m <= MesDecimoTerceiro; ++m)
        Soma = SomaArredondada(15, 2, Soma, Linha[std::size_t(m - 1)].GetValor());
    return Soma;
}

QString TextoValor(qint64 Valor) {
    return TMonetario::FormataValor(Valor, 2, true);
}

// Each addition goes through SomaArredondada, so the running sum never holds a plain, unrounded
// addition.
void Acumula(qint64& Soma, qint64 Valor) {
    Soma = SomaArredondada(18, 2, Soma, Valor);
}

// Compensation counts as a court value too: an item with nothing suspended and no deposit still
// qualifies by it alone.
bool TemValoresJudiciais(const TVeltItem& Item) {
    return !Item.SubJudice.EstaZerado() || !Item.SubJudice.EstaoZeradosDepositos() ||
           !Item.Compensacao.EstaZerada();
}

bool EhPessoa(const TContribuinte& Contribuinte) {
    return Contribuinte.GetTipoNi() == NiCpf;
}

// Deduced from the number itself and not from the stored type, unlike EhPessoa.
bool EhProcesso(const TContribuinte& Contribuinte) {
    return TNiContribuinte::DeduzTipoNi(Contribuinte.GetNi()) == NiProcesso;
}

// Builds the header texts; a field that does not apply stays empty, such as Tipo when the
// declaration is neither O nor R. TextoSaida is the caller's wording for a person's departure, so
// reports can differ in it. For a company being closed in year 2006, Ano reads "Ano-Calendário:
// 2006  -   Extinção" and Evento carries the date.
TCabecalhoDeclarante CabecalhoDeclarante(TVelt& Velt, const QString& TextoSaida) {
    TCabecalhoDeclarante c;
    const TContribuinte& Declarante = *Velt.GetDeclarante();
    const bool Pessoa = EhPessoa(Declarante);
    c.TituloNi = Pessoa ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    c.TituloNome = Pessoa ? QStringLiteral("Nome") : QStringLiteral("Nome Empresarial");
    c.Ni = Declarante.GetNiFormatado();
    c.Nome = Declarante.Nome.GetTexto();
    if (Velt.GetInRetific() == u"O")
        c.Tipo = QStringLiteral("Tipo: Original");
    else if (Velt.GetInRetific() == u"R")
        c.Tipo = QStringLiteral("Tipo: Retificadora");
    c.Ano = QStringLiteral("Ano-Calendário: ") + Velt.GetAnoRetencao();
    if (Velt.GetInEncerra() != 1)
        return c;
    // A person's situation goes by the event type alone: a missing date must not turn an estate
    // into a departure.
    QString Situacao;
    if (!Pessoa)
        Situacao = QStringLiteral("  -   Extinção");
    else if (Velt.TipoEvento == 1)
        Situacao = QStringLiteral("  -   Encerramento de Espólio");
    else if (Velt.TipoEvento == 2)
        Situacao = TextoSaida;
    // A person with an event type other than 1 and 2, or an empty TextoSaida, gets the year alone,
    // without an event line.
    if (Situacao.isEmpty())
        return c;
    c.Ano += Situacao;
    c.Evento = QStringLiteral("Data do Evento: ");
    // The title stays without a date when none was given.
    if (!DataVazia(Velt.GetDataEvento()))
        c.Evento += Velt.GetDataEvento();
    return c;
}

// Three cases: a fund, a court annex under a process number and a court annex under a lawyer.
// TituloFundo serves the fund alone; the footer text repeats the number in all three.
TLinhaAnexo LinhaAnexo(const TAnexoFC& Anexo, const QString& TituloFundo) {
    TLinhaAnexo l;
    const TContribuinte& Declarante = *Anexo.GetDeclarante();
    l.Ni = Declarante.GetNiFormatado();
    l.Nome = Declarante.Nome.GetTexto();
    if (Anexo.GetTipoAnexo() != AnexoJudicial) {
        l.Titulo = TituloFundo;
        l.Rodape = QStringLiteral("Fundo ou Clube: ") + l.Ni;
    } else if (EhProcesso(Declarante)) {
        // HabilitacaoFundo recognises a process by this exact text, so a change here must be made
        // there too, or the number and the name stay at the places meant for long titles.
        l.Titulo = QStringLiteral("Processo :");
        // The name column shows the lawyer here, in place of the declarant's name set above.
        l.Nome = QStringLiteral("  Advogado/Esc. de Advocacia: ") + Anexo.Advogado.GetNiFormatado() +
                 QStringLiteral("  / ") + Anexo.Advogado.Nome.GetTexto();
        l.Rodape = QStringLiteral("Processo : ") + l.Ni;
    } else {
        l.Titulo = QStringLiteral("Advogado/Escritório de Advocacia:");
        l.Rodape = QStringLiteral("Advogado/Esc. de Advocacia: ") + l.Ni;
    }
    return l;
}

// Forms and the frame keep the returned reference as a member, so the element must stay at its
// address for as long as they use it.
TRotulo& Rotulo(TBanda& Banda, const QRectF& Geometria, const QString& Texto, int Pontos, bool Negrito,
                int Alinhamento) {
    TRotulo& r = Banda.Adiciona<TRotulo>(Geometria);
    r.Texto = Texto;
    r.Fonte = QFont(QStringLiteral("Arial"));
    r.Fonte.setPointSize(Pontos);
    r.Fonte.setBold(Negrito);
    r.Alinhamento = Alinhamento;
    return r;
}

// Moves the value right when the title's text would reach it, never left. setLeft keeps the right
// edge, so the label narrows: a title at 8 with 100 of text and a space of 4 push a value from 105
// to 112, while one at 170 stays.
void ValorAposTitulo(const TRotulo& Titulo, TRotulo& Valor) {
    const qreal Fim =
        Titulo.Geometria.left() + MetricaReferencia(Titulo.Fonte).horizontalAdvance(Titulo.Texto);
    const qreal Inicio = Fim + MetricaReferencia(Valor.Fonte).horizontalAdvance(u' ');
    if (Valor.Geometria.left() < Inicio)
        Valor.Geometria.setLeft(Inicio);
}

QImage FiguraListagem() {
    return FiguraFolha(QRectF(6, 4, 42, 56), 12, 14, 50, 8, [](QPainter& d) {
        d.setPen(QPen(QColor(150, 110, 0), 2));
        d.setBrush(QColor(240, 200, 40));
        d.drawEllipse(QRectF(34, 34, 26, 26));
        // The second pen is for the text, which QPainter draws in the pen's colour.
        d.setPen(QPen(QColor(120, 80, 0), 2));
        d.drawText(QRectF(34, 34, 26, 26), Qt::AlignCenter, QStringLiteral("$"));
    });
}

// Adds the fixed elements to the caller's two bands and leaves the header without an annex line.
// The footer handlers capture this object, so the frame must stay where it was built and outlive
// the printing.
TMolduraListagem::TMolduraListagem(TBanda& Cabecalho, TBanda& Rodape, const QString& Titulo, qreal Largura,
                                   const TGeometriaCabecalho& Geometria)
    : Cabecalho(Cabecalho), Rodape(Rodape),
      QRLTitulo(Rotulo(Cabecalho, {0, 20, Largura, 26}, Titulo, 14, true, Qt::AlignHCenter)),
      QRLTituloNi(Rotulo(Cabecalho, {8, 74, 150, 14}, {}, 8, true)),
      QRLNi(Rotulo(Cabecalho, {8, 90, 150, 16}, {}, 9)),
      QRLTituloNome(Rotulo(Cabecalho, {170, 74, 400, 14}, {}, 8, true)),
      QRLNome(Rotulo(Cabecalho, {170, 90, Largura - 180, 16}, {}, 9)),
      QRLabel69(Rotulo(Cabecalho, {8, 112, 150, 16}, {}, 9)),
      QRLAno(Rotulo(Cabecalho, {170, 112, 450, 16}, {}, 9)),
      QRLDataEvento(Rotulo(Cabecalho, {640, 112, Largura - 650, 16}, {}, 9)),
      QRSFundo(Cabecalho.Adiciona<TForma>({0, 137, Largura, 28})),
      QRLTituloFundo(Rotulo(Cabecalho, {8, 143, 230, 16}, {}, 9, true)),
      QRLCnpjFundo(Rotulo(Cabecalho, {240, 143, 160, 16}, {}, 9)),
      QRLNomeFundo(Rotulo(Cabecalho, {410, 143, Largura - 420, 16}, {}, 9)),
      QRLDeclarante(Rotulo(Rodape, {0, 6, 400, 14})), QRLFundoFooter(Rotulo(Rodape, {400, 6, 440, 14})),
      QRLAsteriscos(Rotulo(Rodape, {0, 20, 20, 14}, QStringLiteral("**"), 8, true)),
      QRLNota(
          Rotulo(Rodape, {20, 20, 400, 14}, QStringLiteral(" Os valores incluem o Décimo Terceiro Salário"))),
      QRLVersao(Rotulo(Rodape, {Largura - 170, 20, 170, 14}, {}, 8, false, Qt::AlignRight)),
      FGeometria(Geometria) {
    Cabecalho.Adiciona<TImagemRelatorio>({0, 0, 64, 64}).Figura = FiguraListagem();
    Cabecalho.Adiciona<TForma>({0, 70, Largura, 62});
    FLinhaColunas = &Cabecalho.Adiciona<TForma>({0, Geometria.TopoColunas + 15, Largura, 2});
    FLinhaColunas->Tipo = TForma::LinhaHorizontal;

    Rodape.Adiciona<TForma>({0, 0, Largura, 2}).Tipo = TForma::LinhaHorizontal;
    TDataImpressao& Data = Rodape.Adiciona<TDataImpressao>({Largura - 170, 6, 170, 14});
    Data.Prefixo = QStringLiteral("Data: ");
    Data.Fonte = QRLVersao.Fonte;
    Data.Alinhamento = Qt::AlignRight;
    TNumeroPagina& Pagina = Rodape.Adiciona<TNumeroPagina>({Largura / 2 - 90, 20, 180, 14});
    Pagina.Prefixo = QStringLiteral("Página ");
    Pagina.Fonte = QRLVersao.Fonte;
    Pagina.Alinhamento = Qt::AlignHCenter;
    // The note goes by page: a report sets NotaDecimoTerceiro while it prints lines, the footer
    // shows the note if it is set, and clearing it afterwards gives the next page a fresh start. A
    // report that assigns its own handlers to this band replaces these.
    Rodape.AntesImprimir = [this](TBanda&, bool&) {
        QRLAsteriscos.Visivel = QRLNota.Visivel = NotaDecimoTerceiro;
    };
    Rodape.DepoisImprimir = [this](TBanda&) { NotaDecimoTerceiro = false; };
    HabilitacaoFundo(nullptr);
}

// The title is remembered in FColunas so that HabilitacaoFundo moves it with the annex line; one
// added straight to the band would stay behind and be overprinted.
TRotulo& TMolduraListagem::AdicionaColuna(qreal X, qreal Largura, const QString& Texto, int Alinhamento) {
    TRotulo& r = Rotulo(Cabecalho, {X, FGeometria.TopoColunas, Largura, 16}, Texto, 8, true, Alinhamento);
    r.Geometria.moveTop(FLinhaColunas->Geometria.top() - 16);
    FColunas.push_back(&r);
    return r;
}

// Matched by position: the labels must come in the order number title, name title, number, name,
// type, year, event.
void PreencheRotulosDeclarante(const TCabecalhoDeclarante& Dados, const TRotulosDeclarante& Rotulos) {
    const QString* Textos[] = {&Dados.TituloNi, &Dados.TituloNome, &Dados.Ni,    &Dados.Nome,
                               &Dados.Tipo,     &Dados.Ano,        &Dados.Evento};
    for (std::size_t k = 0; k < Rotulos.size(); ++k)
        Rotulos[k]->Texto = *Textos[k];
}

void TMolduraListagem::PreencheDeclarante(const TCabecalhoDeclarante& Dados) {
    PreencheRotulosDeclarante(
        Dados, {&QRLTituloNi, &QRLTituloNome, &QRLNi, &QRLNome, &QRLabel69, &QRLAno, &QRLDataEvento});
}

// Null means a page without annex line. With a geometry of 165, 143, 185 and 168, the titles stand
// at 143 and their rule at 158 in a header 165 high; with an annex they go to 168 and 183 in one
// 185 high, which leaves room for the frame at 137 to 165.
void TMolduraListagem::HabilitacaoFundo(const TLinhaAnexo* Linha) {
    for (TElementoRelatorio* e :
         std::initializer_list<TElementoRelatorio*>{&QRSFundo, &QRLTituloFundo, &QRLCnpjFundo, &QRLNomeFundo})
        e->Visivel = Linha != nullptr;
    // From the design values each time: nothing moves further page after page.
    const qreal Topo = Linha ? FGeometria.TopoColunasComAnexo : FGeometria.TopoColunas;
    Cabecalho.Altura = Linha ? FGeometria.AlturaComAnexo : FGeometria.Altura;
    for (TRotulo* c : FColunas)
        c->Geometria.moveTop(Topo);
    FLinhaColunas->Geometria.moveTop(Topo + 15);
    if (!Linha)
        return;
    QRLTituloFundo.Texto = Linha->Titulo;
    QRLCnpjFundo.Texto = Linha->Ni;
    QRLNomeFundo.Texto = Linha->Nome;
    // A process number goes right after its short title, the lawyer after it.
    const bool Processo = Linha->Titulo == u"Processo :";
    QRLCnpjFundo.Geometria.moveLeft(Processo ? 80 : 240);
    QRLNomeFundo.Geometria.moveLeft(Processo ? 230 : 410);
}

// To be called before each page header prints. The footer's annex text needs no hiding here:
// Inicia hides it, and it appears with the first annex.
void TMolduraListagem::PreparaPagina(const TCabecalhoDeclarante& Dados) {
    PreencheDeclarante(Dados);
    HabilitacaoFundo(FLinhaAtual ? &*FLinhaAtual : nullptr);
    if (FLinhaAtual) {
        QRLFundoFooter.Texto = FLinhaAtual->Rodape;
        QRLFundoFooter.Visivel = true;
    }
}

// Without this reset, a second run would show the last annex of the first one on the declaration's
// pages.
void TMolduraListagem::Inicia(const QString& NiDeclarante) {
    FLinhaAtual.reset();
    HabilitacaoFundo(nullptr);
    QRLFundoFooter.Visivel = false;
    QRLFundoFooter.Texto.clear();
    QRLDeclarante.Texto = QStringLiteral("Declarante: ") + NiDeclarante;
    QRLVersao.Texto = VersaoPrograma.toString();
    NotaDecimoTerceiro = false;
}

// Loads a copy of the declaration by its key, so the walk does not touch the caller's object. On
// false there is a Velt but no Passeio, and the report must not run.
bool TExecucaoDeclaracao::Carrega(const TVelt& Dada, TColecaoVelt& Catalogo, quint8 Ordem) {
    Libera();
    Velt = std::make_unique<TVelt>();
    Velt->SetErros(&Erros);
    Velt->SetVeltDK(Dada.GetVeltDK());
    if (!Catalogo.CarregaDeclaracao(*Velt))
        return false;
    Passeio = std::make_unique<TPasseioFontes>(*Velt, Ordem);
    // The total is kept as a scaled amount, so a count of n is stored as n times Escala and the
    // division gives n back.
    TotBenef = int(Velt->GetResumoTotal()->TotBenef.GetValor() / TMonetario::Escala);
    return true;
}

// 50 records out of 200 give 25. Without a total there is no progress, which also avoids the
// division by zero; the product is taken in 64 bits so that a large count does not overflow.
// Registros is set back to 0 by the report, not here.
void TExecucaoDeclaracao::ContaRegistro(TRelatorio& Relatorio) {
    ++Registros;
    if (TotBenef > 0)
        Relatorio.DefineProgresso(int(qint64(Registros) * 100 / TotBenef));
}

// The walker holds a reference to Velt and releases annexes in its destructor, so it must go
// first. Works on an object that was never loaded, as Carrega calls it at the start.
void TExecucaoDeclaracao::Libera() {
    Passeio.reset();
    if (Velt)
        Velt->LiberaColecoes();
    Velt.reset();
}

void ExecutaRelatorioDeclaracao(TRelatorio& Relatorio, bool Visualizar, quint8& Conecta) {
    if (!ExecutaRelatorio(Relatorio, Visualizar, Conecta))
        ExibeFalhaImpressora(Relatorio.FalhaGravacao());
}

// The yearly counterpart of the monthly values, in the order of the titles in TBlocoJudicial.
TValoresJudiciais ValoresJudiciaisAnuais(const TVeltItem& Item) {
    return {ValorAnual(Item.Compensacao.AnoCalendario), ValorAnual(Item.Compensacao.AnosAnteriores),
            ValorAnual(Item.SubJudice.Rendimento),      ValorAnual(Item.SubJudice.Deducao),
            ValorAnual(Item.SubJudice.Imposto),         ValorAnual(Item.SubJudice.Deposito)};
}

// Six equal columns share the width from 230 on: for 1040 each takes 135, so they start at 230,
// 365, 500 and so on to 905, with 6 left free between them. The block's title ends at 220 whatever
// XTitulo is, which keeps it clear of the first column.
TBlocoJudicial::TBlocoJudicial(TBanda& Banda, qreal Topo, qreal Largura, qreal XTitulo) {
    static const QString Titulos[] = {
        QStringLiteral("Comp. Ano Atual"), QStringLiteral("Comp. Anos Anteriores"),
        QStringLiteral("Rendimentos"),     QStringLiteral("Deduções"),
        QStringLiteral("Imposto Retido"),  QStringLiteral("Depósito Judicial")};
    FElementos.push_back(&Rotulo(Banda, {XTitulo, Topo + 3, 220 - XTitulo, 14},
                                 QStringLiteral("Valores de Decisão Judicial"), 8, true));
    const qreal Coluna = (Largura - 230) / 6;
    for (std::size_t k = 0; k < 6; ++k) {
        const qreal x = 230 + qreal(k) * Coluna;
        FElementos.push_back(
            &Rotulo(Banda, {x, Topo + 3, Coluna - 6, 14}, Titulos[k], 7, true, Qt::AlignRight));
        Valores[k] = &Rotulo(Banda, {x, Topo + 19, Coluna - 6, 14}, {}, 8, false, Qt::AlignRight);
        FElementos.push_back(Valores[k]);
    }
}

// Changes the visibility alone; the height of the band is left to the caller.
void TBlocoJudicial::Mostra(bool Visivel) {
    for (TElementoRelatorio* e : FElementos)
        e->Visivel = Visivel;
}

// The parameter hides the member of the same name, hence this->Valores for the labels.
void TBlocoJudicial::Preenche(const TValoresJudiciais& Valores) {
    for (std::size_t k = 0; k < 6; ++k)
        this->Valores[k]->Texto = TextoValor(Valores[k]);
}

// The form serves only as the holder of its report, so it is kept off the screen even if something
// shows it.
void IniciaFormRelatorio(QWidget& Form, const QString& Nome, TRelatorio& Relatorio,
                         const QString& NomeRelatorio, QPageLayout::Orientation Orientacao, qreal MargemMm) {
    Form.setObjectName(Nome);
    Form.setAttribute(Qt::WA_DontShowOnScreen);
    Form.hide();
    Relatorio.setObjectName(NomeRelatorio);
    Relatorio.Orientacao = Orientacao;
    Relatorio.MargensMm = {MargemMm, MargemMm, MargemMm, MargemMm};
}

// The request is cleared before the call, so it is served once even when the before-print handler
// runs again.
void ConectaSePedido(quint8& Conecta) {
    if (Conecta) {
        Conecta = 0;
        ConectaVisualizacao();
    }
}
