/*
 * Converts between UTF-16 text and code page 1252 one code unit at a time, through a table for
 * 0x80-0x9F and by equal value elsewhere. Both string directions go through the single-character
 * functions, so they share that table. Bytes decoded and encoded again come back unchanged,
 * because each of the 256 codes has a character of its own.
 */
#include "Cp1252.h"

#include <array>

namespace {

// 0x80-0x9F; 0 marks the unassigned codes 0x81, 0x8D, 0x8F, 0x90, 0x9D.
// clang-format off
constexpr std::array<char16_t, 32> Faixa80 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// clang-format on

} // namespace

int CodigoCp1252(QChar Caractere) {
    const char16_t c = Caractere.unicode();
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // Zero entries cannot match, as c is at least 0x80 here; U+20AC matches at i = 0 and gives
    // 0x80.
    for (int i = 0; i < 32; ++i) {
        if (Faixa80[i] == c)
            return 0x80 + i;
    }
    // The unassigned codes travel as the C1 control of the same value.
    if (c >= 0x80 && c < 0xA0 && Faixa80[c - 0x80] == 0)
        return c;
    return -1;
}

QChar CaractereCp1252(unsigned char Codigo) {
    if (Codigo >= 0x80 && Codigo < 0xA0 && Faixa80[Codigo - 0x80] != 0)
        return QChar(Faixa80[Codigo - 0x80]);
    return QChar(char16_t(Codigo));
}

QByteArray ParaCp1252(const QString& Texto) {
    QByteArray Saida;
    Saida.reserve(Texto.size());
    for (QChar c : Texto) {
        const int Codigo = CodigoCp1252(c);
        Saida.append(Codigo < 0 ? '?' : char(Codigo));
    }
    return Saida;
}

QString DeCp1252(const char* Dados, qsizetype Tamanho) {
    QString Saida(Tamanho, Qt::Uninitialized);
    QChar* p = Saida.data();
    for (qsizetype i = 0; i < Tamanho; ++i)
        p[i] = CaractereCp1252(static_cast<unsigned char>(Dados[i]));
    return Saida;
}

QString DeCp1252(const QByteArray& Bytes) {
    return DeCp1252(Bytes.constData(), Bytes.size());
}
