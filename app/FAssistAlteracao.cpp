/*
 * Changes the last six digits of the CNPJ of a stored declaration, in four pages: warning, list,
 * new number, result. The list page resets Velt and shows the companies' declarations; the next
 * page loads the chosen one into Velt and keeps its number in CnpjOriginal. Each edit rebuilds
 * CnpjNovo, and VerificaCnpjNovo writes an acceptable number into Velt and opens the way forward.
 * The result page then saves Velt, so the pages must be passed in that order. Velt belongs to the
 * caller and is changed in place.
 */
#include "FAssistAlteracao.h"

#include "Calendario.h"
#include "ConfirmacaoSaida.h"
#include "DigitacaoLista.h"
#include "Erros.h"
#include "IBColecaoVelt.h"
#include "InstanciaUnica.h"
#include "Ni.h"
#include "NomesArquivos.h"
#include "PaginaAssistente.h"
#include "Pastas.h"
#include "PosicaoJanelas.h"
#include "UtilInterface.h"
#include "Velt.h"
#include "VeltCustomEdit.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

TFoAssistAlteracao* FoAssistAlteracao = nullptr;

namespace {

using P = TPaginaAlteracao;

using TEstadoAlteracao = TEstadoPagina<TFoAssistAlteracao, P>;

// The warning; on to the list.
class TEstadoAviso : public TEstadoAlteracao {
public:
    explicit TEstadoAviso(TFoAssistAlteracao* Form) : TEstadoAlteracao(Form, P::Aviso) {}
    bool Processa(TAcao) override { return Vai(P::Lista); }
};

// The list of declarations; on to the new CNPJ.
class TEstadoLista : public TEstadoAlteracao {
public:
    explicit TEstadoLista(TFoAssistAlteracao* Form) : TEstadoAlteracao(Form, P::Lista) {}
    bool Processa(TAcao) override { return Vai(P::NovoCnpj); }
};

// The new CNPJ; on to the result.
class TEstadoNovoCnpj : public TEstadoAlteracao {
public:
    explicit TEstadoNovoCnpj(TFoAssistAlteracao* Form) : TEstadoAlteracao(Form, P::NovoCnpj) {}
    bool Processa(TAcao) override { return Vai(P::Resultado); }
};

// The result; the end.
class TEstadoResultado : public TEstadoAlteracao {
public:
    explicit TEstadoResultado(TFoAssistAlteracao* Form) : TEstadoAlteracao(Form, P::Resultado) {}
    bool Processa(TAcao) override { return Termina(); }
};

const QString TextoSucesso = QStringLiteral("Base de dados alterada com Sucesso !!!");
const QString TextoFalha = QStringLiteral("Erro: Base de dados não foi alterada!");

QLabel* Rotulo(QWidget* Pagina, const QString& Texto, int x, int y, int Largura) {
    auto* l = new QLabel(Texto, Pagina);
    l->setGeometry(x, y, Largura, 22);
    return l;
}

// Makes an input widget of the given type as a child of the page, which deletes it. The height is
// fixed at 24 against 22 for a label, so callers put a label 2 pixels lower than its field.
template <class T> T* Campo(QWidget* Pagina, const char* Nome, int x, int y, int Largura) {
    auto* e = new T(Pagina);
    e->setObjectName(QString::fromLatin1(Nome));
    e->setGeometry(x, y, Largura, 24);
    return e;
}

} // namespace

TFoAssistAlteracao::TFoAssistAlteracao(QWidget* Dono, TColecaoVelt& ColecaoVelt, TVelt& Velt)
    : TFormAssist(Dono), ColecaoVelt(ColecaoVelt), Velt(Velt) {
    setObjectName(QStringLiteral("FoAssistAlteracao"));
    setWindowTitle(QStringLiteral("Assistente para Alteração de Indicação de Matriz do CNPJ"));
    DefineTamanho(LarguraJanela, AlturaJanela);
    DefineContextoBotoes(ContextoAjuda);

    MontaPaginaAviso();
    MontaPaginaLista();
    MontaPaginaNovoCnpj();
    MontaPaginaResultado();

    AdicionaEstados<TEstadoAviso, TEstadoLista, TEstadoNovoCnpj, TEstadoResultado>(*this);

    Digitacao = IBQryVelts.CriaDigitacao(this);
    // Typing moves the current row only while the list is showing. On a later page it would change
    // the row under a declaration already loaded.
    Digitacao->AoLocalizar = [this](int Linha) {
        if (NaPagina(P::Lista))
            IBQryVelts.SetLinhaAtual(Linha);
    };

    // Started last, since entering a page uses its widgets and the list.
    PaginaAtual = 0;
    ExecutaEstadoAtual();
}

