#include "FAssistImportacao.h"

#include "ArqComprovante.h"
#include "ArquivoIni.h"
#include "ArquivoTexto.h"
#include "ArquivoVelt.h"
#include "Assistentes.h"
#include "DialogoArquivo.h"
#include "DigitacaoLista.h"
#include "Dll.h"
#include "Erros.h"
#include "FErrosImportCompr.h"
#include "IBColecaoVelt.h"
#include "Imagens.h"
#include "ImportaVelt.h"
#include "InstanciaUnica.h"
#include "LeitorLinhas.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "PosicaoJanelas.h"
#include "PreviaImportacao.h"
#include "RetiraBarraFinal.h"
#include "UtilImpressora.h"
#include "UtilInterface.h"
#include "Velt.h"
#include "VeltCustomEdit.h"
#include "VeltGridImportacao.h"
#include "VeltPageControl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <cmath>

TFoAssistImportacao* FoAssistImportacao = nullptr;

namespace {

constexpr int LarguraJanela = 760;
constexpr int AlturaJanela = 440;
constexpr int AlturaPaginas = AlturaJanela - TFormAssist::AlturaBotoes;
constexpr int Margem = 12;
// Where the texts of a page with a picture begin.
constexpr int XConteudo = 172;

const QString SecaoImportacao = QStringLiteral("Importacao");

// Extensions of the delivery files of this and of earlier editions; the first six are of the
// layout whose year has two digits.
const QStringList ExtensoesAntigas{QStringLiteral("RFO"), QStringLiteral("RFR"), QStringLiteral("D90"),
                                   QStringLiteral("D91"), QStringLiteral("D00"), QStringLiteral("D01")};
const QStringList ExtensoesAtuais{QStringLiteral("D10"), QStringLiteral("D11"), QStringLiteral("DEC")};

// The file dialog's lists. Its patterns are separated by blanks, as the platform's dialog reads
// them, and "all files" is every name, with or without an extension.
const QStringList FiltrosDeclaracao{
    QStringLiteral("Arquivo texto (*.txt)"),
    QStringLiteral("Velt Original (*.dec *.d10 *.d00 *.d90 *.rfo)"),
    QStringLiteral("Velt Retificadora (*.d21 *.d11 *.d01 *.d91 *.rfr *.dec)"),
    QStringLiteral("Todos arquivos (*)"),
};
const QStringList FiltrosComprovante{QStringLiteral("Todos arquivos (*)"),
                                     QStringLiteral("Arquivo texto (*.txt)")};

// The glyph of the closing button of the last pages: a check mark.
QIcon IconeFechar() {
    QPixmap Imagem(16, 16);
    Imagem.fill(Qt::transparent);
    QPainter p(&Imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 140, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath Marca;
    Marca.moveTo(3, 8);
    Marca.lineTo(7, 12);
    Marca.lineTo(13, 4);
    p.drawPath(Marca);
    return QIcon(Imagem);
}

QLabel* Rotulo(QWidget* Pai, const QString& Texto, const QRect& Area, bool Quebra = true) {
    auto* l = new QLabel(Texto, Pai);
    l->setGeometry(Area);
    l->setWordWrap(Quebra);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QRadioButton* Opcao(QWidget* Pai, const char* Nome, const QString& Texto, const QRect& Area) {
    auto* b = new QRadioButton(Texto, Pai);
    b->setObjectName(QString::fromLatin1(Nome));
    b->setGeometry(Area);
    return b;
}

TBarraProgresso* Indicador(QWidget* Pai, const char* Nome, const QRect& Area) {
    auto* g = new TBarraProgresso(Pai);
    g->setObjectName(QString::fromLatin1(Nome));
    g->setGeometry(Area);
    g->setTextVisible(true);
    return g;
}

QFrame* Painel(QWidget* Pai, const char* Nome, const QRect& Area) {
    auto* f = new QFrame(Pai);
    f->setObjectName(QString::fromLatin1(Nome));
    f->setGeometry(Area);
    return f;
}

using P = TPaginaImportacao;

using TEstadoImportacao = TEstadoPagina<TFoAssistImportacao, P>;

class TEstadoImportacao1 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao1(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Boas) {}
    bool Processa(int) override { return Vai(P::Arquivo); }
};

class TEstadoImportacao2 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao2(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Arquivo) {}
    bool Processa(int Acao) override {
        const bool Concluir = Acao == AcaoConcluir;
        Form->DeslocamentoLeiaute = 0;
        Form->VeltTrabalho->Limpa();
        Form->VeltTrabalho->GetDeclarante()->SetTipoNi(NiIndeterminado);
        Form->NomeArquivo = Form->EdArquivo->text().trimmed();
        if (!Form->ImportaDeclaracao())
            return Vai(P::DeclaracaoComprovantes, Concluir);
        Form->ArquivoIni->GravaTexto(SecaoImportacao, QStringLiteral("ArqImporta"), Form->NomeArquivo);
        const QString Extensao = QFileInfo(Form->NomeArquivo).suffix().toUpper();
        Form->ArquivoCompactado = ExtensoesAntigas.contains(Extensao) || ExtensoesAtuais.contains(Extensao);
        if (!Form->ArquivoCompactado)
            return Vai(P::Declarante, Concluir);
        if (ExtensoesAntigas.contains(Extensao))
            Form->DeslocamentoLeiaute = 2;
        // The unpacking page goes on by itself.
        return Vai(P::Descompactacao, true);
    }
};

class TEstadoImportacao3 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao3(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Descompactacao) {}
    bool Processa(int Acao) override {
        if (Form->ResultadoDescompactacao == 1)
            return Vai(P::Declarante, Acao == AcaoConcluir);
        Form->LErro->setText(Form->ResultadoDescompactacao == 2
                                 ? QStringLiteral("A importação da declaração foi cancelada.")
                                 : QStringLiteral("A declaração não pôde ser importada, pois apresentou "
                                                  "problemas na descompactação do arquivo gerado."));
        return Vai(P::Erro);
    }
};

