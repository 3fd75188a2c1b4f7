#include "BancoTest.h"

#include <QFile>
#include <QFileInfo>

#include <ibase.h>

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

namespace {

// The engine's answers to the query of the next line and the state, as its client header defines
// them: a line item with its two-byte length, the running item with four bytes, the flags.
QByteArray LinhaServico(const QByteArray& Texto) {
    QByteArray r(1, char(isc_info_svc_line));
    r.append(char(Texto.size() & 0xFF)).append(char(Texto.size() >> 8)).append(Texto);
    return r;
}
QByteArray ExecutandoServico(bool Sim) {
    QByteArray r(1, char(isc_info_svc_running));
    r.append(char(Sim ? 1 : 0)).append(3, '\0');
    return r;
}
QByteArray Item(int i) {
    return QByteArray(1, char(i));
}
const QByteArray FimResposta = Item(isc_info_end);

} // namespace

TEST(LeituraServicoFbTest, SoOFimDitoPeloMotorTerminaALeitura) {
    using R = LeituraServicoFb::TResposta;
    struct Caso {
        const char* Nome;
        QByteArray Resposta;
        R Esperada;
        QByteArray Linha;
    };
    const Caso Casos[] = {
        {"a line", LinhaServico("gbak:writing table X") + ExecutandoServico(true) + FimResposta, R::Linha,
         "gbak:writing table X"},
        {"a line of the last answers",
         LinhaServico("gbak:finishing") + ExecutandoServico(false) + FimResposta, R::Linha, "gbak:finishing"},
        {"nothing ready yet",
         LinhaServico("") + Item(isc_info_data_not_ready) + ExecutandoServico(true) + FimResposta,
         R::Aguardando, ""},
        {"nothing ready, the state not asked", LinhaServico("") + Item(isc_info_data_not_ready) + FimResposta,
         R::Aguardando, ""},
        {"the engine's wait timed out", LinhaServico("") + Item(isc_info_svc_timeout) + FimResposta,
         R::Aguardando, ""},
        {"answer cut short", LinhaServico("") + Item(isc_info_truncated), R::Aguardando, ""},
        {"output over, the service still closing", LinhaServico("") + ExecutandoServico(true) + FimResposta,
         R::Aguardando, ""},
        {"output over and the service ended", LinhaServico("") + ExecutandoServico(false) + FimResposta,
         R::Terminado, ""},
        {"output over, the state not asked", LinhaServico("") + FimResposta, R::Terminado, ""},
        {"a length past the answer's end", QByteArray(1, char(isc_info_svc_line)), R::Aguardando, ""},
        {"an item this reader does not know", LinhaServico("") + Item(200) + FimResposta, R::Aguardando, ""},
        {"the engine's wait ended inside a line",
         LinhaServico("gbak:    rest") + Item(isc_info_svc_timeout) + ExecutandoServico(true) + FimResposta,
         R::Parte, "gbak:    rest"},
        {"the engine's buffer filled inside a line", LinhaServico("gbak:") + Item(isc_info_truncated),
         R::Parte, "gbak:"},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        QByteArray Linha;
        EXPECT_EQ(LeituraServicoFb::Interpreta(c.Resposta, Linha), c.Esperada);
        EXPECT_EQ(Linha, c.Linha);
    }
}

