/*
 * Walks the user through a backup of either the whole database or one declaration and packs the
 * chosen files into one package. Small state classes decide which page follows which, while the
 * form's ExibePagina sets the buttons of a page and ExecutaPagina does its work. The Arquivo page
 * fills the file list and proposes a name, VerificaArquivo turns the typed text into
 * CaminhoCompleto, and Compacta packs to that path. ResultadoCompressao and ArquivoFalho carry the
 * outcome to the Falha page, and the Sucesso page saves the folder and name for next time.
 */
#include "FAssistCopSeg.h"

#include "ArquivoIni.h"
#include "CaminhosCopia.h"
#include "CopiaSeguranca.h"
#include "DialogoArquivo.h"
#include "Erros.h"
#include "IBColecao.h"
#include "InstanciaUnica.h"
#include "Ni.h"
#include "NomesArquivos.h"
#include "PaginaAssistente.h"
#include "Pastas.h"
#include "PosicaoAssistente.h"
#include "Unidades.h"
#include "UtilInterface.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>

#include <cmath>
#include <tuple>

// Null while no wizard is open; ExibeAssistCopSeg tests it to refuse a second one.
TFormAssistCopSeg* FormAssistCopSeg = nullptr;

namespace {

const QString Titulo = QStringLiteral("Assistente de Cópia de Segurança");
const QString ArquivoPadrao = QStringLiteral("CopSeg.cmp");
const QString FiltroBanco = QStringLiteral("Cópias de segurança da base de dados (*.cmp)");
const QString FiltroDeclaracao = QStringLiteral("Cópias de segurança de declaração (*.dbk)");
const QString TextoErroGeracao = QStringLiteral("Houve um erro na geração de sua cópia de segurança.");
constexpr int Margem = 16;

// The fallback when no folder is configured, and also when the user types a bare file name without
// a folder.
QString PastaPadrao() {
    return JuntaCaminho(ObtemPastaPrograma(), NomePastaCopiaSeguranca.toString());
}

// The extension the package must end with, appended when it does not.
QString ComExtensao(const QString& Nome, bool Banco) {
    // The comparison ignores case, so "MAIO.CMP" stays as typed, while a name with some other
    // ending keeps it and gets the extension after it: "maio.zip" becomes "maio.zip.cmp" for a
    // database copy.
    const QString Extensao = Banco ? ExtensaoCopiaSeguranca.toString() : ExtensaoCopiaBanco.toString();
    return Nome.endsWith(Extensao, Qt::CaseInsensitive) ? Nome : Nome + Extensao;
}

using P = TPaginaCopSeg;

// One state a page, state n showing page n; each says where the buttons lead from it.
using TEstadoCopSeg = TEstadoPagina<TFormAssistCopSeg, P>;

// The numbers of the states follow the pages' numbers, not the route. A database copy runs through
// 1, 7, 2, 4 and then 5 or 6; a declaration adds 8 after 7, and a floppy can add 3 after 2. Where
// Vai gets a comparison as its second argument, it is told whether the action was Concluir.
class TEstadoCS1 : public TEstadoCopSeg {
public:
    explicit TEstadoCS1(TFormAssistCopSeg* Form) : TEstadoCopSeg(Form, P::Boas) {}
    bool Processa(TAcao Acao) override { return Vai(P::Tipo, Acao == TAcao::Concluir); }
};

// The floppy page comes next only for Avancar with EmDisquete set, which VerificaArquivo works out
// from the folder typed. Concluir goes straight to packing, even on a floppy.
class TEstadoCS2 : public TEstadoCopSeg {
public:
    explicit TEstadoCS2(TFormAssistCopSeg* Form) : TEstadoCopSeg(Form, P::Arquivo) {}
    bool Processa(TAcao Acao) override {
        if (Acao == TAcao::Avancar && Form->EmDisquete)
            return Vai(P::Disquetes);
        return Vai(P::Compactacao, true);
    }
};

// Whatever the action, packing follows; the page just tells how many floppies to have ready.
class TEstadoCS3 : public TEstadoCopSeg {
public:
    explicit TEstadoCS3(TFormAssistCopSeg* Form) : TEstadoCopSeg(Form, P::Disquetes) {}
    bool Processa(TAcao) override { return Vai(P::Compactacao, true); }
};

// Branches on GetFalha(), so the outcome of the packing and not the button pressed selects the
// last page.
class TEstadoCS4 : public TEstadoCopSeg {
public:
    explicit TEstadoCS4(TFormAssistCopSeg* Form) : TEstadoCopSeg(Form, P::Compactacao) {}
    bool Processa(TAcao) override { return Vai(GetFalha() ? P::Falha : P::Sucesso); }
};

// Any action ends the wizard normally, since the copy is already made.
class TEstadoCS5 : public TEstadoCopSeg {
public:
    explicit TEstadoCS5(TFormAssistCopSeg* Form) : TEstadoCopSeg(Form, P::Sucesso) {}
    bool Processa(TAcao) override { return Termina(); }
};

// Any action ends the wizard through Cancela, so that a failed copy does not close like a finished
// one.
class TEstadoCS6 : public TEstadoCopSeg {
public:
    explicit TEstadoCS6(TFormAssistCopSeg* Form) : TEstadoCopSeg(Form, P::Falha) {}
    bool Processa(TAcao) override { return Cancela(); }
};

// Reads the radio buttons at the moment of leaving, so going back and changing the kind of copy
// changes the route. A database copy has no declaration to pick and skips that page.
class TEstadoCS7 : public TEstadoCopSeg {
public:
    explicit TEstadoCS7(TFormAssistCopSeg* Form) : TEstadoCopSeg(Form, P::Tipo) {}
    bool Processa(TAcao Acao) override {
        return Vai(Form->CopiaDoBanco() ? P::Arquivo : P::Declaracao, Acao == TAcao::Concluir);
    }
};

// The file page reads the selected row itself, so nothing is handed over here.
class TEstadoCS8 : public TEstadoCopSeg {
public:
    explicit TEstadoCS8(TFormAssistCopSeg* Form) : TEstadoCopSeg(Form, P::Declaracao) {}
    bool Processa(TAcao Acao) override { return Vai(P::Arquivo, Acao == TAcao::Concluir); }
};

// The pages' texts stand right of the picture, up to the window's margin.
constexpr int Direita = TFormAssistCopSeg::LarguraJanela - Margem;
// Both operands are compile-time constants, so the text width follows LarguraJanela without
// further changes.
constexpr int LarguraTexto = Direita - XConteudoAssistente;

} // namespace

