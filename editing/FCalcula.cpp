/*
 * A calculator window whose keys, tape and display sit over one shared engine that holds the
 * numbers. Clicks, typed keys, pasted text and dropped values go to that engine, and AtualizaVisor
 * then copies its state back to the display. A value leaves as clipboard text or as a
 * TDragMonetario, carried by a mouse drag or by TTransporteCalculadora, which waits for the next
 * click through an application-wide event filter. Closing only schedules the deletion, so an old
 * window may still exist when a new one opens; FoCalcula and Aberta tell which one counts.
 */
#include "FCalcula.h"

#include "CLEDLbl.h"
#include "Erros.h"
#include "Monetario.h"
#include "MotorCalculadora.h"
#include "UtilInterface.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>

namespace {

QPointer<TFoCalcula> FoCalcula;
// Kept apart from FoCalcula because LiberaCalculadora drops the pointer without touching this
// flag; closeEvent and the destructor clear it.
bool Aberta = false;

// Sized in pixels, not points, so that the text keeps its proportion to the fixed pixel
// coordinates used for the controls.
QFont FonteDePixels(const QString& Familia, int Pixels, bool Negrito = false) {
    QFont Fonte(Familia);
    Fonte.setPixelSize(Pixels);
    Fonte.setBold(Negrito);
    return Fonte;
}

QFrame* PainelAfundado(QWidget* Dono, const char* Nome, const QRect& Area) {
    auto* p = new QFrame(Dono);
    p->setObjectName(QString::fromLatin1(Nome));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setGeometry(Area);
    return p;
}

// The amount a drop carries, in ten-thousandths; false when it carries none.
bool ValorArrastado(const QMimeData* Dados, qint64& Valor) {
    // A transport hands over the TDragMonetario object itself, so its value is read without going
    // through text. The cast gives null for null data, which then also fails the format test below
    // and ends in false.
    if (const auto* Drag = dynamic_cast<const TDragMonetario*>(Dados)) {
        Valor = Drag->GetValor()->GetValor();
        return true;
    }
    if (Dados && Dados->hasFormat(QString::fromLatin1(TDragMonetario::Formato)))
        return TMonetario::ConverteTexto(
                   QString::fromUtf8(Dados->data(QString::fromLatin1(TDragMonetario::Formato))), Valor) &&
               Valor >= 0;
    return false;
}

} // namespace

// "&Transportar": the value waits for the next click anywhere in the program. A click on a field
// that takes money drops it there; a click elsewhere or Esc gives up.
class TTransporteCalculadora : public QObject {
public:
    // The filter on qApp sees the events of the whole program before their targets do. It and the
    // override cursor are taken together and must be given back together, which is Termina's work.
    TTransporteCalculadora(TFoCalcula* Calculadora, std::unique_ptr<TDragMonetario> Dados)
        : QObject(Calculadora), FCalculadora(Calculadora), FDados(std::move(Dados)) {
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::DragCopyCursor);
    }
    // Covers deletion without a click or Esc, as CancelaTransporte does it: the filter and the
    // cursor still go back.
    ~TTransporteCalculadora() override { Termina(); }

    bool Ativo() const { return FAtivo; }
    // Stops waiting; the object goes once the event that ended it has been handled.
    void Termina() {
        // Override cursors form a stack. Termina runs once from eventFilter and again from the
        // destructor, and a second restore would take off a cursor that somebody else had set.
        if (!FAtivo)
            return;
        FAtivo = false;
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        // Esc is swallowed, so it neither clears anything in the calculator nor reaches a dialog
        // that would close on it. The object is released with deleteLater because its own
        // eventFilter is still running.
        if (Evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Escape) {
            Termina();
            deleteLater();
            return true;
        }
        // A mouse press reaches the native window object before the widget under the pointer.
        // Skipping objects that are not widgets keeps that first delivery from ending the wait too
        // early.
        if (Evento->type() != QEvent::MouseButtonPress || !Objeto->isWidgetType())
            return false;
        auto* Alvo = static_cast<QWidget*>(Objeto);
        const QPoint Global = static_cast<QMouseEvent*>(Evento)->globalPosition().toPoint();
        // A press inside the calculator itself gives up without trying a drop. The press is
        // swallowed only when a drop was made; otherwise the clicked control receives it as an
        // ordinary click.
        const bool Soltou = Alvo->window() != FCalculadora && Solta(Alvo, Global);
        Termina();
        deleteLater();
        return Soltou;
    }

