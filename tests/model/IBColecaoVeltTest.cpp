/*
 * Exercises the catalog of declarations on real Firebird files: a catalog database with a row for
 * each registered declaration, and a separate database for each created one. The tests create,
 * open, list, save, rename, register, incorporate and delete through TColecaoVelt, then read the
 * databases with direct SQL to see what was really committed. The declaration connection is shared
 * by the collections, so several tests disconnect before they reopen, move or remove a file.
 * Failures are provoked by a process that holds the file, by a missing file or by altered rows.
 */
#include "IBColecaoVelt.h"
#include "AnexoFC.h"
#include "CodigosErros.h"
#include "ColecoesBancoTeste.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoBeneficiario.h"
#include "IBColecaoResumo.h"
#include "IBColecaoVeltItem.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "ProcessoSeguraBanco.h"
#include "RecursosBanco.h"
#include "VeltItem.h"
#include "db/BancoFb.h"
#include "db/ConsultaFb.h"
#include "db/TransacaoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <set>

using namespace BancosTeste;

namespace {

// The helpers add the check digits, which the tables leave out: root 11222333 becomes
// 11.222.333/0001-81 on screen and 112223330001 in NR_PF_PJ, and 111444777 becomes 111.444.777-35
// but is stored with its nine digits.
const QString CnpjMatriz = Cnpj("11222333");
// Same root as CnpjMatriz with branch 0002, so it gives another declarant and another file name
// while still counting as an establishment of the same company.
const QString CnpjFilial = Cnpj("11222333", "0002");
const QString CpfDeclarante = Cpf("111444777");
const QString CpfResponsavel = Cpf("222555888");
const QString CpfRespCnpj = Cpf("333666999");

QString ArquivoCatalogo() {
    return ArquivoDados(NomeBancoCatalogo.toString());
}

// Reads the catalog file directly instead of asking a collection, so a test sees what was written
// and not what an object still holds. Queries join their columns with '|' to compare a row as one
// string; since a null would make the whole string null, columns that may be null go through
// COALESCE.
QString NoCatalogo(const QString& Sql) {
    return Valor(ArquivoCatalogo(), Sql);
}

// Everything the header can hold, for a company declarant.
void PreencheCabecalho(TVelt& Velt) {
    // The nature is looked up among those the declarant may have, so the declarant must already be
    // set when this runs; code 2 is allowed for the company used here.
    Velt.SetNatureza(Velt.GetNaturezas().BuscaPermitida(2));
    Velt.SetInAdmFC(1);
    Velt.SetInAdvogado(1);
    Velt.SetInRetific("R");
    Velt.SetInEncerra(1);
    Velt.SetDataEvento("15/08/2006");
    Velt.TipoEvento = 2;
    Velt.SetNrDisquetes(3);
    Velt.SetNrEstabes(2);
    Velt.SetDataGeracao(QDateTime(QDate(2007, 3, 1), QTime(10, 20, 30)));
    Velt.GetRespCnpj()->SetNi(CpfRespCnpj);
    // A reference into the declaration's own responsible person: what is set through it is what
    // IncluiDeclaracao will write.
    TResponsavel& r = *Velt.GetResponsavel();
    r.SetNi(CpfResponsavel);
    r.Nome.SetTexto("MARIA DA SILVA");
    r.Telefone.DDD.SetTexto("61");
    r.Telefone.Numero.SetTexto("33334444");
    r.Telefone.Ramal.SetTexto("12");
    // Differs from the telephone's 61 on purpose, so that the test can tell which area code comes
    // back: both numbers read 61 after reopening.
    r.Fax.DDD.SetTexto("11");
    r.Fax.Numero.SetTexto("55556666");
    r.Email.SetTexto("maria@exemplo.com.br");
}

// A declaration object as the dialogs hand it over: declarant and year only.
struct TProcura : TDeclaracaoCatalogo {
    // The name stays empty, so a name found in the object after a search or an opening can only
    // have come from the database.
    explicit TProcura(const QString& Ni, const QString& Ano = QStringLiteral("2006"))
        : TDeclaracaoCatalogo(Ni, QString(), Ano) {}
};

void Desconecta() {
    // The connection may not exist yet, as when a test has opened no declaration, and then there
    // is nothing to close.
    if (TBancoFb* b = TColecao::ObtemBancoDeclaracao())
        b->Desconecta();
}

} // namespace

using TColecaoCatalogo = TColecoesBancoTeste;

