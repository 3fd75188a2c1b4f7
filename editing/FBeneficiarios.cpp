/*
 * Edits one withheld-tax item at a time: its code, the beneficiary, the court process and three
 * grids of monthly values. MontaTela builds the widgets once; Inicializa picks the declaration
 * itself or an annex, and AbreItens then creates Item and binds the controls to it. The code combo
 * is not bound: AtualizaCodigo carries its text into Item and validates it, and RefazTela reshapes
 * the screen from Item. Storing is driven by the focus: the exit handlers reach Salva, which
 * validates before it writes. The flags Saindo and Navegando stop the focus moves and dialogs
 * caused by one handler from starting another.
 */
#include "FBeneficiarios.h"

#include "AnexoFC.h"
#include "Calendario.h"
#include "CodigoRetencao.h"
#include "Erros.h"
#include "IBColecao.h"
#include "IBColecaoCodigoRetencao.h"
#include "IBColecaoVeltItem.h"
#include "Icones.h"
#include "Naturezas.h"
#include "Ni.h"
#include "UtilInterface.h"
#include "Velt.h"
#include "VeltCustomEdit.h"
#include "VeltGridMeses.h"
#include "VeltItem.h"
#include "VeltLookupCombo.h"
#include "VeltPageControl.h"
#include "db/ConjuntoFb.h"
#include "db/TransacaoFb.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr qint32 AjudaChave = 12010;
// Indexed by tab position, so the order must follow the order in which MontaTela adds the three
// pages.
constexpr int AjudaAbas[] = {12060, 12070, 12080};

// Codes whose fourth column of taxable income is the value withheld, not the tax.
const QSet<QString> CodigosValorRetido = {
    QStringLiteral("3746"), QStringLiteral("3770"), QStringLiteral("5952"), QStringLiteral("5960"),
    QStringLiteral("5979"), QStringLiteral("5987"), QStringLiteral("4085"), QStringLiteral("4397"),
    QStringLiteral("4407"), QStringLiteral("4409"), QStringLiteral("6147"), QStringLiteral("6175"),
    QStringLiteral("6188"), QStringLiteral("6190"), QStringLiteral("8739"), QStringLiteral("8767"),
    QStringLiteral("8850"), QStringLiteral("8863"), QStringLiteral("9060"), QStringLiteral("6243"),
    QStringLiteral("6228"), QStringLiteral("6256"), QStringLiteral("6230")};

// Both ends count: 75, 76 and 77 pass, 78 does not. Callers show these errors with the identifier
// as the user would read it, and PodeSair lets a new item go when it meets one.
bool EhChave(quint16 Codigo) {
    return Codigo >= 75 && Codigo <= 77;
}
// 197 to 200, ends included. Salva has already told the user about these by the time it returns
// them, so its callers just put the focus where the typing should go on.
bool EhVigencia(quint16 Codigo) {
    return Codigo >= 197 && Codigo <= 200;
}

// The EscopoFoco property is what the panels told apart in AoSairEscopo have in common; a panel
// made without this helper must set it itself, as the frame and PCVeltItem do.
QWidget* Painel(QWidget* Pai, const char* Nome) {
    auto* P = new QWidget(Pai);
    P->setObjectName(QLatin1String(Nome));
    P->setProperty("EscopoFoco", true);
    return P;
}

QPushButton* Botao(QWidget* Pai, const char* Nome, TIcone Imagem, const QString& Dica) {
    auto* B = new QPushButton(Pai);
    B->setObjectName(QLatin1String(Nome));
    B->setIcon(Icone(Imagem));
    B->setIconSize(QSize(16, 16));
    B->setToolTip(Dica);
    B->setFixedSize(28, 24);
    B->setProperty("ContextoAjuda", AjudaChave);
    return B;
}

TVeltEdit* Edit(QWidget* Pai, const char* Nome, TTipoDeDado Tipo, int Tamanho) {
    auto* E = new TVeltEdit(Pai);
    E->setObjectName(QLatin1String(Nome));
    E->TipoDeDado = Tipo;
    E->setMaxLength(Tamanho);
    return E;
}

QLabel* Rotulo(QWidget* Pai, const QString& Texto, QWidget* Par) {
    auto* L = new QLabel(Texto, Pai);
    L->setBuddy(Par);
    return L;
}

// The widget itself counts as inside, and a null on either side gives false. Qt's isAncestorOf
// stops at window borders, so a control of a dialog opened over the frame is not inside it.
bool Contido(const QWidget* W, const QWidget* Dentro) {
    return W && Dentro && (W == Dentro || Dentro->isAncestorOf(W));
}

} // namespace

// MontaTela comes before the connections because the handlers and the OnExit loop below use the
// controls it creates.
TFrBeneficiarios::TFrBeneficiarios(QWidget* Parent) : QFrame(Parent) {
    setProperty("EscopoFoco", true);
    DispensaModelagemTexto(this);
    MontaTela();
    connect(&TRastreadorFoco::Instancia(), &TRastreadorFoco::SaiEscopo, this,
            &TFrBeneficiarios::AoSairEscopo);
    connect(&TRastreadorFoco::Instancia(), &TRastreadorFoco::EntraEscopo, this,
            &TFrBeneficiarios::AoEntrarEscopo);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* De, QWidget* Para) {
        (void)De;
        // The mark lasts for one move: it survives the arrival at the widget it names, and the
        // next change of focus clears it. Left standing, it would make ArmazenaAoSair skip a
        // later, real exit towards the same widget.
        if (Para != ArmazenadoRumoA)
            ArmazenadoRumoA = nullptr;
        // A null Para means that no widget of the application has the focus now, so there is no
        // control to check.
        if (!Para || !Item || TRastreadorFoco::Instancia().Retorno())
            return;
        AoEntrarControle(Para);
    });
    // DeCpfCnpjBenef is left out on purpose of this list: the identifier is checked together with
    // the code, in Panel3Exit.
    for (TVeltEdit* E : {DeNomeBenef, DeProcesso, DeVara, DeMunicipio})
        E->OnExit = [this, E](QObject*) { CampoItemExit(E, DestinoFocoAtual()); };
}

TFrBeneficiarios::~TFrBeneficiarios() {
    // Qt takes the focus from a child only after this destructor, when the frame is half gone: the
    // focus signals must not reach it then.
    disconnect(&TRastreadorFoco::Instancia(), nullptr, this, nullptr);
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // Qt deletes the child edits and grids in the base destructor, after the member Item is gone.
    // They have to let go of it here, or they would hold pointers to a destroyed item.
    LiberaItem();
}

