#include "CodigoRetencao.h"

quint8 TCodigoRetencao::TipoJusticaDe(const QString& Codigo, const QString& Ano) {
    // The table column is fixed width: blanks at the ends are not part of the code.
    const QString Ano4 = Ano.trimmed();
    if (Ano4 != u"2005" && Ano4 != u"2006")
        return 0;
    const QString Cod = Codigo.trimmed();
    if (Cod == CodigoJusticaFederal)
        return 1;
    if (Cod == CodigoJusticaTrabalho)
        return 2;
    return 0;
}

void TCodigoRetencao::Limpa() {
    COD_RETENCAO.clear();
    ANO.clear();
    PF_PJ_AMBOS.clear();
    RESUMO.clear();
    REGIME.clear();
    COMPROVANTE.clear();
    NAT_DECLARANTE.clear();
    DEDUCAO = false;
    IN4 = false;
    SUBJUDICE = false;
}
