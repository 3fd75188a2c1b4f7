/*
 * Writes the line that closes a withholding code. Each Grava puts its source's identifier in a new
 * line and passes it to GravaTotal, which adds the code, the count and the sums, then numbers and
 * writes it. The sums are those that GravaItem built up for the group, so the total is written
 * after the group's last item and before the sums are cleared for the next.
 */
#include "RegistroTipo3.h"

#include "RegistroTipo1.h"
#include "RegistroTipoLinha.h"
#include "Velt.h"
#include "VeltItem.h"

quint16 TRegistroTipo3::GravaTotal(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TLinhaRegistro& Linha,
                                   QChar Tipo, int Deslocamento, int QtdeLinhas, const QString& Codigo,
                                   const TSomasGrupo& Somas) {
    namespace L = LeiauteTipo3;
    Linha.Texto(L::Codigo.Desloca(Deslocamento), Codigo);
    // Sub-lines count as well: an item with compensation and a deposit gives 3 lines, and with a
    // second item of one line the count is 4.
    Linha.Numero(L::QtdeLinhas.Desloca(Deslocamento), QtdeLinhas);
    GravaBlocoSomas(Linha, L::Somas.Desloca(Deslocamento), Somas);
    Linha.Numera(Contador, Tipo);
    return GravaRegistro(Arquivo, Crc, Linha) ? RegistroGravado : ErroGravacaoArquivo;
}

quint16 TRegistroTipo3::Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, const TVelt& Velt,
                              int QtdeLinhas, const QString& Codigo, const TSomasGrupo& Somas) {
    TLinhaRegistro Linha;
    Linha.Texto(LeiauteTipo3::Identificador, Velt.GetDeclarante()->GetNiArquivo());
    return GravaTotal(Arquivo, Crc, Contador, Linha, u'3', 0, QtdeLinhas, Codigo, Somas);
}

quint16 TRegistroTipo6::Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, const TVeltItem& Item,
                              int QtdeLinhas, const QString& Codigo, const TSomasGrupo& Somas) {
    TLinhaRegistro Linha;
    // Item serves only to reach the fund, whose identifier is made as on its beneficiary lines.
    Linha.Texto(LeiauteTipo3::Identificador, IdentificadorFundo(*Item.GetAnexo()->GetDeclarante()));
    return GravaTotal(Arquivo, Crc, Contador, Linha, u'6', 0, QtdeLinhas, Codigo, Somas);
}

quint16 TRegistroTipo9::Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, const TVeltItem& Item,
                              int QtdeLinhas, const QString& Codigo, const TSomasGrupo& Somas) {
    const TContribuinte& Anexo = *Item.GetAnexo()->GetDeclarante();
    TLinhaRegistro Linha;
    if (Item.GetVelt()->GetLeiaute2006()) {
        Linha.Texto(LeiauteProcesso::Processo, ProcessoAnexo(Anexo));
        // The same shift moves the code, the count and the sums, to make room for the process
        // number.
        return GravaTotal(Arquivo, Crc, Contador, Linha, u'9', DeslocamentoRegistro(u'9', true), QtdeLinhas,
                          Codigo, Somas);
    }
    QString Identificador;
    // An annex that does not fit is refused before GravaTotal, so no total is written for it.
    if (!IdentificadorAnexoAntigo(Anexo, Identificador))
        return RecusaProcesso(Anexo.GetNi());
    Linha.Texto(LeiauteTipo3::Identificador, Identificador);
    return GravaTotal(Arquivo, Crc, Contador, Linha, u'9', 0, QtdeLinhas, Codigo, Somas);
}
