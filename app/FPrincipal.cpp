/*
 * Runs the program's main window: it builds the commands and menus from tables, opens and closes
 * the catalog and one declaration, and routes keys and located items to the declaration's pages. A
 * command generally takes the busy guard, asks PodeAbrirForm whether the pages and tool windows
 * can be left, closes the declaration when it must, and then runs its dialog or wizard. Estado
 * works out one of four states from the failure flags, the open declaration and the catalog, and
 * atualizaMenus turns that state into enabled commands, title and visible pages. The declaration
 * and the catalog are made on demand by GetVelt and GetColecaoVelt, so references to them must not
 * be kept across FecharDeclaracao or FecharColecoes. Whatever shows their data has to let go
 * before they are destroyed, and the closing methods keep that order.
 */
#include "FPrincipal.h"

#include "ArquivoIni.h"
#include "ArquivoTexto.h"
#include "Assistentes.h"
#include "BloqueioEntrada.h"
#include "CaminhosCopia.h"
#include "ControleVelt.h"
#include "DmGeral.h"
#include "Erros.h"
#include "EventosPendentes.h"
#include "FAbreDeclaracao.h"
#include "FAssistRelatorios.h"
#include "FBeneficiarios.h"
#include "FCalcula.h"
#include "FCalculaResumo.h"
#include "FComprovante.h"
#include "FCopSegAuto.h"
#include "FExcluiDeclaracao.h"
#include "FImprComprovante.h"
#include "FInformacoesVelt.h"
#include "FInicial.h"
#include "FNovaDeclaracao.h"
#include "FNovidade.h"
#include "FPendencias.h"
#include "FPesquisar.h"
#include "FRelatoBenefPorCodigo.h"
#include "FRelatoDeclaracao.h"
#include "FRelatoGerencial.h"
#include "FRelatoListaBenef.h"
#include "FRelatoRecibo.h"
#include "FRelatoTotalMensalCodigo.h"
#include "FResumo.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoVelt.h"
#include "Imagens.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "PosicaoJanelas.h"
#include "Responsavel.h"
#include "Resumo.h"
#include "RetiraBarraFinal.h"
#include "Sobreu.h"
#include "UtilImpressora.h"
#include "UtilInterface.h"
#include "Velt.h"
#include "VeltCustomEdit.h"
#include "VeltCustomGrid.h"
#include "VeltGridComprovantes.h"
#include "VeltGridMeses.h"
#include "VeltLookupCombo.h"
#include "VeltPageControl.h"
#include "VeltVerifica.h"
#include "VorHint.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// Process-wide mark that a command is running. Take it through a TPrincipalOcupado, which knows
// whether it may clear it again.
bool PrincipalOcupado = false;
// The latest window made; the destructor clears it only while it still points to the window being
// destroyed.
TVelt2007* Velt2007 = nullptr;

namespace {

// Holds the function that shows the printer dialog and returns it by reference so that it can be
// replaced. The standard dialog is filled in whenever the function is empty, so setting an empty
// one brings the standard dialog back at the next call.
TExecutaDialogoConfiguraImpressora& ExecutaDialogoConfiguraImpressora() {
    static TExecutaDialogoConfiguraImpressora Funcao;
    if (!Funcao)
        Funcao = [](QPrinter& Impressora, QWidget* Dono) {
            QPrintDialog Dialogo(&Impressora, Dono);
            AlargaCampoArquivo(Dialogo);
            return Dialogo.exec() == QDialog::Accepted;
        };
    return Funcao;
}

} // namespace

void DefineExecutaDialogoConfiguraImpressora(TExecutaDialogoConfiguraImpressora Funcao) {
    ExecutaDialogoConfiguraImpressora() = std::move(Funcao);
}

// FObtido is taken before the body sets the flag, so it tells whether this guard found the flag
// clear. A nested guard gets false from Obtido, and its command is expected to give up.
TPrincipalOcupado::TPrincipalOcupado() : FObtido(!PrincipalOcupado) {
    PrincipalOcupado = true;
}

// Only the guard that took the flag clears it. If an inner guard did so, the outer command would
// still be running with the window marked as free.
TPrincipalOcupado::~TPrincipalOcupado() {
    if (FObtido)
        PrincipalOcupado = false;
}

namespace {

const QString Versao = QStringLiteral("Versão 1.3");
const QString SecaoGeral = QStringLiteral("Geral");
const QString ChaveSincronizar = QStringLiteral("SincronizarComprovante");
const QString ChaveCopia = QStringLiteral("automatica");
const QString SecaoApresentacao = QStringLiteral("Apresentacao");
const QString ChaveApresentacao = QStringLiteral("exibe");
const QString ChaveJahMostrou = QStringLiteral("JahMostrou");

TArquivoIni Configuracao() {
    return TArquivoIni(ObtemArquivoConfiguracao());
}

// A check-mark action reads its state from the settings file when the window is made.
struct TMarca {
    QString Secao;
    QString Chave;
    // Passed as the default when the setting is read. For a setting read as text, true stands for
    // "1" and false for an empty text.
    bool Padrao = false;
    // Read as the text "1" rather than as a number other than 0.
    bool ComoTexto = false;
};

// One command of the window. CriaAcoes looks at Handler first, then at Pagina; with neither, the
// command opens the help page of Contexto. Nome is the key by which menus, toolbar, state rules
// and pictures find the action, so a rename has to be made in each of those tables.
struct TDefinicaoAcao {
    const char* Nome;
    QString Texto;
    QKeySequence Atalho;
    QString Dica;
    qint32 Contexto; // 0: none
    void (TVelt2007::*Handler)();
    std::optional<TMarca> Marca{};
    // A web page of the agency's site, opened in place of a handler.
    QString Pagina{};
    bool Seguro = false;
};

// Qt's codes for the letter keys are the capital letters' own codes, so the letter has to be given
// as a capital: 'N' gives Ctrl+N.
QKeySequence Ctrl(char Letra) {
    return QKeySequence(Qt::CTRL | Qt::Key(Letra));
}

const std::vector<TDefinicaoAcao>& DefinicoesAcoes() {
    using V = TVelt2007;
    // Filled by position, so a field added in the middle of TDefinicaoAcao would shift the values
    // of each row. Rows end early where the remaining fields keep their defaults.
    static const std::vector<TDefinicaoAcao> Tabela = {
        {"MiNova", "&Nova...", Ctrl('N'), "Nova Declaração", 11005, &V::MiNovaClick},
        {"MiAbrir", "&Abrir...", Ctrl('A'), "Abrir Declaração", 11010, &V::MiAbrirClick},
        {"MiFecharDeclaracao", "&Fechar", Ctrl('F'), "Fechar Declaração", 11086, &V::MiFecharDeclaracaoClick},
        {"MiExcluir", "&Excluir...", {}, "Excluir Declaração", 11020, &V::MiExcluirClick},
        {"MiImportar", "I&mportar Dados...", Ctrl('I'), "Importar dados para a declaração", 11030,
         &V::MiImportarClick},
        {"MiImprimir", "&Imprimir ...", Ctrl('M'), "Imprimir", 12600, &V::MiImprimirClick},
        {"MiConfigurarImpressora",
         "&Configurar Impressora ...",
         {},
         {},
         11001,
         &V::MiConfigurarImpressoraClick},
        {"MiVerificarPendencias",
         "&Verificar Pendências ...",
         Ctrl('E'),
         {},
         11050,
         &V::MiVerificarPendenciasClick},
        {"MiGravarKvs",
         "&Gravar Declaração para Entrega à OKV...",
         Ctrl('G'),
         {},
         11060,
         &V::MiGravarKvsClick},
        {"MiTransmitirviaInternet",
         "&Transmitir via Internet ...",
         Ctrl('T'),
         {},
         11040,
         &V::MiTransmitirviaInternetClick},
        {"ActExtrato",
         "Consultar Declarações &Recepcionadas pela OKV ...",
         {},
         {},
         50010,
         nullptr,
         {},
         "/Aplicacoes/KEDRO/velt2003/declarantes.App/default.asp"},
        {"MiSair", "&Sair do Programa", {}, {}, 11085, &V::MiSairClick},
        {"MiPesquisar", "&Pesquisar Beneficiário", Ctrl('S'), "Pesquisar beneficiários/código na declaração",
         11070, &V::MiPesquisarClick},
        {"MiResumo", "Atualizar o Resumo da &Declaração", {}, {}, 12030, &V::MiResumoClick},
        {"MiCalculadora", "&Calculadora", Ctrl('L'), {}, 11080, &V::MiCalculadoraClick},
        {"MiSincronizar",
         "&Sincronizar o Comprovante de Rendimentos",
         {},
         {},
         16500,
         &V::MiSincronizarClick,
         TMarca{SecaoGeral, ChaveSincronizar, true}},
        {"MiIndexador", "&Reorganizar Tabelas de Dados", {}, {}, 11095, &V::MiIndexadorClick},
        {"MiGravarCopia", "&Gravar ...", {}, "Gravar cópia de segurança", 11090, &V::MiGravarCopiaClick},
        {"MiRestaurarCopia", "&Restaurar...", {}, {}, 11091, &V::MiRestaurarCopiaClick},
        {"MiApresentacao",
         "&Mostra Apresentação Velt 2007",
         {},
         {},
         50090,
         &V::MiApresentacaoClick,
         TMarca{SecaoApresentacao, ChaveApresentacao, true, true}},
        {"MiCopiaAuto",
         "Cópia de Segurança &Automática",
         {},
         {},
         11090,
         &V::MiCopiaAutoClick,
         TMarca{SecaoCopiaSeguranca, ChaveCopia, true, true}},
        {"MiReparaBancodeDados",
         "Reparar &Banco de Dados de Declaração",
         {},
         {},
         11095,
         &V::MiReparaBancodeDadosClick},
        {"MiConteudo", "&Conteúdo", {}, {}, 10000, nullptr},
        {"MiManual", "&Instruções de Preenchimento", {}, {}, 12050, nullptr},
        {"MiAjudaCampo", "&Ajuda Contextual", QKeySequence(Qt::Key_F1), "Ajuda da Velt 2007", 10000,
         &V::MiAjudaCampoClick},
        {"UsodoTeclado1", "Uso do &Teclado", {}, {}, 15000, nullptr},
        {"LeiautedoArquivo1", "&Leiaute do Arquivo", {}, {}, 18000, nullptr},
        {"Ouehdenovo1", "&Dicas", {}, {}, 102, &V::OuehdenovoClick},
        {"MiSobre", "&Sobre a Velt 2007", {}, {}, 0, &V::MiSobreClick},
        {"ActAjudaKVS",
         "&Legislação no Sítio da OKV",
         {},
         {},
         50020,
         nullptr,
         {},
         "/Legislacao/LegisAssunto/Velt.htm"},
        {"ActSuporte",
         "S&uporte Velt 2007",
         {},
         {},
         50030,
         nullptr,
         {},
         "/dvssl/atbhe/falecon/comum/asp/env_msg.asp?id=57",
         true},
        {"ActAltera", "A&lteração de Indicação de Matriz do CNPJ", {}, {}, 50080, &V::ActAlteraClick},
        {"ActPontex", "Pon&tex", {}, {}, 50040, nullptr, {}, "/Pessoafisica/pontex/default.htm"},
        {"ActPergResp",
         "Per&guntas e Respostas",
         {},
         {},
         50050,
         nullptr,
         {},
         "/PessoaJuridica/VELT/2006/Perguntas/default.htm"},
        {"ActManualFonte",
         "&Manual do Imp. de Renda Retido na Fonte",
         {},
         {},
         50060,
         nullptr,
         {},
         "/PessoaJuridica/VELT/defaultLumbo.htm"},
        {"ActWQTAnt",
         "WQ&T de Anos Anteriores",
         {},
         {},
         50070,
         nullptr,
         {},
         "/PessoaJuridica/VELT/ProgVelt1999a2003/Default.htm"},
        {"ActCertificacao", "&Certificação Digital", {}, {}, 50095, nullptr, {}, "/AtendVirtual/default.htm"},
    };
    return Tabela;
}

// The menus by action name: "-" a separator, a name starting with ">" opens a submenu of that
// caption and "<" closes it.
struct TDefinicaoMenu {
    QString Titulo;
    QStringList Itens;
};

const std::vector<TDefinicaoMenu>& DefinicoesMenus() {
    static const std::vector<TDefinicaoMenu> Tabela = {
        {"&Declaração",
         {"MiNova", "MiAbrir", "MiFecharDeclaracao", "MiExcluir", "-", "MiImportar", "-", "MiImprimir",
          "MiConfigurarImpressora", "-", "MiVerificarPendencias", "MiGravarKvs", "-",
          "MiTransmitirviaInternet", "-", "MiSair"}},
        {"&Ferramentas",
         {"MiPesquisar", "MiResumo", "MiCalculadora", "-", "MiSincronizar", "-", "MiReparaBancodeDados",
          "MiIndexador", ">Cóp&ia de Segurança", "MiGravarCopia", "MiRestaurarCopia", "<", "-", "MiCopiaAuto",
          "-", "MiApresentacao", "-", "ActAltera"}},
        {"Consul&tas na Internet",
         {"ActExtrato", "ActAjudaKVS", "ActManualFonte", "ActWQTAnt", "ActSuporte", "ActPontex",
          "ActCertificacao"}},
        {"&Ajuda",
         {"MiConteudo", "MiManual", "MiAjudaCampo", "-", "UsodoTeclado1", "LeiautedoArquivo1", "Ouehdenovo1",
          "ActPergResp", "-", "MiSobre"}},
    };
    return Tabela;
}

const QStringList ItensBarraFerramentas = {"MiNova",
                                           "MiAbrir",
                                           "MiFecharDeclaracao",
                                           "-",
                                           "MiImportar",
                                           "-",
                                           "MiImprimir",
                                           "-",
                                           "MiVerificarPendencias",
                                           "MiGravarKvs",
                                           "MiTransmitirviaInternet",
                                           "-",
                                           "MiPesquisar",
                                           "MiCalculadora",
                                           "MiGravarCopia",
                                           "-",
                                           "MiAjudaCampo"};

using TEstado = TVelt2007::TEstado;

// Which actions each state enables; actions not listed are always enabled (help, web pages,
// calculator, printer setup, exit, tips and about, restore and transmission).
struct TRegraAcao {
    const char* Nome;
    bool Restrito, Vazio, Fechada, Aberta;
};
// The columns are Restrito, Vazio, Fechada and Aberta. MiFecharDeclaracao, for example, needs an
// open declaration, while MiAbrir needs just a catalog that is not empty. Each name must exist
// among the actions, since atualizaMenus uses the result of Acao without a test. The Aberta value
// of MiSincronizar is not final: atualizaMenus decides it again from the year and the nature.
constexpr TRegraAcao RegrasAcoes[] = {
    {"MiNova", false, true, true, true},
    {"MiImportar", false, true, true, true},
    {"MiImprimir", false, true, true, true},
    {"MiAbrir", false, false, true, true},
    {"MiExcluir", false, false, true, true},
    {"ActAltera", false, false, true, true},
    {"MiGravarKvs", false, false, true, true},
    {"MiReparaBancodeDados", false, false, true, true},
    {"MiFecharDeclaracao", false, false, false, true},
    {"MiResumo", false, false, false, true},
    {"MiVerificarPendencias", false, false, false, true},
    {"MiPesquisar", false, false, false, true},
    {"MiSincronizar", false, true, true, true},
    {"MiCopiaAuto", false, true, true, true},
    {"MiGravarCopia", false, true, true, true},
    {"MiApresentacao", true, true, true, true},
    {"MiCalculadora", true, true, true, true},
};

// There is no default case, so a compiler that warns about unhandled enumerators points here when
// a state is added. Until it has a case, such a state disables each command in the table.
bool HabilitadaNoEstado(const TRegraAcao& r, TEstado e) {
    switch (e) {
    case TEstado::Restrito:
        return r.Restrito;
    case TEstado::Vazio:
        return r.Vazio;
    case TEstado::Fechada:
        return r.Fechada;
    case TEstado::Aberta:
        return r.Aberta;
    }
    return false;
}

// The group that HabilitaMenus switches.
const char* const GrupoHabilitaMenus[] = {"MiPesquisar", "MiResumo",       "MiSincronizar", "MiGravarCopia",
                                          "MiCopiaAuto", "MiApresentacao", "MiCalculadora"};

// The names the restricted mode admits, each after the collections are closed.
const QStringList AdmitidosRestrito = {"FoIndexa", "FormAssistCopSeg", "FoAssistTransmissao", "FoCalcula"};

// The picture of a command, kept in the data module's list when there is one (once per module: the
// window may be made again over the same one).
QIcon IconeAcao(const QString& Nome) {
    const QPixmap Figura = FiguraAcao(Nome);
    if (Figura.isNull())
        return {};
    if (!DmGeral)
        return QIcon(Figura);
    // The index in the image list is kept as a dynamic property of the data module, under a name
    // such as "IlCor.MiNova". It lives as long as the module, which is what lets a second window
    // find it.
    const QByteArray Chave = "IlCor." + Nome.toLatin1();
    QVariant Indice = DmGeral->property(Chave.constData());
    // An index of 0 is a real picture, so the test is whether the property was ever set, not
    // whether it is zero.
    if (!Indice.isValid()) {
        Indice = DmGeral->IlCor.Adiciona(Figura);
        DmGeral->setProperty(Chave.constData(), Indice);
    }
    return DmGeral->IlCor.Icone(Indice.toInt());
}

} // namespace

