// The checks of a restore's package in children of the program, with this test program as the
// child: a child that crashes, is killed or stopped, or never starts vouches for nothing and calls
// nothing damaged, a child starts no children, and a package that the work folder cannot hold, or
// whose checks it cannot hold, is refused with the space it needs.

#include "ValidacaoCopia.h"
#include "ConteudoArquivo.h"
#include "CopiaSeguranca.h"
#include "DeclaracoesRelatorio.h"
#include "Dll.h"
#include "Identificadores.h"
#include "MemoriaFilhos.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "ProcessoFilho.h"
#include "UnidadesTeste.h"
#include "VariavelAmbiente.h"
#include "db/BancoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Set in the child by a SIGTERM that reaches a handler, as the engine's client's own does.
volatile std::sig_atomic_t TerminoNoMotor = 0;

// Started with the validation's argument, this test program is a validation child; with
// VELT_TESTE_VALIDACAO_SINAL (a signal's number) it raises that signal at its first file: a crash,
// a kill from outside, a stop. Stopped, it does then what the engine did when its client took the
// runner's SIGTERM for a shutdown of its own: the check fails, and the child says so of the file
// before it ends.
const bool ModoFilho = [] {
    QFile Linha(QStringLiteral("/proc/self/cmdline"));
    if (!Linha.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> Argumentos = Linha.readAll().split('\0');
    if (!Argumentos.isEmpty() && Argumentos.last().isEmpty())
        Argumentos.removeLast();
    if (Argumentos.size() < 2 || Argumentos[1] != ArgumentoValidacaoCopia)
        return false;
    if (const int Sinal = qEnvironmentVariableIntValue("VELT_TESTE_VALIDACAO_SINAL")) {
        struct sigaction Acao {};
        Acao.sa_handler = [](int) { TerminoNoMotor = 1; };
        sigaction(SIGTERM, &Acao, nullptr);
        DefineGanchoValidacaoCopia([Sinal](const QString&) {
            raise(Sinal);
            // Only a stop comes back here; the child waits for the runner's SIGTERM, whoever takes it.
            while (!TerminoNoMotor)
                usleep(1000);
            throw std::runtime_error("engine shut down");
        });
    }
    std::vector<char*> argv;
    for (QByteArray& a : Argumentos)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::exit(ExecutaValidacaoCopiaSePedido(int(argv.size() - 1), argv.data()).value_or(9));
}();

QString ProgramaDeTeste() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

class ValidacaoCopiaTest : public TRelatorioDeclaracaoTeste {
protected:
    void SetUp() override {
        TRelatorioDeclaracaoTeste::SetUp();
        DefineProgramaFilhos(ProgramaDeTeste());
        Bases().Nova(Cpf(QStringLiteral("123456789")), QStringLiteral("PESSOA A"));
        TColecao::LiberaBancos();
    }
    void TearDown() override {
        DefineProgramaFilhos({});
        DefineLimitesDoMotor({});
        DefineUnidades(nullptr);
        LimpaListaArquivos();
        RemovePastaRestauracao(Trabalho);
        TRelatorioDeclaracaoTeste::TearDown();
    }
    QString Declaracao() const {
        return NomeBancoDeclaracao(Cpf(QStringLiteral("123456789")), QStringLiteral("2006"));
    }
    // A package of these files of the data folder.
    QString Pacote(const QString& Nome, const QStringList& Arquivos) {
        LimpaListaArquivos();
        for (const QString& a : Arquivos)
            EXPECT_EQ(AdicionaArquivo(QFile::encodeName(BancosTeste::ArquivoDados(a)).constData()), 1);
        const QString Destino = Pasta.Arquivo(Nome);
        EXPECT_EQ(Comprimir(QFile::encodeName(Destino).constData(), nullptr), 1);
        return Destino;
    }
    // The package unpacked into a new work folder, then checked as its kind is.
    bool Verifica(const QString& Arquivo, bool Banco, TRecusaCopia& Recusa) {
        RemovePastaRestauracao(Trabalho);
        Trabalho = CriaPastaRestauracao();
        EXPECT_EQ(DescompactaCopia(Arquivo, Trabalho, nullptr), 1);
        TBancoFb Conexao;
        if (Banco) {
            TCopiaBanco Copia;
            return VerificaCopiaBanco(Trabalho, Conexao, Copia, &Recusa);
        }
        TErros e;
        TVelt v;
        v.SetErros(&e);
        QString Origem;
        return VerificaCopiaDeclaracao(Trabalho, Conexao, v, Origem, &Recusa);
    }
    QString Trabalho;
};

} // namespace

