/*
 * Collects identifier, calendar year and name of a new declaration and creates it in the catalog.
 * The two edits are bound to Velt's declarant when the dialog is shown, so typed values go to Velt
 * and not to copies in the dialog. Focus changes drive the early checks: eventFilter remembers the
 * widget just left, and the enter and exit handlers use it to insist on an identifier without
 * telling the user twice. BbOkClick repeats the checks, applies RegrasEmpresa and asks the
 * TColecaoVelt to include the declaration.
 */
#include "FNovaDeclaracao.h"

#include "BotoesDialogo.h"
#include "ControleVelt.h"
#include "Erros.h"
#include "IBColecaoVelt.h"
#include "InstanciaUnica.h"
#include "Ni.h"
#include "PosicaoJanelas.h"
#include "UtilInterface.h"
#include "Velt.h"
#include "VeltCustomEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFoNovaDeclaracao* FoNovaDeclaracao = nullptr;

namespace {

// Given to Velt by BbOkClick when the declarant is identified by a CPF; for a CNPJ this dialog
// sets no nature.
constexpr int NaturezaArquivoPessoa = 9;

void Exibe82() {
    TErro(82).Exibe();
}

} // namespace

TFoNovaDeclaracao::TFoNovaDeclaracao(TVelt& Velt, TColecaoVelt& ColecaoVelt, QWidget* Dono)
    : QDialog(Dono), Velt(Velt), ColecaoVelt(ColecaoVelt) {
    setObjectName(QStringLiteral("FoNovaDeclaracao"));
    setWindowTitle(QStringLiteral("Nova Declaração"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DefineContextoAjuda(this, ContextoAjuda);
    resize(440, 170);

    LbCpfCnpj = new QLabel(QStringLiteral("CPF/CNPJ:"), this);
    LbAnoRet = new QLabel(QStringLiteral("Ano-calendário:"), this);
    LbNome = new QLabel(QStringLiteral("Nome/Nome Empresarial:"), this);
    DeCpfCnpj = new TVeltEdit(this);
    DeCpfCnpj->setObjectName(QStringLiteral("DeCpfCnpj"));
    DeCpfCnpj->TipoDeDado = TTipoDeDado::ApenasNumeros;
    // Room for the longer identifier: a CNPJ has 14 digits, a CPF 11.
    DeCpfCnpj->setMaxLength(14);
    DeCpfCnpj->setFixedWidth(170);
    DeCpfCnpj->setToolTip(
        QStringLiteral("CPF do declarante Pessoa Física ou CNPJ do declarante Pessoa Jurídica"));
    CbAnoRet = new QComboBox(this);
    CbAnoRet->setObjectName(QStringLiteral("CbAnoRet"));
    CbAnoRet->addItems({QStringLiteral("2007"), QStringLiteral("2006"), QStringLiteral("2005"),
                        QStringLiteral("2004"), QStringLiteral("2003"), QStringLiteral("2002"),
                        QStringLiteral("2001")});
    CbAnoRet->setToolTip(QStringLiteral("Ano em que foram efetuadas as retenções. É possível preencher "
                                        "declarações dos anos-calendário 2001 a "
                                        "2006 e 2007 (extinção/espólio/saída definitiva do país)."));
    DeNome = new TVeltEdit(this);
    DeNome->setObjectName(QStringLiteral("DeNome"));
    DeNome->TipoDeDado = TTipoDeDado::AlfaNumerico;
    DeNome->setMaxLength(60);
    DeNome->setToolTip(
        QStringLiteral("Nome do declarante Pessoa Física ou Nome Empresarial do declarante Pessoa Jurídica"));
    LbCpfCnpj->setBuddy(DeCpfCnpj);
    LbAnoRet->setBuddy(CbAnoRet);
    LbNome->setBuddy(DeNome);

    const TBotoesOkCancelar Botoes =
        CriaBotoesDialogo(this, QStringLiteral("BbOk"), QStringLiteral("BbCancel"));
    BbOk = Botoes.Ok;
    BbCancel = Botoes.Cancelar;
    HelpBtn = Botoes.Ajuda;

    auto* Campos = new QGridLayout;
    Campos->addWidget(LbCpfCnpj, 0, 0);
    Campos->addWidget(LbAnoRet, 0, 1);
    Campos->addWidget(DeCpfCnpj, 1, 0);
    Campos->addWidget(CbAnoRet, 1, 1);
    Campos->addWidget(LbNome, 2, 0, 1, 3);
    Campos->addWidget(DeNome, 3, 0, 1, 3);
    Campos->setColumnStretch(2, 1);
    auto* Principal = new QVBoxLayout(this);
    Principal->addLayout(Campos);
    Principal->addStretch();
    Principal->addLayout(Botoes.Linha);
    // Tab follows the same path as Enter in BbOkClick: identifier, year, name, then the buttons.
    setTabOrder(DeCpfCnpj, CbAnoRet);
    setTabOrder(CbAnoRet, DeNome);
    setTabOrder(DeNome, BbOk);
    setTabOrder(BbOk, BbCancel);
    setTabOrder(BbCancel, HelpBtn);

    // Enter in either edit is the default button, as in any dialog.
    const auto Enter = [this](QObject*) {
        // Cleared so that Enter with an empty name just puts the focus on the name field; the
        // error message is kept for an OK given after the user has visited it.
        NomeVisitado = false;
        BbOkClick();
    };
    DeCpfCnpj->OnPressEnter = Enter;
    DeNome->OnPressEnter = Enter;
    DeCpfCnpj->OnExit = [this](QObject*) { DeCpfCnpjExit(); };
    DeNome->OnEnter = [this](QObject*) { DeNomeEnter(); };
    // Done after all the children exist, since findChildren sees just those already created; a
    // widget added later would not be recorded in FocoAnterior.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Connected after addItems, which makes the first year current and would otherwise fire the
    // handler during construction.
    connect(CbAnoRet, &QComboBox::currentIndexChanged, this,
            [this] { ExecutaProtegido([this] { CbAnoRetChange(); }); });
    connect(BbOk, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { BbOkClick(); }); });
    connect(BbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { AbrePaginaAjuda(ContextoAjuda); });
}