// The order matters here. The frame and labels must exist before the menus are updated, and the
// actions before the menus, which look them up by name.
TVelt2007::TVelt2007(QWidget* Parent) : QMainWindow(Parent) {
    setObjectName(QStringLiteral("TVelt2007"));
    setWindowTitle(QStringLiteral("Velt 2007"));
    DefineContextoAjuda(this, 10000);
    // The print wizard offers a single statement only while the statement page is shown here.
    DefineComprovanteExibido([this] { return ComprovanteMostrado; });
    resize(682, 453);
    QPalette Cores = palette();
    Cores.setColor(QPalette::Window, QColor(255, 255, 179));
    setPalette(Cores);
    setAutoFillBackground(true);
    Velt2007 = this;
    DefineJanelaPrincipal(this);

    VorHint = new TVorHint(this);
    VorHint->setObjectName(QStringLiteral("VorHint"));

    auto* Centro = new QWidget(this);
    Centro->setObjectName(QStringLiteral("Centro"));
    auto* Coluna = new QVBoxLayout(Centro);
    Coluna->setContentsMargins(0, 0, 0, 0);
    Coluna->setSpacing(0);
    FrDeclaracao = new TFrDeclaracao(Centro);
    FrDeclaracao->setObjectName(QStringLiteral("FrDeclaracao"));
    FrDeclaracao->SetPrincipal(this);
    FrDeclaracao->OnChange = [this](QObject*) { FrDeclaracaoChange(); };
    // Hidden and disabled until AbrirDeclaracao fills it. Other methods read these two states:
    // isEnabled before they call Finaliza or route a key, isVisible to choose between the pages
    // and the logo.
    FrDeclaracao->hide();
    FrDeclaracao->setEnabled(false);
    Coluna->addWidget(FrDeclaracao, 1);
    Coluna->addStretch(0);
    Panel1 = new QFrame(Centro);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* Linha = new QHBoxLayout(Panel1);
    Linha->setContentsMargins(8, 2, 8, 2);
    LbAnoRet = new QLabel(Panel1);
    LbAnoRet->setObjectName(QStringLiteral("LbAnoRet"));
    QFont Fonte(QStringLiteral("Arial"));
    Fonte.setPixelSize(15);
    Fonte.setBold(true);
    LbAnoRet->setFont(Fonte);
    LbAnoRet->setStyleSheet(QStringLiteral("color: navy"));
    Linha->addWidget(LbAnoRet);
    Linha->addStretch(1);
    Coluna->addWidget(Panel1);
    Panel2 = new QFrame(Centro);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::HLine);
    Panel2->setFixedHeight(2);
    Coluna->addWidget(Panel2);
    setCentralWidget(Centro);

    // Clears the failure flags, so it has to come before the catalog is first built: a failure
    // noted there would otherwise be wiped.
    PreparaProcesso();
    // The check marks come from the settings file as the actions are made.
    CriaAcoes();
    CriaMenus();
    AjustaTamanhoMinimo();
    GetColecaoVelt();
    atualizaMenus();
    // The flag is tested again after EstaVazia because reading the catalog may be what reveals the
    // failure. An unreadable catalog must not be taken for an empty one, which would start the
    // offer to incorporate the files found.
    if (!ErroBancoPrincipal && GetColecaoVelt().EstaVazia() && !ErroBancoPrincipal)
        VerificaExistenciaBancos();
    // The keys of the window's controls pass the page and record routing first.
    qApp->installEventFilter(this);
}

void TVelt2007::PreparaProcesso() {
    // The embedded engine's configuration names the program folder; nothing here depends on it being
    // written.
    {
        TArquivoTexto Conf;
        if (Conf.AbreEscrita(
                CaminhoArquivo(ObtemPastaPrograma(), NomeArquivoConfiguracaoFirebird.toString()))) {
            Conf.GravaLinha(QStringLiteral("RootDirectory = ") +
                            QDir::toNativeSeparators(RetiraBarraFinal(ObtemPastaPrograma())));
            Conf.GravaLinha({});
            Conf.Fecha();
        }
    }
    // Warns with message 187 when the screen has more than 96 pixels per inch, the density the
    // window sizes here are scaled from.
    if (PontosPorPolegadaTela(this) > 96)
        TErro::ExibeMensagem(TErro::MontaMensagem(187, {}), mtWarning, mbOK, 0);
    // Dates and numbers are formatted by the program's own code whatever the system's settings say.
    ErroBancoDeclaracao = false;
    ErroBancoPrincipal = false;
    DeclaracaoAberta = false;
    // The program's hints wait less than the balloon component's own pause.
    DefinePausaDicaAplicacao(400);
    // Resets the process-wide flag outright, so a window must not be made while a command holds a
    // guard.
    PrincipalOcupado = false;
}

// Scales the size from 96 pixels per inch and cuts off the fraction: at 120 the 674 by 453 become
// 842 by 566.
QSize TVelt2007::TamanhoMinimo(double PontosPorPolegada) {
    // The window manager adds the title bar and borders to these.
    return {int(674 * PontosPorPolegada / 96), int(453 * PontosPorPolegada / 96)};
}

// The event filter and the statement callback refer to this window, so they go first. The pages
// are finished while the declaration still exists and then detached, and the pendency and search
// windows, which were given a pointer to it, are released before it is destroyed.
TVelt2007::~TVelt2007() {
    qApp->removeEventFilter(this);
    DefineComprovanteExibido({});
    if (DeclaracaoAberta && FrDeclaracao->isEnabled())
        FrDeclaracao->Finaliza();
    FrDeclaracao->SetVelt(nullptr);
    FrDeclaracao->SetColecaoVelt(nullptr);
    LiberaPendencias();
    LiberaPesquisa();
    Velt.reset();
    ColecaoVelt.reset();
    if (Velt2007 == this)
        Velt2007 = nullptr;
}