// Runs once, from the constructor. No Item exists yet, so nothing is bound here; the lambdas look
// at the members when they are called, not when they are made, and test Item themselves where they
// need it.
void TFrBeneficiarios::MontaTela() {
    auto* Geral = new QVBoxLayout(this);
    Geral->setContentsMargins(4, 4, 4, 4);
    Geral->setSpacing(4);

    PnIdentificacaoFundo = Painel(this, "PnIdentificacaoFundo");
    PnIdentificacaoFundo->setProperty("ContextoAjuda", 50100);
    MontaPainelAnexo();
    Geral->addWidget(PnIdentificacaoFundo);

    PnChaveVeltItem = Painel(this, "PnChaveVeltItem");
    auto* Chave = new QHBoxLayout(PnChaveVeltItem);
    Chave->setContentsMargins(0, 0, 0, 0);
    Panel2 = Painel(PnChaveVeltItem, "Panel2");
    auto* Nome = new QGridLayout(Panel2);
    Nome->setContentsMargins(0, 0, 0, 0);
    Panel3 = Painel(Panel2, "Panel3");
    auto* Identificacao = new QGridLayout(Panel3);
    Identificacao->setContentsMargins(0, 0, 0, 0);

    DblcCodRet = new TVeltLookupCombo(Panel3);
    DblcCodRet->setObjectName(QStringLiteral("DblcCodRet"));
    DblcCodRet->setFixedWidth(60);
    DblcCodRet->TamanhoMaximo = 4;
    DblcCodRet->LinhasLista = 12;
    DblcCodRet->CampoChave = QStringLiteral("COD_RETENCAO");
    DblcCodRet->CampoExibicao = QStringLiteral("COD_RETENCAO");
    DblcCodRet->FiltroTecla = [](QChar C) { return C.isDigit(); };
    // Makes a calculated column that is "1" when the row's PF_PJ_AMBOS occurs in Valores. A row
    // with "F" gives PF "1" and PJ "0"; a row with "A" gives "1" in both. The inner lambda keeps
    // the bare pointer, which is fine for string literals but would dangle with a temporary
    // string.
    auto PfPj = [](const char* Valores) {
        return [Valores](const TLinhasLookup& Linhas, int Linha) {
            return QString::fromLatin1(Valores).contains(Linhas.Valor(Linha, QStringLiteral("PF_PJ_AMBOS")))
                       ? QStringLiteral("1")
                       : QStringLiteral("0");
        };
    };
    DblcCodRet->Linhas().DefineCalculado(QStringLiteral("PF"), PfPj("FA"));
    DblcCodRet->Linhas().DefineCalculado(QStringLiteral("PJ"), PfPj("JA"));
    DblcCodRet->DefineColunas({{QStringLiteral("COD_RETENCAO"), QStringLiteral("Cód."), 5, false},
                               {QStringLiteral("PF"), QStringLiteral("PF"), 3, true},
                               {QStringLiteral("PJ"), QStringLiteral("PJ"), 3, true},
                               {QStringLiteral("RESUMO"), QStringLiteral("Descrição"), 60, false}});
    DblcCodRet->setToolTip(QStringLiteral("Código de Retenção.  Para descrição completa consulte a Ajuda"));
    DblcCodRet->setProperty("ContextoAjuda", AjudaChave);
    DblcCodRet->OnChange = [this](QObject*) { DblcCodRetChange(); };
    DblcCodRet->OnExit = [this](QObject*) { DblcCodRetExit(DestinoFocoAtual()); };
    // The list opens on the row of the code already typed. With no text, the list stays where it
    // was.
    DblcCodRet->OnDropDown = [this](QObject*) {
        if (!TextoCodigo().isEmpty())
            DblcCodRet->Localiza(QStringLiteral("COD_RETENCAO"), TextoCodigo());
    };
    DblcCodRet->OnCloseUp = [this](QObject*, bool Escolhido) { DblcCodRetCloseUp(Escolhido); };
    DblcCodRet->OnPressEnter = [this](QObject*) { FocaSelecionando(DeCpfCnpjBenef); };
    LbCodRet = Rotulo(Panel3, QStringLiteral("Código"), DblcCodRet);
    LbCodRet->setToolTip(QStringLiteral("Código de Retenção"));
    DeCpfCnpjBenef = Edit(Panel3, "DeCpfCnpjBenef", TTipoDeDado::ApenasNumeros, 14);
    DeCpfCnpjBenef->setFixedWidth(130);
    Identificacao->addWidget(LbCodRet, 0, 0);
    Identificacao->addWidget(Rotulo(Panel3, QStringLiteral("CPF/CNPJ"), DeCpfCnpjBenef), 0, 1);
    Identificacao->addWidget(DblcCodRet, 1, 0);
    Identificacao->addWidget(DeCpfCnpjBenef, 1, 1);
    DeNomeBenef = Edit(Panel2, "DeNomeBenef", TTipoDeDado::AlfaNumerico, 60);
    DeNomeBenef->setMinimumWidth(360);
    Nome->addWidget(Panel3, 0, 0, 2, 1);
    Nome->addWidget(Rotulo(Panel2, QStringLiteral("Nome/Nome Empresarial"), DeNomeBenef), 0, 1);
    Nome->addWidget(DeNomeBenef, 1, 1);
    Chave->addWidget(Panel2, 1);
    for (QWidget* W : {static_cast<QWidget*>(DeCpfCnpjBenef), static_cast<QWidget*>(DeNomeBenef)})
        W->setProperty("ContextoAjuda", AjudaChave);

    auto* Botoes = new QHBoxLayout;
    Botoes->setSpacing(1);
    BbFirst = Botao(PnChaveVeltItem, "BbFirst", TIcone::Primeiro, QStringLiteral("Primeiro beneficiário"));
    BbPrior = Botao(PnChaveVeltItem, "BbPrior", TIcone::Anterior, QStringLiteral("Beneficiário anterior"));
    BbNext = Botao(PnChaveVeltItem, "BbNext", TIcone::Proximo, QStringLiteral("Próximo beneficiário"));
    BbLast = Botao(PnChaveVeltItem, "BbLast", TIcone::Ultimo, QStringLiteral("Último beneficiário"));
    BbAdd = Botao(PnChaveVeltItem, "BbAdd", TIcone::Inclui, QStringLiteral("Inclui beneficiário"));
    BbDelete = Botao(PnChaveVeltItem, "BbDelete", TIcone::Exclui, QStringLiteral("Exclui o beneficiário"));
    BbDesfazer = Botao(PnChaveVeltItem, "BbDesfazer", TIcone::Desfaz,
                       QStringLiteral("Desfaz as últimas alterações do beneficiário"));
    // The same two buttons that DestinoCancela names: moving to them skips validation and storing,
    // since what was typed is about to be thrown away.
    DefineResultadoModal(BbDelete, mrCancel);
    DefineResultadoModal(BbDesfazer, mrCancel);
    // Tab goes from the name to the values; the buttons take the focus only when clicked.
    for (QPushButton* B : {BbFirst, BbPrior, BbNext, BbLast, BbAdd, BbDelete, BbDesfazer}) {
        // The click must give the button the focus, because the exit handlers recognise BbDelete
        // and BbDesfazer by finding them as the destination of the move.
        B->setFocusPolicy(Qt::ClickFocus);
        Botoes->addWidget(B);
    }
    connect(BbFirst, &QPushButton::clicked, this, &TFrBeneficiarios::BbFirstClick);
    connect(BbPrior, &QPushButton::clicked, this, &TFrBeneficiarios::BbPriorClick);
    connect(BbNext, &QPushButton::clicked, this, &TFrBeneficiarios::BbNextClick);
    connect(BbLast, &QPushButton::clicked, this, &TFrBeneficiarios::BbLastClick);
    connect(BbAdd, &QPushButton::clicked, this, &TFrBeneficiarios::BbAddClick);
    connect(BbDelete, &QPushButton::clicked, this, &TFrBeneficiarios::BbDeleteClick);
    connect(BbDesfazer, &QPushButton::clicked, this, &TFrBeneficiarios::BbDesfazerClick);
    auto* ColunaBotoes = new QVBoxLayout;
    ColunaBotoes->addStretch();
    ColunaBotoes->addLayout(Botoes);
    Chave->addLayout(ColunaBotoes);
    Geral->addWidget(PnChaveVeltItem);

    PnIdentificacaoProcesso = Painel(this, "PnIdentificacaoProcesso");
    auto* Processo = new QGridLayout(PnIdentificacaoProcesso);
    Processo->setContentsMargins(0, 0, 0, 0);
    DeProcesso = Edit(PnIdentificacaoProcesso, "DeProcesso", TTipoDeDado::ApenasNumeros, 17);
    // Wide enough for the 17 digits of a labour court's process, inside its frame.
    DeProcesso->setMinimumWidth(DeProcesso->fontMetrics().horizontalAdvance(QString(17, u'0')) + 16);
    DeVara = Edit(PnIdentificacaoProcesso, "DeVara", TTipoDeDado::ApenasNumeros, 3);
    DeMunicipio = Edit(PnIdentificacaoProcesso, "DeMunicipio", TTipoDeDado::AlfaNumerico, 20);
    Label6 = Rotulo(PnIdentificacaoProcesso, QString(), DeMunicipio);
    Label6->setObjectName(QStringLiteral("Label6"));
    Processo->addWidget(Rotulo(PnIdentificacaoProcesso, QStringLiteral("Número do Processo"), DeProcesso), 0,
                        0);
    Processo->addWidget(Rotulo(PnIdentificacaoProcesso, QStringLiteral("Vara"), DeVara), 0, 1);
    Processo->addWidget(Label6, 0, 2);
    Processo->addWidget(DeProcesso, 1, 0);
    Processo->addWidget(DeVara, 1, 1);
    Processo->addWidget(DeMunicipio, 1, 2);
    Processo->setColumnStretch(3, 1);
    // The caption and the visibility of this pair depend on the code's court branch and are
    // settled in RefazTelaDependeCodigo.
    Label6->hide();
    DeMunicipio->hide();
    Geral->addWidget(PnIdentificacaoProcesso);

    PCVeltItem = new TVeltPageControl(this);
    PCVeltItem->setObjectName(QStringLiteral("PCVeltItem"));
    PCVeltItem->setProperty("EscopoFoco", true);
    // The tabs answer their mnemonics; Tab goes from the name straight into the values.
    PCVeltItem->tabBar()->setFocusPolicy(Qt::NoFocus);
    // The bar paints its own background: a court tab shown or hidden repaints the bar alone, not
    // the tab widget's frame beneath it.
    PCVeltItem->tabBar()->setAutoFillBackground(true);
    // Pagina is a reference, so the page lands in the member passed in. The layout takes the grid
    // as a child of the page and addTab takes the page, which is why the grids below can be
    // created without a parent. The order of the calls fixes the indexes 0, 1 and 2 used all over
    // this code.
    auto Aba = [this](QWidget*& Pagina, QWidget* Grade, const char* Nome, const QString& Titulo) {
        Pagina = new QWidget;
        Pagina->setObjectName(QLatin1String(Nome));
        auto* L = new QVBoxLayout(Pagina);
        L->setContentsMargins(2, 2, 2, 2);
        L->addWidget(Grade);
        PCVeltItem->addTab(Pagina, Titulo);
    };
    DgrRendimentos = new TVeltGridRendimentos;
    DgrRendimentos->setObjectName(QStringLiteral("DgrRendimentos"));
    DgcCompensacao = new TVeltGridCompensacao;
    DgcCompensacao->setObjectName(QStringLiteral("DgcCompensacao"));
    DgsSubJudice = new TVeltGridSubJudice;
    DgsSubJudice->setObjectName(QStringLiteral("DgsSubJudice"));
    Aba(TSRendimentosTrib, DgrRendimentos, "TSRendimentosTrib", QStringLiteral("Re&ndimentos Tributáveis"));
    Aba(TSCompensacao, DgcCompensacao, "TSCompensacao",
        QStringLiteral("Com&pensação de Imposto por Decisão Judicial"));
    Aba(TSSubJudice, DgsSubJudice, "TSSubJudice", QStringLiteral("Tributação com &Exigibilidade Suspensa"));
    for (int i : {1, 2}) {
        PCVeltItem->setTabVisible(i, false);
        PCVeltItem->tabBar()->setTabEnabled(i, false);
    }
    PCVeltItem->setProperty("ContextoAjuda", AjudaAbas[0]);
    connect(PCVeltItem, &QTabWidget::currentChanged, this, [this](int i) {
        // Qt reports -1 when no tab is current; the test keeps the index inside AjudaAbas.
        if (i >= 0 && i < 3)
            PCVeltItem->setProperty("ContextoAjuda", AjudaAbas[i]);
    });
    DgrRendimentos->OnPressEnter = [this](QObject*) { DgrRendimentosPressEnter(); };
    DeNomeBenef->OnPressEnter = [this](QObject*) { PrimeiraGrade(); };
    DeProcesso->OnPressEnter = [this](QObject*) {
        // With a process number, Enter goes on to the court fields. Without one they mean nothing,
        // so both are emptied in the item and the focus jumps to the values.
        if (!DeProcesso->text().isEmpty()) {
            DeVara->setFocus();
            return;
        }
        ExecutaProtegido([this] {
            if (Item) {
                Item->Vara.SetTexto({});
                Item->Municipio.SetTexto({});
            }
        });
        PrimeiraGrade();
    };
    DeVara->OnPressEnter = [this](QObject*) {
        // DeMunicipio is shown for court branches 1 and 2 only; with other codes Enter goes
        // straight to the values.
        DeMunicipio->isVisible() ? DeMunicipio->setFocus() : PrimeiraGrade();
    };
    DeMunicipio->OnPressEnter = [this](QObject*) { PrimeiraGrade(); };
    Geral->addWidget(PCVeltItem, 1);

    PnIdentificacaoFundo->hide();
    PnIdentificacaoProcesso->hide();
    setTabOrder(DblcCodRet, DeCpfCnpjBenef);
    setTabOrder(DeCpfCnpjBenef, DeNomeBenef);
}

