/*
 * Tests queries, parameters and result sets against a real Firebird table with a column for each
 * type in use. TConsultaFb is a forward-only cursor, and TConjuntoFb keeps the rows it fetches, so
 * it can move both ways, search and be edited locally. Values travel as TValorFb, with money as an
 * integer count of ten-thousandths, and text goes through code page 1252. Tests write through one
 * statement and read through another on the same transaction, so conversions are checked in both
 * directions. Errors from the data raise EBancoFb, and asking for a parameter or column that does
 * not exist raises EUsoIndevidoFb.
 */
#include "BancoTest.h"
#include "Cp1252.h"

using namespace Qt::StringLiterals;

namespace {
// 99.999.999.999,99 in ten-thousandths.
constexpr qint64 MaiorValor = 999'999'999'999'900;
} // namespace

// Creates the table TIPOS for every test and offers two ways to fill it: IdaEVolta writes one
// value and reads it back from its column, and InsereLinhas adds numbered rows with predictable
// contents. K is the primary key, so a test that calls IdaEVolta repeatedly must pass a new K each
// time.
class TBancoConsulta : public TBancoTeste {
protected:
    void SetUp() override {
        // The base set-up comes first, because Cria works on the database that it prepares.
        TBancoTeste::SetUp();
        Cria("CREATE TABLE TIPOS (K INTEGER NOT NULL PRIMARY KEY, P SMALLINT, I INTEGER, G BIGINT,"
             " M4 NUMERIC(18,4), M2 NUMERIC(15,2), D DOUBLE PRECISION, C CHAR(12), V VARCHAR(20),"
             " DT DATE, TS TIMESTAMP, B BLOB SUB_TYPE TEXT);");
    }

    // Inserts K with one column set, reads the column back.
    TValorFb IdaEVolta(int K, const QString& Coluna, const TValorFb& Valor) {
        // A column name cannot be a parameter, so it is placed in the text of the statement, while
        // the key and the value are bound.
        TConsultaFb Insere(Transacao.get(),
                           QStringLiteral("INSERT INTO TIPOS (K, %1) VALUES (:K, :VALOR)").arg(Coluna));
        Insere.ParametroPorNome("K").SetInteiro(K);
        Insere.ParametroPorNome("VALOR").SetValor(Valor);
        Insere.Executa();
        // Commits the row but keeps the transaction going, so the next query can run on it at
        // once.
        Transacao->ConfirmaRetendo();
        TConsultaFb Le(Transacao.get(), QStringLiteral("SELECT %1 FROM TIPOS WHERE K = ?").arg(Coluna));
        Le.Parametro(1).SetInteiro(K);
        Le.Abre();
        EXPECT_FALSE(Le.Fim());
        // The result is returned by value, so it can still be used after the query that read it is
        // gone.
        return Le.Campo(1).GetValor();
    }

    // Row k gets C = 100000000 + k, V = "Impar" or "par" and I = 10k; row 2 is "100000002", "par",
    // 20. The tests below rely on these values. The statement is bound again for each row, and the
    // rows are committed at the end.
    void InsereLinhas(int Quantas) {
        TConsultaFb Insere(Transacao.get(), "INSERT INTO TIPOS (K, C, V, I) VALUES (?, ?, ?, ?)");
        for (int k = 1; k <= Quantas; ++k) {
            Insere.Parametro(1).SetInteiro(k);
            Insere.Parametro(2).SetTexto(QString::number(100000000 + k));
            Insere.Parametro(3).SetTexto(k % 2 ? "Impar" : "par");
            Insere.Parametro(4).SetInteiro(k * 10);
            Insere.Executa();
        }
        Transacao->Confirma();
    }
};

