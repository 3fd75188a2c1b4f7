#pragma once

// The engine's client API by hand, for the benchmarks' yardsticks: one attachment and transaction,
// statements whose messages are laid out from their own descriptions, and rows decoded field by
// field. Nothing of the database layer is used, so what the layer costs shows against it.

#include "Cp1252.h"

#include <firebird/Interface.h>

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ApiBench {

inline Firebird::IMaster* Mestre() {
    return Firebird::fb_get_master_interface();
}

// Any failure of the API ends the benchmark with the engine's message.
[[noreturn]] inline void Falha(const Firebird::FbException& e) {
    char Texto[1024];
    Mestre()->getUtilInterface()->formatStatus(Texto, sizeof Texto, e.getStatus());
    std::fprintf(stderr, "client API: %s\n", Texto);
    std::exit(1);
}

template <class T> T Le(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void Grava(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// A message of a statement: its slots and the bytes they live in.
class TMensagem {
public:
    void Descreve(Firebird::ThrowStatusWrapper& Status, Firebird::IMessageMetadata* Meta) {
        const unsigned n = Meta->getCount(&Status);
        Campos.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            TCampo& c = Campos[i];
            c.Tipo = Meta->getType(&Status, i) & ~1u;
            c.Desloc = Meta->getOffset(&Status, i);
            c.Nulo = Meta->getNullOffset(&Status, i);
            c.Tamanho = Meta->getLength(&Status, i);
        }
        Dados.assign(Meta->getMessageLength(&Status), 0);
    }
    unsigned char* Buffer() { return Dados.data(); }
    unsigned Qtde() const { return unsigned(Campos.size()); }
    // A whole-number field of the row as it stands.
    qint64 Inteiro(unsigned i) const {
        const unsigned char* p = Dados.data() + Campos[i].Desloc;
        return Campos[i].Tipo == SQL_INT64 ? Le<ISC_INT64>(p) : Le<ISC_LONG>(p);
    }

    void Nulo(unsigned i, bool Valor) { Grava<ISC_SHORT>(Dados.data() + Campos[i].Nulo, Valor ? -1 : 0); }
    void Inteiro(unsigned i, qint64 Valor) {
        Nulo(i, false);
        if (Campos[i].Tipo == SQL_INT64)
            Grava<ISC_INT64>(Dados.data() + Campos[i].Desloc, Valor);
        else
            Grava<ISC_LONG>(Dados.data() + Campos[i].Desloc, ISC_LONG(Valor));
    }
    // CHAR padded with blanks, VARCHAR with its length.
    void Texto(unsigned i, const QString& Valor) {
        Nulo(i, false);
        const QByteArray b = ParaCp1252(Valor);
        unsigned char* p = Dados.data() + Campos[i].Desloc;
        if (Campos[i].Tipo == SQL_VARYING) {
            Grava<ISC_USHORT>(p, ISC_USHORT(b.size()));
            std::memcpy(p + 2, b.constData(), std::size_t(b.size()));
        } else {
            std::memcpy(p, b.constData(), std::size_t(b.size()));
            std::memset(p + b.size(), ' ', Campos[i].Tamanho - unsigned(b.size()));
        }
    }

    // Every field of the row as a program would take it: numbers as they stand, texts without
    // their padding decoded from the 1252 page. Gives a figure of the row so nothing is skipped.
    qint64 DecodificaTudo() const {
        qint64 Soma = 0;
        for (const TCampo& c : Campos) {
            const unsigned char* p = Dados.data() + c.Desloc;
            if (Le<ISC_SHORT>(Dados.data() + c.Nulo) != 0)
                continue;
            switch (c.Tipo) {
            case SQL_TEXT: {
                unsigned n = c.Tamanho;
                while (n > 0 && p[n - 1] == ' ')
                    --n;
                Soma += DeCp1252(reinterpret_cast<const char*>(p), n).size();
                break;
            }
            case SQL_VARYING:
                Soma += DeCp1252(reinterpret_cast<const char*>(p + 2), Le<ISC_USHORT>(p)).size();
                break;
            case SQL_SHORT:
                Soma += Le<ISC_SHORT>(p);
                break;
            case SQL_LONG:
                Soma += Le<ISC_LONG>(p);
                break;
            case SQL_INT64:
                Soma += Le<ISC_INT64>(p);
                break;
            }
        }
        return Soma;
    }

private:
    struct TCampo {
        unsigned Tipo = 0, Desloc = 0, Nulo = 0, Tamanho = 0;
    };
    std::vector<TCampo> Campos;
    std::vector<unsigned char> Dados;
};

// An attachment with one transaction, committed on demand and started again.
class TConexao {
public:
    explicit TConexao(const QString& Arquivo) : Status(Mestre()->getStatus()) {
        try {
            Firebird::IXpbBuilder* Dpb =
                Mestre()->getUtilInterface()->getXpbBuilder(&Status, Firebird::IXpbBuilder::DPB, nullptr, 0);
            Dpb->insertString(&Status, isc_dpb_user_name, "SYSDBA");
            Dpb->insertString(&Status, isc_dpb_lc_ctype, "WIN1252");
            Conexao = Mestre()->getDispatcher()->attachDatabase(
                &Status, QFile::encodeName(Arquivo).constData(), Dpb->getBufferLength(&Status),
                Dpb->getBuffer(&Status));
            Dpb->dispose();
            Transacao = Conexao->startTransaction(&Status, 0, nullptr);
        } catch (const Firebird::FbException& e) {
            Falha(e);
        }
    }
    ~TConexao() {
        try {
            if (Transacao)
                Transacao->commit(&Status);
            Conexao->detach(&Status);
        } catch (const Firebird::FbException& e) {
            Falha(e);
        }
        Status.dispose();
    }
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    void Confirma() {
        try {
            Transacao->commit(&Status);
            Transacao = nullptr;
            Transacao = Conexao->startTransaction(&Status, 0, nullptr);
        } catch (const Firebird::FbException& e) {
            Falha(e);
        }
    }

    Firebird::ThrowStatusWrapper Status;
    Firebird::IAttachment* Conexao = nullptr;
    Firebird::ITransaction* Transacao = nullptr;
};

// A prepared statement with its input and output messages.
class TComando {
public:
    TComando(TConexao& Conexao, const QString& Sql) : C(Conexao) {
        try {
            const QByteArray Texto = Sql.toLatin1();
            Comando = C.Conexao->prepare(&C.Status, C.Transacao, 0, Texto.constData(), 3,
                                         Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            MetaEntrada = Comando->getInputMetadata(&C.Status);
            MetaSaida = Comando->getOutputMetadata(&C.Status);
            Entrada.Descreve(C.Status, MetaEntrada);
            Saida.Descreve(C.Status, MetaSaida);
        } catch (const Firebird::FbException& e) {
            Falha(e);
        }
    }
    ~TComando() {
        try {
            if (Cursor)
                Cursor->close(&C.Status);
            MetaEntrada->release();
            MetaSaida->release();
            Comando->free(&C.Status);
        } catch (const Firebird::FbException& e) {
            Falha(e);
        }
    }
    TComando(const TComando&) = delete;
    TComando& operator=(const TComando&) = delete;

    // Runs it with the input message; a single output row lands in Saida.
    void Executa() {
        try {
            Comando->execute(&C.Status, C.Transacao, MetaEntrada, Entrada.Buffer(), MetaSaida,
                             Saida.Qtde() ? Saida.Buffer() : nullptr);
        } catch (const Firebird::FbException& e) {
            Falha(e);
        }
    }
    void Abre() {
        try {
            Cursor = Comando->openCursor(&C.Status, C.Transacao, MetaEntrada, Entrada.Buffer(), MetaSaida, 0);
        } catch (const Firebird::FbException& e) {
            Falha(e);
        }
    }
    // The next row into Saida; false at the end, which closes the cursor.
    bool Proxima() {
        try {
            if (Cursor && Cursor->fetchNext(&C.Status, Saida.Buffer()) == Firebird::IStatus::RESULT_OK)
                return true;
            if (Cursor)
                Cursor->close(&C.Status);
            Cursor = nullptr;
        } catch (const Firebird::FbException& e) {
            Falha(e);
        }
        return false;
    }

    TMensagem Entrada, Saida;

private:
    TConexao& C;
    Firebird::IStatement* Comando = nullptr;
    Firebird::IMessageMetadata* MetaEntrada = nullptr;
    Firebird::IMessageMetadata* MetaSaida = nullptr;
    Firebird::IResultSet* Cursor = nullptr;
};

} // namespace ApiBench
