// The annex identification of the beneficiaries page: which fund (or which lawyer with court
// deposits) the items shown belong to, and its list, add, delete and undo.

#include "AnexoFC.h"
#include "Calendario.h"
#include "Erros.h"
#include "FBeneficiarios.h"
#include "IBColecao.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoCodigoRetencao.h"
#include "IBColecaoVeltItem.h"
#include "Icones.h"
#include "Ni.h"
#include "VeltCustomEdit.h"
#include "VeltItem.h"
#include "VeltLookupCombo.h"
#include "db/BancoFb.h"
#include "db/ConjuntoFb.h"
#include "db/TransacaoFb.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// Help contexts that the widgets carry in their ContextoAjuda property. ArrumaTelaAnexo picks one
// by the annex kind; the controls of the process layout get the judicial one as they are built.
constexpr qint32 AjudaFundo = 50100;
constexpr qint32 AjudaJudicial = 50500;

QPushButton* BotaoAnexo(QWidget* Pai, const char* Nome, TIcone Imagem, const QString& Dica) {
    auto* B = new QPushButton(Pai);
    B->setIcon(Icone(Imagem));
    B->setIconSize(QSize(16, 16));
    B->setObjectName(QLatin1String(Nome));
    B->setToolTip(Dica);
    B->setFixedSize(28, 24);
    B->setFocusPolicy(Qt::ClickFocus); // no tab stop
    return B;
}

// Takes the text by value because RetiraFormatacao strips its argument in place; the caller's
// string stays as it was typed.
QString SemFormatacao(QString Texto) {
    return TNi::RetiraFormatacao(Texto);
}

} // namespace

// One class serves both pages, and the object name alone tells them apart: "FrBeneficiariosAdv" is
// the page of court deposits, and other names mean funds. The name must therefore be set before
// AbreAnexos or ArrumaTelaAnexo ask for the kind, and renaming the widget changes which annexes it
// lists.
quint8 TFrBeneficiarios::TipoAnexo() const {
    return objectName() == u"FrBeneficiariosAdv" ? AnexoJudicial : AnexoFundo;
}

