#include "EsquemaBanco.h"

#include "TabelaCodigos.h"
#include "db/ScriptFb.h"
#include "db/TransacaoFb.h"

#include <QFile>

namespace {

QString LeRecurso(const QString& Caminho) {
    QFile Arquivo(Caminho);
    if (!Arquivo.open(QIODevice::ReadOnly))
        return {};
    // The scripts are plain ASCII.
    return QString::fromLatin1(Arquivo.readAll());
}

} // namespace

// Each database first gets what both share: the version row and the reference tables.
QString ScriptBancoPrincipal() {
    return LeRecurso(QStringLiteral(":/sql/comum.sql")) + u'\n' +
           LeRecurso(QStringLiteral(":/sql/catalogo.sql"));
}

QString ScriptBancoDeclaracao() {
    return LeRecurso(QStringLiteral(":/sql/comum.sql")) + u'\n' +
           LeRecurso(QStringLiteral(":/sql/declaracao.sql"));
}

void MontaEsquema(TTransacaoFb& Transacao, const QString& Script) {
    TScriptFb Execucao(&Transacao, Script);
    // The scripts commit between their phases themselves; a commit after every statement only
    // makes the creation slower.
    Execucao.SetAutoDdl(false);
    Execucao.Executa();
    GravaTabelasReferencia(Transacao);
    Transacao.Confirma();
}
