#pragma once

// Lets GoogleTest print Qt strings in its failure messages. Included in every test source.
#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& Texto, std::ostream* Saida) {
    *Saida << '"' << Texto.toStdString() << '"';
}
inline std::ostream& operator<<(std::ostream& Saida, const QString& Texto) {
    return Saida << Texto.toStdString();
}
inline void PrintTo(const QByteArray& Bytes, std::ostream* Saida) {
    *Saida << '"' << Bytes.toStdString() << '"';
}
