/*
 * Lists the printers, keeps track of the one in use and sets up a QPrinter for reports. The list
 * comes from a replaceable source that is asked again on each call, and the current printer is
 * looked up in it by name. A report's paper goes from the printer's page size to a paper code, is
 * narrowed to the codes reports accept and is turned back into a page size. For PDF output a new
 * file name is built; while a direct print runs, PreparaImpressora notes that name in
 * ImpressaoDireta, and the outermost TAvisoImpressaoPdf reports the files when it ends.
 */
#include "UtilImpressora.h"

#include "Erros.h"

#include "ArquivoIni.h"
#include "TextosPrograma.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <exception>

namespace {

// The files the built-in PDF printer was given while a print without preview runs.
struct TImpressaoDireta {
    // How many TAvisoImpressaoPdf objects with Direta true are alive, one inside the other. File
    // names and a cancel are noted only while this is above 0.
    int Niveis = 0;
    // Noted when a job is prepared, before its pages are written, so a name here does not yet mean
    // that the file exists.
    QStringList Arquivos;
    bool Avisa = true;
    bool Cancelada = false;
};
TImpressaoDireta ImpressaoDireta;

struct TCodigoPapel {
    int Codigo;
    QPageSize::PageSizeId Id;
};

// In code order, so that a paper with several codes (letter and letter small) gives the first.
constexpr std::array<TCodigoPapel, 44> CodigosPapel = {{
    {1, QPageSize::Letter},
    {2, QPageSize::Letter}, // letter small
    {3, QPageSize::Tabloid},
    {4, QPageSize::Ledger},
    {5, QPageSize::Legal},
    {6, QPageSize::Statement},
    {7, QPageSize::ExecutiveStandard},
    {8, QPageSize::A3},
    {9, QPageSize::A4},
    {10, QPageSize::A4}, // A4 small
    {11, QPageSize::A5},
    {12, QPageSize::JisB4},
    {13, QPageSize::JisB5},
    {14, QPageSize::FanFoldGermanLegal}, // folio, 8.5 x 13 in
    {15, QPageSize::Quarto},
    {16, QPageSize::Imperial10x14},
    {17, QPageSize::Tabloid}, // 11 x 17 in
    {18, QPageSize::Note},
    {19, QPageSize::Envelope9},
    {20, QPageSize::Envelope10},
    {21, QPageSize::Envelope11},
    {22, QPageSize::Envelope12},
    {23, QPageSize::Envelope14},
    {24, QPageSize::AnsiC},
    {25, QPageSize::AnsiD},
    {26, QPageSize::AnsiE},
    {27, QPageSize::EnvelopeDL},
    {28, QPageSize::EnvelopeC5},
    {29, QPageSize::EnvelopeC3},
    {30, QPageSize::EnvelopeC4},
    {31, QPageSize::EnvelopeC6},
    {32, QPageSize::EnvelopeC65},
    {33, QPageSize::EnvelopeB4},
    {34, QPageSize::EnvelopeB5},
    {35, QPageSize::EnvelopeB6},
    {36, QPageSize::EnvelopeItalian},
    {37, QPageSize::EnvelopeMonarch},
    {38, QPageSize::EnvelopePersonal},
    {39, QPageSize::FanFoldUS},
    {40, QPageSize::FanFoldGerman},
    {41, QPageSize::FanFoldGermanLegal},
    {42, QPageSize::B4},
    {66, QPageSize::A2},
    {70, QPageSize::A6},
}};

// The built-in PDF entry goes last, and only when no system queue already bears that name, so the
// name is not listed twice because of it.
TListaImpressoras ImpressorasDoSistema() {
    TListaImpressoras Lista;
    const QString Padrao = QPrinterInfo::defaultPrinterName();
    bool TemPdf = false;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters()) {
        TImpressora i;
        i.Nome = p.printerName();
        i.Padrao = i.Nome == Padrao;
        i.Indisponivel = p.state() == QPrinter::Error;
        i.Papel = p.defaultPageSize();
        TemPdf = TemPdf || i.Nome == NomeImpressoraPdf;
        Lista.push_back(std::move(i));
    }
    if (!TemPdf) {
        TImpressora Pdf;
        Pdf.Nome = NomeImpressoraPdf.toString();
        // Default only when the system names none: on a machine without queues the list is this
        // single entry, and it is the default.
        Pdf.Padrao = Padrao.isEmpty();
        Pdf.Papel = QPageSize(QPageSize::A4);
        Pdf.Pdf = true;
        Lista.push_back(std::move(Pdf));
    }
    return Lista;
}

