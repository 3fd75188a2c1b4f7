#pragma once

// The small helpers shared across the program, one unit a subject; units that use several of them
// include this header.
#include "Calendario.h"
#include "CamposTexto.h"
#include "EventosPendentes.h"
#include "Palavras.h"
#include "RaizesFundos.h"
#include "TextosPrograma.h"
#include "Totalizacao.h"
