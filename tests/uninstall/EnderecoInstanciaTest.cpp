#include "EnderecoInstancia.h"

#include "AplicacaoTeste.h"
#include "DesinstalacaoTeste.h"
#include "EstadoCaminho.h"
#include "OutroUsuario.h"
#include "PastaCurta.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

mode_t Modo(const QString& Pasta) {
    struct stat Info {};
    return lstat(QFile::encodeName(Pasta).constData(), &Info) == 0 ? Info.st_mode & 07777 : 0;
}

bool CriaPasta(const QString& Pasta, mode_t Modo) {
    return QDir().mkpath(Pasta) && chmod(QFile::encodeName(Pasta).constData(), Modo) == 0;
}

} // namespace

TEST(EnderecoInstancia, PastaDeExecucaoOuAPropriaNaTemporaria) {
    struct TCaso {
        const char* Nome;
        // Prepares the folders in Raiz and gives XDG_RUNTIME_DIR (nullptr: unset).
        std::function<std::optional<QString>(const QString& Raiz)> Prepara;
        bool Cria;
        const char* Esperada; // relative to Raiz; "" none
    };
    const QString Propria = QStringLiteral("tmp/Velt2007-") + QString::number(getuid());
    const std::string PropriaTexto = Propria.toStdString();
    const TCaso Casos[] = {
        {"pasta de execução do usuário",
         [](const QString& r) -> std::optional<QString> {
             CriaPasta(r + "/run", 0700);
             return r + "/run/";
         },
         false, "run"},
        {"sem pasta de execução, sem criar",
         [](const QString&) -> std::optional<QString> { return std::nullopt; }, false, ""},
        {"sem pasta de execução, criando",
         [](const QString&) -> std::optional<QString> { return std::nullopt; }, true, PropriaTexto.c_str()},
        {"pasta de execução aberta a outros",
         [](const QString& r) -> std::optional<QString> {
             CriaPasta(r + "/run", 0755);
             return r + "/run";
         },
         true, PropriaTexto.c_str()},
        {"pasta de execução relativa",
         [](const QString& r) -> std::optional<QString> {
             CriaPasta(r + "/run", 0700);
             return QStringLiteral("run");
         },
         true, PropriaTexto.c_str()},
        {"pasta de execução por um link",
         [](const QString& r) -> std::optional<QString> {
             CriaPasta(r + "/run", 0700);
             QFile::link(r + "/run", r + "/link");
             return r + "/link";
         },
         true, PropriaTexto.c_str()},
        {"a própria já existe aberta a outros",
         [Propria](const QString& r) -> std::optional<QString> {
             CriaPasta(r + "/" + Propria, 0755);
             return std::nullopt;
         },
         true, ""},
        {"a própria é um link",
         [Propria](const QString& r) -> std::optional<QString> {
             CriaPasta(r + "/alheia", 0700);
             QFile::link(r + "/alheia", r + "/" + Propria);
             return std::nullopt;
         },
         true, ""},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        QTemporaryDir Raiz(ModeloPastaCurta());
        const QString r = Raiz.path();
        ASSERT_TRUE(CriaPasta(r + "/tmp", 0700));
        const std::optional<QString> Xdg = c.Prepara(r);
        const QByteArray ValorXdg = Xdg ? QFile::encodeName(*Xdg) : QByteArray();
        const QByteArray ValorTmp = QFile::encodeName(r + "/tmp");
        TVariavelAmbiente VarXdg("XDG_RUNTIME_DIR", Xdg ? &ValorXdg : nullptr);
        TVariavelAmbiente VarTmp("TMPDIR", &ValorTmp);
        const QString Esperada = *c.Esperada ? r + "/" + QString::fromUtf8(c.Esperada) : QString();
        EXPECT_EQ(PastaInstanciaUnica(c.Cria), Esperada);
        if (!Esperada.isEmpty()) {
            EXPECT_EQ(Modo(Esperada), mode_t(0700));
        }
    }
}

