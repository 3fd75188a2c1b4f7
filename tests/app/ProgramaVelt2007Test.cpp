// The built program as a user starts it: one copy per user (a second start brings the first to the
// front and ends), a dead copy's socket, the uninstaller's probe, the end on a signal, a start under a
// real X display; and, in this process, the mark of the running copy and the presentation.

#include "AplicacaoTeste.h"
#include "BancosTeste.h"
#include "CapturaTela.h"
#include "EnderecoInstancia.h"
#include "EsperaEventos.h"
#include "Esperas.h"
#include "EstadoCaminho.h"
#include "FPrincipal.h"
#include "GravadorMensagens.h"
#include "NomesArquivos.h"
#include "OutroUsuario.h"
#include "PastaCurta.h"
#include "PastaTemporaria.h"
#include "Pastas.h"
#include "PrevInst.h"
#include "ReprodutorFalso.h"
#include "TFmAvisoTesteU.h"
#include "TelaGrafica.h"
#include "UtilInterface.h"
#include "VariavelAmbiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>

namespace {

// Started with VELT_TESTE_CAPTURA_XVFB=<png>, the test program only waits, on the X display it was
// given, until the program's main window and its start dialog are on the screen, then saves the
// screen to that file: the program itself knows nothing of tests.
const bool ModoCaptura = [] {
    const QByteArray Arquivo = qgetenv("VELT_TESTE_CAPTURA_XVFB");
    if (Arquivo.isEmpty())
        return false;
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char Nome[] = "captura";
    char* argv[] = {Nome, nullptr};
    QGuiApplication Aplicacao(argc, argv);
    QScreen* Tela = QGuiApplication::primaryScreen();
    const QString Socket = qEnvironmentVariable("VELT_TESTE_SOCKET");
    const auto Amarelo = qRgb(255, 255, 179);
    // The main window's light yellow on the screen, and in its middle something else: the start
    // dialog over it.
    const bool Pronta = EsperaAte([&] {
        if (!QFileInfo::exists(Socket))
            return false;
        const QImage Imagem = Tela->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        int Amarelos = 0;
        for (int y = 0; y < Imagem.height(); y += 8)
            for (int x = 0; x < Imagem.width(); x += 8)
                Amarelos += Imagem.pixel(x, y) == Amarelo;
        const QRgb Meio = Imagem.pixel(Imagem.width() / 2, Imagem.height() / 2);
        return Amarelos > 200 && Meio != Amarelo && qGray(Meio) > 100;
    });
    const bool Gravou = Pronta && Tela->grabWindow(0).save(QFile::decodeName(Arquivo));
    std::exit(Gravou ? 0 : 1);
}();

// A user of the program: the program folder, the runtime and settings folders of the user.
class TUsuarioPrograma : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacaoTeste();
        BancosTeste::CriaCatalogoDoEsquema();
        BancosTeste::CriaModeloDoEsquema();
        // The first run is behind: the start dialog comes at once.
        Pasta.Grava(QStringLiteral("Velt2007.ini"), "[Geral]\r\nJahMostrou=1\r\n");
    }
    QProcessEnvironment Ambiente() const {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return a;
    }
    QString Pasta_() const { return PastaInstanciaUnica(false); }
    QString Socket() const { return Pasta_() + u'/' + QLatin1String(NomeSocketInstancia); }
    QString Trava() const { return Pasta_() + u'/' + QLatin1String(NomeTravaInstancia); }
    void Inicia(QProcess& p) const {
        p.setProcessEnvironment(Ambiente());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(VELT_PROGRAMA_VELT2007), {});
        ASSERT_TRUE(EsperaInicio(p));
    }
    // The program listens once its window is shown.
    bool Escutando() const {
        return EsperaAte([this] {
            QLocalSocket s;
            s.connectToServer(Socket());
            const bool Ok = s.waitForConnected(100);
            s.abort();
            return Ok;
        });
    }
    static void Termina(QProcess& p) {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            EsperaFim(p);
        }
    }

    TPastaTemporaria Pasta;
};

} // namespace

