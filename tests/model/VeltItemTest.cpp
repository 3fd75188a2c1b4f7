/*
 * Exercises an item of a declaration: how it learns whether it sits in the declaration itself or
 * in an annex, how its parts feed the totals and the modified flag, and which refusal code wins
 * when several things are wrong. The fixture supplies a declaration with an error list, a
 * declarant and a key, and items are tied to it by pointer. The strict setter SetNi refuses by
 * throwing, while CarregaNi keeps the value and puts the code on the list. A code of 0 means
 * accepted.
 */
#include "VeltItem.h"
#include "AnexoFC.h"
#include "CodigosErros.h"
#include "Erros.h"
#include "Identificadores.h"
#include "Velt.h"

#include <gtest/gtest.h>

namespace {

// Converts whole reais to the scaled integers that SetValor takes and GetValor returns, so
// expected amounts can be written as plain sums.
constexpr qint64 Reais(qint64 r) {
    return r * TMonetario::Escala;
}

const QString CnpjDeclarante = Cnpj("11222333");
// The first eight digits identify the fund; the tests below reuse them with another establishment
// number and inside a CPF.
const QString CnpjFundo = Cnpj("60572005");

// Runs the strict setter and turns its exception into the code it carries, so that accepted and
// refused identifiers fit in one table.
quint16 CodigoBeneficiario(TVeltItem& Item, const QString& Texto) {
    return CodigoRecusado<EContribuinteInvalido>([&] { Item.Beneficiario.SetNi(Texto); });
}

// Erros is declared before Velt because Velt keeps a pointer to it: members are destroyed in
// reverse order, so the list outlives the declaration. GoogleTest builds a new fixture for each
// test, so errors and keys do not carry over.
struct TDeclaracao : ::testing::Test {
    TErros Erros;
    TVelt Velt;

    TDeclaracao() {
        Velt.SetErros(&Erros);
        Velt.GetDeclarante()->SetNi(CnpjDeclarante);
        // Without a key the declaration counts as not saved, and ValidaChave would stop at 8.
        Velt.SetVeltDK(QStringLiteral("7"));
    }

    // The caller owns the annex, while items receive a bare pointer to it. Declare the annex
    // before the item, as the tests do, so that it is destroyed after it. Its key is set for the
    // same reason as the declaration's.
    std::unique_ptr<TAnexoFC> Anexo(quint8 Tipo, const QString& Ni) {
        auto A = TAnexoFC::CreateTipo(&Velt, Tipo);
        A->GetDeclarante()->SetNi(Ni);
        A->SetFonteDK(QStringLiteral("2"));
        return A;
    }
};

} // namespace

// The second constructor argument decides the place: the declaration itself gives indicator "0",
// an annex gives "1" and hands its identifier and type on to the beneficiary.
TEST_F(TDeclaracao, ItemConheceOndeEsta) {
    TVeltItem Proprio(&Velt, &Velt);
    EXPECT_EQ(Proprio.IndicadorAnexo, u"0");
    EXPECT_FALSE(Proprio.Beneficiario.NoAnexo);
    EXPECT_EQ(Proprio.Beneficiario.Velt, &Velt);
    EXPECT_EQ(Proprio.GetErros(), &Erros);
    EXPECT_EQ(Proprio.TipoJusticaAnexo, 255);
    EXPECT_EQ(Proprio.Acao, TAcaoImportacao::Substitui);

    const auto Judicial = Anexo(AnexoJudicial, QStringLiteral("00000000000012345"));
    TVeltItem DoProcesso(&Velt, Judicial.get());
    EXPECT_EQ(DoProcesso.IndicadorAnexo, u"1");
    EXPECT_TRUE(DoProcesso.Beneficiario.NoAnexo);
    EXPECT_EQ(DoProcesso.Beneficiario.NiDeclaranteAnexo, u"00000000000012345");
    EXPECT_EQ(DoProcesso.Beneficiario.TipoAnexoBeneficiario, AnexoJudicial);

    // The names the pages use are the same fields.
    DoProcesso.EmProcesso() = 1;
    DoProcesso.Justica() = 0;
    EXPECT_EQ(DoProcesso.NoAnexoJudicial, 1);
    EXPECT_EQ(DoProcesso.TipoJusticaAnexo, 0);
}

