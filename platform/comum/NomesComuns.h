#pragma once

// The names that the program and the stand-ins read alike in the files they hand each other: the
// two files of a delivery package, and names compared without case (of the ASCII letters, as the
// files' own names are written).

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view NomeDeclaracaoComum = "Declar.txt";
inline constexpr std::string_view NomeReciboComum = "Recibo.ini";

constexpr char MinusculaComum(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

constexpr bool IgualSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (MinusculaComum(a[i]) != MinusculaComum(b[i]))
            return false;
    }
    return true;
}

// Caminho when it exists; else the file or folder of its folder whose name is its last component
// in another case (the first in name order); else Caminho itself.
inline std::string LocalizaSemCaixa(const std::string& Caminho) {
    struct stat st;
    if (Caminho.empty() || stat(Caminho.c_str(), &st) == 0)
        return Caminho;
    const auto Barra = Caminho.find_last_of('/');
    const std::string Pasta = Barra == std::string::npos ? "." : Barra == 0 ? "/" : Caminho.substr(0, Barra);
    const std::string Nome = Barra == std::string::npos ? Caminho : Caminho.substr(Barra + 1);
    std::vector<std::string> Achados;
    if (DIR* d = opendir(Pasta.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            const std::string Completo = Pasta == "/" ? "/" + n : Pasta + "/" + n;
            if (IgualSemCaixa(n, Nome) && stat(Completo.c_str(), &st) == 0 &&
                (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
                Achados.push_back(Barra == std::string::npos ? n : Completo);
        }
        closedir(d);
    }
    if (Achados.empty())
        return Caminho;
    return *std::min_element(Achados.begin(), Achados.end());
}

// The receipt file of a delivery file: its name with "rec" in place of its last three characters,
// found in any case. The transmission program writes it there; the receipt check reads it.
inline std::string ArquivoReciboComum(const std::string& Entrega) {
    return LocalizaSemCaixa(Entrega.substr(0, Entrega.size() - std::min<std::size_t>(3, Entrega.size())) +
                            "rec");
}
