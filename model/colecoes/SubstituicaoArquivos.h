#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Replaces a set of database files of the data folder by another, so that a stop at any point (a
// kill, a power cut) leaves the old set or the new one, never a mix. Files only move, by rename
// within the data folder's file system: nothing is copied, and nothing is deleted before the whole
// new set is in. A file attached by this program or held by another one is never moved.
//
// The journal TEMP/Substituicao.jnl (its state, then one line a file) is written and synced before
// the first move. The files that go are set aside into TEMP/Anterior, then the new ones come in;
// once every move is synced the journal is marked committed, the set-aside folder takes a
// throwaway name and the journal goes; a thread of the program deletes that folder afterwards.
// RecuperaSubstituicaoInterrompida puts the old set back from a journal that was never committed, and
// finishes a committed one (entering its catalog row first, if it names one).
class TSubstituicaoArquivos {
public:
    // The file of the data folder named Nome (in any case) goes once the new set is in; nothing
    // when there is none.
    void Retira(const QString& Nome);
    // The file Origem (a plain file inside the data folder, such as one unpacked into a folder of
    // TEMP) comes in as Nome; every file of that name in any case goes.
    void Traz(const QString& Origem, const QString& Nome);
    // The declaration database Nome, one of those brought in, enters the catalog through Registro
    // once the new set is in, and the replacement is done only when it has: until then the journal
    // keeps the old set. When Registro fails the old set comes back (whoever refused the row has
    // said why); a recovery after a stop enters the row from the database's own header.
    void Registra(const QString& Nome, std::function<bool()> Registro);

    // True when the new set is in. False when it was refused or failed: the reason shown as an
    // error dialog (and kept in GetMensagem) and the data folder as it was. An interrupted
    // replacement found first is recovered first.
    bool Executa();
    const QString& GetMensagem() const { return FMensagem; }

    // For the tests only, which stop the work at these points; the program never sets it.
    enum class TPontoTeste {
        DiarioGravado,       // the journal is on disk, nothing has moved
        ArquivoSeparado,     // after each file set aside
        AnterioresSeparados, // every file that goes is set aside
        ArquivoTrazido,      // after each new file brought in
        NovosTrazidos,       // every new file is in, not yet committed
        Confirmado,          // the journal says committed (the catalog row, if any, not yet in)
        AnterioresApagados,  // the set-aside files are out of Anterior, the journal not yet
        ArquivoDevolvido,    // recovery: after each file put back
    };
    using TGanchoTeste = std::function<void(TPontoTeste)>;
    static void DefineGanchoTeste(TGanchoTeste Gancho);

    struct TNovo {
        QString Origem;
        QString Nome;
    };

private:
    QStringList FRetirados;
    std::vector<TNovo> FNovos;
    QString FRegistrado;
    std::function<bool()> FRegistro;
    QString FMensagem;
};

enum class TResultadoRecuperacao {
    SemDiario,            // nothing was interrupted
    AnterioresDevolvidos, // an uncommitted replacement was undone, or the catalog refused the row of
                          // a committed one (shown): the old set is back
    NovosConcluidos,      // a committed replacement was finished: the new set stays
    Recusado,             // a damaged or foreign journal, or a file in use: nothing was changed
    Falhou,               // a move failed: the journal stays, to be tried again
};

// Run at program start before the catalog is first attached, and when the restore wizard opens.
// Every refusal and failure is shown as an error dialog. The set-aside files that a stop left
// under a throwaway name go too.
TResultadoRecuperacao RecuperaSubstituicaoInterrompida();
// Waits until the set-aside files of the replacements done are deleted.
void AguardaArquivosDescartados();
// Whether the journal of an interrupted replacement brings a file in from the folder Pasta (of the
// data folder); true also for a journal that cannot be read, whose files are not known.
bool DiarioNomeiaPasta(const QString& Pasta);

// The rename of a declaration's database after its declarant or year changed: the catalog row is
// committed under the new name first, and the file follows. A journal TEMP/Renomeacao.jnl, written
// and synced before the save, says which row and which two names; it goes once the file has its
// new name, or once the save failed.
//
// False when the journal could not be written (the save must not go on).
bool GravaDiarioRenomeacao(const QString& Anterior, const QString& Novo);
void ApagaDiarioRenomeacao();

enum class TResultadoRenomeacao {
    SemDiario, // nothing was interrupted
    Concluida, // a row names the new file: the file has that name, its header the row's declarant
    Esquecida, // no row names the new file (the save never went through), or nothing was left
    Recusada,  // a damaged journal, a catalog that cannot be read or a file in use: kept for later
};

// Run at program start with the recovery above, before the program attaches the catalog: it reads
// the rows on a connection of its own.
TResultadoRenomeacao RecuperaRenomeacaoInterrompida();

// What a rename, deletion or creation did in the folder reaches the disk; false when it could not.
bool SincronizaPasta(const QString& Pasta);
