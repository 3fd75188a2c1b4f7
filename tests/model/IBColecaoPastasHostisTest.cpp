// What the user reads when the data folder or the engine's lock folder is not what the program
// expects: the program's own words, naming the file or the folder, never the engine's English; and
// a lock folder on a full disk stops nothing but the database, with that message.

#include "ColecoesBancoTeste.h"
#include "Esperas.h"
#include "IBColecaoVelt.h"
#include "db/BancoFb.h"
#include "db/ErroBancoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace BancosTeste;

namespace {

constexpr int TamanhoPagina = 8192;

// Phrases of the engine's own messages that no message of the program has.
const char* const FrasesDoMotor[] = {"I/O error",         "operation",     "database",    "corrupt",
                                     "wrong page",        "unsupported",   "on-disk",     "lock",
                                     "Error while",       "No such file",  "not a valid", "Not a directory",
                                     "Permission denied", "No space left", "isc_",        "Firebird"};

// The English of the engine in Texto, the paths of the test's folders left out (they are random).
QString FraseDoMotorEm(QString Texto, const QStringList& Caminhos) {
    for (const QString& c : Caminhos)
        Texto.remove(QDir::toNativeSeparators(c));
    for (const char* f : FrasesDoMotor) {
        if (Texto.contains(QLatin1String(f), Qt::CaseInsensitive))
            return QLatin1String(f);
    }
    return {};
}

QString Dados() {
    return QFileInfo(ArquivoDados(NomeBancoCatalogo.toString())).absolutePath();
}

QString Catalogo() {
    return ArquivoDados(NomeBancoCatalogo.toString());
}

// Writes Bytes over the file from Posicao on.
void Sobrescreve(const QString& Arquivo, qint64 Posicao, const QByteArray& Bytes) {
    QFile f(Arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(Posicao));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

void TrocaDadosPor(const std::function<bool(const QByteArray&)>& Cria) {
    // Named before it goes: naming it makes it again.
    const QString Pasta = Dados();
    ASSERT_TRUE(QDir(Pasta).removeRecursively());
    ASSERT_TRUE(Cria(QFile::encodeName(Pasta))) << std::strerror(errno);
}

class TPastasHostis : public TColecoesBancoTeste {};

} // namespace

// Each data folder a user can end up with, and what opening the catalog then says. The start shows
// this message and stays in the restricted mode.
TEST_F(TPastasHostis, CadaPastaDeDadosHostilDizOQueHaNasPalavrasDoPrograma) {
    const struct {
        const char* Nome;
        std::function<void()> Prepara;
        // What the message says past the connection's text, and the file it names there.
        const char* Diz;
        std::function<QString()> Nomeia;
        bool SoSemRoot = false;
    } Casos[] = {
        {"DADOS é um FIFO", [] { TrocaDadosPor([](const QByteArray& n) { return mkfifo(n, 0600) == 0; }); },
         "o caminho passa por algo que não é uma pasta", [] { return Dados(); }},
        {"DADOS é um link para nada",
         [] { TrocaDadosPor([](const QByteArray& n) { return symlink("/nao/existe/pasta", n) == 0; }); },
         "o arquivo ou a sua pasta não existe", [] { return Dados(); }},
        {"DADOS ilegível", [] { ASSERT_EQ(chmod(QFile::encodeName(Dados()), 0), 0); }, "não há permissão",
         [] { return Catalogo(); }, true},
        {"Velt.FDB de lixo",
         [] {
             QFile f(Catalogo());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4 * TamanhoPagina, 'x'));
         },
         "O arquivo não é um banco de dados válido.", [] { return Catalogo(); }},
        {"Velt.FDB com as páginas zeradas",
         [] {
             const qint64 Tamanho = QFileInfo(Catalogo()).size();
             Sobrescreve(Catalogo(), TamanhoPagina, QByteArray(Tamanho - TamanhoPagina, '\0'));
         },
         "está danificado", [] { return Catalogo(); }},
        // The header page keeps the on-disk version in its bytes 18 and 19 (high bit: this engine).
        {"Velt.FDB de outra versão do disco", [] { Sobrescreve(Catalogo(), 18, QByteArray("\x0b\x80", 2)); },
         "foi gravado por outra versão", [] { return Catalogo(); }},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        if (Caso.SoSemRoot && geteuid() == 0) {
            // The superuser reads any folder: the case cannot happen to it.
            std::printf("[ SALTADO  ] %s: o superusuário lê qualquer pasta\n", Caso.Nome);
            continue;
        }
        TColecao::LiberaBancos();
        QFile::remove(Catalogo());
        CriaCatalogoDoEsquema();
        Caso.Prepara();
        Mensagens.Limpa();
        { TColecaoVelt Colecao; }
        EXPECT_TRUE(ErroBancoPrincipal);
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        const QString Texto = Mensagens.Ultima().Texto;
        const QString Inicio = TColecao::TextoConexao(Catalogo()) + QStringLiteral("Mensagem retornada: ");
        EXPECT_TRUE(Texto.startsWith(Inicio)) << Texto;
        const QString Retorno = Texto.mid(Inicio.size());
        EXPECT_TRUE(Retorno.contains(QString::fromUtf8(Caso.Diz))) << Texto;
        // The file is named in the message; where the engine's part does not say it, the text before it does.
        EXPECT_TRUE(Texto.contains(QDir::toNativeSeparators(Caso.Nomeia()))) << Texto;
        EXPECT_EQ(FraseDoMotorEm(Texto, {Pasta.Caminho()}), QString()) << Texto;
        chmod(QFile::encodeName(Dados()), 0700);
        QFile::remove(Dados());
    }
    TColecao::LiberaBancos();
}

