/*
 * Checks how TRegistroComprovante cuts a fixed-width text line into its 13 fields and formats the
 * amounts among them. SetLinha stores the line without its trailing blanks; the getters then take
 * fields by number, or any stretch by column, both counted from 1, and give whatever part of it
 * the line still has. Validity depends on the length left after that trimming, so a short line can
 * be invalid and still be readable.
 */
#include "RegistroComprovante.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A line of the file from its 13 fields, each padded to its width (and cut to it).
QString MontaLinha(const std::array<QString, TRegistroComprovante::QtdeCampos>& Campos) {
    QString Linha;
    for (std::size_t i = 0; i < Campos.size(); ++i) {
        const auto& C = TRegistroComprovante::Campos()[i];
        // The next free column must be the start in the table, so a gap or overlap in the table
        // fails here. Field 1 is 11 wide, so field 2 has to start at column 12.
        EXPECT_EQ(Linha.size() + 1, C.Posicao) << "field " << i + 1;
        Linha += Campos[i].leftJustified(C.Tamanho, u' ', true);
    }
    return Linha;
}

} // namespace

TEST(RegistroComprovante, OsTrezeCamposBrutosEFormatados) {
    // Bruto is the text as it stands in the line. Formatado differs from it just where a field is
    // an amount in digits within the ceiling: 000000000012345 is 12345 cents and gives 123,45.
    struct Caso {
        int Campo;
        QString Texto;
        QString Bruto;
        QString Formatado;
    };
    // clang-format off
    const Caso Casos[] = {
        {1,  "11144477735",     "11144477735",     "11144477735"},
        {2,  "000000000012345", "000000000012345", "123,45"},
        {3,  "000000000000000", "000000000000000", "0,00"},
        {4,  "000000000000007", "000000000000007", "0,07"},
        {5,  "000000001624944", "000000001624944", "16249,44"},
        // Not an amount: as it stands, blanks included.
        {6,  "00000000001A000", "00000000001A000", "00000000001A000"},
        {7,  "12",              "12             ", "12             "},
        {8,  "-00000000000100", "-00000000000100", "-00000000000100"},
        // Above the ceiling of 99.999.999.999,99.
        {9,  "999999999999999", "999999999999999", "999999999999999"},
        {10, "009999999999999", "009999999999999", "99999999999,99"},
        {11, "Bolsa de estudos", QString("Bolsa de estudos").leftJustified(60), QString("Bolsa de estudos").leftJustified(60)},
        {12, "000000000100000", "000000000100000", "1000,00"},
        // The last field loses its trailing blanks with the line.
        {13, "Pensão paga a João", "Pensão paga a João", "Pensão paga a João"},
    };
    // clang-format on
    std::array<QString, TRegistroComprovante::QtdeCampos> Campos;
    for (const Caso& c : Casos)
        Campos[std::size_t(c.Campo - 1)] = c.Texto;
    TRegistroComprovante Registro;
    Registro.SetLinha(MontaLinha(Campos));
    EXPECT_TRUE(Registro.EhValido());
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Campo);
        EXPECT_EQ(Registro.ObtemCampo(c.Campo), c.Bruto);
        EXPECT_EQ(Registro.ObtemCampoFormatado(c.Campo), c.Formatado);
    }
    // Field numbers outside 1 to 13 give an empty text instead of an error.
    for (int Fora : {0, 14, -1}) {
        EXPECT_EQ(Registro.ObtemCampo(Fora), QString()) << Fora;
        EXPECT_EQ(Registro.ObtemCampoFormatado(Fora), QString()) << Fora;
    }
}

TEST(RegistroComprovante, LinhaCurtaEBrancosFinais) {
    std::array<QString, TRegistroComprovante::QtdeCampos> Campos;
    Campos[0] = "11144477735";
    Campos[1] = "000000000012345";
    TRegistroComprovante Registro;

    // Fields 3 to 13 are blank: the line ends with field 2.
    Registro.SetLinha(MontaLinha(Campos));
    // 11 columns of field 1 plus 15 of field 2.
    EXPECT_EQ(Registro.GetLinha().size(), 26);
    EXPECT_FALSE(Registro.EhValido());
    EXPECT_FALSE(Registro.EstaVazio());
    EXPECT_EQ(Registro.ObtemCampoFormatado(2), "123,45");
    EXPECT_EQ(Registro.ObtemCampo(3), QString());
    EXPECT_EQ(Registro.ObtemCampo(13), QString());

    // Cut in the middle of a field.
    Registro.SetLinha(Registro.GetLinha().left(24));
    // 24 columns less the 11 of field 1 leave 13 digits of field 2. The amount is read from those
    // alone, so 12345 cents became 123.
    EXPECT_EQ(Registro.ObtemCampo(2), "0000000000123");
    EXPECT_EQ(Registro.ObtemCampoFormatado(2), "1,23");
    // Asking past the end gives what there is. Column 25 is just after a line of 24, and column 0
    // does not exist, so both give nothing.
    EXPECT_EQ(Registro.ObtemTrecho(12, 100), "0000000000123");
    EXPECT_EQ(Registro.ObtemTrecho(25, 5), QString());
    EXPECT_EQ(Registro.ObtemTrecho(0, 5), QString());

    // Blanks only: nothing left.
    Registro.SetLinha(QString(421, u' '));
    EXPECT_TRUE(Registro.EstaVazio());
    EXPECT_FALSE(Registro.EhValido());
}

TEST(RegistroComprovante, ValidaAPartirDe221Caracteres) {
    // 11 digits and 210 zeros, exactly the shortest valid length.
    const QString Longa = QString("11144477735").leftJustified(221, u'0');
    // In the last case the blank stands before the x, so it is inside the line and counts: 222
    // columns.
    const struct {
        QString Linha;
        bool Valido;
    } Casos[] = {
        {Longa.left(220), false},
        {Longa, true},
        // Trailing blanks do not count.
        {Longa.left(220) + "   ", false},
        {Longa.left(220) + " x", true},
    };
    for (const auto& c : Casos) {
        TRegistroComprovante Registro;
        Registro.SetLinha(c.Linha);
        EXPECT_EQ(Registro.EhValido(), c.Valido) << c.Linha.size();
    }
}
