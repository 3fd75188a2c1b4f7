#include "Velt.h"
#include "VeltItem.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr qint64 Reais(qint64 r) {
    return r * TMonetario::Escala;
}

// The nine rows in the order of the summary's totals.
std::array<TValoresMensais*, 9> Linhas(TVeltItem& Item) {
    return {&Item.Tributaveis.Rendimento,    &Item.Tributaveis.Deducao,        &Item.Tributaveis.Imposto,
            &Item.Compensacao.AnoCalendario, &Item.Compensacao.AnosAnteriores, &Item.SubJudice.Rendimento,
            &Item.SubJudice.Deducao,         &Item.SubJudice.Imposto,          &Item.SubJudice.Deposito};
}

std::array<qint64, 9> Totais(const TResumo& R) {
    return {R.TotRend.GetValor(),      R.TotDed.GetValor(),        R.TotIrrf.GetValor(),
            R.TotAnoAtu.GetValor(),    R.TotAnoAnt.GetValor(),     R.TotRendSubjud.GetValor(),
            R.TotDedSubjud.GetValor(), R.TotIrrfSubjud.GetValor(), R.TotDepSubjud.GetValor()};
}

// Row k gets Fator x (k + 1) reais in January, in December and in the thirteenth salary, so each total
// of the summary is 3 x Fator x (k + 1).
void Preenche(TVeltItem& Item, qint64 Fator) {
    const auto L = Linhas(Item);
    for (std::size_t k = 0; k < L.size(); ++k)
        for (const int Mes : {1, 12, 13})
            (*L[k])[std::size_t(Mes - 1)].SetValor(Reais(Fator * qint64(k + 1)));
}

std::array<qint64, 9> Esperado(qint64 Fator) {
    std::array<qint64, 9> Valores{};
    for (std::size_t k = 0; k < Valores.size(); ++k)
        Valores[k] = Reais(3 * Fator * qint64(k + 1));
    return Valores;
}

struct TResumoItens : ::testing::Test {
    TVelt Velt;
    TResumo Resumo{&Velt};
    TVeltItem Antes{&Velt, &Velt};
    TVeltItem Depois{&Velt, &Velt};
};

} // namespace

TEST_F(TResumoItens, ContagemDeBeneficiarios) {
    struct Caso {
        QString ChaveAntes;
        QString ChaveDepois;
        quint8 Acao;
        int Diferenca;
    };
    const Caso Casos[] = {
        {"", "", 2, 1},  {"", "", 3, -1}, {"5", "", 2, -1}, {"5", "", 3, -1}, {"", "5", 2, 1},
        {"", "5", 1, 1}, {"", "5", 3, 0}, {"5", "5", 2, 0}, {"5", "6", 3, 0},
    };
    for (const auto& c : Casos) {
        Resumo.Zera();
        Resumo.TotBenef.SetValor(Reais(10));
        Antes.SetItemDK(c.ChaveAntes);
        Depois.SetItemDK(c.ChaveDepois);
        Depois.Acao = TAcaoImportacao(c.Acao);
        Resumo.AtualizaPorItem(Antes, Depois);
        EXPECT_EQ(Resumo.TotBenef.GetValor(), Reais(10 + c.Diferenca))
            << c.ChaveAntes << " -> " << c.ChaveDepois << " acao " << c.Acao;
    }
}

TEST_F(TResumoItens, InclusaoAlteracaoExclusaoESoma) {
    Resumo.Zera();
    // Inserted: the collection gave the item its key before the summary sees it.
    Preenche(Depois, 1);
    Depois.SetItemDK(QStringLiteral("1"));
    Resumo.AtualizaPorItem(Antes, Depois);
    EXPECT_EQ(Totais(Resumo), Esperado(1));
    EXPECT_EQ(Resumo.TotBenef.GetValor(), Reais(1));

    // Changed: only the difference counts.
    Depois.CopiaPara(Antes);
    Preenche(Depois, 4);
    Resumo.AtualizaPorItem(Antes, Depois);
    EXPECT_EQ(Totais(Resumo), Esperado(4));
    EXPECT_EQ(Resumo.TotBenef.GetValor(), Reais(1));

    // Summed by an import: the old values are still there, the imported ones are added.
    TVeltItem Importado(&Velt, &Velt);
    Preenche(Importado, 2);
    Importado.SetItemDK(QStringLiteral("1"));
    Importado.Acao = TAcaoImportacao::Soma;
    TVeltItem Vazio(&Velt, &Velt);
    Resumo.AtualizaPorItem(Vazio, Importado);
    EXPECT_EQ(Totais(Resumo), Esperado(6));
    EXPECT_EQ(Resumo.TotBenef.GetValor(), Reais(1));

    // Deleted: from the stored item to the empty one.
    Preenche(Antes, 6);
    Antes.SetItemDK(QStringLiteral("1"));
    Resumo.AtualizaPorItem(Antes, Vazio);
    EXPECT_EQ(Totais(Resumo), Esperado(0));
    EXPECT_EQ(Resumo.TotBenef.GetValor(), 0);
}

