/*
 * Shows the totals of the open declaration on two pages: a general one with boxes of read-only
 * totals and the list of codes, and a grid with one row per paying source. The constructor only
 * builds the widgets. Inicializa, which needs Velt, then ties the edits to the total summary and
 * creates two queries on one shared transaction, and Finaliza undoes both. FrameEnter refreshes
 * the display: it decides which page, boxes and columns appear, restarts the transaction and
 * refills both lists. The flag ComJudiciais, set there, steers the box layout as well as the
 * hidden grid columns.
 */
#include "FResumo.h"

#include "Calendario.h"
#include "ControleVelt.h"
#include "IBColecao.h"
#include "Monetario.h"
#include "Ni.h"
#include "UtilInterface.h"
#include "Velt.h"
#include "VeltCustomEdit.h"
#include "VeltDateEdit.h"
#include "VeltPageControl.h"
#include "db/ConsultaFb.h"
#include "db/TransacaoFb.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// One entry per grid column, in the order of the TFrResumo column constants. Titles, widths and
// the field names read by LeDiscriminado are all looked up by column index, so a new column must
// take the same place here and among the constants.
struct TColunaDiscriminado {
    const char* Campo;
    const char* Titulo;
    int Largura; // in characters
};

// clang-format off
const TColunaDiscriminado ColunasDiscriminado[TFrResumo::QtdeColunas] = {
    {"TIPO_FONTE", "Tipo Fonte", 15},
    {"CPF_CNPJ", "Fonte Pagadora", 18},
    {"TOT_BENEF", "Total de~Beneficiários", 12},
    {"TOT_REND", "Total de~Rendimentos", 16},
    {"TOT_DED", "Total de~Deduções", 14},
    {"TOT_IRRF", "Total de~Imposto Retido", 14},
    {"TOT_ANO_ATU", "Total de Imposto~Compensado por~Decisão Judicial~(Ano Calendário)", 15},
    {"TOT_ANO_ANT", "Total de Imposto~Compensado por~Decisão Judicial~(Anos Anteriores)", 15},
    {"TOT_REND_SUBJUD", "Total de~Rendimentos com~Exigibilidade~Suspensa", 16},
    {"TOT_DED_SUBJUD", "Total de~Deduções com~Exigibilidade~Suspensa", 15},
    {"TOT_IRRF_SUBJUD", "Total de~IRRF com~Exigibilidade~Suspensa", 15},
    {"TOT_DEP_SUBJUD", "Total de~Depósito Judicial", 15},
    {"NM_NM_EMPR", "Nome Empresarial", 65},
};
// clang-format on

// "~" breaks a title into lines.
QString Titulo(const QString& Texto) {
    // Works on a copy because replace changes the string in place. "Total de~Deduções" comes out
    // as two lines.
    QString t = Texto;
    return t.replace(u'~', u'\n');
}

// The title of the source column follows the layout of the calendar year.
QString TituloFonte(int Ano) {
    // The limits are tested in rising order, so each test covers only the years left by the one
    // before: 2003 takes the first title, 2004 and 2005 the second, 2006 onwards the last.
    if (Ano <= 2003)
        return QStringLiteral("Fonte Pagadora");
    if (Ano <= 2005)
        return QStringLiteral("Fonte Pagadora/~Advogado/Esc. Advocacia");
    return QStringLiteral("Fonte Pagadora/~Nº do Processo");
}

// Adds a label in row 0 and its read-only edit in row 1 of the given column. The cast is
// unchecked, so the box must come from NovoQuadro, which gives it a QGridLayout. The edit stays
// without a value until something is tied to it through Associa.
TVeltEdit* NovoTotal(QGroupBox* Quadro, int Coluna, const QString& Rotulo, const QString& Dica) {
    auto* Grade = static_cast<QGridLayout*>(Quadro->layout());
    auto* Edit = new TVeltEdit(Quadro);
    Edit->TipoDeDado = TTipoDeDado::Numerico;
    Edit->setReadOnly(true);
    Edit->setAlignment(Qt::AlignRight);
    Edit->setToolTip(Dica);
    auto* Texto = new QLabel(Rotulo, Quadro);
    Texto->setBuddy(Edit);
    Grade->addWidget(Texto, 0, Coluna);
    Grade->addWidget(Edit, 1, Coluna);
    return Edit;
}