// Fund and beneficiary are compared by the first eight digits of the CNPJ, so 60572005 is refused
// with establishment 0002 too, while 60572006 passes. The rule holds for fund annexes; a judicial
// annex accepts the same identifiers.
TEST_F(TDeclaracao, FundoNaoEhBeneficiarioDeleMesmo) {
    struct Caso {
        quint8 Tipo;
        QString Beneficiario;
        quint16 Codigo;
    };
    const Caso Casos[] = {
        {AnexoFundo, CnpjFundo, 249},
        {AnexoFundo, Cnpj("60572005", "0002"), 249}, // another establishment of the fund
        {AnexoFundo, Cnpj("60572006"), 0},
        {AnexoFundo, Cpf("605720051"), 0}, // a person is never the fund, whatever the digits
        {AnexoFundo, Cnpj("60572005", "0002").left(13) + u'9', 77}, // its own fault comes first
        {AnexoJudicial, CnpjFundo, 0},
        {AnexoJudicial, Cnpj("60572005", "0002"), 0},
    };
    for (const auto& c : Casos) {
        const auto A = Anexo(c.Tipo, CnpjFundo);
        TVeltItem Item(&Velt, A.get());
        EXPECT_EQ(CodigoBeneficiario(Item, c.Beneficiario), c.Codigo) << c.Beneficiario << " tipo " << c.Tipo;
    }

    // The lenient setter keeps the identifier and records the refusal on the declaration's list.
    const auto Fundo = Anexo(AnexoFundo, CnpjFundo);
    TVeltItem Item(&Velt, Fundo.get());
    Item.Beneficiario.CarregaNi(CnpjFundo);
    EXPECT_EQ(Item.Beneficiario.GetNi(), CnpjFundo);
    // The list is shared with the loop above, so finding a single 249 also shows that the refusals
    // thrown by SetNi left nothing in it.
    EXPECT_EQ(Codigos(Erros), std::vector<quint16>{249});
}

// The three parts of a month get 1, 100 and 10000 times its number, so each shows in its own
// digits of the total: month 2 gives 20202. A part left out or added twice would be visible at
// once. Including month 13 in the year would give 91 in place of 78.
TEST_F(TDeclaracao, TotaisPorMes) {
    TVeltItem Item(&Velt, &Velt);
    for (int Mes = 1; Mes <= 13; ++Mes) {
        Item.Tributaveis.GetImposto(Mes)->SetValor(Reais(Mes));
        Item.Compensacao.GetAnoCalendario(Mes)->SetValor(Reais(100 * Mes));
        Item.Compensacao.GetAnosAnteriores(Mes)->SetValor(Reais(10000 * Mes));
    }
    for (int Mes = 1; Mes <= 13; ++Mes)
        EXPECT_EQ(Item.GetTotalMes(Mes)->GetValor(), Reais(10101 * Mes)) << Mes;
    // The year covers months 1 to 12: 78 = 1 + ... + 12.
    EXPECT_EQ(Item.TotalAnual.GetValor(), Reais(10101 * 78));

    // The totals follow later changes, and the net of a month may be negative.
    Item.Compensacao.GetAnosAnteriores(13)->SetValor(0);
    // Month 13 loses its 10000 share and keeps 101 * 13 = 1313. The net is income less deduction
    // less this total: 5000 - 300 - 1313 = 3387, then 1000 - 300 - 1313 = -613, read with
    // GetValorComSinal because the sign matters.
    EXPECT_EQ(Item.GetTotalMes(13)->GetValor(), Reais(101 * 13));
    Item.Tributaveis.GetRendimento(13)->SetValor(Reais(5000));
    Item.Tributaveis.GetDeducao(13)->SetValor(Reais(300));
    TMonetario Liquido;
    Item.CalculaLiquidoMes(13, Liquido);
    EXPECT_EQ(Liquido.GetValorComSinal(), Reais(5000 - 300 - 101 * 13));
    Item.Tributaveis.GetRendimento(13)->SetValor(Reais(1000));
    Item.CalculaLiquidoMes(13, Liquido);
    EXPECT_EQ(Liquido.GetValorComSinal(), Reais(1000 - 300 - 101 * 13));
}

