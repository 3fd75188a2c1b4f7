/*
 * Runs the wizard that verifies a declaration, writes it to a chosen drive and, if the user wants,
 * transmits it. Each page has a state class whose Processa picks the next page, while the form
 * prepares a page in ExibePagina, does its work in ExecutaPagina and checks its input in
 * PodeAvancar. The work leaves its outcome in shared members, such as ResultadoGravacao,
 * CaminhoGravado and the counts of FrVeltVerifica, and the states read it from there. Verification
 * must come before writing, because it fills the ListaVerificacao that EntraGravacao consumes.
 * ExecutaAssistGeracao is the way in and hands the path and the wish for a printed receipt back to
 * the caller.
 */
#include "AssistGeracao.h"

#include "ArquivoIni.h"
#include "ArquivoVelt.h"
#include "BarraProgresso.h"
#include "Calendario.h"
#include "Erros.h"
#include "FResultTrans.h"
#include "IBColecaoVelt.h"
#include "InstanciaUnica.h"
#include "LinkSite.h"
#include "NomesArquivos.h"
#include "NumeroRecibo.h"
#include "PaginaAssistente.h"
#include "Pastas.h"
#include "PosicaoJanelas.h"
#include "TabelaCodigos.h"
#include "Unidades.h"
#include "UtilInterface.h"
#include "Velt.h"
#include "VeltLookupCombo.h"
#include "VeltVerifica.h"
#include "veltcmp07.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Tied to the running wizard by ExecutaAssistGeracao, which refuses to open a second one while
// this is set.
TFoAssistGeracao* FoAssistGeracao = nullptr;

// Ends in a colon because TEstadoGravacao appends the folder and the file name, each on a line of
// its own.
const QString TFoAssistGeracao::TextoRetornoErro =
    QStringLiteral("Se desejar realmente gravar esta declaração, você deve gravá-la em outra unidade ou "
                   "excluí-la da pasta: ");
const QString TFoAssistGeracao::TextoErrosVerificacao =
    QStringLiteral("Declaração apresentou erros e não pode ser gravada.");
const QString TFoAssistGeracao::TextoVerificacaoCancelada =
    QStringLiteral("Verificação de pendências cancelada. Declaração não pode ser gravada.");
const QString TFoAssistGeracao::TextoReciboInvalido = QStringLiteral("Número de recibo inválido.");
const QString TFoAssistGeracao::TextoCd =
    QStringLiteral("A declaração não pode ser gravada diretamente em CD, deverá ser gravada primeiramente "
                   "no disco rígido.");
// The colon after the letter is part of the text, so the argument is the bare letter: E gives "A
// unidade E: não está disponível".
const QString TFoAssistGeracao::TextoUnidadeAusente = QStringLiteral(
    "A unidade %1: não está disponível. Verifique se ela está conectada ou escolha outra unidade.");

