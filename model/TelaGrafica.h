#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstring>

// The program and the uninstaller are windows. Without a display, Qt ends in an abort whose English
// lines do not tell the user what to do; both say it themselves, in one line, before their
// application object exists. The program and the uninstaller both compile this rule.

// True when neither an X nor a Wayland display is named and nothing chose Qt's platform (the
// variable QT_QPA_PLATFORM, as the tests' offscreen one, or the argument -platform).
inline bool FaltaTelaGrafica(int argc, char** argv) {
    for (const char* Variavel : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(Variavel))
            return false;
    for (int i = 1; i < argc; ++i)
        for (const char* Opcao : {"-platform", "--platform"})
            if (std::strncmp(argv[i], Opcao, std::strlen(Opcao)) == 0)
                return false;
    return true;
}

// The line said then, naming the program as it was started.
inline QByteArray TextoSemTelaGrafica(const char* Programa) {
    return QByteArray(Programa) +
           ": este programa precisa de uma tela gráfica, e nenhuma foi encontrada (DISPLAY não está "
           "definido); numa máquina sem tela, xvfb-run dá uma tela virtual: xvfb-run -a " +
           QByteArray(Programa);
}
