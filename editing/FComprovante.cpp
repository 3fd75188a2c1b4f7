/*
 * Shows and edits the income statement of one beneficiary at a time, on tabs that differ for a
 * person (CPF) and a company (CNPJ). The constructor builds both sets of controls without data;
 * Inicializa binds the beneficiary, and CarregaComprovante picks, fills and binds the statement
 * that matches its number, after which RefazTela decides which tabs show. The edits work on
 * objects this frame owns, so Finaliza must unbind them before those objects are freed. Moving to
 * another beneficiary goes through Navega, which checks, saves, moves and reloads in that order.
 * Two flags, DeducoesVerificadas and DeducaoEditada, keep the deduction check from repeating while
 * nothing has changed.
 */
#include "FComprovante.h"

#include "Comprovante.h"
#include "Erros.h"
#include "IBColecaoBeneficiario.h"
#include "IBColecaoComprovante.h"
#include "Icones.h"
#include "Ni.h"
#include "UtilInterface.h"
#include "Velt.h"
#include "VeltCustomEdit.h"
#include "VeltGridComprovantes.h"
#include "VeltItem.h"
#include "VeltPageControl.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Help contexts for the tabs and the deduction messages. The retention-statement tab has no
// constant here: its number depends on the declarant and travels with its texts in TTextosIn4.
constexpr qint32 AjudaTributaveis = 14000;
constexpr qint32 AjudaIsentos = 14010;
constexpr qint32 AjudaExclusiva = 14020;
constexpr qint32 AjudaInformacoes = 14030;
constexpr qint32 AjudaNatureza = 14002;
constexpr qint32 AjudaComplementares = 14033;
constexpr qint32 AjudaVazio = 14048;
constexpr qint32 AjudaDeducoes = 30000;

// The texts of the retention-statement tab by the law its codes follow.
struct TTextosIn4 {
    // The texts are UTF-8 literals, so they must go through QString::fromUtf8 on their way to a
    // control.
    const char* Aba;
    const char* Rotulo;
    // Shown on the InfComplementares tab through lblObsIN4, unlike the two texts above, which
    // belong to the retention tab itself.
    const char* Observacao;
    qint32 Ajuda;
};

// clang-format off
const TTextosIn4 TextosArt30{
    "Inf. Complementares - Contribuições da Lei Nº 10.833/2003, Art. 30",
    "Informações complementares referentes aos códigos de retenção na forma do art. 30, da Lei nº 10.833, de 2003.",
    "Obs: Informações complementares referentes aos códigos constantes na Lei Nº 10.833/2003, Art. 30 devem ser informadas na ficha respectiva.",
    14039};
const TTextosIn4 TextosArt33{
    "Inf. Complementares - Contribuições da Lei Nº 10.833/2003, Art. 33",
    "Informações complementares referentes aos códigos de retenção na forma do art. 33, da Lei nº 10.833, de 2003.",
    "Obs: Informações complementares referentes aos códigos constantes na Lei Nº 10.833/2003, Art. 33 devem ser informadas na ficha respectiva.",
    14037};
const TTextosIn4 TextosArt64{
    "Inf. Complementares - Contribuições da Lei Nº 9.430/96, Art. 64",
    "Informações Complementares referentes aos códigos de retenção na forma do art. 64 da Lei nº 9.430/96",
    "Obs: Informações complementares referentes aos códigos constantes na Lei Nº 9.430/1996, Art. 64 devem ser informadas na ficha respectiva.",
    14036};
// clang-format on

const TTextosIn4& TextosDaNatureza(int Natureza) {
    // 0 is also what the callers pass when no declaration is open, so that case gets the Art. 30
    // texts. A value not named here, such as 1 or 3, falls through to Art. 64.
    if (Natureza == 0 || Natureza == 4)
        return TextosArt30;
    if (Natureza == 2)
        return TextosArt33;
    return TextosArt64;
}

// Creates a page already holding a grid layout, which Grade and NovoValor depend on. The page
// control becomes the page's parent and frees it.
QWidget* NovaAba(TVeltPageControl* Abas, const char* Nome, const QString& Titulo) {
    auto* Aba = new QWidget;
    Aba->setObjectName(QString::fromUtf8(Nome));
    Abas->addTab(Aba, Titulo);
    new QGridLayout(Aba);
    return Aba;
}

// The cast is unchecked: it holds for pages made by NovaAba, whose layout is a QGridLayout. A page
// with another layout must not be passed here.
QGridLayout* Grade(QWidget* Aba) {
    return static_cast<QGridLayout*>(Aba->layout());
}

// A field the user cannot change shows the button face, so that it does not look editable.
void PintaSomenteLeitura(QWidget* Edit) {
    // Works on a copy of the palette, so the change stays with this edit and what it passes down,
    // not the whole application.
    QPalette Cores = Edit->palette();
    Cores.setColor(QPalette::Base, Cores.color(QPalette::Button));
    Edit->setPalette(Cores);
}

