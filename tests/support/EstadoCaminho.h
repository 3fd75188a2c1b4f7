#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

// What lstat says of a path, where a link leads and what the folder (or the link's folder) holds:
// what "left as it was" is checked against for a folder of another user's.
struct TEstadoCaminho {
    bool Existe = false;
    mode_t Modo = 0;
    uid_t Dono = 0;
    QString Alvo;
    QStringList Conteudo;
    bool operator==(const TEstadoCaminho&) const = default;
};

inline TEstadoCaminho EstadoCaminho(const QString& Caminho) {
    struct stat Info {};
    if (lstat(QFile::encodeName(Caminho).constData(), &Info) != 0)
        return {};
    const QString Alvo = QFileInfo(Caminho).symLinkTarget();
    return {true, Info.st_mode, Info.st_uid, Alvo,
            QDir(Alvo.isEmpty() ? Caminho : Alvo)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)};
}
