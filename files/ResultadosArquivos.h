#pragma once

#include <QtGlobal>

// What the operations on declaration files return: 0, or the number of the message that tells the
// user what went wrong. Defined once for the writers, the generation and the imports.
inline constexpr quint16 RegistroGravado = 0;
inline constexpr quint16 GeracaoConcluida = 0;
inline constexpr quint16 ErroCrcNaoApagado = 2;
inline constexpr quint16 ErroCrc = 3;
inline constexpr quint16 ErroVeltInexistente = 72;
inline constexpr quint16 ErroProcessoInvalido = 78;
inline constexpr quint16 ErroAberturaArquivo = 161;
inline constexpr quint16 ErroEspacoDisco = 174;
inline constexpr quint16 ErroSequenciaRegistros = 176;
inline constexpr quint16 ErroReciboExistente = 179;
inline constexpr quint16 ErroCompactacao = 180;
// A sum that does not fit its field shows its own text, but ends the run as a failed packing does.
inline constexpr quint16 ErroTotalizacao = ErroCompactacao;
inline constexpr quint16 GeracaoCancelada = 181;
inline constexpr quint16 ErroGravacaoArquivo = 182;
