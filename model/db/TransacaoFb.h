#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <vector>

namespace Firebird {
class ITransaction;
}
class TBancoFb;
class TVinculoTransacaoFb;

// The parameters of a transaction that reads what others have committed, as it is now, and is
// refused at once what another holds locked, never waiting for it: the lists, the lookups and the
// reads of a file's header.
inline const QStringList ParametrosLeituraConfirmada{QStringLiteral("read_committed"),
                                                     QStringLiteral("rec_version"), QStringLiteral("nowait")};

// A transaction on one connection. Its parameters are the usual names, one per entry:
// "read_committed", "rec_version", "nowait" (also "concurrency", "consistency", "wait",
// "no_rec_version", "read", "write"); without them the engine's default, a concurrency (snapshot)
// transaction that waits on locks.
//
// A statement run while the transaction is idle starts it. A full commit or rollback closes every
// result set open on the transaction; the retaining forms keep them open, cursors and all.
// Destroying an active transaction commits it (a failing commit is rolled back); destroyed while an
// exception unwinds that began after it was made, it rolls back.
class TTransacaoFb {
public:
    explicit TTransacaoFb(TBancoFb* Banco = nullptr, const QStringList& Parametros = {});
    ~TTransacaoFb();
    TTransacaoFb(const TTransacaoFb&) = delete;
    TTransacaoFb& operator=(const TTransacaoFb&) = delete;

    // Only while idle.
    void SetBanco(TBancoFb* Banco);
    TBancoFb* GetBanco() const { return FBanco; }
    void SetParametros(const QStringList& Parametros);
    const QStringList& GetParametros() const { return FParametros; }

    // Raise EBancoFb: starting an active one, or ending an idle one, is a fault of the caller.
    void Inicia();
    void Confirma();
    void ConfirmaRetendo();
    void Desfaz();
    void DesfazRetendo();
    bool EmTransacao() const { return FTransacao != nullptr; }
    // Starts the transaction when it is idle.
    void GaranteIniciada();

    // For the layer's own classes.
    Firebird::ITransaction* Transacao() const { return FTransacao; }

private:
    friend class TBancoFb;
    friend class TVinculoTransacaoFb;
    QByteArray BlocoParametros() const;
    void ExigeAtiva() const;
    void FechaConjuntos();
    void Termina(bool Confirmar);
    void BancoDestruido();

    TBancoFb* FBanco = nullptr;
    QStringList FParametros;
    Firebird::ITransaction* FTransacao = nullptr;
    std::vector<TVinculoTransacaoFb*> FVinculos;
    int FExcecoesAoCriar = std::uncaught_exceptions();
};

// Everything that runs on a transaction: queries, procedures, scripts.
class TVinculoTransacaoFb {
public:
    TTransacaoFb* GetTransacao() const { return FTransacao; }
    virtual void SetTransacao(TTransacaoFb* Transacao);

protected:
    TVinculoTransacaoFb() = default;
    virtual ~TVinculoTransacaoFb();
    TVinculoTransacaoFb(const TVinculoTransacaoFb&) = delete;
    TVinculoTransacaoFb& operator=(const TVinculoTransacaoFb&) = delete;

    // The transaction, started when idle; raises EBancoFb when there is none or it has no
    // connected database.
    TTransacaoFb& TransacaoIniciada();
    TBancoFb& BancoConectado() const;

    // Before a full commit or rollback of the transaction.
    virtual void AntesDeEncerrar() {}

private:
    friend class TTransacaoFb;
    TTransacaoFb* FTransacao = nullptr;
};
