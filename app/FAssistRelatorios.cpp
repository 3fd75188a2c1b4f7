/*
 * Runs the print wizard and starts the report chosen in it. ExecutaAssistRelatorios shows the
 * modal window and returns the choice as a code, which ExecutaRelatorioEscolhido turns into a call
 * of the matching report. Each page has a state object that picks the next page from the ticked
 * choices; PodeAvancar checks the page being left and ExecutaPagina prepares the one entered. The
 * radio buttons are the state shared by the page states, Resultado and the settings file.
 * HabilitaOpcoes has to run before BuscaInformacaoIni, because a stored choice may be one that is
 * now disabled.
 */
#include "FAssistRelatorios.h"

#include "ArquivoIni.h"
#include "DigitacaoLista.h"
#include "Erros.h"
#include "FImprComprovante.h"
#include "FPendencias.h"
#include "FPesquisaDeclaracoes.h"
#include "FPesquisarVelt.h"
#include "FRelatoBenefPorCodigo.h"
#include "FRelatoDeclaracao.h"
#include "FRelatoGerencial.h"
#include "FRelatoListaBenef.h"
#include "FRelatoRecibo.h"
#include "FRelatoTotalMensalCodigo.h"
#include "IBColecaoVelt.h"
#include "Imagens.h"
#include "InstanciaUnica.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "PosicaoJanelas.h"
#include "TratamentoExcecao.h"
#include "UtilInterface.h"
#include "Velt.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>
#include <array>

// The open wizard, or null. ExecutaAssistRelatorios tests it to refuse a second window over the
// first.
TFoAssistRelatorios* FoAssistRelatorios = nullptr;

namespace {

// The grids and the search frames need more room than the framework's window gives.
constexpr int LarguraJanela = 640;
constexpr int AlturaJanela = 400;
// Where texts begin on a page with a picture; CriaPagina puts the title at 8 on a page without
// one.
constexpr int XConteudo = 168;

const QString TextoSemBeneficiarioRelatorio =
    QStringLiteral("O relatório não será impresso pois a declaração não possui nenhum beneficiário.");
const QString TextoSemBeneficiarioComprovante =
    QStringLiteral("Esta declaração não possui nenhum beneficiário, portanto não pode ser impresso "
                   "comprovante de rendimentos.");
const QString TextoSemRecibo =
    QStringLiteral("Nenhuma declaração foi selecionada para que o recibo fosse impresso.");

// The example first names of the beneficiary list, in alphabetical order.
const QStringList NomesExemplo{QStringLiteral("Ana"), QStringLiteral("Bruno"), QStringLiteral("Carlos")};

// Over the main window as every wizard stands: centred across it, and above its bottom edge by
// half the difference of the heights; centred on the screen without one.
void PosicionaSobrePrincipal(QWidget& Janela) {
    TGeometriaPrincipal Principal;
    if (!ObtemGeometriaPrincipal(Principal)) {
        CentraNaTela(Janela);
        return;
    }
    Janela.move(EsquerdaSobreCliente(Principal, Janela.width()),
                TopoDialogo(Principal, Janela.height(), PontosPorPolegadaTela(ObtemJanelaPrincipal()), 0));
}

// Kept as a local static so that it is built on first use, whatever the order in which the
// program's other static objects are set up. Until DefineComprovanteExibido is called it holds an
// empty function, which ExecutaAssistRelatorios must test before calling.
std::function<bool()>& ConsultaComprovanteExibido() {
    static std::function<bool()> Consulta;
    return Consulta;
}

// The pictures of the pages.
using TFigura = TFiguraAssistente;

// Wraps by default; makers of one-line labels turn it off afterwards.
QLabel* Rotulo(QWidget* Pai, const QString& Texto, const QRect& Area) {
    auto* l = new QLabel(Texto, Pai);
    l->setGeometry(Area);
    l->setWordWrap(true);
    return l;
}

QRadioButton* Opcao(QWidget* Pai, const char* Nome, const QString& Texto, int X, int Y, int Largura = 300) {
    auto* b = new QRadioButton(Texto, Pai);
    b->setObjectName(QString::fromLatin1(Nome));
    b->setGeometry(X, Y, Largura, 22);
    return b;
}

// Groups a page's choices so that only one of them is ticked, and ticks the design's default.
void Agrupa(QWidget* Pai, std::initializer_list<QRadioButton*> Opcoes, QRadioButton* Padrao) {
    // Radio buttons under one parent exclude each other unless they are grouped. The statements
    // page holds two independent sets, which beneficiaries and which order, so without groups a
    // tick in one would clear the other. The group is a child of the page and is deleted with it.
    auto* Grupo = new QButtonGroup(Pai);
    for (QRadioButton* b : Opcoes)
        Grupo->addButton(b);
    Padrao->setChecked(true);
}

using P = TPaginaRelatorios;

// A state says where a button leads from its page. With Concluir the wizard goes on through the
// pages that follow, except where a state stops it.
class TEstadoRelatorios : public TEstadoPagina<TFoAssistRelatorios, P> {
public:
    using TEstadoPagina::TEstadoPagina;

protected:
    // The second argument tells Vai whether to go on past the page reached. A state that must hold
    // the user at the next page calls Vai with the page alone.
    bool Segue(P Destino, TAcao Acao) { return Vai(Destino, Acao == TAcao::Concluir); }
    // The page that says why nothing is printed.
    P SemImpressao(const QString& Texto) {
        // The text is set as part of choosing the page, so this is to be called only when the
        // result will be used as the destination.
        Form->VaiParaSemImpressao(Texto);
        return P::SemImpressao;
    }
    P Comprovante() {
        // Reads the summary of the current declaration, so a declaration has to be loaded by now.
        return Form->SemBeneficiario() ? SemImpressao(TextoSemBeneficiarioComprovante) : P::Comprovantes;
    }
    // One of the other reports, of a declaration chosen: the detail is asked for the totals by code.
    P Relatorio() {
        // The management report is left out of this test: it covers the whole collection and needs
        // no beneficiary in the current declaration.
        const bool PorBeneficiario = Form->RBTotaisCodigo->isChecked() || Form->RBListaBenef->isChecked() ||
                                     Form->RBTotalMensalCodigo->isChecked();
        if (PorBeneficiario && Form->SemBeneficiario())
            return SemImpressao(TextoSemBeneficiarioRelatorio);
        return Form->RBTotaisCodigo->isChecked() ? P::Detalhamento : P::Apresentacao;
    }
};

class TEstadoBoas : public TEstadoRelatorios {
public:
    explicit TEstadoBoas(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::Boas) {}
    // Avançar alone leads on from here, as ExibePagina disables Concluir on the first page.
    bool Processa(TAcao Acao) override { return Segue(P::Impressao, Acao); }
};

class TEstadoTipoRelatorio : public TEstadoRelatorios {
public:
    explicit TEstadoTipoRelatorio(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::TipoRelatorio) {}
    bool Processa(TAcao Acao) override {
        // The management report asks for no declaration, so it passes even when none is open. The
        // other three go on only with one open, and otherwise pass through the declaration list
        // first.
        if (Form->DeclaracaoAberta() || Form->RBGerencial->isChecked())
            return Segue(Relatorio(), Acao);
        // Concluir stops where the declaration is to be chosen.
        return Vai(P::Declaracao);
    }
};

class TEstadoDetalhamento : public TEstadoRelatorios {
public:
    explicit TEstadoDetalhamento(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::Detalhamento) {}
    // Reached only for the totals by code; the detail ticked here is read later by Resultado.
    bool Processa(TAcao Acao) override { return Segue(P::Apresentacao, Acao); }
};

class TEstadoVazia4 : public TEstadoRelatorios {
public:
    explicit TEstadoVazia4(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::Vazia4) {}
    bool Processa(TAcao Acao) override { return Termina(Acao == TAcao::Concluir); }
};

class TEstadoApresentacao : public TEstadoRelatorios {
public:
    explicit TEstadoApresentacao(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::Apresentacao) {}
    // The last page before printing: there is no page after it, so only Concluir counts.
    bool Processa(TAcao Acao) override { return Termina(Acao == TAcao::Concluir); }
};

class TEstadoImpressao : public TEstadoRelatorios {
public:
    explicit TEstadoImpressao(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::Impressao) {}
    // The page is worked out for either button; the button only decides whether the wizard stops
    // there.
    bool Processa(TAcao Acao) override { return Segue(Destino(), Acao); }

private:
    // The order of the tests matters. Receipts and pendencies leave first because neither needs an
    // open declaration. With the complete declaration ticked, an open one leads to Apresentacao
    // and none open leads to Declaracao.
    P Destino() {
        if (Form->RBRecibo->isChecked())
            return P::AvisoRecibos;
        // The pendency list printed is the window's own: no declaration is asked for.
        if (Form->RBVerificacao->isChecked())
            return P::Apresentacao;
        // The other reports go on even without an open declaration: their type is chosen first,
        // and TEstadoTipoRelatorio then asks for a declaration if the type needs one.
        if (Form->DeclaracaoAberta() || Form->RBDemaisRelatorios->isChecked()) {
            if (Form->RBDemaisRelatorios->isChecked())
                return P::TipoRelatorio;
            if (Form->RBComprovante->isChecked())
                return Comprovante();
            return P::Apresentacao;
        }
        return P::Declaracao;
    }
};

class TEstadoDeclaracao : public TEstadoRelatorios {
public:
    explicit TEstadoDeclaracao(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::Declaracao) {}
    // Takes up the choice made on the earlier pages, now that a declaration is picked. Relatorio
    // and Comprovante look at its beneficiaries, so PodeAvancar must have loaded it into Velt
    // before this runs.
    bool Processa(TAcao Acao) override {
        if (Form->RBDemaisRelatorios->isChecked())
            return Segue(Relatorio(), Acao);
        if (Form->RBComprovante->isChecked())
            return Segue(Comprovante(), Acao);
        return Segue(P::Apresentacao, Acao);
    }
};

class TEstadoRecibos : public TEstadoRelatorios {
public:
    explicit TEstadoRecibos(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::Recibos) {}
    bool Processa(TAcao Acao) override {
        // The selection is copied into the form here, and Resultado and ExecutaAssistRelatorios
        // read that copy. Leaving the page with nothing selected leads to the page of explanation.
        Form->ListaRecibos = Form->FrPesquisaDeclaracoes1->ObtemSelecionadas();
        return Segue(Form->ListaRecibos.isEmpty() ? SemImpressao(TextoSemRecibo) : P::Apresentacao, Acao);
    }
};

class TEstadoComprovantes : public TEstadoRelatorios {
public:
    explicit TEstadoComprovantes(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::Comprovantes) {}
    bool Processa(TAcao Acao) override {
        // One beneficiary still has to be picked on the next page, while for the whole set only
        // the form of output is missing.
        if (!Form->RBUmBeneficiario->isChecked())
            return Segue(P::Apresentacao, Acao);
        // Concluir stops where the beneficiary is to be chosen.
        return Vai(P::Beneficiario);
    }
};

class TEstadoBeneficiario : public TEstadoRelatorios {
public:
    explicit TEstadoBeneficiario(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::Beneficiario) {}
    // The number itself is taken by PodeAvancar, which holds the page while none is selected.
    bool Processa(TAcao Acao) override { return Segue(P::Apresentacao, Acao); }
};

class TEstadoSemImpressao : public TEstadoRelatorios {
public:
    explicit TEstadoSemImpressao(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::SemImpressao) {}
    // The button that finishes reads "Fechar" on this page, and ExecutaAssistRelatorios gives no
    // report code when the wizard ends here.
    bool Processa(TAcao Acao) override { return Termina(Acao == TAcao::Concluir); }
};

class TEstadoAvisoRecibos : public TEstadoRelatorios {
public:
    explicit TEstadoAvisoRecibos(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::AvisoRecibos) {}
    // The notice comes before the search because EntraPagina8 starts searching as soon as the list
    // page is entered.
    bool Processa(TAcao Acao) override { return Segue(P::Recibos, Acao); }
};

class TEstadoVazia13 : public TEstadoRelatorios {
public:
    explicit TEstadoVazia13(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::Vazia13) {}
    bool Processa(TAcao Acao) override { return Termina(Acao == TAcao::Concluir); }
};

class TEstadoVazia14 : public TEstadoRelatorios {
public:
    explicit TEstadoVazia14(TFoAssistRelatorios* Form) : TEstadoRelatorios(Form, P::Vazia14) {}
    bool Processa(TAcao Acao) override { return Termina(Acao == TAcao::Concluir); }
};

} // namespace

