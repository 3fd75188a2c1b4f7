#pragma once

#include <QString>

// Compiled into the main program's model and into the uninstaller alike, which links nothing of the
// program but Qt: keep this unit free of the rest of the model.

// The text without its trailing "\" and "/" characters (empty stays empty; a root becomes empty).
QString RetiraBarraFinal(const QString& Pasta);
