/*
 * Gives the windows their shared services: help pages, the main window's caption, fitting of
 * texts, focus, and the opening of addresses, documents and programs. F1 is caught by a filter on
 * the application, which finds the context by climbing from the focused widget and opens the
 * matching page from the help folder. Web addresses, documents and help pages go through Abre,
 * which uses a replacement function when one is set and the desktop otherwise. The main window and
 * that function are shared state, set by their Define functions.
 */
#include "UtilInterface.h"

#include "ArquivoIni.h"
#include "DialogoMensagem.h"
#include "Erros.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "Util.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace {

constexpr QStringView PastaAjuda = u"ajuda";
constexpr QStringView SecaoInternet = u"Internet";
constexpr QStringView ChaveSite = u"Site";
// The installation names the agency's site in its settings; until then a reserved name, which
// leads no link and no printed receipt to someone else's server.
constexpr QStringView SitePadrao = u"www.okv.example";

// An empty function means that the desktop opens addresses. AbreSiteInternet also reads it to
// decide whether a browser is there.
TAbreEndereco& AbreEndereco() {
    static TAbreEndereco Funcao;
    return Funcao;
}

bool Abre(const QUrl& Endereco) {
    if (const auto& f = AbreEndereco())
        return f(Endereco);
    return QDesktopServices::openUrl(Endereco);
}

// A QPointer becomes null by itself when the window is destroyed, so a late caption update finds
// no window instead of a dangling pointer.
QPointer<QWidget>& JanelaPrincipal() {
    static QPointer<QWidget> Janela;
    return Janela;
}

// F1 anywhere opens the help of the focused widget.
class TFiltroAjuda : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees events before the object they are meant for. Only
    // F1 without modifiers is taken; Shift+F1, for example, goes on its normal way.
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() == QEvent::KeyPress) {
            const auto* Tecla = static_cast<QKeyEvent*>(Evento);
            if (Tecla->key() == Qt::Key_F1 && Tecla->modifiers() == Qt::NoModifier) {
                QWidget* Foco = QApplication::focusWidget();
                // Without a focused widget the receiver of the key is used. If that is no widget
                // either, the cast gives null and the default context 10000 is opened.
                AbrePaginaAjuda(ObtemContextoAjuda(Foco ? Foco : qobject_cast<QWidget*>(Objeto)));
                // Ends the event here, so one key press is not offered to further widgets and does
                // not open the page again.
                return true;
            }
        }
        return QObject::eventFilter(Objeto, Evento);
    }
};

// Said for every link and help command, which would otherwise do nothing at all; also from the
// pendency window, which holds other messages back.
void AvisaEnderecoNaoAberto(const QUrl& Endereco) {
    ExibeMensagemSempre(TextoEnderecoNaoAberto(Endereco), mtWarning, mbOK, 0);
}

// A name without one of these schemes is not a web address, even if it looks like a host;
// ExecutaPrograma then treats it as a file.
bool EhEnderecoWeb(const QString& Nome) {
    const QString Esquema = QUrl(Nome).scheme().toLower();
    return Esquema == u"http" || Esquema == u"https" || Esquema == u"mailto";
}

} // namespace

void DefineContextoAjuda(QWidget* Controle, qint32 Contexto) {
    if (Controle)
        Controle->setProperty(PropriedadeContextoAjuda, Contexto);
}

qint32 ObtemContextoAjuda(const QWidget* Controle) {
    // The climb does not stop at a window's edge: a dialog without a context takes that of the
    // window it has as parent. A null widget goes straight to the default.
    for (const QWidget* w = Controle; w; w = w->parentWidget()) {
        // A property never set reads as 0, so unset and 0 both mean that the parent is asked.
        const qint32 Contexto = w->property(PropriedadeContextoAjuda).toInt();
        if (Contexto != 0)
            return Contexto;
    }
    return ContextoAjudaPadrao;
}

QString LocalizaPaginaAjuda(qint32 Contexto) {
    if (Contexto <= 0)
        return {};
    const QString Pasta = LocalizaPasta(ObtemPastaPrograma(), PastaAjuda.toString());
    if (Pasta.isEmpty())
        return {};
    // The order decides when both exist: context 10000 tries 10000.html first and then 10000.htm.
    for (const char* Extensao : {".html", ".htm"}) {
        const QString Pagina = LocalizaArquivo(Pasta, QString::number(Contexto) + QLatin1String(Extensao));
        if (!Pagina.isEmpty())
            return Pagina;
    }
    return {};
}

// When the help folder itself is missing, the text names the place where it would be, so the user
// still gets a full path.
QString TextoAjudaAusente(qint32 Contexto) {
    const QString Pasta = LocalizaPasta(ObtemPastaPrograma(), PastaAjuda.toString());
    return QStringLiteral("A ajuda deste assunto não está instalada.\nAs páginas da ajuda ficam na pasta "
                          "%1, uma por assunto; a deste seria %2.html.")
        .arg(QDir::toNativeSeparators(
                 Pasta.isEmpty() ? JuntaCaminho(ObtemPastaPrograma(), PastaAjuda.toString()) : Pasta),
             QString::number(Contexto));
}

