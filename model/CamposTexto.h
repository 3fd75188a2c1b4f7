#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

// Whether every character is 0-9 (an empty text is true).
bool SoDigitos(const QString& Texto);
// Whether every character is 0-9, "-", "." or "/" (an empty text is true).
bool SoDigitosESeparadores(const QString& Texto);

// The decimal text of Numero left-padded with "0" to Largura characters; longer texts stay whole.
// A negative number keeps its sign in front of the zeros.
QString PreencheZeros(qint64 Numero, int Largura);
// The integer part (truncated, not rounded) of an exact value in ten-thousandths, padded as
// PreencheZeros does; Largura is at most 30.
QString PreencheZerosReal(int Largura, qint64 ValorDezMilesimos);
// Cut to Tamanho characters or padded on the right with blanks to that length.
QString CompletaBrancos(const QString& Texto, int Tamanho);
// Trimmed, then left-padded with "0" to Largura characters.
QString CompletaZeros(const QString& Texto, int Largura);
QString AcrescentaCaracteres(const QString& Texto, int Quantidade, QChar Caractere);
// Removes the leading "0" characters; a text of zeros only becomes empty.
void RetiraZerosEsquerda(QString& Texto);
// The text up to and including the last Caractere (the folder part of a path); empty when the
// character does not occur.
QString CortaAposUltimo(const QString& Texto, QChar Caractere);
// The text after the last Caractere (the file name of a path); the whole text when it does not occur.
QString ExtraiAposUltimo(const QString& Texto, QChar Caractere);
// The field at the 1-based Posicao and Tamanho of a fixed-column line, cut to 15 characters. A field of
// digits is read as cents and given with two decimals after a comma ("1234,56"); any other field is
// returned unchanged.
QString ExtraiValorCentavos(const QString& Linha, int Posicao, int Tamanho);
