/*
 * Checks the fixed-width records of types 1 to 9 column by column, together with the state that a
 * generation carries from one record to the next. A test fills a TVelt or an annex of it, writes
 * through a record object into a TSaidaTeste and compares stretches of the lines given as column,
 * width and text. Each write moves the sequence number and the running CRC; item records also feed
 * the last key, the group sums and the grand totals, and the group sums are what the total records
 * print. For judicial annexes the year of the TVelt selects between two layouts, the one from 2006
 * being three columns further right.
 */
#include "AnexoFC.h"
#include "Cp1252.h"
#include "GravacaoTeste.h"
#include "GravadorMensagens.h"
#include "Identificadores.h"
#include "RegistroTipo1.h"
#include "RegistroTipo2.h"
#include "RegistroTipo3.h"
#include "RegistroTipoLinha.h"
#include "TotaisGeracao.h"
#include "Util.h"
#include "Velt.h"
#include "VeltItem.h"

#include <zlib.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Setters and totals work in TMonetario units, while the fields of a line hold whole cents. Mixing
// the two would be wrong by this factor.
constexpr qint64 Centavo = TMonetario::Escala / 100;
constexpr qint64 Real = TMonetario::Escala;

// Gives UTF-8, so it suits plain ASCII values alone. Expected text with accents goes through
// ParaCp1252 instead, where one character is one byte and one column.
std::string Texto(const QString& t) {
    return t.toStdString();
}
std::string Campo(const QString& t, int Tamanho) {
    return CompletaBrancos(t, Tamanho).toStdString();
}
// A 15-digit money field of cents.
std::string Valor(qint64 Centavos) {
    // Takes plain cents, so an income set as 1000 * Real is expected as Valor(100000).
    return PreencheZeros(Centavos, 15).toStdString();
}

// Cnpj and Cpf complete a root with its check digits, giving 14 and 11 digits. A CPF therefore
// needs three zeros on the left to fill a 14-column field.
const QString NiEmpresa = Cnpj("11222333");
const QString NiPessoa = Cpf("111444777");
const QString NiFundo = Cnpj("55666777");

// Base of the record tests: a company as declarant in 2006, plus the running state that the Grava
// methods take by reference. GoogleTest builds a new fixture for each test, so the state starts
// afresh there, but loops inside one test have to reset it themselves.
class TRegistros : public ::testing::Test {
protected:
    TRegistros() { Empresa(QStringLiteral("2006")); }

    // Called again by tests that want the 2005 layout. It also puts back the company's number and
    // name, undoing earlier changes to them.
    void Empresa(const QString& Ano) {
        Velt.GetDeclarante()->CarregaNi(NiEmpresa);
        Velt.GetDeclarante()->Nome.CarregaNome(QStringLiteral("ALFA D'ÁGUA LTDA."));
        Velt.CarregaAnoRetencao(Ano);
    }

    // Builds an item under Dono, which is the declaration itself or one of its annexes. The item
    // is given plain pointers to Velt and Dono, so the tests create it after its owner and it is
    // destroyed first.
    std::unique_ptr<TVeltItem> NovoItem(TVeltAnexo& Dono, const QString& Codigo, const QString& Ni,
                                        const QString& Nome = QStringLiteral("JOSÉ D'ÁVILA JR.")) {
        auto Item = std::make_unique<TVeltItem>(&Velt, &Dono);
        Item->CodigoRetencao.COD_RETENCAO = Codigo;
        Item->CodigoRetencao.ANO = Velt.GetAnoRetencao();
        // Takes no argument, so it can rely only on what the object holds already: code and year
        // are set before it.
        Item->CodigoRetencao.DefineTipoJustica();
        Item->Beneficiario.CarregaNi(Ni);
        Item->Beneficiario.Nome.CarregaNome(Nome);
        // Index 1 is January, printed from column 103, and index 13 is the last group, printed
        // from 103 + 12 * 45 = 643. A group is 45 columns wide: income, deduction and tax, 15
        // each. The 20050 below stands for 200.5 cents and is expected as 201.
        Item->Tributaveis.GetRendimento(1)->SetValor(1000 * Real);
        Item->Tributaveis.GetDeducao(1)->SetValor(100 * Real);
        Item->Tributaveis.GetImposto(1)->SetValor(50 * Real);
        // Half a cent is rounded up in the field.
        Item->Tributaveis.GetRendimento(13)->SetValor(20050);
        return Item;
    }
    // The three judicial parts, each with a value in January.
    static void Judiciais(TVeltItem& Item, bool Compensacao, bool Suspensa, bool Deposito) {
        if (Compensacao) {
            Item.Compensacao.GetAnosAnteriores(1)->SetValor(7 * Real);
            Item.Compensacao.GetAnoCalendario(1)->SetValor(3 * Real);
        }
        if (Suspensa) {
            Item.SubJudice.GetRendimento(1)->SetValor(500 * Real);
            Item.SubJudice.GetImposto(1)->SetValor(20 * Real);
        }
        if (Deposito)
            Item.SubJudice.GetDeposito(1)->SetValor(999 * Centavo);
    }

    // A new record object for each call is enough for type 2, because what must persist between
    // items is in Chave, Totais and Somas.
    quint16 Grava2(TSaidaTeste& Saida, TVeltItem& Item) {
        return TRegistroTipo2().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Item, Chave, Totais, Somas);
    }

    TGravadorMensagens Mensagens;
    TVelt Velt;
    // The last key accepted, in Cp1252. It starts below the keys used here, so the first item
    // passes the order check.
    QByteArray Chave = ChaveInicial();
    // Totals of the whole generation, split by meaning: income, compensation, suspended amounts
    // and deposits are kept apart.
    TTotaisGeracao Totais;
    // Sums of one group by position in the line: the first index is the place of the amount within
    // a month, the second is the month from 0. Coluna[2][12] is thus the third amount of the
    // thirteenth group.
    TSomasGrupo Somas;
};

// ---- Type 1 --------------------------------------------------------------------------------------

struct TCasoTipo1 {
    const char* Nome;
    // Runs after the common data is loaded and just before the record is written, so a case can
    // replace any of it.
    std::function<void(TVelt&)> Prepara;
    // Goes to the 12 columns from 165 and is cut there: 1234567890123 is written as 123456789012.
    // An empty one leaves blanks.
    QString Recibo;
    // Column counted from 1, width and expected text, for the columns that vary with the case.
    std::vector<TCampoTeste> Campos;
};

