/*
 * Leads the user through picking delivery files and handing them to the sending frame, as a wizard
 * of four pages. The state classes choose the next page from the button's action; ExibePagina then
 * sets panel and buttons for a page, and ExecutaPagina does its work, the search on the list page
 * and the sending on the last. The two are tied by the selection held in FrPesquisaDeclaracoes:
 * its count decides whether the user may go forward, and its files are what FrResultTrans
 * receives. ExibeAssistTransmissao owns the form for one modal run and calls Finaliza after it.
 */
#include "AssistTransmissao.h"

#include "FPesquisaDeclaracoes.h"
#include "FResultTrans.h"
#include "InstanciaUnica.h"
#include "LinkSite.h"
#include "PaginaAssistente.h"
#include "PosicaoJanelas.h"
#include "UtilInterface.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

TFoAssistTransmissao* FoAssistTransmissao = nullptr;

namespace {

using P = TPaginaTransmissao;

const QString Titulo = QStringLiteral("Assistente de Transmissão de Declarações");

using TEstadoTransmissao = TEstadoPagina<TFoAssistTransmissao, P>;

// The first page: Avançar asks for the certificate's warning when its box is ticked, else goes to
// the list; Concluir goes to the list at once, where the user must choose, and leaves the
// certificate flag as it was.
class TEstadoBoas : public TEstadoTransmissao {
public:
    explicit TEstadoBoas(TFoAssistTransmissao* Form) : TEstadoTransmissao(Form, P::Boas) {}
    bool Processa(TAcao Acao) override {
        if (Acao == TAcao::Concluir)
            return Vai(P::Lista);
        // The flag is stored before the page is chosen. With the box ticked the path is Boas,
        // Certificado, Lista, Envio; without it Certificado is skipped.
        TransmitirComCertificado = Form->CheckCertDigi->isChecked();
        return Vai(TransmitirComCertificado ? P::Certificado : P::Lista);
    }
};

// The list of files found; on to the sending.
class TEstadoLista : public TEstadoTransmissao {
public:
    explicit TEstadoLista(TFoAssistTransmissao* Form) : TEstadoTransmissao(Form, P::Lista) {}
    // The action is not looked at, so Concluir on the list leads to the sending just as Avançar
    // does and does not close the wizard.
    bool Processa(TAcao) override { return Vai(P::Envio); }
};

// The sending; then the end.
class TEstadoEnvio : public TEstadoTransmissao {
public:
    explicit TEstadoEnvio(TFoAssistTransmissao* Form) : TEstadoTransmissao(Form, P::Envio) {}
    bool Processa(TAcao) override { return Termina(); }
};

// The certificate's warning; on to the list.
class TEstadoCertificado : public TEstadoTransmissao {
public:
    explicit TEstadoCertificado(TFoAssistTransmissao* Form) : TEstadoTransmissao(Form, P::Certificado) {}
    bool Processa(TAcao) override { return Vai(P::Lista); }
};

} // namespace

TFoAssistTransmissao::TFoAssistTransmissao(QWidget* Dono) : TFormAssist(Dono) {
    setObjectName(QStringLiteral("FoAssistTransmissao"));
    setWindowTitle(Titulo);
    // The list of files and the results need more room than the framework's window gives.
    DefineTamanho(LarguraJanela, AlturaJanela);
    DefineContextoBotoes(ContextoAjuda);

    // All the pages are built before the first state runs, because ExibePagina reads
    // FrPesquisaDeclaracoes whatever the page it shows.
    MontaPaginaBoas();
    MontaPaginaLista();
    MontaPaginaEnvio();
    MontaPaginaCertificado();

    // The state types are listed in the order of TPaginaTransmissao. Its numbers start at 1 while
    // PaginaAtual starts at 0, so a new page needs its place in both lists.
    AdicionaEstados<TEstadoBoas, TEstadoLista, TEstadoEnvio, TEstadoCertificado>(*this);
    PaginaAtual = 0;
    ExecutaEstadoAtual();
}

TFoAssistTransmissao::~TFoAssistTransmissao() = default;

// ---- the pages, in their order

void TFoAssistTransmissao::MontaPaginaBoas() {
    // Takes off the left offset of the text and 16 pixels for the right margin.
    const int Largura = LarguraJanela - XConteudoAssistente - 16;
    QWidget* p = CriaPaginaAssistente(*this, P::Boas, TFiguraAssistente::Boas);
    TextoAssistente(
        p,
        QStringLiteral("Usar o assistente é fácil. Basta clicar no botão \"Avançar\" e selecionar "
                       "as declarações a serem enviadas."),
        {XConteudoAssistente, 16, Largura, 40});
    TextoAssistente(p,
                    QStringLiteral("Se a declaração a ser transmitida estiver em disquete, insira o mesmo na "
                                   "unidade antes de avançar."),
                    {XConteudoAssistente, 64, Largura, 40});
    TextoAssistente(
        p,
        QStringLiteral("A transmissão é feita pelo Pontex, o programa de transmissão da Secretaria "
                       "da Kovar do Brasil. Se ele não estiver instalado no seu computador, faça a "
                       "cópia do programa da página da Secretaria na internet:"),
        {XConteudoAssistente, 112, Largura, 60});
    LbSite = new TLinkSite(p);
    LbSite->setGeometry(XConteudoAssistente, 174, Largura, 20);
    CheckCertDigi = new QCheckBox(QStringLiteral("Transmitir Utilizando Certificação Digital."), p);
    CheckCertDigi->setObjectName(QStringLiteral("CheckCertDigi"));
    CheckCertDigi->setGeometry(XConteudoAssistente, 224, Largura, 24);
}

