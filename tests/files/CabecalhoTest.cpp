/*
 * Builds the header line of a delivery file and compares it column by column; an expectation is a
 * first column counted from 1, a length and the text. A declaration is filled in memory, a header
 * object is made from it and Monta returns the line, while the company cases also look an
 * establishment up in a catalog. RaizesFundos() is shared state: written funds leave their CNPJ
 * roots there and Monta empties it, so a test that looks at those columns sets or clears it first.
 */
#include "RegistroCabecalho.h"

#include "AnexoFC.h"
#include "RegistroTipo1.h"

#include "ColecoesBancoTeste.h"
#include "GravacaoTeste.h"
#include "IBColecaoVelt.h"
#include "Identificadores.h"
#include "RegistroTipoLinha.h"
#include "TotaisGeracao.h"
#include "Util.h"
#include "Velt.h"

#include <functional>

namespace {

constexpr qint64 Centavo = TMonetario::Escala / 100;

std::string Texto(const QString& t) {
    return t.toStdString();
}

const QString Raiz = QStringLiteral("11222333");

// Expects success without stopping the test, then gives the line in Latin-1, one byte for each
// character, so that a column number is also a byte position. A call also empties RaizesFundos().
QByteArray Monta(TRegistroCabecalho& Cabecalho, const TVelt& Velt, const QString& Recibo = {}) {
    QString Texto;
    EXPECT_EQ(Cabecalho.Monta(Velt, Texto, Recibo), 0);
    return Texto.toLatin1();
}

// A declaration as the writer holds it: declarant, name and year.
void Declarante(TVelt& Velt, const QString& Ni, const QString& Nome) {
    Velt.GetDeclarante()->CarregaNi(Ni);
    Velt.GetDeclarante()->Nome.CarregaNome(Nome);
    Velt.CarregaAnoRetencao(QStringLiteral("2006"));
}

// ---- Without the catalog --------------------------------------------------------------------------

struct TCasoCabecalho {
    const char* Nome;
    std::function<void(TVelt&)> Prepara;
    std::vector<TCampoTeste> Campos;
};

// GoogleTest finds this by the argument's type and prints the case name instead of the struct's
// raw bytes; it has to stay in the struct's namespace.
void PrintTo(const TCasoCabecalho& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

class TCabecalhoPessoa : public ::testing::TestWithParam<TCasoCabecalho> {};

TEST_P(TCabecalhoPessoa, Colunas) {
    const TCasoCabecalho& Caso = GetParam();
    RaizesFundos().clear();
    TVelt Velt;
    Declarante(Velt, Cpf("111444777"), QStringLiteral("JOSÉ D'ÁVILA"));
    Caso.Prepara(Velt);
    TRegistroCabecalho Cabecalho(nullptr, QStringLiteral("0002"), QStringLiteral("DF"), Velt);
    TTotaisGeracao Totais;
    // The five amounts that count fill different digits: 100 + 20 + 3 + 4000 + 50000 = 54123
    // cents, written as 000000000054123. Adding the 7 cents of deduction would give 54130.
    Totais.Imposto = 100 * Centavo;
    Totais.CompensacaoAnoCalendario = 20 * Centavo;
    Totais.CompensacaoAnosAnteriores = 3 * Centavo;
    Totais.ImpostoSuspenso = 4000 * Centavo;
    Totais.Depositos = 50000 * Centavo;
    // Not part of the header's total.
    Totais.Rendimento = 999999 * Centavo;
    Totais.Deducao = 7 * Centavo;
    Cabecalho.DefineTotais(Totais, 1234);
    const QByteArray Linha = Monta(Cabecalho, Velt, QStringLiteral("123456789012"));
    // These columns hold for both cases; 21, 137 and 153-161 are left to Caso.Campos, and together
    // the two lists cover the whole line. The CPF is padded to 14 places and followed by 1 in
    // column 36, where a company has 2. The name loses its accents and its apostrophe becomes a
    // space, and only ten of the twelve receipt digits fit.
    ConfereCampos(Linha,
                  {{1, 20, "VELT    200720061780"},
                   {22, 18, Texto(Cpf("111444777")) + "   1130"},
                   {40, 60, Texto(CompletaBrancos(QStringLiteral("JOSE D AVILA"), 60))},
                   {100, 2, "DF"},
                   {102, 10, Brancos(10)},
                   {112, 1, "1"},
                   {113, 11, Texto(Cpf("111444777"))},
                   {124, 2, " 9"},
                   {126, 10, "1234567890"},
                   {136, 1, "1"},
                   {138, 15, Texto(PreencheZeros(100 + 20 + 3 + 4000 + 50000, 15))},
                   {162, 120, Brancos(120)},
                   {282, 63, Brancos(63)},
                   {345, 4, "2007"},
                   {349, 9, "000001234"},
                   {358, 17, Brancos(17)}},
                  TRegistroCabecalho::Tamanho);
    ConfereCampos(Linha, Caso.Campos, TRegistroCabecalho::Tamanho);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TCabecalhoPessoa,
    ::testing::Values(
        TCasoCabecalho{"Normal", [](TVelt&) {}, {{21, 1, "0"}, {137, 1, "1"}, {153, 9, Brancos(9)}}},
        TCasoCabecalho{"RetificadoraEspecial",
                       [](TVelt& v) {
                           v.CarregaInRetific(QStringLiteral("R"));
                           v.CarregaInEncerra(1);
                           v.SetDataEvento(QStringLiteral("15/03/2006"));
                           v.TipoEvento = 2;
                       },
                       {{21, 1, "1"}, {137, 1, "2"}, {153, 9, "150320062"}}}),
    [](const auto& Info) { return std::string(Info.param.Nome); });

TEST(TCabecalho, RaizesDosFundosVaoAoCabecalhoEOEsvaziam) {
    TVelt Velt;
    Declarante(Velt, Cnpj(Raiz), QStringLiteral("ALFA LTDA"));
    // Roots have eight digits and are joined without a separator, so two of them take 16 of the
    // 120 columns and 104 stay blank.
    RaizesFundos() = QStringLiteral("44555666") + QStringLiteral("77888999");
    TRegistroCabecalho Cabecalho(nullptr, {}, QStringLiteral("SP"), Velt);
    ConfereCampos(Monta(Cabecalho, Velt), {{162, 120, "4455566677888999" + Brancos(104)}},
                  TRegistroCabecalho::Tamanho);
    EXPECT_TRUE(RaizesFundos().isEmpty());
    // The next run starts with none.
    ConfereCampos(Monta(Cabecalho, Velt), {{162, 120, Brancos(120)}}, TRegistroCabecalho::Tamanho);
}

// Sixteen funds written: the roots of the first fifteen fill columns 162-281.
TEST(TCabecalho, DezesseisFundosLevamQuinzeRaizes) {
    RaizesFundos().clear();
    TVelt Velt;
    Declarante(Velt, Cnpj(Raiz), QStringLiteral("ALFA LTDA"));
    TSaidaTeste Saida;
    TRegistroTipo4 Tipo4;
    // GravaFundos writes the sixteen fund lines, which fill RaizesFundos(), and returns the roots
    // expected. 15 x 8 = 120 columns, so the sixteenth has no place and must not run on into
    // column 282.
    const std::string Esperadas = Texto(GravaFundos(Saida, Tipo4, Velt, 16));
    TRegistroCabecalho Cabecalho(nullptr, {}, QStringLiteral("SP"), Velt);
    ConfereCampos(Monta(Cabecalho, Velt), {{162, 120, Esperadas}, {282, 63, Brancos(63)}},
                  TRegistroCabecalho::Tamanho);
    EXPECT_TRUE(RaizesFundos().isEmpty());
}

TEST(TCabecalho, TotalQueNaoCabeNoCampoDa180) {
    TGravadorMensagens Mensagens;
    TVelt Velt;
    Declarante(Velt, Cnpj(Raiz), QStringLiteral("ALFA LTDA"));
    RaizesFundos() = QStringLiteral("44555666");
    TRegistroCabecalho Cabecalho(nullptr, {}, QStringLiteral("SP"), Velt);
    TTotaisGeracao Totais;
    Totais.Imposto = (MaximoCentavosCampo + 1) * Centavo;
    Cabecalho.DefineTotais(Totais, 1);
    // Starts with text in it, so the check below shows that a failed Monta clears the output. The
    // roots are dropped as well, or they would reach the next header.
    QString Texto = QStringLiteral("x");
    EXPECT_EQ(Cabecalho.Monta(Velt, Texto, {}), 180);
    EXPECT_TRUE(Texto.isEmpty());
    EXPECT_TRUE(RaizesFundos().isEmpty());
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, QStringLiteral("Erro na totalização dos valores."));
}

// ---- Company declarants and the catalog ----------------------------------------------------------

class TCabecalhoEmpresa : public TColecoesBancoTeste {};

TEST_F(TCabecalhoEmpresa, EstabelecimentoDadoEAchadoNoCatalogo) {
    TColecaoVelt Catalogo;
    {
        // Filial ends with the inner block, before the header is made, so what the header shows of
        // it can only come from the catalog.
        TDeclaracaoCatalogo Filial(Cnpj(Raiz, "0002"), QStringLiteral("ALFA LTDA"));
        Filial.Velt.SetInRetific(QStringLiteral("R"));
        Filial.Velt.SetInEncerra(1);
        Filial.Velt.SetDataEvento(QStringLiteral("15/08/2006"));
        Filial.Velt.GetRespCnpj()->SetNi(Cpf("333666999"));
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(Filial.Velt));
    }
    TVelt Velt;
    Declarante(Velt, Cnpj(Raiz), QStringLiteral("ALFA D'ÁGUA LTDA."));
    Velt.CarregaNatureza(Velt.GetNaturezas().GetTodas()[3].get());
    // Establishment 2 is widened to 0002 and replaces the declarant's own, and the catalog is
    // searched for that CNPJ. Columns 21, 113-123 and 137 come from the declaration found, the
    // name and nature from the one being written.
    TRegistroCabecalho Cabecalho(&Catalogo, QStringLiteral("2"), QStringLiteral("RJ"), Velt);
    EXPECT_EQ(Cabecalho.GetIdentificador(), Cnpj(Raiz, "0002"));
    ConfereCampos(Monta(Cabecalho, Velt),
                  {{21, 1, "1"},
                   {22, 15, Texto(Cnpj(Raiz, "0002")) + "2"},
                   {40, 60, Texto(CompletaBrancos(QStringLiteral("ALFA D'AGUA LTDA."), 60))},
                   {113, 13, Texto(Cpf("333666999")) + " 5"},
                   {137, 1, "2"},
                   // The event columns follow the declaration being written.
                   {153, 9, Brancos(9)}},
                  TRegistroCabecalho::Tamanho);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TCabecalhoEmpresa, SemEstabelecimentoOCnpjGuardadoENaoAchado) {
    TColecaoVelt Catalogo;
    {
        // Another establishment and another year do not count.
        TDeclaracaoCatalogo Outra(Cnpj(Raiz, "0002"), QStringLiteral("ALFA LTDA"));
        Outra.Velt.SetInRetific(QStringLiteral("R"));
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(Outra.Velt));
        TDeclaracaoCatalogo OutroAno(Cnpj(Raiz), QStringLiteral("ALFA LTDA"), QStringLiteral("2005"));
        OutroAno.Velt.SetInRetific(QStringLiteral("R"));
        ASSERT_TRUE(Catalogo.IncluiDeclaracao(OutroAno.Velt));
    }
    TVelt Velt;
    Declarante(Velt, Cnpj(Raiz), QStringLiteral("ALFA LTDA"));
    // Marked as a correction and given a responsible, yet neither reaches the line: for a company
    // these columns follow the catalog, and no entry there has both this CNPJ and the year 2006.
    // For the person tested above, the declaration's own mark was used.
    Velt.CarregaInRetific(QStringLiteral("R"));
    Velt.GetRespCnpj()->CarregaNi(Cpf("333666999"));
    TRegistroCabecalho Cabecalho(&Catalogo, QString(), QStringLiteral("RJ"), Velt);
    ConfereCampos(Monta(Cabecalho, Velt),
                  {{21, 1, "0"}, {22, 15, Texto(Cnpj(Raiz)) + "2"}, {113, 11, Brancos(11)}, {137, 1, "1"}},
                  TRegistroCabecalho::Tamanho);
}

} // namespace