std::function<TListaImpressoras()>& Fonte() {
    static std::function<TListaImpressoras()> f = ImpressorasDoSistema;
    return f;
}

// The name chosen in this session, stored unchecked. ObtemImpressoraAtual compares it with the
// list each time it is read.
QString& ImpressoraEscolhida() {
    static QString Nome;
    return Nome;
}

// The current printer of the list, or nullptr.
const TImpressora* Atual(const TListaImpressoras& Lista) {
    // The result points into Lista, so the caller must keep that list alive while using it. The
    // name comes from a second query of the source; if it is not in Lista, the answer is nullptr.
    const QString Nome = ObtemImpressoraAtual();
    const auto i =
        std::find_if(Lista.begin(), Lista.end(), [&](const TImpressora& p) { return p.Nome == Nome; });
    return i == Lista.end() || Nome.isEmpty() ? nullptr : &*i;
}

} // namespace

TListaImpressoras ObtemImpressoras() {
    return Fonte()();
}

void DefineFonteImpressoras(std::function<TListaImpressoras()> f) {
    Fonte() = f ? std::move(f) : ImpressorasDoSistema;
}

// The first entry marked as default wins.
QString ObtemImpressoraPadrao() {
    for (const TImpressora& p : ObtemImpressoras()) {
        if (p.Padrao)
            return p.Nome;
    }
    return {};
}

// A chosen printer that has left the list is passed over but not forgotten: the default stands in
// for it, and the choice counts again once the printer is back.
QString ObtemImpressoraAtual() {
    const TListaImpressoras Lista = ObtemImpressoras();
    const QString& Escolhida = ImpressoraEscolhida();
    if (!Escolhida.isEmpty() &&
        std::any_of(Lista.begin(), Lista.end(), [&](const TImpressora& p) { return p.Nome == Escolhida; }))
        return Escolhida;
    return ObtemImpressoraPadrao();
}

// Any name is accepted here; an empty one goes back to the default printer.
void DefineImpressoraAtual(const QString& Nome) {
    ImpressoraEscolhida() = Nome;
}

EErroImpressora::EErroImpressora() : std::runtime_error("Não foi possível abrir a impressora.") {}

bool ImpressoraIndisponivel() {
    const TListaImpressoras Lista = ObtemImpressoras();
    const TImpressora* p = Atual(Lista);
    if (!p)
        throw EErroImpressora();
    return p->Indisponivel;
}

bool VerificaImpressora() {
    // The pendency list prints from its own window, which holds other messages back.
    if (ObtemImpressoras().empty() || ObtemImpressoraPadrao().isEmpty()) {
        ExibeMensagemSempre(TErro::MontaMensagem(184, {}), mtInformation, mbOK, 0);
        return false;
    }
    bool Indisponivel = false;
    try {
        Indisponivel = ImpressoraIndisponivel();
    } catch (const EErroImpressora&) {
        // The list is asked again after the test above, so the printer may be gone by now. That
        // counts as unavailable and leads to the warning, not to a refusal.
        Indisponivel = true;
    }
    if (Indisponivel)
        ExibeMensagemSempre(
            QStringLiteral(
                "Atenção! Erro ao checar comunicação com a impressora. Pode ocorrer erro na impressão."),
            mtWarning, mbOK, 0);
    // Also true after the warning: only a missing printer or a missing default stops the print.
    return true;
}

void ExibeFalhaImpressora(bool Gravacao) {
    // Without this, the TAvisoImpressaoPdf around a failed print could still name its files as
    // printed after the error was shown.
    ImpressaoDireta.Arquivos.clear();
    // Reports run from the pendency window as well, which holds other messages back.
    ExibeMensagemSempre(Gravacao ? QStringLiteral("Não foi possível imprimir o relatório.")
                                 : QString::fromUtf8(EErroImpressora().what()),
                        mtError, mbOK, 0);
}

// Searches by page size and takes the first match, so the order of the table matters: Tabloid
// stands under 3 and 17 and gives 3, A4 stands under 9 and 10 and gives 9.
int CodigoPapelWindows(const QPageSize& Papel) {
    if (!Papel.isValid())
        return 0;
    const QPageSize::PageSizeId Id = Papel.id();
    const auto i = std::find_if(CodigosPapel.begin(), CodigosPapel.end(),
                                [Id](const TCodigoPapel& c) { return c.Id == Id; });
    return i == CodigosPapel.end() ? 0 : i->Codigo;
}

