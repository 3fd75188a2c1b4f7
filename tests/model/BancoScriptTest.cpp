/*
 * Checks how an SQL script is cut into statements and how those statements run against a Firebird
 * database. The splitting cases call TScriptFb::Divide on plain text and need no database. The
 * others build a TScriptFb on the fixture's transaction, run it with Executa, and then query what
 * was left behind. Transaction ends written in a script act on that same shared Transacao, so its
 * state after the run is part of what is checked. Tables a test needs beforehand are created with
 * Cria, which leaves them committed.
 */
#include "BancoTest.h"

namespace {

const char* const ScriptEsquema = R"(/* Schema of the test; a comment with ; inside */
SET SQL DIALECT 3;
CREATE TABLE CONTAS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), SALDO NUMERIC(18,4));
CREATE GENERATOR GEN_CONTAS;
-- a line comment; with a terminator
SET TERM ^ ;
CREATE TRIGGER CONTAS_BI FOR CONTAS BEFORE INSERT AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_CONTAS, 1);
  NEW.NOME = UPPER(NEW.NOME);
END^
CREATE PROCEDURE DEPOSITA (CONTA INTEGER, VALOR NUMERIC(18,4)) RETURNS (SALDO NUMERIC(18,4)) AS
BEGIN
  UPDATE CONTAS SET SALDO = SALDO + :VALOR WHERE ID = :CONTA;
  SELECT SALDO FROM CONTAS WHERE ID = :CONTA INTO :SALDO;
END^
SET TERM ; ^
INSERT INTO CONTAS (NOME, SALDO) VALUES ('ana; a primeira', 10);
INSERT INTO CONTAS (NOME, SALDO) VALUES ('Bia ''B''', 20);
COMMIT WORK;
UPDATE CONTAS SET SALDO = 0;
ROLLBACK;
)";

} // namespace

using TBancoScript = TBancoTeste;

TEST(BancoScript, DivideOsComandos) {
    const QList<TComandoScriptFb> c = TScriptFb::Divide(ScriptEsquema);
    // The two SET TERM lines change the terminator and are not returned as statements. What
    // remains is the dialect, table, generator, trigger, procedure, two inserts, COMMIT, UPDATE
    // and ROLLBACK, which makes 10.
    ASSERT_EQ(c.size(), 10);
    EXPECT_EQ(c[0].Texto, "SET SQL DIALECT 3");
    EXPECT_EQ(c[0].Linha, 2);
    EXPECT_TRUE(c[1].Texto.startsWith("CREATE TABLE CONTAS"));
    EXPECT_EQ(c[2].Linha, 4);
    EXPECT_TRUE(c[3].Texto.startsWith("CREATE TRIGGER CONTAS_BI"));
    EXPECT_TRUE(c[3].Texto.endsWith("END"));
    EXPECT_TRUE(c[3].Texto.contains("NEW.NOME = UPPER(NEW.NOME);"));
    EXPECT_EQ(c[3].Linha, 7);
    EXPECT_EQ(c[4].Linha, 12);
    EXPECT_EQ(c[5].Texto, "INSERT INTO CONTAS (NOME, SALDO) VALUES ('ana; a primeira', 10)");
    EXPECT_EQ(c[6].Texto, "INSERT INTO CONTAS (NOME, SALDO) VALUES ('Bia ''B''', 20)");
    EXPECT_EQ(c[7].Texto, "COMMIT WORK");
    EXPECT_EQ(c[9].Texto, "ROLLBACK");
    // A text without a final terminator still ends its last statement; blank ones are dropped.
    EXPECT_EQ(TScriptFb::Divide(" ;;\n SELECT 1 FROM RDB$DATABASE ").size(), 1);
}

