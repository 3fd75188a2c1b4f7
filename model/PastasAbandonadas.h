#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

// The folders a process makes for itself in a shared folder (the temporary one) and removes as it
// ends, which a killed process leaves behind: the next process that makes one removes those whose
// maker is gone. Each kind of folder says how its maker's end is known; what the walk keeps to is
// the same for all: only this user's own folders, never through a link, never another user's. Header
// only, since the uninstaller compiles the runtime folder's rule without the model's library.

// Removes Pasta and what it holds; a link inside is removed as a link, never followed.
inline void ApagaPastaSemSeguir(const QString& Pasta) {
    std::error_code e;
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(Pasta).toStdString()), e);
}

// For each folder of Pasta whose name begins with Prefixo and that is a real folder of this user
// (a link, a file or another user's is never looked at), calls Abandonada with its path, the rest
// of its name and the removal. Abandonada calls the removal only once it knows the folder's maker is
// gone, while it still holds what proves it (a lock), so that no new owner can come in between.
inline void
ApagaPastasAbandonadas(const QString& Pasta, const QString& Prefixo,
                       const std::function<void(const QString& Caminho, const QString& Resto,
                                                const std::function<void()>& Apaga)>& Abandonada) {
    const QDir Dir(Pasta);
    for (const QString& Nome :
         Dir.entryList({Prefixo + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (!Nome.startsWith(Prefixo))
            continue;
        const QString Caminho = Dir.filePath(Nome);
        struct stat Info {};
        if (lstat(QFile::encodeName(Caminho).constData(), &Info) != 0 || !S_ISDIR(Info.st_mode) ||
            Info.st_uid != getuid())
            continue;
        Abandonada(Caminho, Nome.mid(Prefixo.size()), [&Caminho] { ApagaPastaSemSeguir(Caminho); });
    }
}
