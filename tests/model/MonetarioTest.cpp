/*
 * Checks amounts of money held as integers of ten-thousandths, from their text and 15-digit file
 * forms to totals that follow their parts. The first tests run tables of inputs and expected
 * results through parsing, rounding and refusal. Later ones link parts, totals and observers: a
 * change told by a part marks the total as not calculated and tells its observers, and the next
 * read adds the parts again. Releasing an object must undo its links on both sides, which the last
 * tests force with a reset and the end of a block.
 */
#include "Monetario.h"

#include "Erros.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>

namespace {

// Keeps only counts, so a test can demand an exact number of notices, including none. A registered
// observer must be alive or removed when its subject is released, because the release calls it
// too.
struct TContaAvisos : IObservador {
    int Alteracoes = 0;
    int Liberacoes = 0;
    void AoAlterar(IObservavel*) override { ++Alteracoes; }
    void AoLiberar(IObservavel*) override { ++Liberacoes; }
};

// One real is 10000 units and a cent is 100, which leaves two digits below the cent. Reais(1234,
// 56) gives 12340000 + 5600 = 12345600, and Reais(0, 5) is five cents, not fifty.
constexpr qint64 Reais(qint64 r, qint64 Centavos = 0) {
    return r * 10000 + Centavos * 100;
}

} // namespace

TEST(TMonetario, FiltraTexto) {
    // Digits, the first comma and at most three decimals survive. In "R$ 1.234,567 9" the 567
    // fills the decimals, so the 9 is dropped. The minus goes too, which is why "-50" is later
    // accepted as 50.
    const struct {
        const char* Entrada;
        const char* Saida;
    } Casos[] = {
        {"R$ 1.234,567 9", "1234,567"},
        {"-50,00", "50,00"},
        {"12,3,4", "12,34"},
        {"abc", ""},
        {",,5", ",5"},
        {"1,2345", "1,234"},
        {"1 000", "1000"},
        {"", ""},
        {"٣", ""}, // only ASCII digits are digits of an amount
    };
    for (const auto& c : Casos) {
        QString Texto = QString::fromUtf8(c.Entrada);
        TMonetario::FiltraTexto(Texto);
        EXPECT_EQ(Texto, QString::fromUtf8(c.Saida)) << c.Entrada;
    }
}

TEST(TMonetario, SetTextoEstritoGuardaOuRecusaSemMexer) {
    // Starting from 7 reais instead of 0 shows that blank text really sets 0 and that a refused
    // text leaves the old amount alone.
    const qint64 Anterior = Reais(7);
    const struct {
        const char* Texto;
        std::optional<qint64> Valor; // empty: refused with 190
        // Holds the text when it gives no number, as with "," or digits beyond the range of
        // qint64. It is empty when the number is readable but above the ceiling.
        const char* Parametro;       // of the refusal
    } Casos[] = {
        {"1.234,56", Reais(1234, 56), ""},
        {"0,005", 50, ""},
        {",5", Reais(0, 50), ""},
        {"5,", Reais(5), ""},
        {"-50", Reais(50), ""},
        {"", 0, ""},
        {"   ", 0, ""},
        {"99.999.999.999,99", TMonetario::LimiteMaximo, ""},
        {"99999999999,991", std::nullopt, ""}, // above the ceiling by a tenth of a cent
        {"100.000.000.000,00", std::nullopt, ""},
        {",", std::nullopt, ","},
        {"99999999999999999999999", std::nullopt, "99999999999999999999999"},
    };
    for (const auto& c : Casos) {
        TMonetario m;
        m.SetValor(Anterior);
        // Tests whether a value is present, not whether it differs from zero: the blank rows
        // expect 0 and are accepted cases.
        if (c.Valor) {
            m.SetTexto(QString::fromUtf8(c.Texto));
            EXPECT_EQ(m.GetValorComSinal(), *c.Valor) << c.Texto;
            continue;
        }
        try {
            m.SetTexto(QString::fromUtf8(c.Texto));
            ADD_FAILURE() << c.Texto << " was accepted";
        } catch (const EMonetarioInvalido& e) {
            EXPECT_EQ(e.Codigo, 190) << c.Texto;
            EXPECT_EQ(e.Parametros, QString::fromUtf8(c.Parametro)) << c.Texto;
            EXPECT_TRUE(
                e.Mensagem().startsWith(u"Valor excede o máximo permitido pelo programa: 99.999.999.999,99"));
        }
        EXPECT_EQ(m.GetValorComSinal(), Anterior) << c.Texto;
    }
}

