/*
 * Builds the tabbed editing area of an open declaration and decides when a page may be shown, left
 * and entered. SetVelt hands the declaration to the frames, Inicializa binds them, and Finaliza
 * unbinds and hides them again. A tab change by the user passes first through
 * PaginasDeclaracaoChanging, which commits the focused field and lets the page store what it
 * holds, then through PaginasDeclaracaoChange, which brings the totals up to date before the
 * summary is entered. PaginaAnterior remembers the page to fall back on, so code that activates a
 * page updates it too. The optional pages share MostraOpcional, which pairs binding and unbinding
 * of their frames.
 */
#include "FDeclaracao.h"

#include "Calendario.h"
#include "Erros.h"
#include "FBeneficiarios.h"
#include "FCalculaResumo.h"
#include "FComprovante.h"
#include "FInformacoesVelt.h"
#include "FResumo.h"
#include "Naturezas.h"
#include "Ni.h"
#include "UtilInterface.h"
#include "Velt.h"
#include "VeltCustomEdit.h"
#include "VeltCustomGrid.h"
#include "VeltPageControl.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The pictures of the tabs, 12 by 15 pixels, drawn here: 0 declarant, 1 beneficiaries, 2 funds,
// 3 summary, 4 income statement, 5 court deposits.
enum TFigura { FigInformacoes, FigBeneficiarios, FigFundos, FigResumo, FigComprovante, FigAdvogado };

// The pixmap starts out transparent so that the tab's own background shows around the figure. Its
// size is repeated in the constructor's setIconSize call; the two have to change together.
QIcon FiguraFicha(TFigura Figura) {
    QPixmap Imagem(12, 15);
    Imagem.fill(Qt::transparent);
    QPainter p(&Imagem);
    const QColor Contorno(40, 40, 90);
    const QColor Papel(250, 250, 240);
    p.setPen(Contorno);
    switch (Figura) {
    case FigInformacoes: // a form with an "i"
        p.setBrush(Papel);
        p.drawRect(1, 1, 9, 12);
        p.fillRect(5, 3, 2, 2, QColor(0, 90, 200));
        p.fillRect(5, 6, 2, 5, QColor(0, 90, 200));
        break;
    case FigBeneficiarios: // two people
        p.setBrush(QColor(230, 170, 120));
        p.drawEllipse(1, 2, 4, 4);
        p.drawEllipse(7, 4, 4, 4);
        p.setBrush(QColor(40, 110, 190));
        p.drawRect(0, 7, 6, 6);
        p.setBrush(QColor(60, 150, 80));
        p.drawRect(6, 9, 5, 5);
        break;
    case FigFundos: // a pile of coins
        p.setBrush(QColor(230, 190, 40));
        // Draws the coins from the bottom up, at y 10, 6 and 2. Each outline reaches 4 pixels
        // down, so every coin rests on the one beneath it.
        for (int y = 10; y >= 2; y -= 4)
            p.drawEllipse(1, y, 10, 4);
        break;
    case FigResumo: // bars of totals on a base line
        p.fillRect(1, 8, 2, 5, QColor(200, 60, 40));
        p.fillRect(5, 4, 2, 9, QColor(40, 120, 200));
        p.fillRect(9, 1, 2, 12, QColor(60, 160, 70));
        p.drawLine(0, 13, 11, 13);
        break;
    case FigComprovante: { // a receipt with its torn edge
        const QPolygon Recibo{{1, 0}, {10, 0}, {10, 13}, {8, 11}, {6, 13}, {4, 11}, {2, 13}, {1, 12}};
        p.setBrush(Papel);
        p.drawPolygon(Recibo);
        for (int y = 3; y <= 9; y += 3)
            p.drawLine(3, y, 8, y);
        break;
    }
    case FigAdvogado: // the scales
        p.drawLine(6, 1, 6, 12);
        p.drawLine(1, 3, 11, 3);
        p.drawLine(3, 13, 9, 13);
        p.setBrush(QColor(200, 160, 40));
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 180 degrees and sweeping another 180 leaves the lower half of the circle, a
        // pan under the beam.
        p.drawChord(0, 4, 5, 5, 180 * 16, 180 * 16);
        p.drawChord(7, 4, 5, 5, 180 * 16, 180 * 16);
        break;
    }
    return QIcon(Imagem);
}

