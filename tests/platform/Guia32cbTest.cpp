/*
 * Prints a form through the exported DarfPreto call and reads the resulting PDF back with the
 * poppler command-line tools. Two tests send the output to a chosen file with TesteDarfArquivo,
 * print, and clear that setting before they check anything. The last one leaves it unset and lets
 * an INI file in a temporary folder pick the output folder. One table supplies both the arguments
 * passed in and the text expected on the page, so its row order must stay the argument order.
 */
#include "guia32cb.h"

#include "AplicacaoTeste.h"
#include "Esperas.h"
#include "PastaTemporaria.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <array>

namespace {

// The text of a PDF as pdftotext reads it, blanks and line breaks folded into one blank.
QString TextoPdf(const QString& Arquivo, int& Paginas) {
    QProcess Info;
    Info.start("pdfinfo", {Arquivo});
    EsperaFim(Info);
    const QRegularExpressionMatch m =
        QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(Info.readAllStandardOutput()));
    // Zero when pdfinfo gave no page count, so a missing or unreadable PDF fails the callers'
    // check for one page.
    Paginas = m.hasMatch() ? m.captured(1).toInt() : 0;
    QProcess Texto;
    Texto.start("pdftotext", {"-enc", "UTF-8", Arquivo, "-"});
    EsperaFim(Texto);
    return QString::fromUtf8(Texto.readAllStandardOutput()).simplified();
}

using TCampos = std::array<QByteArray, 17>;

// The pointers passed on belong to the byte arrays in c, which outlive the call.
int32_t Imprime(const TCampos& c) {
    return DarfPreto(c[0].constData(), c[1].constData(), c[2].constData(), c[3].constData(), c[4].constData(),
                     c[5].constData(), c[6].constData(), c[7].constData(), c[8].constData(), c[9].constData(),
                     c[10].constData(), c[11].constData(), c[12].constData(), c[13].constData(),
                     c[14].constData(), c[15].constData(), c[16].constData());
}

// Every field distinct, so that each one is seen on the page; 1252 letters and texts that would do
// harm as a format or a shell word. Each with the text pdftotext gives back (blanks folded).
struct TCampo {
    // Bytes in Windows-1252, as the call receives them: \xC9 is É.
    const char* Argumento;
    // UTF-8, after folding: the two blanks before "est\xE3o" are read as one. The last row expects
    // "VIA 1" because a bare "1" would also be found inside other fields.
    const char* Lido;
};
// clang-format off
const TCampo TabelaCampos[] = {
    {"JOS\xC9 DA CONCEI\xC7\xC3O LTDA", "JOSÉ DA CONCEIÇÃO LTDA"},
    {"tel %s%n", "tel %s%n"},
    {"31/12/2007", "31/12/2007"},
    {"11.222.333/0001-81", "11.222.333/0001-81"},
    {"2170", "2170"},
    {"$(rm -rf ~)", "$(rm -rf ~)"},
    {"30/04/2008", "30/04/2008"},
    {"1.234.567,89", "1.234.567,89"},
    {"0,01", "0,01"},
    {"0,02", "0,02"},
    {"1.234.567,92", "1.234.567,92"},
    {"Velt 2007", "Velt 2007"},
    {"Os valores constantes nos campos 07, 08, 09 e 10  est\xE3o expressos em Real.",
     "Os valores constantes nos campos 07, 08, 09 e 10 estão expressos em Real."},
    {"29/04/2008", "29/04/2008"},
    {"`id`", "`id`"},
    {"campo16", "campo16"},
    {"1", "VIA 1"},
};
// clang-format on

TCampos Campos() {
    TCampos c;
    // The bound is the 17 of TCampos, not the table's length, so a table with fewer rows would be
    // read past its end.
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] = TabelaCampos[i].Argumento;
    return c;
}

