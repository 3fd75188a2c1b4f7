/*
 * Turns an engine status, already read into a list of codes with their texts, into one Portuguese
 * sentence for the user. TextoParaUsuario tries groups of codes in a fixed order and returns at
 * the first that matches, so the order of its tests decides the message. The helpers find a code,
 * pick the file to name and build the sentence. TextoPastaBloqueios takes no status: it words a
 * failure of the lock folder from a system error number.
 */
#include "TextoErroFb.h"

#include "ErroSistema.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <initializer_list>

namespace {

bool Contem(const TStatusLido& Status, qint64 Codigo) {
    for (const TStatusLido::TItem& i : Status.Itens) {
        if (i.Codigo == Codigo)
            return true;
    }
    return false;
}

// The first of these codes in the status, or null.
const TStatusLido::TItem* Primeiro(const TStatusLido& Status, std::initializer_list<qint64> Codigos) {
    // The status sets the order, not the list: asked for {A, B} with a status holding B before A,
    // this returns the item of B. The pointer goes into Status.Itens, so it is good only while
    // that list lives unchanged.
    for (const TStatusLido::TItem& i : Status.Itens) {
        for (qint64 c : Codigos) {
            if (i.Codigo == c)
                return &i;
        }
    }
    return nullptr;
}

// The file the engine named with that error (its last text: the I/O error names the operation
// first), else the caller's.
QString ArquivoDe(const TStatusLido::TItem* Item, const QString& Arquivo) {
    // Without an item, or when its last text is missing or empty, the caller's path stands.
    if (Item && !Item->Textos.isEmpty() && !Item->Textos.last().isEmpty())
        return QFile::decodeName(Item->Textos.last());
    return Arquivo;
}

// "o arquivo <nome>", or the database itself when no file is known.
QString Objeto(const QString& Arquivo) {
    return Arquivo.isEmpty() ? QStringLiteral("o banco de dados")
                             : QStringLiteral("o arquivo ") + QDir::toNativeSeparators(Arquivo);
}

// Objeto begins in lower case so that it can follow a verb; here it gets its capital when it opens
// the sentence: "o arquivo x" becomes "O arquivo x". The empty test keeps Texto[0] within the
// string.
QString Frase(QString Texto) {
    if (!Texto.isEmpty())
        Texto[0] = Texto[0].toUpper();
    return Texto;
}

// "<what failed>: <why>." with the system's reason when there is one.
QString ComMotivo(const QString& Falha, int Erro) {
    return Erro ? Falha + QStringLiteral(": ") + DescricaoErroSistema(Erro) + u'.' : Falha + u'.';
}

// Called once isc_io_error is known to be in the status. The codes for create, open, read and
// write are tried in that order, and a status with none of them gets the general wording.
QString TextoEntradaSaida(const TStatusLido& Status, const QString& Arquivo) {
    const TStatusLido::TItem* Io = Primeiro(Status, {isc_io_error});
    const QString Alvo = Objeto(ArquivoDe(Io, Arquivo));
    QString Falha;
    if (Contem(Status, isc_io_create_err))
        Falha = QStringLiteral("Não foi possível criar ") + Alvo;
    else if (Contem(Status, isc_io_open_err))
        Falha = QStringLiteral("Não foi possível abrir ") + Alvo;
    else if (Contem(Status, isc_io_read_err))
        Falha = QStringLiteral("Não foi possível ler ") + Alvo;
    else if (Contem(Status, isc_io_write_err))
        Falha = QStringLiteral("Não foi possível gravar ") + Alvo;
    else
        Falha = QStringLiteral("Não foi possível ler ou gravar ") + Alvo;
    return ComMotivo(Falha, Status.ErroSistema);
}

} // namespace

