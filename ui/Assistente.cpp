#include "Assistente.h"

#include "Erros.h"
#include "Icones.h"
#include "UtilInterface.h"
#include "VeltCustomEdit.h"
#include "VeltCustomGrid.h"
#include "VeltLookupCombo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTextEdit>

#include <exception>
#include <functional>

namespace {

// Sets a re-entry guard for one handler and clears it however the handler ends.
class TGuarda {
public:
    explicit TGuarda(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TGuarda() { FFlag = false; }
    TGuarda(const TGuarda&) = delete;
    TGuarda& operator=(const TGuarda&) = delete;

private:
    bool& FFlag;
};

// A button's work must not throw into the event loop: its error is shown where it happened.
void TrabalhoProtegido(const std::function<void()>& Trabalho) {
    try {
        Trabalho();
    } catch (const TErro& Erro) {
        Erro.Exibe();
    } catch (const std::exception& Erro) {
        TErro::ExibeMensagem(QString::fromUtf8(Erro.what()), mtError, mbOK, 0);
    }
}

bool EhEnter(const QKeyEvent& Tecla) {
    const bool Enter = Tecla.key() == Qt::Key_Return || Tecla.key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers Modificadores = Tecla.modifiers() & ~Qt::KeypadModifier;
    return Enter && Modificadores == Qt::NoModifier;
}

// The program's own one-line fields and read-only grids take Enter even where they do nothing with
// it but move the focus or the cursor: an edit or a lookup without a handler, a grid that cannot be
// edited. In a wizard that Enter is the wizard's.
bool EnterDoAssistente(const QWidget* Controle) {
    if (const auto* e = dynamic_cast<const TVeltCustomEdit*>(Controle))
        return !e->OnPressEnter && !e->AutoAvanco;
    if (const auto* c = dynamic_cast<const TVeltLookupCombo*>(Controle))
        return !c->OnPressEnter;
    if (const auto* g = dynamic_cast<const TVeltCustomGrid*>(Controle))
        return g->ReadOnly && !g->OnPressEnter;
    return false;
}

// Sees Enter before the control of the wizard that has the focus, for the controls above.
class TFiltroEnter : public QObject {
public:
    explicit TFiltroEnter(TFormAssist* Assistente) : QObject(Assistente), FAssistente(Assistente) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() != QEvent::KeyPress || !Objeto->isWidgetType())
            return false;
        const auto* Controle = static_cast<QWidget*>(Objeto);
        const auto* Tecla = static_cast<QKeyEvent*>(Evento);
        if (Controle->window() != FAssistente || !EhEnter(*Tecla) || !EnterDoAssistente(Controle))
            return false;
        if (!Tecla->isAutoRepeat())
            FAssistente->TeclaEnter();
        return true;
    }

private:
    TFormAssist* FAssistente;
};

bool Usavel(const QWidget* Controle, const QWidget* Janela) {
    return Controle->isVisibleTo(Janela) && Controle->isEnabled() && (Controle->focusPolicy() & Qt::TabFocus);
}

// A control the user fills or chooses in: not a label or link, not a button of a command, not a
// text that is only shown.
bool EhCampo(const QWidget* Controle) {
    if (qobject_cast<const QLabel*>(Controle) || qobject_cast<const QTabBar*>(Controle))
        return false;
    if (qobject_cast<const QAbstractButton*>(Controle))
        return qobject_cast<const QCheckBox*>(Controle) || qobject_cast<const QRadioButton*>(Controle);
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(Controle))
        return !t->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(Controle))
        return !t->isReadOnly();
    if (const auto* e = qobject_cast<const QLineEdit*>(Controle))
        return !e->isReadOnly() || dynamic_cast<const TVeltLookupCombo*>(Controle);
    return true;
}

} // namespace

TEstado::TEstado(TFormAssist* Assistente, int Pagina) : Assistente(Assistente), Pagina(Pagina) {}

TEstado::~TEstado() = default;

void TEstado::MostraPagina() {
    Assistente->ExibePagina(Pagina);
}

void TEstado::Executa() {
    MostraPagina();
    // A state that failed shows its page again without redoing the work; its Processa chooses
    // where to go from there.
    if (SemFalha())
        Entra();
}