// ---- The engine's lock folder on a full disk ----------------------------------------------------

// The other process of the test below: with VELT_TESTE_PASTA_BLOQUEIOS=<result file> it opens the
// catalog of its program folder as the start does, its engine not yet started, and writes down
// whether it connected and every message shown.
TEST(PastaBloqueiosAuxiliar, AbreCatalogo) {
    const QByteArray Resultado = qgetenv("VELT_TESTE_PASTA_BLOQUEIOS");
    if (Resultado.isEmpty())
        GTEST_SKIP();
    TGravadorMensagens Mensagens;
    InstalaColecoesBanco();
    { TColecaoVelt Colecao; }
    QFile f(QFile::decodeName(Resultado));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ErroBancoPrincipal ? "erro\n" : "conectado\n");
    for (const auto& m : Mensagens.Mensagens())
        f.write(m.Texto.toUtf8() + '\n');
    f.close();
    TColecao::LiberaBancos();
    DefineFabricaColecoes(nullptr);
}

namespace {

// A small file system of its own, mounted over a folder while it lives (only the superuser can).
class TSistemaArquivosPequeno {
public:
    explicit TSistemaArquivosPequeno(const char* Tamanho) {
        const QByteArray Opcoes = QByteArray("size=") + Tamanho + ",mode=0700";
        FMontado = FPasta.isValid() && ::mount("tmpfs", QFile::encodeName(FPasta.path()).constData(), "tmpfs",
                                               0, Opcoes.constData()) == 0;
        FErro = errno;
    }
    ~TSistemaArquivosPequeno() {
        if (FMontado)
            ::umount2(QFile::encodeName(FPasta.path()).constData(), MNT_DETACH);
    }
    TSistemaArquivosPequeno(const TSistemaArquivosPequeno&) = delete;
    TSistemaArquivosPequeno& operator=(const TSistemaArquivosPequeno&) = delete;