// Passing the box to the grid's constructor installs it as the box's layout, which is what
// NovoTotal later fetches. Inside this function Titulo is the parameter and hides the function of
// the same name, so no "~" is translated here.
QGroupBox* NovoQuadro(QWidget* Pai, const char* Nome, const QString& Titulo) {
    auto* Quadro = new QGroupBox(Titulo, Pai);
    Quadro->setObjectName(QString::fromUtf8(Nome));
    DefineContextoAjuda(Quadro, 12030);
    auto* Grade = new QGridLayout(Quadro);
    Grade->setContentsMargins(8, 2, 8, 4);
    Grade->setVerticalSpacing(1);
    return Quadro;
}

// One hint shared by the four edits of GbSubJud.
const QString DicaSubJud =
    QStringLiteral("Totais referentes à tributação com exigibilidade suspensa, inclusive 13º salário");

} // namespace

// ------------------------------------------------------------------------------------- TGradeDiscriminado

TGradeDiscriminado::TGradeDiscriminado(QWidget* Parent) : QTableWidget(Parent) {}

// Relies on the order of the columns: the amounts lie together from ColTotRend up to the one
// before ColNome. The count of beneficiaries comes earlier and is left out, so it can't be dragged
// as money. LeDiscriminado fills the amounts over the same range.
bool TGradeDiscriminado::ColunaMonetaria(int Coluna) const {
    return Coluna >= TFrResumo::ColTotRend && Coluna < TFrResumo::ColNome;
}

// Only arms a drag; mouseMoveEvent starts it. The cell text is kept now because the pointer may be
// over another cell by the time the distance is passed. The base class still gets the press, so
// selection works as usual.
void TGradeDiscriminado::mousePressEvent(QMouseEvent* Evento) {
    ArrastoPendente = false;
    if (Evento->button() == Qt::LeftButton) {
        const QModelIndex Indice = indexAt(Evento->position().toPoint());
        if (Indice.isValid() && ColunaMonetaria(Indice.column())) {
            ArrastoPendente = true;
            InicioArrasto = Evento->position().toPoint();
            TextoArrasto = Indice.data().toString();
        }
    }
    QTableWidget::mousePressEvent(Evento);
}

// Small movements go to the base class, so a slightly shaky click is still a click. Once the
// distance of 20 is passed the drag takes over and the move isn't handed on.
void TGradeDiscriminado::mouseMoveEvent(QMouseEvent* Evento) {
    if (ArrastoPendente && (Evento->buttons() & Qt::LeftButton) &&
        PassouDistancia(InicioArrasto, Evento->position().toPoint(), 20)) {
        // Cleared before the drag starts, so that later moves of the same press can't start a
        // second one.
        ArrastoPendente = false;
        IniciaArrastoMonetario(this, TextoArrasto);
        return;
    }
    QTableWidget::mouseMoveEvent(Evento);
}

// A release before the distance is passed was a plain click, so the armed drag is dropped.
void TGradeDiscriminado::mouseReleaseEvent(QMouseEvent* Evento) {
    ArrastoPendente = false;
    QTableWidget::mouseReleaseEvent(Evento);
}

// ---------------------------------------------------------------------------------------------- TFrResumo