private:
    // The widget, or its nearest parent, that takes drops: it is asked as a drag would ask it.
    bool Solta(QWidget* Alvo, const QPoint& Global) {
        // The climb stops at the window, so a click in a dialog can't drop the value on the window
        // behind it.
        while (Alvo && !Alvo->acceptDrops() && !Alvo->isWindow())
            Alvo = Alvo->parentWidget();
        if (!Alvo || !Alvo->acceptDrops() || !Alvo->isEnabled())
            return false;
        const QPoint Local = Alvo->mapFromGlobal(Global);
        // The target must accept this enter event before it is sent the drop, so a field that
        // refuses the format or the value is left unchanged. Both events only borrow the data;
        // FDados keeps owning it.
        QDragEnterEvent Entra(Local, Qt::CopyAction, FDados.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Alvo, &Entra);
        if (!Entra.isAccepted())
            return false;
        QDropEvent Solta(QPointF(Local), Qt::CopyAction, FDados.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Alvo, &Solta);
        return true;
    }
    TFoCalcula* FCalculadora;
    std::unique_ptr<TDragMonetario> FDados;
    // True from construction until Termina. The object outlives that moment by a turn of the event
    // loop, hence a flag besides the pointer to it.
    bool FAtivo = true;
};

TFoCalcula::TFoCalcula(QWidget* Principal)
    : QWidget(Principal, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FoCalcula"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setFixedSize(223, 320);
    setFont(FonteDePixels(font().family(), 13));
    DefineContextoAjuda(this, ContextoAjuda);

    PaFita = PainelAfundado(this, "PaFita", QRect(2, 5, 218, 81));
    MeFita = new QPlainTextEdit(PaFita);
    MeFita->setObjectName(QStringLiteral("MeFita"));
    MeFita->setGeometry(PaFita->contentsRect());
    MeFita->setReadOnly(true);
    MeFita->setFrameShape(QFrame::NoFrame);
    MeFita->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MeFita->setFont(FonteDePixels(QStringLiteral("Courier New"), 11));
    MeFita->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
    DefineContextoAjuda(MeFita, ContextoAjuda);

    PaDisplay = PainelAfundado(this, "PaDisplay", QRect(2, 90, 218, 51));
    PaDisplay->setAutoFillBackground(true);
    PaDisplay->setBackgroundRole(QPalette::Base);
    // The display is the resting place of the keyboard focus: the calculator keys refuse focus, so
    // clicking them leaves it here.
    PaDisplay->setFocusPolicy(Qt::StrongFocus);
    PaDisplay->setAcceptDrops(true);
    PaDisplay->setToolTip(QStringLiteral(
        "Clique e arraste com mouse o valor do visor para o campo onde se deseja transportar o valor."));
    LlDisplay = new TCLEDLabel(PaDisplay);
    LlDisplay->setObjectName(QStringLiteral("LlDisplay"));
    LlDisplay->setGeometry(3, 6, 209, 30);
    LlDisplay->SetBorderGap(1);
    LlDisplay->SetOnColor(palette().color(QPalette::WindowText));
    LlDisplay->SetBackGroundColor(palette().color(QPalette::Base));
    // Unlit parts take the background colour and so can't be seen.
    LlDisplay->SetOffColor(palette().color(QPalette::Base));
    LlDisplay->SetText(QStringLiteral("0"));

    // The marks are children of the display panel and start hidden; AtualizaVisor shows them
    // according to the engine's state.
    auto Marca = [this](const char* Nome, const char* Texto, int X, int Y) {
        auto* l = new QLabel(QString::fromLatin1(Texto), PaDisplay);
        l->setObjectName(QString::fromLatin1(Nome));
        l->setFont(FonteDePixels(font().family(), 10, true));
        l->move(X, Y - 2);
        l->adjustSize();
        l->hide();
        return l;
    };
    LbMemoria = Marca("LbMemoria", "M", 9, 35);
    LbSom = Marca("LbSom", "+", 27, 32);
    LbSub = Marca("LbSub", "--", 44, 32);
    LbMult = Marca("LbMult", "x", 62, 32);
    LbDiv = Marca("LbDiv", "/", 79, 34);

    BtTransportar = new QPushButton(QStringLiteral("&Transportar"), this);
    BtTransportar->setObjectName(QStringLiteral("BtTransportar"));
    BtTransportar->setGeometry(3, 145, 66, 31);
    BtTransportar->setFont(FonteDePixels(font().family(), 9));
    BtTransportar->setStyleSheet(QStringLiteral("color: red"));
    BtTransportar->setToolTip(QStringLiteral(
        "Após acionar este botão, clique no campo para onde o valor do visor deve ser transportado."));
    connect(BtTransportar, &QPushButton::clicked, this, [this] { BtTransportarClick(); });

    PaCasasDecimais = new QFrame(this);
    PaCasasDecimais->setObjectName(QStringLiteral("PaCasasDecimais"));
    PaCasasDecimais->setFrameShape(QFrame::Panel);
    PaCasasDecimais->setFrameShadow(QFrame::Raised);
    PaCasasDecimais->setGeometry(78, 145, 144, 31);
    DefineContextoAjuda(PaCasasDecimais, ContextoAjuda);
    auto Modo = [this](const char* Nome, const QString& Texto, int X, int Largura) {
        auto* r = new QRadioButton(Texto, PaCasasDecimais);
        r->setObjectName(QString::fromLatin1(Nome));
        r->setFont(FonteDePixels(font().family(), 9));
        r->setGeometry(X, 6, Largura, 19);
        DefineContextoAjuda(r, ContextoAjuda);
        // Changing the mode toggles two buttons, the one left and the one chosen. Only the chosen
        // one is acted on, so the engine gets the new mode once.
        connect(r, &QRadioButton::toggled, this, [this](bool Marcado) {
            if (Marcado)
                CasasDecimaisClick();
        });
        return r;
    };
    RbFixa2 = Modo("RbFixa2", QStringLiteral("0,00"), 3, 40);
    RbFixa4 = Modo("RbFixa4", QStringLiteral("0,0000"), 43, 52);
    RbLivre = Modo("RbLivre", QStringLiteral("&Livre"), 97, 45);
    {
        // With signals blocked, this initial mark doesn't call CasasDecimaisClick, which would
        // reach the engine before IniciaJanela has run.
        const QSignalBlocker Bloqueio(RbFixa2);
        RbFixa2->setChecked(true);
    }

    CriaTeclas();

    // The window sees every key first, and the display panel and its marks start drags.
    installEventFilter(this);
    // The search is recursive and takes in only the children that exist now. A control created
    // after this loop would get neither key handling nor drag handling, so CriaTeclas has to come
    // first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    TMotorCalculadora& Motor = ObtemMotorCalculadora();
    // The engine outlives this window and the callback holds a pointer to it, so the destructor
    // must take the callback away. It is set before IniciaJanela so that a line written from then
    // on finds the tape.
    Motor.AoEscreverFita = [this](const QString& Linha) { EscreveFita(Linha); };
    Motor.IniciaJanela();
    AtualizaVisor();

    if (Principal) {
        QRect Area = rect();
        // Both rectangles are in screen coordinates as long as Principal is itself a top-level
        // window.
        Area.moveCenter(Principal->geometry().center());
        setGeometry(Area);
    }
    PaDisplay->setFocus();
}

