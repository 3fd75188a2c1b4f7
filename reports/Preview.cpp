/*
 * Shows a report's pages in a modal window with zoom, paging and printing. ExibeVisualizacao opens
 * the window; its show event starts a timer, and the timer prepares the report from inside the
 * modal loop, while ConectaVisualizacao gives the viewer the report's page store. Two flags steer
 * the handlers: Fechando silences most of them once the window is closing, and the enabled state
 * of Print also tells that no set of pages is being prepared. Before a page store is released, the
 * viewer is detached from it.
 */
#include "Preview.h"
#include "Erros.h"
#include "Icones.h"
#include "JanelaProgresso.h"
#include "Progresso.h"
#include "Relatorio.h"
#include "UtilImpressora.h"
#include "VisualizadorPaginas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// ExibeVisualizacao sets it before the modal loop and clears it afterwards. The free functions at
// the end of the file test it and do nothing while it is null.
TFoPreview* FoPreview = nullptr;

namespace {

// A static inside a function is built at its first use, so the setter may be called at any time,
// even while other globals are being initialised. An empty function stands for the standard
// dialog.
TExecutaDialogoImpressaoPreview& ExecutaDialogo() {
    static TExecutaDialogoImpressaoPreview f;
    return f;
}

bool ExecutaDialogoPadrao(QPrintDialog& Dialogo) {
    return Dialogo.exec() == QDialog::Accepted;
}

// The printer the pages go to, kept for the session's later jobs of the preview.
QPrinter& ImpressoraPreview() {
    // Built at the first print and not at program start, because a QPrinter needs the application
    // object to exist.
    static QPrinter Impressora(QPrinter::HighResolution);
    return Impressora;
}

} // namespace

// Takes the place of the dialog's exec in PrintClick: the function gets the dialog already filled
// in and answers true to print, false to give up.
void DefineExecutaDialogoImpressaoPreview(TExecutaDialogoImpressaoPreview Funcao) {
    ExecutaDialogo() = std::move(Funcao);
}

