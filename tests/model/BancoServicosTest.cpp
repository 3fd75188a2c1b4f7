#include "BancoTest.h"

#include <QFile>
#include <QFileInfo>

class TBancoServicos : public TBancoTeste {
protected:
    void SetUp() override {
        TBancoTeste::SetUp();
        Cria("CREATE TABLE VELT_ITENS (VELT_ITEM_DK INTEGER NOT NULL PRIMARY KEY, VALOR NUMERIC(18,4));"
             "CREATE INDEX VELT_ITENS_IDX1 ON VELT_ITENS (VALOR);"
             "INSERT INTO VELT_ITENS VALUES (1, 99999999999.99);"
             "INSERT INTO VELT_ITENS VALUES (2, -0.0001);");
        Servicos = std::make_unique<TServicosFb>(Banco);
    }
    std::unique_ptr<TServicosFb> Servicos;
};

TEST_F(TBancoServicos, ValidacaoComRelatorio) {
    const QString Relatorio = Servicos->RelatorioValidacao(Banco.GetArquivo());
    EXPECT_TRUE(Relatorio.contains("Validation started")) << Relatorio;
    EXPECT_TRUE(Relatorio.contains("(VELT_ITENS) is ok")) << Relatorio;
    EXPECT_TRUE(Relatorio.contains("(VELT_ITENS_IDX1)")) << Relatorio;
    EXPECT_TRUE(Relatorio.contains("Validation finished")) << Relatorio;

    // The repair service wants the file for itself.
    EXPECT_THROW(Servicos->Valida(Banco.GetArquivo()), EBancoFb);
    Banco.Desconecta();
    EXPECT_EQ(Servicos->Valida(Banco.GetArquivo(), TServicosFb::Corrige | TServicosFb::IgnoraChecksum), "");
    int Linhas = 0;
    EXPECT_EQ(Servicos->Valida(Banco.GetArquivo(), TServicosFb::ValidaCompleto | TServicosFb::IgnoraChecksum,
                               [&](const QString&) { return ++Linhas > 0; }),
              "");
    Servicos->Varre(Banco.GetArquivo());
    Banco.Conecta();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM VELT_ITENS"), "2");
}

TEST_F(TBancoServicos, CopiaERestauraComAsLinhasDoMotor) {
    const QString Copia = Pasta.Arquivo("teste.gbk");
    QStringList Linhas;
    ASSERT_TRUE(Servicos->Copia(Banco.GetArquivo(), Copia, [&](const QString& l) {
        Linhas << l;
        return true;
    }));
    EXPECT_TRUE(QFile::exists(Copia));
    EXPECT_TRUE(Linhas.filter("writing data for table VELT_ITENS").size() == 1)
        << Linhas.join('\n').toStdString();
    EXPECT_TRUE(Linhas.filter("closing file, committing, and finishing").size() == 1);

    // A new file from the backup, then over the database itself.
    Linhas.clear();
    const QString Nova = Pasta.Arquivo("teste.FBK");
    ASSERT_TRUE(Servicos->Restaura(Copia, Nova, false, 500, [&](const QString& l) {
        Linhas << l;
        return true;
    }));
    EXPECT_TRUE(Linhas.filter("restoring data for table VELT_ITENS").size() == 1)
        << Linhas.join('\n').toStdString();
    EXPECT_TRUE(Linhas.filter("finishing, closing, and going home").size() == 1);
    EXPECT_THROW(Servicos->Restaura(Copia, Nova, false), EBancoFb); // exists, and no replace

    TConsultaFb(Transacao.get(), "DELETE FROM VELT_ITENS").Executa();
    Transacao->Confirma();
    EXPECT_THROW(Servicos->Restaura(Copia, Banco.GetArquivo(), true), EBancoFb); // still attached
    Banco.Desconecta();
    ASSERT_TRUE(Servicos->Restaura(Copia, Banco.GetArquivo(), true));
    Banco.Conecta();
    EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM VELT_ITENS"), "99999999999.9899");

    TBancoFb Restaurado(Nova);
    Restaurado.Conecta();
    TTransacaoFb t(&Restaurado);
    TConsultaFb q(&t, "SELECT COUNT(*) FROM VELT_ITENS");
    q.Abre();
    EXPECT_EQ(q.Campo(1).GetInteiro(), 2);
}

