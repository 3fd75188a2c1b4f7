#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <type_traits>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class TFormAssist;

// A wizard names its pages by an enum class whose values are their numbers; state n shows page n,
// so that the same name also stands for the state that shows it.
template <class TPagina>
requires std::is_enum_v<TPagina>
constexpr int NumeroPagina(TPagina Pagina) {
    return static_cast<int>(Pagina);
}

// What a button asks of the state of the page shown.
enum class TAcao { Avancar = 3, Concluir = 4 };

// One page of a wizard: shows its panel, does the page's work when it is entered, and chooses the
// next state when a button is pressed. Every state is a TEstadoPagina: the route and the failure
// of the page's work are set only through it and the framework.
class TEstado {
public:
    virtual ~TEstado();
    TEstado(const TEstado&) = delete;
    TEstado& operator=(const TEstado&) = delete;

    bool SemFalha() const { return !Falha; }
    bool GetFalha() const { return Falha; }
    int GetPagina() const { return Pagina; }
    // The index of the state this one was entered from; 0 for the first.
    int GetAnterior() const { return Anterior; }
    // The index of the state the last Processa chose (Finalizado, Cancelar or a state's).
    int GetProximo() const { return Proximo; }
    void MostraPagina();
    // Sets the next state; true when the wizard must advance again at once after entering it.
    virtual bool Processa(TAcao Acao) = 0;
    // Shows the page and, unless the state failed, does its work.
    void Executa();

private:
    template <class TForm, class TPagina>
    requires std::is_enum_v<TPagina>
    friend class TEstadoPagina;
    friend class TFormAssist;

    // Values of Proximo besides a state's index.
    static constexpr int Finalizado = 0;
    static constexpr int Cancelar = -1;

    TEstado(TFormAssist* Assistente, int Pagina);
    // The page's work on being entered.
    virtual void Entra() = 0;
    void SetFalha(bool Valor) { Falha = Valor; }

    bool Falha = false;
    TFormAssist* Assistente; // not owned
    int Anterior = 0;
    int Pagina;
    int Proximo = Finalizado;
};

// The state of a wizard whose pages are named by TPagina: entering runs the form's work of its page
// (ExecutaPagina; false marks the state failed), and Processa says where a button leads with Vai,
// Termina or Cancela, Continua telling the wizard to go on by itself past the next page.
template <class TForm, class TPagina>
requires std::is_enum_v<TPagina>
class TEstadoPagina : public TEstado {
public:
    TEstadoPagina(TForm* Form, TPagina Propria) : TEstado(Form, NumeroPagina(Propria)), Form(Form) {}

protected:
    bool Vai(TPagina Destino, bool Continua = false) {
        Proximo = NumeroPagina(Destino);
        return Continua;
    }
    // The wizard closes with mrOk.
    bool Termina(bool Continua = false) {
        Proximo = Finalizado;
        return Continua;
    }
    // The wizard closes with mrCancel.
    bool Cancela() {
        Proximo = Cancelar;
        return false;
    }

    TForm* Form; // not owned

private:
    void Entra() final {
        if (!Form->ExecutaPagina(GetPagina()))
            SetFalha(true);
    }
};

// The window every wizard derives from: the page panels above a bottom panel with "&Voltar",
// "&Avançar", "C&oncluir" and "&Cancelar", and up to 15 states that follow one another by the
// buttons. It closes with mrOk when a state chooses "finished", with mrCancel otherwise, and never
// while a button's work is still running: a Cancel pressed meanwhile marks it cancelled, and the
// window closes once that work has returned.
//
// Enter goes forward on every page, whichever control holds the focus: it is Avançar, or Concluir
// where Avançar is off (the last page), and nothing while both are off; never Voltar or Cancelar.
// Controls that give Enter a meaning of their own keep it (a multi-line text, a cell editor, a
// focused button of the page, a search field that runs its search). A page shown starts on its
// first field in tab order (the ticked one of a group of choices), or on Avançar (else Concluir)
// when it has none.
class TFormAssist : public QDialog {
public:
    static constexpr int MaximoEstados = 15;
    static constexpr int Largura = 524;
    static constexpr int Altura = 240;
    static constexpr int AlturaBotoes = 41;

    explicit TFormAssist(QWidget* Dono = nullptr);
    ~TFormAssist() override;

