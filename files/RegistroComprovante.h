#pragma once

#include "Monetario.h"

#include <QString>

#include <array>

// One line of the income-statement file: 421 fixed columns, the beneficiary's CPF, the user's
// deductions and exempt income in cents, and two texts. A line may come without its trailing
// blanks; whatever is missing reads as blanks.
class TRegistroComprovante {
public:
    static constexpr int TamanhoLinha = 421;
    // A line must be longer than this to reach field 12, the last amount.
    static constexpr int TamanhoMinimo = 220;
    static constexpr int QtdeCampos = 13;

    struct TCampo {
        int Posicao; // first column, from 1
        int Tamanho;
        bool Monetario;         // 15 digits in cents
        const char16_t* Rotulo; // how a refused amount is named in the error file
    };
    // Fields 1 to 13 at indices 0 to 12: the one table of the layout, for reading and for the preview.
    static const std::array<TCampo, QtdeCampos>& Campos();
    // The table entry of field N, or null for another N.
    static const TCampo* Campo(int N);

    // Keeps the line without its trailing blanks.
    void SetLinha(const QString& Linha);
    const QString& GetLinha() const { return Linha; }

    // The raw text of field N (1 to 13), as long as the line has it; empty for another N.
    QString ObtemCampo(int N) const;
    // A money field read as cents and given with two decimals ("1234,56"); any other field, and a
    // money field that is no valid amount, as ObtemCampo gives it.
    QString ObtemCampoFormatado(int N) const;
    // Tamanho characters from the 1-based Posicao, as far as the line reaches.
    QString ObtemTrecho(int Posicao, int Tamanho) const;

    bool EhValido() const { return Linha.size() > TamanhoMinimo; }
    bool EstaVazio() const { return Linha.isEmpty(); }

    // The text without its trailing blanks.
    static QString RetiraBrancosFinais(const QString& Texto);

private:
    QString Linha;
    mutable TMonetario Valor; // only to read and format an amount
};
