#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Risky engine work (a restore's checks, a repair) runs in children of the program, so that a
// damaged file can bring down, stall or bloat only a child: the program's own executable started
// again with a private argument, which its main looks at before anything else. The runner gives
// each child a lock folder of its own, bounds its memory and its time, watches its silence, stops
// it with SIGTERM and then SIGKILL, and reads its output in the event loop, so that the window
// that waits repaints and takes its clicks. A child ends with the program that started it, and
// its program starts with nothing of the program's but its three standard streams (never the
// engine's files and lock tables that the program holds).

// Set in a child's environment: a child starts no children. An executable that links the
// program's libraries without taking the private argument would otherwise run itself again, and
// each copy again.
inline constexpr char VariavelProcessoFilho[] = "VELT2007_PROCESSO_FILHO";

struct TLimitesFilho {
    // The address space the child may reach: it is stopped once past it, and the kernel refuses
    // it a further GiB in case the watch comes late (an engine that cannot allocate stalls rather
    // than fails). 0: no bound.
    qint64 Memoria = 0;
    qint64 SilencioMs = 0; // the longest it may go without a line; 0: no watch
    qint64 DuracaoMs = 0;  // the longest its work may take; 0: no bound
    qint64 CarenciaMs = 0; // from SIGTERM to SIGKILL when it is stopped
};

// What the engine's work on that many bytes of database may take: generous room for the largest
// sound declaration, and a bound for a file that makes the engine loop.
TLimitesFilho LimitesDoMotor(qint64 Bytes);
// For the tests, which must not wait for the program's limits; empty: the program's own rule.
void DefineLimitesDoMotor(std::function<TLimitesFilho(qint64 Bytes)> Regra);

// The program the children run: this program itself, unless a test or a benchmark, whose own
// program does not take the private arguments, names another (empty: this program again).
void DefineProgramaFilhos(const QString& Programa);

enum class TFimFilho {
    Ativo,        // not ended yet
    Terminou,     // it ended by itself; Codigo() is its exit code
    Caiu,         // a signal the runner did not send ended it: a crash, the OOM killer, a kill
    NaoIniciou,   // the program could not be started
    Recusado,     // not started: this process is a child itself
    Memoria,      // stopped: it passed its memory bound
    Silencio,     // stopped: it said nothing for longer than its bound
    Duracao,      // stopped: its work took longer than its bound
    Interrompido, // stopped on request (Cancelar, Fechar, the program's end)
};

class TProcessoFilho {
public:
    TProcessoFilho();
    // A child still running is killed.
    ~TProcessoFilho();
    TProcessoFilho(const TProcessoFilho&) = delete;
    TProcessoFilho& operator=(const TProcessoFilho&) = delete;

    // Set before Inicia; the duration also before Escreve, which starts the clocks again.
    TLimitesFilho Limites;
    // The child's lock folder is made in PastaTravas, named PrefixoTravas, this process's number
    // and random letters, and removed once the child is gone; those that a program killed left
    // (named with a process that no longer exists) go first. Empty: the program's lock folder.
    QString PastaTravas;
    QString PrefixoTravas;
    // Whether the child reads its standard input; without it, it reads an empty one.
    bool ComEntrada = false;
    // The lines that came together, each without its line break.
    std::function<void(const QList<QByteArray>& Linhas)> AoLer;
    // Called once the child has been silent for Limites.SilencioMs: true stops it, false waits
    // on (the watch starts again). Unset: it is stopped.
    std::function<bool(qint64 Ms)> AoSilencio;

    // Starts the program with the private argument and the others. False when this process is a
    // child itself, or the lock folder cannot be made (Fim says which); a program that cannot be
    // started is told by the wait.
    bool Inicia(const QString& Argumento, const QStringList& Argumentos);
    // Its work, to its input: its clocks start again.
    void Escreve(const QByteArray& Bytes);
    void FechaEntrada();
    // After its last line: it has Ms to end by itself, else it is stopped (Duracao).
    void AguardaSaida(qint64 Ms);
    // SIGTERM (with SIGCONT, for a stopped child), then SIGKILL after Limites.CarenciaMs. The
    // first reason asked is the one Fim gives. What the child wrote before is read first.
    void Para(TFimFilho Motivo);
    // Whether it was asked to stop: what it says from then on answers the stop (a failure of the
    // work that the stop broke) and is no finding of its work.
    bool Parado() const;

    TFimFilho Fim() const;
    bool Ativo() const { return Fim() == TFimFilho::Ativo; }
    int Codigo() const;
    // The child's process (0 before it started); its lock folder.
    qint64 Processo() const;
    QString Travas() const;

    struct TEstado;

private:
    friend void AguardaFilhos(const std::vector<TProcessoFilho*>& Filhos,
                              const std::function<bool()>& Interromper);
    std::unique_ptr<TEstado> d;
};

// The child's side of the stop, called first by a child's entry, before any thread starts:
// SIGTERM is held back in every thread the process will have and taken by a thread of its own,
// which calls Termina (its last line, if it has one) and ends the process. Taken by the engine's
// client instead, SIGTERM starts the engine's own shutdown: the work under way fails in the
// engine's words, or stalls.
void TomaTerminoNoFilho(std::function<void()> Termina = {});

// Waits in the event loop until every child has ended: their lines go to their readers, and their
// bounds are watched. Interromper, asked several times a second, stops them all (Interrompido)
// when it says so. When the program is ending (its event loops told to quit) the children are
// stopped and waited for here.
void AguardaFilhos(const std::vector<TProcessoFilho*>& Filhos, const std::function<bool()>& Interromper = {});