TFrResumo::TFrResumo(QWidget* Parent) : QFrame(Parent) {
    setObjectName(QStringLiteral("FrResumo"));
    setProperty("EscopoFoco", true);
    PgResumo = new TVeltPageControl(this);
    PgResumo->setObjectName(QStringLiteral("PgResumo"));
    DefineContextoAjuda(PgResumo, 50200);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(PgResumo);

    TsGeral = new QWidget;
    TsGeral->setObjectName(QStringLiteral("TsGeral"));
    PgResumo->addTab(TsGeral, QStringLiteral("&Geral"));
    TsDiscriminado = new QWidget;
    TsDiscriminado->setObjectName(QStringLiteral("TsDiscriminado"));
    PgResumo->addTab(TsDiscriminado, QStringLiteral("Discri&minado"));

    // The boxes are placed straight on TsGeral, which has no layout of its own; PosicionaQuadros
    // computes their places.
    GbTotais = NovoQuadro(TsGeral, "GbTotais", QStringLiteral("Totais"));
    DeTotBen = NovoTotal(GbTotais, 0, QStringLiteral("Número de Beneficiários"),
                         QStringLiteral("Total de beneficiários/código"));
    DeTotRend =
        NovoTotal(GbTotais, 1, QStringLiteral("Rendimentos Tributáveis"),
                  QStringLiteral("Inclui os valores de rendimentos de 13º salário e exclui os valores de "
                                 "rendimentos pagos cuja tributação está com exigibilidade suspensa"));
    DeTotDed =
        NovoTotal(GbTotais, 2, QStringLiteral("Deduções"),
                  QStringLiteral("Inclui os valores de deduções de rendimentos de 13º salário e exclui os "
                                 "valores de dedução de rendimentos pagos cuja tributação está com "
                                 "exigibilidade suspensa"));
    DeTotIrrf =
        NovoTotal(GbTotais, 3, QStringLiteral("Imposto Retido na Fonte"),
                  QStringLiteral("Inclui os valores de imposto retido na fonte de rendimentos de 13º "
                                 "salário e exclui os valores de imposto retido na fonte de rendimentos "
                                 "pagos cuja tributação está com exigibilidade suspensa"));

    GbCompensacao =
        NovoQuadro(TsGeral, "GbCompensacao", QStringLiteral("Compensação de imposto por decisão judicial"));
    DeTotAnoAtual =
        NovoTotal(GbCompensacao, 0, QStringLiteral("Ano calendário"),
                  QStringLiteral("Totais referentes à compensação de imposto por decisão judicial "
                                 "(ano calendário), inclusive 13º salário"));
    DeTotAnosAnteriores = NovoTotal(GbCompensacao, 1, QStringLiteral("Anos anteriores"),
                                    QStringLiteral("Totais referentes à compensação de imposto por decisão "
                                                   "judicial (anos anteriores), inclusive 13º salário"));

    GbSubJud = NovoQuadro(TsGeral, "GbSubJud",
                          QStringLiteral("Totais referentes à tributação com exigibilidade suspensa"));
    DeTotRendSubJud = NovoTotal(GbSubJud, 0, QStringLiteral("Rendimentos tributáveis"), DicaSubJud);
    DeTotDedSubJud = NovoTotal(GbSubJud, 1, QStringLiteral("Deduções"), DicaSubJud);
    DeTotIrrfSubJud = NovoTotal(GbSubJud, 2, QStringLiteral("Imposto Retido na Fonte"), DicaSubJud);
    DeTotDepSubJud = NovoTotal(GbSubJud, 3, QStringLiteral("Depósito judicial"), DicaSubJud);

    GbGravacao = NovoQuadro(TsGeral, "GbGravacao", QStringLiteral("Informações sobre a gravação"));
    DtpDataGera = new TVeltDateEdit(GbGravacao);
    DtpDataGera->setObjectName(QStringLiteral("DtpDataGera"));
    DtpDataGera->setReadOnly(true);
    DtpDataGera->setToolTip(QStringLiteral("Data da última gravação da declaração"));
    DtpDataGera->setBackgroundRole(QPalette::Button);
    // Shown, never changed here: a day picked in the calendar gives way to the stored date.
    DtpDataGera->OnChange = [this](QObject*) { MostraDataGera(); };
    {
        auto* Grade = static_cast<QGridLayout*>(GbGravacao->layout());
        auto* Texto = new QLabel(QStringLiteral("Data de gravação"), GbGravacao);
        Texto->setBuddy(DtpDataGera);
        Grade->addWidget(Texto, 0, 0);
        Grade->addWidget(DtpDataGera, 1, 0);
    }
    // Built like the totals but not part of Totais(), so Inicializa and Finaliza tie and untie it
    // separately.
    DeQtdVolumes = NovoTotal(GbGravacao, 1, QStringLiteral("Quantidade de volumes"),
                             QStringLiteral("Quantidade de volumes gravados"));

    GbCodigos = NovoQuadro(TsGeral, "GbCodigos", QStringLiteral("Códigos constantes da Declaração"));
    wwDBGrid2 = new QTableWidget(GbCodigos);
    wwDBGrid2->setObjectName(QStringLiteral("wwDBGrid2"));
    wwDBGrid2->setToolTip(
        QStringLiteral("Códigos constantes da declaração, inclusive nos Fundos ou Clubes de Investimentos"));
    // Column 0 takes the code and column 1 its RESUMO text. The second stretches to fill the box.
    wwDBGrid2->setColumnCount(2);
    wwDBGrid2->horizontalHeader()->hide();
    wwDBGrid2->verticalHeader()->hide();
    wwDBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid2->horizontalHeader()->setStretchLastSection(true);
    static_cast<QGridLayout*>(GbCodigos->layout())->addWidget(wwDBGrid2, 0, 0);

    DbgDiscriminado = new TGradeDiscriminado(TsDiscriminado);
    DbgDiscriminado->setObjectName(QStringLiteral("DbgDiscriminado"));
    DbgDiscriminado->setToolTip(QStringLiteral(
        "Na primeira linha, dados do Administrador, nas demais, dos Fundos ou Clubes de Investimento"));
    DbgDiscriminado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgDiscriminado->verticalHeader()->hide();
    DbgDiscriminado->setColumnCount(QtdeColunas);
    // Starting widths only; AjustaColunasDiscriminado replaces them once there are rows to
    // measure. With letters 7 pixels wide, the 18 characters of the source column give 18 * 7 + 8
    // = 134 pixels.
    const int LarguraLetra = DbgDiscriminado->fontMetrics().averageCharWidth();
    for (int c = 0; c < QtdeColunas; ++c) {
        DbgDiscriminado->setHorizontalHeaderItem(
            c, new QTableWidgetItem(Titulo(QString::fromUtf8(ColunasDiscriminado[c].Titulo))));
        DbgDiscriminado->setColumnWidth(c, ColunasDiscriminado[c].Largura * LarguraLetra + 8);
    }
    // Room for four lines, because the longest titles hold three "~". With a font height of 16
    // that is 16 * 4 + 8 = 72 pixels.
    DbgDiscriminado->horizontalHeader()->setMinimumHeight(DbgDiscriminado->fontMetrics().height() * 4 + 8);
    auto* LayoutDiscriminado = new QVBoxLayout(TsDiscriminado);
    LayoutDiscriminado->addWidget(DbgDiscriminado);

    // The placement comes last because it touches all five boxes, which must exist by then.
    resize(660, 420);
    PosicionaQuadros();
}