TFormAssist::TFormAssist(QWidget* Dono) : QDialog(Dono) {
    setObjectName(QStringLiteral("FormAssist"));
    setFixedSize(Largura, Altura);
    setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint) & ~Qt::WindowContextHelpButtonHint);

    AreaPaginas = new QWidget(this);
    AreaPaginas->setGeometry(0, 0, Largura, Altura - AlturaBotoes);

    PnBotoes = new QFrame(this);
    PnBotoes->setObjectName(QStringLiteral("PnBotoes"));
    PnBotoes->setGeometry(0, Altura - AlturaBotoes, Largura, AlturaBotoes);
    Bevel = new QFrame(PnBotoes);
    Bevel->setFrameShape(QFrame::HLine);
    Bevel->setFrameShadow(QFrame::Sunken);
    Bevel->setGeometry(0, 0, Largura, 2);

    // As wide as the style wants a button with a text, so that none is squeezed.
    constexpr int LarguraBotao = 80;
    auto Botao = [this](const char* Nome, const QString& Texto, int X) {
        auto* b = new QPushButton(Texto, PnBotoes);
        b->setObjectName(QString::fromLatin1(Nome));
        b->setGeometry(X, 9, LarguraBotao, 25);
        return b;
    };
    // Created in tab order: Avançar, Concluir, Voltar, then Cancelar on the left.
    const int XConcluir = Largura - 8 - LarguraBotao;
    BtnAvancar = Botao("BtnAvancar", QStringLiteral("&Avançar"), XConcluir - LarguraBotao - 5);
    BtnOK = Botao("BtnOK", QStringLiteral("C&oncluir"), XConcluir);
    BtnRetornar = Botao("BtnRetornar", QStringLiteral("&Voltar"), XConcluir - 2 * (LarguraBotao + 5));
    CancelBtn = Botao("CancelBtn", QStringLiteral("&Cancelar"), 8);
    BtnAvancar->setDefault(true);
    BtnRetornar->setEnabled(false);
    CancelBtn->setProperty("ResultadoModal", int(mrCancel));
    setTabOrder(BtnAvancar, BtnOK);
    setTabOrder(BtnOK, BtnRetornar);
    setTabOrder(BtnRetornar, CancelBtn);

    ImgFechar = new QLabel(PnBotoes);
    ImgFechar->setObjectName(QStringLiteral("ImgFechar"));
    ImgFechar->setGeometry(100, 12, 44, 18);
    ImgFechar->hide();

    // Enter on a button that holds the focus is the wizard's Enter too: only Avançar presses itself.
    for (QPushButton* b : {BtnOK, BtnRetornar, CancelBtn})
        b->setAutoDefault(false);
    new TFiltroEnter(this);

    connect(BtnAvancar, &QPushButton::clicked, this, [this] { BtnAvancarClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnRetornar, &QPushButton::clicked, this, [this] { BtnRetornarClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

TFormAssist::~TFormAssist() = default;

TEstado* TFormAssist::Estado(int Indice) const {
    if (Indice < 1 || Indice > QtdeEstados)
        return nullptr;
    return FEstados[std::size_t(Indice)].get();
}

void TFormAssist::ExecutaEstadoAtual() {
    if (Cancelado || IndiceAtual == TEstado::Cancelar) {
        DefineResultado(mrCancel);
    } else if (IndiceAtual == TEstado::Finalizado) {
        DefineResultado(mrOk);
    } else if (TEstado* Atual = Estado(IndiceAtual)) {
        EstadoAtual = Atual;
        ++FEstadosExecutados;
        EstadoAtual->Executa();
        // Inside a button's work the focus is set once the work is done.
        if (!Ocupado && FResultadoModal == mrNone)
            FocaPagina();
    }
}

bool TFormAssist::PodeAvancar(int) {
    return true;
}

bool TFormAssist::AdicionaEstado(std::unique_ptr<TEstado> Estado) {
    if (!Estado || QtdeEstados >= MaximoEstados)
        return false;
    ++QtdeEstados;
    FEstados[std::size_t(QtdeEstados)] = std::move(Estado);
    return true;
}

void TFormAssist::MarcaCancelado() {
    Cancelado = true;
}

void TFormAssist::SetFalhaEstadoAtual(bool Valor) {
    if (EstadoAtual)
        EstadoAtual->SetFalha(Valor);
}

void TFormAssist::TrocaPainel(int Pagina) {
    if (PaginaAtual >= 1 && PaginaAtual <= MaximoEstados && Paineis[std::size_t(PaginaAtual)])
        Paineis[std::size_t(PaginaAtual)]->hide();
    if (Pagina >= 1 && Pagina <= MaximoEstados && Paineis[std::size_t(Pagina)])
        Paineis[std::size_t(Pagina)]->show();
    PaginaAtual = Pagina;
}

void TFormAssist::DefineContextoBotoes(qint32 Contexto) {
    DefineContextoAjuda(this, Contexto);
    for (QWidget* b : {static_cast<QWidget*>(BtnAvancar), static_cast<QWidget*>(BtnOK),
                       static_cast<QWidget*>(BtnRetornar), static_cast<QWidget*>(CancelBtn)})
        DefineContextoAjuda(b, Contexto);
}

void TFormAssist::DefineTamanho(int NovaLargura, int NovaAltura) {
    const int Deslocamento = NovaLargura - width();
    setFixedSize(NovaLargura, NovaAltura);
    AreaPaginas->setGeometry(0, 0, NovaLargura, NovaAltura - AlturaBotoes);
    PnBotoes->setGeometry(0, NovaAltura - AlturaBotoes, NovaLargura, AlturaBotoes);
    Bevel->setGeometry(0, 0, NovaLargura, 2);
    for (QPushButton* b : {BtnAvancar, BtnOK, BtnRetornar})
        b->move(b->x() + Deslocamento, b->y());
}

void TFormAssist::HabilitaBotoes(bool Voltar, bool Avancar, bool Concluir, bool Cancelar) {
    BtnRetornar->setEnabled(Voltar);
    BtnAvancar->setEnabled(Avancar);
    BtnOK->setEnabled(Concluir);
    CancelBtn->setEnabled(Cancelar);
}

void TFormAssist::DefineBotaoFechar(bool Fechar) {
    BtnOK->setText(Fechar ? QStringLiteral("&Fechar") : QStringLiteral("C&oncluir"));
    BtnOK->setIcon(Fechar ? Icone(TIcone::Fechar) : QIcon());
    BtnOK->setIconSize(QSize(16, 16));
}

void TFormAssist::Avanca(TAcao Acao) {
    if (Ocupado)
        return;
    const int Executados = FEstadosExecutados;
    {
        TGuarda Guarda(Ocupado);
        do {
            TEstado* Atual = Estado(IndiceAtual);
            if (!Atual || !PodeAvancar(IndiceAtual))
                break;
            const int Origem = IndiceAtual;
            Continua = Atual->Processa(Acao);
            const int Proximo = Atual->GetProximo();
            // A state that names no state of this wizard keeps its page.
            if (Proximo < TEstado::Cancelar || Proximo > QtdeEstados)
                break;
            IndiceAtual = Proximo;
            if (TEstado* Novo = Estado(IndiceAtual))
                Novo->Anterior = Origem;
            ExecutaEstadoAtual();
            // Once the result is known (a Cancel pressed during the work included), no further
            // page runs.
        } while (Continua && IndiceAtual > 0 && FResultadoModal == mrNone);
    }
    if (FResultadoModal != mrNone) {
        Fecha();
        return;
    }
    if (FEstadosExecutados != Executados)
        FocaPagina();
    else
        FocaPaginaSePerdido();
}

void TFormAssist::BtnAvancarClick() {
    TrabalhoProtegido([this] { Avanca(TAcao::Avancar); });
}

void TFormAssist::BtnOKClick() {
    TrabalhoProtegido([this] { Avanca(TAcao::Concluir); });
}

void TFormAssist::BtnRetornarClick() {
    if (Ocupado)
        return;
    TrabalhoProtegido([this] {
        TGuarda Guarda(Ocupado);
        const TEstado* Atual = Estado(IndiceAtual);
        if (!Atual)
            return;
        // Never before the first state: its Anterior is 0.
        TEstado* Anterior = Estado(Atual->GetAnterior());
        if (!Anterior)
            return;
        IndiceAtual = Atual->GetAnterior();
        EstadoAtual = Anterior;
        EstadoAtual->MostraPagina();
    });
    if (FResultadoModal == mrNone)
        FocaPagina();
}

void TFormAssist::CancelBtnClick() {
    if (CancelandoOcupado)
        return;
    TrabalhoProtegido([this] {
        TGuarda Guarda(CancelandoOcupado);
        MarcaCancelado();
        ExecutaEstadoAtual();
    });
}

void TFormAssist::reject() {
    if (CancelBtn->isEnabled())
        CancelBtnClick();
}

void TFormAssist::keyPressEvent(QKeyEvent* Evento) {
    if (!EhEnter(*Evento)) {
        QDialog::keyPressEvent(Evento);
        return;
    }
    Evento->accept();
    // A key held down must not run through the pages.
    if (!Evento->isAutoRepeat())
        TeclaEnter();
}

void TFormAssist::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    if (!Evento->spontaneous())
        FocaPaginaSePerdido();
}

void TFormAssist::TeclaEnter() {
    QPushButton* Botao = nullptr;
    for (QPushButton* b : {BtnAvancar, BtnOK})
        if (b->isEnabled() && b->isVisibleTo(this)) {
            Botao = b;
            break;
        }
    if (!Botao)
        return;
    // As a click would: the field left first runs its exit, whose check may turn the button off.
    if (!Ocupado)
        Botao->setFocus(Qt::OtherFocusReason);
    if (Botao->isEnabled())
        Botao->click();
    FocaPaginaSePerdido();
}

QWidget* TFormAssist::PrimeiroCampo() const {
    if (PaginaAtual < 1 || PaginaAtual > MaximoEstados)
        return nullptr;
    QWidget* Pagina = Paineis[std::size_t(PaginaAtual)];
    if (!Pagina || !Pagina->isVisibleTo(this))
        return nullptr;
    for (QWidget* w = Pagina->nextInFocusChain(); w && w != Pagina; w = w->nextInFocusChain()) {
        if (!Pagina->isAncestorOf(w) || !Usavel(w, this) || !EhCampo(w))
            continue;
        // Tab enters a group of choices on the one ticked.
        if (const auto* r = qobject_cast<QRadioButton*>(w); r && r->group() && r->group()->exclusive())
            if (QAbstractButton* Marcado = r->group()->checkedButton();
                Marcado && Pagina->isAncestorOf(Marcado) && Usavel(Marcado, this))
                return Marcado;
        return w;
    }
    return nullptr;
}

void TFormAssist::FocaPagina() {
    if (QWidget* Campo = PrimeiroCampo())
        Campo->setFocus(Qt::OtherFocusReason);
    else
        SetaFocoPrimeiroBotao(BtnAvancar, BtnOK, nullptr, nullptr);
}

void TFormAssist::FocaPaginaSePerdido() {
    if (Ocupado || FResultadoModal != mrNone)
        return;
    const QWidget* Foco = focusWidget();
    const QWidget* Pagina =
        PaginaAtual >= 1 && PaginaAtual <= MaximoEstados ? Paineis[std::size_t(PaginaAtual)] : nullptr;
    const bool Presente = Foco && Foco->isVisibleTo(this) && Foco->isEnabled();
    const bool NaPagina = Presente && Pagina && Pagina->isAncestorOf(Foco);
    const bool NoBotao = Presente && (Foco == BtnAvancar || Foco == BtnOK);
    if (!NaPagina && !NoBotao)
        FocaPagina();
}

void TFormAssist::DefineResultado(int Resultado) {
    FResultadoModal = Resultado;
    // Inside a button's work the window waits for that work to return.
    if (!Ocupado)
        Fecha();
}

void TFormAssist::Fecha() {
    QDialog::done(FResultadoModal == mrOk ? QDialog::Accepted : QDialog::Rejected);
}

int TFormAssist::ExecutaModal() {
    if (FResultadoModal == mrNone) {
        exec();
        if (FResultadoModal == mrNone)
            FResultadoModal = mrCancel;
    }
    return FResultadoModal;
}