namespace {

constexpr QStringView SecaoAssistente = u"AssistG";
constexpr QStringView SecaoGeracao = u"Geracao";
// Default for a drive or folder that the settings do not hold. The constructor compares the
// drive's letter with it to see whether one was ever stored.
constexpr QStringView NaoEscolhida = u"x";

using P = TPaginaGeracao;

// A state says where a button leads from its page; an error page has its texts set on the way.
class TEstadoGeracao : public TEstadoPagina<TFoAssistGeracao, P> {
public:
    using TEstadoPagina::TEstadoPagina;

protected:
    // Sets the texts and returns the page in one go, so a state can write Vai(Erro(...)).
    // PrimeiraParte also shows the bold paragraph about an existing receipt, which fits result 179
    // alone.
    P Erro(const QString& Texto, bool PrimeiraParte = false) {
        Form->MostraErro(Texto, PrimeiraParte);
        return P::Erro;
    }
};

class TEstadoBoas : public TEstadoGeracao {
public:
    explicit TEstadoBoas(TFoAssistGeracao* Form) : TEstadoGeracao(Form, P::Boas) {}
    bool Processa(TAcao Acao) override {
        // Only a rectifying declaration from 2002 on names the receipt of the one it corrects.
        const TVelt& Velt = Form->Velt;
        // This test comes before the one on Acao, so Concluir cannot skip the receipt page of a
        // rectifying declaration. One for 2001, or one that is not marked R, goes straight to the
        // verification.
        if (Velt.GetInRetific() == u"R" && NumeroAno(Velt.GetAnoRetencao()) >= 2002)
            return Vai(P::Recibo);
        // Concluir runs the verification at once and stops on its result.
        return Vai(P::Verificacao, Acao == TAcao::Concluir);
    }
};

class TEstadoVerificacao : public TEstadoGeracao {
public:
    explicit TEstadoVerificacao(TFoAssistGeracao* Form) : TEstadoGeracao(Form, P::Verificacao) {}
    bool Processa(TAcao) override {
        // SemErros is false both for a declaration with errors and for a run that was stopped, and
        // NumErros tells them apart: 3 gives the text about errors, 0 the one about the cancelled
        // verification.
        if (Form->FrVeltVerifica->SemErros())
            return Vai(P::Disco);
        return Vai(Erro(Form->FrVeltVerifica->NumErros > 0 ? TFoAssistGeracao::TextoErrosVerificacao
                                                           : TFoAssistGeracao::TextoVerificacaoCancelada));
    }
};

class TEstadoDisco : public TEstadoGeracao {
public:
    explicit TEstadoDisco(TFoAssistGeracao* Form) : TEstadoGeracao(Form, P::Disco) {}
    // The drive's page goes straight on to the writing.
    bool Processa(TAcao) override { return Vai(P::Gravacao, true); }
};

class TEstadoGravacao : public TEstadoGeracao {
public:
    explicit TEstadoGravacao(TFoAssistGeracao* Form) : TEstadoGeracao(Form, P::Gravacao) {}
    bool Processa(TAcao) override { return Vai(Destino()); }

private:
    // Turns the result that EntraGravacao stored into a page: 0 leads on to the question about
    // transmission, 179 to the error page with the folder and file in the way, and any other
    // number to the error page with the message TErro builds for it.
    P Destino() {
        switch (Form->ResultadoGravacao) {
        case 0:
            return P::OpcaoTransmissao;
        case 179: {
            // The receipt of a delivered declaration lies where it was to be written: the user decides.
            const QFileInfo Gravado(QDir::fromNativeSeparators(Form->CaminhoGravado));
            return Erro(TFoAssistGeracao::TextoRetornoErro + u'\n' +
                            QDir::toNativeSeparators(Gravado.path()) + u'\n' + Gravado.fileName() + u'\n' +
                            QStringLiteral(" (o arquivo com extensão rec também deverá ser copiado ou "
                                           "excluído, conforme sua decisão)"),
                        true);
        }
        default:
            return Erro(TErro::MontaMensagem(Form->ResultadoGravacao, {}));
        }
    }
};

class TEstadoSucesso : public TEstadoGeracao {
public:
    explicit TEstadoSucesso(TFoAssistGeracao* Form) : TEstadoGeracao(Form, P::Sucesso) {}
    bool Processa(TAcao) override { return Termina(); }
};

class TEstadoErro : public TEstadoGeracao {
public:
    explicit TEstadoErro(TFoAssistGeracao* Form) : TEstadoGeracao(Form, P::Erro) {}
    bool Processa(TAcao) override { return Termina(); }
};

class TEstadoTransmissao : public TEstadoGeracao {
public:
    explicit TEstadoTransmissao(TFoAssistGeracao* Form) : TEstadoGeracao(Form, P::Transmissao) {}
    bool Processa(TAcao) override {
        // Looked up after the sending, since the receipt's file is the proof that there is
        // something to print. Without it the box is hidden and unticked, and ExecutaAssistGeracao
        // then answers false.
        const bool Recibo =
            ArquivoExiste(ArquivoReciboEntrega(QDir::fromNativeSeparators(Form->CaminhoGravado)));
        Form->CBRecibo->setVisible(Recibo);
        Form->CBRecibo->setChecked(Recibo);
        return Vai(P::Sucesso);
    }
};

class TEstadoOpcaoTransmissao : public TEstadoGeracao {
public:
    explicit TEstadoOpcaoTransmissao(TFoAssistGeracao* Form) : TEstadoGeracao(Form, P::OpcaoTransmissao) {}
    bool Processa(TAcao) override {
        // The user may have come back to this page after choosing otherwise, so "Não" undoes what
        // the earlier path left in the boxes. This has to happen before CheckCertDigi is read
        // below.
        if (Form->RBNao->isChecked()) {
            Form->CBRecibo->hide();
            Form->CBRecibo->setChecked(false);
            // A tick left from an earlier "Sim" must not sign anything.
            Form->CheckCertDigi->setChecked(false);
        }
        // Assigned on every way through, also with false, so that a choice made earlier does not
        // linger. With "Sim" and the tick the path is the certificate's page and then the
        // transmission; with "Sim" alone it is the transmission at once.
        TransmitirComCertificado = Form->CheckCertDigi->isChecked();
        if (TransmitirComCertificado)
            return Vai(P::Certificado);
        return Vai(Form->RBNao->isChecked() ? P::Sucesso : P::Transmissao);
    }
};

class TEstadoRecibo : public TEstadoGeracao {
public:
    explicit TEstadoRecibo(TFoAssistGeracao* Form) : TEstadoGeracao(Form, P::Recibo) {}
    // Concluir runs the verification at once, as from the first page.
    bool Processa(TAcao Acao) override { return Vai(P::Verificacao, Acao == TAcao::Concluir); }
};

class TEstadoCertificado : public TEstadoGeracao {
public:
    explicit TEstadoCertificado(TFoAssistGeracao* Form) : TEstadoGeracao(Form, P::Certificado) {}
    bool Processa(TAcao) override { return Vai(Form->RBSim->isChecked() ? P::Transmissao : P::Sucesso); }
};

// A drive as the box shows it: its letter and the folder it stands for; given the box, a long
// folder shortened in the middle to the room the box has.
QString TextoDisco(const TUnidade& u, const QComboBox* Caixa = nullptr) {
    const QString Inicio = QString(u.Letra.toLower()) + QStringLiteral(": [");
    const QString Fim = QStringLiteral("]");
    QString Pasta = QDir::toNativeSeparators(u.Raiz);
    if (Caixa) {
        const QFontMetrics Medida = Caixa->fontMetrics();
        // The room for the folder is the box's text width less that of the letter, the brackets
        // and the colon, so the shortening touches the folder alone.
        Pasta =
            EncurtaCaminho(Pasta, Medida, LarguraTextoCombo(*Caixa) - Medida.horizontalAdvance(Inicio + Fim));
    }
    return Inicio + Pasta + Fim;
}

} // namespace