// The edits are child widgets, deleted only afterwards by the base class destructor, so Finaliza
// can still reach them here.
TFrResumo::~TFrResumo() {
    Finaliza();
}

// Inicializa pairs this list by position with its list of summary values. The order of both must
// change together, or a total appears under the wrong label.
std::array<TVeltEdit*, 10> TFrResumo::Totais() const {
    return {DeTotBen,        DeTotRend,           DeTotDed,        DeTotIrrf,
            DeTotAnoAtual,   DeTotAnosAnteriores, DeTotRendSubJud, DeTotDedSubJud,
            DeTotIrrfSubJud, DeTotDepSubJud};
}

// Without Velt nothing is tied and the queries stay null; the reading methods test for that and
// leave their lists empty.
void TFrResumo::Inicializa() {
    if (!Velt)
        return;
    TResumo& Total = *Velt->GetResumoTotal();
    // Same order as Totais(). The edits receive the addresses of fields inside the total summary,
    // which must therefore stay alive until Finaliza unties them.
    const std::array<TDadoBasico*, 10> Valores{
        &Total.TotBenef,      &Total.TotRend,     &Total.TotDed,        &Total.TotIrrf,
        &Total.TotAnoAtu,     &Total.TotAnoAnt,   &Total.TotRendSubjud, &Total.TotDedSubjud,
        &Total.TotIrrfSubjud, &Total.TotDepSubjud};
    const auto Edits = Totais();
    for (std::size_t i = 0; i < Edits.size(); ++i)
        Edits[i]->Associa(Valores[i]);
    DeQtdVolumes->Associa(&Velt->NumeroDisquetes);
    DataGera.Associa(Velt->GetItemDataGeracao(), this);
    // On a repeated call the old queries must go first, since they were created with a plain
    // pointer to the transaction replaced just below.
    IBQryCodDec.reset();
    IBQryDetResumo.reset();
    IBTransResumo =
        std::make_unique<TTransacaoFb>(TColecao::ObtemBancoDeclaracao(), ParametrosLeituraConfirmada);
    IBQryCodDec =
        std::make_unique<TConsultaFb>(IBTransResumo.get(), QStringLiteral("SELECT * FROM BUSCA_CODIGOS_DEC"));
    // Created without a statement: LeDiscriminado composes it at each reading, as it depends on
    // what is visible. The transaction isn't started here either, but in FrameEnter.
    IBQryDetResumo = std::make_unique<TConsultaFb>(IBTransResumo.get());
}

