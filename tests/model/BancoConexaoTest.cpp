#include "BancoTest.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>

using TBancoConexao = TBancoTeste;

TEST_F(TBancoConexao, CriaComDialeto3Win1252ETamanhoDePagina) {
    EXPECT_TRUE(Banco.EstaConectado());
    EXPECT_EQ(Valor("SELECT MON$SQL_DIALECT FROM MON$DATABASE"), "3");
    EXPECT_EQ(Valor("SELECT MON$PAGE_SIZE FROM MON$DATABASE"), "4096");
    EXPECT_EQ(Valor("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"), "WIN1252");
    EXPECT_EQ(Valor("SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM MON$ATTACHMENTS A "
                    "JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID "
                    "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
              "WIN1252");
    EXPECT_EQ(Valor("SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE"), "SYSDBA");
    // The connection speaks 1252: the euro sign is one byte, the same in the database.
    EXPECT_EQ(Valor("SELECT OCTET_LENGTH('€ç') FROM RDB$DATABASE"), "2");
}

TEST_F(TBancoConexao, PapelDaConexao) {
    Cria("CREATE ROLE CONFERENTE; GRANT CONFERENTE TO SYSDBA;");
    Banco.Desconecta();
    Banco.SetPapel("CONFERENTE");
    Banco.Conecta();
    EXPECT_EQ(Valor("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE"), "CONFERENTE");
}

TEST_F(TBancoConexao, ReapontaParaOutroArquivoEPreparaDeNovo) {
    Cria("CREATE TABLE T (N INTEGER); INSERT INTO T VALUES (1); COMMIT;");
    const QString Primeiro = Banco.GetArquivo();
    {
        TBancoFb Outro(Pasta.Arquivo("outro.fdb"));
        Outro.CriaBanco(4096);
        TTransacaoFb t(&Outro);
        TScriptFb(&t, "CREATE TABLE T (N INTEGER); INSERT INTO T VALUES (2); INSERT INTO T VALUES (3);")
            .Executa();
    }
    TConsultaFb q(Transacao.get(), "SELECT SUM(N) FROM T");
    q.Abre();
    EXPECT_EQ(q.Campo(1).GetInteiro(), 1);

    // The open query and the active transaction end with the old connection.
    Banco.Reaponta(Pasta.Arquivo("outro.fdb"));
    EXPECT_TRUE(Banco.EstaConectado());
    EXPECT_FALSE(Transacao->EmTransacao());
    EXPECT_FALSE(q.EstaAberta());
    EXPECT_FALSE(q.EstaPreparada());
    q.Abre();
    EXPECT_EQ(q.Campo(1).GetInteiro(), 5);

    Banco.Desconecta();
    EXPECT_FALSE(Banco.EstaConectado());
    EXPECT_THROW(q.Abre(), EBancoFb);
    Banco.SetArquivo(Primeiro);
    Banco.Conecta();
    q.Abre();
    EXPECT_EQ(q.Campo(1).GetInteiro(), 1);
    // The file of a connected database stays as it is.
    EXPECT_THROW(Banco.SetArquivo(Pasta.Arquivo("outro.fdb")), EBancoFb);
}

TEST_F(TBancoConexao, DesconectarConfirmaATransacaoAtiva) {
    Cria("CREATE TABLE T (N INTEGER);");
    TConsultaFb(Transacao.get(), "INSERT INTO T VALUES (7)").Executa();
    Banco.Desconecta();
    Banco.Conecta();
    EXPECT_EQ(Valor("SELECT N FROM T"), "7");
}

TEST_F(TBancoConexao, ErrosTrazemAMensagemDoMotorENuncaASenha) {
    TConsultaFb q(Transacao.get(), "SELEC 1 FROM RDB$DATABASE");
    try {
        q.Abre();
        FAIL() << "a bad statement must raise";
    } catch (const EBancoFb& e) {
        EXPECT_TRUE(e.Mensagem().contains("Token unknown")) << e.Mensagem();
        EXPECT_TRUE(e.Mensagem().contains("SELEC")) << e.Mensagem();
        EXPECT_EQ(e.CodigoSql(), -104);
        EXPECT_EQ(e.EstadoSql(), "42000");
        EXPECT_FALSE(e.Mensagem().contains(Senha));
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(Senha));
    }

    TBancoFb Ausente(Pasta.Arquivo("nao-existe.fdb"));
    Ausente.SetSenha(Senha);
    try {
        Ausente.Conecta();
        FAIL() << "a missing file must raise";
    } catch (const EBancoFb& e) {
        EXPECT_TRUE(e.Mensagem().contains("nao-existe.fdb")) << e.Mensagem();
        EXPECT_FALSE(e.Mensagem().contains(Senha));
    }
    EXPECT_FALSE(Ausente.EstaConectado());
}

TEST_F(TBancoConexao, ArquivoEmUsoPorOutroProcesso) {
    const QString Arquivo = Banco.GetArquivo();
    // This process's own connection does not count.
    EXPECT_FALSE(TBancoFb::ArquivoEmUso(Arquivo));
    EXPECT_FALSE(TBancoFb::ArquivoEmUso(Pasta.Arquivo("nao-existe.fdb")));
    Banco.Desconecta();

    QProcess Outro;
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert("VELT_TESTE_SEGURA_BANCO", Arquivo);
    Outro.setProcessEnvironment(Ambiente);
    Outro.start(QFileInfo("/proc/self/exe").canonicalFilePath(), {});
    ASSERT_TRUE(Outro.waitForStarted(10000));
    while (!Outro.canReadLine() && Outro.waitForReadyRead(10000)) {
    }
    ASSERT_EQ(Outro.readLine().trimmed(), "pronto") << Outro.readAllStandardError().toStdString();

    EXPECT_TRUE(TBancoFb::ArquivoEmUso(Arquivo));
    EXPECT_THROW(Banco.Conecta(), EBancoFb);

    Outro.closeWriteChannel();
    ASSERT_TRUE(Outro.waitForFinished(10000));
    EXPECT_EQ(Outro.exitCode(), 0);
    EXPECT_FALSE(TBancoFb::ArquivoEmUso(Arquivo));
    Banco.Conecta();
    EXPECT_TRUE(Banco.EstaConectado());
}
