#include "BancoTest.h"
#include "EntradasEspeciais.h"
#include "ProcessoSeguraBanco.h"
#include "Vigia.h"

#include <QDir>
#include <QFile>

#include <functional>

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

// A password the parameters cannot carry as it is never reaches the engine, whose answer to it
// is a text of its own in English: the connection and the services refuse it in ours.
TEST_F(TBancoConexao, SenhaQueOsParametrosNaoLevamEhRecusadaAntesDoMotor) {
    Banco.Desconecta();
    // Beyond ASCII the engine reads the text by the locale it started under (a C locale refuses it).
    const QString Ruins[] = {Senha + QChar(0) + Senha, QString(256, u's'), QStringLiteral("senh\u00e1"),
                             QString(u'\u20ac')};
    for (const QString& Ruim : Ruins) {
        SCOPED_TRACE(Ruim.size());
        EXPECT_FALSE(TBancoFb::SenhaTransmissivel(Ruim));
        Banco.SetSenha(Ruim);
        TServicosFb Servicos(Banco);
        for (const auto& Chamada : std::initializer_list<std::function<void()>>{
                 [&] { Banco.Conecta(); }, [&] { Servicos.RelatorioValidacao(Banco.GetArquivo()); }}) {
            try {
                Chamada();
                ADD_FAILURE() << "an unusable password must be refused";
            } catch (const EBancoFb& e) {
                EXPECT_EQ(e.Mensagem(), TBancoFb::ErroSenhaIntransmissivel().Mensagem());
                EXPECT_TRUE(e.Mensagem().startsWith("A senha do banco de dados")) << e.Mensagem();
            }
        }
        EXPECT_FALSE(Banco.EstaConectado());
    }
    QString Controles;
    for (char16_t c = 1; c < 0x20; ++c)
        Controles += QChar(c);
    for (const QString& Boa : {QString(255, u's'), Controles + QStringLiteral("\x7f =;,\"'"), QString()}) {
        EXPECT_TRUE(TBancoFb::SenhaTransmissivel(Boa));
        Banco.SetSenha(Boa);
        Banco.Conecta();
        EXPECT_EQ(Valor("SELECT 1 FROM RDB$DATABASE"), "1");
        Banco.Desconecta();
    }
}

// What is no regular file under a database's name (a FIFO, a socket, a device, a folder) is never
// opened so that it could block: it is not "in use", and an attach says it is no database.
TEST_F(TBancoConexao, EntradaQueNaoEhArquivoComumNaoPrende) {
    const QString Nome = Pasta.Arquivo("entrada.fdb");
    const auto Verifica = [&](const char* Descricao) {
        TVigia Vigia(Descricao);
        EXPECT_FALSE(TBancoFb::ArquivoEmUso(Nome, QStringLiteral("SYSDBA"), Senha)) << Descricao;
        TBancoFb Entrada(Nome);
        try {
            Entrada.Conecta();
            ADD_FAILURE() << Descricao << " attached";
        } catch (const EBancoFb& e) {
            EXPECT_TRUE(e.Contem(335544323)) << Descricao << ": " << e.Mensagem().toStdString();
            EXPECT_TRUE(e.Mensagem().contains("não é um banco de dados válido")) << e.Mensagem();
        }
    };
    ParaCadaEntradaNaoComum(Nome, Verifica);
}

TEST_F(TBancoConexao, ArquivoEmUsoPorOutroProcesso) {
    const QString Arquivo = Banco.GetArquivo();
    // This process's own connection does not count.
    EXPECT_FALSE(TBancoFb::ArquivoEmUso(Arquivo));
    EXPECT_FALSE(TBancoFb::ArquivoEmUso(Pasta.Arquivo("nao-existe.fdb")));
    Banco.Desconecta();

    TProcessoSeguraBanco Outro(Arquivo);
    ASSERT_TRUE(Outro.Pronto()) << Outro.Erros().toStdString();

    EXPECT_TRUE(TBancoFb::ArquivoEmUso(Arquivo));
    EXPECT_THROW(Banco.Conecta(), EBancoFb);

    EXPECT_EQ(Outro.Libera(), 0);
    EXPECT_FALSE(TBancoFb::ArquivoEmUso(Arquivo));
    Banco.Conecta();
    EXPECT_TRUE(Banco.EstaConectado());
}
