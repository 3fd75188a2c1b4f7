/*
 * Shows and edits the header of a declaration: the declarant, his nature, the options that open
 * the annex pages, the special situation and the person responsible for filling it in. Inicializa
 * opens the catalog of responsible persons, lays the screen out for company or person and year,
 * and binds the fields; Finaliza undoes this. Choices reach the declaration through the handlers
 * set up in LigaEventos, and Carregado keeps questions and messages quiet while values are being
 * loaded. Code changes buttons and lists with their signals blocked and calls a handler by hand
 * where its effects are wanted. SaiEscopo and EntraEscopo follow the focus, storing the header
 * when a group or the whole page is really left.
 */
#include "FInformacoesVelt.h"

#include "Calendario.h"
#include "Erros.h"
#include "IBColecao.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoVelt.h"
#include "Ni.h"
#include "Velt.h"
#include "db/ConjuntoFb.h"
#include "db/TransacaoFb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

constexpr qint32 ContextoPagina = 12000;
// What the declaration holds as event date when there is none: the ten characters of a date with
// blanks for the digits. LimpaEventos and GravaDataEvento both write it.
const QString TextoDataVazia = QStringLiteral("  /  /    ");
const QString CampoCpf = QStringLiteral("CPF");
const QString CampoNrPf = QStringLiteral("NR_PF");

