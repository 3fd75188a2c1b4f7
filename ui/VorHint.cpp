/*
 * Replaces the application's tooltips with balloons. Every component filters the whole
 * application's events, but only the oldest living one acts: it turns a ToolTip event into an Info
 * record, lets an enclosing grid amend it, then shows either the balloon or Qt's plain tooltip.
 * For a balloon the text is measured first, since position, direction and size follow from it; the
 * picture is then drawn once into an image, which also gives the window's mask, and painting
 * merely copies it. The components share their list and one pause, kept in the application's
 * style.
 */
#include "VorHint.h"

#include <QApplication>
#include <QBitmap>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QToolTip>

#include <vector>

namespace {

// In order of creation: the front one answers the events, and when it is destroyed the next takes
// over.
std::vector<TVorHint*>& Componentes() {
    static std::vector<TVorHint*> Lista;
    return Lista;
}

// The application's hint pause lives in its style.
class TEstiloDica : public QProxyStyle {
public:
    int styleHint(StyleHint Dica, const QStyleOption* Opcao, const QWidget* Widget,
                  QStyleHintReturn* Retorno) const override {
        if (Dica == SH_ToolTip_WakeUpDelay)
            return Pausa;
        return QProxyStyle::styleHint(Dica, Opcao, Widget, Retorno);
    }
    int Pausa = 1000;
};

// The application owns its style and deletes it when another replaces it.
QPointer<TEstiloDica> EstiloDica;

} // namespace

void DefinePausaDicaAplicacao(int Pausa) {
    // The style is installed only when ours is gone or no longer current, because setting a style
    // makes Qt polish the widgets again; otherwise just the number changes.
    if (!EstiloDica || QApplication::style() != EstiloDica) {
        EstiloDica = new TEstiloDica;
        QApplication::setStyle(EstiloDica);
    }
    EstiloDica->Pausa = Pausa;
}

namespace {

constexpr int LarguraMaximaTexto = 250;

// The text's size, in the font that will draw it (a smaller measuring font lets the text run over
// the box's edge).
QSize MedeTexto(const QString& Texto, const QFont& Fonte) {
    const QFontMetrics M(Fonte);
    // The height of 0 sets no limit: the result is as tall as the wrapped lines need. A single
    // word wider than the limit is not broken, so the width can exceed it.
    return M.boundingRect(QRect(0, 0, LarguraMaximaTexto, 0), Qt::TextWordWrap, Texto).size();
}

} // namespace

// Starts from the wanted direction and flips it sideways, or else vertically, while the balloon
// leaves the screen. On a 1920 x 1080 screen at the origin, a 100 x 14 text at (1900, 500) asked
// up and right needs 1900 + 116 = 2016, so it goes up and left, at (1790, 456).
TPosicaoBalao PosicionaBalao(const QPoint& P, const QSize& Texto, const QRect& Tela, THintDirection D) {
    // The width of the box alone; the window of TamanhoBalao is 6 pixels wider, for the shadow.
    const int W1 = Texto.width() + 16;
    bool Tentadas[4] = {false, false, false, false};
    for (;;) {
        Tentadas[D] = true;
        // Depends on the direction, so it is worked out again each pass. It must agree with the
        // height in TamanhoBalao, or an upward balloon would not end 10 pixels above the mouse.
        const int H1 = Texto.height() + (DirecaoAbaixo(D) ? 29 : 20);
        // QRect::right() is the last pixel inside the screen, hence the + 1 for the edge itself.
        const bool SaiDireita = P.x() + W1 > Tela.right() + 1;
        const bool SaiEsquerda = P.x() - W1 + 6 < Tela.left();
        const bool SaiCima = P.y() - 10 - H1 < Tela.top();
        const bool SaiBaixo = P.y() + 30 + H1 > Tela.bottom() + 1;
        THintDirection Proxima = D;
        QPoint Posicao;
        switch (D) {
        case hdUpRight:
            Proxima = SaiDireita ? hdUpLeft : SaiCima ? hdDownRight : D;
            Posicao = {P.x(), P.y() - 10 - H1};
            break;
        case hdUpLeft:
            Proxima = SaiEsquerda ? hdUpRight : SaiCima ? hdDownLeft : D;
            Posicao = {P.x() - W1 + 6, P.y() - 10 - H1};
            break;
        case hdDownRight:
            Proxima = SaiDireita ? hdDownLeft : SaiBaixo ? hdUpRight : D;
            Posicao = {P.x(), P.y() + 30};
            break;
        case hdDownLeft:
            Proxima = SaiEsquerda ? hdDownRight : SaiBaixo ? hdUpLeft : D;
            Posicao = {P.x() - W1 + 6, P.y() + 30};
            break;
        }
        // A screen too small for any direction would send the balloon round for ever.
        if (Proxima == D || Tentadas[Proxima])
            return {D, Posicao};
        D = Proxima;
    }
}

