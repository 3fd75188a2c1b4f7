#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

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
