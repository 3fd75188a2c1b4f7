// The check of the agency's delivery receipt: every way a receipt is refused, where the check
// library comes from, and the work file a delivery file brings.

#include "ReciboEntrega.h"
#include "ReciboTeste.h"

#include "EntradasEspeciais.h"
#include "GravadorMensagens.h"
#include "Vigia.h"

#include <QFile>
#include <QLibrary>

#include <functional>

namespace {

// Runs TReciboEntrega over receipts built line by line, and ObtemArquivoTrabalho over delivery
// files, in a temporary program folder. SetUp leaves a work file and the check library in place; a
// test then changes something and compares the result code. The Le overloads chain from parameters
// to lines to a file to LeArquivoRecibo, and what was read stays in Entrega until the next
// reading. Tests that swap the library on disk call DescarregaVerificadorRecibo first, because a
// loaded library outlives its file.
class ReciboEntregaTest : public ::testing::Test {
protected:
    // The starting state is one in which an undamaged receipt prints, so a refusal comes from what
    // the test altered. The temporary folder itself is the program folder, hence the library goes
    // straight into it.
    void SetUp() override {
        Ambiente.GravaTrabalho(TrabalhoEmpresa());
        Ambiente.InstalaVerificador(Ambiente.Pasta.Caminho());
    }

    // The write is checked with EXPECT_TRUE because gtest's ASSERT macros return without a value
    // and do not compile in a function returning int.
    int Le(const QList<QByteArray>& Linhas) {
        const QString Nome = Ambiente.Pasta.Arquivo(QStringLiteral("entrega.rec"));
        EXPECT_TRUE(GravaLinhasRecibo(Nome, Linhas));
        return Le(Nome);
    }
    int Le(const QString& Nome) {
        // One Entrega serves several readings in a test. Clearing it first keeps a notification or
        // certificate text of the previous receipt from satisfying an assertion about the next.
        Entrega.Limpa();
        // The work file is opened again for this reading, so the receipt is compared with what
        // GravaTrabalho wrote last.
        return Entrega.LeArquivoRecibo(Nome, TArquivoIni(Ambiente.Trabalho()));
    }
    int Le(const TParametrosRecibo& p) { return Le(LinhasReciboEntrega(p)); }

    // Adds a notification to the standard reception, which makes four lines: HC, RC, NC and TC at
    // indexes 0 to 3. The fine is in cents and agrees with its formula: 2.500,00 x 10 x 2% =
    // 500,00, that is 50000. The blanks around the issuer's name are there to be trimmed on
    // reading.
    static TParametrosRecibo ComNotificacao(QChar Tipo) {
        TParametrosRecibo p = TAmbienteRecibo::Recepcao();
        TNotificacaoRecibo n;
        n.Tipo = Tipo;
        n.Unidade = QStringLiteral("0812300");
        n.MultaCentavos = 50000;
        n.Calculo = QStringLiteral("2.500,00 x 10 x 2%");
        n.NomeEmissor = QStringLiteral("  JOÃO FISCAL  ");
        n.Vencimento = QDate(2007, 4, 30);
        n.BeneficiariosAnterior = 1200;
        n.BeneficiariosAtual = 80;
        p.Notificacao = n;
        return p;
    }

    TAmbienteRecibo Ambiente;
    TReciboEntrega Entrega;
};

// Sets column Coluna (from 1) of line Linha to c.
std::function<void(QList<QByteArray>&)> Troca(int Linha, int Coluna, char c) {
    // Writes c + 1 where the column already holds c, so the byte changes in either case: Troca(0,
    // 20, '9') over a '9' leaves ':'. Otherwise the line could stay intact and the case would
    // expect a refusal of a good receipt. Linha counts from 0, unlike Coluna.
    return [=](QList<QByteArray>& l) { l[Linha][Coluna - 1] = l[Linha][Coluna - 1] == c ? char(c + 1) : c; };
}

} // namespace