// A change made directly on a part must reach the item's flag without the item being told. Two
// cases are easy to get wrong: assigning the code the item already has still marks it, and
// changing the beneficiary's name does not.
TEST_F(TDeclaracao, ModificadoSegueAsPartes) {
    TVeltItem Item(&Velt, &Velt);
    struct Caso {
        const char* Parte;
        std::function<void()> Altera;
        bool Modifica;
    };
    const Caso Casos[] = {
        {"rendimento", [&] { Item.Tributaveis.GetRendimento(5)->SetValor(Reais(1)); }, true},
        {"13o deposito", [&] { Item.SubJudice.GetDeposito(13)->SetValor(Reais(1)); }, true},
        {"compensacao", [&] { Item.Compensacao.GetAnosAnteriores(2)->SetValor(Reais(1)); }, true},
        {"identificador", [&] { Item.Beneficiario.SetNi(Cpf("111444777")); }, true},
        {"vara", [&] { Item.Vara.SetTexto(QStringLiteral("12")); }, true},
        {"codigo", [&] { Item.SetCodigoRetencao(Item.CodigoRetencao); }, true},
        {"nome", [&] { Item.Beneficiario.Nome.SetTexto(QStringLiteral("EMPRESA XYZ")); }, false},
        {"nada", [] {}, false},
    };
    for (const auto& c : Casos) {
        // The flag stays set once raised, so it is cleared before each case; otherwise one change
        // would vouch for the next.
        Item.SetModificado(false);
        ASSERT_FALSE(Item.GetModificado()) << c.Parte;
        c.Altera();
        EXPECT_EQ(Item.GetModificado(), c.Modifica) << c.Parte;
    }
}

// The record is taken over whole, the DEDUCAO flag along with the code, and the item is marked as
// modified.
TEST_F(TDeclaracao, CodigoDeOutroRegistro) {
    TVeltItem Item(&Velt, &Velt);
    TCodigoRetencao Outro;
    Outro.COD_RETENCAO = QStringLiteral("0561");
    Outro.ANO = QStringLiteral("2006");
    Outro.DEDUCAO = true;
    Item.SetCodigoRetencao(Outro);
    EXPECT_EQ(Item.CodigoRetencao.COD_RETENCAO, u"0561");
    EXPECT_TRUE(Item.CodigoRetencao.DEDUCAO);
    EXPECT_TRUE(Item.GetModificado());
}

// Shows the order of the checks: the keys of declaration and annex (8), then the beneficiary (75
// when empty, 76 for a wrong CPF), then the retention code (137). An annex key of "0" counts as
// not saved, just like an empty one.
TEST_F(TDeclaracao, ValidaChave) {
    const auto Fundo = Anexo(AnexoFundo, CnpjFundo);
    struct Caso {
        const char* Nome;
        QString VeltDK;
        QString FonteDK;
        QString Beneficiario;
        quint16 Codigo;
    };
    const Caso Casos[] = {
        // The key passes; without a code table the code rule then finds the code unknown.
        {"valido", "7", "2", Cpf("111444777"), 137},
        {"declaracao nao gravada", "", "2", Cpf("111444777"), 8},
        {"anexo nao gravado", "7", "", Cpf("111444777"), 8},
        {"anexo com chave zero", "7", "0", Cpf("111444777"), 8},
        {"sem beneficiario", "7", "2", "", 75}, // the page turns it into 82
        {"cpf errado", "7", "2", "11144477736", 76},
    };
    for (const auto& c : Casos) {
        Velt.SetVeltDK(c.VeltDK);
        Fundo->SetFonteDK(c.FonteDK);
        TVeltItem Item(&Velt, Fundo.get());
        // CarregaNi is needed here: SetNi would throw on the wrong CPF, whose check digits are 36
        // where 35 is right, before ValidaChave could be asked.
        Item.Beneficiario.CarregaNi(c.Beneficiario);
        EXPECT_EQ(Item.ValidaChave(), c.Codigo) << c.Nome;
    }
    // An item with neither declaration nor annex must answer with the same code, not follow a null
    // pointer.
    TVeltItem SemDono(nullptr, nullptr);
    EXPECT_EQ(SemDono.ValidaChave(), 8);
}