// Velt outlives the dialog, so the ties made in showEvent are undone here, while the edits still
// exist; as child widgets they are deleted later, by the base class.
TFoNovaDeclaracao::~TFoNovaDeclaracao() {
    DeCpfCnpj->Associa(nullptr);
    DeNome->Associa(nullptr);
}

// The binding waits for the show, and a show from the window system is ignored, as it would reset
// the year the user had chosen.
void TFoNovaDeclaracao::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    if (Evento->spontaneous())
        return;
    PosicionaDialogo(*this, TPosicaoDialogo::Dialogo);
    DeCpfCnpj->Associa(Velt.GetDeclarante());
    DeNome->Associa(&Velt.GetDeclarante()->Nome);
    // Moves the combo off 2007, its first entry, and so fires CbAnoRetChange.
    CbAnoRet->setCurrentText(QStringLiteral("2006"));
    DeCpfCnpj->setFocus();
}

bool TFoNovaDeclaracao::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Evento->type() == QEvent::FocusOut && Objeto->isWidgetType()) {
        // The old widget's FocusOut comes before the new one's FocusIn, so FocoAnterior already
        // names the origin when CbAnoRetEnter asks for it.
        FocoAnterior = static_cast<QWidget*>(Objeto);
    } else if (Objeto == CbAnoRet && Evento->type() == QEvent::MouseButtonPress && !CbAnoRet->hasFocus()) {
        // The press has tried to give the combo the focus already; refused (no identifier yet, and
        // the user told so), its list stays closed.
        return true;
    } else if (Evento->type() == QEvent::FocusIn && Objeto == CbAnoRet) {
        ExecutaProtegido([this] { CbAnoRetEnter(); });
    }
    return QDialog::eventFilter(Objeto, Evento);
}

bool TFoNovaDeclaracao::SaidaParaCancelarOuAjuda(const QWidget* Destino) const {
    return Destino == BbCancel || Destino == HelpBtn;
}

