#include "UtilColecoes.h"

#include "NomesArquivos.h"
#include "Velt.h"
#include "db/ConjuntoFb.h"

bool LocalizaLinha(TConjuntoFb& Conjunto, const QString& Campos, const QVariantList& Valores,
                   bool ChaveParcial, bool& Erro) {
    try {
        return Conjunto.Localiza(Campos, Valores, ChaveParcial);
    } catch (const EBancoFb& e) {
        return TColecao::FalhaBanco(TColecao::TextoAbrirConsulta, e, Erro);
    }
}

QString SaidaProcedimento(TProcedimentoFb& Procedimento, const QString& Nome) {
    try {
        // It has just run, so it is prepared and knows its parameters.
        const TParametroFb* Parametro = Procedimento.BuscaParametro(Nome);
        return Parametro ? Parametro->GetTexto().trimmed() : QString();
    } catch (const EBancoFb&) {
        return {};
    }
}