// Unties the edits and the date before dropping the database objects, so that nothing here stays
// bound to the declaration's values.
void TFrResumo::Finaliza() {
    for (TVeltEdit* Edit : Totais())
        Edit->Associa(nullptr);
    DeQtdVolumes->Associa(nullptr);
    DataGera.Associa(nullptr, this);
    // The queries go before their transaction.
    IBQryCodDec.reset();
    IBQryDetResumo.reset();
    IBTransResumo.reset();
}

// The item that gave notice is ignored; the date is read again from Velt.
void TFrResumo::AoAlterar(IObservavel*) {
    MostraDataGera();
}

void TFrResumo::AoLiberar(IObservavel* Item) {
    DataGera.Libera(Item);
}

// Without Velt, or with an invalid date or one at or before the start of 1970 UTC (0
// milliseconds), the declaration counts as never written: the edit gets a null date and its button
// is hidden.
void TFrResumo::MostraDataGera() {
    const QDateTime Data = Velt ? Velt->GetDataGeracao() : QDateTime();
    const bool ComData = Data.isValid() && Data.toMSecsSinceEpoch() > 0;
    DtpDataGera->SetData(ComData ? Data.date() : QDate());
    // A declaration never written has no date to pick around.
    if (auto* Botao = DtpDataGera->findChild<QToolButton*>())
        Botao->setVisible(ComData);
}

// Stacks the boxes from top to bottom with 8 pixels on either side and 4 between them. A first box
// 50 high puts the next at 54. The two court boxes are shown or hidden first, so that hidden ones
// take no space.
void TFrResumo::PosicionaQuadros() {
    const int Largura = TsGeral->width() - 16;
    GbCompensacao->setVisible(ComJudiciais);
    GbCompensacao->setEnabled(ComJudiciais);
    GbSubJud->setVisible(ComJudiciais);
    GbSubJud->setEnabled(ComJudiciais);
    // Each box as tall as its title, labels and edits need; the codes take what is left.
    int Topo = 0;
    for (QGroupBox* Quadro : {GbTotais, GbCompensacao, GbSubJud, GbGravacao}) {
        // isHidden looks at the box alone. isVisible would also be false while the page or window
        // isn't on screen, and every box would then be skipped.
        if (Quadro->isHidden())
            continue;
        const int Altura = Quadro->minimumSizeHint().height();
        Quadro->setGeometry(8, Topo, Largura, Altura);
        Topo += Altura + 4;
    }
    // With a page 400 high and Topo at 220, the codes get 400 - 10 - 220 = 170. On a very low page
    // they keep 40 and run past its bottom edge.
    GbCodigos->setGeometry(8, Topo, Largura, std::max(40, TsGeral->height() - 10 - Topo));
}

void TFrResumo::AjustaColunasDiscriminado() {
    // Every identifier, process number, total and name read whole, under a whole title; the grid
    // scrolls only when the window is narrower than the columns.
    const int LarguraLetra = DbgDiscriminado->fontMetrics().averageCharWidth();
    // Needs the rows already in the grid, as it measures their contents. Hidden columns are
    // skipped; they get their width in a later call, after LeDiscriminado has shown them again.
    for (int c = 0; c < QtdeColunas; ++c) {
        if (DbgDiscriminado->isColumnHidden(c))
            continue;
        DbgDiscriminado->resizeColumnToContents(c);
        // The least width is half the one declared in the table, for columns with short contents.
        // With letters of 7 pixels, 18 characters give 18 * 7 / 2 = 63; contents of 100 plus 6 win
        // with 106.
        const int Minima = ColunasDiscriminado[c].Largura * LarguraLetra / 2;
        DbgDiscriminado->setColumnWidth(c, std::max(DbgDiscriminado->columnWidth(c) + 6, Minima));
    }
}