TEST_F(TBancoServicos, CopiaInterrompidaDevolveFalso) {
    int Lidas = 0;
    EXPECT_FALSE(Servicos->Copia(Banco.GetArquivo(), Pasta.Arquivo("parada.gbk"),
                                 [&](const QString&) { return ++Lidas < 3; }));
    EXPECT_EQ(Lidas, 3);
    EXPECT_THROW(Servicos->Copia(Pasta.Arquivo("nao-existe.fdb"), Pasta.Arquivo("x.gbk")), EBancoFb);
}

// The engine cannot stop a backup it has started: a reader that stops early still gets the call
// back only once the service has ended, so nothing of it works on into what follows (here the
// database replaced at once from that copy, which is whole) or into the end of the process.
TEST_F(TBancoServicos, CopiaInterrompidaTerminaAntesDeVoltar) {
    // Enough rows that the backup goes on well after its first lines.
    TConsultaFb Linhas(Transacao.get(), "EXECUTE BLOCK AS DECLARE I INTEGER = 3; BEGIN WHILE (I <= 20000) DO "
                                        "BEGIN INSERT INTO VELT_ITENS VALUES (:I, :I); I = I + 1; END END");
    Linhas.SetVerificaParametros(false);
    Linhas.Executa();
    Transacao->Confirma();
    const QString Copia = Pasta.Arquivo("parada.gbk");
    int Lidas = 0;
    EXPECT_FALSE(Servicos->Copia(Banco.GetArquivo(), Copia, [&](const QString&) { return ++Lidas < 1; }));
    const qint64 Tamanho = QFileInfo(Copia).size();
    EXPECT_EQ(Lidas, 1);
    Banco.Desconecta();
    ASSERT_TRUE(Servicos->Restaura(Copia, Banco.GetArquivo(), true));
    Banco.Conecta();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM VELT_ITENS"), "20000");
    // Nothing was written to the copy after the call came back.
    EXPECT_GT(Tamanho, 0);
    EXPECT_EQ(QFileInfo(Copia).size(), Tamanho);
}

TEST_F(TBancoServicos, ModoDeEscrita) {
    const QString Arquivo = Banco.GetArquivo();
    const QString Consulta = "SELECT MON$FORCED_WRITES FROM MON$DATABASE";
    EXPECT_TRUE(Banco.EscritaForcada());
    EXPECT_EQ(Valor(Consulta), "1");
    // Attached, as after an import: asking for the mode it has changes nothing, safely.
    Servicos->DefineModoEscrita(Arquivo, true);
    EXPECT_EQ(Valor(Consulta), "1");
    // A real change would reopen the file under the open connection: refused.
    try {
        Servicos->DefineModoEscrita(Arquivo, false);
        FAIL() << "a change under an open connection must be refused";
    } catch (const EBancoFb& e) {
        EXPECT_TRUE(e.Mensagem().contains("desconectado antes")) << e.Mensagem();
    }
    EXPECT_TRUE(Banco.EscritaForcada());

    Banco.Desconecta();
    Servicos->DefineModoEscrita(Arquivo, false);
    Banco.Conecta();
    EXPECT_FALSE(Banco.EscritaForcada());
    EXPECT_EQ(Valor(Consulta), "0");
    Banco.Desconecta();
    Servicos->DefineModoEscrita(Arquivo, true);
    Banco.Conecta();
    EXPECT_TRUE(Banco.EscritaForcada());
    TConsultaFb(Transacao.get(), "INSERT INTO VELT_ITENS VALUES (3, 3)").Executa();
    Transacao->Confirma();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM VELT_ITENS"), "3");
    EXPECT_THROW(Servicos->DefineModoEscrita(Pasta.Arquivo("nao-existe.fdb"), true), EBancoFb);
}