TFoCalcula::~TFoCalcula() {
    // Done first, while the window is still whole, instead of leaving the transport to be deleted
    // later with the other children.
    CancelaTransporte();
    // Also when the main window takes it along. Here, not on destroyed(), which comes once the
    // window is no calculator any more. A window released late must neither take the tape from the
    // one opened since nor close it.
    if (!FoCalcula || FoCalcula == this) {
        // FoCalcula is null here after LiberaCalculadora, and equals this window when its parent
        // deletes it directly. In both cases no newer window has set its own callback.
        ObtemMotorCalculadora().AoEscreverFita = nullptr;
        FoCalcula = nullptr;
        Aberta = false;
    }
}

// Builds the buttons from a table of legend, grid cell, colour and action. The lambdas capture
// nothing, so they convert to plain function pointers and the table can be static; the window is
// passed in at each click.
void TFoCalcula::CriaTeclas() {
    enum TCor { Normal, Vermelha, Azul };
    struct TDefinicao {
        const char* Legenda;
        int Coluna;
        int Linha;
        TCor Cor;
        void (*Acao)(TFoCalcula*);
    };
    // clang-format off
    static const TDefinicao Teclas[] = {
        {"7", 0, 0, Normal, [](TFoCalcula* f) { f->NumeroClick(7); }},
        {"8", 1, 0, Normal, [](TFoCalcula* f) { f->NumeroClick(8); }},
        {"9", 2, 0, Normal, [](TFoCalcula* f) { f->NumeroClick(9); }},
        {"/", 3, 0, Vermelha, [](TFoCalcula* f) { f->OperacaoClick(u'/'); }},
        {"MC", 4, 0, Azul, [](TFoCalcula* f) { f->LimpaMemoriaClick(); }},
        {"AC", 5, 0, Vermelha, [](TFoCalcula* f) { f->LimpaTudoClick(); }},
        {"4", 0, 1, Normal, [](TFoCalcula* f) { f->NumeroClick(4); }},
        {"5", 1, 1, Normal, [](TFoCalcula* f) { f->NumeroClick(5); }},
        {"6", 2, 1, Normal, [](TFoCalcula* f) { f->NumeroClick(6); }},
        {"x", 3, 1, Vermelha, [](TFoCalcula* f) { f->OperacaoClick(u'x'); }},
        {"MR", 4, 1, Azul, [](TFoCalcula* f) { f->RecuperaMemoriaClick(); }},
        {"CE", 5, 1, Normal, [](TFoCalcula* f) { f->LimpaClick(); }},
        {"1", 0, 2, Normal, [](TFoCalcula* f) { f->NumeroClick(1); }},
        {"2", 1, 2, Normal, [](TFoCalcula* f) { f->NumeroClick(2); }},
        {"3", 2, 2, Normal, [](TFoCalcula* f) { f->NumeroClick(3); }},
        {"--", 3, 2, Vermelha, [](TFoCalcula* f) { f->OperacaoClick(u'-'); }},
        {"M--", 4, 2, Azul, [](TFoCalcula* f) { f->OperacaoMemoriaClick(u'-'); }},
        {"+/--", 5, 2, Normal, [](TFoCalcula* f) { f->TrocaSinalClick(); }},
        {"0", 0, 3, Normal, [](TFoCalcula* f) { f->NumeroClick(0); }},
        {",", 2, 3, Normal, [](TFoCalcula* f) { f->VirgulaClick(); }},
        {"+", 3, 3, Vermelha, [](TFoCalcula* f) { f->OperacaoClick(u'+'); }},
        {"M+", 4, 3, Azul, [](TFoCalcula* f) { f->OperacaoMemoriaClick(u'+'); }},
        {"=", 5, 3, Vermelha, [](TFoCalcula* f) { f->ResultadoClick(); }},
    };
    // clang-format on
    static constexpr int Colunas[] = {3, 38, 73, 112, 151, 189};
    // Keys are 31 pixels square. The "=" key, column 5 and row 3, starts at (189, 285) and ends at
    // 220 by 316, inside the 223 by 320 window. The "0" key is 66 wide, two keys plus the gap of
    // 4, which is why row 3 has no entry for column 1.
    static constexpr int Linhas[] = {180, 215, 250, 285};
    for (const TDefinicao& d : Teclas) {
        auto* b = new QPushButton(QString::fromLatin1(d.Legenda), this);
        b->setObjectName(QStringLiteral("Tecla") + QString::fromLatin1(d.Legenda));
        // A click must not move the focus to the button, or a later space bar would press that
        // button again.
        b->setFocusPolicy(Qt::NoFocus);
        // "0" spans two columns.
        const int Largura = QLatin1StringView(d.Legenda) == QLatin1StringView("0") ? 66 : 31;
        b->setGeometry(Colunas[d.Coluna], Linhas[d.Linha], Largura, 31);
        if (d.Cor != Normal) {
            b->setFont(FonteDePixels(font().family(), 13, true));
            b->setStyleSheet(d.Cor == Vermelha ? QStringLiteral("color: red")
                                               : QStringLiteral("color: navy"));
        }
        // Only the digit keys have a legend that starts with a digit; "7" gets the number 7.
        if (QChar(QLatin1Char(d.Legenda[0])).isDigit())
            b->setProperty("Tag", d.Legenda[0] - '0');
        const auto Acao = d.Acao;
        connect(b, &QPushButton::clicked, this, [this, Acao] { Acao(this); });
        FTeclas.push_back(b);
    }
}