// Builds the controls once with the texts and limits of a fund; ArrumaTelaAnexo then adapts them
// to the judicial layouts. The process type and the lawyer panels are created here too but stay
// hidden, so the other methods can use their controls without testing for null. Widgets belong to
// their Qt parents, and their handlers capture this page.
void TFrBeneficiarios::MontaPainelAnexo() {
    auto* L = new QGridLayout(PnIdentificacaoFundo);
    L->setContentsMargins(0, 0, 0, 0);
    DblcFundos = new TVeltLookupCombo(PnIdentificacaoFundo);
    DblcFundos->setObjectName(QStringLiteral("DblcFundos"));
    {
        // Wide enough for its longest value, a 17-digit process or a formatted CNPJ, beside its arrow.
        const QFontMetrics Medida(DblcFundos->font());
        // A process has 17 characters and a formatted CNPJ 18, but the punctuation is narrower
        // than digits in many fonts, so both are measured and the wider wins.
        const int Texto = std::max(Medida.horizontalAdvance(QString(17, u'0')),
                                   Medida.horizontalAdvance(QStringLiteral("00.000.000/0000-00")));
        // The height of the combo stands for the width of its arrow, with 16 pixels of margin; the
        // result never goes below 150.
        DblcFundos->setFixedWidth(std::max(150, Texto + DblcFundos->sizeHint().height() + 16));
    }
    // The 14 digits of an unformatted CNPJ. The process layout raises this to 17 and lets letters
    // in.
    DblcFundos->TamanhoMaximo = 14;
    DblcFundos->CampoChave = QStringLiteral("FONTE_DK");
    DblcFundos->CampoExibicao = QStringLiteral("CPF_CNPJ");
    DblcFundos->FiltroTecla = [](QChar C) { return C.isDigit(); };
    // NR_PF_PJ is kept without check digits, so the column shown is worked out row by row: the
    // digits are calculated, appended and the whole formatted. A 12-digit CNPJ base becomes 14
    // digits and reads as 00.000.000/0000-00.
    DblcFundos->Linhas().DefineCalculado(
        QStringLiteral("CPF_CNPJ"), [](const TLinhasLookup& Linhas, int Linha) {
            const QString Base = Linhas.Valor(Linha, QStringLiteral("NR_PF_PJ"));
            QString Ni = Base + TNiContribuinte::CalculaDVNi(Base);
            return TNiContribuinte::FormataNi(Ni);
        });
    DblcFundos->DefineColunas(
        {{QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ"), 18, false},
         {QStringLiteral("NM_NM_EMPR"), QStringLiteral("Nome/Nome Empresarial"), 60, false}});
    // The handler gets the widget that receives the focus, because leaving for the undo or delete
    // button must not validate what was typed.
    DblcFundos->OnExit = [this](QObject*) { DblcFundosExit(DestinoFocoAtual()); };
    DblcFundos->OnCloseUp = [this](QObject*, bool Escolhido) { DblcFundosCloseUp(Escolhido); };
    DblcFundos->OnDropDown = [this](QObject*) { PosicionaLista(); };
    DblcFundos->OnPressEnter = [this](QObject*) { DeNomeFundo->setFocus(); };
    lblCNPJCPF = new QLabel(QStringLiteral("CNPJ"), PnIdentificacaoFundo);
    lblCNPJCPF->setBuddy(DblcFundos);
    DeNomeFundo = new TVeltEdit(PnIdentificacaoFundo);
    DeNomeFundo->setObjectName(QStringLiteral("DeNomeFundo"));
    DeNomeFundo->setMaxLength(60);
    // Enter moves on only when there is a name and the code combo is on screen; otherwise the
    // focus stays here.
    DeNomeFundo->OnPressEnter = [this](QObject*) {
        if (!DeNomeFundo->text().isEmpty() && DblcCodRet->isVisible())
            DblcCodRet->setFocus();
    };
    lblNomeEmpresa = new QLabel(QStringLiteral("Nome Empresarial do Fundo ou Clube de Investimento"),
                                PnIdentificacaoFundo);
    lblNomeEmpresa->setBuddy(DeNomeFundo);
    BbAddFundo = BotaoAnexo(PnIdentificacaoFundo, "BbAddFundo", TIcone::Inclui,
                            QStringLiteral("Inclui novo Fundo ou Clube"));
    BbDeleteFundo = BotaoAnexo(PnIdentificacaoFundo, "BbDeleteFundo", TIcone::Exclui,
                               QStringLiteral("Exclui o Fundo ou Clube"));
    BbDesfazerFundo =
        BotaoAnexo(PnIdentificacaoFundo, "BbDesfazerFundo", TIcone::Desfaz,
                   QStringLiteral("Desfaz as últimas alterações no Campo Nome do Fundo ou Clube"));
    DefineResultadoModal(BbDesfazerFundo, mrCancel);
    connect(BbAddFundo, &QPushButton::clicked, this, &TFrBeneficiarios::BbAddFundoClick);
    connect(BbDeleteFundo, &QPushButton::clicked, this, &TFrBeneficiarios::BbDeleteFundoClick);
    connect(BbDesfazerFundo, &QPushButton::clicked, this, &TFrBeneficiarios::BbDesfazerFundoClick);
    L->addWidget(lblCNPJCPF, 0, 0);
    L->addWidget(lblNomeEmpresa, 0, 1);
    L->addWidget(DblcFundos, 1, 0);
    L->addWidget(DeNomeFundo, 1, 1);
    L->addWidget(BbAddFundo, 1, 2);
    L->addWidget(BbDeleteFundo, 1, 3);
    L->addWidget(BbDesfazerFundo, 1, 4);
    pnlTipoProcesso = new QWidget(PnIdentificacaoFundo);
    pnlTipoProcesso->setObjectName(QStringLiteral("pnlTipoProcesso"));
    pnlTipoProcesso->setProperty("EscopoFoco", true);
    auto* LP = new QHBoxLayout(pnlTipoProcesso);
    LP->setContentsMargins(0, 0, 0, 0);
    cmbTipoProcesso = new QComboBox(pnlTipoProcesso);
    cmbTipoProcesso->setObjectName(QStringLiteral("cmbTipoProcesso"));
    // The order matters: index 0 is Federal and 1 is Trabalho in SelecionaJustica, DblcFundosExit,
    // cmbTipoProcessoChange and JusticaDoPrimeiroItem.
    cmbTipoProcesso->addItems({QStringLiteral("Federal"), QStringLiteral("Trabalho")});
    cmbTipoProcesso->setCurrentIndex(-1);
    cmbTipoProcesso->setToolTip(QStringLiteral("Selecionar o Tipo do Processo"));
    cmbTipoProcesso->setProperty("ContextoAjuda", AjudaJudicial);
    auto* LbJustica = new QLabel(QStringLiteral("Justiça"), pnlTipoProcesso);
    LbJustica->setBuddy(cmbTipoProcesso);
    LP->addWidget(LbJustica);
    LP->addWidget(cmbTipoProcesso);
    // Only a choice of the user asks and re-codes: choices from code go through SelecionaJustica.
    connect(cmbTipoProcesso, &QComboBox::activated, this, &TFrBeneficiarios::cmbTipoProcessoChange);
    L->addWidget(pnlTipoProcesso, 1, 5);
    pnlTipoProcesso->hide();

    PnAdvogado = new QWidget(PnIdentificacaoFundo);
    PnAdvogado->setObjectName(QStringLiteral("PnAdvogado"));
    PnAdvogado->setProperty("EscopoFoco", true);
    auto* LA = new QGridLayout(PnAdvogado);
    LA->setContentsMargins(0, 0, 0, 0);
    DeCpfCnpjAdvogado = new TVeltEdit(PnAdvogado);
    DeCpfCnpjAdvogado->setObjectName(QStringLiteral("DeCpfCnpjAdvogado"));
    DeCpfCnpjAdvogado->TipoDeDado = TTipoDeDado::ApenasNumeros;
    DeCpfCnpjAdvogado->setMaxLength(14);
    DeCpfCnpjAdvogado->setFixedWidth(130);
    DeNomeAdvogado = new TVeltEdit(PnAdvogado);
    DeNomeAdvogado->setObjectName(QStringLiteral("DeNomeAdvogado"));
    DeNomeAdvogado->setMaxLength(60);
    for (QWidget* W : {static_cast<QWidget*>(DeCpfCnpjAdvogado), static_cast<QWidget*>(DeNomeAdvogado)})
        W->setProperty("ContextoAjuda", AjudaJudicial);
    BbDeleteAdv = BotaoAnexo(PnAdvogado, "BbDeleteAdv", TIcone::Exclui,
                             QStringLiteral("Exclui o Advogado do Processo atual."));
    BbDesfazerAdv = BotaoAnexo(PnAdvogado, "BbDesfazerAdv", TIcone::Desfaz,
                               QStringLiteral("Desfaz as últimas alterações no Campo Advogado do Processo"));
    DefineResultadoModal(BbDesfazerAdv, mrCancel);
    connect(BbDeleteAdv, &QPushButton::clicked, this, &TFrBeneficiarios::BbDeleteAdvClick);
    connect(BbDesfazerAdv, &QPushButton::clicked, this, &TFrBeneficiarios::BbDesfazerAdvClick);
    auto* LbNiAdv = new QLabel(QStringLiteral("CPF/CNPJ"), PnAdvogado);
    LbNiAdv->setBuddy(DeCpfCnpjAdvogado);
    auto* LbNomeAdv = new QLabel(QStringLiteral("Advogado/Escritório de Advocacia"), PnAdvogado);
    LbNomeAdv->setBuddy(DeNomeAdvogado);
    LA->addWidget(LbNiAdv, 0, 0);
    LA->addWidget(LbNomeAdv, 0, 1);
    LA->addWidget(DeCpfCnpjAdvogado, 1, 0);
    LA->addWidget(DeNomeAdvogado, 1, 1);
    LA->addWidget(BbDeleteAdv, 1, 2);
    LA->addWidget(BbDesfazerAdv, 1, 3);
    LA->setColumnStretch(1, 1);
    DeCpfCnpjAdvogado->OnExit = [this](QObject*) { DeCpfCnpjAdvogadoExit(DestinoFocoAtual()); };
    // The name opens for typing only when there is already an identifier or a name; a lawyer
    // starts by the identifier.
    DeCpfCnpjAdvogado->OnEnter = [this](QObject*) {
        DeNomeAdvogado->setEnabled(!DeCpfCnpjAdvogado->text().isEmpty() || !DeNomeAdvogado->text().isEmpty());
    };
    // Emptied, the lawyer is removed: an empty identifier is no lawyer to check.
    connect(DeCpfCnpjAdvogado, &QLineEdit::textEdited, this, [this](const QString& Texto) {
        // textEdited comes from the user's typing and not from setText, so showing an annex that
        // has no lawyer does not run the removal.
        if (!Texto.isEmpty())
            return;
        BbDeleteAdvClick();
        DeCpfCnpjAdvogado->setModified(false);
    });
    DeNomeAdvogado->OnEnter = [this](QObject*) { BotoesAdvogado(); };
    DeNomeAdvogado->OnExit = [this](QObject*) { DeNomeAdvogadoExit(DestinoFocoAtual()); };
    L->addWidget(PnAdvogado, 2, 0, 1, 6);
    PnAdvogado->hide();
    PnAdvogado->setEnabled(false);
    L->setColumnStretch(1, 1);
}

// Adapts the panel to one of three layouts: fund, process (judicial, 2006 layout) or lawyer
// (judicial, earlier layouts). It sets ModoProcesso, on which the padding, validation and messages
// of the other methods depend, so it has to run before AbreAnexos loads and shows an annex.
void TFrBeneficiarios::ArrumaTelaAnexo() {
    const bool Judicial = TipoAnexo() == AnexoJudicial;
    const qint32 Ajuda = Judicial ? AjudaJudicial : AjudaFundo;
    for (QWidget* W : {static_cast<QWidget*>(DblcFundos), static_cast<QWidget*>(DeNomeFundo)})
        W->setProperty("ContextoAjuda", Ajuda);
    ModoProcesso = false;
    // A fund keeps the labels and hints given by MontaPainelAnexo.
    if (!Judicial)
        return;
    // Here the annex is the process itself and the lawyer is a part of it, with a panel of its
    // own. The name of the annex has no use on screen, so its edit is hidden and disabled.
    if (Velt && Velt->GetLeiaute2006()) {
        ModoProcesso = true;
        lblCNPJCPF->setText(QStringLiteral("Processo"));
        lblNomeEmpresa->hide();
        DeNomeFundo->hide();
        DeNomeFundo->setEnabled(false);
        BbDeleteFundo->setToolTip(QStringLiteral("Exclui Processo"));
        BbAddFundo->setToolTip(QStringLiteral("Incluir Novo Processo"));
        BbDesfazerFundo->setToolTip(QStringLiteral("Desfaz as últimas alterações no campo Processo"));
        pnlTipoProcesso->show();
        PnAdvogado->show();
        PnAdvogado->setEnabled(true);
        PnIdentificacaoProcesso->hide();
        PnIdentificacaoProcesso->setEnabled(false);
        DblcFundos->TamanhoMaximo = 17;
        // Process numbers may hold letters, but only ASCII ones: isLetter alone would also accept
        // accented characters.
        DblcFundos->FiltroTecla = [](QChar C) { return C.isDigit() || (C.unicode() < 128 && C.isLetter()); };
        DblcFundos->DefineColunas({{QStringLiteral("NR_PF_PJ"), QString(), 17, false}});
        return;
    }
    lblCNPJCPF->setText(QStringLiteral("CPF/CNPJ"));
    lblNomeEmpresa->setText(QStringLiteral("Advogado/Esc. Advocacia"));
    BbDeleteFundo->setToolTip(QStringLiteral("Exclui Advogado/Esc. de Advocacia"));
    BbAddFundo->setToolTip(QStringLiteral("Incluir Novo Advogado/Esc. de Advocacia"));
    BbDesfazerFundo->setToolTip(
        QStringLiteral("Desfaz as últimas alterações no campo nome do Advogado/Esc. de Advocacia"));
    // The process, court and town fields appear for retention years from 2005 on; without a
    // declaration they stay hidden and disabled.
    const bool ComProcesso = Velt && NumeroAno(Velt->GetAnoRetencao()) >= 2005;
    PnIdentificacaoProcesso->setVisible(ComProcesso);
    PnIdentificacaoProcesso->setEnabled(ComProcesso);
    for (QWidget* W : {static_cast<QWidget*>(DeProcesso), static_cast<QWidget*>(DeVara),
                       static_cast<QWidget*>(DeMunicipio)})
        W->setProperty("ContextoAjuda", AjudaJudicial);
}

// Two annexes are kept: AnexoAtual is what the identification edits, and AnexoItens is the copy
// whose items are on screen. Typing in the identification thus leaves the items alone until
// TrocaAnexo copies one over the other. Velt must be set before the call.
void TFrBeneficiarios::AbreAnexos() {
    const quint8 Tipo = TipoAnexo();
    AnexoAtual = TAnexoFC::CreateTipo(Velt, Tipo);
    AnexoItens = TAnexoFC::CreateTipo(Velt, Tipo);
    AnexoAtual->SetErros(Velt->GetErros());
    AnexoItens->SetErros(Velt->GetErros());
    AnexoAtual->LimpaAnexo();
    AnexoAtual->CopiaPara(*AnexoItens);
    Velt->TipoAnexoColecao = Tipo;
    // The collection keeps listing every annex: the checks of a root look at the other kind too.
    ColecaoAnexos = Velt->GetColecaoAnexos();
    AbreListaAnexos();
    // AbreListaAnexos leaves no query behind when the list could not be opened; nothing is bound
    // or shown then.
    if (!IBQryFundos)
        return;
    if (!DblcFundos->Linhas().EstaVazia()) {
        // The page opens on the first annex of the list. Its key alone goes into AnexoAtual, and
        // CarregaAnexo fills in the rest.
        DblcFundos->SetLinhaAtual(0);
        DblcFundos->SetTexto(DblcFundos->ValorAtual(QStringLiteral("CPF_CNPJ")));
        AnexoAtual->SetFonteDK(DblcFundos->ValorAtual(QStringLiteral("FONTE_DK")).trimmed());
        if (ColecaoAnexos)
            ColecaoAnexos->CarregaAnexo(*AnexoAtual);
    } else {
        DblcFundos->SetTexto({});
    }
    // The edits are bound to fields inside AnexoAtual. That is why the methods below empty and
    // refill this same object with LimpaAnexo and CarregaAnexo and do not put a new one in its
    // place while the page is open.
    DeNomeFundo->Associa(&AnexoAtual->GetDeclarante()->Nome);
    DeCpfCnpjAdvogado->Associa(&AnexoAtual->Advogado);
    DeNomeAdvogado->Associa(&AnexoAtual->Advogado.Nome);
    if (ModoProcesso) {
        AnexoAtual->GetDeclarante()->SetTipoNi(NiProcesso);
        // Justice 1 is the labour court and 0 the federal one; another value gives an empty code,
        // which SelecionaJustica takes as no choice.
        SelecionaJustica(AnexoAtual->Justica() == 1   ? QString(CodigoJusticaTrabalho.toString())
                         : AnexoAtual->Justica() == 0 ? QString(CodigoJusticaFederal.toString())
                                                      : QString());
    }
    TrocaAnexo();
    AtualizaBotoesAnexo();
}

// Fills the combo with the annexes of this page's kind. The query is built on the first call and
// reused later with its parameter set again; on failure it is discarded, which both tells
// AbreAnexos of the failure and makes the next call build it anew.
void TFrBeneficiarios::AbreListaAnexos() {
    TBancoFb* Banco = TColecao::ObtemBancoDeclaracao();
    if (!Banco)
        return;
    try {
        if (!IBQryFundos) {
            IBTransFundos = NovaTransacaoLista(Banco);
            // The row with key 1 is left out of the annexes, here by the condition on FONTE_DK.
            IBQryFundos = std::make_unique<TConjuntoFb>(
                IBTransFundos.get(),
                QStringList{QStringLiteral("select * from FONTES"), QStringLiteral("where  FONTE_DK > 1"),
                            QStringLiteral("and IN_TIPO = :IN_TIPO"), QStringLiteral("order by NR_PF_PJ")}
                    .join(u'\n'));
        }
        IBQryFundos->Fecha();
        // Ends the transaction of the previous listing, so that the list is not read again inside
        // it after an annex was stored or deleted.
        if (IBTransFundos->EmTransacao())
            IBTransFundos->Confirma();
        IBQryFundos->ParametroPorNome(QStringLiteral("IN_TIPO")).SetInteiro(TipoAnexo());
    } catch (const std::exception& e) {
        TColecao::FalhaBanco(TColecao::TextoAbrirConsulta, e, ErroBancoDeclaracao);
        IBQryFundos.reset();
        return;
    }
    if (!TColecao::AbreDataSet(IBQryFundos.get())) {
        IBQryFundos.reset();
        return;
    }
    DblcFundos->Carrega(*IBQryFundos);
    // With rows to choose from, the combo only picks from the list; with none, or while an annex
    // is being added, it must accept a new identifier. AtualizaBotoesAnexo applies the same rule.
    DblcFundos->SetEstilo(DblcFundos->Linhas().EstaVazia() || IncluindoAnexo
                              ? TVeltLookupCombo::TEstilo::Livre
                              : TVeltLookupCombo::TEstilo::Lista);
}

// Moves the list to the row nearest to the typed text without changing that text. Check digits are
// not part of NR_PF_PJ, so only the start is compared: 12.345.678/0001-95 is first sought among
// companies by its root 12345678, and failing that by its first nine digits, the base of a CPF.
void TFrBeneficiarios::PosicionaLista() {
    const QString Digitado = SemFormatacao(DblcFundos->text());
    if (Digitado.isEmpty())
        return;
    DblcFundos->Localiza(QStringList{QStringLiteral("IN_PF_PJ"), QStringLiteral("NR_PF_PJ")},
                         QStringList{QStringLiteral("2"), Digitado.left(8)}, true) ||
        DblcFundos->Localiza(QStringLiteral("NR_PF_PJ"), Digitado.left(9), true);
}

// Makes the items on screen follow AnexoAtual. It does nothing if the same stored annex is already
// shown with an item open; an annex without a key gets past that test, so adding one empties the
// items.
void TFrBeneficiarios::TrocaAnexo() {
    if (!AnexoAtual || !AnexoItens)
        return;
    if (AnexoAtual->TemFonteDK() && AnexoAtual->GetFonteDK() == AnexoItens->GetFonteDK() && Item)
        return;
    // The order matters: the open item and the collections belong to the annex being left and are
    // released before its data is overwritten. Only then is the new annex copied in and its items
    // opened.
    LiberaItem();
    AnexoItens->LiberaColecoes();
    AnexoItens->LimpaAnexo();
    AnexoAtual->CopiaPara(*AnexoItens);
    Anexo = AnexoItens.get();
    AbreItens();
}

void TFrBeneficiarios::BotoesAdvogado() {
    const bool ComAdvogado = !DeCpfCnpjAdvogado->text().isEmpty();
    BbDeleteAdv->setEnabled(ComAdvogado);
    BbDesfazerAdv->setEnabled(ComAdvogado);
}

// Brings the buttons and the combo style in line with the state. To be called after a change of
// AnexoAtual, of IncluindoAnexo or of the list, since it reads all three.
void TFrBeneficiarios::AtualizaBotoesAnexo() {
    if (!AnexoAtual)
        return;
    BotoesAdvogado();
    BbDeleteFundo->setEnabled(AnexoAtual->TemFonteDK());
    DblcFundos->SetEstilo(DblcFundos->Linhas().EstaVazia() || IncluindoAnexo
                              ? TVeltLookupCombo::TEstilo::Livre
                              : TVeltLookupCombo::TEstilo::Lista);
}

// The text goes first because PosicionaLista searches for what the combo shows.
void TFrBeneficiarios::ExibeAnexo() {
    DblcFundos->SetTexto(AnexoAtual->GetDeclarante()->GetNiFormatado());
    PosicionaLista();
}

// Returns 0 for an acceptable identifier or the number of the error message, and leaves the annex
// untouched. In the process layout the number is padded before the check; otherwise the kind is
// deduced from the text, and a CPF is refused for a fund with 77.
quint16 TFrBeneficiarios::ValidaTextoAnexo(QString Texto) const {
    TNi::RetiraFormatacao(Texto);
    if (ModoProcesso)
        return TProcessoNi::ValidaProcesso(NumeroProcesso(Texto), false);
    const bool Fundo = TipoAnexo() == AnexoFundo;
    const quint8 Tipo = TNiContribuinte::DeduzTipoNi(Texto);
    if (Fundo && Tipo == NiCpf)
        return 77;
    return TNiContribuinte::ValidaNi(Texto, Tipo, Fundo, false);
}

// Accepts or refuses the identifier typed. Once accepted, a stored annex is loaded and an unknown
// identifier starts a new one; either way the items follow through TrocaAnexo. Nothing is stored
// here: that is left to PnIdentificacaoFundoExit.
void TFrBeneficiarios::DblcFundosExit(QWidget* Destino) {
    // Undo and delete discard the typing, so there is nothing to validate. Saindo stops a second
    // run when a message or setFocus moves the focus during an exit.
    if (!AnexoAtual || Saindo || Destino == BbDesfazerFundo || Destino == BbDeleteFundo)
        return;
    const QString Digitado = SemFormatacao(DblcFundos->text());
    const QString Texto = ModoProcesso && !Digitado.isEmpty() ? NumeroProcesso(Digitado) : Digitado;
    // An empty identifier is tolerated when the focus goes elsewhere, but not when it goes to the
    // name, the code, the beneficiary or the grid: those need an annex, so the empty text goes on
    // to be validated.
    if (Texto.isEmpty() && Destino != DblcCodRet && Destino != DeNomeFundo && Destino != DeCpfCnpjBenef &&
        Destino != DeNomeBenef && !EhGrade(Destino))
        return;
    TMarcaSaida Marca(Saindo);
    // A throw inside the block means refusal. A plain return counts as acceptance and leaves the
    // focus free to move.
    const bool Recusado = !ExecutaProtegido([&] {
        // The same stored annex: going on would clear it and lose a name not yet saved. Both sides
        // are padded in the process layout, so a short number compares equal.
        if (Texto == IdentificadorDoAnexo() && AnexoAtual->TemFonteDK())
            return;
        // Kept before LimpaAnexo erases it, to be given back below if the annex turns out to be
        // new.
        const QString Nome = AnexoAtual->GetDeclarante()->Nome.GetTexto();
        AnexoAtual->LimpaAnexo();
        // Refused as the identifier's own setter refuses it: the message names what was typed.
        if (const quint16 r = ValidaTextoAnexo(Texto); r != 0) {
            QString Formatado = Texto;
            TNiContribuinte::FormataNi(Formatado);
            throw TErro(r, Formatado);
        }
        // The kind is set again after the clearing and before SetNi, so that the number is taken
        // as a process and not as a CPF or CNPJ.
        if (ModoProcesso) {
            AnexoAtual->GetDeclarante()->SetTipoNi(NiProcesso);
            DblcFundos->SetTexto(Texto);
        }
        AnexoAtual->GetDeclarante()->SetNi(Texto);
        if (ModoProcesso) {
            const int i = cmbTipoProcesso->currentIndex();
            SelecionaJustica(i == 0   ? QString(CodigoJusticaFederal.toString())
                             : i == 1 ? QString(CodigoJusticaTrabalho.toString())
                                      : QString());
        } else if (TipoAnexo() == AnexoFundo && Velt->GetLeiaute2006()) {
            // The lawyers of the processes are no annexes: they are looked up on their own.
            bool Usado = false;
            if (!RaizDeAdvogado(Texto.left(8), Usado))
                return; // the lookup failed, and said so
            // A company's first eight digits are shared by its branches, so a fund is refused with
            // 252 even if the lawyer was registered under another branch.
            if (Usado)
                throw TErro(252, AnexoAtual->GetDeclarante()->GetNiFormatado());
        } else if (TNiContribuinte::DeduzTipoNi(Texto) != NiCpf && ColecaoAnexos &&
                   ColecaoAnexos->LocalizaRaizOutroTipo(*AnexoAtual))
            throw TErro(TipoAnexo() == AnexoJudicial ? 251 : 252,
                        AnexoAtual->GetDeclarante()->GetNiFormatado());
        // Shown once with what was typed and again after loading, when the annex may have come
        // from the database.
        ExibeAnexo();
        if (!ColecaoAnexos || !ColecaoAnexos->CarregaAnexo(*AnexoAtual)) {
            // A new annex keeps the name typed for it.
            AnexoAtual->GetDeclarante()->Nome.SetTexto(Nome);
            if (ModoProcesso)
                AnexoAtual->Justica() = JusticaAtual;
        } else if (ModoProcesso) {
            SelecionaJustica(AnexoAtual->Justica() == 1   ? QString(CodigoJusticaTrabalho.toString())
                             : AnexoAtual->Justica() == 0 ? QString(CodigoJusticaFederal.toString())
                                                          : QString());
        }
        ExibeAnexo();
        TrocaAnexo();
        AtualizaBotoesAnexo();
    });
    // The annex is emptied so that nothing half accepted is stored later, and the focus returns to
    // the combo.
    if (Recusado) {
        AnexoAtual->LimpaAnexo();
        DblcFundos->setFocus();
    }
}

// Tells whether a company root belongs to a lawyer of some process. The result says only whether
// the lookup worked; the answer is in Usado, which has a meaning only when the result is true.
// Failures have been reported by then.
bool TFrBeneficiarios::RaizDeAdvogado(const QString& Raiz, bool& Usado) {
    Usado = false;
    TBancoFb* Banco = TColecao::ObtemBancoDeclaracao();
    if (!Banco)
        return false;
    try {
        if (!IBTransFundos)
            IBTransFundos = NovaTransacaoLista(Banco);
        // Only companies, kind '2', are compared: eight digits are the root of a CNPJ and mean
        // nothing in a CPF. The prepared query is kept for the next lookups.
        if (!IBQryAdvogados)
            IBQryAdvogados = std::make_unique<TConjuntoFb>(
                IBTransFundos.get(),
                QStringList{QStringLiteral("select NR_ADVOGADO from FONTES"),
                            QStringLiteral("where  SUBSTRING(NR_ADVOGADO FROM 1 FOR 8) = :NR_ADVOGADO"),
                            QStringLiteral("and IN_PF_PJ_ADVOGADO = '2'")}
                    .join(u'\n'));
        IBQryAdvogados->Fecha();
        IBQryAdvogados->ParametroPorNome(QStringLiteral("NR_ADVOGADO")).SetTexto(Raiz);
    } catch (const std::exception& e) {
        TColecao::FalhaBanco(TColecao::TextoAbrirConsulta, e, ErroBancoDeclaracao);
        IBQryAdvogados.reset();
        return false;
    }
    if (!TColecao::AbreDataSet(IBQryAdvogados.get())) {
        IBQryAdvogados.reset();
        return false;
    }
    Usado = !IBQryAdvogados->EstaVazia();
    IBQryAdvogados->Fecha();
    return true;
}

// Switches to the annex picked in the list. Closing the list without a choice, or on the annex
// already shown, changes nothing.
void TFrBeneficiarios::DblcFundosCloseUp(bool Escolhido) {
    if (!Escolhido || !AnexoAtual || !ColecaoAnexos)
        return;
    const QString Chave = DblcFundos->ValorAtual(QStringLiteral("FONTE_DK")).trimmed();
    if (Chave == AnexoAtual->GetFonteDK())
        return;
    // Must come before the clearing below: changes to the annex being left are stored if its
    // identifier is valid, else they are lost.
    if (AnexoAtual->GetDeclarante()->Valida() == 0 && AnexoAtual->GetDeclarante()->GetModificado())
        ColecaoAnexos->SalvaAnexo(*AnexoAtual);
    AnexoAtual->LimpaAnexo();
    AnexoAtual->SetFonteDK(Chave);
    ColecaoAnexos->CarregaAnexo(*AnexoAtual);
    // Choosing a stored annex abandons an addition in progress; cleared before AtualizaBotoesAnexo
    // reads it.
    IncluindoAnexo = false;
    TrocaAnexo();
    AtualizaBotoesAnexo();
}

// Stores the annex when the focus leaves the identification or the page closes. It needs a valid
// declarant and a change in either the declarant or the lawyer; then list, combo, buttons and
// items are refreshed from what was stored.
void TFrBeneficiarios::PnIdentificacaoFundoExit() {
    if (!AnexoAtual || !ColecaoAnexos)
        return;
    TContribuinte& Declarante = *AnexoAtual->GetDeclarante();
    // A lawyer changed or removed without passing through its name is stored here too.
    TAdvogadoAnexo& Advogado = AnexoAtual->Advogado;
    // A removed lawyer has an empty identifier and would not count as valid, so a modified empty
    // one is accepted as a removal. A lawyer filled in wrongly does not cause a save by itself.
    const bool AdvogadoAlterado =
        Advogado.GetModificado() && (Advogado.GetNi().isEmpty() || Advogado.Valida() == 0);
    if (Declarante.Valida() != 0 || (!Declarante.GetModificado() && !AdvogadoAlterado))
        return;
    // Read before SalvaAnexo, as afterwards the annex is no longer new.
    const bool Novo = !AnexoAtual->TemFonteDK();
    try {
        if (!ColecaoAnexos->SalvaAnexo(*AnexoAtual))
            return;
    } catch (const EColecaoError& Erro) {
        Erro.Exibe();
        return;
    }
    // Without this the next exit would store the same data again.
    Declarante.SetModificado(false);
    Advogado.SetModificado(false);
    // The collection's own annex is the reserve from which undo restores after an addition; it now
    // holds the annex just created.
    if (Novo)
        AnexoAtual->CopiaPara(*ColecaoAnexos->GetAnexoAtual());
    // Cleared before AbreListaAnexos, which would otherwise keep the combo open to free typing.
    IncluindoAnexo = false;
    AbreListaAnexos();
    ExibeAnexo();
    AtualizaBotoesAnexo();
    TrocaAnexo();
    AtualizaBotoes();
}

// Returns true if the page may be left. An invalid identifier keeps the user here with a message,
// except when nothing was typed and no stored annex is open. Otherwise pending changes are stored
// first, including an identifier still only in the combo.
bool TFrBeneficiarios::PodeSairAnexo() {
    if (!AnexoAtual)
        return true;
    QString Texto = SemFormatacao(DblcFundos->text());
    // A short process number left in the combo is the number padded, as on leaving the combo.
    if (ModoProcesso && !Texto.isEmpty())
        Texto = NumeroProcesso(Texto);
    if (const quint16 r = ValidaTextoAnexo(Texto); r != 0) {
        if (!AnexoAtual->TemFonteDK() && Texto.isEmpty())
            return true;
        TErro::ExibeMensagem(TErro::MontaMensagem(r, {}), mtError, mbOK, 0);
        DblcFundos->setFocus();
        return false;
    }
    // A failure to store was shown; the page may still be left.
    ExecutaProtegido([&] {
        // Covers leaving the page while the combo still holds the focus, before its exit passed
        // the new identifier to the annex.
        if ((AnexoAtual->TemFonteDK() || !Texto.isEmpty()) && Texto != IdentificadorDoAnexo())
            AnexoAtual->GetDeclarante()->SetNi(Texto);
        PnIdentificacaoFundoExit();
    });
    return true;
}

// Starts an addition: the current annex goes to the reserve in the collection, then AnexoAtual is
// emptied and the combo opened to typing. Copying after the clearing would leave undo with nothing
// to restore.
void TFrBeneficiarios::BbAddFundoClick() {
    if (!AnexoAtual || !ColecaoAnexos)
        return;
    PrimeiraEntrada = false;
    if (TAnexoFC* Reserva = ColecaoAnexos->GetAnexoAtual())
        AnexoAtual->CopiaPara(*Reserva);
    AnexoAtual->LimpaAnexo();
    IncluindoAnexo = true;
    DblcFundos->SetEstilo(TVeltLookupCombo::TEstilo::Livre);
    DblcFundos->SetTexto({});
    TrocaAnexo();
    AtualizaBotoesAnexo();
    DblcFundos->setFocus();
}

void TFrBeneficiarios::BbDeleteFundoClick() {
    if (!AnexoAtual || !ColecaoAnexos)
        return;
    // An annex never stored has nothing to delete, so the button acts as undo.
    if (!AnexoAtual->TemFonteDK()) {
        BbDesfazerFundoClick();
        return;
    }
    // One question, in the words of the annex's kind: a process of the 2006 layout by its number, a
    // lawyer of the layout before it, a fund.
    const TContribuinte& Declarante = *AnexoAtual->GetDeclarante();
    const bool Judicial = TipoAnexo() == AnexoJudicial;
    // The message by kind: 290 for a process, 236 for a lawyer, 40 for a fund. The parameter
    // carries the name and the number, unformatted for a process.
    const qint32 Pergunta = ModoProcesso ? 290 : Judicial ? 236 : 40;
    const QString Parametro =
        ModoProcesso ? Declarante.Nome.GetTexto().trimmed() + QStringLiteral(" ( ") + Declarante.GetNi() +
                           QStringLiteral(" )")
                     : Declarante.Nome.GetTexto() +
                           (Judicial ? QStringLiteral(" ( CNPJ\\CPF ") : QStringLiteral(" ( CNPJ ")) +
                           Declarante.GetNiFormatado() + QStringLiteral(" )");
    if (TErro::ExibeMensagem(TErro::MontaMensagem(Pergunta, Parametro), mtConfirmation, mbYes | mbNo, 0) ==
        mrYes) {
        // After the deletion the page shows the first annex left, or an empty one if the list is
        // empty, as AbreAnexos does on opening. TrocaAnexo then drops the items of the deleted
        // annex.
        if (ColecaoAnexos->ExcluiAnexo(*AnexoAtual)) {
            AnexoAtual->LimpaAnexo();
            AbreListaAnexos();
            if (!DblcFundos->Linhas().EstaVazia()) {
                DblcFundos->SetLinhaAtual(0);
                AnexoAtual->SetFonteDK(DblcFundos->ValorAtual(QStringLiteral("FONTE_DK")).trimmed());
                ColecaoAnexos->CarregaAnexo(*AnexoAtual);
                ExibeAnexo();
            } else {
                DblcFundos->SetTexto({});
            }
            TrocaAnexo();
            AtualizaBotoesAnexo();
            AtualizaBotoes();
            Velt->CarregaResumos();
        }
    }
    DblcFundos->setFocus();
}

// During an addition the reserve made by BbAddFundoClick comes back; otherwise the stored annex is
// read again, which discards the unsaved changes.
void TFrBeneficiarios::BbDesfazerFundoClick() {
    if (!AnexoAtual || !ColecaoAnexos)
        return;
    if (IncluindoAnexo) {
        if (TAnexoFC* Reserva = ColecaoAnexos->GetAnexoAtual())
            Reserva->CopiaPara(*AnexoAtual);
        IncluindoAnexo = false;
        if (AnexoAtual->TemFonteDK())
            ColecaoAnexos->CarregaAnexo(*AnexoAtual);
        ExibeAnexo();
        TrocaAnexo();
        AtualizaBotoesAnexo();
        Velt->CarregaResumos();
    } else {
        DblcFundos->setFocus();
        if (AnexoAtual->TemFonteDK()) {
            // LimpaAnexo erases the key too, so it is set aside to load the same annex again.
            const QString Chave = AnexoAtual->GetFonteDK();
            AnexoAtual->LimpaAnexo();
            AnexoAtual->SetFonteDK(Chave);
            ColecaoAnexos->CarregaAnexo(*AnexoAtual);
            ExibeAnexo();
        } else if (DblcFundos->Linhas().EstaVazia()) {
            BbAddFundoClick();
        }
    }
    IncluindoAnexo = false;
    RefazTela();
}

// Goes to a given annex from a key. The search uses a temporary annex of the kind asked for, so if
// it is not found the page stays as it was.
void TFrBeneficiarios::LocalizaAnexo(const QString& Chave, quint8 Tipo) {
    if (!AnexoAtual || !ColecaoAnexos)
        return;
    TAnexoFC Temporario(Velt, Tipo);
    Temporario.SetFonteDK(Chave);
    if (!ColecaoAnexos->LocalizaAnexo(Temporario))
        return;
    AnexoAtual->LimpaAnexo();
    AnexoAtual->SetFonteDK(Chave);
    ColecaoAnexos->CarregaAnexo(*AnexoAtual);
    ExibeAnexo();
    TrocaAnexo();
    AtualizaBotoesAnexo();
}

// Takes the page apart in order of dependence: the item before the annex it belongs to, and the
// queries before the transaction they run in. ColecaoAnexos comes from Velt and is only forgotten,
// and Anexo pointed into AnexoItens.
void TFrBeneficiarios::FechaAnexos() {
    if (!AnexoAtual)
        return;
    // The last annex shown is left in the collection before this page's copy is destroyed.
    if (ColecaoAnexos)
        if (TAnexoFC* Reserva = ColecaoAnexos->GetAnexoAtual())
            AnexoAtual->CopiaPara(*Reserva);
    DblcFundos->SetTexto({});
    DblcFundos->Esvazia();
    DeNomeFundo->Associa(nullptr);
    LiberaItem();
    IBQryFundos.reset();
    IBQryAdvogados.reset();
    IBTransFundos.reset();
    AnexoItens.reset();
    AnexoAtual.reset();
    ColecaoAnexos = nullptr;
    Anexo = nullptr;
}

// ----------------------------------------------------------------------------- the process layout

QString TFrBeneficiarios::NumeroProcesso(QString Texto) {
    // Pads with zeros on the left to 17 characters: "12345" gets 12 zeros before it, and longer
    // text is only trimmed. Empty text would become 17 zeros, so DblcFundosExit, PodeSairAnexo and
    // IdentificadorDoAnexo test for it first.
    Texto = Texto.trimmed();
    return Texto.size() < 17 ? QString(17 - Texto.size(), u'0') + Texto : Texto;
}

// Gives the annex's identifier in the form that the typed text takes, padded for a process, so
// that the two can be compared directly.
QString TFrBeneficiarios::IdentificadorDoAnexo() const {
    const QString Ni = AnexoAtual->GetDeclarante()->GetNi();
    return ModoProcesso && !Ni.isEmpty() ? NumeroProcesso(Ni) : Ni;
}

// Sets the kind of court from a retention code and keeps four things in step: the combo,
// JusticaAtual (0 federal, 1 labour, 255 none), the list of codes and the open item.
// setCurrentIndex does not emit activated, so the user's question in cmbTipoProcessoChange is not
// raised.
void TFrBeneficiarios::SelecionaJustica(const QString& Codigo) {
    if (!Velt)
        return;
    TConjuntoFb* Lista = IBQryCodigos.get();
    const bool Federal = Codigo == CodigoJusticaFederal;
    const bool Trabalho = Codigo == CodigoJusticaTrabalho;
    try {
        if (Federal || Trabalho) {
            cmbTipoProcesso->setCurrentIndex(Federal ? 0 : 1);
            // With both ends of the range equal, the list holds just the code of that court;
            // without a court it holds the codes of the whole judicial nature.
            if (Lista)
                TColecaoCodigoRetencao::AbreCodigosPorNaturezaEFaixa(*Velt, *Lista, Codigo, Codigo,
                                                                     AnexoJudicial, QStringLiteral("2"));
            JusticaAtual = Federal ? 0 : 1;
        } else {
            if (JusticaAtual != 255)
                cmbTipoProcesso->setCurrentIndex(-1);
            cmbTipoProcesso->setEnabled(true);
            if (Lista)
                TColecaoCodigoRetencao::AbreCodigosPorNatureza(*Velt, *Lista, AnexoJudicial,
                                                               QStringLiteral("2"));
            JusticaAtual = 255;
        }
        if (Lista)
            DblcCodRet->Carrega(*Lista);
    } catch (const std::exception& e) {
        TColecao::FalhaBanco(TColecao::TextoAbrirConsulta, e, ErroBancoPrincipal);
    }
    if (Item) {
        Item->Justica() = JusticaAtual;
        // Loading the list may leave the code combo blank; the item's code is shown again if a
        // beneficiary is on screen.
        if ((Federal || Trabalho) && !Item->CodigoRetencao.COD_RETENCAO.isEmpty() &&
            DblcCodRet->text().isEmpty() && !DeNomeBenef->text().isEmpty())
            MostraCodigo(Item->CodigoRetencao.COD_RETENCAO);
    }
    // What cmbTipoProcessoChange compares with and returns to if the user says no.
    IndiceJusticaAnterior = cmbTipoProcesso->currentIndex();
}

// Forgets the court without reading the codes again, unlike SelecionaJustica with an empty code.
void TFrBeneficiarios::LimpaJustica() {
    cmbTipoProcesso->setCurrentIndex(-1);
    JusticaAtual = 255;
    IndiceJusticaAnterior = -1;
}

void TFrBeneficiarios::cmbTipoProcessoChange(int Indice) {
    const QString Novo = Indice == 0 ? CodigoJusticaFederal.toString() : CodigoJusticaTrabalho.toString();
    // With no court set yet, or a process not stored, there is no earlier choice to convert, so
    // nothing is asked.
    if (JusticaAtual == 255 || !AnexoAtual || !AnexoAtual->TemFonteDK()) {
        SelecionaJustica(Novo);
        return;
    }
    // activated also comes when the same entry is picked again.
    if (Indice == IndiceJusticaAnterior)
        return;
    const QString Processo = AnexoAtual->GetDeclarante()->GetNi().trimmed();
    const QString Pergunta =
        Indice == 1
            ? QStringLiteral("O tipo do processo ") + Processo +
                  QStringLiteral(" está sendo alterado de justiça Federal para do Trabalho, todos os "
                                 "beneficiários que já se encontram no processo terão seus códigos alterados "
                                 "de 5928 para 5936. Confirma a alteração?")
            : QStringLiteral("O tipo do processo ") + Processo +
                  QStringLiteral(" está sendo alterado de justiça do Trabalho para Federal, todos os "
                                 "beneficiários que já se encontram no processo terão seus códigos alterados "
                                 "de 5936 para 5928. Confirma a alteração?");
    if (TErro::ExibeMensagem(Pergunta, mtWarning, mbYes | mbNo, 0) != mrYes) {
        // The combo already shows the new choice when the question appears, so a refusal has to
        // put the old one back.
        cmbTipoProcesso->setCurrentIndex(IndiceJusticaAnterior);
        return;
    }
    AlteraCodigoItens(Novo);
    SelecionaJustica(Novo);
    AnexoAtual->Justica() = JusticaAtual;
    if (ColecaoAnexos)
        ColecaoAnexos->SalvaAnexo(*AnexoAtual);
}

// Gives the items of the annex on screen the new code and opens them again. Returns true only if
// the recoding ended with 0.
bool TFrBeneficiarios::AlteraCodigoItens(const QString& Codigo) {
    if (!Anexo || !Velt || !Anexo->GetColecaoItens())
        return false;
    // Starts as a failure, so that an exception thrown before the assignment still returns false.
    quint16 r = FalhaBancoItem;
    try {
        // The callback lets the recoding release the item open on the page, which would otherwise
        // go on holding the old code.
        r = TColecaoVeltItem::RecodificaItens(*Velt, *Anexo, Codigo, [this] { LiberaItem(); });
        if (r != 0 && r != TColecaoVeltItem::FalhaRecodificacao)
            TErro::ExibeMensagem(TErro::MontaMensagem(r, Codigo), mtError, mbOK, 0);
    } catch (const EColecaoError& Erro) {
        Erro.Exibe();
    }
    // Done after a failure too: the collections are reopened so that the page shows what is really
    // stored.
    Anexo->LiberaColecoes();
    AbreItens();
    return r == 0;
}

// Checks the lawyer's identifier when the focus leaves it, except towards its own delete and undo
// buttons.
void TFrBeneficiarios::DeCpfCnpjAdvogadoExit(QWidget* Destino) {
    if (!AnexoAtual || Destino == BbDeleteAdv || Destino == BbDesfazerAdv || Saindo)
        return;
    TMarcaSaida Marca(Saindo);
    // What the edit stored, never its display form: that one is formatted (a CNPJ reads 18
    // characters) and is no identifier to check again.
    const QString Texto = AnexoAtual->Advogado.GetNi();
    if (Texto.isEmpty()) {
        // With no lawyer there is no name to fill in, so the focus skips the name and goes to the
        // code.
        if (Destino == DblcCodRet || Destino == DeNomeAdvogado) {
            DeNomeAdvogado->setEnabled(false);
            DblcCodRet->setFocus();
        }
        return;
    }
    if (!ExecutaProtegido([&] { AnexoAtual->Advogado.SetNiAdvogado(Texto, Velt); })) {
        AnexoAtual->Advogado.LimpaAdvogado();
        DeCpfCnpjAdvogado->setFocus();
        return;
    }
    DeNomeAdvogado->setEnabled(true);
    // A lawyer found among the funds gets message 300 and the focus returns, but unlike the
    // refusal above the identifier stays for the user to correct.
    if (TNiContribuinte::DeduzTipoNi(SemFormatacao(DblcFundos->text())) != NiCpf && ColecaoAnexos &&
        ColecaoAnexos->LocalizaAdvogadoEntreFundos(*AnexoAtual)) {
        TErro::ExibeMensagem(TErro::MontaMensagem(300, AnexoAtual->Advogado.GetNiFormatado()), mtError, mbOK,
                             0);
        DeCpfCnpjAdvogado->setFocus();
    }
}

// A lawyer with an identifier needs a name: while it is blank the focus stays here, unless the
// user goes back to the identifier or to undo.
void TFrBeneficiarios::DeNomeAdvogadoExit(QWidget* Destino) {
    if (!AnexoAtual || Saindo || Destino == DeCpfCnpjAdvogado || Destino == BbDesfazerAdv)
        return;
    if (DeNomeAdvogado->text().trimmed().isEmpty()) {
        DeNomeAdvogado->setFocus();
        return;
    }
    if (AnexoAtual->Advogado.Valida() == 0 && AnexoAtual->Advogado.GetModificado() && ColecaoAnexos) {
        ColecaoAnexos->SalvaAnexo(*AnexoAtual);
        // Already stored here, so PnIdentificacaoFundoExit does not save again on account of the
        // lawyer.
        AnexoAtual->Advogado.SetModificado(false);
    }
}

void TFrBeneficiarios::BbDeleteAdvClick() {
    if (!AnexoAtual || AnexoAtual->Advogado.GetNi().isEmpty())
        return;
    AnexoAtual->Advogado.LimpaAdvogado();
    // The removal is a change: leaving the identification stores the annex without its lawyer.
    AnexoAtual->Advogado.SetModificado(true);
    DeCpfCnpjAdvogado->setFocus();
    BbDeleteAdv->setEnabled(false);
    BbDesfazerAdv->setEnabled(false);
}

// Undoes more than the lawyer: during an addition the whole addition, otherwise all unsaved
// changes of the annex, which is read again by its key.
void TFrBeneficiarios::BbDesfazerAdvClick() {
    if (!AnexoAtual)
        return;
    if (IncluindoAnexo) {
        BbDesfazerFundoClick();
    } else if (ColecaoAnexos && AnexoAtual->TemFonteDK()) {
        const QString Chave = AnexoAtual->GetFonteDK();
        AnexoAtual->LimpaAnexo();
        AnexoAtual->SetFonteDK(Chave);
        ColecaoAnexos->CarregaAnexo(*AnexoAtual);
    }
    IncluindoAnexo = false;
    RefazTela();
    DeCpfCnpjAdvogado->setFocus();
}

// Deduces the court from the code of the first item of the process. With no items the choice in
// the combo stands, and with neither the court is left undefined.
void TFrBeneficiarios::JusticaDoPrimeiroItem() {
    if (!ColecaoItens || !Anexo)
        return;
    TVeltItem Primeiro(Velt, Anexo);
    QString Codigo;
    if (ColecaoItens->CarregaPrimeiro(Primeiro) && !ColecaoItens->EstaVazia())
        Codigo = Primeiro.CodigoRetencao.COD_RETENCAO;
    if (Codigo.isEmpty()) {
        const int i = cmbTipoProcesso->currentIndex();
        Codigo = i == 0   ? CodigoJusticaFederal.toString()
                 : i == 1 ? CodigoJusticaTrabalho.toString()
                          : QString();
    }
    SelecionaJustica(Codigo);
    // The collection starts afresh on a new item after that read.
    Anexo->LiberaColecoes();
    // LiberaColecoes lets go of the collection that the old pointer referred to, so it has to be
    // fetched again before use.
    ColecaoItens = Anexo->GetColecaoItens();
    if (ColecaoItens)
        ColecaoItens->DefineModoSequencial(0);
}