void PrintTo(const TCasoTipo1& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

class TTipo1 : public TRegistros, public ::testing::WithParamInterface<TCasoTipo1> {};

TEST_P(TTipo1, Colunas) {
    const TCasoTipo1& Caso = GetParam();
    TResponsavel& r = *Velt.GetResponsavel();
    r.CarregaNi(Cpf("987654321"));
    r.Nome.CarregaNome(QStringLiteral("MARIA D'ÁVILA"));
    r.Telefone.DDD.SetTexto(QStringLiteral("61"));
    // One digit less than the field, so the padding shows: 3333444 is written as 03333444, the
    // extension 12 as 000012 and the fax 5555666 as 05555666.
    r.Telefone.Numero.SetTexto(QStringLiteral("3333444"));
    r.Telefone.Ramal.SetTexto(QStringLiteral("12"));
    r.Fax.Numero.SetTexto(QStringLiteral("5555666"));
    r.Email.CarregaEmail(QStringLiteral("maria@alfa.com.br"));
    Caso.Prepara(Velt);

    TSaidaTeste Saida;
    TRegistroTipo1 Registro;
    // Without a receipt (nullptr) the record is written just the same.
    ASSERT_EQ(Registro.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Velt, Caso.Recibo, nullptr), 0);
    ASSERT_EQ(Saida.Linhas().size(), 1);
    const QByteArray Linha = Saida.Linhas()[0];
    ConfereCampos(Linha, {{1, 9, "000000011"},
                          {24, 4, "VELT"},
                          {37, 4, "2007"},
                          {42, 1, " "},
                          {123, 42, Brancos(42)},
                          {177, 229, Brancos(229)},
                          {406, 11, Texto(Cpf("987654321"))},
                          {417, 60, Campo(QStringLiteral("MARIA D AVILA"), 60)},
                          {477, 26,
                           "00"
                           "61"
                           "03333444"
                           "000012"
                           "05555666"},
                          {503, 50, Campo(QStringLiteral("MARIA@ALFA.COM.BR"), 50)},
                          {553, 178, Brancos(178)}});
    ConfereCampos(Linha, Caso.Campos);
    EXPECT_EQ(Saida.Contador, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TTipo1,
    ::testing::Values(TCasoTipo1{"EmpresaNormal",
                                 [](TVelt& v) {
                                     v.CarregaNatureza(v.GetNaturezas().GetTodas()[3].get());
                                     v.GetRespCnpj()->CarregaNi(Cpf("123456789"));
                                     // Sets the last digit of 2006O125020071, which is column 41.
                                     // The other cases leave it alone and end in 0.
                                     v.SetInAdvogado(1);
                                 },
                                 QStringLiteral("1234567890123"),
                                 {{10, 14, Texto(NiEmpresa)},
                                  {28, 14, "2006O125020071"},
                                  // A company's name keeps its apostrophes and points.
                                  {43, 60, Campo(QStringLiteral("ALFA D'AGUA LTDA."), 60)},
                                  {103, 11, Texto(Cpf("123456789"))},
                                  {114, 9, Brancos(9)},
                                  {165, 12, "123456789012"}}},
                      TCasoTipo1{"PessoaEspecialComValoresJudiciais",
                                 [](TVelt& v) {
                                     v.GetDeclarante()->CarregaNi(NiPessoa);
                                     v.GetDeclarante()->Nome.CarregaNome(QStringLiteral("JOSÉ D'ÁVILA JR."));
                                     // R and the 1 of the special situation give the R2 after the
                                     // year in 2006R219120070, where a normal original has O1.
                                     v.CarregaInRetific(QStringLiteral("R"));
                                     v.CarregaInEncerra(1);
                                     v.SetDataEvento(QStringLiteral("15/03/2006"));
                                     // The type follows the date in column 122: 15/03/2006 and 2
                                     // give 150320062.
                                     v.TipoEvento = 2;
                                     // A single cent under dispute is enough to turn column 36
                                     // into 1.
                                     v.GetResumoTotal()->TotDepSubjud.SetValor(1 * Centavo);
                                 },
                                 QString(),
                                 {{10, 14, "000" + Texto(NiPessoa)},
                                  {28, 14, "2006R219120070"},
                                  // A person's apostrophes and points become blanks.
                                  {43, 60, Campo(QStringLiteral("JOSE D AVILA JR"), 60)},
                                  {103, 11, Brancos(11)},
                                  {114, 9, "150320062"},
                                  {165, 12, Brancos(12)}}},
                      TCasoTipo1{"EmpresaEspecialSemTipoDeEvento",
                                 [](TVelt& v) {
                                     v.CarregaNatureza(v.GetNaturezas().GetTodas()[0].get());
                                     v.CarregaInEncerra(1);
                                     v.SetDataEvento(QStringLiteral("01/02/2007"));
                                     // With this event type the date is still written but the
                                     // column of the type stays blank, which gives "01022007 ".
                                     v.TipoEvento = 3;
                                 },
                                 QString(),
                                 {{28, 14, "2006O220020070"}, {114, 9, "01022007 "}}}),
    [](const auto& Info) { return std::string(Info.param.Nome); });

TEST_F(TRegistros, Tipo1ContaOriginaisERetificadorasEGuardaASituacao) {
    TSaidaTeste Saida;
    TRegistroTipo1 Registro;
    // The record object is kept through the loop because it does the counting: two rounds of "O"
    // and one of "R", each with both situations, give 4 originals and 2 rectifying declarations.
    for (const char* Tipo : {"O", "R", "O"})
        for (quint8 Especial : {quint8(0), quint8(1)}) {
            Velt.CarregaInRetific(QString::fromLatin1(Tipo));
            Velt.CarregaInEncerra(Especial);
            ASSERT_EQ(Registro.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Velt, {}, nullptr), 0);
            // Especial reflects the record just written and not the first one, so it changes at
            // each step.
            EXPECT_EQ(Registro.Especial, Especial == 1);
        }
    EXPECT_EQ(Registro.QtdeOriginais, 4);
    EXPECT_EQ(Registro.QtdeRetificadoras, 2);
    EXPECT_EQ(Saida.Contador, 6);
}

