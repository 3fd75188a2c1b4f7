#pragma once

#include "NomesArquivos.h" // ArquivoReciboEntrega

#include <QByteArray>
#include <QString>

#include <cstdint>

class QLibrary;
class TArquivoIni;

// What a delivery receipt tells of the reception, and of a penalty notice or summons. Money in cents.
struct TDadosRecibo {
    QString Ni;
    int Dia = 0, Mes = 0, Ano = 0, Hora = 0, Minuto = 0, Segundo = 0;
    QString DataEntrega; // dd/mm/yyyy
    QString NumeroControle;
    QString NiCertificado;

    QString TipoNotificacao;
    bool HaNotificacao = false;
    bool HaIntimacao = false;
    QString UnidadeEmissora;
    qint64 MesesAtraso = 0;
    qint64 ImpostoDeclarado = 0;
    QString CalculoMulta;
    qint64 Multa = 0;
    QString MatriculaEmissor;
    QString NomeEmissor;
    QString CargoEmissor; // "1": an auditor
    QString TipoUnidade;  // "1" or "2": a delegacia
    QString CidadeUnidade;
    QString Vencimento; // yyyymmdd
    qint64 BeneficiariosAnterior = 0;
    qint64 BeneficiariosAtual = 0;
    qint64 GruposIncorretos = 0;
};

// How the check of a receipt ended.
enum TResultadoRecibo : quint8 {
    ReciboImprime = 0,
    ReciboDanificado = 1,
    ReciboRecusado = 2,
    ReciboSemVerificador = 3,
    ReciboOutroDeclarante = 4,
};

// The message of a result other than ReciboImprime (0 for it).
int MensagemResultadoRecibo(int Resultado);

using TFuncaoVerificaRecibo = uint8_t (*)(const char*, const char*, const char*, int32_t, int32_t, int32_t,
                                          int32_t, int32_t, int32_t);

// The receipt-check library and its check; both null when it could not be loaded.
struct TVerificadorRecibo {
    QLibrary* Biblioteca = nullptr;
    TFuncaoVerificaRecibo VA5 = nullptr;
};

// Loads the receipt-check library once for the program's run: from the folder that the
// transmission program's pon-tex.ini names (version 2007), else from the program folder. A library
// file or folder that others than its owner may write is not loaded.
TVerificadorRecibo CarregaVerificadorRecibo();
// Unloads it, so that the next call looks again. For tests; the program never calls it.
void DescarregaVerificadorRecibo();

// The check of one delivery receipt against the receipt work file of its declaration.
class TReciboEntrega {
public:
    TDadosRecibo DadosRecibo;
    int ResultadoRecibo = ReciboImprime;
    QString TextoCertificado;

    // Back to the state of a file without a receipt.
    void Limpa();
    // Reads and checks the receipt file; sets and returns the result.
    int LeArquivoRecibo(const QString& Nome, const TArquivoIni& Trabalho);
    // Whether every CRC of the chain holds; Nc is null when the receipt has no NC line.
    static bool ConfereCRCRecibo(const QByteArray& Hc, const QByteArray& Rc, const QByteArray& Tc,
                                 const QByteArray* Nc);

private:
    void LeNotificacao(const QByteArray& Nc);
};

// Gets the receipt work file of one delivery file into the data folder: right after generation the
// one left there; else the one packed in the delivery file, unpacked in place of any older one.
// False (message 7 shown) when it could not be unpacked. NomeRecibo takes the receipt file's name.
bool ObtemArquivoTrabalho(const QString& Arquivo, bool AposGeracao, const QString& ArquivoGerado,
                          QString& NomeRecibo);
