#pragma once

#include <QPageSize>
#include <QString>
#include <QStringView>

#include <functional>
#include <stdexcept>
#include <vector>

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

// The check before a report: without a printer or a default one, message 184 and false; when the
// current printer reports itself unavailable (or cannot be asked), a warning and then true. Its
// messages show even while the pendency window is open.
bool VerificaImpressora();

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