TFoPreview::TFoPreview(QWidget* Dono)
    : QDialog(Dono, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FoPreview"));
    setWindowTitle(QStringLiteral("Visualizar Impressão"));
    auto* Barra = new QToolBar(this);
    Barra->setMovable(false);
    Barra->setIconSize(QSize(20, 20));
    // The button member comes in by reference and is assigned here, so each call must come before
    // any use of that member. NoFocus keeps a click on the bar from taking the keyboard focus away
    // from the pages.
    const auto Botao = [&](QToolButton*& b, const char* Nome, const QString& Dica,
                           QStyle::StandardPixmap Icone, bool Alterna = false) {
        b = new QToolButton(Barra);
        b->setObjectName(QString::fromLatin1(Nome));
        b->setToolTip(Dica);
        b->setIcon(style()->standardIcon(Icone));
        b->setAutoRaise(true);
        b->setCheckable(Alterna);
        b->setFocusPolicy(Qt::NoFocus);
        Barra->addWidget(b);
    };
    Botao(ZoomFit, "ZoomFit", QStringLiteral("Visualizar Página Inteira"), QStyle::SP_TitleBarNormalButton,
          true);
    Botao(Zoom100, "Zoom100", QStringLiteral("Visualizar em Tamanho Normal"),
          QStyle::SP_FileDialogDetailedView, true);
    Botao(ZoomToWidth, "ZoomToWidth", QStringLiteral("Ajustar Visualização à Largura da Página"),
          QStyle::SP_TitleBarMaxButton, true);
    auto* Grupo = new QButtonGroup(this);
    Grupo->setExclusive(true);
    for (QToolButton* b : {ZoomFit, Zoom100, ZoomToWidth})
        Grupo->addButton(b);
    // setChecked does not emit clicked, so this alone would not zoom; the viewer gets the matching
    // zoom by its own call below.
    ZoomToWidth->setChecked(true);
    Barra->addSeparator();
    Botao(FirstPage, "FirstPage", QStringLiteral("Primeira Página"), QStyle::SP_MediaSkipBackward);
    Botao(PreviousPage, "PreviousPage", QStringLiteral("Página Anterior"), QStyle::SP_MediaSeekBackward);
    Botao(NextPage, "NextPage", QStringLiteral("Próxima Página"), QStyle::SP_MediaSeekForward);
    Botao(LastPage, "LastPage", QStringLiteral("Última Página"), QStyle::SP_MediaSkipForward);
    Barra->addSeparator();
    Botao(Print, "Print", QStringLiteral("Imprimir"), QStyle::SP_DialogSaveButton);
    // The style has no printer picture: a save icon here would read as "save to a file".
    Print->setIcon(Icone(TIcone::Imprime));
    Print->setText(QStringLiteral("Imprimir"));
    Print->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Stays disabled until the first preparation ends. reject reads this state too, so a close
    // before then only cancels.
    Print->setEnabled(false);
    Barra->addSeparator();
    Botao(ProximasPaginas, "ProximasPaginas", QStringLiteral("Exibe o próximo conjunto de páginas."),
          QStyle::SP_ArrowForward);
    ProximasPaginas->setEnabled(false);
    Barra->addSeparator();
    Botao(ToolButton2, "ToolButton2", QStringLiteral("Fechar a visualização da impressão"),
          QStyle::SP_DialogCloseButton);

    QRPreview = new TVisualizadorPaginas(this);
    QRPreview->setObjectName(QStringLiteral("QRPreview"));
    QRPreview->DefineZoom(TVisualizadorPaginas::LarguraPagina);

    auto* Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("StatusBar"));
    Status->setSizeGripEnabled(false);
    PainelPagina = new QLabel(QStringLiteral("Página 1/1"), Status);
    PainelPagina->setFixedWidth(100);
    PainelProgresso = new QLabel(Status);
    PainelProgresso->setFixedWidth(50);
    for (QLabel* l : {PainelPagina, PainelProgresso})
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Status->addWidget(PainelPagina);
    Status->addWidget(PainelProgresso);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(Barra);
    Layout->addWidget(QRPreview, 1);
    Layout->addWidget(Status);

    // Fires once the window has shown; the preparation lets events through, so the window paints
    // while the first page is laid out.
    Timer1 = new QTimer(this);
    Timer1->setInterval(0);
    Timer1->setSingleShot(false);

    connect(ZoomFit, &QToolButton::clicked, this, [this] { Zoom(ZoomFit); });
    connect(Zoom100, &QToolButton::clicked, this, [this] { Zoom(Zoom100); });
    connect(ZoomToWidth, &QToolButton::clicked, this, [this] { Zoom(ZoomToWidth); });
    connect(FirstPage, &QToolButton::clicked, this, &TFoPreview::FirstPageClick);
    connect(PreviousPage, &QToolButton::clicked, this, &TFoPreview::PreviousPageClick);
    connect(NextPage, &QToolButton::clicked, this, &TFoPreview::NextPageClick);
    connect(LastPage, &QToolButton::clicked, this, &TFoPreview::LastPageClick);
    connect(Print, &QToolButton::clicked, this, &TFoPreview::PrintClick);
    connect(ProximasPaginas, &QToolButton::clicked, this, &TFoPreview::ProximasPaginasClick);
    connect(ToolButton2, &QToolButton::clicked, this, &TFoPreview::ToolButton2Click);
    connect(Timer1, &QTimer::timeout, this, &TFoPreview::Timer1Timer);
    // Pages arrive while the report is still being prepared, so the count and the paging buttons
    // are refreshed at each one.
    connect(QRPreview, &TVisualizadorPaginas::PaginaDisponivel, this, [this] {
        if (!Fechando)
            AtualizaStatusPagina();
    });
    // The filter sits on the whole application so that the paging keys work whichever child has
    // the focus; eventFilter then narrows it to this window.
    qApp->installEventFilter(this);
    resize(800, 600);
}

TFoPreview::~TFoPreview() {
    qApp->removeEventFilter(this);
}

void TFoPreview::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    Timer1->start();
}