// The order matters: the pages create the widgets that ExibePagina and ExecutaPagina use through
// plain pointers, and the settings fill the folder and name fields. Both must be done before the
// first state runs at the end.
TFormAssistCopSeg::TFormAssistCopSeg(QWidget* Dono) : TFormAssist(Dono) {
    setObjectName(QStringLiteral("FormAssistCopSeg"));
    setWindowTitle(Titulo);
    DefineTamanho(LarguraJanela, AlturaJanela);
    CriaPaginaBoas();
    CriaPaginaTipo();
    CriaPaginaDeclaracao();
    CriaPaginaArquivo();
    CriaPaginaDisquetes();
    CriaPaginaCompactacao();
    CriaPaginaSucesso();
    CriaPaginaFalha();

    // Listed by state number, so that state n stays matched with page n; a new state has to keep
    // this order.
    AdicionaEstados<TEstadoCS1, TEstadoCS2, TEstadoCS3, TEstadoCS4, TEstadoCS5, TEstadoCS6, TEstadoCS7,
                    TEstadoCS8>(*this);

    // Each setting has its own fallback: the program's backup folder for the two folders and
    // CopSeg.cmp for the two names. "Default" and "Ultimo" are kept apart because
    // GravaConfiguracao may save the last one without touching the default.
    TArquivoIni::BuscaValor(SecaoCopiaSeguranca, QStringLiteral("DirCsDefault"), DirCsDefault, PastaPadrao());
    TArquivoIni::BuscaValor(SecaoCopiaSeguranca, QStringLiteral("DirCsUltimo"), DirCsUltimo, PastaPadrao());
    TArquivoIni::BuscaValor(SecaoCopiaSeguranca, QStringLiteral("ArqCsDefault"), ArqCsDefault, ArquivoPadrao);
    TArquivoIni::BuscaValor(SecaoCopiaSeguranca, QStringLiteral("ArqCsUltimo"), ArqCsUltimo, ArquivoPadrao);
    // GravaConfiguracao stores folders with native separators; inside the form they use "/" and
    // have no final bar, as the path handling here expects.
    DirCsDefault = RetiraBarraFinal(QDir::fromNativeSeparators(DirCsDefault));
    DirCsUltimo = RetiraBarraFinal(QDir::fromNativeSeparators(DirCsUltimo));
    CaminhoCompleto = JuntaCaminho(DirCsDefault, ArqCsDefault);
    NomeDialogo = ArqCsDefault;
    DefineContextoBotoes(ContextoAjuda);
    PaginaAtual = 0;
    ExecutaEstadoAtual();
}

