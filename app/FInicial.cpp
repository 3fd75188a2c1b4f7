/*
 * Asks at the start whether to open, create or import a declaration, and carries the choice out.
 * The dialog itself loads a declaration only for the open choice, in OKBtnClick; for the others it
 * just closes, and ExecutaInicial goes on with the next dialog or the import wizard. AbreLista
 * must run before the dialog is shown, because showEvent decides from the list's rows whether
 * opening is offered at all. Velt is the caller's object, filled by whichever path succeeds.
 */
#include "FInicial.h"

#include "Assistentes.h"
#include "BotoesDialogo.h"
#include "ControleVelt.h"
#include "DigitacaoLista.h"
#include "Erros.h"
#include "FAbreDeclaracao.h"
#include "FNovaDeclaracao.h"
#include "IBColecaoVelt.h"
#include "Imagens.h"
#include "InstanciaUnica.h"
#include "PosicaoJanelas.h"
#include "UtilInterface.h"
#include "Velt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

TFoInicial* FoInicial = nullptr;

TFoInicial::TFoInicial(TVelt& Velt, TColecaoVelt& ColecaoVelt, QWidget* Dono)
    : QDialog(Dono), Velt(Velt), ColecaoVelt(ColecaoVelt) {
    setObjectName(QStringLiteral("FoInicial"));
    setWindowTitle(QStringLiteral("Velt 2007"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DefineContextoAjuda(this, ContextoAjuda);
    resize(520, 370);

    // Botao and Imagem are references to the dialog's pointer members, so the loop below fills the
    // members themselves.
    struct TOpcao {
        QRadioButton*& Botao;
        QLabel*& Imagem;
        const char* Nome;
        const char* NomeImagem;
        QString Texto;
        QString Dica;
        QPixmap Figura;
    };
    // The order here is the order on the screen. RbAbrir must stay first: the loop compares each
    // button with it, and until its own turn it holds no value.
    TOpcao Opcoes[] = {
        {RbAbrir, ImgAbrir, "RbAbrir", "ImgAbrir", QStringLiteral("A&brir uma declaração já existente"),
         QStringLiteral("Abre uma declaração já existente"), ImagemAbrir()},
        {RbNova, ImgNova, "RbNova", "ImgNova", QStringLiteral("Criar uma &nova declaração"),
         QStringLiteral("Cria uma nova declaração"), ImagemNova()},
        {RbImporta, ImgImporta, "RbImporta", "ImgImporta", QStringLiteral("&Importar dados"),
         QStringLiteral("Importa dados para uma declaração, criando-a se não existir, ou para o comprovante "
                        "de rendimentos"),
         ImagemImporta()},
    };
    auto* Escolhas = new QGridLayout;
    int Linha = 0;
    for (TOpcao& o : Opcoes) {
        o.Imagem = new QLabel(this);
        o.Imagem->setObjectName(QLatin1String(o.NomeImagem));
        o.Imagem->setPixmap(o.Figura);
        o.Imagem->setToolTip(o.Dica);
        o.Botao = new QRadioButton(o.Texto, this);
        o.Botao->setObjectName(QLatin1String(o.Nome));
        o.Botao->setToolTip(o.Dica);
        Escolhas->addWidget(o.Imagem, Linha, 0);
        Escolhas->addWidget(o.Botao, Linha, 1);
        ++Linha;
        // The table takes a grid row of its own under the open option, which pushes the rest down:
        // open 0, table 1, new 2, import 3.
        if (o.Botao == RbAbrir) {
            DBGrContribu = new QTableView(this);
            DBGrContribu->setObjectName(QStringLiteral("DBGrContribu"));
            DBGrContribu->setToolTip(QStringLiteral("Selecione a declaração que deseja abrir"));
            Escolhas->addWidget(DBGrContribu, Linha++, 1);
        }
    }
    Escolhas->setColumnStretch(1, 1);
    RbAbrir->setChecked(true);

    const TBotoesOkCancelar Botoes =
        CriaBotoesDialogo(this, QStringLiteral("OKBtn"), QStringLiteral("CancelBtn"));
    OKBtn = Botoes.Ok;
    CancelBtn = Botoes.Cancelar;
    HelpBtn = Botoes.Ajuda;
    auto* Principal = new QVBoxLayout(this);
    Principal->addLayout(Escolhas);
    Principal->addLayout(Botoes.Linha);

    Lista.DefineColunas({{QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ"), 18},
                         {QStringLiteral("NM_NM_EMPR"), QStringLiteral("Nome/Nome Empresarial"), 40},
                         {QStringLiteral("AN_RETENCA"), QStringLiteral("Ano"), 6}});
    Lista.Associa(DBGrContribu);
    DBGrContribu->horizontalHeader()->setStretchLastSection(true);

    Digitacao = Lista.CriaDigitacao(this);

    // clicked is sent for a user's click and not for setChecked, so code that checks a button must
    // also call MostraGrade itself, as showEvent does.
    connect(RbAbrir, &QRadioButton::clicked, this, [this] { RbAbrirClick(); });
    connect(RbNova, &QRadioButton::clicked, this, [this] { RbOutraClick(); });
    connect(RbImporta, &QRadioButton::clicked, this, [this] { RbOutraClick(); });
    connect(DBGrContribu, &QTableView::doubleClicked, this, [this] { DBGrContribuDblClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { AbrePaginaAjuda(ContextoAjuda); });
}

TFoInicial::~TFoInicial() = default;

// False makes ExecutaInicial give up before showing anything. An empty list is a different case,
// handled in showEvent.
bool TFoInicial::AbreLista() {
    return Lista.Abre(TFiltroCatalogo{.ComChave = false});
}

// The radio buttons share one parent and so exclude each other; when neither of the two tested is
// checked, the choice is to open.
TFoInicial::TEscolha TFoInicial::Escolha() const {
    if (RbNova->isChecked())
        return TEscolha::Nova;
    if (RbImporta->isChecked())
        return TEscolha::Importa;
    return TEscolha::Abrir;
}

// Sets the starting choice on each show made by the program; a show coming from the window system,
// such as a restore, leaves the user's choice alone.
void TFoInicial::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    if (Evento->spontaneous())
        return;
    PosicionaDialogo(*this, TPosicaoDialogo::Inicial);
    // With no declaration in the list, creating one becomes the default and the open option cannot
    // be chosen.
    if (Lista.Linhas().EstaVazia()) {
        RbNova->setChecked(true);
        RbAbrir->setEnabled(false);
        MostraGrade(false);
        DBGrContribu->setEnabled(false);
        RbNova->setFocus();
    } else {
        RbAbrir->setEnabled(true);
        RbAbrir->setChecked(true);
        MostraGrade(true);
        // A current row from the start lets OK work at once, since OKBtnClick does nothing without
        // one.
        Lista.SetLinhaAtual(0);
        RbAbrir->setFocus();
    }
}

// Starts from the dialog's own palette each time, not the table's, so greying and restoring can
// alternate without leaving colors behind.
void TFoInicial::MostraGrade(bool Ativa) {
    DBGrContribu->setEnabled(Ativa);
    QPalette Cores = palette();
    if (Ativa) {
        Cores.setColor(QPalette::Text, Qt::black);
    } else {
        // Greyed, and its selection no longer shown.
        Cores.setColor(QPalette::All, QPalette::Text,
                       palette().color(QPalette::Disabled, QPalette::WindowText));
        // In each group the highlight takes the background color and the highlighted text the grey
        // set just above, so the selected row looks like the others. The selection itself is
        // untouched and shows again when the grid is reactivated.
        for (QPalette::ColorGroup Grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            Cores.setColor(Grupo, QPalette::Highlight, Cores.color(Grupo, QPalette::Base));
            Cores.setColor(Grupo, QPalette::HighlightedText, Cores.color(QPalette::Disabled, QPalette::Text));
        }
    }
    DBGrContribu->setPalette(Cores);
}

void TFoInicial::RbAbrirClick() {
    MostraGrade(true);
}

void TFoInicial::RbOutraClick() {
    MostraGrade(false);
}

// A double click on a row is a shortcut for OK, valid just while the open option is in force.
void TFoInicial::DBGrContribuDblClick() {
    if (RbAbrir->isChecked() && DBGrContribu->isEnabled())
        ExecutaProtegido([this] { OKBtnClick(); });
}

// New and import end the dialog right away; their work starts in ExecutaInicial once this window
// is gone. Opening is done here, so that a failure keeps the dialog on the screen and another row
// can be tried.
void TFoInicial::OKBtnClick() {
    if (Escolha() != TEscolha::Abrir) {
        accept();
        return;
    }
    const int Linha = Lista.LinhaAtual();
    if (Linha < 0)
        return;
    // The row has to be identified into Velt first, as CarregaDeclaracao receives nothing but
    // Velt.
    if (!Lista.IdentificaDeclaracao(Linha, Velt))
        return;
    // A declaration whose file is gone has been reported: the user may choose another.
    if (!ColecaoVelt.CarregaDeclaracao(Velt))
        return;
    accept();
}

// Runs the dialog and then the chosen path. A second call while the dialog exists returns before
// touching Velt, which the open dialog is using. After that point Velt has been through Limpa, and
// Cancel does not bring its former content back.
bool ExecutaInicial(TVelt& Velt, TColecaoVelt& ColecaoVelt) {
    if (FoInicial)
        return false;
    Velt.Limpa();
    // Declared outside the block because the dialog is destroyed at the block's end, before the
    // next dialog or the wizard starts.
    TFoInicial::TEscolha Escolha;
    {
        TFoInicial Dialogo(Velt, ColecaoVelt, ObtemJanelaPrincipal());
        TInstanciaUnica<TFoInicial> Instancia(FoInicial, &Dialogo);
        if (!Dialogo.AbreLista())
            return false;
        if (Dialogo.exec() != QDialog::Accepted)
            return false;
        Escolha = Dialogo.Escolha();
    }
    switch (Escolha) {
    // OKBtnClick has already loaded the declaration into Velt.
    case TFoInicial::TEscolha::Abrir:
        return true;
    case TFoInicial::TEscolha::Nova:
        return ExecutaNovaDeclaracao(Velt, ColecaoVelt);
    case TFoInicial::TEscolha::Importa:
        break;
    }
    // The wizard is reached through a callable that may be empty; import then ends as if nothing
    // had been chosen.
    const TExecutaAssistImportacao& Importa = Assistentes().ExecutaAssistImportacao;
    if (!Importa)
        return false;
    TImportacao Importacao;
    const bool Importou = Importa(Importacao, ColecaoVelt);
    // Refreshed before the result is tested, and the report likewise, so both happen for an import
    // that failed too.
    ColecaoVelt.Atualiza();
    if (Importacao.MostraRelatorio)
        ImprimeErrosDaImportacao(Importacao);
    if (!Importou)
        return false;
    // The wizard was not given Velt, so nothing is loaded yet: the user picks the declaration to
    // open, and cancelling there returns false.
    return ExecutaAbreDeclaracao(Velt, ColecaoVelt, QStringLiteral("Importação - Abrir Declaração"));
}