void TFoAssistTransmissao::MontaPaginaLista() {
    QWidget* p = CriaPaginaAssistente(*this, P::Lista);
    FrPesquisaDeclaracoes = new TFrPesquisaDeclaracoes(p);
    // The frame takes the page's rectangle less 8 pixels on each side, so the page must have its
    // size by now.
    FrPesquisaDeclaracoes->setGeometry(p->rect().adjusted(8, 8, -8, -8));
    // Its two-line result must not be squeezed by the grid under it in a frame of fixed size.
    FrPesquisaDeclaracoes->LbMens->setMinimumHeight(
        2 * FrPesquisaDeclaracoes->LbMens->fontMetrics().lineSpacing() + 4);
    // Each change of the selection sets the forward buttons again, which is how they come back
    // after a search that left them off.
    connect(FrPesquisaDeclaracoes, &TFrPesquisaDeclaracoes::OnChangeSelection, this,
            [this] { FrPesquisaDeclaracoesChangeSelection(); });
}

void TFoAssistTransmissao::MontaPaginaEnvio() {
    QWidget* p = CriaPaginaAssistente(*this, P::Envio);
    FrResultTrans = new TFrResultTrans(p);
    FrResultTrans->setGeometry(p->rect().adjusted(8, 8, -8, -8));
}

// Numbered last but shown between the first page and the list.
void TFoAssistTransmissao::MontaPaginaCertificado() {
    QWidget* p = CriaPaginaAssistente(*this, P::Certificado, TFiguraAssistente::Aviso);
    PaginaCertificado(p, QStringLiteral("Se preferir transmitir sem o certificado, volte à primeira página e "
                                        "desmarque essa opção."));
}

void TFoAssistTransmissao::ExibePagina(int Pagina) {
    TrocaPainel(Pagina);
    // The count was left by the list page and is still valid on the sending page, since both
    // frames live as long as the form.
    const bool Selecionadas = FrPesquisaDeclaracoes->QtdeSelecionadas > 0;
    switch (P(Pagina)) {
    case P::Boas:
        setWindowTitle(Titulo);
        HabilitaBotoes(false, true, true, true);
        DefineBotaoFechar(false);
        break;
    case P::Envio:
        // With files selected the first button is off and the closing mode is on; with none
        // selected it is the reverse, so the user can go back and choose.
        HabilitaBotoes(!Selecionadas, false, true, false);
        DefineBotaoFechar(Selecionadas);
        break;
    default:
        HabilitaBotoes(true, true, true, true);
        DefineBotaoFechar(false);
        break;
    }
}

bool TFoAssistTransmissao::ExecutaPagina(int Pagina) {
    if (P(Pagina) == P::Lista) {
        // Going back is barred until the search has returned.
        BtnRetornar->setEnabled(false);
        FrPesquisaDeclaracoes->SetModo(0);
        FrPesquisaDeclaracoes->Pesquisa(ListaArquivos);
        FrPesquisaDeclaracoes->MostraNumeroRecibo(false);
        // When nothing is selected after the search, both ways forward are shut. Selecting one
        // file raises the count to 1 and FrPesquisaDeclaracoesChangeSelection opens them again.
        if (FrPesquisaDeclaracoes->QtdeSelecionadas == 0) {
            BtnAvancar->setEnabled(false);
            BtnOK->setEnabled(false);
        }
        FrPesquisaDeclaracoes->DbgGeradas->setFocus();
        BtnRetornar->setEnabled(true);
    } else if (P(Pagina) == P::Envio) {
        // The list must be filled before Envia, which takes no argument and works on what the
        // frame holds.
        FrResultTrans->ObtemLista().Define(FrPesquisaDeclaracoes->ObtemSelecionadas());
        FrResultTrans->Envia();
    }
    return true;
}

void TFoAssistTransmissao::FrPesquisaDeclaracoesChangeSelection() {
    const bool Selecionadas = FrPesquisaDeclaracoes->QtdeSelecionadas > 0;
    BtnAvancar->setEnabled(Selecionadas);
    BtnOK->setEnabled(Selecionadas);
}

// Called once the modal loop has ended, however the user left it, and while the frames still
// exist.
void TFoAssistTransmissao::Finaliza() {
    ListaArquivos.clear();
    FrPesquisaDeclaracoes->LimpaSelecao();
    FrResultTrans->Limpa();
}

void ExibeAssistTransmissao(QWidget* Dono) {
    // A second call while a wizard is open does nothing.
    if (FoAssistTransmissao)
        return;
    TFoAssistTransmissao Form(Dono ? Dono : ObtemJanelaPrincipal());
    // Declared after Form and so destroyed before it: the global pointer is dealt with while the
    // form still exists.
    const TInstanciaUnica<TFoAssistTransmissao> Instancia(FoAssistTransmissao, &Form);
    PosicionaDialogo(Form, TPosicaoDialogo::Assistente);
    Form.ExecutaModal();
    Form.Finaliza();
}