TEST(TMonetario, TextosArredondamNaTerceiraDecimal) {
    // What lies below the cent decides: 12349 leaves 49 units and gives 1,23, while 12350 leaves
    // 50 and gives 1,24. In 9999999 the carry runs through to 1000,00.
    const struct {
        qint64 Valor;
        const char* Texto;
        const char* Formatado;
    } Casos[] = {
        {0, "0,00", "0,00"},
        {Reais(1234, 50), "1234,50", "1.234,50"},
        {12349, "1,23", "1,23"},
        {12350, "1,24", "1,24"},
        {49, "0,00", "0,00"},
        {50, "0,01", "0,01"},
        {9999999, "1000,00", "1.000,00"}, // 999,9999
        {Reais(1000000), "1000000,00", "1.000.000,00"},
        {Reais(123456), "123456,00", "123.456,00"},
        {TMonetario::LimiteMaximo, "99999999999,99", "99.999.999.999,99"},
        {-Reais(50), "0,00", "0,00"}, // a negative amount reads 0
    };
    for (const auto& c : Casos) {
        TMonetario m;
        m.SetValor(c.Valor);
        EXPECT_EQ(m.GetTexto(), QString::fromUtf8(c.Texto)) << c.Valor;
        EXPECT_EQ(m.GetTextoFormatado(), QString::fromUtf8(c.Formatado)) << c.Valor;
    }
    // Signed amounts (reports of totals) round away from zero too.
    EXPECT_EQ(TMonetario::FormataValor(-12350, 2, true), u"-1,24");
    // The minus must vanish when the amount rounds to nothing, so this is not "-0,00".
    EXPECT_EQ(TMonetario::FormataValor(-49, 2, true), u"0,00");
    EXPECT_EQ(TMonetario::FormataValor(-Reais(1234567), 2, true), u"-1.234.567,00");
}

TEST(TMonetario, ValorMaiorQueOCampoDeArquivoEhErroNuncaCorte) {
    // Amounts above the ceiling reach a field through sums and imports of old files.
    const struct {
        // The largest fit is 99999999999999900 units, or 999999999999999 cents; one cent more
        // needs a 16th digit. At the qint64 maximum, adding 50 units to round would overflow, yet
        // the result must be the same refusal.
        qint64 Valor;
        const char* Campo; // nullptr: does not fit
    } Casos[] = {
        {Reais(9999999999999, 99), "999999999999999"},
        {Reais(10000000000000), nullptr},
        {Reais(12345678901234, 56), nullptr},
        {std::numeric_limits<qint64>::max(), nullptr},
    };
    for (const auto& c : Casos) {
        TMonetario m;
        // SetValor takes amounts above the ceiling that SetTexto refuses, so the limit of the
        // field has to be enforced on writing.
        m.SetValor(c.Valor);
        if (c.Campo) {
            EXPECT_EQ(m.GetTextoArquivo(), QString::fromLatin1(c.Campo)) << c.Valor;
            continue;
        }
        try {
            const QString Campo = m.GetTextoArquivo();
            ADD_FAILURE() << c.Valor << " written as " << Campo.toStdString();
        } catch (const EMonetarioInvalido& e) {
            EXPECT_EQ(e.Codigo, 190);
        }
    }
}

