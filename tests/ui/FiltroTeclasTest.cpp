#include "FiltroTeclas.h"

#include <gtest/gtest.h>

TEST(FiltroTeclas, CaractereDigitadoPorTipoTextoESelecao) {
    using enum TTipoDeDado;
    struct Caso {
        TTipoDeDado Tipo;
        QString Texto;
        int Inicio;
        int Tamanho;
        QChar Tecla;
        bool Aceito;
        QChar Resultado;
        bool Avanca;
    };
    // clang-format off
    const Caso Casos[] = {
        // Free text takes anything printable; a carriage return never reaches the text.
        {AlfaNumerico, "abc", 3, 0, u'x', true, u'x', false},
        {AlfaNumerico, "abc", 3, 0, u'\r', false, {}, false},
        {AlfaNumerico, "abc", 3, 0, u'\b', true, u'\b', false},
        // Digits only.
        {ApenasNumeros, "12", 2, 0, u'3', true, u'3', false},
        {ApenasNumeros, "12", 2, 0, u'a', false, {}, false},
        {ApenasNumeros, "12", 2, 0, u',', false, {}, false},
        {ApenasNumeros, "12", 2, 0, u'\b', true, u'\b', false},
        // Money: eleven digits before the separator at most.
        {Numerico, "12345678901", 11, 0, u'2', false, {}, false},
        {Numerico, "12345678901", 11, 0, u',', true, u',', false},
        {Numerico, "12345678901", 11, 0, u'.', true, u',', false},
        {Numerico, "1234567890", 10, 0, u'1', true, u'1', false},
        {Numerico, "12345678901", 0, 11, u'5', true, u'5', false}, // replacing all of them
        {Numerico, "1234567890,5", 3, 0, u'1', true, u'1', false},
        {Numerico, "12345678901,5", 3, 0, u'1', false, {}, false},
        // Two decimals at most; the second one moves on.
        {Numerico, "10,5", 4, 0, u'7', true, u'7', true},
        {Numerico, "10,", 3, 0, u'5', true, u'5', false},
        {Numerico, "10,57", 5, 0, u'1', false, {}, false},
        {Numerico, "10,57", 3, 2, u'9', true, u'9', false}, // both decimals selected
        // Only one separator: a second one, wherever the caret is, is dropped.
        {Numerico, "10,5", 4, 0, u',', false, {}, false},
        {Numerico, "10,5", 1, 0, u',', false, {}, false},
        {Numerico, "10,5", 1, 0, u'.', false, {}, false},
        // ...unless the separator lies in the selection, which the key replaces.
        {Numerico, "10,5", 1, 2, u',', true, u',', false},
        {Numerico, "10,5", 0, 4, u'.', true, u',', false},
        {Numerico, "10,5", 2, 1, u',', true, u',', false},
        // Letters and signs never go into money.
        {Numerico, "10", 2, 0, u'a', false, {}, false},
        {Numerico, "10", 0, 0, u'-', false, {}, false},
        {Numerico, "", 0, 0, u',', true, u',', false},
        {Numerico, "", 0, 0, u'\b', true, u'\b', false},
    };
    // clang-format on
    for (const Caso& c : Casos) {
        const TResultadoFiltro R = FiltraCaractere(c.Tipo, c.Texto, c.Inicio, c.Tamanho, c.Tecla);
        const QString Onde = c.Texto + " @" + QString::number(c.Inicio) + "+" + QString::number(c.Tamanho) +
                             " '" + QString(c.Tecla) + "'";
        EXPECT_EQ(R.Aceito, c.Aceito) << Onde;
        if (c.Aceito) {
            EXPECT_EQ(R.Caractere, c.Resultado) << Onde;
        }
        EXPECT_EQ(R.Avanca, c.Avanca) << Onde;
    }
}

// A commit of an input method (a dead key, a composed text) goes through the same filter, one
// character at a time, as if typed.
TEST(FiltroTeclas, TextoDeUmMetodoDeEntrada) {
    struct Caso {
        QString Texto;
        int Inicio;
        QString Digitado;
        QString Inserido;
        QString Fica;
        bool Avanca;
    };
    const Caso Casos[] = {
        {"", 0, "12.345", "12,34", "12,34", true},
        {"10,5", 1, ",9", "9", "190,5", false},
        {"", 0, "´a", "", "", false},
        {"7", 1, "0,0", "0,0", "70,0", false},
    };
    for (const Caso& c : Casos) {
        QString Texto = c.Texto;
        int Inicio = c.Inicio;
        int Tamanho = 0;
        const TResultadoTexto R = FiltraTexto(TTipoDeDado::Numerico, Texto, Inicio, Tamanho, c.Digitado);
        EXPECT_EQ(R.Inserido, c.Inserido) << c.Digitado;
        EXPECT_EQ(Texto, c.Fica) << c.Digitado;
        EXPECT_EQ(R.Avanca, c.Avanca) << c.Digitado;
    }
}

TEST(FiltroTeclas, RegraDeColagem) {
    using enum TTipoDeDado;
    struct Caso {
        TTipoDeDado Tipo;
        QString Colado;
        bool Permitida;
    };
    const Caso Casos[] = {
        {ApenasNumeros, "12345", true},
        {ApenasNumeros, "", true},
        {ApenasNumeros, "12a45", false},
        {ApenasNumeros, "12 45", false},
        // Money without a digit would be stored as 0,00: refused; the rest is judged on leaving.
        {Numerico, "abc", false},
        {Numerico, "", false},
        {Numerico, "R$ 1.234,56", true},
        {AlfaNumerico, "qualquer coisa", true},
    };
    for (const Caso& c : Casos)
        EXPECT_EQ(ColagemPermitida(c.Tipo, c.Colado), c.Permitida) << c.Colado;
}
