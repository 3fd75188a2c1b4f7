/*
 * Runs the restore wizard: the user picks a package kind and a file, the package is unpacked and
 * checked in a work folder, and its contents then replace the program's data. The small state
 * classes choose the next page, while the form does each page's work in ExecutaPagina and draws it
 * in ExibePagina. Descompacta leaves its findings in Copia, or in VeltNovo and OrigemDeclaracao,
 * and Substitui consumes them, so it must run after a successful Descompacta. PastaTrabalho,
 * Recusa and ResultadoDescompressao carry the outcome to the failure page.
 */
#include "FAssistRestCopSeg.h"

#include "ArquivoIni.h"
#include "CaminhosCopia.h"
#include "DialogoArquivo.h"
#include "Erros.h"
#include "IBColecaoVelt.h"
#include "InstanciaUnica.h"
#include "NomesArquivos.h"
#include "PaginaAssistente.h"
#include "Pastas.h"
#include "PosicaoAssistente.h"
#include "SubstituicaoArquivos.h"
#include "UtilInterface.h"
#include "ValidacaoCopia.h"
#include "Velt.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

#include <tuple>

TFormAssistRestCopSeg* FormAssistRestCopSeg = nullptr;

namespace {

const QString Titulo = QStringLiteral("Assistente de Restauração de Cópia de Segurança");
const QString FiltroBanco = QStringLiteral("Cópias de segurança da base de dados (*.cmp)");
const QString FiltroDeclaracao = QStringLiteral("Cópias de segurança de declaração (*.dbk)");
constexpr int Margem = 16;

using P = TPaginaRestCopSeg;

using TEstadoRestCopSeg = TEstadoPagina<TFormAssistRestCopSeg, P>;

// The flag given to Vai is true just for Concluir, so Tipo gets it when the user asks to finish
// from here and not on a plain advance.
class TEstadoRCS1 : public TEstadoRestCopSeg {
public:
    explicit TEstadoRCS1(TFormAssistRestCopSeg* Form) : TEstadoRestCopSeg(Form, P::Boas) {}
    bool Processa(TAcao Acao) override { return Vai(P::Tipo, Acao == TAcao::Concluir); }
};

class TEstadoRCS2 : public TEstadoRestCopSeg {
public:
    explicit TEstadoRCS2(TFormAssistRestCopSeg* Form) : TEstadoRestCopSeg(Form, P::Arquivo) {}
    bool Processa(TAcao) override { return Vai(P::Descompactacao, true); }
};

// Chooses among three ways on from the unpacking. A failure wins over the counts, because
// Descompacta may have refused the package before or after it counted anything.
class TEstadoRCS3 : public TEstadoRestCopSeg {
public:
    explicit TEstadoRCS3(TFormAssistRestCopSeg* Form) : TEstadoRestCopSeg(Form, P::Descompactacao) {}
    bool Processa(TAcao) override {
        if (GetFalha())
            return Vai(P::Falha);
        // The counts are shown whenever the current catalog holds declarations.
        if (Form->QtdeAtual > 0)
            return Vai(P::Confirmacao);
        // QtdeAtual is 0 here for an empty catalog, for an unusable one, and for a one-declaration
        // package, since Descompacta counts the current catalog just for a whole-database restore.
        // In these cases the wizard goes to the replacement without asking for confirmation.
        return Vai(P::Substituicao, !ErroBancoDeclaracao);
    }
};

class TEstadoRCS4 : public TEstadoRestCopSeg {
public:
    explicit TEstadoRCS4(TFormAssistRestCopSeg* Form) : TEstadoRestCopSeg(Form, P::Sucesso) {}
    bool Processa(TAcao) override { return Termina(); }
};

class TEstadoRCS5 : public TEstadoRestCopSeg {
public:
    explicit TEstadoRCS5(TFormAssistRestCopSeg* Form) : TEstadoRestCopSeg(Form, P::Falha) {}
    bool Processa(TAcao) override { return Termina(); }
};

// Confirmation has no branch of its own: going on means consent to the replacement, and the page's
// text tells the user to cancel otherwise.
class TEstadoRCS6 : public TEstadoRestCopSeg {
public:
    explicit TEstadoRCS6(TFormAssistRestCopSeg* Form) : TEstadoRestCopSeg(Form, P::Confirmacao) {}
    bool Processa(TAcao) override { return Vai(P::Substituicao, true); }
};

// The replacement has already run as the page's work when this is asked, so all that is left is to
// pick the page that reports the outcome.
class TEstadoRCS7 : public TEstadoRestCopSeg {
public:
    explicit TEstadoRCS7(TFormAssistRestCopSeg* Form) : TEstadoRestCopSeg(Form, P::Substituicao) {}
    bool Processa(TAcao) override { return Vai(GetFalha() ? P::Falha : P::Sucesso); }
};

class TEstadoRCS8 : public TEstadoRestCopSeg {
public:
    explicit TEstadoRCS8(TFormAssistRestCopSeg* Form) : TEstadoRestCopSeg(Form, P::Tipo) {}
    bool Processa(TAcao Acao) override { return Vai(P::Arquivo, Acao == TAcao::Concluir); }
};

// The pages' texts stand right of the picture, up to the window's margin.
constexpr int Direita = TFormAssistRestCopSeg::LarguraJanela - Margem;
// Direita is 640 - 16 = 624, so the text width is 624 less the left edge that the assistant pages
// share. Changing LarguraJanela moves both values along.
constexpr int LarguraTexto = Direita - XConteudoAssistente;

// Gives the count with its noun: 1 becomes "1 declaração" and 2 becomes "2 declarações". Zero or
// less gives an empty string, so a caller that wants to show zero must write it itself, as
// TextoConfirmacao does for the package's count.
QString Declaracoes(int Qtde) {
    if (Qtde <= 0)
        return {};
    return QString::number(Qtde) +
           (Qtde < 2 ? QStringLiteral(" declaração") : QStringLiteral(" declarações"));
}

} // namespace

