/*
 * Checks the calculation of check digits for receipts, notifications and summonses, the validation
 * of a full receipt number and its display format. The calculators take a base without check
 * digits and return two digits, or an empty text when the base has the wrong length or a character
 * that is not a digit. Validation returns 0 for a good number and 83 otherwise.
 */
#include "NumeroRecibo.h"

#include <gtest/gtest.h>

// Each base goes through the three calculators, so a 10-digit base must also be refused by the two
// that want 12 digits, and the reverse.
TEST(DigitosVerificadores, ReciboNotificacaoEIntimacao) {
    struct Caso {
        QString Base;
        QString Recibo;      // TNumeroRecibo, 10 digits
        QString Notificacao; // TNumeroNotificacao and TNumeroIntimacao, 12 digits
    };
    // clang-format off
    const Caso Casos[] = {
        {"1234567890",    "91", ""},
        {"0000000000",    "00", ""},
        {"0000000001",    "91", ""},
        {"9999999999",    "90", ""},
        {"123456789012",  "",   "07"},
        {"000000000000",  "",   "00"},
        {"200700000123",  "",   "99"},
        {"12345 7890",    "",   ""},
        {"123456789A",    "",   ""},
        {"1234567890 ",   "",   ""},
        {"12345678901",   "",   ""},
        {"12345678901A",  "",   ""},
        {"",              "",   ""},
    };
    // clang-format on
    for (const Caso& c : Casos) {
        EXPECT_EQ(TNumeroRecibo::CalculaDVRecibo(c.Base), c.Recibo) << c.Base;
        EXPECT_EQ(TNumeroNotificacao::CalculaDVNotificacao(c.Base), c.Notificacao) << c.Base;
        EXPECT_EQ(TNumeroIntimacao::CalculaDVIntimacao(c.Base), c.Notificacao) << c.Base;
    }
}

TEST(ValidaRecibo, CasosComZerosRecusados) {
    struct Caso {
        QString Numero;
        quint16 Codigo;
    };
    // 000000000191 passes because base 0000000001 has the digits 91.
    const Caso Casos[] = {
        {"123456789091", 0},  {"123456789090", 83},  {"123456789019", 83}, {"000000000191", 0},
        {"12345678909", 83},  {"1234567890911", 83}, {"12345 789091", 83}, {"", 83},
        {"000000000000", 83}, // its check digits agree, still refused
    };
    for (const Caso& c : Casos)
        EXPECT_EQ(TNumeroRecibo::ValidaRecibo(c.Numero), c.Codigo) << c.Numero;
    // Proves that the zero number is refused by a rule of its own, not by a mismatch of digits.
    ASSERT_EQ(TNumeroRecibo::CalculaDVRecibo(u"0000000000"), u"00");
}

TEST(FormataRecibo, SoDozeCaracteres) {
    const std::pair<QString, QString> Casos[] = {
        {"123456789091", "12.34.56.78.90-91"},
        {"ABCDEFGHIJKL", "AB.CD.EF.GH.IJ-KL"},
        {"12345678909", "12345678909"},
        {"", ""},
    };
    // The text is changed in place and by position alone, so letters are grouped like digits.
    for (const auto& [Antes, Depois] : Casos) {
        QString Texto = Antes;
        TNumeroRecibo::FormataRecibo(Texto);
        EXPECT_EQ(Texto, Depois) << Antes;
    }
}