// The box is 6 pixels taller than the text in both cases; the rest is the tail and, for a downward
// balloon, the shadow under the box. A 100 x 14 text gives 122 x 34 above the mouse and 122 x 43
// below it.
QSize TamanhoBalao(const QSize& Texto, THintDirection D) {
    return {Texto.width() + 22, Texto.height() + (DirecaoAbaixo(D) ? 29 : 20)};
}

// In milliseconds: 70 a character plus 200, with a floor that holds up to 15 characters (1250
// becomes 1300); 40 characters give 3000.
int TempoOcultaDica(const QString& Texto) {
    return std::max(1300, 70 * int(Texto.size()) + 200);
}

// ------------------------------------------------------------------------------------------ TNewHint

TNewHint::TNewHint(TVorHint* C)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput),
      Componente(C) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    Oculta.setSingleShot(true);
    connect(&Oculta, &QTimer::timeout, this, &QWidget::hide);
}

// Ativando turns away a call that arrives while the handler or the window changes below are still
// running.
void TNewHint::Ativa(const QString& Texto, const QPoint& Mouse, const QRect& Tela, int TempoOculta) {
    if (!Componente->GetHintActive() || Ativando)
        return;
    Ativando = true;
    hide();
    // The title carries the text to Desenha, which draws it from there.
    setWindowTitle(Texto);
    const QSize Medida = MedeTexto(Texto, Componente->GetHintFont());
    THintDirection D = Componente->HintDirection;
    if (Componente->OnSelectHintDirection)
        Componente->OnSelectHintDirection(QApplication::widgetAt(Mouse), D);
    const TPosicaoBalao Lugar = PosicionaBalao(Mouse, Medida, Tela, D);
    // The direction may differ from the one asked for, and must be stored before the sizing and
    // the drawing, which both depend on it.
    FDirecao = Lugar.Direcao;
    setGeometry(QRect(Lugar.Posicao, TamanhoBalao(Medida, FDirecao)));
    // Reads the window's size, so it comes after setGeometry, and fills the image the mask is made
    // from.
    Desenha();
    // Where the platform cannot blend, only the painted pixels belong to the window.
    setMask(QBitmap::fromImage(Trabalho.createAlphaMask()));
    show();
    // Starting a running timer restarts it, so a new hint gets its full time whatever was left of
    // the last one.
    Oculta.start(TempoOculta);
    Ativando = false;
}

