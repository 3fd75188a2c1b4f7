/*
 * Shows a modal tips window whose topics light up under the pointer and open their text in a popup
 * when pressed. The child widgets report their mouse events to the window's event filter, which
 * turns the widget into a topic number and passes moves to Destaca and presses to Pressiona. The
 * two share TopicoAtual: Destaca sets it and Pressiona reads it to choose the text, so the
 * highlight has to be up to date before a press is handled. The popup is held by a guarded pointer
 * and dropped through LiberaPopup on a new press, a key, reactivation or destruction.
 */
#include "FNovidade.h"

#include "FormNov.h"
#include "Imagens.h"
#include "InstanciaUnica.h"
#include "PosicaoJanelas.h"
#include "UtilInterface.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

const QColor Azulado(0, 128, 128); // teal: not highlighted
const QColor Lima(0, 255, 0);

// Turns a topic number into its slot in the widget arrays. With no topic 4 the two differ: topic 5
// gives 3 and topic 7 gives 5. A number without a topic, such as 0 or 4, gives -1, which callers
// test before they index.
int IndiceDe(int Topico) {
    const auto& n = TFoNovidade::Numeros;
    const auto i = std::find(n.begin(), n.end(), Topico);
    return i == n.end() ? -1 : int(i - n.begin());
}

} // namespace

QString TFoNovidade::Titulo(int Topico) {
    switch (Topico) {
    case 1:
        return QStringLiteral("Declarações retificadoras e número do recibo");
    case 2:
        return QStringLiteral("Extrato do Processamento");
    case 3:
        return QStringLiteral("Empresas obrigadas a transmitirem a Velt com assinatura digital");
    case 5:
        return QStringLiteral("Impressão do Recibo");
    case 6:
        return QStringLiteral("Multa por Atraso na Entrega");
    case 7:
        return QStringLiteral("Anos-calendário entregues neste programa");
    default:
        return {};
    }
}

// The cases here and in Titulo must keep step with Numeros: a number added there without a case
// gets a blank label and a popup without text.
QStringList TFoNovidade::Texto(int Topico) {
    switch (Topico) {
    case 1:
        return {QStringLiteral(
                    "Para a gravação das declarações retificadoras, a partir do ano-calendário de 2002, "
                    "será necessária a informação do número do Recibo de Entrega da última declaração "
                    "entregue, desde que o declarante não possua assinatura digital."),
                QStringLiteral(
                    "A Velt retificadora deverá conter todos os códigos e beneficiários anteriormente "
                    "informados pelo declarante (com alterações ou não) e os códigos e  beneficiários a "
                    "serem adicionados.  Os códigos e beneficiários a serem excluídos não deverão ser "
                    "informados.")};
    case 2:
        return {QStringLiteral(
                    "O resultado do processamento da declaração poderá ser consultado na página da "
                    "Secretaria da Kovar do Brasil na Internet, sete dias após a entrega, informando o "
                    "CPF ou CNPJ do declarante e o número do recibo de entrega."),
                QString(),
                QStringLiteral(
                    "IMPORTANTE: a opção de consulta ao resultado do processamento, na página da "
                    "Secretaria da Kovar do Brasil, encontra-se disponível para os anos-calendário "
                    "1999 a 2006 e 2007( extinção, encerramento de espólio, saída definitiva do país).")};
    case 3:
        return {
            QStringLiteral("As pessoas jurídicas obrigadas à entrega da Declaração de Débitos e Créditos "
                           "Tributários Federais mensal deverão transmitir a Velt assinada com certificado "
                           "digital válido. Para os demais declarantes a assinatura digital da declaração é "
                           "opcional.")};
    case 5:
        return {QStringLiteral(
            "O recibo de entrega da declaração gravada em disco removível, unidade de rede ou no "
            "disco rígido, somente será impresso após a transmissão da declaração.")};
    case 6:
        return {QStringLiteral(
            "Atenção! No caso de entrega da Velt ano-calendário 2006 fora do prazo, será emitida  "
            "Notificação de multa por atraso correspondente, sendo esta  gravada juntamente com "
            "o recibo de entrega da declaração. Conforme alteração introduzida pela Lei nº "
            "11.196, de 25 de novembro de 2005, em seu artigo 113, considera-se o sujeito "
            "passivo intimado 15 dias após a transmissão  da declaração.")};
    case 7:
        return {
            QStringLiteral("Este programa servirá para gravar declarações dos anos-calendário 2001 a 2006. O "
                           "ano-calendário 2007 deve se referir a declarações de extinção/espólio/saída "
                           "definitiva.")};
    default:
        return {};
    }
}

