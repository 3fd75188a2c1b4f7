// The import wizard's frame: its states and route, the pages' switching and buttons, the welcome and
// error pages, its settings and its run function. The other pages are built and worked in the files
// named after them: FAssistImportacaoPaginaArquivo, FAssistImportacaoPaginaDeclarante,
// FAssistImportacaoPaginasDeclaracao and FAssistImportacaoPaginasComprovantes.

#include "FAssistImportacao.h"
#include "FAssistImportacaoPaginas.h"
#include "PaginaAssistente.h"

#include "ArquivoIni.h"
#include "Assistentes.h"
#include "DigitacaoLista.h"
#include "Dll.h"
#include "Erros.h"
#include "FErrosImportCompr.h"
#include "IBColecaoVelt.h"
#include "InstanciaUnica.h"
#include "LeiautesRegistros.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "PosicaoAssistente.h"
#include "UtilImpressora.h"
#include "UtilInterface.h"
#include "Velt.h"
#include "VeltCustomEdit.h"
#include "VeltGridImportacao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

// Runs the import wizard as a chain of twelve states, one for each page. On leaving a page, its
// state's Processa reads what the user chose or what the page's work left in the form's fields,
// and picks the next page. ExibePagina then switches panel and buttons, ExecutaPagina starts the
// work of the page entered, and PodeAvancar can hold the user back. Declarations and income
// statements part ways at the file page. ExecutaAssistImportacao opens the catalog, runs the
// window modally and copies the results out before the window is destroyed.
TFoAssistImportacao* FoAssistImportacao = nullptr;

using namespace PaginasImportacao;

namespace {

// Extensions of the delivery files of this and of earlier editions; the first six are of the
// layout whose year has two digits.
const QStringList ExtensoesAntigas{QStringLiteral("RFO"), QStringLiteral("RFR"), QStringLiteral("D90"),
                                   QStringLiteral("D91"), QStringLiteral("D00"), QStringLiteral("D01")};
// Both lists hold upper case, so a suffix must be upper-cased before it is looked up. A name found
// in neither list is taken for a plain text file and skips the unpacking page.
const QStringList ExtensoesAtuais{QStringLiteral("D10"), QStringLiteral("D11"), QStringLiteral("DEC")};

// The glyph of the closing button of the last pages: a check mark.
QIcon IconeFechar() {
    QPixmap Imagem(16, 16);
    // A new pixmap holds undefined pixels, so it is cleared to transparent before the mark is
    // drawn.
    Imagem.fill(Qt::transparent);
    QPainter p(&Imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 140, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath Marca;
    Marca.moveTo(3, 8);
    Marca.lineTo(7, 12);
    Marca.lineTo(13, 4);
    p.drawPath(Marca);
    return QIcon(Imagem);
}

using P = TPaginaImportacao;

using TEstadoImportacao = TEstadoPagina<TFoAssistImportacao, P>;

class TEstadoImportacao1 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao1(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Boas) {}
    // The action is not looked at: Concluir is disabled on the welcome page, and nothing can be
    // imported before a file is named.
    bool Processa(TAcao) override { return Vai(P::Arquivo); }
};

// Splits the route by the kind of import and, for a declaration, by the file's extension. Concluir
// is handed on to the next page, so that the wizard keeps going by itself, while Avançar stops
// there.
class TEstadoImportacao2 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao2(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Arquivo) {}
    bool Processa(TAcao Acao) override {
        const bool Concluir = Acao == TAcao::Concluir;
        // The user may have come back with Voltar to name another file, so whatever an earlier
        // pass left in the offset and in the working declaration is cleared first.
        Form->DeslocamentoLeiaute = 0;
        Form->VeltTrabalho->Limpa();
        Form->VeltTrabalho->GetDeclarante()->SetTipoNi(NiIndeterminado);
        Form->NomeArquivo = Form->EdArquivo->text().trimmed();
        if (!Form->ImportaDeclaracao())
            return Vai(P::DeclaracaoComprovantes, Concluir);
        // Reached only for a declaration: the income statements' route has already left, so its
        // file name is not written to this setting.
        Form->ArquivoIni->GravaTexto(SecaoImportacao, QStringLiteral("ArqImporta"), Form->NomeArquivo);
        // Only the part after the last dot counts, in upper case: "firma.2000.d00" gives "D00".
        // That is in the old list, so the file is unpacked and read with the short-year offset;
        // "firma.dec" gives "DEC", which is unpacked too but keeps the offset at 0.
        const QString Extensao = QFileInfo(Form->NomeArquivo).suffix().toUpper();
        Form->ArquivoCompactado = ExtensoesAntigas.contains(Extensao) || ExtensoesAtuais.contains(Extensao);
        if (!Form->ArquivoCompactado)
            return Vai(P::Declarante, Concluir);
        if (ExtensoesAntigas.contains(Extensao))
            Form->DeslocamentoLeiaute = LeiauteTipo1::ColunasAnoCurto;
        // The unpacking page goes on by itself.
        return Vai(P::Descompactacao, true);
    }
};

