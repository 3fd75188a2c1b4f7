#pragma once

#include "Erros.h"

#include <QString>

#include <functional>

// The Qt message dialog behind TErro::ExibeMensagem: Portuguese caption by dialog type, Portuguese
// button texts, a Help button when a help context is given. Returns the modal result of the button.
int ExibeDialogoMensagem(const QString& Texto, int Tipo, TBotoesDialogo Botoes, qint32 ContextoAjuda);

// Registers the dialog as the program's message display.
void InstalaDialogoMensagem();

// What the Help button does with the context; by default it opens the help page of that context.
void DefineAbreAjuda(std::function<void(qint32 Contexto)> Funcao);

// The caption of a dialog type ("Atenção", "Erro", "Informação", "Confirmação").
QString TituloDialogo(int Tipo);
