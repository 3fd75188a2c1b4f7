/*
 * Checks how the program finds its folders and files when names on disk may differ in case. The
 * data folders hang from the program folder, which comes from VELT2007_PASTA or, without it, from
 * the place of the executable; a folder already there in another case is used before the canonical
 * name. The file tests cover database names, searches, masks and deletion. Some tests change the
 * environment of the process, so they must not run at the same time in one process.
 */
#include "Pastas.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Points VELT2007_PASTA at a given text while it lives.
class TVariavelPasta {
public:
    // The old value is read in the initialiser, before the body overwrites the variable; read any
    // later, it would be the new one.
    explicit TVariavelPasta(const QByteArray& Valor) : FAnterior(qgetenv("VELT2007_PASTA")) {
        qputenv("VELT2007_PASTA", Valor);
    }
    ~TVariavelPasta() { qputenv("VELT2007_PASTA", FAnterior); }

private:
    QByteArray FAnterior;
};

} // namespace

// All the final bars go, of either kind and even mixed, while those inside the path stay. A root
// alone becomes an empty text.
TEST(Pastas, RetiraBarraFinal) {
    const std::pair<QString, QString> Casos[] = {
        {"", ""},
        {"C:\\", "C:"},
        {"C:\\Velt\\\\", "C:\\Velt"},
        {"/opt/velt/", "/opt/velt"},
        {"/opt/velt//\\", "/opt/velt"},
        {"/", ""},
        {"/opt/velt", "/opt/velt"},
        {"a\\b", "a\\b"},
    };
    for (const auto& [Pasta, Esperado] : Casos)
        EXPECT_EQ(RetiraBarraFinal(Pasta), Esperado) << Pasta;
}

// A live TPastaTemporaria is enough to make its path the program folder.
TEST(Pastas, DerivadasDaPastaDoPrograma) {
    TPastaTemporaria Pasta;
    EXPECT_EQ(ObtemPastaPrograma(), Pasta.Caminho());
    EXPECT_EQ(ObtemPastaDados(), Pasta.Caminho() + "/DADOS");
    EXPECT_EQ(ObtemPastaTemp(), Pasta.Caminho() + "/DADOS/TEMP");
    EXPECT_EQ(ObtemPastaErroImp(), Pasta.Caminho() + "/DADOS/ErroImp");
    EXPECT_EQ(ObtemArquivoConfiguracao(), Pasta.Caminho() + "/Velt2007.ini");
    // A folder left by an older copy in another case is the one used.
    ASSERT_TRUE(QDir().mkpath(Pasta.Arquivo("dados/Temp")));
    EXPECT_EQ(ObtemPastaDados(), Pasta.Caminho() + "/dados");
    EXPECT_EQ(ObtemPastaTemp(), Pasta.Caminho() + "/dados/Temp");
    // ErroImp does not exist yet, so its canonical name is joined to the dados folder that was
    // found.
    EXPECT_EQ(ObtemPastaErroImp(), Pasta.Caminho() + "/dados/ErroImp");
}

TEST(Pastas, PastaDoProgramaComBarraFinalOuNaRaiz) {
    {
        // Declared in this order so that Variavel is destroyed first and puts back the value it
        // found. The block ends both before the root case starts.
        TPastaTemporaria Pasta;
        TVariavelPasta Variavel(QFile::encodeName(Pasta.Caminho() + "//"));
        EXPECT_EQ(ObtemPastaPrograma(), Pasta.Caminho());
        EXPECT_EQ(ObtemPastaDados(), Pasta.Caminho() + "/DADOS");
    }
    TVariavelPasta Raiz("/");
    EXPECT_EQ(ObtemPastaPrograma(), u"");
    EXPECT_EQ(ObtemPastaDados().count(u'/'), 1);
    // Compared without regard to case because the real root of the machine is consulted, and a
    // folder there in another case would be the one used.
    EXPECT_TRUE(ObtemPastaDados().compare("/DADOS", Qt::CaseInsensitive) == 0) << ObtemPastaDados();
}

TEST(Pastas, SemVariavelAPastaDoExecutavel) {
    // TVariavelPasta always sets a value, so the variable is removed by hand and put back right
    // after the call, before anything is checked.
    const QByteArray Anterior = qgetenv("VELT2007_PASTA");
    qunsetenv("VELT2007_PASTA");
    const QString Pasta = ObtemPastaPrograma();
    qputenv("VELT2007_PASTA", Anterior);
    EXPECT_FALSE(Pasta.isEmpty());
    // Depends on the test program being called testes_model.
    EXPECT_TRUE(QFileInfo(Pasta + "/testes_model").exists()) << Pasta;
}

TEST(Pastas, PastaExiste) {
    TPastaTemporaria Pasta;
    Pasta.Grava("arquivo.txt", "x");
    EXPECT_TRUE(PastaExiste(Pasta.Caminho()));
    EXPECT_TRUE(PastaExiste(Pasta.Caminho() + "/"));
    EXPECT_FALSE(PastaExiste(Pasta.Arquivo("arquivo.txt")));
    EXPECT_FALSE(PastaExiste(Pasta.Arquivo("nenhuma")));
    // An empty path needs this check of its own, since QDir takes it for the current folder, which
    // exists.
    EXPECT_FALSE(PastaExiste(""));
}