TFoAssistGeracao::TFoAssistGeracao(TVelt& Velt, TColecaoVelt& ColecaoVelt, QWidget* Dono)
    : TFormAssist(Dono), Velt(Velt), ColecaoVelt(ColecaoVelt) {
    setObjectName(QStringLiteral("FoAssistGeracao"));
    setWindowTitle(QStringLiteral("Assistente de Gravação da Declaração"));
    // The verification list and the results of the transmission need more room than the
    // framework's window gives.
    DefineTamanho(LarguraJanela, AlturaJanela);
    DefineContextoBotoes(ContextoAjuda);
    ArquivoIni = std::make_unique<TArquivoIni>(ObtemArquivoConfiguracao());

    // The pages come before the settings and the table of states: BuscaInformacaoIni selects in
    // DCBDisco and the loading fills DBLCUF, and both are created here.
    MontaPaginaBoas();
    MontaPaginaVerificacao();
    MontaPaginaDisco();
    MontaPaginaGravacao();
    MontaPaginaSucesso();
    MontaPaginaErro();
    MontaPaginaTransmissao();
    MontaPaginaOpcaoTransmissao();
    MontaPaginaRecibo();
    MontaPaginaCertificado();

    AdicionaEstados<TEstadoBoas, TEstadoVerificacao, TEstadoDisco, TEstadoGravacao, TEstadoSucesso,
                    TEstadoErro, TEstadoTransmissao, TEstadoOpcaoTransmissao, TEstadoRecibo,
                    TEstadoCertificado>(*this);

    // The drive chosen last time, or the one the box showed when the wizard ended.
    const QString UnidadeIni =
        ArquivoIni->LeTexto(SecaoAssistente.toString(), QStringLiteral("unidade"), NaoEscolhida.toString());
    // An entry that is present but empty has no first character to take, so it counts as not
    // chosen.
    Unidade = UnidadeIni.isEmpty() ? NaoEscolhida[0] : UnidadeIni[0];
    Diretorio =
        ArquivoIni->LeTexto(SecaoAssistente.toString(), QStringLiteral("diretorio"), NaoEscolhida.toString())
            .left(100);
    // With no drive stored, or with the diskette drive A, the text saved at the end of the last
    // run decides instead. If that gives no listed drive either, Unidade keeps its value until the
    // drive's page is shown.
    if (Unidade == NaoEscolhida[0] || Unidade == u'A')
        BuscaInformacaoIni();

    Escritor = std::make_unique<TArquivoVelt>();
    // The database layer tells the user why the states could not be read; the wizard then cannot
    // pass its first page.
    if (QList<TUnidadeFederacao> Ufs; LeUnidadesCatalogo(Ufs)) {
        std::vector<QStringList> Linhas;
        for (const TUnidadeFederacao& Uf : Ufs)
            Linhas.push_back({Uf.Sigla, Uf.Nome});
        DBLCUF->Carrega({QStringLiteral("SG_UF"), QStringLiteral("NM_UF")}, std::move(Linhas));
    }

    // Starting the first page comes last, since its check needs the widgets, the states and the
    // rows loaded into DBLCUF.
    PaginaAtual = 0;
    ExecutaEstadoAtual();
}

// Defined here, where TArquivoIni and TArquivoVelt are complete types, as the owning pointers need
// in order to destroy them.
TFoAssistGeracao::~TFoAssistGeracao() = default;

// ---- the pages, in their order

void TFoAssistGeracao::MontaPaginaBoas() {
    const int Largura = LarguraJanela - XConteudoAssistente - 16;
    QWidget* p = CriaPaginaAssistente(*this, P::Boas, TFiguraAssistente::Boas);
    TextoAssistente(p,
                    QStringLiteral("Este assistente gravará a sua declaração para que ela seja entregue à "
                                   "Secretaria da Kovar do Brasil pela internet."),
                    {XConteudoAssistente, 16, Largura, 40});
    TextoAssistente(p,
                    QStringLiteral("Se a declaração for gravada em disquete, ele deverá estar vazio. Se for "
                                   "gravada em unidade removível, verifique se há nela espaço suficiente."),
                    {XConteudoAssistente, 64, Largura, 56});
    TextoAssistente(p, QStringLiteral("Local de Transmissão:"), {XConteudoAssistente, 140, Largura, 20});
    DBLCUF = new TVeltLookupCombo(p);
    DBLCUF->setObjectName(QStringLiteral("DBLCUF"));
    DBLCUF->setGeometry(XConteudoAssistente, 162, 80, 22);
    DBLCUF->DefineColunas({{QStringLiteral("SG_UF"), {}, 3}, {QStringLiteral("NM_UF"), {}, 20}});
    DBLCUF->CampoChave = QStringLiteral("SG_UF");
    DBLCUF->CampoExibicao = QStringLiteral("SG_UF");
    DBLCUF->TamanhoMaximo = 2;
    DBLCUF->FiltroTecla = [](QChar c) { return c.isLetter(); };
    // Typing and closing the list lead to the same check, so the buttons follow the state however
    // it was entered.
    DBLCUF->OnChange = [this](QObject*) { DBLCUFChange(); };
    DBLCUF->OnCloseUp = [this](QObject*, bool) { DBLCUFChange(); };
}