TEST(EnderecoInstancia, CriadaComoDoUsuarioMesmoComUmask) {
    // A umask that would leave the owner without write or search must not make the folder unusable.
    QTemporaryDir Raiz(ModeloPastaCurta());
    const QByteArray ValorTmp = QFile::encodeName(Raiz.path());
    TVariavelAmbiente VarXdg("XDG_RUNTIME_DIR", nullptr);
    TVariavelAmbiente VarTmp("TMPDIR", &ValorTmp);
    const mode_t Anterior = umask(0277);
    const QString Pasta = PastaInstanciaUnica(true);
    umask(Anterior);
    ASSERT_FALSE(Pasta.isEmpty());
    EXPECT_EQ(Modo(Pasta), mode_t(0700));
    EXPECT_EQ(QFileInfo(Pasta).fileName(), QStringLiteral("Velt2007-") + QString::number(getuid()));
}

// XDG_RUNTIME_DIR unset and "<temp>/Velt2007-<uid>" not to be trusted: the process makes a folder of
// its own, leaves the other as it was, and keeps its choice for the mark and the engine's locks alike,
// even once the other is gone.
TEST(EnderecoInstancia, PastaDoUsuarioHostilDaUmaParticularAoProcesso) {
    struct TCaso {
        const char* Nome;
        std::function<bool(const QString& Raiz, const QString& Propria)> Prepara;
        bool SoComoRoot;
    };
    const TCaso Casos[] = {
        {"a própria aberta a todos", [](const QString&, const QString& p) { return CriaPasta(p, 0777); },
         false},
        {"um link para uma pasta do usuário",
         [](const QString& r, const QString& p) {
             return CriaPasta(r + "/alvo", 0700) && QFile::link(r + "/alvo", p);
         },
         false},
        {"de outro usuário, aberta",
         [](const QString&, const QString& p) {
             return CriaPasta(p, 0777) &&
                    lchown(QFile::encodeName(p).constData(), OutroUsuarioTeste, OutroUsuarioTeste) == 0;
         },
         true},
        {"de outro usuário, fechada",
         [](const QString&, const QString& p) {
             return CriaPasta(p, 0700) &&
                    lchown(QFile::encodeName(p).constData(), OutroUsuarioTeste, OutroUsuarioTeste) == 0;
         },
         true},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        if (c.SoComoRoot && geteuid() != 0) {
            std::printf("[ SKIPPED  ] %s: a pasta de outro usuário só se faz como root\n", c.Nome);
            continue;
        }
        QTemporaryDir Raiz(ModeloPastaCurta());
        const QString r = Raiz.path();
        ASSERT_TRUE(CriaPasta(r + "/tmp", 01777));
        const QString Propria = r + "/tmp/Velt2007-" + QString::number(getuid());
        ASSERT_TRUE(c.Prepara(r, Propria));
        const TEstadoCaminho Antes = EstadoCaminho(Propria);
        const QByteArray ValorTmp = QFile::encodeName(r + "/tmp");
        TVariavelAmbiente VarXdg("XDG_RUNTIME_DIR", nullptr);
        TVariavelAmbiente VarTmp("TMPDIR", &ValorTmp);

        const TPastaExecucaoEscolhida Escolhida = EscolhePastaExecucao();
        EXPECT_TRUE(Escolhida.Particular);
        EXPECT_TRUE(Escolhida.Pasta.startsWith(Propria + u'-')) << Escolhida.Pasta.toStdString();
        EXPECT_TRUE(PastaSoDoUsuario(Escolhida.Pasta));
        EXPECT_TRUE(EstadoCaminho(Propria) == Antes);
        // Asked again, also once the folder of the name has gone: the same one.
        EXPECT_EQ(EscolhePastaExecucao().Pasta, Escolhida.Pasta);
        QFile::remove(Propria);
        rmdir(QFile::encodeName(Propria).constData());
        EXPECT_EQ(EscolhePastaExecucao().Pasta, Escolhida.Pasta);
        EXPECT_FALSE(QFileInfo::exists(Propria));
    }
}

