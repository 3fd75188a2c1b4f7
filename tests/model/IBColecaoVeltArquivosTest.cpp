/*
 * Tests that a declaration's database file is found from the declarant's identity and not from the
 * name stored in its catalog row, and that the rename following a change of declarant is not left
 * half done. The parameterized fixture creates two declarations, corrupts one catalog row by
 * direct SQL, and then has the collection load, save, rename or delete that declaration. Results
 * are read back from the database files themselves, so the collection's own connection is closed
 * before those files are inspected. The later tests cover a target name that is already taken and
 * a process killed at successive points of the change, followed by recovery.
 */
#include "ColecoesBancoTeste.h"
#include "IBColecaoVelt.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "ProcessoInterrompido.h"
#include "SubstituicaoArquivos.h"
#include "db/BancoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ostream>

using namespace BancosTeste;

namespace {

const QString CnpjMatriz = Cnpj("11222333");
const QString CnpjFilial = Cnpj("11222333", "0002");
const QString CpfOutra = Cpf("111444777");

QString NomeMatriz() {
    return NomeBancoDeclaracao(CnpjMatriz, "2006");
}
QString NomeFilial() {
    return NomeBancoDeclaracao(CnpjFilial, "2006");
}
QString NomeOutra() {
    return NomeBancoDeclaracao(CpfOutra, "2006");
}

// Reads a single value straight from the catalog file, so a check sees what is stored there and
// not what a collection object holds in memory.
QString NoCatalogo(const QString& Sql) {
    return Valor(ArquivoDados(NomeBancoCatalogo.toString()), Sql);
}

// Closes the current declaration's database, if there is one. The tests call it before they read,
// write or copy that file through other means.
void Desconecta() {
    if (TBancoFb* b = TColecao::ObtemBancoDeclaracao())
        b->Desconecta();
}

enum class TAcao { Abre, Salva, Renomeia, Exclui };

// One case: the file name planted in the matrix's row and the operation then run on that
// declaration. Arquivo is a function pointer, so the name is worked out in SetUp, when the case
// runs, and not when the cases are listed.
struct TLinhaHostil {
    const char* Descricao;
    QString (*Arquivo)(); // what the matrix's row says its file is
    TAcao Acao;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TLinhaHostil. The action is printed as its number: renaming with the other's file shows as "da
// outra / 2".
void PrintTo(const TLinhaHostil& Caso, std::ostream* Saida) {
    *Saida << Caso.Descricao << " / " << int(Caso.Acao);
}

QString DaOutra() {
    return NomeOutra();
}
// Differs from the stored name in letter case alone, so an exact string comparison would miss that
// it belongs to the other declaration.
QString DaOutraEmOutraCaixa() {
    return NomeOutra().toLower();
}
QString DoCatalogo() {
    return NomeBancoCatalogo.toString();
}
QString DoModelo() {
    return NomeBancoModelo.toString();
}
// The row names the right file in the wrong case; the declaration must still end up with the exact
// name from NomeMatriz().
QString ProprioEmOutraCaixa() {
    return NomeMatriz().toLower();
}

// Holds the hostile starting state and the checks shared by the four actions. The marks identify a
// file by its content, so a file that was swapped or overwritten is noticed even when its name
// looks right.
class TArquivoDaLinha : public TColecoesBancoTeste, public ::testing::WithParamInterface<TLinhaHostil> {
protected:
    // Two declarations with a mark of their own in their files, and the matrix's row pointing at
    // the file of the case.
    void SetUp() override {
        TColecoesBancoTeste::SetUp();
        {
            // The block ends the life of the collection and both declarations before their files
            // are changed directly below.
            TColecaoVelt Catalogo;
            TDeclaracaoCatalogo Matriz(CnpjMatriz, "EMPRESA MATRIZ LTDA");
            ASSERT_TRUE(Catalogo.IncluiDeclaracao(Matriz.Velt));
            TDeclaracaoCatalogo Outra(CpfOutra, "PESSOA OUTRA");
            ASSERT_TRUE(Catalogo.IncluiDeclaracao(Outra.Velt));
        }
        Desconecta();
        // The mark goes in as an extra FONTES row beside the one a new declaration file already
        // has.
        for (const auto& [Nome, Marca] :
             {std::pair{NomeMatriz(), "MARCA MATRIZ"}, std::pair{NomeOutra(), "MARCA OUTRA"}})
            Executa(ArquivoDados(Nome),
                    QStringLiteral("INSERT INTO FONTES (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) VALUES "
                                   "('2', '445556660001', '%1', 0)")
                        .arg(QString::fromLatin1(Marca)));
        // Written directly to the catalog, because the collection would store the proper name. The
        // number is kept there without its check digits, hence the first 12 digits: 112223330001
        // for the matrix.
        Executa(ArquivoDados(NomeBancoCatalogo.toString()),
                QStringLiteral("UPDATE VELTS SET ARQUIVO = '%1' WHERE NR_PF_PJ = '%2'")
                    .arg(GetParam().Arquivo(), CnpjMatriz.left(12)));
        // Drops whatever was recorded during preparation, so the message counts in the test cover
        // the tested action alone.
        Mensagens.Limpa();
    }

