#pragma once

#include <QString>
#include <QtGlobal>

#include <stdexcept>

// Raised when a sum of amounts cannot be represented.
class EErroTotalizacao : public std::runtime_error {
public:
    EErroTotalizacao();
    static QString Texto() { return QStringLiteral("Erro na totalização dos valores."); }
};

// A + B, both exact values in ten-thousandths, rounded (half away from zero) to Decimais decimal
// places and to at most Precisao significant digits, as a fixed-point text of that precision
// would hold it. Raises EErroTotalizacao when the sum does not fit.
qint64 SomaArredondada(int Precisao, int Decimais, qint64 A, qint64 B);
