#pragma once

#include "PosicaoJanelas.h"

#include <QPoint>
#include <QSize>

class QWidget;

// Where the wizards of backup, restore and import open over the main window: centred on its client
// area, and below its top by its frame and half the difference of the client area's height and the
// wizard's, scaled to the screen, a half rounded to the even neighbour.
QPoint PosicaoAssistImportacao(const TGeometriaPrincipal& Principal, QSize Tamanho, double PontosPorPolegada);

// Moves the wizard there when the main window is its owner, else centres it on the screen.
void PosicionaAssistente(QWidget& Assistente);