void TFoAssistGeracao::MontaPaginaVerificacao() {
    QWidget* p = CriaPaginaAssistente(*this, P::Verificacao);
    FrVeltVerifica = new TFrVeltVerifica(p);
    FrVeltVerifica->setGeometry(p->rect().adjusted(8, 8, -8, -8));
    // The frame's own controls for finding and stopping are switched off; a run is stopped through
    // the wizard's Cancel, in CancelBtnClick.
    FrVeltVerifica->MostraLocalizar = false;
    FrVeltVerifica->MostraParar = false;
}

void TFoAssistGeracao::MontaPaginaDisco() {
    const int Largura = LarguraJanela - XConteudoAssistente - 16;
    QWidget* p = CriaPaginaAssistente(*this, P::Disco, TFiguraAssistente::Disco);
    TextoAssistente(
        p,
        QStringLiteral("A gravação poderá ser efetuada em disquete, disco rígido, unidade de rede "
                       "ou unidade removível."),
        {XConteudoAssistente, 16, Largura, 40});
    TextoAssistente(p, QStringLiteral("Indique a unidade  desejada para gravar a declaração."),
                    {XConteudoAssistente, 72, Largura, 20});
    DCBDisco = new QComboBox(p);
    DCBDisco->setObjectName(QStringLiteral("DCBDisco"));
    // The size is set before the items are added, because TextoDisco shortens each folder to the
    // room this box has.
    DCBDisco->setGeometry(XConteudoAssistente, 96, Largura, 24);
    // A drive whose folder is long shows the start and the end of it, the whole in its tooltip.
    for (const TUnidade& u : Unidades().Lista()) {
        // The item's data is the letter as a QChar. DefineDisco searches for it and DiscoEscolhido
        // reads it back, so the shown text may be shortened freely.
        DCBDisco->addItem(TextoDisco(u, DCBDisco), QVariant(u.Letra));
        DCBDisco->setItemData(DCBDisco->count() - 1, TextoDisco(u), Qt::ToolTipRole);
    }
    connect(DCBDisco, &QComboBox::currentIndexChanged, this,
            [this] { DCBDisco->setToolTip(DCBDisco->currentData(Qt::ToolTipRole).toString()); });
    // The first item became current while the list was being filled, before the connection above
    // existed, so its tooltip is set by hand.
    DCBDisco->setToolTip(DCBDisco->currentData(Qt::ToolTipRole).toString());
    // Qt emits activated for a choice by the user and not for setCurrentIndex. That is why
    // DefineDisco calls DCBDiscoChange itself.
    connect(DCBDisco, &QComboBox::activated, this, [this] { DCBDiscoChange(); });
}

void TFoAssistGeracao::MontaPaginaGravacao() {
    const int LarguraToda = LarguraJanela - 32;
    QWidget* p = CriaPaginaAssistente(*this, P::Gravacao);
    TextoAssistente(p, QStringLiteral("Preparando para Gravação ..."), {16, 60, LarguraToda, 20});
    // This bar and Gauge2 are handed to Escritor->Gera in EntraGravacao; ExibePagina sets both
    // back to 0 before each writing.
    Gauge1 = new TBarraProgresso(p);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(16, 84, LarguraToda, 20);
    TextoAssistente(p, QStringLiteral("Gravando a Declaração ..."), {16, 130, LarguraToda, 20});
    Gauge2 = new TBarraProgresso(p);
    Gauge2->setObjectName(QStringLiteral("Gauge2"));
    Gauge2->setGeometry(16, 154, LarguraToda, 20);
    Gauge2->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; background: white; } "
                                         "QProgressBar::chunk { background: blue; }"));
}

void TFoAssistGeracao::MontaPaginaSucesso() {
    const int Largura = LarguraJanela - XConteudoAssistente - 16;
    QWidget* p = CriaPaginaAssistente(*this, P::Sucesso, TFiguraAssistente::Chegada);
    MeSucesso = new QPlainTextEdit(p);
    MeSucesso->setObjectName(QStringLiteral("MeSucesso"));
    MeSucesso->setReadOnly(true);
    MeSucesso->setGeometry(XConteudoAssistente, 16, Largura, 200);
    CBRecibo = new QCheckBox(QStringLiteral("Imprimir Recibo"), p);
    CBRecibo->setObjectName(QStringLiteral("CBRecibo"));
    CBRecibo->setGeometry(XConteudoAssistente, 230, Largura, 24);
    // Stays hidden and unticked until TEstadoTransmissao finds a receipt on disk.
    CBRecibo->hide();
}

