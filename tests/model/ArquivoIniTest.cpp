/*
 * Checks reading and writing of INI files against their exact bytes on disk. Lookups ignore case
 * and trim blanks, whereas writes change only the line concerned and leave comments, order and
 * spacing alone. Text is stored in code page 1252, and a section or key name that could not be
 * read back is refused before the file is touched. The last tests cover the calls that find their
 * own file, in the data folder or under the user's configuration folder, and the boolean form of a
 * value.
 */
#include "ArquivoIni.h"
#include "PastaTemporaria.h"

#include <gtest/gtest.h>

namespace {

// Pasta comes before Caminho because the path is built from it during construction.
class ArquivoIniTest : public ::testing::Test {
protected:
    TPastaTemporaria Pasta;
    QString Caminho = Pasta.Arquivo("Teste.ini");
};

} // namespace

TEST_F(ArquivoIniTest, LeSemCaixaComValoresAparados) {
    // The sample mixes what a reader must tolerate: a comment, a key before any section, blanks
    // around names and values, an equals sign inside a value, a line ending in LF alone and a
    // second [geral] section.
    Pasta.Grava("Teste.ini", "; comentario=1\r\n"
                             "solta=antes de qualquer secao\r\n"
                             "[Geral]\r\n"
                             "JahMostrou=1\r\n"
                             "  Nome  =   JOSE  DA SILVA   \r\n"
                             "Vazio=\r\n"
                             "Igual=a=b\r\n"
                             "[ Copia de Seguranca ]\n" // LF alone
                             "DirCsDefault=C:\\Velt\\CopSeg\n"
                             "[geral]\r\n"
                             "JahMostrou=2\r\n");
    TArquivoIni Ini(Caminho);
    struct Caso {
        QString Secao;
        QString Chave;
        QString Esperado;
    };
    // "<padrao>" marks a miss, which keeps it apart from "Vazio", a key that exists with an empty
    // value. "Igual" is cut at the first equals sign only, so its value is "a=b".
    const Caso Casos[] = {
        {"Geral", "JahMostrou", "1"}, // the first section of a name holds
        {"GERAL", "jahmostrou", "1"},
        {"geral", "NOME", "JOSE  DA SILVA"},
        {"Geral", "Vazio", ""},
        {"Geral", "Igual", "a=b"},
        {"copia de seguranca", "dircsdefault", "C:\\Velt\\CopSeg"},
        {"Geral", "solta", "<padrao>"},
        {"Geral", "; comentario", "<padrao>"},
        {"Geral", "Falta", "<padrao>"},
        {"Falta", "JahMostrou", "<padrao>"},
    };
    for (const Caso& c : Casos)
        EXPECT_EQ(Ini.LeTexto(c.Secao, c.Chave, "<padrao>"), c.Esperado) << c.Secao << "/" << c.Chave;
    EXPECT_EQ(Ini.LeInteiro("Geral", "JahMostrou", 7), 1);
    // "JOSE  DA SILVA" is no number, so the default 7 comes back rather than 0.
    EXPECT_EQ(Ini.LeInteiro("Geral", "Nome", 7), 7);
    // The keys come in file order and in the case they were written, with JahMostrou once although
    // the later [geral] repeats it.
    EXPECT_EQ(Ini.LeChaves("GERAL"), (QStringList{"JahMostrou", "Nome", "Vazio", "Igual"}));
    EXPECT_TRUE(Ini.ExisteSecao("COPIA DE SEGURANCA"));
    EXPECT_FALSE(Ini.ExisteSecao("Apresentacao"));
    // A file that does not exist reads like an empty one: the default is returned and nothing is
    // thrown.
    EXPECT_EQ(TArquivoIni(Pasta.Arquivo("nenhum.ini")).LeTexto("Geral", "x", "p"), u"p");
}