// Compares the whole legend as drawn, so the minus key is found as "--", not "-". Gives null when
// no key has that legend.
QPushButton* TFoCalcula::Tecla(const QString& Legenda) const {
    for (QPushButton* b : FTeclas)
        if (b->text() == Legenda)
            return b;
    return nullptr;
}

// Anything that changes the engine must call this afterwards, since the engine doesn't announce
// changes to the display. MarcaOperacao yields a single character, so at most one operation mark
// is lit, and none for any other character.
void TFoCalcula::AtualizaVisor() {
    const TMotorCalculadora& Motor = ObtemMotorCalculadora();
    LlDisplay->SetOnColor(Motor.Negativo() ? QColor(Qt::red) : QColor(Qt::black));
    LlDisplay->MostraErro(Motor.EmErro());
    LlDisplay->SetText(Motor.TextoVisor());
    LbMemoria->setVisible(Motor.MarcaMemoria());
    const QChar Operacao = Motor.MarcaOperacao();
    LbSom->setVisible(Operacao == u'+');
    LbSub->setVisible(Operacao == u'-');
    LbMult->setVisible(Operacao == u'x');
    LbDiv->setVisible(Operacao == u'/');
}

void TFoCalcula::EscreveFita(const QString& Linha) {
    MeFita->appendPlainText(Linha);
    // Appending follows the text only when the view is already at the bottom; this shows the new
    // line even after the user has scrolled up.
    MeFita->verticalScrollBar()->setValue(MeFita->verticalScrollBar()->maximum());
}