// Builds the widgets first, since the first state is executed at the end of this constructor and
// showing or running a page reads the radio buttons and the edit.
TFormAssistRestCopSeg::TFormAssistRestCopSeg(QWidget* Dono) : TFormAssist(Dono) {
    setObjectName(QStringLiteral("FormAssistRestCopSeg"));
    setWindowTitle(Titulo);
    DefineTamanho(LarguraJanela, AlturaJanela);
    CriaPaginaBoas();
    CriaPaginaTipo();
    CriaPaginaArquivo();
    CriaPaginaDescompactacao();
    CriaPaginaConfirmacao();
    CriaPaginaSubstituicao();
    CriaPaginaSucesso();
    CriaPaginaFalha();

    // The states stand in the numeric order of TPaginaRestCopSeg, from Boas = 1 to Tipo = 8, which
    // is not the order the user sees: Tipo comes second on screen but last here. A new page needs
    // its number and its place in this list to agree.
    AdicionaEstados<TEstadoRCS1, TEstadoRCS2, TEstadoRCS3, TEstadoRCS4, TEstadoRCS5, TEstadoRCS6, TEstadoRCS7,
                    TEstadoRCS8>(*this);

    const QString& Secao = SecaoCopiaSeguranca;
    // The settings hold folders with the platform's separators, while the code here works with
    // Qt's forward slashes and no trailing one. JuntaCaminho and PastaExiste are given that form.
    DirCsDefault = RetiraBarraFinal(
        QDir::fromNativeSeparators(TArquivoIni::BuscaValor(Secao, QStringLiteral("DirCsDefault"), {})));
    DirCsUltimo = RetiraBarraFinal(
        QDir::fromNativeSeparators(TArquivoIni::BuscaValor(Secao, QStringLiteral("DirCsUltimo"), {})));
    ArqCsDefault = TArquivoIni::BuscaValor(Secao, QStringLiteral("ArqCsDefault"), {});
    ArqCsUltimo = TArquivoIni::BuscaValor(Secao, QStringLiteral("ArqCsUltimo"), {});
    PastaDados = ObtemPastaDados();
    DefineContextoBotoes(ContextoAjuda);
    // A replacement that a crash interrupted is finished or undone before anything else.
    RecuperaSubstituicaoInterrompida();
    PaginaAtual = 0;
    ExecutaEstadoAtual();
}

// Descompacta and Substitui clear PastaTrabalho after removing the folder. What can remain here is
// a package that was unpacked and accepted but never put in place, as when the user cancels at the
// confirmation.
TFormAssistRestCopSeg::~TFormAssistRestCopSeg() {
    RemovePastaRestauracao(PastaTrabalho);
}