// ---- Type 2 and its sub-lines ---------------------------------------------------------------------

struct TCasoSubLinhas {
    const char* Nome;
    // Which of the parts in Judiciais receive values, and so which sub-lines are to appear.
    bool Compensacao, Suspensa, Deposito;
    const char* Indicadores; // column 688 of each line, in order
};

void PrintTo(const TCasoSubLinhas& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

class TSubLinhas : public TRegistros, public ::testing::WithParamInterface<TCasoSubLinhas> {};

TEST_P(TSubLinhas, NumeracaoColunasCopiadasEValores) {
    const TCasoSubLinhas& Caso = GetParam();
    auto Item = NovoItem(Velt, QStringLiteral("0561"), NiPessoa);
    Judiciais(*Item, Caso.Compensacao, Caso.Suspensa, Caso.Deposito);
    TSaidaTeste Saida;
    // Starts away from zero, so the test sees that numbering goes on from the counter received:
    // the first line is 42.
    Saida.Contador = 41;
    ASSERT_EQ(Grava2(Saida, *Item), 0);

    const QList<QByteArray> Linhas = Saida.Linhas();
    const std::string Indicadores = Caso.Indicadores;
    ASSERT_EQ(Linhas.size(), qsizetype(Indicadores.size()));
    EXPECT_EQ(Saida.Contador, 41 + int(Indicadores.size()));
    const QByteArray& Principal = Linhas[0];
    // 05611 is the code 0561 followed by 1 for a person; a company would have 2. The points and
    // apostrophe of a person's name become blanks.
    ConfereCampos(Principal, {{9, 1, "2"},
                              {10, 14, Texto(NiEmpresa)},
                              {24, 5, "05611"},
                              {29, 14, "000" + Texto(NiPessoa)},
                              {43, 60, Campo(QStringLiteral("JOSE D AVILA JR"), 60)},
                              {103, 45, Valor(100000) + Valor(10000) + Valor(5000)},
                              {148, 45, Valor(0) + Valor(0) + Valor(0)},
                              {643, 45, Valor(201) + Valor(0) + Valor(0)}});
    // January of each sub-line: compensation of previous years and of the year; the suspended income,
    // deductions and tax; the deposit.
    const std::map<char, std::string> Janeiro{{'1', Valor(700) + Valor(300) + Valor(0)},
                                              {'2', Valor(50000) + Valor(0) + Valor(2000)},
                                              {'3', Valor(999) + Valor(0) + Valor(0)}};
    for (std::size_t i = 0; i < Indicadores.size(); ++i) {
        SCOPED_TRACE(i);
        const QByteArray& Linha = Linhas[qsizetype(i)];
        // A sub-line is a complete record: it repeats columns 9 to 102 of the main line and has
        // its own sequence number, indicator and amounts.
        ConfereCampos(Linha, {{1, 8, Texto(PreencheZeros(42 + qint64(i), 8))},
                              {9, 94, Colunas(Principal, 9, 94)},
                              {688, 1, std::string(1, Indicadores[i])},
                              {689, 42, Brancos(42)}});
        // January of the main line was compared above, and the map has no entry for '0', so at()
        // would throw for it.
        if (i > 0) {
            EXPECT_EQ(Colunas(Linha, 103, 45), Janeiro.at(Indicadores[i]));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, TSubLinhas,
                         ::testing::Values(TCasoSubLinhas{"Nenhuma", false, false, false, "0"},
                                           TCasoSubLinhas{"Compensacao", true, false, false, "01"},
                                           TCasoSubLinhas{"Suspensa", false, true, false, "02"},
                                           TCasoSubLinhas{"Deposito", false, false, true, "03"},
                                           TCasoSubLinhas{"Todas", true, true, true, "0123"}),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

TEST_F(TRegistros, Tipo2SomaCadaCampoComoEscritoNoGrupoENoTotalDaGeracao) {
    auto Item = NovoItem(Velt, QStringLiteral("0561"), NiPessoa);
    Judiciais(*Item, true, true, true);
    TSaidaTeste Saida;
    ASSERT_EQ(Grava2(Saida, *Item), 0);

    // The group sums add by position and ignore meaning, so income, compensation of previous
    // years, suspended income and deposit end up together: 100000 + 700 + 50000 + 999 = 151699
    // cents.
    EXPECT_EQ(Somas.Coluna[0][0], (100000 + 700 + 50000 + 999) * Centavo);
    EXPECT_EQ(Somas.Coluna[1][0], (10000 + 300) * Centavo);
    EXPECT_EQ(Somas.Coluna[2][0], (5000 + 2000) * Centavo);
    // The amount as printed is what counts: 201 cents, not the 200.5 that the item holds.
    EXPECT_EQ(Somas.Coluna[0][12], 201 * Centavo);
    // The grand totals use the rounded amounts too. Income is 100000 for January plus 201 for the
    // thirteenth group, 100201 in all, with the judicial parts left out.
    const std::vector<std::pair<qint64, qint64>> Esperados{{Totais.Rendimento, 100201},
                                                           {Totais.Deducao, 10000},
                                                           {Totais.Imposto, 5000},
                                                           {Totais.CompensacaoAnosAnteriores, 700},
                                                           {Totais.CompensacaoAnoCalendario, 300},
                                                           {Totais.RendimentoSuspenso, 50000},
                                                           {Totais.DeducaoSuspensa, 0},
                                                           {Totais.ImpostoSuspenso, 2000},
                                                           {Totais.Depositos, 999}};
    for (std::size_t i = 0; i < Esperados.size(); ++i)
        EXPECT_EQ(Esperados[i].first, Esperados[i].second * Centavo) << i;
}

TEST_F(TRegistros, SomaQueNaoCabeNoCampoNaoEscreveNadaERetorna180) {
    auto Item = NovoItem(Velt, QStringLiteral("0561"), NiPessoa);
    Judiciais(*Item, false, false, true);
    // Leaves room for 500 cents in the first column, while the main line brings 100000 and the
    // deposit another 999.
    Somas.Coluna[0][0] = MaximoCentavosCampo * Centavo - 500 * Centavo;
    const TSomasGrupo Antes = Somas;
    TSaidaTeste Saida;
    EXPECT_EQ(Grava2(Saida, *Item), 180);
    // The overflow has to be found before the first line goes out. A check made after writing
    // would leave a line in the file that no total covers.
    EXPECT_TRUE(Saida.Bytes().isEmpty());
    EXPECT_EQ(Saida.Contador, 0);
    EXPECT_EQ(Saida.Crc, -1);
    // The sums are left as they were, without the part that would have fitted.
    EXPECT_EQ(Somas.Coluna, Antes.Coluna);
    EXPECT_EQ(Totais.Rendimento, 0);
    // One message for the item, although it would have given two lines.
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, QStringLiteral("Erro na totalização dos valores."));
}

TEST_F(TRegistros, DispositivoQueFalhaDa182EAindaEscreveAsSubLinhas) {
    auto Item = NovoItem(Velt, QStringLiteral("0561"), NiPessoa);
    Judiciais(*Item, true, true, true);
    // The argument gives a device whose writes fail.
    TSaidaTeste Saida(true);
    EXPECT_EQ(Grava2(Saida, *Item), 182);
    // The error does not cut the item short: the counter, the CRC and the key advance over the
    // main line and the three sub-lines, and 182 is returned afterwards. The key ends in 3, the
    // indicator of the last sub-line.
    EXPECT_EQ(Saida.Contador, 4);
    EXPECT_NE(Saida.Crc, -1);
    EXPECT_EQ(Chave.right(1), "3");
}

// ---- Key order -----------------------------------------------------------------------------------

struct TCasoChave {
    const char* Nome;
    const char* Codigo1;
    QString Ni1;
    const char* Codigo2;
    QString Ni2;
    // Expected from the second item; the first always has to be accepted.
    quint16 Resultado;
};

void PrintTo(const TCasoChave& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

class TOrdemChave : public TRegistros, public ::testing::WithParamInterface<TCasoChave> {};

// Runs the same pair of items as type 2 under the declaration and as type 5 under a fund, because
// both follow the same order but report a break differently.
TEST_P(TOrdemChave, Tipos2E5) {
    const TCasoChave& Caso = GetParam();
    TAnexoFC Fundo(&Velt, AnexoFundo);
    Fundo.GetDeclarante()->CarregaNi(NiFundo);
    for (const bool NoFundo : {false, true}) {
        SCOPED_TRACE(NoFundo);
        // The cast gives both branches the common base type, so that the conditional yields a
        // reference to the original object.
        TVeltAnexo& Dono = NoFundo ? static_cast<TVeltAnexo&>(Fundo) : Velt;
        auto Primeiro = NovoItem(Dono, QString::fromLatin1(Caso.Codigo1), Caso.Ni1);
        auto Segundo = NovoItem(Dono, QString::fromLatin1(Caso.Codigo2), Caso.Ni2);
        // Both rounds share one fixture, so the key and the messages of the first must not reach
        // the second.
        Chave = ChaveInicial();
        Mensagens.Limpa();
        TSaidaTeste Saida;
        TRegistroTipo5 Tipo5;
        const auto Grava = [&](TVeltItem& Item) {
            return NoFundo ? Tipo5.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Item, Chave, Totais, Somas)
                           : Grava2(Saida, Item);
        };
        ASSERT_EQ(Grava(*Primeiro), 0);
        // A copy, because Grava changes Chave in place.
        const QByteArray Anterior = Chave;
        EXPECT_EQ(Grava(*Segundo), Caso.Resultado);
        if (Caso.Resultado == 0) {
            EXPECT_TRUE(Mensagens.Mensagens().empty());
            continue;
        }
        // The key that broke the order is not taken.
        EXPECT_EQ(Chave, Anterior);
        // Type 2 just returns the code; type 5 also records a message with the previous key and
        // the refused one.
        if (!NoFundo) {
            EXPECT_TRUE(Mensagens.Mensagens().empty());
            continue;
        }
        // The layout of a key: identifier of the owner, code, 1 for a person, the CPF filled with
        // three zeros to 14 digits, and the indicator of the line, here 0 for the main one.
        const QString Nova =
            NiFundo + QString::fromLatin1(Caso.Codigo2) + QStringLiteral("1000") + Caso.Ni2 + u'0';
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto, DeCp1252(Anterior) + QStringLiteral("    -    ") + Nova);
    }
}

// Keys must rise strictly, so an equal key gives 176 as well. The code is compared before the
// beneficiary: 0588 may follow 0561 even with a smaller CPF, while a smaller code is refused
// whatever the CPF.
INSTANTIATE_TEST_SUITE_P(
    Casos, TOrdemChave,
    ::testing::Values(TCasoChave{"Crescente", "0561", Cpf("100000001"), "0561", Cpf("200000001"), 0},
                      TCasoChave{"CodigoMaior", "0561", Cpf("900000001"), "0588", Cpf("100000001"), 0},
                      TCasoChave{"Igual", "0561", Cpf("100000001"), "0561", Cpf("100000001"), 176},
                      TCasoChave{"CodigoMenor", "0588", Cpf("100000001"), "0561", Cpf("200000001"), 176},
                      TCasoChave{"IdentificadorMenor", "0561", Cpf("200000001"), "0561", Cpf("100000001"),
                                 176}),
    [](const auto& Info) { return std::string(Info.param.Nome); });

TEST_F(TRegistros, PessoaAntesDeEmpresaNoMesmoCodigoEOContrarioDa176) {
    // The digits alone would put 900000001 after the company's 10000000. The person still comes
    // first, because the 1 or 2 for the kind of beneficiary stands before the number in the key.
    auto Pessoa = NovoItem(Velt, QStringLiteral("1708"), Cpf("900000001"));
    auto Empresa = NovoItem(Velt, QStringLiteral("1708"), Cnpj("10000000"), QStringLiteral("BETA S.A."));
    TSaidaTeste Saida;
    ASSERT_EQ(Grava2(Saida, *Pessoa), 0);
    EXPECT_EQ(Grava2(Saida, *Empresa), 0);
    // Starts a new sequence with the company in front, so the person now has the lower key.
    Chave = ChaveInicial();
    ASSERT_EQ(Grava2(Saida, *Empresa), 0);
    EXPECT_EQ(Grava2(Saida, *Pessoa), 176);
}

TEST_F(TRegistros, ChaveDasSubLinhasSobeComOIndicador) {
    auto Item = NovoItem(Velt, QStringLiteral("0561"), NiPessoa);
    // Without a suspended part the indicators are 0, 1 and 3. A gap is fine, since the key has
    // only to rise.
    Judiciais(*Item, true, false, true);
    TSaidaTeste Saida;
    ASSERT_EQ(Grava2(Saida, *Item), 0);
    EXPECT_EQ(Chave, ParaCp1252(NiEmpresa + QStringLiteral("05611000") + NiPessoa + u'3'));
    // The same item again meets its own key: its main line is written, then the run stops.
    EXPECT_EQ(Grava2(Saida, *Item), 176);
    // Three lines from the first write and one from the second.
    EXPECT_EQ(Saida.Linhas().size(), 4);
}

// ---- Types 3, 6 and 9 ----------------------------------------------------------------------------

TEST_F(TRegistros, GrupoDeDoisItensComDepositoContaTresLinhasESomaNaPrimeiraColuna) {
    auto Um = NovoItem(Velt, QStringLiteral("0561"), Cpf("100000001"));
    auto Dois = NovoItem(Velt, QStringLiteral("0561"), Cpf("200000001"));
    Judiciais(*Dois, false, false, true);
    TSaidaTeste Saida;
    Saida.Contador = 1;
    const int Antes = Saida.Contador;
    ASSERT_EQ(Grava2(Saida, *Um), 0);
    ASSERT_EQ(Grava2(Saida, *Dois), 0);
    // The difference is worked out before the call, so the total line does not count itself. It is
    // the number of lines, sub-lines included, and not of items: 1 + 2 = 3.
    ASSERT_EQ(TRegistroTipo3().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Velt, Saida.Contador - Antes,
                                     QStringLiteral("0561"), Somas),
              0);
    const QList<QByteArray> Linhas = Saida.Linhas();
    ASSERT_EQ(Linhas.size(), 4);
    // The deposit adds its 999 cents to the first column, next to the income. In the last group
    // 402 is twice the rounded 201; rounding after the sum would give 401.
    ConfereCampos(Linhas[3], {{1, 9, "000000053"},
                              {10, 14, Texto(NiEmpresa)},
                              {24, 4, "0561"},
                              {28, 8, "00000003"},
                              {36, 67, Brancos(67)},
                              {103, 45, Valor(200000 + 999) + Valor(20000) + Valor(10000)},
                              {148, 45, Valor(0) + Valor(0) + Valor(0)},
                              {643, 45, Valor(402) + Valor(0) + Valor(0)},
                              {688, 43, Brancos(43)}});
}

struct TCasoTotal {
    const char* Nome;
    // '6' closes a group of a fund and '9' one of a judicial annex.
    char Tipo;
    const char* Ano;
    QString NiAnexo;
    std::vector<TCampoTeste> Campos;
};

void PrintTo(const TCasoTotal& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

class TTotais : public TRegistros, public ::testing::WithParamInterface<TCasoTotal> {};

TEST_P(TTotais, IdentificadorContagemESomas) {
    const TCasoTotal& Caso = GetParam();
    // The year must be in place before the write, since it decides the layout of type 9.
    Empresa(QString::fromLatin1(Caso.Ano));
    TAnexoFC Anexo(&Velt, Caso.Tipo == '6' ? AnexoFundo : AnexoJudicial);
    Anexo.GetDeclarante()->CarregaNi(Caso.NiAnexo);
    auto Item = NovoItem(Anexo, QStringLiteral("5928"), NiPessoa);
    // The first and the last amount of the line are filled, which shows both ends of the 39
    // columns of sums: 103 and 103 + 12 * 45 + 30 = 673.
    Somas.Coluna[0][0] = 12345 * Centavo;
    Somas.Coluna[2][12] = 7 * Centavo;
    TSaidaTeste Saida;
    const quint16 Resultado = Caso.Tipo == '6'
                                  ? TRegistroTipo6().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Item,
                                                           12, QStringLiteral("5928"), Somas)
                                  : TRegistroTipo9().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Item,
                                                           12, QStringLiteral("5928"), Somas);
    ASSERT_EQ(Resultado, 0);
    ASSERT_EQ(Saida.Linhas().size(), 1);
    ConfereCampos(Saida.Linhas()[0], Caso.Campos);
}

