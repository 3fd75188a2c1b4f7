#pragma once

#include <QIcon>

// The pictures of the tool and navigation buttons, drawn by the program itself (20 x 20), so that a
// button never shows a letter or an unrelated picture of the desktop's theme.
enum class TIcone { Primeiro, Anterior, Proximo, Ultimo, Inclui, Exclui, Desfaz, Imprime, Fechar };

QIcon Icone(TIcone Qual);