// Replaces the query held so far. It is asked each time the wizard opens, so a later change of its
// answer counts from the next opening.
void DefineComprovanteExibido(std::function<bool()> Consulta) {
    ConsultaComprovanteExibido() = std::move(Consulta);
}

TFoAssistRelatorios::TFoAssistRelatorios(TVelt& Velt, TColecaoVelt& ColecaoVelt, QWidget* Dono)
    : TFormAssist(Dono), Velt(Velt), ColecaoVelt(ColecaoVelt) {
    setObjectName(QStringLiteral("FoAssistRelatorios"));
    setWindowTitle(QStringLiteral("Assistente de Impressão"));
    DefineTamanho(LarguraJanela, AlturaJanela);
    DefineContextoBotoes(ContextoAjuda);
    // Started before the type-ahead below is given elapsed() as its clock.
    FRelogio.start();

    // CriaPagina files each panel under its page number, so the sequence of these calls does not
    // decide the sequence of the pages.
    MontaPaginaBoas();
    MontaPaginaTipoRelatorio();
    MontaPaginaDetalhamento();
    CriaPagina(P::Vazia4, {}, int(TFigura::Nenhuma));
    MontaPaginaApresentacao();
    MontaPaginaImpressao();
    MontaPaginaDeclaracao();
    MontaPaginaRecibos();
    MontaPaginaComprovantes();
    MontaPaginaBeneficiario();
    MontaPaginaSemImpressao();
    MontaPaginaAvisoRecibos();
    CriaPagina(P::Vazia13, {}, int(TFigura::Nenhuma));
    CriaPagina(P::Vazia14, {}, int(TFigura::Nenhuma));

    // One state for each page built above, in the same order. A new page needs both its panel and
    // its state here.
    AdicionaEstados<TEstadoBoas, TEstadoTipoRelatorio, TEstadoDetalhamento, TEstadoVazia4,
                    TEstadoApresentacao, TEstadoImpressao, TEstadoDeclaracao, TEstadoRecibos,
                    TEstadoComprovantes, TEstadoBeneficiario, TEstadoSemImpressao, TEstadoAvisoRecibos,
                    TEstadoVazia13, TEstadoVazia14>(*this);

    // The type-ahead moves the declaration list only on its page (keys typed elsewhere end their
    // pause unused); the pause is measured on a monotonic clock, so a change of the time of day
    // cannot end or stretch it.
    Digitacao = IBQryVelts.CriaDigitacao(this);
    // The callbacks capture this, and the object is created with the form as its owner argument.
    Digitacao->Relogio = [this] { return FRelogio.elapsed(); };
    Digitacao->AoLocalizar = [this](int Linha) {
        if (NaPagina(P::Declaracao))
            IBQryVelts.SetLinhaAtual(Linha);
    };

    // These write into labels made by the page builders, so they come after them. The second call
    // replaces the texts of the first and matches RBListaBenef, ticked by default; the third fills
    // the sample of the detail page.
    RBTotaisCodigoClick();
    RBListaBenefClick();
    RBSinteticoClick();
    // Page numbers start at 1, so entry 0 of Paineis is not used. Nothing is shown until the first
    // page is entered, and 0 as the current page means none yet.
    for (int i = 1; i <= QtdePaginas; ++i)
        Paineis[std::size_t(i)]->hide();
    PaginaAtual = 0;
}