// The process number takes 17 columns there instead of 14, so what follows moves by the
// difference, for instance the code from 24 to 27.
const int D = 3; // the 2006 court records stand this much further right

// In 2006 the type 9 record fills the process number with blanks on the right, "123" and 14
// blanks, unlike types 7 and 8, which put zeros on the left. Before 2006 an annex known by a CPF
// gets three zeros in front.
INSTANTIATE_TEST_SUITE_P(Casos, TTotais,
                         ::testing::Values(TCasoTotal{"Fundo",
                                                      '6',
                                                      "2006",
                                                      NiFundo,
                                                      {{9, 1, "6"},
                                                       {10, 14, Texto(NiFundo)},
                                                       {24, 12, "592800000012"},
                                                       {36, 67, Brancos(67)},
                                                       {103, 15, Valor(12345)},
                                                       {673, 15, Valor(7)},
                                                       {688, 43, Brancos(43)}}},
                                           TCasoTotal{"JudicialAntesDe2006",
                                                      '9',
                                                      "2005",
                                                      Cpf("333444555"),
                                                      {{9, 1, "9"},
                                                       {10, 14, "000" + Texto(Cpf("333444555"))},
                                                       {24, 12, "592800000012"},
                                                       {103, 15, Valor(12345)},
                                                       {688, 43, Brancos(43)}}},
                                           TCasoTotal{"Judicial2006",
                                                      '9',
                                                      "2006",
                                                      QStringLiteral("123"),
                                                      {{9, 1, "9"},
                                                       {10, 17, "123" + Brancos(14)},
                                                       {24 + D, 12, "592800000012"},
                                                       {36 + D, 67, Brancos(67)},
                                                       {103 + D, 15, Valor(12345)},
                                                       {673 + D, 15, Valor(7)},
                                                       {688 + D, 40, Brancos(40)}}}),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

// ---- Types 4 and 5 -------------------------------------------------------------------------------

TEST_F(TRegistros, Tipo4EscreveOFundoEGuardaASuaRaiz) {
    // The list of roots is global, so it is emptied before the test as well as after it; roots
    // from elsewhere would spoil the exact comparison.
    RaizesFundos().clear();
    TAnexoFC Fundo(&Velt, AnexoFundo);
    Fundo.GetDeclarante()->CarregaNi(NiFundo);
    Fundo.GetDeclarante()->Nome.CarregaNome(QStringLiteral("FUNDO D'OURO FI."));
    TSaidaTeste Saida;
    TRegistroTipo4 Registro;
    ASSERT_EQ(Registro.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Fundo, nullptr), 0);
    // A fund has a CNPJ, so its name keeps the apostrophe and the point, as a company's does.
    ConfereCampos(Saida.Linhas()[0], {{1, 9, "000000014"},
                                      {10, 14, Texto(NiFundo)},
                                      {24, 19, Brancos(19)},
                                      {43, 60, Campo(QStringLiteral("FUNDO D'OURO FI."), 60)},
                                      {103, 628, Brancos(628)}});
    // The root is the first eight digits of the CNPJ, without establishment and check digits.
    EXPECT_EQ(RaizesFundos(), QStringLiteral("55666777"));
    EXPECT_EQ(Registro.QtdeFundos, 1);
    RaizesFundos().clear();
}

