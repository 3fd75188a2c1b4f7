/*
 * Splits texts into words and folds letters to plain capitals for comparing and writing names.
 * There are two foldings, which are not interchangeable: NormalizaNome uses a short table of
 * letters, keeps what it does not know and may shorten the text, while RetiraAcentos goes by
 * code-page ranges, blanks what it does not know and keeps the length.
 */
#include "Palavras.h"

#include "Cp1252.h"

#include <QStringView>

#include <array>

namespace {

// Accent folding of the declaration-file names: each accented letter and its plain letter.
constexpr QStringView Acentuadas = u"ÀÁÂÃàáâãÇçÉÊéêÍíÓÔÕóôõÚÜúü";
constexpr QStringView SemAcento = u"AAAAAAAACCEEEEIIOOOOOOUUUU";
// The two strings are read by the same position: "Ç" is at 8 in the first, and so is its "C" in
// the second. A letter added to one needs its partner in the other.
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

char16_t LetraSemAcento(QChar c) {
    const int Codigo = CodigoCp1252(c);
    if (Codigo >= 0 && Codigo < 128)
        return (Codigo >= 'a' && Codigo <= 'z') ? char16_t(Codigo - 'a' + 'A') : char16_t(Codigo);
    for (const TFaixaAcento& f : FaixasAcentos) {
        if (Codigo >= f.De && Codigo <= f.Ate)
            return f.Letra;
    }
    // Codes in the gaps between the ranges, such as 0xD7, end here, as does a negative code.
    return u' ';
}

bool EhSeparadorPalavra(QChar c) {
    return QStringView(u" ',-./:;").contains(c);
}

bool EhParticula(const QString& Palavra) {
    static const QStringList Particulas = {"DE", "DA", "DO", "DAS", "DOS", "EM"};
    return Particulas.contains(Palavra.toUpper());
}

// Words split at blanks only, empty words dropped.
QStringList PalavrasEntreBrancos(const QString& Texto) {
    return Texto.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

int ContaPalavras(const QString& Texto) {
    return int(PalavrasEntreBrancos(Texto).size());
}

QString ObtemPalavra(const QString& Texto, int Indice) {
    const QStringList Palavras = PalavrasEntreBrancos(Texto);
    if (Indice < 1 || Indice > Palavras.size())
        return {};
    // Only blanks split, so a tab may still cling to a word and is trimmed here; a word made of
    // just a tab counts but comes back empty.
    return Palavras[Indice - 1].trimmed();
}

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
        // Tested after the replacement, so a point turned into a blank merges with the one after
        // it: "J. SILVA" gives "J SILVA" with TrocaPontos.
        if (u == u' ' && Saida.endsWith(u' '))
            continue;
        Saida.append(QChar(u));
    }
    return Saida;
}

void RetiraAcentos(QString& Texto) {
    for (QChar& c : Texto)
        c = QChar(LetraSemAcento(c));
}

void SeparaPalavras(const QString& Texto, QStringList& Lista, bool OmiteParticulas) {
    Lista.clear();
    QString Palavra;
    bool TerminouEmSeparador = false;
    auto Fecha = [&] {
        // Separators in a row close an empty word, which is dropped: "A, B" gives two entries.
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
    Fecha();
    // "12-" gives "12" and an empty entry, "12" just one. An empty text adds nothing.
    if (TerminouEmSeparador && !OmiteParticulas)
        Lista.append(QString());
}
