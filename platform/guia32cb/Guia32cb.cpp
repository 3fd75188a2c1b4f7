/*
 * Draws a payment form of 17 text fields on an A4 page with QPainter and sends it to a printer or
 * a PDF file. The entry point decodes its arguments from 1252, picks the output, then draws a
 * table of boxes, each pointing at a field by index. A test path held in a static string comes
 * before the default printer; with neither, a new PDF is reserved in the folder the settings file
 * names, or in the documents folder. The output has to be chosen before the painter begins, and a
 * reserved file is removed again when painting or printing reports failure.
 */
#include "guia32cb.h"

#include "ArquivoComum.h"
#include "RegraIni.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <array>

namespace {

// Index 0 holds Campo01 and index 16 holds Campo17; the Campo numbers in Caixas are these
// zero-based indexes.
constexpr int QuantidadeCampos = 17;
using TCampos = std::array<QString, QuantidadeCampos>;

// The 32 codes where 1252 differs from Latin-1; 0 marks the five it leaves unassigned.
constexpr std::array<char16_t, 32> Cp1252Altos = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString DeCp1252(QByteArrayView Bytes) {
    QString Texto;
    Texto.reserve(Bytes.size());
    for (const char b : Bytes) {
        const auto c = static_cast<unsigned char>(b);
        // Zero stands both for a byte outside 0x80-0x9F and for an unassigned code, and either way
        // the byte's own value is used: 0x80 becomes U+20AC, 0x81 stays U+0081.
        const char16_t Alto = c >= 0x80 && c < 0xA0 ? Cp1252Altos[c - 0x80] : 0;
        Texto += QChar(Alto ? Alto : char16_t(c));
    }
    return Texto;
}

// The path set by TesteDarfArquivo and read by EscolheSaida; empty means that no test file is in
// force.
QString& ArquivoDeTeste() {
    static QString Caminho;
    return Caminho;
}

QString PastaPrograma() {
    // An unset variable and an empty one both fall back to the application's folder.
    const QString Pasta = qEnvironmentVariable("VELT2007_PASTA");
    return Pasta.isEmpty() ? QCoreApplication::applicationDirPath() : Pasta;
}

// A file of the folder whatever the case of its name.
QString ProcuraSemCaixa(const QString& Pasta, const QString& Nome) {
    const QDir d(Pasta);
    for (const QString& e : d.entryList(QDir::Files | QDir::Hidden)) {
        if (e.compare(Nome, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    }
    // The empty result for a missing file is one LeConfiguracao accepts: it opens nothing and
    // returns an empty value.
    return {};
}

// One setting of an INI file by the program's rules (RegraIni.h): 1252, sections and keys without
// case, the first of each. Only a regular file is read, and no more of it than a settings file holds.
QString LeConfiguracao(const QString& Arquivo, QStringView Secao, QStringView Chave) {
    constexpr qint64 TamanhoMaximo = 1 << 20;
    const int fd = Arquivo.isEmpty() ? -1 : AbreDescritorComum(QFile::encodeName(Arquivo).constData());
    QFile f;
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // QFile takes over the descriptor only when its open succeeds; after a failed one it still
        // has to be closed here.
        if (fd >= 0)
            close(fd);
        return {};
    }
    // One byte more than the limit is requested, so that a file of exactly 1048576 bytes is
    // accepted and a longer one is recognised and refused instead of being parsed cut short.
    const QByteArray Bytes = f.read(TamanhoMaximo + 1);
    if (Bytes.size() > TamanhoMaximo)
        return {};
    bool NaSecao = false;
    // Splitting at LF leaves the CR of a CR LF file at the end of the line, where LeLinhaIni trims
    // it as a blank.
    for (const QByteArray& Linha : Bytes.split('\n')) {
        const TLinhaIni l = LeLinhaIni(std::size_t(Linha.size()),
                                       [&](std::size_t i) { return uint32_t(uchar(Linha[qsizetype(i)])); });
        // The offsets of LeLinhaIni count bytes, so the part is sliced from the raw line and
        // decoded afterwards.
        const auto Parte = [&](std::size_t Inicio, std::size_t Fim) {
            return DeCp1252(Linha.sliced(qsizetype(Inicio), qsizetype(Fim - Inicio)));
        };
        if (l.Tipo == TLinhaIni::Secao)
            NaSecao = Parte(l.InicioNome, l.FimNome).compare(Secao, Qt::CaseInsensitive) == 0;
        else if (NaSecao && l.Tipo == TLinhaIni::Chave &&
                 Parte(l.InicioNome, l.FimNome).compare(Chave, Qt::CaseInsensitive) == 0)
            return Parte(l.InicioValor, l.FimValor);
    }
    return {};
}

QString PastaPdf() {
    const QString Pasta = LeConfiguracao(ProcuraSemCaixa(PastaPrograma(), QStringLiteral("Velt2007.ini")),
                                         u"Impressao", u"PastaPdf");
    // A missing file, section or key and an empty value all arrive here as an empty string.
    return Pasta.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : Pasta;
}

// A new file in the folder, named by the job and the time, never one that exists. The file is
// created here so that no other job takes the same name.
QString ReservaPdf(const QString& Pasta) {
    if (!QDir().mkpath(Pasta))
        return {};
    const QString Base = QStringLiteral("DARF ") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    for (int n = 1; n < 1000; ++n) {
        const QString Nome =
            n == 1 ? Base + QStringLiteral(".pdf") : QStringLiteral("%1 (%2).pdf").arg(Base).arg(n);
        QFile f(QDir(Pasta).filePath(Nome));
        // NewOnly makes the existence check and the creation one step. Of two jobs in the same
        // second, the first gets the plain name and the other fails here and goes on to "(2)".
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return f.fileName();
        // The open failed although the name is free, so the cause is not a clash (a folder without
        // write permission, for example) and further numbers would not help.
        if (!f.exists())
            return {};
    }
    return {};
}

// Points the printer at the default queue, or at a new PDF file when there is none (named in Reservado).
bool EscolheSaida(QPrinter& Impressora, QString& Reservado) {
    // A test path is not copied to Reservado, so the caller does not delete that file when the job
    // fails.
    QString Pdf = ArquivoDeTeste();
    if (Pdf.isEmpty()) {
        const QPrinterInfo Padrao = QPrinterInfo::defaultPrinter();
        if (!Padrao.isNull()) {
            Impressora.setPrinterName(Padrao.printerName());
            return true;
        }
        Pdf = Reservado = ReservaPdf(PastaPdf());
        if (Pdf.isEmpty())
            return false;
    }
    Impressora.setOutputFormat(QPrinter::PdfFormat);
    Impressora.setOutputFileName(Pdf);
    return true;
}

// The form's boxes, in millimetres from the top left corner of the printable area.
struct TCaixa {
    double x, y, w, h;
    const char16_t* Rotulo;
    int Campo; // index of the field shown
    Qt::Alignment Alinhamento;
    // True: the value starts at the top of its area and wraps by words; false: it is centred
    // vertically without word wrap.
    bool Quebra = false;
};

// clang-format off
constexpr double Esq = 0, Meio = 112, Dir = 190, Linha = 11;
// Two columns, 112 and 78 mm wide, in rows of 11 mm starting at 16 mm, below the two heading lines
// that end at 14 mm. INSTRUÇÕES takes four rows (49 to 93 mm), so both columns end at 126 mm. Each
// of the 17 field indexes appears once; a new field needs a box here and a larger
// QuantidadeCampos.
const TCaixa Caixas[] = {
    {Esq, 16, Meio, Linha,  u"01 NOME", 0, Qt::AlignLeft},
    {Esq, 16 + Linha, Meio, Linha, u"TELEFONE", 1, Qt::AlignLeft},
    {Esq, 16 + 2 * Linha, Meio, Linha, u"SISTEMA", 11, Qt::AlignLeft},
    {Esq, 16 + 3 * Linha, Meio, 4 * Linha, u"INSTRUÇÕES", 12, Qt::AlignLeft, true},
    {Esq, 16 + 7 * Linha, Meio, Linha, u"PAGAMENTO ATÉ", 13, Qt::AlignLeft},
    {Esq, 16 + 8 * Linha, Meio, Linha, u"INFORMAÇÕES COMPLEMENTARES", 14, Qt::AlignLeft},
    {Esq, 16 + 9 * Linha, Meio, Linha, u"OBSERVAÇÕES", 15, Qt::AlignLeft},
    {Meio, 16, Dir - Meio, Linha, u"02 PERÍODO DE APURAÇÃO", 2, Qt::AlignRight},
    {Meio, 16 + Linha, Dir - Meio, Linha, u"03 NÚMERO DO CPF OU CNPJ", 3, Qt::AlignRight},
    {Meio, 16 + 2 * Linha, Dir - Meio, Linha, u"04 CÓDIGO DA RECEITA", 4, Qt::AlignRight},
    {Meio, 16 + 3 * Linha, Dir - Meio, Linha, u"05 NÚMERO DE REFERÊNCIA", 5, Qt::AlignRight},
    {Meio, 16 + 4 * Linha, Dir - Meio, Linha, u"06 DATA DE VENCIMENTO", 6, Qt::AlignRight},
    {Meio, 16 + 5 * Linha, Dir - Meio, Linha, u"07 VALOR DO PRINCIPAL", 7, Qt::AlignRight},
    {Meio, 16 + 6 * Linha, Dir - Meio, Linha, u"08 VALOR DA MULTA", 8, Qt::AlignRight},
    {Meio, 16 + 7 * Linha, Dir - Meio, Linha, u"09 VALOR DOS JUROS E/OU ENCARGOS", 9, Qt::AlignRight},
    {Meio, 16 + 8 * Linha, Dir - Meio, Linha, u"10 VALOR TOTAL", 10, Qt::AlignRight},
    {Meio, 16 + 9 * Linha, Dir - Meio, Linha, u"VIA", 16, Qt::AlignRight},
};
// clang-format on

void DesenhaGuia(QPainter& p, const TCampos& Campos, double PontosPorMm) {
    auto mm = [&](double v) { return v * PontosPorMm; };
    QFont Titulo(QStringLiteral("Arial"));
    // Fonts are sized in points, which Qt scales to the printer's resolution itself; lengths in
    // millimetres have to go through mm().
    Titulo.setPointSizeF(13);
    Titulo.setBold(true);
    QFont Rotulo(QStringLiteral("Arial"));
    Rotulo.setPointSizeF(6.5);
    QFont Valor(QStringLiteral("Arial"));
    Valor.setPointSizeF(9.5);

    p.setFont(Titulo);
    p.drawText(QRectF(0, 0, mm(Dir), mm(8)), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("DOCUMENTO DE ARRECADAÇÃO"));
    p.setFont(Rotulo);
    p.drawText(QRectF(0, mm(8), mm(Dir), mm(6)), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Guia de pagamento"));

    QPen Traco(Qt::black);
    Traco.setWidthF(mm(0.3));
    const double Margem = mm(1.2);
    for (const TCaixa& c : Caixas) {
        const QRectF r(mm(c.x), mm(c.y), mm(c.w), mm(c.h));
        p.setPen(Traco);
        p.drawRect(r);
        const QRectF Dentro = r.adjusted(Margem, Margem / 2, -Margem, -Margem / 2);
        p.setFont(Rotulo);
        p.drawText(Dentro, Qt::AlignLeft | Qt::AlignTop, QString::fromUtf16(c.Rotulo));
        // The value starts 3 mm below the label's top, which leaves 6.8 mm of height in an 11 mm
        // box (11 - 1.2 - 3).
        const QRectF AreaValor = Dentro.adjusted(0, mm(3), 0, 0);
        p.setFont(Valor);
        // A value longer than its box is cut at the box, never drawn over the next one.
        p.save();
        p.setClipRect(r);
        const int Bandeiras =
            int(c.Alinhamento) | (c.Quebra ? int(Qt::AlignTop | Qt::TextWordWrap) : int(Qt::AlignVCenter));
        p.drawText(AreaValor, Bandeiras, Campos[std::size_t(c.Campo)]);
        // Drops the clip along with the saved state; if it stayed, the frame and label of the next
        // box would be cut away.
        p.restore();
    }
}

} // namespace

extern "C" {

int32_t DarfPreto(const char* Campo01, const char* Campo02, const char* Campo03, const char* Campo04,
                  const char* Campo05, const char* Campo06, const char* Campo07, const char* Campo08,
                  const char* Campo09, const char* Campo10, const char* Campo11, const char* Campo12,
                  const char* Campo13, const char* Campo14, const char* Campo15, const char* Campo16,
                  const char* Campo17) {
    // Exceptions end inside this function, since callers of the C interface cannot be expected to
    // handle them; they get 0.
    try {
        // Without an application object, or with a plain QCoreApplication, the cast gives null and
        // nothing is printed.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return 0;
        const char* Argumentos[QuantidadeCampos] = {Campo01, Campo02, Campo03, Campo04, Campo05, Campo06,
                                                    Campo07, Campo08, Campo09, Campo10, Campo11, Campo12,
                                                    Campo13, Campo14, Campo15, Campo16, Campo17};
        TCampos Campos;
        for (int i = 0; i < QuantidadeCampos; ++i)
            Campos[std::size_t(i)] = Argumentos[i] ? DeCp1252(QByteArrayView(Argumentos[i])) : QString();

        QPrinter Impressora(QPrinter::HighResolution);
        QString Reservado;
        if (!EscolheSaida(Impressora, Reservado))
            return 0;
        Impressora.setPageSize(QPageSize(QPageSize::A4));
        // A4 is 210 mm wide, so these margins leave the 190 mm that Dir assumes.
        Impressora.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        Impressora.setDocName(QStringLiteral("DARF"));
        QPainter p;
        bool Impresso = p.begin(&Impressora);
        if (Impresso) {
            // Dots per millimetre: at 300 dpi, 300 / 25.4 is about 11.8, and the 190 mm form is
            // some 2244 dots wide.
            DesenhaGuia(p, Campos, Impressora.resolution() / 25.4);
            Impresso = p.end() && Impressora.printerState() != QPrinter::Error;
        }
        // A job that failed leaves no empty file behind.
        if (!Impresso && !Reservado.isEmpty())
            QFile::remove(Reservado);
        return Impresso ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// The path is kept for all following forms until another call replaces it.
void TesteDarfArquivo(const char* Caminho) {
    ArquivoDeTeste() = Caminho ? QFile::decodeName(Caminho) : QString();
}

} // extern "C"