// Reads ResultadoDescompactacao: 1 goes on to the declarant, 2 means the user cancelled, and the
// remaining values count as failure. The last two lead to the error page, with the text set before
// it is shown. They drop the Concluir action, so the wizard stops there.
class TEstadoImportacao3 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao3(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Descompactacao) {}
    bool Processa(TAcao Acao) override {
        if (Form->ResultadoDescompactacao == 1)
            return Vai(P::Declarante, Acao == TAcao::Concluir);
        Form->LErro->setText(Form->ResultadoDescompactacao == 2
                                 ? QStringLiteral("A importação da declaração foi cancelada.")
                                 : QStringLiteral("A declaração não pôde ser importada, pois apresentou "
                                                  "problemas na descompactação do arquivo gerado."));
        return Vai(P::Erro);
    }
};

// The message about another establishment only informs: the preview follows whatever the user
// answers. It is shown on leaving the page, when the year in CbAnoRet is the one finally chosen.
class TEstadoImportacao4 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao4(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Declarante) {}
    bool Processa(TAcao Acao) override {
        if (Form->OutroEstabelecimento)
            TErro::ExibeMensagem(TErro::MontaMensagem(284, Form->CbAnoRet->currentText()), mtError, mbOK, 0);
        return Vai(P::Previa, Acao == TAcao::Concluir);
    }
};

class TEstadoImportacao5 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao5(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Previa) {}
    // The import starts as the next page is entered, and its end leads on by itself.
    bool Processa(TAcao) override { return Vai(P::Importacao, true); }
};

// ResultadoImportacao is 0 on success; another value is the number of the message to show, so code
// that sets it must use a number MontaMensagem can look up.
class TEstadoImportacao6 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao6(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Importacao) {}
    bool Processa(TAcao) override {
        if (Form->ResultadoImportacao == 0)
            return Vai(P::Resumo);
        Form->LErro->setText(TErro::MontaMensagem(Form->ResultadoImportacao, {}));
        return Vai(P::Erro);
    }
};

class TEstadoImportacao7 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao7(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Resumo) {}
    bool Processa(TAcao) override { return Termina(); }
};

class TEstadoImportacao8 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao8(TFoAssistImportacao* Form)
        : TEstadoImportacao(Form, P::DeclaracaoComprovantes) {}
    // Avançar stops at the preview for the user to look at; Concluir passes through it.
    bool Processa(TAcao Acao) override { return Vai(P::PreviaComprovantes, Acao == TAcao::Concluir); }
};

class TEstadoImportacao9 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao9(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::PreviaComprovantes) {}
    // The import is the work of the page being entered, and the flag takes the wizard on to the
    // result once it ends.
    bool Processa(TAcao) override { return Vai(P::ImportacaoComprovantes, true); }
};

