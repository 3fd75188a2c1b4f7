/*
 * Checks the income statements given to persons (TComprovantePF) and companies (TComprovantePJ),
 * which are built from declaration items. An item is filled month by month, AdicionaItem takes a
 * snapshot of its totals or monthly lines, and the boxes are then read from those snapshots. The
 * code's REGIME letter decides which box an amount reaches, or whether it appears at all. Further
 * cases cover partial incomes that the user splits between boxes, deduction checks, yearly
 * ceilings, the modified flag, clearing and the printed income detail.
 */
#include "Comprovante.h"

#include "CodigosErros.h"
#include "Erros.h"
#include "RendimentosTributaveis.h"
#include "Velt.h"
#include "VeltItem.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// Amounts are integers with four implied decimals. Reais(2000, 50) is 2000 * 10000 + 50 * 100 =
// 20005000. Centavos counts hundredths, so Reais(2500, 5) is 2500.05, not 2500.50.
constexpr qint64 Reais(qint64 r, qint64 Centavos = 0) {
    return r * 10000 + Centavos * 100;
}

// An item of the declaration itself, filled month by month.
struct TLinhasItem {
    // The tests give the item no owner objects; amounts and code are set directly on its public
    // parts.
    TVeltItem Item{nullptr, nullptr};

    TLinhasItem(const char* Cod, const char* Regime, const char* Resumo = "RESUMO") {
        Item.CodigoRetencao.COD_RETENCAO = QString::fromUtf8(Cod);
        Item.CodigoRetencao.REGIME = QString::fromUtf8(Regime);
        Item.CodigoRetencao.RESUMO = QString::fromUtf8(Resumo);
    }
    TCodigoRetencao& Codigo() { return Item.CodigoRetencao; }
    // Income, deductions and tax of one month.
    TLinhasItem& Mes(int M, qint64 Rendimento, qint64 Deducao = 0, qint64 Imposto = 0) {
        // M is 1 to 12 for the months and 13 for the thirteenth salary. The values replace what
        // the month held, so leaving out the deduction or tax sets it to 0.
        Item.Tributaveis.GetRendimento(M)->SetValor(Rendimento);
        Item.Tributaveis.GetDeducao(M)->SetValor(Deducao);
        Item.Tributaveis.GetImposto(M)->SetValor(Imposto);
        return *this;
    }
    // Amounts whose tax is suspended by a court case, kept apart from the taxable ones. Deposito
    // is the judicial deposit, which the statement counts as withheld tax in place of Imposto.
    TLinhasItem& Suspenso(int M, qint64 Rendimento, qint64 Deducao, qint64 Imposto, qint64 Deposito) {
        Item.SubJudice.GetRendimento(M)->SetValor(Rendimento);
        Item.SubJudice.GetDeducao(M)->SetValor(Deducao);
        Item.SubJudice.GetImposto(M)->SetValor(Imposto);
        Item.SubJudice.GetDeposito(M)->SetValor(Deposito);
        return *this;
    }
    // Tax compensated in the month, split between the current calendar year and earlier years.
    // Both parts count as withheld tax in the item's totals.
    TLinhasItem& Compensado(int M, qint64 AnoCalendario, qint64 AnosAnteriores) {
        Item.Compensacao.GetAnoCalendario(M)->SetValor(AnoCalendario);
        Item.Compensacao.GetAnosAnteriores(M)->SetValor(AnosAnteriores);
        return *this;
    }
};

struct TValoresQuadros {
    qint64 TotRend, ImpostoRetido, DeducoesDeclaracao, DecimoTerceiro, ExclusivaOutros;
};

// The braces fill TValoresQuadros by position, so the order here must follow the order of its
// fields.
TValoresQuadros LeQuadros(TComprovantePF& C) {
    return {C.QuadroTributaveis.TotRend.GetValor(), C.QuadroTributaveis.ImpostoRetido.GetValor(),
            C.QuadroTributaveis.DeducoesDeclaracao.GetValor(), C.QuadroExclusiva.DecimoTerceiro.GetValor(),
            C.QuadroExclusiva.ExclusivaOutros.GetValor()};
}

} // namespace

// ------------------------------------------------------------------------------------------ item totals

