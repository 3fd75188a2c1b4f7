/*
 * Exercises stored procedure calls against a real Firebird database through TProcedimentoFb, with
 * TConsultaFb and TConjuntoFb as other routes to the same procedures. The fixture creates a table,
 * a generator and three procedures, and the tests fill parameters, execute, then check outputs or
 * the stored rows. Expected keys such as 1, 2 or 5 follow from how many times the generator has
 * been drawn, so the order and number of inserting calls matter. The later tests cover unknown
 * names, reconnection and when references to parameters go stale.
 */
#include "BancoTest.h"

namespace {
// Monetary integers carry four implied decimals, matching NUMERIC(18,4): this one is stored as
// 99999999999.9900.
constexpr qint64 MaiorValor = 999'999'999'999'900;
} // namespace

class TBancoProcedimento : public TBancoTeste {
protected:
    void SetUp() override {
        TBancoTeste::SetUp();
        // SET TERM switches the terminator to ^ so that the semicolons inside the procedure bodies
        // do not end the CREATE statements. INCLUI_ITEM picks its branch by the key: null draws a
        // new one from the generator and reports 1, anything else updates that row and reports 2.
        Cria("CREATE TABLE ITENS (ITEM_DK INTEGER NOT NULL PRIMARY KEY, CODIGO CHAR(4), VALOR NUMERIC(18,4));"
             "CREATE GENERATOR GEN_ITENS;"
             "SET TERM ^ ;"
             "CREATE PROCEDURE INCLUI_ITEM (ITEM_DK INTEGER, CODIGO CHAR(4), VALOR NUMERIC(18,4))"
             " RETURNS (ITEM_DK_OUT INTEGER, RESULTADO SMALLINT) AS BEGIN"
             "  IF (:ITEM_DK IS NULL) THEN BEGIN"
             "    ITEM_DK_OUT = GEN_ID(GEN_ITENS, 1);"
             "    INSERT INTO ITENS VALUES (:ITEM_DK_OUT, :CODIGO, :VALOR); RESULTADO = 1;"
             "  END ELSE BEGIN"
             "    UPDATE ITENS SET CODIGO = :CODIGO, VALOR = :VALOR WHERE ITEM_DK = :ITEM_DK;"
             "    ITEM_DK_OUT = :ITEM_DK; RESULTADO = 2;"
             "  END"
             " END^"
             "CREATE PROCEDURE BUSCA_ITENS (MINIMO NUMERIC(18,4)) RETURNS (ITEM_DK INTEGER, VALOR "
             "NUMERIC(18,4))"
             " AS BEGIN"
             "  FOR SELECT ITEM_DK, VALOR FROM ITENS WHERE VALOR >= :MINIMO ORDER BY ITEM_DK INTO :ITEM_DK, "
             ":VALOR"
             "  DO SUSPEND;"
             " END^"
             "CREATE PROCEDURE SEM_PARAMETROS AS BEGIN DELETE FROM ITENS WHERE VALOR < 0; END^"
             "SET TERM ; ^");
    }
};