void TNewHint::Desenha() {
    const int W = width();
    const int H = height();
    const int R = Componente->HintRadius;
    const bool Abaixo = DirecaoAbaixo(FDirecao);
    Trabalho = QImage(W, H, QImage::Format_ARGB32_Premultiplied);
    Trabalho.fill(Qt::transparent);

    // Six pixels wider than the measured text, so the lines break where they did when measured.
    QRect Texto = rect().adjusted(8, 3 + (Abaixo ? 15 : 0), -8, 0);
    // P1 and P2 are the tail's base on the edge of the box, P3 its tip.
    QPoint P1, P2, P3;
    switch (FDirecao) {
    case hdUpRight:
        P1 = {10, H - 15}, P2 = {20, H - 15}, P3 = {0, H};
        break;
    case hdUpLeft:
        P1 = {W - 26, H - 15}, P2 = {W - 16, H - 15}, P3 = {W - 6, H};
        break;
    case hdDownRight:
        P1 = {10, 15}, P2 = {20, 15}, P3 = {0, 0};
        break;
    case hdDownLeft:
        P1 = {W - 26, 15}, P2 = {W - 16, 15}, P3 = {W - 6, 0};
        break;
    }

    // The shadow: every pixel of equal parities inside the rounded region, in the right and bottom strips.
    const QRgb Sombra = Componente->HintShadowColor.rgb() | 0xFF000000u;
    QPainterPath Regiao;
    const QRect Caixa =
        Abaixo ? QRect(QPoint(10, 23), QPoint(W, H - 2)) : QRect(QPoint(10, 8), QPoint(W, H - 8));
    // Starts 10 pixels right of and 8 below the box's corner, which makes the shadow look cast by
    // it.
    Regiao.addRoundedRect(Caixa, (R - 1) / 2.0, (R - 1) / 2.0);
    auto Pontilha = [&](const QPainterPath& Area, int X0, int X1, int Y0, int Y1) {
        // The limits are clamped to the image, as the calls below pass W and H, one past the last
        // pixel.
        for (int Y = std::max(Y0, 0); Y <= std::min(Y1, H - 1); ++Y)
            for (int X = std::max(X0, 0); X <= std::min(X1, W - 1); ++X)
                if ((X % 2) == (Y % 2) && Area.contains(QPointF(X + 0.5, Y + 0.5)))
                    Trabalho.setPixel(X, Y, Sombra);
    };
    // The strips reach under the box, which is painted over them afterwards; the shadow must
    // therefore come first.
    if (Abaixo) {
        Pontilha(Regiao, W - 14, W, 23, H - 8);
        Pontilha(Regiao, 10, W, H - 8, H - 2);
    } else {
        Pontilha(Regiao, W - 14, W, 8, H - 14);
        Pontilha(Regiao, 10, W, H - 14, H - 9);
        // An upward balloon's tail hangs below the box and casts a shadow of its own.
        QPainterPath Cauda;
        if (FDirecao == hdUpRight)
            Cauda.addPolygon(QPolygonF({QPointF(12, H - 15), QPointF(25, H - 15), QPointF(12, H)}));
        else
            Cauda.addPolygon(
                QPolygonF({QPointF(W - 33, H - 15), QPointF(W - 11, H - 15), QPointF(W - 6, H)}));
        Pontilha(Cauda, 0, W, H - 15, H);
    }

    QPainter P(&Trabalho);
    P.setPen(QPen(Qt::black, 1));
    P.setBrush(Componente->HintColor);
    const QRect Corpo =
        Abaixo ? QRect(QPoint(0, 15), QPoint(W - 7, H - 9)) : QRect(QPoint(0, 0), QPoint(W - 7, H - 15));
    P.drawRoundedRect(Corpo, R / 2.0, R / 2.0);
    // The tail: its joint opens the box's outline.
    P.setPen(Componente->HintColor);
    P.drawLine(P1, P2);
    P.setPen(Qt::NoPen);
    P.drawPolygon(QPolygon({P1, P2, P3}));
    // Only the two sides are outlined; the base stays open, so that box and tail read as one
    // shape.
    P.setPen(Qt::black);
    P.drawLine(P2, P3);
    P.drawLine(P3, P1);

    P.setFont(Componente->GetHintFont());
    P.drawText(Texto, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, windowTitle());
}

void TNewHint::paintEvent(QPaintEvent*) {
    QPainter P(this);
    // Replaces the window's pixels, transparency included, instead of blending the picture with
    // what was there.
    P.setCompositionMode(QPainter::CompositionMode_Source);
    P.drawImage(0, 0, Trabalho);
}

// ------------------------------------------------------------------------------------------ TVorHint

TVorHint::TVorHint(QObject* Parent) : QObject(Parent), FHintFont(QStringLiteral("Arial"), 8) {
    FHintFont.setItalic(true);
    Componentes().push_back(this);
    // The pause belongs to the whole application: the last component created or changed sets it,
    // even if another answers the events.
    SetHintPauseTime(FHintPauseTime);
    qApp->installEventFilter(this);
}

TVorHint::~TVorHint() {
    // Out of the list first, so that events arriving during the destruction go to the next
    // component.
    std::erase(Componentes(), this);
    // Let go first: the balloon's last events, sent after its own destructor, still pass the
    // application's filter and must find no balloon.
    TNewHint* Balao = FBalao;
    FBalao = nullptr;
    // The balloon has no parent widget, so nothing else deletes it.
    delete Balao;
}

