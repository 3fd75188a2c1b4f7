#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

// The databases of a restore's package pass the engine's full validation before anything of the
// data folder moves. The validation runs in children of the program (ProcessoFilho.h), so that a
// damaged file can bring down, stall or bloat only a child: the program started with the private
// argument and a work folder, which reads its files from its standard input, one line each (the
// letter of its check, a tab, the path), until the input ends. Several children run side by side
// (one a core at most), each checking its share of the files one after the other, and each speaks
// through its standard output, one UTF-8 line a file: a tag, a tab, the file's position, a tab, a
// name, a tab, a text; and a sign of life as each file starts and about once a second while the
// engine works. The window waits in its event loop, and may stop the children at once.

inline constexpr char ArgumentoValidacaoCopia[] = "--velt2007-valida-copia";

// What a child does with a file, after the full validation.
enum class TVerificacaoArquivoCopia {
    // The file itself is validated and attached once to read its version: the catalog, whose
    // bytes may change (the engine rewrites a database's header when it attaches it).
    Catalogo,
    // A copy of it in the work folder is validated and attached once to read its version and its
    // header, so that the file itself comes in as it was packed; the line's text is the name of
    // the database that the header names.
    Declaracao,
    // The file itself is validated only: its header is read by the caller.
    Validacao,
};

// What the children found in one file.
enum class TEstadoArquivoCopia {
    Perfeito,    // no fault; Nome holds the name the header gives (Declaracao)
    Danificado,  // the validation found faults, or the engine found the file no sound database
    OutraVersao, // a database, but not of this program's version (or without its header row)
    SemEspaco,   // the work folder's file system cannot hold what the check writes (Detalhe: bytes)
    // The check could not run, or ended before it judged the file: no child, a crash, a kill, a
    // bound passed, an engine that failed for a reason not in the file. Nothing is known of the file.
    NaoVerificado,
    Interrompido // the checks were stopped on request
};

struct TResultadoArquivoCopia {
    TEstadoArquivoCopia Estado = TEstadoArquivoCopia::NaoVerificado;
    QString Nome; // the database the header names (Declaracao)
    // The engine's report or message, for a detail only; for NaoVerificado why, in the program's
    // words (a sentence).
    QString Detalhe;
};

struct TArquivoVerificado {
    QString Arquivo;
    TVerificacaoArquivoCopia Verificacao;
};

// Starts the children of the check that follows in Pasta (Quantidade of them, 0: one a core), so
// that they bring the engine up while Pacote unpacks there; VerificaArquivosCopia takes them.
void PreparaVerificacaoCopia(const QString& Pasta, const QString& Pacote, int Quantidade);
// Ends the children started for Pasta that no check took (the package did not unpack).
void DescartaVerificacaoCopia(const QString& Pasta);

// What a child's lock tables take in the work folder, reserved before its first attach.
qint64 EspacoTravasVerificacao();

// Validates and checks the files in children of the program, the copies in Pasta (a work folder
// of this restore), and waits for all of them in the event loop: one result per file, in the
// order given. Nothing starts when Pasta's file system cannot hold the children's lock tables and
// copies (every file SemEspaco, with the bytes needed). Interromper, asked several times a second,
// stops the children at once when it says so (their files Interrompido).
std::vector<TResultadoArquivoCopia> VerificaArquivosCopia(const std::vector<TArquivoVerificado>& Arquivos,
                                                          const QString& Pasta,
                                                          const std::function<bool()>& Interromper = {});

// The program started as a validation child (the private argument first): its exit code. Nothing
// when the program was started as itself. Looked at before any lock, setting or window.
std::optional<int> ExecutaValidacaoCopiaSePedido(int argc, char** argv);

// For the tests only: called in the child before each file's check, so that a test can end the
// child there as a crash would, or fail the check as the engine would (by throwing). The program
// never sets it.
using TGanchoValidacaoCopia = std::function<void(const QString& Arquivo)>;
void DefineGanchoValidacaoCopia(TGanchoValidacaoCopia Gancho);
