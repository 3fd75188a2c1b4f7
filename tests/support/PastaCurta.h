#pragma once

#include "EnderecoInstancia.h"

#include <QDir>
#include <QString>

// A template for a QTemporaryDir in which a test lays out runtime folders of its own (at most
// "<it>/tmp/Velt2007-<uid>-XXXXXX"): in the temporary folder while their sockets fit there, else in
// /tmp, as the program itself would choose. A test whose folders the program would not take would
// see the program listen elsewhere, where every other test's copy listens too.
inline QString ModeloPastaCurta() {
    const QString Nome = QStringLiteral("/velt2007-teste-XXXXXX");
    const QString Temp = QDir::cleanPath(QDir::tempPath());
    if (TemporariaCabeSocket(Temp + Nome + QStringLiteral("/tmp")))
        return Temp + Nome;
    return QLatin1StringView(TemporariaCurta) + Nome;
}