TEST_F(TBancoConsulta, DinheiroExatoEmTodasAsColunasDeValor) {
    // The last four digits are decimals: 1'234'5600 is 1,234.56 and 100 is one cent. The last
    // amount, 9,999,999,999,999.99, goes to the NUMERIC(18,4) column only.
    const qint64 Casos[] = {MaiorValor, -MaiorValor, 1'234'5600, 100, -100, 0, 9'999'999'999'999'9900};
    int K = 0;
    for (const qint64 m : Casos) {
        TValorFb v;
        v.SetMonetario(m);
        if (m != Casos[6]) {
            EXPECT_EQ(IdaEVolta(++K, "M2", v).GetMonetario(), m) << m;
            EXPECT_EQ(IdaEVolta(++K, "D", v).GetMonetario(), m) << m;
        }
        EXPECT_EQ(IdaEVolta(++K, "M4", v).GetMonetario(), m) << m;
    }
    // The smallest money amounts survive in NUMERIC(18,4).
    for (const qint64 m : {qint64(1), qint64(-1), qint64(99'999'999'999'999'9999)}) {
        // One ten-thousandth is the smallest step the column has, and the third amount is eighteen
        // nines, the most digits it is declared for.
        TValorFb v;
        v.SetMonetario(m);
        EXPECT_EQ(IdaEVolta(++K, "M4", v).GetMonetario(), m) << m;
    }
    TValorFb v;
    v.SetMonetario(MaiorValor);
    EXPECT_EQ(IdaEVolta(++K, "M4", v).GetTexto(), "99999999999.9900");
    // Two decimals: the third and fourth round half away from zero.
    const std::pair<qint64, qint64> Arredonda[] = {
        {12345, 12300}, {12350, 12400}, {-12350, -12400}, {-12349, -12300}};
    // 1.2345 becomes 1.23 and 1.2350 becomes 1.24. The negative amounts mirror them: -1.2350 goes
    // to -1.24, not toward zero.
    for (const auto& [Entrada, Esperado] : Arredonda) {
        v.SetMonetario(Entrada);
        EXPECT_EQ(IdaEVolta(++K, "M2", v).GetMonetario(), Esperado) << Entrada;
    }
    // Too large for the column: the engine's overflow, not a wrong value.
    v.SetMonetario(MaiorValor);
    // 99,999,999,999.99 is beyond the 2,147,483,647 an INTEGER can hold.
    EXPECT_THROW(IdaEVolta(++K, "I", v), EBancoFb);
    v.SetMonetario(12'345'6789);
    // 12,345.6789 in a column without decimals is rounded to 12346 rather than cut to 12345.
    EXPECT_EQ(IdaEVolta(++K, "I", v).GetInteiro(), 12346);
}

TEST_F(TBancoConsulta, TiposIdaEVolta) {
    TValorFb v;
    int K = 0;
    // The lowest SMALLINT, followed by the highest INTEGER and a value close to the lower end of
    // BIGINT, so a slip in width or sign would show.
    v.SetInteiro(-32768);
    EXPECT_EQ(IdaEVolta(++K, "P", v).GetInteiro(), -32768);
    v.SetInteiro(2147483647);
    EXPECT_EQ(IdaEVolta(++K, "I", v).GetInteiro(), 2147483647);
    v.SetInteiro(-9'000'000'000'000'000'000);
    EXPECT_EQ(IdaEVolta(++K, "G", v).GetInteiro(), -9'000'000'000'000'000'000);
    v.SetDuplo(0.1);
    EXPECT_EQ(IdaEVolta(++K, "D", v).GetDuplo(), 0.1);
    // Texts go through code page 1252; CHAR loses its padding on the way back.
    v.SetTexto("Ação €‰");
    EXPECT_EQ(IdaEVolta(++K, "C", v).GetTexto(), "Ação €‰");
    EXPECT_EQ(IdaEVolta(++K, "V", v).GetTexto(), "Ação €‰");
    v.SetTexto(" meio  ");
    EXPECT_EQ(IdaEVolta(++K, "V", v).GetTexto(), " meio  ");
    // CHAR pads with blanks, so trailing blanks of the text cannot be told from padding and both
    // go. The leading blank stays, and VARCHAR above keeps the blanks at both ends.
    EXPECT_EQ(IdaEVolta(++K, "C", v).GetTexto(), " meio");
    v.SetData(QDate(1899, 12, 30));
    EXPECT_EQ(IdaEVolta(++K, "DT", v).GetData(), QDate(1899, 12, 30));
    v.SetData(QDate(2007, 2, 28));
    EXPECT_EQ(IdaEVolta(++K, "DT", v).GetTexto(), "28/02/2007");
    v.SetDataHora(QDateTime(QDate(2006, 10, 15), QTime(0, 0)));
    EXPECT_EQ(IdaEVolta(++K, "TS", v).GetDataHora().date(), QDate(2006, 10, 15));
    v.SetDataHora(QDateTime(QDate(2007, 12, 31), QTime(23, 59, 58, 123)));
    const TValorFb Lido = IdaEVolta(++K, "TS", v);
    EXPECT_EQ(Lido.GetDataHora().date(), QDate(2007, 12, 31));
    // The milliseconds survive, and the date part can also be taken alone from the same value.
    EXPECT_EQ(Lido.GetDataHora().time(), QTime(23, 59, 58, 123));
    EXPECT_EQ(Lido.GetData(), QDate(2007, 12, 31));
    // Blobs longer than one segment, in 1252 too.
    QString Longo;
    // The text comes to 83,890 bytes in code page 1252, more than the 65,535 a single blob segment
    // can hold, so it has to be written and read in pieces.
    for (int i = 0; i < 5000; ++i)
        Longo += QStringLiteral("linha %1 ação\r\n").arg(i);
    v.SetTexto(Longo);
    EXPECT_EQ(IdaEVolta(++K, "B", v).GetTexto(), Longo);
    // Texts that hold numbers and dates are converted into the column's type.
    v.SetTexto("1234,5");
    // The comma is the decimal sign in a text: "1234,5" becomes 1,234.5000, that is 12,345,000
    // ten-thousandths.
    EXPECT_EQ(IdaEVolta(++K, "M4", v).GetMonetario(), 12'345'000);
    v.SetTexto("10/05/2004");
    EXPECT_EQ(IdaEVolta(++K, "DT", v).GetData(), QDate(2004, 5, 10));
    v.SetInteiro(1);
    EXPECT_EQ(IdaEVolta(++K, "C", v).GetTexto(), "1");
}

// Texts go into their slots byte by byte: the bytes stored are those of code page 1252, and a text
// that overflows its column only loses blanks.
TEST_F(TBancoConsulta, TextosNaColunaEmBytesDoCp1252) {
    // A null Guardado means a refusal only when Bytes is 0 too. With a byte count, as in the
    // fourth case, the row is stored and must read back as the text that was sent.
    struct TCaso {
        const char* Coluna;
        QString Texto;
        const char* Guardado; // null: refused
        int Bytes;
    };
    // clang-format off
    const TCaso Casos[] = {
        {"C", u"123456789012"_s,                "123456789012", 12}, // exactly the column's width
        {"V", u"12345678901234567890"_s,        "12345678901234567890", 20},
        {"C", u"ÇÃOéÿ€Œž"_s,                    "ÇÃOéÿ€Œž", 12},     // Latin-1 and the 0x80-0x9F range
        {"V", u"€‰Ÿ"_s + QChar(0x81),          nullptr, 4},        // checked apart below
        {"V", u"Ωmega"_s,                       "?mega", 5},        // outside the page
        {"V", u"12345678901234567890    "_s,    "12345678901234567890", 20},
        {"C", u"ÇÇÇÇÇÇÇÇÇÇÇÇ   "_s,             "ÇÇÇÇÇÇÇÇÇÇÇÇ", 12},
        {"V", u"12345678901234567890x"_s,       nullptr, 0},
        {"C", u"123456789012 x"_s,              nullptr, 0},
        {"V", u""_s,                            "", 0},             // empty, not null
        {"C", u""_s,                            "", 12},
    };
    // clang-format on
    int K = 0;
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Texto.toStdString());
        // K advances even for a refused text, so it stays equal to the position of the case; the
        // check after the loop depends on this when it looks for K = 4.
        ++K;
        TConsultaFb Insere(Transacao.get(),
                           QStringLiteral("INSERT INTO TIPOS (K, %1) VALUES (:K, :T)").arg(c.Coluna));
        Insere.ParametroPorNome("K").SetInteiro(K);
        Insere.ParametroPorNome("T").SetTexto(c.Texto);
        if (!c.Guardado && c.Bytes == 0) {
            // Only blanks may be dropped past the width. In "123456789012 x" a letter follows the
            // blank, so the whole text is refused.
            EXPECT_THROW(Insere.Executa(), EBancoFb);
            continue;
        }
        Insere.Executa();
        Transacao->ConfirmaRetendo();
        const QString Filtro = QStringLiteral(" FROM TIPOS WHERE K = %1").arg(K);
        // The engine counts the bytes itself. Twelve letters Ç give 12, one byte each, and a
        // CHAR(12) gives 12 even for an empty text because of its padding.
        EXPECT_EQ(Valor("SELECT OCTET_LENGTH(" + QString::fromLatin1(c.Coluna) + ")" + Filtro),
                  QString::number(c.Bytes));
        // An empty text must not turn into a null on its way to the column.
        EXPECT_EQ(
            Valor("SELECT IIF(" + QString::fromLatin1(c.Coluna) + " IS NULL, 'nulo', 'texto')" + Filtro),
            "texto");
        const QString Lido = Valor("SELECT " + QString::fromLatin1(c.Coluna) + Filtro);
        EXPECT_EQ(Lido, c.Guardado ? QString::fromUtf8(c.Guardado) : c.Texto);
    }
    // The bytes themselves, the unassigned 0x81 among them.
    EXPECT_EQ(Valor("SELECT IIF(CAST(V AS VARCHAR(20) CHARACTER SET OCTETS) = x'80899F81', 'sim', 'nao')"
                    " FROM TIPOS WHERE K = 4"),
              "sim");
}

TEST_F(TBancoConsulta, NulosEmTodasAsColunas) {
    TConsultaFb Insere(Transacao.get(), "INSERT INTO TIPOS (K, P, I, G, M4, M2, D, C, V, DT, TS, B) "
                                        "VALUES (1, :P, :I, :G, :M4, :M2, :D, :C, :V, :DT, :TS, :B)");
    for (int i = 1; i <= Insere.QtdeParametros(); ++i)
        Insere.Parametro(i).SetTexto("0"); // replaced by null below
    // The parameters had a value, so this shows that clearing turns them into nulls, not merely
    // that new ones start that way.
    Insere.LimpaParametros();
    Insere.Executa();
    TConsultaFb Le(Transacao.get(), "SELECT P, I, G, M4, M2, D, C, V, DT, TS, B FROM TIPOS");
    Le.Abre();
    // A null does not raise when read: it gives an empty text, zero, an invalid date or an invalid
    // variant. A caller that must tell it from a real zero has to ask EhNulo.
    for (int i = 1; i <= Le.QtdeCampos(); ++i) {
        SCOPED_TRACE(Le.NomeCampo(i).toStdString());
        EXPECT_TRUE(Le.Campo(i).EhNulo());
        EXPECT_EQ(Le.Campo(i).GetTexto(), "");
        EXPECT_EQ(Le.Campo(i).GetInteiro(), 0);
        EXPECT_EQ(Le.Campo(i).GetMonetario(), 0);
        EXPECT_FALSE(Le.Campo(i).GetData().isValid());
        EXPECT_FALSE(Le.Campo(i).GetVariante().isValid());
    }
    // An invalid date is a null as well.
    TConsultaFb Atualiza(Transacao.get(), "UPDATE TIPOS SET DT = :DT RETURNING DT");
    Atualiza.ParametroPorNome("DT").SetData(QDate());
    Atualiza.Executa();
    // RETURNING brings the stored value back, so the null is seen as the engine kept it.
    EXPECT_TRUE(Atualiza.Campo(1).EhNulo());
}

TEST_F(TBancoConsulta, ParametrosComNomeRepetidoEPosicionais) {
    InsereLinhas(6);
    TConjuntoFb q(Transacao.get(),
                  "SELECT K FROM TIPOS /* :NAO_E_PARAMETRO */ WHERE (I = :Dez OR K = :DEZ / 10 - 2)"
                  " AND V <> ':TAMPOUCO' -- nem :ESTE\n ORDER BY K");
    // The names inside the comments and the quoted text do not count, and :Dez and :DEZ are one
    // parameter. With 30, the condition takes I = 30, which is row 3, and K = 30 / 10 - 2, which
    // is row 1.
    EXPECT_EQ(q.QtdeParametros(), 1);
    EXPECT_EQ(q.BuscaParametro("NAO_E_PARAMETRO"), nullptr);
    q.ParametroPorNome("dez").SetInteiro(30);
    q.Abre();
    q.BuscaTodos();
    ASSERT_EQ(q.QtdeRegistros(), 2);
    EXPECT_EQ(q.Campo(1).GetInteiro(), 1);
    q.Proximo();
    EXPECT_EQ(q.CampoPorNome("k").GetInteiro(), 3);

    // Parameters keep their values when the statement changes; positions count from 1.
    q.SetSql("SELECT K FROM TIPOS WHERE I = :DEZ AND V = ?");
    EXPECT_EQ(q.QtdeParametros(), 2);
    // DEZ still holds 30 after the new statement, so only the second parameter has to be set. I =
    // 30 with "Impar" selects row 3.
    EXPECT_EQ(q.Parametro(1).GetInteiro(), 30);
    q.Parametro(2).SetTexto("Impar");
    q.Abre();
    EXPECT_EQ(q.Campo(1).GetInteiro(), 3);
    // Asking for what the statement does not have is a fault of the program, not of the database.
    EXPECT_THROW(q.Parametro(3), EUsoIndevidoFb);
    EXPECT_THROW(q.ParametroPorNome("OUTRO"), EUsoIndevidoFb);
    EXPECT_THROW(q.CampoPorNome("NENHUM"), EUsoIndevidoFb);
    EXPECT_THROW(q.Campo(2), EUsoIndevidoFb);
    // Positions count from 1, so 0 can mean "no such column". This is the way to ask without an
    // exception.
    EXPECT_EQ(q.PosicaoCampo("NENHUM"), 0);

    // With the check off, ":X" belongs to the block's body and only "?" is a parameter.
    TConsultaFb Bloco(Transacao.get(),
                      "EXECUTE BLOCK (Y INTEGER = ?) RETURNS (R INTEGER) AS DECLARE X INTEGER = 2;"
                      " BEGIN R = :X * :Y; SUSPEND; END");
    // While the check is on, the names inside the block are taken for parameters, and the
    // statement cannot be opened.
    EXPECT_THROW(Bloco.Abre(), EBancoFb);
    Bloco.SetVerificaParametros(false);
    ASSERT_EQ(Bloco.QtdeParametros(), 1);
    Bloco.Parametro(1).SetInteiro(21);
    Bloco.Abre();
    // X is 2 inside the block and Y receives the 21 bound above, so R is 42.
    EXPECT_EQ(Bloco.CampoPorNome("R").GetInteiro(), 42);
}

// Each name finds its own parameter whatever the order of the look-ups, the case of the name or
// the positional parameters between the named ones.
TEST_F(TBancoConsulta, ParametroPorNomeEmQualquerOrdem) {
    TConsultaFb q(Transacao.get(), "SELECT :A, ?, :B, :C, ?, :A FROM RDB$DATABASE");
    // The second :A shares the first one's parameter, so six marks make five parameters.
    ASSERT_EQ(q.QtdeParametros(), 5); // A, ?, B, C, ?
    // Repeated, backward and lower-case look-ups all run on the same query, so the result of one
    // may not depend on where the previous one ended.
    const char* const Sequencias[] = {"A B C", "C B A", "A A B B C C", "b c a", "C A", "B", "a C b"};
    for (const char* Sequencia : Sequencias) {
        SCOPED_TRACE(Sequencia);
        for (const QString& Nome : QString::fromLatin1(Sequencia).split(u' ')) {
            TParametroFb* p = q.BuscaParametro(Nome);
            ASSERT_NE(p, nullptr) << Nome.toStdString();
            EXPECT_EQ(p->GetNome().toUpper(), Nome.toUpper());
        }
        // An empty name must not match the parameters written as "?", which have no name to look
        // up.
        EXPECT_EQ(q.BuscaParametro(""), nullptr);
        EXPECT_EQ(q.BuscaParametro("D"), nullptr);
    }
    // The unnamed marks take positions 2 and 5, which puts B at 3 and C at 4. The address is
    // compared, so both look-ups must reach the same object.
    EXPECT_EQ(q.BuscaParametro("A"), &q.Parametro(1));
    EXPECT_EQ(q.BuscaParametro("B"), &q.Parametro(3));
    EXPECT_EQ(q.BuscaParametro("C"), &q.Parametro(4));
}

TEST_F(TBancoConsulta, ValoresQueNaoCabemSaoRecusados) {
    TConsultaFb Insere(Transacao.get(), "INSERT INTO TIPOS (K, P, C) VALUES (:K, :P, :C)");
    Insere.ParametroPorNome("K").SetInteiro(1);
    Insere.ParametroPorNome("C").SetTexto("123456789012   "); // blanks past the width are dropped
    Insere.Executa();
    Insere.ParametroPorNome("K").SetInteiro(2);
    Insere.ParametroPorNome("C").SetTexto("1234567890123");
    try {
        Insere.Executa();
        FAIL() << "a text longer than the column must be refused";
    } catch (const EBancoFb& e) {
        // Thirteen characters for a CHAR(12): unlike the blanks dropped above, a digit would be
        // lost, so the row is refused with the truncation error.
        EXPECT_EQ(e.CodigoSql(), -802);
        EXPECT_TRUE(e.Mensagem().contains("string right truncation")) << e.Mensagem();
    }
    Insere.ParametroPorNome("C").SetTexto("x");
    // C is made valid again first, so that P alone is at fault: 40000 is above the 32767 of a
    // SMALLINT.
    Insere.ParametroPorNome("P").SetInteiro(40000);
    EXPECT_THROW(Insere.Executa(), EBancoFb);
    Insere.ParametroPorNome("P").SetTexto("abc");
    try {
        Insere.Executa();
        FAIL() << "a text that is no number must be refused";
    } catch (const EBancoFb& e) {
        EXPECT_EQ(e.CodigoSql(), -413);
        EXPECT_TRUE(e.Mensagem().contains("abc")) << e.Mensagem();
    }
    Transacao->Confirma();
    // Only the row with K = 1 was stored; the three refused executions left nothing behind, and
    // the transaction could still be committed.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TIPOS"), "1");
}

TEST_F(TBancoConsulta, ExecutaContaLinhasEDevolveUmaLinha) {
    InsereLinhas(5);
    TConsultaFb Atualiza(Transacao.get(), "UPDATE TIPOS SET I = I + 1 WHERE V = :V");
    Atualiza.ParametroPorNome("V").SetTexto("Impar");
    Atualiza.Executa();
    // Of five rows, 1, 3 and 5 hold "Impar".
    EXPECT_EQ(Atualiza.LinhasAfetadas(), 3);
    TConsultaFb Devolve(Transacao.get(),
                        "UPDATE TIPOS SET M4 = :M WHERE K = 2 RETURNING K, M4, OLD.I AS ANTES");
    Devolve.ParametroPorNome("M").SetMonetario(MaiorValor);
    Devolve.Executa();
    // The returned row stays readable in the fields although no cursor is left open.
    EXPECT_FALSE(Devolve.EstaAberta());
    EXPECT_EQ(Devolve.CampoPorNome("K").GetInteiro(), 2);
    EXPECT_EQ(Devolve.Campo(2).GetMonetario(), MaiorValor);
    // OLD.I is the value before this update. Row 2 holds "par", so the first update passed it by
    // and it is still 20.
    EXPECT_EQ(Devolve.CampoPorNome("antes").GetInteiro(), 20);
    // A query is opened when it is "executed".
    TConsultaFb Conta(Transacao.get(), "SELECT COUNT(*) FROM TIPOS");
    Conta.Executa();
    EXPECT_TRUE(Conta.EstaAberta());
    EXPECT_EQ(Conta.Campo(1).GetInteiro(), 5);
    TConsultaFb Apaga(Transacao.get(), "DELETE FROM TIPOS");
    // A statement that returns no rows can only be executed; opening it is an error.
    EXPECT_THROW(Apaga.Abre(), EBancoFb);
}

TEST_F(TBancoConsulta, CursorUnidirecional) {
    InsereLinhas(3);
    TConsultaFb q(Transacao.get(), "SELECT K FROM TIPOS ORDER BY K");
    q.Abre();
    EXPECT_TRUE(q.Inicio());
    EXPECT_FALSE(q.Fim());
    q.Primeiro(); // still on the first row: allowed
    std::vector<qint64> Lidos;
    // The usual loop over a cursor. Abre already stands on the first row, so the row is read
    // before Proximo is called.
    for (; !q.Fim(); q.Proximo())
        Lidos.push_back(q.Campo(1).GetInteiro());
    EXPECT_EQ(Lidos, (std::vector<qint64>{1, 2, 3}));
    EXPECT_FALSE(q.Inicio());
    // Past the end the last row stays current.
    EXPECT_EQ(q.Campo(1).GetInteiro(), 3);
    EXPECT_EQ(q.QtdeRegistros(), 3);
    // A forward-only cursor cannot go back. Primeiro was accepted earlier only because the cursor
    // had not left the first row.
    EXPECT_THROW(q.Anterior(), EBancoFb);
    EXPECT_THROW(q.Primeiro(), EBancoFb);

    // Opening again runs the query anew and is the way back to the first row.
    q.Abre();
    q.Ultimo();
    EXPECT_TRUE(q.Fim());
    EXPECT_EQ(q.Campo(1).GetInteiro(), 3);

    q.SetSql("SELECT K FROM TIPOS WHERE K > 100");
    // With no rows, both Inicio and Fim hold, and reading a field gives null, but writing one is
    // refused because there is no row to hold the value.
    q.Abre();
    EXPECT_TRUE(q.Inicio());
    EXPECT_TRUE(q.Fim());
    EXPECT_TRUE(q.EstaVazia());
    EXPECT_TRUE(q.Campo(1).EhNulo());
    EXPECT_THROW(q.Campo(1).SetInteiro(1), EBancoFb);
}

TEST_F(TBancoConsulta, ConjuntoNavegaNosDoisSentidos) {
    InsereLinhas(4);
    TConjuntoFb q(Transacao.get(), "SELECT K FROM TIPOS ORDER BY K");
    q.Abre();
    // Opening fetches just the first row, so QtdeRegistros is what has been read so far and not
    // the size of the result.
    EXPECT_EQ(q.QtdeRegistros(), 1); // read as needed
    EXPECT_TRUE(q.Inicio());
    q.Anterior();
    EXPECT_TRUE(q.Inicio());
    EXPECT_EQ(q.Campo(1).GetInteiro(), 1);
    q.Ultimo();
    EXPECT_TRUE(q.Fim());
    EXPECT_FALSE(q.Inicio());
    EXPECT_EQ(q.QtdeRegistros(), 4);
    EXPECT_EQ(q.NumeroRegistro(), 4);
    // Moving past the last row changes nothing but keeps Fim set, and the step back afterwards
    // goes from row 4 to row 3.
    q.Proximo();
    EXPECT_TRUE(q.Fim());
    EXPECT_EQ(q.Campo(1).GetInteiro(), 4);
    q.Anterior();
    EXPECT_FALSE(q.Fim());
    EXPECT_EQ(q.Campo(1).GetInteiro(), 3);
    q.Primeiro();
    EXPECT_TRUE(q.Inicio());
    EXPECT_FALSE(q.Fim());
    q.Anterior();
    EXPECT_TRUE(q.Inicio());
    EXPECT_EQ(q.Campo(1).GetInteiro(), 1);

    std::vector<qint64> Volta;
    q.Ultimo();
    // Reaching row 1 with Anterior does not set Inicio; only a further step back does. That is why
    // 1 is still collected, just as the forward loop collects the last row.
    for (; !q.Inicio(); q.Anterior())
        Volta.push_back(q.Campo(1).GetInteiro());
    EXPECT_EQ(Volta, (std::vector<qint64>{4, 3, 2, 1}));

    q.SetSql("SELECT K FROM TIPOS WHERE K < 0");
    q.Abre();
    q.BuscaTodos();
    EXPECT_TRUE(q.Inicio());
    EXPECT_TRUE(q.Fim());
    EXPECT_EQ(q.QtdeRegistros(), 0);
    EXPECT_EQ(q.NumeroRegistro(), 0);
    // Moving within an empty set is allowed and leaves both ends set.
    q.Ultimo();
    EXPECT_TRUE(q.Inicio() && q.Fim());
}

// The row accessor reads every column as the field does, and compares texts in the row the way
// GetTexto would compare them.
TEST_F(TBancoConsulta, LinhaLeComoOCampoECompara) {
    TConsultaFb Insere(Transacao.get(),
                       "INSERT INTO TIPOS (K, P, I, G, M4, C, V) VALUES (?, ?, ?, ?, ?, ?, ?)");
    struct Caso {
        int K, P, I;
        qint64 G, M4;
        const char* C;
        const char* V;
    };
    // clang-format off
    const Caso Casos[] = {
        {1, -32768, 2147483647, -9'000'000'000'000'000'000, 1'234'5600, "0561", "Impar"},
        {2, 0, -1, 0, -100, " meio", "Ação €"},
        {3, 7, 0, 1, 0, "", ""},
    };
    // clang-format on
    for (const Caso& c : Casos) {
        Insere.Parametro(1).SetInteiro(c.K);
        Insere.Parametro(2).SetInteiro(c.P);
        Insere.Parametro(3).SetInteiro(c.I);
        Insere.Parametro(4).SetInteiro(c.G);
        Insere.Parametro(5).SetMonetario(c.M4);
        Insere.Parametro(6).SetTexto(QString::fromUtf8(c.C));
        Insere.Parametro(7).SetTexto(QString::fromUtf8(c.V));
        Insere.Executa();
    }
    // A fourth row with nulls everywhere except in the key, so the comparisons below also run on
    // nulls.
    TConsultaFb Nulos(Transacao.get(), "INSERT INTO TIPOS (K) VALUES (4)");
    Nulos.Executa();
    Transacao->ConfirmaRetendo();

    TConsultaFb Le(Transacao.get(), "SELECT K, P, I, G, M4, C, V FROM TIPOS ORDER BY K");
    int Linhas = 0;
    for (Le.Abre(); !Le.Fim(); Le.Proximo(), ++Linhas) {
        // The accessor is taken again for each row, after the cursor has moved.
        const TLinhaFb Linha = Le.Linha();
        for (int i = 1; i <= Le.QtdeCampos(); ++i) {
            SCOPED_TRACE(QStringLiteral("%1 da linha %2").arg(Le.NomeCampo(i)).arg(Linhas + 1).toStdString());
            const QString Texto = Le.Campo(i).GetTexto();
            EXPECT_EQ(Linha.GetTexto(i), Texto);
            // Comparing isNull as well keeps a null column apart from an empty text, which the
            // equality above treats as the same.
            EXPECT_EQ(Linha.GetTexto(i).isNull(), Texto.isNull());
            if (i <= 5) { // the numbers
                EXPECT_EQ(Linha.GetInteiro(i), Le.Campo(i).GetInteiro());
            }
            // The bytes of a text are those its text is written as; numbers and nulls have none.
            const TLinhaFb::TBytesTexto Bytes = Linha.BytesTexto(i);
            // Conjunto is negative when there are no text bytes to give. Only C and V, columns 6
            // and 7, can have them, and only when they are not null.
            EXPECT_EQ(Bytes.Conjunto >= 0, i > 5 && !Texto.isNull());
            if (Bytes.Conjunto >= 0) {
                EXPECT_EQ(Bytes.Bytes, ParaCp1252(Texto));
            }
            EXPECT_TRUE(Linha.TextoIgual(i, Texto));
            // A text longer by one character at either end must not match, so a comparison of the
            // common part alone would fail here.
            EXPECT_FALSE(Linha.TextoIgual(i, Texto + u'x'));
            EXPECT_FALSE(Linha.TextoIgual(i, u'x' + Texto));
            if (!Texto.isEmpty()) {
                QString Outro = Texto;
                // Swaps the last character for a different one, 0 for 1 or anything else for 0.
                // The length is unchanged, so the difference has to be found in the contents.
                Outro[Outro.size() - 1] = Outro.back() == u'0' ? u'1' : u'0';
                EXPECT_FALSE(Linha.TextoIgual(i, Outro));
            }
        }
    }
    EXPECT_EQ(Linhas, 4);
}

// A set opened again fetches into the rows of its earlier opening: nothing of them may show.
TEST_F(TBancoConsulta, ConjuntoReabertoNaoGuardaNadaDaAberturaAnterior) {
    InsereLinhas(6);
    // Row 4 gets nulls so that, on a later opening, they land where an earlier row had text.
    TConsultaFb Limpa(Transacao.get(), "UPDATE TIPOS SET V = NULL, C = NULL WHERE K = 4");
    Limpa.Executa();
    Transacao->ConfirmaRetendo();
    TConjuntoFb q(Transacao.get(), "SELECT K, C, V, I FROM TIPOS WHERE K >= ? ORDER BY K");
    // Opens the set from a given key and turns each row into one text, such as
    // "1|100000001|Impar|10|". The last part tells a null V from an empty one.
    const auto Le = [&](int Desde) {
        q.Parametro(1).SetInteiro(Desde);
        q.Abre();
        q.BuscaTodos();
        QStringList Linhas;
        for (q.Primeiro(); !q.Fim(); q.Proximo())
            Linhas << QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(q.Campo(1).GetInteiro())
                          .arg(q.Campo(2).GetTexto(), q.Campo(3).GetTexto())
                          .arg(q.Campo(4).GetInteiro())
                          .arg(q.Campo(3).EhNulo() ? "nulo" : "");
        return Linhas;
    };
    const QStringList Todas = Le(1);
    ASSERT_EQ(Todas.size(), 6);
    EXPECT_EQ(Todas[3], "4|||40|nulo");
    // Fewer rows, then the shorter texts and nulls where longer texts were, then all again.
    EXPECT_EQ(Le(4), Todas.mid(3));
    EXPECT_EQ(Le(2), Todas.mid(1));
    // An opening without rows in between must not bring back those of the previous one.
    EXPECT_EQ(Le(7), QStringList());
    EXPECT_EQ(Le(1), Todas);
    // Another statement with another layout over the same rows.
    q.SetSql("SELECT V, K FROM TIPOS WHERE K >= ? ORDER BY K DESC");
    // The new statement has V before K and fewer columns, so a column offset left from the old
    // layout would give wrong values. Descending from 6, the rows are 6 "par" and 5 "Impar".
    q.Parametro(1).SetInteiro(5);
    q.Abre();
    q.BuscaTodos();
    EXPECT_EQ(q.QtdeRegistros(), 2);
    EXPECT_EQ(q.Campo(1).GetTexto(), "par");
    EXPECT_EQ(q.Campo(2).GetInteiro(), 6);
    q.Proximo();
    EXPECT_EQ(q.Campo(1).GetTexto(), "Impar");
    EXPECT_EQ(q.Campo(2).GetInteiro(), 5);
}

// A row read by its number leaves the current row, and where it stands, as they were; each opening
// has a number of its own, also against another set opened in the meantime.
TEST_F(TBancoConsulta, ConjuntoLeUmaLinhaPeloNumeroSemSeMover) {
    InsereLinhas(5);
    TConjuntoFb q(Transacao.get(), "SELECT K, V FROM TIPOS ORDER BY K");
    TConjuntoFb Outro(Transacao.get(), "SELECT K FROM TIPOS");
    q.Abre();
    // Kept to be compared after the set is opened again, once another set has been opened in
    // between.
    const quint64 Primeira = q.Abertura();
    q.BuscaTodos();
    q.Primeiro();
    q.Proximo();
    q.Proximo();
    // The steps go 1, 2, 3 and back to 2, a position where neither end flag is set, so any change
    // made by LinhaNumero would be noticed.
    q.Anterior(); // on the second row, neither at the start nor at the end
    EXPECT_EQ(q.LinhaNumero(1).GetInteiro(1), 1);
    EXPECT_EQ(q.LinhaNumero(5).GetInteiro(1), 5);
    EXPECT_EQ(q.LinhaNumero(4).GetTexto(2), q.LinhaNumero(2).GetTexto(2));
    EXPECT_EQ(q.NumeroRegistro(), 2);
    EXPECT_FALSE(q.Inicio());
    EXPECT_FALSE(q.Fim());
    EXPECT_EQ(q.Campo(1).GetInteiro(), 2);
    // Numbers run from 1 to the five rows read, so 0 and 6 are the first ones outside on each
    // side.
    for (int Fora : {0, 6})
        EXPECT_THROW(q.LinhaNumero(Fora), EBancoFb) << Fora;

    Outro.Abre();
    q.Abre();
    EXPECT_NE(q.Abertura(), Primeira);
    EXPECT_NE(q.Abertura(), Outro.Abertura());
    q.Fecha();
    // Once the set is closed there are no rows to number, and even row 1 is refused.
    EXPECT_THROW(q.LinhaNumero(1), EBancoFb);
}

TEST_F(TBancoConsulta, LocalizaExatoEPorPrefixoIgnorandoBrancosDoChar) {
    Cria("CREATE TABLE PESSOAS (IN_PF_PJ CHAR(1), NR_PF_PJ CHAR(12), NOME VARCHAR(40), N INTEGER, M "
         "NUMERIC(18,4));"
         "INSERT INTO PESSOAS VALUES ('1', '123456789', 'Ana', 1, 1.5);"
         "INSERT INTO PESSOAS VALUES ('2', '123456780001', 'Bar Ltda', 2, 2);"
         "INSERT INTO PESSOAS VALUES ('2', '123456780002', 'bar filial', 3, NULL);"
         "INSERT INTO PESSOAS VALUES ('2', '987654320001', 'Outra', 4, 4);");
    TConjuntoFb q(Transacao.get(), "SELECT * FROM PESSOAS ORDER BY N");
    q.Abre();
    struct TCaso {
        QString Campos;
        QVariantList Valores;
        bool Parcial;
        int Esperado; // value of N, 0 = not found
    };
    // A partial search takes the first row that begins with the text: "12345678" after "2" finds N
    // = 2, not 3. Case counts, so "bar" passes over "Bar Ltda" and finds 3. A null value finds the
    // row whose M is null, and the text "2" matches the number 2.
    const TCaso Casos[] = {
        {"NR_PF_PJ", {"123456789"}, false, 1},
        {"NR_PF_PJ", {"123456789   "}, false, 1}, // the key's padding does not matter either
        {"NR_PF_PJ", {"12345678"}, false, 0},
        {"NR_PF_PJ", {"12345678"}, true, 1},
        {"IN_PF_PJ;NR_PF_PJ", {"2", "12345678"}, true, 2},
        {"in_pf_pj; nr_pf_pj", {"2", "987654320001"}, false, 4},
        {"IN_PF_PJ;NR_PF_PJ", {"1", "98765432"}, true, 0},
        {"NOME", {"bar"}, true, 3}, // with regard to case
        {"NOME", {"BAR"}, true, 0},
        {"N", {3}, false, 3},
        {"N", {qlonglong(4)}, false, 4},
        {"N", {"2"}, false, 2},
        {"M", {QVariant()}, false, 3},
        {"IN_PF_PJ;M", {"2", 2}, false, 2},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE((c.Campos + " " + c.Valores.first().toString()).toStdString());
        q.Primeiro();
        // Starts from the second row, so a search that fails back to the first row or to the end
        // would be seen.
        q.Proximo(); // a miss leaves the current row where it was
        const qint64 Antes = q.CampoPorNome("N").GetInteiro();
        EXPECT_EQ(q.Localiza(c.Campos, c.Valores, c.Parcial), c.Esperado != 0);
        EXPECT_EQ(q.CampoPorNome("N").GetInteiro(), c.Esperado ? c.Esperado : Antes);
        if (c.Esperado) {
            // A find clears both end flags, even when the row found is the first one, as with N =
            // 1, or the last, as with N = 4.
            EXPECT_FALSE(q.Inicio() || q.Fim());
        }
    }
    // The searches read on as far as they needed, and a miss had to go through the whole set, so
    // all four rows are now held.
    EXPECT_EQ(q.QtdeRegistros(), 4);
    EXPECT_THROW(q.Localiza("NENHUM", QVariant("x")), EUsoIndevidoFb);
    // Two columns need two values; a list of another length is a mistake in the call and not a
    // miss.
    EXPECT_THROW(q.Localiza("N;NOME", QVariantList{1}), EUsoIndevidoFb);
}

TEST_F(TBancoConsulta, AlteracoesLocaisNaoVaoAoBanco) {
    InsereLinhas(3);
    TConjuntoFb q(Transacao.get(), "SELECT K, C, V, M4 FROM TIPOS ORDER BY K");
    q.Abre();
    q.Proximo();
    // Fields of a set can be written, but only the row held in memory changes; no statement is
    // sent.
    q.Campo(2).SetTexto("alterado");
    q.CampoPorNome("M4").SetMonetario(MaiorValor);
    q.CampoPorNome("V").SetNulo();
    EXPECT_EQ(q.Campo(2).GetTexto(), "alterado");
    EXPECT_EQ(q.Campo(4).GetMonetario(), MaiorValor);
    EXPECT_TRUE(q.Campo(3).EhNulo());
    // The text has 24 characters for a column of 12, and the limit holds for local changes too.
    EXPECT_THROW(q.Campo(2).SetTexto("longo demais p/ CHAR(12)"), EBancoFb);

    q.AcrescentaLinha();
    // Only two rows had been needed until here. The count of 4 shows that the remaining row is
    // fetched before the new one is put after it.
    EXPECT_EQ(q.QtdeRegistros(), 4);
    EXPECT_EQ(q.NumeroRegistro(), 4);
    // The new row becomes the current one and starts with nulls.
    EXPECT_TRUE(q.Campo(1).EhNulo());
    q.Campo(1).SetInteiro(99);
    // A value of a parameter goes into a column as it is.
    TParametroFb p;
    p.SetTexto("novo");
    q.Campo(3).SetValor(p);
    // The search finds the appended row by the key just given to it, so local rows take part in it
    // like fetched ones.
    EXPECT_TRUE(q.Localiza("K", 99));
    EXPECT_EQ(q.Campo(3).GetTexto(), "novo");

    q.Primeiro();
    q.ExcluiLinha();
    EXPECT_EQ(q.QtdeRegistros(), 3);
    // After a deletion the following row becomes current, here the one with K = 2.
    EXPECT_EQ(q.Campo(1).GetInteiro(), 2);
    q.Ultimo();
    q.ExcluiLinha();
    // The last row, the added 99, has none after it, so the one before it becomes current.
    EXPECT_EQ(q.Campo(1).GetInteiro(), 3);
    EXPECT_TRUE(q.Localiza("K", 2));
    // The changes to row 2 belong to the row and not to its position, and they survive the
    // deletions around it.
    EXPECT_EQ(q.Campo(2).GetTexto(), "alterado");

    Transacao->Confirma();
    // Even after a commit the table has its three original rows, with the first C of row 2 and no
    // M4, though the set was changed, extended and cut.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TIPOS"), "3");
    EXPECT_EQ(Valor("SELECT C FROM TIPOS WHERE K = 2"), "100000002");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TIPOS WHERE M4 IS NOT NULL"), "0");
}
