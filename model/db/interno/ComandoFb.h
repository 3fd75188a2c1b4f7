#pragma once

// Inside the database layer only: one prepared statement with its input and output messages.

#include "AlcasFb.h"
#include "ClienteFb.h"
#include "MensagemFb.h"

class TBancoFb;
class TTransacaoFb;

class TComandoFb {
public:
    TComandoFb() = default;
    ~TComandoFb();
    TComandoFb(const TComandoFb&) = delete;
    TComandoFb& operator=(const TComandoFb&) = delete;

    void Prepara(TBancoFb& Banco, TTransacaoFb& Transacao, const QString& Sql);
    bool EstaPreparado() const { return FComando != nullptr; }
    // Frees the statement (also when its connection goes away).
    void Libera();
    TBancoFb* Banco() const { return FBanco; }

    unsigned Tipo() const { return FTipo; }
    bool EhSelecao() const;
    bool EhDdl() const;
    const TLayoutFb& Entrada() const { return FEntrada; }
    const TLayoutFb& Saida() const { return FSaida; }
    TRegistroFb& RegistroEntrada() { return FRegistroEntrada; }

    // Runs with the input row; the output row, when the statement has one, goes to Saida.
    void Executa(TTransacaoFb& Transacao, TRegistroFb* Saida);
    TCursorFb AbreCursor(TTransacaoFb& Transacao);
    // The next row into Destino (blobs read); false at the end.
    bool Busca(Firebird::IResultSet* Cursor, TTransacaoFb& Transacao, TRegistroFb& Destino);
    quint64 LinhasAfetadas();

private:
    void GravaBlobs(TTransacaoFb& Transacao);
    void LeBlobs(TTransacaoFb& Transacao, TRegistroFb& Registro);

    TBancoFb* FBanco = nullptr;
    Firebird::IStatement* FComando = nullptr;
    Firebird::IMessageMetadata* FMetaEntrada = nullptr;
    Firebird::IMessageMetadata* FMetaSaida = nullptr;
    unsigned FTipo = 0;
    TLayoutFb FEntrada;
    TLayoutFb FSaida;
    TRegistroFb FRegistroEntrada;
    TStatusFb FStatus;
};