TEST_F(ReciboEntregaTest, ReciboAutenticoDaOsDadosDaRecepcao) {
    TParametrosRecibo p = TAmbienteRecibo::Recepcao();
    p.NiCertificado = QStringLiteral("11144477735");
    ASSERT_EQ(Le(p), ReciboImprime);
    const TDadosRecibo& d = Entrega.DadosRecibo;
    EXPECT_EQ(d.Ni, QStringLiteral("11222333000181"));
    EXPECT_EQ(std::vector<int>({d.Dia, d.Mes, d.Ano, d.Hora, d.Minuto, d.Segundo}),
              std::vector<int>({20, 2, 2007, 9, 5, 7}));
    EXPECT_EQ(d.DataEntrega, QStringLiteral("20/02/2007"));
    // Recepcao sets no control number, so the expected one is cut from the line as built: mid(59,
    // 10) is columns 60 to 69 counted from 1.
    EXPECT_EQ(d.NumeroControle, QString::fromLatin1(LinhasReciboEntrega(p)[1].mid(59, 10)));
    EXPECT_EQ(Entrega.TextoCertificado,
              QStringLiteral("Essa declaração foi assinada com certificado digital do NI 111.444.777-35"));
    EXPECT_FALSE(d.HaNotificacao);
    EXPECT_FALSE(d.HaIntimacao);

    // Lines ending in LF alone read the same.
    QByteArray SoLf;
    for (const QByteArray& l : LinhasReciboEntrega(p))
        SoLf += l + '\n';
    Ambiente.Pasta.Grava(QStringLiteral("lf.rec"), SoLf);
    EXPECT_EQ(Le(Ambiente.Pasta.Arquivo(QStringLiteral("lf.rec"))), ReciboImprime);
}

TEST_F(ReciboEntregaTest, ReciboDanificadoEmQualquerLinha) {
    // clang-format off
    const std::pair<const char*, std::function<void(QList<QByteArray>&)>> Danos[] = {
        {"HC coluna 5", Troca(0, 5, 'X')},
        {"HC CRC", Troca(0, 20, '9')},
        {"etiqueta HC", Troca(0, 1, 'X')},
        {"etiqueta RC", Troca(1, 2, 'X')},
        {"RC data", Troca(1, 20, '9')},
        {"RC controle", Troca(1, 62, 'F')},
        {"RC certificado", Troca(1, 80, '7')},
        {"RC nao lido", Troca(1, 40, 'Z')},
        {"RC branco apos 131", [](QList<QByteArray>& l) { l[1] += ' '; }},
        {"RC curto", [](QList<QByteArray>& l) { l[1].chop(1); }},
        {"NC multa", Troca(2, 80, '7')},
        {"NC tipo", Troca(2, 92, '5')},
        {"NC reservado", Troca(2, 250, 'R')},
        {"NC sem TC", [](QList<QByteArray>& l) { l.removeLast(); }},
        {"NC seguido de outra linha", [](QList<QByteArray>& l) { l[3][0] = 'X'; }},
        {"NC removido", [](QList<QByteArray>& l) { l.removeAt(2); }},
        {"TC", Troca(3, 10, 'T')},
        {"TC CRC", Troca(3, 50, '0')},
        {"sem linhas", [](QList<QByteArray>& l) { l.clear(); }},
        {"so HC e RC", [](QList<QByteArray>& l) { l.resize(2); }},
    };
    // clang-format on
    const QList<QByteArray> Certas = LinhasReciboEntrega(ComNotificacao(u'1'));
    // The intact lines must print first; if they did not, the cases below would pass without their
    // damage being the cause.
    ASSERT_EQ(Le(Certas), ReciboImprime);
    for (const auto& [Nome, Dano] : Danos) {
        QList<QByteArray> Linhas = Certas;
        Dano(Linhas);
        EXPECT_EQ(Le(Linhas), ReciboDanificado) << Nome;
    }
    EXPECT_EQ(Le(Ambiente.Pasta.Arquivo(QStringLiteral("nao-existe.rec"))), ReciboDanificado);
    // A huge file with a valid receipt at its head is no receipt either.
    QByteArray Enorme;
    for (const QByteArray& l : Certas)
        Enorme += l + "\r\n";
    Enorme += QByteArray(100 * 1024, 'x');
    Ambiente.Pasta.Grava(QStringLiteral("enorme.rec"), Enorme);
    EXPECT_EQ(Le(Ambiente.Pasta.Arquivo(QStringLiteral("enorme.rec"))), ReciboDanificado);
    EXPECT_EQ(MensagemResultadoRecibo(ReciboDanificado), 4);
}

TEST_F(ReciboEntregaTest, CertificadoMostradoMesmoQuandoOCrcFalha) {
    TParametrosRecibo p = TAmbienteRecibo::Recepcao();
    p.NiCertificado = QStringLiteral("11222333000181");
    QList<QByteArray> Linhas = LinhasReciboEntrega(p);
    // Without a notification there is no NC line, so index 2 is the TC here. The damage lies after
    // the RC line that holds the certificate, and the text is expected although the receipt is
    // refused.
    Linhas[2][10] = 'X';
    EXPECT_EQ(Le(Linhas), ReciboDanificado);
    EXPECT_EQ(
        Entrega.TextoCertificado,
        QStringLiteral("Essa declaração foi assinada com certificado digital do NI 11.222.333/0001-81"));
}