    // FONTE_DK > 1 skips the row the file was created with. LIST joins what remains, so a file
    // that received a second mark would give both, separated by '|', and fail the comparison.
    static QString Marca(const QString& Nome) {
        return Valor(ArquivoDados(Nome), "SELECT LIST(NM_NM_EMPR, '|') FROM FONTES WHERE FONTE_DK > 1");
    }
    static QString Cabecalho(const QString& Nome) {
        return Valor(ArquivoDados(Nome), "SELECT TRIM(NR_PF_PJ) || '|' || NM_NM_EMPR FROM VELTS");
    }

    // The other declaration, the catalog and the template are as they were.
    void VerificaOsOutros() {
        Desconecta();
        ASSERT_TRUE(QFileInfo::exists(ArquivoDados(NomeOutra())));
        EXPECT_EQ(Marca(NomeOutra()), "MARCA OUTRA");
        EXPECT_EQ(Cabecalho(NomeOutra()), "111444777|PESSOA OUTRA");
        ASSERT_TRUE(QFileInfo::exists(ArquivoDados(NomeBancoModelo.toString())));
        // The template must still be blank: no declaration, and just its one initial FONTES row. A
        // save or a mark that landed in it would change one of these counts.
        EXPECT_EQ(Valor(ArquivoDados(NomeBancoModelo.toString()), "SELECT COUNT(*) FROM VELTS"), "0");
        EXPECT_EQ(Valor(ArquivoDados(NomeBancoModelo.toString()), "SELECT COUNT(*) FROM FONTES"), "1");
        EXPECT_EQ(NoCatalogo("SELECT COUNT(*) FROM VERSAO"), "1");
        // IN_PF_PJ = '1' selects the individual's declaration; the matrix, a company, is stored
        // with '2'.
        EXPECT_EQ(NoCatalogo("SELECT TRIM(NR_PF_PJ) || '|' || NM_NM_EMPR || '|' || ARQUIVO FROM VELTS WHERE "
                             "IN_PF_PJ = '1'"),
                  "111444777|PESSOA OUTRA|" + NomeOutra());
        // Catalog, template, the other declaration and the matrix's own file. A rename keeps the
        // total at four; a stray copy or a lost file does not.
        EXPECT_EQ(ListaArquivos(ObtemPastaDados(), "*.FDB").size(), 4);
    }
};

} // namespace

TEST_P(TArquivoDaLinha, SoOArquivoDaPropriaDeclaracaoEhTocado) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, QString());
    ASSERT_TRUE(Catalogo.CarregaDeclaracao(d.Velt));
    // The row still holds the planted name here, so this equality shows that loading derives the
    // name from the identity.
    EXPECT_EQ(d.Velt.Arquivo, NomeMatriz());
    EXPECT_EQ(TColecao::ObtemBancoDeclaracao()->GetArquivo(), ArquivoDados(NomeMatriz()));
    switch (GetParam().Acao) {
    case TAcao::Abre:
        break;
    case TAcao::Salva:
        d.Velt.GetDeclarante()->Nome.SetTexto("EMPRESA NOVA LTDA");
        ASSERT_TRUE(Catalogo.SalvaDeclaracao(d.Velt));
        // Changing the declarant's name leaves the identity alone, so the file name stays and no
        // rename is pending.
        EXPECT_FALSE(d.Velt.ArquivoAlterado);
        Desconecta();
        EXPECT_EQ(Cabecalho(NomeMatriz()), "112223330001|EMPRESA NOVA LTDA");
        // The row names its own file again.
        EXPECT_EQ(NoCatalogo("SELECT ARQUIVO FROM VELTS WHERE IN_PF_PJ = '2'"), NomeMatriz());
        break;
    case TAcao::Renomeia:
        // The identity is held in two places, the declarant and the responsible establishment, and
        // both are changed before saving.
        d.Velt.GetDeclarante()->SetNi(CnpjFilial);
        d.Velt.GetEstabelecimentoResponsavel()->SetNi(CnpjFilial);
        ASSERT_TRUE(Catalogo.SalvaDeclaracao(d.Velt));
        // Saving notes the old file name, and the separate rename call below then moves the file.
        // The note must be the real name and not the planted one, or the rename would take someone
        // else's file.
        EXPECT_EQ(d.Velt.ArquivoAnterior, NomeMatriz());
        ASSERT_TRUE(Catalogo.RenomeiaArquivoDeclaracao(d.Velt));
        Desconecta();
        EXPECT_FALSE(QFileInfo::exists(ArquivoDados(NomeMatriz())));
        EXPECT_EQ(Marca(NomeFilial()), "MARCA MATRIZ");
        EXPECT_EQ(Cabecalho(NomeFilial()), "112223330002|EMPRESA MATRIZ LTDA");
        EXPECT_EQ(NoCatalogo("SELECT ARQUIVO FROM VELTS WHERE IN_PF_PJ = '2'"), NomeFilial());
        break;
    case TAcao::Exclui:
        ASSERT_TRUE(Catalogo.ExcluiDeclaracao(d.Velt));
        EXPECT_FALSE(QFileInfo::exists(ArquivoDados(NomeMatriz())));
        EXPECT_EQ(NoCatalogo("SELECT COUNT(*) FROM VELTS WHERE IN_PF_PJ = '2'"), "0");
        // The three files that stay, and the one that went, are counted below.
        Desconecta();
        ASSERT_TRUE(QFileInfo::exists(ArquivoDados(NomeOutra())));
        EXPECT_EQ(Marca(NomeOutra()), "MARCA OUTRA");
        EXPECT_EQ(ListaArquivos(ObtemPastaDados(), "*.FDB").size(), 3);
        EXPECT_EQ(Mensagens.Quantidade(), 0u);
        // Leaves early because VerificaOsOutros expects four files, and three remain after the
        // deletion.
        return;
    }
    // After a rename the mark is in the filial's file, already checked above, and the matrix's
    // name no longer exists.
    if (GetParam().Acao != TAcao::Renomeia) {
        EXPECT_EQ(Marca(NomeMatriz()), "MARCA MATRIZ");
    }
    VerificaOsOutros();
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    LinhasHostis, TArquivoDaLinha,
    ::testing::Values(
        TLinhaHostil{"da outra", DaOutra, TAcao::Abre},
        TLinhaHostil{"da outra", DaOutra, TAcao::Salva},
        TLinhaHostil{"da outra", DaOutra, TAcao::Renomeia},
        TLinhaHostil{"da outra", DaOutra, TAcao::Exclui},
        TLinhaHostil{"da outra em outra caixa", DaOutraEmOutraCaixa, TAcao::Salva},
        TLinhaHostil{"da outra em outra caixa", DaOutraEmOutraCaixa, TAcao::Renomeia},
        TLinhaHostil{"da outra em outra caixa", DaOutraEmOutraCaixa, TAcao::Exclui},
        TLinhaHostil{"catalogo", DoCatalogo, TAcao::Salva},
        TLinhaHostil{"catalogo", DoCatalogo, TAcao::Renomeia},
        TLinhaHostil{"catalogo", DoCatalogo, TAcao::Exclui},
        TLinhaHostil{"modelo", DoModelo, TAcao::Salva},
        TLinhaHostil{"modelo", DoModelo, TAcao::Renomeia},
        TLinhaHostil{"modelo", DoModelo, TAcao::Exclui},
        TLinhaHostil{"o proprio em outra caixa", ProprioEmOutraCaixa, TAcao::Salva},
        TLinhaHostil{"o proprio em outra caixa", ProprioEmOutraCaixa, TAcao::Renomeia},
        TLinhaHostil{"o proprio em outra caixa", ProprioEmOutraCaixa, TAcao::Exclui}));
