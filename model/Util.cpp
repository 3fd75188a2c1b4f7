/*
 * Gathers the text, number and name helpers the rest of the model draws on: month names, padding,
 * field extraction, word splitting, accent folding and rounded sums. Nearly all are pure functions
 * of their arguments. Two keep state for the life of the program: the text handed out by
 * RaizesFundos and the event pump of ProcessaMensagensPendentes. Accents are folded by two
 * separate rules, one for names, which leaves unknown characters alone, and one for searches,
 * which blanks them.
 */
#include "Util.h"

#include "Cp1252.h"
#include "Progresso.h"

#include <algorithm>
#include <limits>

namespace {

// Month 13 is valid and slot 0 of the table is never read; any other number gives an empty text.
QString NomeMes(const std::array<QStringView, 14>& Tabela, int Mes) {
    if (Mes < 1 || Mes > 13)
        return {};
    return Tabela[Mes].toString();
}

// The sign counts towards the width and stays in front of the zeros: "-5" at width 4 becomes
// "-005". A text already wider is not cut.
QString PreencheTextoNumero(QString Texto, int Largura) {
    QString Sinal;
    if (Texto.startsWith(u'-')) {
        Sinal = QStringLiteral("-");
        Texto.remove(0, 1);
    }
    const int Faltam = Largura - int(Sinal.size() + Texto.size());
    if (Faltam > 0)
        Texto.prepend(QString(Faltam, u'0'));
    return Sinal + Texto;
}

// Accent folding of the declaration-file names: each accented letter and its plain letter.
constexpr QStringView Acentuadas = u"ÀÁÂÃàáâãÇçÉÊéêÍíÓÔÕóôõÚÜúü";
// Paired with Acentuadas by position, so a letter added to one needs its plain letter at the same
// place in the other; the assertion catches only a difference in length.
constexpr QStringView SemAcento = u"AAAAAAAACCEEEEIIOOOOOOUUUU";
static_assert(Acentuadas.size() == SemAcento.size());

// 0 leaves the character as it is.
char16_t LetraNormalizada(char16_t c) {
    const qsizetype i = Acentuadas.indexOf(QChar(c));
    return i < 0 ? 0 : SemAcento[i].unicode();
}

// Accent folding of the search, by code-page code: ranges of codes and their plain letter.
struct TFaixaAcento {
    int De;
    int Ate;
    char16_t Letra;
};
constexpr std::array<TFaixaAcento, 18> FaixasAcentos = {{
    {0xC0, 0xC5, u'A'},
    {0xE0, 0xE5, u'A'},
    {0xC7, 0xC7, u'C'},
    {0xE7, 0xE7, u'C'},
    {0xC8, 0xCB, u'E'},
    {0xE8, 0xEB, u'E'},
    {0xCC, 0xCF, u'I'},
    {0xEC, 0xEF, u'I'},
    {0xD1, 0xD1, u'N'},
    {0xF1, 0xF1, u'N'},
    {0xD2, 0xD6, u'O'},
    {0xF2, 0xF6, u'O'},
    {0xD9, 0xDC, u'U'},
    {0xF9, 0xFC, u'U'},
    {0xDD, 0xDD, u'Y'},
    {0xFD, 0xFD, u'Y'},
    {0xFF, 0xFF, u'Y'},
    {0x9F, 0x9F, u'Y'},
}};

// Folds to upper case as well. A character with no code in the page, or with a code from 128 up
// outside the ranges, becomes a blank.
char16_t LetraSemAcento(QChar c) {
    const int Codigo = CodigoCp1252(c);
    if (Codigo >= 0 && Codigo < 128)
        return (Codigo >= 'a' && Codigo <= 'z') ? char16_t(Codigo - 'a' + 'A') : char16_t(Codigo);
    for (const TFaixaAcento& f : FaixasAcentos) {
        if (Codigo >= f.De && Codigo <= f.Ate)
            return f.Letra;
    }
    return u' ';
}

bool EhSeparadorPalavra(QChar c) {
    return QStringView(u" ',-./:;").contains(c);
}

// Compares the whole word in any case, so "da" matches and "Dado" does not.
bool EhParticula(const QString& Palavra) {
    static const QStringList Particulas = {"DE", "DA", "DO", "DAS", "DOS", "EM"};
    return Particulas.contains(Palavra.toUpper());
}

// Words split at blanks only, empty words dropped.
QStringList PalavrasEntreBrancos(const QString& Texto) {
    return Texto.split(u' ', Qt::SkipEmptyParts);
}

// Expoente must stay at or below 38, the largest power of ten the type holds; 0 or less gives 1.
constexpr __int128 Potencia10(int Expoente) {
    __int128 Valor = 1;
    for (int i = 0; i < Expoente; ++i)
        Valor *= 10;
    return Valor;
}

// Zero has no digits here, so a sum below 1 leaves the whole precision to its decimal places.
int QtdeDigitos(__int128 Valor) {
    int Digitos = 0;
    while (Valor > 0) {
        Valor /= 10;
        ++Digitos;
    }
    return Digitos;
}

} // namespace

