/*
 * Gives the collections of a declaration helpers that turn an engine exception or an oversized
 * text into a plain return value, so callers need not catch EBancoFb around these steps.
 */
#include "UtilColecoes.h"

#include "Erros.h"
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
        // Erro is only raised here, never cleared: the caller sets it to false first, to tell a
        // failure from a row not found.
        TColecao::ExibeFalhaBanco(QStringLiteral("Não foi possível abrir a consulta. "), e.Mensagem());
        Erro = true;
        return false;
    }
}

QString SaidaProcedimento(TProcedimentoFb& Procedimento, const QString& Nome) {
    try {
        return Procedimento.ParametroPorNome(Nome).GetTexto().trimmed();
    } catch (const EBancoFb&) {
        return {};
    }
}

bool CabemNasColunas(std::initializer_list<TTextoColuna> Textos) {
    for (const TTextoColuna& t : Textos) {
        // A text exactly as long as its column passes; the first longer one ends the check, so one
        // message appears at most.
        if (t.Texto.size() <= t.Largura)
            continue;
        TErro::ExibeMensagem(
            QStringLiteral("O campo %1 tem %2 caracteres e não pode passar de %3. Nada foi gravado.")
                .arg(QString::fromUtf8(t.Campo))
                .arg(t.Texto.size())
                .arg(t.Largura),
            mtError, mbOK, 0);
        return false;
    }
    return true;
}
