// The automatic backup over the real catalog and the real packing library: what the package holds
// and in what order, the folder of the setting, a missing or held declaration file, a pack that
// fails or is cancelled, the remembered folder written only after success, nothing left waiting.

#include "ArquivoIni.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "ConteudoArquivo.h"
#include "CopiaSeguranca.h"
#include "DialogosTeste.h"
#include "Dll.h"
#include "FCopSegAuto.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "ProcessoSeguraBanco.h"
#include "VariavelAmbiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

const QString Cpfs[] = {Cpf(QStringLiteral("123456789")), Cpf(QStringLiteral("111444777")),
                        Cpf(QStringLiteral("222333444"))};

// The names of a ZIP package's entries, in the order of its central directory.
QStringList Entradas(const QString& Pacote) {
    QFile f(Pacote);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    const qsizetype Fim = b.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (Fim < 0)
        return {};
    const auto U16 = [&](qsizetype i) { return int(uchar(b[i])) | int(uchar(b[i + 1])) << 8; };
    const auto U32 = [&](qsizetype i) { return qint64(U16(i)) | qint64(U16(i + 2)) << 16; };
    const int Qtde = U16(Fim + 10);
    qsizetype p = U32(Fim + 16);
    QStringList Nomes;
    for (int i = 0; i < Qtde && p + 46 <= b.size(); ++i) {
        const int Nome = U16(p + 28), Extra = U16(p + 30), Comentario = U16(p + 32);
        Nomes << QString::fromUtf8(b.mid(p + 46, Nome));
        p += 46 + Nome + Extra + Comentario;
    }
    return Nomes;
}

class FormCopSegAutoTest : public TDialogoCatalogoTeste {
protected:
    void SetUp() override {
        TDialogoCatalogoTeste::SetUp();
        Configuracao = std::make_unique<TVariavelAmbiente>(
            "XDG_CONFIG_HOME", QFile::encodeName(Pasta.Arquivo(QStringLiteral("config"))));
        for (int i = 0; i < 3; ++i)
            Bases->Nova(Cpfs[i], QStringLiteral("PESSOA ") + QChar(u'A' + i));
        // At the end of the program no declaration is open.
        Bases.reset();
        TColecao::LiberaBancos();
    }
    void TearDown() override {
        Configuracao.reset();
        TDialogoCatalogoTeste::TearDown();
    }
    QString PastaPadrao() const { return Pasta.Arquivo(QStringLiteral("CopSeg")); }
    QString Pacote(const QString& Pasta_) const { return Pasta_ + QStringLiteral("/copsegauto.cmp"); }
    static QString Declaracao(const QString& Ni) { return NomeBancoDeclaracao(Ni, QStringLiteral("2006")); }
    // The files the package must hold, catalog first.
    QStringList Esperadas() const {
        return {NomeBancoCatalogo.toString(), Declaracao(Cpfs[0]), Declaracao(Cpfs[1]), Declaracao(Cpfs[2])};
    }
    void PacoteAntigo(const QString& Pasta_) const {
        QDir().mkpath(Pasta_);
        QFile f(Pacote(Pasta_));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTIGO");
    }

private:
    std::unique_ptr<TVariavelAmbiente> Configuracao;
};

} // namespace