TFoAssistRelatorios::~TFoAssistRelatorios() = default;

// ---- the pages, in their order

void TFoAssistRelatorios::MontaPaginaBoas() {
    QWidget* p = CriaPagina(P::Boas, {}, int(TFigura::Boas));
    Rotulo(p, QStringLiteral("Bem-vindo ao Assistente de Impressão"), {XConteudo, 16, 440, 24})
        ->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    Rotulo(p,
           QStringLiteral("Com este assistente você pode especificar que tipo de relatório deseja. O "
                          "funcionamento é simples. Basta clicar no botão \"Avançar\" e responder às "
                          "questões que são apresentadas."),
           {XConteudo, 60, 440, 80});
}

void TFoAssistRelatorios::MontaPaginaTipoRelatorio() {
    QWidget* p = CriaPagina(P::TipoRelatorio, QStringLiteral("Escolha o tipo de relatório na lista abaixo:"),
                            int(TFigura::Formulario));
    RBTotaisCodigo = Opcao(p, "RBTotaisCodigo", QStringLiteral("Totais por Código"), XConteudo, 44, 200);
    RBListaBenef = Opcao(p, "RBListaBenef", QStringLiteral("Lista de Beneficiários"), XConteudo, 70, 200);
    RBGerencial = Opcao(p, "RBGerencial", QStringLiteral("Gerencial"), XConteudo, 96, 200);
    RBGerencial->setToolTip(
        QStringLiteral("Esta opção só estará disponível quando não houver nenhuma declaração aberta."));
    RBTotalMensalCodigo =
        Opcao(p, "RBTotalMensalCodigo", QStringLiteral("Total Mensal por Código"), XConteudo, 122, 200);
    // The default matches the sample texts that the constructor leaves in the frame.
    Agrupa(p, {RBTotaisCodigo, RBListaBenef, RBGerencial, RBTotalMensalCodigo}, RBListaBenef);
    auto* Exemplo = new QFrame(p);
    Exemplo->setFrameShape(QFrame::Box);
    Exemplo->setGeometry(370, 44, 258, 140);
    // Two lines of description, then four column titles and three example rows. ExibeExemplos
    // fills them for the ticked report.
    for (int i = 0; i < 2; ++i) {
        LbDescricao2[i] = Rotulo(Exemplo, {}, {6, 4 + i * 18, 248, 18});
        LbDescricao2[i]->setWordWrap(false);
    }
    for (int i = 0; i < 4; ++i) {
        // Made with no width: ExibeExemplos sizes and places them by their text.
        LbColuna2[i] = Rotulo(Exemplo, {}, {6, 48, 0, 18});
        LbColuna2[i]->setWordWrap(false);
        LbColuna2[i]->setStyleSheet(QStringLiteral("font-size: 7pt; color: navy;"));
    }
    for (int i = 0; i < 3; ++i)
        LbExemplo2[i] = Rotulo(Exemplo, {}, {6, 70 + i * 20, 224, 18});
    // clicked comes from the user's action and not from setChecked, so code that ticks a button
    // has to call the handler itself, as BuscaInformacaoIni does.
    connect(RBTotaisCodigo, &QRadioButton::clicked, this, [this] { RBTotaisCodigoClick(); });
    connect(RBListaBenef, &QRadioButton::clicked, this, [this] { RBListaBenefClick(); });
    connect(RBTotalMensalCodigo, &QRadioButton::clicked, this, [this] { RBTotalMensalCodigoClick(); });
    connect(RBGerencial, &QRadioButton::clicked, this, [this] { RBGerencialClick(); });
}

void TFoAssistRelatorios::MontaPaginaDetalhamento() {
    QWidget* p = CriaPagina(P::Detalhamento, QStringLiteral("Qual o grau de detalhamento do relatório?"),
                            int(TFigura::Formulario));
    RBSintetico = Opcao(p, "RBSintetico", QStringLiteral("Relatório Sintético"), XConteudo, 60, 200);
    RBAnalitico = Opcao(p, "RBAnalitico", QStringLiteral("Relatório Analítico"), XConteudo, 90, 200);
    Agrupa(p, {RBSintetico, RBAnalitico}, RBSintetico);
    auto* Exemplo = new QFrame(p);
    Exemplo->setFrameShape(QFrame::Box);
    Exemplo->setGeometry(370, 44, 258, 140);
    for (int i = 0; i < 2; ++i) {
        LbDescricao3[i] = Rotulo(Exemplo, {}, {6, 4 + i * 18, 248, 18});
        LbDescricao3[i]->setWordWrap(false);
    }
    // Wrapping is off so that each example stays on its line, with the names indented under their
    // code by RBAnaliticoClick.
    for (int i = 0; i < 3; ++i) {
        LbExemplo3[i] = Rotulo(Exemplo, {}, {6, 60 + i * 20, 224, 18});
        LbExemplo3[i]->setWordWrap(false);
    }
    connect(RBSintetico, &QRadioButton::clicked, this, [this] { RBSinteticoClick(); });
    connect(RBAnalitico, &QRadioButton::clicked, this, [this] { RBAnaliticoClick(); });
}

void TFoAssistRelatorios::MontaPaginaApresentacao() {
    QWidget* p = CriaPagina(
        P::Apresentacao,
        QStringLiteral("Escolha abaixo a forma como quer que o relatório seja apresentado e clique "
                       "em 'Concluir'."),
        int(TFigura::Chegada));
    RBVisualizar = Opcao(p, "RBVisualizar", QStringLiteral("Visualizar a impressão na tela"), XConteudo, 80);
    RBImprimir = Opcao(p, "RBImprimir", QStringLiteral("Imprimir"), XConteudo, 110);
    // EntraPagina5 sets these two again on entry, according to whether receipts are being printed.
    Agrupa(p, {RBVisualizar, RBImprimir}, RBVisualizar);
}

void TFoAssistRelatorios::MontaPaginaImpressao() {
    QWidget* p =
        CriaPagina(P::Impressao, QStringLiteral("Escolha a impressão desejada:"), int(TFigura::Formulario));
    RBDeclaracao = Opcao(p, "RBDeclaracao", QStringLiteral("Declaração Completa"), XConteudo, 50);
    RBRecibo = Opcao(p, "RBRecibo", QStringLiteral("Recibo"), XConteudo, 78);
    RBComprovante = Opcao(p, "RBComprovante", QStringLiteral("Comprovante de Rendimentos"), XConteudo, 106);
    RBVerificacao = Opcao(p, "RBVerificacao", QStringLiteral("Verificação de Pendências"), XConteudo, 134);
    RBDemaisRelatorios = Opcao(p, "RBDemaisRelatorios", QStringLiteral("Demais Relatórios"), XConteudo, 162);
    // HabilitaOpcoes moves the tick away from RBDeclaracao when that choice is not available.
    Agrupa(p, {RBDeclaracao, RBRecibo, RBComprovante, RBVerificacao, RBDemaisRelatorios}, RBDeclaracao);
}

