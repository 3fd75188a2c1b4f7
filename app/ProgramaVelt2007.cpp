#include "ProgramaVelt2007.h"

#include "DmGeral.h"
#include "FPrincipal.h"
#include "InstalaServicos.h"

#include <QApplication>

#include <memory>

int ExecutaVelt2007(QApplication& Aplicacao) {
    InstalaServicos();
    auto Dados = std::make_unique<TDmGeral>();
    auto Janela = std::make_unique<TVelt2007>();
    Janela->show();
    Aplicacao.exec();
    Janela.reset();
    return 0;
}
