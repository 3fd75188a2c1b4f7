#pragma once

#include <exception>
#include <functional>

// What the application object does with an exception that is no error object of ours; by default
// it shows its text as an error message.
using TTratadorExcecao = std::function<void(const std::exception& Excecao)>;
void DefineTratadorExcecao(TTratadorExcecao Tratador);
void TrataExcecao(const std::exception& Excecao);

// Runs a store point of a control: an error object is shown with its own message, any other
// exception goes to the handler; nothing crosses the event loop. False when something was raised.
bool ExecutaProtegido(const std::function<void()>& Acao);
