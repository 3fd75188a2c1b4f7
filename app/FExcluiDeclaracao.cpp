/*
 * Lets the user tick declarations of the catalog list and deletes them after one confirmation. The
 * view's selection model holds the truth: clicks on the check column go through eventFilter to
 * MarcaLinha, which changes the selection, and SelecaoMudou then mirrors it into FSelecionadas.
 * OKBtnClick walks a copy of that list and hands each row to the TColecaoVelt through a working
 * TVelt owned by the dialog. The list has to be opened before the dialog is run, as
 * ExecutaExcluiDeclaracao does.
 */
#include "FExcluiDeclaracao.h"

#include "BotoesDialogo.h"
#include "ControleVelt.h"
#include "Erros.h"
#include "IBColecaoVelt.h"
#include "InstanciaUnica.h"
#include "PosicaoJanelas.h"
#include "UtilInterface.h"
#include "Velt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

TFoExcluiDeclaracao* FoExcluiDeclaracao = nullptr;

TFoExcluiDeclaracao::TFoExcluiDeclaracao(TColecaoVelt& ColecaoVelt, QWidget* Dono)
    : QDialog(Dono), ErrosTrabalho(std::make_unique<TErros>()), VeltTrabalho(std::make_unique<TVelt>()),
      ColecaoVelt(ColecaoVelt) {
    setObjectName(QStringLiteral("FoExcluiDeclaracao"));
    setWindowTitle(QStringLiteral("Excluir Declaração"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DefineContextoAjuda(this, ContextoAjuda);
    resize(600, 330);
    // VeltTrabalho keeps using ErrosTrabalho from here on. The header declares ErrosTrabalho
    // first, so it is destroyed last; keep that order.
    VeltTrabalho->SetErros(ErrosTrabalho.get());

    DBGrContribu = new QTableView(this);
    DBGrContribu->setObjectName(QStringLiteral("DBGrContribu"));
    DBGrContribu->setToolTip(
        QStringLiteral("Clique na caixa de verificação para selecionar as declarações que deseja excluir"));
    const TBotoesOkCancelar Botoes =
        CriaBotoesDialogo(this, QStringLiteral("OKBtn"), QStringLiteral("CancelBtn"));
    OKBtn = Botoes.Ok;
    CancelBtn = Botoes.Cancelar;
    HelpBtn = Botoes.Ajuda;
    auto* Principal = new QVBoxLayout(this);
    Principal->addWidget(DBGrContribu);
    Principal->addLayout(Botoes.Linha);

    // The calculated column gives an empty text for every row: whether a row is ticked is kept in
    // the selection model, not in the list's data.
    Lista.Linhas().DefineCalculado(QStringLiteral("SELECTED"),
                                   [](const TLinhasLookup&, int) { return QString(); });
    Lista.DefineColunas({{QStringLiteral("SELECTED"), {}, 2, true},
                         {QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ"), 20},
                         {QStringLiteral("NM_NM_EMPR"), QStringLiteral("Nome/Nome Empresarial"), 42},
                         {QStringLiteral("AN_RETENCA"), QStringLiteral("Ano"), 5}});
    Lista.Associa(DBGrContribu);
    DBGrContribu->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrContribu->horizontalHeader()->setStretchLastSection(true);
    // Mouse events of a table view arrive at its viewport, so a filter on the view itself would
    // miss the clicks.
    DBGrContribu->viewport()->installEventFilter(this);
    // Connected after Associa, because a view gets a new selection model when its model is set and
    // a connection to an earlier one would be lost.
    connect(DBGrContribu->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFoExcluiDeclaracao::SelecaoMudou);

    connect(OKBtn, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { AbrePaginaAjuda(ContextoAjuda); });
}

// Defined here, where TErros and TVelt are complete types; the unique_ptr members could not delete
// them from the header's forward declarations.
TFoExcluiDeclaracao::~TFoExcluiDeclaracao() = default;

// The remembered selection is a set of row numbers, meaningless once the list is reopened, so it
// is dropped first.
bool TFoExcluiDeclaracao::AbreLista() {
    FSelecionadas.clear();
    return Lista.Abre(TFiltroCatalogo{.ComArquivo = true});
}

// A spontaneous show comes from the window system, as when a minimized window is restored; the
// position the user gave the dialog is then left alone.
void TFoExcluiDeclaracao::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    if (Evento->spontaneous())
        return;
    PosicionaDialogo(*this, TPosicaoDialogo::Dialogo);
    DBGrContribu->setFocus();
}

// Keeps FSelecionadas in order of selection, which the selection model does not record. Rows no
// longer selected go out first, then new ones are appended: with 4, 1 and 7 ticked in turn the
// list is 4, 1, 7, and unticking 1 leaves 4, 7. Novas holds one index per cell, so column 0 stands
// for the row and the search prevents duplicates.
void TFoExcluiDeclaracao::SelecaoMudou(const QItemSelection& Novas, const QItemSelection& Retiradas) {
    QItemSelectionModel* Selecao = DBGrContribu->selectionModel();
    std::erase_if(FSelecionadas, [&](int l) { return !Selecao->isRowSelected(l, {}); });
    for (const QModelIndex& i : Novas.indexes())
        if (i.column() == 0 &&
            std::find(FSelecionadas.begin(), FSelecionadas.end(), i.row()) == FSelecionadas.end())
            FSelecionadas.push_back(i.row());
    // The check marks follow the selection.
    for (const QItemSelection* Parte : {&Novas, &Retiradas})
        for (const QItemSelectionRange& r : *Parte)
            emit Lista.Modelo().dataChanged(Lista.Modelo().index(r.top(), 0),
                                            Lista.Modelo().index(r.bottom(), 0));
}

// A plain click toggles one row. With Shift, each row between the last one marked and this one is
// selected, in either direction: last 5 and now 2 gives rows 2 to 5. Rows outside the range keep
// their state.
void TFoExcluiDeclaracao::MarcaLinha(int Linha, bool Estende) {
    if (Linha < 0 || Linha >= Lista.Linhas().QtdeLinhas())
        return;
    QItemSelectionModel* Selecao = DBGrContribu->selectionModel();
    const QModelIndex Indice = Lista.Modelo().index(Linha, 0);
    // While FUltimaMarcada is -1 there is no starting row, and a Shift click toggles like a plain
    // one.
    if (Estende && FUltimaMarcada >= 0) {
        const int De = std::min(FUltimaMarcada, Linha);
        const int Ate = std::max(FUltimaMarcada, Linha);
        for (int l = De; l <= Ate; ++l)
            Selecao->select(Lista.Modelo().index(l, 0),
                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    } else {
        Selecao->select(Indice, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    }
    // NoUpdate moves the current cell without touching the selection just made.
    Selecao->setCurrentIndex(Indice, QItemSelectionModel::NoUpdate);
    FUltimaMarcada = Linha;
}

// Returning true keeps the press from the table, whose extended selection would otherwise replace
// the ticked rows with the clicked one. The second of two quick clicks arrives as a double click,
// not a press, so both types are taken or that toggle would be lost. Clicks on other columns
// follow the table's usual selection.
bool TFoExcluiDeclaracao::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == DBGrContribu->viewport() &&
        (Evento->type() == QEvent::MouseButtonPress || Evento->type() == QEvent::MouseButtonDblClick)) {
        const auto* Clique = static_cast<QMouseEvent*>(Evento);
        const QModelIndex Indice = DBGrContribu->indexAt(Clique->position().toPoint());
        if (Clique->button() == Qt::LeftButton && Indice.isValid() && Indice.column() == 0) {
            MarcaLinha(Indice.row(), Clique->modifiers() & Qt::ShiftModifier);
            return true;
        }
    }
    return QDialog::eventFilter(Objeto, Evento);
}

void TFoExcluiDeclaracao::OKBtnClick() {
    // A copy, because changes of selection, such as the clearing below, rewrite FSelecionadas
    // through SelecaoMudou. With nothing selected the dialog just stays open.
    const std::vector<int> Linhas = FSelecionadas;
    if (Linhas.empty())
        return;
    const QString Pergunta =
        Linhas.size() > 1 ? QStringLiteral("Tem certeza que deseja excluir as ") +
                                QString::number(Linhas.size()) + QStringLiteral(" declarações ?")
                          : QStringLiteral("Tem certeza que deseja excluir a declaração selecionada ?");
    if (TErro::ExibeMensagem(Pergunta, mtConfirmation, mbYes | mbNo, 0) != mrYes)
        return;
    {
        DBGrContribu->setUpdatesEnabled(false);
        const TCursorEspera Espera;
        for (int Linha : Linhas) {
            // The row's key and file name are what identifies the declaration here; the same
            // working object is refilled on each turn.
            VeltTrabalho->SetVeltDK(Lista.Valor(Linha, QStringLiteral("VELT_DK")));
            VeltTrabalho->Arquivo = Lista.Valor(Linha, QStringLiteral("ARQUIVO"));
            // One declaration refused (its file held by another program) leaves the others to go.
            try {
                ColecaoVelt.ExcluiDeclaracao(*VeltTrabalho);
            } catch (const TErro& Erro) {
                Erro.Exibe();
            }
        }
        DBGrContribu->clearSelection();
        DBGrContribu->setUpdatesEnabled(true);
    }
    // Reached even when some deletions were refused, so Accepted means the user confirmed, not
    // that each declaration is gone.
    accept();
}

bool ExecutaExcluiDeclaracao(TColecaoVelt& ColecaoVelt) {
    if (FoExcluiDeclaracao)
        return false;
    TFoExcluiDeclaracao Dialogo(ColecaoVelt, ObtemJanelaPrincipal());
    // Declared after Dialogo and therefore destroyed before it, while the dialog still exists.
    const TInstanciaUnica<TFoExcluiDeclaracao> Instancia(FoExcluiDeclaracao, &Dialogo);
    // A list that cannot be opened has been reported by the database layer; it shows empty.
    Dialogo.AbreLista();
    return Dialogo.exec() == QDialog::Accepted;
}
