#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"

#include "ColecoesBancoTeste.h"
#include "Cp1252.h"
#include "VeltItem.h"

#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

using TOrdemItens = TColecoesBancoTeste;

// The key that the declaration file requires of its beneficiary lines, below the declarant: the code,
// the beneficiary kind and the 14-character identifier, compared as bytes.
QByteArray ChaveArquivo(const TVeltItem& Item) {
    const TBeneficiarioVelt& b = Item.Beneficiario;
    return ParaCp1252(Item.CodigoRetencao.GetCodRetencao() + QString::number(b.GetTipoNi()) +
                      b.GetNiArquivo());
}

} // namespace

// The file writer reads the items by code and must meet them in the order of that key: persons before
// companies of the same code whatever their digits, identifiers by their digits whatever their length.
TEST_F(TOrdemItens, OrdemPorCodigoEhAOrdemDaChaveDoArquivo) {
    TColecaoVelt Catalogo;
    TDeclaracaoCatalogo d(Cnpj("11222333"), QStringLiteral("ALFA LTDA"));
    ASSERT_TRUE(Catalogo.IncluiDeclaracao(d.Velt));
    TColecaoVeltItem& Itens = *d.Velt.GetColecaoItens();

    const std::pair<const char*, QString> Entrada[] = {
        {"1708", Cnpj("01234567")},         {"0561", Cnpj("98765432", "0002")}, {"0561", Cpf("987654321")},
        {"0561", Cnpj("98765432")},         {"1708", Cpf("012345678")},         {"0561", Cpf("123456780")},
        {"0561", Cnpj("12345678", "0010")}, {"0561", Cpf("098765432")},         {"0588", Cpf("555666777")},
        {"0561", Cnpj("01234567")},
    };
    for (const auto& [Codigo, Ni] : Entrada) {
        TVeltItem Item(&d.Velt, &d.Velt);
        Item.CodigoRetencao.COD_RETENCAO = QString::fromLatin1(Codigo);
        Item.CodigoRetencao.ANO = d.Velt.GetAnoRetencao();
        Item.Beneficiario.SetNi(Ni);
        Item.Beneficiario.Nome.SetTexto(Ni.size() == 11 ? QStringLiteral("ANA")
                                                        : QStringLiteral("BETA LTDA"));
        Item.Tributaveis.GetRendimento(1)->SetValor(TMonetario::Escala);
        ASSERT_EQ(Itens.SalvaItem(Item), TColecaoVeltItem::Incluido) << Codigo << " " << Ni;
    }

    Itens.DefineOrdem(TColecaoVeltItem::OrdemCodigo);
    Itens.DefineModoSequencial(1);
    std::vector<QByteArray> Lidas;
    TVeltItem Item(&d.Velt, &d.Velt);
    for (Itens.CarregaPrimeiro(Item); !Itens.NoFim(); Itens.CarregaProximo(Item))
        Lidas.push_back(ChaveArquivo(Item));
    ASSERT_EQ(Lidas.size(), std::size(Entrada));
    std::vector<QByteArray> Ordenadas = Lidas;
    std::sort(Ordenadas.begin(), Ordenadas.end());
    EXPECT_EQ(Lidas, Ordenadas);
    EXPECT_TRUE(std::adjacent_find(Lidas.begin(), Lidas.end()) == Lidas.end());
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}