// Makes one action per table row and files it in Acoes, where the rest of the class finds it by
// name.
void TVelt2007::CriaAcoes() {
    const TArquivoIni Ini = Configuracao();
    for (const TDefinicaoAcao& d : DefinicoesAcoes()) {
        auto* a = new QAction(d.Texto, this);
        a->setObjectName(QLatin1String(d.Nome));
        a->setShortcut(d.Atalho);
        // The shortcuts hold for the whole application, so they also work while one of its other
        // windows, such as a tool window, is active.
        a->setShortcutContext(Qt::ApplicationShortcut);
        a->setStatusTip(d.Dica);
        // Without a hint of its own the command shows its caption minus the mnemonic marks: "&Sair
        // do Programa" becomes "Sair do Programa".
        a->setToolTip(d.Dica.isEmpty() ? QString(d.Texto).remove(u'&') : d.Dica);
        a->setProperty(PropriedadeContextoAjuda, d.Contexto);
        a->setIcon(IconeAcao(QLatin1String(d.Nome)));
        if (d.Marca) {
            a->setCheckable(true);
            // A text setting counts as checked for exactly "1"; other texts leave the mark off.
            // The other settings go through the file's reading of booleans.
            a->setChecked(d.Marca->ComoTexto
                              ? TArquivoIni::BuscaValor(d.Marca->Secao, d.Marca->Chave,
                                                        d.Marca->Padrao ? QStringLiteral("1") : QString()) ==
                                    u"1"
                              : Ini.LeBooleano(d.Marca->Secao, d.Marca->Chave, d.Marca->Padrao));
        }
        if (d.Handler) {
            // Copied so that the lambda, which outlives the loop, refers to nothing of the loop
            // variable.
            auto Handler = d.Handler;
            connect(a, &QAction::triggered, this,
                    [this, Handler] { ExecutaProtegido([&] { (this->*Handler)(); }); });
        } else if (!d.Pagina.isEmpty()) {
            const QString Pagina = d.Pagina;
            const bool Seguro = d.Seguro;
            connect(a, &QAction::triggered, this, [this, Pagina, Seguro] { AbrePaginaSite(Pagina, Seguro); });
        } else {
            const qint32 Contexto = d.Contexto;
            connect(a, &QAction::triggered, this, [Contexto] { AbrePaginaAjuda(Contexto); });
        }
        // A shortcut works only for an action that belongs to a widget, so the window holds the
        // actions itself and does not depend on the menus for it.
        addAction(a);
        Acoes.insert(QLatin1String(d.Nome), a);
    }
    // The menu table still lists this command, so the action must exist; it is merely not shown.
    // Acao finds it only after the loop has stored it.
    Acao(QStringLiteral("MiIndexador"))->setVisible(false);
}

// Reads the menu table from left to right. Atual is the menu that receives the next entry, either
// the top-level menu or its open submenu.
void TVelt2007::CriaMenus() {
    for (const TDefinicaoMenu& m : DefinicoesMenus()) {
        QMenu* Menu = menuBar()->addMenu(m.Titulo);
        QMenu* Atual = Menu;
        for (const QString& Item : m.Itens) {
            if (Item == u"-") {
                QAction* Separador = Atual->addSeparator();
                // Remembers the first separator that directly follows MiSincronizar, so that both
                // can be hidden together. In the tools menu it is the sixth entry: the size is
                // then 6, and index 4 holds MiSincronizar.
                if (!SeparadorSincronizar && Atual->actions().size() >= 2 &&
                    Atual->actions().at(Atual->actions().size() - 2) == Acao(QStringLiteral("MiSincronizar")))
                    SeparadorSincronizar = Separador;
            } else if (Item.startsWith(u'>')) {
                Atual = Menu->addMenu(Item.mid(1));
                Atual->menuAction()->setProperty(PropriedadeContextoAjuda, 11090);
            } else if (Item == u"<") {
                // Goes back to the top-level menu and not to a parent submenu, so the table can
                // nest one level deep and no more.
                Atual = Menu;
            } else {
                Atual->addAction(Acao(Item));
            }
        }
    }
    BarraFerramentas = addToolBar(QStringLiteral("Ferramentas"));
    BarraFerramentas->setObjectName(QStringLiteral("BarraFerramentas"));
    BarraFerramentas->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const QString& Item : ItensBarraFerramentas) {
        if (Item == u"-")
            BarraFerramentas->addSeparator();
        else
            BarraFerramentas->addAction(Acao(Item));
    }
    BarraFerramentas->hide();
}

// Gives null for a name that is not in the table. Callers use the result directly, so a misspelt
// name shows up as a crash and not as a missing command.
QAction* TVelt2007::Acao(const QString& Nome) const {
    return Acoes.value(Nome);
}

// Makes an empty declaration on first use and again after each close. The reference is good until
// FecharDeclaracao or FecharColecoes destroys the object, so fetch it anew after either one.
TVelt& TVelt2007::GetVelt() {
    if (!Velt) {
        Erros = std::make_unique<TErros>();
        Velt = std::make_unique<TVelt>();
        Velt->SetErros(Erros.get());
        // The responsible's contacts and the person before the CNPJ may stay blank.
        TResponsavel& R = *Velt->GetResponsavel();
        // The fields have different types, so each is cast to the common base; otherwise the list
        // would have no single element type to loop over.
        for (TDadoBasico* Dado :
             {static_cast<TDadoBasico*>(&R.Telefone.DDD), static_cast<TDadoBasico*>(&R.Telefone.Numero),
              static_cast<TDadoBasico*>(&R.Telefone.Ramal), static_cast<TDadoBasico*>(&R.Email),
              static_cast<TDadoBasico*>(&R.Fax.DDD), static_cast<TDadoBasico*>(&R.Fax.Numero),
              static_cast<TDadoBasico*>(&R.Fax.Ramal), static_cast<TDadoBasico*>(Velt->GetRespCnpj())})
            Dado->PermiteVazio = true;
    }
    return *Velt;
}

// Builds the catalog on first use, so the first call after FecharColecoes makes a fresh one. Even
// a call for its effect alone, as in the constructor, does that.
TColecaoVelt& TVelt2007::GetColecaoVelt() {
    if (!ColecaoVelt)
        ColecaoVelt = std::make_unique<TColecaoVelt>();
    return *ColecaoVelt;
}

// Closes the pendency and search windows unless the form about to open is one that may stay beside
// them. The pendency window can refuse, and that is the result; the search window's answer is not
// looked at. An empty name closes both.
bool TVelt2007::FechaJanelasFerramentas(const QString& NomeForm) {
    bool Resultado = true;
    if (FoPendencias && NomeForm != u"FoPendencias" && NomeForm != u"FoAssistRelatorios")
        Resultado = FoPendencias->close();
    if (FoPesquisar && NomeForm != u"FoPesquisar")
        FoPesquisar->close();
    return Resultado;
}

void TVelt2007::AjustaTamanhoMinimo() {
    if (FrDeclaracao->isVisible()) {
        // The pages are wider than the empty window: their own minimum holds, and the window grows
        // to it.
        setMinimumSize(0, 0);
        // The layout is made to work out its sizes at once, as minimumSizeHint would otherwise
        // still answer for the earlier contents. expandedTo then lets the window grow but not
        // shrink.
        centralWidget()->layout()->activate();
        resize(size().expandedTo(minimumSizeHint()));
    } else {
        setMinimumSize(TamanhoMinimo(PontosPorPolegadaTela(this)));
    }
}

// Asked before a command opens its form, and it may have effects: it can close the tool windows,
// the declaration and the collections. What it does depends on the state: catalog failed, nothing
// to store, or a declaration open.
bool TVelt2007::PodeAbrirForm(QObject* /*Sender*/, const QString& NomeForm) {
    if (ErroBancoPrincipal) {
        if (!AdmitidosRestrito.contains(NomeForm))
            return false;
        // Closing the collections also clears both failure flags. A command that needs to show
        // them to its wizard must have saved them before this call, as TFalhasDoComando does.
        FecharColecoes();
        return true;
    }
    // With no usable declaration open there is nothing to store, so the answer is yes. FoIndexa
    // still needs the catalog closed.
    if (!DeclaracaoAberta || ErroBancoDeclaracao) {
        if (NomeForm == u"FoIndexa")
            FecharColecoes();
        return true;
    }
    // The pages are asked first, and a refusal there leaves the tool windows alone. An empty name,
    // as given by FormDeactivate, asks the pages and nothing more.
    bool Resultado = FrDeclaracao->PodeFechar();
    if (Resultado && !NomeForm.isEmpty()) {
        Resultado = FechaJanelasFerramentas(NomeForm);
        if (NomeForm == u"FoIndexa") {
            FecharDeclaracao();
            FecharColecoes();
        }
    }
    return Resultado;
}

// Shows the declaration that GetVelt holds, which the caller's dialog has loaded before. After a
// database failure it disconnects, forgets the declaration's failure and gives false; the
// catalog's flag is left as it is.
bool TVelt2007::AbrirDeclaracao() {
    if (ErroBancoDeclaracao || ErroBancoPrincipal) {
        TColecao::DesconectaBancoDeclaracao();
        ErroBancoDeclaracao = false;
        return false;
    }
    TVelt& V = GetVelt();
    if (!V.GetResumoTotal()->OK)
        CalculaResumo(V, this);
    // Set before atualizaMenus, because Estado reads it to tell an open declaration from a closed
    // one.
    DeclaracaoAberta = true;
    FrDeclaracao->SetVelt(&V);
    FrDeclaracao->SetColecaoVelt(&GetColecaoVelt());
    V.GetColecaoItens();
    FrDeclaracao->setEnabled(true);
    FrDeclaracao->PaginasDeclaracao->setEnabled(true);
    FrDeclaracao->Inicializa([this](const QString& AQuemPertence, const QString& QuemEh, quint8 Objeto) {
        LocalizaItem(AQuemPertence, QuemEh, Objeto);
    });
    // Starting from false, atualizaMenus calls MostraComprovante whatever the year: for the
    // current one because the state differs, for an earlier one because it hides the page on each
    // update.
    ComprovanteMostrado = false;
    atualizaMenus();
    FrDeclaracao->SetSincronizarComprovante(Acao(QStringLiteral("MiSincronizar"))->isChecked());
    FrDeclaracao->show();
    // The pages are wider than the empty window: it grows to hold them.
    AjustaTamanhoMinimo();
    QWidget* Nome = FrDeclaracao->FrInformacoesVelt->DeNome;
    // The name field cannot take the focus on a page that is hidden or while it is disabled, so
    // the focus is then left where it is.
    if (Nome->isVisible() && Nome->isEnabled())
        Nome->setFocus();
    return true;
}

// Gives true when nothing is open, so commands can call it without asking first. After a failure
// of the declaration's database it also gives true but leaves all as it is, since the pages cannot
// be stored.
bool TVelt2007::FecharDeclaracao() {
    bool Resultado = true;
    if (ErroBancoDeclaracao)
        return true;
    if (DeclaracaoAberta) {
        Resultado = FechaJanelasFerramentas({});
        if (FrDeclaracao->PodeFechar()) {
            if (FrDeclaracao->isEnabled()) {
                FrDeclaracao->Finaliza();
                // The frame lets go of the declaration before it is destroyed, and the declaration
                // goes before Erros, because it holds a plain pointer to that object.
                FrDeclaracao->SetVelt(nullptr);
                FrDeclaracao->SetColecaoVelt(nullptr);
                Velt.reset();
                Erros.reset();
            }
            TColecao::DesconectaBancoDeclaracao();
            DeclaracaoAberta = false;
            ComprovanteMostrado = false;
            AjustaTamanhoMinimo();
        } else {
            Resultado = false;
        }
    }
    atualizaMenus();
    return Resultado;
}