TEST_F(TResumoItens, TemValoresJudiciais) {
    Resumo.Zera();
    Depois.Tributaveis.GetRendimento(3)->SetValor(Reais(1));
    Depois.Tributaveis.GetImposto(3)->SetValor(Reais(1));
    Resumo.AtualizaPorItem(Antes, Depois);
    EXPECT_FALSE(Resumo.TemValoresJudiciais());
    for (TMonetario* Judicial : {&Resumo.TotRendSubjud, &Resumo.TotDedSubjud, &Resumo.TotIrrfSubjud,
                                 &Resumo.TotDepSubjud, &Resumo.TotAnoAtu, &Resumo.TotAnoAnt}) {
        Judicial->SetValor(1);
        EXPECT_TRUE(Resumo.TemValoresJudiciais());
        EXPECT_TRUE(Resumo.FTemValoresJudiciais);
        Judicial->SetValor(0);
    }
    EXPECT_FALSE(Resumo.TemValoresJudiciais());
}

TEST_F(TResumoItens, ZeraECopia) {
    Preenche(Depois, 1);
    Resumo.AtualizaPorItem(Antes, Depois);
    TResumo Copia(&Velt);
    Resumo.CopiaPara(Copia);
    EXPECT_EQ(Totais(Copia), Esperado(1));
    EXPECT_EQ(Copia.TotBenef.GetValor(), Reais(1));
    EXPECT_FALSE(Copia.OK);
    Resumo.Zera();
    EXPECT_TRUE(Resumo.OK);
    EXPECT_EQ(Totais(Resumo), Esperado(0));
    EXPECT_EQ(Resumo.TotBenef.GetValor(), 0);
}

// One difference worked out for the source's summary and the declaration's total alike: the same
// as each summary updated by the item, and the cleared buffer of stored values taken as holding
// nothing.
TEST_F(TResumoItens, UmaDiferencaParaOsDoisResumos) {
    struct Caso {
        const char* Ano;
        std::array<qint64, 9> Totais;
    };
    const Caso Casos[] = {{"2006", Esperado(2)}, {"2001", Esperado(2)}};
    for (const Caso& c : Casos) {
        Velt.SetAnoRetencao(QString::fromLatin1(c.Ano));
        Antes.Limpa();
        Depois.Limpa();
        Preenche(Depois, 2);
        Depois.SetItemDK(QStringLiteral("7"));
        TResumo Fonte(&Velt), Total(&Velt), PorItem(&Velt);
        for (TResumo* r : {&Fonte, &Total, &PorItem})
            r->Zera();
        Total.TotRend.SetValor(Reais(100));
        const TResumo::TDiferencaItem Diferenca = TResumo::DiferencaPorItem(Antes, Depois, true);
        Fonte.Aplica(Diferenca);
        Total.Aplica(Diferenca);
        PorItem.AtualizaPorItem(Antes, Depois);
        EXPECT_EQ(Totais(Fonte), c.Totais) << c.Ano;
        EXPECT_EQ(Totais(PorItem), c.Totais) << c.Ano;
        EXPECT_EQ(Fonte.TotBenef.GetValor(), Reais(1)) << c.Ano;
        EXPECT_EQ(Total.TotRend.GetValor(), Reais(100) + c.Totais[0]) << c.Ano;
        EXPECT_EQ(Total.TotBenef.GetValor(), Reais(1)) << c.Ano;
    }
}
