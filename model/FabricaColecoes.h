#pragma once

#include <QtGlobal>

#include <memory>

class TVelt;
class TVeltAnexo;
class TColecaoVeltItem;
class TColecaoCodigoRetencao;
class TColecaoBeneficiario;
class TColecaoAnexo;
class TColecaoComprovante;
class TColecaoResumo;
class IFonteResumos;

// A collection that a declaration or an annex owns. The collections live on the database layer, which the
// declaration objects do not see; whoever makes one hands over, with it, the way to free it.
template <class T> using TColecaoPropria = std::unique_ptr<T, void (*)(T*)>;

template <class T> TColecaoPropria<T> SemColecao() {
    return TColecaoPropria<T>(nullptr, nullptr);
}

// The collection, made by Cria the first time it is asked for.
template <class T, class F> T* NoPrimeiroUso(TColecaoPropria<T>& Colecao, F&& Cria) {
    if (!Colecao)
        Colecao = Cria();
    return Colecao.get();
}

// What the collections of one declaration share on its database (the transaction and its companion):
// made by the first collection that needs it, freed by the declaration after all its collections.
class TRecursosDeclaracao {
public:
    virtual ~TRecursosDeclaracao() = default;
};

// Makes the collections that a declaration and its annexes create on first use. This base makes none:
// without a database layer every collection stays absent. The database layer installs its own.
class TFabricaColecoes {
public:
    virtual ~TFabricaColecoes() = default;

    virtual TColecaoPropria<TColecaoVeltItem> CriaColecaoItens(TVelt& Velt, TVeltAnexo& Anexo);
    virtual TColecaoPropria<TColecaoCodigoRetencao> CriaColecaoCodigos(TVeltAnexo& Dono);
    virtual TColecaoPropria<TColecaoBeneficiario> CriaColecaoBeneficiarios(TVelt& Velt);
    virtual TColecaoPropria<TColecaoAnexo> CriaColecaoAnexos(TVelt& Velt, quint8 TipoAnexo);
    virtual TColecaoPropria<TColecaoComprovante> CriaColecaoComprovantes(TVelt& Velt);
    virtual TColecaoPropria<TColecaoResumo> CriaColecaoResumos(TVelt& Velt);
    // The summaries of the declaration's store as the declaration reads them (FonteResumos.h); this
    // base has none.
    virtual IFonteResumos* FonteResumos(TVelt& Velt);
};

// The factory in force; a null one puts back the factory that makes nothing.
TFabricaColecoes& FabricaColecoes();
void DefineFabricaColecoes(std::unique_ptr<TFabricaColecoes> Fabrica);