void TFoPreview::Timer1Timer() {
    // The timer repeats with an interval of zero, so it must stop before Prepara lets events
    // through, or it would fire again in the middle of the preparation.
    Timer1->stop();
    if (!Relatorio)
        return;
    // A show event that arrives during the preparation starts the timer again; this keeps Prepara
    // from being entered a second time.
    if (Relatorio->Preparando())
        return;
    QMetaObject::Connection Progresso =
        connect(Relatorio, &TRelatorio::Progresso, this, &TFoPreview::MostraProgresso);
    Relatorio->Prepara();
    disconnect(Progresso);
    // The percentage belongs to the preparation only; left behind it would read as the zoom.
    PainelProgresso->clear();
    // From here on a close really closes, since reject no longer finds the button disabled.
    Print->setEnabled(true);
    if (QRPreview->Paginas() == 0) {
        // A report without pages never stays on screen.
        Fechando = true;
        // done is called directly because the reject of this class returns early once Fechando is
        // set, which would leave the window open.
        done(QDialog::Rejected);
        return;
    }
    if (isMinimized())
        showMaximized();
    AtualizaStatusPagina();
}

void TFoPreview::MostraProgresso(int Percentual) {
    PainelProgresso->setText(QStringLiteral("%1%").arg(std::clamp(Percentual, 0, 100)));
}

void TFoPreview::AtualizaStatusPagina() {
    const int Paginas = QRPreview->Paginas();
    // Once closing has begun and the store is detached there are no pages left to count.
    if (Fechando && !QRPreview->Armazem())
        return;
    if (isMinimized() && Paginas > 0)
        showMaximized();
    const int Atual = QRPreview->PaginaAtual();
    PainelPagina->setText(QStringLiteral("Página %1/%2").arg(Atual).arg(Paginas));
    // On page 1 of 5 only the forward pair is enabled, on page 3 all four are, and on page 5 only
    // the backward pair.
    FirstPage->setEnabled(Atual > 1);
    PreviousPage->setEnabled(Atual > 1);
    NextPage->setEnabled(Atual < Paginas);
    LastPage->setEnabled(Atual < Paginas);
}

void TFoPreview::FirstPageClick() {
    if (Fechando)
        return;
    QRPreview->DefinePaginaAtual(1);
    AtualizaStatusPagina();
}

void TFoPreview::PreviousPageClick() {
    if (Fechando)
        return;
    // The keys come here without looking at the button's state, so the limit is tested again:
    // PageUp on page 1 leaves the page as it is.
    if (QRPreview->PaginaAtual() > 1)
        QRPreview->DefinePaginaAtual(QRPreview->PaginaAtual() - 1);
    AtualizaStatusPagina();
}

void TFoPreview::NextPageClick() {
    if (Fechando)
        return;
    if (QRPreview->PaginaAtual() < QRPreview->Paginas())
        QRPreview->DefinePaginaAtual(QRPreview->PaginaAtual() + 1);
    AtualizaStatusPagina();
}

void TFoPreview::LastPageClick() {
    if (Fechando)
        return;
    // During the preparation this is the last page the viewer has so far, and more may follow it.
    QRPreview->DefinePaginaAtual(QRPreview->Paginas());
    AtualizaStatusPagina();
}

void TFoPreview::Zoom(QToolButton* Botao) {
    if (Fechando)
        return;
    Botao->setChecked(true);
    QRPreview->DefineZoom(Botao == ZoomFit   ? TVisualizadorPaginas::PaginaInteira
                          : Botao == Zoom100 ? TVisualizadorPaginas::TamanhoNormal
                                             : TVisualizadorPaginas::LarguraPagina);
}

