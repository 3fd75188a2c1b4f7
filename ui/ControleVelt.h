#pragma once

// What the bound controls share, one unit a subject; the controls include this header.
#include "ArrastoMonetario.h"
#include "ConfirmacaoSaida.h"
#include "EntradaFiltrada.h"
#include "FiltroTeclas.h"
#include "RastreadorFoco.h"
#include "ResultadoModal.h"
#include "TratamentoExcecao.h"
#include "VinculoDado.h"

#include <QObject>
#include <QPointer>

#include <functional>

// An event handler of the controls: the control that fired it.
using TEventoNotificacao = std::function<void(QObject* Sender)>;
