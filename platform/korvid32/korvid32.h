#pragma once

/* Checks that a delivery receipt was issued for the declaration. A stand-in: the control number is
   a digest of the receipt's own data, so the check proves only that the receipt and the
   declaration agree, never that the agency issued it. Texts are zero-terminated 1252 strings. */

#include <stdint.h>

#if defined(KORVID32_BUILD)
#define KORVID32_API __attribute__((visibility("default")))
#else
#define KORVID32_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Non-zero when the control number is the one of the identifier, the declaration's CRC and the
   moment of reception; zero otherwise (a null text included). */
KORVID32_API uint8_t VA5(const char* NumeroControle, const char* Ni, const char* Crc, int32_t Dia,
                         int32_t Mes, int32_t Ano, int32_t Hora, int32_t Minuto, int32_t Segundo);

/* The type of VA5, for the program that loads the library at run time. */
typedef uint8_t (*TFuncaoVA5)(const char*, const char*, const char*, int32_t, int32_t, int32_t, int32_t,
                              int32_t, int32_t);

/* The control number of a reception into Saida (11 bytes: 10 upper-case hexadecimal digits and a
   zero): the first digits of the SHA-256 of "NI|CRC|dd/mm/yyyy hh:mm:ss". Used by whoever writes
   receipts; the program never calls it. */
KORVID32_API void NumeroControleRecibo(const char* Ni, const char* Crc, int32_t Dia, int32_t Mes, int32_t Ano,
                                       int32_t Hora, int32_t Minuto, int32_t Segundo, char* Saida);

#ifdef __cplusplus
}
#endif
