#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The whole content of a file, empty when it cannot be read.
inline QByteArray ConteudoArquivo(const QString& Caminho) {
    QFile f(Caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
