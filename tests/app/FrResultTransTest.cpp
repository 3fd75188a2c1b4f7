// The hand-over to the transmission program with the real stand-ins: what pon-tex.ini and the
// libraries installed let it do, what becomes of each file (status, picture and message), names
// too long for the library's buffer, the receipt left behind and its certificate, the progress
// shown, an empty list and a failure of ours in the middle of a sending.

#include "AplicacaoTeste.h"
#include "AssistenteTeste.h"
#include "CapturaTela.h"
#include "Esperas.h"
#include "FResultTrans.h"
#include "LinkSite.h"
#include "ReciboEntrega.h"
#include "TransmissaoTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

class FrResultTransTest : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacaoTeste();
        TransmitirComCertificado = false;
        Janela.resize(624, 343);
        Frame = new TFrResultTrans(&Janela);
        Frame->setGeometry(Janela.rect());
        Janela.show();
    }
    void TearDown() override {
        TransmitirComCertificado = false;
        DescarregaVerificadorRecibo();
    }
    void Envia(const QStringList& Arquivos) {
        Frame->ObtemLista().Define(Arquivos);
        Frame->Envia();
    }
    QString Entregue(const QString& Nome) const {
        return Ambiente.Pasta.Arquivo(QStringLiteral("entregas/") + Nome);
    }
    bool TemRecibo(const QString& Nome) const {
        return QFileInfo::exists(ArquivoReciboEntrega(Entregue(Nome)));
    }

    TAmbienteTransmissao Ambiente;
    QWidget Janela;
    TFrResultTrans* Frame = nullptr;
};

// A frame whose library call fails inside the program on the second file.
class TFrFalhaNoSegundo : public TFrResultTrans {
public:
    using TFrResultTrans::TFrResultTrans;
    int Chamadas = 0;

protected:
    int32_t ChamaBiblioteca(TEnviarDeclaracaoEx Enviar, char* Arquivo, char* Mensagem, char* Extra) override {
        if (++Chamadas == 2)
            throw std::runtime_error("memória insuficiente");
        return TFrResultTrans::ChamaBiblioteca(Enviar, Arquivo, Mensagem, Extra);
    }
};

} // namespace

// Only an installed transmission program of a version the hand-over takes, from an absolute folder
// only its owner may write, with the library and its export, gets the file; anything else says
// why on the download panel and sends nothing.
TEST_F(FrResultTransTest, ProgramaDeTransmissaoInstaladoOuNao) {
    const QString Arquivo = Ambiente.Entrega(QStringLiteral("EMPRESA.dec"));
    const QString Biblioteca = JuntaCaminho(Ambiente.Programa(), NomeBibliotecaTransmissao.toString());
    // clang-format off
    const struct {
        const char* Nome;
        std::function<void()> Prepara;
        QString Texto; // on the download panel; empty: sent
    } Casos[] = {
        {"sem pon-tex.ini", [&] { Ambiente.RemovePonTex(); }, TFrResultTrans::TextoNaoInstalado},
        {"versao 200700", [&] { Ambiente.Instala(QStringLiteral("200700")); }, TFrResultTrans::TextoDesatualizado},
        {"versao nao numerica", [&] { Ambiente.Instala(QStringLiteral("2007a")); }, TFrResultTrans::TextoDesatualizado},
        {"versao 200701", [&] { Ambiente.Instala(QStringLiteral("200701")); }, {}},
        {"versao 200799", [&] { Ambiente.Instala(QStringLiteral("200799")); }, {}},
        {"sem a biblioteca", [&] { QFile::remove(Biblioteca); }, TFrResultTrans::TextoNaoInstalado},
        {"sem a exportacao", [&] {
             Ambiente.CopiaBiblioteca(QStringLiteral(VELT_BIBLIOTECA_VELTNET07), NomeBibliotecaTransmissao.toString()); },
         TFrResultTrans::TextoNaoInstalado},
        {"Path relativo", [&] {
             Ambiente.PonTex(QString::fromLatin1(TAmbienteTransmissao::VersaoAtual),
                             QDir::current().relativeFilePath(Ambiente.Programa())); },
         TFrResultTrans::TextoNaoInstalado},
        {"pasta gravavel pelo grupo", [&] {
             QFile::setPermissions(Ambiente.Programa(), TAmbienteTransmissao::Modo | QFile::WriteGroup); },
         TFrResultTrans::TextoNaoInstalado},
        {"biblioteca gravavel por todos", [&] {
             QFile::setPermissions(Biblioteca, TAmbienteTransmissao::Modo | QFile::WriteOther); },
         TFrResultTrans::TextoNaoInstalado},
    };
    // clang-format on
    for (const auto& c : Casos) {
        Ambiente.Instala();
        QFile::remove(ArquivoReciboEntrega(Arquivo));
        c.Prepara();
        Envia({Arquivo});
        const bool Enviada = c.Texto.isEmpty();
        EXPECT_EQ(TemRecibo(QStringLiteral("EMPRESA.dec")), Enviada) << c.Nome;
        EXPECT_EQ(Frame->PnTrans->isVisible(), Enviada) << c.Nome;
        EXPECT_EQ(Frame->PnDownLoad->isVisible(), !Enviada) << c.Nome;
        if (Enviada) {
            EXPECT_EQ(Frame->ObtemLista().Texto(0), QStringLiteral("20") + Arquivo) << c.Nome;
        } else {
            EXPECT_EQ(Frame->LbPontex->text(), c.Texto) << c.Nome;
            EXPECT_TRUE(Frame->LbSite->isVisible()) << c.Nome;
            EXPECT_EQ(Frame->ObtemLista().Situacao(0), TSituacaoEnvio::Aguardando) << c.Nome;
        }
        if (QString(c.Nome) == u"sem a exportacao")
            CapturaTela(Janela, QStringLiteral("FrResultTrans-nao-instalado"));
        QFile::setPermissions(Ambiente.Programa(), TAmbienteTransmissao::Modo);
    }
    // The current folder is never the program's.
    EXPECT_NE(QDir::currentPath(), QFileInfo(Ambiente.Programa()).canonicalFilePath());
}

