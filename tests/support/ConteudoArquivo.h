#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

#include <sys/stat.h>

// The whole content of a file, empty when it cannot be read.
inline QByteArray ConteudoArquivo(const QString& Caminho) {
    QFile f(Caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below Pasta with its content, by its path from there: what "left as it was" is checked
// against.
inline QMap<QString, QByteArray> ConteudosPasta(const QString& Pasta) {
    QMap<QString, QByteArray> Conteudos;
    for (QDirIterator i(Pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         i.hasNext();) {
        const QString Caminho = i.next();
        Conteudos.insert(QDir(Pasta).relativeFilePath(Caminho), ConteudoArquivo(Caminho));
    }
    return Conteudos;
}

// Every entry below Pasta as lstat sees it, by its path from there, links never followed and FIFOs
// never opened: its kind and modes, a link's target, a plain file's content. For a folder where
// something other than plain files may stand.
inline QMap<QString, QByteArray> RetratoPasta(const QString& Pasta) {
    QMap<QString, QByteArray> Retrato;
    for (QDirIterator i(Pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
         i.hasNext();) {
        const QString Caminho = i.next();
        struct stat Info {};
        QByteArray Estado = "ausente";
        if (lstat(QFile::encodeName(Caminho).constData(), &Info) == 0) {
            Estado = QByteArray::number(Info.st_mode, 8) + ' ' + QByteArray::number(Info.st_uid) + ' ';
            if (S_ISLNK(Info.st_mode))
                Estado += QFile::encodeName(QFile::symLinkTarget(Caminho));
            else if (S_ISREG(Info.st_mode))
                Estado += ConteudoArquivo(Caminho);
        }
        Retrato.insert(QDir(Pasta).relativeFilePath(Caminho), Estado);
    }
    return Retrato;
}
