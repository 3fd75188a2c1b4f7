/*
 * Pins down free functions for month names, digit tests, fixed-width fields, paths, names and
 * rounded sums, largely through tables of input and expected result. Amounts for the rounding
 * functions are qint64 ten-thousandths, and the digit separator in a literal sits where the
 * decimal point would be: 1'0050 is 1.0050. Functions that edit their argument in place are given
 * a copy, so the original text is still there for the failure message. RaizesFundos hands out a
 * text that outlives its test, which therefore empties it at the end.
 */
#include "Util.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Meses, TabelasDeTrezeEntradas) {
    EXPECT_EQ(NomeMesAbreviado(1), u"Jan");
    EXPECT_EQ(NomeMesAbreviado(9), u"Set");
    EXPECT_EQ(NomeMesAbreviado(13), u"13º");
    EXPECT_EQ(NomeMesPorExtenso(3), u"Março");
    EXPECT_EQ(NomeMesPorExtenso(12), u"Dezembro");
    EXPECT_EQ(NomeMesPorExtenso(13), u"13º");
    // Out of range on both sides must give an empty text rather than a read outside the table.
    for (int Mes : {0, 14, -1}) {
        EXPECT_TRUE(NomeMesAbreviado(Mes).isEmpty()) << Mes;
        EXPECT_TRUE(NomeMesPorExtenso(Mes).isEmpty()) << Mes;
    }
    // Ties the two tables together: "Set" must open the full name of month 9, so a row shifted in
    // one of them shows up here.
    for (int Mes = 1; Mes <= 12; ++Mes)
        EXPECT_TRUE(NomeMesPorExtenso(Mes).startsWith(NomeMesAbreviado(Mes))) << Mes;
}

// An empty text passes both tests, so a caller that needs a value must check for emptiness itself.
// The separators accepted are the dot, slash and hyphen of a formatted identifier; a blank or a
// comma fails. Arabic-Indic digits fail too, which rules out a Unicode-wide test such as
// QChar::isDigit.
TEST(Digitos, TestesDeCaracteres) {
    struct Caso {
        QString Texto;
        bool SoDigitos;
        bool ComSeparadores;
    };
    const Caso Casos[] = {
        {"", true, true},       {"0123456789", true, true}, {"12.345.678/0001-95", false, true},
        {"12 3", false, false}, {"1,5", false, false},      {"١٢", false, false}, // other digit sets
        {"-./", false, true},   {"12a", false, false},
    };
    for (const Caso& c : Casos) {
        EXPECT_EQ(SoDigitos(c.Texto), c.SoDigitos) << c.Texto;
        EXPECT_EQ(SoDigitosESeparadores(c.Texto), c.ComSeparadores) << c.Texto;
    }
}

// The width means something different in each helper. PreencheZeros takes it as a minimum and
// counts the sign in it (-5 in 4 is "-005"); CompletaBrancos is exact, cutting "ABCDEF" to "ABC";
// CompletaZeros drops the blanks around the text before filling, yet leaves 18 characters uncut in
// a width of 17. AcrescentaCaracteres takes a number of characters to add, so "AB" with 3 ends up
// five long.
TEST(LargurasFixas, ZerosEBrancos) {
    EXPECT_EQ(PreencheZeros(123, 2), u"123");
    EXPECT_EQ(PreencheZeros(123, 6), u"000123");
    EXPECT_EQ(PreencheZeros(0, 4), u"0000");
    EXPECT_EQ(PreencheZeros(-5, 4), u"-005");
    EXPECT_EQ(CompletaBrancos("", 3), u"   ");
    EXPECT_EQ(CompletaBrancos("ABCDEF", 3), u"ABC");
    EXPECT_EQ(CompletaBrancos("AB", 4), u"AB  ");
    EXPECT_EQ(CompletaBrancos("AB", 0), u"");
    EXPECT_EQ(CompletaZeros("  123 ", 17), u"00000000000000123");
    EXPECT_EQ(CompletaZeros("123456789012345678", 17), u"123456789012345678");
    EXPECT_EQ(AcrescentaCaracteres("AB", 3, u'*'), u"AB***");
    EXPECT_EQ(AcrescentaCaracteres("AB", 0, u'*'), u"AB");
}