TEST_F(TBancoScript, ExecutaDdlProcedimentosGatilhosECommit) {
    TScriptFb s(Transacao.get(), ScriptEsquema);
    s.Executa();
    // Of the 10 statements, 7 count as executed, which matches the four DDL statements, the two
    // inserts and the update, without the dialect line, COMMIT and ROLLBACK.
    EXPECT_EQ(s.QtdeExecutados(), 7);
    EXPECT_FALSE(Transacao->EmTransacao()); // the final ROLLBACK ended it
    // The trigger took IDs 1 and 2 from the generator and put the names in upper case. The
    // balances are still 10 and 20 because the UPDATE to 0 came after COMMIT WORK and was rolled
    // back.
    EXPECT_EQ(Valor("SELECT LIST(NOME || '=' || SALDO, '|') FROM (SELECT * FROM CONTAS ORDER BY ID)"),
              "ANA; A PRIMEIRA=10.0000|BIA 'B'=20.0000");
    TProcedimentoFb Deposita(Transacao.get(), "DEPOSITA");
    Deposita.ParametroPorNome("CONTA").SetInteiro(2);
    // Monetary values are integers with four implied decimals, so 5'0000 is 5.0000. Account 2
    // holds 20, hence 25'0000 comes back in SALDO.
    Deposita.ParametroPorNome("VALOR").SetMonetario(5'0000);
    Deposita.Executa();
    EXPECT_EQ(Deposita.ParametroPorNome("SALDO").GetMonetario(), 25'0000);
}

TEST_F(TBancoScript, ComandoQueFalhaEhNomeadoComSuaLinha) {
    TScriptFb s(Transacao.get(), "CREATE TABLE A (N INTEGER);\n"
                                 "INSERT INTO A VALUES (1);\n\n"
                                 "INSERT INTO NAO_HA\n VALUES (2);\n"
                                 "INSERT INTO A VALUES (3);");
    try {
        s.Executa();
        FAIL() << "the script must stop at the bad statement";
    } catch (const EBancoFb& e) {
        EXPECT_EQ(e.Linha(), 4);
        EXPECT_EQ(e.Comando(), "INSERT INTO NAO_HA\n VALUES (2)");
        EXPECT_TRUE(e.MensagemBanco().contains("NAO_HA")) << e.Mensagem();
        EXPECT_TRUE(e.Mensagem().contains("linha 4")) << e.Mensagem();
        EXPECT_TRUE(e.Mensagem().startsWith(e.MensagemBanco()));
        EXPECT_EQ(e.CodigoSql(), -204);
    }
    EXPECT_EQ(s.QtdeExecutados(), 2);
    // What ran before the failure is there, on the still active transaction.
    TConsultaFb q(Transacao.get(), "SELECT COUNT(*) FROM A");
    q.Abre();
    EXPECT_EQ(q.Campo(1).GetInteiro(), 1);
}

TEST_F(TBancoScript, SemAutoDdlOsComandosFicamNaTransacao) {
    Cria("CREATE TABLE A (N INTEGER);");
    // With AUTODDL off, CREATE INDEX is not committed on its own, so the Desfaz below takes back
    // both the index and the inserted row.
    TScriptFb s(Transacao.get(), "SET AUTODDL OFF; CREATE INDEX A_N ON A (N); INSERT INTO A VALUES (1);");
    s.Executa();
    EXPECT_FALSE(s.GetAutoDdl());
    Transacao->Desfaz();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'A_N'"), "0");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM A"), "0");
    // Index statistics are a statement like any other.
    s.SetTexto("SET AUTODDL ON; CREATE INDEX A_N ON A (N); SET STATISTICS INDEX A_N;");
    s.Executa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'A_N'"), "1");
    TConsultaFb Estatisticas(Transacao.get(), "SET STATISTICS INDEX A_N");
    Estatisticas.Executa();
    Transacao->ConfirmaRetendo();
}

TEST_F(TBancoScript, FinsDeTransacaoEmQualquerFormaPassamPelaTransacao) {
    Cria("CREATE TABLE A (N INTEGER);");
    const struct {
        const char* Comando;
        bool Confirma;
        bool Continua; // the transaction goes on after the statement
    } Casos[] = {
        {"COMMIT -- nota", true, false},
        {"COMMIT /* x */", true, false},
        {"commit work", true, false},
        {"Commit\n  Work /* y */", true, false},
        {"COMMIT RETAIN", true, true},
        {"commit /* a */ work retain", true, true},
        {"ROLLBACK -- nota", false, false},
        {"rollback work", false, false},
        {"ROLLBACK /* z */ RETAIN", false, true},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Comando);
        // The insert is pending when the statement under test runs, so the row count afterwards
        // tells a commit (1) from a rollback (0).
        TScriptFb s(Transacao.get(), QStringLiteral("DELETE FROM A; INSERT INTO A VALUES (1);\n%1;\n")
                                         .arg(QString::fromUtf8(c.Comando)));
        s.Executa();
        EXPECT_EQ(Transacao->EmTransacao(), c.Continua);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM A"), c.Confirma ? "1" : "0");
        // The transaction object still holds a live handle (or none): ending it works.
        if (Transacao->EmTransacao())
            Transacao->Desfaz();
        // A must be empty before the next case: a ROLLBACK also undoes the script's own DELETE, so
        // a row committed by an earlier case would come back and be counted as 1 instead of 0.
        Cria("DELETE FROM A;");
    }
}