void TVorHint::SetHintActive(bool Valor) {
    FHintActive = Valor;
    if (!Valor)
        OcultaDica();
}

void TVorHint::SetHintFont(const QFont& Fonte) {
    FHintFont = Fonte;
}

void TVorHint::SetHintPauseTime(int Valor) {
    FHintPauseTime = Valor;
    DefinePausaDicaAplicacao(Valor);
}

TVorHint* TVorHint::LocalizaComponente() {
    return Componentes().empty() ? nullptr : Componentes().front();
}

void TVorHint::AoMostrarDica(TInfoDica& Info) {
    // Set before the grid is asked, from the control's own text; it is not worked out again here
    // afterwards.
    Info.TempoOculta = TempoOcultaDica(Info.Texto);
    for (QWidget* W = Info.Controle; W; W = W->parentWidget()) {
        if (auto* Grid = qobject_cast<TVeltCustomGrid*>(W)) {
            Grid->PreparaDica(Info);
            break;
        }
        // Stops at the window, since a dialog's parent may be a widget of another window, whose
        // grid has no say in this hint.
        if (W->isWindow())
            break;
    }
}

void TVorHint::MostraDica(const TInfoDica& Info, const QRect& Tela) {
    // In screen coordinates; eventFilter compares the mouse with it to tell when the hint's area
    // has been left.
    AreaDica = Info.RetanguloCursor;
    if (!Info.PodeMostrar || Info.Texto.isEmpty()) {
        OcultaDica();
        return;
    }
    // An inactive component still shows hints, only as plain tooltips.
    if (!FHintActive) {
        // The plain tooltip goes away when the mouse leaves the area (a grid's cell).
        QRect Area;
        // QToolTip wants the area in the control's coordinates.
        if (Info.Controle && !Info.RetanguloCursor.isEmpty())
            Area = QRect(Info.Controle->mapFromGlobal(Info.RetanguloCursor.topLeft()),
                         Info.RetanguloCursor.size());
        QToolTip::showText(Info.PosicaoMouse, Info.Texto, Info.Controle, Area, Info.TempoOculta);
        return;
    }
    if (!FBalao)
        FBalao = new TNewHint(this);
    FBalao->Ativa(Info.Texto, Info.PosicaoMouse, Tela, Info.TempoOculta);
}

// Hides both kinds, as either may be showing.
void TVorHint::OcultaDica() {
    if (FBalao)
        FBalao->hide();
    QToolTip::hideText();
}

bool TVorHint::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (LocalizaComponente() != this)
        return false;
    switch (Evento->type()) {
    case QEvent::ToolTip: {
        auto* W = qobject_cast<QWidget*>(Objeto);
        if (!W)
            return false;
        auto* Ajuda = static_cast<QHelpEvent*>(Evento);
        TInfoDica Info;
        Info.Controle = W;
        Info.PosicaoMouse = Ajuda->globalPos();
        // A grid's viewport answers for the grid.
        QWidget* Dono = W;
        if (auto* Grid = qobject_cast<TVeltCustomGrid*>(W->parentWidget()); Grid && Grid->viewport() == W)
            Dono = Grid;
        Info.Texto = Dono->toolTip();
        // Called even for an empty text, since the grid may have a hint for the cell; MostraDica
        // deals with a text still empty.
        AoMostrarDica(Info);
        QScreen* Tela = W->screen();
        MostraDica(Info, Tela ? Tela->geometry() : QRect());
        // The event ends here even when nothing was shown, so the widget does not put up its own
        // tooltip as well.
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        OcultaDica();
        // The hint goes, but the click, key or wheel still reaches its widget.
        return false;
    case QEvent::MouseMove:
        // With an empty area the mouse may move freely: the balloon then waits for its timer, a
        // click, a key or the wheel.
        if (FBalao && FBalao->isVisible() && !AreaDica.isEmpty() &&
            !AreaDica.contains(static_cast<QMouseEvent*>(Evento)->globalPosition().toPoint()))
            OcultaDica();
        return false;
    default:
        return false;
    }
}
