/*
 * Shows how far a long run is and takes the request to cancel it. The button, Esc and a close
 * request all end in BotaoCancelarClick, which sets FCancelar once and calls AoCancelar; none of
 * them hides the window, so its owner does that when the run ends. After Mostra, the run must let
 * events through for clicks and repaints to arrive.
 */
#include "JanelaProgresso.h"

#include "UtilInterface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The window the run was started from: the gauge shows over it.
QWidget* JanelaDaOrigem() {
    if (QWidget* Ativa = QApplication::activeWindow())
        return Ativa;
    return ObtemJanelaPrincipal();
}

} // namespace

TFoProgresso::TFoProgresso(const QString& Titulo, bool Cancelavel, QWidget* Dono)
    : QDialog(Dono ? Dono : JanelaDaOrigem(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FoProgresso"));
    setWindowTitle(Titulo);
    setWindowModality(Qt::ApplicationModal);
    // The button ends at 60 + 25 = 85, so only the taller window has room for it.
    setFixedSize(360, Cancelavel ? 96 : 64);
    LbMensagem = new QLabel(this);
    LbMensagem->setObjectName(QStringLiteral("LbMensagem"));
    LbMensagem->setGeometry(12, 10, 336, 18);
    Gauge = new TBarraProgresso(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: blue; }"));
    Gauge->setGeometry(12, 34, 336, 16);
    BotaoCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BotaoCancelar->setObjectName(QStringLiteral("BotaoCancelar"));
    BotaoCancelar->setGeometry(136, 60, 87, 25);
    BotaoCancelar->setVisible(Cancelavel);
    BotaoCancelar->setDefault(Cancelavel);
    connect(BotaoCancelar, &QPushButton::clicked, this, [this] { BotaoCancelarClick(); });
}

void TFoProgresso::Mostra() {
    if (const QWidget* Sobre = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect Area = Sobre->frameGeometry();
        move(Area.left() + (Area.width() - width()) / 2, Area.top() + (Area.height() - height()) / 2);
    }
    show();
    raise();
    activateWindow();
    QCoreApplication::processEvents();
}

void TFoProgresso::DefineTexto(const QString& Texto) {
    LbMensagem->setText(Texto);
}

void TFoProgresso::BotaoCancelarClick() {
    // A window that cannot be cancelled hides the button, so Esc and closing do nothing there
    // either.
    if (FCancelar || !BotaoCancelar->isVisible())
        return;
    // Set before AoCancelar runs, so that it already finds Cancelado true and a repeated request
    // returns above.
    FCancelar = true;
    BotaoCancelar->setEnabled(false);
    if (AoCancelar)
        AoCancelar();
}

void TFoProgresso::reject() {
    // Esc: the run ends by itself, once it saw the request.
    BotaoCancelarClick();
}

void TFoProgresso::closeEvent(QCloseEvent* Evento) {
    BotaoCancelarClick();
    // Accepting the event would hide the window while the run goes on.
    Evento->ignore();
}