// A value line of a tab: its label and its edit, money showing "0,00" when empty.
TVeltEdit* NovoValor(QWidget* Aba, const QString& Rotulo, bool SomenteLeitura = false) {
    auto* Edit = new TVeltEdit(Aba);
    Edit->TipoDeDado = TTipoDeDado::Numerico;
    Edit->AutoAvanco = true;
    Edit->setReadOnly(SomenteLeitura);
    if (SomenteLeitura)
        PintaSomenteLeitura(Edit);
    Edit->setAlignment(Qt::AlignRight);
    Edit->setMaximumWidth(150);
    auto* Texto = new QLabel(Rotulo, Aba);
    Texto->setWordWrap(true);
    Texto->setBuddy(Edit);
    // Read once, before either widget is added: adding the label raises rowCount, and a second
    // reading would put the edit one row below its label.
    const int Linha = Grade(Aba)->rowCount();
    Grade(Aba)->addWidget(Texto, Linha, 0);
    Grade(Aba)->addWidget(Edit, Linha, 1);
    return Edit;
}

// Wraps by default, which suits long notes in a resizable page; the texts of the empty tab turn it
// off again.
QLabel* NovoTexto(QWidget* Pai, const QString& Texto) {
    auto* Rotulo = new QLabel(Texto, Pai);
    Rotulo->setWordWrap(true);
    return Rotulo;
}

QPushButton* NovoBotao(QWidget* Pai, const char* Nome, const QString& Dica, TIcone Imagem) {
    auto* Botao = new QPushButton(Pai);
    Botao->setIcon(Icone(Imagem));
    Botao->setIconSize(QSize(16, 16));
    Botao->setObjectName(QString::fromUtf8(Nome));
    Botao->setToolTip(Dica);
    // In a dialog an auto-default button would answer Enter, a key the edits here use to move on.
    Botao->setAutoDefault(false);
    return Botao;
}

} // namespace