    virtual void ExecutaEstadoAtual();
    // A wizard checks its page here before it is left; false keeps it.
    virtual bool PodeAvancar(int Indice);
    // Takes the state; a sixteenth one is refused (false) and dropped.
    virtual bool AdicionaEstado(std::unique_ptr<TEstado> Estado);
    // Shows a page and sets the four buttons for it (TrocaPainel does the first part).
    virtual void ExibePagina(int Pagina) = 0;
    virtual void MarcaCancelado();
    // The work of a page; false reports a failure to the state.
    virtual bool ExecutaPagina(int Pagina) = 0;
    virtual void SetFalhaEstadoAtual(bool Valor);
    // Voltar from the state of page Pagina leads to the state of page Anterior, for a route that
    // skipped the pages between them.
    template <class TPagina>
    requires std::is_enum_v<TPagina>
    void DefineAnterior(TPagina Pagina, TPagina Anterior) {
        if (TEstado* e = Estado(NumeroPagina(Pagina)))
            e->Anterior = NumeroPagina(Anterior);
    }

    // A wizard may run its own work before the framework's.
    virtual void BtnAvancarClick();
    virtual void BtnOKClick();
    virtual void BtnRetornarClick();
    virtual void CancelBtnClick();

    // Shows the window modally (unless it was closed already) and returns mrOk or mrCancel.
    int ExecutaModal();
    // mrNone while the wizard runs.
    int ResultadoModal() const { return FResultadoModal; }
    TEstado* Estado(int Indice) const;
    // The help context of the window and of its four buttons.
    void DefineContextoBotoes(qint32 Contexto);
    // A window of another size: the pages' area and the bottom panel follow, the three buttons of
    // the right stay at its right edge.
    void DefineTamanho(int NovaLargura, int NovaAltura);
    void HabilitaBotoes(bool Voltar, bool Avancar, bool Concluir, bool Cancelar);
    // Concluir as the button that ends the wizard ("&Fechar" with the close picture), or back.
    void DefineBotaoFechar(bool Fechar);
    // What Enter does: Avançar, else Concluir, pressed as a click would press it.
    void TeclaEnter();
    // The focus of the page just shown: its first field, else Avançar, else Concluir.
    void FocaPagina();
    // The first field of the page shown, in tab order; null when it has none.
    QWidget* PrimeiroCampo() const;

    bool Ocupado = false;
    bool CancelandoOcupado = false;
    bool Continua = false;
    int PaginaAtual = 1;
    template <class TPagina>
    requires std::is_enum_v<TPagina>
    bool NaPagina(TPagina Pagina) const { return PaginaAtual == NumeroPagina(Pagina); }
    // Long operations of the pages read it to stop.
    bool Cancelado = false;
    TEstado* EstadoAtual = nullptr;
    int IndiceAtual = 1;
    int QtdeEstados = 0;
    // Panel n of page n (index 0 unused); the wizard's constructor fills it.
    std::array<QWidget*, MaximoEstados + 1> Paineis{};

    QWidget* AreaPaginas;
    QFrame* PnBotoes;
    QFrame* Bevel;
    QPushButton* BtnAvancar;
    QPushButton* BtnOK;
    QPushButton* BtnRetornar;
    QPushButton* CancelBtn;
    // A "close" glyph for the wizards that want one; hidden.
    QLabel* ImgFechar;

protected:
    // Esc and the close box are the Cancel button (while it is enabled).
    void reject() override;
    // Enter that no control of the page took.
    void keyPressEvent(QKeyEvent* Evento) override;
    void showEvent(QShowEvent* Evento) override;
    // Hides the panel of PaginaAtual, shows that of Pagina and stores it.
    void TrocaPainel(int Pagina);
    // One state of each class, in page order.
    template <class... TEstados, class TForm> static void AdicionaEstados(TForm& Form) {
        (Form.AdicionaEstado(std::make_unique<TEstados>(&Form)), ...);
    }

private:
    void Avanca(TAcao Acao);
    void DefineResultado(int Resultado);
    void Fecha();
    // The page's focus again when it is on no control of the page nor on Avançar or Concluir (a
    // button it stood on was turned off, a page was refused).
    void FocaPaginaSePerdido();

    // States run so far: a button's work that ran none kept its page.
    int FEstadosExecutados = 0;

    std::array<std::unique_ptr<TEstado>, MaximoEstados + 1> FEstados;
    int FResultadoModal = 0;
};