TEST_F(TUsuarioPrograma, SegundaCopiaTrazAPrimeiraEAcaba) {
    QProcess Primeira;
    Inicia(Primeira);
    ASSERT_TRUE(Escutando());
    QProcess Segunda;
    Inicia(Segunda);
    ASSERT_TRUE(EsperaFim(Segunda));
    EXPECT_EQ(Segunda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Segunda.exitCode(), 0);
    EXPECT_EQ(Primeira.state(), QProcess::Running);

    // The uninstaller's probe: a connection that says nothing changes nothing.
    QLocalSocket Sonda;
    Sonda.connectToServer(Socket());
    ASSERT_TRUE(Sonda.waitForConnected(PrazoEsperaMs));
    Sonda.disconnectFromServer();
    EXPECT_FALSE(Primeira.waitForFinished(300));

    // A signal ends the program the normal way: nothing of its mark is left.
    ::kill(pid_t(Primeira.processId()), SIGTERM);
    ASSERT_TRUE(EsperaFim(Primeira));
    EXPECT_EQ(Primeira.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Primeira.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(Socket()));
    EXPECT_FALSE(QFileInfo::exists(Trava()));
}

TEST_F(TUsuarioPrograma, SocketDeUmaCopiaMortaNaoImpedeAProxima) {
    QProcess Morta;
    Inicia(Morta);
    ASSERT_TRUE(Escutando());
    Morta.kill();
    ASSERT_TRUE(EsperaFim(Morta));
    ASSERT_TRUE(QFileInfo::exists(Socket()));

    QProcess Nova;
    Inicia(Nova);
    ASSERT_TRUE(Escutando());
    EXPECT_EQ(Nova.state(), QProcess::Running);
    ::kill(pid_t(Nova.processId()), SIGTERM);
    ASSERT_TRUE(EsperaFim(Nova));
    EXPECT_EQ(Nova.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(Socket()));
}

TEST_F(TUsuarioPrograma, PartidaNumaTelaDeVerdade) {
    const QString XvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (XvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run não está instalado";
    const QString Imagem = QDir(PastaImagens()).filePath(QStringLiteral("Velt2007-xvfb.png"));
    QFile::remove(Imagem);
    // The program and the screen grab on one display; the program is then asked to end.
    const QString Roteiro = QStringLiteral(
        "\"$VELT\" & p=$!; \"$TESTES\"; c=$?; kill -TERM $p; wait $p; echo \"programa=$? captura=$c\"");
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    a.insert(QStringLiteral("VELT"), QStringLiteral(VELT_PROGRAMA_VELT2007));
    a.insert(QStringLiteral("TESTES"), QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    a.insert(QStringLiteral("VELT_TESTE_CAPTURA_XVFB"), Imagem);
    a.insert(QStringLiteral("VELT_TESTE_SOCKET"), Socket());
    QProcess x;
    x.setProcessEnvironment(a);
    x.setProcessChannelMode(QProcess::MergedChannels);
    x.start(XvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                      QStringLiteral("/bin/sh"), QStringLiteral("-c"), Roteiro});
    ASSERT_TRUE(EsperaInicio(x));
    const bool Terminou = EsperaFim(x);
    if (!Terminou)
        Termina(x);
    const QString Saida = QString::fromLocal8Bit(x.readAll());
    ASSERT_TRUE(Terminou) << Saida.toStdString();
    EXPECT_TRUE(Saida.contains(QStringLiteral("programa=0 captura=0"))) << Saida.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Imagem));
    EXPECT_FALSE(QFileInfo::exists(Socket()));
    EXPECT_FALSE(QFileInfo::exists(Trava()));
}