// Builds the page once for both kinds of beneficiary. Nothing is bound to data yet, and the tabs
// that do not fit the current statement are hidden later, not destroyed, so the pointers to their
// controls stay valid as long as the frame.
TFrComprovante::TFrComprovante(QWidget* Parent) : QFrame(Parent) {
    setObjectName(QStringLiteral("FrComprovante"));
    setProperty("EscopoFoco", true);
    auto* Layout = new QVBoxLayout(this);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    DefineContextoAjuda(Panel2, 50300);
    auto* Identificacao = new QGridLayout(Panel2);
    lblCPF = new QLabel(QStringLiteral("CPF"), Panel2);
    lblCNPJ = new QLabel(QStringLiteral("CNPJ"), Panel2);
    lblNomePF = new QLabel(QStringLiteral("Nome"), Panel2);
    lblNomePJ = new QLabel(QStringLiteral("Nome Empresarial"), Panel2);
    edtNiBenef = new TVeltEdit(Panel2);
    edtNomeBenef = new TVeltEdit(Panel2);
    // The identification follows the navigation buttons and cannot be typed, so these edits are
    // kept out of the tab order as well.
    for (TVeltEdit* Edit : {edtNiBenef, edtNomeBenef}) {
        Edit->setReadOnly(true);
        Edit->setFocusPolicy(Qt::NoFocus);
        PintaSomenteLeitura(Edit);
    }
    edtNiBenef->setMaximumWidth(160);
    // The two labels of each pair share a cell, CPF with CNPJ and the two names with each other.
    // RefazTela must show exactly one of each pair or they would be drawn over one another.
    Identificacao->addWidget(lblCPF, 0, 0);
    Identificacao->addWidget(lblCNPJ, 0, 0);
    Identificacao->addWidget(lblNomePF, 0, 1);
    Identificacao->addWidget(lblNomePJ, 0, 1);
    Identificacao->addWidget(edtNiBenef, 1, 0);
    Identificacao->addWidget(edtNomeBenef, 1, 1);
    BbFirst = NovoBotao(Panel2, "BbFirst", QStringLiteral("Primeiro registro"), TIcone::Primeiro);
    BbPrior = NovoBotao(Panel2, "BbPrior", QStringLiteral("Registro anterior"), TIcone::Anterior);
    BbNext = NovoBotao(Panel2, "BbNext", QStringLiteral("Próximo registro"), TIcone::Proximo);
    BbLast = NovoBotao(Panel2, "BbLast", QStringLiteral("Último registro"), TIcone::Ultimo);
    BbCancel = NovoBotao(Panel2, "BbCancel", QStringLiteral("Desfaz preenchimento"), TIcone::Desfaz);
    auto* Botoes = new QHBoxLayout;
    for (QPushButton* Botao : {BbFirst, BbPrior, BbNext, BbLast, BbCancel}) {
        Botao->setFixedWidth(32);
        Botoes->addWidget(Botao);
    }
    Identificacao->addLayout(Botoes, 1, 2);
    Layout->addWidget(Panel2);
    connect(BbFirst, &QPushButton::clicked, this, [this] { BbFirstClick(); });
    connect(BbPrior, &QPushButton::clicked, this, [this] { BbPriorClick(); });
    connect(BbNext, &QPushButton::clicked, this, [this] { BbNextClick(); });
    connect(BbLast, &QPushButton::clicked, this, [this] { BbLastClick(); });
    connect(BbCancel, &QPushButton::clicked, this, [this] { BbCancelClick(); });

    PageControl1 = new TVeltPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->EstiloBotoes();
    Layout->addWidget(PageControl1, 1);

    RendTributaveis = NovaAba(PageControl1, "RendTributaveis", QStringLiteral("Re&ndimentos Tributáveis"));
    edtTotRend =
        NovoValor(RendTributaveis, QStringLiteral("01. Total dos rendimentos (inclusive férias)"), true);
    edtPrevOficial = NovoValor(RendTributaveis, QStringLiteral("02. Contribuição Previdenciária Oficial"));
    edtPrevPrivada =
        NovoValor(RendTributaveis, QStringLiteral("03. Contribuição à Previdência Privada e ao FAPI"));
    edtPensaoAlim =
        NovoValor(RendTributaveis,
                  QStringLiteral("04. Pensão Alimentícia (informar o beneficiário em Inf. Complementares)"));
    edtImpostoRetido = NovoValor(RendTributaveis, QStringLiteral("05. Imposto de Renda Retido"), true);

    RendIsentos = NovaAba(PageControl1, "RendIsentos", QStringLiteral("Rendimentos I&sentos"));
    edt65anos = NovoValor(
        RendIsentos,
        QStringLiteral("01. Parcela isenta de aposentadoria, reserva, reforma e pensão (65 anos ou mais)"));
    edtDiarias = NovoValor(RendIsentos, QStringLiteral("02. Diárias e ajuda de custo"));
    edtPensao = NovoValor(
        RendIsentos,
        QStringLiteral("03. Pensão, aposentadoria ou reforma por moléstia grave ou acidente em serviço"));
    edtLucro = NovoValor(
        RendIsentos,
        QStringLiteral(
            "04. Lucro e dividendo a partir de 1996 pago por PJ (lucro real, presumido e arbitrado)"));
    edtMicroempresa =
        NovoValor(RendIsentos, QStringLiteral("05. Valores pagos a titular ou sócio de microempresa "
                                              "ou empresa de pequeno porte, exceto pro-labore, "
                                              "aluguéis ou serviços prestados"));
    edtPDV = NovoValor(RendIsentos, QStringLiteral("06. Indenizações por rescisão de contrato de trabalho, "
                                                   "inclusive a título de PDV, e acidente de trabalho"));
    edtIsentoOutros = NovoValor(RendIsentos, QStringLiteral("07. Outros (especif.)"));
    edtIsentoTextoOutros = new TVeltEdit(RendIsentos);
    edtIsentoTextoOutros->AutoAvanco = true;
    edtIsentoTextoOutros->setMaxLength(60);
    Grade(RendIsentos)->addWidget(edtIsentoTextoOutros, Grade(RendIsentos)->rowCount(), 0, 1, 2);

    TribExclusiva = NovaAba(PageControl1, "TribExclusiva", QStringLiteral("Tributação &Exclusiva"));
    edtDecimoTerceiro = NovoValor(TribExclusiva, QStringLiteral("01. Décimo Terceiro Salário"), true);
    edtExclusivaOutros = NovoValor(TribExclusiva, QStringLiteral("02. Outros"), true);
    lblGrdRendimentoParciais = NovoTexto(
        TribExclusiva, QStringLiteral("Informe a parcela compensável referente aos códigos abaixo:"));
    grdRendimentosParciais = new TVeltGridRendParcial(TribExclusiva);
    grdRendimentosParciais->setObjectName(QStringLiteral("grdRendimentosParciais"));
    DefineContextoAjuda(grdRendimentosParciais, 14003);
    Grade(TribExclusiva)->addWidget(lblGrdRendimentoParciais, 2, 0, 1, 2);
    Grade(TribExclusiva)->addWidget(grdRendimentosParciais, 3, 0, 1, 2);

    InformacoesPF = NovaAba(PageControl1, "InformacoesPF", QStringLiteral("Inf&ormações"));
    EdtInfComplPF = new TVeltMemo(InformacoesPF);
    EdtInfComplPF->setMaxLength(1023);
    edtNatureza = new TVeltEdit(InformacoesPF);
    edtNatureza->AutoAvanco = true;
    edtNatureza->setMaxLength(100);
    Grade(InformacoesPF)
        ->addWidget(NovoTexto(InformacoesPF, QStringLiteral("Informações Complementares:")), 0, 0);
    Grade(InformacoesPF)->addWidget(EdtInfComplPF, 1, 0);
    Grade(InformacoesPF)
        ->addWidget(NovoTexto(InformacoesPF, QStringLiteral("Natureza dos Rendimentos:")), 2, 0);
    Grade(InformacoesPF)->addWidget(edtNatureza, 3, 0);

    NaturezaPJ = NovaAba(PageControl1, "NaturezaPJ", QStringLiteral("&Natureza do Rendimento"));
    grdNatRendPJ = new TVeltGridComprPJ(NaturezaPJ);
    grdNatRendPJ->setObjectName(QStringLiteral("grdNatRendPJ"));
    Grade(NaturezaPJ)->addWidget(grdNatRendPJ, 0, 0);

    InfComplementares =
        NovaAba(PageControl1, "InfComplementares", QStringLiteral("Infor&mações Complementares"));
    edtInfComplPJ = new TVeltMemo(InfComplementares);
    edtInfComplPJ->setMaxLength(1000);
    // Left blank here; TextosIn4 fills it, since the law it cites depends on the declarant.
    lblObsIN4 = NovoTexto(InfComplementares, QString());
    Grade(InfComplementares)->addWidget(edtInfComplPJ, 0, 0);
    Grade(InfComplementares)->addWidget(lblObsIN4, 1, 0);

    // A starting caption: TextosIn4 replaces it each time RefazTela shows this tab.
    InfComplementaresIN4 =
        NovaAba(PageControl1, "InfComplementaresIN4", QStringLiteral("&Lei Nº 9.430/96, Art. 64"));
    lblInfComplementaresIN4 = NovoTexto(InfComplementaresIN4, QString());
    edtInfComplIN4 = new TVeltMemo(InfComplementaresIN4);
    edtInfComplIN4->setMaxLength(1000);
    Grade(InfComplementaresIN4)->addWidget(lblInfComplementaresIN4, 0, 0);
    Grade(InfComplementaresIN4)->addWidget(edtInfComplIN4, 1, 0);

    ComprovanteVazio = NovaAba(PageControl1, "ComprovanteVazio", QStringLiteral("Comprovante Vazio"));
    ComprovanteVazio->setToolTip(QStringLiteral(
        "Não há rendimentos para emissão do comprovante ou somente existem rendimentos financeiros."));
    lblCompVazio1 = NovoTexto(ComprovanteVazio,
                              QStringLiteral("Não há emissão de comprovante para os rendimentos informados"));
    lblCompVazio2 =
        NovoTexto(ComprovanteVazio, QStringLiteral("ou somente existem rendimentos financeiros."));
    StaticText2 = NovoTexto(
        ComprovanteVazio, QStringLiteral("Este programa não emite comprovante de rendimentos financeiros."));
    lblCompVazio3 = NovoTexto(
        ComprovanteVazio, QStringLiteral("Este beneficiário pertence a um Fundo ou Clube de Investimento"));
    lblCompVazio4 = NovoTexto(ComprovanteVazio,
                              QStringLiteral("que está indisponível em virtude da natureza do declarante."));
    // Each text gets its own row although they never all show together: RefazTela shows either the
    // first pair or the second, and StaticText2 stays with both.
    int Linha = 0;
    // Each text is one line of its own: wrapped inside an aligned cell they overlapped.
    for (QLabel* Texto : {lblCompVazio1, lblCompVazio2, lblCompVazio3, lblCompVazio4, StaticText2}) {
        Texto->setWordWrap(false);
        Texto->setAlignment(Qt::AlignHCenter);
        Grade(ComprovanteVazio)->addWidget(Texto, Linha++, 0);
    }
    // Linha is 5 here, one past the five texts in rows 0 to 4, so an empty row takes the spare
    // height and the texts stay at the top.
    Grade(ComprovanteVazio)->setRowStretch(Linha, 1);

    // Must follow the filling of these pages. rowCount is then the first unused row; stretching it
    // earlier would make later lines land below the stretching row.
    for (QWidget* Aba : {RendTributaveis, RendIsentos, TribExclusiva})
        Grade(Aba)->setRowStretch(Grade(Aba)->rowCount(), 1);

    Label12 = NovoTexto(
        this, QStringLiteral("As informações desta ficha  somente serão utilizadas para emissão dos "
                             "comprovantes de rendimentos"));
    Layout->addWidget(Label12);

    // Marks the deductions as changed, so that the next attempt to leave the tab validates them
    // again even if they had already passed.
    for (TVeltEdit* Edit : {edtPrevOficial, edtPrevPrivada, edtPensaoAlim})
        Edit->AposModificar = [this](QObject*) { DeducaoEditada = true; };
    edtPensaoAlim->OnPressEnter = [this](QObject*) {
        if (RendIsentos->isEnabled() && PageControl1->SetPaginaAtiva(RendIsentos))
            edt65anos->setFocus();
    };
    // The two values of TribExclusiva are read-only, so without its grid there is nothing to type
    // there and Enter goes straight to InformacoesPF. isHidden is asked, not isVisible, because a
    // grid on a page that is not current is not visible even when it is meant to be shown.
    edtIsentoOutros->OnPressEnter = [this](QObject*) {
        if (!grdRendimentosParciais->isHidden() && TribExclusiva->isEnabled() &&
            PageControl1->SetPaginaAtiva(TribExclusiva))
            grdRendimentosParciais->setFocus();
        else if (InformacoesPF->isEnabled() && PageControl1->SetPaginaAtiva(InformacoesPF))
            edtNatureza->setFocus();
    };
    // PodeMudar's answer goes back to the page control, so a refused deduction check also counts
    // when the user picks a tab.
    PageControl1->OnChanging = [this](int) { return PodeMudar(); };
    PageControl1->OnChange = [this](int) { AtualizaAjuda(); };
    // Last, because it touches nearly all the controls built above. With no statement loaded it
    // leaves the empty tab and the four navigation buttons disabled.
    RefazTela();
}

