/*
 * Checks the running CRC-32 that is carried from one line to the next. The register starts at -1
 * and a call returns its new value; the CRC itself is the complement, taken once at the end.
 */
#include "Dll.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

namespace {

uint32_t Final(int32_t Registro) {
    return ~uint32_t(Registro);
}

} // namespace

TEST(AtualizaCRC, ValorDeConferenciaDoCrc32) {
    // The check value of CRC-32: any standard tool gives the same for the delivery file's text.
    EXPECT_EQ(Final(AtualizaCRC("123456789", 9, -1)), 0xCBF43926u);
    EXPECT_EQ(Final(AtualizaCRC("", 0, -1)), 0u);
    EXPECT_EQ(AtualizaCRC("123456789", 0, 12345), 12345) << "no bytes, no change";
}

TEST(AtualizaCRC, LinhaPorLinhaIgualAoTextoInteiro) {
    // Bytes above 0x7F would reveal a char read as negative; the empty line adds only its line
    // break.
    const char* Linhas[] = {"1000000000000", "2\xC9\xC7\xC3  JOS\xC9", "", "9 fim"};
    std::string Texto;
    int32_t Crc = -1;
    for (const char* l : Linhas) {
        Crc = AtualizaCRC(l, int32_t(std::strlen(l)), Crc);
        Crc = AtualizaCRC("\r\n", 2, Crc);
        Texto += std::string(l) + "\r\n";
    }
    // zlib complements at both ends by itself, so its start value is 0, not -1.
    const auto Inteiro = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(Texto.data()), uInt(Texto.size())));
    EXPECT_EQ(Final(Crc), Inteiro);
}

TEST(CalculaCRC32, ArgumentosAusentesDevolvemORegistro) {
    int32_t Tamanho = 3, Crc = 77, Negativo = -5;
    EXPECT_EQ(CalculaCRC32(nullptr, &Tamanho, &Crc), 77);
    EXPECT_EQ(CalculaCRC32("abc", nullptr, &Crc), 77);
    EXPECT_EQ(CalculaCRC32("abc", &Negativo, &Crc), 77);
    EXPECT_EQ(Crc, 77) << "the register passed in is not written";
    EXPECT_EQ(Tamanho, 3);
}
