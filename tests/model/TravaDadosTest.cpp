// The lock of a data folder: one holder at a time, what it says of itself, the file it leaves, the
// names planted where the file goes, the modes that let two users of one installation lock it, and
// the uninstaller's look at it.

#include "TravaDados.h"

#include "Esperas.h"
#include "NomesArquivos.h"
#include "OutroUsuario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

TEST(TravaDados, NomeOcupadoPorOutraCoisaNaoEUsadoNemSeguido) {
    struct TCaso {
        const char* Nome;
        std::function<bool(const QString& Arquivo, const QString& Fora)> Planta;
    };
    const TCaso Casos[] = {
        {"um link para um arquivo",
         [](const QString& a, const QString& f) {
             QFile Alvo(f);
             return Alvo.open(QIODevice::WriteOnly) && Alvo.write("alheio") == 6 && QFile::link(f, a);
         }},
        {"um link para nada", [](const QString& a, const QString& f) { return QFile::link(f, a); }},
        {"um FIFO", [](const QString& a,
                       const QString&) { return mkfifo(QFile::encodeName(a).constData(), 0666) == 0; }},
        {"uma pasta", [](const QString& a, const QString&) { return QDir().mkpath(a); }},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        QTemporaryDir Raiz;
        const QString Dados = Raiz.filePath(QStringLiteral("DADOS"));
        const QString Fora = Raiz.filePath(QStringLiteral("fora"));
        ASSERT_TRUE(QDir().mkpath(Dados));
        ASSERT_TRUE(c.Planta(ArquivoTrava(Dados), Fora));
        const QFileInfo Antes(Fora);
        {
            TTravaDados Trava(Dados, QStringLiteral("/x"));
            EXPECT_EQ(Trava.Estado(), TEstado::Indisponivel);
            EXPECT_NE(Trava.Erro(), 0);
            EXPECT_FALSE(PastaDadosEmUso(Dados));
        }
        // What the link leads to is neither made nor written.
        const QFileInfo Depois(Fora);
        EXPECT_EQ(Depois.exists(), Antes.exists());
        EXPECT_EQ(Depois.size(), Antes.size());
    }
}

TEST(TravaDados, ArquivoQueTodosQueEntramNaPastaPodemTravar) {
    struct TCaso {
        mode_t Pasta;
        mode_t Arquivo;
    };
    // Made under a umask that would keep it the maker's alone.
    const mode_t Mascara = umask(0077);
    for (const TCaso& c : {TCaso{0700, 0644}, TCaso{0755, 0644}, TCaso{0775, 0664}, TCaso{0777, 0666}}) {
        SCOPED_TRACE(c.Pasta);
        QTemporaryDir Raiz;
        const QString Dados = Raiz.filePath(QStringLiteral("DADOS"));
        ASSERT_TRUE(QDir().mkpath(Dados));
        ASSERT_EQ(chmod(QFile::encodeName(Dados).constData(), c.Pasta), 0);
        EXPECT_EQ(TTravaDados(Dados, {}).Estado(), TEstado::Obtida);
        EXPECT_EQ(Modo(ArquivoTrava(Dados)), c.Arquivo);
    }
    umask(Mascara);
}

// The other user's process of the test below: with VELT_TESTE_TRAVA_DADOS=<folder> it tries the lock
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
}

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
    const auto Outro = [&] {
        QProcess p;
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        a.insert(QStringLiteral("VELT_TESTE_TRAVA_DADOS"), Dados);
        p.setProcessEnvironment(a);
        IniciaComoUsuario(p, UsuarioTeste, QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                          {QStringLiteral("--gtest_filter=TravaDadosAuxiliar.Tenta")});
        EXPECT_TRUE(EsperaInicio(p));
        EXPECT_TRUE(EsperaFim(p));
        const QByteArray Saida = p.readAllStandardOutput();
        const qsizetype Inicio = std::max(Saida.indexOf("obtida"),
                                          std::max(Saida.indexOf("em-uso"), Saida.indexOf("indisponivel")));
        return Inicio < 0 ? QByteArray("nada: ") + Saida + p.readAllStandardError()
                          : Saida.mid(Inicio, Saida.indexOf('\n', Inicio) - Inicio);
    };
    const mode_t Mascara = umask(0077);
    {
        TTravaDados Primeira(Dados, QStringLiteral("/primeira/TVelt2007"));
        umask(Mascara);
        ASSERT_EQ(Primeira.Estado(), TEstado::Obtida);
        EXPECT_EQ(Outro(), "em-uso vista");
    }
    EXPECT_EQ(Outro(), "obtida livre");
    // What the second user wrote of itself was its own, and is gone with it.
    EXPECT_EQ(QFileInfo(ArquivoTrava(Dados)).size(), 0);
}
