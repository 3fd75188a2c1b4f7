/*
 * Checks monthly money rows in three classes: taxable income, its sub judice variant with
 * deposits, and compensation. Each row is wrapped in functions of the same shape, so one loop puts
 * all seven through the same rules on totals, emptiness and modified marks. Changes go up from a
 * month to its total and its object, while setting or clearing the mark on the object goes down to
 * both. The remaining tests cover copying and the separate treatment of deposits.
 */
#include "RendimentosTributaveis.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Amounts are whole numbers scaled by Escala, so the tests multiply by it instead of depending on
// its value.
constexpr qint64 Reais(qint64 r) {
    return r * TMonetario::Escala;
}

// One row of any of the three classes, seen the same way, so that every rule is checked on all of them.
struct TLinha {
    const char* Nome;
    std::function<TMonetario*(int Mes)> Valor;
    // A reference, so that the tests read and clear the mark of the object's own total and not
    // that of a copy.
    std::function<TMonetarioTotal&()> Total;
    std::function<bool()> Vazia;
    std::function<bool()> Zeradas; // every row of the object (for the deposits: their own test)
    // The mark belongs to the whole object, so rows of the same object share it.
    std::function<bool()> Modificado;
    std::function<void(bool)> SetModificado;
    std::function<void()> LimpaLinha;
};

struct TObjetos {
    TRendimentosTributaveis Trib;
    TSubJudice Sub;
    TCompensacao Comp;

    // The functions capture this, so the rows are usable only while this TObjetos lives and stays
    // where it is. The explicit return type of the totals is needed: without it the lambda would
    // return TMonetarioTotal by value.
    std::vector<TLinha> Linhas() {
        auto T = [this] { return Trib.EstaZerado(); };
        auto S = [this] { return Sub.EstaZerado(); };
        // EstaZerado of TSubJudice leaves the deposits out, so their row asks this question
        // instead.
        auto D = [this] { return Sub.EstaoZeradosDepositos(); };
        auto C = [this] { return Comp.EstaZerada(); };
        auto MT = [this] { return Trib.GetModificado(); };
        auto MS = [this] { return Sub.GetModificado(); };
        auto MC = [this] { return Comp.GetModificado(); };
        auto ST = [this](bool v) { Trib.SetModificado(v); };
        auto SS = [this](bool v) { Sub.SetModificado(v); };
        auto SC = [this](bool v) { Comp.SetModificado(v); };
        return {
            {"Rendimento", [this](int m) { return Trib.GetRendimento(m); },
             [this]() -> TMonetarioTotal& { return Trib.TotalRendimentos; },
             [this] { return Trib.RendimentoVazio(); }, T, MT, ST, [this] { Trib.LimpaRendimentos(); }},
            {"Deducao", [this](int m) { return Trib.GetDeducao(m); },
             [this]() -> TMonetarioTotal& { return Trib.TotalDeducoes; },
             [this] { return Trib.DeducaoVazia(); }, T, MT, ST, [this] { Trib.LimpaDeducoes(); }},
            {"Imposto", [this](int m) { return Trib.GetImposto(m); },
             [this]() -> TMonetarioTotal& { return Trib.TotalImposto; },
             [this] { return Trib.ImpostoVazio(); }, T, MT, ST, [this] { Trib.LimpaImpostos(); }},
            {"SubJudice.Imposto", [this](int m) { return Sub.GetImposto(m); },
             [this]() -> TMonetarioTotal& { return Sub.TotalImposto; }, [this] { return Sub.ImpostoVazio(); },
             S, MS, SS, [this] { Sub.LimpaImpostos(); }},
            {"Deposito", [this](int m) { return Sub.GetDeposito(m); },
             [this]() -> TMonetarioTotal& { return Sub.TotalDepositos; },
             [this] { return Sub.DepositoVazio(); }, D, MS, SS, [this] { Sub.LimpaDepositos(); }},
            {"AnoCalendario", [this](int m) { return Comp.GetAnoCalendario(m); },
             [this]() -> TMonetarioTotal& { return Comp.TotalAnoCalendario; },
             [this] { return Comp.AnoCalendarioVazio(); }, C, MC, SC, [this] { Comp.LimpaAnoCalendario(); }},
            {"AnosAnteriores", [this](int m) { return Comp.GetAnosAnteriores(m); },
             [this]() -> TMonetarioTotal& { return Comp.TotalAnosAnteriores; },
             [this] { return Comp.AnosAnterioresVazio(); }, C, MC, SC,
             [this] { Comp.LimpaAnosAnteriores(); }},
        };
    }
};

} // namespace