TEST_F(FormCopSegAutoTest, PrimeiraCopiaVaiParaCopSegComTodosOsBancosEmOrdem) {
    QString Rotulo, Dica;
    QTimer::singleShot(0, [&] {
        if (FormCopSegAuto) {
            Rotulo = FormCopSegAuto->LbDiretorio->text();
            Dica = FormCopSegAuto->LbDiretorio->toolTip();
            CapturaTela(*FormCopSegAuto, QStringLiteral("FormCopSegAuto-gravando"));
            EXPECT_EQ(TextosQueNaoCabem(*FormCopSegAuto), QString());
        }
    });
    EXPECT_EQ(ExecutaCopiaAutomatica(), TFormCopSegAuto::TResultado::Gravada);
    // The folder's name reads whole (a long path is shortened in its middle), the whole path in the
    // tooltip.
    EXPECT_TRUE(Rotulo.startsWith(QStringLiteral("Gravando em /"))) << Rotulo.toStdString();
    EXPECT_TRUE(Rotulo.endsWith(QStringLiteral("/CopSeg..."))) << Rotulo.toStdString();
    EXPECT_EQ(Dica, QStringLiteral("Gravando em ") + QDir::toNativeSeparators(PastaPadrao()) +
                        QStringLiteral("..."));
    ASSERT_TRUE(QFileInfo::exists(Pacote(PastaPadrao())));
    EXPECT_FALSE(QFileInfo::exists(Pacote(PastaPadrao()) + QStringLiteral(".tmp")));
    EXPECT_EQ(Entradas(Pacote(PastaPadrao())), Esperadas());
    // What comes out is what went in.
    QTemporaryDir Saida;
    ASSERT_EQ(Descomprimir(QFile::encodeName(Pacote(PastaPadrao())).constData(),
                           QFile::encodeName(Saida.path()).constData(), nullptr),
              1);
    for (const QString& Nome : Esperadas())
        EXPECT_EQ(ConteudoArquivo(Saida.filePath(Nome)), ConteudoArquivo(BancosTeste::ArquivoDados(Nome)))
            << Nome.toStdString();
    EXPECT_EQ(LeRegistroVelt(QStringLiteral("DirCsDefault"), {}), QDir::toNativeSeparators(PastaPadrao()));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_EQ(FormCopSegAuto, nullptr);
}

// A backup folder deep down, as a user's own may be: the window keeps its size, the line shows the
// start of the path and the folder's name, and the tooltip the whole path.
TEST_F(FormCopSegAutoTest, PastaCompridaMostraInicioENome) {
    QString Outra = Pasta.Caminho();
    for (int i = 0; i < 4; ++i)
        Outra += QStringLiteral("/copias-de-seguranca-bem-compridas-") + QString::number(i);
    Outra += QStringLiteral("/Copias do Escritorio");
    TArquivoIni::GravaValor(QStringLiteral("Copia de Seguranca"), QStringLiteral("DirCsDefault"), Outra);
    QString Rotulo, Dica, Falhas;
    QSize Tamanho;
    QTimer::singleShot(0, [&] {
        if (FormCopSegAuto) {
            Rotulo = FormCopSegAuto->LbDiretorio->text();
            Dica = FormCopSegAuto->LbDiretorio->toolTip();
            Tamanho = FormCopSegAuto->size();
            CapturaTela(*FormCopSegAuto, QStringLiteral("FormCopSegAuto-pasta-comprida"));
            Falhas = TextosQueNaoCabem(*FormCopSegAuto);
        }
    });
    EXPECT_EQ(ExecutaCopiaAutomatica(), TFormCopSegAuto::TResultado::Gravada);
    EXPECT_EQ(Falhas, QString());
    EXPECT_EQ(Tamanho, QSize(435, 86));
    EXPECT_TRUE(Rotulo.startsWith(QStringLiteral("Gravando em ") + Pasta.Caminho().left(8)))
        << Rotulo.toStdString();
    EXPECT_TRUE(Rotulo.endsWith(QStringLiteral("/Copias do Escritorio..."))) << Rotulo.toStdString();
    EXPECT_EQ(Dica, QStringLiteral("Gravando em ") + Outra + QStringLiteral("..."));
    EXPECT_EQ(Entradas(Pacote(Outra)), Esperadas());
}

TEST_F(FormCopSegAutoTest, PastaDaConfiguracaoECriadaComAsDeCima) {
    const QString Outra = Pasta.Arquivo(QStringLiteral("copias/de/seguranca"));
    TArquivoIni::GravaValor(QStringLiteral("Copia de Seguranca"), QStringLiteral("DirCsDefault"),
                            Outra + u'/');
    PacoteAntigo(Outra);
    EXPECT_EQ(ExecutaCopiaAutomatica(), TFormCopSegAuto::TResultado::Gravada);
    EXPECT_EQ(Entradas(Pacote(Outra)), Esperadas());
    EXPECT_FALSE(QFileInfo::exists(PastaPadrao()));
    EXPECT_EQ(LeRegistroVelt(QStringLiteral("DirCsDefault"), {}), QDir::toNativeSeparators(Outra));
}