TFoAssistAlteracao::~TFoAssistAlteracao() {
    // Closed in the destructor's body, while the grid still exists: child widgets are deleted
    // later, by the base class.
    IBQryVelts.Fecha();
}

// ---- the pages, in their order

void TFoAssistAlteracao::MontaPaginaAviso() {
    const int x = XConteudoAssistente;
    const int Largura = LarguraJanela - x - 16;
    QWidget* p = CriaPaginaAssistente(*this, P::Aviso, TFiguraAssistente::Aviso);
    TextoAssistente(p, QStringLiteral("Atenção !"), {x, 12, Largura, 24})
        ->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; color: red;"));
    TextoAssistente(p, QStringLiteral(" Leia atentamente antes de continuar!"), {x, 40, Largura, 22})
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    TextoAssistente(p,
                    QStringLiteral("A alteração de Indicação de Matriz do CNPJ é uma funcionalidade nova, "
                                   "permitida pela IN KVS nº 568/2005."),
                    {x, 70, Largura, 44});
    TextoAssistente(
        p,
        QStringLiteral("Antes de transmitir a declaração com o CNPJ alterado, certifique-se de que "
                       "essa mesma alteração tenha sido realizada no cadastro da empresa na "
                       "Secretaria da Kovar do Brasil, para que o envio não seja rejeitado."),
        {x, 122, Largura, 100});
}

