#include "MotorCalculadora.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// A calculator of its own per case, with its tape recorded.
struct TCalculadoraTeste {
    TMotorCalculadora Motor;
    QStringList Fita;

    explicit TCalculadoraTeste(TModoDecimais Modo = TModoDecimais::Fixa2) {
        Motor.AoEscreverFita = [this](const QString& Linha) { Fita.append(Linha); };
        Motor.IniciaJanela();
        Motor.SetModo(Modo);
    }
    void Digita(const QString& Teclas) {
        for (const QChar c : Teclas)
            Motor.TeclaPressionada(c);
    }
    // The visor as the LED shows it, without the padding.
    QString Visor() const {
        QString Texto = Motor.TextoVisor();
        Texto.remove(u' ');
        return Motor.EmErro() ? QStringLiteral("Erro") : Texto;
    }
};

const char* NomeModo(TModoDecimais Modo) {
    switch (Modo) {
    case TModoDecimais::Fixa2:
        return "0,00";
    case TModoDecimais::Fixa4:
        return "0,0000";
    case TModoDecimais::Livre:
        return "Livre";
    }
    return "";
}

} // namespace

TEST(MotorCalculadora, FormataMascara) {
    struct Caso {
        const char* Mascara;
        long double Valor;
        const char* Esperado;
    };
    // clang-format off
    const Caso Casos[] = {
        {TMotorCalculadora::MascaraVisor, 1234.5L,         "          1.234,500000000"},
        {TMotorCalculadora::MascaraVisor, 0,               "              0,000000000"},
        {TMotorCalculadora::MascaraVisor, -2.5L,           "              2,500000000"}, // magnitude only
        {TMotorCalculadora::MascaraVisor, 123,             "            123,000000000"}, // no point before 123
        {TMotorCalculadora::MascaraVisor, 2.0L / 3,        "              0,666666667"}, // rounded
        {TMotorCalculadora::MascaraVisor, 99999999999.99L, " 99.999.999.999,990000000"}, // decimal, not binary
        {TMotorCalculadora::MascaraVisor, 0.0000000005L,   "              0,000000001"},
        {TMotorCalculadora::MascaraVisor, 123456789012.0L, "123.456.789.012,000000000"}, // first position a digit
        {TMotorCalculadora::MascaraVisor, 1e15L,           "000.000.000.000,000000000"}, // upper digits dropped
        {"99.999", 5,         "00.005"}, // a point right of a 9 stays
        {"Z.ZZ9", 5,          "    5"},
        {"Z.ZZ9", 1234567,    "4.567"},
        {"ZZ9,9", 0.25L,      "  0,3"}, // half away from zero
        {"ZZ9,9", 9.96L,      " 10,0"},
        {"zz9,99", 7.005L,    "  7,01"},
    };
    // clang-format on
    for (const auto& c : Casos)
        EXPECT_EQ(TMotorCalculadora::FormataMascara(QString::fromLatin1(c.Mascara), c.Valor),
                  QString::fromLatin1(c.Esperado))
            << c.Mascara << " " << double(c.Valor);
}

TEST(MotorCalculadora, TextoGeralSemExpoenteELidoDeVolta) {
    struct Caso {
        long double Valor;
        const char* Texto;
    };
    const Caso Casos[] = {
        {0, "0"},
        {1234.5L, "1234,5"},
        {-8, "-8"},
        {1.0L / 3, "0,333333333333333"},
        {2.0L / 3, "0,666666666666667"},
        {5e-6L, "0,000005"}, // was carried as 56,00 from its exponent form
        {-1.25e-7L, "-0,000000125"},
        {1e20L, "100000000000000000000"},
        {99999999999.99L, "99999999999,99"},
        {1234.56L, "1234,56"},
    };
    for (const auto& c : Casos) {
        EXPECT_EQ(TMotorCalculadora::TextoGeral(c.Valor), QString::fromLatin1(c.Texto)) << double(c.Valor);
        const long double Lido = TMotorCalculadora::ValorDoTexto(QString::fromLatin1(c.Texto));
        EXPECT_NEAR(double(Lido), double(c.Valor), 1e-15 * (1 + std::abs(double(c.Valor)))) << c.Texto;
    }
    EXPECT_EQ(TMotorCalculadora::ValorDoTexto(QStringLiteral(",5")), 0.5L);
    EXPECT_EQ(TMotorCalculadora::ValorDoTexto(QStringLiteral("-,25")), -0.25L);
    EXPECT_EQ(TMotorCalculadora::ValorDoTexto(QStringLiteral("7,")), 7.0L);
    EXPECT_EQ(TMotorCalculadora::ValorDoTexto(QStringLiteral("-")), 0.0L);
    EXPECT_EQ(TMotorCalculadora::ValorDoTexto(QString()), 0.0L);
}

