/*
 * Checks the column tables of the record layouts in two ways: for consistency within each table,
 * and against literal column numbers. The first test takes the layouts from Leiautes as lists of
 * fields, sorts each list by start column and walks it with a cursor marking the next free column.
 * The second compares plain, shifted and joined fields with start and end columns typed in by
 * hand. Both work on the tables alone, without writing or reading a record.
 */
#include "LeiautesRegistros.h"
#include "RegistroCabecalho.h"
#include "RegistroTipoLinha.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace {

struct TCasoLeiaute {
    const char* Nome;
    std::vector<TCampoRegistro> Campos;
    int Tamanho; // of the record
};

// The fields after the identifier of a beneficiary or total record, as the 2006 court layout shifts them.
std::vector<TCampoRegistro> ComProcesso(std::span<const TCampoRegistro> Campos) {
    // Processo takes the place of the identifier, which subspan(1) drops, so a table passed here
    // must not be empty and must have its identifier first. The identifier covers columns 10 to 23
    // and Processo 10 to 26, so the other fields move by 3: Codigo goes from 24 to 27.
    std::vector<TCampoRegistro> Deslocados{LeiauteProcesso::Processo};
    for (const TCampoRegistro& Campo : Campos.subspan(1))
        Deslocados.push_back(Campo.Desloca(LeiauteProcesso::Deslocamento));
    return Deslocados;
}

// Joins two tables into one copy, so type 8 has its own fields checked for overlap with those of
// type 2 as well as among themselves.
std::vector<TCampoRegistro> Com(std::span<const TCampoRegistro> A, std::span<const TCampoRegistro> B = {}) {
    std::vector<TCampoRegistro> Campos(A.begin(), A.end());
    Campos.insert(Campos.end(), B.begin(), B.end());
    return Campos;
}

std::vector<TCasoLeiaute> Leiautes() {
    return {
        {"tipo 1", Com(LeiauteTipo1::Campos), TamanhoRegistro},
        {"tipo 2", Com(LeiauteTipo2::Campos), TamanhoRegistro},
        {"tipo 3", Com(LeiauteTipo3::Campos), TamanhoRegistro},
        {"tipo 4", Com(LeiauteTipo4::Campos), TamanhoRegistro},
        {"tipo 7", Com(LeiauteTipo7::Campos), TamanhoRegistro},
        {"tipo 7 por processo", Com(LeiauteProcesso::CamposTipo7), TamanhoRegistro},
        {"tipo 8", Com(LeiauteTipo2::Campos, LeiauteTipo8::Campos), TamanhoRegistro},
        {"tipo 8 por processo", ComProcesso(LeiauteTipo2::Campos), TamanhoRegistro},
        {"tipo 9 por processo", ComProcesso(LeiauteTipo3::Campos), TamanhoRegistro},
        {"cabeçalho", Com(LeiauteCabecalho::Campos), TRegistroCabecalho::Tamanho},
    };
}

// Fields that overlapped would write over each other; one past the end would grow the line.
TEST(LeiautesRegistros, CamposNaoSeSobrepoemECabemNoRegistro) {
    // Taken by value, because the sort below reorders the fields.
    for (TCasoLeiaute Caso : Leiautes()) {
        SCOPED_TRACE(Caso.Nome);
        // Each field is compared only with the end of the one before it, which finds overlaps only
        // if the fields come in start order.
        std::sort(Caso.Campos.begin(), Caso.Campos.end(),
                  [](const TCampoRegistro& a, const TCampoRegistro& b) { return a.Inicio < b.Inicio; });
        // The header has no sequence and type columns.
        int Livre = Caso.Tamanho == TamanhoRegistro ? LeiauteComum::Tipo.Fim() + 1 : 1;
        for (const TCampoRegistro& Campo : Caso.Campos) {
            SCOPED_TRACE(Campo.Nome);
            EXPECT_GT(Campo.Tamanho, 0);
            EXPECT_GE(Campo.Inicio, Livre);
            // Holds both ways: an indicator is one column wide, and a one-column field must be
            // declared an indicator.
            EXPECT_EQ(Campo.Tipo == TTipoCampo::Indicador, Campo.Tamanho == 1);
            // Fim is inclusive, so a field ending at column 23 leaves 24 free. Gaps pass, since a
            // field may start after Livre.
            Livre = Campo.Fim() + 1;
        }
        EXPECT_LE(Livre - 1, Caso.Tamanho);
    }
}

// Columns count from 1 and Fim is the last column of the field, not the one after it.
struct TPosicao {
    TCampoRegistro Campo;
    int Inicio, Fim;
};