bool AbrePaginaAjuda(qint32 Contexto) {
    const QString Pagina = LocalizaPaginaAjuda(Contexto);
    if (!Pagina.isEmpty())
        return AbreEnderecoOuAvisa(QUrl::fromLocalFile(Pagina));
    // Said for every help command, which would otherwise do nothing at all; also from the pendency
    // window, which holds other messages back.
    ExibeMensagemSempre(TextoAjudaAusente(Contexto), mtInformation, mbOK, 0);
    return false;
}

// May be called again: the help hook is simply set anew, while the filter is added only if none is
// alive. The application owns the filter, so the pointer clears when the application goes, and a
// later one gets its own. Called before there is an application, this sets only the hook.
void InstalaAjuda() {
    DefineAbreAjuda([](qint32 Contexto) { AbrePaginaAjuda(Contexto); });
    static QPointer<TFiltroAjuda> Filtro;
    if (!Filtro && qApp) {
        Filtro = new TFiltroAjuda(qApp);
        qApp->installEventFilter(Filtro);
    }
}

void DefineJanelaPrincipal(QWidget* Janela) {
    JanelaPrincipal() = Janela;
}

QWidget* ObtemJanelaPrincipal() {
    return JanelaPrincipal();
}

QString MontaTituloPrograma(const QString& Nome) {
    if (Nome.isEmpty())
        return NomePrograma.toString() + QStringLiteral(" - ") + VersaoPrograma.toString();
    // Three blanks and then " - ": four blanks stand before the hyphen.
    return NomePrograma.toString() + QStringLiteral(" - ") + Nome + QStringLiteral("   ") +
           QStringLiteral(" - ") + VersaoPrograma.toString();
}

void AtualizaTituloPrograma(const QString& Nome) {
    // Only the caption: X11 would append an application display name to every window's title.
    if (QWidget* Janela = JanelaPrincipal())
        Janela->setWindowTitle(MontaTituloPrograma(Nome));
}

void DispensaModelagemTexto(QWidget* Controle) {
    if (!Controle)
        return;
    QFont Fonte = Controle->font();
    // Adds the flag to the font's present strategy, so other strategy flags already set are kept.
    Fonte.setStyleStrategy(QFont::StyleStrategy(Fonte.styleStrategy() | QFont::PreferNoShaping));
    Controle->setFont(Fonte);
}

// Tries three forms in turn: the whole path, the path cut in the middle, and the folders cut with
// the name whole. With 200 pixels of room and a name that takes 60, the folders are cut to 140.
QString EncurtaCaminho(const QString& Caminho, const QFontMetrics& Medida, int Largura) {
    if (Medida.horizontalAdvance(Caminho) <= Largura)
        return Caminho;
    const QString Encurtado = Medida.elidedText(Caminho, Qt::ElideMiddle, Largura);
    const qsizetype Barra = Caminho.lastIndexOf(u'/');
    // No slash, or only the one at the start, leaves no folder part that could be shortened by
    // itself.
    if (Barra <= 0)
        return Encurtado;
    // A cut in the middle of the whole may reach into a long name: then the folders alone are
    // shortened, unless the name leaves them no room at all.
    const QString Nome = Caminho.mid(Barra);
    // Nome still has its slash, so this holds only when the cut fell entirely within the folders.
    if (Encurtado.endsWith(Nome))
        return Encurtado;
    const int Resto = Largura - Medida.horizontalAdvance(Nome);
    // A name wider than the room would make the rest negative, hence the 0. When the folders come
    // back empty, the path cut as a whole is used.
    const QString Pastas = Medida.elidedText(Caminho.left(Barra), Qt::ElideMiddle, std::max(Resto, 0));
    return Pastas.isEmpty() ? Encurtado : Pastas + Nome;
}

void MostraCaminho(QLabel& Rotulo, const QString& Antes, const QString& Caminho, const QString& Depois) {
    const QFontMetrics Medida = Rotulo.fontMetrics();
    // The margin counts on both sides: a label 300 wide with margin 2 and 40 pixels of fixed text
    // leaves 256 for the path. The width is the present one, so a label resized later needs
    // another call.
    const int Largura = Rotulo.contentsRect().width() - 2 * Rotulo.margin() -
                        Medida.horizontalAdvance(Antes) - Medida.horizontalAdvance(Depois);
    Rotulo.setText(Antes + EncurtaCaminho(Caminho, Medida, Largura) + Depois);
    Rotulo.setToolTip(Antes + Caminho + Depois);
}