// The private folders that killed starts of this user left (nobody holds their lock) go at the next
// choice, and only those: what a link inside one leads to stays, as do a folder whose process lives,
// a link under such a name and another user's folder.
TEST(EnderecoInstancia, PastasParticularesDeInicioMortoSaemNaProximaEscolha) {
    QTemporaryDir Raiz(ModeloPastaCurta());
    const QString r = Raiz.path();
    const QString Temp = r + QStringLiteral("/tmp");
    ASSERT_TRUE(CriaPasta(Temp, 01777));
    const QString Propria = Temp + QStringLiteral("/Velt2007-") + QString::number(getuid());
    ASSERT_TRUE(CriaPasta(Propria, 0777));
    const auto Particular = [&](const char* Final) { return Propria + u'-' + QLatin1String(Final); };

    // What a dead start leaves: its socket, its lock, the engine's tables, and here a link planted
    // to a folder that must outlive it.
    const QString Alvo = r + QStringLiteral("/alvo");
    ASSERT_TRUE(CriaPasta(Alvo, 0700));
    ASSERT_TRUE(QFile(Alvo + QStringLiteral("/guardado")).open(QIODevice::WriteOnly));
    const QStringList Mortas = {Particular("morta1"), Particular("morta2")};
    for (const QString& m : Mortas) {
        ASSERT_TRUE(CriaPasta(m + QStringLiteral("/Velt2007-firebird"), 0700) &&
                    chmod(QFile::encodeName(m).constData(), 0700) == 0);
        ASSERT_TRUE(QFile(m + QStringLiteral("/Velt2007-firebird/fb_init")).open(QIODevice::WriteOnly));
        ASSERT_TRUE(QFile::link(Alvo, m + QStringLiteral("/ligacao")));
    }
    // A live start holds the lock of its folder for as long as it runs.
    const QString Viva = Particular("viva01");
    ASSERT_TRUE(CriaPasta(Viva, 0700));
    ASSERT_TRUE(QFile(Viva + QStringLiteral("/TVelt2007.lock")).open(QIODevice::WriteOnly));
    const int TravaViva = open(QFile::encodeName(Viva).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(TravaViva, 0);
    ASSERT_EQ(flock(TravaViva, LOCK_EX | LOCK_NB), 0);
    const QString Ligacao = Particular("ligac1");
    ASSERT_TRUE(QFile::link(Alvo, Ligacao));
    const QString Alheia = Particular("alhei1");
    const bool ComoRoot = geteuid() == 0;
    if (ComoRoot) {
        ASSERT_TRUE(CriaPasta(Alheia, 0700));
        ASSERT_EQ(lchown(QFile::encodeName(Alheia).constData(), OutroUsuarioTeste, OutroUsuarioTeste), 0);
    } else {
        std::printf("[ SKIPPED  ] a pasta de outro usuário só se faz como root\n");
    }
    const QStringList Ficam = {Propria, Viva, Ligacao, Alvo, Alheia};
    std::vector<TEstadoCaminho> Antes;
    for (const QString& f : Ficam)
        Antes.push_back(EstadoCaminho(f));

    const QByteArray ValorTmp = QFile::encodeName(Temp);
    TVariavelAmbiente VarXdg("XDG_RUNTIME_DIR", nullptr);
    TVariavelAmbiente VarTmp("TMPDIR", &ValorTmp);
    const TPastaExecucaoEscolhida Escolhida = EscolhePastaExecucao();
    EXPECT_TRUE(Escolhida.Particular);
    for (const QString& m : Mortas)
        EXPECT_FALSE(QFileInfo::exists(m) || QFileInfo(m).isSymLink()) << m.toStdString();
    for (std::size_t i = 0; i < Antes.size(); ++i)
        EXPECT_TRUE(EstadoCaminho(Ficam[int(i)]) == Antes[i]) << Ficam[int(i)].toStdString();
    EXPECT_TRUE(QFileInfo::exists(Alvo + QStringLiteral("/guardado")));

    // The folder just made is this process's, locked as the live one: no later choice takes it.
    EXPECT_TRUE(PastaSoDoUsuario(Escolhida.Pasta));
    const int Outra =
        open(QFile::encodeName(Escolhida.Pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(Outra, 0);
    EXPECT_NE(flock(Outra, LOCK_EX | LOCK_NB), 0);
    close(Outra);
    close(TravaViva);
}

TEST(EnderecoInstancia, SemPastaQueSePossaFazerDizPorQue) {
    // A temporary "folder" that is a file: nothing can be made in it, not even by root.
    QTemporaryDir Raiz(ModeloPastaCurta());
    QFile Arquivo(Raiz.filePath(QStringLiteral("tmp")));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.close();
    const QByteArray ValorTmp = QFile::encodeName(Arquivo.fileName());
    TVariavelAmbiente VarXdg("XDG_RUNTIME_DIR", nullptr);
    TVariavelAmbiente VarTmp("TMPDIR", &ValorTmp);
    const TPastaExecucaoEscolhida Escolhida = EscolhePastaExecucao();
    EXPECT_TRUE(Escolhida.Pasta.isEmpty()) << Escolhida.Pasta.toStdString();
    EXPECT_EQ(Escolhida.Erro, ENOTDIR);
}

namespace {

// A folder under Raiz whose path is Tamanho bytes long, in names no longer than a file system takes.
QString PastaDeTamanho(const QString& Raiz, qsizetype Tamanho) {
    QString Pasta = Raiz;
    while (Tamanho - Pasta.size() > 101)
        Pasta += u'/' + QString(100, u'p');
    return Pasta + u'/' + QString(Tamanho - Pasta.size() - 1, u'p');
}

// The length of a temporary folder whose private runtime folder's socket is Socket bytes long.
qsizetype TemporariaParaSocket(qsizetype Socket) {
    return Socket - QStringLiteral("/Velt2007-%1-XXXXXX/TVelt2007").arg(getuid()).size();
}

} // namespace

// A temporary folder (or runtime folder) whose path leaves the socket too little room is not used:
// the program and the uninstaller alike look in the short folder instead, with the same checks, and
// the program's copy can be found there.
TEST(EnderecoInstancia, PastaLongaDemaisParaOSocketDaLugarACurta) {
    AplicacaoTeste();
    struct TCaso {
        const char* Nome;
        qsizetype Temporaria; // the length of TMPDIR
        qsizetype Execucao;   // of XDG_RUNTIME_DIR, a folder of the user's with mode 0700; 0 unset
        bool AbertaNaCurta;   // "<short>/Velt2007-<uid>" open to all: a private folder is made there
        const char* Esperada; // "execucao", "temporaria" or "curta"
    };
    const qsizetype Cabe = TemporariaParaSocket(MaximoCaminhoSocket);
    const qsizetype ExecucaoCabe = MaximoCaminhoSocket - qsizetype(sizeof NomeSocketInstancia);
    const TCaso Casos[] = {
        {"a temporária cabe justa", Cabe, 0, false, "temporaria"},
        {"a temporária passa por um byte", Cabe + 1, 0, false, "curta"},
        {"a temporária muito longa", 300, 0, false, "curta"},
        {"muito longa, a própria da curta aberta a todos", 300, 0, true, "curta"},
        {"a de execução cabe justa", 300, ExecucaoCabe, false, "execucao"},
        {"a de execução passa por um byte", Cabe, ExecucaoCabe + 1, false, "temporaria"},
        {"as duas longas", 300, 200, false, "curta"},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        QTemporaryDir Raiz(ModeloPastaCurta());
        ASSERT_TRUE(Raiz.isValid());
        const QString Curta = Raiz.filePath(QStringLiteral("c"));
        const QString Temp = PastaDeTamanho(Raiz.path(), c.Temporaria);
        const QString Execucao =
            c.Execucao ? PastaDeTamanho(Raiz.path() + QStringLiteral("/x"), c.Execucao) : QString();
        ASSERT_TRUE(CriaPasta(Curta, 01777) && CriaPasta(Temp, 01777));
        ASSERT_TRUE(!c.Execucao || CriaPasta(Execucao, 0700));
        const QString PropriaCurta = Curta + QStringLiteral("/Velt2007-") + QString::number(getuid());
        const QString Morta = PropriaCurta + QStringLiteral("-morta1");
        ASSERT_TRUE(!c.AbertaNaCurta || (CriaPasta(PropriaCurta, 0777) && CriaPasta(Morta, 0700)));
        const QByteArray ValorTmp = QFile::encodeName(Temp);
        const QByteArray ValorXdg = QFile::encodeName(Execucao);
        TVariavelAmbiente VarXdg("XDG_RUNTIME_DIR", c.Execucao ? &ValorXdg : nullptr);
        TVariavelAmbiente VarTmp("TMPDIR", &ValorTmp);

        const TPastaExecucaoEscolhida Escolhida = EscolhePastaExecucao(Curta);
        const QString Onde = QString::fromUtf8(c.Esperada);
        const QString Base = Onde == u"execucao" ? Execucao : Onde == u"temporaria" ? Temp : Curta;
        if (Onde == u"execucao") {
            EXPECT_EQ(Escolhida.Pasta, Execucao);
        } else if (c.AbertaNaCurta) {
            EXPECT_TRUE(Escolhida.Particular && Escolhida.Pasta.startsWith(PropriaCurta + u'-'))
                << Escolhida.Pasta.toStdString();
        } else {
            EXPECT_EQ(Escolhida.Pasta, Base + QStringLiteral("/Velt2007-") + QString::number(getuid()));
        }
        EXPECT_TRUE(PastaSoDoUsuario(Escolhida.Pasta));
        if (c.AbertaNaCurta) {
            EXPECT_FALSE(QFileInfo::exists(Morta));
        } else {
            // The uninstaller looks where the program listens.
            EXPECT_EQ(PastaInstanciaUnica(false, Curta), Escolhida.Pasta);
        }
        if (Onde == u"curta") {
            EXPECT_TRUE(QDir(Temp).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        }

        const QString Socket = Escolhida.Pasta + u'/' + QLatin1StringView(NomeSocketInstancia);
        QLocalServer::removeServer(Socket);
        QLocalServer Servidor;
        Servidor.setSocketOptions(QLocalServer::UserAccessOption);
        EXPECT_TRUE(Servidor.listen(Socket)) << Socket.toStdString();
        QLocalSocket Sonda;
        Sonda.connectToServer(Socket);
        EXPECT_TRUE(Sonda.waitForConnected(30000));
        Sonda.abort();
        Servidor.close();
    }
}

// Neither the temporary folder nor the short one can hold a runtime folder whose socket fits: no
// folder, and why.
TEST(EnderecoInstancia, SemPastaCurtaQueSirvaDizPorQue) {
    QTemporaryDir Raiz(ModeloPastaCurta());
    ASSERT_TRUE(Raiz.isValid());
    const QString Temp = PastaDeTamanho(Raiz.path(), 300);
    ASSERT_TRUE(CriaPasta(Temp, 0700));
    const QString Arquivo = Raiz.filePath(QStringLiteral("arquivo"));
    ASSERT_TRUE(QFile(Arquivo).open(QIODevice::WriteOnly));
    const QString CurtaLonga = PastaDeTamanho(Raiz.path(), TemporariaParaSocket(MaximoCaminhoSocket) + 1);
    ASSERT_TRUE(CriaPasta(CurtaLonga, 0700));
    struct TCaso {
        const char* Nome;
        QString Curta;
        int Erro;
    };
    const TCaso Casos[] = {
        {"a curta é um arquivo", Arquivo, ENOTDIR},
        {"a curta também é longa demais", CurtaLonga, ENAMETOOLONG},
    };
    const QByteArray ValorTmp = QFile::encodeName(Temp);
    TVariavelAmbiente VarXdg("XDG_RUNTIME_DIR", nullptr);
    TVariavelAmbiente VarTmp("TMPDIR", &ValorTmp);
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        const TPastaExecucaoEscolhida Escolhida = EscolhePastaExecucao(c.Curta);
        EXPECT_TRUE(Escolhida.Pasta.isEmpty()) << Escolhida.Pasta.toStdString();
        EXPECT_EQ(Escolhida.Erro, c.Erro);
        EXPECT_EQ(Escolhida.Temporaria, c.Curta);
        EXPECT_EQ(Escolhida.TemporariaLonga, Temp);
        EXPECT_EQ(PastaInstanciaUnica(false, c.Curta), QString());
        EXPECT_TRUE(QDir(Temp).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        EXPECT_TRUE(QDir(CurtaLonga).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}