TFormAssistCopSeg::~TFormAssistCopSeg() {
    // Nothing this wizard gave the library waits for a later pack.
    LimpaListaArquivos();
}

// ---- the pages' widgets

void TFormAssistCopSeg::CriaPaginaBoas() {
    QWidget* p = CriaPaginaAssistente(*this, P::Boas, TFiguraAssistente::Boas);
    TextoAssistente(
        p,
        QStringLiteral("A cópia de segurança serve para que você possa recuperar os dados de suas "
                       "declarações em caso de perda dos mesmos."),
        {XConteudoAssistente, 24, LarguraTexto, 60});
    TextoAssistente(
        p,
        QStringLiteral("Usar o assistente é fácil. Basta clicar no botão \"Avançar\" e responder às "
                       "questões apresentadas."),
        {XConteudoAssistente, 100, LarguraTexto, 60});
}

void TFormAssistCopSeg::CriaPaginaTipo() {
    QWidget* p = CriaPaginaAssistente(*this, P::Tipo, TFiguraAssistente::Formulario);
    TextoAssistente(
        p,
        QStringLiteral("Você poderá optar entre fazer a cópia de segurança de todas as declarações "
                       "que estão na sua base, ou escolher especificamente uma declaração."),
        {XConteudoAssistente, 24, LarguraTexto, 64});
    RBCopBanco = new QRadioButton(QStringLiteral("Cópia de Segurança do Banco de Dados"), p);
    RBCopBanco->setObjectName(QStringLiteral("RBCopBanco"));
    RBCopBanco->setGeometry(XConteudoAssistente + 8, 104, LarguraTexto - 8, 24);
    RBCopDec = new QRadioButton(QStringLiteral("Cópia de Segurança de uma Declaração"), p);
    RBCopDec->setObjectName(QStringLiteral("RBCopDec"));
    RBCopDec->setGeometry(XConteudoAssistente + 8, 136, LarguraTexto - 8, 24);
    // The group makes the two choices exclusive, and as a child of the page it is deleted with it.
    auto* Tipos = new QButtonGroup(p);
    Tipos->addButton(RBCopBanco);
    Tipos->addButton(RBCopDec);
    // A kind is selected from the start, so CopiaDoBanco has an answer before any click.
    // setChecked does not emit clicked, so the buttons for this first choice come from
    // ExibePagina.
    RBCopBanco->setChecked(true);
    connect(RBCopBanco, &QRadioButton::clicked, this, [this] { RBCopBancoClick(); });
    connect(RBCopDec, &QRadioButton::clicked, this, [this] { RBCopDecClick(); });
}

void TFormAssistCopSeg::CriaPaginaDeclaracao() {
    QWidget* p = CriaPaginaAssistente(*this, P::Declaracao);
    TextoAssistente(p, QStringLiteral("Selecione a declaração:"), {Margem, 12, Direita - Margem, 22});
    DBGrDeclaracao = new QTableView(p);
    DBGrDeclaracao->setObjectName(QStringLiteral("DBGrDeclaracao"));
    DBGrDeclaracao->setGeometry(Margem, 38, Direita - Margem, p->height() - 48);
    // The grid shows the rows of IBQryVelts, which stays without data until ExecutaPagina opens it
    // on entering this page.
    IBQryVelts.AssociaDeclaracoes(DBGrDeclaracao, 48);
}