// Unlike FecharDeclaracao this asks nothing and cannot be refused, so pending input must have been
// dealt with by then. The objects go first and the databases last, and both failure flags are
// cleared; the next GetColecaoVelt starts over.
void TVelt2007::FecharColecoes() {
    if (DeclaracaoAberta) {
        // Nothing of the pages may outlive the objects they show.
        if (FrDeclaracao->isEnabled())
            FrDeclaracao->Finaliza();
        DeclaracaoAberta = false;
    }
    FrDeclaracao->SetVelt(nullptr);
    FrDeclaracao->SetColecaoVelt(nullptr);
    Velt.reset();
    Erros.reset();
    ColecaoVelt.reset();
    TColecao::LiberaBancos();
    ErroBancoPrincipal = false;
    ErroBancoDeclaracao = false;
}

// Not const, because asking for the catalog may build it. The failure flag is looked at again
// after EstaVazia, so a catalog that fails while being read counts as restricted and not as empty.
TVelt2007::TEstado TVelt2007::Estado() {
    if (ErroBancoPrincipal)
        return TEstado::Restrito;
    if (DeclaracaoAberta)
        return TEstado::Aberta;
    if (GetColecaoVelt().EstaVazia())
        return ErroBancoPrincipal ? TEstado::Restrito : TEstado::Vazio;
    return TEstado::Fechada;
}

void TVelt2007::HabilitaMenus(bool Habilita) {
    for (const char* Nome : GrupoHabilitaMenus)
        Acao(QLatin1String(Nome))->setEnabled(Habilita);
}

// Brings commands, title, year label and pages in line with the current state. Call it after a
// change to the open declaration, the catalog or the failure flags, since nothing here watches
// them.
void TVelt2007::atualizaMenus() {
    const TEstado e = Estado();
    // Out of the restricted mode the group it takes away comes back whole; the rows then narrow
    // what depends on the catalog and on an open declaration.
    if (e != TEstado::Restrito)
        HabilitaMenus(true);
    for (const TRegraAcao& r : RegrasAcoes)
        Acao(QLatin1String(r.Nome))->setEnabled(HabilitadaNoEstado(r, e));

    QAction* Sincronizar = Acao(QStringLiteral("MiSincronizar"));
    if (e == TEstado::Aberta) {
        TVelt& V = GetVelt();
        ::AtualizaTituloPrograma(V.GetDeclarante()->Nome.GetTexto());
        LbAnoRet->setText(QStringLiteral("Ano-Calendário: ") + V.GetAnoRetencao());
        // Years are four-digit texts: the comparison as text is the comparison of the years.
        const bool Comprovante = V.GetAnoRetencao() >= TVelt::GetAnoCalendarioAtual();
        // Runs when the page has to appear or go, and on each update while it must stay hidden. A
        // page already shown for a current-year declaration is not shown a second time.
        if (Comprovante != ComprovanteMostrado || !Comprovante) {
            FrDeclaracao->MostraComprovante(Comprovante);
            ComprovanteMostrado = Comprovante;
        }
        if (FrDeclaracao->GetFundosVisiveis() != (V.GetInAdmFC() != 0))
            FrDeclaracao->MostraFundos(V.GetInAdmFC() != 0);
        if (FrDeclaracao->GetJusticaVisivel() != (V.GetInAdvogado() != 0))
            FrDeclaracao->MostraJustica(V.GetInAdvogado() != 0);
        // The nature may be absent, so it is tested before its code is read. With code 7 the
        // statement form stays hidden even for the current year, and the synchronizing command
        // goes with it.
        const bool Restrita = V.GetNatureza() && V.GetNatureza()->GetCodigo() == 7;
        const bool MostraFicha = Comprovante && !Restrita;
        FrDeclaracao->MostraFichaComprovante(MostraFicha);
        MostraMenuSincronizar(MostraFicha);
        // Overrides what the rules table has just set for this command in the open state.
        Sincronizar->setEnabled(MostraFicha);
    } else if (e == TEstado::Restrito) {
        // Without a catalog there is no version to speak of: the plain name stays.
        setWindowTitle(QStringLiteral("Velt 2007"));
        LbAnoRet->clear();
        MostraMenuSincronizar(false);
    } else {
        ::AtualizaTituloPrograma({});
        LbAnoRet->clear();
        MostraMenuSincronizar(true);
    }
    // The strip at the bottom exists for the year label alone, so without a text it gives up its
    // space.
    Panel1->setVisible(!LbAnoRet->text().isEmpty());
    ProcessaMensagensPendentes();
}

// The separator goes along with the command, or two separators would stand side by side in the
// menu.
void TVelt2007::MostraMenuSincronizar(bool Visivel) {
    Acao(QStringLiteral("MiSincronizar"))->setVisible(Visivel);
    if (SeparadorSincronizar)
        SeparadorSincronizar->setVisible(Visivel);
}

void TVelt2007::AtualizaTituloPrograma(const QString& Nome, const QString& /*Filial*/) {
    ::AtualizaTituloPrograma(Nome);
}

namespace {

// Whether the control can take the focus now: shown, enabled and taking it at all.
bool PodeFocar(const QWidget* Controle) {
    // isVisible is false for a field on a tab that is not the current one, so a request for a
    // field of another page does nothing. The page has to be made current first.
    return Controle && Controle->isVisible() && Controle->isEnabled() &&
           Controle->focusPolicy() != Qt::NoFocus;
}

// Focuses the control when it can take the focus now; true when it did.
bool Foca(QWidget* Controle) {
    if (!PodeFocar(Controle))
        return false;
    Controle->setFocus(Qt::OtherFocusReason);
    return true;
}

// Focuses the panel itself, as a container takes the focus: what is typed there reaches no field and
// presses no button, and Tab goes on to the panel's first control.
void FocaPainel(QWidget* Painel) {
    // The focus policy is not tested here as it is in PodeFocar: a panel need not be reachable by
    // Tab or click to hold the focus.
    if (Painel && Painel->isVisible() && Painel->isEnabled())
        Painel->setFocus(Qt::OtherFocusReason);
}

// Selects the tab of an item's value grid and focuses the grid.
void FocaGrade(TFrBeneficiarios& Frame, int Grade) {
    // The two arrays run in step: Grade 0 is the income grid, 1 the compensation grid and 2 the
    // court grid. Grade is not checked, so callers must keep it within 0 to 2.
    QWidget* const Abas[] = {Frame.TSRendimentosTrib, Frame.TSCompensacao, Frame.TSSubJudice};
    QWidget* const Grades[] = {Frame.DgrRendimentos, Frame.DgcCompensacao, Frame.DgsSubJudice};
    const int Indice = Frame.PCVeltItem->indexOf(Abas[Grade]);
    if (Indice < 0 || !Frame.PCVeltItem->isTabVisible(Indice) || !Frame.PCVeltItem->isTabEnabled(Indice))
        return;
    // The tab becomes current first, since Foca refuses a grid that is not visible.
    Frame.PCVeltItem->setCurrentIndex(Indice);
    Foca(Grades[Grade]);
}

// The fields of an item on a beneficiaries frame, in the order of their object codes: the code,
// the identifier, the name and the three grids.
void FocaCampoItem(TFrBeneficiarios& Frame, int Campo) {
    switch (Campo) {
    case 0:
        Foca(Frame.DblcCodRet);
        break;
    case 1:
        Foca(Frame.DeCpfCnpjBenef);
        break;
    case 2:
        Foca(Frame.DeNomeBenef);
        break;
    default:
        // Fields 3 to 5 are the grids, so field 4 becomes grid 1, the compensation.
        FocaGrade(Frame, Campo - 3);
        break;
    }
}

} // namespace

// Takes the user to the object a message, a pendency or a search result refers to. Objeto chooses
// the page and the field: 0, 3 and 41 the statement, 2 and 19 to 24 the beneficiaries, 4 and 25 to
// 32 a fund or court annex, 5 and 33 to 40 the court page, 6 to 18 and 43 the information page.
// AQuemPertence names the annex and QuemEh the item in it. Codes outside these groups do nothing.
void TVelt2007::LocalizaItem(const QString& AQuemPertence, const QString& QuemEh, quint8 Objeto) {
    if (!DeclaracaoAberta || !FrDeclaracao->isEnabled())
        return;
    TFrDeclaracao& f = *FrDeclaracao;
    TVeltPageControl& p = *f.PaginasDeclaracao;
    const auto Ativa = [&p](QWidget* Pagina) { return p.currentWidget() == Pagina; };

    // The annex of a fund or court item: its kind tells the page; none while neither page is shown.
    quint8 Tipo = 0;
    const bool ComAnexos = f.GetFundosVisiveis() || f.GetJusticaVisivel();
    if (ComAnexos)
        if (TColecaoAnexo* Anexos = GetVelt().GetColecaoAnexos())
            Tipo = quint8(Anexos->ObtemTipoAnexo(QString::number(AQuemPertence.trimmed().toLongLong())));
    // Type 1 goes to the court page, and each other type, including the 0 left when no annex was
    // found, goes to the funds page.
    TFrBeneficiarios& FrAnexo = Tipo == 1 ? *f.FrBeneficiariosAdv : *f.FrBeneficiariosAnexo;
    QWidget* PaginaAnexo = Tipo == 1 ? f.TsAdvogado : f.TsFundos;

    const bool NoComprovante = Ativa(f.TsComprovante);
    // Going there leaves the active page as the user's own change does: what it holds is stored
    // first. A page whose item refuses keeps the user, and the item: nothing is located (false).
    // The statement page's refusal (its deductions) keeps only the page, unless Apesar says the
    // destination is shown all the same; the object is still located.
    const auto Vai = [&](QWidget* Pagina, bool Apesar = false) {
        // Asked in each case, since leaving is what makes the active page store its contents; this
        // is more than a test.
        const bool Pode = f.PodeSairPagina();
        if (Pode || (NoComprovante && Apesar))
            f.AtivaPagina(Pagina);
        // True does not mean that the page changed: the statement page may have refused and
        // stayed. That is why the callers check the active page before they focus a field.
        return Pode || NoComprovante;
    };

    switch (Objeto) {
    case 0:
    case 3:
        if (!f.GetComprovanteVisivel())
            return;
        // Moves the statement to the beneficiary without changing the page. Its contents are
        // loaded again only when that page is active and its name field can take the focus.
        f.FrComprovante->LocalizaBeneficiario(QuemEh);
        if (NoComprovante && PodeFocar(f.FrComprovante->edtNomeBenef))
            f.FrComprovante->CarregaComprovante();
        ProcessaMensagensPendentes();
        return;
    case 2:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24: {
        TFrBeneficiarios& Fr = *f.FrBeneficiariosVelt;
        // From the statement page, code 2 moves the beneficiaries page behind it to the same item
        // and leaves the user where he is.
        if (Objeto == 2 && NoComprovante) {
            Fr.LocalizaVeltItem(QuemEh);
            return;
        }
        if (!Vai(f.TsBeneficiariosVelt))
            return;
        Fr.LocalizaVeltItem(QuemEh);
        ProcessaMensagensPendentes();
        // Codes 19 to 24 become fields 0 to 5: 19 the code, 21 the name and 22 the first grid.
        // Code 2 means the item as a whole, so no field is focused.
        if (Objeto != 2 && Ativa(f.TsBeneficiariosVelt))
            FocaCampoItem(Fr, Objeto - 19);
        return;
    }
    case 4:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
        if (!ComAnexos)
            return;
        if (Objeto == 4 && NoComprovante) {
            FrAnexo.LocalizaAnexo(AQuemPertence, Tipo);
            FrAnexo.LocalizaVeltItem(QuemEh);
            return;
        }
        if (!Vai(PaginaAnexo))
            return;
        // Codes 25 and 26 are fields of the annex itself, so QuemEh names the annex. For the
        // others the annex must be located first, because the item is then looked up among that
        // annex's items.
        if (Objeto == 25 || Objeto == 26) {
            FrAnexo.LocalizaAnexo(QuemEh, Tipo);
        } else {
            FrAnexo.LocalizaAnexo(AQuemPertence, Tipo);
            FrAnexo.LocalizaVeltItem(QuemEh);
        }
        ProcessaMensagensPendentes();
        if (Ativa(f.TsFundos) || Ativa(f.TsAdvogado)) {
            if (Objeto == 25)
                Foca(FrAnexo.DblcFundos);
            else if (Objeto == 26)
                Foca(FrAnexo.DeNomeFundo);
            else if (Objeto != 4)
                FocaCampoItem(FrAnexo, Objeto - 27);
        }
        return;
    case 5:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40: {
        if (!ComAnexos)
            return;
        TFrBeneficiarios& Fr = *f.FrBeneficiariosAdv;
        if (Objeto == 5 && NoComprovante) {
            // When locating throws, the court page is shown in place of the statement page and the
            // exception goes no further.
            try {
                Fr.LocalizaAnexo(AQuemPertence, Tipo);
                Fr.LocalizaVeltItem(QuemEh);
            } catch (const std::exception&) {
                f.AtivaPagina(f.TsAdvogado);
            }
            return;
        }
        if (!Vai(f.TsAdvogado))
            return;
        // Codes 33 and 34 are the annex's own fields and belong to the court page, so the type is
        // fixed at 1. Code 5 arrives here from pages other than the statement and changes the page
        // without locating an item.
        if (Objeto == 33 || Objeto == 34) {
            Fr.LocalizaAnexo(QuemEh, 1);
        } else if (Objeto != 5) {
            Fr.LocalizaAnexo(AQuemPertence, Tipo);
            Fr.LocalizaVeltItem(QuemEh);
        }
        ProcessaMensagensPendentes();
        if (Objeto != 5 && Ativa(f.TsAdvogado)) {
            if (Objeto == 33)
                Foca(Fr.DblcFundos);
            else if (Objeto == 34)
                Foca(Fr.DeNomeFundo);
            else
                FocaCampoItem(Fr, Objeto - 35);
        }
        return;
    }
    case 41:
        if (!f.GetComprovanteVisivel())
            return;
        // The statement page itself, when active, stores before another beneficiary is shown.
        if (!f.PodeSairPagina() && !NoComprovante)
            return;
        // The beneficiary is located before the page is shown, so the page opens on the right
        // person. By then the page being left has stored its contents or, if it is the statement
        // page itself, has at least been asked.
        f.FrComprovante->LocalizaBeneficiario(QuemEh);
        f.AtivaPagina(f.TsComprovante);
        ProcessaMensagensPendentes();
        return;
    default:
        // The second argument lets the information page be shown even when the statement page
        // refuses to be left; other pages that refuse still keep the user.
        if (((Objeto >= 6 && Objeto <= 18) || Objeto == 43) && Vai(f.TsInformacoes, true)) {
            f.FrInformacoesVelt->LocalizaObjeto(Objeto);
        }
        return;
    }
}