namespace {

// The files a process has open, by their paths.
QStringList ArquivosAbertos(qint64 Processo) {
    QStringList Caminhos;
    const QString Pasta = QStringLiteral("/proc/%1/fd").arg(Processo);
    for (const QString& d : QDir(Pasta).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        Caminhos << QFile::symLinkTarget(Pasta + u'/' + d);
    return Caminhos;
}

bool AlgumComeca(const QStringList& Caminhos, const QString& Inicio) {
    return std::any_of(Caminhos.begin(), Caminhos.end(),
                       [&](const QString& c) { return c.startsWith(Inicio); });
}

} // namespace

// XDG_RUNTIME_DIR unset, and "<temp>/Velt2007-<uid>" another user's (open or closed), a link another
// user made, or the user's own left open to all: the program, run as that user, still holds its mark,
// keeps it and the engine's lock tables in a fresh folder of its own (never the other, never the
// machine's /tmp/firebird), changes nothing of the other, and removes its folder as it ends.
TEST_F(TUsuarioPrograma, PastaDoUsuarioHostilNaoTiraAMarcaNemLevaOsBloqueios) {
    if (const QString Motivo = SemOutroUsuario(); !Motivo.isEmpty())
        GTEST_SKIP() << Motivo.toStdString();
    QTemporaryDir Raiz(ModeloPastaCurta());
    const QString r = Raiz.path();
    const QString Temp = r + QStringLiteral("/tmp");
    const QString Casa = r + QStringLiteral("/casa");
    ASSERT_TRUE(QDir().mkpath(Temp) && QDir().mkpath(Casa));
    ASSERT_EQ(chmod(QFile::encodeName(r).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(Temp).constData(), 01777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(Pasta.Caminho()).constData(), 0755), 0);
    ASSERT_TRUE(DaAoUsuario(Pasta.Caminho(), UsuarioTeste) && DaAoUsuario(Casa, UsuarioTeste));
    const QString Propria = Temp + QStringLiteral("/Velt2007-") + QString::number(UsuarioTeste);
    const auto FazPasta = [](const QString& Caminho, mode_t Modo, uid_t Dono) {
        return QDir().mkpath(Caminho) && chmod(QFile::encodeName(Caminho).constData(), Modo) == 0 &&
               lchown(QFile::encodeName(Caminho).constData(), Dono, Dono) == 0;
    };
    struct TCaso {
        const char* Nome;
        std::function<bool()> Prepara;
    };
    const TCaso Casos[] = {
        {"de outro usuário, aberta", [&] { return FazPasta(Propria, 0777, OutroUsuarioTeste); }},
        {"de outro usuário, fechada", [&] { return FazPasta(Propria, 0700, OutroUsuarioTeste); }},
        {"um link de outro usuário",
         [&] {
             return FazPasta(r + QStringLiteral("/alheia"), 0777, OutroUsuarioTeste) &&
                    QFile::link(r + QStringLiteral("/alheia"), Propria) &&
                    lchown(QFile::encodeName(Propria).constData(), OutroUsuarioTeste, OutroUsuarioTeste) == 0;
         }},
        {"a própria aberta a todos", [&] { return FazPasta(Propria, 0777, UsuarioTeste); }},
    };
    QProcessEnvironment Ambiente = this->Ambiente();
    for (const char* Variavel : {"XDG_RUNTIME_DIR", "FIREBIRD_LOCK"})
        Ambiente.remove(QLatin1String(Variavel));
    Ambiente.insert(QStringLiteral("TMPDIR"), Temp);
    Ambiente.insert(QStringLiteral("HOME"), Casa);
    Ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), Casa + QStringLiteral("/config"));
    Ambiente.insert(QStringLiteral("XDG_CACHE_HOME"), Casa + QStringLiteral("/cache"));
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        QFile::remove(Propria);
        QDir(Propria).removeRecursively();
        ASSERT_TRUE(c.Prepara());
        const TEstadoCaminho Antes = EstadoCaminho(Propria);

        // What this process has open the program may inherit (this process's own engine tables among
        // them, open for as long as its engine lingers on a database): none of it is the program's.
        const QStringList Herdaveis = ArquivosAbertos(QCoreApplication::applicationPid());
        QProcess Programa;
        Programa.setProcessEnvironment(Ambiente);
        Programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        IniciaComoUsuario(Programa, UsuarioTeste, QStringLiteral(VELT_PROGRAMA_VELT2007), {});
        ASSERT_TRUE(EsperaInicio(Programa));
        // Its own folder, once it listens there; engine lock tables of its own somewhere else mean it
        // will not.
        QString Particular;
        const bool Escuta = EsperaAte([&] {
            for (const QString& n : QDir(Temp).entryList(
                     {QFileInfo(Propria).fileName() + QStringLiteral("-*")}, QDir::Dirs | QDir::Hidden))
                if (QFileInfo::exists(Temp + u'/' + n + QStringLiteral("/TVelt2007")))
                    Particular = Temp + u'/' + n;
            const QStringList Abertos = ArquivosAbertos(Programa.processId());
            const bool TabelasFora = std::any_of(Abertos.begin(), Abertos.end(), [&](const QString& a) {
                return a.contains(QStringLiteral("/fb_lock_")) && !a.startsWith(Propria + u'-') &&
                       !Herdaveis.contains(a);
            });
            return !Particular.isEmpty() || TabelasFora || Programa.state() == QProcess::NotRunning;
        });
        if (!Escuta || Particular.isEmpty()) {
            Termina(Programa);
            FAIL() << "o programa não escuta numa pasta só sua";
        }
        const TEstadoCaminho Feita = EstadoCaminho(Particular);
        EXPECT_TRUE(S_ISDIR(Feita.Modo));
        EXPECT_EQ(Feita.Modo & 07777, mode_t(0700));
        EXPECT_EQ(Feita.Dono, UsuarioTeste);
        const QStringList Abertos = ArquivosAbertos(Programa.processId());
        EXPECT_TRUE(Abertos.contains(Particular + QStringLiteral("/TVelt2007.lock")))
            << Abertos.join(u' ').toStdString();
        EXPECT_TRUE(AlgumComeca(Abertos, Particular + QStringLiteral("/Velt2007-firebird/fb_lock_")))
            << Abertos.join(u' ').toStdString();
        EXPECT_FALSE(AlgumComeca(Abertos, Propria + u'/'));
        EXPECT_FALSE(AlgumComeca(Abertos, r + QStringLiteral("/alheia")));
        EXPECT_FALSE(AlgumComeca(Abertos, QStringLiteral("/tmp/firebird/")));
        EXPECT_TRUE(EstadoCaminho(Propria) == Antes);

        ::kill(pid_t(Programa.processId()), SIGTERM);
        ASSERT_TRUE(EsperaFim(Programa));
        EXPECT_EQ(Programa.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Programa.exitCode(), 0);
        EXPECT_FALSE(QFileInfo::exists(Particular));
        EXPECT_TRUE(EstadoCaminho(Propria) == Antes);
    }
}