int LarguraTextoCombo(const QComboBox& Caixa) {
    QStyleOptionComboBox Opcao;
    Opcao.initFrom(&Caixa);
    // initFrom fills in only what widgets have in common; whether the box is editable and framed
    // can change the field's rectangle and is set by hand.
    Opcao.editable = Caixa.isEditable();
    Opcao.frame = Caixa.hasFrame();
    const QRect Campo =
        Caixa.style()->subControlRect(QStyle::CC_ComboBox, &Opcao, QStyle::SC_ComboBoxEditField, &Caixa);
    // The style draws the text a pixel inside the field on each side.
    return Campo.width() - 2;
}

void MostraAtiva(QWidget& Janela) {
    // Clears only the minimized state, so a maximized window comes back maximized. The window is
    // shown before it is raised and activated, since a hidden one cannot take the keys.
    Janela.setWindowState(Janela.windowState() & ~Qt::WindowMinimized);
    Janela.show();
    Janela.raise();
    Janela.activateWindow();
}

void SetaFocoPrimeiroBotao(QWidget* B1, QWidget* B2, QWidget* B3, QWidget* B4) {
    for (QWidget* b : {B1, B2, B3, B4}) {
        // isVisibleTo asks whether the button would show once its window does, so this also works
        // before the window is on screen. If no button qualifies, the focus stays where it is.
        if (b && b->isEnabled() && b->isVisibleTo(b->window()) && b->focusPolicy() != Qt::NoFocus) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// Web addresses are tested first, then executable files; anything else is opened as a document.
// Argumentos reaches only an executable and is otherwise ignored.
bool ExecutaPrograma(const QString& Nome, const QStringList& Argumentos) {
    if (Nome.isEmpty())
        return false;
    if (EhEnderecoWeb(Nome))
        return Abre(QUrl(Nome));
    const QFileInfo Info(Nome);
    // Folders can count as executable too, so isFile is needed to send them to the desktop instead
    // of starting them.
    if (Info.isFile() && Info.isExecutable())
        return QProcess::startDetached(Info.absoluteFilePath(), Argumentos);
    return Abre(QUrl::fromLocalFile(Info.absoluteFilePath()));
}

QString ObtemEnderecoSite() {
    const QString Site =
        TArquivoIni::BuscaValor(SecaoInternet.toString(), ChaveSite.toString(), SitePadrao.toString())
            .trimmed();
    // The default given to BuscaValor serves a missing setting; this one serves a setting that is
    // there but blank.
    return Site.isEmpty() ? SitePadrao.toString() : Site;
}

// Seguro matters only when the setting has no scheme of its own; one written there is kept.
// Caminho is appended as it is, so it brings its own leading slash.
QUrl MontaEnderecoSite(const QString& Caminho, bool Seguro) {
    QString Base = RetiraBarraFinal(ObtemEnderecoSite());
    if (!Base.contains(QStringLiteral("://")))
        Base.prepend(Seguro ? QStringLiteral("https://") : QStringLiteral("http://"));
    return QUrl(Base + Caminho);
}

// Qt stacks override cursors, so each object must restore exactly the one it set; nested objects
// then work.
TCursorEspera::TCursorEspera() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TCursorEspera::~TCursorEspera() {
    QGuiApplication::restoreOverrideCursor();
}

bool AbreSiteInternet(bool Abrir) {
    // A replacement function counts as a browser; otherwise xdg-open must be found on the search
    // path.
    const bool TemNavegador = AbreEndereco() || !QStandardPaths::findExecutable("xdg-open").isEmpty();
    if (!Abrir)
        return TemNavegador;
    const QUrl Site = MontaEnderecoSite(QStringLiteral("/"));
    bool Aberto = false;
    if (TemNavegador) {
        // Its scope ends before the warning below, so the message box does not appear under the
        // hourglass.
        TCursorEspera Cursor;
        Aberto = Abre(Site);
    }
    if (!Aberto)
        AvisaEnderecoNaoAberto(Site);
    return Aberto;
}

QString TextoEnderecoNaoAberto(const QUrl& Endereco) {
    // The address on a line of its own, nothing after it: it is there to be copied.
    if (Endereco.isLocalFile())
        return QStringLiteral(
                   "Não foi possível abrir a página:\n%1\nNenhum programa deste computador a abriu: "
                   "abra esse arquivo em um navegador da Internet.")
            .arg(QDir::toNativeSeparators(Endereco.toLocalFile()));
    return QStringLiteral("Não foi possível abrir o endereço:\n%1\nNenhum navegador da Internet deste "
                          "computador o abriu: abra esse endereço em um navegador, neste ou em outro "
                          "computador.")
        .arg(Endereco.toString());
}

bool AbreEnderecoOuAvisa(const QUrl& Endereco) {
    if (Abre(Endereco))
        return true;
    AvisaEnderecoNaoAberto(Endereco);
    return false;
}

// Takes effect at the next opening, for help pages as well as for sites and documents, since Abre
// reads the function each time.
void DefineAbreEndereco(TAbreEndereco Funcao) {
    AbreEndereco() = std::move(Funcao);
}