// Every class of result: its status code, its picture and the library's message, in the list's
// order; the first is selected at the end and each item shows its own message when chosen.
TEST_F(FrResultTransTest, CadaResultadoComSituacaoFiguraEMensagem) {
    Ambiente.Instala();
    TGanchosTransmissao Ganchos(Ambiente);
    const QString Longa = QString(1500, u'x');
    // clang-format off
    const struct {
        const char* Nome;
        int32_t Codigo; // -1: the stand-in's own
        QByteArray Mensagem; // forced, empty: the stand-in's own
        QString Codigo2;
        TSituacaoEnvio Situacao;
        QString Texto; // the message shown (its start, for the stand-in's own)
    } Casos[] = {
        {"RECEBIDA.dec", -1, {}, "20", TSituacaoEnvio::Transmitida,
         QStringLiteral("Declaração recebida com sucesso. Número de controle: ")},
        {"AVISO1004.dec", 1004, {}, "40", TSituacaoEnvio::Aviso, QStringLiteral("Declaração recebida com ressalva (código 1004).")},
        {"AVISO4896.dec", 4896, "Recebida; confira o recibo.", "40", TSituacaoEnvio::Aviso, QStringLiteral("Recebida; confira o recibo.")},
        {"AVISO6200.dec", 6200, {}, "40", TSituacaoEnvio::Aviso, QStringLiteral("Declaração recebida com ressalva (código 6200).")},
        {"AVISO2.dec", 2, {}, "40", TSituacaoEnvio::Aviso, QStringLiteral("Declaração recebida com ressalva (código 2).")},
        {"DUAS.dec", 9, "Primeira linha\nsegunda linha \xe7\xe3o", "10", TSituacaoEnvio::Erro,
         QStringLiteral("Primeira linha  segunda linha ção")},
        {"LONGA.dec", 9, Longa.toLatin1(), "10", TSituacaoEnvio::Erro, Longa.left(1023)},
    };
    // clang-format on
    QStringList Arquivos;
    for (const auto& c : Casos) {
        Arquivos << Ambiente.Entrega(QString::fromLatin1(c.Nome));
        if (c.Codigo >= 0)
            Ganchos.ForcaCodigo(QString::fromLatin1(c.Nome), c.Codigo);
        if (!c.Mensagem.isEmpty())
            Ganchos.ForcaMensagem(QString::fromLatin1(c.Nome), c.Mensagem);
    }
    // A file that is not there: the library refuses it with code 1.
    const QString Ausente = Entregue(QStringLiteral("AUSENTE.dec"));
    Arquivos << Ausente;
    Envia(Arquivos);

    const TItensResultado& Lista = Frame->ObtemLista();
    ASSERT_EQ(Lista.Quantidade(), int(std::size(Casos)) + 1);
    ASSERT_EQ(Frame->Mensagens.size(), Lista.Quantidade());
    for (int i = 0; i < int(std::size(Casos)); ++i) {
        const auto& c = Casos[i];
        EXPECT_EQ(Lista.Texto(i), c.Codigo2 + Arquivos[i]) << c.Nome;
        EXPECT_EQ(Lista.Situacao(i), c.Situacao) << c.Nome;
        if (c.Codigo < 0 || c.Mensagem.isEmpty())
            EXPECT_TRUE(Frame->Mensagens[i].startsWith(c.Texto))
                << c.Nome << " " << Frame->Mensagens[i].toStdString();
        else
            EXPECT_EQ(Frame->Mensagens[i], c.Texto) << c.Nome;
        Frame->LbxResultado->setCurrentIndex(Lista.index(i));
        EXPECT_EQ(Frame->MeErro->toPlainText(), Frame->Mensagens[i]) << c.Nome;
    }
    EXPECT_EQ(Lista.Texto(Lista.Quantidade() - 1), QStringLiteral("10") + Ausente);
    EXPECT_EQ(Frame->Mensagens.last(), QStringLiteral("O arquivo da declaração não foi encontrado."));
    // Only the files that arrived have their receipt.
    EXPECT_TRUE(TemRecibo(QStringLiteral("RECEBIDA.dec")));
    EXPECT_TRUE(TemRecibo(QStringLiteral("AVISO4896.dec")));
    EXPECT_FALSE(TemRecibo(QStringLiteral("DUAS.dec")));

    // The pictures: a tick, a cross, none for a warning; the clock while a file goes.
    const auto Chave = [](TSituacaoEnvio s) { return TFrResultTrans::Figura(s).cacheKey(); };
    EXPECT_FALSE(TFrResultTrans::Figura(TSituacaoEnvio::Transmitida).isNull());
    EXPECT_FALSE(TFrResultTrans::Figura(TSituacaoEnvio::Erro).isNull());
    EXPECT_FALSE(TFrResultTrans::Figura(TSituacaoEnvio::Enviando).isNull());
    EXPECT_TRUE(TFrResultTrans::Figura(TSituacaoEnvio::Aviso).isNull());
    EXPECT_NE(Chave(TSituacaoEnvio::Transmitida), Chave(TSituacaoEnvio::Erro));
    EXPECT_NE(Chave(TSituacaoEnvio::Enviando), Chave(TSituacaoEnvio::Erro));

    // At the end: the first selected with its message, the list usable, no gauge.
    Frame->LbxResultado->setCurrentIndex(Lista.index(0));
    EXPECT_EQ(Frame->MeErro->toPlainText(), Frame->Mensagens[0]);
    EXPECT_TRUE(Frame->LbxResultado->isEnabled());
    EXPECT_FALSE(Frame->GgDescomp->isVisible());
    EXPECT_FALSE(Frame->LbDescomp->isVisible());
    EXPECT_EQ(TextosQueNaoCabem(Janela), QString());
    CapturaTela(Janela, QStringLiteral("FrResultTrans-resultados"));

    // Clearing leaves no message behind.
    Frame->Limpa();
    EXPECT_TRUE(Frame->MeErro->toPlainText().isEmpty());
    EXPECT_TRUE(Frame->Mensagens.isEmpty());
}

