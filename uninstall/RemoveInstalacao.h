#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The removal of an installation from its log: the log lists, one a line after its format line,
// the files ("F <path>") and folders ("D <path>") the installation made, relative to the log's
// folder. Nothing outside that folder is touched: a line with an absolute path, "..", a NUL or a
// component that is a link is skipped and reported, links are removed as links and never followed,
// and a folder is removed only when empty (what the user made inside it stays).

// A line of the report; the text names the line of the log.
struct TLinhaRelato {
    int Linha;
    QString Texto;
};

struct TResultadoRemocao {
    int ArquivosRemovidos = 0;
    int PastasRemovidas = 0;
    std::vector<TLinhaRelato> Ausentes;  // listed but already gone: told, no failure
    std::vector<TLinhaRelato> Problemas; // what was left behind, and why

    bool LogReconhecido = false;
    // Everything listed is gone.
    bool Completa() const { return LogReconhecido && Problemas.empty(); }
};

// Removes what the log's text lists inside the folder open as Base (a descriptor of the folder
// itself, not of a link). The log file is not removed here.
TResultadoRemocao RemoveListados(int Base, const QByteArray& Log, const QByteArray& NomeLog);