TFrComprovante::~TFrComprovante() {
    // Needed although the members free themselves: they are destroyed before QFrame deletes the
    // child widgets, so the edits would briefly be bound to freed objects.
    Finaliza();
}

// May be called again, for instance after Velt changes, since it first drops what was bound. It
// positions the collection on the first beneficiary but loads no statement; CarregaComprovante
// does that. Without a declaration the page stays unbound.
void TFrComprovante::Inicializa() {
    Finaliza();
    if (!Velt)
        return;
    Beneficiario = std::make_unique<TBeneficiarioVelt>(Velt);
    ColecaoBeneficiarios = Velt->GetColecaoBeneficiarios();
    if (ColecaoBeneficiarios) {
        ColecaoBeneficiarios->DefineModoSequencial(0);
        ColecaoBeneficiarios->CarregaPrimeiro(*Beneficiario);
    }
    ColecaoComprovantes = Velt->GetColecaoComprovantes();
    // Bound once: navigation reloads this same object in place, so the edits stay attached until
    // Finaliza.
    edtNiBenef->Associa(Beneficiario.get());
    edtNomeBenef->Associa(&Beneficiario->Nome);
    AtualizaBotoes();
}

// Undoes Inicializa and CarregaComprovante. It works with nothing bound, which is how Inicializa
// calls it the first time.
void TFrComprovante::Finaliza() {
    grdRendimentosParciais->AssociaComprovante(nullptr);
    grdNatRendPJ->AssociaComprovante(nullptr);
    // No edit may observe the items about to be freed.
    for (TVeltEdit* Edit : findChildren<TVeltEdit*>())
        Edit->Associa(nullptr);
    for (TVeltMemo* Memo : findChildren<TVeltMemo*>())
        Memo->Associa(nullptr);
    // Comprovante merely points at one of the two statements below, so it is cleared before them.
    // The statements were built on Beneficiario and therefore go before it.
    Comprovante = nullptr;
    ComprovantePF.reset();
    ComprovantePJ.reset();
    Beneficiario.reset();
    // The collections were obtained from the declaration and are not freed here, just forgotten.
    ColecaoBeneficiarios = nullptr;
    ColecaoComprovantes = nullptr;
}