class TEstadoImportacao10 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao10(TFoAssistImportacao* Form)
        : TEstadoImportacao(Form, P::ImportacaoComprovantes) {}
    // Unlike the declaration's import, the outcome is not examined here: success and failure both
    // lead to the result page, not to the error page.
    bool Processa(TAcao) override { return Vai(P::ComprovantesImportados); }
};

class TEstadoImportacao11 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao11(TFoAssistImportacao* Form)
        : TEstadoImportacao(Form, P::ComprovantesImportados) {}
    bool Processa(TAcao) override { return Termina(); }
};

class TEstadoImportacao12 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao12(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Erro) {}
    bool Processa(TAcao) override { return Termina(); }
};

} // namespace
// ------------------------------------------------------------------------------------ construction

TFoAssistImportacao::TFoAssistImportacao(TColecaoVelt& ColecaoVelt, QWidget* Dono)
    : TFormAssist(Dono), ColecaoVelt(ColecaoVelt), ErrosTrabalho(std::make_unique<TErros>()),
      VeltTrabalho(std::make_unique<TVelt>()),
      ArquivoIni(std::make_unique<TArquivoIni>(ObtemArquivoConfiguracao())) {
    setObjectName(QStringLiteral("FoAssistImportacao"));
    // Set before the pages are built, because the welcome page copies the window title into its
    // heading.
    setWindowTitle(QStringLiteral("Assistente de Importação de Dados"));
    DefineTamanho(LarguraJanela, AlturaJanela);
    DefineContextoBotoes(ContextoAjuda);
    // The declaration gets a bare pointer while the form keeps ownership. ErrosTrabalho is
    // declared before VeltTrabalho in the class, so it is destroyed after it and the pointer stays
    // good; keep that order.
    VeltTrabalho->SetErros(ErrosTrabalho.get());
    FRelogio.start();
    BuscaInformacaoIni();

    CriaPaginaBoas();
    CriaPaginaArquivo();
    CriaPaginaDescompactacao();
    CriaPaginaDeclarante();
    CriaPaginaPrevia();
    CriaPaginaImportacao();
    CriaPaginaResumo();
    CriaPaginaDeclaracaoComprovantes();
    CriaPaginaPreviaComprovantes();
    CriaPaginaImportacaoComprovantes();
    CriaPaginaComprovantesImportados();
    CriaPaginaErro();
    CriaPergunta();

    // One state for each value of TPaginaImportacao. A new page needs its state here, its row in
    // the table of ExibePagina and, if it does work on entry, its case in ExecutaPagina.
    AdicionaEstados<TEstadoImportacao1, TEstadoImportacao2, TEstadoImportacao3, TEstadoImportacao4,
                    TEstadoImportacao5, TEstadoImportacao6, TEstadoImportacao7, TEstadoImportacao8,
                    TEstadoImportacao9, TEstadoImportacao10, TEstadoImportacao11, TEstadoImportacao12>(*this);

    // The type-ahead sees every key of the window once all its controls exist, and moves the list
    // only on its page; the pause is measured on a monotonic clock.
    Digitacao = IBQryVelts.CriaDigitacao(this);
    Digitacao->Relogio = [this] { return FRelogio.elapsed(); };
    Digitacao->AoLocalizar = [this](int Linha) {
        if (NaPagina(P::DeclaracaoComprovantes))
            IBQryVelts.SetLinhaAtual(Linha);
    };

    RbDeclaracaoClick();
    Panel13->hide();
    // Page 0 stands for no page yet; state 1 is the welcome page, which the last call enters. This
    // comes last because entering a state needs the panels and the states built above.
    PaginaAtual = 0;
    IndiceAtual = 1;
    ExecutaEstadoAtual();
}

// Members are destroyed before the QWidget base deletes the child controls, so without this DENome
// would outlive the declaration it is bound to. The run function unbinds it too, but not when it
// returns early because the catalog could not be opened.
TFoAssistImportacao::~TFoAssistImportacao() {
    // The bound edits let go of the declaration before it goes.
    DENome->Associa(nullptr);
}

