#pragma once

#include <QFileDialog>
#include <QStringList>

#include <memory>

class QAbstractFileIconProvider;

// Holds the dialog's file types; a base of its own, so that they outlive the dialog's file list,
// whose thread reads them until the dialog is gone.
struct TTiposArquivo {
    explicit TTiposArquivo(const QStringList& Filtros);
    ~TTiposArquivo();
    std::unique_ptr<QAbstractFileIconProvider> FTipos;
};

// The program's file dialog: Qt's own dialog (in the program's language, laid out alike on every
// desktop), whose "Type" column names the files of its filters as the filters do: the desktop's
// file types would call a declaration backup (".dbk") a "DocBook" document.
class TDialogoArquivo : private TTiposArquivo, public QFileDialog {
public:
    TDialogoArquivo(QWidget* Dono, const QStringList& Filtros);
};

// The folder a file dialog opens in: the first of the candidates that exists, never the process's
// working folder (an empty or relative candidate is skipped), else the program folder. The program's
// own backup folder is made when it is a candidate: the first backup proposes it before anything was
// written there.
QString PastaInicialDialogo(const QStringList& Candidatas);
// The folder of a name typed into an edit, a name without its folder lying in Base; empty for an
// empty name.
QString PastaDoNomeDigitado(const QString& Nome, const QString& Base);