void TFoCalcula::MostraVisor(bool Digitando) {
    ObtemMotorCalculadora().MostraVisor(Digitando);
    AtualizaVisor();
}

// Each use defines one method that passes its argument to the engine and then redraws the display.
// Nome carries the parameter list, and Chamada must use the same parameter name.
#define VELT_TECLA(Nome, Chamada)                                                                            \
    void TFoCalcula::Nome {                                                                                  \
        ObtemMotorCalculadora().Chamada;                                                                     \
        AtualizaVisor();                                                                                     \
    }
VELT_TECLA(NumeroClick(int Digito), NumeroClick(Digito))
VELT_TECLA(VirgulaClick(), VirgulaClick())
VELT_TECLA(OperacaoClick(QChar Operador), OperacaoClick(Operador))
VELT_TECLA(ResultadoClick(), ResultadoClick())
VELT_TECLA(LimpaTudoClick(), LimpaTudoClick())
VELT_TECLA(LimpaClick(), LimpaClick())
VELT_TECLA(TrocaSinalClick(), TrocaSinalClick())
VELT_TECLA(LimpaMemoriaClick(), LimpaMemoriaClick())
VELT_TECLA(RecuperaMemoriaClick(), RecuperaMemoriaClick())
VELT_TECLA(OperacaoMemoriaClick(QChar Operador), OperacaoMemoriaClick(Operador))
VELT_TECLA(FormKeyPress(QChar Tecla), TeclaPressionada(Tecla))
#undef VELT_TECLA

void TFoCalcula::CasasDecimaisClick() {
    // Two decimals are the fallback when neither of the other two buttons is marked.
    TMotorCalculadora& Motor = ObtemMotorCalculadora();
    Motor.SetModo(RbLivre->isChecked()   ? TModoDecimais::Livre
                  : RbFixa4->isChecked() ? TModoDecimais::Fixa4
                                         : TModoDecimais::Fixa2);
    AtualizaVisor();
}

