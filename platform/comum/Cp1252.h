#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Code page 1252, the code of every text file and of the name rules. Qt has no codec for it:
// it is Latin-1 except for the 32 code points 0x80-0x9F.

// The 1252 code of a character, or -1 when the code page has no such character.
int CodigoCp1252(QChar Caractere);

// The character of a 1252 code; the five unassigned codes map to the C1 control of that value.
QChar CaractereCp1252(unsigned char Codigo);

// Characters without a 1252 code become '?'.
QByteArray ParaCp1252(const QString& Texto);
QString DeCp1252(const QByteArray& Bytes);
QString DeCp1252(const char* Dados, qsizetype Tamanho);
