#include "ErroBancoFb.h"

#include <firebird/Interface.h>

#include <initializer_list>

namespace {
// "unable to allocate memory from operating system"
constexpr qint64 CodigoSemMemoria = 335544430;
// "Summary of validation errors": the validation's report of what it found, which has no constant
// of the client's headers.
constexpr qint64 CodigoResumoValidacao = 335740952;
} // namespace

EBancoFb::EBancoFb(const QString& Mensagem, int CodigoSql, const QList<qint64>& Codigos,
                   const QString& EstadoSql, const QString& TextoMotor)
    : FMensagemBanco(Mensagem), FCodigoSql(CodigoSql), FCodigos(Codigos), FEstadoSql(EstadoSql),
      FTextoMotor(TextoMotor) {
    FixaMensagem();
}

bool EBancoFb::EhFaltaMemoria() const {
    return Contem(CodigoSemMemoria);
}

bool EBancoFb::EhDanoNoArquivo() const {
    // A page that reads as encrypted is a page of something else, or a broken one.
    for (const qint64 Codigo : std::initializer_list<qint64>{
             isc_bad_db_format, isc_db_corrupt, isc_bug_check, isc_corrupt, isc_badpage, isc_page_type_err,
             isc_bad_checksum, isc_wrong_ods, isc_badodsver, isc_decrypt_error, CodigoResumoValidacao})
        if (Contem(Codigo))
            return true;
    // A read that came short: the file ends before the pages that its header announces (the
    // system's failures of a read come with their own code).
    return Contem(isc_io_error) && Contem(isc_random) && !Contem(isc_io_read_err);
}

void EBancoFb::DefineComando(const QString& Comando, int Linha) {
    FComando = Comando;
    FLinha = Linha;
    FixaMensagem();
}

void EBancoFb::FixaMensagem() {
    FMensagem = FMensagemBanco;
    if (!FComando.isEmpty()) {
        // A long procedure body would drown the message: its first lines name it well enough.
        QString Trecho = FComando;
        if (Trecho.size() > 300)
            Trecho = Trecho.left(300) + QStringLiteral("...");
        FMensagem += QStringLiteral("\nComando (linha %1): %2").arg(FLinha).arg(Trecho);
    }
    FMensagemUtf8 = FMensagem.toUtf8();
}

EUsoIndevidoFb::EUsoIndevidoFb(const QString& Mensagem) : std::logic_error(Mensagem.toStdString()) {}