class TEstadoImportacao4 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao4(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Declarante) {}
    bool Processa(int Acao) override {
        if (Form->OutroEstabelecimento)
            TErro::ExibeMensagem(TErro::MontaMensagem(284, Form->CbAnoRet->currentText()), mtError, mbOK, 0);
        return Vai(P::Previa, Acao == AcaoConcluir);
    }
};

class TEstadoImportacao5 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao5(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Previa) {}
    // The import starts as the next page is entered, and its end leads on by itself.
    bool Processa(int) override { return Vai(P::Importacao, true); }
};

class TEstadoImportacao6 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao6(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Importacao) {}
    bool Processa(int) override {
        if (Form->ResultadoImportacao == 0)
            return Vai(P::Resumo);
        Form->LErro->setText(TErro::MontaMensagem(Form->ResultadoImportacao, {}));
        return Vai(P::Erro);
    }
};

class TEstadoImportacao7 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao7(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Resumo) {}
    bool Processa(int) override { return Termina(); }
};

class TEstadoImportacao8 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao8(TFoAssistImportacao* Form)
        : TEstadoImportacao(Form, P::DeclaracaoComprovantes) {}
    bool Processa(int Acao) override { return Vai(P::PreviaComprovantes, Acao == AcaoConcluir); }
};

class TEstadoImportacao9 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao9(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::PreviaComprovantes) {}
    bool Processa(int) override { return Vai(P::ImportacaoComprovantes, true); }
};

class TEstadoImportacao10 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao10(TFoAssistImportacao* Form)
        : TEstadoImportacao(Form, P::ImportacaoComprovantes) {}
    bool Processa(int) override { return Vai(P::ComprovantesImportados); }
};

class TEstadoImportacao11 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao11(TFoAssistImportacao* Form)
        : TEstadoImportacao(Form, P::ComprovantesImportados) {}
    bool Processa(int) override { return Termina(); }
};

class TEstadoImportacao12 : public TEstadoImportacao {
public:
    explicit TEstadoImportacao12(TFoAssistImportacao* Form) : TEstadoImportacao(Form, P::Erro) {}
    bool Processa(int) override { return Termina(); }
};

} // namespace

// ------------------------------------------------------------------------------------ construction