// ----------------------------------------------------------------------------- binding

void TFrBeneficiarios::Inicializa(bool EhAnexoValor, TAoLocalizar AoLocalizarValor) {
    // A second start lets the first one's objects go.
    if (AnexoAtual)
        FechaAnexos();
    // State left by an earlier use is reset before anything opens, because AbreItens and the annex
    // routines read these flags.
    PrimeiraEntrada = true;
    IncluindoAnexo = false;
    ModoProcesso = false;
    // 255 stands for no court branch chosen yet; AoEntrarControle then sends the user to choose
    // one.
    JusticaAtual = 255;
    IndiceJusticaAnterior = -1;
    Navegando = false;
    EhAnexo = EhAnexoValor;
    AoLocalizar = std::move(AoLocalizarValor);
    PnIdentificacaoProcesso->setVisible(false);
    PnIdentificacaoProcesso->setEnabled(false);
    PnIdentificacaoFundo->setVisible(EhAnexo);
    PnIdentificacaoFundo->setEnabled(EhAnexo);
    if (EhAnexo) {
        ArrumaTelaAnexo();
        AbreAnexos();
        return;
    }
    // Without an annex, the declaration plays that part itself. AbreItens compares Anexo with Velt
    // to tell the two cases apart.
    Anexo = Velt;
    AbreItens();
}

void TFrBeneficiarios::AbreItens() {
    if (!Anexo || !Velt)
        return;
    // The controls hold pointers into the old item, so they are unbound before it is replaced
    // below.
    LiberaItem();
    ColecaoItens = Anexo->GetColecaoItens();
    if (ColecaoItens)
        ColecaoItens->DefineModoSequencial(0);
    Item = std::make_unique<TVeltItem>(Velt, Anexo);
    // "0" for the declaration and "1" for an annex; in process mode an annex gets "2" further
    // down, after AbreCodigos has read this value. It must be set before AbreCodigos, which passes
    // it to the query.
    Item->IndicadorAnexo = Anexo == Velt ? QStringLiteral("0") : QStringLiteral("1");
    Item->SetErros(Velt->GetErros());
    AbreCodigos();
    if (ModoProcesso && EhAnexo) {
        JusticaDoPrimeiroItem();
        Item->IndicadorAnexo = QStringLiteral("2");
    }
    const bool Judicial = EhAnexo && TipoAnexo() == AnexoJudicial;
    Item->Beneficiario.TipoAnexoBeneficiario = Judicial ? 1 : 0;
    Item->EmProcesso() = Judicial ? 1 : 0;
    // The item starts empty and unmodified. Both flags have to be lowered, on the item and on its
    // beneficiary, because Salva and GuardaAntesDeMover take either one as a change to store.
    Item->Limpa();
    Item->SetModificado(false);
    Item->Beneficiario.SetModificado(false);
    AssociaVeltItem();
    RefazTela();
    AtualizaBotoes();
    // Overrides what AtualizaBotoes worked out from the collection: the screen shows a blank item,
    // not the one the collection stands on.
    BbLast->setEnabled(false);
    BbNext->setEnabled(false);
}

std::unique_ptr<TTransacaoFb> TFrBeneficiarios::NovaTransacaoLista(TBancoFb* Banco) {
    return std::make_unique<TTransacaoFb>(Banco, ParametrosLeituraConfirmada);
}