TEST_F(ReciboEntregaTest, OutroDeclaranteOuRecusaDaVerificacao) {
    TParametrosRecibo Outro = TAmbienteRecibo::Recepcao();
    // This number shares its first eight digits, 11222333, with the work file's 11222333000181, so
    // the comparison has to take in the rest of the CNPJ too.
    Outro.Ni = QStringLiteral("11222333000262");
    EXPECT_EQ(Le(Outro), ReciboOutroDeclarante);
    EXPECT_EQ(MensagemResultadoRecibo(ReciboOutroDeclarante), 5);

    TParametrosRecibo Falso = TAmbienteRecibo::Recepcao();
    // The lines are built after this change, so the record is well formed and the result is
    // ReciboRecusado, not ReciboDanificado.
    Falso.NumeroControle = QStringLiteral("0000000000");
    EXPECT_EQ(Le(Falso), ReciboRecusado);
    EXPECT_EQ(MensagemResultadoRecibo(ReciboRecusado), 5);

    // The check covers the declaration's CRC as its own work file holds it.
    TParametrosRecibo OutraDeclaracao = TAmbienteRecibo::Recepcao();
    OutraDeclaracao.Crc = QStringLiteral("9876543210");
    EXPECT_EQ(Le(OutraDeclaracao), ReciboRecusado);
}

// Types 1, 2, 3 and 8 set HaNotificacao, 4 sets HaIntimacao, and 5 to 7 set both. The other
// characters tried set neither, yet the receipt still prints: an unknown type is not damage.
TEST_F(ReciboEntregaTest, TiposDeNotificacao) {
    // clang-format off
    const struct { QChar Tipo; bool Notificacao; bool Intimacao; } Casos[] = {
        {u'1', true, false}, {u'2', true, false}, {u'3', true, false}, {u'4', false, true},
        {u'5', true, true},  {u'6', true, true},  {u'7', true, true},  {u'8', true, false},
        {u'9', false, false}, {u'0', false, false}, {u' ', false, false}, {u'A', false, false},
    };
    // clang-format on
    for (const auto& c : Casos) {
        ASSERT_EQ(Le(ComNotificacao(c.Tipo)), ReciboImprime) << c.Tipo.toLatin1();
        EXPECT_EQ(Entrega.DadosRecibo.HaNotificacao, c.Notificacao) << c.Tipo.toLatin1();
        EXPECT_EQ(Entrega.DadosRecibo.HaIntimacao, c.Intimacao) << c.Tipo.toLatin1();
    }
    // The loop ended on type 'A' and Entrega holds the last receipt read, so type 6 is read again
    // before its fields are compared.
    ASSERT_EQ(Le(ComNotificacao(u'6')), ReciboImprime);
    const TDadosRecibo& d = Entrega.DadosRecibo;
    EXPECT_EQ(d.TipoNotificacao, QStringLiteral("6"));
    EXPECT_EQ(d.UnidadeEmissora, QStringLiteral("0812300"));
    EXPECT_EQ(d.Multa, 50000);
    // Printed right-aligned beside the other values: the column's padding would move its end.
    EXPECT_EQ(d.CalculoMulta, QStringLiteral("2.500,00 x 10 x 2%"));
    EXPECT_EQ(d.NomeEmissor, QStringLiteral("JOÃO FISCAL"));
    EXPECT_EQ(d.Vencimento, QStringLiteral("20070430"));
    EXPECT_EQ(d.BeneficiariosAnterior, 1200);
    EXPECT_EQ(d.BeneficiariosAtual, 80);
}

