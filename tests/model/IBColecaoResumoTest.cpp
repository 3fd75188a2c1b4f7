/*
 * Checks that the totals of a declaration and of its funds survive being stored in RESUMOS and
 * that the sum over the stored rows is right. The helpers fill a TResumo with recognisable amounts
 * and flatten it into an array, so that whole records are compared at once. The tests save through
 * a TColecaoResumo, load into fresh objects that share just the key with the originals, and
 * compare. The rows are tied to their owner by the source key, so the key has to be set before
 * saving. The last test goes through the declaration itself, which decides whether its total is
 * its own row or the sum.
 */
#include "IBColecaoResumo.h"
#include "AnexoFC.h"
#include "ColecoesBancoTeste.h"
#include "IBColecaoVelt.h"
#include "db/BancoFb.h"

#include <array>

using namespace BancosTeste;

namespace {

const QString CnpjDeclarante = Cnpj("11222333");

// Distinct values in every field, the largest amount among them.
void Preenche(TResumo& Resumo, qint64 Base) {
    // The first field is a whole number, so Base 2 stores 2 * Escala.
    Resumo.TotBenef.SetValor(Base * TMonetario::Escala);
    // The order matches the tail of Valores, so an index reported by a failed comparison names the
    // same field here.
    const std::array<TMonetario*, 9> Totais{
        &Resumo.TotRend,      &Resumo.TotDed,        &Resumo.TotIrrf,
        &Resumo.TotAnoAtu,    &Resumo.TotAnoAnt,     &Resumo.TotRendSubjud,
        &Resumo.TotDedSubjud, &Resumo.TotIrrfSubjud, &Resumo.TotDepSubjud};
    // With Base 2 and i = 0 this is 2000 * 12345600 + 1200 = 24691201200, or 2469120.1200 at four
    // decimals. The next field is 1234.56 higher, so two swapped columns cannot compare equal.
    for (std::size_t i = 0; i < Totais.size(); ++i)
        Totais[i]->SetValor((Base * 1000 + qint64(i)) * 12345600 + 1200);
    // Even bases give true and odd ones false, which lets a test choose the flag through Base.
    Resumo.OK = Base % 2 == 0;
}

// OK is not part of the array, so tests that care about it check it separately.
std::array<qint64, 10> Valores(const TResumo& Resumo) {
    return {Resumo.TotBenef.GetValorComSinal(),      Resumo.TotRend.GetValorComSinal(),
            Resumo.TotDed.GetValorComSinal(),        Resumo.TotIrrf.GetValorComSinal(),
            Resumo.TotAnoAtu.GetValorComSinal(),     Resumo.TotAnoAnt.GetValorComSinal(),
            Resumo.TotRendSubjud.GetValorComSinal(), Resumo.TotDedSubjud.GetValorComSinal(),
            Resumo.TotIrrfSubjud.GetValorComSinal(), Resumo.TotDepSubjud.GetValorComSinal()};
}

} // namespace

using TColecaoResumos = TColecoesBancoTeste;

