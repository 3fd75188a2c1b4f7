#include "AplicacaoVelt.h"

#include "ControleVelt.h"

TAplicacaoVelt::TAplicacaoVelt(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAplicacaoVelt::notify(QObject* Receptor, QEvent* Evento) {
    bool Resultado = false;
    // Qt must never see an exception: it cannot unwind through the event loop.
    ExecutaProtegido([&] { Resultado = QApplication::notify(Receptor, Evento); });
    return Resultado;
}