void TFoAssistRelatorios::MontaPaginaDeclaracao() {
    QWidget* p = CriaPagina(P::Declaracao, QStringLiteral("Selecione a declaração que deseja imprimir:"),
                            int(TFigura::Nenhuma));
    DBGrDeclaracao = new QTableView(p);
    DBGrDeclaracao->setObjectName(QStringLiteral("DBGrDeclaracao"));
    // Starting at y 40 with 48 taken from the height, the grid leaves 8 free above the buttons,
    // the same as at its sides.
    DBGrDeclaracao->setGeometry(8, 40, LarguraJanela - 16, AlturaJanela - AlturaBotoes - 48);
    IBQryVelts.AssociaDeclaracoes(DBGrDeclaracao, 60);
    // Goes through BotaoAvancarOnClick, so a double click does nothing while Avançar is disabled.
    connect(DBGrDeclaracao, &QTableView::doubleClicked, this, [this] { BotaoAvancarOnClick(); });
}

void TFoAssistRelatorios::MontaPaginaRecibos() {
    QWidget* p = CriaPagina(P::Recibos, {}, int(TFigura::Nenhuma));
    RBJahTransmitidas =
        Opcao(p, "RBJahTransmitidas", QStringLiteral("Mostrar declarações já transmitidas"), 8, 6, 290);
    RBNaoTransmitidas = Opcao(p, "RBNaoTransmitidas",
                              QStringLiteral("Mostrar declarações em CD-ROM não transmitidas"), 300, 6, 330);
    Agrupa(p, {RBJahTransmitidas, RBNaoTransmitidas}, RBJahTransmitidas);
    FrPesquisaDeclaracoes1 = new TFrPesquisaDeclaracoes(p);
    FrPesquisaDeclaracoes1->setObjectName(QStringLiteral("FrPesquisaDeclaracoes1"));
    FrPesquisaDeclaracoes1->setGeometry(8, 32, LarguraJanela - 16, AlturaJanela - AlturaBotoes - 36);
    // With clicked, one change of choice starts one search; toggled would come from both buttons.
    // A click on the choice already ticked searches again.
    connect(RBJahTransmitidas, &QRadioButton::clicked, this,
            [this] { ExecutaProtegido([this] { PesquisaRecibos(); }); });
    connect(RBNaoTransmitidas, &QRadioButton::clicked, this,
            [this] { ExecutaProtegido([this] { PesquisaRecibos(); }); });
    // Keeps Avançar and Concluir in step with the receipts ticked in the frame.
    connect(FrPesquisaDeclaracoes1, &TFrPesquisaDeclaracoes::OnChangeSelection, this,
            [this] { FrPesquisaDeclaracoes1ChangeSelection(); });
}

void TFoAssistRelatorios::MontaPaginaComprovantes() {
    QWidget* p =
        CriaPagina(P::Comprovantes, QStringLiteral("Quais comprovantes de rendimentos deseja imprimir?"),
                   int(TFigura::Formulario));
    RBTodosComprovantes =
        Opcao(p, "RBTodosComprovantes", QStringLiteral("Todos os comprovantes"), XConteudo, 70);
    RBUmBeneficiario =
        Opcao(p, "RBUmBeneficiario", QStringLiteral("Comprovante de um beneficiário"), XConteudo, 100);
    Agrupa(p, {RBTodosComprovantes, RBUmBeneficiario}, RBTodosComprovantes);
    // The order of the beneficiary list: no page shows it, it only carries its setting.
    RBOrdemAlfab = Opcao(p, "RBOrdemAlfab", QStringLiteral("Ordem Alfabética"), 0, 0);
    // Hidden buttons still hold a tick, so BuscaInformacaoIni and GravaDadosIni treat this pair
    // like the visible ones.
    RBOrdemCPF = Opcao(p, "RBOrdemCPF", QStringLiteral("Ordem de CPF ou CNPJ"), 0, 0);
    Agrupa(p, {RBOrdemAlfab, RBOrdemCPF}, RBOrdemAlfab);
    RBOrdemAlfab->hide();
    RBOrdemCPF->hide();
}

void TFoAssistRelatorios::MontaPaginaBeneficiario() {
    QWidget* p = CriaPagina(P::Beneficiario, {}, int(TFigura::Nenhuma));
    FrPesquisarVelt = new TFrPesquisarVelt(p);
    FrPesquisarVelt->setObjectName(QStringLiteral("FrPesquisarVelt"));
    FrPesquisarVelt->SelBeneficiario = true;
    // A double click on a beneficiary advances like the button, with the same test of whether it
    // is enabled.
    FrPesquisarVelt->OnGridDblClick = [this](QObject*) { FrPesquisarVeltGridDblClick(); };
    FrPesquisarVelt->setGeometry(0, 0, LarguraJanela, AlturaJanela - AlturaBotoes);
}

void TFoAssistRelatorios::MontaPaginaSemImpressao() {
    QWidget* p = CriaPagina(P::SemImpressao, {}, int(TFigura::Aviso));
    // Left empty here; VaiParaSemImpressao writes the reason before the page is shown.
    LbErroComprovRecibo = Rotulo(p, {}, {XConteudo, 40, 440, 100});
    LbErroComprovRecibo->setObjectName(QStringLiteral("LbErroComprovRecibo"));
}

void TFoAssistRelatorios::MontaPaginaAvisoRecibos() {
    QWidget* p = CriaPagina(P::AvisoRecibos, {}, int(TFigura::Disco));
    Rotulo(p,
           QStringLiteral("Se o recibo a ser impresso for relativo a declaração gravado em disco removível, "
                          "certifique-se que o mesmo esteja inserido na unidade, antes de avançar."),
           {XConteudo, 30, 440, 60});
    Rotulo(p,
           QStringLiteral("O assistente pesquisará em todas as suas unidades de disco por declarações já "
                          "gravadas e transmitidas."),
           {XConteudo, 100, 440, 60});
}

// Makes an empty panel of the full page area, with a picture and a bold title only where they are
// given. Tipo is the number of a TFigura. The panel is returned for the caller to fill.
QWidget* TFoAssistRelatorios::CriaPagina(TPaginaRelatorios Pagina, const QString& Titulo, int Tipo) {
    auto* p = new QWidget(AreaPaginas);
    p->setObjectName(QStringLiteral("TbsPagina%1").arg(NumeroPagina(Pagina)));
    p->setGeometry(0, 0, LarguraJanela, AlturaJanela - AlturaBotoes);
    if (TFigura(Tipo) != TFigura::Nenhuma) {
        auto* Imagem = new QLabel(p);
        Imagem->setGeometry(12, 12, LarguraFiguraAssistente, AlturaFiguraAssistente);
        Imagem->setPixmap(FiguraAssistente(TFigura(Tipo)));
    }
    if (!Titulo.isEmpty()) {
        // The title starts clear of the picture and ends 12 before the right edge: 460 wide beside
        // a picture, 620 without one.
        const int X = TFigura(Tipo) != TFigura::Nenhuma ? XConteudo : 8;
        Rotulo(p, Titulo, {X, 8, LarguraJanela - X - 12, 32})
            ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    }
    // ExecutaAssistRelatorios and the constructor reach the panels by page number, so each page
    // must use a number of its own.
    Paineis[std::size_t(NumeroPagina(Pagina))] = p;
    return p;
}

