#include "Assistentes.h"

#include "FRelatoErrosImp.h"
#include "UtilImpressora.h"

TAssistentes& Assistentes() {
    static TAssistentes Tabela;
    return Tabela;
}

void ImprimeErrosDaImportacao(const TImportacao& Importacao) {
    // An unavailable printer only warns: the report is a preview, and the PDF printer may still do.
    if (!VerificaImpressora())
        return;
    ImprimeErrosImportacao(Importacao.Quantidade, Importacao.NomeArquivo, QStringLiteral("I"),
                           Importacao.Leiaute2006, Importacao.AnoArquivo);
}
