#pragma once

/* A stand-in for the transmission program's library. It never contacts a network: it checks that
   the file is a delivery file of this program, and leaves beside it the receipt that the receipt
   check accepts, as if the agency had received it. Paths are UTF-8 bytes; messages are 1252 text.
   It proves nothing about any real reception. */

#include <stdint.h>

#if defined(ZEBRIN21_BUILD)
#define ZEBRIN21_API __attribute__((visibility("default")))
#else
#define ZEBRIN21_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Results: 0 received; 2, 1004, 4896 and 6200 received with a warning; anything else refused. */
#define ZEBRIN21_RECEBIDA 0
/* The file named is missing, not a regular file, or its name fills the buffer without an end. */
#define ZEBRIN21_SEM_ARQUIVO 1
/* The file is no delivery file, or it is damaged. */
#define ZEBRIN21_NAO_EH_ENTREGA 3
/* The receipt could not be written beside the file. */
#define ZEBRIN21_SEM_RECIBO 5
/* A buffer is missing. */
#define ZEBRIN21_PARAMETRO 7

/* Sends the delivery file named in Arquivo (a buffer of 256 bytes, zero-terminated within them).
   With Certificado 1 the declaration is signed with the declarant's certificate. Mensagem (1024
   bytes) receives a zero-terminated text in every case; Extra (128 bytes) is left as it is.
   Janela is the caller's window, not used. Progress goes to the callback that veltnet07 holds,
   when that library is loaded. The receipt is the file's name with "rec" in place of its last
   three characters (a receipt already there in another case is written over). */
ZEBRIN21_API int32_t EnviarDeclaracaoEx(void* Janela, char* Arquivo, int32_t Certificado, char* Mensagem,
                                        char* Extra);

/* The type of EnviarDeclaracaoEx, for the program that loads the library at run time. */
typedef int32_t (*TFuncaoEnviarDeclaracao)(void*, char*, int32_t, char*, char*);

/* Test hooks; the program never calls them. Each holds until TesteLimpa for the files named
   Arquivo (the last component of the path passed) or, with a null Arquivo, for every file that has
   no hook of its own. */
/* The call returns Codigo: a warning code or 0 after the file has been received as usual, any other
   code at once, without a receipt. */
ZEBRIN21_API void TesteForcaCodigo(const char* Arquivo, int32_t Codigo);
/* The call returns this message (1252, line feeds kept; cut to 1023 bytes) in place of its own. */
ZEBRIN21_API void TesteForcaMensagem(const char* Arquivo, const char* Mensagem);
/* The file is received but no receipt is left. */
ZEBRIN21_API void TesteSemRecibo(const char* Arquivo);
/* The receipt carries a penalty notice line of that type ('1' to '8'). */
ZEBRIN21_API void TesteLinhaNC(const char* Arquivo, char Tipo);
/* Every call takes at least that long, spread over its progress steps. */
ZEBRIN21_API void TesteDemora(int32_t Milissegundos);
/* Forgets every hook and the count of calls. */
ZEBRIN21_API void TesteLimpa(void);
/* The calls of EnviarDeclaracaoEx since the last TesteLimpa, and the certificate flag of the last. */
ZEBRIN21_API int32_t TesteChamadas(void);
ZEBRIN21_API int32_t TesteUltimoCertificado(void);

#ifdef __cplusplus
}
#endif
