#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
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

// $XDG_RUNTIME_DIR when it is an absolute folder of the user with mode 0700, else
// "<temp>/Velt2007-<uid>" (made, mode 0700, when CriaQuandoFalta). Empty when neither is safe: a
// folder made first by another user, a link, or one that others may enter.
inline QString PastaInstanciaUnica(bool CriaQuandoFalta) {
    const QString Execucao = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (Execucao.startsWith(u'/') && PastaSoDoUsuario(Execucao))
        return QDir::cleanPath(Execucao);

    const QString Propria =
        QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/Velt2007-") + QString::number(getuid());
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
};

namespace EnderecoInstanciaInterno {

inline QStringList& FeitasNoProcesso() {
    static QStringList Pastas;
    return Pastas;
}

inline void RemoveFeitas() {
    for (const QString& Pasta : FeitasNoProcesso())
        QDir(Pasta).removeRecursively();
}

} // namespace EnderecoInstanciaInterno

// One choice per process, used by the mark of the running copy and by the engine's lock folder
// alike: asked again, it gives the same folder while the environment names the same places.
inline TPastaExecucaoEscolhida EscolhePastaExecucao() {
    static std::mutex Trava;
    static QString Chave;
    static TPastaExecucaoEscolhida Escolhida;
    const std::lock_guard Guarda(Trava);
    const QString Agora = qEnvironmentVariable("XDG_RUNTIME_DIR") + u'\n' + QDir::tempPath();
    if (Agora == Chave && !Escolhida.Pasta.isEmpty() && PastaSoDoUsuario(Escolhida.Pasta))
        return Escolhida;
    Chave = Agora;
    Escolhida = {};
    Escolhida.Pasta = PastaInstanciaUnica(true);
    if (!Escolhida.Pasta.isEmpty())
        return Escolhida;

    QByteArray Modelo = QFile::encodeName(QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/Velt2007-") +
                                          QString::number(getuid()) + QStringLiteral("-XXXXXX"));
    if (!mkdtemp(Modelo.data())) {
        Escolhida.Erro = errno ? errno : EINVAL;
        return Escolhida;
    }
    chmod(Modelo.constData(), 0700);
    const QString Feita = QFile::decodeName(Modelo);
    if (!PastaSoDoUsuario(Feita)) {
        rmdir(Modelo.constData());
        Escolhida.Erro = EACCES;
        return Escolhida;
    }
    // Registered before the engine's own end, which runs first: its tables are closed by then.
    if (EnderecoInstanciaInterno::FeitasNoProcesso().isEmpty())
        std::atexit(EnderecoInstanciaInterno::RemoveFeitas);
    EnderecoInstanciaInterno::FeitasNoProcesso() << Feita;
    Escolhida.Pasta = Feita;
    Escolhida.Particular = true;
    return Escolhida;
}
