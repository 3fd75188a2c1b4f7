#pragma once

#include "PastasAbandonadas.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Where the running copy of the program can be found: its lock and its local socket live in one
// folder of the user's own. The program and the uninstaller both compile this rule, so that the
// uninstaller finds the program without linking any of it.

inline constexpr char NomeSocketInstancia[] = "TVelt2007";
inline constexpr char NomeTravaInstancia[] = "TVelt2007.lock";

// Whether Pasta itself (a link is not followed) is a folder of this user that nobody else may
// enter: what holds the socket and the engine's lock tables must be no other user's to change.
inline bool PastaSoDoUsuario(const QString& Pasta) {
    struct stat Info {};
    return lstat(QFile::encodeName(Pasta).constData(), &Info) == 0 && S_ISDIR(Info.st_mode) &&
           Info.st_uid == getuid() && (Info.st_mode & 07777) == 0700;
}

// Qt's local socket keeps room in sun_path for a zero before the name and one after it.
inline constexpr qsizetype MaximoCaminhoSocket = qsizetype(sizeof(sockaddr_un::sun_path)) - 2;

// Where the runtime folder is made when the temporary folder's path leaves the socket too little room
// (the functions below take another only in tests).
inline constexpr char TemporariaCurta[] = "/tmp";

// Whether the socket of the running copy, in Pasta, has a path short enough to be listened on.
inline bool SocketCabeNaPasta(const QString& Pasta) {
    return QFile::encodeName(Pasta + u'/' + QLatin1StringView(NomeSocketInstancia)).size() <=
           MaximoCaminhoSocket;
}

namespace EnderecoInstanciaInterno {

inline QString PrefixoParticular() {
    return QStringLiteral("Velt2007-") + QString::number(getuid()) + u'-';
}

} // namespace EnderecoInstanciaInterno

// Whether every runtime folder that can be made in Temp, the private one the longest, leaves its
// socket a path that fits.
inline bool TemporariaCabeSocket(const QString& Temp) {
    return SocketCabeNaPasta(Temp + u'/' + EnderecoInstanciaInterno::PrefixoParticular() +
                             QStringLiteral("XXXXXX"));
}

// The folder in which the runtime folder is made: the temporary one, or Curta when the temporary
// one's path is too long for the socket. Chosen on the longest name, so that the fixed folder and a
// private one are always looked for in the same place.
inline QString TemporariaDaExecucao(const QString& Curta) {
    const QString Temp = QDir::cleanPath(QDir::tempPath());
    return TemporariaCabeSocket(Temp) ? Temp : QDir::cleanPath(Curta);
}

// $XDG_RUNTIME_DIR when it is an absolute folder of the user with mode 0700 whose socket path fits,
// else "<temp>/Velt2007-<uid>" (made, mode 0700, when CriaQuandoFalta), <temp> as
// TemporariaDaExecucao gives it. Empty when neither is safe: a folder made first by another user, a
// link, or one that others may enter; or when no folder there would leave the socket room.
inline QString PastaInstanciaUnica(bool CriaQuandoFalta,
                                   const QString& Curta = QLatin1StringView(TemporariaCurta)) {
    const QString Execucao = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (Execucao.startsWith(u'/') && SocketCabeNaPasta(QDir::cleanPath(Execucao)) &&
        PastaSoDoUsuario(Execucao))
        return QDir::cleanPath(Execucao);

    const QString Temp = TemporariaDaExecucao(Curta);
    if (!TemporariaCabeSocket(Temp))
        return {};
    const QString Propria = Temp + QStringLiteral("/Velt2007-") + QString::number(getuid());
    const QByteArray Nome = QFile::encodeName(Propria);
    // mkdir never replaces what is there; a mode narrowed by the umask is put back to 0700.
    if (CriaQuandoFalta && mkdir(Nome.constData(), 0700) == 0)
        chmod(Nome.constData(), 0700);
    return PastaSoDoUsuario(Propria) ? Propria : QString();
}

// The runtime folder of this process: the folder above, else (when another user took the name, or
// it is a link or open to others) a fresh private folder "<temp>/Velt2007-<uid>-XXXXXX" of this
// process alone, removed when it ends. Empty, with the system's error number, when not even that
// can be made: the program then does not start.
struct TPastaExecucaoEscolhida {
    QString Pasta;
    bool Particular = false;
    int Erro = 0;
    // The folder it was made in (or could not be), and the temporary folder when that one's path was
    // too long for the socket (empty otherwise): what a message names.
    QString Temporaria;
    QString TemporariaLonga;
};