bool TFoAssistRelatorios::AbreCatalogo() {
    // Opens with a filter left at its defaults; EntraPagina7 closes the catalog and opens it again
    // with the filter of the chosen print.
    return IBQryVelts.Abre(TFiltroCatalogo{});
}

// Disables the choices that the present state rules out. RBComprovante, RBDeclaracao and
// RBDemaisRelatorios are only turned off here and not on again, so the method counts on a newly
// built form and runs before the settings are read.
void TFoAssistRelatorios::HabilitaOpcoes(bool ComprovanteExibido) {
    // A declaration counts as open when it has a key. The state classes ask for this through
    // DeclaracaoAberta.
    FDeclaracaoAberta = !Velt.GetVeltDK().isEmpty();
    // Years are compared as the catalog keeps them: four digits.
    if (FDeclaracaoAberta && (Velt.GetAnoRetencao() < TVelt::GetAnoCalendarioAtual() || !ComprovanteExibido))
        RBComprovante->setEnabled(false);
    // The pendencies are printed from their own window, so without that window there is nothing to
    // print.
    RBVerificacao->setEnabled(FoPendencias != nullptr);
    // Without stored declarations only receipts, and pendencies when their window is open, can be
    // chosen.
    if (ColecaoVelt.EstaVazia()) {
        RBDeclaracao->setEnabled(false);
        RBComprovante->setEnabled(false);
        RBDemaisRelatorios->setEnabled(false);
    }
    // The report spans the declarations of the collection and is offered only while none is open.
    RBGerencial->setEnabled(!FDeclaracaoAberta);
    // A disabled choice is never left ticked: the first one that can be taken is.
    if (!RBDeclaracao->isEnabled())
        for (QRadioButton* b : {RBRecibo, RBComprovante, RBVerificacao, RBDemaisRelatorios})
            if (b->isEnabled()) {
                // Stops at the first one, in the order of the list. RBRecibo stands first and is
                // not disabled here, so it normally takes the tick.
                b->setChecked(true);
                break;
            }
}

void TFoAssistRelatorios::BuscaInformacaoIni() {
    // Without a settings object, or with a key that is not there, the answer is an empty text. It
    // equals none of the values compared below, so the tick already standing is kept.
    auto Le = [this](const char* Secao, const char* Chave) {
        return ArquivoIni ? ArquivoIni->LeTexto(QString::fromLatin1(Secao), QString::fromLatin1(Chave), {})
                          : QString();
    };
    // A stored "Gerencial" can meet a disabled button, when a declaration is open now; the
    // beneficiary list is ticked in its place.
    const QString Tipo = Le("Relatorio", "Tipo");
    if (Tipo == u"ListaBeneficiario")
        RBListaBenef->setChecked(true);
    else if (Tipo == u"TotaisCodigo")
        RBTotaisCodigo->setChecked(true);
    else if (Tipo == u"TotalMensalCodigo")
        RBTotalMensalCodigo->setChecked(true);
    else if (Tipo == u"Gerencial")
        (RBGerencial->isEnabled() ? RBGerencial : RBListaBenef)->setChecked(true);
    // The labels follow the choice; the detail read next is kept as it was stored.
    if (RBTotaisCodigo->isChecked())
        RBTotaisCodigoClick();
    else if (RBTotalMensalCodigo->isChecked())
        RBTotalMensalCodigoClick();
    else if (RBGerencial->isChecked())
        RBGerencialClick();
    else
        RBListaBenefClick();

    // Read after the report's handler, because RBListaBenefClick ticks RBSintetico. With
    // "ListaBeneficiario" and "Analitico" stored, the handler ticks RBSintetico and the lines
    // below put RBAnalitico back. In the opposite order the stored detail would be lost.
    const QString Detalhamento = Le("Relatorio", "Detalhamento");
    if (Detalhamento == u"Sintetico")
        RBSintetico->setChecked(true);
    else if (Detalhamento == u"Analitico")
        RBAnalitico->setChecked(true);
    // setChecked does not run the handler, so the sample is brought in line by hand.
    if (RBAnalitico->isChecked())
        RBAnaliticoClick();
    else
        RBSinteticoClick();

    const QString Impressao = Le("Relatorio", "Impressao");
    if (Impressao == u"Visualizar")
        RBVisualizar->setChecked(true);
    else if (Impressao == u"Imprimir")
        RBImprimir->setChecked(true);

    // The pair is ticked even though it is hidden, so that GravaDadosIni writes back the order it
    // read.
    const QString Ordenacao = Le("Beneficiarios", "Ordenacao");
    if (Ordenacao == u"Alfabetica")
        RBOrdemAlfab->setChecked(true);
    else if (Ordenacao == u"CPF")
        RBOrdemCPF->setChecked(true);

    const QString Comprovantes = Le("Comprovante", "Beneficiarios");
    if (Comprovantes == u"Todos")
        RBTodosComprovantes->setChecked(true);
    else if (Comprovantes == u"Um")
        RBUmBeneficiario->setChecked(true);
}

// Writes the ticked button of each group as a word. The words must be the ones BuscaInformacaoIni
// compares with, or the choice falls back to its default at the next opening.
void TFoAssistRelatorios::GravaDadosIni() {
    if (!ArquivoIni)
        return;
    struct TChave {
        const char* Secao;
        const char* Chave;
        // The buttons of one exclusive group, each with the word stored for it.
        std::vector<std::pair<QRadioButton*, const char*>> Valores;
    };
    const TChave Chaves[] = {
        {"Relatorio",
         "Tipo",
         {{RBListaBenef, "ListaBeneficiario"},
          {RBTotaisCodigo, "TotaisCodigo"},
          {RBTotalMensalCodigo, "TotalMensalCodigo"},
          {RBGerencial, "Gerencial"}}},
        {"Relatorio", "Detalhamento", {{RBSintetico, "Sintetico"}, {RBAnalitico, "Analitico"}}},
        {"Relatorio", "Impressao", {{RBVisualizar, "Visualizar"}, {RBImprimir, "Imprimir"}}},
        {"Relatorio",
         "Base",
         {{RBDeclaracao, "Declaracao"},
          {RBRecibo, "Recibo"},
          {RBComprovante, "Comprovante"},
          {RBVerificacao, "Verificacao"},
          {RBDemaisRelatorios, "Demais"}}},
        {"Beneficiarios", "Ordenacao", {{RBOrdemAlfab, "Alfabetica"}, {RBOrdemCPF, "CPF"}}},
        {"Comprovante", "Beneficiarios", {{RBTodosComprovantes, "Todos"}, {RBUmBeneficiario, "Um"}}},
    };
    for (const TChave& c : Chaves)
        for (const auto& [Botao, Valor] : c.Valores)
            if (Botao->isChecked()) {
                // Only one button of a group can be ticked, so the search ends here. A group
                // without a tick would leave its key as it was.
                ArquivoIni->GravaTexto(QString::fromLatin1(c.Secao), QString::fromLatin1(c.Chave),
                                       QString::fromLatin1(Valor));
                break;
            }
}

