// The file work's tests run with an application object and no display, as the program's children
// do: the runner of those children waits for them in the event loop.

#include <QCoreApplication>

#include <memory>

#include <gtest/gtest.h>

namespace {

class TAplicacaoTrabalho : public testing::Environment {
public:
    void SetUp() override {
        static int Quantidade = 1;
        static char Nome[] = "testes_app_trabalho";
        static char* Argumentos[] = {Nome, nullptr};
        Aplicacao = std::make_unique<QCoreApplication>(Quantidade, Argumentos);
    }
    void TearDown() override { Aplicacao.reset(); }

private:
    std::unique_ptr<QCoreApplication> Aplicacao;
};

[[maybe_unused]] testing::Environment* const Registrada =
    testing::AddGlobalTestEnvironment(new TAplicacaoTrabalho);

} // namespace