// Follows one full header through its round trip: object, catalog row, declaration database, and
// back into an object that knew only the declarant and the year. A field added to the header
// should be set in PreencheCabecalho and checked both in the SQL and in the reopened object.
TEST_F(TColecaoCatalogo, CriaEAbreComTodoOCabecalho) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
    PreencheCabecalho(d.Velt);
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    const QString Nome = NomeBancoDeclaracao(CnpjMatriz, "2006");
    // The caller does not supply the file name or the key: the creation fills both into the
    // object, the name being derived from the declarant and the year.
    EXPECT_EQ(d.Velt.Arquivo, Nome);
    EXPECT_FALSE(d.Velt.GetVeltDK().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(d.Arquivo()));
    EXPECT_EQ(TColecao::ObtemBancoDeclaracao()->GetArquivo(), d.Arquivo());
    EXPECT_EQ(Catalogo.ObtemTotal(), 1);

    // The catalog row.
    EXPECT_EQ(NoCatalogo("SELECT VELT_DK FROM VELTS"), d.Velt.GetVeltDK());
    EXPECT_EQ(NoCatalogo("SELECT ARQUIVO FROM VELTS"), Nome);
    // The type is 2 for a company, the number is root plus branch without check digits, and the
    // branch 0001 is repeated as the responsible establishment. CpfRespCnpj likewise loses its
    // last two digits and is stored as 333666999.
    EXPECT_EQ(NoCatalogo("SELECT IN_PF_PJ || '|' || TRIM(NR_PF_PJ) || '|' || NR_EST_RESP || '|' || "
                         "RESP_NO_CNPJ FROM VELTS"),
              "2|112223330001|0001|333666999");
    EXPECT_EQ(
        NoCatalogo("SELECT RESP_PF || '|' || IN_NATUREZADECLAR || '|' || IN_ADM_FC || '|' || IN_ADVOGADO"
                   " || '|' || IN_RETIFIC || '|' || IN_ENCERRA || '|' || TIPO_EVENTO FROM VELTS"),
        "222555888|2|1|1|R|1|2");
    // Nothing in PreencheCabecalho sets this column, and the creation must leave it null rather
    // than write a default.
    EXPECT_EQ(NoCatalogo("SELECT COALESCE(IN_GERACAO, 'nulo') FROM VELTS"), "nulo");
    // ED_DDD is compared without TRIM and so shows its padding to four characters, "61" plus two
    // blanks; ED_RAMAL is trimmed in the query and comes out as "12".
    EXPECT_EQ(
        NoCatalogo("SELECT NM_RESP || '|' || ED_DDD || '|' || ED_TELEFONE || '|' || TRIM(ED_RAMAL) || '|' ||"
                   " ED_FAX || '|' || ED_EMAIL FROM RESPONSAVEIS"),
        "MARIA DA SILVA|61  |33334444|12|55556666|maria@exemplo.com.br");
    // The declaration's own database: the header with the responsible person in the row, the
    // declaration as source 1 and its zeroed, current summary.
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT NM_NM_EMPR || '|' || TRIM(NR_PF_PJ) || '|' || NM_RESP || '|' ||"
                                 " EXTRACT(DAY FROM DATA_EVENTO) FROM VELTS"),
              "EMPRESA DE TESTE LTDA|112223330001|MARIA DA SILVA|15");
    // The creation also inserts the declarant itself as a source, with key 1. Later tests rely on
    // that: sources they add get other keys, and FONTE_DK > 1 picks out only the added ones.
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT FONTE_DK || '|' || IN_TIPO || '|' || NM_NM_EMPR FROM FONTES"),
              "1|0|EMPRESA DE TESTE LTDA");
    // The summary row exists from the start, with OK at 1 although the totals are zero, which is
    // why the reopened object further down reports its summary as OK.
    EXPECT_EQ(Valor(d.Arquivo(),
                    "SELECT E_FONTE_DK || '|' || OK || '|' || TOT_BENEF || '|' || TOT_REND FROM RESUMOS"),
              "1|1|0.0000|0.0000");

    // Opened again into an object that has only the declarant and the year.
    Desconecta();
    // A second collection and a fresh object share no state with the first ones, so the values
    // below must have been read from the databases.
    TColecaoVelt Outro;
    TProcura Aberta(CnpjMatriz);
    ASSERT_TRUE(Outro.CarregaDeclaracao(Aberta.Velt));
    const TVelt& v = Aberta.Velt;
    EXPECT_EQ(v.GetVeltDK(), d.Velt.GetVeltDK());
    EXPECT_EQ(v.GetFonteDK(), "1");
    EXPECT_EQ(v.Arquivo, Nome);
    EXPECT_EQ(v.GetDeclarante()->GetNi(), CnpjMatriz);
    EXPECT_EQ(v.GetDeclarante()->Nome.GetTexto(), "EMPRESA DE TESTE LTDA");
    EXPECT_EQ(Aberta.Velt.GetEstabelecimentoResponsavel()->GetNi(), CnpjMatriz);
    EXPECT_EQ(v.GetAnoRetencao(), "2006");
    EXPECT_EQ(v.GetNatureza()->GetCodigo(), 2);
    EXPECT_EQ(v.GetInAdmFC(), 1);
    EXPECT_EQ(v.GetInAdvogado(), 1);
    EXPECT_EQ(v.GetInRetific(), "R");
    EXPECT_EQ(v.GetInEncerra(), 1);
    EXPECT_EQ(v.GetDataEvento(), "15/08/2006");
    EXPECT_EQ(v.TipoEvento, 2);
    EXPECT_EQ(v.GetNrDisquetes(), 3);
    EXPECT_EQ(v.GetNrEstabes(), 2);
    EXPECT_EQ(v.GetDataGeracao().date(), QDate(2007, 3, 1));
    EXPECT_EQ(v.GetDataGeracao().time(), QTime(10, 20, 30));
    EXPECT_EQ(Aberta.Velt.GetRespCnpj()->GetNi(), CpfRespCnpj);
    TResponsavel& r = *Aberta.Velt.GetResponsavel();
    EXPECT_EQ(r.GetNi(), CpfResponsavel);
    EXPECT_EQ(r.Nome.GetTexto(), "MARIA DA SILVA");
    EXPECT_EQ(r.Telefone.DDD.GetTexto(), "61");
    EXPECT_EQ(r.Telefone.Numero.GetTexto(), "33334444");
    EXPECT_EQ(r.Telefone.Ramal.GetTexto(), "12");
    EXPECT_EQ(r.Fax.Numero.GetTexto(), "55556666");
    EXPECT_EQ(r.Fax.DDD.GetTexto(), "61"); // the fax has the telephone's area code
    EXPECT_EQ(r.Email.GetTexto(), "maria@exemplo.com.br");
    EXPECT_TRUE(v.GetResumo()->OK);
    EXPECT_EQ(Aberta.Erros.QtdeErros(), 0);
    // The collection also keeps a working declaration of its own, which the opening must leave on
    // the same declarant and key as the object passed in.
    ASSERT_NE(Outro.GetVeltTrabalho(), nullptr);
    EXPECT_EQ(Outro.GetVeltTrabalho()->GetDeclarante()->GetNi(), CnpjMatriz);
    EXPECT_EQ(Outro.GetVeltTrabalho()->GetVeltDK(), d.Velt.GetVeltDK());
    EXPECT_EQ(TColecao::ObtemBancoDeclaracao()->GetArquivo(), d.Arquivo());
    EXPECT_TRUE(TColecao::ObtemBancoDeclaracao()->EstaConectado());
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// Invalid data is dropped at writing and corrected at reading. The first half gives a responsible
// person whose number is invalid; the second alters the catalog row by SQL to hold values that the
// reading has to translate.
TEST_F(TColecaoCatalogo, ResponsavelInvalidoNaoEhGravadoEFilialZeroEhAPropria) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
    // The check digits of 123456789 are 09, so a number ending in 00 is invalid. CarregaNi takes
    // it all the same, and it is the creation that has to leave it out.
    d.Velt.GetResponsavel()->CarregaNi("12345678900");
    d.Velt.GetResponsavel()->Nome.CarregaNome("JOSE");
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    EXPECT_EQ(NoCatalogo("SELECT COALESCE(RESP_PF, 'nulo') FROM VELTS"), "nulo");
    // The name JOSE alone is not enough to keep the person: without a valid number no row is added
    // here, and the declaration's own header has no name either.
    EXPECT_EQ(NoCatalogo("SELECT COUNT(*) FROM RESPONSAVEIS"), "0");
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT COALESCE(NM_RESP, 'nulo') FROM VELTS"), "nulo");

    // Branch 0000 has to read as the declarant's own 0001, nature 6 is not among those this
    // company may have, and a null date has to read as an empty one.
    Executa(ArquivoCatalogo(),
            "UPDATE VELTS SET NR_EST_RESP = '0000', IN_NATUREZADECLAR = 6, DATA_EVENTO = NULL");
    TColecaoVelt Outro;
    TProcura Aberta(CnpjMatriz);
    // Puts a valid person in the object beforehand; if the opening merely skipped the missing one,
    // this number would survive and pass for the declaration's.
    Aberta.Velt.GetResponsavel()->SetNi(CpfResponsavel);
    ASSERT_TRUE(Outro.CarregaDeclaracao(Aberta.Velt));
    EXPECT_EQ(Aberta.Velt.GetEstabelecimentoResponsavel()->GetNi(), CnpjMatriz);
    // A nature the declarant may not have reads as none; no responsible person clears the one held.
    EXPECT_EQ(Aberta.Velt.GetNatureza()->GetCodigo(), 8);
    EXPECT_TRUE(Aberta.Velt.GetResponsavel()->GetNi().isEmpty());
    EXPECT_TRUE(DataVazia(Aberta.Velt.GetDataEvento()));
}