// Not an exact inverse of CodigoPapelWindows: code 10 gives A4, and A4 gives back 9.
QPageSize PapelDoCodigo(int Codigo) {
    const auto i = std::find_if(CodigosPapel.begin(), CodigosPapel.end(),
                                [Codigo](const TCodigoPapel& c) { return c.Codigo == Codigo; });
    return QPageSize(i == CodigosPapel.end() ? QPageSize::Letter : i->Id);
}

// For example, 9 (A4) stays 9, while 20 (an envelope) and 0 (a paper without a code) both become
// 1, letter.
int CodigoPapelRelatorio(int CodigoImpressora) {
    if ((CodigoImpressora >= 2 && CodigoImpressora <= 14) ||
        (CodigoImpressora >= 24 && CodigoImpressora <= 26))
        return CodigoImpressora;
    return 1;
}

// The page size is derived last, from the narrowed code and not from the printer's own paper: a
// printer set to envelope 10 has code 20, which becomes 1, so the report gets letter. Without a
// current printer the defaults stay, which also means letter.
TPapelRelatorio ObtemPapelRelatorio() {
    TPapelRelatorio Papel;
    const TListaImpressoras Lista = ObtemImpressoras();
    if (const TImpressora* p = Atual(Lista)) {
        Papel.Impressora = p->Nome;
        Papel.Pdf = p->Pdf;
        Papel.CodigoPapel = CodigoPapelRelatorio(CodigoPapelWindows(p->Papel));
    }
    Papel.Papel = PapelDoCodigo(Papel.CodigoPapel);
    return Papel;
}

// With no printer at all, the output format and printer name are left as they were and only the
// page size is set.
void AjustaPapelRelatorio(QPrinter& Relatorio) {
    const TPapelRelatorio Papel = ObtemPapelRelatorio();
    if (Papel.Pdf) {
        Relatorio.setOutputFormat(QPrinter::PdfFormat);
    } else if (!Papel.Impressora.isEmpty()) {
        Relatorio.setOutputFormat(QPrinter::NativeFormat);
        Relatorio.setPrinterName(Papel.Impressora);
    }
    Relatorio.setPageSize(Papel.Papel);
}