// A name the library's buffer of 256 bytes cannot hold whole with its end is never cut: the file
// is refused here, without calling the library; one byte less still goes to the library.
TEST_F(FrResultTransTest, CaminhoLongoNuncaEhCortado) {
    Ambiente.Instala();
    TGanchosTransmissao Ganchos(Ambiente);
    const QString Base = Ambiente.Pasta.Arquivo(QStringLiteral("entregas/"));
    const auto Caminho = [&](int Bytes) { return Base + QString(Bytes - int(Base.toUtf8().size()), u'a'); };
    const QString Cabe = Caminho(255);
    // Two bytes per character beyond the ASCII range: the limit is in bytes.
    QString Longo = Caminho(255);
    Longo.chop(1);
    Longo += u'ç';
    ASSERT_EQ(QFile::encodeName(Cabe).size(), 255);
    ASSERT_EQ(QFile::encodeName(Longo).size(), 256);
    Envia({Longo, Cabe});
    EXPECT_EQ(Frame->ObtemLista().Texto(0), QStringLiteral("10") + Longo);
    EXPECT_EQ(Frame->Mensagens[0], TFrResultTrans::TextoCaminhoLongo + Longo);
    EXPECT_EQ(Ganchos.Chamadas(), 1);
    EXPECT_EQ(Frame->ObtemLista().Texto(1), QStringLiteral("10") + Cabe);
    EXPECT_EQ(Frame->Mensagens[1], QStringLiteral("O arquivo da declaração não foi encontrado."));
}