// A second creation for the same declarant and year must throw before the template is copied over
// the existing file. The refusal carries a code, 90 for a company and 91 for a person, and the
// parameters used in its text.
TEST_F(TColecaoCatalogo, DeclaracaoRepetidaEhRecusadaSemTocarNoArquivo) {
    struct TCaso {
        QString Ni;
        quint16 Codigo;
        QString Formatado;
    };
    const TCaso Casos[] = {{CnpjMatriz, 90, "11.222.333/0001-81"}, {CpfDeclarante, 91, "111.444.777-35"}};
    TColecaoVelt Catalogo;
    for (const TCaso& Caso : Casos) {
        TDeclaracaoCatalogo d(Caso.Ni, "FULANO DE TAL");
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
        // Leaves a mark in the file: the creation wrote one summary row, so two rows at the end
        // prove that the refused attempts did not replace the database.
        Executa(d.Arquivo(), "INSERT INTO RESUMOS (E_FONTE_DK, TOT_BENEF, OK) VALUES (9, 1, 0)");
        ASSERT_EQ(d.Velt.GetDeclarante()->GetNiFormatado(), Caso.Formatado);
        // The same collection and a new one both see the new row.
        for (int Vez = 0; Vez < 2; ++Vez) {
            // The first pass uses the collection that created the declaration and the second one
            // this new collection, which has to find the row in the catalog.
            TColecaoVelt Nova;
            TColecaoVelt& c = Vez == 0 ? Catalogo : Nova;
            TDeclaracaoCatalogo Repetida(Caso.Ni, "OUTRO NOME");
            try {
                c.IncluiDeclaracao(Repetida.Velt);
                // Reached only when no exception is thrown, that is, when the repetition was
                // accepted.
                ADD_FAILURE() << "aceita: " << Caso.Ni;
            } catch (const EColecaoError& e) {
                EXPECT_EQ(e.Codigo, Caso.Codigo);
                // The parameters travel as one string separated by ';', here
                // "11.222.333/0001-81;2006" for the company, with the number already formatted.
                EXPECT_EQ(e.Parametros, Caso.Formatado + ";2006");
                EXPECT_TRUE(e.Mensagem().contains(Caso.Formatado)) << e.Mensagem();
            }
        }
        EXPECT_EQ(Valor(d.Arquivo(), "SELECT COUNT(*) FROM RESUMOS"), "2");
    }
    EXPECT_EQ(Catalogo.ObtemTotal(), 2);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// Sets up three rows, the company in 2006 and 2005 and a person in 2006, and asks the different
// searches about them. Root, branch, year and nature each decide one of the answers.
TEST_F(TColecaoCatalogo, ListaELocalizaDeclaracoes) {
    TColecaoVelt Catalogo;
    {
        TDeclaracaoCatalogo Matriz(CnpjMatriz, "EMPRESA DE TESTE LTDA");
        // Only the 2006 declaration gets nature 0; the one for 2005 keeps what it had, which makes
        // the answers about private establishments differ by year further down.
        Matriz.Velt.SetNatureza(Matriz.Velt.GetNaturezas().BuscaPermitida(0));
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(Matriz.Velt));
        TDeclaracaoCatalogo Anterior(CnpjMatriz, "EMPRESA DE TESTE LTDA", "2005");
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(Anterior.Velt));
        TDeclaracaoCatalogo Pessoa(CpfDeclarante, "FULANO DE TAL");
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(Pessoa.Velt));
    }
    // A set makes the comparison independent of the order in which the catalog delivers its rows;
    // ObtemTotal is compared with 3 as well, since a set would hide a row read twice.
    std::set<QString> Lidas;
    TDeclaracaoCatalogo Lida(CpfDeclarante, QString());
    // NoFim is tested after each load and before the object is used, so the load that finds no
    // further row adds nothing. The same object is refilled on each turn, even though it starts as
    // a person and also receives companies.
    for (Catalogo.CarregaPrimeiro(Lida.Velt); !Catalogo.NoFim(); Catalogo.CarregaProximo(Lida.Velt))
        Lidas.insert(Lida.Velt.GetDeclarante()->GetNi() + "/" + Lida.Velt.GetAnoRetencao() + "/" +
                     Lida.Velt.GetDeclarante()->Nome.GetTexto());
    EXPECT_EQ(Lidas, (std::set<QString>{CnpjMatriz + "/2006/EMPRESA DE TESTE LTDA",
                                        CnpjMatriz + "/2005/EMPRESA DE TESTE LTDA",
                                        CpfDeclarante + "/2006/FULANO DE TAL"}));
    EXPECT_EQ(Catalogo.ObtemTotal(), 3);

    // Another year of the same declarant: not found, but its name is taken.
    TProcura OutroAno(CnpjMatriz, "2004");
    EXPECT_FALSE(Catalogo.LocalizaDeclaracao(OutroAno.Velt));
    EXPECT_EQ(OutroAno.Velt.GetDeclarante()->Nome.GetTexto(), "EMPRESA DE TESTE LTDA");
    TProcura Existe(CnpjMatriz, "2005");
    EXPECT_TRUE(Catalogo.ExisteDeclaracao(Existe.Velt));
    // A key wins over the declarant.
    TProcura PelaChave(CpfDeclarante, "2006");
    // No row has key 999, while the person's 2006 declaration does exist. LocalizaDeclaracao
    // follows the key and fails; ExisteDeclaracao goes by declarant and year and succeeds with the
    // same object.
    PelaChave.Velt.SetVeltDK("999");
    EXPECT_FALSE(Catalogo.LocalizaDeclaracao(PelaChave.Velt));
    EXPECT_TRUE(Catalogo.ExisteDeclaracao(PelaChave.Velt));

    // Other establishments of the same root.
    TProcura Filial(CnpjFilial);
    // Branch 0002 has no row of its own, but 0001 shares its root 11222333 in 2006 and has nature
    // 0, so all three questions are answered with yes.
    EXPECT_TRUE(Catalogo.ExisteOutroEstabelecimento(Filial.Velt));
    EXPECT_TRUE(Catalogo.ExisteOutroEstabelecimentoPrivado(Filial.Velt));
    EXPECT_TRUE(Catalogo.VerificaOutroEstabelecimento(Filial.Velt));
    TProcura Propria(CnpjMatriz);
    // The only 2006 row with this root is the declarant's own, and that does not count as another
    // establishment.
    EXPECT_FALSE(Catalogo.ExisteOutroEstabelecimento(Propria.Velt));
    TProcura FilialAntes(CnpjFilial, "2005");
    EXPECT_TRUE(Catalogo.ExisteOutroEstabelecimento(FilialAntes.Velt));
    EXPECT_FALSE(Catalogo.ExisteOutroEstabelecimentoPrivado(FilialAntes.Velt)); // nature 2005 not 0
    TProcura FilialVelha(CnpjFilial, "2004");
    // The year matters too: the root has rows for 2006 and 2005 but none for 2004.
    EXPECT_FALSE(Catalogo.VerificaOutroEstabelecimento(FilialVelha.Velt));
    TProcura Pessoa(CpfDeclarante);
    // A person has no branches, so the answer is no even though this very number is in the
    // catalog.
    EXPECT_FALSE(Catalogo.VerificaOutroEstabelecimento(Pessoa.Velt));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// Reusing an object must not direct the second creation at the first declaration's file. The key
