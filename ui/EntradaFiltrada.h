#pragma once

#include "FiltroTeclas.h"

#include <QString>

#include <functional>

class QLineEdit;

// Puts typed text into a line edit through the key filter of the data kind, replacing the selection;
// Cabe may refuse the text it would become. True when the second decimal was typed.
bool InsereFiltrado(QLineEdit& Edit, TTipoDeDado Tipo, const QString& Digitado,
                    const std::function<bool(const QString&)>& Cabe = {});