// Turns the ticks into one code. The first page of choices is looked at first, and the type of
// report counts only under RBDemaisRelatorios, since its buttons keep a tick even when another
// print was chosen.
TResultadoRelatorio TFoAssistRelatorios::Resultado() const {
    using R = TResultadoRelatorio;
    const bool Ver = RBVisualizar->isChecked();
    // Most prints have two codes, one for the screen and one for the printer; this picks between
    // them.
    auto Par = [Ver](R Visualizar, R Imprimir) { return Ver ? Visualizar : Imprimir; };
    // Receipts have a single code, as they are not previewed. With none selected there is nothing
    // to do.
    if (RBRecibo->isChecked())
        return ListaRecibos.isEmpty() ? R::Nenhum : R::Recibos;
    if (RBDeclaracao->isChecked())
        return Par(R::DeclaracaoVisualizar, R::DeclaracaoImprimir);
    if (RBComprovante->isChecked())
        return RBUmBeneficiario->isChecked()
                   ? Par(R::ComprovanteBeneficiarioVisualizar, R::ComprovanteBeneficiarioImprimir)
                   : Par(R::ComprovantesVisualizar, R::ComprovantesImprimir);
    if (RBVerificacao->isChecked())
        return Par(R::PendenciasVisualizar, R::PendenciasImprimir);
    if (!RBDemaisRelatorios->isChecked())
        return R::Nenhum;
    // Detail matters only here: totals by code with RBAnalitico and RBImprimir ticked give
    // TotaisAnaliticoImprimir.
    if (RBTotaisCodigo->isChecked())
        return RBAnalitico->isChecked() ? Par(R::TotaisAnaliticoVisualizar, R::TotaisAnaliticoImprimir)
                                        : Par(R::TotaisSinteticoVisualizar, R::TotaisSinteticoImprimir);
    if (RBListaBenef->isChecked())
        return Par(R::ListaBeneficiariosVisualizar, R::ListaBeneficiariosImprimir);
    if (RBGerencial->isChecked())
        return Par(R::GerencialVisualizar, R::GerencialImprimir);
    if (RBTotalMensalCodigo->isChecked())
        return Par(R::TotalMensalVisualizar, R::TotalMensalImprimir);
    return R::Nenhum;
}

// Shows the page and gives the buttons their usual state for it. The entry methods, such as
// EntraPagina7, narrow that state when a page has nothing to select, so they must run after this
// one or their changes would be undone.
void TFoAssistRelatorios::ExibePagina(int Pagina) {
    TrocaPainel(Pagina);
    PaginasVisitadas.append(Pagina);
    const P Qual = P(Pagina);
    // The first page has none before it, and no report can be chosen there yet.
    BtnRetornar->setEnabled(Qual != P::Boas);
    BtnOK->setEnabled(Qual != P::Boas);
    // Neither page is followed by another, so only the finishing button leads on.
    BtnAvancar->setEnabled(Qual != P::Apresentacao && Qual != P::SemImpressao);
    CancelBtn->setEnabled(true);
    // Written on each page, so that the caption goes back to "Concluir" after the page without
    // printing is left.
    BtnOK->setText(Qual == P::SemImpressao ? QStringLiteral("F&echar") : QStringLiteral("C&oncluir"));
}

// Prepares the pages whose content depends on earlier choices; the others show as they were built.
// No entry refuses its page, so the answer is true throughout.
bool TFoAssistRelatorios::ExecutaPagina(int Pagina) {
    switch (P(Pagina)) {
    case P::Apresentacao:
        EntraPagina5();
        break;
    case P::Declaracao:
        EntraPagina7();
        break;
    case P::Recibos:
        EntraPagina8();
        break;
    case P::Beneficiario:
        EntraPagina10();
        break;
    default:
        break;
    }
    return true;
}

// Checks the page being left and, on the way, takes its choice: the declaration is loaded into
// Velt, the beneficiary's number is stored in the form. False keeps the user on the page. Pages
// with nothing to check pass.
bool TFoAssistRelatorios::PodeAvancar(int Indice) {
    if (P(Indice) == P::Declaracao) {
        const int Linha = IBQryVelts.LinhaAtual();
        if (Linha < 0 || IBQryVelts.Linhas().EstaVazia()) {
            // The pendency window holds the model's messages back; this one must keep the page
            // with a word.
            ExibeMensagemSempre(TErro::MontaMensagem(158, {}), mtInformation, mbOK, 0);
            return false;
        }
        // Cleared first, so that nothing of a declaration chosen before mixes with the one
        // identified now. The load that follows relies on what IdentificaDeclaracao put there.
        Velt.Limpa();
        if (!IBQryVelts.IdentificaDeclaracao(Linha, Velt))
            return false;
        // A declaration whose file is gone has been reported: the user may choose another.
        return ColecaoVelt.CarregaDeclaracao(Velt);
    }
    if (P(Indice) == P::Beneficiario) {
        // Fills the member that ExecutaAssistRelatorios hands back to its caller.
        FrPesquisarVelt->GetCpfCnpjSelecionado(NiBeneficiario);
        // A number made only of spaces counts as no selection.
        if (NiBeneficiario.trimmed().isEmpty()) {
            // As above: the page must say why it stays.
            ExibeMensagemSempre(TErro::MontaMensagem(159, {}), mtInformation, mbOK, 0);
            return false;
        }
    }
    return true;
}

// The button joins the path that the double clicks take, so both meet the same test.
void TFoAssistRelatorios::BtnAvancarClick() {
    BotaoAvancarOnClick();
}

void TFoAssistRelatorios::BotaoAvancarOnClick() {
    // A double click reaches the grid even when the button is off, and this test stops it. The
    // base class is named on purpose: this class's own BtnAvancarClick would call back into this
    // method without end.
    if (BtnAvancar->isEnabled())
        TFormAssist::BtnAvancarClick();
}

void TFoAssistRelatorios::FrPesquisarVeltGridDblClick() {
    BotaoAvancarOnClick();
}

// A declaration without a total summary counts as having no beneficiary, which also keeps the
// pointer from being used when null.
bool TFoAssistRelatorios::SemBeneficiario() const {
    const TResumo* Resumo = Velt.GetResumoTotal();
    return !Resumo || Resumo->TotBenef.GetValorComSinal() == 0;
}

// Only sets the text. The move itself comes from the state, which returns P::SemImpressao after
// this call.
void TFoAssistRelatorios::VaiParaSemImpressao(const QString& Texto) {
    LbErroComprovRecibo->setText(Texto);
}

// Receipts can only go to the printer, so the preview is switched off and the other choice ticked.
// The else branch is needed because the user may go back from here and pick another print.
void TFoAssistRelatorios::EntraPagina5() {
    if (RBRecibo->isChecked()) {
        RBVisualizar->setEnabled(false);
        RBImprimir->setChecked(true);
    } else {
        RBVisualizar->setEnabled(true);
        RBVisualizar->setChecked(true);
    }
}

// The list is read again on each entry, because the print chosen before decides which years it may
// show.
void TFoAssistRelatorios::EntraPagina7() {
    // Only income statements set a lowest year; for the other prints the filter keeps its
    // defaults.
    TFiltroCatalogo Filtro;
    // The year is the program's own constant, never the user's text.
    if (RBComprovante->isChecked())
        Filtro.AnoMinimo = TVelt::AnoCalendarioAtual.toInt();
    // The catalog is open already, from AbreCatalogo or from an earlier entry with another filter.
    IBQryVelts.Fecha();
    const bool Aberta = IBQryVelts.Abre(Filtro);
    // The rows are looked at only when the opening succeeded. With none, Avançar and Concluir are
    // both turned off, after ExibePagina had turned them on, and the user can go back or cancel.
    const bool TemLinhas = Aberta && !IBQryVelts.Linhas().EstaVazia();
    if (TemLinhas)
        IBQryVelts.SetLinhaAtual(0);
    BtnAvancar->setEnabled(TemLinhas);
    BtnOK->setEnabled(TemLinhas);
    DBGrDeclaracao->setFocus();
}