// and the file name it still carries are leftovers, and IncluiDeclaracao has to replace both.
TEST_F(TColecaoCatalogo, ObjetoReaproveitadoNaoEscreveNoArquivoDeOutra) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, "PRIMEIRA LTDA");
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    const QString Primeira = d.Arquivo();
    const QString ChavePrimeira = d.Velt.GetVeltDK();
    // The same object, with its key and file name, given another declarant.
    d.Define(CpfDeclarante, "FULANO DE TAL");
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    EXPECT_NE(d.Velt.GetVeltDK(), ChavePrimeira);
    EXPECT_EQ(d.Velt.Arquivo, NomeBancoDeclaracao(CpfDeclarante, "2006"));
    // The new name comes from a new declaration and is not a rename, so no move of the file may be
    // left pending.
    EXPECT_FALSE(d.Velt.ArquivoAlterado);
    Desconecta();
    EXPECT_EQ(Valor(Primeira, "SELECT NM_NM_EMPR FROM VELTS"), "PRIMEIRA LTDA");
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT NM_NM_EMPR FROM VELTS"), "FULANO DE TAL");
    // LIST folds the rows into one string, and the inner ORDER BY on the key puts the older row
    // first. Each number must stand beside its own file name, which shows that the first row was
    // not overwritten.
    EXPECT_EQ(
        NoCatalogo(
            "SELECT LIST(TRIM(NR_PF_PJ) || '=' || ARQUIVO, ' ') FROM (SELECT * FROM VELTS ORDER BY VELT_DK)"),
        "112223330001=" + NomeBancoDeclaracao(CnpjMatriz, "2006") +
            " 111444777=" + NomeBancoDeclaracao(CpfDeclarante, "2006"));
}

// A database that already has the new declaration's name but is no declaration gives way to the
// template. Compare ArquivoQuePodeTerDadosNaoEhSubstituidoPeloModelo, where the file may hold data
// and must stay.
TEST_F(TColecaoCatalogo, SobraDoMesmoNomeEhSubstituidaPeloModelo) {
    TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
    const QString Sobra = ArquivoDados(QFileInfo(d.Arquivo()).fileName().toUpper());
    // The leftover can be recognised by its table LINHAS, which the template does not have;
    // finding no such table afterwards proves that the file was replaced and not merely reused.
    CriaBanco(Sobra, VersaoAtual, 3);
    TColecaoVelt Catalogo;
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    // Where file names are case-sensitive, the upper-case leftover could stay beside the new file,
    // so the list must hold exactly one entry, under the created name.
    EXPECT_EQ(ListaArquivos(ObtemPastaDados(), NomeBancoDeclaracao(CnpjMatriz, "2006")),
              QStringList{d.Arquivo()});
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'LINHAS'"),
              "0");
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT NM_NM_EMPR FROM VELTS"), "EMPRESA DE TESTE LTDA");
}

// A file of the new declaration's name that may hold data, a declaration that no row lists (what a
// restore stopped by a kill used to leave) or a file that is no database, is never replaced by the
// template: the creation is refused with a message and the file stays.
TEST_F(TColecaoCatalogo, ArquivoQuePodeTerDadosNaoEhSubstituidoPeloModelo) {
    struct Caso {
        const char* Nome;
        bool Banco; // a declaration of the same name left without its row, else bytes
    };
    const Caso Casos[] = {{"declaração sem linha no catálogo", true}, {"arquivo que não é um banco", false}};
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TDeclaracaoCatalogo Antiga(CnpjMatriz, "EMPRESA ANTIGA LTDA");
        // The database case is a genuine declaration that loses only its catalog row below, so the
        // catalog alone would suggest that the name is free.
        if (c.Banco) {
            TColecaoVelt Catalogo;
            ASSERT_TRUE(Catalogo.IncluiDeclaracao(Antiga.Velt));
        } else {
            Pasta.Grava("DADOS/" + QFileInfo(Antiga.Arquivo()).fileName(), "dados de outro programa");
        }
        Desconecta();
        Executa(ArquivoCatalogo(), "DELETE FROM VELTS");
        // Drops the open databases between the preparation and the attempt, so that the attempt
        // meets the file as a newly started program would.
        TColecao::LiberaBancos();
        Mensagens.Limpa();
        {
            TDeclaracaoCatalogo Nova(CnpjMatriz, "EMPRESA NOVA LTDA");
            TColecaoVelt Catalogo;
            EXPECT_FALSE(Catalogo.IncluiDeclaracao(Nova.Velt));
        }
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        // The message has to name the file in the platform's own notation, because the user must
        // find it and decide what to do with it.
        EXPECT_TRUE(Mensagens.Ultima().Texto.contains(QDir::toNativeSeparators(Antiga.Arquivo())))
            << Mensagens.Ultima().Texto.toStdString();
        TColecao::LiberaBancos();
        EXPECT_EQ(NoCatalogo("SELECT COUNT(*) FROM VELTS"), "0");
        if (c.Banco)
            EXPECT_EQ(Valor(Antiga.Arquivo(), "SELECT NM_NM_EMPR FROM VELTS"), "EMPRESA ANTIGA LTDA");
        else
            EXPECT_EQ(Pasta.Le("DADOS/" + QFileInfo(Antiga.Arquivo()).fileName()), "dados de outro programa");
        // Both cases use the same file name, and the empty file written after the loop uses it
        // too, so each case has to clear it away.
        ASSERT_TRUE(QFile::remove(Antiga.Arquivo()));
    }
    // An empty file holds nothing: the creation goes on.
    TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA NOVA LTDA");
    Pasta.Grava("DADOS/" + QFileInfo(d.Arquivo()).fileName(), {});
    TColecaoVelt Catalogo;
    EXPECT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    Desconecta();
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT NM_NM_EMPR FROM VELTS"), "EMPRESA NOVA LTDA");
}

// Uses the same kind of leftover that SobraDoMesmoNomeEhSubstituidaPeloModelo sees replaced, but
// here another process has it open. The copy of the template cannot take its place, so no row may
// be added either.
TEST_F(TColecaoCatalogo, SemCopiaDoModeloNaoHaCriacao) {
    TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
    CriaBanco(d.Arquivo(), VersaoAtual, 3);
    TProcessoSeguraBanco OutroPrograma(d.Arquivo());
    // The holder runs as a separate process; until it reports ready the file may still be free,
    // and the creation would then succeed.
    ASSERT_TRUE(OutroPrograma.Pronto()) << OutroPrograma.Erros();
    {
        TColecaoVelt Catalogo;
        EXPECT_FALSE(Catalogo.IncluiDeclaracao(d.Velt));
        EXPECT_EQ(Catalogo.ObtemTotal(), 0);
    }
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(
        Mensagens.Ultima().Texto.startsWith("Não foi possível estabelecer a conexão com o banco de dados " +
                                            QDir::toNativeSeparators(d.Arquivo())))
        << Mensagens.Ultima().Texto;
    ASSERT_EQ(OutroPrograma.Libera(), 0);
    EXPECT_EQ(NoCatalogo("SELECT COUNT(*) FROM VELTS"), "0");
    // The three rows written by CriaBanco are still there, so the refused creation did not damage
    // the file it could not replace.
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT COUNT(*) FROM LINHAS"), "3");
}