void TFrBeneficiarios::AbreCodigos() {
    // The transaction and the query are made once and reused on each reopening. The query keeps a
    // pointer to the transaction, so the transaction is made first and, in Finaliza, released
    // last.
    if (!IBQryCodigos) {
        TBancoFb* Banco = TColecao::ObtemBancoPrincipal();
        // Without a main database, the list keeps what it had and IBQryCodigos stays null, which
        // FrameEnter tests before it reopens anything.
        if (!Banco)
            return;
        IBTransCodigos = NovaTransacaoLista(Banco);
        IBQryCodigos = std::make_unique<TConjuntoFb>(IBTransCodigos.get());
    }
    try {
        TColecaoCodigoRetencao::AbreCodigosPorNatureza(
            *Velt, *IBQryCodigos, EhAnexo && TipoAnexo() == AnexoJudicial ? 1 : 0, Item->IndicadorAnexo);
        DblcCodRet->Carrega(*IBQryCodigos);
    } catch (const std::exception& e) {
        TColecao::FalhaBanco(TColecao::TextoAbrirConsulta, e, ErroBancoPrincipal);
    }
}

void TFrBeneficiarios::Finaliza() {
    // The item goes before the annexes because it was built on one of them and the controls still
    // point into it.
    LiberaItem();
    FechaAnexos();
    AoLocalizar = {};
    // Query first, then the transaction it points to.
    IBQryCodigos.reset();
    IBTransCodigos.reset();
}

void TFrBeneficiarios::LiberaItem() {
    // The edit stands for the whole screen: while it does not exist, there is nothing to unbind.
    if (!DeCpfCnpjBenef)
        return;
    DeCpfCnpjBenef->Associa(nullptr);
    DeNomeBenef->Associa(nullptr);
    DeProcesso->Associa(nullptr);
    DeVara->Associa(nullptr);
    DeMunicipio->Associa(nullptr);
    for (TVeltGridMeses* G :
         {static_cast<TVeltGridMeses*>(DgrRendimentos), static_cast<TVeltGridMeses*>(DgcCompensacao),
          static_cast<TVeltGridMeses*>(DgsSubJudice)})
        G->SetVeltItem(nullptr);
    // The collection was obtained from the annex and is merely forgotten here, not deleted. With a
    // null ColecaoItens, Navega, Salva and AtualizaBotoes return at once.
    ColecaoItens = nullptr;
    Item.reset();
}

// Binds all the controls. The steps are separate because RefazTela binds the values again after
// each load, while the beneficiary's edits stay bound to the same objects for as long as Item
// lives.
void TFrBeneficiarios::AssociaVeltItem() {
    AssociaBeneficiario();
    AssociaValores();
}

void TFrBeneficiarios::AssociaBeneficiario() {
    if (!Item)
        return;
    DeCpfCnpjBenef->Associa(&Item->Beneficiario);
    DeNomeBenef->Associa(&Item->Beneficiario.Nome);
}

void TFrBeneficiarios::AssociaProcesso() {
    if (!Item)
        return;
    DeProcesso->Associa(&Item->Processo);
    DeVara->Associa(&Item->Vara);
    DeMunicipio->Associa(&Item->Municipio);
}

void TFrBeneficiarios::AssociaValores() {
    if (!Item)
        return;
    // The process edits are bound again along with the grids: binding is what makes them show
    // texts that were set directly in the item.
    AssociaProcesso();
    DgrRendimentos->SetVeltItem(Item.get());
    DgcCompensacao->SetVeltItem(Item.get());
    DgsSubJudice->SetVeltItem(Item.get());
}

// ----------------------------------------------------------------------------- the code

QString TFrBeneficiarios::TextoCodigo() const {
    // What is on the screen, which can differ from the code in Item until AtualizaCodigo has run.
    return DblcCodRet->text().trimmed();
}

// Comparing the text alone would not do: after the list is loaded again, the text can still be
// right while the current row is another. The row must carry the code as well, or it is located
// again.
void TFrBeneficiarios::MostraCodigo(const QString& Codigo) {
    // Paging through the items of one code shows it once.
    if (Codigo == DblcCodRet->text() &&
        (Codigo.isEmpty() || DblcCodRet->ValorAtual(QStringLiteral("COD_RETENCAO")) == Codigo))
        return;
    DblcCodRet->SetTexto(Codigo);
    if (!Codigo.isEmpty())
        DblcCodRet->Localiza(QStringLiteral("COD_RETENCAO"), Codigo);
}

// Returns 0 both when there was nothing to do and when the code was accepted; another value is the
// validation error, which the caller shows.
quint16 TFrBeneficiarios::AtualizaCodigo() {
    if (!Item)
        return 0;
    const QString Digitado = TextoCodigo();
    // An unchanged code is validated again if the item was modified. With "0561" on both sides, an
    // untouched item returns here and a modified one goes on. An emptied combo over a stored
    // "0561" differs, so it goes on too.
    if (Digitado == Item->CodigoRetencao.COD_RETENCAO && (Digitado.isEmpty() || !Item->GetModificado()))
        return 0;
    Item->SetCodigoRetencao(Item->CodigoRetencao);
    Item->CodigoRetencao.COD_RETENCAO = Digitado;
    Item->CodigoRetencao.ANO = Velt->GetAnoRetencao();
    const bool Judicial = EhAnexo && TipoAnexo() == AnexoJudicial;
    Item->EmProcesso() = Judicial ? 1 : 0;
    // The annex mark is part of what is validated: "2" for the judicial annex, "1" for another
    // annex, "0" for the declaration.
    Item->CodigoRetencao.ANEXO = Judicial  ? QStringLiteral("2")
                                 : EhAnexo ? QStringLiteral("1")
                                           : QStringLiteral("0");
    const quint16 Resultado = Item->ValidaCodigoRetencao(*Item);
    // Set even when the code was refused, so the next call with the same text does not return
    // early but validates it again.
    Item->SetModificado(true);
    if (Resultado == 0)
        RefazTela();
    return Resultado;
}

// Column indexes start at 0, so 3 is the fourth. RefazTela calls this as well, since MostraCodigo
// may leave the combo untouched and raise no change.
void TFrBeneficiarios::DblcCodRetChange() {
    DgrRendimentos->DefineTituloColuna(3, CodigosValorRetido.contains(DblcCodRet->text())
                                              ? QStringLiteral("Valor Retido")
                                              : QStringLiteral("Imposto Retido"));
}

void TFrBeneficiarios::DblcCodRetExit(QWidget* Destino) {
    if (Saindo || DestinoCancela(Destino))
        return;
    // Held until the end of the function. The message and the setFocus below cause further focus
    // moves, and their handlers return when they find Saindo set.
    TMarcaSaida Marca(Saindo);
    if (TextoCodigo().isEmpty()) {
        // An empty code holds the user back just from the fields that depend on it; the buttons,
        // or another part of the window, can still be reached.
        if (Destino == DeCpfCnpjBenef || Destino == DeNomeBenef || EhGrade(Destino))
            DblcCodRet->setFocus();
        return;
    }
    const quint16 Resultado = AtualizaCodigo();
    if (Resultado != 0) {
        ExibeErroCodigo(Resultado);
        DblcCodRet->setFocus();
    }
}

// Closing the list without a choice changes nothing. A chosen code is validated at once, and the
// focus goes on to the identifier only if it was accepted.
void TFrBeneficiarios::DblcCodRetCloseUp(bool Escolhido) {
    if (!Escolhido)
        return;
    const quint16 Resultado = AtualizaCodigo();
    if (Resultado != 0) {
        ExibeErroCodigo(Resultado);
        DblcCodRet->setFocus();
        return;
    }
    FocaSelecionando(DeCpfCnpjBenef);
}

void TFrBeneficiarios::ExibeErroCodigo(quint16 Codigo) {
    TErro::ExibeMensagem(TErro::MontaMensagem(Codigo, TextoCodigo()), mtError, mbOK, 0);
}