// True means no message was needed here, not that an identifier is present: coming from the
// identifier field, Cancel or Help gives true even when it is empty.
bool TFoNovaDeclaracao::ExigeIdentificador(const QWidget* Origem) {
    // Leaving the identifier has told the user already; Cancel and Help are ways out.
    if (Origem == DeCpfCnpj || SaidaParaCancelarOuAjuda(Origem))
        return true;
    if (!Velt.GetDeclarante()->GetNi().isEmpty())
        return true;
    Exibe82();
    DeCpfCnpj->setFocus();
    return false;
}

// The key is cleared before the search, so that no earlier one takes part, and again after it,
// because this dialog creates a declaration and must not keep the key of an existing one. The
// empty-identifier message is skipped when the focus goes to Cancel or Help, or when the dialog is
// no longer visible.
void TFoNovaDeclaracao::DeCpfCnpjExit() {
    Velt.SetVeltDK({});
    ColecaoVelt.LocalizaDeclaracao(Velt);
    Velt.SetVeltDK({});
    QWidget* Destino = DestinoFocoAtual();
    if (SaidaParaCancelarOuAjuda(Destino) || !isVisible())
        return;
    if (Velt.GetDeclarante()->GetNi().isEmpty()) {
        Exibe82();
        DeCpfCnpj->setFocus();
    }
}

// The mark makes a later OK with an empty name show the error; it is not set when the focus was
// sent back to the identifier.
void TFoNovaDeclaracao::DeNomeEnter() {
    if (ExigeIdentificador(FocoAnterior))
        NomeVisitado = true;
}

void TFoNovaDeclaracao::CbAnoRetEnter() {
    ExigeIdentificador(FocoAnterior);
}

// Passes the year to Velt as soon as it is picked. Changes made while the dialog is hidden or
// Cancel has the focus are ignored; BbOkClick sets the year again anyway.
void TFoNovaDeclaracao::CbAnoRetChange() {
    if (!isVisible() || QApplication::focusWidget() == BbCancel)
        return;
    const QString Ano = CbAnoRet->currentText();
    try {
        Velt.SetAnoRetencao(Ano);
    } catch (const TErro& Erro) {
        Erro.Exibe();
        CbAnoRet->setFocus();
        return;
    }
    // Any year but 2007 resets the InEncerra value to 0. For 2007 it is left as it is, and the
    // user gets a notice that differs for CPF and CNPJ.
    if (Ano != u"2007") {
        Velt.SetInEncerra(0);
        return;
    }
    const bool Pessoa = Velt.GetDeclarante()->GetTipoNi() == NiCpf;
    TErro::ExibeMensagem(TErro::MontaMensagem(Pessoa ? 282 : 281, {}), mtInformation, mbOK, 0);
}

// Checks that apply to a CNPJ and the years 2001 to 2007; anything else passes at once. A
// declaration already in the catalog is refused first. Then establishment 0001 with 2006 is
// refused if another establishment has a declaration, while 0002 with 2003 leads to a question.
// Establishment 0001 with 2004, or 0002 with 2006, passes without either.
bool TFoNovaDeclaracao::RegrasEmpresa() {
    const QString Ano = Velt.GetAnoRetencao();
    TContribuinte& Declarante = *Velt.GetDeclarante();
    // Calendar years are four-digit texts: compared as such.
    if (Declarante.GetTipoNi() != NiCnpj || Ano < u"2001" || Ano > u"2007")
        return true;
    if (ColecaoVelt.ExisteDeclaracao(Velt)) {
        TErro(90, Declarante.GetNiFormatado() + u';' + Ano).Exibe();
        return false;
    }
    // In a CNPJ these are the four digits after the first eight.
    const QString Filial = TNi::ObtemFilial(Declarante.GetNi(), false);
    if (Filial == u"0001" && Ano >= u"2005") {
        if (ColecaoVelt.ExisteOutroEstabelecimento(Velt)) {
            TErro(284, Ano).Exibe();
            CbAnoRet->setFocus();
            return false;
        }
    } else if (Filial != u"0001" && Ano <= u"2004") {
        // Yes is the answer that stops the creation, after a further notice; No lets it go on.
        if (TErro::ExibeMensagem(TErro::MontaMensagem(38, Filial), mtConfirmation, mbYes | mbNo, 0) ==
            mrYes) {
            TErro::ExibeMensagem(TErro::MontaMensagem(64, {}), mtInformation, mbOK, 0);
            return false;
        }
    }
    return true;
}