// Runs after each page change, whether by the user or by the program, and gives the new page its
// help context and a first field to type in.
void TVelt2007::FrDeclaracaoChange() {
    TFrDeclaracao& f = *FrDeclaracao;
    QWidget* Pagina = f.PaginasDeclaracao->currentWidget();
    // One help topic per page. The loop sets it on the page control, so a page missing from this
    // list would keep the topic of the page shown before it.
    const std::pair<QWidget*, qint32> Contextos[] = {
        {f.TsInformacoes, 12000}, {f.TsBeneficiariosVelt, 12010}, {f.TsFundos, 50100}, {f.TsAdvogado, 50500},
        {f.TsResumo, 50200},      {f.TsComprovante, 50300},
    };
    for (const auto& [Ficha, Contexto] : Contextos)
        if (Ficha == Pagina)
            DefineContextoAjuda(f.PaginasDeclaracao, Contexto);
    if (Pagina == f.TsResumo) {
        Foca(f.FrResumo->PgResumo);
    } else if (Pagina == f.TsInformacoes) {
        TFrInformacoesVelt& i = *f.FrInformacoesVelt;
        // A field of the declarant's contacts keeps the focus it has.
        const QWidget* const Mantem[] = {i.CbTipoDeclarante, i.DeCpfCnpj,  i.DeDDD,
                                         i.DeTelefone,       i.DeRamal,    i.DeFax,
                                         i.DeEmail,          i.DeNomeResp, i.DblcResponsavel};
        // A composite control may hold the focus in an inner editor, so the ancestors count as
        // well. Without this a click straight into the e-mail field, say, would be undone by the
        // focus jumping to the name.
        QWidget* Foco = QApplication::focusWidget();
        const bool Fica = Foco && std::ranges::any_of(Mantem, [Foco](const QWidget* w) {
                              return w && (w == Foco || w->isAncestorOf(Foco));
                          });
        if (!Fica)
            Foca(i.DeNome);
    } else if (Pagina == f.TsBeneficiariosVelt) {
        Foca(f.FrBeneficiariosVelt->DblcCodRet);
    } else if (Pagina == f.TsFundos) {
        Foca(f.FrBeneficiariosAnexo->DblcFundos);
    } else if (Pagina == f.TsAdvogado) {
        Foca(f.FrBeneficiariosAdv->DblcFundos);
    } else if (Pagina == f.TsComprovante) {
        // The first field may be disabled or hidden, in which case Foca gives false and the grid
        // takes the focus.
        if (!Foca(f.FrComprovante->edtPrevOficial))
            Foca(f.FrComprovante->grdNatRendPJ);
    }
}

namespace {

// A button of a record page is pressed only while it is enabled.
void Pressiona(QPushButton* Botao) {
    if (Botao && Botao->isEnabled())
        Botao->click();
}

// The order is used as an index into the button arrays of RotaTecla, with Nenhuma on their empty
// first slot. A new or moved value needs the same change in those arrays.
enum class TTeclaRegistro { Nenhuma, Desfazer, Anterior, Proximo, Ultimo, Primeiro, Inclui, Exclui };

// Names the record operation of a key, whatever page is active. Plus and minus count only from the
// numeric pad, so the same signs on the main keys keep their own use.
TTeclaRegistro TeclaRegistro(const QKeyEvent& Tecla) {
    const bool Numerico = Tecla.modifiers() & Qt::KeypadModifier;
    switch (Tecla.key()) {
    case Qt::Key_Backspace:
        return TTeclaRegistro::Desfazer;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
        return TTeclaRegistro::Anterior;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
        return TTeclaRegistro::Proximo;
    case Qt::Key_End:
        return TTeclaRegistro::Ultimo;
    case Qt::Key_Home:
        return TTeclaRegistro::Primeiro;
    case Qt::Key_Insert:
        return TTeclaRegistro::Inclui;
    case Qt::Key_Delete:
        return TTeclaRegistro::Exclui;
    case Qt::Key_Plus:
        return Numerico ? TTeclaRegistro::Inclui : TTeclaRegistro::Nenhuma;
    case Qt::Key_Minus:
        return Numerico ? TTeclaRegistro::Exclui : TTeclaRegistro::Nenhuma;
    default:
        return TTeclaRegistro::Nenhuma;
    }
}

// Only digit codes count. A pad key that arrives as Home or End is no digit and goes on to
// TeclaRegistro.
bool EhDigitoNumerico(const QKeyEvent& Tecla) {
    return (Tecla.modifiers() & Qt::KeypadModifier) && Tecla.key() >= Qt::Key_0 && Tecla.key() <= Qt::Key_9;
}

} // namespace

// Decides what a key combined with Alt would do, without doing it: eventFilter asks on the
// shortcut override, and FormKeyDown asks again before and after the commit. No value means the
// key is not ours, a route without Executa means it is swallowed, and Passa lets the key travel on
// after the action. Alt+F4 is left to the system.
std::optional<TVelt2007::TRotaTecla> TVelt2007::RotaTecla(const QKeyEvent& Tecla) {
    if (!(Tecla.modifiers() & Qt::AltModifier) || Tecla.key() == Qt::Key_F4)
        return std::nullopt;
    // Alt with the numeric pad's digits never makes a character.
    if (EhDigitoNumerico(Tecla))
        return TRotaTecla{};
    if (!DeclaracaoAberta || !FrDeclaracao->isEnabled() || !FrDeclaracao->isVisible())
        return std::nullopt;
    TFrDeclaracao& f = *FrDeclaracao;
    TVeltPageControl& p = *f.PaginasDeclaracao;
    // A page key is the window's whether its page is shown or not: a hidden page is never reached,
    // nor the page after it.
    const auto Pagina = [&p](QWidget* Destino, std::function<void()> Depois = {}) {
        return TRotaTecla{[&p, Destino, Depois] {
            if (p.MudaPeloUsuarioPara(Destino) && Depois)
                Depois();
        }};
    };
    switch (Tecla.key()) {
    case Qt::Key_I:
        return Pagina(f.TsInformacoes);
    case Qt::Key_B:
        return Pagina(f.TsBeneficiariosVelt);
    case Qt::Key_U:
        return Pagina(f.TsFundos);
    case Qt::Key_J:
        return Pagina(f.TsAdvogado);
    case Qt::Key_R:
        return Pagina(f.TsResumo);
    case Qt::Key_C:
        // Years before the current one have no statement page: the key is swallowed, so it cannot
        // reach a mnemonic elsewhere.
        if (GetVelt().GetAnoRetencao() < TVelt::GetAnoCalendarioAtual())
            return TRotaTecla{};
        return Pagina(f.TsComprovante, [&f] { FocaPainel(f.FrComprovante->Panel2); });
    default:
        break;
    }

    QWidget* Atual = p.currentWidget();
    const TTeclaRegistro Registro = TeclaRegistro(Tecla);
    if (Atual == f.TsBeneficiariosVelt) {
        TFrBeneficiarios& b = *f.FrBeneficiariosVelt;
        // Indexed by the record operation: Alt+Right is Proximo, value 3, and finds BbNext.
        // Without an operation the empty first slot is found, and the key is not ours.
        QPushButton* const Botoes[] = {nullptr,  b.BbDesfazer, b.BbPrior, b.BbNext,
                                       b.BbLast, b.BbFirst,    b.BbAdd,   b.BbDelete};
        if (QPushButton* Botao = Botoes[int(Registro)])
            return TRotaTecla{[Botao] { Pressiona(Botao); }};
    } else if (Atual == f.TsFundos || Atual == f.TsAdvogado) {
        TFrBeneficiarios& b = Atual == f.TsFundos ? *f.FrBeneficiariosAnexo : *f.FrBeneficiariosAdv;
        const QWidget* Foco = QApplication::focusWidget();
        // With the focus inside the annex's own panel, undo, add and delete act on the annex;
        // elsewhere on the page they act on its item. The lambdas keep the answer of the moment
        // the key was routed.
        const bool NoFundo = Foco && b.PnIdentificacaoFundo->isAncestorOf(Foco);
        switch (Registro) {
        case TTeclaRegistro::Desfazer:
            return TRotaTecla{[&b, NoFundo] { Pressiona(NoFundo ? b.BbDesfazerFundo : b.BbDesfazer); }};
        case TTeclaRegistro::Inclui:
            return TRotaTecla{[&b, NoFundo] { Pressiona(NoFundo ? b.BbAddFundo : b.BbAdd); }};
        case TTeclaRegistro::Exclui:
            return TRotaTecla{[&b, NoFundo] { Pressiona(NoFundo ? b.BbDeleteFundo : b.BbDelete); }};
        case TTeclaRegistro::Anterior:
            // The true at the end is Passa: on the annex pages the navigation keys do their work
            // and are still delivered to the focused control.
            return TRotaTecla{[&b] { Pressiona(b.BbPrior); }, true};
        case TTeclaRegistro::Proximo:
            return TRotaTecla{[&b] { Pressiona(b.BbNext); }, true};
        case TTeclaRegistro::Ultimo:
            return TRotaTecla{[&b] { Pressiona(b.BbLast); }, true};
        case TTeclaRegistro::Primeiro:
            return TRotaTecla{[&b] { Pressiona(b.BbFirst); }, true};
        case TTeclaRegistro::Nenhuma:
            break;
        }
    } else if (Atual == f.TsComprovante) {
        TFrComprovante& c = *f.FrComprovante;
        TVeltPageControl& Abas = *c.PageControl1;
        switch (Tecla.key()) {
        case Qt::Key_N:
            return TRotaTecla{[&Abas, &c] { Abas.MudaPeloUsuarioPara(c.NaturezaPJ); }};
        case Qt::Key_M:
            return TRotaTecla{[&Abas, &c] {
                // Reached only while the tab of the nature is offered; otherwise the key is
                // swallowed and nothing moves.
                if (Abas.PaginaVisivel(c.NaturezaPJ))
                    Abas.MudaPeloUsuarioPara(c.InfComplementares);
            }};
        case Qt::Key_L:
            return TRotaTecla{[&Abas, &c] { Abas.MudaPeloUsuarioPara(c.InfComplementaresIN4); }};
        default:
            break;
        }
        // Add and delete have no button on this page. Their empty slots let Alt+Insert and
        // Alt+Delete pass as keys that are not ours.
        QPushButton* const Botoes[] = {nullptr,  c.BbCancel, c.BbPrior, c.BbNext,
                                       c.BbLast, c.BbFirst,  nullptr,   nullptr};
        if (QPushButton* Botao = Botoes[int(Registro)])
            return TRotaTecla{[Botao] { Pressiona(Botao); }};
    }
    return std::nullopt;
}