TFoNovidade::TFoNovidade(QWidget* Dono) : QDialog(Dono) {
    setObjectName(QStringLiteral("FoNovidade"));
    setWindowTitle(QStringLiteral("Dicas"));
    // CustomizeWindowHint turns off the default title bar hints, so the title, the system menu and
    // the close button have to be asked for one by one.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    DefineContextoAjuda(this, ContextoAjuda);
    setFixedSize(621, 350);
    setAutoFillBackground(true);
    QPalette Cores = palette();
    Cores.setColor(QPalette::Window, Qt::white);
    setPalette(Cores);
    // Without tracking Qt reports moves only while a button is held down, and the highlight would
    // not follow the pointer.
    setMouseTracking(true);

    Imagem = new QLabel(this);
    Imagem->setObjectName(QStringLiteral("Image1"));
    Imagem->setPixmap(ImagemDicas());
    Imagem->setGeometry(250, 100, 120, 150);
    Imagem->setMouseTracking(true);
    // The picture is in none of the topic arrays, so TopicoDe gives 0 for it: moving onto it
    // clears the highlight.
    Imagem->installEventFilter(this);

    // Three topics down each side of the picture.
    for (int i = 0; i < QtdeTopicos; ++i) {
        // Slots 0 to 2 go down the left side and 3 to 5 down the right. Slot 4, topic 6, gets x =
        // 393 and y = 40 + 1 * 100 = 140, so its bar starts at 411, 140 and its square at 393,
        // 165.
        const int x = i < 3 ? 16 : 393;
        const int y = 40 + (i % 3) * 100;
        const QString n = QString::number(Numeros[std::size_t(i)]);
        // A reference to the array slot, so the assignment below also stores the widget where
        // PintaTopico and TopicoDe look for it. The window owns the widget as its Qt parent.
        QFrame*& Barra = Barras[std::size_t(i)];
        Barra = new QFrame(this);
        Barra->setObjectName(QStringLiteral("Shape") + n);
        Barra->setGeometry(x + 18, y, 194, 62);
        Barra->setFrameShape(QFrame::Box);
        Barra->setStyleSheet(QStringLiteral("QFrame { background: rgb(240, 248, 255); border: 1px solid "
                                            "rgb(160, 190, 220); }"));
        Barra->setCursor(Qt::PointingHandCursor);
        QFrame*& Quadrado = Quadrados[std::size_t(i)];
        Quadrado = new QFrame(this);
        Quadrado->setObjectName(QStringLiteral("Quadrado") + n);
        Quadrado->setGeometry(x, y + 25, 12, 12);
        Quadrado->setAutoFillBackground(true);
        Quadrado->setCursor(Qt::PointingHandCursor);
        // Created after the bar, the label lies above it and gets the mouse over the text; the bar
        // gets it around the edge. That is why both carry the filter and the cursor.
        QLabel*& Rotulo = Rotulos[std::size_t(i)];
        Rotulo = new QLabel(Titulo(Numeros[std::size_t(i)]), this);
        Rotulo->setObjectName(QStringLiteral("Label") + n);
        Rotulo->setGeometry(x + 24, y + 4, 182, 54);
        Rotulo->setAlignment(Qt::AlignCenter);
        Rotulo->setWordWrap(true);
        Rotulo->setCursor(Qt::PointingHandCursor);
        for (QWidget* w :
             {static_cast<QWidget*>(Barra), static_cast<QWidget*>(Quadrado), static_cast<QWidget*>(Rotulo)}) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
        // Needs the square and the label of this slot to be stored already.
        PintaTopico(i, false);
    }
}

TFoNovidade::~TFoNovidade() {
    LiberaPopup();
}

// A positive test value wins; then comes the window's own screen, then the primary one, and 1024
// when there is no screen at all.
int TFoNovidade::LarguraTela() const {
    if (LarguraTelaTeste > 0)
        return LarguraTelaTeste;
    const QScreen* Tela = screen() ? screen() : QGuiApplication::primaryScreen();
    return Tela ? Tela->geometry().width() : 1024;
}

double TFoNovidade::PontosPorPolegada() const {
    return PontosPorPolegadaTeste > 0 ? PontosPorPolegadaTeste : PontosPorPolegadaTela(this);
}

// Adds 1.27 font heights per line and two thirds of one as margin, then scales from 96 pixels per
// inch. With a font height of 12, three lines give 45.72 + 8 = 53.72, rounded to 54 at 96 and to
// 67 at 120.
int TFoNovidade::CalculaAltura(int Linhas) const {
    const double Fonte = TFormN::AlturaFonte;
    return int(std::lround((Fonte * 1.27 * Linhas + Fonte / 1.5) * PontosPorPolegada() / 96.0));
}

// Puts the popup above Y when it fits there with 5 pixels to spare, otherwise below. For a height
// of 100, Y = 300 gives 200 while Y = 90 stays 90.
int TFoNovidade::CalculaTopo(int Y) const {
    const int Altura = Popup ? Popup->height() : 0;
    return std::max(0, Y >= Altura + 5 ? Y - Altura : Y);
}

// Flips the popup to the left of X when the space to the right is short. On a screen 1024 wide
// with a popup of 300, X = 800 leaves 224, less than 305, and gives 500; X = 700 leaves 324 and
// stays.
int TFoNovidade::CalculaEsquerda(int X) const {
    const int Largura = Popup ? Popup->width() : TFormN::LarguraCliente;
    return std::max(0, LarguraTela() - X < Largura + 5 ? X - Largura : X);
}