// Identifier and name are valid in the first check, so the 18 comes from the missing declaration
// alone; the same data tied to one gives 0. CarregaNome lets the one-letter name in so that the
// validation can find it.
TEST_F(TDeclaracao, BeneficiarioSemDeclaracao) {
    TBeneficiarioVelt Solto(nullptr);
    Solto.SetNi(Cpf("111444777"));
    Solto.Nome.SetTexto(QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(Solto.ValidaIdentificacao(), 18);
    Solto.Nome.CarregaNome(QStringLiteral("J"));
    EXPECT_EQ(Solto.ValidaIdentificacao(), 144); // the name's fault comes first

    TBeneficiarioVelt Ligado(&Velt);
    Ligado.SetNi(Cpf("111444777"));
    Ligado.Nome.SetTexto(QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(Ligado.ValidaIdentificacao(), 0);
}

// Fills at least one field in each kind of part, with different amounts, so that a value copied to
// the wrong place is noticed. The item's key is copied as well, so the destination then stands for
// the same record.
TEST_F(TDeclaracao, CopiaELimpa) {
    TVeltItem Origem(&Velt, &Velt);
    Origem.SetItemDK(QStringLiteral("42"));
    Origem.Beneficiario.SetNi(Cpf("111444777"));
    Origem.Beneficiario.Nome.SetTexto(QStringLiteral("JOSE DA SILVA"));
    Origem.CodigoRetencao.COD_RETENCAO = QStringLiteral("5936");
    Origem.Tributaveis.GetRendimento(13)->SetValor(Reais(3));
    Origem.Compensacao.GetAnoCalendario(1)->SetValor(Reais(4));
    Origem.SubJudice.GetDeposito(12)->SetValor(Reais(5));
    Origem.Processo.SetTexto(QStringLiteral("123"));
    Origem.Vara.SetTexto(QStringLiteral("2"));
    Origem.Municipio.SetTexto(QStringLiteral("RECIFE"));

    TVeltItem Destino(&Velt, &Velt);
    Origem.CopiaPara(Destino);
    EXPECT_EQ(Destino.GetItemDK(), u"42");
    EXPECT_EQ(Destino.Beneficiario.GetNiFormatado(), u"111.444.777-35");
    EXPECT_EQ(Destino.Beneficiario.Nome.GetTexto(), u"JOSE DA SILVA");
    EXPECT_EQ(Destino.CodigoRetencao.COD_RETENCAO, u"5936");
    EXPECT_EQ(Destino.Tributaveis.GetRendimento(13)->GetValor(), Reais(3));
    // No total was set: the 4 follows from the compensation copied for month 1.
    EXPECT_EQ(Destino.GetTotalMes(1)->GetValor(), Reais(4));
    EXPECT_EQ(Destino.SubJudice.GetDeposito(12)->GetValor(), Reais(5));
    EXPECT_EQ(Destino.Processo.GetTexto(), u"123");
    EXPECT_EQ(Destino.Vara.GetTexto(), u"2");
    EXPECT_EQ(Destino.Municipio.GetTexto(), u"RECIFE");
    // Both items report to the same list, so copying must not record refusals on the way.
    EXPECT_EQ(Erros.QtdeErros(), 0);

    // Clearing also removes the key and brings the monthly total back to zero along with its
    // parts.
    Destino.Limpa();
    EXPECT_EQ(Destino.GetItemDK(), u"");
    EXPECT_EQ(Destino.Beneficiario.GetNi(), u"");
    EXPECT_EQ(Destino.Beneficiario.Nome.GetTexto(), u"");
    EXPECT_EQ(Destino.CodigoRetencao.COD_RETENCAO, u"");
    EXPECT_EQ(Destino.Tributaveis.GetRendimento(13)->GetValor(), 0);
    EXPECT_EQ(Destino.GetTotalMes(1)->GetValor(), 0);
    EXPECT_EQ(Destino.SubJudice.GetDeposito(12)->GetValor(), 0);
    EXPECT_EQ(Destino.Processo.GetTexto(), u"");
    EXPECT_EQ(Destino.Municipio.GetTexto(), u"");
}
