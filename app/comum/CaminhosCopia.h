#pragma once

#include <QString>

// Where the backup and restore wizards look for a package: the settings that remember its folders,
// and the name the user typed, as a path.

// The section of the settings file that holds the backup folders and names (DirCsDefault,
// DirCsUltimo, ArqCsDefault, ArqCsUltimo).
extern const QString SecaoCopiaSeguranca;

// A path as typed: "X:" stands for the root of drive X, and "\" separates like "/".
QString CaminhoDigitado(const QString& Texto);
