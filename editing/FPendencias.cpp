#include "FPendencias.h"

#include "BloqueioEntrada.h"
#include "Erros.h"
#include "UtilInterface.h"
#include "Velt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

TFoPendencias* FoPendencias = nullptr;

TFoPendencias::TFoPendencias(QWidget* Dono) : QWidget(Dono, Qt::Tool) {
    setObjectName(QStringLiteral("FoPendencias"));
    setWindowTitle(QStringLiteral("Verificação de Pendências"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    Bloqueada = Dono;
    resize(LarguraAbertura, 222);
    FrVeltVerifica = new TFrVeltVerifica(this);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FrVeltVerifica);
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    Timer2 = new QTimer(this);
    Timer2->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TFoPendencias::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TFoPendencias::Timer2Timer);
    qApp->installEventFilter(this);
}

TFoPendencias::~TFoPendencias() {
    qApp->removeEventFilter(this);
    // Its owner may take it along.
    if (FoPendencias == this)
        FoPendencias = nullptr;
}

void TFoPendencias::showEvent(QShowEvent* Evento) {
    QWidget::showEvent(Evento);
    if (Dimensionada) {
        PosicionaNaTela(AreaDaTela());
        return;
    }
    Dimensionada = true;
    AjustaATela(AreaDaTela());
}

QRect TFoPendencias::AreaDaTela() const {
    // The screen of the window it belongs to, where it opens.
    const QScreen* Tela = Bloqueada ? Bloqueada->window()->screen() : screen();
    if (!Tela)
        Tela = QGuiApplication::primaryScreen();
    return Tela ? Tela->availableGeometry() : QRect();
}

int TFoPendencias::AlturaMoldura() const {
    return std::max(frameGeometry().height() - height(), style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

void TFoPendencias::AjustaATela(const QRect& Disponivel) {
    const int Largura =
        Disponivel.isEmpty() ? LarguraAbertura : std::min(LarguraAbertura, Disponivel.width());
    int Linhas = LinhasAbertura;
    if (!Disponivel.isEmpty()) {
        const int Livre = Disponivel.height() - AlturaMoldura();
        while (Linhas > 1 && FrVeltVerifica->AlturaParaLinhas(Linhas, Largura) > Livre)
            --Linhas;
    }
    resize(Largura, FrVeltVerifica->AlturaParaLinhas(Linhas, Largura));
    PosicionaNaTela(Disponivel);
}

void TFoPendencias::PosicionaNaTela(const QRect& Disponivel) {
    if (!Bloqueada)
        return;
    // Centred at the bottom of the window it belongs to, never past the screen's free area.
    const QRect Dono = Bloqueada->frameGeometry();
    const int M = 12 * logicalDpiY() / 96;
    const int Largura = frameGeometry().width();
    const int Altura = height() + AlturaMoldura();
    int X = Dono.left() + (Dono.width() - Largura) / 2;
    int Y = Dono.top() + Dono.height() - Altura - M;
    if (!Disponivel.isEmpty()) {
        X = std::max(Disponivel.left(), std::min(X, Disponivel.left() + Disponivel.width() - Largura));
        Y = std::max(Disponivel.top(), std::min(Y, Disponivel.top() + Disponivel.height() - Altura));
    }
    move(X, Y);
}

void TFoPendencias::Timer1Timer() {
    Timer1->stop();
    // Shown again while its run goes on: that run carries on alone.
    if (!Velt || !FrVeltVerifica->Concluida)
        return;
    FrVeltVerifica->Lista = {Velt->GetAnoRetencao() + Velt->GetDeclarante()->GetNiSemDV()};
    // The owner takes no input while the run goes on; this window stays usable.
    std::optional<TBloqueioEntrada> Bloqueio;
    if (Bloqueada)
        Bloqueio.emplace(Bloqueada);
    // Nothing raised here may cross the event loop; the failure of the window's own run must show
    // while the window is open.
    try {
        FrVeltVerifica->ExecutaVerificacao(Contador);
    } catch (const TErro& Erro) {
        ExibeMensagemSempre(Erro.ObtemTexto(), Erro.Gravidade, Erro.Botoes, Erro.ContextoAjuda);
    } catch (const std::exception& Erro) {
        ExibeMensagemSempre(QString::fromUtf8(Erro.what()), mtError, mbOK, 0);
    }
}

void TFoPendencias::Timer2Timer() {
    if (!FrVeltVerifica->Concluida)
        return;
    Timer2->stop();
    close();
}

void TFoPendencias::closeEvent(QCloseEvent* Evento) {
    FrVeltVerifica->SetaParada(true);
    if (FrVeltVerifica->Concluida) {
        // A run not yet started never starts: the declaration may be gone before the timer fires.
        Timer1->stop();
        FrVeltVerifica->Finaliza();
        Evento->accept();
        QWidget::closeEvent(Evento);
        // Released once the close has returned: never under a running handler.
        QTimer::singleShot(0, qApp, [] { LiberaPendencias(); });
        return;
    }
    Evento->ignore();
    Timer2->start();
}

bool TFoPendencias::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (!Objeto->isWidgetType())
        return false;
    QWidget* Janela = static_cast<QWidget*>(Objeto)->window();
    const QEvent::Type Tipo = Evento->type();
    if (Janela == this && (Tipo == QEvent::KeyPress || Tipo == QEvent::ShortcutOverride)) {
        const auto* Tecla = static_cast<QKeyEvent*>(Evento);
        if (Tecla->key() == Qt::Key_Alt || Tecla->key() == Qt::Key_D)
            return true;
        if ((Tecla->modifiers() & Qt::AltModifier) && Tecla->key() != Qt::Key_F4)
            return true;
        // Esc closes the tool window as its close box does (a run going on stops first); nothing
        // in it takes Esc for itself.
        if (Tipo == QEvent::KeyPress && Tecla->key() == Qt::Key_Escape &&
            (Tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            close();
            return true;
        }
    }
    return false;
}

void ExibePendencias(TVelt* Velt, TFrVeltVerifica::TAoLocalizar AoLocalizar, QWidget* Bloquear) {
    if (!FoPendencias) {
        FoPendencias = new TFoPendencias(Bloquear);
        FoPendencias->Velt = Velt;
        FoPendencias->FrVeltVerifica->AoLocalizar = std::move(AoLocalizar);
        InstalaGanchoPendencias();
    }
    // The user reads and moves in the list from the keyboard.
    MostraAtiva(*FoPendencias);
    FoPendencias->Timer1->start();
}

void InstalaGanchoPendencias() {
    // Hidden while the user fixes the field it pointed at, the window must let that field speak.
    DefineGanchoPendenciasAbertas([] { return FoPendencias != nullptr && FoPendencias->isVisible(); });
}

void LiberaPendencias() {
    if (!FoPendencias)
        return;
    TFoPendencias* Janela = FoPendencias;
    FoPendencias = nullptr;
    Janela->hide();
    Janela->deleteLater();
}