// "<temp>/Velt2007-<uid>" open to all: each start makes a private folder. One killed leaves its folder
// behind; the next start removes it, and its own goes as it ends.
TEST_F(TUsuarioPrograma, PastaParticularDeUmInicioMortoSaiNoProximo) {
    QTemporaryDir Raiz(ModeloPastaCurta());
    const QString Temp = Raiz.filePath(QStringLiteral("tmp"));
    const QString Propria = Temp + QStringLiteral("/Velt2007-") + QString::number(getuid());
    ASSERT_TRUE(QDir().mkpath(Propria));
    ASSERT_EQ(chmod(QFile::encodeName(Temp).constData(), 01777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(Propria).constData(), 0777), 0);
    QProcessEnvironment Ambiente = this->Ambiente();
    for (const char* Variavel : {"XDG_RUNTIME_DIR", "FIREBIRD_LOCK"})
        Ambiente.remove(QLatin1String(Variavel));
    Ambiente.insert(QStringLiteral("TMPDIR"), Temp);
    // The private folder where a start listens, other than those of Antes.
    const auto Escuta = [&](QProcess& Programa, const QStringList& Antes) {
        QString Achada;
        EsperaAte([&] {
            for (const QString& n :
                 QDir(Temp).entryList({QFileInfo(Propria).fileName() + QStringLiteral("-*")}, QDir::Dirs))
                if (!Antes.contains(Temp + u'/' + n) &&
                    QFileInfo::exists(Temp + u'/' + n + u'/' + QLatin1String(NomeSocketInstancia)))
                    Achada = Temp + u'/' + n;
            return !Achada.isEmpty() || Programa.state() == QProcess::NotRunning;
        });
        return Achada;
    };

    QProcess Morta;
    Morta.setProcessEnvironment(Ambiente);
    Morta.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Morta.start(QStringLiteral(VELT_PROGRAMA_VELT2007), {});
    ASSERT_TRUE(EsperaInicio(Morta));
    const QString DaMorta = Escuta(Morta, {});
    if (DaMorta.isEmpty())
        Termina(Morta);
    ASSERT_FALSE(DaMorta.isEmpty());
    Morta.kill();
    ASSERT_TRUE(EsperaFim(Morta));
    ASSERT_TRUE(QFileInfo(DaMorta).isDir());

    QProcess Nova;
    Nova.setProcessEnvironment(Ambiente);
    Nova.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Nova.start(QStringLiteral(VELT_PROGRAMA_VELT2007), {});
    ASSERT_TRUE(EsperaInicio(Nova));
    const QString DaNova = Escuta(Nova, {DaMorta});
    if (DaNova.isEmpty())
        Termina(Nova);
    ASSERT_FALSE(DaNova.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DaMorta));
    ::kill(pid_t(Nova.processId()), SIGTERM);
    ASSERT_TRUE(EsperaFim(Nova));
    EXPECT_EQ(Nova.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(DaNova));
    EXPECT_EQ(QDir(Temp).entryList({QFileInfo(Propria).fileName() + QStringLiteral("-*")}, QDir::Dirs),
              QStringList());
    EXPECT_TRUE(QFileInfo(Propria).isDir());
}

