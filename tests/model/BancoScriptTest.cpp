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
    EXPECT_EQ(s.QtdeExecutados(), 7);
    EXPECT_FALSE(Transacao->EmTransacao()); // the final ROLLBACK ended it
    EXPECT_EQ(Valor("SELECT LIST(NOME || '=' || SALDO, '|') FROM (SELECT * FROM CONTAS ORDER BY ID)"),
              "ANA; A PRIMEIRA=10.0000|BIA 'B'=20.0000");
    TProcedimentoFb Deposita(Transacao.get(), "DEPOSITA");
    Deposita.ParametroPorNome("CONTA").SetInteiro(2);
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