TEST_F(TRegistros, RaizesDeDezesseisFundosGuardamSoAsQuinzePrimeiras) {
    RaizesFundos().clear();
    TSaidaTeste Saida;
    TRegistroTipo4 Registro;
    // Writes 16 funds through the same record object and returns the roots that should have been
    // kept.
    const QString Esperadas = GravaFundos(Saida, Registro, Velt, 16);
    EXPECT_EQ(RaizesFundos(), Esperadas);
    // 15 roots of 8 digits. The sixteenth fund is written and counted, but its root is not added.
    EXPECT_EQ(RaizesFundos().size(), 120);
    EXPECT_EQ(Registro.QtdeFundos, 16);
    RaizesFundos().clear();
}

TEST_F(TRegistros, Tipo5LevaOCnpjDoFundoComoTipo2) {
    TAnexoFC Fundo(&Velt, AnexoFundo);
    // The check digits are left out here, yet the record has to show the full 14 digits.
    Fundo.GetDeclarante()->CarregaNi(NiFundo.left(12));
    auto Item = NovoItem(Fundo, QStringLiteral("3277"), Cnpj("44555666"), QStringLiteral("GAMA LTDA."));
    Judiciais(*Item, false, false, true);
    TSaidaTeste Saida;
    ASSERT_EQ(TRegistroTipo5().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Item, Chave, Totais, Somas),
              0);
    const QList<QByteArray> Linhas = Saida.Linhas();
    ASSERT_EQ(Linhas.size(), 2);
    // 32772 is the code 3277 and the 2 of a company as beneficiary.
    ConfereCampos(Linhas[0], {{9, 1, "5"},
                              {10, 14, Texto(NiFundo)},
                              {24, 5, "32772"},
                              {29, 14, Texto(Cnpj("44555666"))},
                              {43, 60, Campo(QStringLiteral("GAMA LTDA."), 60)},
                              {688, 1, "0"}});
    ConfereCampos(Linhas[1], {{9, 94, Colunas(Linhas[0], 9, 94)}, {103, 15, Valor(999)}, {688, 1, "3"}});
}

