#include "BancosTeste.h"

#include "CriacaoBancos.h"
#include "IBColecao.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "db/BancoFb.h"
#include "db/ConsultaFb.h"
#include "db/ScriptFb.h"
#include "db/TransacaoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace BancosTeste {

QString ArquivoDados(const QString& Nome) {
    QDir().mkpath(ObtemPastaDados());
    return JuntaCaminho(ObtemPastaDados(), Nome);
}

namespace {

void ConstroiBanco(const QString& Arquivo, const TVersaoTeste& Versao, int QtdeLinhas) {
    QString Sql = QStringLiteral(
        "CREATE TABLE CODRET (ANO CHAR(4) NOT NULL, COD_RETENCAO CHAR(4) NOT NULL, ANEXO CHAR(1) NOT NULL,\n"
        "  NAT_DECLARANTE VARCHAR(40));\n"
        "INSERT INTO CODRET VALUES ('2007', '5936', '0', '0;1;2');\n"
        "INSERT INTO CODRET VALUES ('2007', '5936', '1', '0;1;2');\n"
        "INSERT INTO CODRET VALUES ('2007', '0561', '0', '0;1');\n"
        "CREATE TABLE LINHAS (N INTEGER NOT NULL, TEXTO VARCHAR(20));\n");
    for (int n = 1; n <= QtdeLinhas; ++n)
        Sql += QStringLiteral("INSERT INTO LINHAS VALUES (%1, 'linha %1');\n").arg(n);
    if (Versao.TemTabela)
        Sql += QStringLiteral("CREATE TABLE VERSAO (ANO INTEGER, VERSAO INTEGER);\n"
                              "INSERT INTO VERSAO VALUES (%1, %2);\n")
                   .arg(Versao.Ano)
                   .arg(Versao.Versao);
    TBancoFb Banco(Arquivo);
    Banco.CriaBanco(4096);
    TTransacaoFb Transacao(&Banco);
    TScriptFb(&Transacao, Sql).Executa();
    Transacao.Confirma();
}

// Building a database costs far more than copying one: each kind is built once per test program.
const QTemporaryDir& PastaModelos() {
    static const QTemporaryDir Pasta;
    return Pasta;
}

// Arquivo as a copy of the database Chave of the cache, built by Constroi the first time.
void CopiaDoCache(const QString& Chave, const std::function<void(const QString&)>& Constroi,
                  const QString& Arquivo) {
    const QString Modelo = PastaModelos().filePath(Chave + QStringLiteral(".fdb"));
    if (!QFileInfo::exists(Modelo))
        Constroi(Modelo);
    QDir().mkpath(QFileInfo(Arquivo).absolutePath());
    if (!QFile::copy(Modelo, Arquivo))
        throw std::runtime_error("cannot copy a fixture database");
}

} // namespace

void CriaBanco(const QString& Arquivo, const TVersaoTeste& Versao, int QtdeLinhas) {
    const QString Chave = QStringLiteral("teste-%1-%2-%3-%4")
                              .arg(Versao.Ano)
                              .arg(Versao.Versao)
                              .arg(Versao.TemTabela)
                              .arg(QtdeLinhas);
    CopiaDoCache(
        Chave, [&](const QString& Modelo) { ConstroiBanco(Modelo, Versao, QtdeLinhas); }, Arquivo);
}

void CriaCatalogo(const TVersaoTeste& Versao, int QtdeLinhas) {
    CriaBanco(ArquivoDados(NomeBancoCatalogo.toString()), Versao, QtdeLinhas);
}

void CriaModelo(const TVersaoTeste& Versao, int QtdeLinhas) {
    CriaBanco(ArquivoDados(NomeBancoModelo.toString()), Versao, QtdeLinhas);
}

void CriaCatalogoDoEsquema() {
    CopiaDoCache(
        QStringLiteral("catalogo"), [](const QString& Modelo) { CriaBancoPrincipal(Modelo, {}); },
        ArquivoDados(NomeBancoCatalogo.toString()));
}

void CriaModeloDoEsquema() {
    CopiaDoCache(
        QStringLiteral("modelo"), [](const QString& Modelo) { CriaBancoModelo(Modelo, {}); },
        ArquivoDados(NomeBancoModelo.toString()));
}

void Executa(const QString& Arquivo, const QString& Sql) {
    TBancoFb Banco(Arquivo);
    Banco.Conecta();
    TTransacaoFb Transacao(&Banco);
    TScriptFb(&Transacao, Sql).Executa();
    if (Transacao.EmTransacao())
        Transacao.Confirma();
}

QString Valor(const QString& Arquivo, const QString& Sql) {
    TBancoFb Banco(Arquivo);
    Banco.Conecta();
    TTransacaoFb Transacao(&Banco);
    TConsultaFb Consulta(&Transacao, Sql);
    Consulta.Abre();
    return Consulta.Fim() ? QStringLiteral("<vazio>") : Consulta.Campo(1).GetTexto();
}

} // namespace BancosTeste

void TColecaoTeste::SetUp() {
    TColecao::LiberaBancos();
}

void TColecaoTeste::TearDown() {
    TColecao::LiberaBancos();
}
