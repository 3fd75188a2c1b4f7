#pragma once

// The outside libraries, linked when the program is built: packing and the CRC, and the payment form.
#include "guia32cb.h"
#include "veltcmp07.h"

#include <cstdint>

// The running CRC of the declaration text: start at -1, feed each line and then its CR LF, and
// complement the result (read as unsigned) at the end.
int32_t AtualizaCRC(const char* Texto, int32_t Tamanho, int32_t Crc);
