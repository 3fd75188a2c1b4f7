#pragma once

#include <QByteArray>
#include <QChar>

#include <cstdint>

class TArquivoTexto;
class TLinhaRegistro;
class TVeltItem;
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
};

// The beneficiary of a fund (type 5): as type 2, under the fund's CNPJ.
class TRegistroTipo5 : public TRegistroTipo2 {
public:
    quint16 Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TVeltItem& Item,
                  QByteArray& ChaveAnterior, TTotaisGeracao& Totais, TSomasGrupo& Somas);
};

// The beneficiary of a court annex (type 8), in the layout of its declaration's year; its order is not
// checked. In the older layout an annex whose identifier does not fit its columns is refused with 78.
class TRegistroTipo8 : public TRegistroTipo2 {
public:
    quint16 Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TVeltItem& Item,
                  QByteArray& ChaveAnterior, TTotaisGeracao& Totais, TSomasGrupo& Somas);
};