// A catalog row whose file is gone must lead to an error message and never to a new empty
// database, which would look like a declaration that lost its contents.
TEST_F(TColecaoCatalogo, ArquivoDesaparecidoEhAvisadoENaoRecriado) {
    {
        TColecaoVelt Catalogo;
        TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    }
    // Serves only to compute the path of the file, since the declaration created above went out of
    // scope.
    TDeclaracaoCatalogo Modelo(CnpjMatriz, QString());
    Desconecta();
    ASSERT_TRUE(QFile::remove(Modelo.Arquivo()));

    TColecaoVelt Catalogo;
    TProcura Aberta(CnpjMatriz);
    EXPECT_FALSE(Catalogo.CarregaDeclaracao(Aberta.Velt));
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(Mensagens.Ultima().Texto.contains(QDir::toNativeSeparators(Modelo.Arquivo())))
        << Mensagens.Ultima().Texto;
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
    // A failed opening leaves neither key nor file name in the object, so a later save or delete
    // cannot take it for an open declaration.
    EXPECT_TRUE(Aberta.Velt.GetVeltDK().isEmpty());
    EXPECT_TRUE(Aberta.Velt.Arquivo.isEmpty());
    // Neither opening nor reading the catalog puts an empty database in its place.
    TDeclaracaoCatalogo Lida(CpfDeclarante, QString());
    // The row can still be read from the catalog, which does not need the declaration's file; only
    // saving, which has to write into that file, fails below.
    EXPECT_TRUE(Catalogo.CarregaPrimeiro(Lida.Velt));
    EXPECT_EQ(Lida.Velt.GetDeclarante()->GetNi(), CnpjMatriz);
    EXPECT_FALSE(Catalogo.SalvaDeclaracao(Lida.Velt));
    EXPECT_FALSE(QFileInfo::exists(Modelo.Arquivo()));
    // The missing file is a problem of one declaration and must not mark the catalog database as
    // failed.
    EXPECT_FALSE(ErroBancoPrincipal);
}

// When the declarant stays the same, saving updates the header in the catalog row and in the
// declaration's database, with the same key and no pending rename.
TEST_F(TColecaoCatalogo, SalvarSemMudarDeNomeGravaOCabecalhoNasDuas) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    const QString Chave = d.Velt.GetVeltDK();
    // The second pass gives the same name in lower case: a difference in case alone must not be
    // taken as a new file name, or ArquivoAlterado would ask for a rename onto the same file.
    for (const QString& Arquivo : {d.Velt.Arquivo, d.Velt.Arquivo.toLower()}) {
        d.Velt.Arquivo = Arquivo;
        d.Velt.GetDeclarante()->Nome.SetTexto("NOVO NOME " + QString::number(Arquivo.size()) + " LTDA");
        d.Velt.SetNrDisquetes(7);
        ASSERT_TRUE(Catalogo.SalvaDeclaracao(d.Velt));
        EXPECT_FALSE(d.Velt.ArquivoAlterado);
        EXPECT_EQ(d.Velt.GetVeltDK(), Chave);
        EXPECT_EQ(NoCatalogo("SELECT NM_NM_EMPR || '|' || NR_DISQUETES FROM VELTS"),
                  d.Velt.GetDeclarante()->Nome.GetTexto() + "|7");
        EXPECT_EQ(Valor(d.Arquivo(), "SELECT NM_NM_EMPR || '|' || NR_DISQUETES FROM VELTS"),
                  d.Velt.GetDeclarante()->Nome.GetTexto() + "|7");
    }
    EXPECT_EQ(NoCatalogo("SELECT COUNT(*) FROM VELTS"), "1");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// Changing the declarant's number changes the derived file name, and this happens in two steps.