namespace EnderecoInstanciaInterno {

struct TFeita {
    QString Pasta;
    int Trava = -1; // open, and locked, until the process ends
};

inline QList<TFeita>& FeitasNoProcesso() {
    static QList<TFeita> Pastas;
    return Pastas;
}

inline void RemoveFeitas() {
    for (const TFeita& Feita : FeitasNoProcesso())
        QDir(Feita.Pasta).removeRecursively();
}

inline bool MesmoArquivo(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A private folder is its process's for as long as that process lives: the process holds a lock on
// the folder itself, and the kernel lets it go when the process ends, however it ends. A folder whose
// lock can be taken is a killed start's; it is removed while locked, so that a start that has just
// made it (and not yet locked it) finds its folder gone and makes another. Where the file system keeps
// no locks, no folder is ever taken for abandoned.
inline void RemoveParticularesAbandonadas(const QString& Temp) {
    ApagaPastasAbandonadas(
        Temp, PrefixoParticular(), [](const QString& Caminho, const QString& Resto, const auto& Apaga) {
            if (Resto.size() != 6)
                return;
            const QByteArray Nome = QFile::encodeName(Caminho);
            const int Pasta = open(Nome.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (Pasta < 0)
                return;
            struct stat Aberta {
            }, SobONome{};
            if (flock(Pasta, LOCK_EX | LOCK_NB) == 0 && fstat(Pasta, &Aberta) == 0 &&
                lstat(Nome.constData(), &SobONome) == 0 && MesmoArquivo(Aberta, SobONome))
                Apaga();
            close(Pasta);
        });
}

// Makes the private folder, locked; empty with Erro set when it cannot.
inline QString FazParticular(const QString& Temp, int& Erro) {
    Erro = EAGAIN;
    // A start removing abandoned folders may take a new one for abandoned before it is locked: then
    // another is made.
    for (int Tentativa = 0; Tentativa < 5; ++Tentativa) {
        QByteArray Modelo = QFile::encodeName(Temp + u'/' + PrefixoParticular() + QStringLiteral("XXXXXX"));
        if (!mkdtemp(Modelo.data())) {
            Erro = errno ? errno : EINVAL;
            return {};
        }
        const int Pasta = open(Modelo.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (Pasta < 0)
            continue;
        // Without locks on this file system the folder is kept unlocked, and nobody takes it.
        const bool Travada = flock(Pasta, LOCK_EX | LOCK_NB) == 0;
        struct stat Aberta {
        }, SobONome{};
        if ((!Travada && errno == EWOULDBLOCK) || fstat(Pasta, &Aberta) != 0 ||
            lstat(Modelo.constData(), &SobONome) != 0 || !MesmoArquivo(Aberta, SobONome)) {
            close(Pasta);
            continue;
        }
        const QString Feita = QFile::decodeName(Modelo);
        // mkdtemp's mode, whatever the umask.
        fchmod(Pasta, 0700);
        if (!PastaSoDoUsuario(Feita)) {
            rmdir(Modelo.constData());
            close(Pasta);
            Erro = EACCES;
            return {};
        }
        // Registered before the engine's own end, which runs first: its tables are closed by then.
        if (FeitasNoProcesso().isEmpty())
            std::atexit(RemoveFeitas);
        FeitasNoProcesso().push_back({Feita, Pasta});
        return Feita;
    }
    return {};
}

} // namespace EnderecoInstanciaInterno

// One choice per process, used by the mark of the running copy and by the engine's lock folder
// alike: asked again, it gives the same folder while the environment names the same places. Each
// new choice first removes the private folders that killed starts of this user left.
inline TPastaExecucaoEscolhida
EscolhePastaExecucao(const QString& Curta = QLatin1StringView(TemporariaCurta)) {
    static std::mutex Trava;
    static QString Chave;
    static TPastaExecucaoEscolhida Escolhida;
    const std::lock_guard Guarda(Trava);
    const QString Agora = qEnvironmentVariable("XDG_RUNTIME_DIR") + u'\n' + QDir::tempPath() + u'\n' + Curta;
    if (Agora == Chave && !Escolhida.Pasta.isEmpty() && PastaSoDoUsuario(Escolhida.Pasta))
        return Escolhida;
    Chave = Agora;
    Escolhida = {};
    const QString Temp = QDir::cleanPath(QDir::tempPath());
    Escolhida.Temporaria = TemporariaDaExecucao(Curta);
    if (Escolhida.Temporaria != Temp)
        Escolhida.TemporariaLonga = Temp;
    EnderecoInstanciaInterno::RemoveParticularesAbandonadas(Escolhida.Temporaria);
    Escolhida.Pasta = PastaInstanciaUnica(true, Curta);
    if (!Escolhida.Pasta.isEmpty())
        return Escolhida;
    if (!TemporariaCabeSocket(Escolhida.Temporaria)) {
        Escolhida.Erro = ENAMETOOLONG;
        return Escolhida;
    }
    Escolhida.Pasta = EnderecoInstanciaInterno::FazParticular(Escolhida.Temporaria, Escolhida.Erro);
    Escolhida.Particular = !Escolhida.Pasta.isEmpty();
    return Escolhida;
}