// ---- Types 7 and 8 -------------------------------------------------------------------------------

struct TCasoTipo7 {
    const char* Nome;
    const char* Ano;
    // A CPF, a CNPJ or a process number, depending on the case. Before 2006 the kind shows in
    // column 34 as 1 or 2.
    QString NiAnexo;
    // Empty when the annex has no lawyer; a CPF is written after a 1 and a CNPJ after a 2, in
    // column 65.
    QString NiAdvogado;
    std::vector<TCampoTeste> Campos;
};

void PrintTo(const TCasoTipo7& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

class TTipo7 : public TRegistros, public ::testing::WithParamInterface<TCasoTipo7> {};

TEST_P(TTipo7, Colunas) {
    const TCasoTipo7& Caso = GetParam();
    Empresa(QString::fromLatin1(Caso.Ano));
    TAnexoFC Anexo(&Velt, AnexoJudicial);
    Anexo.GetDeclarante()->CarregaNi(Caso.NiAnexo);
    // The same name in all cases: a person's loses the apostrophe and the points and a company's
    // keeps them, so the result shows which rule was applied.
    Anexo.GetDeclarante()->Nome.CarregaNome(QStringLiteral("VARA D'OESTE S.A."));
    Anexo.Advogado.CarregaNi(Caso.NiAdvogado);
    Anexo.Advogado.Nome.CarregaNome(QStringLiteral("PEDRO D'ÁVILA ADV."));
    TSaidaTeste Saida;
    ASSERT_EQ(TRegistroTipo7().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Anexo), 0);
    ASSERT_EQ(Saida.Linhas().size(), 1);
    ConfereCampos(Saida.Linhas()[0], Caso.Campos);
}

