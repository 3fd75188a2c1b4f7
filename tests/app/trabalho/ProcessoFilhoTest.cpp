// The runner of the program's children, with this test program as the child: each bound stops a
// child that passes it (memory, silence, duration), a child deaf to SIGTERM is killed after its
// grace, a child's lock folder is its own and goes with it, and what killed programs left goes; a
// child holds nothing of this process's but its standard streams.

#include "ProcessoFilho.h"
#include "MemoriaFilhos.h"
#include "PastaTemporaria.h"
#include "db/BancoFb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr char ArgumentoTeste[] = "--teste-processo-filho";

// Started with the test's argument and a way of behaving, this test program is such a child.
const bool ModoFilho = [] {
    QFile Linha(QStringLiteral("/proc/self/cmdline"));
    if (!Linha.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> Argumentos = Linha.readAll().split('\0');
    Linha.close();
    if (Argumentos.size() < 3 || Argumentos[1] != ArgumentoTeste)
        return false;
    const QByteArray Modo = Argumentos[2];
    const auto Diz = [](const QByteArray& Texto) {
        std::fwrite(Texto.constData(), 1, std::size_t(Texto.size()), stdout);
        std::fflush(stdout);
    };
    if (Modo == "sai") {
        Diz("fim\n");
        std::_Exit(3);
    }
    if (Modo == "ambiente") {
        Diz(qgetenv("FIREBIRD_LOCK") + '\n' + qgetenv(VariavelProcessoFilho) + '\n');
        std::_Exit(0);
    }
    if (Modo == "descritores") {
        // Each descriptor it holds but the listing's own, with what it leads to.
        QByteArray Lista;
        if (DIR* Pasta = opendir("/proc/self/fd")) {
            while (const dirent* e = readdir(Pasta)) {
                if (e->d_name[0] == '.' || std::atoi(e->d_name) == dirfd(Pasta))
                    continue;
                char Alvo[4096] = {};
                const QByteArray Nome = QByteArray("/proc/self/fd/") + e->d_name;
                const ssize_t n = readlink(Nome.constData(), Alvo, sizeof Alvo - 1);
                Lista += QByteArray(e->d_name) + ' ' + QByteArray(Alvo, std::max<ssize_t>(n, 0)) + '\n';
            }
            closedir(Pasta);
        }
        Diz(Lista);
        std::_Exit(0);
    }
    if (Modo == "termino") {
        TomaTerminoNoFilho([&] { Diz("ultima\n"); });
        // As the engine's client does: a handler of its own, and a thread of its own.
        struct sigaction Acao {};
        Acao.sa_handler = [](int) { [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, "motor\n", 6); };
        sigaction(SIGTERM, &Acao, nullptr);
        std::thread([] {
            for (;;)
                pause();
        }).detach();
    }
    if (Modo == "surdo")
        std::signal(SIGTERM, SIG_IGN);
    std::vector<char*> Blocos;
    for (;;) {
        if (Modo == "memoria") {
            // Touched, so that it is memory really taken.
            char* b = static_cast<char*>(std::malloc(std::size_t(32) << 20));
            if (b)
                std::memset(b, 1, std::size_t(32) << 20);
            Blocos.push_back(b);
        } else if (Modo != "mudo") {
            Diz("ativo\n");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}();

QString ProgramaDeTeste() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

class ProcessoFilhoTest : public testing::Test {
protected:
    void SetUp() override { DefineProgramaFilhos(ProgramaDeTeste()); }
    void TearDown() override { DefineProgramaFilhos({}); }
    TPastaTemporaria Pasta;
};

} // namespace

TEST_F(ProcessoFilhoTest, CadaLimitePassadoParaOFilho) {
    constexpr qint64 Mega = qint64(1) << 20;
    struct Caso {
        const char* Modo;
        TLimitesFilho Limites;
        bool Interrompe; // asked to stop once it spoke
        TFimFilho Fim;
    };
    const Caso Casos[] = {
        {"memoria", {.Memoria = 512 * Mega}, false, TFimFilho::Memoria},
        {"mudo", {.SilencioMs = 300}, false, TFimFilho::Silencio},
        // Speaking all along, it is stopped for its duration, not for silence.
        {"fala", {.SilencioMs = 300, .DuracaoMs = 1000}, false, TFimFilho::Duracao},
        // Deaf to SIGTERM, it is killed after its grace.
        {"surdo", {.CarenciaMs = 300}, true, TFimFilho::Interrompido},
        {"sai", {}, false, TFimFilho::Terminou},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Modo);
        const TMemoriaFilhos Memoria;
        TProcessoFilho f;
        f.Limites = c.Limites;
        int Linhas = 0;
        f.AoLer = [&](const QList<QByteArray>& l) { Linhas += int(l.size()); };
        ASSERT_TRUE(f.Inicia(QString::fromLatin1(ArgumentoTeste), {QString::fromLatin1(c.Modo)}));
        AguardaFilhos({&f}, [&] { return c.Interrompe && Linhas > 0; });
        EXPECT_EQ(f.Fim(), c.Fim);
        EXPECT_FALSE(TMemoriaFilhos::HaDescendentes());
        EXPECT_EQ(Memoria.Mortos(), 0);
        if (c.Limites.Memoria > 0) {
            // The kernel refuses it a GiB past its bound whatever the watch does.
            EXPECT_LE(Memoria.Pico(), c.Limites.Memoria + (qint64(1) << 30));
        }
        if (c.Fim == TFimFilho::Terminou) {
            EXPECT_EQ(f.Codigo(), 3);
            EXPECT_EQ(Linhas, 1);
        }
    }
}

// The child's program starts with nothing of this process's but its three standard streams: not a
// file opened without closing at an exec, nor the engine's files and lock tables of an attached
// database.
TEST_F(ProcessoFilhoTest, FilhoSoRecebeAsTresSaidasPadrao) {
    TBancoFb Banco;
    Banco.SetArquivo(Pasta.Arquivo(QStringLiteral("aberto.fdb")));
    Banco.SetSenha(QStringLiteral("Senha-Do-Teste"));
    Banco.CriaBanco(4096);
    ASSERT_TRUE(Banco.EstaConectado());
    const QByteArray Arquivo = QFile::encodeName(Pasta.Arquivo(QStringLiteral("aberto")));
    const int Aberto = ::open(Arquivo.constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(Aberto, 0);
    TProcessoFilho f;
    QList<QByteArray> Linhas;
    f.AoLer = [&](const QList<QByteArray>& l) { Linhas += l; };
    ASSERT_TRUE(f.Inicia(QString::fromLatin1(ArgumentoTeste), {QStringLiteral("descritores")}));
    AguardaFilhos({&f});
    ::close(Aberto);
    Banco.Desconecta();
    EXPECT_EQ(f.Fim(), TFimFilho::Terminou);
    QList<QByteArray> Numeros;
    for (const QByteArray& l : Linhas)
        Numeros << l.left(l.indexOf(' '));
    EXPECT_EQ(Numeros, (QList<QByteArray>{"0", "1", "2"})) << Linhas.join('\n').toStdString();
}

// A child that takes the stop as every child does: whatever thread or handler of the engine is
// there, its own last line comes, and it ends by itself at once.
TEST_F(ProcessoFilhoTest, FilhoTomaOTerminoNumLugarSo) {
    TProcessoFilho f;
    f.Limites.CarenciaMs = 120000;
    QList<QByteArray> Antes, Depois;
    f.AoLer = [&](const QList<QByteArray>& l) { (f.Parado() ? Depois : Antes) += l; };
    ASSERT_TRUE(f.Inicia(QString::fromLatin1(ArgumentoTeste), {QStringLiteral("termino")}));
    AguardaFilhos({&f}, [&] { return !Antes.isEmpty(); });
    EXPECT_EQ(f.Fim(), TFimFilho::Interrompido);
    EXPECT_EQ(f.Codigo(), 128 + SIGTERM);
    Depois.removeAll("ativo");
    EXPECT_EQ(Depois, QList<QByteArray>{"ultima"});
    EXPECT_TRUE(Antes.contains("ativo"));
}

// A reader of silence that waits on: the watch starts again, and asks again.
TEST_F(ProcessoFilhoTest, SilencioPerguntaDeNovoEnquantoSeEspera) {
    TProcessoFilho f;
    f.Limites.SilencioMs = 200;
    int Perguntas = 0;
    f.AoSilencio = [&](qint64 Ms) {
        EXPECT_GE(Ms, 200);
        return ++Perguntas == 3;
    };
    ASSERT_TRUE(f.Inicia(QString::fromLatin1(ArgumentoTeste), {QStringLiteral("mudo")}));
    AguardaFilhos({&f});
    EXPECT_EQ(f.Fim(), TFimFilho::Silencio);
    EXPECT_EQ(Perguntas, 3);
}

// The child's lock folder is a fresh one of its own, named after this process, with the mark of a
// child beside it, and it goes with the child; folders that killed programs left go, those of
// processes alive, of other names or behind a link stay.
TEST_F(ProcessoFilhoTest, PastaDeTravasDoFilhoEDelaSoEDepoisVai) {
    const QString Prefixo = QStringLiteral("velt2007-teste-");
    const pid_t Morto = fork();
    if (Morto == 0)
        _exit(0);
    ASSERT_GT(Morto, 0);
    ASSERT_EQ(waitpid(Morto, nullptr, 0), Morto);
    const QString Abandonada =
        Pasta.Arquivo(Prefixo + QString::number(Morto) + QStringLiteral("-abc/interna"));
    const QString Viva = Pasta.Arquivo(Prefixo + QString::number(getpid()) + QStringLiteral("-viva"));
    const QString Outra = Pasta.Arquivo(QStringLiteral("outra-") + QString::number(Morto));
    const QString Alvo = Pasta.Arquivo(QStringLiteral("alvo"));
    const QString Atalho = Pasta.Arquivo(Prefixo + QString::number(Morto) + QStringLiteral("-atalho"));
    for (const QString& p : {Abandonada, Viva, Outra, Alvo})
        ASSERT_TRUE(QDir().mkpath(p));
    ASSERT_TRUE(QFile::link(Alvo, Atalho));

    TProcessoFilho f;
    f.PastaTravas = Pasta.Caminho();
    f.PrefixoTravas = Prefixo;
    QList<QByteArray> Linhas;
    f.AoLer = [&](const QList<QByteArray>& l) { Linhas += l; };
    ASSERT_TRUE(f.Inicia(QString::fromLatin1(ArgumentoTeste), {QStringLiteral("ambiente")}));
    const QString Travas = f.Travas();
    EXPECT_TRUE(QFileInfo(Travas).isDir());
    EXPECT_TRUE(QFileInfo(Travas).fileName().startsWith(Prefixo + QString::number(getpid()) + u'-'));
    EXPECT_EQ(QFileInfo(Travas).absolutePath(), QFileInfo(Pasta.Caminho()).absoluteFilePath());
    AguardaFilhos({&f});
    EXPECT_EQ(f.Fim(), TFimFilho::Terminou);
    EXPECT_EQ(Linhas, (QList<QByteArray>{QFile::encodeName(Travas), "1"}));
    EXPECT_FALSE(QFileInfo::exists(Travas));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Abandonada).absolutePath()));
    for (const QString& p : {Viva, Outra, Alvo})
        EXPECT_TRUE(QFileInfo(p).isDir()) << p.toStdString();
    EXPECT_TRUE(QFileInfo(Atalho).isSymLink());

    // A child asked for by a child is refused, and nothing is made for it.
    qputenv(VariavelProcessoFilho, "1");
    TProcessoFilho Neto;
    Neto.PastaTravas = Pasta.Caminho();
    Neto.PrefixoTravas = Prefixo;
    EXPECT_FALSE(Neto.Inicia(QString::fromLatin1(ArgumentoTeste), {QStringLiteral("sai")}));
    qunsetenv(VariavelProcessoFilho);
    EXPECT_EQ(Neto.Fim(), TFimFilho::Recusado);
    EXPECT_TRUE(Neto.Travas().isEmpty());
}
