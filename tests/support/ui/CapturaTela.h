#pragma once

#include <QList>
#include <QString>

class QImage;
class QWidget;

// Renders the widget (shown or not) and saves it as "<Nome>.png" in the picture folder of the build,
// so that a person can look at it. Returns the path written, empty when it could not be saved.
QString CapturaTela(QWidget& Widget, const QString& Nome);
// The window with the windows over it (dialogs, tool windows) drawn where they stand, as the user
// sees them; the path written, empty when nothing was saved.
QString CapturaComJanelas(QWidget& Janela, const QList<QWidget*>& Sobre, const QString& Nome);
// Saves a picture already drawn the same way.
QString GravaImagem(const QImage& Imagem, const QString& Nome);

// The picture folder (created when missing).
QString PastaImagens();
