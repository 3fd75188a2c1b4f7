#include "VeltPageControl.h"

#include <QRegularExpression>

#include <algorithm>

#include <QAbstractButton>
#include <QChildEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTimer>

namespace {

// The strip's own buttons (its scroll arrows) are reached by the mouse only: the pages are changed
// from the keyboard by the arrow keys, Ctrl+Tab and the mnemonics.
void SemFocoPorTab(QObject* Filho) {
    if (auto* Botao = qobject_cast<QAbstractButton*>(Filho))
        Botao->setFocusPolicy(Qt::NoFocus);
}

} // namespace

TVeltTabBar::TVeltTabBar(TVeltPageControl* Dono) : QTabBar(Dono), Dono(Dono) {
    for (QObject* Filho : children())
        SemFocoPorTab(Filho);
}

void TVeltTabBar::RefazAbas() {
    // The strip's resize handling lays its tabs out in full for the width it has; QTabBar keeps a
    // flag of a layout pending that some of its own calls clear without laying out (a tab set
    // visible again that already was), so the flag is not trusted here.
    const bool Antes = Refazendo;
    Refazendo = true;
    // A layout owed is paid here first: the resize handling would also ask the page control for a
    // layout of its own, which paints the whole page control again.
    (void)sizeHint();
    QResizeEvent Mesmo(size(), size());
    QTabBar::resizeEvent(&Mesmo);
    Refazendo = Antes;
}

void TVeltTabBar::tabLayoutChange() {
    QTabBar::tabLayoutChange();
    if (!Refazendo)
        Dono->PedeAjusteBarra();
}

bool TVeltTabBar::event(QEvent* Evento) {
    switch (Evento->type()) {
    case QEvent::ChildPolished:
        SemFocoPorTab(static_cast<QChildEvent*>(Evento)->child());
        return QTabBar::event(Evento);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::Shortcut: {
        bool Resultado = false;
        Dono->MudaPeloUsuario([&] { Resultado = QTabBar::event(Evento); });
        return Resultado;
    }
    default:
        return QTabBar::event(Evento);
    }
}

TVeltPageControl::TVeltPageControl(QWidget* Parent) : QTabWidget(Parent) {
    setTabBar(new TVeltTabBar(this));
    // A strip left wider than its tabs (tabs hidden through it, laid out again only at the next show
    // or resize) keeps each tab as wide as its caption instead of stretching the last ones over it.
    tabBar()->setExpanding(false);
    connect(this, &QTabWidget::currentChanged, this, &TVeltPageControl::AoMudar);
}

void TVeltPageControl::MudaPeloUsuario(const std::function<void()>& Mudanca) {
    const int Anterior = currentIndex();
    int Nova = Anterior;
    {
        QSignalBlocker Bloqueio(tabBar());
        Mudanca();
        Nova = tabBar()->currentIndex();
        // The strip stays on the active page until the veto has answered.
        if (Nova != Anterior)
            tabBar()->setCurrentIndex(Anterior);
    }
    // The strip may step onto a hidden page: the move goes on to the next one shown that way.
    const int Passo = Nova > Anterior ? 1 : -1;
    while (Nova >= 0 && Nova < count() && !(isTabVisible(Nova) && isTabEnabled(Nova)))
        Nova += Passo;
    if (Nova < 0 || Nova >= count() || Nova == Anterior)
        return;
    if (OnChanging && !OnChanging(Nova))
        return;
    setCurrentIndex(Nova);
}

bool TVeltPageControl::MudaPeloUsuarioPara(QWidget* Pagina) {
    const int Indice = indexOf(Pagina);
    // Never onto a hidden page, nor past it onto the next one shown.
    if (Indice < 0 || !isTabVisible(Indice) || !isTabEnabled(Indice))
        return false;
    MudaPeloUsuario([&] { tabBar()->setCurrentIndex(Indice); });
    return currentIndex() == Indice;
}

void TVeltPageControl::keyPressEvent(QKeyEvent* Evento) {
    MudaPeloUsuario([&] { QTabWidget::keyPressEvent(Evento); });
}

void TVeltPageControl::AoMudar(int Indice) {
    if (!SemEventos && OnChange)
        OnChange(Indice);
}

void TVeltPageControl::SetPaginaVisivel(QWidget* Pagina, bool Visivel) {
    const int Indice = indexOf(Pagina);
    if (Indice < 0 || isTabVisible(Indice) == Visivel)
        return;
    const bool Antes = SemEventos;
    SemEventos = true;
    setTabVisible(Indice, Visivel);
    SemEventos = Antes;
}

bool TVeltPageControl::PaginaVisivel(QWidget* Pagina) const {
    const int Indice = indexOf(Pagina);
    return Indice >= 0 && isTabVisible(Indice);
}

bool TVeltPageControl::SetPaginaAtiva(QWidget* Pagina) {
    const int Indice = indexOf(Pagina);
    if (Indice < 0 || !isTabVisible(Indice))
        return false;
    const bool Antes = SemEventos;
    SemEventos = true;
    setCurrentIndex(Indice);
    SemEventos = Antes;
    return true;
}