// The folder named in pon-tex.ini wins over the program's when its version qualifies and its path
// is absolute: "2007" and "2007.1.3" qualify, "2006", "2006x" and "20a7" do not. If it does not
// qualify or holds no library, the program's folder is tried; with none there either, the result
// is ReciboSemVerificador.
TEST_F(ReciboEntregaTest, BibliotecaDeVerificacaoProcuradaNasDuasPastas) {
    const QString Programa = Ambiente.Pasta.Caminho();
    const QString Transmissao = Ambiente.Pasta.Arquivo(QStringLiteral("transmissao"));
    QFile::remove(JuntaCaminho(Programa, QStringLiteral("libkorvid32.so")));
    // clang-format off
    const struct {
        const char* Nome;
        QString Versao;      // empty: no pon-tex.ini
        QString Caminho;
        bool NoPrograma;
        bool NaTransmissao;
        int Resultado;
        QString Carregada;   // the folder the library came from
    } Casos[] = {
        {"so no programa", {}, {}, true, false, ReciboImprime, Programa},
        {"versao 2007", "2007", Transmissao, false, true, ReciboImprime, Transmissao},
        {"versao 2007 e mais", "2007.1.3", Transmissao, true, true, ReciboImprime, Transmissao},
        {"versao 2006 sem a do programa", "2006", Transmissao, false, true, ReciboSemVerificador, {}},
        {"versao 2006x com a do programa", "2006x", Transmissao, true, true, ReciboImprime, Programa},
        {"versao nao numerica", "20a7", Transmissao, true, true, ReciboImprime, Programa},
        {"pasta da transmissao sem ela", "2007", Transmissao, true, false, ReciboImprime, Programa},
        {"pasta relativa", "2007", "transmissao", true, true, ReciboImprime, Programa},
        {"nenhuma", "2007", Transmissao, false, false, ReciboSemVerificador, {}},
    };
    // clang-format on
    for (const auto& c : Casos) {
        // Unloads the library of the case before, then the settings and both copies are removed,
        // so that a case finds just what its row asks for.
        DescarregaVerificadorRecibo();
        QFile::remove(JuntaCaminho(Ambiente.Configuracao(), QStringLiteral("pon-tex.ini")));
        QFile::remove(JuntaCaminho(Programa, QStringLiteral("libkorvid32.so")));
        QFile::remove(JuntaCaminho(Transmissao, QStringLiteral("libkorvid32.so")));
        if (!c.Versao.isEmpty())
            Ambiente.PonTex(c.Versao, c.Caminho);
        if (c.NoPrograma)
            Ambiente.InstalaVerificador(Programa);
        if (c.NaTransmissao)
            Ambiente.InstalaVerificador(Transmissao);
        EXPECT_EQ(Le(TAmbienteRecibo::Recepcao()), c.Resultado) << c.Nome;
        const TVerificadorRecibo v = CarregaVerificadorRecibo();
        // The expected folder is made canonical because the temporary folder may be reached
        // through a link. Empty on both sides means no library was loaded.
        EXPECT_EQ(v.Biblioteca ? QFileInfo(v.Biblioteca->fileName()).path() : QString(),
                  c.Carregada.isEmpty() ? QString() : QFileInfo(c.Carregada).canonicalFilePath())
            << c.Nome;
    }
}

TEST_F(ReciboEntregaTest, BibliotecaQueOutrosPodemTrocarOuSemAVerificacao) {
    const QString Programa = Ambiente.Pasta.Caminho();
    const QString Biblioteca = JuntaCaminho(Programa, QStringLiteral("libkorvid32.so"));
    // clang-format off
    const std::pair<const char*, std::function<void()>> Casos[] = {
        {"arquivo gravavel pelo grupo", [&] {
             QFile::setPermissions(Biblioteca, QFile::permissions(Biblioteca) | QFile::WriteGroup); }},
        {"arquivo gravavel por todos", [&] {
             QFile::setPermissions(Biblioteca, QFile::permissions(Biblioteca) | QFile::WriteOther); }},
        {"pasta gravavel por todos", [&] {
             // Whoever may write the folder may put another file under the library's name, so the
             // folder's permissions count as well as the file's.
             QFile::setPermissions(Programa, QFile::permissions(Programa) | QFile::WriteOther); }},
        {"sem VA5", [&] {
             Ambiente.InstalaVerificador(Programa, QStringLiteral("libkorvid32.so"),
                                         QStringLiteral(VELT_BIBLIOTECA_SEM_VA5)); }},
    };
    // clang-format on
    const QFile::Permissions Pasta = QFile::permissions(Programa);
    for (const auto& [Nome, Prepara] : Casos) {
        DescarregaVerificadorRecibo();
        // Put back because an earlier case may have widened the folder's permissions. The file's
        // need no such step: InstalaVerificador removes it and copies it anew.
        QFile::setPermissions(Programa, Pasta);
        Ambiente.InstalaVerificador(Programa);
        Prepara();
        EXPECT_EQ(Le(TAmbienteRecibo::Recepcao()), ReciboSemVerificador) << Nome;
    }
    QFile::setPermissions(Programa, Pasta);
    EXPECT_EQ(MensagemResultadoRecibo(ReciboSemVerificador), 6);

    // Found in any case of its name.
    DescarregaVerificadorRecibo();
    QFile::remove(Biblioteca);
    Ambiente.InstalaVerificador(Programa, QStringLiteral("LIBKORVID32.SO"));
    EXPECT_EQ(Le(TAmbienteRecibo::Recepcao()), ReciboImprime);
}

