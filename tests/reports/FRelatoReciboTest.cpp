// The printed delivery receipt, read as a person reads it: the PDF's text page by page, pictures of
// each kind, the layout of a pass, the payment form's arguments and the messages of a run.

#include "FRelatoRecibo.h"
#include "ArquivoTexto.h"
#include "ArquivoVelt.h"
#include "Cp1252.h"
#include "Monetario.h"
#include "NumeroRecibo.h"
#include "ReciboTeste.h"
#include "RegistroTipo1.h"
#include "RelatorioTeste.h"
#include "TotaisGeracao.h"
#include "Velt.h"
#include "guia32cb.h"

#include "GravadorMensagens.h"
#include "ObservaProgresso.h"
#include "PaginasPdf.h"

#include <array>
#include <optional>

namespace {

using TArgumentosDarf = std::array<QString, 17>;
// DarfGravado appends here, one entry for each payment form a run asks for. Being at file scope,
// the list would carry over from test to test, so SetUp empties it, and NotificacaoPorTipoEAno
// empties it again before each of its cases.
std::vector<TArgumentosDarf> Darfs;
// What DarfGravado answers the program. Zero stands for a form that failed to print, as
// FalhaDoDarfAvisaESegue uses it; SetUp puts it back to 1 so that the failure does not reach the
// next test.
int32_t ResultadoDarf = 1;

// Stands in for the real payment form. A plain function has no object to keep its results in, so
// it leaves them in the globals above, where the tests read them after the run.
int32_t DarfGravado(const char* a1, const char* a2, const char* a3, const char* a4, const char* a5,
                    const char* a6, const char* a7, const char* a8, const char* a9, const char* a10,
                    const char* a11, const char* a12, const char* a13, const char* a14, const char* a15,
                    const char* a16, const char* a17) {
    TArgumentosDarf a;
    // Argument N of the call ends up at index N - 1 of the record: the revenue code, passed as a5,
    // is read in the tests as Darfs[0][4].
    const char* Todos[] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17};
    // The texts arrive in code page 1252. Decoding them into QStrings lets the tests compare
    // accented text and keeps the record valid after the caller's buffers are gone.
    for (int i = 0; i < 17; ++i)
        a[i] = DeCp1252(QByteArray(Todos[i]));
    Darfs.push_back(a);
    return ResultadoDarf;
}

// The agency's notice for a late or incorrect declaration. Only the type changes from test to
// test; the other values are fixed, so the texts expected on paper can be written out literally.
TNotificacaoRecibo Notificacao(QChar Tipo) {
    TNotificacaoRecibo n;
    n.Tipo = Tipo;
    n.Unidade = QStringLiteral("0812300");
    n.MesesAtraso = 4;
    n.ImpostoCentavos = 9876543;
    // Printed as it stands, not worked out: 98.765,43 x 4 x 2% x 50% would be 3.950,62, while the
    // tests expect the fine of MultaCentavos, 12.345,67. Changing one of the two fields does not
    // move the other.
    n.Calculo = QStringLiteral("98.765,43 x 4 x 2% x 50%");
    n.MultaCentavos = 1234567; // 12.345,67; half of it 6.172,835 rounds up
    n.Matricula = QStringLiteral("0012345");
    n.NomeEmissor = QStringLiteral("JOÃO DA FISCALIZAÇÃO");
    // This code, Delegacia and Cidade together make the signer's line that
    // NotificacaoPorAtrasoComPagamento expects: AUDITOR-FISCAL, then INSPETORIA, then EM BRASÍLIA.
    // Changing one of them means changing that text.
    n.Auditor = u'1';
    n.Delegacia = u'3';
    n.Cidade = QStringLiteral("BRASÍLIA");
    // Comes back as arguments 7 and 14 of the payment form, 30/04/2007.
    n.Vencimento = QDate(2007, 4, 30);
    // A type 8 notice prints the difference from BeneficiariosAtual as the information omitted,
    // 1200 - 80 = 1120; a type 4 summons prints the two counts side by side.
    n.BeneficiariosAnterior = 1200;
    n.BeneficiariosAtual = 80;
    n.Grupos = 7;
    return n;
}

// Lays changes over a base work file: a key already in the same section takes the new value in its
// place, and an unknown one goes to the end. The base comes by value, so the caller's list stays
// as it was. If Mais repeats a key, its last value stands.
std::vector<TChaveRecibo> Com(std::vector<TChaveRecibo> Chaves, const std::vector<TChaveRecibo>& Mais) {
    for (const TChaveRecibo& m : Mais) {
        bool Achou = false;
        for (TChaveRecibo& c : Chaves)
            if (c.Secao == m.Secao && c.Chave == m.Chave) {
                c.Valor = m.Valor;
                Achou = true;
            }
        if (!Achou)
            Chaves.push_back(m);
    }
    return Chaves;
}

// Runs the real printing against a temporary folder: the deliveries, their receipts and the PDFs
// live there, messages are recorded instead of shown, and the payment form is replaced by
// DarfGravado. Entrega prepares the input and Imprime reads the result back.
class FRelatoReciboTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Puts the library that checks the agency's receipts into the folder the run uses. Without
        // it a receipt is not printed and message 6 appears, as
        // MensagensDaCorridaPulamUmArquivoOuEncerram shows.
        Ambiente.InstalaVerificador(Ambiente.Pasta.Caminho());
        Darfs.clear();
        ResultadoDarf = 1;
        DefineDarfPreto(&DarfGravado);
    }
    // Null takes the recorder away again, so a later test does not end up in this file's globals.
    // FormularioDePagamentoDeVerdade uses the same call to reach the real form.
    void TearDown() override { DefineDarfPreto(nullptr); }

    // A delivery file of that work file, with the agency's receipt beside it when one is given.
    QString Entrega(const QString& Nome, const std::vector<TChaveRecibo>& Chaves,
                    std::optional<TParametrosRecibo> Recibo = TAmbienteRecibo::Recepcao()) {
        // The work file has to be written before Ambiente.Entrega, which packs it into the
        // delivery. Each call overwrites the same work file, but a delivery already packed keeps
        // its own contents, so a test can prepare several before one run.
        Ambiente.GravaTrabalho(Chaves);
        const QString Arquivo = Ambiente.Entrega(Nome);
        // With nullopt the delivery stands alone, and the printed receipt then shows "Atenção:"
        // and no reception data.
        if (Recibo) {
            EXPECT_TRUE(GravaReciboEntrega(TAmbienteRecibo::Recibo(Arquivo), *Recibo));
        }
        return Arquivo;
    }
    // Ano is the calendar year declared, from which the notice takes its deadline: the default
    // 2005 gives 24/02/2006. A test that fills the form a second time for the same delivery has to
    // use the same year.
    QString EntregaNotificada(const QString& Nome, QChar Tipo, const QString& Ano = QStringLiteral("2005")) {
        TParametrosRecibo p = TAmbienteRecibo::Recepcao();
        p.Notificacao = Notificacao(Tipo);
        return Entrega(Nome, Com(TrabalhoEmpresa(), {{"Declaracao", "AN_RETENCAO", Ano}}), p);
    }

    // The PDF of one printed receipt, its pages' text with runs of blanks folded.
    QStringList Imprime(const QString& Arquivo) {
        // The PDFs already there are counted first, because a test may print more than once.
        // Unless exactly one was added, the result is an empty list, and the caller's check of the
        // page count fails instead of reading an earlier PDF.
        const qsizetype Antes = Pdf.Arquivos().size();
        ImprimeRecibos({Arquivo}, false, {});
        // The run has to destroy its form and clear the global pointer, whatever came of the
        // printing.
        EXPECT_EQ(FoRelatoRecibo, nullptr);
        const QStringList Arquivos = Pdf.Arquivos();
        if (Arquivos.size() != Antes + 1)
            return {};
        // Kept for the tests that go on to make pictures of the same PDF or look at its file name.
        Ultimo = Arquivos.back();
        QStringList Paginas;
        // Pages are numbered from 1 in the PDF but from 0 in the list returned: Paginas[0] is page
        // 1.
        for (int i = 1; i <= PaginasPdf::Quantidade(Ultimo); ++i)
            Paginas << PaginasPdf::TextoPagina(Ultimo, i).simplified();
        return Paginas;
    }

    // Members are constructed in the order they are declared. The application comes first because
    // Qt's widgets, fonts and printing need it, and Ambiente comes before Pdf because the PDF
    // folder lies inside its temporary folder.
    QApplication& App = AplicacaoTeste();
    TAmbienteRecibo Ambiente;
    TGravadorMensagens Mensagens;
    TSoImpressoraPdf Pdf{Ambiente.Pasta.Arquivo(QStringLiteral("pdf"))};
    QString Ultimo;
};