// Called once, when the object is created. The edits keep pointers into its members, so the object
// must stay where it is until Finaliza unbinds them; later beneficiaries are loaded into the same
// one.
void TFrComprovante::AssociaValores(TComprovantePF& PF) {
    EdtInfComplPF->Associa(&PF.InfoCompl);
    edtNatureza->Associa(&PF.Natureza);
    TQuadroRendTributaveis& T = PF.QuadroTributaveis;
    edtTotRend->Associa(T.GetTotRend());
    edtPrevOficial->Associa(T.GetPrevOficial());
    edtPrevPrivada->Associa(T.GetPrevPrivada());
    edtPensaoAlim->Associa(T.GetPensaoAlim());
    edtImpostoRetido->Associa(T.GetImpostoRetido());
    TQuadroRendIsentos& I = PF.QuadroIsentos;
    edt65anos->Associa(&I.Mais65);
    edtDiarias->Associa(&I.Diarias);
    edtPensao->Associa(&I.Pensao);
    edtLucro->Associa(&I.Lucro);
    edtMicroempresa->Associa(&I.Microempresa);
    edtPDV->Associa(&I.PDV);
    edtIsentoOutros->Associa(&I.IsentoOutros);
    edtIsentoTextoOutros->Associa(&I.IsentoTextoOutros);
    edtDecimoTerceiro->Associa(&PF.QuadroExclusiva.DecimoTerceiro);
    edtExclusivaOutros->Associa(&PF.QuadroExclusiva.ExclusivaOutros);
    grdRendimentosParciais->AssociaComprovante(&PF);
}

// The company counterpart, under the same rule: PJ has to outlive these bindings.
void TFrComprovante::AssociaValores(TComprovantePJ& PJ) {
    edtInfComplPJ->Associa(&PJ.InfoCompl);
    edtInfComplIN4->Associa(&PJ.InfoComplIn4);
    grdNatRendPJ->AssociaComprovante(&PJ);
}

