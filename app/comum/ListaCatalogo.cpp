/*
 * Reads declarations from the catalog into memory and shows them in a grid. Abre turns a filter
 * into SQL, runs it in the list's own transaction and loads the result into FLinhas; FModelo is a
 * proxy over those rows that changes only their look, and it is the model the grid gets.
 * DefineColunas must run before Associa, which sizes the grid's columns from that definition. The
 * proxy keeps row numbers unchanged, so what LinhaAtual returns can go straight to Valor or
 * IdentificaDeclaracao.
 */
#include "ListaCatalogo.h"

#include "DigitacaoLista.h"
#include "Erros.h"
#include "IBColecao.h"
#include "Ni.h"
#include "Velt.h"
#include "db/BancoFb.h"
#include "db/ConjuntoFb.h"
#include "db/TransacaoFb.h"

#include <QBrush>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

QVariant TModeloCatalogo::data(const QModelIndex& Indice, int Papel) const {
    if (Indice.isValid() && Indice.column() == ColunaSelecao && Papel == Qt::CheckStateRole) {
        // The check mark is not stored anywhere: it is worked out from the grid's selection at
        // each request. Without a grid or a selection model the box shows unchecked.
        const bool Selecionada =
            Grade && Grade->selectionModel() && Grade->selectionModel()->isRowSelected(Indice.row(), {});
        return Selecionada ? Qt::Checked : Qt::Unchecked;
    }
    return QIdentityProxyModel::data(Indice, Papel);
}