// clang-format on

using TRenomeacao = TColecoesBancoTeste;

TEST_F(TRenomeacao, NomeNovoJaOcupadoEhRecusadoSemMudarNada) {
    TColecaoVelt Catalogo;
    {
        TDeclaracaoCatalogo Matriz(CnpjMatriz, "EMPRESA MATRIZ LTDA");
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(Matriz.Velt));
        TDeclaracaoCatalogo Filial(CnpjFilial, "EMPRESA FILIAL LTDA");
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(Filial.Velt));
    }
    TDeclaracaoCatalogo d(CnpjMatriz, QString());
    ASSERT_TRUE(Catalogo.CarregaDeclaracao(d.Velt));
    // Kept to show that the refused save leaves the loaded declaration with the same key.
    const QString Chave = d.Velt.GetVeltDK();
    Mensagens.Limpa();

    // Saving onto the filial's identity: its file is there, so nothing is written.
    d.Velt.GetDeclarante()->SetNi(CnpjFilial);
    d.Velt.GetEstabelecimentoResponsavel()->SetNi(CnpjFilial);
    EXPECT_FALSE(Catalogo.SalvaDeclaracao(d.Velt));
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(Mensagens.Ultima().Texto.contains("já existe")) << Mensagens.Ultima().Texto.toStdString();
    // With no pending change flagged, a caller has no rename to carry out after the refusal.
    EXPECT_FALSE(d.Velt.ArquivoAlterado);
    EXPECT_EQ(d.Velt.GetVeltDK(), Chave);
    Desconecta();
    // The inner ORDER BY feeds LIST in key order, so the expected text has the matrix first and
    // the filial second.
    EXPECT_EQ(
        NoCatalogo("SELECT LIST(TRIM(NR_PF_PJ) || '=' || ARQUIVO, ',') FROM (SELECT * FROM VELTS ORDER BY "
                   "VELT_DK)"),
        "112223330001=" + NomeMatriz() + ",112223330002=" + NomeFilial());
    EXPECT_EQ(Valor(ArquivoDados(NomeMatriz()), "SELECT TRIM(NR_PF_PJ) FROM VELTS"), "112223330001");
    EXPECT_EQ(Valor(ArquivoDados(NomeFilial()), "SELECT NM_NM_EMPR FROM VELTS"), "EMPRESA FILIAL LTDA");

    // A rename asked for directly is refused as well, and both files stay.
    Mensagens.Limpa();
    // Sets by hand the state an accepted save would leave, to reach the rename's own check without
    // passing through the save's.
    d.Velt.Arquivo = NomeFilial();
    d.Velt.ArquivoAnterior = NomeMatriz();
    d.Velt.ArquivoAlterado = true;
    EXPECT_FALSE(Catalogo.RenomeiaArquivoDeclaracao(d.Velt));
    EXPECT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(QFileInfo::exists(ArquivoDados(NomeMatriz())));
    EXPECT_EQ(Valor(ArquivoDados(NomeFilial()), "SELECT NM_NM_EMPR FROM VELTS"), "EMPRESA FILIAL LTDA");
}

