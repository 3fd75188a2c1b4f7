#pragma once

#include <QString>

#include <memory>

class QLocalServer;
class QWidget;

// The mark of the running copy of the program, one per user: an exclusive lock on a file of the
// user's runtime folder, held for as long as this object lives, and, once the main window exists, a
// local socket beside it on which a later copy asks this one to bring its window to the front.
class TMarcaInstancia {
public:
    TMarcaInstancia();
    ~TMarcaInstancia();
    TMarcaInstancia(const TMarcaInstancia&) = delete;
    TMarcaInstancia& operator=(const TMarcaInstancia&) = delete;

    // Another copy runs: it was asked (when it listens) to show its window. This copy then ends.
    bool OutraEmExecucao() const { return FOutra; }
    // This copy holds the lock (false also when no safe folder or lock file could be had: the
    // program then runs alone, without a socket).
    bool Dona() const { return FTrava >= 0; }
    // Starts listening for later copies, removing a dead copy's socket first; "ativa" from one of
    // them shows, raises and activates Janela. Nothing without the lock.
    void Escuta(QWidget* Janela);

    const QString& Pasta() const { return FPasta; }

private:
    QString FPasta;
    int FTrava = -1;
    bool FOutra = false;
    std::unique_ptr<QLocalServer> FServidor;
};

// True when another copy of the program already runs for this user (it was asked to come to the
// front); the caller then ends at once. Otherwise Marca holds this copy's lock.
bool VerificaInstanciaAnterior(TMarcaInstancia& Marca);

// The line a later copy sends to the running one.
inline constexpr char PedidoAtivacao[] = "ativa";
