/*
 * A label that behaves as a link: entering and leaving it only swap the colour through Cor, and
 * releasing the left button opens the site.
 */
#include "LinkSite.h"

#include "UtilInterface.h"

#include <QMouseEvent>

TLinkSite::TLinkSite(QWidget* Pai) : QLabel(Pai) {
    setObjectName(QStringLiteral("LbSite"));
    setText(ObtemEnderecoSite());
    QFont Fonte = font();
    Fonte.setUnderline(true);
    setFont(Fonte);
    setCursor(Qt::PointingHandCursor);
    Cor("navy");
}

void TLinkSite::Cor(const char* Nome) {
    setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(Nome)));
}

void TLinkSite::enterEvent(QEnterEvent* Evento) {
    Cor("blue");
    QLabel::enterEvent(Evento);
}

void TLinkSite::leaveEvent(QEvent* Evento) {
    Cor("navy");
    QLabel::leaveEvent(Evento);
}

void TLinkSite::mouseReleaseEvent(QMouseEvent* Evento) {
    QLabel::mouseReleaseEvent(Evento);
    // The release must fall inside the label, so dragging off it before letting go cancels the
    // click.
    if (isEnabled() && Evento->button() == Qt::LeftButton && rect().contains(Evento->position().toPoint()))
        AbreSiteInternet(true);
}