TEST(TMonetario, CampoDeArquivoDeQuinzeDigitos) {
    const struct {
        qint64 Valor;
        const char* Campo;
    } Escritos[] = {
        {0, "000000000000000"},         {Reais(1234, 50), "000000000123450"},
        {12350, "000000000000124"},     {TMonetario::LimiteMaximo, "009999999999999"},
        {-Reais(3), "000000000000000"},
    };
    for (const auto& c : Escritos) {
        TMonetario m;
        m.SetValor(c.Valor);
        EXPECT_EQ(m.GetTextoArquivo(), QString::fromLatin1(c.Campo)) << c.Valor;
    }

    const qint64 Anterior = Reais(7);
    const struct {
        const char* Campo;
        // Reading a field reports by return code, 0 for success, and does not throw for these
        // inputs. 190 means a number above the ceiling: 010000000000000 is 10000000000000 cents,
        // one more than the ceiling's 9999999999999. Either refusal keeps the old amount.
        quint16 Codigo;
        qint64 Valor; // after the call
    } Lidos[] = {
        {"000000000123450", 0, Reais(1234, 50)},
        {"009999999999999", 0, TMonetario::LimiteMaximo},
        {"5", 0, 500}, // the last digits are the cents, even in a short field
        {"12", 0, 1200},
        {"100", 0, Reais(1, 0)},
        {"00000000012345 ", 135, Anterior},
        {"-00000000012345", 135, Anterior},
        {"", 135, Anterior},
        {"0000000001234,5", 135, Anterior},
        {"010000000000000", 190, Anterior},
        {"9999999999999999999999999", 135, Anterior}, // no amount of this machine
    };
    for (const auto& c : Lidos) {
        TMonetario m;
        m.SetValor(Anterior);
        EXPECT_EQ(m.SetTextoArquivo(QString::fromLatin1(c.Campo)), c.Codigo) << c.Campo;
        EXPECT_EQ(m.GetValorComSinal(), c.Valor) << c.Campo;
    }
}

TEST(TMonetario, AvisaSoQuandoOValorMuda) {
    TMonetario m;
    TContaAvisos o;
    m.AdicionaObservador(&o);
    // "10,00", "10" and Reais(10) are all 100000 units, so only the first of these three calls
    // gives a notice.
    m.SetTexto("10,00");
    m.SetTexto("10");
    m.SetValor(Reais(10));
    EXPECT_EQ(o.Alteracoes, 1);
    m.SetModificado(false);
    m.Limpa();
    m.Limpa(); // clearing always tells
    EXPECT_EQ(o.Alteracoes, 3);
    EXPECT_TRUE(m.Modificado);
    // Blank text gives a notice although the amount is already 0, just as Limpa does.
    m.SetTexto("  ");
    EXPECT_EQ(o.Alteracoes, 4);

    TMonetario Outro;
    Outro.SetValor(Reais(2));
    // Soma and Subtrai change the amount silently: 0 + 2 + 2 - 2 leaves 2 reais and the count
    // stays at 4.
    m.Soma(Outro);
    m.Soma(Outro);
    m.Subtrai(Outro);
    EXPECT_EQ(m.GetValorComSinal(), Reais(2));
    Outro.SetValor(-Reais(5)); // reads 0
    // The operand counts as it reads; taken with its sign, -5 would raise the amount to 7.
    m.Subtrai(Outro);
    EXPECT_EQ(m.GetValorComSinal(), Reais(2));
    EXPECT_EQ(o.Alteracoes, 4);
    // The observer is declared after m and destroyed before it, so it must be removed or the
    // release of m would call a dead object.
    m.RemoveObservador(&o);
}

