// The restore as a window runs it, which holds no connection: the checks keep nothing of the
// package attached, and the package goes in while the program still has its catalog attached, the
// program's connections then reading the files put in place.

#include "CopiaSeguranca.h"
#include "DeclaracoesRelatorio.h"
#include "Dll.h"
#include "Erros.h"
#include "IBColecaoVelt.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "ProcessoFilho.h"
#include "ValidacaoCopia.h"
#include "Velt.h"
#include "db/BancoFb.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class RestauracaoCopiaTest : public TRelatorioDeclaracaoTeste {
protected:
    void SetUp() override {
        TRelatorioDeclaracaoTeste::SetUp();
        // This test program is the validation child (see ValidacaoCopiaTest.cpp).
        DefineProgramaFilhos(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    }
    void TearDown() override {
        DefineProgramaFilhos({});
        LimpaListaArquivos();
        RemovePastaRestauracao(Trabalho);
        TRelatorioDeclaracaoTeste::TearDown();
    }
    static QString Declaracao(const char* Base) {
        return NomeBancoDeclaracao(Cpf(QString::fromLatin1(Base)), QStringLiteral("2006"));
    }
    // The package unpacked into a new work folder.
    void Descompacta(const QString& Pacote) {
        RemovePastaRestauracao(Trabalho);
        Trabalho = CriaPastaRestauracao();
        ASSERT_EQ(DescompactaCopia(Pacote, Trabalho, nullptr), 1);
    }
    // The program's catalog attached, as the main window leaves it while a wizard runs.
    static TBancoFb* CatalogoAnexado() {
        TBancoFb* Banco = TColecao::ObtemBancoPrincipal();
        EXPECT_NE(TBancoFb::ConexaoDoArquivo(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString())),
                  nullptr);
        return Banco;
    }
    static int QtdeCatalogo() {
        TColecaoVelt Catalogo;
        return Catalogo.ObtemTotal();
    }
    // The declaration of that CPF base in the store, alone in a ".dbk" package.
    QString PacoteDeUmaDeclaracao(const char* Base) {
        Bases().Nova(Cpf(QString::fromLatin1(Base)), QStringLiteral("PESSOA"));
        TColecao::LiberaBancos();
        const QString Pacote = Pasta.Arquivo(QStringLiteral("uma.dbk"));
        EXPECT_EQ(GravaPacote({BancosTeste::ArquivoDados(Declaracao(Base))}, Pacote, false, nullptr), 1);
        return Pacote;
    }
    // What the check of a declaration's package hands the restore.
    struct TDeclaracaoVerificada {
        TErros Erros;
        TVelt Velt;
        QString Origem;
        TRecusaCopia Recusa;
        TDeclaracaoVerificada() { Velt.SetErros(&Erros); }
    };
    QString Trabalho;
};

} // namespace

// The whole database: the package's catalog is counted, left detached, and comes in over a catalog
// the program holds attached and that has gained a declaration since; afterwards the program counts
// the package's.
TEST_F(RestauracaoCopiaTest, BancoEntraComOCatalogoDoProgramaAnexado) {
    for (const char* Base : {"123456789", "111444777"})
        Bases().Nova(Cpf(QString::fromLatin1(Base)), QStringLiteral("PESSOA"));
    QStringList Arquivos;
    QString Falho;
    ASSERT_TRUE(ArquivosDoBanco(Arquivos, Falho)) << Falho.toStdString();
    TColecao::LiberaBancos();
    const QString Pacote = Pasta.Arquivo(QStringLiteral("banco.cmp"));
    ASSERT_EQ(GravaPacote(Arquivos, Pacote, false, nullptr), 1);
    {
        TDeclaracoesRelatorio Outras;
        Outras.Nova(Cpf(QStringLiteral("222333444")), QStringLiteral("OUTRA PESSOA"));
    }
    Descompacta(Pacote);

    TCopiaBanco Copia;
    TRecusaCopia Recusa;
    ASSERT_TRUE(VerificaCopiaBanco(Trabalho, Copia, &Recusa)) << int(Recusa.Motivo);
    EXPECT_EQ(Copia.QtdeDeclaracoes, 2);
    for (const QString& Origem : std::as_const(Copia.Origens))
        EXPECT_EQ(TBancoFb::ConexaoDoArquivo(Origem), nullptr) << Origem.toStdString();

    CatalogoAnexado();
    EXPECT_EQ(QtdeCatalogo(), 3);
    ASSERT_TRUE(RestauraCopiaBanco(Copia));
    EXPECT_EQ(QtdeCatalogo(), 2);
    EXPECT_FALSE(QFileInfo::exists(BancosTeste::ArquivoDados(Declaracao("222333444"))));
}

// One declaration: its header is read through a connection of the check's own, left detached, and
// its database comes in over a damaged one while the program holds the catalog attached.
TEST_F(RestauracaoCopiaTest, DeclaracaoEntraComOCatalogoDoProgramaAnexado) {
    const QString Pacote = PacoteDeUmaDeclaracao("123456789");
    const QString Arquivo = BancosTeste::ArquivoDados(Declaracao("123456789"));
    Pasta.Grava(QStringLiteral("DADOS/") + Declaracao("123456789"), "DANIFICADO");
    Descompacta(Pacote);

    TDeclaracaoVerificada d;
    ASSERT_TRUE(VerificaCopiaDeclaracao(Trabalho, d.Velt, d.Origem, &d.Recusa)) << int(d.Recusa.Motivo);
    EXPECT_EQ(TBancoFb::ConexaoDoArquivo(d.Origem), nullptr);
    EXPECT_EQ(d.Velt.Arquivo, Declaracao("123456789"));

    CatalogoAnexado();
    ASSERT_TRUE(RestauraCopiaDeclaracao(d.Origem, d.Velt));
    EXPECT_EQ(QtdeCatalogo(), 1);
    // The package's database, not the damaged file, under the declaration's name.
    TBancoFb Banco;
    TVelt Lido;
    EXPECT_TRUE(TColecaoVelt::LeCabecalhoDoArquivo(Banco, Arquivo, Lido));
    Banco.Desconecta();
    EXPECT_EQ(TColecaoVelt::NomeArquivoDerivado(Lido), Declaracao("123456789"));
}

// The check of a declaration's package on a data folder without a catalog builds none and says
// nothing; the restore then brings the package in with a new catalog that lists it.
TEST_F(RestauracaoCopiaTest, VerificacaoDeDeclaracaoNaoCriaOCatalogo) {
    const QString Pacote = PacoteDeUmaDeclaracao("123456789");
    const QString Catalogo = BancosTeste::ArquivoDados(NomeBancoCatalogo.toString());
    ASSERT_TRUE(QFile::remove(Catalogo));
    Descompacta(Pacote);

    TDeclaracaoVerificada d;
    ASSERT_TRUE(VerificaCopiaDeclaracao(Trabalho, d.Velt, d.Origem, &d.Recusa)) << int(d.Recusa.Motivo);
    EXPECT_FALSE(QFileInfo::exists(Catalogo));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(ErroBancoPrincipal);

    ASSERT_TRUE(RestauraCopiaDeclaracao(d.Origem, d.Velt));
    EXPECT_EQ(QtdeCatalogo(), 1);
}