TEST(TTotaisVeltItem, TotaisPorMesDoItem) {
    // Months 1, 2, 3 and 12 feed the yearly totals, while month 13 has a different amount in each
    // part, so one that leaked into the wrong total would show.
    TLinhasItem Item("0561", "C");
    Item.Mes(1, Reais(1000), Reais(100), Reais(50))
        .Mes(12, Reais(2000, 50), Reais(10), Reais(80))
        .Mes(13, Reais(3000), Reais(200), Reais(300))
        .Compensado(2, Reais(5), Reais(7))
        .Compensado(13, Reais(11), Reais(13))
        .Suspenso(3, Reais(400), Reais(40), Reais(30), Reais(20))
        .Suspenso(13, Reais(500), Reais(60), Reais(35), Reais(25));
    const auto T = std::make_unique<TTotaisVeltItem>(Item.Item);

    EXPECT_EQ(T->GetCodRetencao(), u"0561");
    EXPECT_EQ(T->Rendimento.GetValor(), Reais(3000, 50)); // the 13th salary apart
    EXPECT_EQ(T->Deducoes.GetValor(), Reais(110));
    // Month 13 stays out: its tax of 300 and its compensations of 11 and 13 are taken from the
    // thirteenth salary instead. The total for earlier years on the next line does include the 13
    // of that month.
    EXPECT_EQ(T->ImpostoRetido.GetValor(), Reais(130 + 5 + 7));
    EXPECT_EQ(T->CompensacaoAnosAnteriores.GetValor(), Reais(7 + 13));
    // Income less deductions less the month's tax and both compensations.
    EXPECT_EQ(T->DecimoTerceiro.GetValor(), Reais(3000 - 200 - 300 - 11 - 13));
    // The suspended thirteenth leaves its tax alone and takes out the deposit.
    EXPECT_EQ(T->DecimoTerceiroSubJudice.GetValor(), Reais(500 - 60 - 25));
    EXPECT_EQ(T->RendimentoSubJudice.GetValor(), Reais(400));
    EXPECT_EQ(T->DeducoesSubJudice.GetValor(), Reais(40));
    EXPECT_EQ(T->ImpostoSubJudice.GetValor(), Reais(30));
    EXPECT_EQ(T->DepositoJudicial.GetValor(), Reais(20));
}

TEST(TTotaisVeltItem, TiradosUmaVezNaoSeguemOItem) {
    TLinhasItem Item("0561", "C");
    Item.Mes(1, Reais(100)).Mes(13, Reais(10), 0, Reais(30));
    const auto T = std::make_unique<TTotaisVeltItem>(Item.Item);
    Item.Item.Limpa(); // the statement's work item is reloaded for the next row
    // The totals must still read 100 after the item is cleared and refilled with 999, which shows
    // they hold their own copy.
    Item.Mes(1, Reais(999));
    EXPECT_EQ(T->Rendimento.GetValor(), Reais(100));
    EXPECT_EQ(T->Codigo.RESUMO, u"RESUMO");
    // A thirteenth salary eaten by its tax is kept negative and reads 0.
    EXPECT_EQ(T->DecimoTerceiro.GetValorComSinal(), Reais(-20));
    EXPECT_EQ(T->DecimoTerceiro.GetValor(), 0);
}

// ------------------------------------------------------------------------------- person statement boxes

TEST(TComprovantePF, QuadrosPorRegime) {
    // Regime C adds suspended income to the taxable box, 1000 + 300, and counts the deposit as
    // tax, 60 + 40, not the suspended tax of 20. Regime E nets both parts into one figure: 840 +
    // 230 = 1070. Regime P leaves the suspended part out, N keeps just the thirteenth salary, and
    // F contributes nothing.
    const struct {
        const char* Regime;
        TValoresQuadros Esperado;
        int Parciais;
    } Casos[] = {
        // income 1000, deductions 100, tax 50 + compensation 10; suspended 300/30/20, deposit 40;
        // 13th 200 - 20 - 15; suspended 13th 60 - 6 - 4
        {"C", {Reais(1300), Reais(60 + 40), Reais(130), Reais(165 + 50), 0}, 0},
        {"E", {0, 0, 0, Reais(165 + 50), Reais(1000 - 100 - 60 + 300 - 30 - 40)}, 0},
        // nothing compensable yet: the partial income is all exclusive, net of its tax
        {"P", {0, 0, 0, Reais(165 + 50), Reais(1000 - 60)}, 1},
        {"N", {0, 0, 0, Reais(165 + 50), 0}, 0},
        {"F", {0, 0, 0, 0, 0}, 0},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Regime);
        TLinhasItem Item("1234", Caso.Regime);
        Item.Mes(1, Reais(1000), Reais(100), Reais(50))
            .Compensado(1, Reais(10), 0)
            .Suspenso(2, Reais(300), Reais(30), Reais(20), Reais(40))
            .Mes(13, Reais(200), Reais(20), Reais(15))
            .Suspenso(13, Reais(60), Reais(6), Reais(3), Reais(4));
        TComprovantePF C(nullptr);
        C.AdicionaItem(Item.Item);
        const TValoresQuadros V = LeQuadros(C);
        EXPECT_EQ(V.TotRend, Caso.Esperado.TotRend);
        EXPECT_EQ(V.ImpostoRetido, Caso.Esperado.ImpostoRetido);
        EXPECT_EQ(V.DeducoesDeclaracao, Caso.Esperado.DeducoesDeclaracao);
        EXPECT_EQ(V.DecimoTerceiro, Caso.Esperado.DecimoTerceiro);
        EXPECT_EQ(V.ExclusivaOutros, Caso.Esperado.ExclusivaOutros);
        EXPECT_EQ(C.QtdeRendimentosParciais(), Caso.Parciais);
        // An exempt code (N) still counts as income for a person even though its monthly amounts
        // reach no box; F is the one regime here that does not.
        EXPECT_EQ(C.TemRendimentos(), Caso.Regime[0] != 'F');
    }
}