TEST(TNumero, ContagemSemDecimais) {
    TNumero n;
    // Counts share the scale of money, so 3 is stored as 30000; only the texts drop the decimals.
    n.SetValor(3 * TMonetario::Escala);
    EXPECT_EQ(n.GetValorComSinal(), 30000);
    EXPECT_EQ(n.GetTexto(), u"3");
    n.SetValor(1234 * TMonetario::Escala);
    EXPECT_EQ(n.GetTexto(), u"1234");
    EXPECT_EQ(n.GetTextoFormatado(), u"1.234");
    n.SetTexto("12");
    EXPECT_EQ(n.GetValorComSinal(), 120000);
}

TEST(TDragMonetario, CarregaSeuProprioValor) {
    TDragMonetario Drag("1.234,5");
    EXPECT_EQ(Drag.GetValor()->GetValorComSinal(), Reais(1234, 50));
    EXPECT_EQ(Drag.GetValor()->GetTexto(), u"1234,50");
    EXPECT_TRUE(Drag.hasFormat(QString::fromLatin1(TDragMonetario::Formato)));
    // The refusal leaves through the constructor, so it must be caught where the object is
    // created.
    EXPECT_THROW(TDragMonetario(","), EMonetarioInvalido);
}

// ------------------------------------------------------------------------------------------------- totals

class TMonetarioTotalTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so Total goes while its parts are still alive.
    TMonetario A, B, C;
    TMonetarioTotal Total;
    TContaAvisos Obs;

    void SetUp() override {
        A.SetValor(Reais(100));
        B.SetValor(Reais(150));
        C.SetValor(Reais(30));
        Total.AdicionaObservador(&Obs);
    }
    // Obs is destroyed before Total and must be unlinked first.
    void TearDown() override { Total.RemoveObservador(&Obs); }
};

TEST_F(TMonetarioTotalTest, SomaAdicionadasESubtraiAsOutras) {
    Total.AdicionaParcela(&A);
    Total.SubtraiParcela(&B);
    EXPECT_EQ(Total.GetValorComSinal(), -Reais(50));
    // The sign survives only in GetValorComSinal: 100 - 150 is -50 there, but 0 here and in the
    // text.
    EXPECT_EQ(Total.GetValor(), 0);
    EXPECT_EQ(Total.GetTexto(), u"0,00");
    // Added after a subtracted one, C still goes in among the added parts.
    Total.AdicionaParcela(&C);
    EXPECT_EQ(Total.QtdeAdicionadas(), 2u);
    EXPECT_EQ(Total.GetValorComSinal(), -Reais(20));
    // A total is never set.
    Total.SetValor(Reais(1));
    Total.SetTexto("5");
    EXPECT_EQ(Total.GetValorComSinal(), -Reais(20));
}

TEST_F(TMonetarioTotalTest, SegueAsParcelasSoQuandoLido) {
    Total.AdicionaParcela(&A);
    Total.AdicionaParcela(&B);
    EXPECT_EQ(Total.GetValor(), Reais(250));
    Total.SetModificado(false);
    const int Antes = Obs.Alteracoes;
    A.SetTexto("1,00");
    // Must be checked before the next GetValor, which recalculates and makes it true again.
    EXPECT_FALSE(Total.EstaCalculado());
    EXPECT_TRUE(Total.Modificado);
    EXPECT_EQ(Obs.Alteracoes, Antes + 1);
    EXPECT_EQ(Total.GetValor(), Reais(151));
    EXPECT_TRUE(Total.EstaCalculado());

    // Soma and Subtrai on a part tell nobody, so the total keeps its sum.
    A.Soma(C);
    EXPECT_EQ(Total.GetValor(), Reais(151));
    Total.Recalcula();
    EXPECT_EQ(Total.GetValor(), Reais(181));

    // A total of totals follows a change two levels down.
    TMonetarioTotal Geral;
    Geral.AdicionaParcela(&Total);
    Geral.SubtraiParcela(&C);
    EXPECT_EQ(Geral.GetValor(), Reais(151));
    // The notice passes from B through Total to Geral, which then reads 31 + 200 - 30 = 201.
    B.SetValor(Reais(200));
    EXPECT_EQ(Geral.GetValor(), Reais(201));
}