// The page is created without a parent because addTab makes it a child of the tab control, which
// then owns it. A null Frame leaves the layout empty, for a page that stacks more than one widget,
// as the summary does with its spacer.
QWidget* NovaPagina(TVeltPageControl* Paginas, const char* Nome, const QString& Titulo, TFigura Figura,
                    QWidget* Frame) {
    auto* Pagina = new QWidget;
    Pagina->setObjectName(QString::fromUtf8(Nome));
    auto* Layout = new QVBoxLayout(Pagina);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    if (Frame)
        Layout->addWidget(Frame);
    Paginas->addTab(Pagina, FiguraFicha(Figura), Titulo);
    return Pagina;
}

} // namespace

TFrDeclaracao::TFrDeclaracao(QWidget* Parent) : QFrame(Parent) {
    setObjectName(QStringLiteral("FrDeclaracao"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    PaginasDeclaracao = new TVeltPageControl(this);
    PaginasDeclaracao->setObjectName(QStringLiteral("PaginasDeclaracao"));
    PaginasDeclaracao->tabBar()->setCursor(Qt::PointingHandCursor);
    PaginasDeclaracao->setIconSize(QSize(12, 15));
    PaginasDeclaracao->EstiloBotoes();
    DefineContextoAjuda(PaginasDeclaracao, 12000);
    Layout->addWidget(PaginasDeclaracao);

    FrInformacoesVelt = new TFrInformacoesVelt;
    FrBeneficiariosVelt = new TFrBeneficiarios;
    FrBeneficiariosVelt->setObjectName(QStringLiteral("FrBeneficiariosVelt"));
    FrBeneficiariosAnexo = new TFrBeneficiarios;
    FrBeneficiariosAnexo->setObjectName(QStringLiteral("FrBeneficiariosAnexo"));
    FrBeneficiariosAdv = new TFrBeneficiarios;
    FrBeneficiariosAdv->setObjectName(QStringLiteral("FrBeneficiariosAdv"));
    FrResumo = new TFrResumo;
    FrComprovante = new TFrComprovante;

    TsInformacoes = NovaPagina(PaginasDeclaracao, "TsInformacoes", QStringLiteral("&Informações"),
                               FigInformacoes, FrInformacoesVelt);
    TsBeneficiariosVelt = NovaPagina(PaginasDeclaracao, "TsBeneficiariosVelt",
                                     QStringLiteral("&Beneficiários"), FigBeneficiarios, FrBeneficiariosVelt);
    DefineContextoAjuda(TsBeneficiariosVelt, 12010);
    TsFundos = NovaPagina(PaginasDeclaracao, "TsFundos", QStringLiteral("F&undos ou Clubes"), FigFundos,
                          FrBeneficiariosAnexo);
    TsAdvogado = NovaPagina(PaginasDeclaracao, "TsAdvogado", QStringLiteral("&Just Trab./Fed."), FigAdvogado,
                            FrBeneficiariosAdv);
    TsResumo = NovaPagina(PaginasDeclaracao, "TsResumo", QStringLiteral("&Resumo"), FigResumo, nullptr);
    PnEspaco = new QFrame(TsResumo);
    PnEspaco->setObjectName(QStringLiteral("PnEspaco"));
    PnEspaco->setFrameShape(QFrame::Panel);
    PnEspaco->setFrameShadow(QFrame::Raised);
    PnEspaco->setFixedHeight(6);
    TsResumo->layout()->addWidget(PnEspaco);
    TsResumo->layout()->addWidget(FrResumo);
    TsComprovante = NovaPagina(PaginasDeclaracao, "TsComprovante",
                               QStringLiteral("&Comprovante de Rendimentos"), FigComprovante, FrComprovante);
    // Optional pages start both disabled and hidden. MostraOpcional reads the disabled state as
    // "frame not bound yet", so a page enabled here would never get its frame initialized.
    for (QWidget* Pagina : {TsFundos, TsAdvogado, TsComprovante}) {
        Pagina->setEnabled(false);
        PaginasDeclaracao->SetPaginaVisivel(Pagina, false);
    }
    AlinhaEspaco();
    // The handlers are attached after the pages exist: Qt makes the first tab added the current
    // one, and that change must not reach frames that have no declaration yet.
    PaginasDeclaracao->OnChanging = [this](int Nova) { return PaginasDeclaracaoChanging(Nova); };
    PaginasDeclaracao->OnChange = [this](int Atual) { PaginasDeclaracaoChange(Atual); };
    PaginasDeclaracao->setEnabled(false);
    setEnabled(false);
    hide();
}

TFrDeclaracao::~TFrDeclaracao() = default;

// Has to run before Inicializa, which binds the frames to the declaration they were given here.
// The same pointer goes to every frame, so they all edit one object.
void TFrDeclaracao::SetVelt(TVelt* Valor) {
    Velt = Valor;
    FrInformacoesVelt->SetVelt(Valor);
    for (TFrBeneficiarios* Frame : {FrBeneficiariosVelt, FrBeneficiariosAnexo, FrBeneficiariosAdv})
        Frame->SetVelt(Valor);
    FrComprovante->SetVelt(Valor);
    FrResumo->SetVelt(Valor);
}

void TFrDeclaracao::SetColecaoVelt(TColecaoVelt* Valor) {
    ColecaoVelt = Valor;
    FrInformacoesVelt->SetColecaoVelt(Valor);
}

void TFrDeclaracao::Inicializa(TAoLocalizar Callback) {
    // Stored before the information page is bound: its Inicializa calls back MostraFundos and
    // MostraJustica, and these pass AoLocalizar on to the annex frames.
    AoLocalizar = std::move(Callback);
    PaginasDeclaracao->SetPaginaAtiva(TsInformacoes);
    PaginaAnterior = PaginasDeclaracao->currentIndex();
    DefineContextoAjuda(PaginasDeclaracao, 12000);
    if (Velt)
        FrInformacoesVelt->Inicializa(this);
    FrBeneficiariosVelt->Inicializa(false, AoLocalizar);
    if (Velt) {
        MostraFundos(Velt->GetInAdmFC() != 0);
        MostraJustica(Velt->GetInAdvogado() != 0);
    }
    FrResumo->Inicializa();
}

void TFrDeclaracao::Finaliza() {
    // The information page drops its pointer to this frame here. The optional pages are then
    // closed through their own Mostra methods, which unbind a frame only when its page was shown.
    FrInformacoesVelt->Finaliza();
    FrBeneficiariosVelt->Finaliza();
    FrResumo->Finaliza();
    MostraFundos(false);
    MostraJustica(false);
    MostraComprovante(false);
    hide();
    setEnabled(false);
    PaginasDeclaracao->setEnabled(false);
}

void TFrDeclaracao::MostraOpcional(QWidget* Pagina, bool Mostra, bool& Visivel,
                                   const std::function<void()>& Inicia,
                                   const std::function<void()>& Termina) {
    if (Mostra) {
        // Being enabled is the sign that the frame is already bound, so a repeated call with true
        // does not run Inicia again. Qt also reports a widget as disabled while its parent is, so
        // the tab control must be enabled before pages are shown for this to hold.
        if (!Pagina->isEnabled()) {
            Pagina->setEnabled(true);
            PaginasDeclaracao->SetPaginaVisivel(Pagina, true);
            Inicia();
        }
    } else {
        // Hiding moves the user to the information page whichever page was current, and
        // PaginaAnterior follows so that it does not point at the page being hidden. Termina runs
        // only for a page that was shown, which makes a second call with false harmless to the
        // frame.
        PaginasDeclaracao->SetPaginaAtiva(TsInformacoes);
        PaginaAnterior = PaginasDeclaracao->currentIndex();
        if (Visivel)
            Termina();
        PaginasDeclaracao->SetPaginaVisivel(Pagina, false);
        Pagina->setEnabled(false);
    }
    Visivel = Mostra;
}

void TFrDeclaracao::MostraFundos(bool Mostra) {
    MostraOpcional(
        TsFundos, Mostra, FundosVisiveis, [this] { FrBeneficiariosAnexo->Inicializa(true, AoLocalizar); },
        [this] { FrBeneficiariosAnexo->Finaliza(); });
    FrResumo->SetFundos(Mostra);
    AlinhaEspaco();
}

void TFrDeclaracao::MostraJustica(bool Mostra) {
    // The tab names the labour court alone up to 2004 and adds the federal one from 2005 on. The
    // text is set before the tab appears.
    if (Mostra && Velt)
        PaginasDeclaracao->setTabText(PaginasDeclaracao->indexOf(TsAdvogado),
                                      NumeroAno(Velt->GetAnoRetencao()) < 2005
                                          ? QStringLiteral("&Justiça do Trabalho")
                                          : QStringLiteral("&Just. Trab./Fed"));
    MostraOpcional(
        TsAdvogado, Mostra, JusticaVisivel, [this] { FrBeneficiariosAdv->Inicializa(true, AoLocalizar); },
        [this] { FrBeneficiariosAdv->Finaliza(); });
    FrResumo->SetJustica(Mostra);
    AlinhaEspaco();
}

void TFrDeclaracao::MostraComprovante(bool Mostra) {
    MostraOpcional(
        TsComprovante, Mostra, ComprovanteVisivel, [this] { FrComprovante->Inicializa(); },
        [this] { FrComprovante->Finaliza(); });
}

void TFrDeclaracao::MostraFichaComprovante(bool Visivel) {
    // Only the tab is toggled. The frame stays bound and ComprovanteVisivel keeps its value, so
    // the tab can come back without another Inicializa; MostraComprovante is the call that binds
    // and unbinds.
    PaginasDeclaracao->SetPaginaVisivel(TsComprovante, Visivel);
}

void TFrDeclaracao::MostraMenuSincronizar(bool Visivel) {
    if (Principal)
        Principal->MostraMenuSincronizar(Visivel);
}

void TFrDeclaracao::AtualizaTituloPrograma(const QString& Nome, const QString& Filial) {
    if (Principal)
        Principal->AtualizaTituloPrograma(Nome, Filial);
}

void TFrDeclaracao::AlinhaEspaco() {
    // The strip above the summary is shown while at least one of the two annex pages is, so both
    // Mostra methods call this after changing their flag.
    PnEspaco->setVisible(FundosVisiveis || JusticaVisivel);
}

void TFrDeclaracao::SetSincronizarComprovante(bool Valor) {
    SincronizarComprovante = Valor;
    for (TFrBeneficiarios* Frame : {FrBeneficiariosVelt, FrBeneficiariosAnexo, FrBeneficiariosAdv})
        Frame->SetSincronizarComprovante(Valor);
}

QWidget* TFrDeclaracao::ObtemControleAtivo() const {
    return window()->focusWidget();
}

bool TFrDeclaracao::ConfirmaControleAtivo() {
    QWidget* Foco = window()->focusWidget();
    if (auto* Edit = qobject_cast<TVeltCustomEdit*>(Foco))
        return Edit->Confirma();
    if (auto* Memo = qobject_cast<TVeltMemo*>(Foco))
        return Memo->Confirma();
    // Inside a grid the focus may sit on a child widget, so the search climbs from the focused
    // widget through its parents until it meets the grid.
    for (QWidget* W = Foco; W; W = W->parentWidget())
        if (auto* Grade = qobject_cast<TVeltCustomGrid*>(W))
            return Grade->ValidaLinhaAtual();
    return true;
}

bool TFrDeclaracao::PodeDeixar(QWidget* Pagina) {
    if (Pagina == TsBeneficiariosVelt)
        return FrBeneficiariosVelt->PodeSair();
    if (Pagina == TsFundos)
        return !FundosVisiveis || FrBeneficiariosAnexo->PodeSair();
    if (Pagina == TsAdvogado)
        return !JusticaVisivel || FrBeneficiariosAdv->PodeSair();
    // Edits of the statement page are stored too, and its deductions may keep the user there.
    if (Pagina == TsComprovante)
        return !ComprovanteVisivel || FrComprovante->PodeSair();
    return true;
}

bool TFrDeclaracao::PodeSairPagina() {
    // The page is hidden before Qt moves the focus off it: its frame would never learn it was left.
    return ConfirmaControleAtivo() && PodeDeixar(PaginasDeclaracao->currentWidget());
}

bool TFrDeclaracao::PodeFechar() {
    // The focused field first: a refused value keeps the declaration open and asks no page.
    if (!ConfirmaControleAtivo())
        return false;
    if (!FrInformacoesVelt->PodeSair())
        return false;
    // Every page is asked, not just the current one, and the first refusal stops the round. Pages
    // asked before it have already stored their data by then.
    for (QWidget* Pagina : {TsBeneficiariosVelt, TsFundos, TsAdvogado, TsComprovante})
        if (!PodeDeixar(Pagina))
            return false;
    return true;
}

bool TFrDeclaracao::PaginasDeclaracaoChanging(int) {
    QWidget* Atual = PaginasDeclaracao->currentWidget();
    // Checked before anything is committed: a company whose nature is missing, or has no
    // description, gets message 13 and stays on the information page.
    if (Atual == TsInformacoes && Velt && Velt->GetDeclarante()->GetTipoNi() == NiCnpj &&
        (!Velt->GetNatureza() || Velt->GetNatureza()->GetDescricao().isEmpty())) {
        TErro::ExibeMensagem(TErro::MontaMensagem(13, {}), mtInformation, mbOK, 0);
        return false;
    }
    return PodeSairPagina();
}

void TFrDeclaracao::PaginasDeclaracaoChange(int Atual) {
    QWidget* Pagina = PaginasDeclaracao->widget(Atual);
    if (Pagina == TsResumo && !AtualizaResumo()) {
        // Totals that are not current are not shown: the user stays where he came from.
        QWidget* Anterior = PaginasDeclaracao->widget(PaginaAnterior);
        // The page he came from may be unavailable by now; the information page is the fallback.
        // It is entered again because it was already left, and OnChange is not called.
        if (!Anterior || !PaginasDeclaracao->SetPaginaAtiva(Anterior))
            PaginasDeclaracao->SetPaginaAtiva(TsInformacoes);
        PaginaAnterior = PaginasDeclaracao->currentIndex();
        EntraPagina(PaginasDeclaracao->currentWidget());
        return;
    }
    EntraPagina(Pagina);
    PaginaAnterior = Atual;
    if (OnChange)
        OnChange(this);
}

void TFrDeclaracao::EntraPagina(QWidget* Pagina) {
    if (Pagina == TsResumo)
        FrResumo->FrameEnter();
    else if (Pagina == TsComprovante)
        FrComprovante->FrameEnter();
}

bool TFrDeclaracao::AtualizaResumo() {
    // While a command runs (its queued messages let this change through) the totals stay as they
    // are: the command may be the one changing them.
    if (!Velt || Velt->GetResumoTotal()->OK || Recalculando || (Principal && Principal->EstaOcupado()))
        return true;
    // Recalculando stops a second calculation from starting inside this one, and the main window's
    // busy flag holds back other work. The scope guard clears both on every way out, an exception
    // included.
    Recalculando = true;
    if (Principal)
        Principal->DefineOcupado(true);
    const auto Fim = qScopeGuard([this] {
        Recalculando = false;
        if (Principal)
            Principal->DefineOcupado(false);
    });
    return CalculaResumo(*Velt, window()) == 1;
}

bool TFrDeclaracao::AtivaPagina(QWidget* Pagina) {
    if (!PaginasDeclaracao->SetPaginaAtiva(Pagina))
        return false;
    // PaginasDeclaracaoChange is not involved on this path, so its bookkeeping is repeated here:
    // the page to fall back on, the entry of the frame and the notification. AtualizaResumo is not
    // called.
    PaginaAnterior = PaginasDeclaracao->currentIndex();
    EntraPagina(Pagina);
    if (OnChange)
        OnChange(this);
    return true;
}