int TVeltPageControl::ProximaVisivel(bool Avanca) const {
    const int Qtde = count();
    for (int Passo = 1; Passo < Qtde; ++Passo) {
        const int I = ((currentIndex() + (Avanca ? Passo : -Passo)) % Qtde + Qtde) % Qtde;
        if (isTabVisible(I) && isTabEnabled(I))
            return I;
    }
    return -1;
}

int TVeltTabBar::LarguraNatural(int Indice) const {
    QString Texto = tabText(Indice);
    Texto.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const int Figura = tabIcon(Indice).isNull() ? 0 : iconSize().width() + 4;
    // The caption, the picture and the button's padding, border and margin of the style below.
    return fontMetrics().horizontalAdvance(Texto) + Figura + 2 * 3 + 2 + 1 + 3;
}

QSize TVeltTabBar::tabSizeHint(int Indice) const {
    QSize Tamanho = QTabBar::tabSizeHint(Indice);
    if (!Compactas)
        return Tamanho;
    Tamanho.setWidth(LarguraNatural(Indice));
    // When the row is wider than the page control, only the widest tab gives way (its caption
    // shortened in the middle), so that every other caption stays whole and no arrow is needed.
    int Soma = 0, Maior = -1, LarguraMaior = 0;
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        const int Largura = LarguraNatural(i);
        Soma += Largura;
        if (Largura > LarguraMaior) {
            LarguraMaior = Largura;
            Maior = i;
        }
    }
    const int Disponivel = Dono->width() - 4;
    if (Indice == Maior && Soma > Disponivel)
        Tamanho.setWidth(std::max(LarguraMaior - (Soma - Disponivel), 60));
    return Tamanho;
}

void TVeltPageControl::EstiloBotoes() {
    static_cast<TVeltTabBar*>(tabBar())->Compactas = true;
    tabBar()->setExpanding(false);
    tabBar()->setElideMode(Qt::ElideMiddle);
    tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 3px 3px; margin: 1px 1px 2px 0px; border: 1px solid palette(mid);"
        " border-radius: 2px; background: palette(button); }"
        "QTabBar::tab:selected { background: palette(light); border-color: palette(dark); }"
        "QTabBar::tab:hover { border-color: palette(highlight); }"
        "QTabBar::tab:disabled { color: palette(mid); }"));
}

void TVeltPageControl::resizeEvent(QResizeEvent* Evento) {
    auto* Barra = static_cast<TVeltTabBar*>(tabBar());
    // The compact tabs' widths follow the page control's: the strip lays them out again.
    if (Barra->Compactas)
        Barra->setElideMode(Barra->elideMode());
    // The page control places its strip by the strip's size hint, which must be the present one.
    Barra->RefazAbas();
    QTabWidget::resizeEvent(Evento);
}

void TVeltPageControl::showEvent(QShowEvent* Evento) {
    QTabWidget::showEvent(Evento);
    AjustaBarra();
}

void TVeltPageControl::tabInserted(int Indice) {
    QTabWidget::tabInserted(Indice);
    AjustaBarra();
}

void TVeltPageControl::tabRemoved(int Indice) {
    QTabWidget::tabRemoved(Indice);
    AjustaBarra();
}

void TVeltPageControl::AjustaBarra() {
    AjustaBarra(false);
}

void TVeltPageControl::AjustaBarra(bool SoSeEstreita) {
    // A hidden page control is laid out as it shows: laid out for every tab added or shown while it
    // is built (the main window builds its pages hidden), it would lay all its tabs out once a tab.
    if (!isVisible())
        return;
    auto* Barra = static_cast<TVeltTabBar*>(tabBar());
    TUltimoAjuste Agora;
    for (int i = 0; i < std::min(count(), 64); ++i)
        if (isTabVisible(i))
            Agora.Visiveis |= quint64(1) << i;
    Agora.Largura = width();
    Agora.Barra = Barra->geometry();
    if (!Barra->isHidden() && Agora == UltimoAjuste)
        return;
    Barra->RefazAbas();
    // A hidden strip has no place to take.
    if (Barra->isHidden())
        return;
    QStyleOptionTabWidgetFrame Opcao;
    initStyleOption(&Opcao);
    const QRect Lugar = style()->subElementRect(QStyle::SE_TabWidgetTabBar, &Opcao, this);
    if (Lugar != Barra->geometry() && !(SoSeEstreita && Barra->width() >= Lugar.width())) {
        // The page control's own layout, which places the strip and the pages beneath it.
        QEvent Pedido(QEvent::LayoutRequest);
        QTabWidget::event(&Pedido);
    }
    Agora.Barra = Barra->geometry();
    UltimoAjuste = Agora;
}

void TVeltPageControl::PedeAjusteBarra() {
    if (AjustePedido)
        return;
    AjustePedido = true;
    QTimer::singleShot(0, this, [this] {
        AjustePedido = false;
        AjustaBarra(true);
    });
}