TEST(PrevInst, PedidoDeOutraCopiaTrazAJanelaEASondaNao) {
    AplicacaoTeste();
    TPastaTemporaria Pasta;
    QWidget Janela;
    TMarcaInstancia Marca;
    ASSERT_TRUE(Marca.Dona());
    EXPECT_FALSE(VerificaInstanciaAnterior(Marca));
    Marca.Escuta(&Janela);

    // A probe: the window stays hidden.
    {
        QLocalSocket Sonda;
        Sonda.connectToServer(Marca.Pasta() + QStringLiteral("/TVelt2007"));
        ASSERT_TRUE(Sonda.waitForConnected(PrazoEsperaMs));
        Sonda.disconnectFromServer();
    }
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(Janela.isVisible());

    // A second mark while the first is held: another copy runs, and it asked this one to show.
    TMarcaInstancia Segunda;
    EXPECT_FALSE(Segunda.Dona());
    EXPECT_TRUE(VerificaInstanciaAnterior(Segunda));
    EXPECT_TRUE(EsperaAte([&] { return Janela.isVisible(); }));
}

TEST(PrevInst, SemPastaSeguraOProgramaNaoIniciaEDizPorQue) {
    AplicacaoTeste();
    TPastaTemporaria Pasta;
    // A runtime folder others may enter is not used, and a temporary folder where nothing can be made
    // leaves no folder of the user's own: the program does not run without its mark.
    QTemporaryDir Aberta(ModeloPastaCurta());
    QFile::setPermissions(Aberta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther);
    QTemporaryDir Raiz(ModeloPastaCurta());
    QFile Arquivo(Raiz.filePath(QStringLiteral("tmp")));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.close();
    const QByteArray ValorXdg = QFile::encodeName(Aberta.path());
    const QByteArray ValorTmp = QFile::encodeName(Arquivo.fileName());
    TVariavelAmbiente Xdg("XDG_RUNTIME_DIR", &ValorXdg);
    TVariavelAmbiente Tmp("TMPDIR", &ValorTmp);
    {
        TMarcaInstancia Marca;
        EXPECT_FALSE(Marca.Dona());
        EXPECT_FALSE(VerificaInstanciaAnterior(Marca));
        EXPECT_EQ(Marca.Impedimento(), TextoSemPastaExecucao(Arquivo.fileName(), ENOTDIR));
        EXPECT_TRUE(
            Marca.Impedimento().startsWith(QStringLiteral("O programa Velt 2007 não pode ser iniciado")));
        QWidget Janela;
        Marca.Escuta(&Janela);
        EXPECT_TRUE(
            QDir(Aberta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
    }
}

// A copy of this user in another runtime folder (another session, another TMPDIR) finds the first
// through the data folder it holds, and asks it to come to the front; what the file says of a holder
// of another user or another process is not trusted.
TEST(PrevInst, OutraPastaDeExecucaoTrazADonaDosDadosSeForDoUsuario) {
    AplicacaoTeste();
    TPastaTemporaria Pasta;
    const QString Dados = ObtemPastaDados();
    QWidget Janela;
    TMarcaInstancia Primeira;
    ASSERT_TRUE(Primeira.Dona());
    ASSERT_EQ(Primeira.TomaPastaDados(Dados), TMarcaInstancia::TPastaDados::Propria);
    Primeira.Escuta(&Janela);
    const QString Socket = Primeira.Pasta() + QStringLiteral("/TVelt2007");
    const auto Escreve = [&](uid_t Usuario, pid_t Processo) {
        QFile f(Dados + u'/' + NomeTravaPastaDados.toString());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("Velt2007 " + QByteArray::number(Usuario) + ' ' + QByteArray::number(Processo) + ' ' +
                QFile::encodeName(Socket) + '\n');
    };
    QTemporaryDir Outra(ModeloPastaCurta());
    QFile::setPermissions(Outra.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray ValorXdg = QFile::encodeName(Outra.path());
    TVariavelAmbiente Xdg("XDG_RUNTIME_DIR", &ValorXdg);
    struct TCaso {
        const char* Nome;
        uid_t Usuario;
        pid_t Processo;
        bool Vem;
    };
    const TCaso Casos[] = {
        {"de outro usuário", getuid() + 1, getpid(), false},
        {"de outro processo", getuid(), getpid() + 1, false},
        {"a dona", getuid(), getpid(), true},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        Janela.hide();
        Escreve(c.Usuario, c.Processo);
        TMarcaInstancia Segunda;
        ASSERT_TRUE(Segunda.Dona());
        EXPECT_NE(Segunda.Pasta(), Primeira.Pasta());
        EXPECT_EQ(Segunda.TomaPastaDados(Dados), TMarcaInstancia::TPastaDados::EmUso);
        if (c.Vem) {
            EXPECT_TRUE(EsperaAte([&] { return Janela.isVisible(); }));
        } else {
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            EXPECT_FALSE(Janela.isVisible());
        }
    }
}

namespace {

class FmAvisoTesteTest : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacaoTeste();
        TReprodutorFalso::Filmes().clear();
        TReprodutorFalso::Comando() = {};
    }
    void TearDown() override { DefineReprodutorApresentacao({}); }
    void ComReprodutor() {
        DefineReprodutorApresentacao([] { return std::make_unique<TReprodutorFalso>(); });
    }
    // Acao once the presentation is up, then whatever closes it.
    void QuandoAparecer(std::function<void(TfmAvisoTeste&)> Acao) {
        auto* t = new QTimer;
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, [t, Acao] {
            if (!fmAvisoTeste || !fmAvisoTeste->isVisible())
                return;
            t->stop();
            t->deleteLater();
            Acao(*fmAvisoTeste);
        });
        t->start();
    }
    TPastaTemporaria Pasta;
};

} // namespace

