#pragma once

#include <QString>

#include <memory>

class QLocalServer;
class QWidget;
class TTravaDados;

// The mark of the running copy of the program: an exclusive lock on a file of the user's runtime
// folder, held for as long as this object lives, and, once the main window exists, a local socket
// beside it on which a later copy asks this one to bring its window to the front. The copy also
// holds its data folder (TomaPastaDados), against copies of other users and of other runtime
// folders alike.
class TMarcaInstancia {
public:
    TMarcaInstancia();
    ~TMarcaInstancia();
    TMarcaInstancia(const TMarcaInstancia&) = delete;
    TMarcaInstancia& operator=(const TMarcaInstancia&) = delete;

    // Another copy runs: it was asked (when it listens) to show its window. This copy then ends.
    bool OutraEmExecucao() const { return FOutra; }
    // This copy holds the lock.
    bool Dona() const { return FTrava >= 0; }
    // Why this copy cannot run (no private folder could be had for the mark, or no lock in it), in
    // the program's words; empty when it can. The program then says so and ends.
    const QString& Impedimento() const { return FImpedimento; }
    // Starts listening for later copies, removing a dead copy's socket first; "ativa" from one of
    // them shows, raises and activates Janela. Nothing without the lock.
    void Escuta(QWidget* Janela);

    const QString& Pasta() const { return FPasta; }

    enum class TPastaDados {
        Propria,  // held by this copy until it ends
        EmUso,    // another copy holds it; the same user's was asked to come to the front
        SemTrava, // no lock can be had there (a folder this user cannot write, a file system that
                  // keeps no locks): this copy may not work on it
    };
    // Takes the data folder for this copy, before anything of it is read or changed.
    TPastaDados TomaPastaDados(const QString& PastaDados);
    // The system's error number of SemTrava.
    int ErroPastaDados() const { return FErroDados; }

private:
    QString FPasta;
    int FTrava = -1;
    bool FOutra = false;
    QString FImpedimento;
    std::unique_ptr<QLocalServer> FServidor;
    std::unique_ptr<TTravaDados> FDados;
    int FErroDados = 0;
};

// True when another copy of the program already runs for this user (it was asked to come to the
// front); the caller then ends at once. Otherwise Marca holds this copy's lock.
bool VerificaInstanciaAnterior(TMarcaInstancia& Marca);

// The line a later copy sends to the running one.
inline constexpr char PedidoAtivacao[] = "ativa";

// What a start says when another copy holds its data folder.
QString TextoPastaDadosEmUso(const QString& PastaDados);
// What a start says when no lock of its data folder can be had, Erro the system's error number.
QString TextoPastaDadosSemTrava(const QString& PastaDados, int Erro);
// What a start says when no folder of the user's own can hold its mark: Pasta is the folder that
// could not be used, Erro the system's error number; TemporariaLonga the temporary folder, when Pasta
// was tried in its place because its path was too long.
QString TextoSemPastaExecucao(const QString& Pasta, int Erro, const QString& TemporariaLonga = {});