void TFrBeneficiarios::ExibeErroIdentificador(quint16 Codigo) {
    // Works on a copy: any formatting is removed before the standard one is applied, and the field
    // keeps what the user typed.
    QString Ni = DeCpfCnpjBenef->text();
    TNi::RetiraFormatacao(Ni);
    TNiContribuinte::FormataNi(Ni);
    TErro::ExibeMensagem(TErro::MontaMensagem(Codigo, Ni), mtError, mbOK, 0);
}

// ----------------------------------------------------------------------------- the screen

void TFrBeneficiarios::RefazTela() {
    if (!Item)
        return;
    // The receipt follows the item just shown, but only once there is a beneficiary to look for.
    if (SincronizarComprovante && !Item->Beneficiario.GetNi().isEmpty())
        SincronizaComprovante();
    MostraCodigo(Item->CodigoRetencao.COD_RETENCAO);
    DblcCodRetChange();
    AssociaValores();
    const TCodigoRetencao& Codigo = Item->CodigoRetencao;
    // A code for companies only, or one for both kinds of person used with a CNPJ. With "A", a
    // CNPJ gives true: no deduction column and no court tabs. With "A" and a CPF it is false, and
    // both then follow the code's own DEDUCAO and SUBJUDICE.
    const bool SoEmpresa = Codigo.PF_PJ_AMBOS == u"J" ||
                           (Codigo.PF_PJ_AMBOS == u"A" && Item->Beneficiario.GetTipoNi() == NiCnpj);
    const bool Judiciais = !SoEmpresa && Codigo.SUBJUDICE;
    DgrRendimentos->SetDeducao(!SoEmpresa && Codigo.DEDUCAO);
    // The court grids take their shape only while their tabs are shown: paging through items that
    // have none re-lays out no hidden grid.
    if (Judiciais)
        DgsSubJudice->SetDeducao(!SoEmpresa && Codigo.DEDUCAO);
    // Must come before RefazTelaDependeCodigo, which asks which tabs are visible to decide which
    // grids to shape.
    MostraAbasJudiciais(Judiciais);
    // A process belongs to a beneficiary, so its fields stay closed until the item has an
    // identifier.
    const bool ComIdentificador = !Item->Beneficiario.GetNi().isEmpty();
    DeProcesso->setEnabled(ComIdentificador);
    DeVara->setEnabled(ComIdentificador);
    DeMunicipio->setEnabled(ComIdentificador);
    RefazTelaDependeCodigo();
    // The tab widget's help follows its current tab: away from the first, it takes the first's.
    if (PCVeltItem->currentIndex() != 0)
        PCVeltItem->setProperty("ContextoAjuda", AjudaAbas[0]);
}

// The court tabs shown or hidden through the bar alone: the tab widget lays itself out and paints
// all of itself again on each tab it shows or hides, which paging through items of both kinds
// would pay on every step. The bar is laid out again when it shows them, and the page control does
// it only when the bar's place changed.
void TFrBeneficiarios::MostraAbasJudiciais(bool Mostra) {
    QTabBar* Barra = PCVeltItem->tabBar();
    bool Mudou = false;
    for (int i : {1, 2}) {
        // A tab already in the wanted state is left alone, so paging between items of the same
        // kind touches nothing.
        if (PCVeltItem->isTabVisible(i) == Mostra && PCVeltItem->isTabEnabled(i) == Mostra)
            continue;
        Mudou = true;
        // The bar's alone: the page of a hidden tab is out of reach anyway, and enabling it would
        // walk all its grid holds.
        Barra->setTabEnabled(i, Mostra);
        Barra->setTabVisible(i, Mostra);
        // Only the bar was told about the change, so the page is put out of sight by hand.
        if (!Mostra)
            PCVeltItem->widget(i)->setVisible(false);
    }
    if (Mudou && Mostra)
        PCVeltItem->AjustaBarra();
}

void TFrBeneficiarios::RefazTelaDependeCodigo() {
    if (!Item)
        return;
    const QString Codigo = Item->CodigoRetencao.COD_RETENCAO;
    // Whether the grids get the thirteenth-salary row: "0561" always has it, "5936" unless the
    // beneficiary is a CNPJ, and "0588" from 2002 on. So "0588" gives false for 2001 and true for
    // 2002.
    const bool Decimo = Codigo == u"0561" ||
                        (Codigo == u"5936" && Item->Beneficiario.GetTipoNi() != NiCnpj) ||
                        (Codigo == u"0588" && NumeroAno(Velt->GetAnoRetencao()) >= 2002);
    DgrRendimentos->SetDecimoTerceiro(Decimo);
    if (PCVeltItem->isTabVisible(1))
        DgcCompensacao->SetDecimoTerceiro(Decimo);
    if (PCVeltItem->isTabVisible(2))
        DgsSubJudice->SetDecimoTerceiro(Decimo);
    const quint8 Justica = TCodigoRetencao::TipoJusticaDe(Codigo, Velt->GetAnoRetencao());
    if (Justica == 1 || Justica == 2) {
        // The process number has 15 digits for branch 1 and 17 for branch 2. For other codes the
        // length and caption keep their last values, unseen for the caption because the label is
        // hidden below.
        DeProcesso->setMaxLength(Justica == 1 ? 15 : 17);
        Label6->setText(Justica == 1 ? QStringLiteral("Seção/Subseção") : QStringLiteral("Cidade/Comarca"));
    }
    Label6->setVisible(Justica == 1 || Justica == 2);
    DeMunicipio->setVisible(Justica == 1 || Justica == 2);
    if (RepeteProcesso) {
        // A new item of the same annex and code continues the process of the item before it.
        RepeteProcesso = false;
        // The process is copied only if annex and code still match what BbAddClick kept, and only
        // into an empty field, so a number already there is not overwritten.
        if (Repetido.Anexo == DblcFundos->text() && Repetido.Codigo == DblcCodRet->text() &&
            !Repetido.Processo.isEmpty() && Item->Processo.GetTexto().isEmpty())
            ExecutaProtegido([&] {
                Item->Processo.SetTexto(Repetido.Processo);
                Item->Vara.SetTexto(Repetido.Vara);
                Item->Municipio.SetTexto(Repetido.Municipio);
            });
        // These texts tell no observer: the edits are bound again to show them.
        AssociaProcesso();
    }
}

void TFrBeneficiarios::AtualizaBotoes() {
    if (!ColecaoItens)
        return;
    // Items belong to a stored annex only.
    const bool Livre = !EhAnexo || (AnexoAtual && AnexoAtual->TemFonteDK());
    for (QPushButton* B : {BbFirst, BbPrior, BbNext, BbLast, BbAdd, BbDelete, BbDesfazer})
        B->setEnabled(Livre);
    if (!Livre)
        return;
    // First and previous depend on the start, last and next on the end. When the collection stands
    // at both at once, all four are off, and BbDelete with them.
    const bool Inicio = ColecaoItens->NoInicio();
    const bool Fim = ColecaoItens->NoFim();
    BbFirst->setEnabled(!Inicio);
    BbPrior->setEnabled(!Inicio);
    BbLast->setEnabled(!Fim);
    BbNext->setEnabled(!Fim);
    BbDelete->setEnabled(BbLast->isEnabled() || BbFirst->isEnabled());
}

void TFrBeneficiarios::SincronizaComprovante() {
    if (AoLocalizar && Item && Anexo)
        AoLocalizar(Anexo->GetFonteDK(), Item->Beneficiario.GetNiFormatado(), 0);
}

// ----------------------------------------------------------------------------- storing

bool TFrBeneficiarios::ItemNovo() const {
    // An item without a key was not stored yet. Having no item at all counts as new too, so
    // callers that use Item afterwards must test it first.
    return !Item || Item->GetItemDK().isEmpty();
}

// For callers that do not show errors themselves and so have no use for knowing whether Salva did.
quint16 TFrBeneficiarios::SalvaVeltItem() {
    bool Exibida = false;
    return Salva(Exibida);
}

