/*
 * Derives a ten-character control number from a receipt's data and checks a given number against
 * it. Writing and checking share one digest function, so a change there alters both and
 * invalidates receipts already issued.
 */
#include "korvid32.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cstdio>
#include <cstring>

namespace {

QByteArray Controle(const char* Ni, const char* Crc, int32_t Dia, int32_t Mes, int32_t Ano, int32_t Hora,
                    int32_t Minuto, int32_t Segundo) {
    char Momento[64];
    // The zero padding is part of the digest: 5 March 2007, 9:07:02 must read "05/03/2007
    // 09:07:02".
    std::snprintf(Momento, sizeof Momento, "%02d/%02d/%04d %02d:%02d:%02d", int(Dia), int(Mes), int(Ano),
                  int(Hora), int(Minuto), int(Segundo));
    const QByteArray Texto = QByteArray(Ni) + '|' + QByteArray(Crc) + '|' + Momento;
    return QCryptographicHash::hash(Texto, QCryptographicHash::Sha256).toHex().toUpper().left(10);
}

} // namespace

uint8_t VA5(const char* NumeroControle, const char* Ni, const char* Crc, int32_t Dia, int32_t Mes,
            int32_t Ano, int32_t Hora, int32_t Minuto, int32_t Segundo) {
    if (!NumeroControle || !Ni || !Crc)
        return 0;
    // The comparison is exact, so lower-case digits or trailing blanks are rejected.
    return QByteArray(NumeroControle) == Controle(Ni, Crc, Dia, Mes, Ano, Hora, Minuto, Segundo) ? 1 : 0;
}

void NumeroControleRecibo(const char* Ni, const char* Crc, int32_t Dia, int32_t Mes, int32_t Ano,
                          int32_t Hora, int32_t Minuto, int32_t Segundo, char* Saida) {
    if (!Saida)
        return;
    // Null texts count as empty here, whereas VA5 refuses them.
    const QByteArray Numero = Controle(Ni ? Ni : "", Crc ? Crc : "", Dia, Mes, Ano, Hora, Minuto, Segundo);
    std::memcpy(Saida, Numero.constData(), 10);
    Saida[10] = 0;
}