// ---- the pages' widgets

void TFormAssistRestCopSeg::CriaPaginaBoas() {
    QWidget* p = CriaPaginaAssistente(*this, P::Boas, TFiguraAssistente::Boas);
    TextoAssistente(
        p,
        QStringLiteral("O Assistente de Restauração de Cópia de Segurança serve para recuperar os "
                       "dados de suas declarações caso estes tenham sido danificados."),
        {XConteudoAssistente, 16, LarguraTexto, 60});
    TextoAssistente(p, QStringLiteral("ATENÇÃO:"), {XConteudoAssistente, 84, LarguraTexto, 20})
        ->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    TextoAssistente(p,
                    QStringLiteral("A restauração substitui todos os dados de suas declarações. Portanto, "
                                   "execute-a apenas em caso de perda de dados."),
                    {XConteudoAssistente, 106, LarguraTexto, 44});
    TextoAssistente(p, QStringLiteral("Não utilize Cópia de Segurança gravada de programas anteriores"),
                    {XConteudoAssistente, 160, LarguraTexto, 44});
}

void TFormAssistRestCopSeg::CriaPaginaTipo() {
    QWidget* p = CriaPaginaAssistente(*this, P::Tipo, TFiguraAssistente::Formulario);
    TextoAssistente(p, QStringLiteral("Você deverá escolher qual o tipo de restauração deseja realizar:"),
                    {XConteudoAssistente, 24, LarguraTexto, 44});
    RBCopBanco = new QRadioButton(QStringLiteral("Restauração de Cópia de Segurança do Banco de Dados"), p);
    RBCopBanco->setObjectName(QStringLiteral("RBCopBanco"));
    RBCopBanco->setGeometry(XConteudoAssistente + 8, 84, LarguraTexto - 8, 24);
    RBCopDec = new QRadioButton(QStringLiteral("Restauração de Cópia de Segurança de uma Declaração"), p);
    RBCopDec->setObjectName(QStringLiteral("RBCopDec"));
    RBCopDec->setGeometry(XConteudoAssistente + 8, 116, LarguraTexto - 8, 24);
    // The group makes the two choices exclusive, and the whole database starts checked, so
    // RestauraBanco has a definite answer before the user touches anything.
    auto* Tipos = new QButtonGroup(p);
    Tipos->addButton(RBCopBanco);
    Tipos->addButton(RBCopDec);
    RBCopBanco->setChecked(true);
    // The signal is clicked, not toggled, so it answers the user alone: the setChecked call in
    // ExecutaPagina does not touch the buttons through this path.
    for (QRadioButton* b : {RBCopBanco, RBCopDec})
        connect(b, &QRadioButton::clicked, this, [this] {
            BtnAvancar->setEnabled(true);
            BtnOK->setEnabled(true);
        });
}

