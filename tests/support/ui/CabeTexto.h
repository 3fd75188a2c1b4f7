#pragma once

#include <QString>

class QGroupBox;
class QWidget;

// Where the widget's own text does not fit it (a label, button, check box or edit shorter or
// narrower than the text it shows), a line saying so; empty when it fits or the widget shows no
// text of its own.
QString TextoNaoCabe(const QWidget& Widget);

// Where two visible widgets overlap, a line naming them; empty when they are apart.
QString Sobrepostos(const QWidget& Um, const QWidget& Outro);

// Where a visible control of the box crosses its frame or its title, a line naming it; empty when
// every control sits inside.
QString ForaDoQuadro(const QGroupBox& Quadro);