// Returns 0 when the item was stored or had no change, otherwise the error. Exibida tells the
// caller whether the error was already dealt with here: false after a refused key, which the
// caller must report, and true for the failures after it.
quint16 TFrBeneficiarios::Salva(bool& Exibida) {
    Exibida = false;
    if (!ColecaoItens || !Item || (!Item->GetModificado() && !Item->Beneficiario.GetModificado()))
        return 0;
    // The key comes first and without a message, because callers treat it differently: PodeSair
    // forgives it in a new item, while GuardaAntesDeMover shows it.
    if (const quint16 r = Item->ValidaChave(); r != 0) {
        AtualizaBotoes();
        return r;
    }
    Exibida = true;
    if (const quint16 r = Item->Beneficiario.ValidaIdentificacao(); r != 0) {
        TErro::ExibeMensagem(TErro::MontaMensagem(r, {}), mtWarning, mbOK, 0);
        DeNomeBenef->setFocus();
        return r;
    }
    if (const quint16 r = Item->ValidaVigenciaCodigo(*Item); r != 0) {
        // 197 and 198 also offer the help button; the other validity errors have just OK.
        const bool ComAjuda = r == 197 || r == 198;
        TErro::ExibeMensagem(TErro::MontaMensagem(r, Item->CodigoRetencao.COD_RETENCAO), mtError,
                             ComAjuda ? TBotoesDialogo(mbOK | mbHelp) : TBotoesDialogo(mbOK),
                             ComAjuda ? 50600 : 0);
        DblcCodRet->setFocus();
        return r;
    }
    try {
        if (ColecaoItens->SalvaItem(*Item) == TColecaoVeltItem::Falha) {
            AtualizaBotoes();
            return FalhaBancoItem;
        }
    } catch (const EColecaoError& Erro) {
        // For this error the identifier takes the focus before the message opens, so the user is
        // back on it when the message closes.
        if (Erro.Codigo == 92)
            DeCpfCnpjBenef->setFocus();
        Erro.Exibe();
        return Erro.Codigo;
    }
    // It was raised before the checks, so success has to lower it again.
    Exibida = false;
    AtualizaBotoes();
    return 0;
}

// True means that the move may go on: there was nothing to store, it was stored, or it can be
// dropped. False means that the user was told and the item stays on the screen.
bool TFrBeneficiarios::GuardaAntesDeMover() {
    if (!Item || (!Item->GetModificado() && !Item->Beneficiario.GetModificado()))
        return true;
    // A new item without its code and identifier was never begun: the move drops it.
    if (ItemNovo() && (Item->CodigoRetencao.COD_RETENCAO.isEmpty() || Item->Beneficiario.GetNi().isEmpty()))
        return true;
    bool Exibida = false;
    const quint16 r = Salva(Exibida);
    if (r == 0)
        return true;
    // Salva has already shown the message and placed the focus; a second message would repeat it.
    if (Exibida)
        return false;
    if (EhChave(r))
        ExibeErroIdentificador(r);
    else
        TErro::ExibeMensagem(TErro::MontaMensagem(r, TextoCodigo()), mtError, mbOK, 0);
    FocaSelecionando(DeCpfCnpjBenef);
    return false;
}

bool TFrBeneficiarios::PodeSair() {
    if (!Item)
        return true;
    // First of all, the typed code is carried into the item: Salva reads the item, not the combo.
    const quint16 a = AtualizaCodigo();
    if (a != 0) {
        // A new item with a refused code does not hold the user in the frame; a stored one does.
        if (ItemNovo())
            return true;
        ExibeErroCodigo(a);
        DblcCodRet->setFocus();
        return false;
    }
    // With an annex not yet stored there is nowhere to put a new item, so only the annex decides
    // whether the user may leave.
    if (EhAnexo && (!AnexoAtual || !AnexoAtual->TemFonteDK()) && ItemNovo())
        return PodeSairAnexo();
    bool Exibida = false;
    const quint16 b = Salva(Exibida);
    if (b != 0) {
        if (ItemNovo() && EhChave(b))
            return true;
        if (EhChave(b))
            ExibeErroIdentificador(b);
        if (EhVigencia(b)) {
            DblcCodRet->setFocus();
            return false;
        }
        // These results return the user to the item without another message. EhChave is among them
        // because its message was shown just above, and Exibida because Salva dealt with it.
        const bool Calado = Exibida || EhChave(b) || b == 1 || b == 127 || b == 128 || b == 315;
        if (!Calado)
            TErro::ExibeMensagem(TErro::MontaMensagem(b, {}), mtError, mbOK, 0);
        if (DeNomeBenef->text().isEmpty())
            DeNomeBenef->setFocus();
        else
            FocaSelecionando(DeCpfCnpjBenef);
        return false;
    }
    // In an annex, a stored item is not enough: the annex's own check must agree as well.
    return !EhAnexo || PodeSairAnexo();
}

void TFrBeneficiarios::FocaSelecionando(TEditExibicaoAdiada* Edit) {
    Edit->setFocus();
    // The edit's own selectAll puts a waiting text into the line edit first, so the selection
    // covers what the user will see and not the text of before.
    Edit->selectAll();
}

// ----------------------------------------------------------------------------- moving

void TFrBeneficiarios::Navega(const std::function<void()>& Carrega) {
    // The common path of the four movement buttons: store or drop the current item, run the given
    // load, then refresh the screen. Nothing is loaded if the item was refused.
    if (Navegando || !ColecaoItens || !Item)
        return;
    // While this is held, ArmazenaAoSair and CampoItemExit do nothing, so the setFocus below does
    // not store the item just read.
    TMarcaSaida Marca(Navegando);
    if (!GuardaAntesDeMover())
        return;
    {
        // The edits show the item once it is read, not each field as the load sets it.
        const TExibicaoSuspensa Suspensa({DeCpfCnpjBenef, DeNomeBenef, DeProcesso, DeVara, DeMunicipio});
        Carrega();
    }
    // Outside the inner block, so the edits are released before the screen is rebuilt from the new
    // item.
    DblcCodRet->setFocus();
    RefazTela();
    AtualizaBotoes();
    PCVeltItem->setCurrentIndex(0);
}

void TFrBeneficiarios::BbFirstClick() {
    Navega([this] { ColecaoItens->CarregaPrimeiro(*Item); });
}

void TFrBeneficiarios::BbPriorClick() {
    Navega([this] {
        const QString Anterior = ColecaoItens->GetItemAnteriorDK();
        if (ItemNovo() && !Anterior.isEmpty()) {
            // Back to the item that was current when this new one was begun.
            Item->Limpa();
            Item->SetItemDK(Anterior);
            // This return leaves the lambda, not the click: Navega still refreshes the screen. If
            // the read fails, the step falls through to the ordinary move backwards.
            if (ColecaoItens->CarregaItem(*Item))
                return;
        }
        ColecaoItens->CarregaAnterior(*Item);
    });
}

void TFrBeneficiarios::BbNextClick() {
    Navega([this] { ColecaoItens->CarregaProximo(*Item); });
}

void TFrBeneficiarios::BbLastClick() {
    Navega([this] { ColecaoItens->CarregaUltimo(*Item); });
}

void TFrBeneficiarios::BbAddClick() {
    if (!Item || Navegando)
        return;
    if (!GuardaAntesDeMover())
        return;
    const QString Codigo = TextoCodigo();
    // Taken before Limpa empties the item. RefazTelaDependeCodigo uses it to continue the same
    // process in the new item.
    Repetido = {DblcFundos->text(), Codigo, Item->Processo.GetTexto(), Item->Vara.GetTexto(),
                Item->Municipio.GetTexto()};
    Item->Limpa();
    Item->SetModificado(false);
    Item->Beneficiario.SetModificado(false);
    DblcCodRet->SetTexto(Codigo);
    // The new item keeps the code of the one before. If it is refused here, the combo is emptied
    // and the second call carries the empty code into the item, so that the two agree.
    if (!Codigo.isEmpty() && AtualizaCodigo() != 0) {
        DblcCodRet->SetTexto({});
        AtualizaCodigo();
    }
    // AtualizaCodigo raised the flag again; a code merely carried over is not yet a change by the
    // user.
    Item->SetModificado(false);
    if (TextoCodigo().isEmpty())
        DblcCodRet->setFocus();
    else
        DeCpfCnpjBenef->setFocus();
    // Set after AtualizaCodigo and right before RefazTela: the flag serves one refresh, and the
    // RefazTela inside AtualizaCodigo would have used it up.
    RepeteProcesso = true;
    RefazTela();
    AtualizaBotoes();
    PCVeltItem->setCurrentIndex(0);
}