// ---- The declarant change killed in another process ---------------------------------------------

namespace {

// The other process: with VELT_TESTE_RENOMEACAO set to a stop, it gives the matrix's declaration the
// filial's CNPJ as the change of declarant does (the save, then the rename of its file), says
// "parado" at that point and waits to be killed; "fim" when it never got there.
void RenomeacaoInterrompida(int Parada) {
    TGravadorMensagens Mensagens;
    InstalaColecoesBanco();
    int Vistos = 0;
    // The hook ignores which point it is given and counts the calls: Parada 0 stops at the first
    // point, 2 at the third. Points added to the change are therefore covered without touching
    // this test.
    TColecaoVelt::DefineGanchoTeste([&](TColecaoVelt::TPontoTeste) {
        if (Vistos++ == Parada)
            ParaEEsperaOFim();
    });
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, QString());
    if (Catalogo.CarregaDeclaracao(d.Velt)) {
        d.Velt.GetDeclarante()->SetNi(CnpjFilial);
        d.Velt.GetEstabelecimentoResponsavel()->SetNi(CnpjFilial);
        if (Catalogo.SalvaDeclaracao(d.Velt)) {
            Desconecta();
            Catalogo.RenomeiaArquivoDeclaracao(d.Velt);
        }
    }
    AvisaFimSemParada();
}

} // namespace

