#pragma once

#include <QTabBar>
#include <QTabWidget>

#include <functional>

class TVeltPageControl;

// The tab strip of TVeltPageControl: every change the user makes (click, arrow keys, wheel,
// mnemonic) is held back until the page control's veto has answered.
class TVeltTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TVeltTabBar(TVeltPageControl* Dono);

    // Tabs only as wide as their picture and caption (the button style of the page control).
    bool Compactas = false;

protected:
    bool event(QEvent* Evento) override;
    QSize tabSizeHint(int Indice) const override;

private:
    int LarguraNatural(int Indice) const;
    TVeltPageControl* Dono;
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

private:
    void AoMudar(int Indice);
    bool SemEventos = false;
};
