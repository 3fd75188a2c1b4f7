#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QComboBox;
class QFontMetrics;
class QLabel;
class QWidget;

// Help contexts live on the widgets as the dynamic property "ContextoAjuda" (an integer).
inline constexpr char PropriedadeContextoAjuda[] = "ContextoAjuda";
inline constexpr qint32 ContextoAjudaPadrao = 10000;
void DefineContextoAjuda(QWidget* Controle, qint32 Contexto);
// The widget's own context when not 0, else that of its nearest parent that has one, else 10000.
qint32 ObtemContextoAjuda(const QWidget* Controle);

// The help page of a context: "ajuda/<context>.html" (or ".htm") of the program folder, found in
// any case; empty when there is none.
QString LocalizaPaginaAjuda(qint32 Contexto);
// Opens that page when it exists; false when there is none or it could not be opened, after one
// message that says so (with no page: the help is not installed, and the page it would be).
bool AbrePaginaAjuda(qint32 Contexto);
// That message for a context without a page.
QString TextoAjudaAusente(qint32 Contexto);
// F1 opens the page of the focused widget's context, and the message dialog's Help button that of
// the message.
void InstalaAjuda();

// The window whose caption AtualizaTituloPrograma sets, and over which the dialogs are placed.
void DefineJanelaPrincipal(QWidget* Janela);
// That window; null when none was given or it is gone.
QWidget* ObtemJanelaPrincipal();
// "Velt 2007 - <Nome>    - Versão 1.3", or "Velt 2007 - Versão 1.3" without a name.
QString MontaTituloPrograma(const QString& Nome);
// Sets the main window's caption and the application's name to that title.
void AtualizaTituloPrograma(const QString& Nome);

// The hourglass while the object lives, put back however the scope is left.
class TCursorEspera {
public:
    TCursorEspera();
    ~TCursorEspera();
    TCursorEspera(const TCursorEspera&) = delete;
    TCursorEspera& operator=(const TCursorEspera&) = delete;
};

// The widget and all it holds lay out and draw their texts without the font's shaping (kerning and
// ligatures, cosmetic in the program's Latin texts): a page that shows a new item at each step lays
// out its texts several times faster.
void DispensaModelagemTexto(QWidget* Controle);

// Shows a window of its own that the user works in from the keyboard (the calculator, the search,
// the pendency list): restored when minimized, on top, and with the keys, so that what the user
// types next goes to it and not to the declaration behind it.
void MostraAtiva(QWidget& Janela);

// A path as it fits Largura pixels of that font: whole when it fits, else shortened in the middle,
// its start and its last name (the file's or the folder's, what the user looks for) in sight.
QString EncurtaCaminho(const QString& Caminho, const QFontMetrics& Medida, int Largura);

// Shows Antes, the path and Depois in the label, the path shortened in the middle to the room the
// label's width leaves it, with the whole text in the label's tooltip.
void MostraCaminho(QLabel& Rotulo, const QString& Antes, const QString& Caminho, const QString& Depois = {});

// The width a closed combo box gives the text of its current item.
int LarguraTextoCombo(const QComboBox& Caixa);

// Gives the focus to the first of the buttons that can take it (null ones are skipped).
void SetaFocoPrimeiroBotao(QWidget* B1, QWidget* B2, QWidget* B3, QWidget* B4);

// Opens a web address or a document with the program the desktop associates with it, or starts an
// executable file with the arguments given (never through a shell). False when nothing was started.
bool ExecutaPrograma(const QString& Nome, const QStringList& Argumentos = {});

// The agency's site: the setting "Site" of section "Internet" of Velt2007.ini (a host, or an address
// with its scheme).
QString ObtemEnderecoSite();
// The address of a page of the site; Seguro asks for https when the setting names only the host.
QUrl MontaEnderecoSite(const QString& Caminho, bool Seguro = false);
// Whether a web browser is there; with Abrir it also opens the site (hourglass meanwhile) and
// answers whether that worked, after saying so, with the address, when it did not.
bool AbreSiteInternet(bool Abrir);

// Opens a web address or a local page with the program the desktop associates with it; when nothing
// opens it, says so with the address (the path of a local page), so that the user can open it
// elsewhere. False then.
bool AbreEnderecoOuAvisa(const QUrl& Endereco);
// That message.
QString TextoEnderecoNaoAberto(const QUrl& Endereco);

// What opens addresses and documents; tests replace it (an empty function puts the desktop's back).
using TAbreEndereco = std::function<bool(const QUrl& Endereco)>;
void DefineAbreEndereco(TAbreEndereco Funcao);
