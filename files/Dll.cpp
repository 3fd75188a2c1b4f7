/*
 * Wraps the library's CRC routine, passing it addresses of by-value copies.
 */
#include "Dll.h"

int32_t AtualizaCRC(const char* Texto, int32_t Tamanho, int32_t Crc) {
    return CalculaCRC32(Texto, &Tamanho, &Crc);
}