// Carries out a routed key; true means that the key goes no further. The route found first serves
// to decide whether the field must commit at all, and the one found afterwards is what runs.
bool TVelt2007::FormKeyDown(const QKeyEvent& Tecla) {
    std::optional<TRotaTecla> Rota = RotaTecla(Tecla);
    if (!Rota)
        return false;
    // A swallowed key does nothing, so it must not make the field commit either.
    if (!Rota->Executa)
        return true;
    // The focused field commits first: a refused value stops the key there.
    if (!FrDeclaracao->ConfirmaControleAtivo())
        return true;
    // The commit may have moved things: the key is routed afresh.
    Rota = RotaTecla(Tecla);
    // The commit may have changed the page or the state so that the key has no meaning left; it
    // then goes on to the control.
    if (!Rota)
        return false;
    if (Rota->Executa)
        Rota->Executa();
    return !Rota->Passa;
}

// Tells whether the key is the shortcut of a command that can run now. A disabled command claims
// nothing, so Ctrl+A stays with an editor while MiAbrir is disabled. A modifier pressed alone is
// no shortcut and is sorted out first.
bool TVelt2007::AtalhoDeAcao(const QKeyEvent& Tecla) const {
    if (Tecla.key() == Qt::Key_unknown || Tecla.key() == Qt::Key_Control || Tecla.key() == Qt::Key_Alt ||
        Tecla.key() == Qt::Key_Shift || Tecla.key() == Qt::Key_Meta)
        return false;
    const QKeySequence Sequencia(Tecla.keyCombination());
    return std::ranges::any_of(Acoes, [&Sequencia](const QAction* a) {
        return a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == Sequencia;
    });
}

// Installed on the application, so it sees each event of each object; the first test lets through
// cheaply what is no key. What follows concerns the keys of this window while it is active.
bool TVelt2007::eventFilter(QObject* Objeto, QEvent* Evento) {
    const QEvent::Type Tipo = Evento->type();
    if ((Tipo != QEvent::KeyPress && Tipo != QEvent::ShortcutOverride) || !Objeto->isWidgetType())
        return QMainWindow::eventFilter(Objeto, Evento);
    auto* Controle = static_cast<QWidget*>(Objeto);
    // An open menu, another window, or a locked main window gets its keys untouched.
    if (Controle->window() != this || QApplication::activeWindow() != this ||
        QApplication::activePopupWidget() || TBloqueioEntrada::Bloqueada(this))
        return false;
    auto* Tecla = static_cast<QKeyEvent*>(Evento);
    if (Tipo == QEvent::ShortcutOverride) {
        // The window's commands win over an editor's own use of their keys (Ctrl+A opens): no
        // control of the way up may claim the key.
        if (!(Tecla->modifiers() & Qt::AltModifier) && AtalhoDeAcao(*Tecla)) {
            // Ignored but reported as handled: Qt then treats the key as a shortcut, and the
            // editor does not get the chance to claim it.
            Tecla->ignore();
            return true;
        }
    }
    // Only the first receiver routes the key: the control with the focus, or the window itself.
    QWidget* Foco = QApplication::focusWidget();
    // An unaccepted key travels up from the control to its parents, and this filter sees it at
    // each stop. Without the test a key that passes on, such as Alt+Right on an annex page, would
    // move several records at once.
    if (Controle != (Foco ? Foco : this))
        return false;
    if (Tipo == QEvent::ShortcutOverride) {
        // A key of the routing comes back as a key press: no mnemonic of a tab nor shortcut takes
        // it first, so the field commits before the page changes.
        if (RotaTecla(*Tecla)) {
            Tecla->accept();
            return true;
        }
        return false;
    }
    // Stays false unless FormKeyDown returns an answer, so the key counts as not taken by default.
    bool Tomada = false;
    ExecutaProtegido([&] { Tomada = FormKeyDown(*Tecla); });
    return Tomada;
}

void TVelt2007::changeEvent(QEvent* Evento) {
    QMainWindow::changeEvent(Evento);
    if (Evento->type() == QEvent::ActivationChange && !isActiveWindow())
        // Once the activation is done: the window then active is known.
        QTimer::singleShot(0, this, [this] { FormDeactivate(); });
}

// Has the pages check and store their contents when the user goes to another window. It runs from
// the event loop, so the state may have changed since it was requested; a window that is active
// again has nothing to do.
void TVelt2007::FormDeactivate() {
    if (isActiveWindow() || !DeclaracaoAberta || TBloqueioEntrada::Bloqueada(this))
        return;
    // Never for a modal dialog or a popup of ours: they belong to what runs now, and a refusal's
    // message box would deactivate the window again.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    // The empty name makes this a request to the pages alone: the tool windows stay open, since
    // the user may well be going to one of them.
    ExecutaProtegido([this] { PodeAbrirForm(this, {}); });
}

void TVelt2007::AbrePaginaSite(const QString& Caminho, bool Seguro) {
    AbreEnderecoOuAvisa(MontaEnderecoSite(Caminho, Seguro));
}

// Draws the logo while no pages are shown. The picture is prepared once and kept in Logo, so later
// paints just draw it.
void TVelt2007::paintEvent(QPaintEvent* Evento) {
    QMainWindow::paintEvent(Evento);
    if (FrDeclaracao->isVisible())
        return;
    // The pixels can be read as QRgb only because the image was converted to 32 bits. The
    // comparison leaves out the alpha byte, so white counts whatever its transparency.
    if (Logo.isNull()) {
        // The agency's logo in the middle of the empty window, its white in the window's colour.
        Logo = ImagemLogo().convertToFormat(QImage::Format_ARGB32);
        const QRgb Fundo = palette().color(QPalette::Window).rgb();
        for (int y = 0; y < Logo.height(); ++y) {
            auto* Linha = reinterpret_cast<QRgb*>(Logo.scanLine(y));
            for (int x = 0; x < Logo.width(); ++x)
                if ((Linha[x] & 0xFFFFFF) == 0xFFFFFF)
                    Linha[x] = Fundo;
        }
    }
    QPainter Pintor(this);
    // In a window 682 wide a logo of 200 starts at 241. A logo wider than the window gets a
    // negative start and is cut evenly on both sides.
    Pintor.drawImage((width() - Logo.width()) / 2, (height() - Logo.height()) / 2, Logo);
}

void TVelt2007::resizeEvent(QResizeEvent* Evento) {
    QMainWindow::resizeEvent(Evento);
    // The logo stays in the middle.
    update();
}

// The window stays open when a command is running, when the answer is not yes, or when the
// declaration refuses to close, tested in that order. A busy window is thus refused without a
// question, and the declaration is left alone until the user has agreed.
void TVelt2007::closeEvent(QCloseEvent* Evento) {
    {
        // The braces end this guard before FormClose, which takes one of its own for the backup.
        TPrincipalOcupado Ocupado;
        // The question goes straight to the dialog: with the pendency window open the message
        // function keeps quiet, and the program could not be left.
        if (!Ocupado.Obtido() ||
            ObtemExibeMensagem()(TErro::MontaMensagem(41, {}), mtConfirmation, mbYes | mbNo, 0) != mrYes ||
            !FecharDeclaracao()) {
            Evento->ignore();
            return;
        }
    }
    Evento->accept();
    FormClose();
}

void TVelt2007::FormClose() {
    if (ErroBancoDeclaracao) {
        // The declaration's database failed: nothing more is written to either database, no
        // backup is made.
        TColecao::DesfazTransacoesDeclaracao();
        return;
    }
    TCursorEspera Espera;
    // Closing the collections clears the catalog's flag: it is read first.
    const bool SemCopia = ErroBancoPrincipal || GetColecaoVelt().EstaVazia() ||
                          !Acao(QStringLiteral("MiCopiaAuto"))->isChecked();
    // Done whether or not a backup follows, and before it, so that the declaration and the catalog
    // are already closed when ExecutaCopiaAutomatica runs.
    FecharColecoes();
    if (SemCopia)
        return;
    // The backup window works over the main window, which takes no input meanwhile.
    TPrincipalOcupado Ocupado;
    TBloqueioEntrada Bloqueio(this);
    ExecutaCopiaAutomatica();
}

// Shows the first-run windows when they are due and then the opening dialog, through which a
// declaration can be chosen. Called once the window stands, since the dialogs work over it.
void TVelt2007::AbrirDialogoInicial() {
    const QString Arquivo = ObtemArquivoConfiguracao();
    // Read before the mark is written just below; the other way round, the first run would be
    // missed.
    const bool JahMostrou = TArquivoIni(Arquivo).LeBooleano(SecaoGeral, ChaveJahMostrou, false);
    // Written at once: the first run's windows come once per settings file, even when this run
    // ends before they are closed.
    TArquivoIni(Arquivo).GravaBooleano(SecaoGeral, ChaveJahMostrou, true);
    if (!JahMostrou) {
        // Run as if chosen from the menu, so OuehdenovoClick takes the busy guard itself. The
        // guard of this method is therefore declared further down: held already, it would keep the
        // tips from showing.
        Acao(QStringLiteral("Ouehdenovo1"))->trigger();
        if (GetColecaoVelt().EstaVazia())
            VerificaCopiaDeSeguranca();
    }
    TPrincipalOcupado Ocupado;
    if (!Ocupado.Obtido())
        return;
    if (PodeAbrirForm(this, QStringLiteral("FoInicial")) && FecharDeclaracao()) {
        if (ExecutaInicial(GetVelt(), GetColecaoVelt()))
            AbrirDeclaracao();
        // The catalog is read again whatever the dialog returned, since it may have changed even
        // when no declaration was opened.
        GetColecaoVelt().Atualiza();
        atualizaMenus();
    }
}