void TFrBeneficiarios::BbDeleteClick() {
    if (!Item || !ColecaoItens)
        return;
    if (!ItemNovo()) {
        const QString Parametros =
            Item->Beneficiario.GetNiFormatado() + u';' + Item->CodigoRetencao.COD_RETENCAO;
        // Any answer but yes keeps the stored item; the screen is refreshed either way.
        if (TErro::ExibeMensagem(TErro::MontaMensagem(39, Parametros), mtConfirmation, mbYes | mbNo, 0) ==
            mrYes)
            ColecaoItens->ExcluiItem(*Item);
    } else {
        // A new item never stored is dropped: the screen goes back to where the collection stands.
        if (!ColecaoItens->CarregaAtual(*Item))
            Item->Limpa();
        Item->SetModificado(false);
        Item->Beneficiario.SetModificado(false);
    }
    DblcCodRet->setFocus();
    RefazTela();
    PCVeltItem->setCurrentIndex(0);
    AtualizaBotoes();
}

void TFrBeneficiarios::BbDesfazerClick() {
    if (!Item || !ColecaoItens)
        return;
    // The item as the database holds it: a stored item read again by its key, a new one emptied.
    const QString Chave = Item->GetItemDK();
    // The key was copied above because the item is emptied here. If the read below fails, a second
    // Limpa removes whatever was set, the key included, and the item is left as a new one.
    Item->Limpa();
    if (!Chave.isEmpty()) {
        Item->SetItemDK(Chave);
        if (!ColecaoItens->CarregaItem(*Item))
            Item->Limpa();
    }
    Item->SetModificado(false);
    Item->Beneficiario.SetModificado(false);
    RefazTela();
    DblcCodRet->setFocus();
}

void TFrBeneficiarios::LocalizaVeltItem(const QString& ItemDK) {
    if (!Item || !ColecaoItens || !Velt)
        return;
    // The item is read into a temporary, so a failed read leaves the one on the screen as it was.
    TVeltItem Temporario(Velt, Anexo);
    Temporario.IndicadorAnexo = Item->IndicadorAnexo;
    Temporario.SetItemDK(ItemDK);
    if (!ColecaoItens->CarregaItem(Temporario))
        return;
    // Copied into the existing object instead of replacing it: the edits and grids are bound to
    // that object and their pointers must stay valid.
    Temporario.CopiaPara(*Item);
    Item->SetModificado(false);
    Item->Beneficiario.SetModificado(false);
    RefazTela();
    AtualizaBotoes();
}

// ----------------------------------------------------------------------------- leaving and entering

bool TFrBeneficiarios::DestinoCancela(QWidget* Destino) const {
    return Destino == BbDelete || Destino == BbDesfazer;
}

bool TFrBeneficiarios::EhGrade(QWidget* W) const {
    return Contido(W, DgrRendimentos) || Contido(W, DgcCompensacao) || Contido(W, DgsSubJudice);
}

// The item area spans three separate panels; moving among them is still working on the same item.
bool TFrBeneficiarios::NaAreaDoItem(QWidget* Destino) const {
    return Contido(Destino, PnChaveVeltItem) || Contido(Destino, PnIdentificacaoProcesso) ||
           Contido(Destino, PCVeltItem);
}

void TFrBeneficiarios::AoSairEscopo(QWidget* Escopo, QWidget* Destino) {
    // A window over ours (a question, a message, a tool window) leaves nothing: what was typed stays
    // as it is, and the main window stores it when another of its windows is worked in.
    if (!Destino || Destino->window() != window() || !Item || !isVisible())
        return;
    // Panel3 lies within Panel2 and Panel2 within PnChaveVeltItem, so one move can leave several
    // scopes. Each handler therefore has to bear running after another has already validated or
    // stored the item.
    if (Escopo == Panel3)
        Panel3Exit(Destino);
    else if (Escopo == Panel2)
        Panel2Exit(Destino);
    else if (Escopo == PnChaveVeltItem || Escopo == PnIdentificacaoProcesso || Escopo == PCVeltItem)
        ArmazenaAoSair(Escopo, Destino);
    else if (Escopo == PnIdentificacaoFundo && Destino != BbDesfazerFundo)
        PnIdentificacaoFundoExit();
    else if (Escopo == this)
        FrameExit();
}

void TFrBeneficiarios::AoEntrarEscopo(QWidget* Escopo) {
    // Back from a window over ours to the control the user was in: nothing was entered.
    if (!Item || TRastreadorFoco::Instancia().Retorno())
        return;
    // The first entry into an annex's identification starts a new annex at once.
    if (EhAnexo && (Escopo == PnIdentificacaoFundo || Escopo == PnAdvogado) && PrimeiraEntrada) {
        BbAddFundoClick();
        return;
    }
    // The items of an annex come after its identification.
    if (EhAnexo && AnexoAtual && !AnexoAtual->TemFonteDK() &&
        (Escopo == PnChaveVeltItem || Escopo == PnIdentificacaoProcesso || Escopo == PCVeltItem)) {
        if (DblcFundos->text().isEmpty())
            DblcFundos->setFocus();
        else
            DeNomeFundo->setFocus();
        return;
    }
    if (Escopo == this)
        FrameEnter();
    else if (Escopo == PCVeltItem) {
        // Values cannot be typed for an item without code and identifier, so the user is sent back
        // to the code. Otherwise the grids are bound again to show the item as it is now.
        if (ItemNovo() &&
            (Item->CodigoRetencao.COD_RETENCAO.isEmpty() || Item->Beneficiario.GetNi().isEmpty()))
            DblcCodRet->setFocus();
        else
            AssociaValores();
    }
}

void TFrBeneficiarios::AoEntrarControle(QWidget* Controle) {
    // The focus is being placed by an exit handler; correcting it here would fight that handler.
    if (Saindo)
        return;
    if (Controle == DblcCodRet && ModoProcesso) {
        // A process's items follow its court branch: without one, it is chosen first.
        if (JusticaAtual == 255 && AnexoAtual && AnexoAtual->TemFonteDK())
            cmbTipoProcesso->setFocus();
        else
            Item->Justica() = JusticaAtual;
        return;
    }
    // Keeps the order code, identifier, name. Clicking on the name with both others empty goes to
    // the code; with just the identifier empty it goes to the identifier.
    if ((Controle == DeCpfCnpjBenef || Controle == DeNomeBenef) && TextoCodigo().isEmpty())
        DblcCodRet->setFocus();
    else if (Controle == DeNomeBenef && DeCpfCnpjBenef->text().isEmpty())
        DeCpfCnpjBenef->setFocus();
}