QString TextoPastaBloqueios(const QString& Pasta, int Erro, qint64 Necessario) {
    const QString Inicio = QStringLiteral("A pasta %1, onde o banco de dados guarda os seus bloqueios, ")
                               .arg(QDir::toNativeSeparators(Pasta));
    if (Erro == ENOSPC || Erro == EDQUOT) {
        // Rounds up to whole megabytes, so that the user is never told to free too little: 1048576
        // bytes give 1, and 1048577 give 2.
        const qint64 Mega = (Necessario + (1 << 20) - 1) >> 20;
        return Inicio + QStringLiteral("não tem espaço livre para eles (são necessários %1 MB). Libere "
                                       "espaço nela e tente de novo.")
                            .arg(Mega);
    }
    return Inicio + QStringLiteral("não pode ser usada: ") + DescricaoErroSistema(Erro) + u'.';
}

QString TextoParaUsuario(const TStatusLido& Status, const QString& Arquivo, const QString& PastaBloqueios) {
    // Held by another engine: the I/O error of the lock comes first, but this is what it means.
    if (const auto* Io = Primeiro(Status, {isc_io_error}); Io && Contem(Status, isc_already_opened))
        return Frase(Objeto(ArquivoDe(Io, Arquivo)) +
                     QStringLiteral(" está sendo utilizado por outro aplicativo."));
    // The engine's lock tables and shared memory live in the lock folder.
    if (const auto* Bloqueio =
            Primeiro(Status, {isc_lock_dir_access, isc_no_lock_mgr, isc_lockmanerr, isc_sys_request})) {
        // Only isc_lock_dir_access is taken to carry the folder in its texts; for the other codes
        // the caller's PastaBloqueios is named.
        const QString Pasta =
            Bloqueio->Codigo == isc_lock_dir_access ? ArquivoDe(Bloqueio, PastaBloqueios) : PastaBloqueios;
        return ComMotivo(
            QStringLiteral("Não foi possível usar a pasta %1, onde o banco de dados guarda os seus "
                           "bloqueios")
                .arg(QDir::toNativeSeparators(Pasta)),
            Status.ErroSistema);
    }
    // Must stay below the test for isc_already_opened, which needs isc_io_error too and would
    // otherwise never be reached.
    if (Contem(Status, isc_io_error))
        return TextoEntradaSaida(Status, Arquivo);
    if (const auto* Versao = Primeiro(Status, {isc_wrong_ods, isc_badodsver}))
        return Frase(
            Objeto(ArquivoDe(Versao, Arquivo)) +
            QStringLiteral(" foi gravado por outra versão do gerenciador de banco de dados e não pode "
                           "ser aberto por este programa."));
    if (const auto* Formato = Primeiro(Status, {isc_bad_db_format}))
        return Frase(Objeto(ArquivoDe(Formato, Arquivo)) +
                     QStringLiteral(" não é um banco de dados válido."));
    // The corrupt-database error names the file; the consistency checks that come alone do not.
    if (const auto* Danificado = Primeiro(Status, {isc_db_corrupt}))
        return Frase(Objeto(ArquivoDe(Danificado, Arquivo)) + QStringLiteral(" está danificado."));
    if (Primeiro(Status, {isc_bug_check, isc_corrupt, isc_badpage, isc_page_type_err, isc_bad_checksum}))
        return Frase(Objeto(Arquivo) + QStringLiteral(" está danificado."));
    if (const auto* Fechado = Primeiro(Status, {isc_shutdown, isc_shutinprog}))
        return Frase(Objeto(ArquivoDe(Fechado, Arquivo)) + QStringLiteral(" está fechado para manutenção."));
    // The file is optional here: with no Arquivo the sentence runs straight on to ". Tente de
    // novo.", without the "em" part.
    if (Primeiro(Status, {isc_lock_conflict, isc_deadlock, isc_update_conflict, isc_lock_timeout}))
        return QStringLiteral("Os dados estão sendo alterados por outra operação") +
               (Arquivo.isEmpty() ? QString() : QStringLiteral(" em ") + QDir::toNativeSeparators(Arquivo)) +
               QStringLiteral(". Tente de novo.");
    // A null string tells the caller that no code was recognised and that the wording is left to
    // it.
    return {};
}