// Tells a user with an empty catalog that backup files exist and where to restore them; it
// restores nothing itself. Without a recorded folder, or with none of the files in it, it says
// nothing.
void TVelt2007::VerificaCopiaDeSeguranca() {
    const QString Pasta = LeRegistroVelt(QStringLiteral("DirCsDefault"), {});
    if (Pasta.isEmpty())
        return;
    const QStringList Pacotes = ListaArquivos(Pasta, QStringLiteral("*") + ExtensaoCopiaSeguranca.toString());
    if (Pacotes.isEmpty())
        return;
    QString Lista;
    for (const QString& Pacote : Pacotes) {
        const QFileInfo Info(Pacote);
        // One line per package, ended by a carriage return, the line break used in the message
        // texts here.
        Lista += QStringLiteral("  - ") + Info.fileName() + QStringLiteral(" de ") +
                 Info.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + u'\r';
    }
    const QString PastaExibida = QDir::toNativeSeparators(Pasta);
    const QString Texto =
        Pacotes.size() == 1
            ? QStringLiteral("Um arquivo de cópia de segurança foi encontrado no diretório ") + PastaExibida +
                  QStringLiteral(":\r") + Lista +
                  QStringLiteral(
                      "\rSe desejar restaurá-lo utilize a opção Ferramentas/Cópia de Segurança/Restaurar.")
            : QStringLiteral("Os seguintes arquivos de cópia de segurança foram encontrados no diretório ") +
                  PastaExibida + QStringLiteral(":\r\r") + Lista +
                  QStringLiteral("\rSe desejar restaurar algum arquivo utilize a opção Ferramentas/Cópia de "
                                 "Segurança/Restaurar.");
    TErro::ExibeMensagem(Texto, mtInformation, mbOK, 0);
}

// Looks for declaration databases that an empty catalog does not know of, and offers to take them
// in or delete them. Called at start-up when the catalog could be read and holds nothing.
void TVelt2007::VerificaExistenciaBancos() {
    const QString Pasta = ObtemPastaDados();
    QStringList Arquivos;
    // The question marks demand a minimum length after the prefix. The catalog and the model may
    // still match, so they are taken out by name, compared in capitals.
    for (const QString& Caminho : ListaArquivos(Pasta, QStringLiteral("VELT2007???????????????*.FDB"))) {
        const QString Nome = QFileInfo(Caminho).fileName().toUpper();
        if (Nome != NomeBancoCatalogo.toString().toUpper() && Nome != NomeBancoModelo.toString().toUpper())
            Arquivos << Caminho;
    }
    if (Arquivos.isEmpty())
        return;
    const QString Pergunta =
        QStringLiteral("Existem ") + QString::number(Arquivos.size()) +
        QStringLiteral(" arquivos de banco de dados de declaração no diretório de trabalho. "
                       "Deseja que essas declarações fiquem disponíveis para trabalho ?");
    // A plain No leads to the second question, and files are deleted only after a Yes there. After
    // either answer the catalog stays as it was.
    if (TErro::ExibeMensagem(Pergunta, mtConfirmation, mbYes | mbNo, 0) == mrNo) {
        if (TErro::ExibeMensagem(QStringLiteral("Deseja que estes arquivos sejam excluídos ?"),
                                 mtConfirmation, mbYes | mbNo, 0) == mrYes)
            for (const QString& Caminho : Arquivos)
                // A file another program holds stays where it is.
                if (!TColecao::ArquivoEmUso(Caminho))
                    ApagaArquivo(Caminho);
        return;
    }

    enum class TDecisao { Indecisa, Excluir } Decisao = TDecisao::Indecisa;
    int Incompativeis = 0;
    // Files to delete are collected here and removed at the end, after the catalog has been read
    // again and the results reported. Unreadable files and those with a different name go to
    // Mantidos and stay on disk.
    QStringList AExcluir;
    QStringList Mantidos;
    for (const QString& Caminho : Arquivos) {
        // Called on the spot, so the wait cursor ends with the lambda and is gone before a
        // question is asked.
        const auto Incorporacao = [&] {
            const TCursorEspera Espera;
            return GetColecaoVelt().IncorporaArquivo(Caminho);
        }();
        switch (Incorporacao) {
        case TColecaoVelt::TIncorporacao::Incorporado:
            break;
        case TColecaoVelt::TIncorporacao::Incompativel:
            ++Incompativeis;
            // A Yes holds for the remaining incompatible files, while after a No the question
            // comes back at the next one. With three such files and the answers No and Yes, the
            // first is kept and the other two are deleted.
            if (Decisao == TDecisao::Indecisa &&
                TErro::ExibeMensagem(
                    QStringLiteral("Deseja que os arquivos com versão do banco de dados incompatível "
                                   "com esta versão do programa sejam excluídos ?"),
                    mtConfirmation, mbYes | mbNo, 0) == mrYes)
                Decisao = TDecisao::Excluir;
            if (Decisao == TDecisao::Excluir)
                AExcluir << Caminho;
            break;
        case TColecaoVelt::TIncorporacao::Ilegivel:
        case TColecaoVelt::TIncorporacao::NomeDiferente:
            Mantidos << QFileInfo(Caminho).fileName();
            break;
        }
    }
    GetColecaoVelt().Atualiza();
    if (Incompativeis > 0)
        TErro::ExibeMensagem(
            QString::number(Incompativeis) +
                (Incompativeis == 1
                     ? QStringLiteral(" arquivo não foi incorporado pois versão do banco de dados é "
                                      "incompatível com esta versão do programa. ")
                     : QStringLiteral(" arquivos não foram incorporados pois versão do banco de dados "
                                      "é incompatível com esta versão do programa. ")),
            mtInformation, mbOK, 0);
    // The user gets the names of these files, not just their number, as they remain in the work
    // folder.
    if (!Mantidos.isEmpty())
        TErro::ExibeMensagem(
            QStringLiteral("Não foi possível incorporar estes arquivos de banco de dados, que "
                           "foram mantidos no diretório de trabalho:\r") +
                Mantidos.join(u'\r'),
            mtInformation, mbOK, 0);
    for (const QString& Caminho : AExcluir)
        ApagaArquivo(Caminho);
}

// The pattern most commands follow: pending events first, then the busy guard, the question to the
// pages, and the closing. The order of the tests counts, because PodeAbrirForm and
// FecharDeclaracao have effects that must not happen while another command runs. After the
// closing, GetVelt gives a blank declaration for the dialog to fill.
void TVelt2007::MiNovaClick() {
    ProcessaMensagensPendentes();
    TPrincipalOcupado Ocupado;
    if (!Ocupado.Obtido() || !PodeAbrirForm(this, QStringLiteral("FoNovaDeclaracao")) || !FecharDeclaracao())
        return;
    if (ExecutaNovaDeclaracao(GetVelt(), GetColecaoVelt())) {
        GetColecaoVelt().Atualiza();
        AbrirDeclaracao();
    }
}

void TVelt2007::MiAbrirClick() {
    ProcessaMensagensPendentes();
    TPrincipalOcupado Ocupado;
    if (!Ocupado.Obtido() || !PodeAbrirForm(this, QStringLiteral("FoAbreDeclaracao")) || !FecharDeclaracao())
        return;
    if (ExecutaAbreDeclaracao(GetVelt(), GetColecaoVelt(), QStringLiteral("Abrir Declaração")))
        AbrirDeclaracao();
}

void TVelt2007::MiFecharDeclaracaoClick() {
    ProcessaMensagensPendentes();
    // FoFechar is not among the names admitted after a catalog failure, so the command does
    // nothing in that state.
    if (PodeAbrirForm(this, QStringLiteral("FoFechar")))
        FecharDeclaracao();
}

void TVelt2007::MiExcluirClick() {
    ProcessaMensagensPendentes();
    TPrincipalOcupado Ocupado;
    if (!Ocupado.Obtido() || !PodeAbrirForm(this, QStringLiteral("FoExcluiDeclaracao")))
        return;
    if (FecharDeclaracao())
        ExecutaExcluiDeclaracao(GetColecaoVelt());
    // Done even when the closing was refused, so that the menus agree with the catalog in either
    // case.
    GetColecaoVelt().Atualiza();
    atualizaMenus();
}

void TVelt2007::MiImportarClick() {
    ProcessaMensagensPendentes();
    TPrincipalOcupado Ocupado;
    // The wizards are functions registered elsewhere. One that is not set makes the command end
    // without a message, which is why each such command tests it before calling.
    const TExecutaAssistImportacao& Importa = Assistentes().ExecutaAssistImportacao;
    if (!Ocupado.Obtido() || !Importa || !PodeAbrirForm(this, QStringLiteral("FoAssistImportacao")))
        return;
    if (DeclaracaoAberta && !FecharDeclaracao())
        return;
    TImportacao Importacao;
    Importa(Importacao, GetColecaoVelt());
    if (Importacao.MostraRelatorio) {
        // The report's preview works over the main window, which takes no input meanwhile.
        TBloqueioEntrada Bloqueio(this);
        ImprimeErrosDaImportacao(Importacao);
    }
    GetColecaoVelt().Atualiza();
    atualizaMenus();
}

void TVelt2007::MiImprimirClick() {
    ProcessaMensagensPendentes();
    TPrincipalOcupado Ocupado;
    const TExecutaAssistRelatorios& Relatorios = Assistentes().ExecutaAssistRelatorios;
    if (!Ocupado.Obtido() || !Relatorios)
        return;
    // The wizard works on a copy, so what it changes does not reach the open declaration; with
    // none open it gets an empty one. ErrosTrabalho is declared first because Trabalho holds a
    // pointer to it and must be destroyed before it.
    TErros ErrosTrabalho;
    TVelt Trabalho;
    Trabalho.SetErros(&ErrosTrabalho);
    if (DeclaracaoAberta)
        GetVelt().CopiaPara(Trabalho);
    // Without a printer the check says so, and the wizard is not offered.
    if (ObtemImpressoraPadrao().isEmpty()) {
        VerificaImpressora();
        return;
    }
    if (!PodeAbrirForm(this, QStringLiteral("FoAssistRelatorios")) || !VerificaImpressora())
        return;
    QStringList Arquivos;
    QString NiBeneficiario;
    const int Codigo = Relatorios(Arquivos, Trabalho, GetColecaoVelt(), NiBeneficiario);
    ImprimeRelatorioEscolhido(Codigo, Arquivos, Trabalho, NiBeneficiario);
}

void TVelt2007::ImprimeRelatorioEscolhido(int Codigo, const QStringList& Arquivos, TVelt& Trabalho,
                                          const QString& NiBeneficiario) {
    // The code is narrowed to one byte, so the range is checked first: 257 would otherwise become
    // 1 and print another report. Zero and negative codes print nothing.
    if (Codigo > 0 && Codigo <= 0xFF)
        ExecutaRelatorioEscolhido(quint8(Codigo), Arquivos, Trabalho, GetColecaoVelt(), NiBeneficiario);
}

void TVelt2007::MiConfigurarImpressoraClick() {
    ProcessaMensagensPendentes();
    TPrincipalOcupado Ocupado;
    if (!Ocupado.Obtido())
        return;
    if (ObtemImpressoraPadrao().isEmpty()) {
        TErro::ExibeMensagem(TErro::MontaMensagem(185, {}), mtInformation, mbOK, 0);
        return;
    }
    QPrinter Impressora;
    PreparaImpressoraConfiguracao(Impressora);
    if (!ExecutaDialogoConfiguraImpressora()(Impressora, this))
        return;
    // Output to a PDF file is recorded under the program's own name for it, since no printer
    // stands behind it. A real printer without a name changes nothing.
    if (Impressora.outputFormat() == QPrinter::PdfFormat)
        DefineImpressoraAtual(NomeImpressoraPdf.toString());
    else if (!Impressora.printerName().isEmpty())
        DefineImpressoraAtual(Impressora.printerName());
}