QVariant TModeloCatalogo::headerData(int Secao, Qt::Orientation Orientacao, int Papel) const {
    if (Orientacao == Qt::Horizontal) {
        if (Papel == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        if (Papel == Qt::ForegroundRole)
            return QBrush(Qt::blue);
    }
    return QIdentityProxyModel::headerData(Secao, Orientacao, Papel);
}

// The members are destroyed in reverse order of declaration, so the proxy goes before its rows and
// the query before its transaction. Keep that order in the class.
TListaCatalogo::TListaCatalogo()
    : FTransacao(std::make_unique<TTransacaoFb>()), FConsulta(std::make_unique<TConjuntoFb>()),
      FLinhas(std::make_unique<TLinhasLookup>()), FModelo(std::make_unique<TModeloCatalogo>()) {
    // CPF_CNPJ is not a column of the query but is derived from NR_PF_PJ, which the statement must
    // therefore select.
    FLinhas->DefineCalculado(QStringLiteral("CPF_CNPJ"), [](const TLinhasLookup& l, int Linha) {
        return CpfCnpj(l.Valor(Linha, QStringLiteral("NR_PF_PJ")));
    });
    FModelo->setSourceModel(FLinhas.get());
}

TListaCatalogo::~TListaCatalogo() {
    // The grid goes with its dialog; it must not paint rows of a freed model meanwhile.
    if (FGrade)
        FGrade->setModel(nullptr);
    Fecha();
}

QString TListaCatalogo::CpfCnpj(const QString& NrPfPj) {
    QString Texto = NrPfPj.trimmed();
    // A blank number gives an empty text, and no check digits are calculated for it.
    if (Texto.isEmpty())
        return {};
    Texto += TNiContribuinte::CalculaDVNi(Texto);
    return TNiContribuinte::FormataNi(Texto);
}

bool TListaCatalogo::IdentificaDeclaracao(int Linha, TVelt& Velt) const {
    try {
        Velt.SetVeltDK({});
        // NR_PF_PJ is kept without check digits, hence the setter that takes the number without
        // them.
        Velt.GetDeclarante()->SetNiSemDV(Valor(Linha, QStringLiteral("NR_PF_PJ")).trimmed());
        Velt.SetAnoRetencao(Valor(Linha, QStringLiteral("AN_RETENCA")).trimmed());
    } catch (const TErro& Erro) {
        // Velt may already be partly changed when this returns false, so the caller must not go on
        // with it.
        Erro.Exibe();
        return false;
    }
    return true;
}

void TListaCatalogo::DefineColunas(std::vector<TColunaLookup> Colunas) {
    // The position is looked up before the move below hands the columns over. With SELECTED as the
    // first column, ColunaSelecao becomes 0.
    for (std::size_t i = 0; i < Colunas.size(); ++i)
        if (Colunas[i].Campo == u"SELECTED")
            FModelo->ColunaSelecao = int(i);
    FLinhas->DefineColunas(std::move(Colunas));
}

TDigitacaoLista* TListaCatalogo::CriaDigitacao(QWidget* Janela) {
    auto* Digitacao = new TDigitacaoLista(*FLinhas, Janela);
    // FGrade is copied at this moment, so Associa must have run first: Ativa uses the copy without
    // checking for null.
    Digitacao->Ativa = [Grade = FGrade] { return Grade->isEnabled(); };
    // This callback keeps a pointer to the list, which must therefore still exist whenever a typed
    // key finds a row.
    Digitacao->AoLocalizar = [this](int l) { SetLinhaAtual(l); };
    Digitacao->Grade = FGrade;
    Digitacao->Observa(Janela);
    return Digitacao;
}

void TListaCatalogo::AssociaDeclaracoes(QTableView* Grade, int LarguraNome) {
    DefineColunas({{QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ"), 17},
                   {QStringLiteral("NM_NM_EMPR"), QStringLiteral("Nome/Nome Empresarial"), LarguraNome},
                   {QStringLiteral("AN_RETENCA"), QStringLiteral("Ano"), 5}});
    Associa(Grade);
    Grade->horizontalHeader()->setStretchLastSection(true);
}

void TListaCatalogo::Associa(QTableView* Grade) {
    FGrade = Grade;
    // The proxy needs the grid too, because it reads the selection for the check marks from it.
    FModelo->Grade = Grade;
    Grade->setModel(FModelo.get());
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->verticalHeader()->hide();
    Grade->verticalHeader()->setDefaultSectionSize(Grade->fontMetrics().height() + 4);
    Grade->horizontalHeader()->setHighlightSections(false);
    Grade->setWordWrap(false);
    // Widths are in characters of the grid's font, as the lists were laid out; the identifier's
    // column at least as wide as a formatted CNPJ, whose digits are wider than the average.
    const QFontMetrics Metricas = Grade->fontMetrics();
    const int Identificador = Metricas.horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 12;
    const auto& Colunas = FLinhas->Colunas();
    for (std::size_t i = 0; i < Colunas.size(); ++i) {
        // A column of 5 characters in a font averaging 7 pixels gets 5 * 7 + 6 = 41 pixels.
        int Largura = Colunas[i].Largura * Metricas.averageCharWidth() + 6;
        if (Colunas[i].Campo == u"CPF_CNPJ")
            Largura = std::max(Largura, Identificador);
        Grade->setColumnWidth(int(i), Largura);
    }
}

// Only companies from 2004 on, with the key, gives "select VELT_DK, IN_PF_PJ, NR_PF_PJ,
// NM_NM_EMPR, AN_RETENCA from VELTS", "where IN_PF_PJ = '2' and AN_RETENCA >= '2004'" and the
// order. Without conditions the "where" entry is left out.
QStringList TListaCatalogo::SqlDoFiltro(const TFiltroCatalogo& Filtro) {
    QStringList Colunas;
    if (Filtro.ComChave)
        Colunas << QStringLiteral("VELT_DK");
    Colunas << QStringLiteral("IN_PF_PJ") << QStringLiteral("NR_PF_PJ") << QStringLiteral("NM_NM_EMPR")
            << QStringLiteral("AN_RETENCA");
    if (Filtro.ComArquivo)
        Colunas << QStringLiteral("ARQUIVO");
    QStringList Condicoes;
    if (Filtro.Declarantes == TFiltroCatalogo::TDeclarantes::Empresas)
        Condicoes << QStringLiteral("IN_PF_PJ = '2'");
    // The catalog keeps the year as its four digits: compared as text, which orders them as numbers.
    if (Filtro.AnoMinimo > 0)
        Condicoes << QStringLiteral("AN_RETENCA >= '%1'").arg(Filtro.AnoMinimo, 4, 10, QLatin1Char('0'));
    QStringList Sql{QStringLiteral("select ") + Colunas.join(QStringLiteral(", ")) +
                    QStringLiteral(" from VELTS")};
    if (!Condicoes.isEmpty())
        Sql << QStringLiteral("where ") + Condicoes.join(QStringLiteral(" and "));
    Sql << QStringLiteral("order by IN_PF_PJ, NR_PF_PJ");
    return Sql;
}

bool TListaCatalogo::Abre(const TFiltroCatalogo& Filtro) {
    return Abre(SqlDoFiltro(Filtro));
}

bool TListaCatalogo::Abre(const QStringList& Sql) {
    // Whatever was open is closed first, so the list can be reopened with another filter; if the
    // new opening fails, the old rows are gone as well.
    Fecha();
    TBancoFb* Banco = TColecao::ObtemBancoPrincipal();
    if (!Banco)
        return false;
    FTransacao->SetBanco(Banco);
    FTransacao->SetParametros(ParametrosLeituraConfirmada);
    FConsulta->SetTransacao(FTransacao.get());
    FConsulta->SetSql(Sql);
    if (!TColecao::AbreDataSet(FConsulta.get()))
        return false;
    // Abre itself ends neither the query nor the transaction after loading; Fecha does both.
    FLinhas->Carrega(*FConsulta);
    return true;
}

// The query is closed before its transaction is committed. Abre and the destructor call this
// whether or not something is open, hence the test for an active transaction.
void TListaCatalogo::Fecha() {
    FConsulta->Fecha();
    if (FTransacao->EmTransacao())
        FTransacao->Confirma();
    FLinhas->Limpa();
}

bool TListaCatalogo::EstaAberta() const {
    return FConsulta->EstaAberta();
}

int TListaCatalogo::LinhaAtual() const {
    if (!FGrade || !FGrade->currentIndex().isValid())
        return -1;
    return FGrade->currentIndex().row();
}

void TListaCatalogo::SetLinhaAtual(int Linha) {
    // Rows out of range are ignored and the current one stays: with 3 rows, only 0 to 2 are
    // accepted.
    if (!FGrade || Linha < 0 || Linha >= FLinhas->QtdeLinhas())
        return;
    const QModelIndex Indice = FModelo->index(Linha, 0);
    FGrade->setCurrentIndex(Indice);
    // Selects the whole row explicitly, since the check marks depend on the row being selected and
    // not merely current.
    FGrade->selectionModel()->select(Indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FGrade->scrollTo(Indice);
}