// Picks a name and creates the folder, but not the file itself.
QString ArquivoPdfRelatorio(const QString& Titulo, const QDateTime& Momento) {
    QString Pasta = TArquivoIni::BuscaValor(QStringLiteral("Impressao"), QStringLiteral("PastaPdf"), {});
    if (Pasta.isEmpty())
        Pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(Pasta);
    // A title is text, never a path: separators would lead the file elsewhere, leading dots hide it.
    QString Nome = Titulo;
    Nome.replace(u'/', u'-').replace(u'\\', u'-');
    // Runs after the separators are replaced, so a title such as "../a/b" first becomes "..-a-b"
    // and then "-a-b".
    while (Nome.startsWith(u'.'))
        Nome.remove(0, 1);
    // Reached by an empty title and by one made only of dots.
    if (Nome.isEmpty())
        Nome = QStringLiteral("Relatorio");
    const QString Base =
        QDir(Pasta).filePath(Nome + u' ' + Momento.toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    QString Arquivo = Base + QStringLiteral(".pdf");
    // Counting starts at 2 because the name without a number is the first. The loop ends at the
    // first name not found on disk.
    for (int n = 2; QFileInfo::exists(Arquivo); ++n)
        Arquivo = Base + QStringLiteral(" (%1).pdf").arg(n);
    return Arquivo;
}

// The printer and paper come first, because AjustaPapelRelatorio may change the output format that
// is tested below.
void PreparaImpressora(QPrinter& Impressora, const QString& Titulo) {
    AjustaPapelRelatorio(Impressora);
    Impressora.setDocName(Titulo);
    if (Impressora.outputFormat() == QPrinter::PdfFormat) {
        Impressora.setOutputFileName(ArquivoPdfRelatorio(Titulo));
        if (ImpressaoDireta.Niveis > 0)
            ImpressaoDireta.Arquivos.append(Impressora.outputFileName());
    }
}

// The local Atual hides the helper function of the same name here. The proposed file is not noted
// in ImpressaoDireta, so no message will name it.
void PreparaImpressoraConfiguracao(QPrinter& Impressora) {
    const QString Atual = ObtemImpressoraAtual();
    if (Atual == NomeImpressoraPdf) {
        Impressora.setOutputFormat(QPrinter::PdfFormat);
        Impressora.setOutputFileName(ArquivoPdfRelatorio(NomePrograma.toString()));
    } else {
        Impressora.setPrinterName(Atual);
    }
}

void AlargaCampoArquivo(QPrintDialog& Dialogo) {
    // The field of Qt's own dialog, by the name Qt gives it.
    for (QLineEdit* Campo : Dialogo.findChildren<QLineEdit*>(QStringLiteral("filename"))) {
        // The frame, the edit's own margins, the cursor and a little room on each side.
        const int Largura = QFontMetrics(Campo->font()).horizontalAdvance(Campo->text()) + 32;
        // Used when the dialog has no screen to ask. Otherwise the limit is three quarters of the
        // available width: on 1920 pixels that is 1440, so a text of 500 pixels gets a field of
        // 532 and one of 1500 gets 1440.
        int Maxima = 1200;
        if (const QScreen* Tela = Dialogo.screen())
            Maxima = Tela->availableGeometry().width() * 3 / 4;
        Campo->setMinimumWidth(std::min(std::max(Largura, Campo->minimumWidth()), Maxima));
    }
}

// The test sees the count before it grows, so only the outermost object starts with an empty list
// and no cancel; inner ones add to what is already noted.
TAvisoImpressaoPdf::TAvisoImpressaoPdf(bool Direta) : FDireta(Direta) {
    if (FDireta && ImpressaoDireta.Niveis++ == 0) {
        ImpressaoDireta.Arquivos.clear();
        ImpressaoDireta.Cancelada = false;
    }
}

// An object with Direta false returns before the count is touched, matching the constructor. With
// two nested direct prints the inner one lowers the count to 1 and returns; the outer one lowers
// it to 0 and reports for both.
TAvisoImpressaoPdf::~TAvisoImpressaoPdf() {
    if (!FDireta || --ImpressaoDireta.Niveis > 0)
        return;
    // Keeps only the files that are really on disk, leaving out jobs that were prepared but wrote
    // none.
    QStringList Gravados;
    for (const QString& a : std::as_const(ImpressaoDireta.Arquivos))
        if (QFileInfo(a).isFile())
            Gravados.append(a);
    // Emptied before the tests below, so the names are dropped even when no message is shown.
    ImpressaoDireta.Arquivos.clear();
    // An exception on its way out is shown as the error it is, not as a print that went through.
    if (Gravados.isEmpty() || !ImpressaoDireta.Avisa || std::uncaught_exceptions() > 0)
        return;
    // Prints run from the pendency window as well, which holds other messages back.
    ExibeMensagemSempre(TextoArquivosImpressos(Gravados, ImpressaoDireta.Cancelada), mtInformation, mbOK, 0);
}

// Outside a direct print the call has no effect; the mark lasts until the next outermost
// TAvisoImpressaoPdf clears it.
void AnotaImpressaoCancelada() {
    if (ImpressaoDireta.Niveis > 0)
        ImpressaoDireta.Cancelada = true;
}

// The setting outlives single prints, as the constructor does not reset it. While it is off, files
// are still collected and only the message is left out.
void DefineAvisoImpressaoPdf(bool Ativo) {
    ImpressaoDireta.Avisa = Ativo;
}

// The list is shared by all nesting levels, so names noted by an outer print go too. Files on disk
// are untouched, and jobs prepared afterwards are noted again.
void TAvisoImpressaoPdf::Descarta() {
    ImpressaoDireta.Arquivos.clear();
}

// With 12 files the text has ten paths and then "e mais 2 arquivos."; the heading is singular only
// for exactly one file. The destructor calls this with at least one file.
QString TextoArquivosImpressos(const QStringList& Arquivos, bool Cancelada) {
    // A long batch names its first files and counts the rest, so that the box fits the screen.
    constexpr qsizetype Nomeados = 10;
    QStringList Linhas;
    for (qsizetype i = 0; i < std::min(Arquivos.size(), Nomeados); ++i)
        Linhas.append(QDir::toNativeSeparators(Arquivos.at(i)));
    if (Arquivos.size() > Nomeados)
        Linhas.append(QStringLiteral("e mais %1 arquivos.").arg(Arquivos.size() - Nomeados));
    if (Cancelada)
        return (Arquivos.size() == 1 ? QStringLiteral("A impressão foi cancelada. Antes disso foi gravado o "
                                                      "arquivo PDF:\n")
                                     : QStringLiteral("A impressão foi cancelada. Antes disso foram gravados "
                                                      "os arquivos PDF:\n")) +
               Linhas.join(u'\n');
    return (Arquivos.size() == 1 ? QStringLiteral("A impressão foi gravada no arquivo PDF:\n")
                                 : QStringLiteral("A impressão foi gravada nos arquivos PDF:\n")) +
           Linhas.join(u'\n');
}