void TFoCalcula::CopiaEntrada() {
    // The same text that a drag or a transport starts from, not the one drawn on the display.
    QApplication::clipboard()->setText(ObtemMotorCalculadora().TextoSaida());
}

void TFoCalcula::ColaTexto() {
    ObtemMotorCalculadora().ColaTexto(QApplication::clipboard()->text());
    AtualizaVisor();
}

std::unique_ptr<TDragMonetario> TFoCalcula::LlDisplayStartDrag() {
    const QString Texto = ObtemMotorCalculadora().TextoSaida();
    // Negative values are not carried: "-12,50" gives null without a message, in line with
    // ValorArrastado, which refuses text below zero. A text that TDragMonetario rejects shows its
    // error and also gives null, so callers must test the result.
    if (Texto.startsWith(u'-'))
        return nullptr;
    try {
        return std::make_unique<TDragMonetario>(Texto);
    } catch (const TErro& Erro) {
        Erro.Exibe();
        return nullptr;
    }
}

bool TFoCalcula::LlDisplayDragOver(const QMimeData* Dados) const {
    qint64 Valor = 0;
    return ValorArrastado(Dados, Valor);
}

void TFoCalcula::LlDisplayDragDrop(const QMimeData* Dados) {
    qint64 Valor = 0;
    // The value is read afresh, since nothing is kept from the drag-over test; data without a
    // usable amount leaves the engine untouched.
    if (!ValorArrastado(Dados, Valor))
        return;
    ObtemMotorCalculadora().SoltaValor(Valor);
    AtualizaVisor();
}

void TFoCalcula::BtTransportarClick() {
    // The button's shortcut can arrive while a transport is still waiting, with no mouse press to
    // end it. Without this, two filters and two cursors would be active together.
    CancelaTransporte();
    if (auto Dados = LlDisplayStartDrag())
        FTransporte = new TTransporteCalculadora(this, std::move(Dados));
}

bool TFoCalcula::TransporteArmado() const {
    // A transport that has ended still exists until its deferred deletion, so the pointer alone
    // would report it as armed.
    return FTransporte && FTransporte->Ativo();
}

void TFoCalcula::CancelaTransporte() {
    // Deletes at once; the destructor gives back the filter and the cursor. Nothing happens when
    // there is no transport, and a deletion already scheduled is dropped by Qt.
    delete FTransporte.data();
}

void TFoCalcula::IniciaArraste() {
    // Cleared before the drag because the drag consumes the button release. If it stayed set, the
    // next mouse move over the display would start another drag.
    FBotaoPressionado = false;
    if (auto Dados = LlDisplayStartDrag())
        ExecutaArraste(std::move(Dados));
}

void TFoCalcula::ExecutaArraste(std::unique_ptr<TDragMonetario> Dados) {
    // LlDisplay becomes the drag's source, which eventFilter compares to refuse the calculator's
    // own value. The drag takes over the data, and Qt disposes of the drag object itself, so
    // neither is deleted here.
    auto* Arraste = new QDrag(LlDisplay);
    Arraste->setMimeData(Dados.release());
    Arraste->exec(Qt::CopyAction);
}