// The columns the delivery file has always had, where a slip of one column would pass unseen by the
// writers and the readers alike, since both read the table.
TEST(LeiautesRegistros, ColunasDoArquivo) {
    constexpr int D = LeiauteProcesso::Deslocamento;
    // The expected columns are literals on purpose: taken from the tables, they would move along
    // with a mistake. Shifts go both ways: with the short year, Retificadora moves back from
    // column 32 to 30.
    const TPosicao Casos[] = {
        {LeiauteComum::Sequencia, 1, 8},
        {LeiauteComum::Tipo, 9, 9},
        {LeiauteTipo1::Identificador, 10, 23},
        {CpfDoIdentificador(LeiauteTipo1::Identificador), 13, 23},
        {PrefixoDoIdentificador(LeiauteTipo1::Identificador), 10, 12},
        {LeiauteTipo1::AnoCalendario, 28, 31},
        {LeiauteTipo1::AnoCurto, 28, 29},
        {LeiauteTipo1::Retificadora, 32, 32},
        {LeiauteTipo1::Retificadora.Desloca(-LeiauteTipo1::ColunasAnoCurto), 30, 30},
        {LeiauteTipo1::Natureza, 35, 35},
        {LeiauteTipo1::AnoLeiaute, 37, 40},
        {LeiauteTipo1::Nome, 43, 102},
        {LeiauteTipo1::DiaEvento, 114, 115},
        {LeiauteTipo1::MesEvento, 116, 117},
        {LeiauteTipo1::AnoEvento, 118, 121},
        {FaixaCampos(LeiauteTipo1::DataEvento, LeiauteTipo1::TipoEvento), 114, 122},
        {LeiauteTipo1::ReciboRetificado, 165, 176},
        {FaixaCampos(LeiauteTipo1::PrefixoDDD, LeiauteTipo1::DDD), 477, 480},
        {LeiauteTipo1::Email, 503, 552},
        {LeiauteTipo2::Codigo, 24, 27},
        {LeiauteTipo2::Beneficiario, 29, 42},
        {LeiauteTipo2::BlocoValores, 103, 687},
        {LeiauteTipo2::IndicadorParte, 688, 688},
        {LeiauteTipo2::Codigo.Desloca(D), 27, 30},
        {LeiauteTipo2::NomeBeneficiario.Desloca(D), 46, 105},
        {LeiauteTipo2::BlocoValores.Desloca(D), 106, 690},
        {LeiauteTipo2::IndicadorParte.Desloca(D), 691, 691},
        {FaixaCampos(LeiauteComum::Tipo, LeiauteTipo2::NomeBeneficiario), 9, 102},
        {LeiauteTipo3::QtdeLinhas, 28, 35},
        {LeiauteTipo3::QtdeLinhas.Desloca(D), 31, 38},
        {LeiauteTipo8::Tribunal, 689, 689},
        {LeiauteTipo8::Municipio, 710, 729},
        {LeiauteProcesso::Processo, 10, 26},
        {LeiauteProcesso::Advogado, 66, 79},
        {LeiauteProcesso::NomeAdvogado, 80, 139},
        {LeiauteCabecalho::Versao, 9, 12},
        {LeiauteCabecalho::Identificador, 22, 35},
        {LeiauteCabecalho::CpfResponsavel, 113, 123},
        {LeiauteCabecalho::Total, 138, 152},
        {LeiauteCabecalho::RaizesFundos, 162, 281},
        {LeiauteCabecalho::QtdeBeneficiarios, 349, 357},
    };
    for (const TPosicao& Caso : Casos) {
        SCOPED_TRACE(std::string(Caso.Campo.Nome) + " em " + std::to_string(Caso.Inicio));
        EXPECT_EQ(Caso.Campo.Inicio, Caso.Inicio);
        EXPECT_EQ(Caso.Campo.Fim(), Caso.Fim);
    }
    // The last value of the block starts at 673 and, being 15 columns wide, ends at 687, where
    // BlocoValores ends.
    EXPECT_EQ(CamposValor::Coluna(LeiauteTipo2::BlocoValores, CamposValor::Qtde - 1), 673);
    // The shift depends on both arguments: types 8 and 9 move only when the flag is true, and type
    // 2 stays in place even then.
    EXPECT_EQ(DeslocamentoRegistro(u'8', true), 3);
    EXPECT_EQ(DeslocamentoRegistro(u'9', true), 3);
    EXPECT_EQ(DeslocamentoRegistro(u'2', true), 0);
    EXPECT_EQ(DeslocamentoRegistro(u'8', false), 0);
}

} // namespace
