#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class TArquivoIni;
class TErros;
class TVelt;
struct TTotaisGeracao;

// Writes declarations for delivery and reads declaration files back. One object serves one run: it
// holds a work declaration, the receipt work file Recibo.ini of the data folder (any earlier one is
// deleted when the object is made), the running CRC of the records and the header of the run.
class TArquivoVelt {
public:
    TArquivoVelt();
    ~TArquivoVelt();
    TArquivoVelt(const TArquivoVelt&) = delete;
    TArquivoVelt& operator=(const TArquivoVelt&) = delete;

    // The keys of the receipt work file that describe the declaration delivered (Velt, as the catalog
    // holds it after the run) and the run's figures.
    void GravaReciboIni(int QtdePF, int QtdePJ, TVelt& Velt, const TTotaisGeracao& Totais);

    TArquivoIni* GetRecibo() const { return Recibo.get(); }
    TVelt* GetVeltTrabalho() const { return VeltTrabalho.get(); }
    // The complement of the running CRC, read as unsigned.
    quint32 CrcFinal() const { return ~quint32(Crc); }

    int32_t Crc = -1; // the running CRC, carried on by every record writer
    QString Cabecalho;

private:
    std::unique_ptr<TErros> ErrosTrabalho;
    std::unique_ptr<TVelt> VeltTrabalho;
    std::unique_ptr<TArquivoIni> Recibo;
};
