#pragma once

#include <optional>

// The program started as the repair worker of a database (a private argument and the file): the
// worker's exit code. Nothing when the program was started as itself. Looked at before any lock,
// setting or window.
std::optional<int> ExecutaTrabalhadorReparoSePedido(int argc, char** argv);