TEST_F(TBancoProcedimento, SaidasPrimeiroPosicoesAPartirDeUm) {
    TProcedimentoFb p(Transacao.get(), "INCLUI_ITEM");
    ASSERT_EQ(p.QtdeParametros(), 5);
    EXPECT_EQ(p.QtdeSaidas(), 2);
    EXPECT_EQ(p.QtdeEntradas(), 3);
    // Outputs come first although the procedure declares its inputs first, so the input ITEM_DK
    // sits at position 3, not 1.
    const char* Nomes[] = {"ITEM_DK_OUT", "RESULTADO", "ITEM_DK", "CODIGO", "VALOR"};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(p.Parametro(i).GetNome(), Nomes[i - 1]);
        EXPECT_EQ(p.Parametro(i).EhSaida(), i <= 2);
    }
    // The lookup ignores case and yields the same object as the position, not a copy.
    EXPECT_EQ(&p.ParametroPorNome("codigo"), &p.Parametro(4));

    p.Parametro(3).SetNulo();
    p.Parametro(4).SetTexto("0561");
    p.Parametro(5).SetMonetario(MaiorValor);
    p.Executa();
    EXPECT_EQ(p.Parametro(1).GetInteiro(), 1);
    EXPECT_EQ(p.ParametroPorNome("RESULTADO").GetInteiro(), 1);
    // Inputs survive a call: the key is still null, so this inserts a second row with the same
    // values and draws key 2.
    p.Executa();
    EXPECT_EQ(p.Parametro(1).GetInteiro(), 2);

    // Update through the same prepared call.
    p.ParametroPorNome("ITEM_DK").SetInteiro(1);
    p.ParametroPorNome("VALOR").SetMonetario(-MaiorValor);
    p.Executa();
    EXPECT_EQ(p.ParametroPorNome("ITEM_DK_OUT").GetInteiro(), 1);
    EXPECT_EQ(p.ParametroPorNome("RESULTADO").GetInteiro(), 2);
    Transacao->ConfirmaRetendo();
    EXPECT_EQ(Valor("SELECT VALOR FROM ITENS WHERE ITEM_DK = 1"), "-99999999999.9900");
    EXPECT_EQ(Valor("SELECT VALOR FROM ITENS WHERE ITEM_DK = 2"), "99999999999.9900");

    p.LimpaParametros();
    EXPECT_TRUE(p.ParametroPorNome("CODIGO").EhNulo());
    EXPECT_FALSE(p.Parametro(1).EhNulo()); // outputs keep the last call's values
    // Positions run from 1 to 5, so 6 is the first one out of range.
    EXPECT_THROW(p.Parametro(6), EUsoIndevidoFb);
    EXPECT_THROW(p.ParametroPorNome("NENHUM"), EUsoIndevidoFb);
}

