#include "FResultTrans.h"

#include "Cp1252.h"
#include "Erros.h"
#include "EventosPendentes.h"
#include "LinkSite.h"
#include "NomesArquivos.h"
#include "ProgramaTransmissao.h"
#include "UtilInterface.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibrary>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>

bool TransmitirComCertificado = false;

const QString TFrResultTrans::TextoNaoInstalado =
    QStringLiteral("O Pontex não está instalado no seu computador. Faça a cópia do programa da página da "
                   "Secretaria da Kovar do Brasil e instale-o.");
const QString TFrResultTrans::TextoDesatualizado =
    QStringLiteral("A versão do Pontex instalada no seu computador está desatualizada. Faça a cópia da "
                   "versão correta da página da Secretaria da Kovar do Brasil e instale-o.");
const QString TFrResultTrans::TextoNenhumaSelecionada = QStringLiteral("Nenhuma declaração foi selecionada.");
const QString TFrResultTrans::TextoCaminhoLongo = QStringLiteral("Caminho muito longo para a transmissão: ");

namespace {

// The buffers the transmission library takes: the file's name, its message, and one it does not
// read back.
constexpr std::size_t TamanhoArquivo = 256;
constexpr std::size_t TamanhoMensagem = 1024;
constexpr std::size_t TamanhoExtra = 128;

using TGaugeTransmissao = void (*)(int32_t Percentual);
using TSetaGaugeTransmissao = void (*)(TGaugeTransmissao Gauge);

// A library loaded for one sending, unloaded however the sending ends; the progress library
// forgets our callback first.
class TBibliotecasTransmissao {
public:
    TBibliotecasTransmissao() = default;
    ~TBibliotecasTransmissao() {
        if (SetaGauge)
            SetaGauge(nullptr);
        for (auto* b : {Progresso.get(), Transmissao.get()})
            if (b)
                b->unload();
    }
    TBibliotecasTransmissao(const TBibliotecasTransmissao&) = delete;
    TBibliotecasTransmissao& operator=(const TBibliotecasTransmissao&) = delete;

    std::unique_ptr<QLibrary> Transmissao;
    std::unique_ptr<QLibrary> Progresso;
    TSetaGaugeTransmissao SetaGauge = nullptr;
};

// The library's message: up to its first NUL and never past the buffer's last byte, code page 1252,
// each line feed as two blanks so that it reads on one line.
QString TextoMensagem(const char* Buffer) {
    QString Texto = DeCp1252(Buffer, qsizetype(qstrnlen(Buffer, TamanhoMensagem - 1)));
    return Texto.replace(u'\n', QStringLiteral("  "));
}

// The list of the hand-over. A file's new status repaints its own row, and only when it is in
// sight: the list view's own answer to any change lays every row out again and repaints them all,
// once per pass of events through a whole batch, for a status that never changes a row's size.
class TListaResultado : public QListView {
public:
    using QListView::QListView;

protected:
    void dataChanged(const QModelIndex& Primeiro, const QModelIndex& Ultimo,
                     const QList<int>& Papeis) override {
        if (Papeis == TItensResultado::PapeisDaSituacao)
            QAbstractItemView::dataChanged(Primeiro, Ultimo, Papeis);
        else
            QListView::dataChanged(Primeiro, Ultimo, Papeis);
    }
};

QPixmap Desenha(const std::function<void(QPainter&)>& Desenho) {
    QPixmap Imagem(16, 16);
    Imagem.fill(Qt::transparent);
    QPainter p(&Imagem);
    p.setRenderHint(QPainter::Antialiasing);
    Desenho(p);
    return Imagem;
}

} // namespace

// ---- the list

void TItensResultado::Define(const QStringList& Arquivos) {
    beginResetModel();
    FItens.clear();
    for (const QString& a : Arquivos)
        FItens.push_back({a, TSituacaoEnvio::Aguardando});
    endResetModel();
}

void TItensResultado::DefineSituacao(int i, TSituacaoEnvio Situacao) {
    FItens.at(std::size_t(i)).Situacao = Situacao;
    emit dataChanged(index(i), index(i), PapeisDaSituacao);
}

QString TItensResultado::Codigo(TSituacaoEnvio Situacao) {
    switch (Situacao) {
    case TSituacaoEnvio::Enviando:
        return QStringLiteral("30");
    case TSituacaoEnvio::Transmitida:
        return QStringLiteral("20");
    case TSituacaoEnvio::Erro:
        return QStringLiteral("10");
    case TSituacaoEnvio::Aviso:
        return QStringLiteral("40");
    case TSituacaoEnvio::Aguardando:
        break;
    }
    return {};
}

