#pragma once

#include <QColor>
#include <QImage>

// The arms at the head of the statements and of the notices: a shield with a star, Lado pixels
// square on a transparent ground, in the colours of the form that shows it.
QImage FiguraBrasao(int Lado, const QColor& Contorno, const QColor& Fundo, const QColor& Estrela);
