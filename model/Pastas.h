#pragma once

#include "RetiraBarraFinal.h"

#include <QString>

// The folders of the program, all derived from the program folder and never from the current
// folder. None ends with a separator.

// VELT2007_PASTA when set, else the folder of the running program.
QString ObtemPastaPrograma();
// The program folder's DADOS (databases and work files), TEMP inside it, and ErroImp inside it
// (import error files); each as it exists on disk in any case, else in its own spelling.
QString ObtemPastaDados();
QString ObtemPastaTemp();
QString ObtemPastaErroImp();
// Velt2007.ini of the program folder.
QString ObtemArquivoConfiguracao();

bool PastaExiste(const QString& Pasta);
