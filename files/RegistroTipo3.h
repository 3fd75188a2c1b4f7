#pragma once

#include <QString>

#include <cstdint>

class TArquivoTexto;
class TLinhaRegistro;
class TVelt;
class TVeltItem;
struct TSomasGrupo;

// The total of a withholding code of the declaration (type 3), after the last line of its group: the
// group's number of lines (main lines and sub-lines) and, for each month, its three column sums.
class TRegistroTipo3 {
public:
    quint16 Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, const TVelt& Velt, int QtdeLinhas,
                  const QString& Codigo, const TSomasGrupo& Somas);

protected:
    // Linha holds the source's identifier; Deslocamento as for the beneficiary lines.
    static quint16 GravaTotal(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TLinhaRegistro& Linha,
                              QChar Tipo, int Deslocamento, int QtdeLinhas, const QString& Codigo,
                              const TSomasGrupo& Somas);
};

// The total of a code of a fund (type 6); Item is any item of the fund.
class TRegistroTipo6 : public TRegistroTipo3 {
public:
    quint16 Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, const TVeltItem& Item, int QtdeLinhas,
                  const QString& Codigo, const TSomasGrupo& Somas);
};

// The total of a code of a court annex (type 9), in the layout of its declaration's year; Item is any
// item of the annex.
class TRegistroTipo9 : public TRegistroTipo3 {
public:
    quint16 Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, const TVeltItem& Item, int QtdeLinhas,
                  const QString& Codigo, const TSomasGrupo& Somas);
};