// With no layout on TsGeral, its boxes follow a new size only through this call.
void TFrResumo::resizeEvent(QResizeEvent* Evento) {
    QFrame::resizeEvent(Evento);
    PosicionaQuadros();
}

// Refreshes everything shown. The order matters: the flags and the page come first, then the
// transaction is renewed, then the lists are read, and column widths are fitted after the rows are
// in.
void TFrResumo::FrameEnter() {
    PgResumo->SetPaginaAtiva(TsGeral);
    MostraDataGera();
    // The page by source appears with visible funds or when GetInAdvogado says so. JusticaVisivel
    // alone doesn't bring it up; it only adds rows in LeDiscriminado.
    const bool PorFonte = FundosVisiveis || (Velt && Velt->GetInAdvogado());
    PgResumo->SetPaginaVisivel(TsDiscriminado, PorFonte);
    PgResumo->setTabEnabled(PgResumo->indexOf(TsDiscriminado), PorFonte);
    // With the general page alone there is no tab to choose: no bar at all.
    PgResumo->tabBar()->setVisible(PorFonte);
    // Must be set before PosicionaQuadros and LeDiscriminado, which both read it. Without Velt it
    // is false and the court boxes disappear.
    ComJudiciais = Velt && Velt->GetResumoTotal()->TemValoresJudiciais();
    PosicionaQuadros();

    // Handles the pending events, so the page chosen above can be drawn before the queries keep
    // the thread busy.
    QCoreApplication::processEvents();
    wwDBGrid2->setEnabled(false);
    DbgDiscriminado->hide();
    // Both queries are closed before the transaction they run in is ended below.
    if (IBQryCodDec)
        IBQryCodDec->Fecha();
    if (IBQryDetResumo)
        IBQryDetResumo->Fecha();
    // Both lists read the summaries as they are stored now.
    if (IBTransResumo) {
        ExecutaProtegido([&] {
            if (IBTransResumo->EmTransacao())
                IBTransResumo->Confirma();
            // Asks for the declaration's database again on every entry, between the end of the old
            // transaction and the start of the new one.
            IBTransResumo->SetBanco(TColecao::ObtemBancoDeclaracao());
            IBTransResumo->Inicia();
        });
    }
    // Emptied even when the page by source is hidden, so no rows from an earlier entry remain.
    DbgDiscriminado->setRowCount(0);
    if (PorFonte) {
        LeDiscriminado();
        AjustaColunasDiscriminado();
    }
    LeCodigos();
    DbgDiscriminado->show();
    wwDBGrid2->setEnabled(true);
}

// Gives the statement set by the last LeDiscriminado, or an empty text while the query doesn't
// exist, before Inicializa or after Finaliza.
QString TFrResumo::SqlDiscriminado() const {
    return IBQryDetResumo ? IBQryDetResumo->GetSql() : QString();
}

// The list is emptied before the query is opened, so a failed opening leaves it empty instead of
// showing old codes.
void TFrResumo::LeCodigos() {
    wwDBGrid2->setRowCount(0);
    if (!IBQryCodDec || !TColecao::AbreDataSet(IBQryCodDec.get()))
        return;
    ExecutaProtegido([&] {
        for (; !IBQryCodDec->Fim(); IBQryCodDec->Proximo()) {
            const int Linha = wwDBGrid2->rowCount();
            wwDBGrid2->insertRow(Linha);
            wwDBGrid2->setItem(Linha, 0,
                               new QTableWidgetItem(IBQryCodDec->CampoPorNome("COD_RETENCAO").GetTexto()));
            wwDBGrid2->setItem(Linha, 1,
                               new QTableWidgetItem(IBQryCodDec->CampoPorNome("RESUMO").GetTexto()));
        }
    });
    wwDBGrid2->resizeColumnToContents(0);
}

