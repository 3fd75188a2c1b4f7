/*
 * Shows the modal about window: an animation on the left, the program's names and version beside
 * it, and credits that scroll over the animation. TAnimacaoSobre produces the picture, Timer1
 * advances it and TAreaAnimacao paints it through a borrowed pointer. A click on the area shows or
 * hides the credits panel, which has its own timer. ExibeSobre builds the window, sets the
 * version, places it and waits until it is closed.
 */
#include "Sobreu.h"

#include "Imagens.h"
#include "PosicaoJanelas.h"
#include "UtilInterface.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

const QString Creditos = QStringLiteral("Velt 2007\n\n"
                                        "Desenvolvido com:\n\n"
                                        "Qt 6\n"
                                        "Firebird 3\n"
                                        "libzip\n"
                                        "zlib\n"
                                        "GoogleTest\n"
                                        "Liberation Fonts\n\n"
                                        "Kovar do Brasil\n"
                                        "OKV");

} // namespace

TAreaAnimacao::TAreaAnimacao(QWidget* Parent) : QWidget(Parent) {
    // Tells Qt not to erase the background before painting, which avoids flicker but obliges
    // paintEvent to cover the area itself, hence its white fill when there is no image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAreaAnimacao::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (Imagem)
        p.drawImage(0, 0, *Imagem);
    else
        p.fillRect(rect(), Qt::white);
}

void TAreaAnimacao::mousePressEvent(QMouseEvent* Evento) {
    if (Evento->button() == Qt::LeftButton && OnClick)
        OnClick();
}