TEST(TComprovantePF, SomaOsItensDeVariosCodigos) {
    TLinhasItem A("0561", "C"), B("3208", "C"), Ex("0588", "E");
    A.Mes(1, Reais(1000), Reais(100), Reais(50));
    B.Mes(5, Reais(500), Reais(20), Reais(25));
    Ex.Mes(2, Reais(300), 0, Reais(30)).Mes(13, Reais(70));
    TComprovantePF C(nullptr);
    C.AdicionaItem(A.Item);
    C.AdicionaItem(B.Item);
    C.AdicionaItem(Ex.Item);
    EXPECT_EQ(C.QuadroTributaveis.TotRend.GetValor(), Reais(1500));
    EXPECT_EQ(C.QuadroTributaveis.ImpostoRetido.GetValor(), Reais(75));
    EXPECT_EQ(C.QuadroTributaveis.DeducoesDeclaracao.GetValor(), Reais(120));
    // The exclusive box is net of tax, 300 - 30, and the thirteenth salary of the same item goes
    // to its own line.
    EXPECT_EQ(C.QuadroExclusiva.ExclusivaOutros.GetValor(), Reais(270));
    EXPECT_EQ(C.QuadroExclusiva.DecimoTerceiro.GetValor(), Reais(70));
    EXPECT_EQ(C.QtdeTotaisItens(), 3);
}

TEST(TComprovantePF, ParcelaCompensavelMoveValoresEntreQuadros) {
    TLinhasItem Item("1889", "P");
    Item.Mes(3, Reais(1000), 0, Reais(100));
    TComprovantePF C(nullptr);
    C.AdicionaItem(Item.Item);
    ASSERT_EQ(C.BuscaRendimentoParcial("1889"), 0);
    EXPECT_EQ(C.BuscaRendimentoParcial("0561"), -1);

    TRendimentoParcial& P = *C.GetRendimentoParcial(0);
    // The user claims 400 of the 1000 as compensable, and more tax than the item has.
    P.RendCompensavel.SetTexto("400,00");
    P.IrrfCompensavel.SetTexto("150,00");
    // The tax of 150 is cut to the item's 100. The 600 left over carries no tax, so the whole of
    // it stays in the exclusive box.
    C.AjustaRendimentoParcial(0);
    EXPECT_EQ(P.IrrfCompensavel.GetValor(), Reais(100));
    EXPECT_EQ(P.RendimentoRestante.GetValor(), Reais(600));
    EXPECT_EQ(P.ImpostoRestante.GetValor(), 0);
    EXPECT_EQ(C.QuadroTributaveis.TotRend.GetValor(), Reais(400));
    EXPECT_EQ(C.QuadroTributaveis.ImpostoRetido.GetValor(), Reais(100));
    EXPECT_EQ(C.QuadroExclusiva.ExclusivaOutros.GetValor(), Reais(600));

    // Giving the share back returns it to box 5.
    P.RendCompensavel.SetValor(0);
    // The boxes follow the share without another call to AjustaRendimentoParcial: with nothing
    // compensable, the exclusive box is back at 1000 - 100 = 900.
    P.IrrfCompensavel.SetValor(0);
    EXPECT_TRUE(P.EstaZerado());
    EXPECT_EQ(C.QuadroTributaveis.TotRend.GetValor(), 0);
    EXPECT_EQ(C.QuadroExclusiva.ExclusivaOutros.GetValor(), Reais(900));
}

TEST(TRendimentoParcial, AjustaDentroDoItem) {
    // The adjustment first cuts the typed income and tax to the item's, then the tax to the typed
    // income, and last raises the tax if the remainder would hold more tax than income. The raise
    // has to come last: in the 100/500 row it brings the tax to 500, above the income of 100,
    // which a later cut would undo.
    const struct {
        qint64 Rendimento, Imposto; // of the item
        qint64 Rend, Irrf;          // typed
        qint64 RendFinal, IrrfFinal;
    } Casos[] = {
        {Reais(1000), Reais(100), Reais(400), Reais(150), Reais(400), Reais(100)},
        // the income is cut to the item's; with no income left, no tax may stay either
        {Reais(1000), Reais(100), Reais(1500), Reais(50), Reais(1000), Reais(100)},
        {Reais(1000), Reais(100), Reais(30), Reais(80), Reais(30), Reais(30)}, // no more tax than income
        // remaining income 50 below remaining tax 300: the compensable tax grows by 250
        {Reais(1000), Reais(500), Reais(950), Reais(200), Reais(950), Reais(450)},
        // the raise stops at the item's tax
        {Reais(100), Reais(500), Reais(100), Reais(0), Reais(100), Reais(500)},
        {Reais(1000), Reais(100), 0, 0, 0, 0},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(testing::Message()
                     << Caso.Rendimento << " " << Caso.Imposto << " " << Caso.Rend << " " << Caso.Irrf);
        // The totals are filled by hand so that a row can hold combinations such as more tax than
        // income without building an item.
        TTotaisVeltItem T;
        T.Rendimento.SetValor(Caso.Rendimento);
        T.ImpostoRetido.SetValor(Caso.Imposto);
        TRendimentoParcial P(T);
        P.RendCompensavel.SetValor(Caso.Rend);
        P.IrrfCompensavel.SetValor(Caso.Irrf);
        P.Ajusta();
        EXPECT_EQ(P.RendCompensavel.GetValor(), Caso.RendFinal);
        EXPECT_EQ(P.IrrfCompensavel.GetValor(), Caso.IrrfFinal);
        // Whatever was typed, the compensable and remaining shares together must give back the
        // item's income and tax.
        EXPECT_EQ(P.RendimentoRestante.GetValor(), Caso.Rendimento - Caso.RendFinal);
        EXPECT_EQ(P.ImpostoRestante.GetValor(), Caso.Imposto - Caso.IrrfFinal);
    }
}