bool TFoCalcula::TrataTecla(QObject* Objeto, QKeyEvent* Evento) {
    // Each key once: where it arrives first, the focused widget, or this window without one.
    QWidget* Foco = QApplication::focusWidget();
    // A key that the focused widget ignores travels up through its parents, which carry this same
    // filter. With the focus on PaDisplay, a "7" could be seen there and again at the window; only
    // the first sight counts.
    const bool Primeiro = (Foco && Foco->window() == this) ? Objeto == Foco : Objeto == this;
    if (!Primeiro)
        return false;
    // Copy and paste come before the modifier test, which would let them through as Ctrl
    // combinations. Swallowing them also keeps a focused tape from copying its own selection
    // instead.
    if (Evento->matches(QKeySequence::Copy)) {
        CopiaEntrada();
        return true;
    }
    if (Evento->matches(QKeySequence::Paste)) {
        ColaTexto();
        return true;
    }
    if (Evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    QChar Tecla;
    switch (Evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Tecla = u'\r';
        break;
    case Qt::Key_Escape:
        Tecla = u'\x1b';
        break;
    case Qt::Key_Backspace:
        Tecla = u'\b';
        break;
    default:
        // Keys without text, such as the arrows or Shift, leave Tecla null and send nothing to the
        // engine.
        if (Evento->text().size() == 1)
            Tecla = Evento->text().front();
    }
    if (!Tecla.isNull())
        FormKeyPress(Tecla);
    // The key goes on to the focused control.
    return false;
}

bool TFoCalcula::eventFilter(QObject* Objeto, QEvent* Evento) {
    // The LED label and the marks cover parts of the panel and receive the mouse there first, so
    // they count as the display too.
    const bool NoVisor = Objeto == PaDisplay || Objeto == LlDisplay || Objeto == LbMemoria ||
                         Objeto == LbSom || Objeto == LbSub || Objeto == LbMult || Objeto == LbDiv;
    switch (Evento->type()) {
    case QEvent::KeyPress:
        return TrataTecla(Objeto, static_cast<QKeyEvent*>(Evento));
    case QEvent::MouseButtonPress:
        if (NoVisor) {
            FBotaoPressionado = true;
            FInicioArraste = static_cast<QMouseEvent*>(Evento)->globalPosition().toPoint();
        }
        break;
    case QEvent::MouseMove:
        // The distance is the sum of both axes: 3 pixels across and 2 down count as 5. Below the
        // limit the movement is still taken as part of a click.
        if (NoVisor && FBotaoPressionado &&
            (static_cast<QMouseEvent*>(Evento)->globalPosition().toPoint() - FInicioArraste)
                    .manhattanLength() >= DistanciaArraste) {
            IniciaArraste();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // Cleared for a release on any control of the window, not just on the display, so that no
        // press is left pending.
        FBotaoPressionado = false;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (Objeto == PaDisplay) {
            // An enter event is a kind of move event, so this cast serves both cases.
            auto* Arraste = static_cast<QDragMoveEvent*>(Evento);
            // Its own value dropped back would only lose decimals.
            if (Arraste->source() != LlDisplay && LlDisplayDragOver(Arraste->mimeData()))
                Arraste->acceptProposedAction();
            else
                Arraste->ignore();
            return true;
        }
        break;
    case QEvent::Drop:
        if (Objeto == PaDisplay) {
            auto* Solta = static_cast<QDropEvent*>(Evento);
            if (Solta->source() != LlDisplay) {
                LlDisplayDragDrop(Solta->mimeData());
                Solta->acceptProposedAction();
            }
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// Aberta is cleared at once because the window itself is deleted only later, and CalculadoraAberta
// must already answer false in between.
void TFoCalcula::closeEvent(QCloseEvent* Evento) {
    // Closing is always allowed: the values stay with the calculator of the run.
    Aberta = false;
    LiberaCalculadora();
    Evento->accept();
}

void MostraCalculadora(QWidget* Principal) {
    // Nothing is done while a window is open. After LiberaCalculadora the pointer is null, so a
    // new window is made even if the old one still awaits its deletion.
    if (Aberta && FoCalcula)
        return;
    FoCalcula = new TFoCalcula(Principal);
    Aberta = true;
    MostraAtiva(*FoCalcula);
    FoCalcula->PaDisplay->setFocus();
}

// The transport is cancelled right away; otherwise its cursor and filter would last until the
// deferred deletion. Deferring is needed because closeEvent calls this from inside the window.
// Aberta is left to closeEvent or the destructor.
void LiberaCalculadora() {
    if (FoCalcula) {
        FoCalcula->CancelaTransporte();
        FoCalcula->deleteLater();
    }
    FoCalcula = nullptr;
}

bool CalculadoraAberta() {
    return Aberta;
}

// Null before the first opening and from LiberaCalculadora on, even while the released window
// still exists.
TFoCalcula* ObtemFoCalcula() {
    return FoCalcula;
}