TEST(DarfPreto, UmaPaginaComOsDezesseteCampos) {
    AplicacaoTeste();
    TPastaTemporaria Pasta;
    const QString Arquivo = Pasta.Arquivo("darf.pdf");
    TesteDarfArquivo(QFile::encodeName(Arquivo).constData());
    const int32_t Resultado = Imprime(Campos());
    // Cleared before the ASSERT, which returns from the test on failure and would leave the file
    // set for the tests that follow.
    TesteDarfArquivo(nullptr);
    ASSERT_EQ(Resultado, 1);

    int Paginas = 0;
    const QString Texto = TextoPdf(Arquivo, Paginas);
    EXPECT_EQ(Paginas, 1);
    for (const TCampo& c : TabelaCampos)
        EXPECT_TRUE(Texto.contains(QString::fromUtf8(c.Lido))) << c.Lido << "\n" << Texto;

    // A picture of the form for a person to look at.
    QDir().mkpath(VELT_PASTA_IMAGENS);
    // With -singlefile pdftoppm adds only ".png" to the given name, with no page number, which
    // gives the name checked below.
    QProcess::execute("pdftoppm",
                      {"-png", "-r", "80", "-singlefile", Arquivo, VELT_PASTA_IMAGENS "/DarfPreto"});
    EXPECT_TRUE(QFile::exists(VELT_PASTA_IMAGENS "/DarfPreto.png"));
}

TEST(DarfPreto, CamposNulosOuLongosFicamNumaPagina) {
    AplicacaoTeste();
    TPastaTemporaria Pasta;
    const QString Arquivo = Pasta.Arquivo("darf.pdf");
    // 600 times 8 bytes, 4800 in all, passed as the first and the thirteenth argument.
    const QByteArray Longo = QByteArray("PALAVRA ").repeated(600);
    TesteDarfArquivo(QFile::encodeName(Arquivo).constData());
    const int32_t Resultado = DarfPreto(("NOME " + Longo).constData(), nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        Longo.constData(), nullptr, nullptr, nullptr, nullptr);
    TesteDarfArquivo(nullptr);
    ASSERT_EQ(Resultado, 1);
    int Paginas = 0;
    const QString Texto = TextoPdf(Arquivo, Paginas);
    EXPECT_TRUE(Texto.startsWith("DOCUMENTO")) << Texto.left(200);
    EXPECT_TRUE(Texto.contains("NOME PALAVRA"));
    EXPECT_EQ(Paginas, 1) << "a long text is cut at its box";
}

// Without print queues the form goes to the built-in PDF printer, one new file per job.
TEST(DarfPreto, ImpressoraPdfGravaArquivoNovoNaPastaConfigurada) {
    AplicacaoTeste();
    // With a default queue the job would not go to the PDF printer, so there would be no files to
    // count.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default print queue";
    TPastaTemporaria Pasta;
    const QString Pdfs = Pasta.Arquivo("meus pdfs");
    // The same key under [Geral] is a decoy. The section that counts differs in case from the one
    // written further down, and its key and value have blanks around them.
    Pasta.Grava("velt2007.INI", "[Geral]\r\nPastaPdf=/errada\r\n[IMPRESSAO]\r\n pastapdf = " +
                                    QFile::encodeName(Pdfs) + " \r\n");
    ASSERT_EQ(Imprime(Campos()), 1);
    // Both jobs can fall within the same second, the finest unit in the file name; the pattern
    // below therefore allows a number in parentheses after the time.
    ASSERT_EQ(Imprime(Campos()), 1);
    const QStringList Gerados = QDir(Pdfs).entryList(QDir::Files);
    ASSERT_EQ(Gerados.size(), 2) << Gerados.join(", ").toStdString() << ": no job overwrites another";
    for (const QString& g : Gerados) {
        EXPECT_TRUE(QRegularExpression(R"(^DARF \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d( \(\d+\))?\.pdf$)")
                        .match(g)
                        .hasMatch())
            << g;
        int Paginas = 0;
        EXPECT_TRUE(TextoPdf(QDir(Pdfs).filePath(g), Paginas).contains("2170"));
    }

    // A folder that cannot be made: not printed, and nothing left anywhere.
    Pasta.Grava("arquivo", "x");
    // "arquivo" is a regular file, so no folder "sub" can be made beneath it.
    Pasta.Grava("Velt2007.ini",
                "[Impressao]\r\nPastaPdf=" + QFile::encodeName(Pasta.Arquivo("arquivo/sub")) + "\r\n");
    // The earlier spelling still names a folder that works, so it must be gone before the next
    // print.
    QFile::remove(Pasta.Arquivo("velt2007.INI"));
    EXPECT_EQ(Imprime(Campos()), 0);
    // Still the two earlier files: the failed job did not fall back to the previous folder.
    EXPECT_EQ(QDir(Pdfs).entryList(QDir::Files).size(), 2);
}

} // namespace