TEST(MotorCalculadora, TeclasEVisorPorModo) {
    struct Caso {
        TModoDecimais Modo;
        const char* Teclas;
        const char* Visor;
    };
    // clang-format off
    const Caso Casos[] = {
        {TModoDecimais::Fixa2, "",                  "0,00"},
        {TModoDecimais::Livre, "",                  "0"},
        {TModoDecimais::Fixa4, "",                  "0,0000"},
        {TModoDecimais::Fixa2, "123",               "123"},      // typing shows what was typed
        {TModoDecimais::Fixa2, "12,",               "12,"},      // a comma just typed
        {TModoDecimais::Fixa2, "12,300",            "12,300"},
        {TModoDecimais::Fixa2, ",5",                "0,5"},
        {TModoDecimais::Fixa2, "123456789012",      "12.345.678.901"}, // twelfth digit refused
        {TModoDecimais::Fixa2, "1234567890,12345",  "1.234.567.890,123"}, // 15 characters; 13 cells
        {TModoDecimais::Fixa2, "123456789012,3",    "12.345.678.901,3"}, // a comma still fits after 11
        {TModoDecimais::Fixa2, "2/3=",              "0,66"},     // cut, not rounded
        {TModoDecimais::Fixa4, "2/3=",              "0,6666"},
        {TModoDecimais::Livre, "2/3=",              "0,666666667"},
        {TModoDecimais::Livre, "10000000000/3=",    "3.333.333.333,333"},
        {TModoDecimais::Fixa2, "5+3+",              "8,00"},
        {TModoDecimais::Fixa2, "5+=",               "10,00"},    // the visor is both operands
        {TModoDecimais::Fixa2, "5+-3=",             "2,00"},     // a second operator replaces the first
        {TModoDecimais::Fixa2, "6*7=",              "42,00"},
        {TModoDecimais::Fixa2, "1,5*1,5=",          "2,25"},
        {TModoDecimais::Livre, "1/8=",              "0,125"},
        {TModoDecimais::Fixa2, "3-5=",              "-2,00"},
        {TModoDecimais::Fixa2, "5S",                "-5"},       // the entry goes on negated
        {TModoDecimais::Fixa2, "5S3",               "-53"},
        {TModoDecimais::Fixa2, "123\b",             "12,00"},    // CE deletes the last character
        {TModoDecimais::Fixa2, "1,2\b\b",           "1,00"},
        {TModoDecimais::Fixa2, "5+\b3=",            "3,00"},     // CE drops the pending operator
        {TModoDecimais::Fixa2, "5+3C",              "0"},        // AC shows a bare 0
        {TModoDecimais::Fixa2, "5+3\x1b",           "0"},
        {TModoDecimais::Fixa2, "5+3\r",             "8,00"},
        {TModoDecimais::Fixa2, "1.5+1,5=",          "3,00"},     // a point is the comma
        {TModoDecimais::Fixa2, "99999999999+1=",    "Erro"},
        {TModoDecimais::Fixa2, "99999999999+0,99=", "99.999.999.999,99"}, // the ceiling itself is fine
        {TModoDecimais::Fixa2, "5/0=",              "Erro"},
        {TModoDecimais::Fixa2, "0/0=",              "Erro"},
        {TModoDecimais::Fixa2, "5/0=7",             "7"},        // the next digit clears the error
        {TModoDecimais::Fixa2, "99999999999S-1=",   "Erro"},     // twelve integer digits below zero
        {TModoDecimais::Fixa2, "99999999999S",      "-99.999.999.999"},
        {TModoDecimais::Fixa2, "12345678901,12S",   "-12.345.678.901,1"}, // a decimal gives its cell to the sign
        {TModoDecimais::Livre, "1234,5678S",        "-1.234,5678"},
    };
    // clang-format on
    for (const auto& c : Casos) {
        TCalculadoraTeste Calc(c.Modo);
        Calc.Digita(QString::fromLatin1(c.Teclas));
        EXPECT_EQ(Calc.Visor(), QString::fromLatin1(c.Visor)) << NomeModo(c.Modo) << " " << c.Teclas;
    }
}

