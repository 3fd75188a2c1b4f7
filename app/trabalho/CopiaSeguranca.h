#pragma once

#include "Dll.h"

#include <QString>
#include <QStringList>

#include <functional>

class TBancoFb;
class TColecaoVelt;
class TVelt;

// The file work of the backup and restore wizards, without windows: which database files go into a
// package, the packing into a temporary name put over the package in one rename, the unpacking
// into a work folder of its own, the checks of what a package holds before anything of the data
// folder changes, and the replacement of the data folder's files under the replacement journal.

// ---- Backup

// Sizes are counted as the backup counts them: in whole blocks of 128 bytes.
qint64 BlocosDe128(qint64 Bytes);
// The diskettes a package of that many blocks needs, roughly: one for each 5 MiB begun.
int QtdeDisquetes(qint64 Blocos);

// The catalog, then each declaration's database in catalog order (as the store names them), the
// catalog's connection closed afterwards. False (and the list empty) when one is missing, cannot be
// read or (with VerificaUso) another program holds it; Falho then names it.
bool ArquivosDoBanco(QStringList& Arquivos, QString& Falho, bool VerificaUso = true);
// The database of one declaration of the catalog, by the row's NR_PF_PJ and year: its name as the
// store gives it (the trimmed identifier with its check digits, the year), found in any case.
// False when it is missing, unreadable or (with VerificaUso) held by another program; Falho then
// names it.
bool ArquivoDaDeclaracao(const QString& NrPfPj, const QString& Ano, QString& Arquivo, QString& Falho,
                         bool VerificaUso = true);

// Whether each file can go into a package now: readable and held by no other program; Falho names
// the first that cannot.
bool ArquivosDisponiveis(const QStringList& Arquivos, QString& Falho);

// What becomes of the whole ".tmp" package when the earlier package cannot be replaced: removed
// (the backup wizard asks for another name), or kept beside it (at exit nobody can be asked, and a
// whole package under its temporary name is still a backup).
enum class TTemporarioRecusado { Apaga, Guarda };

// Packs the files into Pacote: the library's list is cleared, filled and cleared again. Outside
// diskette mode (Direto false) the package is written as Pacote + ".tmp" and renamed over Pacote,
// and the folder synced: an earlier package stays whole until the new one takes its name. 1
// written, 2 cancelled, 0 failed; a failed or cancelled run leaves no ".tmp" behind, nor a refused
// rename unless SeRecusado keeps it. Nomes, when given, are the names the files take in the package
// (a file found in another case of its name goes in under the name the store gives it).
int GravaPacote(const QStringList& Arquivos, const QString& Pacote, bool Direto,
                TProgressoCompressao Progresso, const QStringList& Nomes = {},
                TTemporarioRecusado SeRecusado = TTemporarioRecusado::Apaga);

// ---- Restore

// What the program's start runs before anything reads the databases: an interrupted replacement
// of database files and an interrupted rename finished or undone, then the work folders that
// backups and restores stopped by a kill left in DADOS/TEMP removed (but one that a journal still
// names).
void RecuperaArquivosInterrompidos();
// A new, empty work folder in DADOS/TEMP for one restore (the leftovers of earlier ones removed);
// empty when it cannot be made.
QString CriaPastaRestauracao();
// The work folder and everything in it (and the checks' children started for it).
void RemovePastaRestauracao(const QString& Pasta);
// Descomprimir into the work folder: 1 unpacked, 2 cancelled, 0 failed (0 also for an exception).
int DescompactaCopia(const QString& Pacote, const QString& Pasta, TProgressoCompressao Progresso);

// The plain files of Pasta matching the mask in any case, never a link.
QStringList ArquivosComuns(const QString& Pasta, const QString& Mascara);