// A child that crashes on a file, is killed from outside (the kernel's OOM killer, a user's kill)
// or stopped, a child program that cannot be started, a check asked for by a child itself: the
// package is refused as not checked, naming the database and why, never as damaged nor as sound;
// the same packages pass with a child that works. A child the runner stopped is refused for the
// runner's reason, whatever it says of the file as it ends.
TEST_F(ValidacaoCopiaTest, FilhoQueCaiOuNaoIniciaNuncaAprovaOPacote) {
    const QString Dbk = Pacote(QStringLiteral("uma.dbk"), {Declaracao()});
    const QString Cmp = Pacote(QStringLiteral("banco.cmp"), {NomeBancoCatalogo.toString(), Declaracao()});
    struct Caso {
        const char* Nome;
        int Sinal;
        QString Programa;
        bool Filho; // this process marked as a child itself
        QString Causa;
    };
    const QString Inesperado = QStringLiteral("A verificação terminou de forma inesperada.");
    const Caso Casos[] = {
        {"o filho cai", SIGSEGV, ProgramaDeTeste(), false, Inesperado},
        {"o filho é morto de fora", SIGKILL, ProgramaDeTeste(), false, Inesperado},
        {"o filho para", SIGSTOP, ProgramaDeTeste(), false,
         QStringLiteral("A verificação ficou 2 segundos sem dar sinal.")},
        {"o programa do filho não existe", 0, Pasta.Arquivo(QStringLiteral("nenhum/Velt2007")), false,
         QStringLiteral("O verificador não pôde ser iniciado.")},
        {"um filho não inicia filhos", 0, ProgramaDeTeste(), true,
         QStringLiteral(
             "O verificador não foi iniciado: este processo já é um processo auxiliar do programa.")},
    };
    // A stopped child says nothing: its bound of silence, short here, ends it (and ends it as well
    // when a loaded machine keeps it silent before it stops). The other children are not watched
    // for silence, so that a slow start is never taken for one. The grace is long, so that whatever
    // a child answers to the stop comes before SIGKILL could.
    qint64 Silencio = 0;
    DefineLimitesDoMotor([&Silencio](qint64) {
        TLimitesFilho l;
        l.Memoria = qint64(2) << 30;
        l.SilencioMs = Silencio;
        l.DuracaoMs = 600000;
        l.CarenciaMs = 120000;
        return l;
    });
    const QByteArray Marca("1");
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        const TVariavelAmbiente Sinal("VELT_TESTE_VALIDACAO_SINAL", QByteArray::number(c.Sinal));
        const TVariavelAmbiente Filho(VariavelProcessoFilho, c.Filho ? &Marca : nullptr);
        DefineProgramaFilhos(c.Programa);
        Silencio = c.Sinal == SIGSTOP ? 2000 : 0;
        for (const bool Banco : {true, false}) {
            TRecusaCopia Recusa;
            EXPECT_FALSE(Verifica(Banco ? Cmp : Dbk, Banco, Recusa));
            EXPECT_EQ(Recusa.Motivo, TMotivoRecusa::NaoVerificado);
            // The catalog goes first in the whole database's package.
            const QString Nome = Banco ? NomeBancoCatalogo.toString() : Declaracao();
            EXPECT_EQ(
                TextoRecusaCopia(Recusa, Dbk, Banco),
                "O banco de dados " + Nome +
                    " da cópia de segurança não pôde ser verificado; nenhum defeito foi encontrado nele. " +
                    c.Causa);
            EXPECT_FALSE(TMemoriaFilhos::HaDescendentes());
        }
    }
    DefineLimitesDoMotor({});
    DefineProgramaFilhos(ProgramaDeTeste());
    for (const bool Banco : {true, false}) {
        TRecusaCopia Recusa;
        EXPECT_TRUE(Verifica(Banco ? Cmp : Dbk, Banco, Recusa)) << int(Recusa.Motivo);
        EXPECT_EQ(Recusa.Motivo, TMotivoRecusa::Nenhum);
    }
}