// SalvaDeclaracao updates the data and notes the old and new names; RenomeiaArquivoDeclaracao
// moves the file later and clears the mark only when that worked.
TEST_F(TColecaoCatalogo, MudancaDeFilialLevaOArquivoAoNovoNome) {
    const QString Antigo = NomeBancoDeclaracao(CnpjMatriz, "2006");
    const QString Novo = NomeBancoDeclaracao(CnpjFilial, "2006");
    TColecaoVelt Catalogo;
    QString Chave;
    {
        TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
        Chave = d.Velt.GetVeltDK();
    }
    // A source added straight into the file; finding it under the new name at the end proves that
    // the file itself was moved, not created again from the template.
    Executa(ArquivoDados(Antigo), "INSERT INTO FONTES (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) VALUES"
                                  " ('2', '445556660001', 'FUNDO', 0)");
    TProcura d(CnpjMatriz);
    ASSERT_TRUE(Catalogo.CarregaDeclaracao(d.Velt));
    d.Velt.GetDeclarante()->SetNi(CnpjFilial);
    d.Velt.GetEstabelecimentoResponsavel()->SetNi(CnpjFilial);
    ASSERT_TRUE(Catalogo.SalvaDeclaracao(d.Velt));
    // These three fields carry the pending rename: ArquivoAlterado says that it is due,
    // ArquivoAnterior is where the data still is, and Arquivo is where it has to go.
    EXPECT_TRUE(d.Velt.ArquivoAlterado);
    EXPECT_EQ(d.Velt.ArquivoAnterior, Antigo);
    EXPECT_EQ(d.Velt.Arquivo, Novo);
    EXPECT_EQ(d.Velt.GetVeltDK(), Chave);
    EXPECT_EQ(
        NoCatalogo(
            "SELECT VELT_DK || '|' || TRIM(NR_PF_PJ) || '|' || NR_EST_RESP || '|' || ARQUIVO FROM VELTS"),
        Chave + "|112223330002|0002|" + Novo);
    // Only the identity went into the file, which keeps its old name for now.
    EXPECT_FALSE(QFileInfo::exists(ArquivoDados(Novo)));
    Desconecta();
    // The number in the file's header is already that of branch 0002, while its responsible
    // establishment is still 0001; the catalog row has 0002 for both.
    EXPECT_EQ(Valor(ArquivoDados(Antigo), "SELECT TRIM(NR_PF_PJ) || '|' || NR_EST_RESP FROM VELTS"),
              "112223330002|0001");

    // Saving again before the file is renamed still writes into it.
    d.Velt.GetDeclarante()->Nome.SetTexto("EMPRESA RENOMEADA LTDA");
    ASSERT_TRUE(Catalogo.SalvaDeclaracao(d.Velt));
    // The second save must not move Arquivo into ArquivoAnterior: the file has not been renamed
    // yet, and losing the old name would leave the rename without its source.
    EXPECT_EQ(d.Velt.ArquivoAnterior, Antigo);
    EXPECT_FALSE(QFileInfo::exists(ArquivoDados(Novo)));

    // Held by another program, the file keeps its name (Linux would let the rename through).
    Desconecta();
    {
        TProcessoSeguraBanco OutroPrograma(ArquivoDados(Antigo));
        ASSERT_TRUE(OutroPrograma.Pronto()) << OutroPrograma.Erros();
        Mensagens.Limpa();
        EXPECT_FALSE(Catalogo.RenomeiaArquivoDeclaracao(d.Velt));
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_TRUE(Mensagens.Ultima().Texto.contains("outro aplicativo")) << Mensagens.Ultima().Texto;
        // The refused rename stays pending, so the same object can simply try again once the file
        // is free, as it does below.
        EXPECT_TRUE(d.Velt.ArquivoAlterado);
        EXPECT_TRUE(QFileInfo::exists(ArquivoDados(Antigo)));
        EXPECT_FALSE(QFileInfo::exists(ArquivoDados(Novo)));
        Mensagens.Limpa();
    }
    // The holder ended with the block above, so the same call now goes through and the old name
    // disappears.
    ASSERT_TRUE(Catalogo.RenomeiaArquivoDeclaracao(d.Velt));
    EXPECT_FALSE(d.Velt.ArquivoAlterado);
    EXPECT_FALSE(QFileInfo::exists(ArquivoDados(Antigo)));
    ASSERT_TRUE(QFileInfo::exists(ArquivoDados(Novo)));

    TColecaoVelt Outro;
    TProcura Aberta(CnpjFilial);
    ASSERT_TRUE(Outro.CarregaDeclaracao(Aberta.Velt));
    EXPECT_EQ(Aberta.Velt.GetDeclarante()->Nome.GetTexto(), "EMPRESA RENOMEADA LTDA");
    EXPECT_EQ(Aberta.Velt.GetEstabelecimentoResponsavel()->GetNi(), CnpjFilial);
    EXPECT_EQ(TColecao::ObtemBancoDeclaracao()->GetArquivo(), ArquivoDados(Novo));
    Desconecta();
    EXPECT_EQ(Valor(ArquivoDados(Novo), "SELECT NM_NM_EMPR FROM VELTS"), "EMPRESA RENOMEADA LTDA");
    // Source 1 is the declaration itself, so the condition leaves only the one inserted at the
    // start of the test.
    EXPECT_EQ(Valor(ArquivoDados(Novo), "SELECT NM_NM_EMPR FROM FONTES WHERE FONTE_DK > 1"), "FUNDO");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// RegistraDeclaracao works on the catalog only. Where IncluiDeclaracao refuses a repeated
// declarant and year, this replaces the row and keeps its key.
TEST_F(TColecaoCatalogo, RegistrarSubstituiALinhaDaMesmaDeclaracao) {
    TColecaoVelt Catalogo;
    QString Chave;
    {
        TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
        Chave = d.Velt.GetVeltDK();
    }
    TDeclaracaoCatalogo Restaurada(CnpjMatriz, "EMPRESA RESTAURADA LTDA");
    // The name is the caller's choice and goes into the row as given; it is not derived from the
    // declarant as it is in a creation.
    Restaurada.Velt.Arquivo = "copia.fdb";
    ASSERT_TRUE(Catalogo.RegistraDeclaracao(Restaurada.Velt));
    EXPECT_EQ(Restaurada.Velt.GetVeltDK(), Chave);
    // With COUNT at 1, the MAX values are simply those of the only row, which lets a single query
    // check number, key, file and name.
    EXPECT_EQ(NoCatalogo("SELECT COUNT(*) || '|' || MAX(VELT_DK) || '|' || MAX(ARQUIVO) || '|' || "
                         "MAX(NM_NM_EMPR) FROM VELTS"),
              "1|" + Chave + "|copia.fdb|EMPRESA RESTAURADA LTDA");
    TDeclaracaoCatalogo Nova(CpfDeclarante, "FULANO DE TAL");
    Nova.Velt.Arquivo = "outra.fdb";
    ASSERT_TRUE(Catalogo.RegistraDeclaracao(Nova.Velt));
    EXPECT_NE(Nova.Velt.GetVeltDK(), Chave);
    EXPECT_EQ(Catalogo.ObtemTotal(), 2);
    // The declaration database is not touched, nor created.
    EXPECT_FALSE(QFileInfo::exists(ArquivoDados("outra.fdb")));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TColecaoCatalogo, IncorporaUmBancoDaPastaDeDadosPeloSeuCabecalho) {
    using R = TColecaoVelt::TIncorporacao;
    // One real declaration database, kept aside; each case puts a copy of it in the data folder of an
    // empty catalog, under a name and changed by a statement.
    QTemporaryDir Guarda;
    // Only its path and file name are needed once the database has been created and set aside.
    TDeclaracaoCatalogo Original(CnpjMatriz, "EMPRESA DE TESTE LTDA");
    const QString Nome = QFileInfo(Original.Arquivo()).fileName();
    {
        TColecaoVelt Catalogo;
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(Original.Velt));
    }
    TColecao::LiberaBancos();
    // LiberaBancos comes first, since an open database may refuse to be moved. Taking the original
    // out of the data folder leaves only the copies made by the cases.
    ASSERT_TRUE(QFile::rename(Original.Arquivo(), Guarda.filePath(Nome)));
    const QString OutroNome = NomeBancoDeclaracao(CpfDeclarante, "2006");
    struct TCaso {
        const char* Descricao;
        QString Arquivo; // the copy's name in the data folder
        QString Sql;     // run on the copy first
        R Esperado;
    };
    // The outcome depends on how far the reading gets. With 2007/130 as the current version, 99 or
    // year 2006 is read and found incompatible; without the version table, its row or the header
    // there is nothing to judge, so the file is unreadable; a good header under another
    // declaration's name is told apart from both.
    const TCaso Casos[] = {
        {"atual", Nome, {}, R::Incorporado},
        {"nome em outra caixa", Nome.toLower(), {}, R::Incorporado},
        {"versão antiga", Nome, "UPDATE VERSAO SET VERSAO = 99", R::Incompativel},
        {"outro ano", Nome, "UPDATE VERSAO SET ANO = 2006", R::Incompativel},
        {"sem tabela de versão", Nome, "DROP TABLE VERSAO", R::Ilegivel},
        {"tabela de versão vazia", Nome, "DELETE FROM VERSAO", R::Ilegivel},
        {"sem cabeçalho", Nome, "DELETE FROM VELTS", R::Ilegivel},
        {"cabeçalho de outra declaração", OutroNome, {}, R::NomeDiferente},
        {"não é banco", Nome, "lixo", R::Ilegivel},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Descricao);
        Executa(ArquivoCatalogo(), "DELETE FROM VELTS");
        // Two patterns catch either case of the extension. The length test removes the copies left
        // by earlier cases, whose names exceed 20 characters, and spares databases with shorter
        // names.
        for (const QString& Resto : QDir(ObtemPastaDados()).entryList({"*.fdb", "*.FDB"}, QDir::Files))
            if (Resto.size() > 20)
                QFile::remove(ArquivoDados(Resto));
        const QString Caminho = ArquivoDados(c.Arquivo);
        // Here the text is a marker and not a statement: this case writes 4096 bytes of 'z'
        // instead of copying a database.
        if (c.Sql == u"lixo") {
            QFile Lixo(Caminho);
            ASSERT_TRUE(Lixo.open(QIODevice::WriteOnly));
            Lixo.write(QByteArray(4096, 'z'));
        } else {
            ASSERT_TRUE(QFile::copy(Guarda.filePath(Nome), Caminho));
            // A copy takes over the permissions of its source, and the statement below has to be
            // able to write to it.
            QFile(Caminho).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (!c.Sql.isEmpty())
                Executa(Caminho, c.Sql);
        }
        {
            TColecaoVelt Catalogo;
            EXPECT_EQ(Catalogo.IncorporaArquivo(Caminho), c.Esperado);
        }
        // Closes what the incorporation opened, so the catalog query sees the final state and the
        // next case can delete the file.
        TColecao::LiberaBancos();
        // Only an incorporated file has its row, naming the file as it was found; no file is touched.
        EXPECT_EQ(NoCatalogo("SELECT COUNT(*) || '|' || COALESCE(MAX(ARQUIVO), '') || '|' || "
                             "COALESCE(MAX(NM_NM_EMPR), '') FROM VELTS"),
                  c.Esperado == R::Incorporado ? "1|" + c.Arquivo + "|EMPRESA DE TESTE LTDA"
                                               : QString("0||"));
        // A rejected file stays where it is and raises no message: the result value alone tells
        // the caller what happened.
        EXPECT_TRUE(QFileInfo::exists(Caminho));
        EXPECT_EQ(Mensagens.Quantidade(), 0u);
    }
}

