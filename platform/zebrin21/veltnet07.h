#pragma once

/* The transmission program's progress library: it holds the callback through which the
   transmission library reports how far the sending of a file has gone. */

#include <stdint.h>

#if defined(VELTNET07_BUILD)
#define VELTNET07_API __attribute__((visibility("default")))
#else
#define VELTNET07_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The percentage done, 0 to 100. */
typedef void (*TGaugeTransmissao)(int32_t Percentual);

/* The callback of every later sending; null: none. */
VELTNET07_API void SetaGaugeTransmissao(TGaugeTransmissao Gauge);

/* The callback last set. The transmission library asks for it; the program never calls it. */
VELTNET07_API TGaugeTransmissao ObtemGaugeTransmissao(void);

#ifdef __cplusplus
}
#endif
