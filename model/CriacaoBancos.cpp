/*
 * Builds a new database file from a schema script and fills its tables of retention codes and
 * federation units. The work is done on a side file ending in ".criando", which takes the final
 * name only after every step has succeeded. The main database and the model differ only in the
 * script they pass.
 */
#include "CriacaoBancos.h"

#include "EsquemaBanco.h"
#include "TabelaCodigos.h"
#include "db/BancoFb.h"
#include "db/ConsultaFb.h"
#include "db/ErroBancoFb.h"
#include "db/ScriptFb.h"
#include "db/ServicosFb.h"
#include "db/TransacaoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int TamanhoPagina = 8192;

// One query object serves all the rows; values are bound by position from 1, so their order must
// match the command's parameters.
void Insere(TTransacaoFb& Transacao, const QString& Comando, const QList<QStringList>& Linhas) {
    TConsultaFb Consulta(&Transacao, Comando);
    for (const QStringList& Valores : Linhas) {
        for (int i = 0; i < Valores.size(); ++i)
            Consulta.Parametro(i + 1).SetTexto(Valores[i]);
        Consulta.Executa();
    }
}

void CarregaTabelas(TTransacaoFb& Transacao) {
    const QList<TLinhaCodRet> Codigos = LeTabelaCodigos();
    if (Codigos.isEmpty())
        throw EBancoFb(QStringLiteral("A tabela de códigos de retenção não pôde ser lida."));
    QList<QStringList> Linhas;
    for (const TLinhaCodRet& c : Codigos)
        Linhas.append(ValoresCodRet(c));
    Insere(Transacao, ComandoInsereCodRet(), Linhas);
    Linhas.clear();
    for (const TUnidadeFederacao& Uf : UnidadesFederacao())
        Linhas.append(ValoresUf(Uf));
    Insere(Transacao, ComandoInsereUf(), Linhas);
}

} // namespace

void CriaBancoDoEsquema(const QString& Arquivo, const QString& Script, const QString& Senha) {
    if (Script.isEmpty())
        throw EBancoFb(QStringLiteral("O esquema do banco de dados não pôde ser lido."));
    QDir().mkpath(QFileInfo(Arquivo).absolutePath());
    const QString Trabalho = Arquivo + QStringLiteral(".criando");
    // A side file left by an interrupted run would stand in the way of the creation.
    QFile::remove(Trabalho);
    try {
        TBancoFb Banco(Trabalho);
        Banco.SetSenha(Senha);
        Banco.CriaBanco(TamanhoPagina);
        {
            // The inner block ends the transaction object before the database is disconnected.
            TTransacaoFb Transacao(&Banco);
            TScriptFb(&Transacao, Script).Executa();
            CarregaTabelas(Transacao);
            if (Transacao.EmTransacao())
                Transacao.Confirma();
        }
        Banco.Desconecta();
        TServicosFb Servicos(Banco);
        Servicos.DefineModoEscrita(Trabalho, true);
    } catch (...) {
        // Servicos and Banco are already destroyed when this runs, as they belong to the try
        // block.
        QFile::remove(Trabalho);
        throw;
    }
    // QFile::rename does not overwrite: if Arquivo already exists it stays as it was, and the new
    // database is discarded.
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