// A declaration that would otherwise be incorporated is left alone while another process has it
// open. The caller gets Ilegivel, the same answer as for a damaged file, without a message.
TEST_F(TColecaoCatalogo, IncorporarDeixaOBancoQueOutroProgramaUsa) {
    TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
    {
        TColecaoVelt Catalogo;
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    }
    TColecao::LiberaBancos();
    // Without its row the declaration is just a file in the data folder, which is what
    // IncorporaArquivo is meant to take in.
    Executa(ArquivoCatalogo(), "DELETE FROM VELTS");
    TProcessoSeguraBanco Outro(d.Arquivo());
    ASSERT_TRUE(Outro.Pronto()) << Outro.Erros().toStdString();
    ASSERT_TRUE(TColecao::ArquivoEmUso(d.Arquivo()));
    {
        TColecaoVelt Catalogo;
        EXPECT_EQ(Catalogo.IncorporaArquivo(d.Arquivo()), TColecaoVelt::TIncorporacao::Ilegivel);
    }
    EXPECT_EQ(Outro.Libera(), 0);
    // The check must follow the real state of the file: in use while the process holds it, and
    // free again once Libera has returned.
    EXPECT_FALSE(TColecao::ArquivoEmUso(d.Arquivo()));
    TColecao::LiberaBancos();
    EXPECT_EQ(NoCatalogo("SELECT COUNT(*) FROM VELTS"), "0");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// Deleting removes the row and the file of one declaration and leaves the others as they were.
TEST_F(TColecaoCatalogo, ExcluiALinhaEDepoisOArquivo) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo Fica(CpfDeclarante, "FULANO DE TAL");
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(Fica.Velt));
    TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    // As the delete dialog does: a work object with the key and the file name.
    TDeclaracaoCatalogo Trabalho(CpfDeclarante, QString());
    // The work object was built with the declarant of Fica, the declaration that has to survive.
    // The deletion must therefore go by the key and file name set here, or it would remove the
    // wrong one.
    Trabalho.Velt.SetVeltDK(d.Velt.GetVeltDK());
    Trabalho.Velt.Arquivo = d.Velt.Arquivo;
    ASSERT_TRUE(Catalogo.ExcluiDeclaracao(Trabalho.Velt));
    EXPECT_FALSE(QFileInfo::exists(d.Arquivo()));
    EXPECT_TRUE(QFileInfo::exists(Fica.Arquivo()));
    EXPECT_EQ(Catalogo.ObtemTotal(), 1);
    EXPECT_EQ(NoCatalogo("SELECT TRIM(NR_PF_PJ) FROM VELTS"), "111444777");
    // No file with this ending may stay behind once the deletion has succeeded.
    EXPECT_EQ(ListaArquivos(ObtemPastaDados(), "*.excluindo"), QStringList{});
    TProcura Excluida(CnpjMatriz);
    EXPECT_FALSE(Catalogo.LocalizaDeclaracao(Excluida.Velt));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TColecaoCatalogo, ArquivoAbertoPorOutroProgramaNaoEhExcluido) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    // The program's own collections and connection have to let go first; otherwise the refusal
    // below could come from them and not from the other process.
    d.Velt.LiberaColecoes();
    Desconecta();
    {
        TProcessoSeguraBanco OutroPrograma(d.Arquivo());
        ASSERT_TRUE(OutroPrograma.Pronto()) << OutroPrograma.Erros();
        EXPECT_EQ(CodigoRecusado<EColecaoError>([&] { Catalogo.ExcluiDeclaracao(d.Velt); }), 171);
        // Repeats the refused call to look at its parameter and text, which the check of the code
        // above does not expose. It also shows that a first refusal does not change the outcome of
        // the second.
        try {
            Catalogo.ExcluiDeclaracao(d.Velt);
        } catch (const EColecaoError& e) {
            EXPECT_EQ(e.Parametros, QDir::toNativeSeparators(d.Arquivo()));
            EXPECT_TRUE(e.Mensagem().startsWith("Não foi possível excluir o arquivo da declaração: "))
                << e.Mensagem();
        }
        EXPECT_TRUE(QFileInfo::exists(d.Arquivo()));
        // Row and file stand or fall together: a row removed while its file stays would hide a
        // declaration that still exists.
        EXPECT_EQ(NoCatalogo("SELECT COUNT(*) FROM VELTS"), "1");
        ASSERT_EQ(OutroPrograma.Libera(), 0);
    }
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT NM_NM_EMPR FROM VELTS"), "EMPRESA DE TESTE LTDA");
    // The same object deletes normally once the process has released the file, so the refusals
    // left nothing in it that blocks a retry.
    ASSERT_TRUE(Catalogo.ExcluiDeclaracao(d.Velt));
    EXPECT_FALSE(QFileInfo::exists(d.Arquivo()));
    EXPECT_EQ(NoCatalogo("SELECT COUNT(*) FROM VELTS"), "0");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// Opening a declaration that another program holds says so, as a failed connection; deleting it then