void TFormAssistCopSeg::CriaPaginaArquivo() {
    QWidget* p = CriaPaginaAssistente(*this, P::Arquivo, TFiguraAssistente::Disco);
    TextoAssistente(p, QStringLiteral("Selecione ou digite o nome completo do arquivo de cópia de segurança"),
                    {XConteudoAssistente, 40, LarguraTexto, 44});
    std::tie(EdArquivo, BitBtn1) = CampoArquivoAssistente(p, XConteudoAssistente, 96, Direita);
    // textChanged also fires for setText, so names put in by the program or by the file dialog
    // update the buttons just as typing does.
    connect(EdArquivo, &QLineEdit::textChanged, this, [this] { EdArquivoChange(); });
    connect(BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
}

void TFormAssistCopSeg::CriaPaginaDisquetes() {
    QWidget* p = CriaPaginaAssistente(*this, P::Disquetes, TFiguraAssistente::Disquete);
    // Created empty because the text depends on the total size, which is known only when
    // ExecutaPagina reaches this page.
    LbDisquetes = TextoAssistente(p, {}, {XConteudoAssistente, 40, LarguraTexto, 100});
    LbDisquetes->setObjectName(QStringLiteral("LbDisquetes"));
}

void TFormAssistCopSeg::CriaPaginaCompactacao() {
    QWidget* p = CriaPaginaAssistente(*this, P::Compactacao, TFiguraAssistente::Disco);
    LbProgresso = TextoAssistente(p, QStringLiteral("Progresso da Compressão"),
                                  {XConteudoAssistente, 100, LarguraTexto, 20});
    LbProgresso->setObjectName(QStringLiteral("LbProgresso"));
    GaugeTotal = new TBarraProgresso(p);
    GaugeTotal->setObjectName(QStringLiteral("GaugeTotal"));
    // The heights given here and to LbProgresso are provisional: ExibePagina moves both according
    // to the screen's resolution.
    GaugeTotal->setGeometry(XConteudoAssistente, 124, LarguraTexto, 20);
}

void TFormAssistCopSeg::CriaPaginaSucesso() {
    QWidget* p = CriaPaginaAssistente(*this, P::Sucesso, TFiguraAssistente::Chegada);
    LbSucesso = TextoAssistente(p, {}, {XConteudoAssistente, 40, LarguraTexto, 80});
    LbSucesso->setObjectName(QStringLiteral("LbSucesso"));
}

void TFormAssistCopSeg::CriaPaginaFalha() {
    QWidget* p = CriaPaginaAssistente(*this, P::Falha, TFiguraAssistente::Erro);
    LbFalha = TextoAssistente(p, TextoErroGeracao, {XConteudoAssistente, 40, LarguraTexto, 120});
    LbFalha->setObjectName(QStringLiteral("LbFalha"));
}

// The one test for the kind of copy. It reads the radio button each time instead of keeping a
// copy, so routes, extensions, filters and file lists cannot disagree.
bool TFormAssistCopSeg::CopiaDoBanco() const {
    return RBCopBanco->isChecked();
}

void TFormAssistCopSeg::showEvent(QShowEvent* Evento) {
    TFormAssist::showEvent(Evento);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; skipping them leaves the window where the user moved it.
    if (!Evento->spontaneous())
        PosicionaAssistente(*this);
}

// ---- pages

void TFormAssistCopSeg::ExibePagina(int Pagina) {
    TrocaPainel(Pagina);
    DefineBotaoFechar(P(Pagina) == P::Sucesso || P(Pagina) == P::Falha);
    // The frame gives the page its focus once its work is done (the file's name is filled then).
    switch (P(Pagina)) {
    case P::Boas:
        setWindowTitle(Titulo);
        HabilitaBotoes(false, true, false, true);
        break;
    case P::Tipo: {
        // The second and third flags govern BtnAvancar and BtnOK. BtnOK stays off for a
        // declaration copy, because the declaration still has to be picked on the next page.
        // RBCopBancoClick and RBCopDecClick apply the same rule on a click.
        const bool Escolha = RBCopBanco->isChecked() || RBCopDec->isChecked();
        HabilitaBotoes(true, Escolha, Escolha && RBCopBanco->isChecked(), true);
        break;
    }
    case P::Declaracao:
        HabilitaBotoes(true, true, true, true);
        break;
    case P::Arquivo: {
        // The same test as in EdArquivoChange: blanks alone do not count as a name.
        const bool Nome = !EdArquivo->text().trimmed().isEmpty();
        HabilitaBotoes(true, Nome, Nome, true);
        break;
    }
    case P::Disquetes:
        HabilitaBotoes(true, false, false, true);
        // Just BtnAvancar is turned on again; BtnOK stays disabled on this page.
        BtnAvancar->setEnabled(true);
        break;
    case P::Compactacao: {
        HabilitaBotoes(false, false, false, true);
        // Scales the heights from 96 dots per inch and cuts off the fraction: at 96 the bar lies
        // at 70 and its label at 54, at 120 they lie at 87 (from 87.5) and 67 (from 67.5).
        const double Ppp = PontosPorPolegadaTela(this);
        GaugeTotal->move(GaugeTotal->x(), int(std::trunc(70 * Ppp / 96)));
        LbProgresso->move(LbProgresso->x(), int(std::trunc(54 * Ppp / 96)));
        break;
    }
    case P::Sucesso:
    case P::Falha:
        HabilitaBotoes(false, false, true, false);
        break;
    default:
        HabilitaBotoes(true, true, true, true);
        break;
    }
}

bool TFormAssistCopSeg::ExecutaPagina(int Pagina) {
    switch (P(Pagina)) {
    case P::Declaracao:
        // A catalog that cannot be opened and one without rows are treated alike: both forward
        // buttons go off. The row count is read only after a successful opening, and the page
        // still returns true, so this is not taken for a failed step.
        if (!IBQryVelts.Abre(TFiltroCatalogo{}) || IBQryVelts.Linhas().QtdeLinhas() == 0) {
            BtnAvancar->setEnabled(false);
            BtnOK->setEnabled(false);
        } else {
            IBQryVelts.SetLinhaAtual(0);
            DBGrDeclaracao->setFocus();
        }
        return true;
    case P::Arquivo: {
        if (!CopiaDoBanco()) {
            // Without a current row LinhaAtual is negative and the first row is taken. The values
            // are copied into fields because Compacta closes the query before it needs them for
            // the name inside the package.
            const int Linha = std::max(IBQryVelts.LinhaAtual(), 0);
            NrPfPjEscolhido = IBQryVelts.Valor(Linha, QStringLiteral("NR_PF_PJ")).trimmed();
            AnoEscolhido = IBQryVelts.Valor(Linha, QStringLiteral("AN_RETENCA")).trimmed();
        }
        // Runs without the in-use check and its result is not tested, so the page opens even with
        // an incomplete list; Compacta looks again before packing. The call also sets
        // FiltroDialogo for the file dialog and TamanhoTotal for the floppy page.
        PreparaArquivos(false);
        if (CopiaDoBanco()) {
            EdArquivo->setText(QDir::toNativeSeparators(JuntaCaminho(DirCsUltimo, ArqCsUltimo)));
        } else {
            // The check digits are computed and appended to the catalog's number: 112223330001
            // gets 81, and with year 2005 the name is the prefix, 11222333000181, 2005 and the
            // extension.
            const QString Ni = NrPfPjEscolhido + TNiContribuinte::CalculaDVNi(NrPfPjEscolhido);
            EdArquivo->setText(QDir::toNativeSeparators(
                JuntaCaminho(DirCsUltimo, PrefixoBancoDeclaracao.toString() + Ni + AnoEscolhido +
                                              ExtensaoCopiaBanco.toString())));
        }
        // A starting value; VerificaArquivo replaces it with the path made from the edit's text.
        CaminhoCompleto = JuntaCaminho(DirCsUltimo, ArqCsUltimo);
        NomeDialogo = QFileInfo(CaminhoDigitado(EdArquivo->text())).fileName();
        // Called directly because setText emits no textChanged when the text is the same as
        // before, as on coming back to this page.
        EdArquivoChange();
        return true;
    }
    case P::Disquetes: {
        // TamanhoTotal comes from PreparaArquivos on the file page, so that page must have run
        // first.
        const int n = QtdeDisquetes(TamanhoTotal);
        LbDisquetes->setText(
            n == 1
                ? QStringLiteral(
                      "Você precisará aproximadamente de um disquete vazio para efetuar a cópia de "
                      "segurança. Certifique-se de que o mesmo esteja inserido na unidade selecionada")
                : QStringLiteral("Você precisará aproximadamente de até ") + QString::number(n) +
                      QStringLiteral(" disquetes vazios para efetuar a cópia de segurança. Insira o primeiro "
                                     "na unidade selecionada"));
        return true;
    }
    case P::Compactacao:
        // The result of the packing is the result of the page.
        return Compacta();
    case P::Sucesso:
        LbSucesso->setText(EmDisquete
                               ? QStringLiteral("Sua cópia de segurança foi efetuada com sucesso. Etiquete "
                                                "o(s) disquete(s) e guarde-o(s) em lugar seguro.")
                               : QStringLiteral("Sua cópia de segurança foi efetuada com sucesso."));
        GravaConfiguracao();
        return true;
    case P::Falha:
        // A cancelled copy is tested first, so it is never reported as a reading error. After that
        // a file named in ArquivoFalho gives the detailed text, and the general one is left for
        // the rest.
        if (ResultadoCompressao == 2)
            LbFalha->setText(QStringLiteral("A geração da cópia de segurança foi cancelada."));
        else if (!ArquivoFalho.isEmpty())
            LbFalha->setText(TextoErroGeracao + QStringLiteral(" O arquivo ") +
                             QDir::toNativeSeparators(ArquivoFalho) +
                             QStringLiteral(" não pôde ser lido ou está em uso por outro programa."));
        else if (ResultadoCompressao == 0)
            LbFalha->setText(TextoErroGeracao + u' ');
        else
            LbFalha->setText(TextoErroGeracao);
        return true;
    default:
        return true;
    }
}

// Rebuilds the list, its total size, the failing file and the dialog's filter from nothing, so it
// can be called again after the user goes back and chooses differently. VerificaUso is handed on
// to the functions that find the files.
bool TFormAssistCopSeg::PreparaArquivos(bool VerificaUso) {
    TamanhoTotal = 0;
    ArquivoFalho.clear();
    Arquivos.clear();
    bool Completa;
    if (CopiaDoBanco()) {
        Completa = ArquivosDoBanco(Arquivos, ArquivoFalho, VerificaUso);
        FiltroDialogo = FiltroBanco;
    } else {
        QString Arquivo;
        // An empty number fails before any search, leaving ArquivoFalho empty, so the failure page
        // then shows its general text.
        Completa = !NrPfPjEscolhido.isEmpty() &&
                   ArquivoDaDeclaracao(NrPfPjEscolhido, AnoEscolhido, Arquivo, ArquivoFalho, VerificaUso);
        if (Completa)
            Arquivos << Arquivo;
        FiltroDialogo = FiltroDeclaracao;
    }
    for (const QString& a : std::as_const(Arquivos))
        TamanhoTotal += BlocosDe128(QFileInfo(a).size());
    // Kept for Compacta, which may reuse the list only if it was whole.
    ListaCompleta = Completa;
    return Completa;
}

bool TFormAssistCopSeg::Compacta() {
    GaugeTotal->setRange(0, 100);
    GaugeTotal->setValue(0);
    // Worked out again from the final path, since GravaPacote and the success text both depend on
    // it.
    EmDisquete = EhDisquete(QFileInfo(CaminhoCompleto).absolutePath());
    // 0 means nothing was packed and stays if the files are not all available; 1 is success and 2
    // a cancelled copy.
    ResultadoCompressao = 0;
    // The files are checked again now, just before they are packed: a declaration that cannot be
    // read, or that another program holds, is no backup. While the wizard is open nothing else
    // changes the catalog, so that the list of page 2 stands when it was whole; when a file of it
    // has gone meanwhile the list is made again.
    ArquivoFalho.clear();
    // An incomplete list goes directly to PreparaArquivos(true). A complete one is only checked,
    // and rebuilt if a file fails; the rebuild clears ArquivoFalho, so the name reported is the
    // one found last.
    const bool Completa =
        (ListaCompleta && ArquivosDisponiveis(Arquivos, ArquivoFalho)) || PreparaArquivos(true);
    // Nothing of this program keeps a database attached while it is packed.
    IBQryVelts.Fecha();
    TColecao::LiberaBancos();
    if (Completa) {
        // From here on a failure belongs to the packing, so no file name from the checks may reach
        // the failure page.
        ArquivoFalho.clear();
        // One declaration's database goes in under the name the store gives it, in whatever case it
        // was found.
        QStringList Nomes;
        // For a database copy Nomes stays empty. Arquivos holds exactly one file for a
        // declaration, matching the one name added here.
        if (!CopiaDoBanco()) {
            const QString Ni = NrPfPjEscolhido + TNiContribuinte::CalculaDVNi(NrPfPjEscolhido);
            Nomes << NomeBancoDeclaracao(Ni, AnoEscolhido);
        }
        // Must live until GravaPacote returns: the call receives just the function Informa,
        // without the object tied to the bar.
        const TProgressoExterno Progresso(GaugeTotal);
        ResultadoCompressao =
            GravaPacote(Arquivos, CaminhoCompleto, EmDisquete, &TProgressoExterno::Informa, Nomes);
    }
    // The bar is filled whatever the outcome, even if nothing was packed; success is told by the
    // return value alone.
    GaugeTotal->setValue(100);
    return ResultadoCompressao == 1;
}

// What is saved depends on the target. A declaration copy or a CD saves nothing, a floppy saves
// the last folder and name, and any other place saves the defaults too. A copy to a floppy thus
// leaves the configured default folder as it was.
void TFormAssistCopSeg::GravaConfiguracao() {
    if (!CopiaDoBanco())
        return;
    // A folder with no known drive gives an empty optional, passes both drive tests and is saved
    // like a fixed disk.
    const std::optional<TUnidade> Unidade = Unidades().UnidadeDaPasta(DirCsDefault);
    if (Unidade && Unidade->Tipo == TTipoUnidade::Cd)
        return;
    const QString Ultimo = QDir::toNativeSeparators(DirCsUltimo);
    TArquivoIni::GravaValor(SecaoCopiaSeguranca, QStringLiteral("dirCsUltimo"), Ultimo);
    TArquivoIni::GravaValor(SecaoCopiaSeguranca, QStringLiteral("ArqCsUltimo"), ArqCsUltimo);
    if (Unidade && Unidade->Tipo == TTipoUnidade::Disquete)
        return;
    TArquivoIni::GravaValor(SecaoCopiaSeguranca, QStringLiteral("DirCsDefault"),
                            QDir::toNativeSeparators(DirCsDefault));
    TArquivoIni::GravaValor(SecaoCopiaSeguranca, QStringLiteral("ArqCsDefault"), ArqCsDefault);
    // The default folder is also recorded through GravaRegistroVelt, so both places have to be
    // changed together.
    GravaRegistroVelt(QStringLiteral("DirCsDefault"), QDir::toNativeSeparators(DirCsDefault));
}

// Only the file page can hold the user back. The NaPagina test keeps VerificaArquivo, which shows
// messages and creates folders, from running while another page is current.
bool TFormAssistCopSeg::PodeAvancar(int Indice) {
    if (P(Indice) == P::Arquivo && NaPagina(P::Arquivo))
        return VerificaArquivo();
    return true;
}

// Requires a known drive of floppy type with letter A or B; a folder without a known drive is not
// a floppy.
bool TFormAssistCopSeg::EhDisquete(const QString& Pasta) {
    const std::optional<TUnidade> u = Unidades().UnidadeDaPasta(Pasta);
    return u && u->Tipo == TTipoUnidade::Disquete && (u->Letra == u'A' || u->Letra == u'B');
}

// Turns the typed text into a folder and a name, creates the folder if needed and asks before
// overwriting. With DirCsUltimo "/dados", the text "copias/maio" for a database copy splits into
// "copias" and "maio" and ends as "/dados/copias/maio.cmp". CaminhoCompleto is set only once the
// folder exists.
bool TFormAssistCopSeg::VerificaArquivo() {
    // Each refusal also turns off both forward buttons; changing the text turns them on again
    // through EdArquivoChange.
    const auto Recusa = [this](const QString& Texto, int Tipo = mtError) {
        BtnAvancar->setEnabled(false);
        BtnOK->setEnabled(false);
        TErro::ExibeMensagem(Texto, Tipo, mbOK, 0);
        return false;
    };
    const QString Digitado = EdArquivo->text().trimmed();
    if (Digitado.isEmpty())
        return Recusa(QStringLiteral("O nome completo do arquivo deverá ser especificado."));
    const QString Caminho = CaminhoDigitado(Digitado);
    // Without a "/" this is -1, so mid(0) takes the whole text as the name and the folder stays
    // empty.
    const qsizetype Barra = Caminho.lastIndexOf(u'/');
    QString Nome = Caminho.mid(Barra + 1);
    QString Pasta = Barra < 0 ? QString() : Caminho.left(Barra);
    if (Barra == 0)
        Pasta = QStringLiteral("/");
    Pasta = RetiraBarraFinal(Pasta);
    // For a database copy, a path ending in "/" names just a folder and gets CopSeg.cmp.
    if (Nome.isEmpty())
        Nome = ArquivoPadrao;
    Nome = ComExtensao(Nome, CopiaDoBanco());
    // Removing the final bar may leave nothing of the root folder. It is put back here, or the
    // next test would take it for a missing folder and use PastaPadrao.
    if (Barra >= 0 && Pasta.isEmpty())
        Pasta = QStringLiteral("/");
    if (Pasta.isEmpty())
        Pasta = PastaPadrao();
    else if (!Pasta.startsWith(u'/'))
        // A folder named without its root lies in the last folder used.
        Pasta = QDir(DirCsUltimo).absoluteFilePath(Pasta);
    // Resolves "." and "..", so "/a/b/../c" is compared and saved as "/a/c".
    Pasta = QDir::cleanPath(Pasta);
    DirCsDefault = Pasta;
    EmDisquete = EhDisquete(Pasta);
    const std::optional<TUnidade> Unidade = Unidades().UnidadeDaPasta(Pasta);
    // A missing root means the medium is not there. This has to come before mkpath, which creates
    // missing parents and could make an ordinary folder in the root's place.
    if (Unidade && !PastaExiste(Unidade->Raiz)) {
        if (EmDisquete && Pasta == Unidade->Raiz)
            return Recusa(QStringLiteral("Verifique se há disquete no drive."));
        return Recusa(QStringLiteral("Mídia Não está pronta para gravação. Verifique drive ") +
                      QDir::toNativeSeparators(Pasta).toUpper());
    }
    // The result is not used; PastaExiste below decides, whether the folder was there before or
    // has just been made.
    QDir().mkpath(Pasta);
    DirCsUltimo = Pasta;
    if (!PastaExiste(Pasta))
        return Recusa(QStringLiteral("Não é possível criar o diretório que você especificou. Verifique se o "
                                     "nome do mesmo é válido."));
    ArqCsDefault = Nome;
    ArqCsUltimo = Nome;
    CaminhoCompleto = JuntaCaminho(Pasta, Nome);
    // The question appears only if the file exists, and any answer other than Yes, closing the
    // message included, refuses.
    if (QFileInfo::exists(CaminhoCompleto) &&
        TErro::ExibeMensagem(QStringLiteral("Esta cópia já foi gravada, deseja sobrescrevê-la?"),
                             mtConfirmation, mbYes | mbNo, 0) != mrYes)
        return Recusa(QStringLiteral("Você optou por não sobrescrever a copia."), mtWarning);
    // Undoes the disabling of an earlier refusal, for instance when the same name is tried again
    // after a disk was inserted.
    BtnAvancar->setEnabled(true);
    BtnOK->setEnabled(true);
    return true;
}

void TFormAssistCopSeg::BitBtn1Click() {
    // FiltroDialogo is empty until PreparaArquivos has run, and the database filter stands in for
    // it.
    TDialogoArquivo Dialogo(this, {FiltroDialogo.isEmpty() ? FiltroBanco : FiltroDialogo});
    Dialogo.setObjectName(QStringLiteral("SaveDialog1"));
    Dialogo.setAcceptMode(QFileDialog::AcceptSave);
    Dialogo.setFileMode(QFileDialog::AnyFile);
    // The folder of the name in the edit (a name without its folder lies in the last folder used),
    // else the last folder used.
    Dialogo.setDirectory(
        PastaInicialDialogo({PastaDoNomeDigitado(CaminhoDigitado(EdArquivo->text()),
                                                 DirCsUltimo.isEmpty() ? PastaPadrao() : DirCsUltimo),
                             DirCsUltimo}));
    Dialogo.selectFile(NomeDialogo);
    const bool Escolhido = Dialogo.exec() == QDialog::Accepted && !Dialogo.selectedFiles().isEmpty();
    // Back on the name, so that Enter goes on with it.
    EdArquivo->setFocus();
    if (!Escolhido)
        return;
    // Only the text is changed; the path is still checked by VerificaArquivo when the user goes
    // on.
    EdArquivo->setText(
        QDir::toNativeSeparators(ComExtensao(Dialogo.selectedFiles().constFirst(), CopiaDoBanco())));
}

void TFormAssistCopSeg::RBCopBancoClick() {
    BtnAvancar->setEnabled(true);
    BtnOK->setEnabled(true);
}

void TFormAssistCopSeg::RBCopDecClick() {
    BtnAvancar->setEnabled(true);
    BtnOK->setEnabled(false);
}

// The page test is needed because ExecutaPagina and the dialog also set the text, and a change
// made while another page is current must not touch that page's buttons.
void TFormAssistCopSeg::EdArquivoChange() {
    if (!NaPagina(P::Arquivo))
        return;
    const bool Nome = !EdArquivo->text().trimmed().isEmpty();
    BtnAvancar->setEnabled(Nome);
    BtnOK->setEnabled(Nome);
}

void TFormAssistCopSeg::CancelBtnClick() {
    CancelaCopia();
}

void TFormAssistCopSeg::CancelaCopia() {
    // Taken before the base class handles the cancel, which may change the page or Ocupado, since
    // the value is needed again afterwards.
    const bool Compactando = NaPagina(P::Compactacao) && Ocupado;
    if (Compactando)
        TErro::ExibeMensagem(QStringLiteral("Cópia de segurança interrompida pelo usuário."), mtCustom, mbOK,
                             0);
    // The qualified name is essential: a plain CancelBtnClick() would come back to this method and
    // recurse without end.
    TFormAssist::CancelBtnClick();
    if (Compactando)
        CancelarCompressao();
}

// Returns at once if a wizard is already open. Without a Dono the main window becomes the owner.
void ExibeAssistCopSeg(QWidget* Dono) {
    if (FormAssistCopSeg)
        return;
    TFormAssistCopSeg Form(Dono ? Dono : ObtemJanelaPrincipal());
    // Declared after Form and so destroyed before it, which keeps the global pointer from
    // outliving the wizard it points to.
    const TInstanciaUnica<TFormAssistCopSeg> Instancia(FormAssistCopSeg, &Form);
    Form.ExecutaModal();
}