void TFoAssistGeracao::MontaPaginaErro() {
    const int Largura = LarguraJanela - XConteudoAssistente - 16;
    QWidget* p = CriaPaginaAssistente(*this, P::Erro, TFiguraAssistente::Erro);
    auto* Erros = new QWidget(p);
    Erros->setGeometry(XConteudoAssistente, 16, Largura, p->height() - 32);
    // A layout gives no room to a hidden widget, so LErro moves up to the top whenever MostraErro
    // hides the first paragraph.
    auto* LayoutErros = new QVBoxLayout(Erros);
    LayoutErros->setContentsMargins(0, 0, 0, 0);
    LbPrimeiraParteErro = new QLabel(
        QStringLiteral(
            "A declaração não foi gravada. Na unidade indicada, existe recibo de  transmissão  para  "
            "esta  declaração  (mesmo  declarante  e mesmo  tipo),    indicando  que  a  mesma  já  "
            "foi  transmitida  à Secretaria da Kovar do Brasil."),
        Erros);
    LbPrimeiraParteErro->setObjectName(QStringLiteral("LbPrimeiraParteErro"));
    LErro = new QLabel(TextoRetornoErro, Erros);
    LErro->setObjectName(QStringLiteral("LErro"));
    for (QLabel* l : {LbPrimeiraParteErro, LErro}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        LayoutErros->addWidget(l);
    }
    LbPrimeiraParteErro->setStyleSheet(QStringLiteral("font-weight: bold;"));
    LayoutErros->addStretch(1);
}

void TFoAssistGeracao::MontaPaginaTransmissao() {
    QWidget* p = CriaPaginaAssistente(*this, P::Transmissao);
    FrResultTrans = new TFrResultTrans(p);
    FrResultTrans->setGeometry(p->rect().adjusted(8, 8, -8, -8));
}

void TFoAssistGeracao::MontaPaginaOpcaoTransmissao() {
    const int LarguraToda = LarguraJanela - 32;
    QWidget* p = CriaPaginaAssistente(*this, P::OpcaoTransmissao);
    TextoAssistente(
        p,
        QStringLiteral("A transmissão da declaração é feita pelo Pontex, o programa de transmissão "
                       "da Secretaria da Kovar do Brasil, que pode ser copiado da página da "
                       "Secretaria na internet:"),
        {16, 16, LarguraToda, 40});
    LbSite = new TLinkSite(p);
    LbSite->setGeometry(16, 60, LarguraToda, 20);
    TextoAssistente(p, QStringLiteral("Deseja transmitir a declaração agora?"), {16, 110, LarguraToda, 20})
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    RBSim = new QRadioButton(QStringLiteral("Sim"), p);
    RBSim->setObjectName(QStringLiteral("RBSim"));
    RBSim->setGeometry(32, 138, 100, 22);
    RBNao = new QRadioButton(QStringLiteral("Não"), p);
    RBNao->setObjectName(QStringLiteral("RBNao"));
    RBNao->setGeometry(32, 164, 100, 22);
    auto* Grupo = new QButtonGroup(p);
    Grupo->addButton(RBSim);
    Grupo->addButton(RBNao);
    RBNao->setChecked(true);
    CheckCertDigi = new QCheckBox(QStringLiteral("Transmitir Utilizando Certificação Digital."), p);
    CheckCertDigi->setObjectName(QStringLiteral("CheckCertDigi"));
    CheckCertDigi->setGeometry(32, 204, LarguraToda - 16, 24);
    // setChecked on RBNao does not emit clicked, so RBNaoClick has not run and the matching
    // disabled state is set here.
    CheckCertDigi->setEnabled(false);
    connect(RBSim, &QRadioButton::clicked, this, [this] { RBSimClick(); });
    connect(RBNao, &QRadioButton::clicked, this, [this] { RBNaoClick(); });
}

void TFoAssistGeracao::MontaPaginaRecibo() {
    const int LarguraToda = LarguraJanela - 32;
    QWidget* p = CriaPaginaAssistente(*this, P::Recibo);
    TextoAssistente(p,
                    QStringLiteral("Informe abaixo o número constante do recibo da declaração anteriormente "
                                   "entregue."),
                    {16, 16, LarguraToda, 40});
    TextoAssistente(
        p,
        QStringLiteral("Atenção: um número de recibo incorreto torna impossível a entrega da "
                       "declaração. Se a declaração for transmitida com certificado digital, deixe "
                       "o campo em branco."),
        {16, 64, LarguraToda, 56})
        ->setStyleSheet(QStringLiteral("color: maroon;"));
    TextoAssistente(p, QStringLiteral("Número do Recibo:"), {16, 136, LarguraToda, 20});
    MENumRec = new QLineEdit(p);
    MENumRec->setObjectName(QStringLiteral("MENumRec"));
    // Digits only; the separators are the mask's.
    MENumRec->setInputMask(QStringLiteral("00.00.00.00.00-00;_"));
    MENumRec->setGeometry(16, 158, 160, 24);
}