// Loads the statement of the current beneficiary and redraws the page. Each kind of statement is
// created the first time it is needed and reused afterwards, so going from a CPF to a CNPJ and
// back to another CPF creates two objects, not three.
void TFrComprovante::CarregaComprovante() {
    Comprovante = nullptr;
    if (Beneficiario && ColecaoComprovantes) {
        switch (Beneficiario->GetTipoNi()) {
        case NiCpf:
            if (!ComprovantePF) {
                ComprovantePF = std::make_unique<TComprovantePF>(Beneficiario.get());
                AssociaValores(*ComprovantePF);
            }
            Comprovante = ComprovantePF.get();
            break;
        case NiCnpj:
            if (!ComprovantePJ) {
                ComprovantePJ = std::make_unique<TComprovantePJ>(Beneficiario.get());
                AssociaValores(*ComprovantePJ);
            }
            Comprovante = ComprovantePJ.get();
            break;
        // A number that is neither kind leaves Comprovante null, and RefazTela then shows the
        // empty tab.
        default:
            break;
        }
    }
    if (Comprovante) {
        // The object may still hold the previous beneficiary's values, so it is emptied before the
        // reading.
        Comprovante->Limpa();
        ColecaoComprovantes->CarregaComprovante(*Comprovante);
        // Filling the object is not an edit by the user; a mark left by it would make
        // SalvaComprovante write back an untouched statement.
        Comprovante->SetModificado(false);
    }
    RefazTela();
    // Cleared after the loading and the redraw, so that changes they cause do not count as typing.
    // The first departure from RendTributaveis will validate the deductions.
    DeducoesVerificadas = false;
    DeducaoEditada = false;
}

void TFrComprovante::SalvaComprovante() {
    // Does nothing unless the statement was modified. A result of 0 is taken as not saved: the
    // mark stays, and the statement still counts as pending.
    if (Comprovante && ColecaoComprovantes && Comprovante->GetModificado() &&
        ColecaoComprovantes->SalvaComprovante(*Comprovante) != 0)
        Comprovante->SetModificado(false);
}

// Derives the whole look of the page from Comprovante. For a company with TemIn4 true and
// TemOutros false whose items belong to the declaration, NaturezaPJ and InfComplementaresIN4 show
// while InfComplementares stays hidden.
void TFrComprovante::RefazTela() {
    // Having income is not enough to show a statement: it also needs an item of the declaration
    // itself, unless GetInAdmFC or GetInAdvogado holds for the declaration.
    const bool DaDeclaracao = Comprovante && (Comprovante->TemItemDaDeclaracao() ||
                                              (Velt && (Velt->GetInAdmFC() || Velt->GetInAdvogado())));
    bool PessoaVisivel = false, NaturezaVisivel = false, In4 = false, Outros = false;
    if (Comprovante && Comprovante == ComprovantePF.get()) {
        DefineContextoAjuda(PageControl1, AjudaTributaveis);
        PessoaVisivel = ComprovantePF->TemRendimentos() && DaDeclaracao;
        grdRendimentosParciais->AtualizaLinhas();
        // Follows the grid's own state, so it has to be read after AtualizaLinhas.
        lblGrdRendimentoParciais->setVisible(!grdRendimentosParciais->isHidden());
    } else if (Comprovante && Comprovante == ComprovantePJ.get()) {
        DefineContextoAjuda(PageControl1, AjudaNatureza);
        In4 = ComprovantePJ->TemIn4();
        Outros = ComprovantePJ->TemOutros();
        NaturezaVisivel = (In4 || Outros) && DaDeclaracao;
        lblObsIN4->setVisible(NaturezaVisivel && In4);
        grdNatRendPJ->AtualizaLinhas();
    }
    // With no statement this is false, so an empty page carries the company labels.
    const bool Pessoa = Comprovante && Comprovante == ComprovantePF.get();
    lblCPF->setVisible(Pessoa);
    lblNomePF->setVisible(Pessoa);
    lblCNPJ->setVisible(!Pessoa);
    lblNomePJ->setVisible(!Pessoa);

    const bool Vazio = !PessoaVisivel && !NaturezaVisivel;
    // The empty tab first, so that the active page never lands on one about to be hidden.
    PageControl1->SetPaginaVisivel(ComprovanteVazio, true);
    PageControl1->SetPaginaAtiva(ComprovanteVazio);
    for (QWidget* Aba : {RendTributaveis, RendIsentos, TribExclusiva, InformacoesPF})
        PageControl1->SetPaginaVisivel(Aba, PessoaVisivel);
    PageControl1->SetPaginaVisivel(NaturezaPJ, NaturezaVisivel);
    PageControl1->SetPaginaVisivel(InfComplementares, NaturezaVisivel && Outros);
    PageControl1->SetPaginaVisivel(InfComplementaresIN4, NaturezaVisivel && In4);
    // The retention texts also rename InfComplementares. The other branch puts the plain caption
    // back, which a previous beneficiary may have changed.
    if (NaturezaVisivel && In4)
        TextosIn4();
    else
        PageControl1->setTabText(PageControl1->indexOf(InfComplementares),
                                 QStringLiteral("Infor&mações Complementares"));
    // At most one of the two is true, as they are set in exclusive branches above; with neither,
    // the empty tab stays active.
    if (PessoaVisivel)
        PageControl1->SetPaginaAtiva(RendTributaveis);
    else if (NaturezaVisivel)
        PageControl1->SetPaginaAtiva(NaturezaPJ);
    if (Vazio) {
        ComprovanteVazio->setEnabled(true);
        DefineContextoAjuda(PageControl1, AjudaVazio);
        // Tells apart the two reasons for an empty page: a statement exists but none of its items
        // are the declaration's own, or there is nothing to issue. A null Comprovante gives the
        // second, with the first pair of texts.
        const bool DeFundo = Comprovante && !Comprovante->TemItemDaDeclaracao() && Velt &&
                             !Velt->GetInAdmFC() && !Velt->GetInAdvogado();
        lblCompVazio1->setVisible(!DeFundo);
        lblCompVazio2->setVisible(!DeFundo);
        lblCompVazio3->setVisible(DeFundo);
        lblCompVazio4->setVisible(DeFundo);
    } else {
        // Hidden last, once a page that stays visible has become the active one.
        PageControl1->SetPaginaVisivel(ComprovanteVazio, false);
    }
    // Called outright and not left to OnChange, so the help context is right even when the active
    // page ends up where it was.
    AtualizaAjuda();
    AtualizaBotoes();
}