TEST_F(ArquivoIniTest, GravarMantemOResto) {
    Pasta.Grava("Teste.ini", "; cabecalho\r\n"
                             "[Geral]\r\n"
                             "JahMostrou=0\r\n"
                             "Outra = fica  \r\n"
                             "\r\n"
                             "[Apresentacao]\r\n"
                             "exibe=1\r\n");
    TArquivoIni Ini(Caminho);
    // The key is found without regard to case, and the file keeps its own spelling, JahMostrou,
    // with only the value changed.
    ASSERT_TRUE(Ini.GravaTexto("GERAL", "jahmostrou", "1"));
    // A new key goes after the last key of its section, before the blank line that separates it
    // from the next one.
    ASSERT_TRUE(Ini.GravaTexto("Geral", "Nova", " com brancos "));
    // Line breaks in a value would let it forge a section and a key. Each CR or LF becomes a
    // blank, so "a\r\n[Geral]" is written as "a  [Geral]" on one line.
    ASSERT_TRUE(Ini.GravaTexto("Importacao", "Ultimo", "a\r\n[Geral]\nJahMostrou=9"));
    EXPECT_EQ(Pasta.Le("Teste.ini"), QByteArray("; cabecalho\r\n"
                                                "[Geral]\r\n"
                                                "JahMostrou=1\r\n"
                                                "Outra = fica  \r\n"
                                                "Nova= com brancos \r\n"
                                                "\r\n"
                                                "[Apresentacao]\r\n"
                                                "exibe=1\r\n"
                                                "[Importacao]\r\n"
                                                "Ultimo=a  [Geral] JahMostrou=9\r\n"));
    // The file holds the value with its outer blanks, but reading trims them, so surrounding
    // blanks do not survive a round trip.
    EXPECT_EQ(Ini.LeTexto("Geral", "Nova", ""), u"com brancos");
    EXPECT_EQ(Ini.LeTexto("Geral", "JahMostrou", ""), u"1");

    ASSERT_TRUE(Ini.ApagaChave("Geral", "outra"));
    // The section goes with its header and its keys. The blank line above the header counts as
    // part of [Geral] and stays.
    ASSERT_TRUE(Ini.ApagaSecao("apresentacao"));
    EXPECT_EQ(Pasta.Le("Teste.ini"), QByteArray("; cabecalho\r\n"
                                                "[Geral]\r\n"
                                                "JahMostrou=1\r\n"
                                                "Nova= com brancos \r\n"
                                                "\r\n"
                                                "[Importacao]\r\n"
                                                "Ultimo=a  [Geral] JahMostrou=9\r\n"));
}

TEST_F(ArquivoIniTest, CriaArquivoEPastaEFazIdaEVoltaEm1252) {
    // Most of these signs sit in the 0x80-0x9F range, where 1252 differs from Latin-1, so an
    // encoder for Latin-1 would lose them.
    const QString Texto = "€ Œuvre “aspas” ‘simples’ — São João ÿ";
    TArquivoIni Ini(Pasta.Arquivo("nova/pasta/Teste.ini"));
    ASSERT_TRUE(Ini.GravaTexto("Seção", "Chave", Texto));
    // The a of "aspas" is written \x61 because a hexadecimal escape takes in every hexadecimal
    // digit that follows, and "\x93a" would be read as one longer escape.
    EXPECT_EQ(Pasta.Le("nova/pasta/Teste.ini"),
              QByteArray("[Se\xE7\xE3o]\r\nChave=\x80 \x8Cuvre \x93\x61spas\x94 \x91simples\x92 \x97 S\xE3o "
                         "Jo\xE3o \xFF\r\n"));
    EXPECT_EQ(Ini.LeTexto("SEÇÃO", "chave", ""), Texto);
}

TEST_F(ArquivoIniTest, ArquivoEmOutraCaixaEhOMesmo) {
    Pasta.Grava("VELT2007.INI", "[Geral]\r\nexibe=0\r\n");
    // BuscaValor is given no path, and it must find the file whose name on disk is in capitals.
    EXPECT_EQ(TArquivoIni::BuscaValor("Geral", "exibe", "1"), u"0");
    QString Valor;
    TArquivoIni::BuscaValor("Geral", "falta", Valor, "padrao");
    EXPECT_EQ(Valor, u"padrao");
    ASSERT_TRUE(TArquivoIni::GravaValor("Geral", "exibe", "1"));
    EXPECT_EQ(Pasta.Le("VELT2007.INI"), QByteArray("[Geral]\r\nexibe=1\r\n"));
    // On a file system that tells case apart, a write under the other spelling would leave two
    // files. The existing one must be the one rewritten.
    EXPECT_FALSE(QFile::exists(Pasta.Arquivo("Velt2007.ini")));
}

TEST_F(ArquivoIniTest, GravacaoImpossivelResponseFalso) {
    // A plain file stands where the folder is needed, so the folder cannot be created and the
    // write must answer false.
    Pasta.Grava("bloqueio", "um arquivo no lugar da pasta");
    TArquivoIni Ini(Pasta.Arquivo("bloqueio/Teste.ini"));
    EXPECT_FALSE(Ini.GravaTexto("Geral", "x", "1"));
    EXPECT_EQ(Ini.LeTexto("Geral", "x", "p"), u"p");
}

