#include "BancosTeste.h"

#include "CriacaoBancos.h"
#include "EsquemaBanco.h"
#include "IBColecao.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "TabelaCodigos.h"
#include "db/BancoFb.h"
#include "db/ConsultaFb.h"
#include "db/ScriptFb.h"
#include "db/TransacaoFb.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ibase.h>

#include <functional>
#include <stdexcept>

namespace BancosTeste {

QString ArquivoDados(const QString& Nome) {
    QDir().mkpath(ObtemPastaDados());
    return JuntaCaminho(ObtemPastaDados(), Nome);
}

namespace {

QString SqlDoBanco(const TVersaoTeste& Versao, int QtdeLinhas) {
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
    return Sql;
}

void ConstroiBanco(const QString& Arquivo, const QString& Sql) {
    TBancoFb Banco(Arquivo);
    Banco.CriaBanco(4096);
    TTransacaoFb Transacao(&Banco);
    TScriptFb(&Transacao, Sql).Executa();
    Transacao.Confirma();
}

// Building a database costs far more than copying one, and every test runs in a process of its
// own: each kind is built once and kept in a folder of the build shared by the test processes,
// under a name that carries a digest of everything it was built from (a changed schema, a new
// build of the code that creates it or another engine builds a new one).
QString PastaModelos() {
    static const QString Pasta = [] {
        QString p = qEnvironmentVariable("VELT2007_CACHE_TESTES");
        if (p.isEmpty())
            p = QStringLiteral(VELT_PASTA_CACHE_TESTES);
        QDir().mkpath(p);
        return p;
    }();
    return Pasta;
}

// The engine's version and this program's build: the executable holds the creating code.
QString Construcao() {
    static const QString Identidade = [] {
        char Versao[256] = {};
        isc_get_client_version(Versao);
        const QFileInfo Programa(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
        return QString::fromLatin1(Versao) + u'|' + Programa.filePath() + u'|' +
               QString::number(Programa.size()) + u'|' +
               QString::number(Programa.lastModified().toMSecsSinceEpoch());
    }();
    return Identidade;
}

QString Resumo(const QString& Origem) {
    return QString::fromLatin1(
        QCryptographicHash::hash((Origem + Construcao()).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16));
}

// Arquivo as a copy of the database Chave of the cache, built by Constroi the first time. Processes
// that build the same one at once each build under a name of their own; the first rename wins.
void CopiaDoCache(const QString& Chave, const std::function<void(const QString&)>& Constroi,
                  const QString& Arquivo) {
    const QString Modelo = QDir(PastaModelos()).filePath(Chave + QStringLiteral(".fdb"));
    if (!QFileInfo::exists(Modelo)) {
        const QString Provisorio = Modelo + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
        QFile::remove(Provisorio);
        Constroi(Provisorio);
        if (!QFile::rename(Provisorio, Modelo))
            QFile::remove(Provisorio);
    }
    QDir().mkpath(QFileInfo(Arquivo).absolutePath());
    QFile::remove(Arquivo);
    if (!QFile::copy(Modelo, Arquivo))
        throw std::runtime_error("cannot copy a fixture database");
    QFile(Arquivo).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

void CriaBanco(const QString& Arquivo, const TVersaoTeste& Versao, int QtdeLinhas) {
    const QString Sql = SqlDoBanco(Versao, QtdeLinhas);
    CopiaDoCache(
        QStringLiteral("teste-") + Resumo(Sql), [&](const QString& Modelo) { ConstroiBanco(Modelo, Sql); },
        Arquivo);
}

void CriaCatalogo(const TVersaoTeste& Versao, int QtdeLinhas) {
    CriaBanco(ArquivoDados(NomeBancoCatalogo.toString()), Versao, QtdeLinhas);
}

void CriaModelo(const TVersaoTeste& Versao, int QtdeLinhas) {
    CriaBanco(ArquivoDados(NomeBancoModelo.toString()), Versao, QtdeLinhas);
}

void RemoveDeclaracoes() {
    const QDir Dados(ObtemPastaDados());
    for (const QString& Nome : Dados.entryList({QStringLiteral("*.fdb")}, QDir::Files))
        if (Nome.compare(NomeBancoCatalogo, Qt::CaseInsensitive) != 0 &&
            Nome.compare(NomeBancoModelo, Qt::CaseInsensitive) != 0)
            QFile::remove(Dados.filePath(Nome));
}

void CriaCatalogoDoEsquema() {
    static const QString Chave =
        QStringLiteral("catalogo-") +
        Resumo(ScriptBancoPrincipal() + ComandosCargaTabelas(LeTabelaCodigos()).join(u'\n'));
    CopiaDoCache(
        Chave, [](const QString& Modelo) { CriaBancoPrincipal(Modelo, {}); },
        ArquivoDados(NomeBancoCatalogo.toString()));
}

void CriaModeloDoEsquema() {
    static const QString Chave =
        QStringLiteral("modelo-") +
        Resumo(ScriptBancoDeclaracao() + ComandosCargaTabelas(LeTabelaCodigos()).join(u'\n'));
    CopiaDoCache(
        Chave, [](const QString& Modelo) { CriaBancoModelo(Modelo, {}); },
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
