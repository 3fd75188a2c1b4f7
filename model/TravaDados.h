#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Compiled into the main program's model and into the uninstaller alike, which links nothing of the
// program but Qt: keep this unit free of the rest of the model.
//
// One copy of the program works on a data folder at a time, whoever runs it and wherever its
// runtime folder is: it holds an exclusive lock (flock) on the file NomeTravaPastaDados of the
// folder for as long as it runs. The file stays there between runs; only those who may write the
// folder may open it, and so lock it: a user who may only read the data cannot keep its owners out.
// The holder writes into it who it is and where its window can be asked to come forward, and
// empties it as it lets go.

class TTravaDados {
public:
    enum class TEstado {
        Obtida,       // this object holds the folder
        EmUso,        // another copy holds it
        Indisponivel, // no lock to be had: the file cannot be made or opened, or the system refuses
                      // the lock (a file system that keeps none)
    };
    // What the holder wrote of itself. Anyone who may write the folder may write it too: a hint, to
    // be checked before it is trusted.
    struct TDona {
        uid_t Usuario = uid_t(-1);
        pid_t Processo = 0;
        QString Endereco;
    };

    // Takes the lock of PastaDados (made when missing); Endereco, when the lock is had, is written
    // into the file as this copy's address. What stands under the file's name when it is no plain
    // file (a link, a FIFO, an empty folder) is removed, without following it, and the file made.
    TTravaDados(const QString& PastaDados, const QString& Endereco);
    ~TTravaDados();
    TTravaDados(const TTravaDados&) = delete;
    TTravaDados& operator=(const TTravaDados&) = delete;

    TEstado Estado() const { return FEstado; }
    // The system's error number of Indisponivel: ENOTEMPTY for a folder with something in it under
    // the file's name, EINVAL for what is still no plain file there once removed.
    int Erro() const { return FErro; }
    // What the holder wrote (EmUso); empty when it wrote nothing readable.
    TDona Dona() const;

private:
    int FArquivo = -1;
    TEstado FEstado = TEstado::Indisponivel;
    int FErro = 0;
};

// Whether a copy of the program holds the lock of PastaDados now. Never makes the file, and holds it
// only for an instant; a user who may not open it asks the kernel's table of locks.
bool PastaDadosEmUso(const QString& PastaDados);
