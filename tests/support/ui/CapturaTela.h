#pragma once

#include <QString>

class QWidget;

// Renders the widget (shown or not) and saves it as "<Nome>.png" in the picture folder of the build,
// so that a person can look at it. Returns the path written, empty when it could not be saved.
QString CapturaTela(QWidget& Widget, const QString& Nome);

// The picture folder (created when missing).
QString PastaImagens();
