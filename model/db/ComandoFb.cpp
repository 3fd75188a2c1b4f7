/*
 * Wraps a Firebird statement: Prepara compiles the text and describes its messages, the caller
 * fills the input record, and Executa or AbreCursor sends it. Blobs travel apart from the message:
 * GravaBlobs stores their content first and puts the ids in the input record, and LeBlobs follows
 * the ids of a row already read. FStatus is shared by the engine calls, so its outcome is checked
 * before the next call reuses it. Libera undoes Prepara, and both the destructor and a new Prepara
 * run it.
 */
#include "ComandoFb.h"

#include "BancoFb.h"
#include "ConversaoFb.h"
#include "Cp1252.h"
#include "TransacaoFb.h"

#include <cstring>

namespace {

constexpr unsigned TamanhoSegmento = 32 * 1024;

// Once ClienteFb::Encerrado() is true the engine is not called and the pointer is just dropped. A
// null pointer is accepted.
template <class T> void Libera(T*& Interface) {
    if (Interface && !ClienteFb::Encerrado())
        Interface->release();
    Interface = nullptr;
}

} // namespace

TComandoFb::~TComandoFb() {
    Libera();
}

void TComandoFb::Prepara(TBancoFb& Banco, TTransacaoFb& Transacao, const QString& Sql) {
    Libera();
    const QByteArray Texto = ParaCp1252(Sql);
    Firebird::IStatement* c =
        Banco.Conexao()->prepare(FStatus(), Transacao.Transacao(), unsigned(Texto.size()), Texto.constData(),
                                 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    FStatus.Verifica();
    FComando = c;
    FBanco = &Banco;
    // Registered before the calls that can fail, so that the Libera in the catch block also undoes
    // the registration through Esquece.
    Banco.Registra(this);
    try {
        FTipo = FComando->getType(FStatus());
        FStatus.Verifica();
        FMetaEntrada = FComando->getInputMetadata(FStatus());
        FStatus.Verifica();
        FMetaSaida = FComando->getOutputMetadata(FStatus());
        FStatus.Verifica();
        FEntrada = DescreveMensagem(FMetaEntrada);
        FSaida = DescreveMensagem(FMetaSaida);
    } catch (...) {
        Libera();
        throw;
    }
    FRegistroEntrada.Prepara(FEntrada);
}

void TComandoFb::Libera() {
    ::Libera(FMetaEntrada);
    ::Libera(FMetaSaida);
    // A successful free also releases the interface; when it fails the reference is still held,
    // and release drops it.
    if (FComando && !ClienteFb::Encerrado()) {
        FComando->free(FStatus());
        if (FStatus.Falhou())
            FComando->release();
    }
    FComando = nullptr;
    if (FBanco)
        FBanco->Esquece(this);
    FBanco = nullptr;
    FTipo = 0;
    FEntrada = {};
    FSaida = {};
}

bool TComandoFb::EhSelecao() const {
    return FTipo == isc_info_sql_stmt_select || FTipo == isc_info_sql_stmt_select_for_upd;
}

bool TComandoFb::EhDdl() const {
    return FTipo == isc_info_sql_stmt_ddl;
}

void TComandoFb::GravaBlobs(TTransacaoFb& Transacao) {
    if (!FEntrada.TemBlob)
        return;
    char* Base = FRegistroEntrada.Dados.data();
    for (const TDescricaoFb& c : FEntrada.Campos) {
        if (!c.EhBlob() || CampoNulo(c, FRegistroEntrada))
            continue;
        // Empty content still creates a blob: the loop below runs zero times and the column gets
        // an id, so it is stored as empty and not as null.
        const QByteArray& Conteudo = FRegistroEntrada.Blobs[c.Indice];
        ISC_QUAD Id{};
        TBlobFb b(FBanco->Conexao()->createBlob(FStatus(), Transacao.Transacao(), &Id, 0, nullptr));
        FStatus.Verifica();
        // 70000 bytes go out as segments of 32768, 32768 and 4464.
        for (qsizetype i = 0; i < Conteudo.size(); i += TamanhoSegmento) {
            const unsigned n = unsigned(qMin<qsizetype>(TamanhoSegmento, Conteudo.size() - i));
            b->putSegment(FStatus(), n, Conteudo.constData() + i);
            FStatus.Verifica();
        }
        b->close(FStatus());
        FStatus.Verifica();
        // Closed: the engine has released the interface.
        b.release();
        // The message carries the id, not the content, so the id must be in place before the
        // statement runs.
        std::memcpy(Base + c.Deslocamento, &Id, sizeof Id);
    }
}

void TComandoFb::LeBlobs(TTransacaoFb& Transacao, TRegistroFb& Registro) {
    if (!FSaida.TemBlob)
        return;
    if (Registro.Blobs.size() != FSaida.Campos.size())
        Registro.Blobs.assign(FSaida.Campos.size(), QByteArray());
    for (const TDescricaoFb& c : FSaida.Campos) {
        if (!c.EhBlob())
            continue;
        QByteArray& Conteudo = Registro.Blobs[c.Indice];
        // Rows are reused between fetches: without this a null blob would show the content of the
        // row read before.
        Conteudo.clear();
        if (CampoNulo(c, Registro))
            continue;
        ISC_QUAD Id;
        std::memcpy(&Id, Registro.Dados.constData() + c.Deslocamento, sizeof Id);
        TBlobFb b(FBanco->Conexao()->openBlob(FStatus(), Transacao.Transacao(), &Id, 0, nullptr));
        FStatus.Verifica();
        char Trecho[TamanhoSegmento];
        for (;;) {
            unsigned Lidos = 0;
            const int r = b->getSegment(FStatus(), sizeof Trecho, Trecho, &Lidos);
            // RESULT_SEGMENT means that the segment is longer than the buffer; its rest comes with
            // the next call, so both results append and go on.
            if (r == Firebird::IStatus::RESULT_OK || r == Firebird::IStatus::RESULT_SEGMENT) {
                Conteudo.append(Trecho, Lidos);
                continue;
            }
            if (r == Firebird::IStatus::RESULT_NO_DATA)
                break;
            FStatus.Lanca();
        }
        b->close(FStatus());
        // A failed close is not raised, as the content is already read; b then keeps the
        // interface.
        if (!FStatus.Falhou())
            b.release();
    }
}

// Output is requested when the caller gives a record and the statement has output columns; its
// blobs are read afterwards, when their ids are known.
void TComandoFb::Executa(TTransacaoFb& Transacao, TRegistroFb* Saida) {
    GravaBlobs(Transacao);
    const bool ComSaida = Saida && !FSaida.Campos.empty();
    if (ComSaida)
        Saida->Prepara(FSaida);
    FComando->execute(FStatus(), Transacao.Transacao(), FMetaEntrada,
                      FEntrada.Campos.empty() ? nullptr : FRegistroEntrada.Dados.data(),
                      ComSaida ? FMetaSaida : nullptr, ComSaida ? Saida->Dados.data() : nullptr);
    FStatus.Verifica();
    if (ComSaida)
        LeBlobs(Transacao, *Saida);
}

TCursorFb TComandoFb::AbreCursor(TTransacaoFb& Transacao) {
    GravaBlobs(Transacao);
    TCursorFb r(FComando->openCursor(FStatus(), Transacao.Transacao(), FMetaEntrada,
                                     FEntrada.Campos.empty() ? nullptr : FRegistroEntrada.Dados.data(),
                                     FMetaSaida, 0));
    FStatus.Verifica();
    return r;
}

bool TComandoFb::Busca(Firebird::IResultSet* Cursor, TTransacaoFb& Transacao, TRegistroFb& Destino) {
    // A record that already has the right size keeps its buffer.
    if (Destino.Dados.size() != qsizetype(FSaida.Tamanho))
        Destino.Prepara(FSaida);
    const int r = Cursor->fetchNext(FStatus(), Destino.Dados.data());
    FStatus.Verifica();
    // Errors were thrown above, so another result here means that there is no row to return.
    if (r != Firebird::IStatus::RESULT_OK)
        return false;
    LeBlobs(Transacao, Destino);
    return true;
}

quint64 TComandoFb::LinhasAfetadas() {
    if (!FComando)
        return 0;
    const ISC_UINT64 n = FComando->getAffectedRecords(FStatus());
    FStatus.Verifica();
    return n;
}