// Why a package was refused, for the refusal's text.
enum class TMotivoRecusa {
    Nenhum,
    PacoteAusente,    // the package file is not there
    NaoEPacote,       // not a package of this program of that kind (a whole database, one declaration)
    PacoteDanificado, // a package of this program of that kind, damaged or cut short
    SemEspaco,        // the work folder's file system cannot hold what the package unpacks to
    FaltaBanco,       // a row of the package's catalog names a database the package lacks
    Danificado,       // a database of the package fails the engine's validation
    NaoVerificado,    // a database that could not be checked (Causa says why): not found damaged
    Cancelado,        // the checks were stopped on request
    OutraVersao,      // a database of the package not of this program's version
    OutroDeclarante,  // a declaration's database whose header names another declarant or year
};
struct TRecusaCopia {
    TMotivoRecusa Motivo = TMotivoRecusa::Nenhum;
    QString Banco;         // the name in the package of the database concerned
    QString Pasta;         // the folder without space
    qint64 Necessario = 0; // bytes (SemEspaco)
    qint64 Livre = 0;
    QString Detalhe; // the engine's text, a detail only
    QString Causa;   // why the database could not be checked, a sentence (NaoVerificado)
};
// The refusal in the program's words: why, naming the package (Pacote, as the user gave it) or
// the database concerned. Banco tells the kind of package the user chose.
QString TextoRecusaCopia(const TRecusaCopia& Recusa, const QString& Pacote, bool Banco);
// Why Descomprimir failed on the package into Pasta: missing, not enough space (what it needs), a
// package of this program of the kind Banco tells that is damaged or incomplete, or not a package.
TRecusaCopia RecusaDescompactacao(const QString& Pacote, const QString& Pasta, bool Banco);

// What a whole-database package holds, once checked: its catalog and, for each row of it, that
// declaration's database (the origin in the work folder and the name it takes in DADOS).
struct TCopiaBanco {
    int QtdeDeclaracoes = 0;
    QStringList Origens;
    QStringList Nomes;
};
// Checks the unpacked whole-database package through Banco (the caller's own connection, left
// disconnected): the catalog is there, passes the engine's full validation and is of
// this program's version, and every row's database, named by its declarant and year, is there
// exactly once, passes the full validation and is a database of this program's version whose
// header names that declarant and year. The validations run in children of the program (see
// ValidacaoCopia.h), which the catalog's connection waits for, in the event loop; Interromper
// stops them. False on any fault, Recusa (when given) then saying why.
bool VerificaCopiaBanco(const QString& Pasta, TBancoFb& Banco, TCopiaBanco& Copia,
                        TRecusaCopia* Recusa = nullptr, const std::function<bool()>& Interromper = {});
// Puts the checked package in place of every database of DADOS but the template, under the
// journal. The program's connections must be released. False (shown, nothing changed) on failure.
bool SubstituiBanco(const TCopiaBanco& Copia);

// Checks an unpacked one-declaration package through Banco (left disconnected): one database file only, of a
// declaration's name, that passes the engine's full validation (in a child of the program) and is
// of this program's version, whose header row names that very file; the header is read into Velt
// (key cleared, Arquivo the store's name). Origem gets the unpacked file. Recusa as above.
bool VerificaCopiaDeclaracao(const QString& Pasta, TBancoFb& Banco, TVelt& Velt, QString& Origem,
                             TRecusaCopia* Recusa = nullptr, const std::function<bool()>& Interromper = {});
// Brings the declaration's database in (the old one set aside) and enters it into the catalog, both
// under the replacement journal; when either fails both are undone. Banco of the package must be
// disconnected (as its check leaves it). False on failure.
bool RestauraDeclaracao(const QString& Origem, TVelt& Velt, TColecaoVelt& Catalogo);

// The restore as a window runs it, which keeps no connection of its own: the checks above through a
// connection of their own (nothing of the package stays attached once they return), and the checked
// package put in place once the program's connections are released, so that no file that moves
// stays attached. False on failure, an engine's error on the way included.
bool VerificaCopiaBanco(const QString& Pasta, TCopiaBanco& Copia, TRecusaCopia* Recusa = nullptr,
                        const std::function<bool()>& Interromper = {});
bool VerificaCopiaDeclaracao(const QString& Pasta, TVelt& Velt, QString& Origem,
                             TRecusaCopia* Recusa = nullptr, const std::function<bool()>& Interromper = {});
bool RestauraCopiaBanco(const TCopiaBanco& Copia);
bool RestauraCopiaDeclaracao(const QString& Origem, TVelt& Velt);

// For the tests only, which stop the work at these points; the program never sets it.
enum class TPontoCopia {
    ListaEntregue, // the files are in the library's list
    Comprimindo,   // the pack has begun writing
    Comprimido,    // the temporary package is whole, not yet renamed
    Renomeado,     // the package has its name, the folder not yet synced
    Descompactado, // a restore's package is unpacked, nothing checked
    Verificado,    // the package passed its checks, nothing of DADOS changed
    Registrada,    // a declaration's database is in and the catalog holds its row
};
using TGanchoCopia = std::function<void(TPontoCopia)>;
void DefineGanchoTesteCopia(TGanchoCopia Gancho);