void TFoAssistRelatorios::EntraPagina8() {
    // Retornar stays off for the length of the search, so the page is not left in the middle of
    // it.
    BtnRetornar->setEnabled(false);
    PesquisaRecibos();
    BtnRetornar->setEnabled(true);
}

void TFoAssistRelatorios::PesquisaRecibos() {
    // Both choices are off until the end, so a click cannot start a second search inside the
    // first.
    RBJahTransmitidas->setEnabled(false);
    RBNaoTransmitidas->setEnabled(false);
    // Mode 1 looks for declarations already transmitted, mode 0 for those not transmitted.
    FrPesquisaDeclaracoes1->SetModo(RBJahTransmitidas->isChecked() ? 1 : 0);
    FrPesquisaDeclaracoes1->PesquisaCD = true;
    FrPesquisaDeclaracoes1->Pesquisa(ListaRecibos);
    // The result takes up to three lines at this width: in a frame of fixed size the grid under it
    // would squeeze them.
    QLabel* Resultado = FrPesquisaDeclaracoes1->LbMens;
    // The layout is settled first, since the height needed depends on the width the label really
    // gets.
    FrPesquisaDeclaracoes1->layout()->activate();
    Resultado->setMinimumHeight(Resultado->heightForWidth(Resultado->width()));
    // Only the empty case is dealt with here. When the selection changes,
    // FrPesquisaDeclaracoes1ChangeSelection sets the same three members either way.
    if (FrPesquisaDeclaracoes1->QtdeSelecionadas == 0) {
        BtnAvancar->setEnabled(false);
        BtnOK->setEnabled(false);
        Continua = false;
    }
    RBJahTransmitidas->setEnabled(true);
    RBNaoTransmitidas->setEnabled(true);
}

void TFoAssistRelatorios::FrPesquisaDeclaracoes1ChangeSelection() {
    // One ticked receipt is enough to go on; unticking the last one closes the way again.
    const bool Selecionada = FrPesquisaDeclaracoes1->QtdeSelecionadas > 0;
    BtnAvancar->setEnabled(Selecionada);
    BtnOK->setEnabled(Selecionada);
    Continua = Selecionada;
}

void TFoAssistRelatorios::EntraPagina10() {
    // Done on each entry, as the user may have gone back and chosen another declaration.
    // ExecutaAssistRelatorios calls Finaliza in the end.
    FrPesquisarVelt->Inicializa(&Velt, {});
}

// Fills the sample frame of the report page. The lists may be shorter than the labels: value()
// gives an empty text past the end, so what the previous report left is wiped. The monthly totals
// pass one example, which empties the second and third rows.
void TFoAssistRelatorios::ExibeExemplos(const QStringList& Descricao, const QStringList& Exemplos,
                                        const QStringList& Colunas) {
    for (int i = 0; i < 2; ++i)
        LbDescricao2[i]->setText(Descricao.value(i));
    for (int i = 0; i < 3; ++i)
        LbExemplo2[i]->setText(Exemplos.value(i));
    // The column titles side by side, each as wide as its text, as a report's heading reads.
    int X = 6;
    // Each title starts 12 after the end of the one before. If the first text is 40 wide, its
    // label is 42 and the second starts at 6 + 42 + 12 = 60.
    for (int i = 0; i < 4; ++i) {
        QLabel* Coluna = LbColuna2[i];
        Coluna->setText(Colunas.value(i));
        // Applies the label's style sheet first; otherwise the width could be measured with a font
        // other than the 7pt one that is drawn.
        Coluna->ensurePolished();
        const int Largura = Coluna->fontMetrics().horizontalAdvance(Coluna->text()) + 2;
        Coluna->setGeometry(X, Coluna->y(), Largura, Coluna->height());
        X += Largura + 12;
    }
}

// This report shows no column titles, so the empty list clears those of another report.
void TFoAssistRelatorios::RBTotaisCodigoClick() {
    ExibeExemplos(
        {QStringLiteral("Dados ordenados por código"), QStringLiteral("de retenção")},
        {QStringLiteral("Código 0561"), QStringLiteral("Código 0588"), QStringLiteral("Código 0924")}, {});
}

void TFoAssistRelatorios::RBListaBenefClick() {
    ExibeExemplos({QStringLiteral("Listagem dos funcionários"), QStringLiteral("com totais anuais")},
                  NomesExemplo, {});
    // The list has no detailed form, so the detail goes back to the summary and its sample
    // follows. A caller that wants another detail kept has to set it after this call.
    RBSintetico->setChecked(true);
    RBSinteticoClick();
}

void TFoAssistRelatorios::RBTotalMensalCodigoClick() {
    // Only three of the four title labels could be months; the last one stands for the total at
    // the end of the line.
    ExibeExemplos({QStringLiteral("Dados totalizados mensalmente"), QStringLiteral("por código de retenção")},
                  {QStringLiteral("Código 0561")},
                  {QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
                   QStringLiteral("Total")});
}

void TFoAssistRelatorios::RBGerencialClick() {
    ExibeExemplos(
        {QStringLiteral("Informações gerais de"), QStringLiteral("todas as declarações")},
        {QStringLiteral("Declarante xx.xxx.xxx")},
        {QStringLiteral("Ano-calendário"), QStringLiteral("Original"), QStringLiteral("Responsável")});
}

void TFoAssistRelatorios::RBSinteticoClick() {
    // The first two texts are the description and the other three the examples, hence the offset
    // of 2 in the second loop.
    const QString Textos[] = {QStringLiteral("O Relatório Sintético é resumido,"),
                              QStringLiteral("apresentando apenas os dados totais"),
                              QStringLiteral("Código 0561"), QStringLiteral("Código 0764"),
                              QStringLiteral("Código 8051")};
    for (int i = 0; i < 2; ++i)
        LbDescricao3[i]->setText(Textos[i]);
    for (int i = 0; i < 3; ++i)
        LbExemplo3[i]->setText(Textos[2 + i]);
}

void TFoAssistRelatorios::RBAnaliticoClick() {
    // Five spaces set the names off under their code, to show beneficiaries listed within it.
    const QString Recuo(5, u' ');
    LbDescricao3[0]->setText(QStringLiteral("O Relatório Analítico apresenta,"));
    LbDescricao3[1]->setText(QStringLiteral("dados de todos os beneficiários "));
    LbExemplo3[0]->setText(QStringLiteral("Código 0561"));
    LbExemplo3[1]->setText(Recuo + NomesExemplo[0]);
    LbExemplo3[2]->setText(Recuo + NomesExemplo[1]);
}