// Semente seeds the generator behind the animation's random numbers, so equal seeds give equal
// sequences. The child widgets and timers belong to the dialog, which deletes them.
TfmSobre::TfmSobre(QWidget* Dono, unsigned Semente) : QDialog(Dono), FGerador(Semente) {
    setObjectName(QStringLiteral("fmSobre"));
    setWindowTitle(QStringLiteral("Sobre a Velt 2007"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(543, 308);
    ImgBrasil = ImagemBrasil();
    ImgKVS = ImagemLogo();

    PbAnimacao = new TAreaAnimacao(this);
    PbAnimacao->setObjectName(QStringLiteral("PbAnimacao"));
    PbAnimacao->setGeometry(20, 40, TAnimacaoSobre::Largura, TAnimacaoSobre::Altura);
    PbAnimacao->setCursor(Qt::PointingHandCursor);

    // Sizes are in pixels, not points, so the text keeps to the fixed rectangles whatever the
    // screen's resolution setting.
    const auto Rotulo = [this](const char* Nome, const QString& Texto, int Tamanho, bool Negrito,
                               QRect Lugar) {
        auto* l = new QLabel(Texto, this);
        l->setObjectName(QLatin1String(Nome));
        QFont f = font();
        f.setPixelSize(Tamanho);
        f.setBold(Negrito);
        l->setFont(f);
        l->setGeometry(Lugar);
        return l;
    };
    LbPrograma =
        Rotulo("LbPrograma", QStringLiteral("Programa Velt 2007"), 22, true, QRect(205, 40, 320, 32));
    LbNome = Rotulo("LbNome", QStringLiteral("Velt 2007"), 14, false, QRect(205, 84, 320, 22));
    LbVersao = Rotulo("LbVersao", {}, 14, false, QRect(205, 110, 320, 22));
    LbOrgao = Rotulo("LbOrgao", QStringLiteral("OKV"), 14, true, QRect(205, 150, 320, 22));
    auto* Linha = new QFrame(this);
    Linha->setFrameShape(QFrame::HLine);
    Linha->setFrameShadow(QFrame::Sunken);
    Linha->setGeometry(20, 190, 503, 2);
    LbNome->setStyleSheet(QStringLiteral("color: navy"));
    LbPrograma->setStyleSheet(QStringLiteral("color: navy"));

    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setGeometry(228, 262, 87, 28);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    PnCreditos = new QFrame(this);
    PnCreditos->setObjectName(QStringLiteral("PnCreditos"));
    PnCreditos->setGeometry(PbAnimacao->geometry());
    PnCreditos->setFrameShape(QFrame::Box);
    PnCreditos->setStyleSheet(QStringLiteral("QFrame#PnCreditos { background: white; }"));
    LbCreditos = new QLabel(Creditos, PnCreditos);
    LbCreditos->setObjectName(QStringLiteral("LbCreditos"));
    LbCreditos->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LbCreditos->setStyleSheet(QStringLiteral("color: navy"));
    // The width leaves one pixel for the frame on either side. It is fixed before adjustSize so
    // that the height fits the text; TimerCreditosTimer relies on that height.
    LbCreditos->setFixedWidth(PnCreditos->width() - 2);
    LbCreditos->adjustSize();
    LbCreditos->move(1, 1);
    PnCreditos->hide();
    // The panel lies over the animation: a click on it is a click on the animation, which hides it.
    PnCreditos->setAttribute(Qt::WA_TransparentForMouseEvents);

    Animacao = std::make_unique<TAnimacaoSobre>(ImgBrasil, ImgKVS, [this](int n) {
        // Gives a number from 0 to n - 1: for n = 5, one of 0 to 4. With n of 1 or less it answers
        // 0, because a distribution whose upper bound is below its lower one is undefined.
        return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(FGerador);
    });
    PbAnimacao->Imagem = &Animacao->Trabalho();
    PbAnimacao->OnClick = [this] { AnimacaoClick(); };

    Timer1 = new QTimer(this);
    Timer1->setInterval(IntervaloAnimacao);
    connect(Timer1, &QTimer::timeout, this, &TfmSobre::Timer1Timer);
    Timer1->start();
    // Created stopped; AnimacaoClick starts it when the credits appear.
    TimerCreditos = new QTimer(this);
    TimerCreditos->setInterval(IntervaloCreditos);
    connect(TimerCreditos, &QTimer::timeout, this, &TfmSobre::TimerCreditosTimer);
}

TfmSobre::~TfmSobre() {
    // The members, Animacao among them, are destroyed before the base class deletes the child
    // widgets. Clearing the pointer keeps the area from holding the address of an image already
    // gone.
    PbAnimacao->Imagem = nullptr;
}

void TfmSobre::Timer1Timer() {
    // Repaints only when the step reports a change, and takes the image's address again so that
    // the area shows the current one.
    if (Animacao->Passo()) {
        PbAnimacao->Imagem = &Animacao->Trabalho();
        PbAnimacao->update();
    }
}

void TfmSobre::AnimacaoClick() {
    if (PnCreditos->isVisible()) {
        PnCreditos->hide();
        TimerCreditos->stop();
        // Back to the top, so the next showing starts with the first line.
        LbCreditos->move(1, 1);
    } else {
        PnCreditos->show();
        PnCreditos->raise();
        TimerCreditos->start();
    }
}

void TfmSobre::TimerCreditosTimer() {
    QPoint Lugar = LbCreditos->pos();
    Lugar.ry() -= 1;
    // The label moves up a pixel a tick until it has left the panel and 15 more have passed, then
    // starts again at the top. With a height of 200 it would go down to y = -215, and the next
    // tick, at -216, would set it back to 1.
    if (-Lugar.y() > LbCreditos->height() + 15)
        Lugar.setY(1);
    LbCreditos->move(Lugar);
}

void ExibeSobre(const QString& Versao) {
    TfmSobre Sobre(ObtemJanelaPrincipal());
    Sobre.LbVersao->setText(Versao);
    if (const QWidget* Principal = ObtemJanelaPrincipal()) {
        const QRect Area = Principal->frameGeometry();
        // Centres over the main window, its frame included: a frame 800 wide starting at x = 100
        // gives 100 + (800 - 543) / 2 = 228.
        Sobre.move(Area.left() + (Area.width() - Sobre.width()) / 2,
                   Area.top() + (Area.height() - Sobre.height()) / 2);
    } else {
        CentraNaTela(Sobre);
    }
    Sobre.exec();
}
