#pragma once

// Inside the database layer only: the client library's interfaces. Nothing outside model/db
// includes this header; callers see the layer's own classes and EBancoFb.

#include "ErroBancoFb.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>

namespace ClienteFb {

// The client's master interface; the first call also gives the engine its lock folder.
Firebird::IMaster* Mestre();
// What attaches databases and services. Raises EBancoFb while the lock folder cannot hold the
// engine's tables (checked before the first attach, which would kill the process on a full disk).
Firebird::IProvider* Provedor();
Firebird::IUtil* Util();
// True once the process is ending and the engine has been shut down: handles are then left alone.
bool Encerrado();

// The one place where a status vector becomes text and an exception. Arquivo, the database the
// call worked on, is named by the errors that concern a file when the engine names none.
QString TextoStatus(Firebird::IStatus* Status);
EBancoFb ErroDoStatus(Firebird::IStatus* Status, const QString& Arquivo = {});
// The engine's lock folder of this process, once Mestre() has chosen it.
QString PastaBloqueios();
// The bytes that folder must hold for the engine's tables while the process works.
qint64 EspacoBloqueios();

// File names travel in the encoding of the file system.
QByteArray NomeArquivo(const QString& Arquivo);

} // namespace ClienteFb

// A status vector owned by one object and reused by all its calls.
class TStatusFb {
public:
    TStatusFb();
    ~TStatusFb();
    TStatusFb(const TStatusFb&) = delete;
    TStatusFb& operator=(const TStatusFb&) = delete;

    // Cleared, ready for the next call.
    Firebird::CheckStatusWrapper* operator()() {
        FStatus.init();
        return &FStatus;
    }
    bool Falhou() const { return (FStatus.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    // Raises EBancoFb when the last call failed; Arquivo as for ErroDoStatus.
    void Verifica(const QString& Arquivo = {}) {
        if (Falhou())
            Lanca(Arquivo);
    }
    [[noreturn]] void Lanca(const QString& Arquivo = {});

private:
    Firebird::CheckStatusWrapper FStatus;
};

// Clumplet buffers of the connection, transaction and service parameters.
class TBlocoParametrosFb {
public:
    // The first byte: the version of a parameter block, or the action of a service request.
    explicit TBlocoParametrosFb(unsigned char Primeiro) { FDados.append(char(Primeiro)); }
    TBlocoParametrosFb& Marca(unsigned char Item) {
        FDados.append(char(Item));
        return *this;
    }
    // Item, one length byte, the bytes (connection and service attachment parameters).
    TBlocoParametrosFb& Texto(unsigned char Item, const QByteArray& Valor);
    // Item, two length bytes, the bytes (service actions).
    TBlocoParametrosFb& TextoLongo(unsigned char Item, const QByteArray& Valor);
    // Item and a four-byte little-endian number (service actions).
    TBlocoParametrosFb& Numero(unsigned char Item, quint32 Valor);
    // Item, length 4 and the number (connection parameters).
    TBlocoParametrosFb& NumeroComTamanho(unsigned char Item, quint32 Valor);
    TBlocoParametrosFb& Byte(unsigned char Item, unsigned char Valor);

    const unsigned char* Dados() const { return reinterpret_cast<const unsigned char*>(FDados.constData()); }
    unsigned Tamanho() const { return unsigned(FDados.size()); }

private:
    QByteArray FDados;
};