void TFrComprovante::TextosIn4() {
    const TTextosIn4& Textos = TextosDaNatureza(Velt ? Velt->GetNatDeclarante() : 0);
    PageControl1->setTabText(PageControl1->indexOf(InfComplementaresIN4), QString::fromUtf8(Textos.Aba));
    // Shortened when the row is narrow: the hint holds the whole caption.
    PageControl1->setTabToolTip(PageControl1->indexOf(InfComplementaresIN4), QString::fromUtf8(Textos.Aba));
    lblInfComplementaresIN4->setText(QString::fromUtf8(Textos.Rotulo));
    edtInfComplIN4->setToolTip(QString::fromUtf8(Textos.Rotulo));
    lblObsIN4->setText(QString::fromUtf8(Textos.Observacao));
    DefineContextoAjuda(edtInfComplIN4, Textos.Ajuda);
    DefineContextoAjuda(lblInfComplementaresIN4, Textos.Ajuda);
    PageControl1->setTabText(PageControl1->indexOf(InfComplementares),
                             QStringLiteral("Informações Complementares - IRPJ"));
}

void TFrComprovante::AtualizaAjuda() {
    QWidget* Aba = PageControl1->currentWidget();
    // Stands for the empty tab and for having no current page.
    qint32 Contexto = AjudaVazio;
    if (Aba == RendTributaveis)
        Contexto = AjudaTributaveis;
    else if (Aba == RendIsentos)
        Contexto = AjudaIsentos;
    else if (Aba == TribExclusiva)
        Contexto = AjudaExclusiva;
    else if (Aba == InformacoesPF)
        Contexto = AjudaInformacoes;
    else if (Aba == NaturezaPJ)
        Contexto = AjudaNatureza;
    else if (Aba == InfComplementares)
        Contexto = AjudaComplementares;
    else if (Aba == InfComplementaresIN4)
        Contexto = TextosDaNatureza(Velt ? Velt->GetNatDeclarante() : 0).Ajuda;
    DefineContextoAjuda(PageControl1, Contexto);
}

// Decides whether the user may leave the current tab or beneficiary. It may show a message and, by
// confirming the focused edit, change the statement.
bool TFrComprovante::PodeMudar() {
    // The deductions are checked on the statement, so text still being typed has to be confirmed
    // first. The ancestor test leaves out edits with focus elsewhere in the program.
    if (auto* Edit = qobject_cast<TVeltCustomEdit*>(QApplication::focusWidget());
        Edit && isAncestorOf(Edit)) {
        if (!Edit->Confirma())
            return false;
    }
    // The deduction check applies to a person's statement when leaving RendTributaveis; other
    // moves need no more than the confirmed edit.
    if (!Comprovante || Comprovante != ComprovantePF.get() ||
        PageControl1->currentWidget() != RendTributaveis)
        return true;
    if (DeducoesVerificadas && !DeducaoEditada)
        return true;
    // Codes 191 and 307 inform the user and let the move go on; 192 blocks it. Other results pass
    // without a message.
    const quint16 Resultado = ComprovantePF->ValidaDeducoes();
    switch (Resultado) {
    case 191:
        TErro::ExibeMensagem(TErro::MontaMensagem(191, {}), mtWarning, mbOK, AjudaDeducoes);
        break;
    case 192:
        TErro::ExibeMensagem(TErro::MontaMensagem(192, {}), mtError, mbOK, AjudaDeducoes);
        // Asked again at every move until the deductions are corrected or reloaded.
        return false;
    case 307:
        TErro::ExibeMensagem(TErro::MontaMensagem(307, {}), mtInformation, mbOK, AjudaDeducoes);
        break;
    default:
        break;
    }
    // After an accepted 191, for example, the user can come and go without seeing it again, until
    // one of the three deductions is edited and DeducaoEditada turns true. A 192 never gets here,
    // so its check stays due.
    DeducoesVerificadas = true;
    DeducaoEditada = false;
    return true;
}