// Expects ComJudiciais to be up to date and the transaction started, both done by FrameEnter. The
// statement is rebuilt each time from FundosVisiveis and JusticaVisivel.
void TFrResumo::LeDiscriminado() {
    DbgDiscriminado->setRowCount(0);
    if (!IBQryDetResumo || !Velt)
        return;
    // The compensation, suspended-tax and deposit columns lie together and are shown or hidden as
    // one block, matching the two court boxes of the general page.
    for (int c = ColTotAnoAtu; c <= ColTotDepSubjud; ++c)
        DbgDiscriminado->setColumnHidden(c, !ComJudiciais);
    DbgDiscriminado->horizontalHeaderItem(ColCpfCnpj)
        ->setText(Titulo(TituloFonte(NumeroAno(Velt->GetAnoRetencao()))));
    QStringList Sql{QStringLiteral("select * from BUSCA_RESUMOS")};
    Sql << (FundosVisiveis ? QStringLiteral("where IN_TIPO = 0")
                           : QStringLiteral("where ((IN_TIPO = 0) and (FONTE_DK = 1))"));
    // The "or" widens the whole condition before it. Without funds but with this flag the
    // statement reads: where ((IN_TIPO = 0) and (FONTE_DK = 1)) or IN_TIPO = 1, that is, the main
    // source plus the rows of type 1.
    if (JusticaVisivel)
        Sql << QStringLiteral("or IN_TIPO = 1");
    Sql << QStringLiteral("order by FONTE_DK");
    IBQryDetResumo->SetSql(Sql);
    if (!TColecao::AbreDataSet(IBQryDetResumo.get()))
        return;
    ExecutaProtegido([&] {
        for (; !IBQryDetResumo->Fim(); IBQryDetResumo->Proximo()) {
            TConsultaFb& q = *IBQryDetResumo;
            const int Linha = DbgDiscriminado->rowCount();
            DbgDiscriminado->insertRow(Linha);
            // Writes into the row numbered Linha, which must already be inserted. The grid takes
            // ownership of each cell.
            const auto Poe = [&](int Coluna, const QString& Texto, bool Direita) {
                auto* Celula = new QTableWidgetItem(Texto);
                if (Direita)
                    Celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                DbgDiscriminado->setItem(Linha, Coluna, Celula);
            };
            // The main source is known by its key 1, not by its place in the result. It reads
            // "Adm" when funds are visible and "Decl" otherwise; other rows are named by IN_TIPO,
            // with "FC" for 0.
            const bool Primeira = q.CampoPorNome("FONTE_DK").GetInteiro() == 1;
            Poe(ColTipoFonte,
                Primeira ? (FundosVisiveis ? QStringLiteral("Adm") : QStringLiteral("Decl"))
                         : (q.CampoPorNome("IN_TIPO").GetInteiro() != 0 ? QStringLiteral("Just Trab/Fed")
                                                                        : QStringLiteral("FC")),
                false);
            // Trimmed first, so padding doesn't enter the check digit calculation and a blank
            // number counts as empty. The digits are appended before formatting, which needs the
            // complete number; an empty one stays an empty cell.
            QString Numero = q.CampoPorNome("NR_PF_PJ").GetTexto().trimmed();
            if (!Numero.isEmpty()) {
                Numero += TNiContribuinte::CalculaDVNi(Numero);
                Numero = TNiContribuinte::FormataNi(Numero);
            }
            Poe(ColCpfCnpj, Numero, false);
            // Goes through the same formatter as the amounts, but with 0 where they pass 2, since
            // a count has no cents.
            Poe(ColTotBenef, TMonetario::FormataValor(q.CampoPorNome("TOT_BENEF").GetMonetario(), 0, true),
                true);
            // The field name comes from the column table, so the amounts need no line of their own
            // here. The loop covers the same range as ColunaMonetaria, and these formatted texts
            // are what a drag carries.
            for (int c = ColTotRend; c < ColNome; ++c)
                Poe(c,
                    TMonetario::FormataValor(
                        q.CampoPorNome(QString::fromUtf8(ColunasDiscriminado[c].Campo)).GetMonetario(), 2,
                        true),
                    true);
            Poe(ColNome, q.CampoPorNome("NM_NM_EMPR").GetTexto(), false);
        }
    });
}