TEST_F(TBancoScript, ComandoDeTransacaoNaoReconhecidoEhRecusado) {
    Cria("CREATE TABLE A (N INTEGER);");
    for (const char* Comando : {"COMMIT WORK NOW", "ROLLBACK RETAIN WORK", "SET TRANSACTION READ WRITE"}) {
        SCOPED_TRACE(Comando);
        TScriptFb s(Transacao.get(),
                    QStringLiteral("INSERT INTO A VALUES (1); %1;").arg(QString::fromLatin1(Comando)));
        EXPECT_THROW(s.Executa(), EBancoFb);
        // Nothing ended the transaction behind its back: it can still be rolled back.
        ASSERT_TRUE(Transacao->EmTransacao());
        Transacao->Desfaz();
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM A"), "0");
    }
    // A savepoint stays inside the transaction.
    TScriptFb s(Transacao.get(), "INSERT INTO A VALUES (1); SAVEPOINT P; INSERT INTO A VALUES (2);"
                                 "ROLLBACK TO SAVEPOINT P; COMMIT;");
    // Rolling back to P removes the 2 but leaves the transaction and the 1 inserted before the
    // savepoint, which COMMIT then stores.
    s.Executa();
    EXPECT_EQ(Valor("SELECT LIST(N) FROM A"), "1");
}

TEST(BancoScript, DivideTextosDelimitadosETerminadoresQuaisquer) {
    // Inside Q'...' the text ends at the closing delimiter followed by a quote, so semicolons and
    // lone quotes within it do not split. A terminator may have several characters; a word such as
    // go matches in either case but not inside GOTO or X_GO.
    const struct {
        const char* Texto;
        std::vector<const char*> Comandos;
    } Casos[] = {
        {"SELECT Q'(a;b)' FROM R; SELECT 1 FROM R;", {"SELECT Q'(a;b)' FROM R", "SELECT 1 FROM R"}},
        {"SELECT q'{it's; ok}' FROM R;SELECT 2 FROM R", {"SELECT q'{it's; ok}' FROM R", "SELECT 2 FROM R"}},
        {"SELECT Q'!x';y!' FROM R;", {"SELECT Q'!x';y!' FROM R"}},
        {"SELECT Q'<<;>' FROM R;", {"SELECT Q'<<;>' FROM R"}},
        // A name ending in Q is no delimited text.
        {"SELECT AQ'x' FROM R; SELECT 3 FROM R;", {"SELECT AQ'x' FROM R", "SELECT 3 FROM R"}},
        {"SET TERM !! ;\nA;B!!\nSET TERM ; !!\nC;", {"A;B", "C"}},
        {"SET TERM # /* novo */ ;\nA;B#\nSET TERM ;#\nC;", {"A;B", "C"}},
        {"set term go ;\nA; GOTO B; X_GO go\nset term ; GO\nC;", {"A; GOTO B; X_GO", "C"}},
        {"SET TERM $$ ;\nA$$ SET TERM ; $$ B;", {"A", "B"}},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Texto);
        const QList<TComandoScriptFb> Lidos = TScriptFb::Divide(QString::fromUtf8(c.Texto));
        // An assertion rather than an expectation, because the loop below indexes Lidos by the
        // expected count.
        ASSERT_EQ(Lidos.size(), qsizetype(c.Comandos.size()));
        for (std::size_t i = 0; i < c.Comandos.size(); ++i)
            EXPECT_EQ(Lidos[qsizetype(i)].Texto, QString::fromUtf8(c.Comandos[i]));
    }
}

TEST_F(TBancoScript, ExecutaTextoDelimitadoComTerminador) {
    Cria("CREATE TABLE T (S VARCHAR(20));");
    // The bracket opens the text and ]' closes it, so the semicolon and the quotes around b are
    // data and reach the table unchanged.
    TScriptFb s(Transacao.get(), "INSERT INTO T VALUES (Q'[a;'b']'); COMMIT;");
    s.Executa();
    EXPECT_EQ(Valor("SELECT S FROM T"), "a;'b'");
}
