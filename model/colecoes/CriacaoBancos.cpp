/*
 * Builds a database file from a schema script: creates it under a work name, runs the script
 * through a transaction, sets its write mode through the services object and renames it to its
 * final name.
 */
#include "CriacaoBancos.h"

#include "EsquemaBanco.h"
#include "db/BancoFb.h"
#include "db/ErroBancoFb.h"
#include "db/ServicosFb.h"
#include "db/TransacaoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int TamanhoPagina = 8192;
} // namespace

void CriaBancoDoEsquema(const QString& Arquivo, const QString& Script, const QString& Senha) {
    if (Script.isEmpty())
        throw EBancoFb(QStringLiteral("O esquema do banco de dados não pôde ser lido."));
    QDir().mkpath(QFileInfo(Arquivo).absolutePath());
    const QString Trabalho = Arquivo + QStringLiteral(".criando");
    QFile::remove(Trabalho);
    try {
        // Declared inside the try, so an exception destroys the connection before the handler
        // removes the file.
        TBancoFb Banco(Trabalho);
        Banco.SetSenha(Senha);
        Banco.CriaBanco(TamanhoPagina);
        {
            // The inner block destroys the transaction before the database is disconnected.
            TTransacaoFb Transacao(&Banco);
            MontaEsquema(Transacao, Script);
        }
        Banco.Desconecta();
        TServicosFb Servicos(Banco);
        Servicos.DefineModoEscrita(Trabalho, true);
    } catch (...) {
        QFile::remove(Trabalho);
        throw;
    }
    // QFile::rename does not overwrite: if Arquivo already exists it fails, and the new database
    // is discarded.
    if (!QFile::rename(Trabalho, Arquivo)) {
        QFile::remove(Trabalho);
        throw EBancoFb(
            QStringLiteral("Não foi possível criar o arquivo %1.").arg(QDir::toNativeSeparators(Arquivo)));
    }
}

void CriaBancoPrincipal(const QString& Arquivo, const QString& Senha) {
    CriaBancoDoEsquema(Arquivo, ScriptBancoPrincipal(), Senha);
}

void CriaBancoModelo(const QString& Arquivo, const QString& Senha) {
    CriaBancoDoEsquema(Arquivo, ScriptBancoDeclaracao(), Senha);
}