TSituacaoEnvio TItensResultado::SituacaoDoResultado(int32_t Resultado) {
    switch (Resultado) {
    case 0:
        return TSituacaoEnvio::Transmitida;
    case 2:
    case 1004:
    case 4896:
    case 6200:
        return TSituacaoEnvio::Aviso;
    default:
        return TSituacaoEnvio::Erro;
    }
}

int TItensResultado::rowCount(const QModelIndex& Pai) const {
    return Pai.isValid() ? 0 : int(FItens.size());
}

QVariant TItensResultado::data(const QModelIndex& Indice, int Papel) const {
    if (!Indice.isValid() || Indice.row() >= rowCount())
        return {};
    switch (Papel) {
    case Qt::DisplayRole:
        return Texto(Indice.row());
    case PapelSituacao:
        return int(Situacao(Indice.row()));
    case PapelArquivo:
        return Arquivo(Indice.row());
    default:
        return {};
    }
}

void TDesenhoResultado::paint(QPainter* Pintor, const QStyleOptionViewItem& Opcao,
                              const QModelIndex& Indice) const {
    const auto Situacao = TSituacaoEnvio(Indice.data(TItensResultado::PapelSituacao).toInt());
    const bool Selecionado = Opcao.state & QStyle::State_Selected;
    Pintor->save();
    Pintor->fillRect(Opcao.rect, Selecionado ? Opcao.palette.highlight() : Opcao.palette.base());
    QFont Fonte = Opcao.font;
    Fonte.setPointSize(8);
    Pintor->setFont(Fonte);
    Pintor->setPen(Selecionado ? Opcao.palette.color(QPalette::HighlightedText) : QColor(Qt::black));
    const QPixmap Imagem = TFrResultTrans::Figura(Situacao);
    if (!Imagem.isNull())
        Pintor->drawPixmap(Opcao.rect.left() + 4,
                           Opcao.rect.top() + (Opcao.rect.height() - Imagem.height()) / 2, Imagem);
    const int Recuo = Situacao == TSituacaoEnvio::Aviso ? 2 : 30;
    Pintor->drawText(Opcao.rect.adjusted(Recuo, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     Indice.data(TItensResultado::PapelArquivo).toString());
    Pintor->restore();
}

QSize TDesenhoResultado::sizeHint(const QStyleOptionViewItem& Opcao, const QModelIndex& Indice) const {
    QFont Fonte = Opcao.font;
    Fonte.setPointSize(8);
    const QSize Texto = QFontMetrics(Fonte).size(0, Indice.data(TItensResultado::PapelArquivo).toString());
    return {Texto.width() + 34, std::max(20, Texto.height() + 4)};
}

// ---- the frame

QPixmap TFrResultTrans::Figura(TSituacaoEnvio Situacao) {
    // A clock while the file goes, a green tick once it arrived, a red cross when it was refused.
    static const QPixmap ImgRelogio = Desenha([](QPainter& p) {
        p.setPen(QPen(QColor(0, 0, 128), 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    });
    static const QPixmap ImgOk = Desenha([](QPainter& p) {
        p.setPen(QPen(QColor(0, 150, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath Marca;
        Marca.moveTo(2.5, 8.5);
        Marca.lineTo(6.5, 12.5);
        Marca.lineTo(13.5, 3.5);
        p.drawPath(Marca);
    });
    static const QPixmap ImgErro = Desenha([](QPainter& p) {
        p.setPen(QPen(QColor(210, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
    switch (Situacao) {
    case TSituacaoEnvio::Enviando:
        return ImgRelogio;
    case TSituacaoEnvio::Transmitida:
        return ImgOk;
    case TSituacaoEnvio::Erro:
        return ImgErro;
    case TSituacaoEnvio::Aviso:
    case TSituacaoEnvio::Aguardando:
        break;
    }
    return {};
}

TFrResultTrans::TFrResultTrans(QWidget* Pai) : QFrame(Pai), FItens(new TItensResultado(this)) {
    setObjectName(QStringLiteral("FrResultTrans"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);

    PnTrans = new QFrame(this);
    PnTrans->setObjectName(QStringLiteral("PnTrans"));
    auto* LayoutTrans = new QVBoxLayout(PnTrans);
    LayoutTrans->setContentsMargins(0, 0, 0, 0);
    LbTitulo = new QLabel(QStringLiteral(" Resultados da transmissão"), PnTrans);
    LbTitulo->setObjectName(QStringLiteral("LbTitulo"));
    LbTitulo->setStyleSheet(
        QStringLiteral("font-weight: bold; color: white; background: navy; padding: 2px;"));
    LbxResultado = new TListaResultado(PnTrans);
    LbxResultado->setObjectName(QStringLiteral("LbxResultado"));
    LbxResultado->setModel(FItens);
    LbxResultado->setItemDelegate(new TDesenhoResultado(LbxResultado));
    LbxResultado->setSelectionMode(QAbstractItemView::SingleSelection);
    LbxResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LbxResultado->setUniformItemSizes(true);
    DefineContextoAjuda(LbxResultado, ContextoAjuda);
    connect(LbxResultado->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Atual) { MostraMensagem(Atual.row()); });
    LbDescomp = new QLabel(QStringLiteral("Descompactando a declaração ... "), PnTrans);
    LbDescomp->setObjectName(QStringLiteral("LbDescomp"));
    GgDescomp = new TBarraProgresso(PnTrans);
    GgDescomp->setObjectName(QStringLiteral("GgDescomp"));
    // Each file moves the gauge from its start to its end, in a batch of small files faster than
    // any screen shows: the sending's passes of events, one per interval, paint it as it is then.
    GgDescomp->DefinePinturaAdiada(true);
    auto* LinhaGauge = new QHBoxLayout;
    LinhaGauge->addWidget(LbDescomp);
    LinhaGauge->addWidget(GgDescomp, 1);
    MeErro = new QPlainTextEdit(PnTrans);
    MeErro->setObjectName(QStringLiteral("MeErro"));
    MeErro->setReadOnly(true);
    MeErro->setFixedHeight(4 * MeErro->fontMetrics().lineSpacing() + 12);
    DefineContextoAjuda(MeErro, ContextoAjuda);
    LayoutTrans->addWidget(LbTitulo);
    LayoutTrans->addWidget(LbxResultado, 1);
    LayoutTrans->addLayout(LinhaGauge);
    LayoutTrans->addWidget(MeErro);
    // The gauge's row keeps its place while hidden: the list does not jump at every file.
    for (QWidget* w : {static_cast<QWidget*>(LbDescomp), static_cast<QWidget*>(GgDescomp)}) {
        QSizePolicy Politica = w->sizePolicy();
        Politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(Politica);
        w->hide();
    }

    PnDownLoad = new QFrame(this);
    PnDownLoad->setObjectName(QStringLiteral("PnDownLoad"));
    auto* LayoutDownload = new QVBoxLayout(PnDownLoad);
    LbPontex =
        new QLabel(QStringLiteral("O Pontex não está instalado no seu computador. Vá ao site da Kovar e "
                                  "faça um download do programa e instale-o"),
                   PnDownLoad);
    LbPontex->setObjectName(QStringLiteral("LbPontex"));
    LbPontex->setWordWrap(true);
    LbPontex->setStyleSheet(QStringLiteral("font-weight: bold;"));
    LbSite = new TLinkSite(PnDownLoad);
    LayoutDownload->addWidget(LbPontex);
    LayoutDownload->addWidget(LbSite);
    LayoutDownload->addStretch(1);

    Layout->addWidget(PnTrans, 1);
    Layout->addWidget(PnDownLoad, 1);
    PnTrans->hide();
    PnDownLoad->hide();
}

TFrResultTrans::~TFrResultTrans() = default;

void TFrResultTrans::Limpa() {
    MeErro->clear();
    Mensagens.clear();
}

void TFrResultTrans::MostraMensagem(int Linha) {
    MeErro->setPlainText(Mensagens.value(Linha));
}

void TFrResultTrans::MostraDownload(const QString& Texto) {
    LbPontex->setText(Texto);
    PnTrans->hide();
    PnDownLoad->show();
}

void TFrResultTrans::Envia() {
    TCursorEspera Cursor;
    MeErro->clear();
    Mensagens.clear();
    if (FItens->Quantidade() == 0) {
        LbPontex->setText(TextoNenhumaSelecionada);
        LbSite->hide();
        LbSite->setEnabled(false);
        PnTrans->hide();
        PnDownLoad->show();
        return;
    }
    LbSite->show();
    LbSite->setEnabled(true);
    LbxResultado->setEnabled(false);
    // A failure of ours ends the sending, never the window: what was not sent says so.
    try {
        EnviaDeclaracoes();
    } catch (const TErro& Erro) {
        MarcaNaoEnviadas(Erro.ObtemTexto());
    } catch (const std::exception& Erro) {
        MarcaNaoEnviadas(QString::fromUtf8(Erro.what()));
    }
    LbxResultado->setEnabled(true);
}

void TFrResultTrans::AtualizaItem(int Linha, TSituacaoEnvio Nova, const QString& Mensagem) {
    FItens->DefineSituacao(Linha, Nova);
    while (Mensagens.size() <= Linha)
        Mensagens.append(QString());
    Mensagens[Linha] = Mensagem;
    MeErro->setPlainText(Mensagem);
}

void TFrResultTrans::MarcaNaoEnviadas(const QString& Motivo) {
    LbDescomp->hide();
    GgDescomp->hide();
    const int Primeira = std::max(FEmEnvio, 0);
    for (int i = Primeira; i < FItens->Quantidade(); ++i)
        if (i == FEmEnvio || FItens->Situacao(i) == TSituacaoEnvio::Aguardando)
            AtualizaItem(i, TSituacaoEnvio::Erro,
                         i == FEmEnvio ? QStringLiteral("A transmissão foi interrompida: ") + Motivo
                                       : QStringLiteral("A declaração não foi transmitida."));
    FEmEnvio = -1;
    LbxResultado->setCurrentIndex(FItens->index(Primeira));
    MostraMensagem(Primeira);
}

int32_t TFrResultTrans::ChamaBiblioteca(TEnviarDeclaracaoEx Enviar, char* Arquivo, char* Mensagem,
                                        char* Extra) {
    // The library may show windows of its own over ours.
    void* Janela = reinterpret_cast<void*>(window()->winId());
    return Enviar(Janela, Arquivo, TransmitirComCertificado ? 1 : 0, Mensagem, Extra);
}

void TFrResultTrans::EnviaDeclaracoes() {
    FEmEnvio = -1;
    const TConfiguracaoTransmissao Configuracao = LeConfiguracaoTransmissao();
    TBibliotecasTransmissao Bibliotecas;
    if (!Configuracao.Existe) {
        MostraDownload(TextoNaoInstalado);
        return;
    }
    if (VersaoTransmissao(Configuracao) < VersaoMinimaTransmissao) {
        MostraDownload(TextoDesatualizado);
        return;
    }
    Bibliotecas.Transmissao =
        CarregaBibliotecaSegura(Configuracao.Pasta, NomeBibliotecaTransmissao.toString());
    if (!Bibliotecas.Transmissao) {
        MostraDownload(TextoNaoInstalado);
        return;
    }
    PnTrans->show();
    PnDownLoad->hide();
    ProcessaMensagensPendentes();
    const auto Enviar =
        reinterpret_cast<TEnviarDeclaracaoEx>(Bibliotecas.Transmissao->resolve("EnviarDeclaracaoEx"));
    if (!Enviar) {
        // A library that cannot take files is no transmission program: the user is told so.
        MostraDownload(TextoNaoInstalado);
        return;
    }
    // Without the progress library the files go without a gauge.
    Bibliotecas.Progresso =
        CarregaBibliotecaSegura(Configuracao.Pasta, NomeBibliotecaProgressoTransmissao.toString());
    if (Bibliotecas.Progresso) {
        Bibliotecas.SetaGauge =
            reinterpret_cast<TSetaGaugeTransmissao>(Bibliotecas.Progresso->resolve("SetaGaugeTransmissao"));
        if (Bibliotecas.SetaGauge)
            Bibliotecas.SetaGauge(&TProgressoExterno::Informa);
    }

    std::array<char, TamanhoArquivo> Arquivo{};
    std::array<char, TamanhoMensagem> Mensagem{};
    std::array<char, TamanhoExtra> Extra{};
    // One binding for the whole sending, so that its passes of events keep their interval from one
    // file to the next instead of one at each file's start; the gauge steps at most once per
    // interval and always to its ends, since a repaint for every percent would cost a small file
    // more than its sending.
    TProgressoExterno Progresso(GgDescomp, TProgressoExterno::TPassos::PorIntervalo);
    for (int i = 0; i < FItens->Quantidade(); ++i) {
        Progresso.Bombeia();
        FEmEnvio = i;
        const QString Nome = FItens->Arquivo(i);
        const QByteArray Bytes = QFile::encodeName(Nome);
        // A name cut to the buffer would send another file, or none.
        if (std::size_t(Bytes.size()) >= Arquivo.size()) {
            LbDescomp->hide();
            GgDescomp->hide();
            AtualizaItem(i, TSituacaoEnvio::Erro, TextoCaminhoLongo + QDir::toNativeSeparators(Nome));
            continue;
        }
        Arquivo.fill(0);
        std::memcpy(Arquivo.data(), Bytes.constData(), std::size_t(Bytes.size()));
        Mensagem.fill(0);
        Extra.fill(0);
        FItens->DefineSituacao(i, TSituacaoEnvio::Enviando);

        // The gauge's row stays up from one file to the next: hidden between two calls it would only
        // flicker.
        GgDescomp->DefineFaixa(0, 100);
        LbDescomp->show();
        GgDescomp->show();
        const int32_t Resultado = ChamaBiblioteca(Enviar, Arquivo.data(), Mensagem.data(), Extra.data());
        // The list repaints the file's own row, and only when it is in sight.
        AtualizaItem(i, TItensResultado::SituacaoDoResultado(Resultado), TextoMensagem(Mensagem.data()));
    }
    LbDescomp->hide();
    GgDescomp->hide();
    FEmEnvio = -1;
    LbxResultado->setCurrentIndex(FItens->index(0));
    MostraMensagem(0);
}
