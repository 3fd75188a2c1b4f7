#include "UtilColecoes.h"

#include "Erros.h"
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

bool CabemNasColunas(std::initializer_list<TTextoColuna> Textos) {
    for (const TTextoColuna& t : Textos) {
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
