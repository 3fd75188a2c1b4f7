/*
 * Runs one engine transaction at a time on a TBancoFb and keeps the objects linked to it informed.
 * FTransacao is the whole state: null means idle, and it is set only after a successful start and
 * cleared after a successful end. Links and transaction point at each other, through FVinculos on
 * one side and FTransacao on the other, and SetTransacao keeps both sides in step. A full end
 * first calls AntesDeEncerrar on the links; the retaining forms skip that and leave the
 * transaction active.
 */
#include "TransacaoFb.h"

#include "BancoFb.h"
#include "ClienteFb.h"
#include "ConversaoFb.h"

#include <algorithm>
#include <exception>

using ConversaoFb::ErroUso;

TTransacaoFb::TTransacaoFb(TBancoFb* Banco, const QStringList& Parametros) : FParametros(Parametros) {
    SetBanco(Banco);
}

TTransacaoFb::~TTransacaoFb() {
    if (EmTransacao() && !ClienteFb::Encerrado()) {
        // Work cut short by an exception is not saved half done.
        const bool Confirmar = std::uncaught_exceptions() <= FExcecoesAoCriar;
        try {
            Termina(Confirmar);
        } catch (const EBancoFb&) {
            // A failed commit leaves the transaction active, so a rollback can still follow. A
            // second EBancoFb is swallowed, because an exception leaving a destructor ends the
            // program.
            if (Confirmar) {
                try {
                    Termina(false);
                } catch (const EBancoFb&) {
                }
            }
        }
    }
    // Walks a copy, since SetTransacao(nullptr) erases the link from FVinculos. Afterwards the
    // links no longer point at this object.
    for (TVinculoTransacaoFb* v : std::vector<TVinculoTransacaoFb*>(FVinculos))
        v->SetTransacao(nullptr);
    if (FBanco)
        FBanco->Esquece(this);
}

void TTransacaoFb::SetBanco(TBancoFb* Banco) {
    if (Banco == FBanco)
        return;
    // Setting the same connection again returns above, so it is accepted even while active; a real
    // change is not, as FTransacao belongs to the old connection.
    if (EmTransacao())
        throw ErroUso(QStringLiteral("A transação está ativa."));
    if (FBanco)
        FBanco->Esquece(this);
    FBanco = Banco;
    if (FBanco)
        FBanco->Registra(this);
}

void TTransacaoFb::SetParametros(const QStringList& Parametros) {
    if (EmTransacao())
        throw ErroUso(QStringLiteral("A transação está ativa."));
    FParametros = Parametros;
}

// Builds the parameter block: the version, then one mark per name in list order. Case and outer
// spaces do not matter and blank entries are skipped, so {" NoWait ", "", "read"} gives the marks
// of nowait and read. An unknown name raises before anything is started.
QByteArray TTransacaoFb::BlocoParametros() const {
    struct TItem {
        const char* Nome;
        unsigned char Marca;
    };
    static const TItem Itens[] = {
        {"read_committed", isc_tpb_read_committed},
        {"rec_version", isc_tpb_rec_version},
        {"no_rec_version", isc_tpb_no_rec_version},
        {"nowait", isc_tpb_nowait},
        {"wait", isc_tpb_wait},
        {"concurrency", isc_tpb_concurrency},
        {"consistency", isc_tpb_consistency},
        {"read", isc_tpb_read},
        {"write", isc_tpb_write},
    };
    TBlocoParametrosFb b(isc_tpb_version3);
    for (const QString& p : FParametros) {
        const QString Nome = p.trimmed().toLower();
        if (Nome.isEmpty())
            continue;
        const auto i = std::find_if(std::begin(Itens), std::end(Itens),
                                    [&](const TItem& t) { return Nome == QLatin1String(t.Nome); });
        if (i == std::end(Itens))
            throw ErroUso(QStringLiteral("Parâmetro de transação desconhecido: %1").arg(p));
        b.Marca(i->Marca);
    }
    return QByteArray(reinterpret_cast<const char*>(b.Dados()), b.Tamanho());
}