TEST(TComprovantePF, AjustaIgnoraIndiceInexistente) {
    TComprovantePF C(nullptr);
    // With no partial incomes, index 0 is already past the end. Both it and -1 must be ignored
    // without an exception or a change.
    C.AjustaRendimentoParcial(0);
    C.AjustaRendimentoParcial(-1);
    EXPECT_EQ(C.QtdeRendimentosParciais(), 0);
}

// ------------------------------------------------------------------------------------------- deductions

TEST(TComprovantePF, ValidaDeducoes) {
    const struct {
        qint64 NaVelt;                                 // deductions of the taxable item
        qint64 PrevOficial, PrevPrivada, PensaoAlim;   // lines 02 to 04
        qint64 DeducaoParcial, RendCompensavelParcial; // of a partial income
        quint16 Esperado;
    } Casos[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {Reais(100), 0, 0, 0, 0, 0, 307}, // nothing stated on the statement
        {Reais(100), Reais(60), Reais(30), Reais(10), 0, 0, 0},
        {Reais(100), Reais(60), Reais(30), Reais(10, 1), 0, 0, 192},
        {Reais(100), Reais(50), 0, 0, 0, 0, 307}, // the dependants, presumably
        {0, Reais(1), 0, 0, 0, 0, 192},
        // the deductions of a partial income count once a share is compensable
        {Reais(100), Reais(150), 0, 0, Reais(50), Reais(1), 0},
        {Reais(100), Reais(150), 0, 0, Reais(50), 0, 192},
        {Reais(100), Reais(100), 0, 0, Reais(50), Reais(1), 307},
        // with nothing on the statement the partial incomes do not matter
        {0, 0, 0, 0, Reais(50), Reais(1), 0},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(testing::Message()
                     << Caso.NaVelt << " " << Caso.PrevOficial << " " << Caso.PrevPrivada << " "
                     << Caso.PensaoAlim << " " << Caso.DeducaoParcial << " " << Caso.RendCompensavelParcial);
        TLinhasItem Tributavel("0561", "C"), Parcial("1889", "P");
        Tributavel.Mes(1, Reais(5000), Caso.NaVelt, Reais(100));
        Parcial.Mes(1, Reais(5000), Caso.DeducaoParcial, Reais(100));
        TComprovantePF C(nullptr);
        C.AdicionaItem(Tributavel.Item);
        C.AdicionaItem(Parcial.Item);
        C.QuadroTributaveis.PrevOficial.SetValor(Caso.PrevOficial);
        C.QuadroTributaveis.PrevPrivada.SetValor(Caso.PrevPrivada);
        C.QuadroTributaveis.PensaoAlim.SetValor(Caso.PensaoAlim);
        // Index 0 exists because the regime P item was added above. The share is set directly,
        // without the adjustment, since the check just needs to know whether it is zero.
        C.GetRendimentoParcial(0)->RendCompensavel.SetValor(Caso.RendCompensavelParcial);
        EXPECT_EQ(C.ValidaDeducoes(), Caso.Esperado);
        // Stating too much (192) blocks printing, while stating too little (307) is reported but
        // still lets the statement be printed.
        EXPECT_EQ(C.PodeImprimir(), Caso.Esperado != 192);
    }
}

// ------------------------------------------------------------------------------------- 65-and-over line

TEST(TMonetarioMais65, TetoPorAno) {
    // The ceiling itself is accepted and one centavo more is refused. The rows give 11,700.00 for
    // 1999 and 2001, 16,231.44 for 2002 and 2005, 16,249.44 for 2006 and 16,342.56 for 2007, with
    // a separate error code for each ceiling.
    const struct {
        const char* Ano;
        const char* Texto;
        quint16 Esperado;
    } Casos[] = {
        {"2001", "11.700,00", 0},
        {"2001", "11.700,01", 193},
        {"1999", "11.700,01", 193},
        {"2002", "16.231,44", 0},
        {"2002", "11.700,01", 0},
        {"2005", "16.231,44", 0},
        {"2005", "16.231,45", 194},
        {"2006", "16.231,45", 0},
        {"2006", "16.249,44", 0},
        {"2006", "16.249,45", 195},
        {"2007", "16.342,56", 0},
        {"2007", "16.342,57", 196},
        {"2007", "100.000.000.000,00", 196}, // the year's exemption is checked first
        {"2006", "0,00", 0},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(testing::Message() << Caso.Ano << " " << Caso.Texto);
        TMonetarioMais65 Valor;
        Valor.SetAno(QString::fromUtf8(Caso.Ano));
        // A known amount is stored first, so that the check after a refusal can tell an untouched
        // field from one that was cleared or overwritten.
        Valor.SetValor(Reais(1));
        const quint16 Codigo = CodigoRecusado<EMonetarioInvalido>([&] { Valor.SetTexto(Caso.Texto); });
        EXPECT_EQ(Codigo, Caso.Esperado);
        if (Codigo != 0) {
            EXPECT_EQ(Valor.GetValor(), Reais(1)); // a refused amount leaves the stored one
        }
    }
}

