// The lock of a data folder: one holder at a time, what it says of itself, the file it leaves, the
// names planted where the file goes, the modes that let those who may write the folder lock it and
// keep the others from it, and the uninstaller's look at it.

#include "TravaDados.h"

#include "Esperas.h"
#include "NomesArquivos.h"
#include "OutroUsuario.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TEstado = TTravaDados::TEstado;

QString ArquivoTrava(const QString& Dados) {
    return Dados + u'/' + NomeTravaPastaDados.toString();
}

mode_t Modo(const QString& Caminho) {
    struct stat Info {};
    return lstat(QFile::encodeName(Caminho).constData(), &Info) == 0 ? Info.st_mode & 07777 : 0;
}

mode_t Tipo(const QString& Caminho) {
    struct stat Info {};
    return lstat(QFile::encodeName(Caminho).constData(), &Info) == 0 ? Info.st_mode & S_IFMT : 0;
}

} // namespace

TEST(TravaDados, UmaDonaDeCadaVezQueDizQuemEEOndeEsta) {
    QTemporaryDir Raiz;
    // The folder is made when missing: the first start of an installation.
    const QString Dados = Raiz.filePath(QStringLiteral("DADOS"));
    const QString Endereco = QStringLiteral("/run/user/1000/TVelt2007 com espaço");
    {
        TTravaDados Primeira(Dados, Endereco);
        ASSERT_EQ(Primeira.Estado(), TEstado::Obtida);
        EXPECT_TRUE(PastaDadosEmUso(Dados));
        TTravaDados Segunda(Dados, QStringLiteral("/outro"));
        EXPECT_EQ(Segunda.Estado(), TEstado::EmUso);
        const TTravaDados::TDona Dona = Segunda.Dona();
        EXPECT_EQ(Dona.Usuario, getuid());
        EXPECT_EQ(Dona.Processo, getpid());
        EXPECT_EQ(Dona.Endereco, Endereco);
        // The look does not take it from the holder.
        EXPECT_TRUE(PastaDadosEmUso(Dados));
        EXPECT_EQ(TTravaDados(Dados, {}).Estado(), TEstado::EmUso);
    }
    // Let go: the file stays, with nothing of the holder in it, and the next copy takes it.
    EXPECT_FALSE(PastaDadosEmUso(Dados));
    EXPECT_EQ(QFileInfo(ArquivoTrava(Dados)).size(), 0);
    TTravaDados Proxima(Dados, QStringLiteral("/b"));
    EXPECT_EQ(Proxima.Estado(), TEstado::Obtida);
}

// What stands under the file's name and is no plain file gives way to one, never followed: the
// link's target is neither made nor written, its modes unchanged. A folder with something in it is
// somebody's and stays; the lock is then not had, and the error says why.
TEST(TravaDados, NomeOcupadoPorOutraCoisaDaLugarAoArquivoSemSerSeguido) {
    struct TCaso {
        const char* Nome;
        std::function<bool(const QString& Arquivo, const QString& Fora)> Planta;
        int Erro;
    };
    const TCaso Casos[] = {
        {"um link para um arquivo",
         [](const QString& a, const QString& f) {
             QFile Alvo(f);
             return Alvo.open(QIODevice::WriteOnly) && Alvo.write("alheio") == 6 &&
                    chmod(QFile::encodeName(f).constData(), 0640) == 0 && QFile::link(f, a);
         },
         0},
        {"um link para nada", [](const QString& a, const QString& f) { return QFile::link(f, a); }, 0},
        {"um link para uma pasta",
         [](const QString& a, const QString& f) { return QDir().mkpath(f) && QFile::link(f, a); }, 0},
        {"um FIFO",
         [](const QString& a, const QString&) { return mkfifo(QFile::encodeName(a).constData(), 0666) == 0; },
         0},
        {"uma pasta vazia", [](const QString& a, const QString&) { return QDir().mkpath(a); }, 0},
        {"uma pasta com um arquivo",
         [](const QString& a, const QString&) {
             QFile Dentro(a + QStringLiteral("/guardado"));
             return QDir().mkpath(a) && Dentro.open(QIODevice::WriteOnly) && Dentro.write("x") == 1;
         },
         ENOTEMPTY},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        QTemporaryDir Raiz;
        const QString Dados = Raiz.filePath(QStringLiteral("DADOS"));
        const QString Fora = Raiz.filePath(QStringLiteral("fora"));
        ASSERT_TRUE(QDir().mkpath(Dados));
        ASSERT_TRUE(c.Planta(ArquivoTrava(Dados), Fora));
        const QFileInfo Antes(Fora);
        const mode_t ModoAntes = Modo(Fora);
        {
            TTravaDados Trava(Dados, QStringLiteral("/x"));
            if (c.Erro == 0) {
                EXPECT_EQ(Trava.Estado(), TEstado::Obtida);
                EXPECT_TRUE(S_ISREG(Tipo(ArquivoTrava(Dados))));
                EXPECT_TRUE(PastaDadosEmUso(Dados));
                EXPECT_EQ(TTravaDados(Dados, {}).Estado(), TEstado::EmUso);
            } else {
                EXPECT_EQ(Trava.Estado(), TEstado::Indisponivel);
                EXPECT_EQ(Trava.Erro(), c.Erro);
                EXPECT_FALSE(PastaDadosEmUso(Dados));
                EXPECT_TRUE(QFileInfo::exists(ArquivoTrava(Dados) + QStringLiteral("/guardado")));
            }
        }
        const QFileInfo Depois(Fora);
        EXPECT_EQ(Depois.exists(), Antes.exists());
        EXPECT_EQ(Depois.size(), Antes.size());
        EXPECT_EQ(Modo(Fora), ModoAntes);
    }
}