// A work folder whose file system holds the package but not what its checks write there (each
// child's lock tables, the copies of the declarations): nothing is checked, and the refusal gives
// the space they need and the space there is, as for a package too large to unpack. The free
// space is the drives' answer here; as root, a small file system of its own is mounted too.
TEST_F(ValidacaoCopiaTest, TempQuaseCheioDizOEspacoQueAVerificacaoPrecisa) {
    const QString Dbk = Pacote(QStringLiteral("uma.dbk"), {Declaracao()});
    const QString Cmp = Pacote(QStringLiteral("banco.cmp"), {NomeBancoCatalogo.toString(), Declaracao()});
    const QString Temp = ObtemPastaTemp();
    ASSERT_TRUE(QDir().mkpath(Temp));
    const qint64 Mega = qint64(1) << 20;
    const qint64 Declaracao = QFileInfo(BancosTeste::ArquivoDados(this->Declaracao())).size();
    struct Caso {
        bool Banco;
        qint64 Necessario; // a child a file for the whole database, that of the declaration copying it
    };
    const qint64 Filhos = std::clamp(QThread::idealThreadCount(), 1, 2);
    const Caso Casos[] = {{false, EspacoTravasVerificacao()},
                          {true, Filhos * EspacoTravasVerificacao() + Declaracao}};
    const auto Espera = [&](const Caso& c, qint64 Livre) {
        return "Não há espaço suficiente em " + QDir::toNativeSeparators(Temp) +
               ": a restauração precisa de " + QString::number((c.Necessario + Mega - 1) / Mega) +
               " MB e há " + QString::number((Livre + Mega - 1) / Mega) + " MB livres.";
    };
    // The refusal's text, once refused for the space the checks need.
    const auto Recusado = [&](const Caso& c) {
        TRecusaCopia Recusa;
        EXPECT_FALSE(Verifica(c.Banco ? Cmp : Dbk, c.Banco, Recusa));
        EXPECT_EQ(Recusa.Motivo, TMotivoRecusa::SemEspaco);
        EXPECT_EQ(Recusa.Necessario, c.Necessario);
        RemovePastaRestauracao(Trabalho);
        Trabalho.clear();
        return TextoRecusaCopia(Recusa, Dbk, c.Banco);
    };
    {
        auto Unidades = std::make_unique<TUnidadesTeste>(QList<TUnidade>{});
        Unidades->Livres[Temp] = 3 * Mega;
        DefineUnidades(std::move(Unidades));
        for (const Caso& c : Casos) {
            SCOPED_TRACE(c.Banco ? "banco inteiro" : "uma declaração");
            EXPECT_EQ(Recusado(c), Espera(c, 3 * Mega));
        }
        DefineUnidades(nullptr);
    }
    // The packages' databases and a few MB besides: the unpack fits, the checks do not.
    const qint64 Pacotes =
        QFileInfo(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString())).size() + Declaracao;
    const QByteArray Tamanho = "size=" + QByteArray::number((Pacotes + 3 * Mega) / 1024) + "k";
    if (geteuid() != 0 ||
        mount("tmpfs", QFile::encodeName(Temp).constData(), "tmpfs", 0, Tamanho.constData()) != 0)
        GTEST_SKIP() << "a small file system for the work folder needs root (mount of tmpfs)";
    const struct TDesmonta {
        QString Pasta;
        ~TDesmonta() { umount2(QFile::encodeName(Pasta).constData(), MNT_DETACH); }
    } Desmonta{Temp};
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Banco ? "banco inteiro, disco pequeno" : "uma declaração, disco pequeno");
        EXPECT_TRUE(Recusado(c).startsWith("Não há espaço suficiente em " + QDir::toNativeSeparators(Temp)));
    }
}

