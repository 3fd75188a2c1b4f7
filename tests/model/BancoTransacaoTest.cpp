/*
 * Checks the life of a transaction object and its effect on the statements attached to it.
 * Statements start an idle transaction by themselves, a full commit or rollback closes their
 * result sets, and the retaining forms keep both the transaction and the cursors going. Other
 * cases cover isolation between concurrent transactions, misuse that must raise EBancoFb, and
 * whether destruction commits or rolls back. They share table T, filled with four rows before each
 * test.
 */
#include "BancoTest.h"

class TBancoTransacao : public TBancoTeste {
protected:
    // The base SetUp comes first because Cria works on the fixture's database. Cria leaves
    // Transacao idle, which the first test relies on.
    void SetUp() override {
        TBancoTeste::SetUp();
        Cria("CREATE TABLE T (N INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10));"
             "INSERT INTO T VALUES (1, 'um'); INSERT INTO T VALUES (2, 'dois');"
             "INSERT INTO T VALUES (3, 'tres'); INSERT INTO T VALUES (4, 'quatro');");
    }
};

TEST_F(TBancoTransacao, ComandoEmTransacaoOciosaAInicia) {
    TConsultaFb Atualiza(Transacao.get(), "UPDATE T SET V = 'x' WHERE N = 1");
    ASSERT_FALSE(Transacao->EmTransacao());
    Atualiza.Executa();
    EXPECT_TRUE(Transacao->EmTransacao());
    EXPECT_EQ(Atualiza.LinhasAfetadas(), 1);
    Transacao->Confirma();

    TConjuntoFb Lista(Transacao.get(), "SELECT * FROM T");
    Lista.Abre();
    EXPECT_TRUE(Transacao->EmTransacao());
    Transacao->Desfaz();

    // Transacao is idle again after Desfaz, so this shows that even a call that fails starts the
    // transaction, and that the failure does not end it.
    TProcedimentoFb Nenhum(Transacao.get(), "NAO_EXISTE");
    EXPECT_THROW(Nenhum.Executa(), EBancoFb);
    EXPECT_TRUE(Transacao->EmTransacao());
}

TEST_F(TBancoTransacao, ConfirmarOuDesfazerFechaOsConjuntosRetendoMantem) {
    TConsultaFb Cursor(Transacao.get(), "SELECT N FROM T ORDER BY N");
    TConjuntoFb Conjunto(Transacao.get(), "SELECT N FROM T ORDER BY N");
    TConsultaFb Atualiza(Transacao.get(), "UPDATE T SET V = V WHERE N = 1");
    Cursor.Abre();
    Conjunto.Abre();
    // Opening fetches just the first row, and the count covers the rows fetched so far. It reaches
    // 4 once Ultimo has read to the end.
    ASSERT_EQ(Conjunto.QtdeRegistros(), 1);

    // Retaining: both stay open and their engine cursors go on from where they were.
    Atualiza.Executa();
    Transacao->ConfirmaRetendo();
    EXPECT_TRUE(Transacao->EmTransacao());
    ASSERT_TRUE(Cursor.EstaAberta());
    ASSERT_TRUE(Conjunto.EstaAberta());
    Cursor.Proximo();
    Conjunto.Proximo();
    EXPECT_EQ(Cursor.Campo(1).GetInteiro(), 2);
    EXPECT_EQ(Conjunto.Campo(1).GetInteiro(), 2);
    Transacao->DesfazRetendo();
    Cursor.Proximo();
    Conjunto.Ultimo();
    EXPECT_EQ(Cursor.Campo(1).GetInteiro(), 3);
    EXPECT_EQ(Conjunto.Campo(1).GetInteiro(), 4);
    EXPECT_EQ(Conjunto.QtdeRegistros(), 4);

    // Full commit and full rollback close every result set of the transaction.
    Transacao->Confirma();
    EXPECT_FALSE(Transacao->EmTransacao());
    EXPECT_FALSE(Cursor.EstaAberta());
    EXPECT_FALSE(Conjunto.EstaAberta());
    EXPECT_THROW(Cursor.Campo(1).GetInteiro(), EBancoFb);

    Cursor.Abre();
    Conjunto.Abre();
    Transacao->Desfaz();
    EXPECT_FALSE(Cursor.EstaAberta());
    EXPECT_FALSE(Conjunto.EstaAberta());
    // The statements stay prepared for the next run.
    EXPECT_TRUE(Cursor.EstaPreparada());
}

TEST_F(TBancoTransacao, DesfazerDescartaConfirmarGrava) {
    TConsultaFb Apaga(Transacao.get(), "DELETE FROM T WHERE N = :N");
    Apaga.ParametroPorNome("N").SetInteiro(1);
    Apaga.Executa();
    Transacao->DesfazRetendo();
    EXPECT_TRUE(Transacao->EmTransacao());
    Apaga.ParametroPorNome("N").SetInteiro(2);
    Apaga.Executa();
    Transacao->Desfaz();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM T"), "4");
    // The parameter still holds 2 after the rollback, so this deletes row 2 again. This time the
    // retaining commit keeps it, which leaves 3 of the 4 rows.
    Apaga.Executa();
    Transacao->ConfirmaRetendo();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM T"), "3");
    Apaga.ParametroPorNome("N").SetInteiro(3);
    Apaga.Executa();
    Transacao->Confirma();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM T"), "2");
}

