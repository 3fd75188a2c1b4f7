#pragma once

// How a line of an INI file reads: one rule for the program's settings reader and for the
// compression library, which edits Recibo.ini, so that both always find the same section and key.
// The text is code page 1252; a character is given by its code (a QChar's code does as well: every
// character the rule looks at has the same code in 1252 and in Unicode).

#include "NomesComuns.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Blanks around names and values: space, tab, line breaks, vertical tab, form feed, no-break space.
constexpr bool EhBrancoIni(uint32_t Codigo) {
    return Codigo == 0x20 || (Codigo >= 0x09 && Codigo <= 0x0D) || Codigo == 0xA0;
}

struct TLinhaIni {
    enum TTipo { Outra, Secao, Chave };
    TTipo Tipo = Outra;
    // The name of the section or key, and the key's value, without their blanks: [Inicio, Fim).
    std::size_t InicioNome = 0, FimNome = 0;
    std::size_t InicioValor = 0, FimValor = 0;
};

namespace RegraIni {

template <typename F> void Apara(F Codigo, std::size_t& Inicio, std::size_t& Fim) {
    while (Inicio < Fim && EhBrancoIni(Codigo(Inicio)))
        ++Inicio;
    while (Fim > Inicio && EhBrancoIni(Codigo(Fim - 1)))
        --Fim;
}

} // namespace RegraIni

// A line of Tamanho characters, Codigo(i) the code of the i-th: "[name]" (what follows the first
// "]" is ignored) is a section; a line starting with ";" is a comment; "name=value" with a name
// that is not empty is a key (the first "=" divides them); anything else is no key.
template <typename F> TLinhaIni LeLinhaIni(std::size_t Tamanho, F Codigo) {
    TLinhaIni l;
    std::size_t Inicio = 0, Fim = Tamanho;
    RegraIni::Apara(Codigo, Inicio, Fim);
    if (Inicio == Fim)
        return l;
    if (Codigo(Inicio) == '[') {
        for (std::size_t i = Inicio + 1; i < Fim; ++i) {
            if (Codigo(i) == ']') {
                l.Tipo = TLinhaIni::Secao;
                l.InicioNome = Inicio + 1;
                l.FimNome = i;
                RegraIni::Apara(Codigo, l.InicioNome, l.FimNome);
                return l;
            }
        }
    }
    if (Codigo(Inicio) == ';')
        return l;
    for (std::size_t i = Inicio; i < Fim; ++i) {
        if (Codigo(i) == '=') {
            l.InicioNome = Inicio;
            l.FimNome = i;
            RegraIni::Apara(Codigo, l.InicioNome, l.FimNome);
            if (l.InicioNome == l.FimNome)
                return TLinhaIni{};
            l.Tipo = TLinhaIni::Chave;
            l.InicioValor = i + 1;
            l.FimValor = Fim;
            RegraIni::Apara(Codigo, l.InicioValor, l.FimValor);
            return l;
        }
    }
    return l;
}

// The same rule over the bytes of a line.
inline TLinhaIni LeLinhaIni(std::string_view Linha) {
    return LeLinhaIni(Linha.size(),
                      [&](std::size_t i) { return uint32_t(static_cast<unsigned char>(Linha[i])); });
}

// Whether the line is a section, and its name.
inline bool EhSecaoIni(std::string_view Linha, std::string_view& Nome) {
    const TLinhaIni l = LeLinhaIni(Linha);
    if (l.Tipo != TLinhaIni::Secao)
        return false;
    Nome = Linha.substr(l.InicioNome, l.FimNome - l.InicioNome);
    return true;
}

// Whether the line is the key Chave (without case).
inline bool EhChaveIni(std::string_view Linha, std::string_view Chave) {
    const TLinhaIni l = LeLinhaIni(Linha);
    return l.Tipo == TLinhaIni::Chave &&
           IgualSemCaixa(Linha.substr(l.InicioNome, l.FimNome - l.InicioNome), Chave);
}

// The value of Chave in the section Secao of the text of an INI file, both found without case, the
// first of each (lines end at LF, a CR before it is a blank); false when there is none.
inline bool LeValorIni(std::string_view Texto, std::string_view Secao, std::string_view Chave,
                       std::string_view& Valor) {
    bool NaSecao = false;
    for (std::size_t De = 0; De < Texto.size();) {
        const std::size_t Fim = std::min(Texto.find('\n', De), Texto.size());
        const std::string_view Linha = Texto.substr(De, Fim - De);
        De = Fim + 1;
        std::string_view Nome;
        if (EhSecaoIni(Linha, Nome)) {
            // Only the first section of the name counts.
            if (NaSecao)
                return false;
            NaSecao = IgualSemCaixa(Nome, Secao);
        } else if (NaSecao && EhChaveIni(Linha, Chave)) {
            const TLinhaIni l = LeLinhaIni(Linha);
            Valor = Linha.substr(l.InicioValor, l.FimValor - l.InicioValor);
            return true;
        }
    }
    return false;
}