// Returns the code of the chosen report, or 0 when the wizard is already open, the catalog cannot
// be read, the user cancels or the wizard ends on the page without printing. Lista and
// NiBeneficiario are written only when the choice calls for them and otherwise keep the caller's
// values.
quint8 ExecutaAssistRelatorios(QStringList& Lista, TVelt& Velt, TColecaoVelt& ColecaoVelt,
                               QString& NiBeneficiario) {
    if (FoAssistRelatorios)
        return 0;
    TFoAssistRelatorios Form(Velt, ColecaoVelt, ObtemJanelaPrincipal());
    // Declared after Form and so destroyed before it, on the early returns as well.
    const TInstanciaUnica<TFoAssistRelatorios> Instancia(FoAssistRelatorios, &Form);
    // Set before BuscaInformacaoIni, which without it would find no stored value.
    Form.ArquivoIni =
        std::make_unique<TArquivoIni>(JuntaCaminho(ObtemPastaDados(), NomeArquivoOpcoesRelatorio.toString()));
    // The database layer has told the user why the catalog could not be read.
    if (!Form.AbreCatalogo())
        return 0;
    const auto& Consulta = ConsultaComprovanteExibido();
    // With no query registered, the statements count as available.
    Form.HabilitaOpcoes(Consulta ? Consulta() : true);
    Form.BuscaInformacaoIni();
    // The first page is entered before the modal loop starts, with the choices already enabled and
    // restored.
    Form.IndiceAtual = NumeroPagina(P::Boas);
    Form.ExecutaEstadoAtual();
    PosicionaSobrePrincipal(Form);

    quint8 Codigo = 0;
    // The page without printing can also be closed with the finishing button, so an accepted
    // window is not enough; the page it ended on is looked at too.
    if (Form.ExecutaModal() == mrOk && !Form.NaPagina(P::SemImpressao)) {
        Codigo = quint8(Form.Resultado());
        if (Codigo == quint8(TResultadoRelatorio::Recibos))
            Lista = Form.ListaRecibos;
        // The number may be left over from a choice the user went back on, so it is handed over
        // only for the statement of one beneficiary.
        if (Form.RBComprovante->isChecked() && Form.RBUmBeneficiario->isChecked())
            NiBeneficiario = Form.NiBeneficiario;
    }
    // From here on the steps are the same for an accepted and a cancelled window. The receipts are
    // cleared only after Lista has its copy.
    Form.FrPesquisarVelt->Finaliza();
    Form.ListaRecibos.clear();
    Form.FrPesquisaDeclaracoes1->LimpaSelecao();
    // The ticks are stored after a cancellation too, and the form must still exist, as they are
    // read from its buttons.
    Form.GravaDadosIni();
    return Codigo;
}

// Prints what a code from ExecutaAssistRelatorios stands for. Velt must still hold the declaration
// chosen there; Lista matters only for receipts and NiBeneficiario only for the statement of one
// beneficiary.
void ExecutaRelatorioEscolhido(quint8 Codigo, const QStringList& Lista, TVelt& Velt,
                               TColecaoVelt& ColecaoVelt, const QString& NiBeneficiario) {
    using R = TResultadoRelatorio;
    enum class TRelatorio {
        TotaisSintetico,
        TotaisAnalitico,
        Lista,
        Gerencial,
        Declaracao,
        Comprovantes,
        Pendencias,
        ComprovanteBeneficiario,
        TotalMensal
    };
    // One row for each code: the report and whether it is previewed. GerencialImprimir, for
    // instance, gives Gerencial and false. A new code needs a row here or nothing is printed for
    // it.
    struct TLinha {
        R Codigo;
        TRelatorio Relatorio;
        bool Visualizar;
    };
    // clang-format off
    static const TLinha Tabela[] = {
        {R::TotaisSinteticoVisualizar, TRelatorio::TotaisSintetico, true},
        {R::TotaisSinteticoImprimir, TRelatorio::TotaisSintetico, false},
        {R::TotaisAnaliticoVisualizar, TRelatorio::TotaisAnalitico, true},
        {R::TotaisAnaliticoImprimir, TRelatorio::TotaisAnalitico, false},
        {R::ListaBeneficiariosVisualizar, TRelatorio::Lista, true},
        {R::ListaBeneficiariosImprimir, TRelatorio::Lista, false},
        {R::GerencialVisualizar, TRelatorio::Gerencial, true},
        {R::GerencialImprimir, TRelatorio::Gerencial, false},
        {R::DeclaracaoVisualizar, TRelatorio::Declaracao, true},
        {R::DeclaracaoImprimir, TRelatorio::Declaracao, false},
        {R::ComprovantesVisualizar, TRelatorio::Comprovantes, true},
        {R::ComprovantesImprimir, TRelatorio::Comprovantes, false},
        {R::PendenciasVisualizar, TRelatorio::Pendencias, true},
        {R::PendenciasImprimir, TRelatorio::Pendencias, false},
        {R::ComprovanteBeneficiarioVisualizar, TRelatorio::ComprovanteBeneficiario, true},
        {R::ComprovanteBeneficiarioImprimir, TRelatorio::ComprovanteBeneficiario, false},
        {R::TotalMensalVisualizar, TRelatorio::TotalMensal, true},
        {R::TotalMensalImprimir, TRelatorio::TotalMensal, false},
    };
    // clang-format on
    if (Codigo == quint8(R::Recibos)) {
        // Receipts are dealt with before the table, in which they have no row, and go out with the
        // preview flag false.
        ImprimeRecibos(Lista, false, {});
        // The receipts' work file is of this run only.
        ApagaArquivo(ObtemPastaDados(), NomeArquivoRecibo.toString());
        return;
    }
    const auto Linha = std::find_if(std::begin(Tabela), std::end(Tabela),
                                    [Codigo](const TLinha& l) { return quint8(l.Codigo) == Codigo; });
    // A code without a row, such as Nenhum, ends here quietly.
    if (Linha == std::end(Tabela))
        return;
    const bool Visualizar = Linha->Visualizar;
    switch (Linha->Relatorio) {
    case TRelatorio::TotaisSintetico:
    case TRelatorio::TotaisAnalitico:
        // One routine serves both forms; its last argument asks for the detailed one.
        ImprimeTotaisPorCodigo(Velt, ColecaoVelt, Visualizar,
                               Linha->Relatorio == TRelatorio::TotaisAnalitico);
        break;
    case TRelatorio::Lista:
        ImprimeListaBeneficiarios(Velt, ColecaoVelt, Visualizar);
        break;
    case TRelatorio::Gerencial:
        // The only report here that takes no declaration, just the collection.
        ImprimeRelatorioGerencial(ColecaoVelt, Visualizar);
        break;
    case TRelatorio::Declaracao:
        ImprimeDeclaracao(Velt, ColecaoVelt, Visualizar);
        break;
    case TRelatorio::Comprovantes: {
        // Without beneficiaries there is no statement to issue.
        const TResumo* Resumo = Velt.GetResumoTotal();
        // Checked again although the wizard tests it, so that this function also holds for a code
        // that comes another way. The empty number in the call stands where the next case passes
        // one beneficiary.
        if (Resumo && Resumo->TotBenef.GetValorComSinal() > 0)
            ImprimeComprovantes(Velt, {}, Visualizar);
        break;
    }
    case TRelatorio::ComprovanteBeneficiario: {
        const TResumo* Resumo = Velt.GetResumoTotal();
        // The same guard for one beneficiary, whose number limits the print.
        if (Resumo && Resumo->TotBenef.GetValorComSinal() > 0)
            ImprimeComprovantes(Velt, NiBeneficiario, Visualizar);
        break;
    }
    case TRelatorio::Pendencias:
        // The list printed is the pendency window's own; gone meanwhile, nothing is printed.
        if (FoPendencias) {
            // Set before the click, which takes no argument and so has to find the choice already
            // in the frame.
            FoPendencias->FrVeltVerifica->Visualizar = Visualizar;
            FoPendencias->FrVeltVerifica->BbImprimirClick();
        }
        break;
    case TRelatorio::TotalMensal:
        ImprimeTotalMensalPorCodigo(Velt, ColecaoVelt, Visualizar);
        break;
    }
}