TEST_F(TBancoTransacao, ParametrosReadCommittedRecVersionNowait) {
    TTransacaoFb Leitura(&Banco, {"read_committed", "rec_version", "nowait"});
    TTransacaoFb Instantaneo(&Banco); // concurrency: sees the database as it was when it started
    TConsultaFb ContaLeitura(&Leitura, "SELECT COUNT(*) FROM T");
    TConsultaFb ContaInstantaneo(&Instantaneo, "SELECT COUNT(*) FROM T");
    ContaLeitura.Abre();
    ContaInstantaneo.Abre();
    EXPECT_EQ(ContaLeitura.Campo(1).GetInteiro(), 4);
    EXPECT_EQ(ContaInstantaneo.Campo(1).GetInteiro(), 4);

    TConsultaFb(Transacao.get(), "INSERT INTO T VALUES (5, 'cinco')").Executa();
    Transacao->Confirma();
    // Abre on a query that is already open runs it again in the same transaction. Read committed
    // now sees the fifth row, while the snapshot stays at 4.
    ContaLeitura.Abre();
    ContaInstantaneo.Abre();
    EXPECT_EQ(ContaLeitura.Campo(1).GetInteiro(), 5);
    EXPECT_EQ(ContaInstantaneo.Campo(1).GetInteiro(), 4);

    // A row changed by another active transaction: nowait fails at once instead of waiting.
    TConsultaFb(Transacao.get(), "UPDATE T SET V = 'a' WHERE N = 1").Executa();
    try {
        // Transacao still holds its uncommitted change to row 1, so this update conflicts with it.
        TConsultaFb(&Leitura, "UPDATE T SET V = 'b' WHERE N = 1").Executa();
        FAIL() << "the second update must fail";
    } catch (const EBancoFb& e) {
        EXPECT_EQ(e.CodigoSql(), -913) << e.Mensagem();
        // The engine's deadlock or conflict, told in the program's words.
        EXPECT_TRUE(e.Contem(335544336) || e.Contem(335544345)) << e.Mensagem();
        EXPECT_TRUE(e.Mensagem().startsWith("Os dados estão sendo alterados por outra operação"))
            << e.Mensagem();
    }
}

TEST_F(TBancoTransacao, UsoIndevidoLevantaErro) {
    EXPECT_THROW(Transacao->Confirma(), EBancoFb);
    EXPECT_THROW(Transacao->ConfirmaRetendo(), EBancoFb);
    EXPECT_THROW(Transacao->Desfaz(), EBancoFb);
    Transacao->Inicia();
    EXPECT_THROW(Transacao->Inicia(), EBancoFb);
    EXPECT_THROW(Transacao->SetParametros({"nowait"}), EBancoFb);
    Transacao->Desfaz();

    // An unknown parameter name is accepted by the constructor and refused when the transaction
    // starts. A transaction without a database and a query without a transaction likewise fail at
    // first use, not when built.
    TTransacaoFb Estranha(&Banco, {"read_committed", "sem_sentido"});
    EXPECT_THROW(Estranha.Inicia(), EBancoFb);
    TTransacaoFb SemBanco;
    EXPECT_THROW(SemBanco.Inicia(), EBancoFb);
    TConsultaFb SemTransacao(nullptr, "SELECT 1 FROM RDB$DATABASE");
    EXPECT_THROW(SemTransacao.Abre(), EBancoFb);
}

TEST_F(TBancoTransacao, DestruirATransacaoConfirmaELiberaAsConsultas) {
    // The query outlives the transaction on purpose: when Curta is destroyed it commits the insert
    // and detaches the query, whose pointer becomes null instead of dangling.
    TConsultaFb Insere(nullptr, "INSERT INTO T VALUES (9, 'nove')");
    {
        TTransacaoFb Curta(&Banco);
        Insere.SetTransacao(&Curta);
        Insere.Executa();
    }
    EXPECT_EQ(Insere.GetTransacao(), nullptr);
    EXPECT_EQ(Valor("SELECT V FROM T WHERE N = 9"), "nove");
}

TEST_F(TBancoTransacao, DestruidaPorUmaExcecaoDesfazEmVezDeConfirmar) {
    struct TFalhaNoMeio {};
    try {
        TTransacaoFb Curta(&Banco);
        TConsultaFb(&Curta, "INSERT INTO T VALUES (9, 'nove')").Executa();
        throw TFalhaNoMeio{};
    } catch (const TFalhaNoMeio&) {
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM T WHERE N = 9"), "0");

    // Made while an exception was already in flight, it commits as usual when it ends first.
    try {
        throw TFalhaNoMeio{};
    } catch (const TFalhaNoMeio&) {
        // Its destructor runs while the throw below unwinds the stack, so Curta is both created
        // and destroyed with that exception in flight. The exception is not a failure of Curta's
        // own work, so merely testing whether one is active would wrongly discard row 10.
        struct TGravaAoDesempilhar {
            TBancoFb& Banco;
            ~TGravaAoDesempilhar() {
                TTransacaoFb Curta(&Banco);
                TConsultaFb(&Curta, "INSERT INTO T VALUES (10, 'dez')").Executa();
            }
        };
        try {
            TGravaAoDesempilhar Grava{Banco};
            throw TFalhaNoMeio{};
        } catch (const TFalhaNoMeio&) {
        }
    }
    EXPECT_EQ(Valor("SELECT V FROM T WHERE N = 10"), "dez");
}