// A program that links the libraries but does not take the private argument, asked to check a
// package: its children are copies of itself that run it all again, and would each start copies
// in turn. A child starts none: one generation of children, each refused its own.
TEST_F(ValidacaoCopiaTest, ProgramaQueNaoDespachaNaoSeMultiplica) {
    const QString Registro = Pasta.Arquivo(QStringLiteral("processos.txt"));
    QProcess Programa;
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert(QStringLiteral("VELT_TESTE_REGISTRO"), Registro);
    Ambiente.insert(QStringLiteral("VELT_TESTE_PASTA"), Pasta.Arquivo(QStringLiteral("sem-despacho")));
    Ambiente.remove(QString::fromLatin1(VariavelProcessoFilho));
    Programa.setProcessEnvironment(Ambiente);
    Programa.start(QStringLiteral(VELT_PROGRAMA_SEM_DESPACHO), {});
    ASSERT_TRUE(Programa.waitForStarted());
    const qint64 Raiz = Programa.processId();
    ASSERT_TRUE(Programa.waitForFinished(120000));
    EXPECT_EQ(Programa.exitCode(), 0) << Programa.readAllStandardError().toStdString();
    // Each process of it: its number and its parent's.
    std::map<qint64, qint64> Pais;
    for (const QByteArray& Linha : ConteudoArquivo(Registro).split('\n'))
        if (const QList<QByteArray> c = Linha.split(' '); c.size() == 2)
            Pais[c[0].toLongLong()] = c[1].toLongLong();
    ASSERT_TRUE(Pais.count(Raiz));
    int Filhos = 0;
    for (const auto& [Processo, Pai] : Pais) {
        if (Processo == Raiz)
            continue;
        EXPECT_EQ(Pai, Raiz) << "a child of a child: " << Processo;
        ++Filhos;
    }
    EXPECT_GE(Filhos, 1);
    // What the first program was told: not checked, since no child could check.
    EXPECT_EQ(Programa.readAllStandardOutput().trimmed(), "NaoVerificado");
}

// A package larger than the free space of the work folder's file system: the library refuses it
// before writing anything, and the refusal gives the space the restore needs and the space there is.
// Needs a small file system of its own, which only root can mount.
TEST_F(ValidacaoCopiaTest, PacoteMaiorQueOEspacoLivreDizQuantoPrecisa) {
    // What the package unpacks to: 12 MiB of zeros, a few KiB packed.
    {
        QFile Grande(BancosTeste::ArquivoDados(Declaracao()));
        ASSERT_TRUE(Grande.open(QIODevice::WriteOnly));
        ASSERT_TRUE(Grande.write(QByteArray(12 << 20, '\0')) == 12 << 20);
    }
    const QString Dbk = Pacote(QStringLiteral("grande.dbk"), {Declaracao()});
    const QString Temp = ObtemPastaTemp();
    ASSERT_TRUE(QDir().mkpath(Temp));
    if (geteuid() != 0 || mount("tmpfs", QFile::encodeName(Temp).constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "a small file system for the work folder needs root (mount of tmpfs)";
    const struct TDesmonta {
        QString Pasta;
        ~TDesmonta() { umount2(QFile::encodeName(Pasta).constData(), MNT_DETACH); }
    } Desmonta{Temp};
    Trabalho = CriaPastaRestauracao();
    ASSERT_FALSE(Trabalho.isEmpty());
    EXPECT_EQ(DescompactaCopia(Dbk, Trabalho, nullptr), 0);
    const TRecusaCopia Recusa = RecusaDescompactacao(Dbk, Trabalho, false);
    EXPECT_EQ(Recusa.Motivo, TMotivoRecusa::SemEspaco);
    EXPECT_EQ(Recusa.Necessario, qint64(12) << 20);
    EXPECT_EQ(TextoRecusaCopia(Recusa, Dbk, false), "Não há espaço suficiente em " +
                                                        QDir::toNativeSeparators(Temp) +
                                                        ": a restauração precisa de 12 MB e há 4 MB livres.");
    RemovePastaRestauracao(Trabalho);
    Trabalho.clear();
}