void TFoPreview::PrintClick() {
    if (Fechando || !Print->isEnabled() || !QRPreview->Armazem())
        return;
    TArmazemPaginas& Armazem = *QRPreview->Armazem();
    const int N = Armazem.Quantidade();
    if (N == 0)
        return;
    QPrinter& Impressora = ImpressoraPreview();
    PreparaImpressora(Impressora, Relatorio ? Relatorio->Titulo : QString());
    QPrintDialog Dialogo(&Impressora, this);
    Dialogo.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
                       QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintToFile);
    // The printer is kept between jobs, so the range is set anew each time: a report of 12 pages
    // starts with 1 to 12 and all pages selected.
    Dialogo.setMinMax(1, N);
    Dialogo.setFromTo(1, N);
    Dialogo.setPrintRange(QAbstractPrintDialog::AllPages);
    AlargaCampoArquivo(Dialogo);
    const TExecutaDialogoImpressaoPreview& Executa = ExecutaDialogo();
    if (!(Executa ? Executa(Dialogo) : ExecutaDialogoPadrao(Dialogo)))
        return;
    // Only a real printer becomes the program's current one; a job sent to a file leaves that
    // choice alone.
    if (Impressora.outputFormat() == QPrinter::NativeFormat &&
        Impressora.printerName() != ObtemImpressoraAtual())
        DefineImpressoraAtual(Impressora.printerName());
    int De = 1;
    int Ate = N;
    switch (Dialogo.printRange()) {
    case QAbstractPrintDialog::AllPages:
        break;
    case QAbstractPrintDialog::Selection:
    case QAbstractPrintDialog::CurrentPage:
        // Both choices mean the page on screen: with page 4 showing, De and Ate are both 4.
        De = Ate = QRPreview->PaginaAtual();
        break;
    case QAbstractPrintDialog::PageRange:
        De = Dialogo.fromPage();
        Ate = Dialogo.toPage();
        break;
    }
    bool Impresso;
    bool Cancelado;
    {
        // Many pages take seconds to draw: the gauge counts them, and Cancelar stops the job.
        TFoProgresso Progresso(Relatorio ? Relatorio->Titulo : QString(), true, this);
        // Pages 3 to 7 give 5. The lower limit of 1 keeps the gauge from getting an empty range.
        const int Total = std::max(Ate - De + 1, 1);
        Progresso.Gauge->DefineFaixa(0, Total);
        Progresso.DefineTexto(QStringLiteral("0 de %1 páginas impressas").arg(Total));
        Progresso.Mostra();
        TBombaEventos Eventos(TProgressoExterno::Intervalo);
        Impresso = Armazem.Imprime(Impressora, De, Ate, [&](int Feitas, int Paginas) {
            Progresso.DefineTexto(QStringLiteral("%1 de %2 páginas impressas").arg(Feitas).arg(Paginas));
            Progresso.Gauge->DefinePosicao(Feitas);
            // Events are handled before the cancellation is read, so a click on Cancelar that is
            // already waiting counts at this page; answering false stops the job.
            Eventos.Bombeia();
            return !CancelamentoPedido(Progresso.Cancelamento());
        });
        // Read while the progress window still exists. A cancelled job is told apart from a failed
        // one this way, and only the failure brings the message below.
        Cancelado = Progresso.Cancelado();
        Progresso.hide();
    }
    if (!Impresso && !Cancelado)
        // The preview may belong to the pendency list, whose window holds other messages back.
        ExibeMensagemSempre(QStringLiteral("Não foi possível imprimir o relatório."), mtError, mbOK, 0);
    AtualizaStatusPagina();
}

void TFoPreview::ProximasPaginasClick() {
    if (!ProximasPendentes || !RotinaProximas)
        return;
    FirstPageClick();
    // Cleared before the routine runs, so that a second click does nothing and the routine can
    // announce a further set through HabilitaProximasPaginas.
    ProximasPendentes = false;
    Print->setEnabled(false);
    ProximasPaginas->setEnabled(false);
    // The viewer lets go of the store before the report releases it; in the other order it would
    // point at freed pages. The new store reaches it through ConectaVisualizacao.
    QRPreview->DefineArmazem(nullptr);
    if (Relatorio)
        Relatorio->LiberaArmazem();
    // Runs from a copy, because the routine may call DefineProximasPaginas, which would replace
    // the member while it is executing.
    const std::function<void()> Rotina = RotinaProximas;
    QMetaObject::Connection Progresso;
    if (Relatorio)
        Progresso = connect(Relatorio, &TRelatorio::Progresso, this, &TFoPreview::MostraProgresso);
    Rotina();
    // Without a report the connection is empty, and disconnecting an empty one does nothing.
    disconnect(Progresso);
    // The percentage belongs to the preparation only; left behind it would read as the zoom.
    PainelProgresso->clear();
    Print->setEnabled(true);
    AtualizaStatusPagina();
}

