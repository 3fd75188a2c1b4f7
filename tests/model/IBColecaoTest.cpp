/*
 * Exercises the base collection against real Firebird files: version check, opening and replacing
 * declaration databases, error reporting, navigation and creation of missing databases. A small
 * collection over the table LINHAS stands in for the program's own ones and can sit on the catalog
 * or on a declaration. Failures are observed through the recorded messages and two global flags,
 * one for the catalog and one for the declaration, and a set catalog flag stops later operations.
 * In the declaration tests the transaction is declared before the collection, so that it outlives
 * it. File contents are checked through helpers that take the path and bypass the collection under
 * test.
 */
#include "IBColecao.h"
#include "BancosTeste.h"
#include "EntradasEspeciais.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "ProcessoSeguraBanco.h"
#include "TabelaCodigos.h"
#include "UtilColecoes.h"
#include "Vigia.h"
#include "db/BancoFb.h"
#include "db/ConjuntoFb.h"
#include "db/ConsultaFb.h"
#include "db/ProcedimentoFb.h"
#include "db/TransacaoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

using namespace BancosTeste;

namespace {

const QString NomeDeclaracao = NomeBancoDeclaracao(QStringLiteral("12345678000195"), QStringLiteral("2006"));
const QString TextoVersao =
    QStringLiteral("A versão do banco de dados é incompatível com esta versão do programa.");

// A collection over LINHAS, of the catalog (on its own transaction) or of a declaration
// database (on the declaration's transaction, which the test owns as a declaration would).
class TColecaoLinhas final : public TColecao {
public:
    // Catalog.
    TColecaoLinhas() {
        ColecaoDoCatalogo = true;
        ConectaBancoPrincipal();
        // This constructor hands no transaction to the base, so the queries are bound here to the
        // one the collection owns. The declaration constructor passes the caller's transaction
        // instead.
        for (TConsultaFb* c : {ConsultaPrincipal.get(), ConsultaTotal.get(), ConsultaComando.get()})
            c->SetTransacao(TransacaoPrincipal.get());
        DefineSql();
    }
    // Declaration database.
    TColecaoLinhas(TTransacaoFb* Transacao, const QString& Arquivo, bool Forcar = false)
        : TColecao(Transacao) {
        AbreBancoDeclaracao(Arquivo, Forcar);
        DefineSql();
    }
    // Destroying a collection closes it and commits what is pending. Tests rely on this by letting
    // the collection leave its scope before they look at the file.
    ~TColecaoLinhas() override { Fecha(); }

    // Reopening goes through AbreConsulta rather than the query's own open, so a failure is
    // reported like that of any other wrapped open.
    void ReabreConsulta(TConsultaFb* DataSet, int) override {
        DataSet->Fecha();
        AbreConsulta(DataSet);
    }
    // The row is appended, not assigned, so after several loads back() is the current row. An
    // object that is not a vector of int is left alone.
    void LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) override {
        if (auto* Lidos = Objeto.Como<std::vector<int>>())
            Lidos->push_back(int(DataSet->CampoPorNome(QStringLiteral("N")).GetInteiro()));
    }

    using TColecao::ConsultaComando;
    using TColecao::ConsultaPrincipal;
    using TColecao::ConsultaTotal;
    using TColecao::FlagFim;
    using TColecao::FlagInicio;
    using TColecao::TransacaoPrincipal;
    using TColecao::Versao;

private:
    void DefineSql() {
        // The order by N gives the navigation tests a fixed sequence: 1, 2, 3.
        ConsultaPrincipal->SetSql(QStringLiteral("SELECT N FROM LINHAS ORDER BY N"));
        // The alias TOTAL matters, since the count is read by that name.
        // ErroDoProgramaNaoMostraFalhaDoBancoNemOMarca changes it to provoke an error.
        ConsultaTotal->SetSql(QStringLiteral("SELECT COUNT(*) AS TOTAL FROM LINHAS"));
    }
};

// A case of a table run on either database: its name and the side.
const auto NomeDoCaso = [](const auto& Info) {
    // For example, the case Atual becomes AtualCatalogo or AtualDeclaracao.
    return std::string(std::get<0>(Info.param).Nome) + (std::get<1>(Info.param) ? "Catalogo" : "Declaracao");
};

// The caller keeps ownership through Dona and gets a plain pointer for the constructor. A second
// call with the same Dona destroys the earlier transaction, so no collection may still use it.
// Read committed lets a test see what another connection commits, and nowait turns a lock conflict
// into an immediate error instead of a hang.
TTransacaoFb* NovaTransacao(std::unique_ptr<TTransacaoFb>& Dona) {
    Dona = std::make_unique<TTransacaoFb>(nullptr, QStringList{QStringLiteral("read_committed"),
                                                               QStringLiteral("rec_version"),
                                                               QStringLiteral("nowait")});
    return Dona.get();
}

} // namespace

// ---- Version check -------------------------------------------------------------------------------

struct TCasoVersao {
    // It becomes part of the generated test name, so it may hold nothing but letters, digits and
    // underscores.
    const char* Nome;
    TVersaoTeste Versao;
    // False means one error message and the flag of that side set.
    bool Aceito;
    int VersaoLida;      // the collection's Versao after the check
    QString VersaoFinal; // VERSAO in the file afterwards
    QString Naturezas;   // NAT_DECLARANTE of 5936, declaration codes, afterwards
};

