#pragma once

#include <QString>

#include <cstdint>

class TAnexoFC;
class TArquivoIni;
class TArquivoTexto;
class TLinhaRegistro;
class TVelt;

// The declarant record (type 1). One object serves a whole generation run: it counts the original and
// the rectifying declarations written, which number their keys in the receipt work file.
//
// Every writer of the declaration file takes the open text file, the running CRC and the run's line
// counter (both carried on), and returns 0, or the message number of what stopped it.
class TRegistroTipo1 {
public:
    // Recibo may be null: then no key of the receipt work file is written.
    quint16 Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TVelt& Velt,
                  const QString& ReciboRetificado, TArquivoIni* Recibo);

    int QtdeOriginais = 0;
    int QtdeRetificadoras = 0;
    bool Especial = false; // the declaration last written is of a special situation

protected:
    // Numbers the line, writes it: 0 or 182.
    static quint16 GravaLinhaUnica(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TLinhaRegistro& Linha,
                                   QChar Tipo);
};

// The fund or club annex record (type 4). Appends each fund's CNPJ root to RaizesFundos for the header
// and numbers the funds' keys in the receipt work file.
class TRegistroTipo4 : public TRegistroTipo1 {
public:
    quint16 Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TAnexoFC& Fundo, TArquivoIni* Recibo);

    int QtdeFundos = 0;
};

// The court annex record (type 7), in the layout of its declaration's year. In the older layout an
// annex whose identifier does not fit its 14 columns is refused with 78 and nothing is written.
class TRegistroTipo7 : public TRegistroTipo1 {
public:
    quint16 Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TAnexoFC& Anexo);
};

// Shows 78 with the annex's identifier and returns it.
quint16 RecusaProcesso(const QString& Identificador);