// The receipt left beside the file passes the receipt check, signed with the declarant's
// certificate exactly when the flag asks for it.
TEST_F(FrResultTransTest, ReciboAceitoComOuSemCertificado) {
    Ambiente.Instala();
    TGanchosTransmissao Ganchos(Ambiente);
    for (const bool Certificado : {false, true}) {
        const QString Nome = Certificado ? QStringLiteral("ASSINADA.dec") : QStringLiteral("SIMPLES.dec");
        TransmitirComCertificado = Certificado;
        Envia({Ambiente.Entrega(Nome)});
        EXPECT_EQ(Ganchos.UltimoCertificado(), Certificado ? 1 : 0);
        TReciboEntrega Recibo;
        EXPECT_EQ(Recibo.LeArquivoRecibo(ArquivoReciboEntrega(Entregue(Nome)),
                                         TArquivoIni(Ambiente.Trabalho(Nome))),
                  ReciboImprime)
            << Certificado;
        EXPECT_EQ(Recibo.DadosRecibo.NiCertificado,
                  Certificado ? QStringLiteral("11222333000181") : QString());
    }
}

// The gauge and its label show while a file goes and follow what the library reports, up to 100;
// without the progress library the files still go, with no gauge moving.
TEST_F(FrResultTransTest, ProgressoDaTransmissao) {
    Ambiente.Instala();
    TGanchosTransmissao Ganchos(Ambiente);
    Ganchos.Demora(250);
    const QString Arquivo = Ambiente.Entrega(QStringLiteral("EMPRESA.dec"));
    QList<int> Valores;
    bool Visivel = true;
    bool Capturada = false;
    QObject::connect(Frame->GgDescomp, &QProgressBar::valueChanged, Frame, [&](int v) {
        // The frame's own reset to 0 before each file is not the library's.
        if (v == 0)
            return;
        Valores << v;
        Visivel = Visivel && Frame->GgDescomp->isVisible() && Frame->LbDescomp->isVisible();
        if (v >= 50 && !Capturada) {
            Capturada = true;
            EXPECT_EQ(Frame->ObtemLista().Situacao(0), TSituacaoEnvio::Enviando);
            CapturaTela(Janela, QStringLiteral("FrResultTrans-enviando"));
        }
    });
    Envia({Arquivo});
    ASSERT_GE(Valores.size(), 3);
    EXPECT_TRUE(std::is_sorted(Valores.begin(), Valores.end()));
    EXPECT_EQ(Valores.last(), 100);
    EXPECT_TRUE(Visivel);
    EXPECT_FALSE(Frame->GgDescomp->isVisible());

    Valores.clear();
    QFile::remove(JuntaCaminho(Ambiente.Programa(), NomeBibliotecaProgressoTransmissao.toString()));
    QFile::remove(ArquivoReciboEntrega(Arquivo));
    Envia({Arquivo});
    EXPECT_EQ(Frame->ObtemLista().Situacao(0), TSituacaoEnvio::Transmitida);
    EXPECT_TRUE(TemRecibo(QStringLiteral("EMPRESA.dec")));
    EXPECT_TRUE(Valores.isEmpty());
}