TEST_F(TBancoProcedimento, SelecionavelEProcedimentoSemParametros) {
    TProcedimentoFb Inclui(Transacao.get(), "INCLUI_ITEM");
    // ITEM_DK is never set and stays null, so the four calls insert keys 1 to 4 with values -1, 5,
    // 2 and 7.
    for (const qint64 v : {qint64(-10'000), qint64(50'000), qint64(20'000), qint64(70'000)}) {
        Inclui.ParametroPorNome("VALOR").SetMonetario(v);
        Inclui.Executa();
    }
    // Called as a procedure, a selectable one gives its first row.
    TProcedimentoFb Busca(Transacao.get(), "BUSCA_ITENS");
    // A minimum of 3.0000 leaves keys 2 and 4; ordered by key, the first row is key 2 with 5.0000.
    Busca.ParametroPorNome("MINIMO").SetMonetario(30'000);
    Busca.Executa();
    EXPECT_EQ(Busca.Parametro(1).GetInteiro(), 2);
    EXPECT_EQ(Busca.Parametro(2).GetMonetario(), 50'000);
    // Read as a query, all of its rows.
    TConjuntoFb Linhas(Transacao.get(), "SELECT * FROM BUSCA_ITENS(:MINIMO)");
    // Zero drops only the row holding -1, leaving three.
    Linhas.ParametroPorNome("MINIMO").SetMonetario(0);
    Linhas.Abre();
    Linhas.BuscaTodos();
    EXPECT_EQ(Linhas.QtdeRegistros(), 3);
    EXPECT_TRUE(Linhas.Localiza("VALOR", QVariant("7")));

    // The lower-case name still finds the procedure. It deletes the negative row, key 1, so three
    // of the four remain.
    TProcedimentoFb Limpa(Transacao.get(), "sem_parametros");
    EXPECT_EQ(Limpa.QtdeParametros(), 0);
    Limpa.Executa();
    Transacao->Confirma();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ITENS"), "3");

    // The same call through a statement brings its outputs back as a row.
    TConsultaFb Executa(Transacao.get(), "EXECUTE PROCEDURE INCLUI_ITEM(NULL, :C, :V)");
    Executa.ParametroPorNome("C").SetTexto("5936");
    Executa.ParametroPorNome("V").SetMonetario(1);
    Executa.Executa();
    // Deleting a row does not give its number back to the generator, so the fifth insert gets key
    // 5.
    EXPECT_EQ(Executa.CampoPorNome("ITEM_DK_OUT").GetInteiro(), 5);
    EXPECT_EQ(Executa.Campo(2).GetInteiro(), 1);
}

TEST_F(TBancoProcedimento, ParametrosCopiadosParaUmaLinhaDoConjunto) {
    TProcedimentoFb p(Transacao.get(), "INCLUI_ITEM");
    p.ParametroPorNome("CODIGO").SetTexto("1708");
    p.ParametroPorNome("VALOR").SetMonetario(12'345'600);
    p.Executa();
    TConjuntoFb Janela(Transacao.get(), "SELECT * FROM ITENS");
    Janela.Abre();
    Janela.AcrescentaLinha();
    // The key is taken from the output, because the input at position 3 was left null.
    Janela.Campo(1).SetValor(p.Parametro(1));
    // Starts past the two outputs and the input key: parameter 4 goes to column 2 and parameter 5
    // to column 3.
    for (int Posicao = 4, Coluna = 2; Posicao <= p.QtdeParametros(); ++Posicao, ++Coluna)
        Janela.Campo(Coluna).SetValor(p.Parametro(Posicao));
    EXPECT_EQ(Janela.CampoPorNome("ITEM_DK").GetInteiro(), 1);
    EXPECT_EQ(Janela.CampoPorNome("CODIGO").GetTexto(), "1708");
    EXPECT_EQ(Janela.CampoPorNome("VALOR").GetMonetario(), 12'345'600);
}

TEST_F(TBancoProcedimento, ProcedimentoDesconhecidoTrazAMensagemDoMotor) {
    // Construction stays outside the try block: an unknown name is expected to raise only on
    // execution.
    TProcedimentoFb p(Transacao.get(), "NAO_EXISTE");
    try {
        p.Executa();
        FAIL() << "an unknown procedure must raise";
    } catch (const EBancoFb& e) {
        EXPECT_TRUE(e.Mensagem().contains("NAO_EXISTE")) << e.Mensagem();
        EXPECT_FALSE(e.Mensagem().contains(Senha));
    }
    // Prepared again for another connection.
    p.SetNome("INCLUI_ITEM");
    p.Prepara();
    EXPECT_TRUE(p.EstaPreparado());
    // Disconnecting drops the preparation but keeps the name, so after reconnecting p can be
    // filled and executed with no explicit Prepara.
    Banco.Desconecta();
    EXPECT_FALSE(p.EstaPreparado());
    Banco.Conecta();
    p.ParametroPorNome("VALOR").SetMonetario(1);
    p.Executa();
    EXPECT_EQ(p.Parametro(1).GetInteiro(), 1);
}

TEST_F(TBancoProcedimento, NovaPreparacaoMudaAGeracaoDosParametros) {
    TProcedimentoFb p(Transacao.get(), "INCLUI_ITEM");
    const quint64 Primeira = p.GeracaoParametros();
    TParametroFb* Codigo = &p.ParametroPorNome("CODIGO");
    p.ParametroPorNome("VALOR").SetMonetario(10000);
    p.Executa();
    // Executing alone keeps the generation, and the pointer taken earlier still refers to the
    // current parameter.
    EXPECT_EQ(p.GeracaoParametros(), Primeira);
    EXPECT_EQ(&p.ParametroPorNome("CODIGO"), Codigo);

    // After the connection comes back, the same address may well be a new object: only the
    // generation tells.
    Transacao->Confirma();
    Banco.Desconecta();
    Banco.Conecta();
    // Reading the generation is enough to see the change; nothing was executed or prepared
    // explicitly since reconnecting.
    EXPECT_NE(p.GeracaoParametros(), Primeira);
    p.SetNome("BUSCA_ITENS");
    const quint64 Outra = p.GeracaoParametros();
    // One input, MINIMO, plus the two outputs ITEM_DK and VALOR.
    EXPECT_EQ(p.QtdeParametros(), 3);
    p.SetNome("INCLUI_ITEM");
    EXPECT_NE(p.GeracaoParametros(), Outra);
}
