#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <stdexcept>

// Texts shown in captions and reports.
inline constexpr QStringView NomePrograma = u"Velt 2007";
inline constexpr QStringView VersaoPrograma = u"Versão 1.3";

// Month names by month 1 to 12, and 13 for the thirteenth salary (index 0 unused).
inline constexpr std::array<QStringView, 14> MesesAbreviados = {u"",    u"Jan", u"Fev", u"Mar", u"Abr",
                                                                u"Mai", u"Jun", u"Jul", u"Ago", u"Set",
                                                                u"Out", u"Nov", u"Dez", u"13º"};
inline constexpr std::array<QStringView, 14> MesesPorExtenso = {
    u"",      u"Janeiro", u"Fevereiro", u"Março",   u"Abril",    u"Maio",     u"Junho",
    u"Julho", u"Agosto",  u"Setembro",  u"Outubro", u"Novembro", u"Dezembro", u"13º"};
// Empty outside 1 to 13.
QString NomeMesAbreviado(int Mes);
QString NomeMesPorExtenso(int Mes);

// A year held as text ("2005") as a number, so that years compare as numbers; 0 for an empty or
// foreign text.
int NumeroAno(QStringView Ano);

// Whether every character is 0-9 (an empty text is true).
bool SoDigitos(const QString& Texto);
// Whether every character is 0-9, "-", "." or "/" (an empty text is true).
bool SoDigitosESeparadores(const QString& Texto);

// The decimal text of Numero left-padded with "0" to Largura characters; longer texts stay whole.
// A negative number keeps its sign in front of the zeros.
QString PreencheZeros(qint64 Numero, int Largura);
// The integer part (truncated, not rounded) of an exact value in ten-thousandths, padded as
// PreencheZeros does; Largura is at most 30.
QString PreencheZerosReal(int Largura, qint64 ValorDezMilesimos);
// Cut to Tamanho characters or padded on the right with blanks to that length.
QString CompletaBrancos(const QString& Texto, int Tamanho);
// Trimmed, then left-padded with "0" to Largura characters.
QString CompletaZeros(const QString& Texto, int Largura);
QString AcrescentaCaracteres(const QString& Texto, int Quantidade, QChar Caractere);
// Removes the leading "0" characters; a text of zeros only becomes empty.
void RetiraZerosEsquerda(QString& Texto);
// The text up to and including the last Caractere (the folder part of a path); empty when the
// character does not occur.
QString CortaAposUltimo(const QString& Texto, QChar Caractere);
// The text after the last Caractere (the file name of a path); the whole text when it does not occur.
QString ExtraiAposUltimo(const QString& Texto, QChar Caractere);
// The field at the 1-based Posicao and Tamanho of a fixed-column line, cut to 15 characters. A field of
// digits is read as cents and given with two decimals after a comma ("1234,56"); any other field is
// returned unchanged.
QString ExtraiValorCentavos(const QString& Linha, int Posicao, int Tamanho);

// Words separated by blanks; Indice is 1-based and a missing word is empty.
int ContaPalavras(const QString& Texto);
QString ObtemPalavra(const QString& Texto, int Indice);
// The form of names in the declaration file: trimmed, upper case, the Portuguese accents folded,
// blank runs squeezed; with TrocaPontos apostrophes and points become blanks first.
QString NormalizaNome(const QString& Texto, bool TrocaPontos);
// The form compared by the beneficiary search: upper case, every accented letter of the code page
// folded to its plain letter, any other character above 127 turned into a blank.
void RetiraAcentos(QString& Texto);
// Splits at blanks and at ' , - . / : ; into Lista (emptied first). With OmiteParticulas the
// particles DE DA DO DAS DOS EM are left out; without it a text that ends in a separator adds a
// final empty entry.
void SeparaPalavras(const QString& Texto, QStringList& Lista, bool OmiteParticulas);

// Raised when a sum of amounts cannot be represented.
class EErroTotalizacao : public std::runtime_error {
public:
    EErroTotalizacao();
    static QString Texto() { return QStringLiteral("Erro na totalização dos valores."); }
};

// A + B, both exact values in ten-thousandths, rounded (half away from zero) to Decimais decimal
// places and to at most Precisao significant digits, as a fixed-point text of that precision
// would hold it. Raises EErroTotalizacao when the sum does not fit.
qint64 SomaArredondada(int Precisao, int Decimais, qint64 A, qint64 B);

// The roots of the fund identifiers written by the current generation run (at most 120 characters),
// passed from the fund records to the file header, which empties it.
QString& RaizesFundos();

// Lets queued events through at most every 20 ms; long runs call it as often as they like.
void ProcessaMensagensPendentes();