TEST(TMonetarioMais65, MensagemDoTeto) {
    TMonetarioMais65 Valor;
    Valor.SetAno("2005");
    try {
        Valor.SetTexto("20000");
        FAIL();
    } catch (const EMonetarioInvalido& Erro) {
        EXPECT_EQ(Erro.Mensagem(), u"O valor informado neste campo não pode exceder R$16.231,44.");
    }
}

TEST(TMonetarioMais65, CarregaGuardaERegistraOErro) {
    TErros Erros;
    TMonetarioMais65 Valor;
    Valor.SetAno("2006");
    Valor.SetErros(&Erros);
    // Loading differs from typing: an amount above the ceiling is kept and its code goes to the
    // error list, where SetTexto would throw and leave the old amount. The year must be set first,
    // because it selects the ceiling.
    Valor.CarregaValor(Reais(16249, 44));
    EXPECT_TRUE(Codigos(Erros).empty());
    Valor.CarregaValor(Reais(20000));
    EXPECT_EQ(Valor.GetValor(), Reais(20000));
    EXPECT_EQ(Codigos(Erros), std::vector<quint16>{195});
}

TEST(TComprovantePF, Mais65TemOAnoDaDeclaracao) {
    TVelt Velt;
    // The year is set before the statement is built, and the 65-and-over line must then use it:
    // 16,231.45 is refused for 2005 although 2006 would accept it.
    Velt.SetAnoRetencao("2005");
    TBeneficiarioVelt Beneficiario(&Velt);
    TComprovantePF C(&Beneficiario);
    EXPECT_EQ(C.QuadroIsentos.Mais65.GetAno(), u"2005");
    EXPECT_EQ(CodigoRecusado<EMonetarioInvalido>([&] { C.QuadroIsentos.Mais65.SetTexto("16231,45"); }), 194);
}

// ---------------------------------------------------------------------------------------------- nature

TEST(TComprovantePF, NaturezaDoMaiorRendimento) {
    TLinhasItem A("0561", "C", "Trabalho assalariado"), B("3208", "C", "Aluguéis"), D("0588", "E", "Outro");
    A.Mes(1, Reais(500));
    B.Mes(1, Reais(500)); // a tie keeps the first
    // Regime E competes with the taxable items on equal terms: its 800 beats their 500, so the
    // nature changes when it is added.
    D.Mes(1, Reais(800));
    TComprovantePF C(nullptr);
    EXPECT_TRUE(C.EhNaturezaPadrao()); // no item, no nature
    C.AdicionaItem(A.Item);
    C.AdicionaItem(B.Item);
    EXPECT_EQ(C.Natureza.GetTexto(), u"Trabalho assalariado");
    C.AdicionaItem(D.Item);
    EXPECT_EQ(C.Natureza.GetTexto(), u"Outro");
    EXPECT_EQ(C.GetMaiorRendimento()->GetCodRetencao(), u"0588");

    // Surrounding blanks and letter case do not make a nature different from the default one.
    C.Natureza.SetTexto("  outro ");
    EXPECT_TRUE(C.EhNaturezaPadrao());
    C.Natureza.SetTexto("Aluguéis");
    EXPECT_FALSE(C.EhNaturezaPadrao());
}

// ------------------------------------------------------------------------------------ modified and clear

TEST(TComprovantePF, ModificadoSoPeloQueOUsuarioInforma) {
    TLinhasItem Item("1889", "P");
    Item.Mes(1, Reais(1000), 0, Reais(100));
    TComprovantePF C(nullptr);
    C.AdicionaItem(Item.Item);
    // Adding items may have filled fields, so the flag is reset to give the checks below a known
    // start.
    C.SetModificado(false);
    EXPECT_FALSE(C.GetModificado());

    TLinhasItem Outro("0561", "C"); // what the items bring is not the user's
    Outro.Mes(1, Reais(10));
    C.AdicionaItem(Outro.Item);
    EXPECT_FALSE(C.GetModificado());

    C.GetRendimentoParcial(0)->IrrfCompensavel.SetValor(Reais(5));
    EXPECT_TRUE(C.GetModificado());
    // Resetting the statement must also reset its partial incomes, or the flag would come straight
    // back from them.
    C.SetModificado(false);
    EXPECT_FALSE(C.GetModificado());
    EXPECT_FALSE(C.GetRendimentoParcial(0)->GetModificado());

    // The text "12" is valid both as an amount and as free text, so one loop can cover monetary
    // and text fields through their common base. The flag is reset after each field so that the
    // next one has to raise it itself.
    for (TDadoBasico* Campo :
         std::initializer_list<TDadoBasico*>{&C.QuadroTributaveis.PensaoAlim, &C.QuadroIsentos.Diarias,
                                             &C.QuadroIsentos.IsentoTextoOutros, &C.InfoCompl, &C.Natureza}) {
        Campo->SetTexto("12");
        EXPECT_TRUE(C.GetModificado());
        C.SetModificado(false);
    }
}

