#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// The repair of a declaration database runs its engine services in a child of the program: the
// engine works inside the process that calls it, and a damaged file (what a repair is for) may
// bring that process down. The program started with the private argument and the file is that
// child: it checks the argument before any lock, setting or window, and speaks to the dialog
// through its standard output, one UTF-8 line each: a tag, a tab and a text.
//
// The database itself is never written: a copy of it in the work file ".FBK" is mended, backed up
// into ".GBK", and restored from there into ".FBK" again, which is then verified (it attaches,
// says a version this program works with, and a validation finds nothing). Only the dialog puts
// it in place of the database.

inline constexpr char ArgumentoTrabalhadorReparo[] = "--velt2007-reparo-banco";

// The tags of the worker's lines.
namespace SaidaReparo {
inline constexpr QStringView Ativo = u"ATIVO"; // a service works without a word (about once a second)
inline constexpr QStringView Etapa = u"ETAPA"; // the stage that starts (its name below)
inline constexpr QStringView Linha = u"LINHA"; // an output line of the service running
inline constexpr QStringView Erro = u"ERRO";   // what failed; the worker then ends with 1
inline constexpr QStringView Fim = u"FIM";     // the last line of a repair that succeeded
} // namespace SaidaReparo

// The stages, in the order they come.
enum class TEtapaReparo {
    Correcao,    // copy of the database mended by the validation service
    Validacao,   // the full validation of that copy
    Copia,       // backup into ".GBK"
    Restauracao, // restore into ".FBK"
    Verificacao, // the restored file checked
};
QString NomeEtapaReparo(TEtapaReparo Etapa);
std::optional<TEtapaReparo> EtapaReparoDoNome(QStringView Nome);

// The work files of a database's repair, beside it: its path with the extension ".GBK" or ".FBK".
QString ArquivoCopiaReparo(const QString& Banco);
QString ArquivoRestauradoReparo(const QString& Banco);

// The program started as the repair worker of a database (a private argument and the file): the
// worker's exit code when the arguments are wrong; otherwise it does the work and ends the process
// itself. Nothing when the program was started as itself. Looked at before any lock, setting or
// window.
//
// The runner gives the worker the engine's lock tables in a fresh folder of its own
// (ProcessoFilho.h): it attaches only its own work files, so nothing is shared, and a worker
// killed in the middle of the engine's work can stall no other process. It ends without the
// engine's teardown once every handle is closed and its last line is out (the engine's threads
// may still be closing when the process goes), and SIGTERM ends it at once, as every child of the
// runner (ProcessoFilho.h).
std::optional<int> ExecutaTrabalhadorReparoSePedido(int argc, char** argv);

// The worker's work on the database file, its lines written to the standard output; 0 when the
// restored file is ready. Needs a QCoreApplication.
int ExecutaTrabalhadorReparo(const QString& Banco);

// The restored file is what the database will be: it must open and be one of this program's, and
// a validation must find nothing in it. Empty when so; otherwise what is wrong, in Portuguese. No
// other process may have the file attached (the worker must be gone).
QString VerificaRestauradoReparo(const QString& Restaurado, const std::function<void()>& Aguardando = {});

// The verified restored file takes the database's name in one rename, which never leaves the
// folder without a database of that name, once no connection of this process nor any other
// process has the database; the folder is then synced. False with the reason in Erro otherwise.
bool SubstituiBancoReparado(const QString& Banco, QString& Erro);
// Removes the repair's work files of the database. The space of a large file (and of the old
// database a rename replaced) is given back by a thread of its own: the names are gone at once.
void ApagaArquivosReparo(const QString& Banco);

// ---- The dialog's side

// Why a repair of the database cannot start, in the program's words (the file missing, open in
// this program, held by another); empty when it can, the leftovers of an interrupted repair of it
// then removed.
QString RecusaReparo(const QString& Banco);

// How the dialog follows a repair's worker.
struct TAcompanhamentoReparo {
    // The worker's lines as they come, those that came together at once: a backup says thousands.
    std::function<void(const QStringList& Linhas)> AoLer;
    // The worker silent for SilencioMs (0: never): AoSilencio true stops it.
    qint64 SilencioMs = 0;
    std::function<bool(qint64 Ms)> AoSilencio;
    // Asked several times a second: true stops the worker.
    std::function<bool()> Interromper;
    // For the tests: the worker gone and its lines read, its end not judged yet.
    std::function<void()> AoEncerrar;
};

enum class TFimReparo {
    Pronto,       // the restored file is verified: it may take the database's place
    Interrompido, // stopped on request, or with the program
    Falhou,       // Erro says why
};
struct TResultadoReparo {
    TFimReparo Fim = TFimReparo::Falhou;
    QString Erro;             // why not ready, a sentence naming the database
    bool CopiaPronta = false; // the backup ".GBK" was whole
};

// Runs the worker on the database in a child of the program (ProcessoFilho.h), bounded in memory
// and time for the file's size, stopped with SIGTERM and then SIGKILL, and waits for it in the
// event loop; then judges its end. A worker that ended badly after its last line leaves a
// restored file that is checked again here, the worker gone.
TResultadoReparo ExecutaReparo(const QString& Banco, const TAcompanhamentoReparo& Acompanhamento);

// For the tests only, which end the worker at these points as a crash or a kill would; the
// program never sets it. Called as each stage starts and, with Durante true, at the first output
// line of the backup and of the restore.
using TGanchoTrabalhadorReparo = std::function<void(TEtapaReparo Etapa, bool Durante)>;
void DefineGanchoTrabalhadorReparo(TGanchoTrabalhadorReparo Gancho);
// For the tests only: called with the exit code once the worker's last line is out, just before
// the process ends (as a crash in the teardown would come).
using TGanchoFimTrabalhadorReparo = std::function<void(int Codigo)>;
void DefineGanchoFimTrabalhadorReparo(TGanchoFimTrabalhadorReparo Gancho);