// Tab reaches only the checked button of a pair, as the user expects of a group of options; the
// arrow keys move between them.
void AjustaTabulacao(QRadioButton* Botao) {
    const QWidget* Pai = Botao->parentWidget();
    if (!Pai)
        return;
    // Works on the direct children of one parent, as does Qt's own rule that one radio button
    // excludes another. Each Sim/Não pair therefore needs a panel or box of its own; two pairs
    // under the same parent would behave as one group.
    for (QRadioButton* R : Pai->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        R->setFocusPolicy(R->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// Checks a radio button from code: its handler does not run.
void Seleciona(QRadioButton* Botao) {
    {
        // Only this button is silenced. Qt unchecks its partner, which still emits toggled(false),
        // but the handler in LigaEventos acts only on a button that became checked. Since the
        // silenced button misses the tab adjustment of that handler, it is made below.
        const QSignalBlocker Bloqueio(Botao);
        Botao->setChecked(true);
    }
    AjustaTabulacao(Botao);
}

void SelecionaIndice(QComboBox* Combo, int Indice) {
    const QSignalBlocker Bloqueio(Combo);
    Combo->setCurrentIndex(Indice);
}

void Pinta(QWidget* W, const QColor& Cor) {
    QPalette p = W->palette();
    p.setColor(QPalette::Base, Cor);
    W->setPalette(p);
}

QString SemFormatacao(QString Texto) {
    return TNi::RetiraFormatacao(Texto);
}

// The catalog stores a CPF as its nine base digits; the two check digits are calculated again for
// display. For example 123456789 gets 09 and shows as 123.456.789-09.
QString CpfFormatado(const QString& Base9) {
    QString Texto = Base9 + TCpf::CalculaDVCpf(Base9);
    return TCpf::FormataCpf(Texto);
}

// The range from '-' to '9' in character order takes in '-', '.', '/' and the ten digits, just
// what a formatted CPF may contain. An empty text passes.
bool SoDigitosESeparadores(const QString& Texto) {
    for (const QChar C : Texto)
        if (C < u'-' || C > u'9')
            return false;
    return true;
}

// "dd/mm/yyyy" or "dd.mm.yyyy".
QDate LeDataArmazenada(const QString& Texto) {
    // Dots become slashes first, so 31.12.2005 and 31/12/2005 are read by the same parser.
    QString t = Texto;
    t.replace(u'.', u'/');
    return TVelt::LeData(t);
}

} // namespace

void TComboNatureza::showPopup() {
    if (AntesDeAbrir)
        AntesDeAbrir();
    // The handler may have sent the focus back to a refused field.
    if (hasFocus())
        QComboBox::showPopup();
}

// Lists the permitted natures that have a description, each row carrying its index in the
// permitted list. Because undescribed ones are skipped, row and index can differ: with the second
// of three undescribed, the rows carry 0 and 2. The declaration's nature is not selected here;
// MostraNaturezaDaDeclaracao does that afterwards.
void PreencheComboNatureza(QComboBox& Combo, TVelt& Velt) {
    const QSignalBlocker Bloqueio(&Combo);
    Combo.clear();
    const std::vector<TNatureza*>& Permitidas = Velt.GetNaturezas().GetPermitidas();
    // No nature yet, or one without description, counts as contained: a declaration still to be
    // classified must be able to open the list.
    bool Contem = Velt.GetNatureza() == nullptr || Velt.GetNatureza()->GetDescricao().isEmpty();
    for (int i = 0; i < int(Permitidas.size()); ++i) {
        const TNatureza* N = Permitidas[std::size_t(i)];
        if (N->GetDescricao().isEmpty())
            continue;
        Combo.addItem(N->GetDescricao(), i);
        Contem = Contem || N == Velt.GetNatureza();
    }
    // Qt selects the first row added to an empty list by itself. This removes that selection,
    // which nobody made.
    Combo.setCurrentIndex(-1);
    if (Combo.count() == 0) {
        Combo.setEnabled(false);
        PintaFundoCampo(Combo, false);
    } else if (Contem) {
        Combo.setEnabled(true);
        PintaFundoCampo(Combo, true);
    }
}

void PintaFundoCampo(QWidget& Campo, bool Editavel) {
    // The colour is taken from the Window or Button role while only Base is painted, so repeated
    // calls give the same result instead of growing lighter each time.
    Pinta(&Campo, Editavel ? Campo.palette().color(QPalette::Window).lighter(200)
                           : Campo.palette().color(QPalette::Button));
}

const TNatureza* NaturezaSelecionada(const QComboBox& Combo, const TVelt& Velt) {
    if (Combo.currentIndex() < 0)
        return nullptr;
    // The row's data, not its number, is the index into the permitted list. It is checked against
    // the list's present size, since that list may have changed after the combo was filled.
    const int i = Combo.currentData().toInt();
    const std::vector<TNatureza*>& Permitidas = Velt.GetNaturezas().GetPermitidas();
    return i >= 0 && i < int(Permitidas.size()) ? Permitidas[std::size_t(i)] : nullptr;
}

// ----------------------------------------------------------------------------- construction

TFrInformacoesVelt::TFrInformacoesVelt(QWidget* Parent) : QFrame(Parent) {
    // The frame is itself a focus scope besides its group boxes: SaiEscopo and EntraEscopo compare
    // the scope with this to tell leaving the page from leaving a group.
    setProperty("EscopoFoco", true);
    CriaControles();
    LigaEventos();
    OrdemTabulacao();
    PnInformacoes->hide();
    TRastreadorFoco& Rastreador = TRastreadorFoco::Instancia();
    connect(&Rastreador, &TRastreadorFoco::SaiEscopo, this, &TFrInformacoesVelt::SaiEscopo);
    connect(&Rastreador, &TRastreadorFoco::EntraEscopo, this, &TFrInformacoesVelt::EntraEscopo);
}

TFrInformacoesVelt::~TFrInformacoesVelt() {
    // Qt takes the focus from a child only after this destructor, when the frame is half gone: the
    // scope signals must not reach it then.
    disconnect(&TRastreadorFoco::Instancia(), nullptr, this, nullptr);
    // The query goes before the transaction it holds a pointer to.
    IBQryReponsaveis.reset();
    IBTransResponsaveis.reset();
}

// Creates the controls at fixed pixel positions, those of a child being relative to its panel or
// box. The outer boxes get their places only in ArrumaTela, because these depend on the declarant
// and the year. No declaration is needed yet.
void TFrInformacoesVelt::CriaControles() {
    setMinimumSize(768, 420);
    PnInformacoes = new QFrame(this);
    PnInformacoes->setGeometry(0, 0, 768, 420);

    // A width of 0 fits the label to its text. A given width is kept whatever the text, which the
    // wrapped question and the name labels rely on.
    auto Rotulo = [](QWidget* Pai, const QString& Texto, int x, int y, int l = 0) {
        auto* L = new QLabel(Texto, Pai);
        L->move(x, y);
        if (l > 0)
            L->resize(l, L->sizeHint().height());
        else
            L->adjustSize();
        return L;
    };
    auto Edit = [](QWidget* Pai, TTipoDeDado Tipo, int Maximo, int x, int y, int l) {
        auto* E = new TVeltEdit(Pai);
        E->TipoDeDado = Tipo;
        E->setMaxLength(Maximo);
        E->AutoAvanco = true;
        E->setGeometry(x, y, l, 21);
        E->setWhatsThis({});
        return E;
    };
    auto Radio = [](QWidget* Pai, const QString& Texto, int x, int y) {
        auto* R = new QRadioButton(Texto, Pai);
        R->setGeometry(x, y, 50, 20);
        return R;
    };
    auto Painel = [](QWidget* Pai, int x, int y, int l, int a) {
        auto* P = new QFrame(Pai);
        P->setGeometry(x, y, l, a);
        return P;
    };

    GbIdentificacao = new QGroupBox(QStringLiteral("Identificação do Declarante"), PnInformacoes);
    LbCpfCgc = Rotulo(GbIdentificacao, QStringLiteral("CNPJ"), 12, 20);
    // Eighteen characters hold a CNPJ with its separators: 14 digits, two dots, a slash and a
    // hyphen. The field only shows the number, so it is read-only and takes no focus;
    // LocalizaObjeto allows for that.
    DeCpfCnpj = Edit(GbIdentificacao, TTipoDeDado::ApenasNumeros, 18, 12, 36, 140);
    DeCpfCnpj->setReadOnly(true);
    DeCpfCnpj->setFocusPolicy(Qt::NoFocus);
    DeCpfCnpj->AutoAvanco = false;
    Pinta(DeCpfCnpj, palette().color(QPalette::Button));
    LbNomeRazaoS = Rotulo(GbIdentificacao, QStringLiteral("Nome Empresarial"), 164, 20, 200);
    DeNome = Edit(GbIdentificacao, TTipoDeDado::AlfaNumerico, 60, 164, 36, 564);
    LbTipoDeclar = Rotulo(GbIdentificacao, QStringLiteral("Natureza do Declarante"), 12, 64);
    CbTipoDeclarante = new TComboNatureza(GbIdentificacao);
    CbTipoDeclarante->setGeometry(12, 80, 716, 22);
    CbTipoDeclarante->setMaxVisibleItems(8);
    CbTipoDeclarante->setEditable(false);
    PnEhFundo = Painel(GbIdentificacao, 12, 106, 716, 44);
    LbEhFundo = Rotulo(PnEhFundo,
                       QStringLiteral("O declarante é administrador ou intermediador de Fundo ou Clube de "
                                      "Investimentos?"),
                       0, 4, 600);
    LbEhFundo->setWordWrap(true);
    RBNatSim = Radio(PnEhFundo, QStringLiteral("Sim"), 610, 2);
    RBNatNao = Radio(PnEhFundo, QStringLiteral("Não"), 662, 2);
    PnAdvogado = Painel(GbIdentificacao, 12, 150, 716, 42);
    Label2 = Rotulo(PnAdvogado,
                    QStringLiteral("O declarante é instituição financeira que na condição de depositária de "
                                   "crédito efetuou"),
                    0, 2, 600);
    Label3 = Rotulo(PnAdvogado,
                    QStringLiteral("pagamentos de rendimentos decorrentes de decisão da Justiça do "
                                   "Trabalho/Federal ?"),
                    0, 20, 600);
    RbAdvSim = Radio(PnAdvogado, QStringLiteral("Sim"), 610, 10);
    RbAdvNao = Radio(PnAdvogado, QStringLiteral("Não"), 662, 10);

    GbResponsavel =
        new QGroupBox(QStringLiteral("Responsável pelo Preenchimento da Declaração"), PnInformacoes);
    LbCpfResp = Rotulo(GbResponsavel, QStringLiteral("CPF"), 12, 20);
    DblcResponsavel = new TVeltLookupCombo(GbResponsavel);
    DblcResponsavel->setGeometry(12, 36, 140, 21);
    DblcResponsavel->setToolTip(QStringLiteral("CPF do Responsável pelo preenchimento da declaração."));
    // Rows are found by the stored nine digits but shown by the formatted CPF, a column that does
    // not exist in the table and is calculated from the key for each row.
    DblcResponsavel->CampoChave = CampoNrPf;
    DblcResponsavel->CampoExibicao = CampoCpf;
    DblcResponsavel->TamanhoMaximo = 11;
    DblcResponsavel->FiltroTecla = [](QChar C) { return C >= u'-' && C <= u'9'; };
    DblcResponsavel->Linhas().DefineCalculado(
        CampoCpf, [](const TLinhasLookup& l, int Linha) { return CpfFormatado(l.Valor(Linha, CampoNrPf)); });
    DblcResponsavel->DefineColunas({{CampoCpf, {}, 14}, {QStringLiteral("NM_RESP"), {}, 44}});
    LbNomeResp = Rotulo(GbResponsavel, QStringLiteral("Nome"), 164, 20);
    DeNomeResp = Edit(GbResponsavel, TTipoDeDado::AlfaNumerico, 60, 164, 36, 564);
    LbDDD = Rotulo(GbResponsavel, QStringLiteral("DDD"), 12, 64);
    DeDDD = Edit(GbResponsavel, TTipoDeDado::ApenasNumeros, 2, 12, 80, 50);
    LbTelefone = Rotulo(GbResponsavel, QStringLiteral("Telefone"), 70, 64);
    DeTelefone = Edit(GbResponsavel, TTipoDeDado::ApenasNumeros, 8, 70, 80, 100);
    LbRamal = Rotulo(GbResponsavel, QStringLiteral("Ramal"), 178, 64);
    DeRamal = Edit(GbResponsavel, TTipoDeDado::ApenasNumeros, 6, 178, 80, 70);
    LbFax = Rotulo(GbResponsavel, QStringLiteral("Fax"), 256, 64);
    DeFax = Edit(GbResponsavel, TTipoDeDado::ApenasNumeros, 8, 256, 80, 100);
    LbEmail = Rotulo(GbResponsavel, QStringLiteral("Correio Eletrônico"), 364, 64);
    DeEmail = Edit(GbResponsavel, TTipoDeDado::AlfaNumerico, 50, 364, 80, 364);
    DeEmail->AutoAvanco = false;

    GbRetificadora = new QGroupBox(QStringLiteral("Esta declaração é retificadora ?"), PnInformacoes);
    RbSimRetificadora = Radio(GbRetificadora, QStringLiteral("Sim"), 16, 28);
    RbNaoRetificadora = Radio(GbRetificadora, QStringLiteral("Não"), 80, 28);
    GbResponsavelCnpj = new QGroupBox(QStringLiteral("Responsável perante o CNPJ"), PnInformacoes);
    LbRespNoCnpj = Rotulo(GbResponsavelCnpj, QStringLiteral("CPF"), 12, 18);
    DeRespNoCnpj = Edit(GbResponsavelCnpj, TTipoDeDado::ApenasNumeros, 11, 40, 30, 150);
    GbSitEspecial = new QGroupBox(PnInformacoes);
    PnExtincao = Painel(GbSitEspecial, 8, 22, 116, 30);
    RbSimEncerramento = Radio(PnExtincao, QStringLiteral("Sim"), 4, 6);
    RbNaoEncerramento = Radio(PnExtincao, QStringLiteral("Não"), 58, 6);
    // Below the box's title, as low as the company's shorter box allows.
    Panel1 = Painel(GbSitEspecial, 130, 18, 130, 40);
    LbDataEvento = Rotulo(Panel1, QStringLiteral("Data do Evento"), 0, 0);
    EdDataEvento = new TVeltDateEdit(Panel1);
    EdDataEvento->setGeometry(0, 17, 120, 22);
    PnTipoEvento = Painel(GbSitEspecial, 268, 18, 220, 40);
    LbTipoEvento = Rotulo(PnTipoEvento, QStringLiteral("Tipo do Evento"), 0, 0);
    CbTipoEvento = new QComboBox(PnTipoEvento);
    CbTipoEvento->setGeometry(0, 17, 210, 22);
    CbTipoEvento->addItems({QStringLiteral(" "), QStringLiteral("Encerramento de Espólio"),
                            QStringLiteral("Saída definitiva do país")});

    // The controls answer to their names (the main window's go-to and the tests find them so).
    const std::pair<QWidget*, const char*> Nomes[] = {
        {PnInformacoes, "PnInformacoes"},
        {GbIdentificacao, "GbIdentificacao"},
        {LbCpfCgc, "LbCpfCgc"},
        {DeCpfCnpj, "DeCpfCnpj"},
        {LbNomeRazaoS, "LbNomeRazaoS"},
        {DeNome, "DeNome"},
        {LbTipoDeclar, "LbTipoDeclar"},
        {CbTipoDeclarante, "CbTipoDeclarante"},
        {PnEhFundo, "PnEhFundo"},
        {LbEhFundo, "LbEhFundo"},
        {RBNatSim, "RBNatSim"},
        {RBNatNao, "RBNatNao"},
        {PnAdvogado, "PnAdvogado"},
        {Label2, "Label2"},
        {Label3, "Label3"},
        {RbAdvSim, "RbAdvSim"},
        {RbAdvNao, "RbAdvNao"},
        {GbResponsavel, "GbResponsavel"},
        {LbCpfResp, "LbCpfResp"},
        {DblcResponsavel, "DblcResponsavel"},
        {LbNomeResp, "LbNomeResp"},
        {DeNomeResp, "DeNomeResp"},
        {LbDDD, "LbDDD"},
        {DeDDD, "DeDDD"},
        {LbTelefone, "LbTelefone"},
        {DeTelefone, "DeTelefone"},
        {LbRamal, "LbRamal"},
        {DeRamal, "DeRamal"},
        {LbFax, "LbFax"},
        {DeFax, "DeFax"},
        {LbEmail, "LbEmail"},
        {DeEmail, "DeEmail"},
        {GbRetificadora, "GbRetificadora"},
        {RbSimRetificadora, "RbSimRetificadora"},
        {RbNaoRetificadora, "RbNaoRetificadora"},
        {GbResponsavelCnpj, "GbResponsavelCnpj"},
        {LbRespNoCnpj, "LbRespNoCnpj"},
        {DeRespNoCnpj, "DeRespNoCnpj"},
        {GbSitEspecial, "GbSitEspecial"},
        {Panel1, "Panel1"},
        {LbDataEvento, "LbDataEvento"},
        {EdDataEvento, "EdDataEvento"},
        {PnExtincao, "PnExtincao"},
        {RbSimEncerramento, "RbSimEncerramento"},
        {RbNaoEncerramento, "RbNaoEncerramento"},
        {PnTipoEvento, "PnTipoEvento"},
        {LbTipoEvento, "LbTipoEvento"},
        {CbTipoEvento, "CbTipoEvento"},
    };
    for (const auto& [Controle, Nome] : Nomes)
        Controle->setObjectName(QString::fromLatin1(Nome));
    // Gives the help context to every descendant, labels and panels included, so that it has to
    // run after all controls exist.
    for (QWidget* W : PnInformacoes->findChildren<QWidget*>())
        W->setProperty("ContextoAjuda", ContextoPagina);
    setProperty("ContextoAjuda", ContextoPagina);
    // Each pair starts with one button checked. AjustaTabulacao takes Tab away from unchecked
    // buttons, so a pair with none checked could not be reached by it.
    Seleciona(RBNatNao);
    Seleciona(RbAdvNao);
    Seleciona(RbNaoRetificadora);
    Seleciona(RbNaoEncerramento);
}

void TFrInformacoesVelt::OrdemTabulacao() {
    // Company order; ArrumaTela moves the event type and the date last for a person.
    const QWidget* Ordem[] = {DeNome,
                              CbTipoDeclarante,
                              RBNatSim,
                              RBNatNao,
                              RbAdvSim,
                              RbAdvNao,
                              DeRespNoCnpj,
                              RbSimRetificadora,
                              RbNaoRetificadora,
                              EdDataEvento,
                              RbSimEncerramento,
                              RbNaoEncerramento,
                              CbTipoEvento,
                              DblcResponsavel,
                              DeNomeResp,
                              DeDDD,
                              DeTelefone,
                              DeRamal,
                              DeFax,
                              DeEmail};
    // Each call places one control after the one before it, so the chain has to be built in order
    // from the first pair on.
    for (std::size_t i = 1; i < std::size(Ordem); ++i)
        setTabOrder(const_cast<QWidget*>(Ordem[i - 1]), const_cast<QWidget*>(Ordem[i]));
}

void TFrInformacoesVelt::LigaEventos() {
    // Radio buttons: a real change by the user only (code checks them with the signals blocked).
    auto AoMarcar = [this](QRadioButton* Botao, std::function<void()> Acao) {
        // A change of option emits toggled from both buttons of the pair. Both refresh the tab
        // stops, but only the one that became checked runs its action, so one choice means one
        // action.
        connect(Botao, &QRadioButton::toggled, this, [Botao, Acao](bool Marcado) {
            AjustaTabulacao(Botao);
            if (Marcado)
                ExecutaProtegido(Acao);
        });
    };
    AoMarcar(RBNatSim, [this] { RBAdmFCClick(RBNatSim); });
    AoMarcar(RBNatNao, [this] { RBAdmFCClick(RBNatNao); });
    AoMarcar(RbAdvSim, [this] { RbAdvClick(RbAdvSim); });
    AoMarcar(RbAdvNao, [this] { RbAdvClick(RbAdvNao); });
    AoMarcar(RbSimRetificadora, [this] { RbSimRetificadoraClick(); });
    AoMarcar(RbNaoRetificadora, [this] { RbNaoRetificadoraClick(); });
    AoMarcar(RbSimEncerramento, [this] { RbSimEncerramentoClick(); });
    AoMarcar(RbNaoEncerramento, [this] { RbNaoEncerramentoClick(); });

    // Fires for the user's choices alone: PreencheComboNatureza and SelecionaIndice change the
    // list with its signals blocked.
    connect(CbTipoDeclarante, &QComboBox::currentIndexChanged, this,
            [this] { ExecutaProtegido([this] { CbTipoDeclaranteChange(); }); });
    CbTipoDeclarante->AntesDeAbrir = [this] {
        CbTipoDeclarante->repaint();
        // Lets pending events run before the name is examined, so that the effects of leaving that
        // field have taken place when the comparison below is made. TComboNatureza then opens its
        // list only if it still has the focus.
        QCoreApplication::processEvents();
        // The name was refused: it keeps the user until it is mended.
        if (DeNome->GetDado() && DeNome->text() != DeNome->TextoExibicao(false) &&
            DeNome->text() != DeNome->TextoExibicao(true))
            DeNome->setFocus(Qt::OtherFocusReason);
    };
    DeNome->OnEnter = [this](QObject*) { CbTipoDeclarante->hidePopup(); };
    DeNome->OnExit = [this](QObject*) {
        if (Declaracao && Velt)
            Declaracao->AtualizaTituloPrograma(
                Velt->GetDeclarante()->Nome.GetTexto(),
                TNi::ObtemFilial(Velt->GetDeclarante()->GetNiFormatado(), true));
    };
    connect(CbTipoEvento, &QComboBox::currentIndexChanged, this, [this](int Indice) {
        if (Velt)
            Velt->TipoEvento = qint16(Indice);
    });

    // The date is stored on every event that may have changed it. GravaDataEvento ignores a
    // disabled field, so clearing the field in code after disabling it does not write through
    // here.
    EdDataEvento->OnChange = [this](QObject*) { GravaDataEvento(); };
    EdDataEvento->OnEnter = [this](QObject*) { GravaDataEvento(); };
    EdDataEvento->OnExit = [this](QObject*) { GravaDataEvento(); };
    EdDataEvento->OnCloseUp = [this](QObject*) { GravaDataEvento(); };
    EdDataEvento->OnTeclaSolta = [this](QObject*, QKeyEvent*) { CorrigeAnoDigitado(); };
    // For a person the date is the last field of its row, so Enter goes straight to the
    // responsible person's CPF. A company has the date first and moves on to the next control.
    EdDataEvento->OnPressEnter = [this](QObject*) {
        if (Empresa())
            AvancaControle(EdDataEvento);
        else
            DblcResponsavel->setFocus(Qt::TabFocusReason);
    };

    // The responsible person's fields wait for the CPF.
    for (TVeltEdit* E : {DeNomeResp, DeDDD, DeTelefone, DeRamal, DeFax, DeEmail})
        E->OnEnter = [this](QObject*) {
            if (DblcResponsavel->text().trimmed().isEmpty())
                DblcResponsavel->setFocus(Qt::OtherFocusReason);
        };
    DeEmail->OnPressEnter = [this](QObject*) { DeNome->setFocus(Qt::TabFocusReason); };
    // The name is what the catalog's list shows: it is stored as soon as it is left.
    DeNomeResp->OnExit = [this](QObject*) {
        // The header is stored before the list is read again, so that the list shows the new name.
        // Carregado and the open query keep this from running while the page is being loaded or
        // after it was unbound.
        if (Carregado && IBQryReponsaveis && IBQryReponsaveis->EstaAberta()) {
            SalvaCabecalho();
            ReabreResponsaveis();
            AssociaResponsavel();
        }
    };
    // FiltroTecla already refuses other characters typed one by one; this catches text that
    // arrives whole, such as a paste, and drops all of it.
    DblcResponsavel->OnChange = [this](QObject*) {
        if (!SoDigitosESeparadores(DblcResponsavel->text()))
            DblcResponsavel->setText({});
    };
    DblcResponsavel->OnPressEnter = [this](QObject*) { DeNomeResp->setFocus(Qt::TabFocusReason); };
    DblcResponsavel->OnDropDown = [this](QObject*) {
        // The first nine digits are the key: 123.456.789-09 is looked up as 123456789. The open
        // query is moved to the same row as the list so that the two agree.
        const QString Procurado = SemFormatacao(DblcResponsavel->text()).left(9);
        DblcResponsavel->Localiza(CampoNrPf, Procurado);
        if (IBQryReponsaveis && IBQryReponsaveis->EstaAberta())
            IBQryReponsaveis->Localiza(CampoNrPf, Procurado);
    };
    DblcResponsavel->OnExit = [this](QObject*) { DblcResponsavelExit(); };
    DblcResponsavel->OnCloseUp = [this](QObject*, bool Escolhido) { DblcResponsavelCloseUp(Escolhido); };

    // Enter moves on and Ctrl+B back in the lists, the options, the lookup, the phone and name fields.
    for (QWidget* W : std::initializer_list<QWidget*>{
             CbTipoDeclarante, RBNatSim, RBNatNao, RbAdvSim, RbAdvNao, RbSimRetificadora, RbNaoRetificadora,
             RbSimEncerramento, RbNaoEncerramento, CbTipoEvento, DblcResponsavel, DeNome, DeNomeResp, DeDDD,
             DeTelefone, DeRamal, DeFax, DeRespNoCnpj, EdDataEvento})
        W->installEventFilter(this);
}

bool TFrInformacoesVelt::eventFilter(QObject* Objeto, QEvent* Evento) {
    // Puts the declaration's own nature back in the list when the user leaves it, in case the
    // shown row was not accepted. It must not happen while CbTipoDeclaranteChange is asking its
    // questions: the handlers still read the newly chosen row.
    if (Objeto == CbTipoDeclarante && Evento->type() == QEvent::FocusOut && !MudandoNatureza &&
        !RetornoDeJanela(*static_cast<QFocusEvent*>(Evento)))
        MostraNaturezaDaDeclaracao();
    if (Evento->type() != QEvent::KeyPress)
        return QFrame::eventFilter(Objeto, Evento);
    auto* Tecla = static_cast<QKeyEvent*>(Evento);
    auto* W = static_cast<QWidget*>(Objeto);
    if (Tecla->key() == Qt::Key_B && Tecla->modifiers() == Qt::ControlModifier) {
        // Ctrl+B is turned into the key Qt uses for going back, so it follows the tab order
        // without a list of its own. The posted event belongs to Qt's queue, which deletes it.
        QCoreApplication::postEvent(W, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier));
        return true;
    }
    if (auto* Radio = qobject_cast<QRadioButton*>(W);
        Radio && (Tecla->key() == Qt::Key_Up || Tecla->key() == Qt::Key_Down ||
                  Tecla->key() == Qt::Key_Left || Tecla->key() == Qt::Key_Right)) {
        // The arrows choose the other option of the pair, as a click would.
        for (QRadioButton* Outro :
             Radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (Outro != Radio && Outro->isEnabled()) {
                // The focus moves first because checking the button runs its handler, which may
                // refuse the choice and send the focus back. Setting it afterwards would undo
                // that.
                Outro->setFocus(Qt::OtherFocusReason);
                Outro->setChecked(true);
                break;
            }
        // Arrow keys stop here even when the partner is disabled, so they do not move the focus
        // out of the pair.
        return true;
    }
    const bool Enter = Tecla->key() == Qt::Key_Return || Tecla->key() == Qt::Key_Enter;
    // The keypad's Enter carries the keypad modifier and counts as plain Enter. With Shift, Ctrl
    // or Alt the key keeps its usual meaning.
    if (!Enter || Tecla->modifiers() & ~Qt::KeypadModifier)
        return QFrame::eventFilter(Objeto, Evento);
    // The edits, the lookup and the date field move on by themselves.
    if (qobject_cast<TVeltCustomEdit*>(W) || W == DblcResponsavel || W == EdDataEvento)
        return QFrame::eventFilter(Objeto, Evento);
    // While the list is open Enter belongs to it, since it picks a row.
    if (W == CbTipoDeclarante && CbTipoDeclarante->view()->isVisible())
        return QFrame::eventFilter(Objeto, Evento);
    // A person's row runs from the options to the event type and then to the date, the reverse of
    // the company's order.
    if (!Empresa() && (W == RbSimEncerramento || W == RbNaoEncerramento)) {
        CbTipoEvento->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (!Empresa() && W == CbTipoEvento) {
        EdDataEvento->setFocus(Qt::TabFocusReason);
        return true;
    }
    AvancaControle(W);
    return true;
}

// ----------------------------------------------------------------------------- helpers

bool TFrInformacoesVelt::Empresa() const {
    // Whatever is not a CPF counts as a company. Without a declaration the answer is false, the
    // same as for a person.
    return Velt && Velt->GetDeclarante()->GetTipoNi() != NiCpf;
}

QString TFrInformacoesVelt::Ano() const {
    return Velt ? Velt->GetAnoRetencao() : QString();
}

bool TFrInformacoesVelt::NaturezaPrivada(const TNatureza* N) {
    // Natures with these codes may use the fund and court options; under the others
    // CbTipoDeclaranteChange sets both options to Não and disables them. No nature is not private,
    // so callers that want the options open before a choice test for that separately.
    return N && (N->GetCodigo() == 0 || N->GetCodigo() == 3 || N->GetCodigo() == 4);
}

int TFrInformacoesVelt::Mensagem(int Codigo, int Tipo, TBotoesDialogo Botoes, qint32 Contexto,
                                 const QString& Parametros) {
    return TErro::ExibeMensagem(TErro::MontaMensagem(Codigo, Parametros), Tipo, Botoes, Contexto);
}

void TFrInformacoesVelt::SalvaCabecalho() {
    if (Velt && ColecaoVelt)
        ColecaoVelt->SalvaDeclaracao(*Velt);
}

void TFrInformacoesVelt::SalvaECarregaResumos() {
    SalvaCabecalho();
    if (Velt)
        Velt->CarregaResumos();
}

// ----------------------------------------------------------------------------- the lookup's query

void TFrInformacoesVelt::AbreResponsaveis() {
    if (!IBTransResponsaveis)
        IBTransResponsaveis = std::make_unique<TTransacaoFb>();
    if (!IBQryReponsaveis)
        IBQryReponsaveis = std::make_unique<TConjuntoFb>();
    // The query is closed before its transaction is committed, and the commit ends the old read,
    // so the next one starts in a fresh transaction and sees what was stored since.
    IBQryReponsaveis->Fecha();
    if (IBTransResponsaveis->EmTransacao())
        IBTransResponsaveis->Confirma();
    TBancoFb* Banco = TColecao::ObtemBancoPrincipal();
    // The transaction is moved only when the main database is another object than last time. The
    // query is taken off it first and attached again below.
    if (IBTransResponsaveis->GetBanco() != Banco) {
        IBQryReponsaveis->SetTransacao(nullptr);
        IBTransResponsaveis->SetBanco(Banco);
    }
    IBTransResponsaveis->SetParametros(ParametrosLeituraConfirmada);
    IBQryReponsaveis->SetTransacao(IBTransResponsaveis.get());
    IBQryReponsaveis->SetSql(
        QStringList{QStringLiteral("select * from RESPONSAVEIS"), QStringLiteral("order by nr_pf")});
    // With no database, or when the query cannot be opened, the lookup is emptied instead of
    // keeping the rows of an earlier reading.
    if (Banco && TColecao::AbreDataSet(IBQryReponsaveis.get()))
        DblcResponsavel->Carrega(*IBQryReponsaveis);
    else
        DblcResponsavel->Esvazia();
}

void TFrInformacoesVelt::ReabreResponsaveis() {
    AbreResponsaveis();
}

// Copies a row of the lookup into the declaration's responsible person, all but the CPF, which
// callers set first. The row must come from the list as it now stands, so this has to run before
// ReabreResponsaveis.
void TFrInformacoesVelt::PreencheResponsavel(int Linha) {
    TResponsavel& R = *Velt->GetResponsavel();
    const TLinhasLookup& l = DblcResponsavel->Linhas();
    // The stored row is taken as it stands; what it lacks shows in the verification.
    R.Nome.CarregaNome(l.Valor(Linha, QStringLiteral("NM_RESP")));
    R.Telefone.DDD.CarregaDDD(l.Valor(Linha, QStringLiteral("ED_DDD")));
    R.Telefone.Numero.CarregaNumero(l.Valor(Linha, QStringLiteral("ED_TELEFONE")));
    R.Telefone.Ramal.CarregaRamal(l.Valor(Linha, QStringLiteral("ED_RAMAL")));
    // The catalog has one area code for both numbers, so phone and fax receive the same column.
    // The screen has a single field for it, bound to the phone.
    R.Fax.DDD.CarregaDDD(l.Valor(Linha, QStringLiteral("ED_DDD")));
    R.Fax.Numero.CarregaNumero(l.Valor(Linha, QStringLiteral("ED_FAX")));
    R.Email.CarregaEmail(l.Valor(Linha, QStringLiteral("ED_EMAIL")));
}

// ----------------------------------------------------------------------------- binding

void TFrInformacoesVelt::AssociaDeclarante() {
    DeCpfCnpj->Associa(Velt->GetDeclarante());
    DeNome->Associa(&Velt->GetDeclarante()->Nome);
    DeRespNoCnpj->Associa(Velt->GetRespCnpj());
}

// Binds the fields to the responsible person again. It is called after each change of that person
// or of the list, so that the screen shows the object's present values.
void TFrInformacoesVelt::AssociaResponsavel() {
    // The lookup shows its button only over a list with rows (the combo keeps that itself).
    if (!Velt || !Velt->GetDeclarante())
        return;
    TResponsavel& R = *Velt->GetResponsavel();
    DblcResponsavel->SetTexto(R.GetNiFormatado());
    DeNomeResp->Associa(&R.Nome);
    DeDDD->Associa(&R.Telefone.DDD);
    DeTelefone->Associa(&R.Telefone.Numero);
    DeRamal->Associa(&R.Telefone.Ramal);
    DeFax->Associa(&R.Fax.Numero);
    // The e-mail is optional. The permission is given before the field is bound, so that leaving
    // it blank is accepted.
    R.Email.PermiteVazio = true;
    DeEmail->Associa(&R.Email);
}

// Lays out the boxes for company or person and for the year's form. Years are compared as text,
// which orders them rightly as long as they have four digits. The starting values are a person's;
// the nature questions appear for companies from 1999 and the court question from 2004.
void TFrInformacoesVelt::ArrumaTela() {
    PnAdvogado->hide();
    const bool EhEmpresa = Empresa();
    const QString a = Ano();
    int TopoIdent = 16;
    int AlturaIdent = 85;
    int TopoLinha = 134;
    int TopoResp = 220;
    bool Natureza = false;
    bool Advogado = false;
    if (EhEmpresa) {
        TopoLinha = 180;
        TopoResp = 256;
        if (a >= u"2004") {
            // The numbers stack without overlap: the box of 197 from 8 ends at 205, the row of 62
            // from 209 ends at 271, and the responsible person's box starts at 275 and ends at
            // 387, within the page's 420.
            TopoIdent = 8;
            AlturaIdent = 197;
            TopoLinha = 209;
            TopoResp = 275;
            Natureza = Advogado = true;
        } else if (a >= u"1999") {
            TopoIdent = 8;
            AlturaIdent = 155;
            Natureza = true;
        }
    }
    GbIdentificacao->setGeometry(8, TopoIdent, 744, AlturaIdent);
    LbTipoDeclar->setVisible(Natureza);
    CbTipoDeclarante->setVisible(Natureza);
    PnEhFundo->setVisible(Natureza);
    PnEhFundo->setEnabled(Natureza);
    PnAdvogado->setVisible(Advogado);
    GbResponsavel->setGeometry(8, TopoResp, 744, 112);
    const int AlturaLinha = EhEmpresa ? 62 : 80;
    // Qt's right() is the last pixel inside the rectangle, hence the 1: 8 plus 744 gives 752.
    const int Direita = GbResponsavel->geometry().right() + 1;
    if (EhEmpresa) {
        GbResponsavelCnpj->show();
        GbResponsavelCnpj->setGeometry(8, TopoLinha, 200, AlturaLinha);
        GbRetificadora->setGeometry(GbResponsavelCnpj->geometry().right() + 1 + 12, TopoLinha, 196,
                                    AlturaLinha);
        GbSitEspecial->setTitle(QStringLiteral("Esta declaração é de extinção ?"));
        PnTipoEvento->hide();
        RbSimEncerramento->setToolTip(
            QStringLiteral("Assinale \"Sim\" quando a empresa estiver enquadrada nos casos de extinção"));
        RbNaoEncerramento->setToolTip(
            QStringLiteral("Assinale \"Não\" quando a empresa não estiver enquadrada nos casos de extinção"));
        // Only the part of the chain that differs between company and person is rebuilt. It starts
        // and ends with the same controls in both branches, so the rest of the order holds when a
        // declaration of the other kind is opened next.
        setTabOrder(RbNaoRetificadora, EdDataEvento);
        setTabOrder(EdDataEvento, RbSimEncerramento);
        setTabOrder(RbSimEncerramento, RbNaoEncerramento);
        setTabOrder(RbNaoEncerramento, CbTipoEvento);
        setTabOrder(CbTipoEvento, DblcResponsavel);
    } else {
        GbResponsavelCnpj->hide();
        GbRetificadora->setGeometry(GbResponsavel->geometry().left(), TopoLinha, 196, AlturaLinha);
        GbSitEspecial->setTitle(QStringLiteral("Esta declaração é de situação especial ?"));
        PnTipoEvento->show();
        RbSimEncerramento->setToolTip(
            QStringLiteral("Assinale \"Sim\" quando estiver enquadrado nos casos "
                           "decorrentes de saída definitiva do país ou encerramento de "
                           "espólio"));
        RbNaoEncerramento->setToolTip(
            QStringLiteral("Assinale \"Não\" quando não estiver enquadrado nos casos "
                           "decorrentes de saída definitiva do país ou encerramento de "
                           "espólio"));
        setTabOrder(RbNaoRetificadora, RbSimEncerramento);
        setTabOrder(RbSimEncerramento, RbNaoEncerramento);
        setTabOrder(RbNaoEncerramento, CbTipoEvento);
        setTabOrder(CbTipoEvento, EdDataEvento);
        setTabOrder(EdDataEvento, DblcResponsavel);
    }
    // The last box takes what is left of the row. For a company it starts at 428, after boxes of
    // 200 and 196 with gaps of 12, and is 324 wide. For a person it starts at 216 and is 536 wide,
    // which leaves room for the event type.
    const int Esquerda = GbRetificadora->geometry().right() + 1 + 12;
    GbSitEspecial->setGeometry(Esquerda, TopoLinha, Direita - Esquerda, AlturaLinha);
    if (EhEmpresa)
        GbResponsavelCnpj->move(GbResponsavelCnpj->x(), GbSitEspecial->y());
}

// ----------------------------------------------------------------------------- life cycle

void TFrInformacoesVelt::Inicializa(IHospedeiroPaginas* Host) {
    AbreResponsaveis();
    ArrumaTela();
    PnInformacoes->show();
    Declaracao = Host;
    AssociaDeclarante();
    AssociaResponsavel();

    PreencheComboNatureza(*CbTipoDeclarante, *Velt);
    MostraNaturezaDaDeclaracao();
    const int IndiceNatureza = CbTipoDeclarante->currentIndex();

    Carregado = false;
    Seleciona(Velt->GetInAdmFC() ? RBNatSim : RBNatNao);
    Label3->setText(
        NumeroAno(Ano()) < 2005
            ? QStringLiteral("pagamentos de rendimentos decorrentes de decisão da Justiça do Trabalho ?")
            : QStringLiteral("pagamentos de rendimentos decorrentes de decisão da Justiça do "
                             "Trabalho/Federal ?"));
    Seleciona(Velt->GetInAdvogado() ? RbAdvSim : RbAdvNao);
    // The options are open to a person, to a private nature and to a company that has not chosen
    // one yet. Any other nature disables them.
    HabilitaRadiosNatureza(!Empresa() || NaturezaPrivada(Velt->GetNatureza()) ||
                           Velt->GetNatureza() == nullptr || Velt->GetNatureza()->GetDescricao().isEmpty());

    // The event date, within the declaration's year.
    const QString Guardada = Velt->GetDataEvento();
    // Old limits may belong to another declaration's year, so they are lifted before this date
    // goes in; those of the present year are set afterwards.
    EdDataEvento->LimpaLimites();
    EdDataEvento->Limpa();
    // The stored date may use dots or slashes; the year's limits are written in the same form
    // before they are parsed.
    const bool ComPontos = Guardada.size() > 2 && Guardada[2] == u'.';
    const QString a = Ano();
    const QDate Inicio = LeDataArmazenada(ComPontos ? "01.01." + a : "01/01/" + a);
    const QDate Fim = LeDataArmazenada(ComPontos ? "31.12." + a : "31/12/" + a);
    // The date 30.12.1899 is treated like an empty one and leaves the field blank. A date that can
    // be read is written back in the form FormataData gives it.
    if (!DataVazia(Guardada) && Guardada != u"30.12.1899") {
        const QDate Data = LeDataArmazenada(Guardada);
        EdDataEvento->SetData(Data);
        if (!Data.isNull())
            Velt->SetDataEvento(TVelt::FormataData(Data));
    }
    EdDataEvento->SetLimites(Inicio, Fim);

    SelecionaIndice(CbTipoDeclarante, IndiceNatureza);
    // Types 1 and 2 select their row and 0 the blank one. A value outside the list, say 5, selects
    // no row, and since signals are blocked it is not overwritten by the selection.
    SelecionaIndice(CbTipoEvento, Velt->TipoEvento > 0 && Velt->TipoEvento < CbTipoEvento->count()
                                      ? Velt->TipoEvento
                                      : (Velt->TipoEvento == 0 ? 0 : -1));
    DblcResponsavel->SetTexto(Velt->GetResponsavel()->GetNiFormatado());

    if (Empresa()) {
        LbCpfCgc->setText(QStringLiteral("CNPJ"));
        LbNomeRazaoS->setText(QStringLiteral("Nome Empresarial"));
    } else {
        LbCpfCgc->setText(QStringLiteral("CPF"));
        LbNomeRazaoS->setText(QStringLiteral("Nome"));
    }
    LbCpfCgc->adjustSize();

    Seleciona(Velt->GetInRetific() == u"R" ? RbSimRetificadora : RbNaoRetificadora);
    Velt->AtualizaLeiaute2006();

    const QString AnoSeguinte = QString::number(TVelt::GetAnoCalendarioAtual().toInt() + 1);
    // A declaration for the year after the current calendar year is always one of extinction or
    // special situation. With a current year of 2010, one of 2011 takes the other branch even if
    // its mark is 0, and RbSimEncerramentoClick sets the mark to 1.
    if (Velt->GetInEncerra() == 0 && a != AnoSeguinte) {
        RbNaoEncerramento->setEnabled(true);
        Seleciona(RbNaoEncerramento);
        Velt->SetInEncerra(0);
        EstadoEventos(false, palette().color(QPalette::Disabled, QPalette::WindowText));
        // Without a special situation no event may remain, so a type or date still stored with the
        // declaration is cleared here.
        LimpaEventos();
    } else {
        Seleciona(RbSimEncerramento);
        RbSimEncerramentoClick();
        if (a == AnoSeguinte) {
            // Não is closed for next year's declaration, so the choice cannot be undone.
            RbNaoEncerramento->setEnabled(false);
            EdDataEvento->setEnabled(true);
            Pinta(EdDataEvento, Qt::white);
        } else {
            RbNaoEncerramento->setEnabled(true);
        }
    }

    // From here on the handlers ask and warn. The host's pages follow at the end, when options and
    // declaration agree.
    Carregado = true;
    Declaracao->MostraFundos(Velt->GetInAdmFC() != 0);
    Declaracao->MostraJustica(Velt->GetInAdvogado() != 0);
}

void TFrInformacoesVelt::Finaliza() {
    // The fields are unbound so that none keeps a pointer into a declaration that may be gone
    // before the next Inicializa.
    for (TVeltEdit* E :
         {DeCpfCnpj, DeNome, DeNomeResp, DeDDD, DeTelefone, DeRamal, DeFax, DeEmail, DeRespNoCnpj})
        E->Associa(nullptr);
    PnInformacoes->hide();
    Carregado = false;
    // Scopes waiting for the focus to return belong to the closed declaration; kept, they would be
    // left later and store the header of the next one.
    Suspensos.clear();
    if (IBQryReponsaveis)
        IBQryReponsaveis->Fecha();
    if (IBTransResponsaveis && IBTransResponsaveis->EmTransacao())
        IBTransResponsaveis->Confirma();
    DblcResponsavel->Esvazia();
    Declaracao = nullptr;
}

// Takes the focus to the control that shows the given item. False means a code this page does not
// know.
bool TFrInformacoesVelt::LocalizaObjeto(quint8 Codigo) {
    QWidget* Controle = nullptr;
    switch (Codigo) {
    // clang-format off
    case Objeto::NiDeclarante:       Controle = DeCpfCnpj; break;
    case Objeto::NomeDeclarante:     Controle = DeNome; break;
    case Objeto::NaturezaDeclarante: Controle = CbTipoDeclarante; break;
    case Objeto::CpfResponsavelCnpj: Controle = DeRespNoCnpj; break;
    case Objeto::Retificadora:       Controle = RbSimRetificadora; break;
    case Objeto::SituacaoEspecial:   Controle = RbSimEncerramento; break;
    case Objeto::CpfResponsavel:     Controle = DblcResponsavel; break;
    case Objeto::NomeResponsavel:    Controle = DeNomeResp; break;
    case Objeto::DddResponsavel:     Controle = DeDDD; break;
    case Objeto::FoneResponsavel:    Controle = DeTelefone; break;
    case Objeto::RamalResponsavel:   Controle = DeRamal; break;
    case Objeto::Fax:                Controle = DeFax; break;
    case Objeto::Email:              Controle = DeEmail; break;
    case Objeto::DataEvento:         Controle = EdDataEvento; break;
    // clang-format on
    default:
        return false;
    }
    // A known item answers true even if its control cannot take the focus, as with the declarant's
    // number or a question the year's form hides: the right page is still the one on screen.
    if (Controle->isVisible() && Controle->isEnabled() && Controle->focusPolicy() != Qt::NoFocus)
        Controle->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TFrInformacoesVelt::PodeSair() {
    // False is answered only when there is no declaration or no catalog to store it in; a failed
    // store still lets the user leave.
    if (!Velt || !ColecaoVelt)
        return false;
    try {
        ColecaoVelt->SalvaDeclaracao(*Velt);
    } catch (...) {
        // Leaving the page never fails on the store: the catalog has shown what went wrong.
    }
    return true;
}

// ----------------------------------------------------------------------------- nature and options

void TFrInformacoesVelt::HabilitaRadiosNatureza(bool Habilita) {
    for (QRadioButton* R : {RBNatSim, RBNatNao, RbAdvSim, RbAdvNao})
        R->setEnabled(Habilita);
}

void TFrInformacoesVelt::MostraNaturezaDaDeclaracao() {
    if (!Velt)
        return;
    const std::vector<TNatureza*>& Permitidas = Velt->GetNaturezas().GetPermitidas();
    int Indice = -1;
    // The rows carry indexes into the permitted list and these are used directly, so the combo
    // must have been filled from the list as it now stands. A nature that is not among the rows
    // leaves nothing selected.
    for (int i = 0; i < CbTipoDeclarante->count(); ++i)
        if (Permitidas[std::size_t(CbTipoDeclarante->itemData(i).toInt())] == Velt->GetNatureza())
            Indice = i;
    SelecionaIndice(CbTipoDeclarante, Indice);
}

void TFrInformacoesVelt::AtualizaVisibilidadeComprovante(const TNatureza* N) {
    if (!Declaracao)
        return;
    // Nature 7 hides the statement page, but only when its options are disabled, which happens
    // once the nature was accepted. Otherwise the page keeps the state the host last gave it
    // through MostraComprovante, so this never shows a page that was not opened.
    const bool Visivel =
        !(N && N->GetCodigo() == 7 && !RBNatSim->isEnabled()) && Declaracao->GetComprovanteVisivel();
    Declaracao->MostraFichaComprovante(Visivel);
    Declaracao->MostraMenuSincronizar(Visivel);
}

// Applies the nature chosen in the list. A private one is accepted at once. Any other needs both
// options at Não, which may ask about existing annexes; if an answer leaves either option at Sim,
// the nature is not changed and the list goes back to the declaration's own.
void TFrInformacoesVelt::CbTipoDeclaranteChange() {
    if (!Velt)
        return;
    // The questions move the focus off the combo: it must not show the old nature meanwhile.
    const TMarcaSaida Marca(MudandoNatureza);
    const TNatureza* N = NaturezaSelecionada(*CbTipoDeclarante, *Velt);
    if (N) {
        if (N->GetCodigo() == 7 && Carregado)
            Mensagem(278, mtInformation, mbOK | mbHelp, ContextoPagina);
        if (NaturezaPrivada(N)) {
            Velt->SetNatureza(N);
            HabilitaRadiosNatureza(true);
            TColecaoAnexo* Anexos = Velt->GetColecaoAnexos();
            // Annexes can outlast a change to another nature, which keeps them without using them.
            // When a private nature comes back and such annexes are found, their option returns to
            // Sim. The button is set silently and its handler called once by hand.
            if (Anexos && Anexos->ContaAnexosTipo(0) > 0 && !RBNatSim->isChecked()) {
                Seleciona(RBNatSim);
                RBAdmFCClick(RBNatSim);
            }
            if (Anexos && Anexos->ContaAnexosTipo(1) > 0 && !RbAdvSim->isChecked()) {
                Seleciona(RbAdvSim);
                RbAdvClick(RbAdvSim);
            }
        } else {
            // Only a real change runs the option's handler (and its question).
            if (!RBNatNao->isChecked()) {
                Seleciona(RBNatNao);
                RBAdmFCClick(RBNatNao);
            }
            if (!RbAdvNao->isChecked()) {
                Seleciona(RbAdvNao);
                RbAdvClick(RbAdvNao);
            }
            // The buttons tell the outcome of the questions: MarcaOpcaoAnexo checks Sim again on a
            // refusal. Only with both at Não does the declaration take the new nature and lose the
            // options.
            if (RBNatNao->isChecked() && RbAdvNao->isChecked()) {
                Velt->SetNatureza(N);
                HabilitaRadiosNatureza(false);
            } else {
                MostraNaturezaDaDeclaracao();
                // Read again after the list was put back, so that the statement page follows the
                // nature that remains and not the refused one.
                N = NaturezaSelecionada(*CbTipoDeclarante, *Velt);
            }
        }
    }
    AtualizaVisibilidadeComprovante(N);
}

// Common to both annex options. Sim sets the mark and tells the user whether annexes exist
// already. Não clears it, but with annexes present it needs a confirmation; a refusal restores
// mark and button. While the page is loading only the mark changes.
void TFrInformacoesVelt::MarcaOpcaoAnexo(const TOpcaoAnexo& Opcao, bool Sim) {
    TColecaoAnexo* Anexos = Velt->GetColecaoAnexos();
    const auto TemAnexos = [&] { return Anexos && Anexos->ContaAnexosTipo(Opcao.Tipo) > 0; };
    if (Sim) {
        Opcao.Define(1);
        if (Carregado) {
            if (TemAnexos()) {
                Mensagem(Opcao.Existentes, mtInformation, mbOK);
                SalvaECarregaResumos();
            } else {
                Mensagem(Opcao.Dica, mtInformation, mbOK);
            }
        }
        return;
    }
    // The mark is cleared before the question, so that a confirmed save below already stores the
    // new value. A refusal has to set it back.
    Opcao.Define(0);
    if (!Carregado || !TemAnexos())
        return;
    // A private nature may hold such annexes: they go. Any other keeps them, undelivered.
    bool Aceito;
    // Looks at the nature in the list, not the declaration's: during a change of nature that is
    // the one being chosen, and it decides whether annexes are deleted or just set aside.
    if (NaturezaPrivada(NaturezaSelecionada(*CbTipoDeclarante, *Velt))) {
        Aceito = Mensagem(Opcao.Exclusao, mtConfirmation, mbYes | mbNo) == mrYes;
        if (Aceito) {
            // The annexes are removed and their query prepared anew before the header is stored
            // and the summaries are loaded, so that the totals no longer count them.
            Anexos->ExcluiAnexosTipo(Opcao.Tipo);
            Anexos->PreparaConsultaAnexos();
            SalvaECarregaResumos();
        }
    } else {
        Aceito = Mensagem(Opcao.Indisponiveis, mtConfirmation, mbYes | mbNo) == mrYes;
        if (Aceito)
            SalvaECarregaResumos();
    }
    if (!Aceito) {
        // Checked with its handler silent: no second message.
        Seleciona(Opcao.Sim);
        Opcao.Define(1);
        Opcao.Sim->setFocus(Qt::OtherFocusReason);
    }
}

void TFrInformacoesVelt::RBAdmFCClick(QRadioButton* Sender) {
    if (!Velt)
        return;
    MarcaOpcaoAnexo({0, RBNatSim, [this](quint8 v) { Velt->SetInAdmFC(v); }, 68, 67, 258, 42},
                    Sender == RBNatSim);
    // Read back from the declaration because the question may have reversed the choice. The year
    // limit is the one ArrumaTela uses to show the option, 1999; the court option has 2004.
    if (Declaracao)
        Declaracao->MostraFundos(Velt->GetInAdmFC() != 0 && NumeroAno(Ano()) >= 1999);
}

void TFrInformacoesVelt::RbAdvClick(QRadioButton* Sender) {
    if (!Velt)
        return;
    // The texts name the federal court from 2005 on.
    const bool Leiaute = Velt->GetLeiaute2006();
    const bool Federal = Leiaute || Ano() == u"2005";
    // The message numbers follow the form. For 2004 without the newer layout they are 244, 246,
    // 260 and 248; for 2005 they are 243, 245, 259 and 247; with the newer layout the first and
    // last become 293 and 297.
    MarcaOpcaoAnexo({1, RbAdvSim, [this](quint8 v) { Velt->SetInAdvogado(v); },
                     Leiaute ? 293 : (Federal ? 243 : 244), Federal ? 245 : 246, Federal ? 259 : 260,
                     Leiaute ? 297 : (Federal ? 247 : 248)},
                    Sender == RbAdvSim);
    // The button has the last word: after a refused Não it is back at Sim, and the mark is made to
    // agree with it.
    Velt->SetInAdvogado(RbAdvSim->isChecked() ? 1 : 0);
    if (Declaracao)
        Declaracao->MostraJustica(Velt->GetInAdvogado() != 0 && NumeroAno(Ano()) >= 2004);
}

void TFrInformacoesVelt::RbSimRetificadoraClick() {
    if (!Velt)
        return;
    Velt->SetInRetific(QStringLiteral("R"));
    if (Carregado) {
        // For years before 1999 the warning names the year; from 1999 on there is one text for a
        // company and another for a person.
        if (NumeroAno(Ano()) < 1999)
            Mensagem(54, mtWarning, mbOK, 0, Ano());
        else
            Mensagem(Empresa() ? 52 : 53, mtWarning, mbOK);
    }
    // The layout depends on marks changed on this page, so it is refreshed after each such change.
    // RbAdvClick reads it to choose its texts.
    Velt->AtualizaLeiaute2006();
}

void TFrInformacoesVelt::RbNaoRetificadoraClick() {
    if (!Velt)
        return;
    Velt->SetInRetific(QStringLiteral("O"));
    Velt->AtualizaLeiaute2006();
}

// ----------------------------------------------------------------------------- special situation

void TFrInformacoesVelt::EstadoEventos(bool Habilita, const QColor& Cor) {
    CbTipoEvento->setEnabled(Habilita);
    EdDataEvento->setEnabled(Habilita);
    Pinta(CbTipoEvento, Cor);
    Pinta(EdDataEvento, Cor);
}

// The list is cleared with its signals blocked, so the type is reset by hand; through the list's
// handler it would become -1 instead of 0. The date gets the blank form in the same way.
void TFrInformacoesVelt::LimpaEventos() {
    SelecionaIndice(CbTipoEvento, -1);
    EdDataEvento->Limpa();
    if (Velt) {
        Velt->TipoEvento = 0;
        Velt->SetDataEvento(TextoDataVazia);
    }
}

void TFrInformacoesVelt::RbSimEncerramentoClick() {
    if (!Velt)
        return;
    Velt->SetInEncerra(1);
    EstadoEventos(true, Qt::white);
    Velt->AtualizaLeiaute2006();
}

// Clears the event, then takes the answer only if the year allows it. For next year's declaration
// the user gets a message, Sim is checked again and its handler reopens the fields, but the event
// typed before is gone.
void TFrInformacoesVelt::RbNaoEncerramentoClick() {
    if (!Velt)
        return;
    const QString AnoSeguinte = QString::number(TVelt::GetAnoCalendarioAtual().toInt() + 1);
    EstadoEventos(false, palette().color(QPalette::Disabled, QPalette::WindowText));
    LimpaEventos();
    if (Ano() == AnoSeguinte) {
        if (Carregado)
            Mensagem(Empresa() ? 62 : 63, mtInformation, mbOK);
        Seleciona(RbSimEncerramento);
        RbSimEncerramentoClick();
        RbSimEncerramento->setFocus(Qt::OtherFocusReason);
        Velt->SetInEncerra(1);
    } else {
        Velt->SetInEncerra(0);
    }
    Velt->AtualizaLeiaute2006();
}

void TFrInformacoesVelt::GravaDataEvento() {
    // A disabled field means there is no special situation, and its content is not to be stored.
    if (Velt && EdDataEvento->isEnabled())
        Velt->SetDataEvento(EdDataEvento->EstaVazia() ? TextoDataVazia : EdDataEvento->TextoData());
}

void TFrInformacoesVelt::CorrigeAnoDigitado() {
    // A day and month typed with one digit and another year: the declaration's year is meant.
    const QString Texto = EdDataEvento->text();
    // Nine characters with a slash in fifth place mean that either day or month has one digit. In
    // a declaration of 2010, 5/03/2009 becomes 5 March 2010 and 15/3/2009 becomes 15 March 2010. A
    // full 15/03/2009 has ten characters and is left alone.
    if (!Velt || Texto.size() != 9 || Texto[4] != u'/' || Texto.mid(5, 4) == Ano())
        return;
    const QStringList Partes = Texto.left(5).split(u'/');
    // The five characters end with the second slash, so a well-formed text splits into day, month
    // and an empty third part.
    if (Partes.size() != 3 || !Partes[2].isEmpty())
        return;
    bool DiaOk = false;
    bool MesOk = false;
    int Dia = Partes[0].toInt(&DiaOk);
    const int Mes = Partes[1].toInt(&MesOk);
    if (!DiaOk || !MesOk)
        return;
    // A day of 0 is taken as the first of the month. A month of 0, or 29 February in a common
    // year, makes the date invalid and the text stays as typed.
    if (Dia == 0)
        Dia = 1;
    const QDate Data(Ano().toInt(), Mes, Dia);
    if (!Data.isValid())
        return;
    EdDataEvento->SetData(Data);
    GravaDataEvento();
}

// ----------------------------------------------------------------------------- responsible person

void TFrInformacoesVelt::DblcResponsavelExit() {
    if (!Velt || !ColecaoVelt)
        return;
    TResponsavel& R = *Velt->GetResponsavel();
    const QString Digitado = DblcResponsavel->text();
    if (Digitado != R.GetNiFormatado()) {
        // Stores what was edited for the present person before another one takes his place in the
        // declaration.
        SalvaCabecalho();
        // The CPF first: a refused one never wipes the person.
        TResponsavel Prova;
        // The trial object must accept an empty CPF exactly when the real one does, otherwise
        // clearing the field would be refused or allowed wrongly.
        Prova.PermiteVazio = R.PermiteVazio;
        try {
            Prova.SetNi(Digitado);
        } catch (const EContribuinteInvalido& Erro) {
            Erro.Exibe();
            DblcResponsavel->setFocus(Qt::OtherFocusReason);
            DblcResponsavel->selectAll();
            return;
        }
        const QString Procurado = SemFormatacao(Digitado).left(9);
        const int Linha = DblcResponsavel->Linhas().Localiza(CampoNrPf, Procurado);
        // An empty search text counts as not found, so that clearing the CPF empties the person
        // instead of copying some row.
        if (Linha >= 0 && !Procurado.isEmpty()) {
            if (IBQryReponsaveis)
                IBQryReponsaveis->Localiza(CampoNrPf, Procurado);
            R.SetNi(Digitado);
            PreencheResponsavel(Linha);
            SalvaCabecalho();
        } else {
            // Everything is wiped before the new number is set, so that no name or phone of the
            // earlier person stays with the new CPF.
            R.LimpaTudo();
            R.SetNi(Digitado);
            SalvaCabecalho();
            ReabreResponsaveis();
        }
    }
    // Shows the number in its formatted form, also when nothing changed.
    DblcResponsavel->SetTexto(R.GetNiFormatado());
    AssociaResponsavel();
}

void TFrInformacoesVelt::DblcResponsavelCloseUp(bool Escolhido) {
    if (!Escolhido || !Velt || !ColecaoVelt)
        return;
    SalvaCabecalho();
    TResponsavel& R = *Velt->GetResponsavel();
    // Row and CPF are read before the list is loaded again, which would make the row number point
    // elsewhere. The CPF column is already formatted and can be compared directly with the
    // person's.
    const int Linha = DblcResponsavel->LinhaAtual();
    const QString Cpf = DblcResponsavel->Linhas().Valor(Linha, CampoCpf);
    DblcResponsavel->SetTexto(Cpf);
    if (Cpf != R.GetNiFormatado()) {
        R.SetNi(Cpf);
        PreencheResponsavel(Linha);
        SalvaCabecalho();
        ReabreResponsaveis();
    }
    AssociaResponsavel();
}

// ----------------------------------------------------------------------------- entering and leaving

void TFrInformacoesVelt::SaiEscopo(QWidget* Escopo, QWidget* Destino) {
    // Nothing is stored while the page is loading or unbound, and scopes outside this frame are
    // none of its business.
    if (!Carregado || !Velt || (Escopo != this && !isAncestorOf(Escopo)))
        return;
    // A message or another window takes the focus for a moment: nothing is left.
    if (!Destino || Destino->window() != window()) {
        // The scope is remembered once, to be either resumed or really left when the focus returns
        // to this window. EntraEscopo settles which.
        if (std::find(Suspensos.begin(), Suspensos.end(), Escopo) == Suspensos.end())
            Suspensos.push_back(Escopo);
        return;
    }
    if (Escopo == this) {
        ExecutaProtegido([this] { FrameExit(); });
        return;
    }
    if (qobject_cast<QGroupBox*>(Escopo) && IBQryReponsaveis && IBQryReponsaveis->EstaAberta())
        ExecutaProtegido([this] {
            // Leaving a group box stores the header and reads the list again, so that the lookup
            // shows the person as stored. The fields are bound again afterwards.
            SalvaCabecalho();
            ReabreResponsaveis();
            AssociaResponsavel();
        });
}

void TFrInformacoesVelt::EntraEscopo(QWidget* Escopo) {
    const auto Suspenso = std::find(Suspensos.begin(), Suspensos.end(), Escopo);
    // The focus came back to a scope it had left only for a message or another window. As it was
    // never really left, it is not entered again either.
    if (Suspenso != Suspensos.end()) {
        Suspensos.erase(Suspenso);
        return;
    }
    // Back from a message somewhere else: the scopes left behind are left now. While the focus is
    // still in another window (a dialog over this one, moving between its own controls) they stay
    // as they are: leaving them towards that window would only suspend them again. Leaving one may
    // show a message, which changes the list: the scopes are taken from a copy.
    QWidget* Foco = QApplication::focusWidget();
    if (!Foco || Foco->window() != window())
        return;
    const std::vector<QWidget*> Deixados = Suspensos;
    for (QWidget* S : Deixados) {
        // Looked up again because leaving an earlier scope may have removed this one. A scope that
        // contains the focus was not left and stays for its own entry. For example, when a message
        // appears over the declarant's box and the focus returns to the responsible person's, the
        // first box is left here and the page is not.
        const auto I = std::find(Suspensos.begin(), Suspensos.end(), S);
        if (I == Suspensos.end() || S->isAncestorOf(Foco))
            continue;
        Suspensos.erase(I);
        SaiEscopo(S, Foco);
    }
    if (Escopo == this && Carregado)
        ExecutaProtegido([this] { FrameEnter(); });
}

void TFrInformacoesVelt::FrameEnter() {
    if (!Velt)
        return;
    const TNatureza* N = NaturezaSelecionada(*CbTipoDeclarante, *Velt);
    // Applies a private nature again on each entry, so that annexes added meanwhile bring their
    // option back to Sim. For other natures nothing is run.
    if (NaturezaPrivada(N))
        CbTipoDeclaranteChange();
}

void TFrInformacoesVelt::FrameExit() {
    // SaiEscopo has already made sure of a declaration. The layout is refreshed before the header
    // is stored.
    Velt->AtualizaLeiaute2006();
    PodeSair();
}