// GoogleTest finds this by its name and prints the case as a word instead of a dump of its bytes.
void PrintTo(const TCasoVersao& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

// The bool of the tuple chooses the side: true is the catalog, false a declaration.
class TVersaoBanco : public TColecaoTeste,
                     public ::testing::WithParamInterface<std::tuple<TCasoVersao, bool>> {};

TEST_P(TVersaoBanco, AceitaAtualizaOuRecusaComUmaMensagem) {
    const auto& [Caso, Catalogo] = GetParam();
    const QString Arquivo = ArquivoDados(Catalogo ? NomeBancoCatalogo.toString() : NomeDeclaracao);
    CriaBanco(Arquivo, Caso.Versao);
    // Flag is the one this side may set. Outro belongs to the other side and must stay clear
    // whatever the verdict.
    bool& Flag = Catalogo ? ErroBancoPrincipal : ErroBancoDeclaracao;
    bool& Outro = Catalogo ? ErroBancoDeclaracao : ErroBancoPrincipal;

    // Declared outside the loop so that it outlives the collection of each round. The second round
    // replaces it once the first collection is gone.
    std::unique_ptr<TTransacaoFb> Transacao;
    // The database is opened twice because the verdict has to hold without a second message: the
    // count checked below is the sum of both rounds.
    for (int Vez = 0; Vez < 2; ++Vez) {
        const auto c = Catalogo ? std::make_unique<TColecaoLinhas>()
                                : std::make_unique<TColecaoLinhas>(NovaTransacao(Transacao), NomeDeclaracao);
        // The second round is not compared because the first may have changed the file: version
        // 100 is read as 100 and left at 110.
        if (Vez == 0) {
            EXPECT_EQ(c->Versao, Caso.VersaoLida);
        }
    }

    EXPECT_EQ(Flag, !Caso.Aceito);
    EXPECT_FALSE(Outro);
    if (Caso.Aceito) {
        EXPECT_EQ(Mensagens.Quantidade(), 0u);
    } else {
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto, TextoVersao);
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
        EXPECT_EQ(Mensagens.Ultima().Botoes, mbOK);
    }
    // The case without a version table has nothing to query here.
    if (Caso.Versao.TemTabela) {
        EXPECT_EQ(Valor(Arquivo, "SELECT VERSAO FROM VERSAO"), Caso.VersaoFinal);
        EXPECT_EQ(Valor(Arquivo, "SELECT ANO FROM VERSAO"), QString::number(Caso.Versao.Ano));
    }
    // The upgrade from 100 widens this list from 0;1;2 to 0 through 9. In the other cases the row
    // stays as it was created.
    EXPECT_EQ(Valor(Arquivo, "SELECT NAT_DECLARANTE FROM CODRET WHERE COD_RETENCAO = '5936' AND ANEXO = '0'"),
              Caso.Naturezas);
    // Only the declaration's own 5936 row changes.
    EXPECT_EQ(Valor(Arquivo, "SELECT NAT_DECLARANTE FROM CODRET WHERE COD_RETENCAO = '5936' AND ANEXO = '1'"),
              "0;1;2");
    EXPECT_EQ(Valor(Arquivo, "SELECT NAT_DECLARANTE FROM CODRET WHERE COD_RETENCAO = '0561'"), "0;1");
}

namespace {
// Versions 100, 110 and 130 of the right year are accepted, and of these just 100 is rewritten. An
// older version, another year or a missing table is refused and leaves Versao at -1. OutroAno
// carries the accepted number 130, so the year alone decides there.
const TCasoVersao CasosVersao[] = {
    {"Atual", BancosTeste::VersaoAtual, true, 130, "130", "0;1;2"},
    {"Versao110", BancosTeste::Versao110, true, 110, "110", "0;1;2"},
    {"Versao100", BancosTeste::Versao100, true, 100, "110", "0;1;2;3;4;5;6;7;8;9"},
    {"Versao99", BancosTeste::Versao99, false, -1, "99", "0;1;2"},
    {"OutroAno", BancosTeste::OutroAno, false, -1, "130", "0;1;2"},
    {"SemVersao", BancosTeste::SemVersao, false, -1, "", "0;1;2"},
};
} // namespace

// Six cases on two sides give twelve tests.
INSTANTIATE_TEST_SUITE_P(Casos, TVersaoBanco,
                         ::testing::Combine(::testing::ValuesIn(CasosVersao), ::testing::Bool()), NomeDoCaso);