// says that its file cannot be deleted, as the delete dialog does, and keeps both.
TEST_F(TColecaoCatalogo, AbertaEDepoisExcluidaEmUsoPorOutroPrograma) {
    // Combines a failed opening with a deletion. The two report differently: the opening fails by
    // returning false with a message on screen, the deletion by throwing code 171 and showing
    // nothing itself.
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    d.Velt.LiberaColecoes();
    Desconecta();
    TProcessoSeguraBanco OutroPrograma(d.Arquivo());
    ASSERT_TRUE(OutroPrograma.Pronto()) << OutroPrograma.Erros();
    TProcura Aberta(CnpjMatriz);
    EXPECT_FALSE(Catalogo.CarregaDeclaracao(Aberta.Velt));
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(
        Mensagens.Mensagens()[0].Texto.contains("O arquivo está sendo utilizado por outro aplicativo"))
        << Mensagens.Mensagens()[0].Texto.toStdString();
    Mensagens.Limpa();
    // The opened object itself, and a work object with the row's key and file as the delete dialog
    // gives, alike.
    TDeclaracaoCatalogo Trabalho(CpfDeclarante, QString());
    Trabalho.Velt.SetVeltDK(d.Velt.GetVeltDK());
    Trabalho.Velt.Arquivo = d.Velt.Arquivo;
    // Aberta went through the failed opening, while Trabalho has a different declarant but the
    // row's key and file. Both must meet the same refusal, and the pointers let one loop cover
    // them without copying the declarations.
    for (TVelt* Excluida : {&Aberta.Velt, &Trabalho.Velt})
        EXPECT_EQ(CodigoRecusado<EColecaoError>([&] { Catalogo.ExcluiDeclaracao(*Excluida); }), 171);
    // The list was cleared after the opening, so anything in it now was shown by the deletion; its
    // text goes into the failure report.
    for (const auto& m : Mensagens.Mensagens())
        ADD_FAILURE() << m.Texto.toStdString();
    EXPECT_TRUE(QFileInfo::exists(d.Arquivo()));
    EXPECT_EQ(NoCatalogo("SELECT COUNT(*) FROM VELTS"), "1");
    ASSERT_EQ(OutroPrograma.Libera(), 0);
}

TEST_F(TColecaoCatalogo, ColecoesDaDeclaracaoCompartilhamUmaTransacao) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    TColecaoResumo* Resumos = d.Velt.GetColecaoResumos();
    TColecaoAnexo* Anexos = d.Velt.GetColecaoAnexos();
    ASSERT_NE(Resumos, nullptr);
    ASSERT_NE(Anexos, nullptr);
    // What one collection writes and has not committed, the other sees: they work on one transaction.
    TTransacaoFb* Transacao = TransacaoDeclaracaoDe(d.Velt);
    // Writing through this transaction stands in for one collection's uncommitted work, so it has
    // to belong to the connection that the collections use.
    ASSERT_EQ(Transacao->GetBanco(), TColecao::ObtemBancoDeclaracao());
    TConsultaFb(
        Transacao,
        "INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, IN_TIPO) VALUES (7, '2', '445556660001', 0)")
        .Executa();
    TConsultaFb(Transacao, "INSERT INTO RESUMOS (E_FONTE_DK, TOT_BENEF, OK) VALUES (7, 4, 1)").Executa();
    // The source inserted as 7 is loaded as an attachment through one collection and its summary
    // through another, neither of which could see the rows from a separate transaction.
    TAnexoFC Fundo(&d.Velt);
    Fundo.SetFonteDK("7");
    EXPECT_TRUE(Anexos->LocalizaAnexo(Fundo));
    Resumos->CarregaResumo(*Fundo.GetResumo());
    // Amounts are kept as integers multiplied by Escala, so the 4 stored in the column is read as
    // 4 * Escala.
    EXPECT_EQ(Fundo.GetResumo()->TotBenef.GetValor(), 4 * TMonetario::Escala);
    // Valor does not see the uncommitted insert and still counts only source 1; after the commit
    // below it counts 2.
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT COUNT(*) FROM FONTES"), "1");
    // The beneficiaries commit what the others wrote.
    TColecaoBeneficiario* Beneficiarios = d.Velt.GetColecaoBeneficiarios();
    ASSERT_NE(Beneficiarios, nullptr);
    // Entering sequential mode is what commits here. Whoever calls it also makes permanent what
    // other collections of the same declaration have written so far.
    Beneficiarios->DefineModoSequencial(1);
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT COUNT(*) FROM FONTES"), "2");
    // The items count an item not yet committed, and commit it.
    TConsultaFb(Transacao, "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ)"
                           " VALUES (1, '0561', '1', '111444777')")
        .Executa();
    TColecaoVeltItem* Itens = d.Velt.GetColecaoItens();
    ASSERT_NE(Itens, nullptr);
    // Still 0 outside the transaction. The collection counts 1 after the mode change, and then the
    // direct query does too, because that change has committed the row.
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT COUNT(*) FROM VELT_ITENS"), "0");
    Itens->DefineModoSequencial(1);
    EXPECT_EQ(Itens->ContaItens(), 1);
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT COUNT(*) FROM VELT_ITENS"), "1");
    EXPECT_NE(d.Velt.GetColecaoComprovantes(), nullptr);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// An item is stored in the declaration's database with little more than its code, while the
// description of that code comes from the catalog. The test saves one item and reads it back
// through new objects.
TEST_F(TColecaoCatalogo, ItensDaDeclaracaoBuscamOsCodigosNoCatalogo) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjMatriz, "EMPRESA DE TESTE LTDA");
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    TVeltItem Item(&d.Velt, &d.Velt);
    // Only code, year and attachment indicator are given; PF_PJ_AMBOS and RESUMO stay unset, so
    // their values in the item read later must come from the code table.
    Item.CodigoRetencao.COD_RETENCAO = "0561";
    Item.CodigoRetencao.ANO = "2006";
    Item.CodigoRetencao.ANEXO = Item.IndicadorAnexo;
    Item.Beneficiario.SetNi(CpfDeclarante);
    Item.Beneficiario.Nome.SetTexto("FULANO DE TAL");
    Item.Tributaveis.GetRendimento(1)->SetValor(1000 * TMonetario::Escala);
    ASSERT_NE(d.Velt.GetColecaoItens(), nullptr);
    // Saving is done in mode 0, while the reading from the first item further down uses mode 1.
    d.Velt.GetColecaoItens()->DefineModoSequencial(0);
    ASSERT_EQ(d.Velt.GetColecaoItens()->SalvaItem(Item), TColecaoVeltItem::Incluido);

    TColecaoVelt Outro;
    TProcura Aberta(CnpjMatriz);
    ASSERT_TRUE(Outro.CarregaDeclaracao(Aberta.Velt));
    TColecaoVeltItem* Itens = Aberta.Velt.GetColecaoItens();
    ASSERT_NE(Itens, nullptr);
    Itens->DefineModoSequencial(1);
    TVeltItem Lido(&Aberta.Velt, &Aberta.Velt);
    ASSERT_TRUE(Itens->CarregaPrimeiro(Lido));
    EXPECT_EQ(Lido.Beneficiario.GetNi(), CpfDeclarante);
    // Neither this nor the description was set when the item was saved, so both show that the
    // lookup of code 0561 for 2006 worked.
    EXPECT_EQ(Lido.CodigoRetencao.PF_PJ_AMBOS, "F");
    EXPECT_TRUE(Lido.CodigoRetencao.RESUMO.startsWith("Rendimentos do trabalho assalariado"))
        << Lido.CodigoRetencao.RESUMO;
    EXPECT_EQ(Lido.Tributaveis.GetRendimento(1)->GetValor(), 1000 * TMonetario::Escala);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}
