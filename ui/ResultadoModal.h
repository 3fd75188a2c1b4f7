#pragma once

class QAbstractButton;
class QWidget;

// The modal result a button stands for, held as a property of the button.
inline constexpr char PropriedadeResultadoModal[] = "ResultadoModal";
void DefineResultadoModal(QAbstractButton* Botao, int Resultado);
int ObtemResultadoModal(const QWidget* Controle);
