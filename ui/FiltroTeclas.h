#pragma once

#include <QChar>
#include <QString>

// The data kind of an edit: free text, money (digits and one decimal comma, at most 11 digits before
// it and 2 after it) or digits only.
enum class TTipoDeDado { AlfaNumerico, Numerico, ApenasNumeros };

// What becomes of one typed character.
struct TResultadoFiltro {
    bool Aceito = false;
    QChar Caractere;     // the character that goes in ('.' becomes ',')
    bool Avanca = false; // the second decimal was typed: the focus moves on
};

// The key filter of the money and digit edits and of the grids' money editor. Inicio is the number of
// characters before the caret or the selection, Tamanho the length of the selection.
TResultadoFiltro FiltraCaractere(TTipoDeDado Tipo, const QString& Texto, int Inicio, int Tamanho, QChar C);

// The filter over a whole typed text (an input-method commit may carry several characters): each
// accepted character replaces the selection and moves the caret. Returns what goes in and whether
// the focus moves on; Texto, Inicio and Tamanho come back as the text would be afterwards.
struct TResultadoTexto {
    QString Inserido;
    bool Avanca = false;
};
TResultadoTexto FiltraTexto(TTipoDeDado Tipo, QString& Texto, int& Inicio, int& Tamanho,
                            const QString& Digitado);

// Whether a pasted or dropped text may go in: digits only for the digit edits, at least one digit for
// the money ones (a paste without digits would store 0,00 behind the user's back).
bool ColagemPermitida(TTipoDeDado Tipo, const QString& Colado);