TEST_F(ReciboEntregaTest, ArquivoDeTrabalhoVemDaEntrega) {
    // Packs the work file written by SetUp and removes it from the data folder. The local name
    // hides the fixture's TReciboEntrega in this test.
    const QString Entrega = Ambiente.Entrega(QStringLiteral("EMPRESA.dec"));
    // An older work file of another declaration is replaced.
    Ambiente.GravaTrabalho({{"Declarante", "NR_DECLAR", "99.999.999/0001-91"}});
    TGravadorMensagens Mensagens;
    QString Recibo;
    ASSERT_TRUE(ObtemArquivoTrabalho(Entrega, false, {}, Recibo));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    // chopped(3) drops "dec" and keeps the dot, giving EMPRESA.rec. The path is returned even
    // though no receipt lies beside the delivery yet.
    EXPECT_EQ(Recibo, Entrega.chopped(3) + QStringLiteral("rec"));
    EXPECT_EQ(TArquivoIni(Ambiente.Trabalho()).LeTexto("Declarante", "NR_DECLAR", {}),
              QStringLiteral("11.222.333/0001-81"));

    // A receipt written in another case is found.
    Ambiente.Pasta.Grava(QStringLiteral("entregas/EMPRESA.REC"), "x");
    ASSERT_TRUE(ObtemArquivoTrabalho(Entrega, false, {}, Recibo));
    EXPECT_EQ(Recibo, Entrega.chopped(3) + QStringLiteral("REC"));

    // Right after generation the work file left there serves, whatever the delivery file holds.
    Ambiente.GravaTrabalho({{"Declarante", "NR_DECLAR", "99.999.999/0001-91"}});
    // The delivery file holds 11.222.333/0001-81; finding 99.999.999/0001-91 afterwards shows that
    // it was not unpacked over the work file.
    ASSERT_TRUE(ObtemArquivoTrabalho(Ambiente.Trabalho(), true, Entrega, Recibo));
    EXPECT_EQ(TArquivoIni(Ambiente.Trabalho()).LeTexto("Declarante", "NR_DECLAR", {}),
              QStringLiteral("99.999.999/0001-91"));

    // A damaged delivery file.
    Ambiente.Pasta.Grava(QStringLiteral("entregas/ESTRAGADA.dec"), QByteArray(400, 'x'));
    EXPECT_FALSE(ObtemArquivoTrabalho(Ambiente.Pasta.Arquivo(QStringLiteral("entregas/ESTRAGADA.dec")), false,
                                      {}, Recibo));
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TErro::MontaMensagem(7, {}));
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
}

// A receipt name that is a FIFO or a device is a damaged receipt at once: its size is what it gives
// when read, not the none it declares. A link to a receipt reads as the receipt.
TEST_F(ReciboEntregaTest, ReciboQueNaoEhArquivoComumEhDanificado) {
    const QString Real = Ambiente.Pasta.Arquivo(QStringLiteral("real.rec"));
    ASSERT_TRUE(GravaLinhasRecibo(Real, LinhasReciboEntrega(TAmbienteRecibo::Recepcao())));
    for (const TEntradaEspecial& e : EntradasEspeciais()) {
        const QString Nome = Ambiente.Pasta.Arquivo(QStringLiteral("especial.rec"));
        QFile::remove(Nome);
        if (!CriaEntradaEspecial(e.Tipo, Nome, Real)) {
            // Creating a device node usually takes privileges a test run lacks, so that kind may
            // be skipped; failing to create another kind is an error.
            EXPECT_EQ(e.Tipo, TTipoEntrada::Dispositivo) << "could not create " << e.Descricao;
            continue;
        }
        // Opening a FIFO for reading can wait for a writer, and there is none here, so the watch
        // is set before Le and lasts to the end of the iteration.
        TVigia Vigia(e.Descricao);
        EXPECT_EQ(Le(Nome), e.Comum ? ReciboImprime : ReciboDanificado) << e.Descricao;
    }
}
