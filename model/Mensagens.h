#pragma once

#include <QString>

// Number of messages of the table, 0 ("Sem erro") to 315.
inline constexpr int QtdeMensagens = 316;

// The raw text of a message; empty for a number outside the table.
const QString& TextoMensagem(int Codigo);