void TFoAssistAlteracao::MontaPaginaLista() {
    QWidget* p = CriaPaginaAssistente(*this, P::Lista);
    TextoAssistente(
        p,
        QStringLiteral("Constam na planilha abaixo declarações existentes na base que podem ter seu "
                       "número de ordem do CNPJ alterado. Em caso de dúvidas consulte o Ajuda."),
        {8, 8, LarguraJanela - 16, 40});
    DBGrDeclaracao = new QTableView(p);
    DBGrDeclaracao->setObjectName(QStringLiteral("DBGrDeclaracao"));
    DBGrDeclaracao->setToolTip(QStringLiteral("Selecione a declaração que deseja abrir"));
    // The grid starts at 52 and its height gives up 60 besides the button bar, so it ends 8 pixels
    // above the buttons.
    DBGrDeclaracao->setGeometry(8, 52, LarguraJanela - 16, AlturaJanela - AlturaBotoes - 60);
    // AbreListaDeclaracoes reads the AN_RETENCA field by this same name to drop the older years.
    IBQryVelts.DefineColunas({{QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ"), 20},
                              {QStringLiteral("NM_NM_EMPR"), QStringLiteral("Nome Empresarial"), 58},
                              {QStringLiteral("AN_RETENCA"), QStringLiteral("Ano"), 8}});
    IBQryVelts.Associa(DBGrDeclaracao);
    DBGrDeclaracao->horizontalHeader()->setStretchLastSection(true);
}

void TFoAssistAlteracao::MontaPaginaNovoCnpj() {
    const int x = XConteudoAssistente;
    const int Largura = LarguraJanela - x - 16;
    QWidget* p = CriaPaginaAssistente(*this, P::NovoCnpj, TFiguraAssistente::Formulario);
    const int xr = x + 190;
    TextoAssistente(
        p,
        QStringLiteral("Atenção: Deve-se alterar somente o espaço destinado ao número de ordem do "
                       "CNPJ."),
        {x, 12, Largura, 40})
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Rotulo(p, QStringLiteral("CNPJ:"), x, 64, 160);
    // Holds the first eight digits, which stay as they are; the user types in the second field
    // alone.
    DeCpfCnpj1 = Campo<QLineEdit>(p, "DeCpfCnpj1", xr, 62, 90);
    DeCpfCnpj1->setReadOnly(true);
    DeCpfCnpj1->setEnabled(false);
    Rotulo(p, QStringLiteral("/"), xr + 94, 64, 10);
    DeCpfCnpj2 = Campo<QLineEdit>(p, "DeCpfCnpj2", xr + 106, 62, 70);
    // Six characters, four of the order number and two check digits, so that eight plus six never
    // exceeds the 14 of a CNPJ.
    DeCpfCnpj2->setMaxLength(6);
    Rotulo(p, QStringLiteral("Ano-calendário:"), x, 96, 160);
    DeAnoRet = Campo<TVeltEdit>(p, "DeAnoRet", xr, 94, 60);
    DeAnoRet->setEnabled(false);
    Rotulo(p, QStringLiteral("Nome Empresarial:"), x, 128, 160);
    DeNome = Campo<TVeltEdit>(p, "DeNome", xr, 126, Largura - 190);
    DeNome->setEnabled(false);
    Rotulo(p, QStringLiteral("CNPJ da Matriz a ser Alterado:"), x, 160, 186);
    DeCpfCnpjOriginal = Campo<QLineEdit>(p, "DeCpfCnpjOriginal", xr, 158, 150);
    DeCpfCnpjOriginal->setEnabled(false);
    connect(DeCpfCnpj2, &QLineEdit::textChanged, this, [this] { DeCpfCnpj2Change(); });
    // The filter lets the form see the field lose the focus, which runs the check again.
    DeCpfCnpj2->installEventFilter(this);
}

void TFoAssistAlteracao::MontaPaginaResultado() {
    const int x = XConteudoAssistente;
    const int Largura = LarguraJanela - x - 16;
    QWidget* p = CriaPaginaAssistente(*this, P::Resultado, TFiguraAssistente::Chegada);
    TextoAssistente(p, QStringLiteral("Resultado da Alteração:"), {x, 12, Largura, 24})
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Rotulo(p, QStringLiteral("CNPJ Novo:"), x, 52, 130);
    DeCPFCNPJNovo = Campo<QLineEdit>(p, "DeCPFCNPJNovo", x + 130, 50, 150);
    DeCPFCNPJNovo->setEnabled(false);
    Rotulo(p, QStringLiteral("Nome Empresarial:"), x, 84, 130);
    DeNomeNovo = Campo<TVeltEdit>(p, "DeNomeNovo", x + 130, 82, Largura - 130);
    DeNomeNovo->setEnabled(false);
    Label_base = TextoAssistente(p, QString(), {x, 130, Largura, 44});
    Label_base->setObjectName(QStringLiteral("Label_base"));
}

QString TFoAssistAlteracao::DevolveFormatadoNi(const QString& Texto) {
    // A text of any other length, such as a CNPJ half typed, comes back unchanged. With 14
    // characters, 12345678000195 becomes 12.345.678/0001-95.
    if (Texto.size() != 14)
        return Texto;
    return Texto.left(2) + u'.' + Texto.mid(2, 3) + u'.' + Texto.mid(5, 3) + u'/' + Texto.mid(8, 4) + u'-' +
           Texto.mid(12);
}

// No page is held back here. What stops the user is the Avançar button, which the pages' own code
// turns on and off.
bool TFoAssistAlteracao::PodeAvancar(int) {
    return true;
}

void TFoAssistAlteracao::ExibePagina(int Pagina) {
    TrocaPainel(Pagina);
    switch (P(Pagina)) {
    case P::Aviso:
        HabilitaBotoes(false, true, false, true);
        break;
    case P::Lista:
        HabilitaBotoes(true, true, false, true);
        break;
    case P::NovoCnpj:
        // Avançar starts disabled and is enabled only when VerificaCnpjNovo accepts a number that
        // differs from the original.
        HabilitaBotoes(true, false, false, true);
        break;
    default:
        // The result page has already tried the save, so there is no going back or cancelling from
        // it.
        HabilitaBotoes(false, false, true, false);
        break;
    }
}

bool TFoAssistAlteracao::ExecutaPagina(int Pagina) {
    switch (P(Pagina)) {
    case P::Lista:
        AbreListaDeclaracoes();
        break;
    case P::NovoCnpj:
        CarregaDeclaracaoEscolhida();
        break;
    case P::Resultado:
        SalvaAlteracao();
        break;
    default:
        break;
    }
    return true;
}

void TFoAssistAlteracao::AbreListaDeclaracoes() {
    // Velt is the caller's object, so entering the list discards what it held, even if the user
    // cancels afterwards.
    Velt.Limpa();
    Velt.SetVeltDK({});
    QtdeListadas = 0;
    // Rows are removed from the last to the first, so that a removal does not shift those still to
    // be tested. Years 2004, 2005 and 2003 leave just 2005.
    if (IBQryVelts.Abre(TFiltroCatalogo{.Declarantes = TFiltroCatalogo::TDeclarantes::Empresas})) {
        // Only the years after 2004 know the change; years compare as numbers.
        for (int l = IBQryVelts.Linhas().QtdeLinhas() - 1; l >= 0; --l)
            if (NumeroAno(IBQryVelts.Valor(l, QStringLiteral("AN_RETENCA"))) <= 2004)
                IBQryVelts.Linhas().RemoveLinha(l);
        QtdeListadas = IBQryVelts.Linhas().QtdeLinhas();
    }
    // A list that failed to open and one with no row left end alike, with a count of 0 and only
    // the last of the four buttons enabled.
    if (QtdeListadas == 0) {
        HabilitaBotoes(false, false, false, true);
        return;
    }
    HabilitaBotoes(true, true, false, true);
    // A row that is already current is kept; otherwise the first one is taken, so that the next
    // page has a row to load.
    if (IBQryVelts.LinhaAtual() < 0)
        IBQryVelts.SetLinhaAtual(0);
    DBGrDeclaracao->setFocus();
}

void TFoAssistAlteracao::CarregaDeclaracaoEscolhida() {
    const int Linha = IBQryVelts.LinhaAtual();
    // Without a current row nothing is loaded and the fields keep their contents.
    if (Linha < 0)
        return;
    if (IBQryVelts.IdentificaDeclaracao(Linha, Velt)) {
        try {
            ColecaoVelt.CarregaDeclaracao(Velt);
        } catch (const TErro& Erro) {
            Erro.Exibe();
        }
    }
    // CnpjOriginal is the reference for every later comparison. CnpjNovo starts equal to it, so
    // leaving the field untouched starts no check.
    CnpjOriginal = Velt.GetDeclarante()->GetNi();
    CnpjNovo = CnpjOriginal;
    DeAnoRet->setText(Velt.GetAnoRetencao());
    DeNome->setText(Velt.GetDeclarante()->Nome.GetTexto());
    // For 12345678000195 this field shows 12345678 and the next one 000195.
    DeCpfCnpj1->setText(CnpjOriginal.left(8));
    {
        // Filling the field is not an edit: the blocker keeps DeCpfCnpj2Change from running. Its
        // block ends right after, so what the user types is noticed.
        const QSignalBlocker Bloqueio(DeCpfCnpj2);
        DeCpfCnpj2->setText(CnpjOriginal.mid(8, 6));
    }
    DeCpfCnpjOriginal->setText(DevolveFormatadoNi(CnpjOriginal));
    DeCpfCnpj2->setFocus();
}

void TFoAssistAlteracao::DeCpfCnpj2Change() {
    // Whatever was accepted before holds no more for a text that changed.
    BtnAvancar->setEnabled(false);
    BtnOK->setEnabled(false);
    // The number is checked as soon as it is complete. With 12345678 fixed, typing 0002 gives 12
    // characters and no check, while 000276 gives 14 and starts it.
    CnpjNovo = CnpjOriginal.left(8) + DeCpfCnpj2->text();
    if (CnpjNovo != CnpjOriginal && CnpjNovo.size() == 14)
        VerificaCnpjNovo();
}

// Repeats the check on leaving the field, under the same condition, so a complete number refused
// before is refused again and an incomplete one passes in silence.
void TFoAssistAlteracao::DeCpfCnpj2Exit() {
    if (CnpjNovo != CnpjOriginal && CnpjNovo.size() == 14)
        VerificaCnpjNovo();
}

// Applies three tests in turn: the check digits, the acceptance by the declarant, and the absence
// of another declaration. Both buttons go off first, so an early return leaves the way forward
// shut.
void TFoAssistAlteracao::VerificaCnpjNovo() {
    BtnAvancar->setEnabled(false);
    BtnOK->setEnabled(false);
    // The two digits worked out from the first twelve must equal the last two. For 123456780002
    // they are 76, so 12345678000276 passes and 12345678000295 does not.
    if (TCnpj::CalculaDVCnpj(QStringView(CnpjNovo).left(12)) != QStringView(CnpjNovo).mid(12)) {
        // When the focus has gone to Cancel the user is giving up: the number is still refused,
        // but without a message or a return to the field.
        if (!CancelBtn->hasFocus()) {
            TErro::ExibeMensagem(QStringLiteral("CNPJ inválido: ") + DevolveFormatadoNi(CnpjNovo), mtError,
                                 mbOK, ContextoAjuda);
            DeCpfCnpj2->setFocus();
        }
        return;
    }
    try {
        // Velt takes the new number before the search for duplicates, because ExisteDeclaracao
        // receives Velt itself.
        Velt.GetDeclarante()->SetNi(CnpjNovo);
    } catch (const TErro& Erro) {
        Erro.Exibe();
        BtnAvancar->setEnabled(false);
        BtnOK->setEnabled(false);
        // Setting the text runs DeCpfCnpj2Change, which brings CnpjNovo back to the original. The
        // two are then equal, so no new check starts.
        DeCpfCnpj2->setText(CnpjOriginal.mid(8, 6));
        DeCpfCnpj2->selectAll();
        return;
    }
    // Another declaration of the year under that CNPJ, or a file of that name left in the data
    // folder (the save would refuse it only then).
    const bool Cadastrado =
        ColecaoVelt.ExisteDeclaracao(Velt) ||
        ArquivoExiste(ObtemPastaDados(), NomeBancoDeclaracao(CnpjNovo, Velt.GetAnoRetencao()));
    // The refused number is taken out of Velt again, while the field and CnpjNovo keep it for the
    // message and for the user to correct.
    if (Cadastrado) {
        try {
            Velt.GetDeclarante()->SetNi(CnpjOriginal);
        } catch (const TErro& Erro) {
            Erro.Exibe();
        }
        TErro::ExibeMensagem(QStringLiteral("CNPJ ") + DevolveFormatadoNi(CnpjNovo) +
                                 QStringLiteral(" já cadastrado na base de dados."),
                             mtError, mbOK, ContextoAjuda);
        return;
    }
    // Reached only when all the tests have passed; Concluir stays off, as the save belongs to the
    // next page.
    BtnAvancar->setEnabled(true);
}

// Velt already carries the new CNPJ from the check, so what is shown and saved here is the object
// as it stands.
void TFoAssistAlteracao::SalvaAlteracao() {
    HabilitaBotoes(false, false, true, false);
    BtnOK->setFocus();
    DeCPFCNPJNovo->setText(Velt.GetDeclarante()->GetNiFormatado());
    DeNomeNovo->setText(Velt.GetDeclarante()->Nome.GetTexto());
    // Starts false so that an exception and a refused save both end in the failure text.
    bool Salvo = false;
    try {
        Salvo = ColecaoVelt.SalvaDeclaracao(Velt);
    } catch (const TErro& Erro) {
        Erro.Exibe();
    }
    Label_base->setText(Salvo ? TextoSucesso : TextoFalha);
    Label_base->setStyleSheet(Salvo ? QStringLiteral("font-weight: bold;")
                                    : QStringLiteral("font-weight: bold; color: red;"));
}

void TFoAssistAlteracao::showEvent(QShowEvent* Evento) {
    TFormAssist::showEvent(Evento);
    // Only the program's own showing places the window; a restore by the system leaves it where
    // the user put it.
    if (!Evento->spontaneous())
        PosicionaDialogo(*this, TPosicaoDialogo::Assistente);
}

bool TFoAssistAlteracao::eventFilter(QObject* Objeto, QEvent* Evento) {
    // The box of a refusal takes the focus too: that is no leaving of the field, and checking again
    // would show the same refusal twice.
    if (Objeto == DeCpfCnpj2 && Evento->type() == QEvent::FocusOut &&
        !RetornoDeJanela(*static_cast<QFocusEvent*>(Evento)))
        DeCpfCnpj2Exit();
    // The event goes on to the base class even after the check, so the field still handles its
    // loss of focus.
    return TFormAssist::eventFilter(Objeto, Evento);
}

void ExibeAssistAlteracao(QWidget* Dono, TColecaoVelt& ColecaoVelt, TVelt& Velt) {
    // One wizard at a time: a call made while one is open returns at once and leaves Velt alone.
    if (FoAssistAlteracao)
        return;
    TFoAssistAlteracao Form(Dono ? Dono : ObtemJanelaPrincipal(), ColecaoVelt, Velt);
    const TInstanciaUnica<TFoAssistAlteracao> Instancia(FoAssistAlteracao, &Form);
    Form.ExecutaModal();
}
