#pragma once

#include <QString>

#include <functional>
#include <memory>

class QMimeData;
class QPoint;
class QWidget;
class TDragMonetario;

// The money value a drag carries, when it is one of ours (drags stay inside the program).
const TDragMonetario* DragMonetario(const QMimeData* Dados);
// Drags the money value of that text; a text that is no amount shows its message and drags nothing.
void IniciaArrastoMonetario(QWidget* Origem, const QString& Texto);
// Whether the mouse has moved that many pixels across or down since the press.
bool PassouDistancia(const QPoint& Inicio, const QPoint& Agora, int Distancia);
// What runs a drag that has started; tests replace it (an empty function puts the platform's back).
using TExecutaArrasto = std::function<void(QWidget* Origem, std::unique_ptr<TDragMonetario> Dados)>;
void DefineExecutaArrasto(TExecutaArrasto Funcao);