TEST(MotorCalculadora, FitaDeCadaPasso) {
    struct Caso {
        const char* Teclas;
        const char* Fita;
    };
    // clang-format off
    const Caso Casos[] = {
        {"5+3+",           "5+|3+|8,00=|8,00+"},
        {"5+3=",           "5+|3 |8,00="},
        {"5+-3=",          "5+|5,00-|3 |2,00="},
        {"=",              "0,00="},
        {"5S",             "-5="},
        {"7M+CMR",         "0C|7,00M"},
        {"5/0=",           "5/|0 |** Erro **"},
        {"2*3+1=",         "2x|3x|6,00=|6,00+|1 |7,00="},
        {"99999999999+1+", "99.999.999.999+|1+|** Erro **"}, // the tape writes what the visor shows
    };
    // clang-format on
    for (const auto& c : Casos) {
        TCalculadoraTeste Calc;
        Calc.Digita(QString::fromLatin1(c.Teclas));
        EXPECT_EQ(Calc.Fita.join(u'|'), QString::fromLatin1(c.Fita)) << c.Teclas;
    }
}

TEST(MotorCalculadora, MemoriaEPrefixo) {
    struct Caso {
        const char* Teclas;
        long double Memoria;
        bool Marca;
        const char* Visor;
    };
    // clang-format off
    const Caso Casos[] = {
        {"5M+",        5,  true,  "5"},
        {"5M+M+",      10, true,  "5"},
        {"5M-",        -5, true,  "5"},
        {"5M+MC",      0,  false, "5"},
        {"5m+mc",      0,  false, "5"},   // letters in either case
        {"5M+CC",      0,  false, "0"},   // a second AC clears the memory
        {"5M+C",       5,  true,  "0"},   // one AC does not
        {"5M+MR",      0,  false, "5"},   // recalling what the visor shows clears the memory
        {"7M+CMR",     7,  true,  "7,00"},
        {"5M*3",       0,  false, "53"},  // any other key ends the prefix and does nothing
        {"5M+5/0=",    5,  true,  "Erro"},
        {"5M+C99999999999+1=", 5, true, "Erro"},
        {"1,5M+M+C2*MR=", 3, true, "6,00"},
    };
    // clang-format on
    for (const auto& c : Casos) {
        TCalculadoraTeste Calc;
        Calc.Digita(QString::fromLatin1(c.Teclas));
        EXPECT_EQ(Calc.Motor.Memoria(), c.Memoria) << c.Teclas;
        EXPECT_EQ(Calc.Motor.MarcaMemoria(), c.Marca) << c.Teclas;
        EXPECT_EQ(Calc.Visor(), QString::fromLatin1(c.Visor)) << c.Teclas;
        EXPECT_FALSE(Calc.Motor.PrefixoMemoria()) << c.Teclas;
    }
}