void TFrBeneficiarios::Panel3Exit(QWidget* Destino) {
    if (!ColecaoItens || !Item || DestinoCancela(Destino) || Saindo)
        return;
    // A new item lacking code or identifier can be abandoned without complaint, except towards the
    // name, which needs both.
    if (ItemNovo() && (Item->Beneficiario.GetNi().isEmpty() || TextoCodigo().isEmpty()) &&
        Destino != DeNomeBenef)
        return;
    TMarcaSaida Marca(Saindo);
    quint16 r = 0;
    if (Item->Beneficiario.GetModificado() || Item->GetModificado())
        r = Item->ValidaChave();
    // This result does not hold the user here, though PodeSair still refuses to leave on it.
    if (r == 315)
        r = 0;
    // Asked when the beneficiary is the declarant itself, a private company with a CNPJ, outside
    // an annex and for codes other than "1708" and "3426". A yes is remembered in DeclaranteSCP,
    // so the question is not repeated during this stay; a no becomes error 1 and returns the focus
    // to the identifier.
    if (r == 0 && Item->Beneficiario.GetNi() == Velt->GetDeclarante()->GetNi() && !Velt->DeclaranteSCP &&
        Velt->GetDeclarante()->GetTipoNi() == NiCnpj && Item->CodigoRetencao.COD_RETENCAO != u"1708" &&
        Item->CodigoRetencao.COD_RETENCAO != u"3426" && !EhAnexo && Velt->GetNatureza() &&
        Velt->GetNatureza()->GetDescricao() == u"Pessoa Jurídica de Direito Privado") {
        if (TErro::ExibeMensagem(QStringLiteral("O declarante é Sociedade em Conta de Participação?"),
                                 mtWarning, mbYes | mbNo, 0) == mrYes)
            Velt->DeclaranteSCP = true;
        else
            r = 1;
    }
    if (r == 0) {
        // With the key complete, the collection is asked for an item that matches it, and the
        // screen is refreshed with the result. A stored item was read already and is not loaded
        // over.
        if (ItemNovo()) {
            ColecaoItens->CarregaItem(*Item);
            RefazTela();
            AtualizaBotoes();
        }
        return;
    }
    if (EhChave(r)) {
        if (DeCpfCnpjBenef->text().isEmpty())
            TErro::ExibeMensagem(TErro::MontaMensagem(82, {}), mtInformation, mbOK, 0);
        else
            ExibeErroIdentificador(r);
    } else {
        TErro::ExibeMensagem(TErro::MontaMensagem(r, TextoCodigo()), mtError, mbOK, 0);
    }
    FocaSelecionando(DeCpfCnpjBenef);
}

void TFrBeneficiarios::Panel2Exit(QWidget* Destino) {
    if (DestinoCancela(Destino) || Saindo)
        return;
    // Moves to the identifier, the name or a grid just complete the missing fields and store
    // nothing. A move to the process panel or to a navigation button, or out of the item area,
    // goes on to ArmazenaAoSair.
    if (!NaAreaDoItem(Destino) || Destino == DeCpfCnpjBenef || Destino == DeNomeBenef || EhGrade(Destino)) {
        if (NaAreaDoItem(Destino)) {
            // Inside the item: the first field still missing takes the focus.
            if (TextoCodigo().isEmpty())
                DblcCodRet->setFocus();
            else if (DeCpfCnpjBenef->text().isEmpty())
                DeCpfCnpjBenef->setFocus();
            else if (DeNomeBenef->text().isEmpty())
                DeNomeBenef->setFocus();
            return;
        }
    }
    ArmazenaAoSair(Panel2, Destino);
}

void TFrBeneficiarios::ArmazenaAoSair(QWidget* Origem, QWidget* Destino) {
    if (DestinoCancela(Destino) || Saindo || Navegando || !Item)
        return;
    // The item area as a whole is left only when the focus goes outside it.
    if (Origem != Panel2 && Contido(Destino, Origem))
        return;
    // There is no key to store under yet, so the item is left as it is, without a message.
    if (ItemNovo() && (Item->CodigoRetencao.COD_RETENCAO.isEmpty() || Item->Beneficiario.GetNi().isEmpty()))
        return;
    // CampoItemExit has already tried to store on this same move.
    if (Destino == ArmazenadoRumoA)
        return;
    TMarcaSaida Marca(Saindo);
    const quint16 r = SalvaVeltItem();
    // Other errors do not move the focus here: leaving a panel is not blocked by them.
    if (EhVigencia(r))
        DblcCodRet->setFocus();
}

void TFrBeneficiarios::CampoItemExit(QWidget* Origem, QWidget* Destino) {
    if (Saindo || Navegando || !Item || !Destino || DestinoCancela(Destino))
        return;
    if (Origem == DeNomeBenef && EhAnexo && TipoAnexo() == AnexoJudicial)
        return;
    // Storing on leaving a field applies inside the item and towards the annex's identification;
    // other destinations are left to the panel handlers.
    if (!NaAreaDoItem(Destino) && !Contido(Destino, PnIdentificacaoFundo))
        return;
    // An incomplete beneficiary is passed over in silence; the exit of the panel runs the same
    // check with its message.
    if (Item->Beneficiario.ValidaIdentificacao() != 0 || Item->Beneficiario.Nome.GetTexto().isEmpty())
        return;
    TMarcaSaida Marca(Saindo);
    // The panel left with this same move stores nothing more: a refused code is said once.
    ArmazenadoRumoA = Destino;
    if (!EhVigencia(SalvaVeltItem()))
        return;
    // The code's validity was only told: the typing goes on in the next field.
    if (Origem == DeProcesso)
        DeVara->setFocus();
    else if (Origem == DeVara)
        DeMunicipio->setFocus();
    else
        DblcCodRet->setFocus();
}

void TFrBeneficiarios::PrimeiraGrade() {
    for (int i = 0; i < PCVeltItem->count(); ++i)
        if (PCVeltItem->isTabVisible(i) && PCVeltItem->isTabEnabled(i)) {
            PCVeltItem->setCurrentIndex(i);
            TVeltGridMeses* Grades[] = {DgrRendimentos, DgcCompensacao, DgsSubJudice};
            Grades[i]->setFocus(Qt::TabFocusReason);
            return;
        }
}

void TFrBeneficiarios::DgrRendimentosPressEnter() {
    // With a court tab shown there are more values to fill in, so Enter does not begin another
    // item.
    if (PCVeltItem->isTabVisible(1) || PCVeltItem->isTabVisible(2) || !DblcCodRet->isEnabled())
        return;
    // A refused item stays on the screen; the next one is begun only after this one is stored or
    // had no change.
    if (SalvaVeltItem() != 0)
        return;
    BbAddClick();
    DblcCodRet->setFocus();
}

void TFrBeneficiarios::FrameEnter() {
    if (!Item)
        return;
    if (EhAnexo)
        ArrumaTelaAnexo();
    if (IBQryCodigos) {
        // Another page may have changed what is stored of the item (the beneficiary's name among it).
        if (!ItemNovo() && !Item->Beneficiario.Nome.GetTexto().isEmpty() && !Item->GetModificado() &&
            !Item->Beneficiario.GetModificado())
            LocalizaVeltItem(Item->GetItemDK());
        // Loading the list again can lose its current row, so the code is shown again right after
        // it.
        ReabreCodigos();
        MostraCodigo(Item->CodigoRetencao.COD_RETENCAO);
    }
    if (SincronizarComprovante)
        SincronizaComprovante();
    DblcFundos->setEnabled(true);
    DblcCodRet->setEnabled(true);
    PCVeltItem->setEnabled(true);
}

void TFrBeneficiarios::ReabreCodigos() {
    if (!(EhAnexo && TipoAnexo() == AnexoJudicial)) {
        Item->EmProcesso() = 0;
        AbreCodigos();
        return;
    }
    // The court page lists the codes of the branch chosen for the process, or all of its own.
    Item->EmProcesso() = 1;
    Item->Justica() = 255;
    // 0 and 1 each have a single code of their own; any other value, 255 included, lists what the
    // judicial annex allows.
    if (JusticaAtual != 0 && JusticaAtual != 1) {
        AbreCodigos();
        return;
    }
    const QString Codigo =
        JusticaAtual == 0 ? CodigoJusticaFederal.toString() : CodigoJusticaTrabalho.toString();
    try {
        // The same code is given as both ends of the range, so the list is narrowed to that one
        // code.
        TColecaoCodigoRetencao::AbreCodigosPorNaturezaEFaixa(*Velt, *IBQryCodigos, Codigo, Codigo,
                                                             AnexoJudicial, Item->IndicadorAnexo);
        DblcCodRet->Carrega(*IBQryCodigos);
    } catch (const std::exception& e) {
        TColecao::FalhaBanco(TColecao::TextoAbrirConsulta, e, ErroBancoPrincipal);
    }
}

void TFrBeneficiarios::FrameExit() {
    if (Saindo)
        return;
    // On a refusal nothing more is done here: PodeSair has already told the user or placed the
    // focus.
    if (PodeSair()) {
        if (SincronizarComprovante)
            SincronizaComprovante();
        if (Velt)
            Velt->DeclaranteSCP = false;
    }
}
