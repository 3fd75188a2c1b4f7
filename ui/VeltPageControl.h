#pragma once

#include <QTabBar>
#include <QTabWidget>

#include <functional>

class TVeltPageControl;

// The tab strip of TVeltPageControl: every change the user makes (click, arrow keys, wheel,
// mnemonic) is held back until the page control's veto has answered. Its scroll arrows never take
// the focus: Tab passes them by, as it passes by the arrows of a scroll bar.
class TVeltTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TVeltTabBar(TVeltPageControl* Dono);

    // Tabs only as wide as their picture and caption (the button style of the page control).
    bool Compactas = false;

    // Lays the tabs out again for the strip's present width, whatever the strip believes of its
    // last layout.
    void RefazAbas();

protected:
    bool event(QEvent* Evento) override;
    QSize tabSizeHint(int Indice) const override;
    void tabLayoutChange() override;

private:
    int LarguraNatural(int Indice) const;
    TVeltPageControl* Dono;
    bool Refazendo = false;
};

// A page control whose page changes by the user can be refused, and whose pages can be hidden,
// shown and activated by the program without firing its events. A hidden page is never activated.
class TVeltPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TVeltPageControl(QWidget* Parent = nullptr);

    // Asked before the user leaves the active page for Nova; false keeps the active page.
    std::function<bool(int Nova)> OnChanging;
    // After the user changed the page.
    std::function<void(int Atual)> OnChange;

    // Shows or hides the page; the active page, when hidden, gives way to the next visible one,
    // without events.
    void SetPaginaVisivel(QWidget* Pagina, bool Visivel);
    bool PaginaVisivel(QWidget* Pagina) const;
    // Activates a visible page without events; false for a hidden page or one not here.
    bool SetPaginaAtiva(QWidget* Pagina);
    QWidget* PaginaAtiva() const { return currentWidget(); }
    // The visible page after (Avanca) or before the active one, cycling; -1 when there is none other.
    int ProximaVisivel(bool Avanca) const;

    // Lays the tab strip out again for the page control's width: every tab shown where they all
    // fit, the scroll arrows only where they do not. The page control does it itself when shown,
    // resized or when its tabs change; a page that shows or hides tabs through the strip alone (to
    // spare the page control's own layout) calls it after. Cheap when the strip is right already.
    void AjustaBarra();

    // Tabs drawn as flat buttons side by side, each only as wide as its caption, so that a row of
    // many pages shows every caption without scrolling.
    void EstiloBotoes();

    // The user's change to that page, asked first like a click on its tab; false for a hidden or
    // disabled page, or when the change was refused.
    bool MudaPeloUsuarioPara(QWidget* Pagina);
    // Runs a change the user asked for: held back, vetoed or carried out with its events. Mudanca
    // changes the index with the signals of the tab strip blocked.
    void MudaPeloUsuario(const std::function<void()>& Mudanca);

protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;
    void showEvent(QShowEvent* Evento) override;
    void tabInserted(int Indice) override;
    void tabRemoved(int Indice) override;

private:
    friend class TVeltTabBar;
    void AoMudar(int Indice);
    // A strip too narrow laid out again once the events pending are through, asked by the strip when
    // it laid its tabs out on its own (a tab shown through it).
    void PedeAjusteBarra();
    // SoSeEstreita: only when the strip is narrower than its place (its tabs behind the arrows); a
    // strip left wider than its tabs hides nothing and waits for the next show or resize.
    void AjustaBarra(bool SoSeEstreita);
    bool SemEventos = false;
    bool AjustePedido = false;
    // What the strip was last laid out for: the same tabs shown, the same width and the strip where
    // it was left need no layout again (a paging that shows and hides tabs at every step).
    struct TUltimoAjuste {
        quint64 Visiveis = 0;
        int Largura = -1;
        QRect Barra;
        bool operator==(const TUltimoAjuste&) const = default;
    } UltimoAjuste;
};
