#pragma once

// Inside the database layer only: the pieces of SQL text that no scanner may look into.

#include <QStringView>

namespace LexicoSqlFb {

// At a quoted text ('...' or Q'<x>...<x>'), a quoted name ("..."), a line comment (--) or a block comment
// (/* */) starting at Inicio: the position just after it (the end of the text when it is not
// closed). Anywhere else: Inicio itself.
qsizetype FimDoTrecho(QStringView Sql, qsizetype Inicio);

bool EhComentario(QStringView Sql, qsizetype Inicio);

// A character that may be part of an unquoted name.
bool EhLetraDeNome(QChar c);

} // namespace LexicoSqlFb