// Before 2006 the record has the annex's name and nothing of the lawyer, so columns 103 to 730 are
// blank. From 2006 the number is filled with zeros to 17 columns, the annex's name gives way to
// blanks, and the lawyer stands at 65 and 80. The zeros go in front of any text: A1B2 gets 13 of
// them.
INSTANTIATE_TEST_SUITE_P(
    Casos, TTipo7,
    ::testing::Values(TCasoTipo7{"AntesDe2006Pessoa",
                                 "2005",
                                 Cpf("333444555"),
                                 Cpf("222333444"),
                                 {{9, 1, "7"},
                                  {10, 14, "000" + Texto(Cpf("333444555"))},
                                  {24, 10, Brancos(10)},
                                  {34, 1, "1"},
                                  {35, 8, Brancos(8)},
                                  {43, 60, Campo(QStringLiteral("VARA D OESTE S A"), 60)},
                                  {103, 628, Brancos(628)}}},
                      TCasoTipo7{"AntesDe2006Empresa",
                                 "2005",
                                 Cnpj("66777888"),
                                 QString(),
                                 {{10, 14, Texto(Cnpj("66777888"))},
                                  {34, 1, "2"},
                                  {43, 60, Campo(QStringLiteral("VARA D'OESTE S.A."), 60)}}},
                      TCasoTipo7{"Em2006ComAdvogadoPessoa",
                                 "2006",
                                 QStringLiteral("123"),
                                 Cpf("222333444"),
                                 {{9, 1, "7"},
                                  {10, 17, Zeros(14) + "123"},
                                  {27, 38, Brancos(38)},
                                  {65, 15, "1000" + Texto(Cpf("222333444"))},
                                  {80, 60, Campo(QStringLiteral("PEDRO D AVILA ADV"), 60)},
                                  {140, 591, Brancos(591)}}},
                      TCasoTipo7{"Em2006ComEscritorio",
                                 "2006",
                                 QStringLiteral("A1B2"),
                                 Cnpj("77888999"),
                                 {{10, 17, Zeros(13) + "A1B2"}, {65, 15, "2" + Texto(Cnpj("77888999"))}}},
                      TCasoTipo7{
                          "Em2006SemTipoDeAdvogado",
                          "2006",
                          QStringLiteral("123"),
                          QString(),
                          {{10, 17, Zeros(14) + "123"}, {65, 15, Brancos(15)}, {140, 591, Brancos(591)}}},
                      // The digits of a CPF or CNPJ stand where the process number goes.
                      TCasoTipo7{"Em2006AnexoPorCpf",
                                 "2006",
                                 Cpf("333444555"),
                                 QString(),
                                 {{10, 17, Zeros(6) + Texto(Cpf("333444555"))}}}),
    [](const auto& Info) { return std::string(Info.param.Nome); });

TEST_F(TRegistros, ProcessoQueNaoCabeNoLeiauteAntigoNaoEscreveNadaERetorna78) {
    Empresa(QStringLiteral("2005"));
    TAnexoFC Anexo(&Velt, AnexoJudicial);
    // 17 digits, which fit the field of 2006 but not the 14 columns of the 2005 layout.
    const QString Processo = QStringLiteral("12345678901234567");
    Anexo.GetDeclarante()->CarregaNi(Processo);
    auto Item = NovoItem(Anexo, QStringLiteral("5928"), NiPessoa);
    TSaidaTeste Saida;
    // The three judicial records in one list, because each of them has to make the check on its
    // own. They share the output and the totals through the captured references.
    const std::vector<std::function<quint16()>> Gravacoes{
        [&] { return TRegistroTipo7().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Anexo); },
        [&] {
            return TRegistroTipo8().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Item, Chave, Totais,
                                          Somas);
        },
        [&] {
            return TRegistroTipo9().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Item, 1,
                                          QStringLiteral("5928"), Somas);
        }};
    for (std::size_t i = 0; i < Gravacoes.size(); ++i) {
        SCOPED_TRACE(i);
        // Emptied each time, so the count of one shows that each record reports the problem itself
        // and does so once.
        Mensagens.Limpa();
        EXPECT_EQ(Gravacoes[i](), 78);
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto,
                  QStringLiteral("Número de Processo inválido: ") + Processo + u'.');
    }
    // Checked after the three attempts: none of them wrote a line, took a sequence number or added
    // to the totals.
    EXPECT_TRUE(Saida.Bytes().isEmpty());
    EXPECT_EQ(Saida.Contador, 0);
    EXPECT_EQ(Totais.Rendimento, 0);
}

TEST_F(TRegistros, Tipo8AntesDe2006LevaJusticaProcessoVaraEMunicipio) {
    Empresa(QStringLiteral("2005"));
    TAnexoFC Anexo(&Velt, AnexoJudicial);
    // Shorter than the field: three zeros go in front and a blank fills the rest, so ten digits
    // become "0001234567890 ".
    Anexo.GetDeclarante()->CarregaNi(QStringLiteral("1234567890"));
    auto Item = NovoItem(Anexo, QStringLiteral("5928"), NiPessoa);
    // A line break typed into a text must not break the record.
    Item->Processo.SetTexto(QStringLiteral("2005.01\r\n.123"));
    // The court has three columns, so "12ª" is what remains. In Cp1252 the ordinal sign is a
    // single byte; in UTF-8 it would take two and shift the columns after it.
    Item->Vara.SetTexto(QStringLiteral("12ª VARA"));
    // Cut after 20 characters, which is the blank before the dash, so the state is lost.
    Item->Municipio.SetTexto(QStringLiteral("São José dos Campos - SP"));
    Judiciais(*Item, true, false, false);
    TSaidaTeste Saida;
    ASSERT_EQ(TRegistroTipo8().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Item, Chave, Totais, Somas),
              0);
    const QList<QByteArray> Linhas = Saida.Linhas();
    ASSERT_EQ(Linhas.size(), 2);
    // The CR and the LF of the process text become one blank each, which keeps the record on one
    // line: 13 characters and four blanks fill the 17 columns.
    ConfereCampos(Linhas[0], {{9, 1, "8"},
                              {10, 14, "0001234567890 "},
                              {24, 5, "59281"},
                              {29, 14, "000" + Texto(NiPessoa)},
                              {103, 15, Valor(100000)},
                              {688, 2, "01"},
                              {690, 17, "2005.01  .123    "},
                              {707, 3, ParaCp1252(QStringLiteral("12ª")).toStdString()},
                              {710, 20, ParaCp1252(QStringLiteral("São José dos Campos ")).toStdString()},
                              {730, 1, " "}});
    // The sub-line repeats the identification but leaves blank what follows its indicator, with
    // process, court and municipality among it.
    ConfereCampos(Linhas[1], {{9, 94, Colunas(Linhas[0], 9, 94)}, {688, 43, "1" + Brancos(42)}});
}

