/*
 * Provides the base factory, which makes no collections, and keeps the factory in force for the
 * whole program. FabricaColecoes lends a reference to it, and DefineFabricaColecoes replaces it
 * and destroys the earlier one, so a reference must not be kept across a change.
 */
#include "FabricaColecoes.h"

// The null deleter is never called, since the pointer is null too. NoPrimeiroUso asks again at the
// next use, so a factory installed later can still supply the collection.
TColecaoPropria<TColecaoVeltItem> TFabricaColecoes::CriaColecaoItens(TVelt&, TVeltAnexo&) {
    return SemColecao<TColecaoVeltItem>();
}

TColecaoPropria<TColecaoCodigoRetencao> TFabricaColecoes::CriaColecaoCodigos(TVeltAnexo&) {
    return SemColecao<TColecaoCodigoRetencao>();
}

TColecaoPropria<TColecaoBeneficiario> TFabricaColecoes::CriaColecaoBeneficiarios(TVelt&) {
    return SemColecao<TColecaoBeneficiario>();
}

TColecaoPropria<TColecaoAnexo> TFabricaColecoes::CriaColecaoAnexos(TVelt&, quint8) {
    return SemColecao<TColecaoAnexo>();
}

TColecaoPropria<TColecaoComprovante> TFabricaColecoes::CriaColecaoComprovantes(TVelt&) {
    return SemColecao<TColecaoComprovante>();
}

TColecaoPropria<TColecaoResumo> TFabricaColecoes::CriaColecaoResumos(TVelt&) {
    return SemColecao<TColecaoResumo>();
}

IFonteResumos* TFabricaColecoes::FonteResumos(TVelt&) {
    return nullptr;
}

namespace {

std::unique_ptr<TFabricaColecoes>& FabricaAtual() {
    static std::unique_ptr<TFabricaColecoes> Fabrica = std::make_unique<TFabricaColecoes>();
    return Fabrica;
}

} // namespace

TFabricaColecoes& FabricaColecoes() {
    return *FabricaAtual();
}

void DefineFabricaColecoes(std::unique_ptr<TFabricaColecoes> Fabrica) {
    // The pointer is never left null, because FabricaColecoes dereferences it unchecked.
    FabricaAtual() = Fabrica ? std::move(Fabrica) : std::make_unique<TFabricaColecoes>();
}
