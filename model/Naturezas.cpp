/*
 * Builds the fixed list of legal natures, where position, code and description go together, and
 * finds a code among those the current declaration allows.
 */
#include "Naturezas.h"

namespace {

// Position is the code.
constexpr const char* Descricoes[TNaturezas::QtdeNaturezas] = {
    "Pessoa Jurídica de Direito Privado",
    "Órgão, autarquia ou fundação da administração pública federal",
    "Órgão, autarquia ou fundação da administração pública estadual ou municipal",
    "Pessoa Jurídica de Direito Privado da Administração Pública Federal",
    "Pessoa Jurídica de Direito Privado da Administração Pública Estadual ou Municipal",
    "Pessoa Física",
    "Pessoa Jurídica",
    "Outra (uso restrito)",
    "",
};

} // namespace

TNaturezas::TNaturezas() {
    Todas.reserve(QtdeNaturezas);
    // Each nature is its own heap object owned by Todas, so the bare pointers kept in Permitidas
    // stay valid as long as this object lives.
    for (int i = 0; i < QtdeNaturezas; ++i)
        Todas.push_back(std::make_unique<TNatureza>(quint8(i), QString::fromUtf8(Descricoes[i])));
}

TNatureza* TNaturezas::BuscaPermitida(quint8 Codigo) const {
    for (TNatureza* Natureza : Permitidas)
        if (Natureza->GetCodigo() == Codigo)
            return Natureza;
    return nullptr;
}
