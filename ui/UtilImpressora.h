#pragma once

#include <QDateTime>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <stdexcept>
#include <vector>

class QPrintDialog;
class QPrinter;

// A printer as the reports see it.
struct TImpressora {
    QString Nome;
    bool Padrao = false;
    // The queue reports that it cannot print (stopped or in error).
    bool Indisponivel = false;
    // The paper the printer is set to.
    QPageSize Papel;
    // The built-in printer that writes a PDF file.
    bool Pdf = false;
};
using TListaImpressoras = std::vector<TImpressora>;

// The built-in printer, always installed, so a machine without print queues still prints to a file.
inline constexpr QStringView NomeImpressoraPdf = u"PDF";

// The installed printers and the built-in one (default when the system names no default).
TListaImpressoras ObtemImpressoras();
// Replaces where the list comes from (tests reach "no printer" this way); an empty function puts
// the system's list back.
void DefineFonteImpressoras(std::function<TListaImpressoras()> Fonte);

// The name of the default printer; empty when there is none.
QString ObtemImpressoraPadrao();
// The printer reports are sent to: the one chosen last in this session, else the default.
QString ObtemImpressoraAtual();
void DefineImpressoraAtual(const QString& Nome);

class EErroImpressora : public std::runtime_error {
public:
    EErroImpressora();
};
// Whether the current printer reports itself unavailable. Raises EErroImpressora when there is no
// current printer.
bool ImpressoraIndisponivel();

// The check before a print: false after message 184 when there is no printer or no default one;
// when the current printer reports itself unavailable (or cannot be found), the warning that the
// print may fail, then true. Its messages show even while the pendency window is open.
bool VerificaImpressora();
// The one message of a print that could not be sent to the printer ("Não foi possível abrir a
// impressora."), or, after the printer was opened, of one not written whole ("Não foi possível
// imprimir o relatório.", a file on a full disk); it shows even while the pendency window is open.
void ExibeFalhaImpressora(bool Gravacao = false);

// Paper sizes are numbered by the Windows paper codes (1 letter, 9 A4, 20 envelope #10, ...).
// The code of a paper, 0 when it has none.
int CodigoPapelWindows(const QPageSize& Papel);
// The paper of a code; letter for a code without one.
QPageSize PapelDoCodigo(int Codigo);
// The paper code a report takes from its printer's code: 2 to 14 and 24 to 26 as they are, letter
// (1) for any other.
int CodigoPapelRelatorio(int CodigoImpressora);

struct TPapelRelatorio {
    QString Impressora; // empty when there is no printer
    bool Pdf = false;
    int CodigoPapel = 1;
    QPageSize Papel;
};
// The current printer and the paper a report takes from it.
TPapelRelatorio ObtemPapelRelatorio();
// Points the report's printer at the current printer and gives it that paper.
void AjustaPapelRelatorio(QPrinter& Relatorio);

// The file a job of the built-in PDF printer goes to: "<title> <yyyy-mm-dd hh.mm.ss>.pdf" in the
// folder of setting PastaPdf of [Impressao] (default: the user's documents folder); a name already
// taken gets " (2)", " (3)", ... so that no file is overwritten.
QString ArquivoPdfRelatorio(const QString& Titulo, const QDateTime& Momento = QDateTime::currentDateTime());

// The printer of a report: the current printer with the report's paper; the built-in PDF printer
// writes a new file named after the title.
void PreparaImpressora(QPrinter& Impressora, const QString& Titulo);

// The printer set-up of the main window: the current printer, and for the built-in PDF printer a
// file named as every print names its file, so the dialog proposes the program's own folder.
void PreparaImpressoraConfiguracao(QPrinter& Impressora);

// Before a print dialog shows: its output file field as wide as the file's name (up to what the
// screen holds), so the name reads whole and not only its tail.
void AlargaCampoArquivo(QPrintDialog& Dialogo);

// A print that goes straight to the printer, without a preview or a print dialog, lives in one of
// these: when the outermost ends, the files the built-in PDF printer wrote meanwhile are named in
// one information message, since nothing else tells the user where the pages went (a real printer
// says nothing). A print whose failure was shown (ExibeFalhaImpressora) names none. Direta false
// (a preview, whose print dialog names its file) makes it do nothing.
class TAvisoImpressaoPdf {
public:
    explicit TAvisoImpressaoPdf(bool Direta = true);
    ~TAvisoImpressaoPdf();
    TAvisoImpressaoPdf(const TAvisoImpressaoPdf&) = delete;
    TAvisoImpressaoPdf& operator=(const TAvisoImpressaoPdf&) = delete;
    // The print failed (its message comes later): no file is named.
    void Descarta();

private:
    bool FDireta;
};
// The print without preview that runs now was cancelled by the user: its message, when jobs written
// whole before remain, says so before naming them.
void AnotaImpressaoCancelada();
// Whether those messages are shown (they are unless switched off: the tests of what a report
// prints, which read its pages, switch them off while their PDF printer stands).
void DefineAvisoImpressaoPdf(bool Ativo);
// The message that names the files written (one a line, native paths), after a cancelled print
// those written before the cancel.
QString TextoArquivosImpressos(const QStringList& Arquivos, bool Cancelada = false);
