#pragma once

/* Printing of the payment form. Texts are zero-terminated 1252 strings; a null pointer is an empty
   field. */

#include <stdint.h>

#if defined(GUIA32CB_BUILD)
#define GUIA32CB_API __attribute__((visibility("default")))
#else
#define GUIA32CB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Prints the payment form with its 17 fields on the default printer (the built-in PDF printer when
   the system names none): 1 printed, 0 otherwise. Needs the program's application object. */
GUIA32CB_API int32_t DarfPreto(const char* Campo01, const char* Campo02, const char* Campo03,
                               const char* Campo04, const char* Campo05, const char* Campo06,
                               const char* Campo07, const char* Campo08, const char* Campo09,
                               const char* Campo10, const char* Campo11, const char* Campo12,
                               const char* Campo13, const char* Campo14, const char* Campo15,
                               const char* Campo16, const char* Campo17);

/* Test hook; the program never calls it. Sends the next forms to this PDF file (UTF-8 path); a null
   pointer puts the default printer back. */
GUIA32CB_API void TesteDarfArquivo(const char* Caminho);

#ifdef __cplusplus
}
#endif