// Takes the slot, not the topic number. Palette and font are changed on copies, so each has to be
// set back on its widget.
void TFoNovidade::PintaTopico(int Indice, bool Destacado) {
    QPalette Cores = Quadrados[std::size_t(Indice)]->palette();
    Cores.setColor(QPalette::Window, Destacado ? Lima : Azulado);
    Quadrados[std::size_t(Indice)]->setPalette(Cores);
    QLabel* Rotulo = Rotulos[std::size_t(Indice)];
    QFont Fonte = Rotulo->font();
    Fonte.setUnderline(Destacado);
    Rotulo->setFont(Fonte);
    Rotulo->setStyleSheet(Destacado ? QStringLiteral("color: navy; background: transparent")
                                    : QStringLiteral("color: black; background: transparent"));
}

// The early return spares a repaint on each mouse move within one topic. A number without a topic
// is stored as 0, so it clears the highlight and leaves Pressiona nothing to open.
void TFoNovidade::Destaca(int Topico) {
    if (Topico == TopicoAtual)
        return;
    if (const int Anterior = IndiceDe(TopicoAtual); Anterior >= 0)
        PintaTopico(Anterior, false);
    if (const int Atual = IndiceDe(Topico); Atual >= 0)
        PintaTopico(Atual, true);
    TopicoAtual = IndiceDe(Topico) >= 0 ? Topico : 0;
}

// Deleting the popup also clears the guarded pointer, so a second call finds null and does
// nothing.
void TFoNovidade::LiberaPopup() {
    if (Popup)
        delete Popup.data();
}

// The old popup goes first, so a press with no topic highlighted just dismisses it. The lines are
// set before the resize, which counts them, and Popup is assigned before the position is worked
// out, because CalculaEsquerda and CalculaTopo read its size.
void TFoNovidade::Pressiona(const QPoint& PosicaoTela, bool SobreTopico) {
    LiberaPopup();
    if (TopicoAtual == 0)
        return;
    auto* Novo = new TFormN(this);
    Popup = Novo;
    Novo->DefineLinhas(Texto(TopicoAtual));
    Novo->resize(TFormN::LarguraCliente, CalculaAltura(Novo->QtdeLinhas()));
    if (!SobreTopico)
        return;
    // With a popup of 300 by 100 on a screen 1280 wide, a press at 500, 300 is taken as 503, 322
    // and puts the popup at 503, 222.
    Novo->move(CalculaEsquerda(PosicaoTela.x() + 3), CalculaTopo(PosicaoTela.y() + 22));
    Novo->show();
}

// Numeros holds no 0, so 0 can stand for a widget that belongs to no topic.
int TFoNovidade::TopicoDe(const QObject* Objeto) const {
    for (int i = 0; i < QtdeTopicos; ++i)
        if (Objeto == Barras[std::size_t(i)] || Objeto == Quadrados[std::size_t(i)] ||
            Objeto == Rotulos[std::size_t(i)])
            return Numeros[std::size_t(i)];
    return 0;
}

// A spontaneous show comes from the window system, as when a minimized window is restored;
// positioning again then would undo a move by the user.
void TFoNovidade::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    if (!Evento->spontaneous())
        PosicionaDialogo(*this, TPosicaoDialogo::Dicas);
}

void TFoNovidade::mouseMoveEvent(QMouseEvent* Evento) {
    Destaca(0);
    QDialog::mouseMoveEvent(Evento);
}

void TFoNovidade::mousePressEvent(QMouseEvent* Evento) {
    Pressiona(Evento->globalPosition().toPoint(), false);
}

// The base class is not called, so Escape and Enter get no treatment of their own: each key press
// that arrives here closes the window.
void TFoNovidade::keyPressEvent(QKeyEvent*) {
    LiberaPopup();
    close();
}

void TFoNovidade::changeEvent(QEvent* Evento) {
    if (Evento->type() == QEvent::ActivationChange && isActiveWindow())
        LiberaPopup();
    QDialog::changeEvent(Evento);
}

// Enter highlights too but is passed on. A press is consumed: otherwise it would go on to
// mousePressEvent, whose Pressiona call would delete the popup just shown and leave the new one
// hidden.
bool TFoNovidade::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Evento->type() == QEvent::MouseMove || Evento->type() == QEvent::Enter) {
        Destaca(TopicoDe(Objeto));
        // Taken here: passed on, the window's background would take the highlight away again.
        return Evento->type() == QEvent::MouseMove;
    } else if (Evento->type() == QEvent::MouseButtonPress) {
        const int Topico = TopicoDe(Objeto);
        Pressiona(static_cast<QMouseEvent*>(Evento)->globalPosition().toPoint(), Topico != 0);
        return true;
    }
    return QDialog::eventFilter(Objeto, Evento);
}

// exec runs an event loop of its own, so a second request can arrive before it returns; the static
// pointer is what turns it away. Instancia is declared after Dicas and so ends before the window
// does.
void ExibeNovidade() {
    static TFoNovidade* Aberta = nullptr;
    if (Aberta)
        return;
    TFoNovidade Dicas(ObtemJanelaPrincipal());
    const TInstanciaUnica<TFoNovidade> Instancia(Aberta, &Dicas);
    Dicas.exec();
}
