#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

// Where the running copy of the program can be found: its lock and its local socket live in one
// folder of the user's own. The program and the uninstaller both compile this rule, so that the
// uninstaller finds the program without linking any of it.

inline constexpr char NomeSocketInstancia[] = "TVelt2007";
inline constexpr char NomeTravaInstancia[] = "TVelt2007.lock";

// $XDG_RUNTIME_DIR when it is an absolute folder of the user with mode 0700, else
// "<temp>/Velt2007-<uid>" (made, mode 0700, when CriaQuandoFalta). Empty when neither is safe: a
// folder of another user or one that others may enter could hand the socket to someone else, and the
// program then runs alone, without a socket. Links are not followed.
inline QString PastaInstanciaUnica(bool CriaQuandoFalta) {
    const uid_t Usuario = getuid();
    const auto PastaSegura = [Usuario](const QString& Pasta) {
        struct stat Info {};
        return lstat(QFile::encodeName(Pasta).constData(), &Info) == 0 && S_ISDIR(Info.st_mode) &&
               Info.st_uid == Usuario && (Info.st_mode & 07777) == 0700;
    };
    const QString Execucao = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (Execucao.startsWith(u'/') && PastaSegura(Execucao))
        return QDir::cleanPath(Execucao);

    const QString Propria =
        QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/Velt2007-") + QString::number(Usuario);
    const QByteArray Nome = QFile::encodeName(Propria);
    // mkdir never replaces what is there; a mode narrowed by the umask is put back to 0700.
    if (CriaQuandoFalta && mkdir(Nome.constData(), 0700) == 0)
        chmod(Nome.constData(), 0700);
    return PastaSegura(Propria) ? Propria : QString();
}