TEST_F(TColecaoResumos, GravadosELidosDeVoltaComOTotal) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjDeclarante, "EMPRESA DE TESTE LTDA");
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    TColecaoResumo* Resumos = d.Velt.GetColecaoResumos();
    ASSERT_NE(Resumos, nullptr);

    // The fund hangs on the same declaration, and its source key 5 becomes E_FONTE_DK of its row.
    TAnexoFC Fundo(&d.Velt);
    Fundo.SetFonteDK("5");
    Preenche(*d.Velt.GetResumo(), 2);
    Preenche(*Fundo.GetResumo(), 3);
    ASSERT_TRUE(Resumos->SalvaResumo(*d.Velt.GetResumo()));
    ASSERT_TRUE(Resumos->SalvaResumo(*Fundo.GetResumo()));
    // The largest amount there is survives the trip.
    Fundo.GetResumo()->TotRend.SetValor(999999999999900);
    // Saving source 5 a second time must replace its row. A second row would show below as a count
    // of 3 instead of 2.
    ASSERT_TRUE(Resumos->SalvaResumo(*Fundo.GetResumo()));
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT TOT_REND FROM RESUMOS WHERE E_FONTE_DK = 5"), "99999999999.9900");

    // Read back by the same collection and by a new one.
    for (int Vez = 0; Vez < 2; ++Vez) {
        TColecaoResumo Nova(d.Velt);
        TColecaoResumo& c = Vez == 0 ? *Resumos : Nova;
        // This declaration has received nothing but the key, so equal values can have come from
        // the database alone.
        TVelt Outra;
        Outra.SetVeltDK(d.Velt.GetVeltDK());
        TAnexoFC OutroFundo(&Outra);
        OutroFundo.SetFonteDK("5");
        c.CarregaResumo(*Outra.GetResumo());
        c.CarregaResumo(*OutroFundo.GetResumo());
        EXPECT_EQ(Valores(*Outra.GetResumo()), Valores(*d.Velt.GetResumo())) << Vez;
        EXPECT_EQ(Valores(*OutroFundo.GetResumo()), Valores(*Fundo.GetResumo())) << Vez;
        EXPECT_TRUE(Outra.GetResumo()->OK);
        EXPECT_FALSE(OutroFundo.GetResumo()->OK);

        TResumo Total(&Outra);
        c.CarregaResumoTotal(Total);
        const auto a = Valores(*d.Velt.GetResumo()), b = Valores(*Fundo.GetResumo()), t = Valores(Total);
        // For the first field this is 2 + 3 = 5 units, in scaled form.
        for (std::size_t i = 0; i < t.size(); ++i)
            EXPECT_EQ(t[i], a[i] + b[i]) << i;
        EXPECT_FALSE(Total.OK); // one of them must be recomputed
        EXPECT_EQ(c.ObtemTotal(), 2);
    }

    // A source without a row keeps what it had.
    TAnexoFC SemLinha(&d.Velt);
    SemLinha.SetFonteDK("6");
    // Nonzero amounts make it visible if a load that finds no row cleared or overwrote them.
    Preenche(*SemLinha.GetResumo(), 7);
    const auto Antes = Valores(*SemLinha.GetResumo());
    Resumos->CarregaResumo(*SemLinha.GetResumo());
    EXPECT_EQ(Valores(*SemLinha.GetResumo()), Antes);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TColecaoResumos, SemChaveNadaEhGravadoESemResumoOTotalEhZero) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjDeclarante, "EMPRESA DE TESTE LTDA");
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    Executa(d.Arquivo(), "DELETE FROM RESUMOS");
    TColecaoResumo c(d.Velt);
    TResumo Total(&d.Velt);
    // The total starts out filled, so the zeros expected below must have been written by the load.
    Preenche(Total, 4);
    c.CarregaResumoTotal(Total);
    EXPECT_EQ(Valores(Total), (std::array<qint64, 10>{}));
    EXPECT_TRUE(Total.OK);

    TAnexoFC Novo(&d.Velt); // not stored yet
    Preenche(*Novo.GetResumo(), 1);
    EXPECT_FALSE(c.SalvaResumo(*Novo.GetResumo()));
    // A key of zero counts as no key, just like the empty one above.
    Novo.SetFonteDK("0");
    EXPECT_FALSE(c.SalvaResumo(*Novo.GetResumo()));
    // The key is put back afterwards because the successful save further down needs it.
    const QString Chave = d.Velt.GetVeltDK();
    d.Velt.SetVeltDK({});
    EXPECT_FALSE(c.SalvaResumo(*d.Velt.GetResumo()));
    d.Velt.SetVeltDK(Chave);
    // The three refused saves must have left the emptied table without a row.
    EXPECT_EQ(Valor(d.Arquivo(), "SELECT COUNT(*) FROM RESUMOS"), "0");

    // A row stored after the total was read is counted in the next one.
    Preenche(*d.Velt.GetResumo(), 2);
    ASSERT_TRUE(c.SalvaResumo(*d.Velt.GetResumo()));
    c.CarregaResumoTotal(Total);
    EXPECT_EQ(Valores(Total), Valores(*d.Velt.GetResumo()));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TColecaoResumos, ADeclaracaoCarregaOsSeusEOTotal) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(CnpjDeclarante, "EMPRESA DE TESTE LTDA");
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    // The fund's row is inserted and the declaration's own row, source 1, is updated directly in
    // the file, bypassing the collections.
    Executa(d.Arquivo(),
            "INSERT INTO RESUMOS (E_FONTE_DK, TOT_BENEF, TOT_REND, OK) VALUES (5, 2, 100.5, 1);\n"
            "UPDATE RESUMOS SET TOT_BENEF = 3, TOT_REND = 1000 WHERE E_FONTE_DK = 1");
    // Dropping the collections first makes the load start from new ones, which read the rows just
    // written.
    d.Velt.LiberaColecoes();
    d.Velt.CarregaResumos();
    EXPECT_EQ(d.Velt.GetResumo()->TotBenef.GetValor(), 3 * TMonetario::Escala);
    // Without funds or court deposits the total is the declaration's own.
    EXPECT_EQ(d.Velt.GetResumoTotal()->TotRend.GetValor(), 1000 * TMonetario::Escala);
    // With this indicator set, the same load sums the sources: 3 + 2 = 5 beneficiaries and 1000 +
    // 100.5 = 1100.5 of income, while the declaration's own record keeps its 1000.
    d.Velt.SetInAdmFC(1);
    d.Velt.CarregaResumos();
    EXPECT_EQ(d.Velt.GetResumoTotal()->TotBenef.GetValor(), 5 * TMonetario::Escala);
    EXPECT_EQ(d.Velt.GetResumoTotal()->TotRend.GetValor(), 11005 * TMonetario::Escala / 10);
    EXPECT_EQ(d.Velt.GetResumo()->TotRend.GetValor(), 1000 * TMonetario::Escala);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}
