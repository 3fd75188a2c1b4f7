#include "Pergunta_Verifica.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication Aplicacao(argc, argv);
    return ExecutaProgramaDesinstalacao(QCoreApplication::applicationDirPath());
}