// The check of a file on a connection of the caller's (a package being restored): the same verdict,
// but silent, no flag and no upgrade, with or without the caller's transaction.
TEST_F(TColecaoTeste, VersaoCompativelNaConexaoDoChamadorNaoMostraNemMarcaNemAtualiza) {
    for (const TCasoVersao& Caso : CasosVersao) {
        for (const bool ComTransacao : {false, true}) {
            SCOPED_TRACE(std::string(Caso.Nome) + (ComTransacao ? " com transação" : " sem transação"));
            // The path is the same in every round, so the file is built anew each time and no
            // earlier round can influence the verdict.
            const QString Arquivo = Pasta.Arquivo(QStringLiteral("DADOS/TEMP/Pacote/Velt.FDB"));
            CriaBanco(Arquivo, Caso.Versao);
            {
                // The inner block closes this connection before the file is queried by path and
                // rebuilt. The transaction is declared after the database and therefore goes
                // first.
                TBancoFb Banco(Arquivo);
                Banco.SetSenha(TColecao::SenhaBanco());
                std::unique_ptr<TTransacaoFb> Transacao;
                if (ComTransacao)
                    NovaTransacao(Transacao)->SetBanco(&Banco);
                // Without a connection the answer is false even for a good file; the check does
                // not connect by itself.
                EXPECT_EQ(TColecao::VersaoCompativel(Banco, Transacao.get()), false) << "not connected";
                Banco.Conecta();
                EXPECT_EQ(TColecao::VersaoCompativel(Banco, Transacao.get()), Caso.Aceito);
                // The connection belongs to the caller, so the check must leave it open whatever
                // the verdict.
                EXPECT_TRUE(Banco.EstaConectado());
            }
            EXPECT_EQ(Mensagens.Quantidade(), 0u);
            EXPECT_FALSE(ErroBancoPrincipal);
            EXPECT_FALSE(ErroBancoDeclaracao);
            // The caller's database must not be taken for the open declaration.
            EXPECT_EQ(TColecao::ObtemBancoDeclaracao(), nullptr);
            // The comparison is with the version the file was created with, not with VersaoFinal:
            // 100 must still be 100 here, although opening a collection on it would make it 110.
            if (Caso.Versao.TemTabela) {
                EXPECT_EQ(Valor(Arquivo, "SELECT VERSAO FROM VERSAO"), QString::number(Caso.Versao.Versao));
            }
            EXPECT_EQ(Valor(Arquivo,
                            "SELECT NAT_DECLARANTE FROM CODRET WHERE COD_RETENCAO = '5936' AND ANEXO = '0'"),
                      "0;1;2");
        }
    }
    // A table of that name that is not the program's.
    const QString Estranho = Pasta.Arquivo(QStringLiteral("DADOS/TEMP/Pacote/Estranho.FDB"));
    CriaBanco(Estranho, BancosTeste::SemVersao);
    // The table has the right name and even the number 130, but not the columns ANO and VERSAO, so
    // it must count as incompatible rather than raise an error.
    Executa(Estranho, "CREATE TABLE VERSAO (NUMERO INTEGER)");
    Executa(Estranho, "INSERT INTO VERSAO VALUES (130)");
    TBancoFb Banco(Estranho);
    Banco.SetSenha(TColecao::SenhaBanco());
    Banco.Conecta();
    EXPECT_FALSE(TColecao::VersaoCompativel(Banco));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// ---- Opening a declaration database --------------------------------------------------------------

using TBancoDeclaracao = TColecaoTeste;

TEST_F(TBancoDeclaracao, MesmoArquivoEmOutraCaixaNaoReconectaNemVerificaDeNovo) {
    CriaBanco(ArquivoDados(NomeDeclaracao), VersaoAtual, 3);
    std::unique_ptr<TTransacaoFb> Transacao;
    TColecaoLinhas Primeira(NovaTransacao(Transacao), NomeDeclaracao);
    ASSERT_TRUE(Primeira.AbreConsulta(Primeira.ConsultaPrincipal.get()));
    // Firebird gives each attachment its own number, so an unchanged value afterwards proves that
    // the database was not reconnected.
    TConsultaFb Conexao(Transacao.get(), "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    Conexao.Abre();
    const qint64 Id = Conexao.Campo(1).GetInteiro();
    Conexao.Fecha();
    // Were the version checked again, this would refuse the database.
    Primeira.ExecutaComando(
        std::make_unique<TConsultaFb>(Transacao.get(), "UPDATE VERSAO SET VERSAO = 99").get());
    // A retaining commit keeps the open query alive, which is checked after the second collection
    // is created.
    Primeira.SalvaAlteracoesRetendo();

    // The same name in upper case must be recognised as the file already open. The version is now
    // 99, so a new check would show a message and set the flag.
    TColecaoLinhas Segunda(Transacao.get(), NomeDeclaracao.toUpper());
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(ErroBancoDeclaracao);
    EXPECT_TRUE(Primeira.ConsultaPrincipal->EstaAberta());
    Conexao.Abre();
    EXPECT_EQ(Conexao.Campo(1).GetInteiro(), Id);
    // The path keeps the spelling of the first open.
    EXPECT_EQ(TColecao::ObtemBancoDeclaracao()->GetArquivo(), ArquivoDados(NomeDeclaracao));
}

TEST_F(TBancoDeclaracao, ArquivoAusenteEhCopiaDoModeloVerificada) {
    // A template that a version check refuses gives no declaration that could never be opened.
    CriaModelo(Versao99, 2);
    std::unique_ptr<TTransacaoFb> Transacao;
    TColecaoLinhas c(NovaTransacao(Transacao), NomeDeclaracao);
    // The single message covers the whole attempt, from building the copy to refusing it.
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TextoVersao);
    EXPECT_TRUE(ErroBancoDeclaracao);
    EXPECT_FALSE(TColecao::ObtemBancoDeclaracao()->EstaConectado());
    // Neither the copy nor the refused template stays on disk, so a later attempt does not start
    // from the same bad file.
    EXPECT_FALSE(QFileInfo::exists(ArquivoDados(NomeDeclaracao)));
    EXPECT_FALSE(QFileInfo::exists(ArquivoDados(NomeBancoModelo.toString())));
    EXPECT_EQ(c.Versao, -1);
}

TEST_F(TBancoDeclaracao, ForcarSubstituiOArquivoEmQualquerCaixa) {
    CriaModelo(VersaoAtual, 1);
    // The existing file differs from the requested name in case alone.
    const QString Sobra = ArquivoDados(NomeDeclaracao.toUpper());
    CriaBanco(Sobra, VersaoAtual, 5);
    std::unique_ptr<TTransacaoFb> Transacao;
    TColecaoLinhas c(NovaTransacao(Transacao), NomeDeclaracao, true);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    // The template has one row and the old file five, so a total of 1 shows that the content came
    // from the template.
    EXPECT_EQ(c.ObtemTotal(), 1);
    EXPECT_FALSE(QFileInfo::exists(Sobra));
    // The old spelling must not survive beside the new file.
    EXPECT_EQ(ListaArquivos(ObtemPastaDados(), NomeDeclaracao).size(), 1);
}

TEST_F(TBancoDeclaracao, ForcarNaoEscreveSobreUmBancoAbertoPorOutroProcesso) {
    CriaModelo(VersaoAtual, 1);
    const QString Arquivo = ArquivoDados(NomeDeclaracao);
    CriaBanco(Arquivo, VersaoAtual, 5);
    // A separate process is needed here: it holds the database open while this one tries to
    // replace it.
    TProcessoSeguraBanco Outro(Arquivo);
    ASSERT_TRUE(Outro.Pronto()) << Outro.Erros();
    {
        // The scope closes this side's objects before the other process is released and the file
        // is read.
        std::unique_ptr<TTransacaoFb> Transacao;
        TColecaoLinhas c(NovaTransacao(Transacao), NomeDeclaracao, true);
        EXPECT_TRUE(ErroBancoDeclaracao);
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_TRUE(Mensagens.Ultima().Texto.startsWith(
            "Não foi possível estabelecer a conexão com o banco de dados " + Arquivo +
            ". Mensagem retornada: "))
            << Mensagens.Ultima().Texto;
    }
    ASSERT_EQ(Outro.Libera(), 0);
    // Five rows are the old content. A copy of the template would have left one.
    EXPECT_EQ(Valor(Arquivo, "SELECT COUNT(*) FROM LINHAS"), "5");
}

// ---- Wrapped operations --------------------------------------------------------------------------

namespace {
// The first three go through methods called on a collection, DataSet through the static
// AbreDataSet, which has no collection to tell it the side.
enum class TOperacao { Procedure, Comando, Consulta, DataSet };

struct TCasoFalha {
    const char* Nome;
    TOperacao Operacao;
    // This is just the beginning of the message; the engine's own text follows it.
    const char* Texto;
};

void PrintTo(const TCasoFalha& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

const TCasoFalha CasosFalha[] = {
    {"Procedure", TOperacao::Procedure,
     "Não foi possível executar a procedure NAO_EXISTE. Mensagem retornada: "},
    {"Comando", TOperacao::Comando, "Não foi possível executar a consulta. Mensagem retornada: "},
    {"Consulta", TOperacao::Consulta, "Não foi possível abrir a consulta. Mensagem retornada: "},
    {"DataSet", TOperacao::DataSet, "Não foi possível abrir a consulta. Mensagem retornada: "},
};

// Runs one operation on an object that does not exist and returns what the wrapper returned, so
// false is the expected answer. The statement objects are local and end with the call.
bool Opera(TColecaoLinhas& c, TTransacaoFb* Transacao, TOperacao Operacao) {
    switch (Operacao) {
    case TOperacao::Procedure: {
        TProcedimentoFb p(Transacao, "NAO_EXISTE");
        return c.ExecutaProcedure(&p);
    }
    case TOperacao::Comando: {
        TConsultaFb q(Transacao, "DELETE FROM NAO_EXISTE");
        return c.ExecutaComando(&q);
    }
    case TOperacao::Consulta: {
        TConjuntoFb q(Transacao, "SELECT * FROM NAO_EXISTE");
        return c.AbreConsulta(&q);
    }
    case TOperacao::DataSet: {
        TConjuntoFb q(Transacao, "SELECT * FROM NAO_EXISTE");
        return TColecao::AbreDataSet(&q);
    }
    }
    // None of the four operations gets here. An operation added without a case would return true
    // and so fail the callers' EXPECT_FALSE.
    return true;
}
} // namespace

class TOperacaoEmbrulhada : public TColecaoTeste,
                            public ::testing::WithParamInterface<std::tuple<TCasoFalha, bool>> {};

TEST_P(TOperacaoEmbrulhada, FalhaMostraAMensagemDoMotorEMarcaOBancoCerto) {
    const auto& [Caso, Catalogo] = GetParam();
    // Both databases exist and are valid, so the one error that can occur is the missing object
    // itself.
    CriaCatalogo(VersaoAtual);
    CriaBanco(ArquivoDados(NomeDeclaracao), VersaoAtual);
    std::unique_ptr<TTransacaoFb> Transacao;
    auto c = Catalogo ? std::make_unique<TColecaoLinhas>()
                      : std::make_unique<TColecaoLinhas>(NovaTransacao(Transacao), NomeDeclaracao);
    // Opening must be silent, or the count of one below would not belong to the failed operation.
    ASSERT_EQ(Mensagens.Quantidade(), 0u);

    // The statement has to run on the transaction of the same side as the collection, otherwise it
    // would reach the other database.
    EXPECT_FALSE(Opera(*c, Catalogo ? c->TransacaoPrincipal.get() : Transacao.get(), Caso.Operacao));
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    const auto& m = Mensagens.Ultima();
    EXPECT_TRUE(m.Texto.startsWith(QString::fromUtf8(Caso.Texto))) << m.Texto;
    EXPECT_TRUE(m.Texto.contains("NAO_EXISTE", Qt::CaseSensitive)) << m.Texto;
    // The prefix is measured in UTF-8 bytes, where ã and í take two each, so it counts 2 more than
    // the characters. With the 10 added, at least 13 characters of engine text must follow.
    EXPECT_GT(m.Texto.size(), qsizetype(strlen(Caso.Texto)) + 10) << m.Texto;
    EXPECT_EQ(m.Tipo, mtError);
    EXPECT_EQ(m.Botoes, mbOK);
    EXPECT_EQ(m.ContextoAjuda, 0);
    // A dataset of a form always counts as the declaration's.
    const bool PeloCatalogo = Catalogo && Caso.Operacao != TOperacao::DataSet;
    // The two flags are expected to be opposites, so marking both sides fails as well.
    EXPECT_EQ(ErroBancoPrincipal, PeloCatalogo);
    EXPECT_EQ(ErroBancoDeclaracao, !PeloCatalogo);
}

// Four operations on two sides give eight tests.
INSTANTIATE_TEST_SUITE_P(Casos, TOperacaoEmbrulhada,
                         ::testing::Combine(::testing::ValuesIn(CasosFalha), ::testing::Bool()), NomeDoCaso);

using TColecaoBase = TColecaoTeste;

TEST_F(TColecaoBase, ComOCatalogoInutilizavelNadaTocaOBanco) {
    CriaBanco(ArquivoDados(NomeDeclaracao), VersaoAtual, 3);
    std::unique_ptr<TTransacaoFb> Transacao;
    TColecaoLinhas c(NovaTransacao(Transacao), NomeDeclaracao);
    // The collection is on the declaration, yet the catalog's flag must stop it too. The flag is
    // set after opening so that the connection itself is in order.
    ErroBancoPrincipal = true;
    // These statements would each show a message if they reached the engine; the count of zero
    // below proves that they did not.
    for (const TCasoFalha& Caso : CasosFalha)
        EXPECT_FALSE(Opera(c, Transacao.get(), Caso.Operacao)) << Caso.Nome;
    // Not even a statement that would work is run.
    EXPECT_FALSE(c.AbreConsulta(c.ConsultaPrincipal.get()));
    EXPECT_FALSE(c.ConsultaPrincipal->EstaAberta());
    TConsultaFb Apaga(Transacao.get(), "DELETE FROM LINHAS");
    EXPECT_FALSE(c.ExecutaComando(&Apaga));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(ErroBancoDeclaracao);
    // With the flag cleared the same collection works again, and the three rows show that the
    // DELETE was not carried out.
    ErroBancoPrincipal = false;
    EXPECT_EQ(c.ObtemTotal(), 3);
}

TEST_F(TColecaoBase, ObjetosAusentesFalhamSemMensagem) {
    CriaBanco(ArquivoDados(NomeDeclaracao), VersaoAtual);
    std::unique_ptr<TTransacaoFb> Transacao;
    TColecaoLinhas c(NovaTransacao(Transacao), NomeDeclaracao);
    EXPECT_FALSE(c.ExecutaProcedure(nullptr));
    EXPECT_FALSE(c.ExecutaComando(nullptr));
    EXPECT_FALSE(c.AbreConsulta(nullptr));
    EXPECT_FALSE(TColecao::AbreDataSet(nullptr));
    // Without its count query the collection answers -1, the same value as for a count that
    // failed.
    c.ConsultaTotal.reset();
    EXPECT_EQ(c.ObtemTotal(), -1);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(ErroBancoDeclaracao);
}

TEST_F(TColecaoBase, ErroDoProgramaNaoMostraFalhaDoBancoNemOMarca) {
    CriaBanco(ArquivoDados(NomeDeclaracao), VersaoAtual, 3);
    std::unique_ptr<TTransacaoFb> Transacao;
    TColecaoLinhas c(NovaTransacao(Transacao), NomeDeclaracao);
    // The SQL is valid, but the result has no column TOTAL. That is a mistake in the calling code,
    // so it must come out as an exception and not as a database failure.
    c.ConsultaTotal->SetSql(QStringLiteral("SELECT COUNT(*) AS QTDE FROM LINHAS"));
    EXPECT_THROW(c.ObtemTotal(), EUsoIndevidoFb);
    TConsultaFb Cria(Transacao.get(), QStringLiteral("CREATE PROCEDURE GRAVA_LINHA (N INTEGER) AS BEGIN "
                                                     "INSERT INTO LINHAS (N) VALUES (:N); END"));
    // The :N in the body is a variable of the procedure, not a parameter of this statement, so the
    // parameter check has to be off.
    Cria.SetVerificaParametros(false);
    Cria.Executa();
    // The new procedure is committed before it is called.
    Transacao->Confirma();
    TProcedimentoFb Grava(Transacao.get(), QStringLiteral("GRAVA_LINHA"));
    bool Erro = false;
    // The procedure knows N, not NUMERO, so the exception comes from filling in the parameters.
    // Erro must stay false, because no database operation failed.
    EXPECT_THROW(ExecutaComParametros(c, &Grava, Erro,
                                      [](TProcedimentoFb& p) { p.ParametroPorNome("NUMERO").SetInteiro(4); }),
                 EUsoIndevidoFb);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(Erro);
    EXPECT_FALSE(ErroBancoDeclaracao);
    EXPECT_FALSE(ErroBancoPrincipal);
}

TEST_F(TColecaoBase, ContagemQueFalhaFicaEmMenosUmEALeituraTerminaLogo) {
    CriaBanco(ArquivoDados(NomeDeclaracao), VersaoAtual, 3);
    std::unique_ptr<TTransacaoFb> Transacao;
    TColecaoLinhas c(NovaTransacao(Transacao), NomeDeclaracao);
    c.ConsultaTotal->SetSql("SELECT COUNT(*) AS TOTAL FROM NAO_EXISTE");
    // A count of -1 must behave like an empty collection: both ends are reached at once, so
    // reading loops stop.
    EXPECT_EQ(c.ObtemTotal(), -1);
    EXPECT_TRUE(c.EstaVazia());
    EXPECT_TRUE(c.NoInicio());
    EXPECT_TRUE(c.NoFim());
    EXPECT_TRUE(ErroBancoDeclaracao);
    // The number of messages is left open; what matters is that the first one names the failed
    // open.
    ASSERT_GE(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(Mensagens.Mensagens().front().Texto.startsWith(
        "Não foi possível abrir a consulta. Mensagem retornada: "));

    // The table has three rows and the main query is intact, but after the failed count the usual
    // reading loop must end before its body runs.
    std::vector<int> Processados, Lidos;
    for (c.CarregaPrimeiro(Lidos); !c.NoFim(); c.CarregaProximo(Lidos))
        Processados.push_back(Lidos.back());
    EXPECT_TRUE(Processados.empty());
}

TEST_F(TColecaoBase, SenhaDaConfiguracaoNuncaApareceNaMensagem) {
    const QByteArray Ini = "[Banco]\r\nSenha=Segredo-Do-Teste-4417\r\n";
    // The setting is written before any connection, so the failing one below uses it.
    Pasta.Grava(NomeArquivoConfiguracao.toString(), Ini);
    EXPECT_EQ(TColecao::SenhaBanco(), "Segredo-Do-Teste-4417");
    // A catalog that is no database.
    Pasta.Grava(NomePastaDados.toString() + "/" + NomeBancoCatalogo.toString(), QByteArray(8192, 'x'));
    {
        // Two collections try the same broken catalog, and together they may give a single
        // message.
        TColecaoLinhas c;
        TColecaoLinhas Outra;
    }
    EXPECT_TRUE(ErroBancoPrincipal);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    const QString& Texto = Mensagens.Ultima().Texto;
    EXPECT_TRUE(Texto.startsWith("Não foi possível estabelecer a conexão com o banco de dados " +
                                 ArquivoDados(NomeBancoCatalogo.toString()) + ". Mensagem retornada: "))
        << Texto;
    // Searching for a fragment also catches a password that was cut short or partly masked.
    EXPECT_FALSE(Texto.contains("Segredo")) << Texto;
    // Reading the setting must not rewrite the file.
    EXPECT_EQ(Pasta.Le(NomeArquivoConfiguracao.toString()), Ini);
}

TEST_F(TColecaoBase, SenhaPadrao) {
    // This test writes no setting, so the answer is the built-in default.
    EXPECT_EQ(TColecao::SenhaBanco(), "qodwinfal");
}

// A password the connection cannot carry as it is (a NUL, more than 255 bytes) is refused once in
// the program's words, and the delivered one is used: the catalog opens, the engine's own text
// never shows, and a good setting in between lets the next bad one be told again.
TEST_F(TColecaoBase, SenhaQueAConexaoNaoLevaDaLugarAPadrao) {
    // The length 7 is given because a plain literal would end at the NUL. The second value has 300
    // bytes, above the limit of 255, and the third ends in a lone byte that is not valid UTF-8.
    const QByteArray Ruins[] = {QByteArray("abc\0def", 7), QByteArray(300, 's'), "senh\xe1"};
    for (const QByteArray& Ruim : Ruins) {
        SCOPED_TRACE(Ruim.size());
        // A usable setting comes first in each round, so that the refusal that follows counts as
        // new and is told again.
        Pasta.Grava(NomeArquivoConfiguracao.toString(), "[Banco]\r\nSenha=x\r\n");
        EXPECT_EQ(TColecao::SenhaBanco(), "x");
        Pasta.Grava(NomeArquivoConfiguracao.toString(), "[Banco]\r\nSenha=" + Ruim + "\r\n");
        // Cleared here so that the count below covers the bad setting alone.
        Mensagens.Limpa();
        EXPECT_EQ(TColecao::SenhaBanco(), "qodwinfal");
        {
            // Two openings and three reads of the password together may show the warning once.
            TColecaoLinhas c;
            TColecaoLinhas Outra;
        }
        EXPECT_FALSE(ErroBancoPrincipal);
        EXPECT_EQ(TColecao::SenhaBanco(), "qodwinfal");
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto, "A senha do banco de dados informada no arquivo Velt2007.ini não "
                                            "pode ser utilizada. Será utilizada a senha padrão.");
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtWarning);
        // Releasing the databases makes the next round connect anew instead of reusing this
        // connection.
        TColecao::LiberaBancos();
    }
}

// A FIFO, a socket, a device or a folder under the catalog's name neither hangs the start nor is
// built over: the catalog is unusable, in the program's own words, and the entry stays.
TEST_F(TColecaoBase, CatalogoQueNaoEhArquivoComumNaoPrendeAPartida) {
    const QString Catalogo = ArquivoDados(NomeBancoCatalogo.toString());
    const auto Verifica = [&](const char* Descricao) {
        Mensagens.Limpa();
        {
            // Declared before the collections and so destroyed after them, it covers their
            // construction and their closing.
            TVigia Vigia(Descricao);
            TColecaoLinhas c;
            TColecaoLinhas Outra;
        }
        EXPECT_TRUE(ErroBancoPrincipal) << Descricao;
        ASSERT_EQ(Mensagens.Quantidade(), 1u) << Descricao;
        // The text after the prefix is the program's own, so it can be compared in full to the
        // end.
        EXPECT_TRUE(Mensagens.Ultima().Texto.endsWith(
            "Mensagem retornada: O arquivo não é um banco de dados válido."))
            << Mensagens.Ultima().Texto;
        EXPECT_FALSE(EhArquivoComum(Catalogo)) << Descricao;
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to show
        // that the link itself is still there.
        EXPECT_TRUE(QFileInfo(Catalogo).exists() || QFileInfo(Catalogo).isSymLink()) << Descricao;
        // The next entry is a new case, so nothing of this attempt may be reused.
        TColecao::LiberaBancos();
    };
    // The data folder has to exist before an entry can be placed in it.
    QDir().mkpath(QFileInfo(Catalogo).path());
    ParaCadaEntradaNaoComum(Catalogo, Verifica);
}

// ---- Navigation ----------------------------------------------------------------------------------

TEST_F(TColecaoBase, NavegacaoSobreUmResultadoVazio) {
    CriaBanco(ArquivoDados(NomeDeclaracao), VersaoAtual, 0);
    std::unique_ptr<TTransacaoFb> Transacao;
    TColecaoLinhas c(NovaTransacao(Transacao), NomeDeclaracao);
    std::vector<int> Lidos;
    using TCarga = bool (TColecao::*)(TObjetoColecao);
    // All six loading methods go through the same check: on an empty result each returns false and
    // reports both ends. The flags start at 0, so the 1 must come from the call.
    for (TCarga Carga :
         {&TColecao::CarregaPrimeiro, &TColecao::CarregaAnterior, &TColecao::CarregaProximo,
          &TColecao::CarregaProximoAlternativo, &TColecao::CarregaUltimo, &TColecao::CarregaAtual}) {
        c.FlagInicio = 0;
        c.FlagFim = 0;
        EXPECT_FALSE((c.*Carga)(Lidos));
        EXPECT_EQ(c.FlagInicio, 1);
        EXPECT_EQ(c.FlagFim, 1);
    }
    // A load without a row must not call the reader with an empty record.
    EXPECT_TRUE(Lidos.empty());
    EXPECT_EQ(c.ObtemTotal(), 0);
    EXPECT_TRUE(c.NoInicio());
    EXPECT_TRUE(c.NoFim());
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TColecaoBase, NavegacaoSobreTresLinhas) {
    CriaBanco(ArquivoDados(NomeDeclaracao), VersaoAtual, 3);
    std::unique_ptr<TTransacaoFb> Transacao;
    TColecaoLinhas c(NovaTransacao(Transacao), NomeDeclaracao);

    std::vector<int> Processados, Lidos;
    // This is the loop callers use: load first, test the end, then process. The end is reported
    // after the failed step past row 3, so row 3 itself is still processed.
    for (c.CarregaPrimeiro(Lidos); !c.NoFim(); c.CarregaProximo(Lidos)) {
        // Protects back() from an empty vector.
        ASSERT_FALSE(Lidos.empty());
        Processados.push_back(Lidos.back());
    }
    EXPECT_EQ(Processados, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(c.ObtemTotal(), 3);

    // One step: the method, the row it must read and the two flags it must leave.
    struct TPasso {
        bool (TColecao::*Carga)(TObjetoColecao);
        int Linha;
        int Inicio;
        int Fim;
    };
    // The steps share one cursor, so their order matters. Moving onto row 3 leaves the end flag at
    // 0; one more step rereads row 3 and sets it to 1. Going back from there gives row 2, not 3.
    // The start behaves alike, while CarregaPrimeiro and CarregaUltimo set their flag at once.
    const TPasso Passos[] = {
        {&TColecao::CarregaPrimeiro, 1, 1, 0}, {&TColecao::CarregaProximo, 2, 0, 0},
        {&TColecao::CarregaAtual, 2, 0, 0},    {&TColecao::CarregaProximo, 3, 0, 0},
        {&TColecao::CarregaProximo, 3, 0, 1},  {&TColecao::CarregaAnterior, 2, 0, 0},
        {&TColecao::CarregaAnterior, 1, 0, 0}, {&TColecao::CarregaAnterior, 1, 1, 0},
        {&TColecao::CarregaUltimo, 3, 0, 1},   {&TColecao::CarregaProximoAlternativo, 3, 0, 1},
    };
    int Passo = 0;
    for (const TPasso& p : Passos) {
        // Emptied so that the vector holds what this step alone read.
        Lidos.clear();
        // 7 is neither of the values expected later, so a flag that the method did not write is
        // noticed.
        c.FlagInicio = 7;
        c.FlagFim = 7;
        const bool Leu = (c.*p.Carga)(Lidos);
        SCOPED_TRACE(Passo++);
        // The alternative reader of the base reads nothing.
        if (p.Carga == &TColecao::CarregaProximoAlternativo) {
            // It still reports success and sets the flags; the row number in the table is not used
            // for this step.
            EXPECT_TRUE(Leu);
            EXPECT_TRUE(Lidos.empty());
        } else {
            EXPECT_EQ(Lidos, std::vector<int>{p.Linha});
        }
        EXPECT_EQ(c.FlagInicio, p.Inicio);
        EXPECT_EQ(c.FlagFim, p.Fim);
    }
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TColecaoBase, AtualizaContaDeNovoEVeOQueOutrosGravaram) {
    const QString Arquivo = ArquivoDados(NomeDeclaracao);
    CriaBanco(Arquivo, VersaoAtual, 3);
    std::unique_ptr<TTransacaoFb> Transacao;
    TColecaoLinhas c(NovaTransacao(Transacao), NomeDeclaracao);
    // The main query is open before the insert, so the refresh has a stale result to replace.
    ASSERT_TRUE(c.AbreConsulta(c.ConsultaPrincipal.get()));
    EXPECT_EQ(c.ObtemTotal(), 3);
    Executa(Arquivo, "INSERT INTO LINHAS VALUES (4, 'outra')");
    // The count is kept after the first request, so the row written from outside does not show
    // yet.
    EXPECT_EQ(c.ObtemTotal(), 3);
    c.Atualiza();
    EXPECT_EQ(c.ObtemTotal(), 4);
    ASSERT_TRUE(c.ConsultaPrincipal->EstaAberta());
    // Row 4 sorts last by N, so it is found here if the query was reopened and not merely
    // recounted.
    c.ConsultaPrincipal->Ultimo();
    EXPECT_EQ(c.ConsultaPrincipal->Campo(1).GetInteiro(), 4);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TColecaoBase, FechamentoConfirmaOQueFicouPendente) {
    const QString Arquivo = ArquivoDados(NomeDeclaracao);
    CriaBanco(Arquivo, VersaoAtual, 3);
    std::unique_ptr<TTransacaoFb> Transacao;
    {
        TColecaoLinhas c(NovaTransacao(Transacao), NomeDeclaracao);
        c.ConsultaComando->SetSql("DELETE FROM LINHAS WHERE N = :N");
        c.ConsultaComando->ParametroPorNome("N").SetInteiro(2);
        ASSERT_TRUE(c.ExecutaComando(c.ConsultaComando.get()));
        // The deletion is not committed yet, so a reader outside the transaction still counts
        // three rows.
        EXPECT_EQ(Valor(Arquivo, "SELECT COUNT(*) FROM LINHAS"), "3");
    }
    // Nobody committed explicitly; the end of the collection did, while the transaction object
    // itself still exists.
    EXPECT_EQ(Valor(Arquivo, "SELECT COUNT(*) FROM LINHAS"), "2");
}

// ---- Databases built when missing ----------------------------------------------------------------

using TBancosAusentes = TColecaoTeste;

TEST_F(TBancosAusentes, CatalogoAusenteEhCriadoDoEsquema) {
    {
        TColecaoLinhas c;
        // A catalog just built goes through the version check like an existing one.
        EXPECT_EQ(c.Versao, 130);
    }
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(ErroBancoPrincipal);
    const QString Arquivo = JuntaCaminho(ObtemPastaDados(), NomeBancoCatalogo.toString());
    ASSERT_TRUE(QFileInfo::exists(Arquivo));
    // The catalog must be the one file in the folder: no template and no leftover of the build.
    EXPECT_EQ(ListaArquivos(ObtemPastaDados(), "*.*"), QStringList{Arquivo});
    EXPECT_EQ(Valor(Arquivo, "SELECT ANO || '/' || VERSAO FROM VERSAO"), "2007/130");
    EXPECT_EQ(Valor(Arquivo, "SELECT COUNT(*) FROM VERSAO"), "1");
    // Compared with the table the program reads rather than with a fixed number, so the test
    // follows changes to the codes.
    EXPECT_EQ(Valor(Arquivo, "SELECT COUNT(*) FROM CODRET"), QString::number(LeTabelaCodigos().size()));
    EXPECT_EQ(Valor(Arquivo, "SELECT COUNT(*) FROM TABUF"), "27");
    // The accented name shows that the text went in with the right character set.
    EXPECT_EQ(Valor(Arquivo, "SELECT NM_UF FROM TABUF WHERE SG_UF = 'SP'"), "São Paulo");
    EXPECT_EQ(Valor(Arquivo, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), "1");
    EXPECT_EQ(Valor(Arquivo, "SELECT MON$SQL_DIALECT FROM MON$DATABASE"), "3");
    EXPECT_EQ(Valor(Arquivo, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"), "WIN1252");
}

TEST_F(TBancosAusentes, ModeloAusenteEhCriadoDoEsquemaECopiado) {
    std::unique_ptr<TTransacaoFb> Transacao;
    {
        TColecaoLinhas c(NovaTransacao(Transacao), NomeDeclaracao);
        // Checked inside the block, while the collection is still open.
        EXPECT_TRUE(TColecao::ObtemBancoDeclaracao()->EstaConectado());
    }
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(ErroBancoDeclaracao);
    const QString Modelo = JuntaCaminho(ObtemPastaDados(), NomeBancoModelo.toString());
    const QString Arquivo = JuntaCaminho(ObtemPastaDados(), NomeDeclaracao);
    // Both files stay: the template for later declarations and the copy made from it.
    EXPECT_EQ(ListaArquivos(ObtemPastaDados(), "*.*"), (QStringList{Modelo, Arquivo}));
    // The same checks on both files show that the copy carries over the content and the forced
    // writes setting.
    for (const QString& a : {Modelo, Arquivo}) {
        EXPECT_EQ(Valor(a, "SELECT ANO || '/' || VERSAO FROM VERSAO"), "2007/130");
        EXPECT_EQ(Valor(a, "SELECT COUNT(*) FROM CODRET"), QString::number(LeTabelaCodigos().size()));
        EXPECT_EQ(Valor(a, "SELECT COUNT(*) FROM TABUF"), "27");
        EXPECT_EQ(Valor(a, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), "1");
    }
}

TEST_F(TBancosAusentes, CatalogoQueNaoPodeSerCriadoMarcaOCatalogo) {
    // A file where the data folder should be.
    Pasta.Grava(NomePastaDados.toString(), "x");
    {
        // Neither attempt can create the file, and the second must stay silent.
        TColecaoLinhas c;
        TColecaoLinhas Outra;
        EXPECT_EQ(c.Versao, -1);
    }
    EXPECT_TRUE(ErroBancoPrincipal);
    EXPECT_FALSE(ErroBancoDeclaracao);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    const QString Inicio = "Não foi possível estabelecer a conexão com o banco de dados " +
                           JuntaCaminho(ObtemPastaDados(), NomeBancoCatalogo.toString()) +
                           ". Mensagem retornada: ";
    EXPECT_TRUE(Mensagens.Ultima().Texto.startsWith(Inicio)) << Mensagens.Ultima().Texto;
    // Something has to follow the prefix, but its wording depends on the system.
    EXPECT_GT(Mensagens.Ultima().Texto.size(), Inicio.size());
    // The database object exists even though the connection failed, so callers have to ask whether
    // it is connected.
    ASSERT_NE(TColecao::ObtemBancoPrincipal(), nullptr);
    EXPECT_FALSE(TColecao::ObtemBancoPrincipal()->EstaConectado());
}

TEST_F(TColecaoBase, ObtemBancoPrincipalConectaSemVerificarAVersao) {
    // A version that would be refused shows the difference: asking for the database stays silent,
    // and opening a collection does not.
    CriaCatalogo(Versao99);
    TBancoFb* Banco = TColecao::ObtemBancoPrincipal();
    ASSERT_NE(Banco, nullptr);
    EXPECT_TRUE(Banco->EstaConectado());
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_EQ(TColecao::ObtemBancoDeclaracao(), nullptr);
    // The first collection on the catalog checks it.
    TColecaoLinhas c;
    // The collection uses the connection already made instead of a second one.
    EXPECT_EQ(TColecao::ObtemBancoPrincipal(), Banco);
    EXPECT_TRUE(ErroBancoPrincipal);
    EXPECT_EQ(Mensagens.Quantidade(), 1u);
}

TEST_F(TBancoDeclaracao, DeclaracaoReabertaEhVerificadaEAceita) {
    CriaModeloDoEsquema();
    std::unique_ptr<TTransacaoFb> Transacao;
    {
        TColecaoLinhas Nova(NovaTransacao(Transacao), NomeDeclaracao);
        // The copy of the template is checked too.
        EXPECT_EQ(Nova.Versao, 130);
    }
    // As the main window closes a declaration.
    TColecao::ObtemBancoDeclaracao()->Desconecta();
    // With the path cleared as well, the next open has no current file to match and goes through
    // connection and check again.
    TColecao::ObtemBancoDeclaracao()->SetArquivo({});
    // The transaction of the first opening is used again, so it has to survive the disconnect.
    TColecaoLinhas Reaberta(Transacao.get(), NomeDeclaracao);
    EXPECT_EQ(Reaberta.Versao, 130);
    EXPECT_TRUE(TColecao::ObtemBancoDeclaracao()->EstaConectado());
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(ErroBancoDeclaracao);
}

TEST_F(TBancoDeclaracao, NomeQueSaiDaPastaDeDadosEhRecusado) {
    CriaModelo(VersaoAtual);
    // The file lies outside the data folder, exactly where the first name below leads.
    Pasta.Grava("alvo.fdb", "intocado");
    // A path that climbs out, the parent folder itself and an empty name must all be refused.
    for (const QString& Nome : {QStringLiteral("../alvo.fdb"), QStringLiteral(".."), QString()}) {
        Mensagens.Limpa();
        // The flag is global and still set from the round before, so it would hide whether this
        // name was refused.
        ErroBancoDeclaracao = false;
        std::unique_ptr<TTransacaoFb> Transacao;
        // Replacement is forced, the mode in which an accepted name would overwrite its target.
        TColecaoLinhas c(NovaTransacao(Transacao), Nome, true);
        EXPECT_TRUE(ErroBancoDeclaracao) << Nome;
        ASSERT_EQ(Mensagens.Quantidade(), 1u) << Nome;
        EXPECT_TRUE(Mensagens.Ultima().Texto.startsWith(
            "Não foi possível estabelecer a conexão com o banco de dados "));
    }
    EXPECT_EQ(Pasta.Le("alvo.fdb"), "intocado");
    // The refusal comes before a declaration database is set up, unlike a failed connection, which
    // leaves an unconnected one.
    EXPECT_EQ(TColecao::ObtemBancoDeclaracao(), nullptr);
}
