/*
 * Fills a month line and stores the user's nature text just when it differs from the code's
 * summary.
 */
#include "RendimentoMensalPJ.h"

TRendimentoMensalPJ::TRendimentoMensalPJ(const TCodigoRetencao& Codigo, int Mes, qint64 Rendimento,
                                         qint64 Imposto)
    : Codigo(Codigo), Mes(Mes) {
    this->Rendimento.SetValor(Rendimento);
    this->Imposto.SetValor(Imposto);
}

void TRendimentoMensalPJ::SetNatRendimento(const QString& Texto) {
    const QString Limpo = Texto.trimmed();
    // Case and the outer blanks of Texto do not count as a difference.
    if (Limpo.toUpper() != Codigo.RESUMO.toUpper()) {
        Natureza = Limpo;
        Alterado = true;
    } else if (!Natureza.isEmpty()) {
        Natureza.clear();
        Alterado = true;
    }
}
