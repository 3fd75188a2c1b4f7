#pragma once

#include "AplicacaoVelt.h"
#include "Erros.h"

#include <QApplication>

#include <gtest/gtest.h>

// The hooks of the program's start-up up to the library of the test program's folder: each test
// program links the one of its floor (tests/support/partida).
void InstalaServicosTeste();

// The one application object of the widget tests, the program's own, whichever test asks first,
// started as the program starts. It is never destroyed: at exit Qt's own globals may already be gone.
inline QApplication& AplicacaoTeste() {
    static int argc = 1;
    static char Nome[] = "testes";
    static char* argv[] = {Nome, nullptr};
    static QApplication* App = [] {
        auto* Aplicacao = new TAplicacaoVelt(argc, argv);
        InstalaServicosTeste();
        // A message no test answers goes to the console: a modal dialog would wait for ever.
        DefineExibeMensagem(nullptr);
        return Aplicacao;
    }();
    return *App;
}

// The application starts before the first test, so that what a test installs for itself (a
// message recorder, a fake factory) is never replaced by the start-up afterwards.
class TAmbienteAplicacaoTeste : public ::testing::Environment {
public:
    void SetUp() override { AplicacaoTeste(); }
};
inline ::testing::Environment* const AmbienteAplicacaoTeste =
    ::testing::AddGlobalTestEnvironment(new TAmbienteAplicacaoTeste);