QString NomeMesAbreviado(int Mes) {
    return NomeMes(MesesAbreviados, Mes);
}
QString NomeMesPorExtenso(int Mes) {
    return NomeMes(MesesPorExtenso, Mes);
}

// Gives 0 for an empty text or one that is not a number.
int NumeroAno(QStringView Ano) {
    return Ano.trimmed().toInt();
}

// An empty text passes, so a caller that needs at least one digit must test for that itself.
bool SoDigitos(const QString& Texto) {
    return std::all_of(Texto.begin(), Texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool SoDigitosESeparadores(const QString& Texto) {
    return std::all_of(Texto.begin(), Texto.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'/';
    });
}

QString PreencheZeros(qint64 Numero, int Largura) {
    return PreencheTextoNumero(QString::number(Numero), Largura);
}

QString PreencheZerosReal(int Largura, qint64 ValorDezMilesimos) {
    // The integer part of a fraction such as -0.5 still reads "-0", as its decimal text does.
    QString Texto = QString::number(ValorDezMilesimos / 10000);
    // Integer division drops the sign of such a fraction: -5000 / 10000 is 0. With "-0" put back,
    // width 4 gives "-000".
    if (ValorDezMilesimos < 0 && ValorDezMilesimos > -10000)
        Texto = QStringLiteral("-0");
    return PreencheTextoNumero(Texto, std::min(Largura, 30));
}

// The result has exactly Tamanho characters: a longer text loses its end.
QString CompletaBrancos(const QString& Texto, int Tamanho) {
    if (Tamanho <= 0)
        return {};
    return Texto.left(Tamanho).leftJustified(Tamanho, u' ');
}

QString CompletaZeros(const QString& Texto, int Largura) {
    return Texto.trimmed().rightJustified(Largura, u'0');
}

QString AcrescentaCaracteres(const QString& Texto, int Quantidade, QChar Caractere) {
    return Quantidade > 0 ? Texto + QString(Quantidade, Caractere) : Texto;
}

// A text of zeros alone ends up empty, not "0".
void RetiraZerosEsquerda(QString& Texto) {
    qsizetype i = 0;
    while (i < Texto.size() && Texto[i] == u'0')
        ++i;
    Texto.remove(0, i);
}

// The character itself is kept: "a/b/c" cut at "/" gives "a/b/". Without it the result is empty,
// whereas ExtraiAposUltimo then returns the whole text.
QString CortaAposUltimo(const QString& Texto, QChar Caractere) {
    const qsizetype Posicao = Texto.lastIndexOf(Caractere);
    return Posicao < 0 ? QString() : Texto.left(Posicao + 1);
}

QString ExtraiAposUltimo(const QString& Texto, QChar Caractere) {
    return Texto.mid(Texto.lastIndexOf(Caractere) + 1);
}

// Posicao counts from 1. The field "0012345" reads as 123,45; one holding anything but digits
// comes back unchanged, and one past the end of the line comes back empty.
QString ExtraiValorCentavos(const QString& Linha, int Posicao, int Tamanho) {
    if (Posicao < 1 || Tamanho <= 0)
        return {};
    // Fifteen digits always fit in a qint64, so the conversion below cannot overflow.
    const QString Campo = Linha.mid(Posicao - 1, Tamanho).left(15);
    if (Campo.isEmpty() || !SoDigitos(Campo))
        return Campo;
    const qint64 Centavos = Campo.toLongLong();
    return QString::number(Centavos / 100) + u',' + QString::number(Centavos % 100).rightJustified(2, u'0');
}

int ContaPalavras(const QString& Texto) {
    return int(PalavrasEntreBrancos(Texto).size());
}

QString ObtemPalavra(const QString& Texto, int Indice) {
    const QStringList Palavras = PalavrasEntreBrancos(Texto);
    if (Indice < 1 || Indice > Palavras.size())
        return {};
    return Palavras[Indice - 1].trimmed();
}

// With TrocaPontos, "José  d'Ávila" becomes "JOSE D AVILA". Trimming comes first, so a final point
// turned into a blank stays as one blank at the end.
QString NormalizaNome(const QString& Texto, bool TrocaPontos) {
    QString Saida;
    Saida.reserve(Texto.size());
    for (QChar c : Texto.trimmed()) {
        char16_t u = c.unicode();
        if (TrocaPontos && (u == u'\'' || u == u'.'))
            u = u' ';
        else if (u >= u'a' && u <= u'z')
            u = char16_t(u - u'a' + u'A');
        else if (const char16_t Letra = LetraNormalizada(u))
            u = Letra;
        // Tested after the replacement, so a blank made from a point or an apostrophe also merges
        // with the one before it.
        if (u == u' ' && Saida.endsWith(u' '))
            continue;
        Saida.append(QChar(u));
    }
    return Saida;
}

// Replaces one character by one, so length and positions are unchanged.
void RetiraAcentos(QString& Texto) {
    for (QChar& c : Texto)
        c = QChar(LetraSemAcento(c));
}

// Words keep their case and accents. "Maria da Silva" gives three words, or two when particles are
// omitted; runs of separators add no empty words between them.
void SeparaPalavras(const QString& Texto, QStringList& Lista, bool OmiteParticulas) {
    Lista.clear();
    QString Palavra;
    bool TerminouEmSeparador = false;
    auto Fecha = [&] {
        if (!Palavra.isEmpty() && !(OmiteParticulas && EhParticula(Palavra)))
            Lista.append(Palavra);
        Palavra.clear();
    };
    for (QChar c : Texto) {
        TerminouEmSeparador = EhSeparadorPalavra(c);
        if (TerminouEmSeparador)
            Fecha();
        else
            Palavra.append(c);
    }
    // The last word has no separator after it to close it.
    Fecha();
    // The empty entry records that the text ended in a separator, so its last word is complete.
    if (TerminouEmSeparador && !OmiteParticulas)
        Lista.append(QString());
}

EErroTotalizacao::EErroTotalizacao() : std::runtime_error(Texto().toStdString()) {}

// The sum is formed in 128 bits because two qint64 values can overflow 64.
qint64 SomaArredondada(int Precisao, int Decimais, qint64 A, qint64 B) {
    constexpr int CasasDoValor = 4;
    const __int128 Soma = __int128(A) + B;
    const bool Negativo = Soma < 0;
    const __int128 Absoluto = Negativo ? -Soma : Soma;
    // A fixed-point text keeps Decimais places, and no more than Precisao digits in all.
    const int DigitosInteiros = QtdeDigitos(Absoluto / Potencia10(CasasDoValor));
    const int Casas = std::min(std::clamp(Decimais, 0, 18), std::clamp(Precisao, 1, 18) - DigitosInteiros);
    __int128 Resultado = Absoluto;
    if (Casas < CasasDoValor) {
        const __int128 Divisor = Potencia10(CasasDoValor - Casas);
        // Adding half the divisor before dividing rounds the half up: at two places 12350 becomes
        // 12400, and 12349 becomes 12300.
        Resultado = (Absoluto + Divisor / 2) / Divisor * Divisor;
    }
    if (Negativo)
        Resultado = -Resultado;
    // Checked after rounding, since rounding can itself carry a sum past the limit.
    if (Resultado > std::numeric_limits<qint64>::max() || Resultado < std::numeric_limits<qint64>::min())
        throw EErroTotalizacao();
    return qint64(Resultado);
}

// Hands out the one shared text by reference, so whatever a caller assigns is seen by all later
// callers; it starts empty.
QString& RaizesFundos() {
    static QString Raizes;
    return Raizes;
}

void ProcessaMensagensPendentes() {
    // Built on the first call and kept, so every call works through the same pump and its 20 ms
    // setting.
    static TBombaEventos Bomba(std::chrono::milliseconds(20));
    Bomba.Bombeia();
}
