#pragma once

#include "FDeclaracao.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPrinter;
class QToolBar;
class TColecaoVelt;
class TErros;
class TVelt;
class TVorHint;

// The main window is busy with a command: a guarded command that finds it set does nothing, and
// the window does not close meanwhile.
extern bool PrincipalOcupado;

// Holds the busy flag for one guarded command, and clears it however the command ends. Obtido is
// false when another command had it already: the command then does nothing.
class TPrincipalOcupado {
public:
    TPrincipalOcupado();
    ~TPrincipalOcupado();
    TPrincipalOcupado(const TPrincipalOcupado&) = delete;
    TPrincipalOcupado& operator=(const TPrincipalOcupado&) = delete;
    bool Obtido() const { return FObtido; }

private:
    bool FObtido;
};

// The main window: the catalog collection and the open declaration, the menus of every command,
// and the declaration pages while a declaration is open.
class TVelt2007 : public QMainWindow, public IPrincipalPaginas {
public:
    // What the window shows, as atualizaMenus decides it.
    enum class TEstado { Restrito, Vazio, Fechada, Aberta };

    explicit TVelt2007(QWidget* Parent = nullptr);
    ~TVelt2007() override;

    // The declaration object, created on first use; while none is open, the work object the
    // dialogs fill.
    TVelt& GetVelt();
    // The catalog collection, created on first use (a failure sets ErroBancoPrincipal).
    TColecaoVelt& GetColecaoVelt();
    bool DeclaracaoAberta = false;

    // The gate every window passes with its name before it opens; an empty name only commits the
    // pending edit.
    bool PodeAbrirForm(QObject* Sender, const QString& NomeForm);
    bool AbrirDeclaracao();
    // False when the declaration stays open (or a tool window refused to close).
    bool FecharDeclaracao();
    void FecharColecoes();
    TEstado Estado();
    void atualizaMenus();
    void HabilitaMenus(bool Habilita);
    // Brings the user to the page and field of an object of the declaration (a pendency, a search
    // hit, a synchronisation): the owner's source key, the object's key and its object code.
    void LocalizaItem(const QString& AQuemPertence, const QString& QuemEh, quint8 Objeto);
    // A page of the declaration became active: its help context and its first field.
    void FrDeclaracaoChange();
    // What an Alt combination does while a declaration is open: true when the key was taken (it
    // reaches no control), false when it goes on to the focused control. The window's filter calls
    // it for every key press of its own controls.
    bool FormKeyDown(const QKeyEvent& Tecla);

    // The first run's tips and backup hint, then the start dialog: once the window is shown, while
    // the catalog is usable.
    void AbrirDialogoInicial();
    // Offers to take back into an empty catalog the declaration databases of the data folder.
    void VerificaExistenciaBancos();
    // Names the backup packages of the backup folder the installation remembers.
    void VerificaCopiaDeSeguranca();
    // The smallest size of the window at the screen's pixels per inch.
    static QSize TamanhoMinimo(double PontosPorPolegada);

    // The action of that name (every command has one); null for an unknown name.
    QAction* Acao(const QString& Nome) const;

    // IPrincipalPaginas
    void MostraMenuSincronizar(bool Visivel) override;
    void AtualizaTituloPrograma(const QString& Nome, const QString& Filial) override;
    bool EstaOcupado() const override { return PrincipalOcupado; }
    void DefineOcupado(bool Ocupado) override { PrincipalOcupado = Ocupado; }

    void MiNovaClick();
    void MiAbrirClick();
    void MiFecharDeclaracaoClick();
    void MiExcluirClick();
    void MiImportarClick();
    void MiImprimirClick();
    void MiConfigurarImpressoraClick();
    void MiVerificarPendenciasClick();
    void MiGravarKvsClick();
    void MiTransmitirviaInternetClick();
    void MiSairClick();
    void MiPesquisarClick();
    void MiResumoClick();
    void MiCalculadoraClick();
    void MiSincronizarClick();
    void MiIndexadorClick();
    void MiGravarCopiaClick();
    void MiRestaurarCopiaClick();
    void MiApresentacaoClick();
    void MiCopiaAutoClick();
    void MiReparaBancodeDadosClick();
    void MiAjudaCampoClick();
    void OuehdenovoClick();
    void MiSobreClick();
    void ActAlteraClick();

    TFrDeclaracao* FrDeclaracao;
    QFrame* Panel1;
    QFrame* Panel2;
    QLabel* LbAnoRet;
    QToolBar* BarraFerramentas;
    TVorHint* VorHint;
    // The separator below MiSincronizar, which follows it.
    QAction* SeparadorSincronizar = nullptr;

protected:
    void paintEvent(QPaintEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;
    void closeEvent(QCloseEvent* Evento) override;
    void changeEvent(QEvent* Evento) override;
    // The keys of the window's controls, before they reach them (installed on the application).
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    // What the window does as it is made, before the catalog is read.
    void PreparaProcesso();
    // After the exit question was answered Yes: the collections closed and the automatic backup
    // when it is due.
    void FormClose();
    void CriaAcoes();
    void CriaMenus();
    void AjustaTamanhoMinimo();
    // The report of a code of the reports wizard, over the work copy of the declaration.
    void ImprimeRelatorioEscolhido(int Codigo, const QStringList& Arquivos, TVelt& Trabalho,
                                   const QString& NiBeneficiario);
    void AbrePaginaSite(const QString& Caminho, bool Seguro);
    // Closes the pendency and search windows as the gate does; false when the pendency window
    // refused.
    bool FechaJanelasFerramentas(const QString& NomeForm);
    // What the routing of Alt combinations does with the key; none when the key is not its own.
    struct TRotaTecla {
        std::function<void()> Executa; // empty: the key is only swallowed
        bool Passa = false;            // the key reaches the focused control as well
    };
    std::optional<TRotaTecla> RotaTecla(const QKeyEvent& Tecla);
    // The shortcut of an enabled action of the window.
    bool AtalhoDeAcao(const QKeyEvent& Tecla) const;
    // Leaving the window for another program or another window of ours commits the pending edit.
    void FormDeactivate();

    QHash<QString, QAction*> Acoes;
    std::unique_ptr<TErros> Erros;
    std::unique_ptr<TVelt> Velt;
    std::unique_ptr<TColecaoVelt> ColecaoVelt;
    bool ComprovanteMostrado = false;
    // The logo with its white in the window's colour, made once.
    QImage Logo;
};

// What shows the printer setup dialog over Dono; true when it was confirmed. Tests answer it (an
// empty function puts the system's dialog back).
using TExecutaDialogoConfiguraImpressora = std::function<bool(QPrinter& Impressora, QWidget* Dono)>;
void DefineExecutaDialogoConfiguraImpressora(TExecutaDialogoConfiguraImpressora Funcao);

// The main window while it exists.
extern TVelt2007* Velt2007;
