/*
 * Shows the catalog's declarations in a modal list and loads the chosen one into the caller's
 * object. ExecutaAbreDeclaracao resets that object, opens the list and runs the dialog;
 * OKBtnClick, reached by the button or a double click, identifies the row and loads it. The dialog
 * is accepted only after a successful load, so its result tells the caller whether there is a
 * declaration to work on.
 */
#include "FAbreDeclaracao.h"

#include "BotoesDialogo.h"
#include "ControleVelt.h"
#include "DigitacaoLista.h"
#include "Erros.h"
#include "IBColecaoVelt.h"
#include "InstanciaUnica.h"
#include "PosicaoJanelas.h"
#include "UtilInterface.h"
#include "Velt.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

TFoAbreDeclaracao* FoAbreDeclaracao = nullptr;

TFoAbreDeclaracao::TFoAbreDeclaracao(TVelt& Velt, TColecaoVelt& ColecaoVelt, QWidget* Dono)
    : QDialog(Dono), Velt(Velt), ColecaoVelt(ColecaoVelt) {
    setObjectName(QStringLiteral("FoAbreDeclaracao"));
    // The custom hint with the title alone leaves out the system menu and the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DefineContextoAjuda(this, ContextoAjuda);
    resize(600, 330);

    DBGrDeclaracao = new QTableView(this);
    DBGrDeclaracao->setObjectName(QStringLiteral("DBGrDeclaracao"));
    DBGrDeclaracao->setToolTip(QStringLiteral("Selecione a declaração que deseja abrir"));
    const TBotoesOkCancelar Botoes =
        CriaBotoesDialogo(this, QStringLiteral("OKBtn"), QStringLiteral("CancelBtn"));
    OKBtn = Botoes.Ok;
    CancelBtn = Botoes.Cancelar;
    HelpBtn = Botoes.Ajuda;
    auto* Principal = new QVBoxLayout(this);
    Principal->addWidget(DBGrDeclaracao);
    Principal->addLayout(Botoes.Linha);

    Lista.AssociaDeclaracoes(DBGrDeclaracao, 48);

    Digitacao = Lista.CriaDigitacao(this);

    connect(DBGrDeclaracao, &QTableView::doubleClicked, this,
            [this] { ExecutaProtegido([this] { OKBtnClick(); }); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { AbrePaginaAjuda(ContextoAjuda); });
}

TFoAbreDeclaracao::~TFoAbreDeclaracao() = default;

bool TFoAbreDeclaracao::AbreLista() {
    return Lista.Abre(TFiltroCatalogo{});
}

void TFoAbreDeclaracao::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    // Show events from the window system, such as a restore after minimizing, must not move the
    // dialog or lose the user's row.
    if (Evento->spontaneous())
        return;
    PosicionaDialogo(*this, TPosicaoDialogo::Dialogo);
    Lista.SetLinhaAtual(0);
    DBGrDeclaracao->setFocus();
}

void TFoAbreDeclaracao::OKBtnClick() {
    const int Linha = Lista.LinhaAtual();
    // No current row, as in an empty list: the dialog just stays open.
    if (Linha < 0)
        return;
    if (!Lista.IdentificaDeclaracao(Linha, Velt))
        return;
    // A declaration whose file is gone has been reported: the user may choose another.
    if (!ColecaoVelt.CarregaDeclaracao(Velt))
        return;
    accept();
}

bool ExecutaAbreDeclaracao(TVelt& Velt, TColecaoVelt& ColecaoVelt, const QString& Titulo) {
    if (FoAbreDeclaracao)
        return false;
    TFoAbreDeclaracao Dialogo(Velt, ColecaoVelt, ObtemJanelaPrincipal());
    const TInstanciaUnica<TFoAbreDeclaracao> Instancia(FoAbreDeclaracao, &Dialogo);
    Dialogo.setWindowTitle(Titulo);
    // The reset comes before the choice, so cancelling does not bring back what the caller had in
    // Velt.
    Velt.Limpa();
    Velt.SetVeltDK({});
    // A list that cannot be opened has been reported by the database layer; it shows empty.
    Dialogo.AbreLista();
    return Dialogo.exec() == QDialog::Accepted;
}
