#include "NomesBeneficiarios.h"

#include "db/ConsultaFb.h"
#include "db/MensagemFb.h"

#include <utility>
#include <vector>

namespace {

constexpr int MaximoDigitos = 12; // 10^12 fits in the 40 low bits of a key

} // namespace

// The kind's byte, the number's length and its value: two numbers that differ only in leading
// zeros are different numbers to the join, and so here. 0 for what does not pack.
std::uint64_t TNomesBeneficiarios::Empacota(QByteArrayView Tipo, QByteArrayView Numero) {
    if (Tipo.size() != 1 || Numero.size() > MaximoDigitos)
        return 0;
    std::uint64_t Valor = 0;
    for (const char c : Numero) {
        if (c < '0' || c > '9')
            return 0;
        Valor = Valor * 10 + std::uint64_t(c - '0');
    }
    return (1ull << 63) | (std::uint64_t(static_cast<unsigned char>(Tipo[0])) << 48) |
           (std::uint64_t(Numero.size()) << 40) | Valor;
}

QByteArray TNomesBeneficiarios::ChaveTexto(QByteArrayView Tipo, QByteArrayView Numero) {
    QByteArray Chave;
    Chave.reserve(Tipo.size() + Numero.size() + 1);
    // The kind's length first: no two pairs run together into the same key.
    Chave.append(char(Tipo.size())).append(Tipo).append(Numero);
    return Chave;
}

void TNomesBeneficiarios::Limpa() {
    UltimaChave = 0;
    UltimoNome.clear();
    Numeros.clear();
    Numeros.squeeze();
    Outras.clear();
    Textos.clear();
    Textos.squeeze();
    Conjunto = -1;
}

void TNomesBeneficiarios::Carrega(TConsultaFb& Consulta) {
    Limpa();
    // Gathered first and put in once the count is known: the table is never laid out again.
    std::vector<std::pair<std::uint64_t, TNome>> Lidos;
    Consulta.Abre();
    for (; !Consulta.Fim(); Consulta.Proximo()) {
        const TLinhaFb Linha = Consulta.Linha();
        const TLinhaFb::TBytesTexto Tipo = Linha.BytesTexto(1);
        const TLinhaFb::TBytesTexto Numero = Linha.BytesTexto(2);
        // A null key matches no item's row.
        if (Tipo.Conjunto < 0 || Numero.Conjunto < 0)
            continue;
        const TLinhaFb::TBytesTexto Nome = Linha.BytesTexto(3);
        const TNome Guardado = Guarda(Nome.Bytes, Nome.Conjunto);
        if (const std::uint64_t Chave = Empacota(Tipo.Bytes, Numero.Bytes))
            Lidos.emplace_back(Chave, Guardado);
        else
            Outras.insert(ChaveTexto(Tipo.Bytes, Numero.Bytes), Guardado);
    }
    Consulta.Fecha();
    Numeros.reserve(qsizetype(Lidos.size()));
    for (const auto& [Chave, Nome] : Lidos)
        Numeros.insert(Chave, Nome);
}

TNomesBeneficiarios::TNome TNomesBeneficiarios::Guarda(QByteArrayView Nome, int ConjuntoNome) {
    if (ConjuntoNome < 0)
        return {};
    Conjunto = ConjuntoNome;
    TNome n;
    n.Inicio = quint32(Textos.size());
    n.Tamanho = qint32(Nome.size());
    Textos.append(Nome);
    return n;
}

void TNomesBeneficiarios::Define(QByteArrayView Tipo, QByteArrayView Numero, QByteArrayView Nome,
                                 int ConjuntoNome) {
    UltimaChave = 0;
    const TNome Guardado = Guarda(Nome, ConjuntoNome);
    if (const std::uint64_t Chave = Empacota(Tipo, Numero))
        Numeros.insert(Chave, Guardado);
    else
        Outras.insert(ChaveTexto(Tipo, Numero), Guardado);
}

QString TNomesBeneficiarios::Nome(QByteArrayView Tipo, QByteArrayView Numero) const {
    const std::uint64_t Chave = Empacota(Tipo, Numero);
    // The rows of a beneficiary often come one after the other.
    if (Chave != 0 && Chave == UltimaChave)
        return UltimoNome;
    TNome n;
    if (Chave != 0) {
        if (const auto Achado = Numeros.constFind(Chave); Achado != Numeros.cend())
            n = *Achado;
    } else if (const auto Achada = Outras.constFind(ChaveTexto(Tipo, Numero)); Achada != Outras.cend()) {
        n = *Achada;
    }
    QString Texto;
    if (n.Tamanho >= 0)
        Texto = DecodificaBytes(QByteArrayView(Textos.constData() + n.Inicio, n.Tamanho), Conjunto);
    if (Chave != 0) {
        UltimaChave = Chave;
        UltimoNome = Texto;
    }
    return Texto;
}
