#pragma once

#include <QApplication>

// The program's application object: an exception that a handler lets out stops at the event
// boundary as the plain error box (OK only), and the program goes on. Enter that nobody took
// presses the focused button of a window (EnterNoBotao).
class TAplicacaoVelt : public QApplication {
public:
    TAplicacaoVelt(int& argc, char** argv);

    bool notify(QObject* Receptor, QEvent* Evento) override;
};