void TFoPreview::ToolButton2Click() {
    // The cancellation goes first; if pages are being prepared, the close that follows is refused
    // by reject and the window stays open.
    if (Relatorio)
        Relatorio->Cancela();
    close();
}

void TFoPreview::closeEvent(QCloseEvent* Evento) {
    // The event is refused and the decision left to reject, so the title bar, the close button and
    // Esc all follow the same rules.
    Evento->ignore();
    reject();
}

void TFoPreview::reject() {
    // While pages are prepared a close (or Esc) only cancels; the pages made so far stay until the
    // next close.
    if (Fechando || !Print->isEnabled() || (Relatorio && Relatorio->Preparando())) {
        if (Relatorio)
            Relatorio->Cancela();
        return;
    }
    // Set before the dialog ends, so that page signals, clicks and keys still on their way find
    // the window closing.
    Fechando = true;
    QDialog::reject();
}

bool TFoPreview::eventFilter(QObject* Objeto, QEvent* Evento) {
    // The print dialog and the progress window are windows of their own, so keys typed there are
    // not taken as paging keys.
    if (Evento->type() == QEvent::KeyPress && Objeto->isWidgetType() &&
        static_cast<QWidget*>(Objeto)->window() == this) {
        const auto* Tecla = static_cast<QKeyEvent*>(Evento);
        if (FormKeyDown(Tecla->key(), Tecla->modifiers()))
            return true;
    }
    return QDialog::eventFilter(Objeto, Evento);
}

bool TFoPreview::FormKeyDown(int Tecla, Qt::KeyboardModifiers Modificadores) {
    if (Fechando)
        return false;
    const bool Alt = Modificadores & Qt::AltModifier;
    switch (Tecla) {
    case Qt::Key_PageUp:
    case Qt::Key_Left:
        // Alt turns a step into a jump: Alt+Left goes to the first page, Left alone to the one
        // before.
        Alt ? FirstPageClick() : PreviousPageClick();
        return true;
    case Qt::Key_Home:
        FirstPageClick();
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
        Alt ? LastPageClick() : NextPageClick();
        return true;
    case Qt::Key_End:
        LastPageClick();
        return true;
    case Qt::Key_M:
        // Ctrl+M is consumed even when it cannot print yet, while M without Ctrl goes on to the
        // widget that has the focus.
        if (Modificadores & Qt::ControlModifier) {
            // Nothing while the pages are still being prepared.
            if (Print->isEnabled())
                PrintClick();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Returns only after the window is closed, so the report, held by pointer, must live until then.
// Its page store is released on the way out and has to be made again for a later use.
void ExibeVisualizacao(TRelatorio& Relatorio) {
    if (!FoPreview)
        FoPreview = new TFoPreview(QApplication::activeWindow());
    TFoPreview* Janela = FoPreview;
    Janela->Relatorio = &Relatorio;
    Janela->Fechando = false;
    Janela->ProximasPendentes = false;
    Janela->setWindowState(Janela->windowState() | Qt::WindowMaximized);
    Janela->exec();
    // The viewer is detached first, since the next line releases the pages it shows.
    Janela->QRPreview->DefineArmazem(nullptr);
    Relatorio.LiberaArmazem();
    // Cleared before the deletion, so that nothing called while the window is destroyed can reach
    // it through the global.
    FoPreview = nullptr;
    delete Janela;
}

// Has to run once the report has its page store, and again for each new set, because
// ProximasPaginasClick detaches the viewer.
void ConectaVisualizacao() {
    if (FoPreview && FoPreview->Relatorio)
        FoPreview->QRPreview->DefineArmazem(FoPreview->Relatorio->Armazem());
}

// Tells the window that another set can be made. The button acts only if a routine was also given
// through DefineProximasPaginas.
void HabilitaProximasPaginas() {
    if (!FoPreview)
        return;
    FoPreview->ProximasPendentes = true;
    FoPreview->Print->setEnabled(true);
    FoPreview->ProximasPaginas->setEnabled(true);
}

// Without an open window the routine is dropped, so it has to be given while the preview is
// showing; it goes away with that window.
void DefineProximasPaginas(std::function<void()> Rotina) {
    if (FoPreview)
        FoPreview->RotinaProximas = std::move(Rotina);
}