TFoAssistImportacao::TFoAssistImportacao(TColecaoVelt& ColecaoVelt, QWidget* Dono)
    : TFormAssist(Dono), ColecaoVelt(ColecaoVelt), ErrosTrabalho(std::make_unique<TErros>()),
      VeltTrabalho(std::make_unique<TVelt>()),
      ArquivoIni(std::make_unique<TArquivoIni>(ObtemArquivoConfiguracao())) {
    setObjectName(QStringLiteral("FoAssistImportacao"));
    setWindowTitle(QStringLiteral("Assistente de Importação de Dados"));
    setFixedSize(LarguraJanela, AlturaJanela);
    AreaPaginas->setGeometry(0, 0, LarguraJanela, AlturaPaginas);
    PnBotoes->setGeometry(0, AlturaPaginas, LarguraJanela, AlturaBotoes);
    Bevel->setGeometry(0, 0, LarguraJanela, 2);
    for (QPushButton* b : {BtnAvancar, BtnOK, BtnRetornar})
        b->move(b->x() + LarguraJanela - Largura, b->y());
    DefineContextoBotoes(ContextoAjuda);
    VeltTrabalho->SetErros(ErrosTrabalho.get());
    FRelogio.start();
    BuscaInformacaoIni();

    const int Direita = LarguraJanela - Margem;

    QWidget* p = CriaPagina(P::Boas, TFiguraAssistente::Disquete);
    Rotulo(p, windowTitle(), {XConteudo, 16, Direita - XConteudo, 24})
        ->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    Rotulo(
        p,
        QStringLiteral("Este Assistente  serve para que você utilize  dados de sua contabilidade  na "
                       "elaboração da Velt e de Comprovante de Rendimentos. Os  dados  deverão estar em um "
                       "arquivo texto com o leiaute  especificado pela Secretaria da Kovar do Brasil."),
        {XConteudo, 56, Direita - XConteudo, 72});
    Rotulo(p, QStringLiteral("(veja no menu  Ajuda - Leiaute do Arquivo)."),
           {XConteudo, 130, Direita - XConteudo, 22});
    Rotulo(
        p,
        QStringLiteral("Usar  o  assistente  é  fácil. Basta  clicar  no  botão \"Avançar\" e responder às "
                       "questões apresentadas."),
        {XConteudo, 166, Direita - XConteudo, 44});

    p = CriaPagina(P::Arquivo, TFiguraAssistente::Nenhuma);
    Rotulo(p, QStringLiteral("O que deseja importar?"), {Margem, 12, 400, 22})
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    RbDeclaracao = Opcao(p, "RbDeclaracao", QStringLiteral("Declaração"), {Margem + 12, 44, 300, 22});
    RbComprovante =
        Opcao(p, "RbComprovante", QStringLiteral("Comprovante de Rendimentos"), {Margem + 12, 70, 300, 22});
    auto* Tipos = new QButtonGroup(p);
    Tipos->addButton(RbDeclaracao);
    Tipos->addButton(RbComprovante);
    RbDeclaracao->setChecked(true);
    LbDescricao = Rotulo(p, {}, {Margem, 106, Direita - Margem, 48});
    LbDescricao->setObjectName(QStringLiteral("LbDescricao"));
    Rotulo(p, QStringLiteral("Arquivo:"), {Margem, 172, 120, 20});
    EdArquivo = new QLineEdit(p);
    EdArquivo->setObjectName(QStringLiteral("EdArquivo"));
    EdArquivo->setGeometry(Margem, 194, Direita - Margem - 40, 24);
    BitBtn1 = new QToolButton(p);
    BitBtn1->setText(QStringLiteral("..."));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(Direita - 32, 193, 32, 26);

    p = CriaPagina(P::Descompactacao, TFiguraAssistente::Nenhuma);
    Rotulo(p, QStringLiteral("Descomprimindo o arquivo ..."), {Margem, 120, 400, 22});
    Gauge3 = Indicador(p, "Gauge3", {Margem, 150, Direita - Margem, 20});

    p = CriaPagina(P::Declarante, TFiguraAssistente::Nenhuma);
    CriaDeclarante(p);

    p = CriaPagina(P::Previa, TFiguraAssistente::Nenhuma);
    Rotulo(
        p,
        QStringLiteral("Veja abaixo uma amostra de como os  registros serão importados para sua declaração"),
        {Margem, 10, Direita - Margem, 22});
    grdImpDecl = new TVeltGridImpDecl(p);
    grdImpDecl->setObjectName(QStringLiteral("grdImpDecl"));
    grdImpDecl->setGeometry(Margem, 38, Direita - Margem, AlturaPaginas - 46);

    p = CriaPagina(P::Importacao, TFiguraAssistente::Nenhuma);
    Rotulo(p, QStringLiteral("Importando ..."), {Margem, 110, 400, 22});
    LbImportando = Rotulo(p, {}, {Margem, 176, Direita - Margem, 22});
    LbImportando->setObjectName(QStringLiteral("LbImportando"));
    Gauge1 = Indicador(p, "Gauge1", {Margem, 140, Direita - Margem, 20});

    p = CriaPagina(P::Resumo, TFiguraAssistente::Chegada);
    const char* const Contadores[] = {"Declarações Importadas:",
                                      "Beneficiários Adicionados:",
                                      "Beneficiários Substituídos:",
                                      "Beneficiários Consolidados:",
                                      "Beneficiários Rejeitados:",
                                      "Registros Rejeitados:",
                                      "Avisos:",
                                      "Fundos ou Clubes:",
                                      "Justiça do Trabalho/Federal:"};
    for (int i = 0; i < 9; ++i) {
        Rotulo(p, QString::fromUtf8(Contadores[i]), {XConteudo, 14 + i * 22, 220, 20}, false);
        LbContadores[std::size_t(i)] =
            Rotulo(p, QStringLiteral("0"), {XConteudo + 230, 14 + i * 22, 90, 20}, false);
        LbContadores[std::size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    Rotulo(
        p,
        QStringLiteral("Examine a situação dos dados importados usando o Resumo da Declaração, a Verificação "
                       "de Pendências e o Relatório Gerencial."),
        {XConteudo, 222, Direita - XConteudo, 52});
    CBMostraRelatorio = new QCheckBox(QStringLiteral("Mostrar Relatório de Erros / Avisos"), p);
    CBMostraRelatorio->setObjectName(QStringLiteral("CBMostraRelatorio"));
    CBMostraRelatorio->setGeometry(XConteudo, 290, Direita - XConteudo, 24);
    CBMostraRelatorio->setChecked(true);
    CBMostraRelatorio->hide();

    p = CriaPagina(P::DeclaracaoComprovantes, TFiguraAssistente::Nenhuma);
    Rotulo(p, QStringLiteral("Selecione a declaração para onde os dados de comprovante serão importados."),
           {Margem, 10, Direita - Margem, 22});
    DBGrDeclaracao = new QTableView(p);
    DBGrDeclaracao->setObjectName(QStringLiteral("DBGrDeclaracao"));
    DBGrDeclaracao->setGeometry(Margem, 38, Direita - Margem, AlturaPaginas - 46);
    IBQryVelts.DefineColunas({{QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ"), 17},
                              {QStringLiteral("NM_NM_EMPR"), QStringLiteral("Nome/Nome Empresarial"), 65},
                              {QStringLiteral("AN_RETENCA"), QStringLiteral("Ano"), 5}});
    IBQryVelts.Associa(DBGrDeclaracao);
    DBGrDeclaracao->horizontalHeader()->setStretchLastSection(true);
    connect(DBGrDeclaracao, &QTableView::doubleClicked, this, [this] { BotaoAvancarOnClick(); });

    p = CriaPagina(P::PreviaComprovantes, TFiguraAssistente::Nenhuma);
    Rotulo(p, QStringLiteral("Veja abaixo uma amostra de como os  registros serão importados:"),
           {Margem, 10, Direita - Margem, 22});
    grdImpCompr = new TVeltGridImpCompr(p);
    grdImpCompr->setObjectName(QStringLiteral("grdImpCompr"));
    grdImpCompr->setGeometry(Margem, 38, Direita - Margem, AlturaPaginas - 46);

    p = CriaPagina(P::ImportacaoComprovantes, TFiguraAssistente::Nenhuma);
    Rotulo(p, QStringLiteral("Importando ..."), {Margem, 110, 400, 22});
    Gauge2 = Indicador(p, "Gauge2", {Margem, 140, Direita - Margem, 20});

    p = CriaPagina(P::ComprovantesImportados, TFiguraAssistente::Chegada);
    Rotulo(p, QStringLiteral("Importação de Comprovantes de Rendimentos Concluída."),
           {XConteudo, 24, Direita - XConteudo, 22})
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Rotulo(p, QStringLiteral("Comprovantes de Rendimentos importados:"), {XConteudo, 64, 300, 20}, false);
    lblComprImportados = Rotulo(p, QStringLiteral("0"), {XConteudo + 310, 64, 90, 20}, false);
    lblComprImportados->setObjectName(QStringLiteral("lblComprImportados"));
    Rotulo(p, QStringLiteral("Quantidade de Registros rejeitada:"), {XConteudo, 90, 300, 20}, false);
    lblComprRejeitados = Rotulo(p, QStringLiteral("0"), {XConteudo + 310, 90, 90, 20}, false);
    lblComprRejeitados->setObjectName(QStringLiteral("lblComprRejeitados"));
    for (QLabel* l : {lblComprImportados, lblComprRejeitados})
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LbErroComprovantes = Rotulo(p, {}, {XConteudo, 124, Direita - XConteudo, 60});
    LbErroComprovantes->setObjectName(QStringLiteral("LbErroComprovantes"));
    LbErroComprovantes->setStyleSheet(QStringLiteral("color: #b00000;"));
    MostraRelErroCompr = new QCheckBox(QStringLiteral("Mostrar Relatório de Erros"), p);
    MostraRelErroCompr->setObjectName(QStringLiteral("MostraRelErroCompr"));
    MostraRelErroCompr->setGeometry(XConteudo, 200, Direita - XConteudo, 24);
    MostraRelErroCompr->setChecked(true);
    MostraRelErroCompr->hide();

    p = CriaPagina(P::Erro, TFiguraAssistente::ConexaoDesfeita);
    LErro = Rotulo(p,
                   QStringLiteral("A declaração não pôde ser importada, pois apresentou problemas na "
                                  "descompactação do arquivo gerado."),
                   {XConteudo, 40, Direita - XConteudo, 120});
    LErro->setObjectName(QStringLiteral("LErro"));

    CriaPergunta();

    connect(RbDeclaracao, &QRadioButton::clicked, this, [this] { RbDeclaracaoClick(); });
    connect(RbComprovante, &QRadioButton::clicked, this, [this] { RbComprovanteClick(); });
    connect(EdArquivo, &QLineEdit::textChanged, this, [this] { EdArquivoChange(); });
    connect(BitBtn1, &QToolButton::clicked, this, [this] { ExecutaProtegido([this] { BitBtn1Click(); }); });

    AdicionaEstados<TEstadoImportacao1, TEstadoImportacao2, TEstadoImportacao3, TEstadoImportacao4,
                    TEstadoImportacao5, TEstadoImportacao6, TEstadoImportacao7, TEstadoImportacao8,
                    TEstadoImportacao9, TEstadoImportacao10, TEstadoImportacao11, TEstadoImportacao12>(*this);

    // The type-ahead sees every key of the window once all its controls exist, and moves the list
    // only on its page; the pause is measured on a monotonic clock.
    Digitacao = IBQryVelts.CriaDigitacao(this);
    Digitacao->Relogio = [this] { return FRelogio.elapsed(); };
    Digitacao->AoLocalizar = [this](int Linha) {
        if (NaPagina(P::DeclaracaoComprovantes))
            IBQryVelts.SetLinhaAtual(Linha);
    };

    RbDeclaracaoClick();
    for (int i = 1; i <= QtdePaginas; ++i)
        Paineis[std::size_t(i)]->hide();
    Panel13->hide();
    PaginaAtual = 0;
    IndiceAtual = 1;
    ExecutaEstadoAtual();
}

TFoAssistImportacao::~TFoAssistImportacao() {
    // The bound edits let go of the declaration before it goes.
    DENome->Associa(nullptr);
}

QWidget* TFoAssistImportacao::CriaPagina(TPaginaImportacao Pagina, TFiguraAssistente Tipo) {
    auto* p = new QWidget(AreaPaginas);
    p->setObjectName(QStringLiteral("Panel%1").arg(NumeroPagina(Pagina)));
    p->setGeometry(0, 0, LarguraJanela, AlturaPaginas);
    if (Tipo != TFiguraAssistente::Nenhuma) {
        auto* Imagem = new QLabel(p);
        Imagem->setObjectName(QStringLiteral("Figura"));
        Imagem->setGeometry(Margem, Margem, LarguraFiguraAssistente, AlturaFiguraAssistente);
        Imagem->setPixmap(FiguraAssistente(Tipo));
    }
    Paineis[std::size_t(NumeroPagina(Pagina))] = p;
    return p;
}

void TFoAssistImportacao::CriaDeclarante(QWidget* p) {
    const int Direita = LarguraJanela - Margem;
    constexpr int XCampo = 176;
    LAlteracaoDados = Rotulo(p, {}, {Margem, 8, Direita - Margem, 54});
    LAlteracaoDados->setObjectName(QStringLiteral("LAlteracaoDados"));
    LAlteracaoDados->setStyleSheet(QStringLiteral("font-weight: bold;"));

    PanelNome = Painel(p, "PanelNome", {Margem, 66, Direita - Margem, 30});
    Rotulo(PanelNome, QStringLiteral("Nome/Nome Empresarial:"), {0, 6, XCampo - Margem - 4, 20}, false);
    DENome = new TVeltEdit(PanelNome);
    DENome->setObjectName(QStringLiteral("DENome"));
    DENome->setGeometry(XCampo - Margem, 2, Direita - XCampo, 24);
    DENome->setMaxLength(60);
    DENome->OnExit = [this](QObject*) { DENomeExit(); };

    Rotulo(p, QStringLiteral("Ano-calendário:"), {Margem, 106, XCampo - Margem - 4, 20}, false);
    CbAnoRet = new QComboBox(p);
    CbAnoRet->setObjectName(QStringLiteral("CbAnoRet"));
    CbAnoRet->setGeometry(XCampo, 102, 90, 24);
    for (int Ano = 2007; Ano >= 2001; --Ano)
        CbAnoRet->addItem(QString::number(Ano));
    CbAnoRet->setCurrentIndex(-1);

    PanelNatureza = Painel(p, "PanelNatureza", {Margem, 134, Direita - Margem, 30});
    Rotulo(PanelNatureza, QStringLiteral("Natureza do Declarante:"), {0, 6, XCampo - Margem - 4, 20}, false);
    CbTipoDeclar = new QComboBox(PanelNatureza);
    CbTipoDeclar->setObjectName(QStringLiteral("CbTipoDeclar"));
    CbTipoDeclar->setGeometry(XCampo - Margem, 2, Direita - XCampo, 24);

    PanelFundos = Painel(p, "PanelFundos", {Margem, 172, Direita - Margem, 48});
    Rotulo(PanelFundos, QStringLiteral("O declarante é administrador de fundos ou clubes de investimentos?"),
           {0, 0, Direita - Margem, 20}, false);
    RBNatSim = Opcao(PanelFundos, "RBNatSim", QStringLiteral("Sim"), {24, 22, 70, 22});
    RBNatNao = Opcao(PanelFundos, "RBNatNao", QStringLiteral("Não"), {110, 22, 70, 22});
    RBNatNao->setChecked(true);

    PanelJustica = Painel(p, "PanelJustica", {Margem, 226, Direita - Margem, 68});
    Rotulo(PanelJustica,
           QStringLiteral(
               "O declarante é instituição financeira que na condição de depositária de crédito efetuou"),
           {0, 0, Direita - Margem, 20}, false);
    Rotulo(PanelJustica,
           QStringLiteral("pagamentos de rendimentos decorrentes de decisão da Justiça do Trabalho/Federal?"),
           {0, 20, Direita - Margem, 20}, false);
    RBAdSim = Opcao(PanelJustica, "RBAdSim", QStringLiteral("Sim"), {24, 42, 70, 22});
    RbAdNao = Opcao(PanelJustica, "RbAdNao", QStringLiteral("Não"), {110, 42, 70, 22});
    RbAdNao->setChecked(true);

    connect(CbAnoRet, &QComboBox::currentIndexChanged, this,
            [this] { ExecutaProtegido([this] { CbAnoRetChange(); }); });
    connect(CbTipoDeclar, &QComboBox::currentIndexChanged, this, [this](int Indice) {
        if (Indice >= 0)
            ExecutaProtegido([this] { CbTipoDeclarChange(); });
    });
    connect(RBNatSim, &QRadioButton::clicked, this, [this] { RBNatClick(true); });
    connect(RBNatNao, &QRadioButton::clicked, this, [this] { RBNatClick(false); });
    connect(RBAdSim, &QRadioButton::clicked, this, [this] { RBAdClick(true); });
    connect(RbAdNao, &QRadioButton::clicked, this, [this] { RBAdClick(false); });
}

void TFoAssistImportacao::CriaPergunta() {
    const int Direita = LarguraJanela - Margem;
    Panel13 = Painel(AreaPaginas, "Panel13", {0, 0, LarguraJanela, AlturaPaginas});
    LbBenefJaConsta = Rotulo(Panel13, {}, {Margem, 8, Direita - Margem, 40});
    LbBenefJaConsta->setObjectName(QStringLiteral("LbBenefJaConsta"));
    LbBenefJaConsta->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Rotulo(Panel13, QStringLiteral("Você deseja:"), {Margem, 52, 200, 20}, false);
    RBManter = Opcao(Panel13, "RBManter", QStringLiteral("Manter o atual"), {Margem + 12, 74, 320, 22});
    RBSubstitui = Opcao(Panel13, "RBSubstitui", QStringLiteral("Substituir pelo importado"),
                        {Margem + 12, 96, 320, 22});
    RBComplementa = Opcao(Panel13, "RBComplementa", QStringLiteral("Substituir pela soma dos dois"),
                          {Margem + 12, 118, 320, 22});
    OpcoesImportacao = new QButtonGroup(Panel13);
    OpcoesImportacao->addButton(RBManter, int(TAcaoImportacao::Mantem));
    OpcoesImportacao->addButton(RBSubstitui, int(TAcaoImportacao::Substitui));
    OpcoesImportacao->addButton(RBComplementa, int(TAcaoImportacao::Soma));

    Panel16 = Painel(Panel13, "Panel16", {Margem, 146, Direita - Margem, 28});
    Panel16->setAutoFillBackground(true);
    QPalette Cor = Panel16->palette();
    Cor.setColor(QPalette::Window, QColor(183, 183, 185));
    Panel16->setPalette(Cor);
    CBTodosReg =
        new QCheckBox(QStringLiteral("Aplicar a todos os registros que estiverem nesta situação"), Panel16);
    CBTodosReg->setObjectName(QStringLiteral("CBTodosReg"));
    CBTodosReg->setGeometry(8, 3, Direita - Margem - 16, 22);

    PcValores = new TVeltPageControl(Panel13);
    PcValores->setObjectName(QStringLiteral("PcValores"));
    PcValores->setGeometry(Margem, 182, Direita - Margem, AlturaPaginas - 190);
    struct TAba {
        const char* Titulo;
        std::vector<const char*> Linhas;
    };
    const TAba Abas[] = {
        {"Rendimentos Tributáveis", {"Rendimentos", "Deduções", "Imposto"}},
        {"Compensação de Imposto por Decisão Judicial", {"Ano Calendário", "Anos Anteriores"}},
        {"Tributação com Exigibilidade Suspensa", {"Rendimentos", "Deduções", "IRRF", "Depósito"}},
    };
    const char* const Colunas[] = {"Valores da base (Atual)", "Valores do arquivo (Importado)",
                                   "Valores consolidados (Soma)"};
    constexpr int XValores = 120;
    constexpr int LarguraValor = 190;
    int Linha = 0;
    for (const TAba& a : Abas) {
        auto* Aba = new QWidget;
        for (int c = 0; c < 3; ++c) {
            QLabel* t = Rotulo(Aba, QString::fromUtf8(Colunas[c]),
                               {XValores + c * (LarguraValor + 8), 4, LarguraValor, 34});
            t->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            t->setStyleSheet(QStringLiteral("color: navy;"));
        }
        for (std::size_t r = 0; r < a.Linhas.size(); ++r, ++Linha) {
            const int Y = 44 + int(r) * 28;
            Rotulo(Aba, QString::fromUtf8(a.Linhas[r]), {8, Y + 4, XValores - 12, 20}, false);
            for (int c = 0; c < 3; ++c) {
                auto* e = new TVeltEdit(Aba);
                e->setObjectName(QStringLiteral("EdValor%1_%2").arg(c).arg(Linha));
                e->setGeometry(XValores + c * (LarguraValor + 8), Y, LarguraValor, 24);
                e->TipoDeDado = TTipoDeDado::Numerico;
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                e->setReadOnly(true);
                e->setFocusPolicy(Qt::NoFocus);
                EdValores[std::size_t(c)][std::size_t(Linha)] = e;
            }
        }
        PcValores->addTab(Aba, QString::fromUtf8(a.Titulo));
    }
}

// ------------------------------------------------------------------------------------ settings and catalog

bool TFoAssistImportacao::AbreCatalogo() {
    // Income statements exist from this year on; the year is the program's own constant.
    return IBQryVelts.Abre(TFiltroCatalogo{.AnoMinimo = AnoInicialComprovantes});
}

void TFoAssistImportacao::BuscaInformacaoIni() {
    PastaInicial = ArquivoIni->LeTexto(SecaoImportacao, QStringLiteral("Diretorio"), ObtemPastaPrograma());
    PastaEscolhida.clear();
}

void TFoAssistImportacao::GravaDadosIni() {
    QString Pasta = PastaEscolhida;
    if (Pasta.isEmpty())
        Pasta = ArquivoIni->LeTexto(SecaoImportacao, QStringLiteral("Diretorio"), ObtemPastaPrograma());
    else if (!Pasta.endsWith(QDir::separator()))
        Pasta += QDir::separator();
    ArquivoIni->GravaTexto(SecaoImportacao, QStringLiteral("Diretorio"), Pasta);
}

void TFoAssistImportacao::showEvent(QShowEvent* Evento) {
    TFormAssist::showEvent(Evento);
    if (Evento->spontaneous())
        return;
    TGeometriaPrincipal Principal;
    if (!ObtemGeometriaPrincipal(Principal) || parentWidget() != ObtemJanelaPrincipal()) {
        CentraNaTela(*this);
        return;
    }
    move(PosicaoAssistImportacao(Principal, size(), PontosPorPolegadaTela(this)));
}

QPoint PosicaoAssistImportacao(const TGeometriaPrincipal& Principal, QSize Tamanho,
                               double PontosPorPolegada) {
    // nearbyint rounds in the default mode: to the nearest, a half to the even neighbour.
    const int Meio =
        int(std::nearbyint((Principal.AlturaCliente - Tamanho.height()) / 2.0 * PontosPorPolegada / 96.0));
    return {EsquerdaSobreCliente(Principal, Tamanho.width()),
            Principal.Topo + (Principal.Altura - Principal.AlturaCliente) + Meio};
}

// ------------------------------------------------------------------------------------ pages and buttons

void TFoAssistImportacao::ExibePagina(int Pagina) {
    struct TBotoes {
        bool Voltar, Avancar, Concluir, Cancelar, Fechar;
    };
    // clang-format off
    static constexpr TBotoes Tabela[QtdePaginas + 1] = {
        {},
        {false, true, false, true, false},   // welcome
        {true, true, true, true, false},     // file; Avançar and Concluir by its name
        {true, true, true, true, false},     // unpacking
        {true, true, true, true, false},     // declarant
        {true, true, true, true, false},     // preview
        {false, false, false, true, false},  // importing
        {false, false, true, false, true},   // summary
        {true, true, true, true, false},     // declaration of the statements
        {true, true, true, true, false},     // preview of the statements
        {false, false, false, true, false},  // importing the statements
        {false, false, true, true, true},    // statements imported
        {false, false, true, true, true},    // error
    };
    // clang-format on
    TrocaPainel(Pagina);
    if (Pagina < 1 || Pagina > QtdePaginas)
        return;
    const TBotoes& b = Tabela[Pagina];
    BtnRetornar->setEnabled(b.Voltar);
    BtnAvancar->setEnabled(b.Avancar);
    BtnOK->setEnabled(b.Concluir);
    CancelBtn->setEnabled(b.Cancelar);
    BtnOK->setText(b.Fechar ? QStringLiteral("&Fechar") : QStringLiteral("C&oncluir"));
    BtnOK->setIcon(b.Fechar ? IconeFechar() : QIcon());
    if (P(Pagina) == P::Arquivo)
        AtualizaBotoesArquivo();
    // A preview starts at its first row, now that its grid is shown with its size.
    if (P(Pagina) == P::Previa)
        grdImpDecl->SelecionaCelula(0, 1);
    if (P(Pagina) == P::PreviaComprovantes)
        grdImpCompr->SelecionaCelula(0, 1);
}

bool TFoAssistImportacao::ExecutaPagina(int Pagina) {
    switch (P(Pagina)) {
    case P::Descompactacao:
        EntraDescompactacao();
        break;
    case P::Declarante:
        EntraDeclarante();
        break;
    case P::Previa:
        EntraConfirmacao();
        break;
    case P::Importacao:
        EntraImportacao();
        break;
    case P::Resumo:
        EntraResumo();
        break;
    case P::DeclaracaoComprovantes:
        if (IBQryVelts.LinhaAtual() < 0 && !IBQryVelts.Linhas().EstaVazia())
            IBQryVelts.SetLinhaAtual(0);
        DBGrDeclaracao->setFocus();
        break;
    case P::PreviaComprovantes:
        EntraPreviaComprovantes();
        break;
    case P::ImportacaoComprovantes:
        EntraImportacaoComprovantes();
        break;
    default:
        break;
    }
    return true;
}

bool TFoAssistImportacao::PodeAvancar(int Indice) {
    switch (P(Indice)) {
    case P::Arquivo: {
        const QString Nome = EdArquivo->text().trimmed();
        if (Nome.isEmpty())
            return false;
        TLeitorLinhas Leitor;
        if (!TentaAbrirArquivo(Nome, [&] { return Leitor.Abre(Nome); }))
            return false;
        QString Linha;
        qint64 Tamanho = 0;
        if (Leitor.LeLinha(Linha, Tamanho))
            return true;
        // An empty file, or one that fails at its first line, has nothing to import.
        TErro::ExibeMensagem(QStringLiteral("Não foi possível ler o arquivo ") + Nome, mtError, mbOK, 0);
        return false;
    }
    case P::Declarante:
        return PodeSairDeclarante();
    case P::DeclaracaoComprovantes:
        return PodeSairDeclaracaoComprovantes();
    case P::PreviaComprovantes:
        return !ErroArquivo;
    default:
        return true;
    }
}

void TFoAssistImportacao::BtnAvancarClick() {
    BotaoAvancarOnClick();
}

void TFoAssistImportacao::CancelBtnClick() {
    BotaoCancelarOnClick();
}

void TFoAssistImportacao::BotaoAvancarOnClick() {
    if (PerguntaAberta()) {
        if (!OpcoesImportacao->checkedButton()) {
            TErro::ExibeMensagem(QStringLiteral("Uma das opções de importação deve ser selecionada."),
                                 mtInformation, mbOK, 0);
            return;
        }
        FechaPergunta();
        return;
    }
    // The list's double click comes here too.
    if (BtnAvancar->isEnabled())
        TFormAssist::BtnAvancarClick();
}

void TFoAssistImportacao::BotaoCancelarOnClick() {
    // Nothing happens when no unpacking runs.
    CancelarCompressao();
    if (PerguntaAberta())
        FechaPergunta();
    TFormAssist::CancelBtnClick();
}

bool TFoAssistImportacao::ImportaDeclaracao() const {
    return RbDeclaracao->isChecked();
}

bool TFoAssistImportacao::DeclaracaoArmazenada() const {
    return !VeltTrabalho->GetVeltDK().isEmpty();
}

// ------------------------------------------------------------------------------------ page 2

void TFoAssistImportacao::RbDeclaracaoClick() {
    LbDescricao->setText(QStringLiteral("Você poderá importar arquivos de declarações gravadas ou ,ainda, "
                                        "importar seus dados de um arquivo texto."));
}

void TFoAssistImportacao::RbComprovanteClick() {
    LbDescricao->setText(QStringLiteral("\rVocê somente poderá importar dados de arquivo texto."));
}

bool TFoAssistImportacao::ArquivoAceito() const {
    const QString Nome = EdArquivo->text();
    return !Nome.contains(u'*') && !Nome.trimmed().isEmpty() &&
           QFileInfo(Nome.trimmed()).suffix().toLower() != u"cmp";
}

void TFoAssistImportacao::EdArquivoChange() {
    AtualizaBotoesArquivo();
}

void TFoAssistImportacao::AtualizaBotoesArquivo() {
    if (!NaPagina(P::Arquivo))
        return;
    const QString Nome = EdArquivo->text();
    const bool Aceito = ArquivoAceito();
    BtnAvancar->setEnabled(Aceito);
    BtnOK->setEnabled(Aceito);
    const bool Cmp = QFileInfo(Nome.trimmed()).suffix().toLower() == u"cmp";
    // Told once as the name comes to end so, not at every key that keeps it so.
    if (Cmp && !FArquivoCmp) {
        FArquivoCmp = true;
        BitBtn1->setFocus();
        TErro::ExibeMensagem(TErro::MontaMensagem(269, Nome), mtError, mbOK, 0);
    }
    FArquivoCmp = Cmp;
}

void TFoAssistImportacao::BitBtn1Click() {
    const QStringList& Filtros = ImportaDeclaracao() ? FiltrosDeclaracao : FiltrosComprovante;
    TDialogoArquivo Dialogo(this, Filtros);
    Dialogo.setObjectName(QStringLiteral("OpenDialog1"));
    Dialogo.setFileMode(QFileDialog::ExistingFile);
    Dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // The stored index counts from 1; 0, and an index the list does not have, is its first entry.
    const int Mascara = ArquivoIni->LeInteiro(SecaoImportacao, QStringLiteral("Mascara"), 0);
    Dialogo.selectNameFilter(Filtros.at(Mascara >= 1 && Mascara <= Filtros.size() ? Mascara - 1 : 0));
    // The dialog opens where the last file was picked, else in the folder of the settings.
    QString Pasta = PastaEscolhida.isEmpty() ? PastaInicial : PastaEscolhida;
    if (!QFileInfo(Pasta).isDir())
        Pasta = ObtemPastaPrograma();
    Dialogo.setDirectory(Pasta);
    const bool Escolhido = Dialogo.exec() == QDialog::Accepted && !Dialogo.selectedFiles().isEmpty();
    // Back on the name, so that Enter goes on with it.
    EdArquivo->setFocus();
    if (!Escolhido)
        return;
    const QString Arquivo = QDir::toNativeSeparators(Dialogo.selectedFiles().constFirst());
    PastaEscolhida = QDir::toNativeSeparators(QFileInfo(Arquivo).absolutePath());
    ArquivoIni->GravaInteiro(SecaoImportacao, QStringLiteral("Mascara"),
                             int(Filtros.indexOf(Dialogo.selectedNameFilter())) + 1);
    EdArquivo->setText(Arquivo);
}

// ------------------------------------------------------------------------------------ pages 3, 5, 6, 7

void TFoAssistImportacao::EntraDescompactacao() {
    BtnRetornar->setEnabled(false);
    BtnAvancar->setEnabled(false);
    BtnOK->setEnabled(false);
    Gauge3->DefineFaixa(0, 100);
    // The unpacking lets the window's events through, so that Cancelar is seen.
    const TProgressoExterno Progresso(Gauge3);
    ResultadoDescompactacao = DescomprimirVelt(
        QFile::encodeName(NomeArquivo).constData(),
        QFile::encodeName(RetiraBarraFinal(ObtemPastaDados())).constData(), &TProgressoExterno::Informa);
    NomeArquivo = CaminhoArquivo(ObtemPastaDados(), NomeArquivoDeclaracao.toString());
}

void TFoAssistImportacao::EntraConfirmacao() {
    VeltTrabalho->GetDeclarante()->Nome.SetTexto(DENome->text());
    VeltTrabalho->SetAnoRetencao(CbAnoRet->currentText());
}

void TFoAssistImportacao::EntraImportacao() {
    TVelt& V = *VeltTrabalho;
    TContribuinte& Declarante = *V.GetDeclarante();
    if (Declarante.GetTipoNi() == NiIndeterminado)
        Declarante.SetTipoNi(V.GetNatureza() && V.GetNatureza()->GetDescricao() == u"Pessoa Física" ? NiCpf
                                                                                                    : NiCnpj);
    BtnAvancar->setEnabled(false);
    Gauge1->DefineFaixa(0, 100);
    LbImportando->clear();
    TParametrosImportacao P;
    P.Cancelar = &Cancelado;
    P.ArquivoEntrega = ArquivoCompactado;
    P.AnoArquivo = Importa.Ano;
    P.Decide = [this](TVeltItem& Atual, TVeltItem& Importado, TVeltItem& Consolidado,
                      TAcaoImportacao& Todos) { DecideAcaoVeltItem(Atual, Importado, Consolidado, Todos); };
    P.Alvo = &V;
    P.Arquivo = NomeArquivo;
    P.Rotulo = [this](const QString& Texto) { LbImportando->setText(Texto); };
    P.Gauge = Gauge1;
    P.Deslocamento = DeslocamentoLeiaute;
    P.Catalogo = &ColecaoVelt;
    TContadoresImportacao C;
    {
        TArquivoVelt Arquivo;
        ResultadoImportacao = Arquivo.Importa(P, C, NomeArquivoErros);
    }
    QtdeDeclaracoes = C.DeclaracoesImportadas;
    QtdeBenefAdicionados = C.BeneficiariosIncluidos;
    QtdeBenefSubstituidos = C.BeneficiariosSubstituidos;
    QtdeBenefConsolidados = C.BeneficiariosSomados;
    QtdeBenefRejeitados = C.RegistrosDescartados;
    QtdeRegistrosRejeitados = C.LinhasRejeitadas;
    QtdeFundos = C.AnexosFundoIncluidos;
    QtdeJustica = C.AnexosJudiciaisIncluidos;
    QtdeAvisos = C.Avisos;
    AnoArquivo = C.AnoArquivo;
    ExibeContadores();
}

void TFoAssistImportacao::ExibeContadores() {
    const int Valores[] = {QtdeDeclaracoes,
                           QtdeBenefAdicionados,
                           QtdeBenefSubstituidos,
                           QtdeBenefConsolidados,
                           QtdeBenefRejeitados,
                           QtdeRegistrosRejeitados,
                           QtdeAvisos,
                           QtdeFundos,
                           QtdeJustica};
    for (std::size_t i = 0; i < LbContadores.size(); ++i)
        LbContadores[i]->setText(QString::number(Valores[i]));
}

void TFoAssistImportacao::EntraResumo() {
    ExibeContadores();
    bool TemLinha = false;
    if (!NomeArquivoErros.isEmpty()) {
        TLeitorLinhas Leitor;
        QString Linha;
        qint64 Tamanho = 0;
        TemLinha = Leitor.Abre(JuntaCaminho(ObtemPastaErroImp(),
                                            NomeArquivoErros + ExtensaoLinhasImportacao.toString())) &&
                   Leitor.LeLinha(Linha, Tamanho);
    }
    CBMostraRelatorio->setVisible(TemLinha);
}

// ------------------------------------------------------------------------------------ run function

bool ExecutaAssistImportacao(TImportacao& Importacao, TColecaoVelt& ColecaoVelt) {
    if (FoAssistImportacao)
        return false;
    bool Importou = false;
    bool RelatorioComprovantes = false;
    QString NomeErros;
    int QtdeRejeitados = 0;
    {
        TFoAssistImportacao Form(ColecaoVelt, ObtemJanelaPrincipal());
        const TInstanciaUnica<TFoAssistImportacao> Instancia(FoAssistImportacao, &Form);
        Form.NomeArquivoErros = Importacao.NomeArquivo;
        Form.RbComprovante->setEnabled(!ColecaoVelt.EstaVazia());
        // The database layer has told the user why the catalog could not be read.
        if (!Form.AbreCatalogo())
            return false;
        Form.ExecutaModal();
        Form.GravaDadosIni();
        Importacao.Quantidade = Form.QtdeRegistrosRejeitados + Form.QtdeAvisos;
        if (Form.ImportaDeclaracao()) {
            Importacao.NomeArquivo = Form.NomeArquivoErros;
            Importacao.MostraRelatorio =
                !Form.CBMostraRelatorio->isHidden() && Form.CBMostraRelatorio->isChecked();
            Importacao.AnoArquivo = Form.AnoArquivo;
            Importacao.Leiaute2006 = Form.VeltTrabalho->GetLeiaute2006();
            Importou = Form.QtdeDeclaracoes > 0;
        } else {
            Importacao.MostraRelatorio = false;
            QtdeRejeitados = Form.QtdeComprRejeitados;
            NomeErros = Form.NomeArquivoErros;
            RelatorioComprovantes = !Form.MostraRelErroCompr->isHidden() &&
                                    Form.MostraRelErroCompr->isChecked() && QtdeRejeitados > 0;
        }
        Form.DENome->Associa(nullptr);
        Form.VeltTrabalho.reset();
        Form.IBQryVelts.Fecha();
    }
    // Without its error pair (a file that could not be read, error files that could not be made)
    // there is nothing to report.
    if (RelatorioComprovantes &&
        ArquivoExiste(ObtemPastaErroImp(), NomeErros + ExtensaoErrosImportacao.toString()) &&
        VerificaImpressora())
        ImprimeErrosComprovantes(NomeErros, QtdeRejeitados);
    return Importou;
}