TEST(MotorCalculadora, EstadoDepoisDeErroEMarcas) {
    TCalculadoraTeste Calc;
    Calc.Digita(QStringLiteral("8/"));
    EXPECT_EQ(Calc.Motor.MarcaOperacao(), u'/');
    EXPECT_EQ(Calc.Motor.OperacaoPendente(), u'/');
    EXPECT_TRUE(Calc.Motor.NovaEntrada());
    Calc.Digita(QStringLiteral("0="));
    EXPECT_TRUE(Calc.Motor.EmErro());
    EXPECT_TRUE(Calc.Motor.MarcaOperacao().isNull());
    EXPECT_TRUE(Calc.Motor.OperacaoPendente().isNull());
    EXPECT_EQ(Calc.Motor.Acumulador(), 0);
    EXPECT_EQ(Calc.Motor.ValorVisor(), 0);
    EXPECT_EQ(Calc.Motor.Entrada(), u"");

    // A value too large to show keeps every value: only the visor says Erro.
    TCalculadoraTeste Grande;
    Grande.Digita(QStringLiteral("99999999999M+M+MR"));
    EXPECT_TRUE(Grande.Motor.EmErro());
    EXPECT_EQ(Grande.Motor.ValorVisor(), 199999999998.0L);
    EXPECT_EQ(Grande.Motor.Entrada(), u"199999999998");
    EXPECT_TRUE(Grande.Motor.NovaEntrada());

    TCalculadoraTeste Negativo;
    Negativo.Digita(QStringLiteral("3-5="));
    EXPECT_TRUE(Negativo.Motor.Negativo());
    Negativo.Digita(QStringLiteral("S"));
    EXPECT_FALSE(Negativo.Motor.Negativo());
    // The minus sign stands first, so that the display puts it left of the first digit.
    Negativo.Digita(QStringLiteral("S"));
    EXPECT_EQ(Negativo.Motor.TextoVisor().front(), u'-');
}

TEST(MotorCalculadora, ColarEntraComoDigitadoSemLetras) {
    struct Caso {
        const char* Texto;
        const char* Entrada;
        const char* Visor;
    };
    // clang-format off
    const Caso Casos[] = {
        {"1.234,5",   "1,2345", "1,2345"}, // the point is the comma, the second comma is refused
        {"12abc3",    "123",    "123"},
        {"5C",        "5",      "5"},       // a letter would have run AC
        {"42\r\n",    "42",     "42"},      // nor does a line break compute
        {"7+8=",      "15",     "15,00"},
    };
    // clang-format on
    for (const auto& c : Casos) {
        TCalculadoraTeste Calc;
        Calc.Motor.ColaTexto(QString::fromLatin1(c.Texto));
        EXPECT_EQ(Calc.Motor.Entrada(), QString::fromLatin1(c.Entrada)) << c.Texto;
        EXPECT_EQ(Calc.Visor(), QString::fromLatin1(c.Visor)) << c.Texto;
    }
}

TEST(MotorCalculadora, ColarUmDocumentoInteiroSoLeOComeco) {
    TCalculadoraTeste Calc;
    // Every "+" after the first only replaces the operator and writes a tape line.
    Calc.Motor.ColaTexto(QStringLiteral("7") + QString(100000, u'+'));
    EXPECT_EQ(Calc.Fita.size(), TMotorCalculadora::MaximoColado - 1);
    EXPECT_EQ(Calc.Motor.OperacaoPendente(), u'+');
}

TEST(MotorCalculadora, ValorSoltoETextoDeSaida) {
    TCalculadoraTeste Calc;
    EXPECT_EQ(Calc.Motor.TextoSaida(), u"0"); // nothing typed yet
    Calc.Motor.SoltaValor(12345600);
    EXPECT_EQ(Calc.Visor(), u"1.234,56");
    EXPECT_EQ(Calc.Motor.TextoSaida(), u"1234,56");

    Calc.Digita(QStringLiteral("C5/1000000="));
    EXPECT_EQ(Calc.Motor.TextoSaida(), u"0,000005");
    Calc.Digita(QStringLiteral("C12,"));
    EXPECT_EQ(Calc.Motor.TextoSaida(), u"12");
    Calc.Digita(QStringLiteral("S"));
    EXPECT_EQ(Calc.Motor.TextoSaida(), u"-12");
}