TEST(TRendimentosTributaveis, TotalCobreOsDozeMesesSemODecimoTerceiro) {
    TObjetos o;
    for (const TLinha& l : o.Linhas()) {
        for (int Mes = 1; Mes <= QtdeMeses; ++Mes)
            l.Valor(Mes)->SetValor(Reais(Mes));
        EXPECT_EQ(l.Total().GetValor(), Reais(78)) << l.Nome; // 1 + ... + 12
        EXPECT_FALSE(l.Vazia()) << l.Nome;
        EXPECT_FALSE(l.Zeradas()) << l.Nome;
        l.LimpaLinha();
        EXPECT_EQ(l.Total().GetValor(), 0) << l.Nome;
        EXPECT_TRUE(l.Vazia()) << l.Nome;
        EXPECT_TRUE(l.Zeradas()) << l.Nome;

        // The thirteenth alone: the row is not empty, its total stays 0.
        l.Valor(MesDecimoTerceiro)->SetValor(Reais(5));
        EXPECT_FALSE(l.Vazia()) << l.Nome;
        EXPECT_EQ(l.Total().GetValor(), 0) << l.Nome;
        l.LimpaLinha();

        // Negative amounts read as zero everywhere.
        l.Valor(3)->SetValor(-Reais(5));
        EXPECT_TRUE(l.Vazia()) << l.Nome;
        EXPECT_TRUE(l.Zeradas()) << l.Nome;
        // The row has to be left clean for the next one: three rows share Trib, and a leftover
        // amount in one would make Zeradas false for the others.
        l.LimpaLinha();
    }
    // Months run from 1 to 13; 0 and 14 are the nearest values outside.
    EXPECT_THROW(o.Trib.GetRendimento(0), std::out_of_range);
    EXPECT_THROW(o.Comp.GetAnoCalendario(14), std::out_of_range);
}

TEST(TRendimentosTributaveis, MarcaDeModificado) {
    TObjetos o;
    for (const TLinha& l : o.Linhas()) {
        // The first and last months of the total, and the thirteenth, which changes the object but
        // must leave the total unmarked.
        for (int Mes : {1, 12, MesDecimoTerceiro}) {
            l.SetModificado(false);
            EXPECT_FALSE(l.Modificado()) << l.Nome;
            EXPECT_FALSE(l.Valor(Mes)->Modificado) << l.Nome;
            EXPECT_FALSE(l.Total().Modificado) << l.Nome;
            // Adds to the current amount so that the value is sure to change, since setting an
            // equal one would mark nothing.
            l.Valor(Mes)->SetValor(l.Valor(Mes)->GetValor() + Reais(1));
            EXPECT_TRUE(l.Modificado()) << l.Nome << " mes " << Mes;
            EXPECT_EQ(l.Total().Modificado, Mes != MesDecimoTerceiro) << l.Nome;
            // It stays marked until it is cleared, even when the value goes back.
            l.Valor(Mes)->SetModificado(false);
            l.Total().SetModificado(false);
            EXPECT_TRUE(l.Modificado()) << l.Nome;
        }
        l.SetModificado(true);
        // Month 7 was not changed in this test, so its mark can only have come down from the
        // object.
        EXPECT_TRUE(l.Valor(7)->Modificado) << l.Nome;
        EXPECT_TRUE(l.Total().Modificado) << l.Nome;
        l.SetModificado(false);
        // Setting the same amount again changes nothing.
        l.Valor(4)->SetValor(l.Valor(4)->GetValor());
        EXPECT_FALSE(l.Modificado()) << l.Nome;
    }
}

TEST(TRendimentosTributaveis, CopiaSoAvisaOQueMuda) {
    TSubJudice Origem, Destino;
    Origem.GetRendimento(2)->SetValor(Reais(10));
    Origem.GetDeposito(13)->SetValor(Reais(4));
    Origem.GetDeducao(5)->SetValor(-Reais(3)); // copied as it reads: 0
    Destino.GetImposto(1)->SetValor(Reais(8));
    Destino.GetDeducao(5)->SetValor(Reais(1));
    Destino.SetModificado(false);
    // Zeros are copied too: the tax of month 1 falls from 8 to 0 because the source has none. Only
    // cells whose value changes are marked: income of month 2 goes from 0 to 10, while month 3
    // stays at 0.
    Origem.CopiaPara(Destino);
    EXPECT_EQ(Destino.TotalRendimentos.GetValor(), Reais(10));
    EXPECT_EQ(Destino.GetDeposito(13)->GetValor(), Reais(4));
    EXPECT_EQ(Destino.GetImposto(1)->GetValor(), 0);
    // GetValor would read a stored -3 as 0 as well; the signed getter shows that 0 itself was
    // stored.
    EXPECT_EQ(Destino.GetDeducao(5)->GetValorComSinal(), 0);
    EXPECT_TRUE(Destino.GetRendimento(2)->Modificado);
    EXPECT_FALSE(Destino.GetRendimento(3)->Modificado);
    EXPECT_TRUE(Destino.GetModificado());

    // Through the base, only the three taxable rows go.
    TRendimentosTributaveis Trib;
    Origem.CopiaPara(Trib);
    EXPECT_EQ(Trib.TotalRendimentos.GetValor(), Reais(10));

    TCompensacao c1, c2;
    c1.GetAnosAnteriores(12)->SetValor(Reais(6));
    c1.CopiaPara(c2);
    EXPECT_EQ(c2.TotalAnosAnteriores.GetValor(), Reais(6));
    c2.Limpa();
    EXPECT_TRUE(c2.EstaZerada());
}

TEST(TSubJudice, LimpaTudoEDepositosAParte) {
    TSubJudice s;
    s.GetRendimento(1)->SetValor(Reais(1));
    s.GetDeposito(1)->SetValor(Reais(1));
    EXPECT_FALSE(s.EstaZerado());
    EXPECT_FALSE(s.EstaoZeradosDepositos());
    // The qualified call runs the base version alone, which leaves the deposits; the plain Limpa
    // further down clears them.
    s.TRendimentosTributaveis::Limpa();
    EXPECT_TRUE(s.EstaZerado());
    EXPECT_FALSE(s.EstaoZeradosDepositos());
    s.Limpa();
    EXPECT_TRUE(s.EstaoZeradosDepositos());
}