// One item per regime that reaches the boxes, so that clearing is checked on taxable, partial and
// exclusive amounts together.
TEST(TComprovantePF, LimpaRecomecaDoZero) {
    TLinhasItem A("0561", "C"), P("1889", "P"), E("0588", "E");
    A.Mes(1, Reais(1000), Reais(10), Reais(50)).Mes(13, Reais(100));
    P.Mes(1, Reais(500), 0, Reais(20));
    E.Mes(1, Reais(300));
    TComprovantePF C(nullptr);
    C.AdicionaItem(A.Item);
    C.AdicionaItem(P.Item);
    C.AdicionaItem(E.Item);
    C.QuadroTributaveis.PrevOficial.SetValor(Reais(10));
    C.QuadroIsentos.Lucro.SetValor(Reais(5));
    C.InfoCompl.SetTexto("nota");
    C.Limpa();

    EXPECT_FALSE(C.TemRendimentos());
    EXPECT_EQ(C.QtdeRendimentosParciais(), 0);
    EXPECT_EQ(C.GetMaiorRendimento(), nullptr);
    EXPECT_EQ(C.Natureza.GetTexto(), u"");
    EXPECT_EQ(C.InfoCompl.GetTexto(), u"");
    EXPECT_EQ(C.QuadroTributaveis.PrevOficial.GetValor(), 0);
    EXPECT_EQ(C.QuadroIsentos.Lucro.GetValor(), 0);
    const TValoresQuadros V = LeQuadros(C);
    EXPECT_EQ(V.TotRend + V.ImpostoRetido + V.DeducoesDeclaracao + V.DecimoTerceiro + V.ExclusivaOutros, 0);

    // The boxes still sum what comes next.
    C.AdicionaItem(A.Item);
    C.AdicionaItem(P.Item);
    C.AdicionaItem(E.Item);
    // With 100 of the partial 500 made compensable, the taxable box is 1000 + 100. The exclusive
    // box takes the 300 of regime E plus the remaining 400 less its tax of 20.
    C.GetRendimentoParcial(0)->RendCompensavel.SetValor(Reais(100));
    EXPECT_EQ(C.QuadroTributaveis.TotRend.GetValor(), Reais(1100));
    EXPECT_EQ(C.QuadroExclusiva.ExclusivaOutros.GetValor(), Reais(300 + 400 - 20));
    EXPECT_EQ(C.QuadroExclusiva.DecimoTerceiro.GetValor(), Reais(100));
}

// ------------------------------------------------------------------------------------- income detail

TEST(TComprovantePF, MontaDetalheRendimentos) {
    // This heading is expected when the detail has at least two lines; the text already in the
    // list must stay in front of it.
    const QString Cabecalho = "Os rendimentos seguintes estão informados nas linhas 3.01 e/ou 5.02:";
    {
        SCOPED_TRACE("one line is no detail");
        TLinhasItem A("0561", "C", "Salário");
        A.Mes(1, Reais(1000));
        TComprovantePF C(nullptr);
        C.AdicionaItem(A.Item);
        QStringList Linhas{"informação do usuário"};
        C.MontaDetalheRendimentos(Linhas);
        EXPECT_EQ(Linhas, QStringList{"informação do usuário"});
    }
    {
        SCOPED_TRACE("suspended income makes two lines");
        TLinhasItem A("0561", "C", "Salário");
        // The item's line shows 1000 + 2500.05 = 3500.05, and the suspended share with its deposit
        // follows on a line of its own. That second line is what makes a single item worth
        // detailing.
        A.Mes(1, Reais(1000)).Suspenso(2, Reais(2500, 5), 0, 0, Reais(1234, 56));
        TComprovantePF C(nullptr);
        C.AdicionaItem(A.Item);
        QStringList Linhas{"antes"};
        C.MontaDetalheRendimentos(Linhas);
        EXPECT_EQ(Linhas, (QStringList{"antes", Cabecalho, " - Salário: R$ 3.500,05",
                                       "      ** Parcela com exigibilidade suspensa: R$ 2.500,05   Deposito "
                                       "Judicial: R$ 1.234,56"}));
    }
    {
        SCOPED_TRACE("items without income are left out, the order is the items'");
        TLinhasItem A("0561", "P", "Parcial"), Zero("3208", "C", "Zero"), D("5928", "C", "Depósito"),
            B("0588", "E", "Exclusivo");
        A.Mes(1, Reais(10));
        // A deposit without income is enough to keep the item, shown as R$ 0,00. There is no
        // suspended line for it, because the suspended income is zero.
        D.Suspenso(1, 0, 0, 0, Reais(7));
        B.Mes(2, Reais(1234567, 89));
        TComprovantePF C(nullptr);
        for (TLinhasItem* Item : {&A, &Zero, &D, &B})
            C.AdicionaItem(Item->Item);
        QStringList Linhas;
        C.MontaDetalheRendimentos(Linhas);
        EXPECT_EQ(Linhas, (QStringList{Cabecalho, " - Parcial: R$ 10,00", " - Depósito: R$ 0,00",
                                       " - Exclusivo: R$ 1.234.567,89"}));
    }
}

// ------------------------------------------------------------------------------------ company statement

