#include "Assistente.h"

#include "Erros.h"
#include "Icones.h"
#include "UtilInterface.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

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
void ExecutaProtegido(const std::function<void()>& Trabalho) {
    try {
        Trabalho();
    } catch (const TErro& Erro) {
        Erro.Exibe();
    } catch (const std::exception& Erro) {
        TErro::ExibeMensagem(QString::fromUtf8(Erro.what()), mtError, mbOK, 0);
    }
}

} // namespace

TEstado::TEstado(TFormAssist* Assistente, int Pagina) : Assistente(Assistente), Pagina(Pagina) {}

TEstado::~TEstado() = default;

bool TEstado::SemFalha() const {
    return !Falha;
}

void TEstado::TrataFalha() {}

void TEstado::MostraPagina() {
    Assistente->ExibePagina(Pagina);
}

void TEstado::Entra() {}

int TEstado::GetAnterior() const {
    return Anterior;
}

void TEstado::SetAnterior(int Indice) {
    Anterior = Indice;
}

int TEstado::GetProximo() const {
    return Proximo;
}

void TEstado::Executa() {
    MostraPagina();
    // A state that failed shows its page again without redoing the work; its Processa chooses
    // where to go from there.
    if (SemFalha())
        Entra();
    else
        TrataFalha();
}

void TEstado::SetFalha(bool Valor) {
    Falha = Valor;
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
        EstadoAtual->Executa();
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

void TFormAssist::Avanca(int Acao) {
    if (Ocupado)
        return;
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
                Novo->SetAnterior(Origem);
            ExecutaEstadoAtual();
            // Once the result is known (a Cancel pressed during the work included), no further
            // page runs.
        } while (Continua && IndiceAtual > 0 && FResultadoModal == mrNone);
    }
    if (FResultadoModal != mrNone)
        Fecha();
}

void TFormAssist::BtnAvancarClick() {
    ExecutaProtegido([this] { Avanca(TEstado::AcaoAvancar); });
}

void TFormAssist::BtnOKClick() {
    ExecutaProtegido([this] { Avanca(TEstado::AcaoConcluir); });
}

void TFormAssist::BtnRetornarClick() {
    if (Ocupado)
        return;
    ExecutaProtegido([this] {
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
}

void TFormAssist::CancelBtnClick() {
    if (CancelandoOcupado)
        return;
    ExecutaProtegido([this] {
        TGuarda Guarda(CancelandoOcupado);
        MarcaCancelado();
        ExecutaEstadoAtual();
    });
}

void TFormAssist::reject() {
    if (CancelBtn->isEnabled())
        CancelBtnClick();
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
