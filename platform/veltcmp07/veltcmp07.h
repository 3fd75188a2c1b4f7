#pragma once

/* Packing and unpacking of backup packages and delivery files, and the declaration CRC.
   Paths are UTF-8 bytes; the header record is 1252 text. Every callback may be null. */

#include <stdint.h>

#if defined(VELTCMP07_BUILD)
#define VELTCMP07_API __attribute__((visibility("default")))
#else
#define VELTCMP07_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The deflate level of every pack (zlib's own default). */
#define VELTCMP07_NIVEL_COMPRESSAO 6

/* The percentage done, 0 to 100. */
typedef void (*TProgressoCompressao)(int32_t Percentual);

/* The file goes into the next pack with every file added before it. 0 when it is not a readable
   plain file or a file of the same name (without case) is already waiting. */
VELTCMP07_API int32_t AdicionaArquivo(const char* Arquivo);

/* Forgets every waiting file, so that a list left by a run that never packed goes into no later
   pack. Does nothing while a pack runs: that pack has already taken its list. */
VELTCMP07_API void LimpaListaArquivos(void);

/* Packs the waiting files into a package: 1 written, 2 cancelled, 0 failed. */
VELTCMP07_API int32_t Comprimir(const char* Pacote, TProgressoCompressao Progresso);

/* Unpacks a package into an existing folder: 1 unpacked, 2 cancelled, 0 failed (the folder is left
   as it was). */
VELTCMP07_API int32_t Descomprimir(const char* Pacote, const char* Pasta, TProgressoCompressao Progresso);

/* The bytes a package's files take once unpacked, in *Bytes: 1, or 0 when it is not a package
   (nothing unpacked). */
VELTCMP07_API int32_t TamanhoDescomprimido(const char* Pacote, uint64_t* Bytes);

/* Receives one name of NomesNoPacote, with the caller's context; 0 ends the walk there (the caller
   has seen enough), anything else goes on to the next header. */
typedef int32_t (*TNomeNoPacote)(const char* Nome, void* Contexto);

/* The names of a package's files as its local headers give them, from the first header at the start
   of the file on, each handed to Nome: what a package cut short, or damaged past its headers, still
   tells of itself. The walk ends at the first header that is missing, cut or not a plain name, or
   when Nome says so. Returns how many names were given; 0 when the file does not start with one (no
   package). */
VELTCMP07_API int32_t NomesNoPacote(const char* Pacote, TNomeNoPacote Nome, void* Contexto);

/* Writes the delivery file named in Caminho (a buffer of 377 bytes, at most 376 of them path) from
   the waiting Declar.txt and Recibo.ini, behind the 374-character header (null: blanks). Sets
   VOLUMES=1 in section Declaracao of that Recibo.ini. 1 written, 2 cancelled, 0 failed. */
VELTCMP07_API uint8_t ComprimirVelt(char* Caminho, TProgressoCompressao Progresso, const char* Cabecalho);

/* The final CRC of the Declar.txt packed by the last successful ComprimirVelt (0 when none). */
VELTCMP07_API int32_t ObtemCRCDeclaracao(void);

/* Unpacks Declar.txt of a delivery file into a folder: 1 unpacked, 2 cancelled, 0 failed. */
VELTCMP07_API uint8_t DescomprimirVelt(const char* Arquivo, const char* Pasta,
                                       TProgressoCompressao Progresso);

/* Unpacks Recibo.ini of a delivery file into a folder: 1 unpacked, 2 cancelled, 0 failed. */
VELTCMP07_API int32_t DescomprimirReciboVelt(const char* Arquivo, const char* Pasta,
                                             TProgressoCompressao Progresso);

/* Continues a CRC-32 register over the text's first *Tamanho bytes, without the initial and final
   inversion: start at -1 and complement at the end for the standard CRC-32. */
VELTCMP07_API int32_t CalculaCRC32(const char* Texto, int32_t* Tamanho, int32_t* Crc);

/* Stops the running pack or unpack; does nothing when none runs. */
VELTCMP07_API void CancelarCompressao(void);

/* Test hooks; the program never calls them. Each arms the next pack or unpack only. */
/* The next pack fails after it has written everything but before the package takes its name. */
VELTCMP07_API void TesteFalhaProximoPacote(void);
/* The next ComprimirVelt reports a CRC that differs from the one written in the header. */
VELTCMP07_API void TesteCRCErrado(void);
/* The next pack or unpack is cancelled once its progress reaches the percentage. */
VELTCMP07_API void TesteCancelaEm(int32_t Percentual);

#ifdef __cplusplus
}
#endif
