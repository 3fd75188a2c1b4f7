#pragma once

#include <QString>

#include <functional>
#include <vector>

// Entries of a folder that are not regular files, under names the program looks for, and a link to
// a regular file, which must read as the file does.
enum class TTipoEntrada { Fifo, Socket, Dispositivo, LinkDispositivo, LinkArquivo };

struct TEntradaEspecial {
    TTipoEntrada Tipo;
    const char* Descricao;
    bool Comum; // whether a reader must take it as the file it leads to
};

const std::vector<TEntradaEspecial>& EntradasEspeciais();

// Creates the entry at Caminho (a link to a regular file leads to Alvo, which must exist; a device is
// an endless one, as /dev/zero). False when this machine refuses it (a device needs the right to
// create one): the caller skips that case.
bool CriaEntradaEspecial(TTipoEntrada Tipo, const QString& Caminho, const QString& Alvo = {});

// Puts in turn at Caminho each entry that is no regular file (the special ones a machine allows, a
// FIFO that only reads and a folder; whatever was there goes first) and calls Verifica with its
// description.
void ParaCadaEntradaNaoComum(const QString& Caminho,
                             const std::function<void(const char* Descricao)>& Verifica);