// A service whose output pauses in the middle (an empty answer before its end) is read on to the
// end; one that stops answering is given up with the program's own words.
TEST(LeituraServicoFbTest, SaidaComPausasLidaAteOFimDoServico) {
    const QByteArray Pausa = LinhaServico("") + Item(isc_info_data_not_ready) + ExecutandoServico(true);
    const QByteArray Fechando = LinhaServico("") + ExecutandoServico(true);
    const QByteArray Fim = LinhaServico("") + ExecutandoServico(false);
    const auto Linha = [](const char* t) { return LinhaServico(t) + ExecutandoServico(true); };
    // A piece of a line: the engine's wait of a second ended before the line did.
    const auto Parte = [](const char* t) {
        return LinhaServico(t) + Item(isc_info_svc_timeout) + ExecutandoServico(true);
    };
    struct Caso {
        const char* Nome;
        QList<QByteArray> Respostas;
        int LidasAte; // Saida takes this many lines, then stops (0: all)
        QStringList Linhas;
        bool Completa;
    };
    const Caso Casos[] = {
        {"no pause", {Linha("a"), Linha("b"), Fim}, 0, {"a", "b"}, true},
        {"pauses in the middle",
         {Linha("a"), Pausa, Pausa, Linha("b"), Item(isc_info_svc_timeout), Linha("c"), Fechando, Fim},
         0,
         {"a", "b", "c"},
         true},
        {"a pause before the first line", {Pausa, Linha("a"), Fim}, 0, {"a"}, true},
        {"a reader that stops is not given the rest, which is still read",
         {Linha("a"), Linha("b"), Pausa, Linha("c"), Fim},
         1,
         {"a"},
         false},
        {"a service without output", {Pausa, Fechando, Fim}, 0, {}, true},
        {"a line in two answers",
         {Linha("a"), Parte("gbak:    rest"), Linha("oring domain X "), Fim},
         0,
         {"a", "gbak:    restoring domain X "},
         true},
        {"a line in three answers, a pause among them",
         {Parte("gbak:"), Pausa, Parte("    restoring "), Linha("domain X "), Linha("b"), Fim},
         0,
         {"gbak:    restoring domain X ", "b"},
         true},
        {"a character cut between two answers",
         {Parte("gbak: a\xC3"), Linha("\xA7\xC3\xA3o "), Fim},
         0,
         {QStringLiteral("gbak: ação ")},
         true},
        {"the last line without its end",
         {Linha("a"), Parte("gbak:fini"), Parte("shing"), Fim},
         0,
         {"a", "gbak:finishing"},
         true},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        int Proxima = 0;
        int Aguardou = 0;
        qint64 Relogio = 0;
        LeituraServicoFb::TLeitura Leitura;
        Leitura.Consulta = [&] {
            Relogio += 1000;
            return Proxima < c.Respostas.size() ? c.Respostas[Proxima++] : QByteArray("not asked");
        };
        Leitura.Agora = [&] { return Relogio; };
        Leitura.Aguardando = [&] { ++Aguardou; };
        QStringList Linhas;
        const bool Completa = LeituraServicoFb::Le(Leitura, [&](const QString& l) {
            Linhas << l;
            return c.LidasAte == 0 || Linhas.size() < c.LidasAte;
        });
        EXPECT_EQ(Completa, c.Completa);
        EXPECT_EQ(Linhas, c.Linhas);
        // Every answer read, none asked past the end.
        EXPECT_EQ(Proxima, c.Respostas.size());
        // An answer whose line is followed by the timeout flag is a piece.
        const auto Partes = std::count_if(c.Respostas.begin(), c.Respostas.end(), [](const QByteArray& r) {
            const int n = r.size() > 2 ? (uchar(r[1]) | uchar(r[2]) << 8) : 0;
            return n > 0 && r.size() > 3 + n && r[3 + n] == char(isc_info_svc_timeout);
        });
        EXPECT_EQ(Aguardou, c.Respostas.count(Pausa) + c.Respostas.count(Fechando) +
                                c.Respostas.count(Item(isc_info_svc_timeout)) + Partes);
    }

    // Silent for the whole of its limit: given up, naming the file.
    int Consultas = 0;
    qint64 Relogio = 0;
    LeituraServicoFb::TLeitura Leitura;
    Leitura.Consulta = [&] {
        ++Consultas;
        Relogio += 1000;
        return Consultas == 1 ? LinhaServico("a") : Pausa;
    };
    Leitura.Agora = [&] { return Relogio; };
    Leitura.PrazoSilencio = std::chrono::seconds(30);
    Leitura.Arquivo = QStringLiteral("/d/V.FDB");
    try {
        LeituraServicoFb::Le(Leitura, {});
        FAIL() << "a silent service must be given up";
    } catch (const EBancoFb& e) {
        EXPECT_EQ(e.Mensagem(), "O serviço do banco de dados ficou 30 segundos sem responder ao trabalhar no "
                                "arquivo /d/V.FDB e foi abandonado.");
    }
    EXPECT_EQ(Consultas, 31);
}
