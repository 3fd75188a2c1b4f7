#include "UtilColecoes.h"

#include "NomesArquivos.h"
#include "Velt.h"
#include "db/ConjuntoFb.h"

QString NomeBancoDaDeclaracao(const TVelt& Velt) {
    return NomeBancoDeclaracao(Velt.GetDeclarante()->GetNi(), Velt.GetAnoRetencao());
}

bool LocalizaLinha(TConjuntoFb& Conjunto, const QString& Campos, const QVariantList& Valores,
                   bool ChaveParcial, bool& Erro) {
    try {
        return Conjunto.Localiza(Campos, Valores, ChaveParcial);
    } catch (const EBancoFb& e) {
        TColecao::ExibeFalhaBanco(QStringLiteral("Não foi possível abrir a consulta. "), e.Mensagem());
        Erro = true;
        return false;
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