void TFormAssistRestCopSeg::CriaPaginaArquivo() {
    QWidget* p = CriaPaginaAssistente(*this, P::Arquivo, TFiguraAssistente::Disco);
    TextoAssistente(p, QStringLiteral("Selecione ou digite o nome completo do arquivo de cópia de segurança"),
                    {XConteudoAssistente, 40, LarguraTexto, 44});
    std::tie(EdArquivo, BitBtn1) = CampoArquivoAssistente(p, XConteudoAssistente, 96, Direita);
    // textChanged also fires when code sets or clears the edit, which is why EdArquivoChange first
    // checks that this page is the one shown.
    connect(EdArquivo, &QLineEdit::textChanged, this, [this] { EdArquivoChange(); });
    connect(BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
}

void TFormAssistRestCopSeg::CriaPaginaDescompactacao() {
    QWidget* p = CriaPaginaAssistente(*this, P::Descompactacao, TFiguraAssistente::Disco);
    TextoAssistente(p, QStringLiteral("Descompactando cópia de segurança..."),
                    {XConteudoAssistente, 70, LarguraTexto, 20});
    Gauge1 = new TBarraProgresso(p);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(XConteudoAssistente, 96, LarguraTexto, 20);
}

void TFormAssistRestCopSeg::CriaPaginaConfirmacao() {
    QWidget* p = CriaPaginaAssistente(*this, P::Confirmacao, TFiguraAssistente::Aviso);
    LbConfirmacao = TextoAssistente(p, {}, {XConteudoAssistente, 24, LarguraTexto, 150});
    LbConfirmacao->setObjectName(QStringLiteral("LbConfirmacao"));
}

void TFormAssistRestCopSeg::CriaPaginaSubstituicao() {
    QWidget* p = CriaPaginaAssistente(*this, P::Substituicao, TFiguraAssistente::Disco);
    TextoAssistente(p, QStringLiteral("Atualizando arquivos de dados..."),
                    {XConteudoAssistente, 70, LarguraTexto, 20});
    Gauge2 = new QProgressBar(p);
    Gauge2->setObjectName(QStringLiteral("Gauge2"));
    Gauge2->setRange(0, 100);
    Gauge2->setTextVisible(false);
    Gauge2->setGeometry(XConteudoAssistente, 96, LarguraTexto, 20);
}

void TFormAssistRestCopSeg::CriaPaginaSucesso() {
    QWidget* p = CriaPaginaAssistente(*this, P::Sucesso, TFiguraAssistente::Chegada);
    TextoAssistente(p, QStringLiteral("Sua restauração de cópia de segurança foi efetuada com sucesso."),
                    {XConteudoAssistente, 40, LarguraTexto, 60});
}

void TFormAssistRestCopSeg::CriaPaginaFalha() {
    QWidget* p = CriaPaginaAssistente(*this, P::Falha, TFiguraAssistente::Erro);
    LbErro = TextoAssistente(p, {}, {XConteudoAssistente, 40, LarguraTexto, 100});
    LbErro->setObjectName(QStringLiteral("LbErro"));
}

// The checked button is the sole record of the kind of restore. It is read again at each step,
// from the file filter to the replacement, so it must not change once unpacking has begun.
bool TFormAssistRestCopSeg::RestauraBanco() const {
    return RBCopBanco->isChecked();
}

void TFormAssistRestCopSeg::showEvent(QShowEvent* Evento) {
    TFormAssist::showEvent(Evento);
    // A spontaneous show comes from the window system, such as a return from the minimized state.
    // Positioning is skipped then, so that a window the user has moved stays where it is.
    if (!Evento->spontaneous())
        PosicionaAssistente(*this);
}

// Swaps the panel before setting the buttons. The fixed button states of each page are set here,
// and the work of a page may change them again while it runs.
void TFormAssistRestCopSeg::ExibePagina(int Pagina) {
    TrocaPainel(Pagina);
    DefineBotaoFechar(P(Pagina) == P::Sucesso || P(Pagina) == P::Falha);
    switch (P(Pagina)) {
    case P::Boas:
        setWindowTitle(Titulo);
        HabilitaBotoes(false, true, true, true);
        break;
    case P::Tipo:
        HabilitaBotoes(true, true, true, true);
        break;
    case P::Arquivo: {
        // Applies the same rule as EdArquivoChange: without a name there is nothing to go forward
        // with, though going back and cancelling stay possible.
        const bool Nome = !EdArquivo->text().isEmpty();
        HabilitaBotoes(true, Nome, Nome, true);
        break;
    }
    case P::Descompactacao:
    case P::Substituicao:
        // Unpacking and replacing start with the buttons off, so the user cannot leave while files
        // are being written. Descompacta turns Cancelar on for its checking phase.
        HabilitaBotoes(false, false, false, false);
        break;
    case P::Confirmacao:
        // The text is built at display time because both counts are known just after Descompacta
        // has run.
        LbConfirmacao->setText(TextoConfirmacao());
        HabilitaBotoes(false, true, true, true);
        break;
    case P::Sucesso:
        HabilitaBotoes(false, false, true, false);
        break;
    // The general text follows ResultadoDescompressao: 0 is a failed unpack, 1 a package that
    // unpacked but was refused or could not be put in place, and 2 a cancellation. A cancellation
    // gets no reason line, as the user already knows why.
    case P::Falha: {
        QString Texto =
            ResultadoDescompressao == 0   ? QStringLiteral("Houve um erro na descompressão do arquivo "
                                                             "de cópia de segurança.")
            : ResultadoDescompressao == 1 ? QStringLiteral("Houve um erro na restauração de cópia de "
                                                           "segurança.")
                                          : QStringLiteral("A restauração da cópia de segurança foi "
                                                           "cancelada.");
        // Why, under the general text.
        const QString Motivo =
            ResultadoDescompressao == 2 ? QString() : TextoRecusaCopia(Recusa, ArquivoCopia, RestauraBanco());
        if (!Motivo.isEmpty())
            Texto += u'\n' + Motivo;
        LbErro->setText(Texto);
        HabilitaBotoes(false, false, true, true);
        break;
    }
    default:
        HabilitaBotoes(true, true, true, true);
        break;
    }
}

// With 3 declarations in the catalog and 1 in the package it says "3 declarações" and "1
// declaração". QtdeAtual is above zero whenever TEstadoRCS3 leads here, so only QtdeCopia needs
// its own wording for zero.
QString TFormAssistRestCopSeg::TextoConfirmacao() const {
    return QStringLiteral("A sua base de dados atual contém ") + Declaracoes(QtdeAtual) +
           QStringLiteral(". Você estará substituindo esta base ") + QStringLiteral("por outra com ") +
           (QtdeCopia <= 0 ? QStringLiteral("0 declaração") : Declaracoes(QtdeCopia)) +
           QStringLiteral(". Caso não deseje efetuar o procedimento cancele a execução deste assistente.");
}

bool TFormAssistRestCopSeg::ExecutaPagina(int Pagina) {
    // With the main database in error, a single declaration has no usable catalog to be entered
    // into, so the choice is forced to the whole database before the page's work reads
    // RestauraBanco.
    if (ErroBancoPrincipal) {
        RBCopDec->setEnabled(false);
        RBCopBanco->setChecked(true);
    }
    switch (P(Pagina)) {
    case P::Arquivo:
        // A declaration's package always starts from an empty edit. For the whole database a name
        // already typed is kept, and an empty edit is filled from the last backup if its folder
        // still exists.
        if (!RestauraBanco()) {
            EdArquivo->clear();
        } else if (EdArquivo->text().isEmpty()) {
            ArquivoCopia = PastaExiste(DirCsUltimo) ? JuntaCaminho(DirCsUltimo, ArqCsUltimo) : QString();
            EdArquivo->setText(QDir::toNativeSeparators(ArquivoCopia));
        }
        // A remembered folder that is gone is forgotten along with the name. VerificaArquivo then
        // resolves a bare name against the program folder.
        if (!PastaExiste(DirCsDefault)) {
            EdArquivo->clear();
            DirCsDefault.clear();
        }
        // Called directly because clearing an edit that is already empty, or setting the same
        // text, emits no textChanged.
        EdArquivoChange();
        return true;
    case P::Descompactacao:
        return Descompacta();
    case P::Substituicao:
        return Substitui();
    default:
        return true;
    }
}

// Unpacks the package, then checks it, and returns true only when both succeed. On success the
// work folder is kept for Substitui; on any failure it is removed at once. The counts and the
// refusal are reset first, since QtdeAtual also decides whether the confirmation page appears.
bool TFormAssistRestCopSeg::Descompacta() {
    HabilitaBotoes(false, false, false, false);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    QtdeAtual = 0;
    QtdeCopia = 0;
    Recusa = {};
    const bool CatalogoInutilizavel = ErroBancoPrincipal;
    RemovePastaRestauracao(PastaTrabalho);
    PastaTrabalho = CriaPastaRestauracao();
    // The checks' children start meanwhile: one for a declaration's package.
    if (!PastaTrabalho.isEmpty())
        PreparaVerificacaoCopia(PastaTrabalho, ArquivoCopia, RestauraBanco() ? 0 : 1);
    {
        // The gauge steps on its clock, not at every percent: a repaint a percent cost the unpack
        // of a large declaration a sixth of its time.
        const TProgressoExterno Progresso(Gauge1, TProgressoExterno::TPassos::PorIntervalo);
        // Without a work folder the result is 0, the same as a failed unpack, and DescompactaCopia
        // is not called.
        ResultadoDescompressao = PastaTrabalho.isEmpty() ? 0
                                                         : DescompactaCopia(ArquivoCopia, PastaTrabalho,
                                                                            &TProgressoExterno::Informa);
    }
    bool Valida = ResultadoDescompressao == 1;
    // The reason is looked up for result 0 alone. A cancelled unpack, 2, leaves Recusa empty, and
    // an unpacked package gets its reason from the checks below.
    if (ResultadoDescompressao == 0)
        Recusa = RecusaDescompactacao(ArquivoCopia, PastaTrabalho, RestauraBanco());
    if (Valida) {
        Gauge1->setValue(100);
        // The checks take what they take: the gauge shows work going on, and Cancelar stops them.
        Gauge1->setRange(0, 0);
        // Cancelar works by polling: the checks receive the lambda and ask it for Cancelado, so
        // the button takes effect at their next question and not at the click.
        CancelBtn->setEnabled(true);
        const auto Cancelar = [this] { return Cancelado; };
        // Nothing of the data folder changes unless the package is one this program wrote whole.
        if (RestauraBanco()) {
            // The package's checks have counted its catalog's rows.
            Valida = VerificaCopiaBanco(PastaTrabalho, Copia, &Recusa, Cancelar);
            if (Valida)
                QtdeCopia = Copia.QtdeDeclaracoes;
            if (Valida && !CatalogoInutilizavel) {
                TColecaoVelt Atual;
                // A negative total counts as 0, so -1 leads to no confirmation page, as an empty
                // catalog does.
                QtdeAtual = std::max(Atual.ObtemTotal(), 0);
            }
        } else {
            // VeltNovo is given a bare pointer to the object ErrosNovo owns, so the two must live
            // equally long. They are members because Substitui still needs VeltNovo after this
            // method has returned.
            ErrosNovo = std::make_unique<TErros>();
            VeltNovo = std::make_unique<TVelt>();
            VeltNovo->SetErros(ErrosNovo.get());
            Valida = VerificaCopiaDeclaracao(PastaTrabalho, *VeltNovo, OrigemDeclaracao, &Recusa, Cancelar);
        }
        CancelBtn->setEnabled(false);
        Gauge1->setRange(0, 100);
        Gauge1->setValue(100);
        // The unpack itself gave 1, which would show the text of a failed restore. Changing it to
        // 2 makes the failure page say that the restore was cancelled.
        if (Recusa.Motivo == TMotivoRecusa::Cancelado)
            ResultadoDescompressao = 2;
    }
    if (!Valida) {
        CancelBtn->setEnabled(true);
        RemovePastaRestauracao(PastaTrabalho);
        PastaTrabalho.clear();
    }
    return Valida;
}

// Puts the checked package in place and reports whether that worked. The work folder is removed
// either way, so a second attempt has to unpack the package again.
bool TFormAssistRestCopSeg::Substitui() {
    HabilitaBotoes(false, false, false, false);
    // A range of 0 to 0 would turn the bar into a busy indicator, hence at least 1: three origins
    // give 0 to 3, and none gives 0 to 1.
    Gauge2->setRange(0, std::max(1, int(Copia.Origens.size())));
    Gauge2->setValue(0);
    bool Feita = false;
    if (RestauraBanco())
        Feita = RestauraCopiaBanco(Copia);
    else if (VeltNovo)
        Feita = RestauraCopiaDeclaracao(OrigemDeclaracao, *VeltNovo);
    Gauge2->setValue(Gauge2->maximum());
    RemovePastaRestauracao(PastaTrabalho);
    PastaTrabalho.clear();
    HabilitaBotoes(false, true, true, !Feita);
    if (!Feita) {
        // The package was unpacked whole: what failed is the replacement.
        ResultadoDescompressao = 1;
        Recusa = {};
    }
    return Feita;
}

// Checks the file name only when the question concerns the file page and that page is on screen.
// Other pages have nothing to validate and let the user pass.
bool TFormAssistRestCopSeg::PodeAvancar(int Indice) {
    if (P(Indice) == P::Arquivo && NaPagina(P::Arquivo))
        return VerificaArquivo();
    return true;
}

// Turns the typed name into ArquivoCopia and says whether its folder exists. The file itself is
// not looked for here; a missing one shows up when Descompacta tries to unpack it.
bool TFormAssistRestCopSeg::VerificaArquivo() {
    const QString Digitado = EdArquivo->text().trimmed();
    if (Digitado.isEmpty()) {
        BtnAvancar->setEnabled(false);
        BtnOK->setEnabled(false);
        return false;
    }
    // With no remembered folder the folder typed is checked itself.
    const QString Caminho = CaminhoDigitado(Digitado);
    // A bare name is resolved against the base folder and a full path stands as typed: with
    // "/dados/copias" remembered, "a.cmp" becomes "/dados/copias/a.cmp", while "/mnt/b.cmp" stays
    // the same.
    const QFileInfo Info(
        QDir(DirCsDefault.isEmpty() ? ObtemPastaPrograma() : DirCsDefault).absoluteFilePath(Caminho));
    const QString Pasta = RetiraBarraFinal(Info.absolutePath());
    // For a file directly under the root, removing the final slash can leave nothing, so "/" is
    // put back. An empty DirCsDefault would mean that no folder is remembered.
    DirCsDefault = Pasta.isEmpty() ? QStringLiteral("/") : Pasta;
    // The name is empty when the typed text ends in a slash, as in "/mnt/". Such a folder may
    // exist but gives no package to open, so it is rejected with the same message.
    if (PastaExiste(DirCsDefault) && !Info.fileName().isEmpty()) {
        ArquivoCopia = JuntaCaminho(DirCsDefault, Info.fileName());
        return true;
    }
    TErro::ExibeMensagem(QStringLiteral("Não existe o diretório que você especificou."), mtError, mbOK, 0);
    EdArquivo->clear();
    BtnAvancar->setEnabled(false);
    BtnOK->setEnabled(false);
    return false;
}

void TFormAssistRestCopSeg::BitBtn1Click() {
    TDialogoArquivo Dialogo(this, {RestauraBanco() ? FiltroBanco : FiltroDeclaracao});
    Dialogo.setObjectName(QStringLiteral("OpenDialog1"));
    Dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    Dialogo.setFileMode(QFileDialog::ExistingFile);
    // The folder of the name in the edit (a name without its folder lies where leaving the page
    // looks for it), else the remembered folder, else the program folder.
    const QString Editado = CaminhoDigitado(EdArquivo->text());
    Dialogo.setDirectory(PastaInicialDialogo(
        {PastaDoNomeDigitado(Editado, DirCsDefault.isEmpty() ? ObtemPastaPrograma() : DirCsDefault),
         DirCsDefault}));
    // Preselects the name already in the edit, so reopening the dialog starts from the current
    // choice.
    Dialogo.selectFile(QFileInfo(Editado).fileName());
    const bool Escolhido = Dialogo.exec() == QDialog::Accepted && !Dialogo.selectedFiles().isEmpty();
    // Back on the name, so that Enter goes on with it.
    EdArquivo->setFocus();
    if (!Escolhido)
        return;
    // Setting the text fires textChanged, and EdArquivoChange then enables the buttons for the
    // chosen name.
    EdArquivo->setText(QDir::toNativeSeparators(Dialogo.selectedFiles().constFirst()));
    if (!EdArquivo->text().isEmpty()) {
        const QFileInfo Info(Dialogo.selectedFiles().constFirst());
        // The chosen file's folder becomes the base for names typed later without a folder, and
        // the starting folder the dialog falls back on.
        DirCsDefault = RetiraBarraFinal(Info.absolutePath());
        ArqCsDefault = Info.fileName();
    }
}

// Tests the raw text, so a lone space enables the buttons. VerificaArquivo trims the text and
// turns them off again if nothing is left.
void TFormAssistRestCopSeg::EdArquivoChange() {
    if (!NaPagina(P::Arquivo))
        return;
    const bool Nome = !EdArquivo->text().isEmpty();
    BtnAvancar->setEnabled(Nome);
    BtnOK->setEnabled(Nome);
}

// A call made while the wizard is already open does nothing, because the global pointer is set for
// as long as one runs.
void ExibeAssistRestauracao(QWidget* Dono) {
    if (FormAssistRestCopSeg)
        return;
    TFormAssistRestCopSeg Form(Dono ? Dono : ObtemJanelaPrincipal());
    // Declared after Form, so it is destroyed first and its hold on the global pointer ends before
    // the form it refers to is gone.
    const TInstanciaUnica<TFormAssistRestCopSeg> Instancia(FormAssistRestCopSeg, &Form);
    Form.ExecutaModal();
}