void TFoAssistGeracao::MontaPaginaCertificado() {
    QWidget* p = CriaPaginaAssistente(*this, P::Certificado, TFiguraAssistente::Aviso);
    PaginaCertificado(p, QStringLiteral("Se preferir transmitir sem o certificado, volte e desmarque essa "
                                        "opção."));
}

// ---- settings and drives

void TFoAssistGeracao::BuscaInformacaoIni() {
    // The default "c" is one character long and so fails the size test below: without a stored
    // text nothing is selected. A stored "d: [/media/usb]" passes and selects drive D.
    const QString Disco =
        ArquivoIni->LeTexto(SecaoGeracao.toString(), QStringLiteral("Disco"), QStringLiteral("c"));
    if (Disco.size() > 1)
        DefineDisco(Disco[0]);
}

void TFoAssistGeracao::GravaDadosIni() {
    // The drive's whole text, as the box would show it if it had the room.
    const std::optional<TUnidade> u = DiscoEscolhido();
    // Without a chosen drive an empty text is stored, which BuscaInformacaoIni ignores on the next
    // run.
    ArquivoIni->GravaTexto(SecaoGeracao.toString(), QStringLiteral("Disco"), u ? TextoDisco(*u) : QString());
}

// Looks the drive up by its letter at each call instead of keeping a copy. The answer is empty
// when nothing is selected, so callers must test it before use.
std::optional<TUnidade> TFoAssistGeracao::DiscoEscolhido() const {
    if (DCBDisco->currentIndex() < 0)
        return std::nullopt;
    return Unidades().Unidade(DCBDisco->currentData().toChar());
}

// Changes nothing: it answers whether the chosen drive takes diskettes. No chosen drive counts as
// no diskette.
bool TFoAssistGeracao::MudaDrive() const {
    const std::optional<TUnidade> u = DiscoEscolhido();
    return u && u->Tipo == TTipoUnidade::Disquete;
}

// Takes the letter in either case, as the items hold capitals. A letter that is not in the list
// leaves the selection, Unidade and the settings as they were.
void TFoAssistGeracao::DefineDisco(QChar Letra) {
    const int i = DCBDisco->findData(QVariant(Letra.toUpper()));
    if (i < 0)
        return;
    DCBDisco->setCurrentIndex(i);
    DCBDiscoChange();
}

// Brings Unidade, Disquete and, for a diskette, Diretorio into line with the box; EntraGravacao
// later passes all three to the writer. Drive A as a diskette gives Diretorio "A:". The settings
// are written at once, so the choice outlives a cancelled wizard.
void TFoAssistGeracao::DCBDiscoChange() {
    if (DCBDisco->currentIndex() < 0)
        return;
    Unidade = DCBDisco->currentData().toChar().toUpper();
    Disquete = MudaDrive();
    if (Disquete)
        Diretorio = QString(Unidade) + u':';
    ArquivoIni->GravaTexto(SecaoAssistente.toString(), QStringLiteral("unidade"), QString(Unidade));
    ArquivoIni->GravaTexto(SecaoAssistente.toString(), QStringLiteral("diretorio"), Diretorio);
}

// ---- the first pages

void TFoAssistGeracao::DBLCUFChange() {
    const QString Texto = DBLCUF->text();
    if (Texto != Texto.toUpper()) {
        // setText sends the cursor to the end, which would disturb typing in the middle, so the
        // position is put back. Should the new text report a change again, the nested call finds
        // capitals already and does not set it once more.
        const int Cursor = DBLCUF->cursorPosition();
        DBLCUF->setText(Texto.toUpper());
        DBLCUF->setCursorPosition(Cursor);
    }
    const QString Uf = DBLCUF->text().trimmed();
    // Only a state of the table names where the declaration is delivered.
    const bool Escolhida = Uf.size() == 2 && DBLCUF->Localiza(QStringLiteral("SG_UF"), Uf);
    // Avançar and OK open and close together. PodeAvancar repeats the same test for this page, so
    // a change to one must be made in the other.
    BtnAvancar->setEnabled(Escolhida);
    BtnOK->setEnabled(Escolhida);
}

void TFoAssistGeracao::RBSimClick() {
    CheckCertDigi->setEnabled(true);
}

void TFoAssistGeracao::RBNaoClick() {
    CheckCertDigi->setEnabled(false);
}

// The mask's separators are part of the field's text even when no digit was typed, so an empty
// field can only be recognised after they are dropped: "12.34.56.78.90-12" gives "123456789012",
// and a field with separators alone gives an empty text.
QString TFoAssistGeracao::NumeroRecibo() const {
    QString Digitos;
    for (QChar c : MENumRec->text())
        if (c >= u'0' && c <= u'9')
            Digitos += c;
    return Digitos;
}

// ---- the pages