void TFoAssistImportacao::CriaPaginaBoas() {
    QWidget* p = CriaPaginaAssistente(*this, P::Boas, TFiguraAssistente::Disquete);
    Rotulo(p, windowTitle(), {XConteudo, 16, Direita - XConteudo, 24})
        ->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    Rotulo(
        p,
        QStringLiteral("Este Assistente  serve para que você utilize  dados de sua contabilidade  na "
                       "elaboração da Velt e de Comprovante de Rendimentos. Os  dados  deverão estar em um "
                       "arquivo texto com o leiaute  especificado pela Secretaria da Kovar do Brasil."),
        {XConteudo, 56, Direita - XConteudo, 72});
    Rotulo(p, QStringLiteral("(veja no menu  Ajuda - Leiaute do Arquivo)."),
           {XConteudo, 130, Direita - XConteudo, 22});
    Rotulo(
        p,
        QStringLiteral("Usar  o  assistente  é  fácil. Basta  clicar  no  botão \"Avançar\" e responder às "
                       "questões apresentadas."),
        {XConteudo, 166, Direita - XConteudo, 44});
}

// Its text is set by the state that leads to it.
void TFoAssistImportacao::CriaPaginaErro() {
    QWidget* p = CriaPaginaAssistente(*this, P::Erro, TFiguraAssistente::ConexaoDesfeita);
    LErro = Rotulo(p,
                   QStringLiteral("A declaração não pôde ser importada, pois apresentou problemas na "
                                  "descompactação do arquivo gerado."),
                   {XConteudo, 40, Direita - XConteudo, 120});
    LErro->setObjectName(QStringLiteral("LErro"));
}

// ------------------------------------------------------------------------------------ settings and catalog

bool TFoAssistImportacao::AbreCatalogo() {
    // Income statements exist from this year on; the year is the program's own constant.
    return IBQryVelts.Abre(TFiltroCatalogo{.AnoMinimo = AnoInicialComprovantes});
}

// PastaEscolhida is left empty on purpose: that is how GravaDadosIni knows that no file was picked
// through the dialog.
void TFoAssistImportacao::BuscaInformacaoIni() {
    PastaInicial = ArquivoIni->LeTexto(SecaoImportacao, QStringLiteral("Diretorio"), ObtemPastaPrograma());
    PastaEscolhida.clear();
}

// Writes the picked folder with exactly one separator added if it lacks one. With no folder
// picked, the stored value is read and written back, so on a first run the program's folder
// becomes the setting.
void TFoAssistImportacao::GravaDadosIni() {
    QString Pasta = PastaEscolhida;
    if (Pasta.isEmpty())
        Pasta = ArquivoIni->LeTexto(SecaoImportacao, QStringLiteral("Diretorio"), ObtemPastaPrograma());
    else if (!Pasta.endsWith(QDir::separator()))
        Pasta += QDir::separator();
    ArquivoIni->GravaTexto(SecaoImportacao, QStringLiteral("Diretorio"), Pasta);
}

void TFoAssistImportacao::showEvent(QShowEvent* Evento) {
    TFormAssist::showEvent(Evento);
    // A spontaneous show comes from the window system, such as a restore after minimizing; the
    // window is then left where the user put it.
    if (Evento->spontaneous())
        return;
    PosicionaAssistente(*this);
}

// ------------------------------------------------------------------------------------ pages and buttons