TEST_F(TMonetarioTotalTest, LimpaLargaAsParcelas) {
    Total.AdicionaParcela(&A);
    Total.SubtraiParcela(&B);
    const int Antes = Obs.Alteracoes;
    Total.Limpa();
    EXPECT_EQ(Obs.Alteracoes, Antes + 1);
    EXPECT_EQ(Total.QtdeParcelas(), 0u);
    EXPECT_EQ(A.QtdeObservadores(), 0u);
    EXPECT_EQ(B.QtdeObservadores(), 0u);
    A.SetValor(Reais(9));
    EXPECT_EQ(Obs.Alteracoes, Antes + 1);
    EXPECT_EQ(Total.GetValorComSinal(), 0);
}

TEST_F(TMonetarioTotalTest, ParcelaLiberadaSaiDaSomaSemTrocarSinais) {
    const struct {
        const char* Caso;
        bool AdicionadaDuasVezes;
        qint64 Esperado; // after the released part (worth 40, added) is gone
    } Casos[] = {
        {"adicionada uma vez", false, Reais(100) - Reais(150)},
        {"adicionada duas vezes", true, Reais(100) - Reais(150)},
    };
    for (const auto& c : Casos) {
        TMonetarioTotal Soma;
        TMonetarioTotal Geral; // a total built on the first one
        auto Liberada = std::make_unique<TMonetario>();
        Liberada->SetValor(Reais(40));
        Soma.AdicionaParcela(Liberada.get());
        if (c.AdicionadaDuasVezes)
            Soma.AdicionaParcela(Liberada.get());
        Soma.AdicionaParcela(&A);
        Soma.SubtraiParcela(&B);
        Geral.AdicionaParcela(&Soma);
        Geral.AdicionaParcela(&C);
        // The signed sum is -10 with the part added once and 30 with it twice, so Geral reads 30
        // or 60.
        const qint64 Com = Reais(100) - Reais(150) + Reais(c.AdicionadaDuasVezes ? 80 : 40);
        EXPECT_EQ(Soma.GetValorComSinal(), Com) << c.Caso;
        EXPECT_EQ(Geral.GetValor(), std::max<qint64>(Com, 0) + Reais(30)) << c.Caso;

        // The release must drop both entries of a part added twice and leave B subtracted; if B
        // became an added part, the sum would be 250, not -50.
        Liberada.reset();
        EXPECT_EQ(Soma.QtdeParcelas(), 2u) << c.Caso;
        EXPECT_EQ(Soma.QtdeAdicionadas(), 1u) << c.Caso;
        EXPECT_EQ(Soma.GetValorComSinal(), c.Esperado) << c.Caso;
        // Only the second row proves a refresh here, from 60 to 30; in the first, Geral reads 30
        // before and after.
        EXPECT_EQ(Geral.GetValor(), Reais(30)) << c.Caso; // the inner sum reads 0
    }
}

TEST(TMonetarioTotal, TotalLiberadoLargaAsParcelasEAvisaOsSeus) {
    TMonetario Parte;
    TContaAvisos Obs;
    TMonetarioTotal Geral;
    {
        TMonetarioTotal Total;
        Total.AdicionaParcela(&Parte);
        Total.SubtraiParcela(&Parte);
        Total.AdicionaObservador(&Obs);
        Geral.AdicionaParcela(&Total);
        // Each entry registers the total once more, even for the same part, so its release has two
        // links to undo.
        EXPECT_EQ(Parte.QtdeObservadores(), 2u);
    }
    EXPECT_EQ(Parte.QtdeObservadores(), 0u);
    EXPECT_EQ(Obs.Liberacoes, 1);
    EXPECT_EQ(Geral.QtdeParcelas(), 0u);
    Parte.SetValor(Reais(5)); // reaches no released total
    EXPECT_EQ(Geral.GetValor(), 0);
}
