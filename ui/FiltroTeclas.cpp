/*
 * Decides character by character what typing may put into an edit. FiltraTexto feeds each
 * character to FiltraCaractere, which hands money to FiltraMonetario, and applies what passes to
 * the caller's Texto, Inicio and Tamanho, so that the next character is judged in the text it will
 * meet. ColagemPermitida stands apart: it judges a whole pasted text and changes nothing.
 */
#include "FiltroTeclas.h"

namespace {

constexpr int DigitosInteiros = 11;
constexpr QChar SeparadorDecimal = u',';

bool Digito(QChar C) {
    return C >= u'0' && C <= u'9';
}

TResultadoFiltro Aceita(QChar C, bool Avanca = false) {
    return {true, C, Avanca};
}

TResultadoFiltro FiltraMonetario(const QString& Texto, int S, int L, QChar C) {
    // Q: the 1-based place the separator will have once the key replaces the selection; a
    // separator inside the selection goes with it, as if there were none.
    const int Separador = int(Texto.indexOf(SeparadorDecimal));
    const bool Substituido = Separador >= S && Separador < S + L;
    const bool TemSeparador = Separador >= 0 && !Substituido;
    int Q = Texto.size() + 1 - L;
    // A separator beyond the selection moves left by its length: in "123,45" with "12" selected, 3
    // + 1 - 2 gives Q = 2, its place in the "3,45" that is left.
    if (TemSeparador)
        Q = Separador >= S + L ? Separador + 1 - L : Separador + 1;
    if (C == u'.' || C == u',') {
        // A second separator would turn "10,5" into "1,0,5".
        if (TemSeparador)
            return {};
        return Q > S && S <= DigitosInteiros ? Aceita(SeparadorDecimal) : TResultadoFiltro{};
    }
    if (!Digito(C))
        return {};
    // Before the separator: Q - 1 whole digits are there already, so Q = 12 means that all 11 are
    // taken.
    if (Q > S)
        return S >= DigitosInteiros || Q > DigitosInteiros ? TResultadoFiltro{} : Aceita(C);
    if (S > Q + 1)
        return {};
    // In "10,5" Q is 3, so a digit at S = 4 is the second decimal and asks for the focus to move
    // on.
    return Aceita(C, S == Q + 1);
}

} // namespace

TResultadoFiltro FiltraCaractere(TTipoDeDado Tipo, const QString& Texto, int Inicio, int Tamanho, QChar C) {
    if (C == u'\r' || C == u'\n')
        return {};
    // Control characters pass here, but FiltraTexto leaves them out of the text.
    if (C.unicode() < 32)
        return Aceita(C);
    switch (Tipo) {
    case TTipoDeDado::AlfaNumerico:
        return Aceita(C);
    case TTipoDeDado::ApenasNumeros:
        return Digito(C) ? Aceita(C) : TResultadoFiltro{};
    case TTipoDeDado::Numerico:
        return FiltraMonetario(Texto, Inicio, Tamanho, C);
    }
    return {};
}

TResultadoTexto FiltraTexto(TTipoDeDado Tipo, QString& Texto, int& Inicio, int& Tamanho,
                            const QString& Digitado) {
    TResultadoTexto Resultado;
    for (QChar C : Digitado) {
        const TResultadoFiltro F = FiltraCaractere(Tipo, Texto, Inicio, Tamanho, C);
        if (!F.Aceito || F.Caractere.unicode() < 32)
            continue;
        Texto.replace(Inicio, Tamanho, F.Caractere);
        Inicio += 1;
        Tamanho = 0;
        Resultado.Inserido += F.Caractere;
        Resultado.Avanca = Resultado.Avanca || F.Avanca;
    }
    return Resultado;
}

bool ColagemPermitida(TTipoDeDado Tipo, const QString& Colado) {
    switch (Tipo) {
    case TTipoDeDado::AlfaNumerico:
        return true;
    // An empty text passes for digits but not for money, which needs at least one.
    case TTipoDeDado::ApenasNumeros:
        for (QChar C : Colado)
            if (!Digito(C))
                return false;
        return true;
    case TTipoDeDado::Numerico:
        for (QChar C : Colado)
            if (Digito(C))
                return true;
        return false;
    }
    return false;
}