// Entry point for the child process. In an ordinary run the variable is not set and the test is
// skipped.
TEST(RenomeacaoInterrompidaAuxiliar, Trabalho) {
    const QByteArray Parada = qgetenv("VELT_TESTE_RENOMEACAO");
    if (Parada.isEmpty())
        GTEST_SKIP();
    RenomeacaoInterrompida(Parada.toInt());
}

// Killed at any point of the change, between the catalog's commit and the declaration's above all,
// then recovered as the program's start recovers: the catalog row, the file's name and the file's
// own header name the same declarant, and the data are in that file.
TEST_F(TRenomeacao, MortaEmCadaPassoDeixaLinhaArquivoECabecalhoDeAcordo) {
    {
        TColecaoVelt Catalogo;
        TDeclaracaoCatalogo Matriz(CnpjMatriz, "EMPRESA MATRIZ LTDA");
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(Matriz.Velt));
    }
    Desconecta();
    // The extra table identifies the original data after the rename: 1234 can be read only from
    // the file that started as the matrix's.
    Executa(ArquivoDados(NomeMatriz()), "CREATE TABLE MARCA (N INTEGER);\nINSERT INTO MARCA VALUES (1234);");
    // Lets go of the open databases so that the files can be copied, and later removed and
    // replaced, from this process.
    TColecao::LiberaBancos();
    const QString Guarda = Pasta.Arquivo("guarda");
    QDir().mkpath(Guarda);
    for (const QString& Nome : {NomeBancoCatalogo.toString(), NomeMatriz()})
        ASSERT_TRUE(QFile::copy(ArquivoDados(Nome), JuntaCaminho(Guarda, Nome)));
    int Parada = 0;
    // Has no fixed limit: it ends when the child is not stopped at the requested point. With three
    // points, rounds 0 to 2 are killed and round 3 breaks out.
    for (;; ++Parada) {
        SCOPED_TRACE("killed at point " + std::to_string(Parada));
        // The filial's file may remain from a round that got past the rename, and QFile::copy does
        // not overwrite an existing file.
        for (const QString& Nome : {NomeBancoCatalogo.toString(), NomeMatriz(), NomeFilial()})
            QFile::remove(ArquivoDados(Nome));
        for (const QString& Nome : {NomeBancoCatalogo.toString(), NomeMatriz()})
            ASSERT_TRUE(QFile::copy(JuntaCaminho(Guarda, Nome), ArquivoDados(Nome)));
        // Clears the rename journal along with the rest, so one round's leftovers cannot influence
        // the next recovery.
        QDir(ObtemPastaTemp()).removeRecursively();
        if (!MataOutroProcessoAoParar("VELT_TESTE_RENOMEACAO", QString::number(Parada),
                                      "RenomeacaoInterrompidaAuxiliar.Trabalho"))
            break;
        Mensagens.Limpa();
        RecuperaRenomeacaoInterrompida();
        EXPECT_EQ(Mensagens.Quantidade(), 0u);
        EXPECT_FALSE(QFileInfo::exists(JuntaCaminho(ObtemPastaTemp(), NomeDiarioRenomeacao.toString())));
        const QString Linha = NoCatalogo("SELECT TRIM(NR_PF_PJ) FROM VELTS");
        // Either outcome is accepted, the change completed or undone. The catalog row decides
        // which one is expected, and the file name and contents must then agree with it.
        const bool Filial = Linha == CnpjFilial.left(12);
        ASSERT_TRUE(Filial || Linha == CnpjMatriz.left(12)) << Linha.toStdString();
        const QString Arquivo = ArquivoDados(Filial ? NomeFilial() : NomeMatriz());
        ASSERT_TRUE(QFileInfo::exists(Arquivo));
        EXPECT_FALSE(QFileInfo::exists(ArquivoDados(Filial ? NomeMatriz() : NomeFilial())));
        EXPECT_EQ(Valor(Arquivo, "SELECT TRIM(NR_PF_PJ) FROM VELTS"), Linha);
        // The declarant's number is also held in the first FONTES row, which has to follow the
        // header.
        EXPECT_EQ(Valor(Arquivo, "SELECT TRIM(NR_PF_PJ) FROM FONTES WHERE FONTE_DK = 1"), Linha);
        EXPECT_EQ(Valor(Arquivo, "SELECT N FROM MARCA"), "1234");
        TColecao::LiberaBancos();
    }
    // Guards against passing with nothing tested: if the child had never stopped, the loop would
    // have ended with Parada at 0.
    EXPECT_GE(Parada, 3);
}