TEST_F(TRegistros, Tipo8Em2006DeslocaOsCamposENaoVerificaAOrdem) {
    TAnexoFC Anexo(&Velt, AnexoJudicial);
    Anexo.GetDeclarante()->CarregaNi(QStringLiteral("123"));
    auto Item = NovoItem(Anexo, QStringLiteral("5936"), Cnpj("44555666"), QStringLiteral("GAMA LTDA."));
    Judiciais(*Item, false, true, false);
    TSaidaTeste Saida;
    // Used for both writes, so the repeated item would meet any order state kept in the object as
    // well as the one in Chave.
    TRegistroTipo8 Registro;
    ASSERT_EQ(Registro.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Item, Chave, Totais, Somas), 0);
    // The same beneficiary again is no error here.
    ASSERT_EQ(Registro.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Item, Chave, Totais, Somas), 0);
    // The key is neither checked nor advanced in this layout, so it still has its starting value
    // after four lines.
    EXPECT_EQ(Chave, ChaveInicial());
    const QList<QByteArray> Linhas = Saida.Linhas();
    ASSERT_EQ(Linhas.size(), 4);
    // Each column after the process number is three further right than in type 2: code 27,
    // beneficiary 32, name 46, January 106, thirteenth group 646 and indicator 691.
    ConfereCampos(Linhas[0], {{9, 1, "8"},
                              {10, 17, Zeros(14) + "123"},
                              {27, 5, "59362"},
                              {32, 14, Texto(Cnpj("44555666"))},
                              {46, 60, Campo(QStringLiteral("GAMA LTDA."), 60)},
                              {106, 45, Valor(100000) + Valor(10000) + Valor(5000)},
                              {646, 45, Valor(201) + Valor(0) + Valor(0)},
                              {691, 40, "0" + Brancos(39)}});
    ConfereCampos(Linhas[1], {{9, 97, Colunas(Linhas[0], 9, 97)},
                              {106, 45, Valor(50000) + Valor(0) + Valor(2000)},
                              {691, 40, "2" + Brancos(39)}});
}

// ---- The running CRC -----------------------------------------------------------------------------

TEST_F(TRegistros, CrcCorrenteEhOCrc32DosBytesEscritos) {
    auto Item = NovoItem(Velt, QStringLiteral("0561"), NiPessoa, QStringLiteral("JOÃO ÇÉU"));
    Judiciais(*Item, true, true, true);
    TSaidaTeste Saida;
    ASSERT_EQ(TRegistroTipo1().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Velt, {}, nullptr), 0);
    ASSERT_EQ(Grava2(Saida, *Item), 0);
    // The 4 is the main line and its three sub-lines.
    ASSERT_EQ(TRegistroTipo3().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Velt, 4,
                                     QStringLiteral("0561"), Somas),
              0);
    const QByteArray Bytes = Saida.Bytes();
    // One header, four lines of the item and one total, each with 730 columns and a CRLF.
    EXPECT_EQ(Bytes.size(), 6 * 732);
    // The same bytes in one go through zlib, as an independent reference for the value built up
    // line by line.
    const uLong Esperado = crc32(0, reinterpret_cast<const Bytef*>(Bytes.constData()), uInt(Bytes.size()));
    // The running value is the register before the final inversion, while zlib returns it
    // inverted, hence the ~.
    EXPECT_EQ(~quint32(Saida.Crc), quint32(Esperado));
}

} // namespace

namespace {

// Texts longer than their columns are cut there, and nothing after them moves.
TEST_F(TRegistros, TextosMaioresQueAsColunasSaoCortados) {
    // 20 characters six times give 120, twice the width of a name field.
    const QString Longo = QStringLiteral("NOME MUITO COMPRIDO ").repeated(6);
    Velt.GetDeclarante()->Nome.CarregaNome(Longo);
    Velt.GetResponsavel()->Nome.CarregaNome(Longo);
    // 76 characters, of which the first 50 are all the letter a, so the cut field is easy to
    // state: 50 capitals.
    Velt.GetResponsavel()->Email.CarregaEmail(QStringLiteral("a").repeated(70) + QStringLiteral("@b.com"));
    TAnexoFC Anexo(&Velt, AnexoJudicial);
    Anexo.GetDeclarante()->CarregaNi(QStringLiteral("123"));
    Anexo.Advogado.Nome.CarregaNome(Longo);
    auto Item = NovoItem(Anexo, QStringLiteral("5928"), NiPessoa, Longo);
    TSaidaTeste Saida;
    // The receipt number is also too long here, 16 digits for 12 columns.
    ASSERT_EQ(TRegistroTipo1().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Velt,
                                     QStringLiteral("1234567890123456"), nullptr),
              0);
    ASSERT_EQ(TRegistroTipo7().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Anexo), 0);
    ASSERT_EQ(TRegistroTipo8().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Item, Chave, Totais, Somas),
              0);
    // Switches to the old layout for the fourth line. The item was made under 2006 and still
    // follows, so the layout is taken from the declaration at the time of writing.
    Empresa(QStringLiteral("2005"));
    // Replaces the process number by a CPF.
    Anexo.GetDeclarante()->CarregaNi(Cpf("333444555"));
    Item->Processo.SetTexto(QStringLiteral("1").repeated(30));
    Item->Vara.SetTexto(QStringLiteral("VARA"));
    Item->Municipio.SetTexto(QStringLiteral("M").repeated(40));
    ASSERT_EQ(TRegistroTipo8().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Item, Chave, Totais, Somas),
              0);

    const QList<QByteArray> Linhas = Saida.Linhas();
    ASSERT_EQ(Linhas.size(), 4);
    // Normalised first and cut afterwards, the order in which the expected text has to be built to
    // match the field.
    const std::string Nome60 = Texto(NormalizaNome(Longo, false).left(60));
    // The blank columns right after a cut text, such as 103, 177 and 553, show that nothing ran
    // over into the next field.
    ConfereCampos(Linhas[0], {{43, 60, Nome60},
                              {103, 11, Brancos(11)},
                              {165, 12, "123456789012"},
                              {177, 1, " "},
                              {417, 60, Nome60},
                              {503, 50, std::string(50, 'A')},
                              {553, 1, " "}});
    ConfereCampos(Linhas[1], {{80, 60, Nome60}, {140, 1, " "}});
    ConfereCampos(Linhas[2], {{46, 60, Nome60}, {106, 15, Valor(100000)}});
    // The last line has three texts side by side, process, court and municipality, with no blank
    // between them. One character too many in any of them would show in its neighbour, and the
    // blank in column 730 closes the record.
    ConfereCampos(Linhas[3], {{43, 60, Nome60},
                              {103, 15, Valor(100000)},
                              {690, 17, std::string(17, '1')},
                              {707, 3, "VAR"},
                              {710, 20, std::string(20, 'M')},
                              {730, 1, " "}});
}

} // namespace
