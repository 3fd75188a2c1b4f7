#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TColecaoVelt;
class TVelt;

// The wizards and windows that the dialogs of this library open but that live elsewhere: one table
// of slots, every one filled at start-up (InstalaAssistentes); tests put scripted stand-ins in them.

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

// The generation wizard: Arquivos gets the receipt work files written; true when a file was
// transmitted and its delivery receipt is to be printed.
using TExecutaAssistGeracao =
    std::function<bool(QStringList& Arquivos, QString& NomeArquivo, TVelt& Velt, TColecaoVelt& ColecaoVelt)>;
// The reports wizard: the code of the report chosen (0 for none); NiBeneficiario the beneficiary
// of a single income statement.
using TExecutaAssistRelatorios = std::function<int(QStringList& Arquivos, TVelt& Velt,
                                                   TColecaoVelt& ColecaoVelt, QString& NiBeneficiario)>;
// A wizard shown modally over the main window.
using TExibeAssistente = std::function<void(QWidget* Dono)>;
// The declarant-change wizard, over the catalog and the main window's declaration.
using TExibeAssistAlteracao = std::function<void(QWidget* Dono, TColecaoVelt& ColecaoVelt, TVelt& Velt)>;
// The repair dialog over the catalog.
using TExibeRepararBanco = std::function<void(TColecaoVelt& ColecaoVelt)>;
// Finishes or undoes a replacement of database files that a crash interrupted.
using TRecuperaSubstituicao = std::function<void()>;

struct TAssistentes {
    TExecutaAssistImportacao ExecutaAssistImportacao;
    TExecutaAssistGeracao ExecutaAssistGeracao;
    TExibeAssistente ExibeAssistTransmissao;
    TExecutaAssistRelatorios ExecutaAssistRelatorios;
    TExibeAssistente ExibeAssistCopSeg;
    TExibeAssistente ExibeAssistRestauracao;
    TExibeAssistAlteracao ExibeAssistAlteracao;
    TExibeRepararBanco ExibeRepararBanco;
    TRecuperaSubstituicao RecuperaSubstituicao;
};

// The one table of the program.
TAssistentes& Assistentes();

// The error report of an import: the printer check, then the preview of the error pair with the
// file's layout year and the flag of the declaration it went into. Nothing without a printer.
void ImprimeErrosDaImportacao(const TImportacao& Importacao);
