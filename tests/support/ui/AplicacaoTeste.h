#pragma once

#include <QApplication>

// The one application object of the widget tests, whichever test asks first. It is never destroyed:
// at exit Qt's own globals may already be gone.
inline QApplication& AplicacaoTeste() {
    static int argc = 1;
    static char Nome[] = "testes";
    static char* argv[] = {Nome, nullptr};
    static QApplication* App = new QApplication(argc, argv);
    return *App;
}