void TFoAssistImportacao::ExibePagina(int Pagina) {
    // One row for each page, indexed by the page number itself, which is why row 0 is an empty
    // filler. Fechar does not stand for a button of its own: it gives the Concluir button another
    // caption and icon.
    struct TBotoes {
        bool Voltar, Avancar, Concluir, Cancelar, Fechar;
    };
    // clang-format off
    static constexpr TBotoes Tabela[QtdePaginas + 1] = {
        {},
        {false, true, false, true, false},   // welcome
        {true, true, true, true, false},     // file; Avançar and Concluir by its name
        {true, true, true, true, false},     // unpacking
        {true, true, true, true, false},     // declarant
        {true, true, true, true, false},     // preview
        {false, false, false, true, false},  // importing
        {false, false, true, false, true},   // summary
        {true, true, true, true, false},     // declaration of the statements
        {true, true, true, true, false},     // preview of the statements
        {false, false, false, true, false},  // importing the statements
        {false, false, true, true, true},    // statements imported
        {false, false, true, true, true},    // error
    };
    // clang-format on
    TrocaPainel(Pagina);
    // Guards the table, not the panel switch, which has already been made for whatever number came
    // in.
    if (Pagina < 1 || Pagina > QtdePaginas)
        return;
    const TBotoes& b = Tabela[Pagina];
    HabilitaBotoes(b.Voltar, b.Avancar, b.Concluir, b.Cancelar);
    BtnOK->setText(b.Fechar ? QStringLiteral("&Fechar") : QStringLiteral("C&oncluir"));
    BtnOK->setIcon(b.Fechar ? IconeFechar() : QIcon());
    // Must follow HabilitaBotoes, which would otherwise overwrite the state that depends on the
    // file name.
    if (P(Pagina) == P::Arquivo)
        AtualizaBotoesArquivo();
    // A preview starts at its first row, now that its grid is shown with its size.
    if (P(Pagina) == P::Previa)
        grdImpDecl->SelecionaCelula(0, 1);
    if (P(Pagina) == P::PreviaComprovantes)
        grdImpCompr->SelecionaCelula(0, 1);
}

// Always answers true, so no page fails by this route. The work reports through fields such as
// ResultadoDescompactacao and ResultadoImportacao, which the page's state reads to choose between
// going on and the error page.
bool TFoAssistImportacao::ExecutaPagina(int Pagina) {
    switch (P(Pagina)) {
    case P::Descompactacao:
        EntraDescompactacao();
        break;
    case P::Declarante:
        EntraDeclarante();
        break;
    case P::Previa:
        EntraConfirmacao();
        break;
    case P::Importacao:
        EntraImportacao();
        break;
    case P::Resumo:
        EntraResumo();
        break;
    case P::DeclaracaoComprovantes:
        EntraDeclaracaoComprovantes();
        break;
    case P::PreviaComprovantes:
        EntraPreviaComprovantes();
        break;
    case P::ImportacaoComprovantes:
        EntraImportacaoComprovantes();
        break;
    default:
        break;
    }
    return true;
}

// Asked before a page is left forward. The file, declarant and statement declaration pages run
// their own checks, the statements' preview is held while ErroArquivo is set, and the other pages
// let the user pass.
bool TFoAssistImportacao::PodeAvancar(int Indice) {
    switch (P(Indice)) {
    case P::Arquivo:
        return PodeSairArquivo();
    case P::Declarante:
        return PodeSairDeclarante();
    case P::DeclaracaoComprovantes:
        return PodeSairDeclaracaoComprovantes();
    case P::PreviaComprovantes:
        return !ErroArquivo;
    default:
        return true;
    }
}

void TFoAssistImportacao::BtnAvancarClick() {
    BotaoAvancarOnClick();
}

void TFoAssistImportacao::CancelBtnClick() {
    BotaoCancelarOnClick();
}

// While the question about a stored item is open, Avançar answers it and the page does not turn.
// Without an option ticked the question stays open. Otherwise the button's enabled state is
// checked, because a double click could arrive while it is disabled.
void TFoAssistImportacao::BotaoAvancarOnClick() {
    if (PerguntaAberta()) {
        if (!OpcoesImportacao->checkedButton()) {
            TErro::ExibeMensagem(QStringLiteral("Uma das opções de importação deve ser selecionada."),
                                 mtInformation, mbOK, 0);
            return;
        }
        FechaPergunta();
        return;
    }
    // The list's double click comes here too.
    if (BtnAvancar->isEnabled())
        TFormAssist::BtnAvancarClick();
}