// A declaration file missing or held by another program: no package is made, the previous one
// stays, the user is told (a backup that lacks a declaration is no backup), and nothing waits in
// the library for the next pack.
TEST_F(FormCopSegAutoTest, ArquivoAusenteOuSeguroFalhaSemTocarNoPacoteAnterior) {
    for (bool Seguro : {false, true}) {
        SCOPED_TRACE(Seguro ? "seguro" : "ausente");
        Mensagens.Limpa();
        PacoteAntigo(PastaPadrao());
        const QString Arquivo = BancosTeste::ArquivoDados(Declaracao(Cpfs[1]));
        const QString Guardado = Arquivo + QStringLiteral(".guardado");
        std::unique_ptr<TProcessoSeguraBanco> Outro;
        if (Seguro) {
            Outro = std::make_unique<TProcessoSeguraBanco>(Arquivo);
            ASSERT_TRUE(Outro->Pronto()) << Outro->Erros().toStdString();
        } else {
            ASSERT_TRUE(QFile::rename(Arquivo, Guardado));
        }
        EXPECT_EQ(ExecutaCopiaAutomatica(), TFormCopSegAuto::TResultado::Falhou);
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto, "A cópia de segurança automática falhou.");
        EXPECT_EQ(ConteudoArquivo(Pacote(PastaPadrao())), "ANTIGO");
        EXPECT_EQ(LeRegistroVelt(QStringLiteral("DirCsDefault"), QStringLiteral("nenhum")), "nenhum");
        if (Outro)
            EXPECT_EQ(Outro->Libera(), 0);
        else
            ASSERT_TRUE(QFile::rename(Guardado, Arquivo));
        TColecao::LiberaBancos();
        // The next backup holds the four files once each.
        EXPECT_EQ(ExecutaCopiaAutomatica(), TFormCopSegAuto::TResultado::Gravada);
        EXPECT_EQ(Entradas(Pacote(PastaPadrao())), Esperadas());
        TColecao::LiberaBancos();
        ASSERT_TRUE(GravaRegistroVelt(QStringLiteral("DirCsDefault"), QStringLiteral("nenhum")));
    }
}

TEST_F(FormCopSegAutoTest, PacoteQueFalhaOuECanceladoDeixaOAnterior) {
    struct Caso {
        const char* Nome;
        std::function<void()> Arma;
        TFormCopSegAuto::TResultado Resultado;
        std::size_t Mensagens;
    };
    bool Clicou = false;
    QTimer Cancela;
    Cancela.setInterval(0);
    QObject::connect(&Cancela, &QTimer::timeout, [&] {
        if (FormCopSegAuto && FormCopSegAuto->GaugeTotal->value() > 0) {
            FormCopSegAuto->BotaoCancelar->click();
            Clicou = true;
            Cancela.stop();
        }
    });
    const Caso Casos[] = {
        {"falha", [] { TesteFalhaProximoPacote(); }, TFormCopSegAuto::TResultado::Falhou, 1},
        {"cancelado pela biblioteca", [] { TesteCancelaEm(30); }, TFormCopSegAuto::TResultado::Cancelada, 0},
        {"botão Cancelar", [&] { Cancela.start(); }, TFormCopSegAuto::TResultado::Cancelada, 0},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        Mensagens.Limpa();
        PacoteAntigo(PastaPadrao());
        c.Arma();
        EXPECT_EQ(ExecutaCopiaAutomatica(), c.Resultado);
        EXPECT_EQ(Mensagens.Quantidade(), c.Mensagens);
        EXPECT_EQ(ConteudoArquivo(Pacote(PastaPadrao())), "ANTIGO");
        EXPECT_FALSE(QFileInfo::exists(Pacote(PastaPadrao()) + QStringLiteral(".tmp")));
        EXPECT_EQ(LeRegistroVelt(QStringLiteral("DirCsDefault"), QStringLiteral("nenhum")), "nenhum");
        TColecao::LiberaBancos();
    }
    EXPECT_TRUE(Clicou);
}