TEST(TComprovantePJ, LinhasDosMesesComRendimento) {
    TLinhasItem Servicos("1708", "C", "Serviços"), Retencao("5952", "C", "CSLL"), Financeiro("3426", "F"),
        Isento("9999", "N");
    // Must be set before the item is added, since the lines copy the code at that moment.
    Retencao.Codigo().IN4 = true;
    Servicos.Mes(1, Reais(100), 0, Reais(1, 50)).Mes(3, Reais(300), 0, Reais(4, 50)).Mes(13, Reais(999));
    Retencao.Mes(2, Reais(200), 0, Reais(9, 30));
    Financeiro.Mes(1, Reais(50));
    Isento.Mes(1, Reais(60));

    TComprovantePJ C(nullptr);
    EXPECT_FALSE(C.TemRendimentos());
    for (TLinhasItem* Item : {&Servicos, &Retencao, &Financeiro, &Isento})
        C.AdicionaItem(Item->Item);

    // Two months of 1708 and one of 5952. The thirteenth salary of 999 and the items of regimes F
    // and N give no line.
    ASSERT_EQ(C.QtdeRendimentosMensais(), 3);
    // Lines follow the order in which items were added and then the month, so month 3 of the first
    // code comes before month 2 of the second.
    const struct {
        const char* Codigo;
        int Mes;
        qint64 Rendimento, Imposto;
        bool In4;
    } Linhas[] = {{"1708", 1, Reais(100), Reais(1, 50), false},
                  {"1708", 3, Reais(300), Reais(4, 50), false},
                  {"5952", 2, Reais(200), Reais(9, 30), true}};
    for (int i = 0; i < 3; ++i) {
        const TRendimentoMensalPJ& L = *C.GetRendimentoMensal(i);
        EXPECT_EQ(L.GetCodRetencao(), QString(Linhas[i].Codigo));
        EXPECT_EQ(L.GetMes(), Linhas[i].Mes);
        EXPECT_EQ(L.Rendimento.GetValor(), Linhas[i].Rendimento);
        EXPECT_EQ(L.Imposto.GetValor(), Linhas[i].Imposto);
        EXPECT_EQ(L.GetIn4(), Linhas[i].In4);
        EXPECT_EQ(C.BuscaRendimentoMensal(Linhas[i].Codigo, Linhas[i].Mes), i);
    }
    EXPECT_EQ(C.BuscaRendimentoMensal("1708", 2), -1);
    // Counts distinct codes, not lines: 1708 has two lines but appears once.
    EXPECT_EQ(C.Codigos.size(), 2u);
    // The two flags are independent: 5952 carries the IN4 mark and 1708 does not, so both are
    // true.
    EXPECT_TRUE(C.TemIn4());
    EXPECT_TRUE(C.TemOutros());
    EXPECT_TRUE(C.TemRendimentos());

    // The lines keep their own copy of the code.
    Servicos.Codigo().RESUMO = "mudou";
    EXPECT_EQ(C.GetRendimentoMensal(0)->GetNatRendimento(), u"Serviços");

    C.Limpa();
    EXPECT_EQ(C.QtdeRendimentosMensais(), 0);
    EXPECT_FALSE(C.TemIn4() || C.TemOutros());
}

TEST(TComprovantePJ, SoDecimoTerceiroNaoTemLinha) {
    TLinhasItem Item("1708", "C");
    // The line test starts at zero for months 1 to 12, so income held in month 13 alone leaves a
    // company statement empty.
    Item.Mes(13, Reais(500), 0, Reais(10));
    TComprovantePJ C(nullptr);
    C.AdicionaItem(Item.Item);
    EXPECT_EQ(C.QtdeRendimentosMensais(), 0);
    EXPECT_FALSE(C.TemOutros());
    EXPECT_FALSE(C.TemRendimentos());
}

TEST(TRendimentoMensalPJ, SetNatRendimento) {
    TCodigoRetencao Codigo;
    Codigo.RESUMO = "Serviços prestados";
    // The typed nature is trimmed and compared with the code's own text regardless of case. If
    // they match, or nothing is left after trimming, the code's spelling is shown. Alterado tells
    // whether the visible nature changed, so typing the default over the default leaves it false.
    const struct {
        const char* Antes; // nature already stored, or null
        const char* Texto;
        const char* Natureza;
        bool Alterado;
    } Casos[] = {
        {nullptr, "  Consultoria  ", "Consultoria", true},
        {nullptr, "SERVIÇOS PRESTADOS ", "Serviços prestados", false}, // the code's own: nothing to keep
        {"Consultoria", "serviços prestados", "Serviços prestados", true},
        {"Consultoria", "Assessoria", "Assessoria", true},
        {"Consultoria", "  ", "Serviços prestados", true}, // an emptied nature falls back to the code's
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Texto);
        TRendimentoMensalPJ Linha(Codigo, 1, Reais(10), 0);
        if (Caso.Antes) {
            Linha.SetNatRendimento(Caso.Antes);
            // Storing the earlier nature raised the flag, so it is lowered again to measure the
            // second call by itself.
            Linha.Alterado = false;
        }
        Linha.SetNatRendimento(QString::fromUtf8(Caso.Texto));
        EXPECT_EQ(Linha.GetNatRendimento(), QString::fromUtf8(Caso.Natureza));
        EXPECT_EQ(Linha.Alterado, Caso.Alterado);
    }
}

