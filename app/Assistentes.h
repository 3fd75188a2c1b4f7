#pragma once

#include <QString>

#include <functional>

class TColecaoVelt;

// The wizards and windows that the dialogs of this library open but that live elsewhere: one table
// of slots, filled at start-up by whoever builds them. An empty slot is a command that is not there.

// What the import wizard reports back.
struct TImportacao {
    QString NomeArquivo;          // in: the file offered; out: the file imported (its error pair's name)
    bool MostraRelatorio = false; // out: the user asked for the error report
    int Quantidade = 0;           // out: lines in the error pair
    QString AnoArquivo;           // out: the calendar year whose layout the file was read in
    bool Leiaute2006 = true;      // out: the 2006-layout flag of the declaration imported into
};

// Runs the import wizard over the catalog; true when something was imported.
using TExecutaAssistImportacao = std::function<bool(TImportacao& Importacao, TColecaoVelt& ColecaoVelt)>;

struct TAssistentes {
    TExecutaAssistImportacao ExecutaAssistImportacao;
};

// The one table of the program.
TAssistentes& Assistentes();

// The error report of an import: the printer check, then the preview of the error pair with the
// file's layout year and the flag of the declaration it went into. Nothing without a printer.
void ImprimeErrosDaImportacao(const TImportacao& Importacao);