// Only those who may write the folder may read the file, so only they can lock it, whatever the
// umask; a file of this user's with other modes (made before, or while the folder let more users
// write) is put right as it is opened.
TEST(TravaDados, ArquivoSoDeQuemPodeGravarNaPasta) {
    struct TCaso {
        mode_t Pasta;
        mode_t Antes; // 0: no file yet
        mode_t Arquivo;
    };
    const TCaso Casos[] = {
        {0700, 0, 0600},    {0755, 0, 0600},    {0775, 0, 0660},    {0777, 0, 0666},
        {0755, 0644, 0600}, {0755, 0666, 0600}, {0775, 0644, 0660}, {0777, 0600, 0666},
    };
    // Made under a umask that would keep it the maker's alone.
    const mode_t Mascara = umask(0077);
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(
            QStringLiteral("pasta %1, antes %2").arg(c.Pasta, 0, 8).arg(c.Antes, 0, 8).toStdString());
        QTemporaryDir Raiz;
        const QString Dados = Raiz.filePath(QStringLiteral("DADOS"));
        ASSERT_TRUE(QDir().mkpath(Dados));
        if (c.Antes != 0) {
            QFile Velho(ArquivoTrava(Dados));
            ASSERT_TRUE(Velho.open(QIODevice::WriteOnly));
            ASSERT_EQ(chmod(QFile::encodeName(Velho.fileName()).constData(), c.Antes), 0);
        }
        ASSERT_EQ(chmod(QFile::encodeName(Dados).constData(), c.Pasta), 0);
        EXPECT_EQ(TTravaDados(Dados, {}).Estado(), TEstado::Obtida);
        EXPECT_EQ(Modo(ArquivoTrava(Dados)), c.Arquivo);
    }
    umask(Mascara);
}

// The other user's process of the tests below: with VELT_TESTE_TRAVA_DADOS=<folder> it tries the lock
// once and prints what it found, and whether the uninstaller's look sees it held.
TEST(TravaDadosAuxiliar, Tenta) {
    const QString Dados = qEnvironmentVariable("VELT_TESTE_TRAVA_DADOS");
    if (Dados.isEmpty())
        GTEST_SKIP();
    const bool EmUso = PastaDadosEmUso(Dados);
    TTravaDados Trava(Dados, QStringLiteral("/outro/TVelt2007"));
    const char* Estados[] = {"obtida", "em-uso", "indisponivel"};
    std::printf("%s %s\n", Estados[int(Trava.Estado())], EmUso ? "vista" : "livre");
    std::fflush(stdout);
    // With VELT_TESTE_TRAVA_ATE=<file>, what it took is held until that file is there.
    const QString Ate = qEnvironmentVariable("VELT_TESTE_TRAVA_ATE");
    for (const QDeadlineTimer Prazo(PrazoEspera);
         !Ate.isEmpty() && !QFileInfo::exists(Ate) && !Prazo.hasExpired();)
        usleep(20 * 1000);
}