    bool Montado() const { return FMontado; }
    int Erro() const { return FErro; }
    QString Caminho() const { return FPasta.path(); }
    // Writes until nothing more fits.
    void Enche() const {
        QFile f(QDir(FPasta.path()).filePath(QStringLiteral("enchimento")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray Bloco(4096, 'v');
        while (f.write(Bloco) == Bloco.size() && f.flush()) {
        }
    }

private:
    QTemporaryDir FPasta;
    bool FMontado = false;
    int FErro = 0;
};

} // namespace

// The engine maps its lock tables from files of that folder; on a full disk the first write into
// them killed the process before any window. Now the catalog is not opened, the user is told why
// (naming the folder), and the program carries on in its restricted mode.
TEST_F(TPastasHostis, PastaDeBloqueiosCheiaDizPorQueEmVezDeDerrubarOPrograma) {
    if (geteuid() != 0)
        GTEST_SKIP() << "montar um sistema de arquivos pequeno exige o superusuário";
    TSistemaArquivosPequeno Cheio("1m");
    if (!Cheio.Montado())
        GTEST_SKIP() << "não foi possível montar um tmpfs: " << std::strerror(Cheio.Erro());
    Cheio.Enche();
    TColecao::LiberaBancos();
    const QString Resultado = Pasta.Arquivo(QStringLiteral("resultado.txt"));
    QProcess Outro;
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert(QStringLiteral("VELT_TESTE_PASTA_BLOQUEIOS"), Resultado);
    Ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), Cheio.Caminho());
    Outro.setProcessEnvironment(Ambiente);
    Outro.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_filter=PastaBloqueiosAuxiliar.AbreCatalogo")});
    ASSERT_TRUE(EsperaInicio(Outro));
    ASSERT_TRUE(EsperaFim(Outro));
    EXPECT_EQ(Outro.exitStatus(), QProcess::NormalExit) << "o processo caiu";
    EXPECT_EQ(Outro.exitCode(), 0) << Outro.readAllStandardOutput().toStdString();
    QFile f(Resultado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList Linhas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(Linhas.size(), 2) << Linhas.join(u'\n').toStdString();
    EXPECT_EQ(Linhas[0], u"erro");
    const QString Texto = Linhas[1];
    EXPECT_TRUE(Texto.startsWith(TColecao::TextoConexao(Catalogo()) + QStringLiteral("Mensagem retornada: ")))
        << Texto;
    EXPECT_TRUE(Texto.contains(QStringLiteral("A pasta ") + Cheio.Caminho() +
                               QStringLiteral(", onde o banco de dados guarda os seus bloqueios, não tem "
                                              "espaço livre")))
        << Texto;
    EXPECT_EQ(FraseDoMotorEm(Texto, {Pasta.Caminho(), Cheio.Caminho()}), QString()) << Texto;
    // Nothing of the check is left in the folder.
    EXPECT_TRUE(QDir(Cheio.Caminho()).entryList({QStringLiteral("velt2007-espaco*")}, QDir::Files).isEmpty());
}

// ---- The user's own lock folder -----------------------------------------------------------------

// The other process of the test below: with VELT_TESTE_SEGURA_PROPRIA=<file> it holds that database
// attached, says "pronto" and waits for its input to close.
TEST(PastaBloqueiosAuxiliar, SeguraBanco) {
    const QByteArray Arquivo = qgetenv("VELT_TESTE_SEGURA_PROPRIA");
    if (Arquivo.isEmpty())
        GTEST_SKIP();
    TBancoFb Banco(QFile::decodeName(Arquivo));
    Banco.SetSenha(TColecao::SenhaBanco());
    Banco.Conecta();
    std::puts("pronto");
    std::fflush(stdout);
    char Resto[64];
    while (std::fread(Resto, 1, sizeof Resto, stdin) > 0) {
    }
    Banco.Desconecta();
}

// Unless told otherwise the program keeps the engine's locks in a folder of the user's own, where
// no process of another user or program can leave one behind; a process of another lock folder (a
// second user, a tool run by hand) still cannot open a database the program has open.
TEST_F(TPastasHostis, BloqueiosNaPastaDoUsuarioEBancoAbertoSoPorUmProcesso) {
    const QString Execucao = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_FALSE(Execucao.isEmpty());
    TColecao::LiberaBancos();
    QProcess Outro;
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.remove(QStringLiteral("FIREBIRD_LOCK"));
    // Run as the program runs, without a lock folder of the test's.
    Ambiente.insert(QStringLiteral("VELT_TESTE_BLOQUEIOS_DO_PROGRAMA"), QStringLiteral("1"));
    Ambiente.insert(QStringLiteral("VELT_TESTE_SEGURA_PROPRIA"), Catalogo());
    Outro.setProcessEnvironment(Ambiente);
    Outro.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_filter=PastaBloqueiosAuxiliar.SeguraBanco")});
    ASSERT_TRUE(EsperaInicio(Outro));
    QByteArray Linha;
    while (Linha != "pronto" && EsperaLinha(Outro))
        Linha = Outro.readLine().trimmed();
    ASSERT_EQ(Linha, "pronto") << Outro.readAllStandardError().toStdString();
    const QDir Propria(Execucao + QStringLiteral("/Velt2007-firebird"));
    EXPECT_FALSE(Propria.entryList({QStringLiteral("fb_lock_*")}, QDir::Files).isEmpty())
        << Propria.entryList().join(u' ').toStdString();
    EXPECT_EQ(QFileInfo(Propria.path()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                         QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // This process has a lock folder of its own (the run's): the file is refused all the same.
    EXPECT_TRUE(TBancoFb::ArquivoEmUso(Catalogo(), QStringLiteral("SYSDBA"), TColecao::SenhaBanco()));
    TBancoFb Banco(Catalogo());
    Banco.SetSenha(TColecao::SenhaBanco());
    try {
        Banco.Conecta();
        ADD_FAILURE() << "two processes of two lock folders attached one database";
    } catch (const EBancoFb& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O arquivo ") + QDir::toNativeSeparators(Catalogo()) +
                                    QStringLiteral(" está sendo utilizado por outro aplicativo."));
        EXPECT_FALSE(e.TextoMotor().isEmpty());
    }
    Outro.closeWriteChannel();
    ASSERT_TRUE(EsperaFim(Outro));
    EXPECT_EQ(Outro.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Outro.exitCode(), 0) << Outro.readAllStandardOutput().toStdString();
}

// A catalog that opens but whose version cannot be read for damage is said to be damaged, not to be
// of another version (which would make it look like an old file to throw away).
TEST_F(TPastasHostis, CatalogoDanificadoNaTabelaDaVersaoNaoEhTidoPorOutraVersao) {
    TColecao::LiberaBancos();
    const QString Pagina = Valor(Catalogo(), QStringLiteral("SELECT P.RDB$PAGE_NUMBER FROM RDB$PAGES P JOIN "
                                                            "RDB$RELATIONS R ON R.RDB$RELATION_ID = "
                                                            "P.RDB$RELATION_ID WHERE R.RDB$RELATION_NAME = "
                                                            "'VERSAO' AND P.RDB$PAGE_TYPE = 4"));
    bool Numero = false;
    const qint64 Ponteiros = Pagina.toLongLong(&Numero);
    ASSERT_TRUE(Numero) << Pagina.toStdString();
    Sobrescreve(Catalogo(), Ponteiros * TamanhoPagina, QByteArray(TamanhoPagina, '\0'));
    Mensagens.Limpa();
    { TColecaoVelt Colecao; }
    EXPECT_TRUE(ErroBancoPrincipal);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto,
              QStringLiteral("Não foi possível abrir a consulta. Mensagem retornada: O "
                             "arquivo ") +
                  QDir::toNativeSeparators(Catalogo()) + QStringLiteral(" está danificado."));
    TColecao::LiberaBancos();
}