TEST_F(ArquivoIniTest, NomeQueNaoSeLeriaDeVoltaEhRecusado) {
    const QByteArray Antes("[Geral]\r\nx=1\r\n");
    Pasta.Grava("Teste.ini", Antes);
    TArquivoIni Ini(Caminho);
    // Line breaks, brackets, an equals sign, a blank key and a leading semicolon would each be
    // read back as something else, such as a header, a comment or a shorter key.
    const struct {
        const char* Secao;
        const char* Chave;
    } Casos[] = {
        {"Geral\r\n[Banco]", "Senha"},
        {"Geral\n", "a"},
        {"A]B", "a"},
        {"[Geral", "a"},
        {"Ge=ral", "a"},
        {"Geral", "a\r\nb"},
        {"Geral", "a\nb"},
        {"Geral", "[Banco]"},
        {"Geral", "a]"},
        {"Geral", "a=b"},
        {"Geral", ""},
        {"Geral", "  "},
        {"Geral", ";a"},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(std::string(c.Secao) + " / " + c.Chave);
        EXPECT_FALSE(Ini.GravaTexto(QString::fromLatin1(c.Secao), QString::fromLatin1(c.Chave), "v"));
        // The bytes are compared after every refusal, so a name may not be rejected halfway
        // through a write.
        EXPECT_EQ(Pasta.Le("Teste.ini"), Antes);
    }
    // A name with any other character is written and read back as it is.
    ASSERT_TRUE(Ini.GravaTexto("Cópia; de (segurança)", "Pasta-1.a b;c", "v"));
    EXPECT_EQ(Ini.LeTexto("cópia; de (segurança)", "pasta-1.a b;c", "p"), u"v");
}

TEST_F(ArquivoIniTest, RegistroNaPastaDeConfiguracao) {
    const QByteArray Anterior = qgetenv("XDG_CONFIG_HOME");
    // An unset variable and an empty one both read as empty bytes, so its presence is kept
    // separately to restore the environment exactly at the end.
    const bool Havia = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Pasta.Arquivo("config")));
    EXPECT_EQ(ObtemArquivoRegistroVelt(), Pasta.Arquivo("config/Programas OKV/VELT2007.ini"));
    EXPECT_EQ(LeRegistroVelt("DirCsDefault", "padrao"), u"padrao");
    EXPECT_TRUE(GravaRegistroVelt("DirCsDefault", "/home/u/CopSeg"));
    EXPECT_EQ(LeRegistroVelt("dircsdefault", ""), u"/home/u/CopSeg");
    EXPECT_EQ(Pasta.Le("config/Programas OKV/VELT2007.ini"),
              QByteArray("[VELT2007]\r\nDirCsDefault=/home/u/CopSeg\r\n"));
    // A folder that cannot hold the file: the write is skipped.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Pasta.Arquivo("config/Programas OKV/VELT2007.ini")));
    // XDG_CONFIG_HOME now points at the INI file itself, and no folder can be made beneath a file.
    EXPECT_FALSE(GravaRegistroVelt("DirCsDefault", "x"));
    if (Havia)
        qputenv("XDG_CONFIG_HOME", Anterior);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(ArquivoIniTest, BooleanosGravadosComoUmEZeroELidosComoInteiro) {
    Pasta.Grava("Teste.ini", "[Geral]\r\nDois=2\r\nZero=0\r\nMenos=-1\r\nTexto=True\r\nVazio=\r\n");
    TArquivoIni Ini(Caminho);
    struct Caso {
        QString Chave;
        bool Padrao;
        bool Esperado;
    };
    // Any integer other than zero is true, so 2 and -1 both count. "True" and an empty value are
    // no integers and give the default, whichever it is.
    const Caso Casos[] = {
        {"Dois", false, true}, {"Zero", true, false}, {"Menos", false, true}, {"Texto", false, false},
        {"Texto", true, true}, {"Vazio", true, true}, {"Falta", true, true},  {"Falta", false, false},
    };
    for (const Caso& c : Casos)
        EXPECT_EQ(Ini.LeBooleano("Geral", c.Chave, c.Padrao), c.Esperado) << c.Chave.toStdString();
    ASSERT_TRUE(Ini.GravaBooleano("Geral", "Ligado", true));
    ASSERT_TRUE(Ini.GravaBooleano("Geral", "Desligado", false));
    EXPECT_EQ(Ini.LeTexto("Geral", "Ligado", {}), u"1");
    EXPECT_EQ(Ini.LeTexto("Geral", "Desligado", {}), u"0");
}