namespace {

// Starts the other user's try of the lock of Dados; with Ate, it holds what it took until that file
// is there.
void IniciaTentativa(QProcess& p, const QString& Dados, const QString& Ate = {}) {
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    a.insert(QStringLiteral("VELT_TESTE_TRAVA_DADOS"), Dados);
    if (!Ate.isEmpty())
        a.insert(QStringLiteral("VELT_TESTE_TRAVA_ATE"), Ate);
    p.setProcessEnvironment(a);
    IniciaComoUsuario(p, UsuarioTeste, QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                      {QStringLiteral("--gtest_filter=TravaDadosAuxiliar.Tenta")});
    EXPECT_TRUE(EsperaInicio(p));
}

// What the try printed ("<state> <look>"), once it did; what else it said when it printed nothing.
QByteArray LinhaTentativa(QProcess& p) {
    QByteArray Saida;
    qsizetype Inicio = -1;
    for (const QDeadlineTimer Prazo(PrazoEspera); !Prazo.hasExpired();) {
        const bool Terminou = p.state() == QProcess::NotRunning;
        p.waitForReadyRead(50);
        Saida += p.readAllStandardOutput();
        for (const char* Estado : {"obtida", "em-uso", "indisponivel"})
            Inicio = std::max(Inicio, Saida.indexOf(Estado));
        if ((Inicio >= 0 && Saida.indexOf('\n', Inicio) > 0) || Terminou)
            break;
    }
    if (Inicio < 0 || Saida.indexOf('\n', Inicio) < 0)
        return QByteArray("nada: ") + Saida + p.readAllStandardError();
    return Saida.mid(Inicio, Saida.indexOf('\n', Inicio) - Inicio);
}

QByteArray Tentativa(const QString& Dados) {
    QProcess p;
    IniciaTentativa(p, Dados);
    const QByteArray Linha = LinhaTentativa(p);
    EXPECT_TRUE(EsperaFim(p));
    return Linha;
}

} // namespace

// Two users of one installation: the second locks the file the first made (under a umask of its
// own), sees it held while the first works, and takes it once the first has gone.
TEST(TravaDados, DoisUsuariosDeUmaInstalacao) {
    if (const QString Motivo = SemOutroUsuario(); !Motivo.isEmpty())
        GTEST_SKIP() << Motivo.toStdString();
    QTemporaryDir Raiz;
    ASSERT_EQ(chmod(QFile::encodeName(Raiz.path()).constData(), 0755), 0);
    const QString Dados = Raiz.filePath(QStringLiteral("DADOS"));
    ASSERT_TRUE(QDir().mkpath(Dados));
    // A folder both may write (a group of theirs, here everyone).
    ASSERT_EQ(chmod(QFile::encodeName(Dados).constData(), 0777), 0);
    const mode_t Mascara = umask(0077);
    {
        TTravaDados Primeira(Dados, QStringLiteral("/primeira/TVelt2007"));
        umask(Mascara);
        ASSERT_EQ(Primeira.Estado(), TEstado::Obtida);
        EXPECT_EQ(Tentativa(Dados), "em-uso vista");
    }
    EXPECT_EQ(Tentativa(Dados), "obtida livre");
    // What the second user wrote of itself was its own, and is gone with it.
    EXPECT_EQ(QFileInfo(ArquivoTrava(Dados)).size(), 0);
}

// A user who may read the data folder but not write it cannot take its lock, and so cannot keep its
// owner out, whether the file was made by this version or before it, open to all; the uninstaller's
// look of that user still sees the owner's copy.
TEST(TravaDados, QuemSoLeAPastaNaoTiraATravaDaDona) {
    if (const QString Motivo = SemOutroUsuario(); !Motivo.isEmpty())
        GTEST_SKIP() << Motivo.toStdString();
    struct TCaso {
        const char* Nome;
        mode_t Antes; // the file before the owner's first start; 0: none
    };
    for (const TCaso& c : {TCaso{"feito pela dona", 0}, TCaso{"de antes, aberto a todos", 0644}}) {
        SCOPED_TRACE(c.Nome);
        QTemporaryDir Raiz;
        ASSERT_EQ(chmod(QFile::encodeName(Raiz.path()).constData(), 0755), 0);
        const QString Dados = Raiz.filePath(QStringLiteral("DADOS"));
        ASSERT_TRUE(QDir().mkpath(Dados));
        ASSERT_EQ(chmod(QFile::encodeName(Dados).constData(), 0755), 0);
        if (c.Antes != 0) {
            QFile Velho(ArquivoTrava(Dados));
            ASSERT_TRUE(Velho.open(QIODevice::WriteOnly));
            ASSERT_EQ(chmod(QFile::encodeName(Velho.fileName()).constData(), c.Antes), 0);
        }
        // The owner's copy comes and goes.
        EXPECT_EQ(TTravaDados(Dados, {}).Estado(), TEstado::Obtida);

        const QString Libera = Raiz.filePath(QStringLiteral("libera"));
        QProcess Leitor;
        IniciaTentativa(Leitor, Dados, Libera);
        EXPECT_EQ(LinhaTentativa(Leitor), "indisponivel livre");
        {
            TTravaDados Dona(Dados, QStringLiteral("/dona/TVelt2007"));
            EXPECT_EQ(Dona.Estado(), TEstado::Obtida);
            QFile(Libera).open(QIODevice::WriteOnly);
            EXPECT_TRUE(EsperaFim(Leitor));
            EXPECT_EQ(Tentativa(Dados), "indisponivel vista");
        }
        EXPECT_EQ(Tentativa(Dados), "indisponivel livre");
    }
}
