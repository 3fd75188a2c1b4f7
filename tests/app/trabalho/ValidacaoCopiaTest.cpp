// The checks of a restore's package in children of the program, with this test program as the
// child: a child that crashes or never starts vouches for nothing, and a package that the work
// folder cannot hold is refused with the space it needs.

#include "ValidacaoCopia.h"
#include "CopiaSeguranca.h"
#include "DeclaracoesRelatorio.h"
#include "Dll.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "VariavelAmbiente.h"
#include "db/BancoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdlib>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Started with the validation's argument, this test program is a validation child; with
// VELT_TESTE_VALIDACAO_CAI set it crashes at its first file.
const bool ModoFilho = [] {
    QFile Linha(QStringLiteral("/proc/self/cmdline"));
    if (!Linha.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> Argumentos = Linha.readAll().split('\0');
    if (!Argumentos.isEmpty() && Argumentos.last().isEmpty())
        Argumentos.removeLast();
    if (Argumentos.size() < 2 || Argumentos[1] != ArgumentoValidacaoCopia)
        return false;
    if (qEnvironmentVariableIsSet("VELT_TESTE_VALIDACAO_CAI"))
        DefineGanchoValidacaoCopia([](const QString&) { raise(SIGSEGV); });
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
        DefineProgramaValidacaoCopia(ProgramaDeTeste());
        Bases().Nova(Cpf(QStringLiteral("123456789")), QStringLiteral("PESSOA A"));
        TColecao::LiberaBancos();
    }
    void TearDown() override {
        DefineProgramaValidacaoCopia({});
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

// A child that crashes on a file, or a child program that cannot be started: the package is refused
// as damaged, naming the database, and never taken as sound; the same packages pass with a child
// that works.
TEST_F(ValidacaoCopiaTest, FilhoQueCaiOuNaoIniciaNuncaAprovaOPacote) {
    const QString Dbk = Pacote(QStringLiteral("uma.dbk"), {Declaracao()});
    const QString Cmp = Pacote(QStringLiteral("banco.cmp"), {NomeBancoCatalogo.toString(), Declaracao()});
    struct Caso {
        const char* Nome;
        bool Cai;
        QString Programa;
    };
    const Caso Casos[] = {
        {"o filho cai", true, ProgramaDeTeste()},
        {"o programa do filho não existe", false, Pasta.Arquivo(QStringLiteral("nenhum/Velt2007"))},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        const std::unique_ptr<TVariavelAmbiente> Cai =
            c.Cai ? std::make_unique<TVariavelAmbiente>("VELT_TESTE_VALIDACAO_CAI", QByteArray("1"))
                  : nullptr;
        DefineProgramaValidacaoCopia(c.Programa);
        for (const bool Banco : {true, false}) {
            TRecusaCopia Recusa;
            EXPECT_FALSE(Verifica(Banco ? Cmp : Dbk, Banco, Recusa));
            EXPECT_EQ(Recusa.Motivo, TMotivoRecusa::NaoVerificado);
            // The catalog goes first in the whole database's package.
            const QString Nome = Banco ? NomeBancoCatalogo.toString() : Declaracao();
            EXPECT_EQ(TextoRecusaCopia(Recusa, Dbk, Banco),
                      "O banco de dados " + Nome +
                          " da cópia de segurança está danificado: a sua verificação terminou de forma "
                          "inesperada.");
        }
    }
    DefineProgramaValidacaoCopia(ProgramaDeTeste());
    for (const bool Banco : {true, false}) {
        TRecusaCopia Recusa;
        EXPECT_TRUE(Verifica(Banco ? Cmp : Dbk, Banco, Recusa)) << int(Recusa.Motivo);
        EXPECT_EQ(Recusa.Motivo, TMotivoRecusa::Nenhum);
    }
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
    const TRecusaCopia Recusa = RecusaDescompactacao(Dbk, Trabalho);
    EXPECT_EQ(Recusa.Motivo, TMotivoRecusa::SemEspaco);
    EXPECT_EQ(Recusa.Necessario, qint64(12) << 20);
    EXPECT_EQ(TextoRecusaCopia(Recusa, Dbk, false), "Não há espaço suficiente em " +
                                                        QDir::toNativeSeparators(Temp) +
                                                        ": a restauração precisa de 12 MB e há 4 MB livres.");
    RemovePastaRestauracao(Trabalho);
    Trabalho.clear();
}
