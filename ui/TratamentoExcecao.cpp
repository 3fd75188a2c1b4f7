/*
 * Turns exceptions raised by an action into messages for the user. ExecutaProtegido sorts them by
 * type and hands those that are not TErro to TrataExcecao, which prefers the installed handler and
 * otherwise shows an error box.
 */
#include "TratamentoExcecao.h"

#include "Erros.h"

#include <stdexcept>

namespace {

TTratadorExcecao& Tratador() {
    static TTratadorExcecao T;
    return T;
}

} // namespace

void DefineTratadorExcecao(TTratadorExcecao T) {
    Tratador() = std::move(T);
}

void TrataExcecao(const std::exception& Excecao) {
    if (Tratador()) {
        Tratador()(Excecao);
        return;
    }
    TErro::ExibeMensagem(QString::fromUtf8(Excecao.what()), mtError, mbOK, 0);
}

bool ExecutaProtegido(const std::function<void()>& Acao) {
    try {
        Acao();
        return true;
    } catch (const TErro& Erro) {
        Erro.Exibe();
    } catch (const std::exception& Excecao) {
        TrataExcecao(Excecao);
    } catch (...) {
        TrataExcecao(std::runtime_error("Erro desconhecido"));
    }
    return false;
}