TEST(TComprovantePJ, ModificadoPelasLinhasEPelosTextos) {
    TLinhasItem Item("1708", "C", "Serviços");
    Item.Mes(1, Reais(100)).Mes(2, Reais(100));
    TComprovantePJ C(nullptr);
    C.AdicionaItem(Item.Item);
    C.SetModificado(false);
    EXPECT_FALSE(C.GetModificado());
    // The second line is edited, so a check that looked just at the first one would fail here.
    C.GetRendimentoMensal(1)->SetNatRendimento("Outra");
    EXPECT_TRUE(C.GetModificado());
    C.SetModificado(false);
    EXPECT_FALSE(C.GetRendimentoMensal(1)->Alterado);
    C.InfoComplIn4.SetTexto("x");
    EXPECT_TRUE(C.GetModificado());
}

// ---------------------------------------------------------------------------- items of both statements

namespace {

// One row of the items table, reduced to the fields that decide whether an item counts and where
// its income goes.
struct TLinhaItem {
    const char* Codigo;
    const char* Regime;
    const char* Indicador; // "0" the declaration itself, "1" an annex
    qint64 Rendimento;     // of January
};

// Adds the rows as the items collection does: one work item reloaded for every row.
void CarregaItens(TComprovante& C, const std::vector<TLinhaItem>& Linhas) {
    TVeltItem Trabalho(nullptr, nullptr);
    for (const TLinhaItem& L : Linhas) {
        // Without clearing, amounts of the previous row could remain in the reused item. It comes
        // before the assignments because it would wipe them.
        Trabalho.Limpa();
        Trabalho.IndicadorAnexo = QString::fromUtf8(L.Indicador);
        Trabalho.CodigoRetencao.COD_RETENCAO = QString::fromUtf8(L.Codigo);
        Trabalho.CodigoRetencao.REGIME = QString::fromUtf8(L.Regime);
        Trabalho.Tributaveis.GetRendimento(1)->SetValor(L.Rendimento);
        C.AdicionaItem(Trabalho);
    }
}

} // namespace

TEST(TComprovante, ContaOsItensDosDoisTipos) {
    // QtdeItens counts the added items whatever their regime, so two financial items give 2
    // although neither statement has income. TemItemDaDeclaracao needs at least one row with
    // indicator "0"; income from an annex still counts as income.
    const struct {
        const char* Caso;
        std::vector<TLinhaItem> Linhas;
        int QtdeItens;
        bool TemItemDaDeclaracao, TemRendimentosPF, TemRendimentosPJ;
    } Casos[] = {
        {"nothing", {}, 0, false, false, false},
        {"financial only",
         {{"3426", "F", "0", Reais(10)}, {"6800", "F", "0", Reais(20)}},
         2,
         true,
         false,
         false},
        {"annex only", {{"0561", "C", "1", Reais(10)}}, 1, false, true, true},
        {"both sources", {{"0561", "C", "1", Reais(10)}, {"3208", "F", "0", Reais(5)}}, 2, true, true, true},
        // a person keeps the totals of an item without income; a company gets no line from it
        {"no income", {{"0561", "C", "0", 0}}, 1, true, true, false},
        {"exempt code", {{"9999", "N", "0", Reais(10)}}, 1, true, true, false},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Caso);
        TComprovantePF PF(nullptr);
        TComprovantePJ PJ(nullptr);
        // Both kinds go through the base class pointer, since the item count and the declaration
        // flag must agree whatever the statement type.
        for (TComprovante* C : std::initializer_list<TComprovante*>{&PF, &PJ}) {
            CarregaItens(*C, Caso.Linhas);
            EXPECT_EQ(C->QtdeItens(), Caso.QtdeItens);
            EXPECT_EQ(C->TemItemDaDeclaracao(), Caso.TemItemDaDeclaracao);
        }
        EXPECT_EQ(PF.TemRendimentos(), Caso.TemRendimentosPF);
        EXPECT_EQ(PJ.TemRendimentos(), Caso.TemRendimentosPJ);

        // The counters and the declaration flag belong to what was added, so clearing must reset
        // them along with the amounts.
        for (TComprovante* C : std::initializer_list<TComprovante*>{&PF, &PJ}) {
            C->Limpa();
            EXPECT_EQ(C->QtdeItens(), 0);
            EXPECT_FALSE(C->TemItemDaDeclaracao());
            EXPECT_FALSE(C->TemRendimentos());
        }
    }
}

TEST(TComprovantePF, ItemDeTrabalhoRecarregadoNaoMexeNosQuadros) {
    TComprovantePF C(nullptr);
    CarregaItens(
        C, {{"0561", "C", "0", Reais(1000)}, {"3208", "C", "0", Reais(250)}, {"1889", "P", "0", Reais(70)}});
    // The reused item ends up holding 1889 with 70. If the statement kept references to it, the
    // taxable box could not read 1000 + 250, nor could the second totals still carry code 3208.
    EXPECT_EQ(C.QuadroTributaveis.TotRend.GetValor(), Reais(1250));
    EXPECT_EQ(C.QuadroExclusiva.ExclusivaOutros.GetValor(), Reais(70));
    EXPECT_EQ(C.GetTotaisItem(1)->GetCodRetencao(), u"3208");
    EXPECT_EQ(C.GetRendimentoParcial(0)->GetCodRetencao(), u"1889");
}
