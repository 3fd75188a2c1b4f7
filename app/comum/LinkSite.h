#pragma once

#include <QLabel>

// The link to the agency's site on the transmission pages: its address, underlined, blue while the
// mouse is over it and navy otherwise; a click opens the site in the web browser.
class TLinkSite : public QLabel {
public:
    explicit TLinkSite(QWidget* Pai = nullptr);

protected:
    void enterEvent(QEnterEvent* Evento) override;
    void leaveEvent(QEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;

private:
    void Cor(const char* Nome);
};
