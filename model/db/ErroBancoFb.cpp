#include "ErroBancoFb.h"

namespace {
// "unable to allocate memory from operating system"
constexpr qint64 CodigoSemMemoria = 335544430;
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