// A form filled from a work file as a run fills it, for the layout of its passes; with the agency's
// receipt of the delivery, also its signature, notice and summons.
struct TReciboPreenchido {
    // Takes the form through the steps of a run without printing, so a test can look at band
    // heights, labels and positions, which the text of a PDF does not show. The order matters: the
    // work file is written, opened, read into the lists and fields, and only then counted and laid
    // out.
    explicit TReciboPreenchido(const TAmbienteRecibo& Ambiente, const std::vector<TChaveRecibo>& Chaves,
                               const QString& ReciboDaEntrega = {}) {
        Ambiente.GravaTrabalho(Chaves);
        Form.Recibo = std::make_unique<TArquivoIni>(Ambiente.Trabalho());
        Form.LeListas();
        Form.PreencheRecibo();
        if (!ReciboDaEntrega.isEmpty()) {
            // A fatal assertion of gtest cannot be used in a constructor, so a receipt that does
            // not come out as printable is only recorded as a failure and the filling goes on.
            EXPECT_EQ(Form.Entrega.LeArquivoRecibo(ReciboDaEntrega, *Form.Recibo), ReciboImprime);
            Form.PreencheAssinatura();
            if (Form.Entrega.DadosRecibo.HaNotificacao)
                Form.PreencheNotificacao();
            if (Form.Entrega.DadosRecibo.HaIntimacao)
                Form.PreencheIntimacao();
        }
        Form.PreenchePagamento();
        // The pages are counted after the notice and the summons are filled in, since each adds a
        // page, and before the pass, whose footers print the total ("Página: 1 de 3").
        Form.ContaPaginas();
        Form.QRRelatoRecibo.Prepara(Paginas);
    }
    // One entry for each text command of the page. A search in this list compares whole texts, so
    // a label has to be given complete, unlike in the PDF tests, which look for a piece inside the
    // text of a page.
    QStringList Textos(int Pagina) const {
        QStringList l;
        for (const TComandoPagina* c : Paginas.Textos(Pagina))
            l << c->Valor;
        return l;
    }
    TFoRelatoRecibo Form;
    TDestinoGravacao Paginas;
};

} // namespace

// The plain case: an original company declaration with a valid receipt and a certificate fits on
// one page, with no message, no notice and no payment form.
TEST_F(FRelatoReciboTest, ReciboAutenticoDeEmpresa) {
    TParametrosRecibo p = TAmbienteRecibo::Recepcao();
    // Brings the line about the digital certificate, with the number formatted as 111.444.777-35.
    p.NiCertificado = QStringLiteral("11144477735");
    const QStringList Paginas = Imprime(Entrega(QStringLiteral("EMPRESA.dec"), TrabalhoEmpresa(), p));
    // Fatal on purpose: Imprime returns an empty list when it fails, and Paginas[0] below would
    // then be read out of range.
    ASSERT_EQ(Paginas.size(), 1);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_TRUE(Ultimo.contains(QStringLiteral("Recibo de Entrega Velt 2007 ")));
    // The control number is taken from the receipt file's own text, ten characters from position
    // 59 of its second line, counting from zero. The expectation therefore follows the parameters
    // instead of repeating a literal.
    const QString Controle = QString::fromLatin1(LinhasReciboEntrega(p)[1].mid(59, 10));
    // The receipt number is ten digits followed by check digits computed from them; FormataRecibo
    // then changes the text in place into its printed form.
    QString NumeroRecibo = QStringLiteral("0123456789") + TNumeroRecibo::CalculaDVRecibo(u"0123456789");
    TNumeroRecibo::FormataRecibo(NumeroRecibo);
    for (const QString& Esperado : {
             QStringLiteral("MINISTÉRIO DA ORVANE"),
             QStringLiteral("Exercício: 2007"),
             QStringLiteral("Ano-Calendário: 2006"),
             QStringLiteral("Tipo: Original"),
             QStringLiteral("RECIBO DE ENTREGA"),
             QStringLiteral("CNPJ: 11.222.333/0001-81"),
             QStringLiteral("Nome Empresarial: EMPRESA TESTE LTDA"),
             QStringLiteral("01. Beneficiários PF 12"),
             QStringLiteral("02. Beneficiários PJ 3"),
             QStringLiteral("03. Rendimentos Tributáveis 1.234.567,89"),
             QStringLiteral("04. Deduções 100,50"),
             QStringLiteral("05. Imposto Retido 0,00"),
             QStringLiteral("Nome: MARIA RESPONSAVEL"),
             QStringLiteral("CPF: 111.444.777-35"),
             QStringLiteral("Correio Eletrônico: maria@exemplo.com.br"),
             QStringLiteral("Esta declaração será processada posteriormente, estando sujeita à rejeição."),
             QStringLiteral("A partir de 27/02/2007, consulte o resultado do processamento"),
             QStringLiteral("será exigido o nº do recibo informado abaixo."),
             QStringLiteral("CÓDIGO DE ACESSO"),
             QStringLiteral("Declaração recebida via internet pelo agente receptor TAVRIN"),
             QStringLiteral("em 20/02/2007 às 09:05:07"),
             Controle,
             QStringLiteral("Nº do Recibo: ") + NumeroRecibo,
             QStringLiteral("Essa declaração foi assinada com certificado digital do NI 111.444.777-35"),
             QStringLiteral("Página: 1 de 1"),
             QStringLiteral("01.23.45.67.89"),
         })
        EXPECT_TRUE(Paginas[0].contains(Esperado)) << Esperado.toStdString() << "\n"
                                                   << Paginas[0].toStdString();
    for (const QString& Ausente : {QStringLiteral("Compensação Judicial"), QStringLiteral("Atenção:"),
                                   QStringLiteral("NOTIFICAÇÃO"), QStringLiteral("INTIMAÇÃO")})
        EXPECT_FALSE(Paginas[0].contains(Ausente)) << Ausente.toStdString();
    // Without a notice there is nothing to pay, so the payment form must not be called at all.
    EXPECT_TRUE(Darfs.empty());
    EXPECT_EQ(PaginasPdf::Imagens(Ultimo, QStringLiteral("recibo-simples"), 1, 1, 100).size(), 1);
}