// The fraction is dropped towards zero: 1234.9999 gives 1234 and -12.5 gives -12. The sign
// survives even when the integer part is zero, so -0.5 in a width of 4 is "-000".
TEST(LargurasFixas, PreencheZerosRealTruncaSemArredondar) {
    struct Caso {
        int Largura;
        qint64 Valor; // ten-thousandths
        QString Esperado;
    };
    const Caso Casos[] = {
        {6, 1234'9999, "001234"},
        {3, 12345'0000, "12345"},
        {4, 0, "0000"},
        {4, 9999, "0000"},
        {4, -12'5000, "-012"},
        {4, -5000, "-000"},
        {40, 1'0000, QString(29, u'0') + "1"}, // at most 30
    };
    for (const Caso& c : Casos)
        EXPECT_EQ(PreencheZerosReal(c.Largura, c.Valor), c.Esperado) << c.Valor;
}

// A text of zeros alone ends up empty, not "0", and a leading blank stops the removal before it
// starts.
TEST(LargurasFixas, RetiraZerosEsquerda) {
    const std::pair<QString, QString> Casos[] = {
        {"00123", "123"}, {"0000", ""}, {"", ""}, {"1020", "1020"}, {" 01", " 01"}};
    for (const auto& [Texto, Esperado] : Casos) {
        QString t = Texto;
        RetiraZerosEsquerda(t);
        EXPECT_EQ(t, Esperado) << Texto;
    }
}

// The two functions split at the last separator and the folder half keeps it, so joining both
// results gives the original text back.
TEST(Caminhos, PastaENomeMesmoComNomesLongos) {
    const QString NomeLongo = QString(150, u'x') + ".dec";
    const QString Caminho = "C:\\Velt\\Declaracoes\\" + NomeLongo;
    EXPECT_EQ(CortaAposUltimo(Caminho, u'\\'), u"C:\\Velt\\Declaracoes\\");
    EXPECT_EQ(ExtraiAposUltimo(Caminho, u'\\'), NomeLongo);
    EXPECT_EQ(CortaAposUltimo("a\\b\\c.txt", u'\\'), u"a\\b\\");
    EXPECT_EQ(ExtraiAposUltimo("a\\b\\c.txt", u'\\'), u"c.txt");
    EXPECT_EQ(CortaAposUltimo("pasta\\", u'\\'), u"pasta\\");
    EXPECT_EQ(ExtraiAposUltimo("pasta\\", u'\\'), u"");
    // No folder part: the whole text is the name, however long.
    EXPECT_EQ(CortaAposUltimo(NomeLongo, u'\\'), u"");
    EXPECT_EQ(ExtraiAposUltimo(NomeLongo, u'\\'), NomeLongo);
}

// Positions count from 1. A field of digits alone is read as cents and loses its leading zeros:
// position 3, size 15 is "000000000123456", hence "1234,56". Anything else comes back as it
// stands, blanks included, and a position past the end of the line gives an empty text.
TEST(ValorCentavos, CamposDeDigitosEOutros) {
    const QString Linha = "AB000000000123456XY000000000000005  12,5           ";
    struct Caso {
        int Posicao;
        int Tamanho;
        QString Esperado;
    };
    const Caso Casos[] = {
        {3, 15, "1234,56"},
        {20, 15, "0,05"},
        {3, 20, "1234,56"}, // cut to 15 characters before the test for digits
        {1, 20, "AB0000000001234"},
        {3, 16, "1234,56"},
        {37, 4, "12,5"},
        {41, 5, "     "},
        {200, 5, ""},
        {1, 2, "AB"},
    };
    for (const Caso& c : Casos)
        EXPECT_EQ(ExtraiValorCentavos(Linha, c.Posicao, c.Tamanho), c.Esperado) << c.Posicao;
    // The widest field: 15 digits leave 13 before the comma, with nothing lost.
    EXPECT_EQ(ExtraiValorCentavos("999999999999999", 1, 15), u"9999999999999,99");
}

// A run of blanks separates once and blanks at the ends make no word. Words are numbered from 1,
// so 0 gives an empty text, as does a number past the last word.
TEST(Palavras, ContaEObtem) {
    EXPECT_EQ(ContaPalavras(""), 0);
    EXPECT_EQ(ContaPalavras("   "), 0);
    EXPECT_EQ(ContaPalavras("JOSE"), 1);
    EXPECT_EQ(ContaPalavras("  JOSE   DA  SILVA "), 3);
    EXPECT_EQ(ObtemPalavra("  JOSE   DA  SILVA ", 1), u"JOSE");
    EXPECT_EQ(ObtemPalavra("  JOSE   DA  SILVA ", 3), u"SILVA");
    EXPECT_EQ(ObtemPalavra("  JOSE   DA  SILVA ", 4), u"");
    EXPECT_EQ(ObtemPalavra("JOSE", 0), u"");
}

// With TrocaPontos the dot and the apostrophe turn into blanks before runs of blanks are
// collapsed, which is why "J. R." becomes "J R" with a single blank. Hyphen and slash stay either
// way.
TEST(Palavras, NormalizaNome) {
    struct Caso {
        QString Texto;
        bool TrocaPontos;
        QString Esperado;
    };
    const Caso Casos[] = {
        {"  joão   d'ávila  ", false, "JOAO D'AVILA"},
        {"  joão   d'ávila  ", true, "JOAO D AVILA"},
        {"J. R. SILVA", true, "J R SILVA"},
        {"J. R. SILVA", false, "J. R. SILVA"},
        {"ÀÁÂÃàáâã ÇçÉÊéê Íí ÓÔÕóôõ ÚÜúü", false, "AAAAAAAA CCEEEE II OOOOOO UUUU"},
        // Outside the folded set the character stays as it is.
        {"Èè Ëë Ää Ññ Øø ÿ", false, "Èè Ëë Ää Ññ Øø ÿ"},
        {"a-b/c", true, "A-B/C"},
        {"", true, ""},
    };
    for (const Caso& c : Casos)
        EXPECT_EQ(NormalizaNome(c.Texto, c.TrocaPontos), c.Esperado) << c.Texto;
}

// Folds more letters than NormalizaNome does: È, Ä and Ñ lose their accents here and keep them
// there. Replacement is one for one, so the seven characters of the "Æ€ß" case still make seven,
// and blanks are not collapsed.
TEST(Palavras, RetiraAcentos) {
    const std::pair<QString, QString> Casos[] = {
        {"joão da conceição", "JOAO DA CONCEICAO"},
        {"ÀÁÂÃÄÅàáâãäå", "AAAAAAAAAAAA"},
        {"ÈÉÊËèéêë ÌÍÎÏìíîï Ññ", "EEEEEEEE IIIIIIII NN"},
        {"ÒÓÔÕÖòóôõö ÙÚÛÜùúûü", "OOOOOOOOOO UUUUUUUU"},
        {"Ýýÿ\u0178", "YYYY"},
        // Any other character above 127 becomes a blank; below 128 nothing changes.
        {"Æ€ß«x»\u4E2D", "    X  "},
        {"a1-b_c!~", "A1-B_C!~"},
    };
    for (const auto& [Texto, Esperado] : Casos) {
        QString t = Texto;
        RetiraAcentos(t);
        EXPECT_EQ(t, Esperado) << Texto;
    }
}

// A separator at the very end leaves an empty last word, unless particles are being omitted, which
// drops it as well. Particles are recognised in either case ("DA", "dos"), but "e" counts as a
// word.
TEST(Palavras, SeparaPalavras) {
    struct Caso {
        QString Texto;
        bool OmiteParticulas;
        QStringList Esperado;
    };
    const Caso Casos[] = {
        {"JOSE DA SILVA", false, {"JOSE", "DA", "SILVA"}},
        {"JOSE DA SILVA", true, {"JOSE", "SILVA"}},
        {"maria dos santos e de em das do", true, {"maria", "santos", "e"}},
        {"D'AVILA,COSTA-LIMA.S/A:X;Y", false, {"D", "AVILA", "COSTA", "LIMA", "S", "A", "X", "Y"}},
        {"  JOSE    SILVA", false, {"JOSE", "SILVA"}},
        {"JOSE SILVA ", false, {"JOSE", "SILVA", ""}},
        {"JOSE SILVA.", false, {"JOSE", "SILVA", ""}},
        {"JOSE SILVA ", true, {"JOSE", "SILVA"}},
        {"", false, {}},
    };
    for (const Caso& c : Casos) {
        // Starts with an old entry to show that the list is replaced, not appended to, even when
        // the text is empty.
        QStringList Lista = {"antigo"};
        SeparaPalavras(c.Texto, Lista, c.OmiteParticulas);
        EXPECT_EQ(Lista, c.Esperado) << c.Texto;
    }
}

// The sum is rounded, not its terms: 1000.1234 + 2000.4321 = 3000.5555 gives 3000.56, while
// rounding first would give 3000.55. Precisao limits the total digits, so with 15 a number of 14
// integer digits keeps one decimal place and one of 15 digits keeps none.
TEST(SomaArredondada, ArredondaExatoAMetadeParaLongeDoZero) {
    struct Caso {
        int Precisao;
        int Decimais;
        qint64 A;
        qint64 B;
        qint64 Esperado;
    };
    // Values in ten-thousandths.
    const Caso Casos[] = {
        {15, 2, 1'0050, 0, 1'0100}, // 1.005 -> 1.01 (binary floating point gives 1.00)
        {15, 2, 1'0049, 0, 1'0000},
        {15, 2, -1'0050, 0, -1'0100}, // half away from zero
        {15, 2, 2675, 0, 2700},       // 0.2675 -> 0.27
        {15, 2, 1000'1234, 2000'4321, 3000'5600},
        {18, 2, 123456789012'3450, 0, 123456789012'3500},
        {18, 4, 1'2345, 1'1111, 2'3456}, // four places or more: exact sum
        {15, 0, 2'5000, 0, 3'0000},
        {15, 0, -2'5000, 0, -3'0000},
        // More integer digits than the precision leaves room for: fewer places kept.
        {15, 2, 1234567890123'4567, 0, 1234567890123'4600},
        {15, 2, 12345678901234'5678, 0, 12345678901234'6000},
        {15, 2, 123456789012345'4999, 0, 123456789012345'0000},
        {6, 2, 9999'9950, 0, 10000'0000},
        {15, 2, 0, 0, 0},
    };
    for (const Caso& c : Casos)
        EXPECT_EQ(SomaArredondada(c.Precisao, c.Decimais, c.A, c.B), c.Esperado) << c.A << " + " << c.B;
}

// The limit is that of qint64 itself, in both directions; a sum beyond it must throw instead of
// wrapping round.
TEST(SomaArredondada, ForaDoAlcanceLevantaErro) {
    const qint64 Maximo = std::numeric_limits<qint64>::max();
    EXPECT_THROW(SomaArredondada(18, 4, Maximo, 1), EErroTotalizacao);
    EXPECT_THROW(SomaArredondada(18, 4, -Maximo, -Maximo), EErroTotalizacao);
    // EXPECT_THROW checks the type alone, so the message needs a catch of its own; FAIL covers the
    // case where nothing is thrown.
    try {
        SomaArredondada(18, 4, Maximo, Maximo);
        FAIL();
    } catch (const EErroTotalizacao& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), u"Erro na totalização dos valores.");
    }
    EXPECT_EQ(SomaArredondada(18, 4, 92233720368'5477, 0), 92233720368'5477);
}

TEST(RaizesFundos, TextoUnicoDoPrograma) {
    RaizesFundos() = "12345678";
    RaizesFundos() += "87654321";
    EXPECT_EQ(RaizesFundos(), u"1234567887654321");
    // The text belongs to the whole process, and what stayed in it would reach later tests.
    RaizesFundos().clear();
    EXPECT_TRUE(RaizesFundos().isEmpty());
}

// A text that is not a number counts as 0, so an empty or damaged year compares as earlier than a
// real one instead of raising an error.
TEST(Anos, ComparadosComoNumeros) {
    struct TCaso {
        const char* Texto;
        int Numero;
    };
    // A column of fixed width may bring blanks, which would put "2004 " after "2004" as text.
    const TCaso Casos[] = {{"2005", 2005}, {" 2004 ", 2004}, {"1999", 1999}, {"", 0}, {"20x5", 0}};
    for (const TCaso& c : Casos)
        EXPECT_EQ(NumeroAno(QString::fromLatin1(c.Texto)), c.Numero) << c.Texto;
    EXPECT_FALSE(NumeroAno(u"2004 ") > 2004);
}