void TTransacaoFb::Inicia() {
    if (EmTransacao())
        throw ErroUso(QStringLiteral("A transação já está ativa."));
    if (!FBanco || !FBanco->EstaConectado())
        throw ErroUso(QStringLiteral("A transação não tem um banco de dados conectado."));
    // An empty list keeps the engine's defaults; a block with only its version would too.
    const QByteArray Bloco = FParametros.isEmpty() ? QByteArray() : BlocoParametros();
    TStatusFb Status;
    Firebird::ITransaction* t = FBanco->Conexao()->startTransaction(
        Status(), unsigned(Bloco.size()), reinterpret_cast<const unsigned char*>(Bloco.constData()));
    // Checked before FTransacao is assigned, so that a failed start leaves the object idle.
    Status.Verifica();
    FTransacao = t;
}

void TTransacaoFb::GaranteIniciada() {
    if (!EmTransacao())
        Inicia();
}

void TTransacaoFb::ExigeAtiva() const {
    if (!EmTransacao())
        throw ErroUso(QStringLiteral("A transação não está ativa."));
}

void TTransacaoFb::FechaConjuntos() {
    // A copy again, so that a hook may unlink itself without upsetting the loop.
    for (TVinculoTransacaoFb* v : std::vector<TVinculoTransacaoFb*>(FVinculos))
        v->AntesDeEncerrar();
}

void TTransacaoFb::Termina(bool Confirmar) {
    ExigeAtiva();
    // Comes before the engine call, so when a commit fails the result sets are closed already
    // although the transaction is still active.
    FechaConjuntos();
    TStatusFb Status;
    if (Confirmar)
        FTransacao->commit(Status());
    else
        FTransacao->rollback(Status());
    // On success the engine has released the interface; on failure it stays active.
    Status.Verifica();
    FTransacao = nullptr;
}

void TTransacaoFb::Confirma() {
    Termina(true);
}

void TTransacaoFb::Desfaz() {
    Termina(false);
}

void TTransacaoFb::ConfirmaRetendo() {
    ExigeAtiva();
    TStatusFb Status;
    FTransacao->commitRetaining(Status());
    Status.Verifica();
}

void TTransacaoFb::DesfazRetendo() {
    ExigeAtiva();
    TStatusFb Status;
    FTransacao->rollbackRetaining(Status());
    Status.Verifica();
}

void TTransacaoFb::BancoDestruido() {
    // The connection is gone: whatever the transaction held went with it.
    FechaConjuntos();
    // Drops the interface with neither commit nor rollback. The links stay in FVinculos, and after
    // SetBanco the transaction can be used again.
    if (FTransacao && !ClienteFb::Encerrado())
        FTransacao->release();
    FTransacao = nullptr;
    FBanco = nullptr;
}

TVinculoTransacaoFb::~TVinculoTransacaoFb() {
    if (FTransacao)
        std::erase(FTransacao->FVinculos, this);
}

void TVinculoTransacaoFb::SetTransacao(TTransacaoFb* Transacao) {
    // Also keeps a link from entering FVinculos twice.
    if (Transacao == FTransacao)
        return;
    if (FTransacao)
        std::erase(FTransacao->FVinculos, this);
    FTransacao = Transacao;
    if (FTransacao)
        FTransacao->FVinculos.push_back(this);
}

TBancoFb& TVinculoTransacaoFb::BancoConectado() const {
    if (!FTransacao)
        throw ErroUso(QStringLiteral("Não há transação associada."));
    TBancoFb* b = FTransacao->GetBanco();
    if (!b || !b->EstaConectado())
        throw ErroUso(QStringLiteral("O banco de dados não está conectado."));
    return *b;
}

TTransacaoFb& TVinculoTransacaoFb::TransacaoIniciada() {
    // Called for its checks alone: past it FTransacao is not null and its connection is open.
    BancoConectado();
    FTransacao->GaranteIniciada();
    return *FTransacao;
}