// The unpacking is told to stop and an open question is closed before the base class cancels the
// wizard, so neither is left pending behind it.
void TFoAssistImportacao::BotaoCancelarOnClick() {
    // Nothing happens when no unpacking runs.
    CancelarCompressao();
    if (PerguntaAberta())
        FechaPergunta();
    TFormAssist::CancelBtnClick();
}

bool TFoAssistImportacao::ImportaDeclaracao() const {
    return RbDeclaracao->isChecked();
}

bool TFoAssistImportacao::DeclaracaoArmazenada() const {
    return !VeltTrabalho->GetVeltDK().isEmpty();
}

// ------------------------------------------------------------------------------------ run function

bool ExecutaAssistImportacao(TImportacao& Importacao, TColecaoVelt& ColecaoVelt) {
    // Only one wizard may exist, since FoAssistImportacao can point to just one; a second call
    // returns false and leaves Importacao untouched.
    if (FoAssistImportacao)
        return false;
    // These live outside the inner block because the window is destroyed at its end, and the
    // report is printed only after that.
    bool Importou = false;
    bool RelatorioComprovantes = false;
    QString NomeErros;
    int QtdeRejeitados = 0;
    {
        TFoAssistImportacao Form(ColecaoVelt, ObtemJanelaPrincipal());
        // Declared after Form on purpose: locals are destroyed in reverse order, so this goes
        // while the window still exists.
        const TInstanciaUnica<TFoAssistImportacao> Instancia(FoAssistImportacao, &Form);
        Form.NomeArquivoErros = Importacao.NomeArquivo;
        // Income statements go into a declaration already stored, so with an empty collection that
        // choice is not offered.
        Form.RbComprovante->setEnabled(!ColecaoVelt.EstaVazia());
        // The database layer has told the user why the catalog could not be read.
        if (!Form.AbreCatalogo())
            return false;
        Form.ExecutaModal();
        // Runs however the window was closed, so a folder picked before cancelling is remembered
        // as well.
        Form.GravaDadosIni();
        // Refused records and warnings share one total: 3 refused and 2 warnings give 5.
        Importacao.Quantidade = Form.QtdeRegistrosRejeitados + Form.QtdeAvisos;
        if (Form.ImportaDeclaracao()) {
            Importacao.NomeArquivo = Form.NomeArquivoErros;
            // The window is closed by now, so isVisible would be false for every control. isHidden
            // tells only whether the box itself was hidden, that is, whether the user was offered
            // the choice.
            Importacao.MostraRelatorio =
                !Form.CBMostraRelatorio->isHidden() && Form.CBMostraRelatorio->isChecked();
            Importacao.AnoArquivo = Form.AnoArquivo;
            Importacao.Leiaute2006 = Form.VeltTrabalho->GetLeiaute2006();
            Importou = Form.QtdeDeclaracoes > 0;
        } else {
            // The caller is asked for no report on this route, because the one for income
            // statements is printed below. Importou also stays false, even when statements were
            // imported.
            Importacao.MostraRelatorio = false;
            QtdeRejeitados = Form.QtdeComprRejeitados;
            NomeErros = Form.NomeArquivoErros;
            RelatorioComprovantes = !Form.MostraRelErroCompr->isHidden() &&
                                    Form.MostraRelErroCompr->isChecked() && QtdeRejeitados > 0;
        }
        // The order matters: the edit is unbound before the declaration is freed, and the
        // declaration goes before the catalog is closed. Whatever the caller needs from
        // VeltTrabalho, such as the 2006-layout flag, must be read above this line.
        Form.DENome->Associa(nullptr);
        Form.VeltTrabalho.reset();
        Form.IBQryVelts.Fecha();
    }
    // Without its error pair (a file that could not be read, error files that could not be made)
    // there is nothing to report.
    if (RelatorioComprovantes &&
        ArquivoExiste(ObtemPastaErroImp(), NomeErros + ExtensaoErrosImportacao.toString()) &&
        VerificaImpressora())
        ImprimeErrosComprovantes(NomeErros, QtdeRejeitados);
    return Importou;
}
