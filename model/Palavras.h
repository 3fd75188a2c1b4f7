#pragma once

#include <QString>
#include <QStringList>

// Words separated by blanks; Indice is 1-based and a missing word is empty.
int ContaPalavras(const QString& Texto);
QString ObtemPalavra(const QString& Texto, int Indice);
// The form of names in the declaration file: trimmed, upper case, the Portuguese accents folded,
// blank runs squeezed; with TrocaPontos apostrophes and points become blanks first.
QString NormalizaNome(const QString& Texto, bool TrocaPontos);
// The form compared by the beneficiary search: upper case, every accented letter of the code page
// folded to its plain letter, any other character above 127 turned into a blank.
void RetiraAcentos(QString& Texto);
// Splits at blanks and at ' , - . / : ; into Lista (emptied first). With OmiteParticulas the
// particles DE DA DO DAS DOS EM are left out; without it a text that ends in a separator adds a
// final empty entry.
void SeparaPalavras(const QString& Texto, QStringList& Lista, bool OmiteParticulas);
