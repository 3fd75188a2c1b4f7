/*
 * Builds the database-backed collections through one helper, Cria, and registers the factory that
 * hands them out, together with the function that finds an annex's code source.
 */
#include "FabricaColecoesBanco.h"

#include "FonteCodigos.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoBeneficiario.h"
#include "IBColecaoCodigoRetencao.h"
#include "IBColecaoComprovante.h"
#include "IBColecaoResumo.h"
#include "IBColecaoVeltItem.h"
#include "Velt.h"

namespace {

// Forwards the arguments to T's constructor and pairs the object with a deleter that takes a T*,
// so the deletion is compiled here, where the includes define the collection types.
template <class T, class... A> TColecaoPropria<T> Cria(A&&... Argumentos) {
    return TColecaoPropria<T>(new T(std::forward<A>(Argumentos)...), [](T* Colecao) { delete Colecao; });
}

} // namespace

TColecaoPropria<TColecaoVeltItem> TFabricaColecoesBanco::CriaColecaoItens(TVelt& Velt, TVeltAnexo& Anexo) {
    return Cria<TColecaoVeltItem>(Velt, Anexo);
}

TColecaoPropria<TColecaoCodigoRetencao> TFabricaColecoesBanco::CriaColecaoCodigos(TVeltAnexo& Dono) {
    return Cria<TColecaoCodigoRetencao>(Dono);
}

TColecaoPropria<TColecaoBeneficiario> TFabricaColecoesBanco::CriaColecaoBeneficiarios(TVelt& Velt) {
    return Cria<TColecaoBeneficiario>(Velt);
}

TColecaoPropria<TColecaoComprovante> TFabricaColecoesBanco::CriaColecaoComprovantes(TVelt& Velt) {
    return Cria<TColecaoComprovante>(Velt);
}

// The annex type is ignored: the same collection class serves whatever value is passed.
TColecaoPropria<TColecaoAnexo> TFabricaColecoesBanco::CriaColecaoAnexos(TVelt& Velt, quint8) {
    return Cria<TColecaoAnexo>(Velt);
}

TColecaoPropria<TColecaoResumo> TFabricaColecoesBanco::CriaColecaoResumos(TVelt& Velt) {
    return Cria<TColecaoResumo>(Velt);
}

IFonteResumos* TFabricaColecoesBanco::FonteResumos(TVelt& Velt) {
    return Velt.GetColecaoResumos();
}

void InstalaColecoesBanco() {
    DefineFabricaColecoes(std::make_unique<TFabricaColecoesBanco>());
    // The lambda captures nothing and asks Dono at each call, so the source is whatever collection
    // that annex returns then.
    DefineObtemFonteCodigos([](TVeltAnexo& Dono) -> IFonteCodigos* { return Dono.GetColecaoCodigos(); });
}
