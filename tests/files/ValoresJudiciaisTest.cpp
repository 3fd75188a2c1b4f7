#include "ColecoesBancoTeste.h"
#include "GravacaoTeste.h"
#include "IBColecaoResumo.h"
#include "IBColecaoVelt.h"
#include "RegistroTipo1.h"
#include "Velt.h"

namespace {

using TValoresJudiciais = TColecoesBancoTeste;

std::string Coluna36(TVelt& Velt) {
    TSaidaTeste Saida;
    EXPECT_EQ(TRegistroTipo1().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Velt, {}, nullptr), 0);
    return Colunas(Saida.Linhas().value(0), 36, 1);
}

} // namespace

// The judicial flag of the declarant record follows the stored summaries at the moment the line is
// written, not a summary in memory that an import left behind.
TEST_F(TValoresJudiciais, Coluna36SegueOResumoGuardado) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(Cnpj("11222333"), QStringLiteral("ALFA LTDA"));
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));

    d.Velt.GetResumoTotal()->TotDepSubjud.SetValor(TMonetario::Escala);
    EXPECT_EQ(Coluna36(d.Velt), "0");

    TResumo Guardado(&d.Velt);
    Guardado.Zera();
    Guardado.TotAnoAnt.SetValor(TMonetario::Escala / 100);
    ASSERT_TRUE(d.Velt.GetColecaoResumos()->SalvaResumo(Guardado));
    d.Velt.GetResumoTotal()->Zera();
    EXPECT_EQ(Coluna36(d.Velt), "1");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}
