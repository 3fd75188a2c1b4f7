/*
 * Runs the uninstall on the executable's own folder.
 */
#include "Pergunta_Verifica.h"
#include "TelaGrafica.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Must come before QApplication, which aborts the process when no display can be opened.
    if (FaltaTelaGrafica(argc, argv)) {
        std::fprintf(stderr, "%s\n", TextoSemTelaGrafica(argv[0]).constData());
        return 1;
    }
    QApplication Aplicacao(argc, argv);
    return ExecutaProgramaDesinstalacao(QCoreApplication::applicationDirPath());
}