TEST_F(FmAvisoTesteTest, ReprodutorEFilmeMostramAApresentacaoQueOFilmeFecha) {
    ComReprodutor();
    Pasta.Grava(QStringLiteral("velt2007.SWF"), "filme");
    bool Vista = false;
    QuandoAparecer([&](TfmAvisoTeste& f) {
        Vista = true;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Quadrivo 2007 da Velt - Versão 1.3"));
        EXPECT_EQ(f.size(), QSize(594, 429));
        EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(f.btFechar->text(), QStringLiteral("&Fechar animação"));
        EXPECT_TRUE(f.btFechar->isDefault());
        EXPECT_FALSE(f.panLinkNovidades->isVisible());
        EXPECT_FALSE(f.paErros->isVisible());
        EXPECT_EQ(f.panLinkNovidades->text(), QStringLiteral("Principais novidades da Velt 2007"));
        CapturaTela(f, QStringLiteral("fmAvisoTeste-apresentacao"));
        // Other commands of the movie are not for the window.
        TReprodutorFalso::Comando()(QStringLiteral("QUIT"));
        TReprodutorFalso::Comando()(QStringLiteral("proximo"));
        EXPECT_TRUE(f.isVisible());
        TReprodutorFalso::Comando()(QStringLiteral("quit"));
    });
    ExibeApresentacao(QStringLiteral("Versão 1.3"));
    EXPECT_TRUE(Vista);
    EXPECT_EQ(TReprodutorFalso::Filmes(), QStringList{Pasta.Arquivo(QStringLiteral("Velt2007.swf"))});
    EXPECT_FALSE(TReprodutorFalso::Repeticao());
    EXPECT_TRUE(EsperaAte([] { return fmAvisoTeste == nullptr; }));
}

TEST_F(FmAvisoTesteTest, BotoesELinksFecham) {
    ComReprodutor();
    Pasta.Grava(QStringLiteral("Velt2007.swf"), "filme");
    // The help page of the frequent errors, opened as any help page is.
    Pasta.Grava(QStringLiteral("ajuda/17000.html"), "<html></html>");
    std::vector<QUrl> Ajudas;
    DefineAbreEndereco([&](const QUrl& u) {
        Ajudas.push_back(u);
        return true;
    });
    const std::vector<std::function<void(TfmAvisoTeste&)>> Fechos = {
        [](TfmAvisoTeste& f) { f.btFechar->click(); },
        [](TfmAvisoTeste& f) { QTest::keyClick(&f, Qt::Key_Escape); },
        [](TfmAvisoTeste& f) { QTest::keyClick(&f, Qt::Key_Return); },
        [](TfmAvisoTeste& f) { f.panLinkNovidadesClick(); },
        [](TfmAvisoTeste& f) { f.paErrosClick(); },
    };
    for (const auto& Fecho : Fechos) {
        QuandoAparecer(Fecho);
        ExibeApresentacao(QStringLiteral("Versão 1.3"));
        EXPECT_TRUE(EsperaAte([] { return fmAvisoTeste == nullptr; }));
    }
    DefineAbreEndereco({});
    ASSERT_EQ(Ajudas.size(), 1u);
    EXPECT_EQ(Ajudas[0], QUrl::fromLocalFile(Pasta.Arquivo(QStringLiteral("ajuda/17000.html"))));
}