// A file's new status repaints its own row, and nothing when the row is out of sight: a batch
// of many files would otherwise lay out and repaint the whole list at every pass of events.
TEST_F(FrResultTransTest, NovaSituacaoRepintaSoALinhaVisivel) {
    QStringList Arquivos;
    for (int i = 0; i < 60; ++i)
        Arquivos << Entregue(QStringLiteral("ARQUIVO%1.dec").arg(i));
    Frame->ObtemLista().Define(Arquivos);
    Frame->PnTrans->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Janela, PrazoEsperaMs));
    QCoreApplication::processEvents();
    QWidget* Vista = Frame->LbxResultado->viewport();
    const QModelIndex Ultima = Frame->ObtemLista().index(59);
    ASSERT_FALSE(Vista->rect().intersects(Frame->LbxResultado->visualRect(Ultima)));
    struct TPinturas : QObject {
        QRegion Pintada;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                Pintada += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } Pinturas;
    Vista->installEventFilter(&Pinturas);
    const auto Passagem = [] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };

    Frame->ObtemLista().DefineSituacao(59, TSituacaoEnvio::Transmitida);
    Passagem();
    EXPECT_TRUE(Pinturas.Pintada.isEmpty()) << Pinturas.Pintada.boundingRect().height();

    const QModelIndex Primeira = Frame->ObtemLista().index(0);
    Frame->ObtemLista().DefineSituacao(0, TSituacaoEnvio::Transmitida);
    Passagem();
    // What the list shows of the row (a row holds a path, which may run past the list's right side).
    EXPECT_EQ(Pinturas.Pintada, QRegion(Frame->LbxResultado->visualRect(Primeira).intersected(
                                    Frame->LbxResultado->viewport()->rect())));
}

TEST_F(FrResultTransTest, NenhumaDeclaracaoSelecionada) {
    Ambiente.Instala();
    Envia({});
    EXPECT_TRUE(Frame->PnDownLoad->isVisible());
    EXPECT_FALSE(Frame->PnTrans->isVisible());
    EXPECT_EQ(Frame->LbPontex->text(), TFrResultTrans::TextoNenhumaSelecionada);
    EXPECT_FALSE(Frame->LbSite->isVisible());
    EXPECT_FALSE(Frame->LbSite->isEnabled());
    CapturaTela(Janela, QStringLiteral("FrResultTrans-nenhuma"));
    // The link comes back for the next sending.
    Envia({Ambiente.Entrega(QStringLiteral("EMPRESA.dec"))});
    EXPECT_TRUE(Frame->LbSite->isEnabled());
}

// A failure of the program's own during a sending stops it: the file being sent and those after it
// are listed as not sent, with the reason, and the list stays usable.
TEST_F(FrResultTransTest, FalhaNoMeioDoEnvioListaOQueNaoFoi) {
    Ambiente.Instala();
    auto* Falha = new TFrFalhaNoSegundo(&Janela);
    Falha->setGeometry(Janela.rect());
    delete Frame;
    Frame = Falha;
    const QStringList Arquivos{Ambiente.Entrega(QStringLiteral("A.dec")),
                               Ambiente.Entrega(QStringLiteral("B.dec")),
                               Ambiente.Entrega(QStringLiteral("C.dec"))};
    Envia(Arquivos);
    const TItensResultado& Lista = Frame->ObtemLista();
    EXPECT_EQ(Lista.Texto(0), QStringLiteral("20") + Arquivos[0]);
    EXPECT_EQ(Lista.Texto(1), QStringLiteral("10") + Arquivos[1]);
    EXPECT_EQ(Lista.Texto(2), QStringLiteral("10") + Arquivos[2]);
    EXPECT_EQ(Frame->Mensagens[1], QStringLiteral("A transmissão foi interrompida: memória insuficiente"));
    EXPECT_EQ(Frame->Mensagens[2], QStringLiteral("A declaração não foi transmitida."));
    EXPECT_EQ(Frame->MeErro->toPlainText(), Frame->Mensagens[1]);
    EXPECT_TRUE(Frame->LbxResultado->isEnabled());
    EXPECT_FALSE(Frame->GgDescomp->isVisible());
    EXPECT_FALSE(TemRecibo(QStringLiteral("C.dec")));
    EXPECT_EQ(Falha->Chamadas, 2);
}
