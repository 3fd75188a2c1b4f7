#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class IProgresso;
class TArquivoIni;
class TArquivoTexto;
class TColecaoVelt;
class TErros;
class TVelt;
struct TContadoresImportacao;
struct TParametrosImportacao;
class TVeltAnexo;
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

    // Reads a declaration file into the declaration the parameters name (ImportaVelt.h).
    int Importa(const TParametrosImportacao& Parametros, TContadoresImportacao& Contadores, QString& NomeLog);
    // Writes the declarations of Lista (each the calendar year followed by the declarant's
    // identifier without check digits) into Declar.txt of the data folder and packs it into the
    // delivery file on drive Unidade, whose native path comes back in NomeArquivo. The catalog rows
    // (and Velt) take the generation date, establishment, number of establishments and volumes only
    // once the delivery file exists. Returns 0 or the message number of what stopped the run.
    // Diretorio is kept for the caller and not used; an empty Estabelecimento is the declarant's own.
    int Gera(QString& NomeArquivo, const bool* Cancelado, TVelt& Velt, TColecaoVelt& Catalogo,
             IProgresso* GaugeCompactacao, IProgresso* GaugeLinhas, const QStringList& Lista, QChar Unidade,
             const QString& Diretorio, QString Estabelecimento, const QString& UF,
             const QString& ReciboRetificado, bool Disquete, int EstimativaLinhas);
    // Names the delivery file, asks before overwriting it, refuses it when its receipt is there, closes
    // Arquivo and packs CaminhoDeclaracao with Recibo.ini behind the header, then checks the CRC the
    // packing saw. Returns 0, 2, 3, 179, 180 or 181.
    int CompactaDeclaracao(QString& NomeArquivo, const QString& CaminhoDeclaracao, const QString& Ano,
                           bool Disquete, const QString& Identificador, QChar Unidade,
                           const QString& Diretorio, bool Retificadora, bool Especial, bool Pessoa,
                           const QString& Cabecalho, TArquivoTexto& Arquivo);

    TArquivoIni* GetRecibo() const { return Recibo.get(); }
    TVelt* GetVeltTrabalho() const { return VeltTrabalho.get(); }
    // The complement of the running CRC, read as unsigned.
    quint32 CrcFinal() const { return ~quint32(Crc); }

    int32_t Crc = -1; // the running CRC, carried on by every record writer
    QString Cabecalho;

private:
    class TGeracao;

    IProgresso* GaugeCompactacao = nullptr;
    std::unique_ptr<TErros> ErrosTrabalho;
    std::unique_ptr<TVelt> VeltTrabalho;
    std::unique_ptr<TArquivoIni> Recibo;
};