void TFoAssistGeracao::ExibePagina(int Pagina) {
    TrocaPainel(Pagina);
    // Success and error are the two pages whose states end the wizard, so the button that closes
    // it appears on them.
    DefineBotaoFechar(P(Pagina) == P::Sucesso || P(Pagina) == P::Erro);
    switch (P(Pagina)) {
    case P::Boas:
        // HabilitaBotoes goes first: DBLCUFChange then opens Avançar and OK if a state is already
        // chosen, as when the user comes back to this page. In the other order that result would
        // be overwritten.
        HabilitaBotoes(false, false, false, true);
        DBLCUFChange();
        break;
    case P::Disco: {
        HabilitaBotoes(true, true, true, true);
        // The data folder's drive unless the fixed drive C: was the last one chosen.
        if (Unidade == u'C') {
            DefineDisco(u'C');
        } else if (const std::optional<TUnidade> u = Unidades().UnidadeDaPasta(ObtemPastaDados())) {
            DefineDisco(u->Letra);
        } else {
            DCBDiscoChange();
        }
        break;
    }
    case P::Gravacao:
        Gauge1->DefinePosicao(0);
        Gauge2->DefinePosicao(0);
        HabilitaBotoes(false, false, false, true);
        break;
    case P::Sucesso:
        // Built only now, because the text names the folder in CaminhoGravado, which is known once
        // the writing is done.
        MeSucesso->setPlainText(TextoSucesso());
        HabilitaBotoes(false, false, true, false);
        break;
    case P::Erro:
        HabilitaBotoes(false, false, true, false);
        break;
    case P::Transmissao:
    case P::OpcaoTransmissao:
        HabilitaBotoes(false, true, true, true);
        break;
    default:
        HabilitaBotoes(true, true, true, true);
        break;
    }
}

QString TFoAssistGeracao::TextoSucesso() const {
    // Velt must have a declarant and, when that is not a person with a CPF, a responsible
    // establishment, since both are dereferenced here.
    const TContribuinte& Declarante = *Velt.GetDeclarante();
    const bool Pessoa = Declarante.GetTipoNi() == NiCpf;
    // A company files through one of its establishments: that is the identifier delivered.
    const QString Ni =
        Pessoa ? Declarante.GetNiFormatado() : Velt.GetEstabelecimentoResponsavel()->GetNiFormatado();
    const QString Seis(6, u' ');
    QStringList Linhas{QStringLiteral("Você gravou sua declaração com sucesso."),
                       QStringLiteral("      Velt 2007   Ano-Calendário: ") + Velt.GetAnoRetencao(),
                       Seis + Ni, Seis + Declarante.Nome.GetTexto(), QString(4, u' ')};
    // Disquete was set when the drive was chosen. On other drives the folder alone is named:
    // /media/usb/a.b shows /media/usb.
    if (Disquete)
        Linhas << QStringLiteral(" No disquete gravado, cole uma etiqueta com as informações")
               << QStringLiteral(" acima.");
    else
        Linhas << QStringLiteral("A declaração foi gravada em: ")
               << Seis +
                      QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(CaminhoGravado)).path());
    return Linhas.join(u'\n');
}

// The answer is true even after a failed verification or writing. The failure is not lost: the
// page's state reads it from FrVeltVerifica or ResultadoGravacao and leads to the error page.
bool TFoAssistGeracao::ExecutaPagina(int Pagina) {
    switch (P(Pagina)) {
    case P::Verificacao:
        EntraVerificacao();
        break;
    case P::Gravacao:
        EntraGravacao();
        break;
    case P::Transmissao:
        EntraTransmissao();
        break;
    default:
        break;
    }
    return true;
}

// Answers whether the page may be left. Where the input does not do, the drive and receipt pages
// tell the user why before answering false; the first page stays silent, as its buttons are closed
// until a state is chosen.
bool TFoAssistGeracao::PodeAvancar(int Indice) {
    switch (P(Indice)) {
    case P::Boas: {
        const QString Uf = DBLCUF->text().trimmed();
        return Uf.size() == 2 && DBLCUF->Localiza(QStringLiteral("SG_UF"), Uf);
    }
    case P::Disco: {
        // Neither a CD nor a volume that takes no writing receives the file.
        const std::optional<TUnidade> u = DiscoEscolhido();
        // This test comes first because it also covers a missing choice; the folder test below
        // dereferences the drive.
        if (!u || !u->Gravavel()) {
            TErro::ExibeMensagem(TextoCd, mtError, mbOK, 0);
            return false;
        }
        // A drive removed since the list was read: told as such, not as a full disk later on.
        if (!QFileInfo(u->Raiz).isDir()) {
            TErro::ExibeMensagem(TextoUnidadeAusente.arg(u->Letra), mtError, mbOK, 0);
            return false;
        }
        return true;
    }
    case P::Recibo: {
        const QString Numero = NumeroRecibo();
        // An empty number is accepted, as the page asks for a blank field when a digital
        // certificate is used. Clearing the field also drops anything that is not a digit.
        if (Numero.isEmpty()) {
            MENumRec->clear();
            return true;
        }
        // The length is tested first, so ValidaRecibo is given exactly 12 digits: 11 digits are
        // refused without calling it.
        if (Numero.size() != 12 || TNumeroRecibo::ValidaRecibo(Numero) != 0) {
            TErro::ExibeMensagem(TextoReciboInvalido, mtError, mbOK, 0);
            MENumRec->clear();
            MENumRec->setFocus();
            return false;
        }
        return true;
    }
    default:
        return true;
    }
}