// For the year 1998 the remark about later processing goes away, but the reception and the access
// code stay. "Atenção:" is absent as well, since the agency's receipt does exist.
TEST_F(FRelatoReciboTest, AnoAntigoSemObservacaoMasComAssinatura) {
    const QStringList Paginas = Imprime(Entrega(
        QStringLiteral("ANTIGA.dec"), Com(TrabalhoEmpresa(), {{"Declaracao", "AN_RETENCAO", "1998"}})));
    ASSERT_EQ(Paginas.size(), 1);
    EXPECT_FALSE(Paginas[0].contains(QStringLiteral("processada posteriormente")));
    EXPECT_FALSE(Paginas[0].contains(QStringLiteral("Atenção:")));
    EXPECT_TRUE(Paginas[0].contains(QStringLiteral("em 20/02/2007 às 09:05:07")));
    EXPECT_TRUE(Paginas[0].contains(QStringLiteral("CÓDIGO DE ACESSO")));
}

TEST_F(FRelatoReciboTest, PessoaSemReciboDaReceita) {
    // Turns the company into a person with a correcting declaration, closed by an event on
    // 15/08/2006. The event changes the exercise: the company's 2006 declaration reads 2007, this
    // one reads 2006, the year of the event. Type 2 reads as the definitive departure from the
    // country.
    const auto Pessoa = Com(TrabalhoEmpresa(), {{"Declarante", "IN_PF_PJ", "1"},
                                                {"Declarante", "NR_DECLAR", "111.444.777-35"},
                                                {"Declarante", "NM_DECLAR", "JOSE PESSOA"},
                                                {"Declaracao", "ENCERRA", "SIM"},
                                                {"Declaracao", "TP_EVENTO", "2"},
                                                {"Declaracao", "DT_EVENTO", "15/08/2006"},
                                                {"Declaracao", "TP_Arquivo", "R"},
                                                {"Anexos", "CNPJ1", "44.555.666/0001-10"},
                                                {"Anexos", "CNPJ2", "44.555.666/0002-00"}});
    const QStringList Paginas = Imprime(Entrega(QStringLiteral("PESSOA.dec"), Pessoa, std::nullopt));
    ASSERT_EQ(Paginas.size(), 1);
    const QString& p = Paginas[0];
    for (const QString& Esperado :
         {QStringLiteral("CPF: 111.444.777-35"), QStringLiteral("Nome: JOSE PESSOA"),
          QStringLiteral("Atenção:"), QStringLiteral("Exercício: 2006"),
          QStringLiteral("Saída Definitiva do País"), QStringLiteral("Data do Evento: 15/08/2006"),
          QStringLiteral("Tipo: Retificadora"), QStringLiteral("CÓDIGO DE ACESSO")})
        EXPECT_TRUE(p.contains(Esperado)) << Esperado.toStdString() << "\n" << p.toStdString();
    // The person's funds make no line, and there is no reception without the agency's receipt.
    for (const QString& Ausente :
         {QStringLiteral("44.555.666"), QStringLiteral("Fundos ou Clubes"), QStringLiteral("TAVRIN"),
          QStringLiteral("certificado digital"), QStringLiteral("processada posteriormente")})
        EXPECT_FALSE(p.contains(Ausente)) << Ausente.toStdString();
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(FRelatoReciboTest, LinhasDeEstabelecimentosEFundos) {
    // clang-format off
    const struct {
        const char* Nome;
        // TrabalhoEmpresa already holds establishment 0001, so OR2 to OR6 make six: five fill the
        // first line and 0006 starts the second. Each kind starts a line of its own, so the
        // correction 0007 and the funds never complete the line before them. Longer values are
        // cut: 000262 prints as 0002, and a fund keeps its 18 characters without the XXXX.
        std::vector<TChaveRecibo> Chaves;
        std::vector<QStringList> Linhas; // the labels of each detail line, in order
    } Casos[] = {
        {"dois estabelecimentos e um fundo",
         {{"Original", "OR2", "000262"}, {"Anexos", "CNPJ1", "44.555.666/0001-10XXXX"}},
         {{"0001", "0002", "", "", ""}, {"44.555.666/0001-10", "", "", "", ""}}},
        // A single establishment makes one collapsed line, without its heading.
        {"um estabelecimento so", {}, {{"", "", "", "", ""}}},
        {"seis originais e uma retificadora",
         {{"Original", "OR2", "0002"}, {"Original", "OR3", "0003"}, {"Original", "OR4", "0004"},
          {"Original", "OR5", "0005"}, {"Original", "OR6", "0006"}, {"Retificadora", "RE1", "0007"}},
         {{"0001", "0002", "0003", "0004", "0005"}, {"0006", "", "", "", ""}, {"0007", "", "", "", ""}}},
        {"uma retificadora e um fundo",
         {{"Retificadora", "RE1", "0007"}, {"Anexos", "CNPJ1", "44.555.666/0001-10"}},
         {{"0001", "", "", "", ""}, {"0007", "", "", "", ""}, {"44.555.666/0001-10", "", "", "", ""}}},
    };
    // clang-format on
    for (const auto& c : Casos) {
        // The constructor has already made one pass, recorded in r.Paginas. The hook below is set
        // after it, so Linhas receives just the lines of the second pass, into g.
        TReciboPreenchido r(Ambiente, Com(TrabalhoEmpresa(), c.Chaves));
        std::vector<QStringList> Linhas;
        TFoRelatoRecibo& f = r.Form;
        // The detail labels as each line printed them.
        f.QRBandEstabes.DepoisImprimir = [&](TBanda&) {
            // The same five labels serve for each detail line. Their texts have to be copied as
            // each band finishes, because after the pass they hold the last line alone.
            QStringList l;
            for (TRotulo* e : f.QRLEstab)
                l << e->Texto;
            Linhas.push_back(l);
        };
        TDestinoGravacao g;
        f.QRRelatoRecibo.Prepara(g);
        EXPECT_EQ(Linhas, c.Linhas) << c.Nome;
        const bool Titulo =
            r.Textos(1).contains(QStringLiteral("Fundos ou Clubes de Investimentos informados"));
        // The single empty line stands for a lone establishment without funds. The band then has
        // height 0 instead of 19, and the heading is left out with it.
        const bool Colapsada = c.Linhas.size() == 1 && c.Linhas[0].join(QString()).isEmpty();
        EXPECT_EQ(Titulo, !Colapsada) << c.Nome;
        EXPECT_EQ(f.QRBandEstabes.Altura, Colapsada ? 0 : 19) << c.Nome;
    }
}

// A receipt with every part a person may find on it: two establishments and a fund, and the court
// items 06 to 11; on paper, each text clear of the next and inside the margins.
TEST_F(FRelatoReciboTest, ReciboCompletoComoSeLe) {
    // Gives a value to each of the six court items, written in different ways: with two decimals,
    // with one ("1234,5" prints as 1.234,50) and with none.
    const std::vector<TChaveRecibo> Chaves =
        Com(TrabalhoEmpresa(), {{"Original", "OR2", "000262"},
                                {"Anexos", "CNPJ1", "44.555.666/0001-10"},
                                {"ValoresSJ", "VL_COMP_AT", "1234567,89"},
                                {"ValoresSJ", "VL_COMP_ANT", "98765,43"},
                                {"ValoresSJ", "VL_REND", "123456789,01"},
                                {"ValoresSJ", "VL_DEDUC", "1000"},
                                {"ValoresSJ", "VL_IMPOSTO", "2500,5"},
                                {"ValoresSJ", "VL_DEPOSITO", "1234,5"}});
    const QString Arquivo = Entrega(QStringLiteral("COMPLETO.dec"), Chaves);
    const QStringList Paginas = Imprime(Arquivo);
    ASSERT_EQ(Paginas.size(), 1);
    for (const char* Esperado : {"06. Compensação Ano-Calendário por Decisão Judicial 1.234.567,89",
                                 "08. Rendimentos Tributáveis 123.456.789,01",
                                 "11. Depósito Judicial 1.234,50", "44.555.666/0001-10"})
        EXPECT_TRUE(Paginas[0].contains(QString::fromUtf8(Esperado))) << Esperado << "\n"
                                                                      << Paginas[0].toStdString();
    EXPECT_EQ(PaginasPdf::Imagens(Ultimo, QStringLiteral("recibo-completo"), 1, 1, 100).size(), 1);
    // The PDF gives the words but not whether they overlap, so the same keys and the same receipt
    // are laid out again in memory. TextosColados then checks the positions, with a margin of 10
    // mm.
    const TReciboPreenchido r(Ambiente, Chaves, TAmbienteRecibo::Recibo(Arquivo));
    EXPECT_EQ(TextosColados(r.Paginas, 1, 10 * UnidadesPorMm), QStringList());
}

TEST_F(FRelatoReciboTest, ExtratoComESemValoresJudiciais) {
    // The band with the totals has two heights: 145 units without court values and 268 when there
    // are some. This form is checked before the next one is built, because building it overwrites
    // the shared work file.
    TReciboPreenchido Sem(Ambiente, TrabalhoEmpresa());
    EXPECT_EQ(Sem.Form.QRBExtrato.Altura, 145);
    EXPECT_FALSE(Sem.Textos(1).contains(QStringLiteral("Compensação Judicial")));
    TReciboPreenchido Com_(Ambiente, Com(TrabalhoEmpresa(), {{"ValoresSJ", "VL_DEPOSITO", "1234.5"},
                                                             {"ValoresSJ", "VL_COMP_AT", "0,01"}}));
    // Two keys are enough to open the whole block, even one worth a single cent. "1234.5", with a
    // point, reads the same as with a comma: 1.234,50.
    EXPECT_EQ(Com_.Form.QRBExtrato.Altura, 268);
    const QStringList t = Com_.Textos(1);
    for (const char* Esperado : {"Compensação Judicial", "Tributação com Exigibilidade Suspensa", "1.234,50",
                                 "0,01", "11. Depósito Judicial", "10. IRRF"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(Esperado))) << Esperado;
    // The missing money keys read as zero.
    EXPECT_EQ(Com_.Form.Itens[7]->Texto, QStringLiteral("0,00"));
}

// Money comes from the work file as text. Comma and point both serve as the decimal mark, blanks
// around the number are ignored, a half cent rounds up (0,005 gives 0,01), and an empty text or
// one that is no number gives 0,00 instead of an error.
TEST_F(FRelatoReciboTest, MoedaDeTexto) {
    // clang-format off
    const std::pair<const char*, const char*> Casos[] = {
        {"1234,56", "1.234,56"}, {"1234.56", "1.234,56"}, {"0", "0,00"}, {"", "0,00"}, {"abc", "0,00"},
        {"1234567,8", "1.234.567,80"}, {" 12,5 ", "12,50"}, {"0,005", "0,01"},
    };
    // clang-format on
    for (const auto& [Texto, Esperado] : Casos)
        EXPECT_EQ(FormataMoedaTexto(QString::fromLatin1(Texto)), QString::fromLatin1(Esperado)) << Texto;
}

// Follows a type 1 notice from the agency's receipt to the second page and on to the seventeen
// arguments of the payment form.
TEST_F(FRelatoReciboTest, NotificacaoPorAtrasoComPagamento) {
    const QStringList Paginas = Imprime(EntregaNotificada(QStringLiteral("NOTIFICADA.dec"), u'1'));
    ASSERT_EQ(Paginas.size(), 2);
    EXPECT_TRUE(Paginas[0].contains(QStringLiteral("Página: 1 de 2")));
    EXPECT_TRUE(Paginas[0].contains(QStringLiteral("01.23.45.67.89")));
    const QString& n = Paginas[1];
    for (const QString& Esperado : {
             QStringLiteral("NOTIFICAÇÃO DE LANÇAMENTO- Velt 2007"),
             QStringLiteral("EMPRESA TESTE LTDA"),
             QStringLiteral("0812300"),
             QStringLiteral("20/02/2007 - 09:05:07"),
             QStringLiteral("0123456789") + TNumeroRecibo::CalculaDVRecibo(u"0123456789"),
             QStringLiteral("PRAZO FINAL DA ENTREGA 24/02/2006"),
             QStringLiteral("DATA DA ENTREGA DA DECLARAÇÃO 20/02/2007"),
             QStringLiteral("QUANTIDADE DE MESES/FRAÇÃO DE ATRASO 4"),
             QStringLiteral("IMPOSTO E CONTRIBUIÇÕES DECLARADOS - (ICd) R$ 98.765,43"),
             QStringLiteral("MULTA (ICd x NM x 2% x 50%) 98.765,43 x 4 x 2% x 50%"),
             QStringLiteral("MULTA POR ATRASO NA ENTREGA DA DECLARAÇÃO A PAGAR R$ 12.345,67"),
             QStringLiteral("Código da Receita: 2170"),
             QStringLiteral("a importância de R$ 12.345,67, correspondente à multa por atraso"),
             QStringLiteral(
                 "CAMPO 2: Data da ocorrência ou encerramento do período base no formato DD/MM/AAAA = "
                 "01/03/2006;"),
             QStringLiteral("CAMPO 11: Autenticação do Agente Arrecadador."),
             QStringLiteral("JOÃO DA FISCALIZAÇÃO - MATRIC. 0012345"),
             QStringLiteral("AUDITOR-FISCAL DA KOVAR DO BRASIL - INSPETORIA DA KOVAR DO BRASIL EM BRASÍLIA"),
             QStringLiteral("Página: 2 de 2"),
         })
        EXPECT_TRUE(n.contains(Esperado)) << Esperado.toStdString() << "\n" << n.toStdString();
    // The notice page has neither the receipt's page header nor the control number in its footer.
    EXPECT_FALSE(n.contains(QStringLiteral("RECIBO DE ENTREGA")));
    EXPECT_FALSE(n.contains(QStringLiteral("01.23.45.67.89")));
    // Type 1 brings the notice without the summons, so the receipt has two pages and not three.
    EXPECT_FALSE(n.contains(QStringLiteral("INTIMAÇÃO - Velt")));
    EXPECT_EQ(PaginasPdf::Imagens(Ultimo, QStringLiteral("recibo-notificacao"), 1, 2, 100).size(), 2);

    // The notice prints the whole fine, 12.345,67, but the payment form asks for half of it:
    // 6.172,84 in arguments 8 and 11, with zero in 9 and 10. The fields without a value are passed
    // as a single blank, not as empty text.
    ASSERT_EQ(Darfs.size(), 1u);
    // clang-format off
    const TArgumentosDarf Esperados = {
        "EMPRESA TESTE LTDA", " ", "01/03/2006", "11.222.333/0001-81", "2170", " ", "30/04/2007", "6.172,84",
        "0,00", "0,00", "6.172,84", "Velt 2007",
        "Os valores constantes nos campos 07, 08, 09 e 10  estão expressos em Real.", "30/04/2007", " ", " ", "1"};
    // clang-format on
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(Darfs[0][i], Esperados[i]) << "argumento " << i + 1;
}

TEST_F(FRelatoReciboTest, NotificacaoPorTipoEAno) {
    // clang-format off
    const struct {
        // The type decides what follows the receipt. In these cases 1, 2, 3 and 8 bring a notice
        // and a payment form, 4 brings the summons alone, and 9 brings neither, leaving one page.
        // Types 5 and 6, in the tests further down, bring both.
        QChar Tipo;
        const char* Ano;
        int Paginas;
        // The formula varies with type and year: type 1 pays 50%, type 2 pays 75% and type 3 has
        // no reduction. For 2003 the base is the tax alone (Id), while the later years shown use
        // ICd, tax and contributions.
        std::vector<const char*> Presentes;
        std::vector<const char*> Ausentes;
        // Empty text is not the same as null. The year 2000 has no deadline on the notice, yet its
        // form is still called, with an empty date. The date is not simply the day after the
        // deadline: 27/02/2004 gives 01/03/2004, and 28/02/2008 gives 01/03/2008 in a leap year.
        // Type 8 takes the day of delivery.
        const char* Ocorrencia; // argument 3 of the payment form; null: no payment form
    } Casos[] = {
        {u'1', "2003", 2, {"MULTA (Id x NM x 2% x 50%)", "IMPOSTO DECLARADO - (ID) R$ 98.765,43", "PRAZO FINAL DA ENTREGA 27/02/2004"},
         {"(ICd)"}, "01/03/2004"},
        {u'2', "2006", 2, {"MULTA (ICd x NM x 2% x 75%)", "vinte e cinco por cento"}, {}, "21/02/2007"},
        {u'3', "2004", 2, {"MULTA (ICd x NM x 2%)", "ano-calendário de 2004.", "de 29 de agosto de 1991)."}, {}, "01/03/2005"},
        {u'1', "2007", 2, {"PRAZO FINAL DA ENTREGA 28/02/2008", "DD/MM/AAAA = 01/03/2008;"}, {}, "01/03/2008"},
        {u'1', "2000", 2, {"DATA DA ENTREGA DA DECLARAÇÃO 20/02/2007"}, {"PRAZO FINAL"}, ""},
        {u'8', "2005", 2,
         {"Código da Receita: 0381", "QTDE. DE INFORMAÇÕES OMITIDAS NA VELT ORIGINAL 1120",
          "QTDE. DE GRUPOS DE 10 INFORMAÇÕES INCORRETAS (QG) 7", "MULTA (QG * R$ 20,00)",
          "DATA DA ENTREGA DA DECLARAÇÃO RETIFICADORA 20/02/2007", "no formato: DD/MM/AAAA = 20/02/2007;",
          "Pessoas Jurídica (CNPJ);", "(0381)", "ano-calendário de 2006.",
          "de 29 de agosto de 1991)."},
         {"PRAZO FINAL", "24/02/2006", "INTIMAÇÃO -"}, "20/02/2007"},
        {u'4', "2006", 2,
         {"INTIMAÇÃO - Velt 2007", "1 - IDENTIFICAÇÃO DO CONTRIBUINTE", "ano-calendário 2005 1200",
          "ano-calendário 2006 80", "Nome: JOÃO DA FISCALIZAÇÃO", "Matrícula: 0012345",
          "Fica o sujeito passivo acima identificado INTIMADO", "Serviços/Extratos"},
         {"NOTIFICAÇÃO DE LANÇAMENTO", "CAMPO 2"}, nullptr},
        {u'9', "2006", 1, {}, {"NOTIFICAÇÃO DE LANÇAMENTO", "INTIMAÇÃO -"}, nullptr},
    };
    // clang-format on
    for (const auto& c : Casos) {
        // The recorder is emptied for each case; otherwise the count of one form below would
        // include those of the cases before.
        Darfs.clear();
        const QStringList Paginas =
            Imprime(EntregaNotificada(QStringLiteral("TIPO.dec"), c.Tipo, QString::fromLatin1(c.Ano)));
        ASSERT_EQ(Paginas.size(), c.Paginas) << c.Tipo.toLatin1() << " " << c.Ano;
        // The notice or the summons is the last page here, since no case has both. For type 9 the
        // last page is the receipt itself, where neither may appear.
        const QString& Ultima = Paginas.back();
        for (const char* t : c.Presentes)
            EXPECT_TRUE(Ultima.contains(QString::fromUtf8(t)))
                << c.Tipo.toLatin1() << " " << c.Ano << ": " << t << "\n"
                << Ultima.toStdString();
        for (const char* t : c.Ausentes)
            EXPECT_FALSE(Ultima.contains(QString::fromUtf8(t)))
                << c.Tipo.toLatin1() << " " << c.Ano << ": " << t;
        if (!c.Ocorrencia) {
            EXPECT_TRUE(Darfs.empty()) << c.Tipo.toLatin1();
            continue;
        }
        ASSERT_EQ(Darfs.size(), 1u) << c.Tipo.toLatin1();
        // Index 2 is argument 3, the date of the occurrence; index 4 below is the revenue code,
        // 0381 for type 8 and 2170 for the other types.
        EXPECT_EQ(Darfs[0][2], QString::fromLatin1(c.Ocorrencia)) << c.Tipo.toLatin1() << " " << c.Ano;
        EXPECT_EQ(Darfs[0][4], c.Tipo == u'8' ? QStringLiteral("0381") : QStringLiteral("2170"));
        // The note in argument 13 ends in a blank for type 8 and not for the others. The
        // comparison is exact, so trimming the text would break it.
        EXPECT_EQ(Darfs[0][12].endsWith(QStringLiteral("Real. ")), c.Tipo == u'8');
    }
    // Also holds for type 9, whose notice is passed over without a message.
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// The notice of incorrect information (type "8") on paper: each text clear of the next and inside
// the margins.
TEST_F(FRelatoReciboTest, NotificacaoDeInformacoesIncorretasComoSeLe) {
    const QString Arquivo = EntregaNotificada(QStringLiteral("OITO.dec"), u'8');
    ASSERT_EQ(Imprime(Arquivo).size(), 2);
    EXPECT_EQ(PaginasPdf::Imagens(Ultimo, QStringLiteral("recibo-notificacao-tipo-8"), 2, 2, 100).size(), 1);
    // The work file has to repeat the year that EntregaNotificada uses by default. With another
    // one, the layout checked here would not be that of the PDF printed above.
    const TReciboPreenchido r(Ambiente, Com(TrabalhoEmpresa(), {{"Declaracao", "AN_RETENCAO", "2005"}}),
                              TAmbienteRecibo::Recibo(Arquivo));
    ASSERT_EQ(r.Paginas.Paginas.size(), 2u);
    for (int p = 1; p <= 2; ++p)
        EXPECT_EQ(TextosColados(r.Paginas, p, 10 * UnidadesPorMm), QStringList()) << p;
}

// Type 6 has both parts, in this order: receipt, notice, summons. All three pages count in the
// same "de 3".
TEST_F(FRelatoReciboTest, NotificacaoEIntimacaoEmTresPaginas) {
    const QStringList Paginas = Imprime(EntregaNotificada(QStringLiteral("AMBAS.dec"), u'6'));
    ASSERT_EQ(Paginas.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Paginas[i].contains(QStringLiteral("Página: %1 de 3").arg(i + 1))) << i;
    EXPECT_TRUE(Paginas[1].contains(QStringLiteral("NOTIFICAÇÃO DE LANÇAMENTO- Velt 2007")));
    EXPECT_TRUE(Paginas[2].contains(QStringLiteral("INTIMAÇÃO - Velt 2007")));
    // Both numbers end in their own check digits and differ in the order of the declaration's digits.
    EXPECT_EQ(Darfs.size(), 1u);
    EXPECT_EQ(PaginasPdf::Imagens(Ultimo, QStringLiteral("recibo-intimacao"), 3, 3, 100).size(), 1);
}

TEST_F(FRelatoReciboTest, DeNIgualAsPaginasImpressas) {
    std::vector<TChaveRecibo> Chaves = TrabalhoEmpresa();
    // With 0001 from the base there are 400 establishments, which at five to a line make 80 detail
    // lines, more than one page holds.
    for (int i = 2; i <= 400; ++i)
        Chaves.push_back(
            {"Original", QStringLiteral("OR%1").arg(i), QStringLiteral("%1").arg(i, 4, 10, QChar(u'0'))});
    TParametrosRecibo p = TAmbienteRecibo::Recepcao();
    p.Notificacao = Notificacao(u'5');
    const QStringList Paginas = Imprime(Entrega(QStringLiteral("GRANDE.dec"), Chaves, p));
    ASSERT_GE(Paginas.size(), 4);
    // Type 5 adds a notice and a summons, one page each. So n - 3 is the last page of the receipt,
    // with the signature, n - 2 is the notice and n - 1 the summons.
    const int n = int(Paginas.size());
    // The total is worked out before anything is printed, so a wrong estimate of the detail lines
    // would show here as a "de N" that differs from the pages of the PDF.
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(Paginas[i].contains(QStringLiteral("Página: %1 de %2").arg(i + 1).arg(n))) << i;
    // The column header only on the first page; the control number up to the signature's page.
    EXPECT_TRUE(Paginas[0].contains(QStringLiteral("Fundos ou Clubes de Investimentos informados")));
    EXPECT_FALSE(Paginas[1].contains(QStringLiteral("Fundos ou Clubes de Investimentos informados")));
    EXPECT_TRUE(Paginas[n - 3].contains(QStringLiteral("CÓDIGO DE ACESSO")));
    EXPECT_TRUE(Paginas[n - 3].contains(QStringLiteral("01.23.45.67.89")));
    EXPECT_FALSE(Paginas[n - 2].contains(QStringLiteral("01.23.45.67.89")));
    // The page header, unlike the column header, comes back on the receipt's further pages.
    EXPECT_TRUE(Paginas[1].contains(QStringLiteral("RECIBO DE ENTREGA")));
}

// Three outcomes of a run are told apart: a receipt that is refused skips its file, a missing
// library skips each file, and a delivery that cannot be unpacked stops the run.
TEST_F(FRelatoReciboTest, MensagensDaCorridaPulamUmArquivoOuEncerram) {
    TParametrosRecibo Outro = TAmbienteRecibo::Recepcao();
    // A receipt made out to 0002-62 beside the delivery of 0001-81; it is well formed but belongs
    // to another declarant. Falso instead has the right declarant and a control number that does
    // not match. Both give message 5.
    Outro.Ni = QStringLiteral("11222333000262");
    TParametrosRecibo Falso = TAmbienteRecibo::Recepcao();
    Falso.NumeroControle = QStringLiteral("ABCDEF0123");
    const QString Danificado = Entrega(QStringLiteral("DANIFICADO.dec"), TrabalhoEmpresa());
    // Starts from a valid receipt and changes one character of its first line, so the damage is
    // the sole difference; the file written by Entrega is then replaced. This one gives message 4.
    QList<QByteArray> Linhas = LinhasReciboEntrega(TAmbienteRecibo::Recepcao());
    Linhas[0][4] = 'X';
    GravaLinhasRecibo(TAmbienteRecibo::Recibo(Danificado), Linhas);
    const QStringList Arquivos = {
        Danificado,
        Entrega(QStringLiteral("BOM1.dec"), TrabalhoEmpresa()),
        Entrega(QStringLiteral("OUTRO.dec"), TrabalhoEmpresa(), Outro),
        Entrega(QStringLiteral("FALSO.dec"), TrabalhoEmpresa(), Falso),
        Entrega(QStringLiteral("BOM2.dec"), TrabalhoEmpresa()),
    };
    // The refused files stand before and between the good ones. BOM2, the last, printing as well
    // proves that a refusal does not end the run: three messages in the order of the files, and
    // two PDFs.
    ImprimeRecibos(Arquivos, false, {});
    std::vector<QString> Textos;
    for (const auto& m : Mensagens.Mensagens())
        Textos.push_back(m.Texto);
    EXPECT_EQ(Textos, std::vector<QString>({TErro::MontaMensagem(4, {}), TErro::MontaMensagem(5, {}),
                                            TErro::MontaMensagem(5, {})}));
    EXPECT_EQ(Pdf.Arquivos().size(), 2);

    // Without the library every file is skipped with message 6.
    Mensagens.Limpa();
    // The library has to be unloaded before its file is removed; while loaded it would go on
    // answering from memory and the missing file would not be noticed.
    DescarregaVerificadorRecibo();
    QFile::remove(Ambiente.Pasta.Arquivo(QStringLiteral("libkorvid32.so")));
    ImprimeRecibos({Arquivos[1], Arquivos[4]}, false, {});
    ASSERT_EQ(Mensagens.Quantidade(), 2u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TErro::MontaMensagem(6, {}));
    EXPECT_EQ(Pdf.Arquivos().size(), 2);

    // A delivery file that cannot be unpacked ends the run.
    Mensagens.Limpa();
    Ambiente.InstalaVerificador(Ambiente.Pasta.Caminho());
    Ambiente.Pasta.Grava(QStringLiteral("entregas/ESTRAGADA.dec"), QByteArray(500, 'x'));
    // The good file before the broken one is printed, which brings the PDFs from 2 to 3. The good
    // one after it is not reached, or there would be 4, and message 7 appears once.
    ImprimeRecibos(
        {Arquivos[1], Ambiente.Pasta.Arquivo(QStringLiteral("entregas/ESTRAGADA.dec")), Arquivos[4]}, false,
        {});
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TErro::MontaMensagem(7, {}));
    EXPECT_EQ(Pdf.Arquivos().size(), 3);
}

// The first file has all a receipt can leave behind: reception, certificate, notice and summons.
// The second has no agency receipt, so a field not cleared between the two would show up in its
// text.
TEST_F(FRelatoReciboTest, NadaPassaDeUmArquivoAoOutro) {
    TParametrosRecibo Certificado = TAmbienteRecibo::Recepcao();
    Certificado.NiCertificado = QStringLiteral("11144477735");
    Certificado.Notificacao = Notificacao(u'6');
    const QStringList Arquivos = {
        Entrega(QStringLiteral("PRIMEIRO.dec"), TrabalhoEmpresa(), Certificado),
        Entrega(QStringLiteral("SEGUNDO.dec"),
                Com(TrabalhoEmpresa(), {{"Declarante", "NM_DECLAR", "SEGUNDA LTDA"}}), std::nullopt),
    };
    ImprimeRecibos(Arquivos, false, {});
    const QStringList Pdfs = Pdf.Arquivos();
    ASSERT_EQ(Pdfs.size(), 2);
    EXPECT_EQ(PaginasPdf::Quantidade(Pdfs[0]), 3);
    ASSERT_EQ(PaginasPdf::Quantidade(Pdfs[1]), 1);
    const QString Segundo = PaginasPdf::Texto(Pdfs[1]).simplified();
    EXPECT_TRUE(Segundo.contains(QStringLiteral("SEGUNDA LTDA")));
    EXPECT_TRUE(Segundo.contains(QStringLiteral("Atenção:")));
    for (const char* Ausente : {"TAVRIN", "certificado digital", "20/02/2007", "NOTIFICAÇÃO", "INTIMAÇÃO"})
        EXPECT_FALSE(Segundo.contains(QString::fromUtf8(Ausente))) << Ausente;
    // The single payment form belongs to the first file; the second must not repeat it.
    EXPECT_EQ(Darfs.size(), 1u);
}

// A payment form that fails costs a message, not the receipt: the two PDFs are still made, and the
// second file still tries its own form.
TEST_F(FRelatoReciboTest, FalhaDoDarfAvisaESegue) {
    ResultadoDarf = 0;
    ImprimeRecibos({EntregaNotificada(QStringLiteral("UM.dec"), u'1'),
                    EntregaNotificada(QStringLiteral("DOIS.dec"), u'2')},
                   false, {});
    EXPECT_EQ(Darfs.size(), 2u);
    ASSERT_EQ(Mensagens.Quantidade(), 2u);
    EXPECT_EQ(Mensagens.Ultima().Texto, QStringLiteral("Erro ao tentar imprimir o DARF."));
    EXPECT_EQ(Pdf.Arquivos().size(), 2);
}

// Covers the call made right after generation. With true, the list names the work file itself, to
// be read where it is, and the third argument names the delivery.
TEST_F(FRelatoReciboTest, AposAGeracaoUsaOArquivoDeTrabalhoDaPastaDeDados) {
    const QString Arquivo = Entrega(QStringLiteral("GERADA.dec"), TrabalhoEmpresa());
    // What generation left in the data folder serves, not what the delivery file packs.
    Ambiente.GravaTrabalho(Com(TrabalhoEmpresa(), {{"Declarante", "NM_DECLAR", "NOME DA GERACAO"}}));
    // The two sources are told apart by what each brings: the name comes from the work file
    // rewritten above, while TAVRIN comes from the agency's receipt, found through the delivery's
    // path.
    ImprimeRecibos({Ambiente.Trabalho()}, true, Arquivo);
    ASSERT_EQ(Pdf.Arquivos().size(), 1);
    const QString Texto = PaginasPdf::Texto(Pdf.Arquivos()[0]).simplified();
    EXPECT_TRUE(Texto.contains(QStringLiteral("NOME DA GERACAO")));
    EXPECT_TRUE(Texto.contains(QStringLiteral("TAVRIN")));
}

TEST_F(FRelatoReciboTest, FormularioDePagamentoDeVerdade) {
    // Takes away the recorder set by SetUp, so that the program's own payment form is drawn.
    DefineDarfPreto(nullptr);
    const QString Darf = Ambiente.Pasta.Arquivo(QStringLiteral("darf.pdf"));
    // Sends the form to a PDF in the temporary folder. It is set back to null right after
    // printing, before the checks, so that a failed assertion does not leave later tests writing
    // there.
    TesteDarfArquivo(QFile::encodeName(Darf).constData());
    Imprime(EntregaNotificada(QStringLiteral("REAL.dec"), u'1'));
    TesteDarfArquivo(nullptr);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    ASSERT_EQ(PaginasPdf::Quantidade(Darf), 1);
    const QString Texto = PaginasPdf::Texto(Darf).simplified();
    EXPECT_TRUE(Texto.contains(QStringLiteral("6.172,84")));
    EXPECT_TRUE(Texto.contains(QStringLiteral("EMPRESA TESTE LTDA")));
    EXPECT_EQ(PaginasPdf::Imagens(Darf, QStringLiteral("recibo-darf"), 1, 1, 100).size(), 1);
}

// Joins the two ends: the work file comes from the code that generates declarations, not from
// TrabalhoEmpresa, so a section or key named differently by writer and reader would show here.
TEST_F(FRelatoReciboTest, ArquivoDeTrabalhoEscritoPelaGeracao) {
    // The work file as the declaration file's writers leave it.
    TVelt Velt;
    Velt.GetDeclarante()->CarregaNi(QStringLiteral("11222333000181"));
    Velt.GetDeclarante()->Nome.CarregaNome(QStringLiteral("ALFA COMERCIO LTDA"));
    Velt.CarregaAnoRetencao(QStringLiteral("2006"));
    Velt.CarregaInRetific(QStringLiteral("O"));
    Velt.CarregaNatureza(Velt.GetNaturezas().GetTodas()[2].get());
    Velt.GetResponsavel()->Nome.CarregaNome(QStringLiteral("MARIA DA SILVA"));
    TTotaisGeracao Totais;
    // Amounts are held multiplied by Escala: 350050 * Escala is expected on paper as 350.050,00,
    // and 12 * Escala as 12,00.
    Totais.Rendimento = 350050 * TMonetario::Escala;
    Totais.Depositos = 12 * TMonetario::Escala;
    QString Crc;
    {
        // The braces end the writers' lives before the delivery is packed below. The type 1 record
        // goes first, as it feeds both the check value and the work file, and GravaReciboIni then
        // adds the counts, 7 persons and 2 companies, and the totals.
        TArquivoVelt Arquivo;
        TArquivoTexto Declar;
        ASSERT_TRUE(Declar.AbreEscrita(Ambiente.Pasta.Arquivo(QStringLiteral("DADOS/Declar-registros.txt"))));
        int Contador = 0;
        ASSERT_EQ(TRegistroTipo1().Grava(Declar, Arquivo.Crc, Contador, Velt, {}, Arquivo.GetRecibo()), 0);
        Declar.Fecha();
        Arquivo.GravaReciboIni(7, 2, Velt, Totais);
        // Read once the record is written, and filled with zeros on the left to ten digits,
        // because the receipt and the footer use a fixed width.
        Crc = QString::number(Arquivo.CrcFinal()).rightJustified(10, u'0');
    }
    // Calls Ambiente.Entrega directly: the fixture's own Entrega would first write a work file
    // from keys and destroy the one generated above.
    const QString Arquivo = Ambiente.Entrega(QStringLiteral("ALFA.dec"));
    TParametrosRecibo p = TAmbienteRecibo::Recepcao();
    // The receipt has to carry the check value of this very declaration; the default of Recepcao
    // goes with the work file of the other tests.
    p.Crc = Crc;
    ASSERT_TRUE(GravaReciboEntrega(TAmbienteRecibo::Recibo(Arquivo), p));
    const QStringList Paginas = Imprime(Arquivo);
    ASSERT_EQ(Paginas.size(), 1);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    QStringList Pares;
    // The footer shows the ten digits as five pairs joined by points, as 0123456789 becomes
    // 01.23.45.67.89.
    for (int i = 0; i < 10; i += 2)
        Pares << Crc.mid(i, 2);
    for (const QString& Esperado :
         {QStringLiteral("CNPJ: 11.222.333/0001-81"), QStringLiteral("ALFA COMERCIO LTDA"),
          QStringLiteral("01. Beneficiários PF 7"), QStringLiteral("03. Rendimentos Tributáveis 350.050,00"),
          QStringLiteral("11. Depósito Judicial 12,00"), QStringLiteral("MARIA DA SILVA"),
          QStringLiteral("TAVRIN"), Pares.join(u'.')})
        EXPECT_TRUE(Paginas[0].contains(Esperado)) << Esperado.toStdString() << "\n"
                                                   << Paginas[0].toStdString();
}

// The receipts of a list share one gauge, the pages printed of those planned from the receipts
// printed; Cancelar stops the run before the next receipt, and the message says so.
TEST_F(FRelatoReciboTest, UmGaugeSobreOsRecibosECancelarParaAntesDoProximo) {
    const QStringList Arquivos = {
        Entrega(QStringLiteral("UM.dec"), TrabalhoEmpresa()),
        Entrega(QStringLiteral("DOIS.dec"), TrabalhoEmpresa()),
        Entrega(QStringLiteral("TRES.dec"), TrabalhoEmpresa()),
    };
    {
        // Lives in its own block so that it is gone before the second run sets up another
        // observer.
        TObservaProgresso Observa;
        ImprimeRecibos(Arquivos, false, {});
        EXPECT_EQ(Observa.Janelas, 1);
        EXPECT_EQ(Observa.Titulo, QStringLiteral("Recibo de Entrega Velt 2007"));
        ASSERT_FALSE(Observa.Posicoes.empty());
        EXPECT_EQ(Observa.Posicoes.front().Valor, 0);
        // Each of the three receipts has one page, so the gauge runs from 0 to 3 of 3 in the same
        // window instead of starting again for each file.
        EXPECT_EQ(Observa.Posicoes.back().Valor, 3);
        EXPECT_EQ(Observa.Posicoes.back().Maximo, 3);
    }
    ASSERT_EQ(Pdf.Arquivos().size(), 3);
    // The PDFs of the first run are removed so that the count after the cancelled one covers its
    // own files alone.
    for (const QString& a : Pdf.Arquivos())
        QFile::remove(a);

    // Turns on the closing message that lists the files printed, which the other tests do without;
    // it is turned off again as soon as the run ends, since the setting outlives the test.
    DefineAvisoImpressaoPdf(true);
    TObservaProgresso Observa;
    // Value 1 means that the first receipt's page is done. Cancelling there leaves that PDF whole
    // and stops before the second, so one file remains, and the message has to name it and say
    // that the run was cut short.
    Observa.AoMover = [](TFoProgresso& j) {
        if (j.Gauge->value() == 1)
            j.BotaoCancelar->click();
    };
    ImprimeRecibos(Arquivos, false, {});
    DefineAvisoImpressaoPdf(false);
    const QStringList Pdfs = Pdf.Arquivos();
    ASSERT_EQ(Pdfs.size(), 1);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TextoArquivosImpressos(Pdfs, true));
}
