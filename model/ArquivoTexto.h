#pragma once

#include "Erros.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A text file read or written line by line in code page 1252. Lines are written with CR LF and
// read up to LF (a CR before it is dropped), so files written with LF alone read as well.
// After each successful operation queued events are let through now and then, so long imports
// and generations keep the window responsive and see their cancel flag.
class TArquivoTexto {
public:
    TArquivoTexto();
    ~TArquivoTexto();
    TArquivoTexto(const TArquivoTexto&) = delete;
    TArquivoTexto& operator=(const TArquivoTexto&) = delete;

    // These ask nothing; CriaArquivoTexto and AbreArquivoTexto add the retry question.
    // Opens for reading, finding the name in any case; only a regular file (or a link to one).
    bool AbreLeitura(const QString& Nome);
    // Creates the missing folders of the path, then creates or empties the file.
    bool AbreEscrita(const QString& Nome);
    // Takes an open device (a text in memory, or a device that fails, in tests).
    void Associa(std::unique_ptr<QIODevice> Dispositivo, const QString& Nome);

    // False on an input/output error.
    bool GravaLinha(const QString& Linha);
    // The same for a line already in code page 1252 (a caller that needs its bytes, for a CRC,
    // converts it once).
    bool GravaLinhaConvertida(const QByteArray& Linha);
    // False on an input/output error; at the end of the file an empty line is read. A line longer
    // than 64 KiB is such an error: the reading stops there.
    bool LeLinha(QString& Linha);
    // Whether nothing is left to read. On an input/output error it sets Erro, shows "Erro de
    // acesso ao arquivo." the first time, and answers true so that the reading loop ends.
    bool FimDeArquivo(bool& Erro);
    // Closes the file; false when what was written could not be flushed.
    bool Fecha();

    bool Aberto() const { return FDispositivo != nullptr; }
    const QString& Nome() const { return FNome; }

private:
    bool Enche();

    std::unique_ptr<QIODevice> FDispositivo;
    QString FNome;
    QByteArray FBuffer;
    qsizetype FPosicao = 0;
    bool FFimDispositivo = false;
    bool FErro = false;
    bool FErroExibido = false;
};

// Runs Abre until it succeeds, asking "Não foi possível abrir o arquivo <Nome>. Tentar Novamente?"
// (a dialog of type Tipo, an error by default, with Yes and No) after each failure; false when the
// user answers anything but Yes.
bool TentaAbrirArquivo(const QString& Nome, const std::function<bool()>& Abre, int Tipo = mtError);

// The routines of the program's text files; each open asks to retry on failure.
bool CriaArquivoTexto(TArquivoTexto& Arquivo, const QString& Nome);
bool AbreArquivoTexto(TArquivoTexto& Arquivo, const QString& Nome);
bool GravaLinha(TArquivoTexto& Arquivo, const QString& Linha);
bool LeLinha(TArquivoTexto& Arquivo, QString& Linha);
bool FimDeArquivo(TArquivoTexto& Arquivo, bool& Erro);

// The first 142 bytes of a file (the head of a delivery file) as text, up to the first zero byte;
// empty when the file cannot be read or is not a regular file.
QString LeCabecalhoArquivo(const QString& Nome);

// Lines of the import error files. The message file gets "Linha: <n> - <message>" (with Aviso,
// "Linha: <n> -  AVISO: <message>"), the message filled as TErro::MontaMensagem does; the line file
// gets the offending input line.
QString MontaErroLinha(int NumeroLinha, int Codigo, const QString& Parametros, bool Aviso = false);

// Writes the message and the line when Registra is set; always adds one to QtdeErros.
void RegistraErroLinha(int Codigo, const QString& Parametros, int NumeroLinha, const QString& Linha,
                       bool Registra, int& QtdeErros, TArquivoTexto& ArquivoErros,
                       TArquivoTexto& ArquivoLinhas, bool Aviso = false);
// As RegistraErroLinha, then adds one to the record's own ErrosRegistro, reads the next line of
// Entrada into Linha and adds one to NumeroLinha.
void RegistraErroLinhaEAvanca(int Codigo, const QString& Parametros, int& NumeroLinha, QString& Linha,
                              bool Registra, int& QtdeErros, int& ErrosRegistro, TArquivoTexto& ArquivoErros,
                              TArquivoTexto& ArquivoLinhas, TArquivoTexto& Entrada);
// Sets Erro; adds the message to the record's accumulated text (the first as "Linha: <n> - <message>",
// the next ones after "; "), stores that text at Mensagens[Indice] (the list grows as needed), reads
// the next line of Entrada into Linha and adds one to NumeroLinha.
void AcumulaErroLinha(int Codigo, const QString& Parametros, int& NumeroLinha, QString& Linha, bool& Erro,
                      QString& Acumulada, QStringList& Mensagens, int Indice, TArquivoTexto& Entrada);