// Both labels are set on every call, so the paragraph about a receipt from an earlier error cannot
// stay beside a different message.
void TFoAssistGeracao::MostraErro(const QString& Texto, bool PrimeiraParte) {
    LbPrimeiraParteErro->setVisible(PrimeiraParte);
    LErro->setText(Texto);
}

void TFoAssistGeracao::EntraVerificacao() {
    // The three buttons are closed while the verification runs, which leaves Cancel as the way to
    // stop it.
    BtnOK->setEnabled(false);
    BtnAvancar->setEnabled(false);
    BtnRetornar->setEnabled(false);
    // The key is the year followed by the declarant's number without its check digits: 2006 and
    // 123456789 give "2006123456789". The member keeps the list for EntraGravacao, which writes
    // the same declarations that were verified.
    ListaVerificacao = QStringList{Velt.GetAnoRetencao() + Velt.GetDeclarante()->GetNiSemDV()};
    FrVeltVerifica->Lista = ListaVerificacao;
    // Takes back a stop asked for in an earlier run, since CancelBtnClick sets it on every click.
    FrVeltVerifica->Parada = false;
    // The buttons come back however the run ends.
    struct THabilita {
        TFoAssistGeracao* Form;
        ~THabilita() {
            Form->BtnOK->setEnabled(true);
            Form->BtnAvancar->setEnabled(true);
            Form->BtnRetornar->setEnabled(true);
        }
    } Habilita{this};
    FrVeltVerifica->ExecutaVerificacao(QtdeItensVerificados);
}

void TFoAssistGeracao::EntraGravacao() {
    // An empty list means there was no verification since the last writing. Nothing is written
    // then, and ResultadoGravacao keeps the value it had.
    if (ListaVerificacao.isEmpty())
        return;
    // The states read CaminhoGravado and ResultadoGravacao after this call. The receipt number
    // goes in as bare digits, empty when the field was left blank or its page was not visited.
    ResultadoGravacao = Escritor->Gera(CaminhoGravado, &Cancelado, Velt, ColecaoVelt, Gauge1, Gauge2,
                                       ListaVerificacao, Unidade, Diretorio, {}, DBLCUF->text().trimmed(),
                                       NumeroRecibo(), Disquete, QtdeItensVerificados);
    // Used up, so entering the page again needs a new verification before anything is written.
    ListaVerificacao.clear();
}

void TFoAssistGeracao::EntraTransmissao() {
    // Closed during the sending, so the user cannot move on or start a second one before Envia
    // returns.
    BtnAvancar->setEnabled(false);
    BtnOK->setEnabled(false);
    // The list is replaced with the file just written, so the sending concerns this declaration
    // alone.
    FrResultTrans->ObtemLista().Define({CaminhoGravado});
    FrResultTrans->Envia();
    BtnAvancar->setEnabled(true);
    BtnOK->setEnabled(true);
}

void TFoAssistGeracao::CancelBtnClick() {
    // Asked for first and on every click. While a verification is under way Concluida is false and
    // the click only requests the stop, leaving the wizard open so that the page can report the
    // cancelled run; otherwise the click goes on to cancel the wizard.
    FrVeltVerifica->SetaParada(true);
    if (!FrVeltVerifica->Concluida)
        return;
    FrVeltVerifica->Finaliza();
    // Stops a packing under way; nothing else is running then.
    CancelarCompressao();
    TFormAssist::CancelBtnClick();
}

// True when the declaration was written and the receipt is to be printed: result 0 with the box
// unticked gives false, and so does any other result. When a wizard is already open, the answer is
// false and Caminho is left untouched.
bool ExecutaAssistGeracao(QString& Caminho, TVelt& Velt, TColecaoVelt& ColecaoVelt) {
    if (FoAssistGeracao)
        return false;
    TFoAssistGeracao Form(Velt, ColecaoVelt, ObtemJanelaPrincipal());
    // Declared after Form, so it is destroyed before it and the tie to the global pointer ends
    // while the form still exists.
    const TInstanciaUnica<TFoAssistGeracao> Instancia(FoAssistGeracao, &Form);
    PosicionaDialogo(Form, TPosicaoDialogo::Assistente);
    bool Recibo = false;
    // The tick counts only if the wizard was not cancelled. The drive and the path below are saved
    // and returned either way.
    if (Form.ExecutaModal() != mrCancel)
        Recibo = Form.CBRecibo->isChecked();
    Form.GravaDadosIni();
    Caminho = Form.CaminhoGravado;
    Form.FrResultTrans->Limpa();
    Form.Escritor.reset();
    return Form.ResultadoGravacao == 0 && Recibo;
}