// The old package cannot be replaced (here a folder holds its name): the user is told, the new
// package stays under its temporary name, and the folder is not remembered.
TEST_F(FormCopSegAutoTest, PacoteQueNaoPodeSerSubstituidoFicaComONomeTemporario) {
    Pasta.Grava(QStringLiteral("CopSeg/copsegauto.cmp/ocupado"), "x");
    EXPECT_EQ(ExecutaCopiaAutomatica(), TFormCopSegAuto::TResultado::Falhou);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, "A cópia de segurança automática falhou.");
    EXPECT_EQ(Entradas(Pacote(PastaPadrao()) + QStringLiteral(".tmp")), Esperadas());
    EXPECT_EQ(LeRegistroVelt(QStringLiteral("DirCsDefault"), QStringLiteral("nenhum")), "nenhum");
}

// What the screen shows of the window: before the packing starts the window is there, drawn as it
// draws itself (not an empty box), and while the library packs its gauge is drawn at each step it
// takes, up to the full bar.
TEST_F(FormCopSegAutoTest, JanelaPintadaAntesDoPacoteEGaugeQueAnda) {
    const auto NaTela = [](QWidget& w) {
        return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto Desenho = [](QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QImage Antes, Durante, Depois;
    QRect Gauge;
    bool AntesIgual = false, DepoisIgual = false;
    QList<int> Pintados;
    struct TContaPinturas : QObject {
        QList<int>* Valores = nullptr;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                Valores->append(static_cast<QProgressBar*>(o)->value());
            return false;
        }
    } Conta;
    Conta.Valores = &Pintados;
    DefineGanchoTesteCopia([&](TPontoCopia Ponto) {
        if (!FormCopSegAuto)
            return;
        TFormCopSegAuto& f = *FormCopSegAuto;
        if (Ponto == TPontoCopia::ListaEntregue) {
            Antes = NaTela(f);
            AntesIgual = Antes == Desenho(f);
            Gauge = f.GaugeTotal->geometry();
            f.GaugeTotal->installEventFilter(&Conta);
            // Halfway, the screen shows the gauge as far as its last step.
            QObject::connect(f.GaugeTotal, &QProgressBar::valueChanged, &f, [&f, &Durante, NaTela](int v) {
                if (v >= 50 && Durante.isNull())
                    Durante = NaTela(f);
            });
        } else if (Ponto == TPontoCopia::Comprimido) {
            f.GaugeTotal->removeEventFilter(&Conta);
            Depois = NaTela(f);
            DepoisIgual = Depois == Desenho(f);
        }
    });
    const TFormCopSegAuto::TResultado Resultado = ExecutaCopiaAutomatica();
    DefineGanchoTesteCopia({});
    EXPECT_EQ(Resultado, TFormCopSegAuto::TResultado::Gravada);
    ASSERT_FALSE(Antes.isNull());
    GravaImagem(Antes, QStringLiteral("FormCopSegAuto-tela-antes-do-pacote"));
    GravaImagem(Durante, QStringLiteral("FormCopSegAuto-tela-compactando"));
    GravaImagem(Depois, QStringLiteral("FormCopSegAuto-tela-pacote-feito"));
    EXPECT_TRUE(AntesIgual);
    EXPECT_TRUE(DepoisIgual);
    // Not all of one colour: the label and the button are on it.
    EXPECT_GT(QSet<QRgb>(reinterpret_cast<const QRgb*>(Antes.constBits()),
                         reinterpret_cast<const QRgb*>(Antes.constBits()) + Antes.width() * Antes.height())
                  .size(),
              2);
    // The blue of the gauge on the screen: its start covered halfway, its end not yet, then all of it.
    const auto Azul = [&Gauge](const QImage& i, int x) {
        return i.pixel(Gauge.left() + x, Gauge.center().y()) == qRgb(0, 0, 255);
    };
    ASSERT_FALSE(Durante.isNull());
    EXPECT_TRUE(Azul(Durante, 4));
    EXPECT_FALSE(Azul(Durante, Gauge.width() - 4));
    EXPECT_TRUE(Azul(Depois, Gauge.width() - 4));
    ASSERT_GE(Pintados.size(), 2);
    EXPECT_TRUE(std::is_sorted(Pintados.begin(), Pintados.end()));
    EXPECT_TRUE(std::any_of(Pintados.begin(), Pintados.end(), [](int v) { return v > 0 && v < 100; }));
    EXPECT_EQ(Pintados.last(), 100);
}