TEST(NomesArquivos, NomesCanonicos) {
    EXPECT_EQ(NomeBancoDeclaracao("12345678000195", "2006"), u"Velt200712345678000195"
                                                             "2006.FDB");
    EXPECT_EQ(JuntaCaminho("/a", "b"), u"/a/b");
    EXPECT_EQ(JuntaCaminho("/a/", "b"), u"/a/b");
    // An empty folder stands for the root, as it does in ObtemPastaPrograma, so the slash is still
    // added.
    EXPECT_EQ(JuntaCaminho("", "b"), u"/b");
}

TEST(NomesArquivos, NomeDeDeclaracao) {
    struct TCaso {
        const char* Nome;
        bool Declaracao;
    };
    // clang-format off
    const TCaso Casos[] = {
        {"Velt2007123456789092006.FDB", true},    // a CPF with its check digits
        {"Velt2007123456780001952006.FDB", true}, // a CNPJ with its check digits
        {"VELT2007123456789092006.fdb", true},    // any case
        {"Velt.FDB", false},
        {"VELT2007PD.FDB", false},
        {"Velt20071234567892006.FDB", false},     // the CPF without its check digits
        {"Velt200712345678909206.FDB", false},
        {"Velt2007123456789092006.FDB.bak", false},
        {"../Velt2007123456789092006.FDB", false},
        {"TEMP/Velt2007123456789092006.FDB", false},
        {"Velt200712345678a092006.FDB", false},
        {"", false},
    };
    // clang-format on
    for (const TCaso& c : Casos)
        EXPECT_EQ(EhNomeDeDeclaracao(QString::fromLatin1(c.Nome)), c.Declaracao) << c.Nome;
    EXPECT_TRUE(EhNomeDeDeclaracao(NomeBancoDeclaracao("12345678909", "2007")));
}

TEST(NomesArquivos, LocalizaEmQualquerCaixa) {
    TPastaTemporaria Pasta;
    Pasta.Grava("DECLAR.TXT", "1");
    Pasta.Grava("recibo.INI", "2");
    ASSERT_TRUE(QDir().mkpath(Pasta.Arquivo("ErroIMP")));
    const QString p = Pasta.Caminho();

    EXPECT_EQ(LocalizaArquivo(p, "Declar.txt"), p + "/DECLAR.TXT");
    EXPECT_EQ(LocalizaArquivo(p, "RECIBO.ini"), p + "/recibo.INI");
    // A search that fails gives an empty text, while CaminhoArquivo and LocalizaCaminho below give
    // back the path as it was asked for.
    EXPECT_EQ(LocalizaArquivo(p, "Velt.ini"), u"");
    EXPECT_EQ(LocalizaArquivo(p, "erroimp"), u""); // a folder is no file
    EXPECT_EQ(LocalizaPasta(p, "ErroImp"), p + "/ErroIMP");
    EXPECT_EQ(LocalizaPasta(p, "declar.txt"), u"");
    EXPECT_EQ(CaminhoArquivo(p, "Velt.ini"), p + "/Velt.ini");
    EXPECT_EQ(CaminhoArquivo(p, "declar.txt"), p + "/DECLAR.TXT");
    EXPECT_EQ(LocalizaCaminho(p + "/Declar.Txt"), p + "/DECLAR.TXT");
    EXPECT_EQ(LocalizaCaminho(p + "/Outro.txt"), p + "/Outro.txt");
    EXPECT_TRUE(ArquivoExiste(p, "declar.txt"));
    EXPECT_TRUE(ArquivoExiste(p + "/Recibo.ini"));
    EXPECT_FALSE(ArquivoExiste(p + "/erroimp"));

    // The exact spelling wins over another case.
    Pasta.Grava("Declar.txt", "3");
    // Needs a file system that tells case apart, since both spellings have to exist together.
    EXPECT_EQ(LocalizaArquivo(p, "Declar.txt"), p + "/Declar.txt");
}

TEST(NomesArquivos, ApagaPorNomeEMascaraEmQualquerCaixa) {
    TPastaTemporaria Pasta;
    const QString p = Pasta.Caminho();
    for (const char* n : {"Declar.txt", "DECLAR.TXT", "a.DEC", "b.dec", "c.rec", "semponto", "x.dec.bak"})
        Pasta.Grava(n, "x");

    // The mask has to cover the whole name, so x.dec.bak stays out.
    EXPECT_EQ(ListaArquivos(p, "*.dec"), (QStringList{p + "/a.DEC", p + "/b.dec"}));
    EXPECT_EQ(ListaArquivos(p, "?.REC"), QStringList{p + "/c.rec"});
    // The mask *.* also takes semponto, which has no dot, so all 7 files count.
    EXPECT_EQ(ListaArquivos(p, "*.*").size(), 7);
    EXPECT_TRUE(ListaArquivos(p, "../*").isEmpty());

    // Both Declar.txt and DECLAR.TXT go in this one call, as the next line shows.
    EXPECT_TRUE(ApagaArquivo(p, "declar.txt"));
    EXPECT_FALSE(ArquivoExiste(p, "Declar.txt"));
    EXPECT_TRUE(ApagaArquivos(p, "*.DEC"));
    EXPECT_EQ(QDir(p).entryList(QDir::Files, QDir::Name), (QStringList{"c.rec", "semponto", "x.dec.bak"}));
    EXPECT_TRUE(ApagaArquivo(p + "/C.REC"));
    EXPECT_TRUE(ApagaArquivo(p, "nenhum")); // nothing left to delete
}