TEST_F(FmAvisoTesteTest, SemReprodutorOuSemFilmeNadaAparece) {
    struct TCaso {
        const char* Nome;
        bool Reprodutor;
        bool Filme;
    };
    for (const TCaso& c : {TCaso{"sem reprodutor", false, true}, TCaso{"sem filme", true, false}}) {
        SCOPED_TRACE(c.Nome);
        DefineReprodutorApresentacao({});
        if (c.Reprodutor)
            ComReprodutor();
        QFile::remove(Pasta.Arquivo(QStringLiteral("Velt2007.swf")));
        if (c.Filme)
            Pasta.Grava(QStringLiteral("Velt2007.swf"), "filme");
        ExibeApresentacao(QStringLiteral("Versão 1.3"));
        EXPECT_EQ(fmAvisoTeste, nullptr);
        EXPECT_TRUE(TReprodutorFalso::Filmes().isEmpty());
    }
}

// The display goes away under the running program (the X server dies, the session ends): the
// program ends, and leaves the engine free for the next one.
TEST_F(TUsuarioPrograma, TelaQueSomeEncerraOPrograma) {
    const QString Xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (Xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb não está instalado";
    QProcess Servidor;
    Servidor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Servidor.start(Xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")});
    ASSERT_TRUE(EsperaInicio(Servidor));
    ASSERT_TRUE(EsperaAte([&] { return Servidor.canReadLine() || Servidor.waitForReadyRead(100); }));
    const QString Tela = QString::fromLatin1(Servidor.readLine().trimmed());
    ASSERT_FALSE(Tela.isEmpty());

    QProcess Programa;
    QProcessEnvironment a = Ambiente();
    a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    a.insert(QStringLiteral("DISPLAY"), u':' + Tela);
    Programa.setProcessEnvironment(a);
    Programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Programa.start(QStringLiteral(VELT_PROGRAMA_VELT2007), {});
    ASSERT_TRUE(EsperaInicio(Programa));
    ASSERT_TRUE(Escutando());
    Servidor.kill();
    EsperaFim(Servidor);
    const bool Terminou = EsperaFim(Programa);
    if (!Terminou)
        Termina(Programa);
    ASSERT_TRUE(Terminou) << "o programa ficou preso depois de perder a tela";

    QProcess Proximo;
    Inicia(Proximo);
    EXPECT_TRUE(Escutando());
    ::kill(pid_t(Proximo.processId()), SIGTERM);
    EXPECT_TRUE(EsperaFim(Proximo));
    EXPECT_EQ(Proximo.exitCode(), 0);
}

// Without a display the program says so in one Portuguese line, with the way to get one, and ends
// before anything of its own; a display or a platform chosen for Qt lets it start.
TEST(ProgramaSemTela, DizEmUmaLinhaQuePrecisaDeUmaTela) {
    QProcess Programa;
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    for (const char* Variavel : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        a.remove(QString::fromLatin1(Variavel));
    Programa.setProcessEnvironment(a);
    Programa.start(QStringLiteral(VELT_PROGRAMA_VELT2007), {});
    ASSERT_TRUE(EsperaFim(Programa));
    EXPECT_EQ(Programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Programa.exitCode(), 1);
    const QByteArray Erro = Programa.readAllStandardError();
    EXPECT_EQ(Erro, TextoSemTelaGrafica(VELT_PROGRAMA_VELT2007) + '\n');
    EXPECT_TRUE(Erro.contains(": este programa precisa de uma tela gráfica")) << Erro.constData();
    EXPECT_TRUE(Erro.contains("xvfb-run -a " VELT_PROGRAMA_VELT2007)) << Erro.constData();
}
