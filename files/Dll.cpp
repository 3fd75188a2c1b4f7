#include "Dll.h"

#include <zlib.h>

int32_t AtualizaCRC(const char* Texto, int32_t Tamanho, int32_t Crc) {
    // zlib inverts the register on the way in and out; the callers keep the register itself.
    const uLong Registro = ~static_cast<uint32_t>(Crc) & 0xFFFFFFFFu;
    const uLong Novo = crc32(Registro, reinterpret_cast<const Bytef*>(Texto), static_cast<uInt>(Tamanho));
    return static_cast<int32_t>(~static_cast<uint32_t>(Novo));
}
