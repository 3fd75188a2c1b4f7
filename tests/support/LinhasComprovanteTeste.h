#pragma once

// Lines of an income-statement file for the tests that import one. Header only: the test-support
// library does not link the files library, the tests that include this do.

#include "RegistroComprovante.h"

#include <QString>

#include <map>

// A line of the file for that CPF: every amount 0 unless given, the texts blank, 421 characters.
inline QString LinhaComprovante(const QString& Ni, const std::map<int, QString>& Campos = {}) {
    QString Texto;
    for (int N = 1; N <= TRegistroComprovante::QtdeCampos; ++N) {
        const TRegistroComprovante::TCampo& C = *TRegistroComprovante::Campo(N);
        QString Valor = N == 1 ? Ni : C.Monetario ? QString(C.Tamanho, u'0') : QString();
        if (const auto Achou = Campos.find(N); Achou != Campos.end())
            Valor = Achou->second;
        Texto += Valor.leftJustified(C.Tamanho, u' ', true);
    }
    return Texto;
}
