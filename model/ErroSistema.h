#pragma once

#include <QString>

// What a system error number means, in a few words ("não há espaço livre no disco"), for the
// messages that name a file or folder the system refused.
QString DescricaoErroSistema(int Erro);
