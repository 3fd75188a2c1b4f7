#pragma once

// Lines of a declaration file for the tests that import one or report on its errors. Header only:
// the test-support library does not link the files library, the tests that include this do.

#include "RegistroTipoLinha.h"

#include <QString>

// The declarant's record (type 1): an original 2-0-0 company declaration of that year.
inline QString LinhaDeclarante(const QString& Ni, const QString& Nome, const QString& Ano) {
    TLinhaRegistro Linha;
    Linha.Numero(1, 8, 1);
    Linha.Caractere(9, u'1');
    Linha.Texto(10, 14, Ni);
    Linha.Texto(28, 4, Ano);
    Linha.Caractere(32, u'O');
    Linha.Caractere(33, u'2');
    Linha.Caractere(34, u'2');
    Linha.Caractere(35, u'0');
    Linha.Texto(43, 60, Nome);
    return Linha.Texto();
}
