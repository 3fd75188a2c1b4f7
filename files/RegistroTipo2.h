#pragma once

#include <QByteArray>
#include <QChar>

#include <cstdint>

class TArquivoTexto;
class TLinhaRegistro;
class TVeltAnexo;
class TVeltItem;
struct TLeituraBeneficiarios;
struct TSomasGrupo;
struct TTotaisGeracao;

// The beneficiary record of the declaration (type 2): a main line with the taxable rows, followed at
// once by a sub-line for each judicial part that holds a value ("1" compensation, "2" taxation with
// suspended enforceability, "3" judicial deposit). Every line adds to the group's column sums and to
// the run's totals; a sum that does not fit is refused with 180 before anything is written. The key of
// every line must rise above the previous one (176); a line that cannot be written gives 182 and the
// sub-lines are still written.
class TRegistroTipo2 {
public:
    quint16 Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TVeltItem& Item,
                  QByteArray& ChaveAnterior, TTotaisGeracao& Totais, TSomasGrupo& Somas);
    // Reads the record that starts at the current line of the import (the main line and the sub-lines
    // of the same key after it) into an item of the declaration, and either saves it or refuses all of
    // its lines in the error files. Returns on the last line read; a line of the next record is put back.
    static void Le(TLeituraBeneficiarios& Leitura);

protected:
    // Where the lines of one record type differ.
    struct TLeiaute {
        QChar Tipo;
        int Deslocamento;   // columns that the fields after the source's identifier stand further right
        bool MensagemChave; // a main line out of order shows both keys first
    };
    // Principal holds the source's identifier and any fields of its own; ChaveAnterior is null where the
    // order is not checked.
    static quint16 GravaItem(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TVeltItem& Item,
                             QByteArray* ChaveAnterior, TTotaisGeracao& Totais, TSomasGrupo& Somas,
                             TLinhaRegistro& Principal, const TLeiaute& Leiaute);

    // The record reader of every beneficiary type, with the owner the items go to.
    static void LeItem(TLeituraBeneficiarios& Leitura, const TLeiaute& Leiaute, TVeltAnexo* Dono);
    // The values of the current line into the item, by its part flag; Partes holds the flags read so
    // far in the record. Empty when they were taken, else what is wrong with the line.
    static QString LeValores(TLeituraBeneficiarios& Leitura, TVeltItem& Item, int Deslocamento,
                             QString& Partes);
};

// The beneficiary of a fund (type 5): as type 2, under the fund's CNPJ.
class TRegistroTipo5 : public TRegistroTipo2 {
public:
    quint16 Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TVeltItem& Item,
                  QByteArray& ChaveAnterior, TTotaisGeracao& Totais, TSomasGrupo& Somas);
    // As type 2, into the annex of the last fund record, whose beneficiaries the lines must be.
    static void Le(TLeituraBeneficiarios& Leitura);
};

// The beneficiary of a court annex (type 8), in the layout of its declaration's year; its order is not
// checked. In the older layout an annex whose identifier does not fit its columns is refused with 78.
class TRegistroTipo8 : public TRegistroTipo2 {
public:
    quint16 Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TVeltItem& Item,
                  QByteArray& ChaveAnterior, TTotaisGeracao& Totais, TSomasGrupo& Somas);
    // As type 2, into the annex of the last court record, in the layout of the declaration's year: the
    // lines must belong to that annex, and in the 2006 layout share its first code.
    static void Le(TLeituraBeneficiarios& Leitura);
    static QString LeValores(TLeituraBeneficiarios& Leitura, TVeltItem& Item, QString& Partes);
};