void TVelt2007::MiVerificarPendenciasClick() {
    ProcessaMensagensPendentes();
    TPrincipalOcupado Ocupado;
    if (!Ocupado.Obtido() || !DeclaracaoAberta || !PodeAbrirForm(this, QStringLiteral("FoPendencias")))
        return;
    // The window gets a pointer to the declaration, so it has to be gone before the declaration
    // is; FechaJanelasFerramentas sees to that on closing. The callback takes the user to the item
    // chosen.
    ExibePendencias(
        &GetVelt(),
        [this](const QString& AQuemPertence, const QString& QuemEh, quint8 Objeto) {
            LocalizaItem(AQuemPertence, QuemEh, Objeto);
        },
        this);
}

// Writes the declaration to its delivery file and prints the receipts. When none is open the user
// chooses one first, and that one is opened in the window, so that from there on both cases are
// the same.
void TVelt2007::MiGravarKvsClick() {
    ProcessaMensagensPendentes();
    TPrincipalOcupado Ocupado;
    const TExecutaAssistGeracao& Gera = Assistentes().ExecutaAssistGeracao;
    if (!Ocupado.Obtido() || !Gera)
        return;
    if (!DeclaracaoAberta) {
        if (!PodeAbrirForm(this, QStringLiteral("FoAbreDeclaracao")) || !FecharDeclaracao())
            return;
        if (!ExecutaAbreDeclaracao(GetVelt(), GetColecaoVelt(),
                                   QStringLiteral("Abrir Declaração para Gravação")) ||
            !PodeAbrirForm(this, QStringLiteral("FoInformacoesVELT")) || !AbrirDeclaracao())
            return;
    }
    if (!PodeAbrirForm(this, QStringLiteral("FoAssistGeracao")))
        return;
    // The file takes what the stored summaries say (its court-values indicator): a summary a save
    // marked for recomputation is made current first, as the opening of the declaration does.
    if (!GetVelt().GetResumoTotal()->OK && CalculaResumo(GetVelt(), this) != 1)
        return;
    QStringList Arquivos{ObtemPastaDados() + u'/' + NomeArquivoRecibo.toString()};
    // The work files of the run go whatever it did.
    struct TLimpa {
        // Runs on each way out from here, also after an exception, and not before ImprimeRecibos
        // has had its use of the receipt file.
        ~TLimpa() {
            ApagaArquivo(ObtemPastaDados(), NomeArquivoRecibo.toString());
            ApagaArquivo(ObtemPastaDados(), NomeArquivoDeclaracao.toString());
        }
    } Limpa;
    QString Gerado;
    // The printer is checked only once the file has been made, so a missing printer costs the
    // receipts and not the file.
    if (Gera(Arquivos, Gerado, GetVelt(), GetColecaoVelt()) && VerificaImpressora())
        ImprimeRecibos(Arquivos, true, Gerado);
}

// Its form name is one of those admitted after a catalog failure, so transmission stays available
// then, with the collections already closed by PodeAbrirForm.
void TVelt2007::MiTransmitirviaInternetClick() {
    ProcessaMensagensPendentes();
    const TExibeAssistente& Transmite = Assistentes().ExibeAssistTransmissao;
    if (!Transmite || !PodeAbrirForm(this, QStringLiteral("FoAssistTransmissao")))
        return;
    FecharDeclaracao();
    Transmite(this);
}

void TVelt2007::MiSairClick() {
    // Goes through closeEvent, so this command asks the same question as the window's own close
    // button.
    close();
}

void TVelt2007::MiPesquisarClick() {
    TPrincipalOcupado Ocupado;
    if (!Ocupado.Obtido() || !DeclaracaoAberta || !PodeAbrirForm(this, QStringLiteral("FoPesquisar")))
        return;
    ExibePesquisa(
        &GetVelt(),
        [this](const QString& AQuemPertence, const QString& QuemEh, quint8 Objeto) {
            LocalizaItem(AQuemPertence, QuemEh, Objeto);
        },
        this);
}

void TVelt2007::MiResumoClick() {
    TPrincipalOcupado Ocupado;
    if (!Ocupado.Obtido() || !DeclaracaoAberta || !PodeAbrirForm(this, QStringLiteral("FoCalculaResumo")))
        return;
    // Entered as by a click on its tab: the date, the layout and the codes read afresh.
    if (CalculaResumo(GetVelt(), this) == 1)
        FrDeclaracao->AtivaPagina(FrDeclaracao->TsResumo);
}

void TVelt2007::MiCalculadoraClick() {
    TPrincipalOcupado Ocupado;
    if (!Ocupado.Obtido() || !PodeAbrirForm(this, QStringLiteral("FoCalcula")))
        return;
    MostraCalculadora(this);
}

// The action has already changed its mark when this runs, so isChecked gives the new state. It
// takes effect on the open pages at once and is saved for the next run.
void TVelt2007::MiSincronizarClick() {
    const bool Marcado = Acao(QStringLiteral("MiSincronizar"))->isChecked();
    FrDeclaracao->SetSincronizarComprovante(Marcado);
    Configuracao().GravaBooleano(SecaoGeral, ChaveSincronizar, Marcado);
}

void TVelt2007::MiIndexadorClick() {
    TPrincipalOcupado Ocupado;
    if (Ocupado.Obtido() && PodeAbrirForm(this, QStringLiteral("FoIndexa")))
        ErroBancoDeclaracao = false;
}

namespace {

// Closing the collections forgets the databases' failures. The wizard or dialog of a command is shown
// them as they stood when the command was chosen (an unusable catalog offers only the whole
// restore); unless the command clears them itself (Esquece false), those it left as it found them
// are forgotten again once it is done, as closing the collections forgot them before.
class TFalhasDoComando {
public:
    // Copies the flags as they stand, so the object must be made at the top of the command, before
    // PodeAbrirForm can close the collections and clear them.
    explicit TFalhasDoComando(bool Esquece = true)
        : FPrincipal(ErroBancoPrincipal), FDeclaracao(ErroBancoDeclaracao), FEsquece(Esquece) {}
    // Does nothing when the command gave up before Mostra. A flag still at its saved value is
    // cleared, while one the wizard changed is kept: a catalog that was in order at the start and
    // failed during the wizard stays marked as failed.
    ~TFalhasDoComando() {
        if (!FMostradas || !FEsquece)
            return;
        if (ErroBancoPrincipal == FPrincipal)
            ErroBancoPrincipal = false;
        if (ErroBancoDeclaracao == FDeclaracao)
            ErroBancoDeclaracao = false;
    }
    TFalhasDoComando(const TFalhasDoComando&) = delete;
    TFalhasDoComando& operator=(const TFalhasDoComando&) = delete;
    // Puts the saved flags back for the wizard to see. Call it after FecharColecoes, which would
    // wipe them again.
    void Mostra() {
        ErroBancoPrincipal = FPrincipal;
        ErroBancoDeclaracao = FDeclaracao;
        FMostradas = true;
    }

private:
    const bool FPrincipal;
    const bool FDeclaracao;
    const bool FEsquece;
    bool FMostradas = false;
};

} // namespace

void TVelt2007::MiGravarCopiaClick() {
    TFalhasDoComando Falhas;
    ProcessaMensagensPendentes();
    const TExibeAssistente& Grava = Assistentes().ExibeAssistCopSeg;
    if (!Grava || !PodeAbrirForm(this, QStringLiteral("FormAssistCopSeg")))
        return;
    FecharDeclaracao();
    FecharColecoes();
    Falhas.Mostra();
    Grava(this);
    // Falhas is still alive here, so the menus follow the flags as the wizard left them; they are
    // cleared after that.
    atualizaMenus();
}

void TVelt2007::MiRestaurarCopiaClick() {
    // The restore clears them and opens the catalog afresh, whatever it did.
    TFalhasDoComando Falhas(false);
    ProcessaMensagensPendentes();
    const TExibeAssistente& Restaura = Assistentes().ExibeAssistRestauracao;
    if (!Restaura || !PodeAbrirForm(this, QStringLiteral("FormAssistCopSeg")))
        return;
    // Whatever the restore did, the catalog is opened afresh afterwards.
    struct TReabre {
        TVelt2007& Janela;
        // Declared after Falhas and so run before it, also when the restore throws. It starts with
        // clear flags, so a failure seen afterwards comes from opening the restored catalog.
        ~TReabre() {
            ErroBancoPrincipal = false;
            ErroBancoDeclaracao = false;
            Janela.GetColecaoVelt();
            Janela.atualizaMenus();
        }
    } Reabre{*this};
    FecharDeclaracao();
    FecharColecoes();
    Falhas.Mostra();
    Restaura(this);
    // The wizard may have opened the collections again. They are dropped here so that the catalog
    // built next shows what is on disk after the restore.
    FecharColecoes();
}

void TVelt2007::MiApresentacaoClick() {
    // CriaAcoes reads this setting back as the text "1", so the form in which GravaBooleano writes
    // true matters here. The same goes for the automatic backup below.
    Configuracao().GravaBooleano(SecaoApresentacao, ChaveApresentacao,
                                 Acao(QStringLiteral("MiApresentacao"))->isChecked());
}

// FormClose looks at the action's mark and not at the file, so a change already counts when this
// run ends.
void TVelt2007::MiCopiaAutoClick() {
    Configuracao().GravaBooleano(SecaoCopiaSeguranca, ChaveCopia,
                                 Acao(QStringLiteral("MiCopiaAuto"))->isChecked());
}

void TVelt2007::MiReparaBancodeDadosClick() {
    TFalhasDoComando Falhas;
    TPrincipalOcupado Ocupado;
    const TExibeRepararBanco& Repara = Assistentes().ExibeRepararBanco;
    if (!Ocupado.Obtido() || !Repara || !PodeAbrirForm(this, QStringLiteral("FoRepararBanco")) ||
        !FecharDeclaracao())
        return;
    FecharColecoes();
    Falhas.Mostra();
    // The old catalog has just been dropped, so this argument builds a new one, after the flags
    // were put back.
    Repara(GetColecaoVelt());
    atualizaMenus();
}

// Opens the help topic of the focused control, or the general one when nothing has the focus.
// Without an active window the user is in another program, and nothing opens.
void TVelt2007::MiAjudaCampoClick() {
    ProcessaMensagensPendentes();
    if (!QApplication::activeWindow())
        return;
    QWidget* Foco = QApplication::focusWidget();
    AbrePaginaAjuda(Foco ? ObtemContextoAjuda(Foco) : ContextoAjudaPadrao);
}

// Also triggered by AbrirDialogoInicial on the first run, so it must be able to take the busy
// guard at that point.
void TVelt2007::OuehdenovoClick() {
    ProcessaMensagensPendentes();
    TPrincipalOcupado Ocupado;
    if (Ocupado.Obtido() && PodeAbrirForm(this, QStringLiteral("FoNovidade")))
        ExibeNovidade();
}

void TVelt2007::MiSobreClick() {
    ProcessaMensagensPendentes();
    ExibeSobre(Versao);
}

void TVelt2007::ActAlteraClick() {
    ProcessaMensagensPendentes();
    const TExibeAssistAlteracao& Altera = Assistentes().ExibeAssistAlteracao;
    if (!Altera || !PodeAbrirForm(this, QStringLiteral("FoAssistAlteracao")))
        return;
    FecharDeclaracao();
    Altera(this, GetColecaoVelt(), GetVelt());
    TVelt& V = GetVelt();
    if (V.ArquivoAlterado) {
        if (FecharDeclaracao())
            TColecao::DesconectaBancoDeclaracao();
        GetColecaoVelt().RenomeiaArquivoDeclaracao(V);
    }
    // All is closed at the end whatever the wizard did, so atualizaMenus builds the catalog afresh
    // and judges the state from what is now stored.
    TColecao::DesconectaBancoDeclaracao();
    FecharColecoes();
    atualizaMenus();
}