// Serves both the OK button and Enter in an edit. Each check that fails shows its message, puts
// the focus on the field at fault where there is one, and leaves the dialog open. Pressed from a
// field, it acts as a step forward: identifier to year, year to name, and creation once the name
// is filled.
void TFoNovaDeclaracao::BbOkClick() {
    Velt.GetResumo()->Zera();
    Velt.GetResumoTotal()->Zera();
    TContribuinte& Declarante = *Velt.GetDeclarante();
    // What is being typed goes in first, through the field's own rule.
    for (TVeltEdit* Edit : {DeCpfCnpj, DeNome})
        if (Edit->hasFocus() && !Edit->Confirma())
            return;
    // Handing the value back to its own setter runs the setter's check on what Velt holds, even if
    // the field was never edited.
    try {
        Declarante.SetNi(Declarante.GetNi());
    } catch (const TErro& Erro) {
        Erro.Exibe();
        DeCpfCnpj->setFocus();
        return;
    }
    try {
        Velt.SetAnoRetencao(CbAnoRet->currentText());
    } catch (const TErro& Erro) {
        Erro.Exibe();
        CbAnoRet->setFocus();
        return;
    }
    try {
        // An empty name is passed over here and dealt with below, after the focus steps, so that
        // Enter in the identifier can still move on.
        if (!Declarante.Nome.GetTexto().isEmpty())
            Declarante.Nome.SetTexto(Declarante.Nome.GetTexto());
    } catch (const TErro& Erro) {
        Erro.Exibe();
        DeNome->setFocus();
        return;
    }
    if (DeCpfCnpj->hasFocus() && !Declarante.GetNi().isEmpty()) {
        CbAnoRet->setFocus();
        return;
    }
    if (CbAnoRet->hasFocus()) {
        DeNome->setFocus();
        return;
    }
    if (Declarante.Nome.GetTexto().isEmpty() && !Declarante.GetNi().isEmpty()) {
        // Read before setFocus, because entering the field runs DeNomeEnter, which can set the
        // mark and would bring the error up on the first arrival.
        const bool Avisa = NomeVisitado;
        DeNome->setFocus();
        if (Avisa)
            TErro::ExibeMensagem(QStringLiteral("Nome/Nome Empresarial Inválido ou Ausente."), mtError, mbOK,
                                 0);
        return;
    }
    if (!RegrasEmpresa())
        return;
    // The declaration goes to IncluiDeclaracao with an empty key, as a new one.
    Velt.SetVeltDK({});
    if (Declarante.GetTipoNi() == NiCpf)
        Velt.SetNatDeclarante(NaturezaArquivoPessoa);
    try {
        // A false result keeps the dialog open without a message from here; accept is reached only
        // after a successful inclusion.
        if (!ColecaoVelt.IncluiDeclaracao(Velt))
            return;
    } catch (const TErro& Erro) {
        Erro.Exibe();
        return;
    }
    accept();
}

// Velt is emptied first, and the edits then write into it directly, so after Cancel it may hold
// part of what was typed: callers must go by the result. A call while the dialog already exists
// returns false and leaves Velt untouched.
bool ExecutaNovaDeclaracao(TVelt& Velt, TColecaoVelt& ColecaoVelt) {
    if (FoNovaDeclaracao)
        return false;
    Velt.Limpa();
    Velt.SetVeltDK({});
    TFoNovaDeclaracao Dialogo(Velt, ColecaoVelt, ObtemJanelaPrincipal());
    const TInstanciaUnica<TFoNovaDeclaracao> Instancia(FoNovaDeclaracao, &Dialogo);
    return Dialogo.exec() == QDialog::Accepted;
}