bool TFrComprovante::PodeSair() {
    const bool Pode = PodeMudar();
    // Brings the user back to the first editable deduction, provided its tab is on screen; focus
    // on a hidden or disabled edit would do nothing useful.
    if (!Pode && edtPrevOficial->isVisible() && edtPrevOficial->isEnabled())
        edtPrevOficial->setFocus();
    // What was typed is kept even when the deductions keep the user here.
    SalvaComprovante();
    return Pode;
}

// Asks the window, not the application, so it still answers while another window is active. The
// result may be null or lie outside this frame.
QWidget* TFrComprovante::ObtemControleAtivo() const {
    return window()->focusWidget();
}

// A missing collection counts as being at both ends, which disables the four navigation buttons.
void TFrComprovante::AtualizaBotoes() {
    const bool Inicio = !ColecaoBeneficiarios || ColecaoBeneficiarios->NoInicio();
    const bool Fim = !ColecaoBeneficiarios || ColecaoBeneficiarios->NoFim();
    BbFirst->setEnabled(!Inicio);
    BbPrior->setEnabled(!Inicio);
    BbNext->setEnabled(!Fim);
    BbLast->setEnabled(!Fim);
    // Only while this page is shown: a synchronisation from another page must not take its focus.
    const auto Foca = [this](QPushButton* Botao) {
        if (isVisible() && Botao->isEnabled() && Botao->isVisible())
            Botao->setFocus();
    };
    // A button just disabled cannot keep the focus, so it passes to the one that still leads
    // somewhere: Next at the start, Prior at the end. When both ends hold, as with a single
    // beneficiary, those buttons are disabled and Foca moves nothing.
    if (Inicio)
        Foca(BbNext);
    if (Fim)
        Foca(BbPrior);
}

// The common path of the four buttons; its guards let the lambdas use the collection and the
// beneficiary without tests. Saving must precede Carrega, which overwrites the Beneficiario the
// current statement is built on, and CarregaComprovante must follow it to show the new one. A
// refused PodeMudar leaves position and data as they were.
template <class F> void TFrComprovante::Navega(F&& Carrega) {
    if (!ColecaoBeneficiarios || !Beneficiario || !PodeMudar())
        return;
    SalvaComprovante();
    Carrega();
    CarregaComprovante();
}

void TFrComprovante::BbFirstClick() {
    Navega([this] { ColecaoBeneficiarios->CarregaPrimeiro(*Beneficiario); });
}

void TFrComprovante::BbPriorClick() {
    Navega([this] { ColecaoBeneficiarios->CarregaAnterior(*Beneficiario); });
}

void TFrComprovante::BbNextClick() {
    Navega([this] { ColecaoBeneficiarios->CarregaProximo(*Beneficiario); });
}

void TFrComprovante::BbLastClick() {
    Navega([this] { ColecaoBeneficiarios->CarregaUltimo(*Beneficiario); });
}

// Moves to the beneficiary with this number but does not load its statement: until
// CarregaComprovante or FrameEnter runs, the tabs still show the previous one.
void TFrComprovante::LocalizaBeneficiario(const QString& Ni) {
    // Set even when no collection is open. The deductions shown so far are then not checked on the
    // way out unless they were edited.
    DeducoesVerificadas = true;
    if (!ColecaoBeneficiarios || !Beneficiario)
        return;
    Beneficiario->CarregaNi(Ni);
    ColecaoBeneficiarios->LocalizaBeneficiario(*Beneficiario);
    // More than cosmetic: FrameEnter reads the state of these buttons to know where to go back to.
    AtualizaBotoes();
}

// Refreshes the page on entry while keeping the user's place in the list. Without a collection it
// still runs CarregaComprovante, which then shows the empty tab.
void TFrComprovante::FrameEnter() {
    // A disabled page cannot take the focus, so reactivating it during the reload does not put the
    // cursor in its edits. The guard enables it again on leaving the function, even by an
    // exception.
    RendTributaveis->setEnabled(false);
    const auto Reabilita = qScopeGuard([this] { RendTributaveis->setEnabled(true); });
    if (ColecaoBeneficiarios && Beneficiario) {
        // Read afresh what the other pages stored.
        ColecaoBeneficiarios->DesfazAlteracoes();
        // The buttons still describe the position before the refresh: First disabled means the
        // start, both enabled means the middle, Last disabled means the end. Only the middle looks
        // up the same beneficiary. A user on the last of 5 who returns after a sixth was added at
        // the end lands on the sixth. With both disabled, the first test wins.
        if (!BbFirst->isEnabled())
            ColecaoBeneficiarios->CarregaPrimeiro(*Beneficiario);
        else if (BbLast->isEnabled())
            ColecaoBeneficiarios->LocalizaBeneficiario(*Beneficiario);
        else
            ColecaoBeneficiarios->CarregaUltimo(*Beneficiario);
    }
    CarregaComprovante();
}
