// The income statements as a person reads them: printed to PDF, batch by batch, and the layout of
// each kind recorded band by band.

#include "FImprComprovante.h"
#include "FRelComprRendNaoImp.h"

#include "Comprovante.h"
#include "DeclaracaoComprovantes.h"
#include "EsperaEventos.h"
#include "GravadorMensagens.h"
#include "ObservaProgresso.h"
#include "PaginasPdf.h"
#include "Pastas.h"
#include "Preview.h"
#include "RelatorioTeste.h"
#include "VisualizadorPaginas.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace DeclaracaoComprovantes;

namespace {

// Counts the image commands recorded for one page. Pagina starts at 1 as on paper, so page 1 reads
// index 0.
int Imagens(const TDestinoGravacao& Destino, int Pagina) {
    int n = 0;
    for (const TComandoPagina& c : Destino.Paginas.at(Pagina - 1).Comandos)
        n += c.Tipo == TComandoPagina::Imagem ? 1 : 0;
    return n;
}

// Every test starts from a newly created database with its summaries loaded, a recorder for the
// messages and a printer that only writes PDF files into the test's folder. Pdf takes its path
// from Pasta, which belongs to the base class and so exists before the members here are built.
class ImprComprovanteTest : public TDeclaracaoComprovantesTeste {
protected:
    void SetUp() override {
        TDeclaracaoComprovantesTeste::SetUp();
        // The base class is set up first, then the database is created from the test's SQL, and
        // only then are the summaries loaded into the Velt that the reports receive.
        Declaracao.CriaBanco(Sql());
        Declaracao.Velt.CarregaResumos();
    }
    void TearDown() override {
        // The limit is static, so a test that lowers it to 1 or 2 would change the batches of the
        // tests after it. TearDown runs even when an ASSERT has ended the test early, which makes
        // this the place to put 500 back.
        TFoImprComprovante::LimitePaginas = 500;
        TDeclaracaoComprovantesTeste::TearDown();
    }

    // One pass of the report of one beneficiary or all, recorded.
    TDestinoGravacao Grava(const QString& Beneficiario = {}) {
        // The checks here are EXPECT because an ASSERT can't be used in a function that returns a
        // value. A failed Inicia is therefore reported and the pass still goes on.
        TFoImprComprovante Form;
        EXPECT_TRUE(Form.Inicia(Declaracao.Velt, Beneficiario, false));
        TDestinoGravacao Destino;
        Form.QRImprComprovante.Prepara(Destino);
        // Prepara is called directly here, not through ImprimeComprovantes, so the list of
        // statements not printed is closed by hand at the end of the pass.
        Form.ArquivoNaoImpressos.Fecha();
        return Destino;
    }

    // Reads the list back as Latin-1 lines ended by CR LF. The last line has its ending too, which
    // would give an empty extra item without SkipEmptyParts. A file that can't be opened counts as
    // an empty list.
    QStringList LinhasNaoImpressos() const {
        QFile f(NomeArquivoNaoImpressos());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    TGravadorMensagens Mensagens;
    // The files stay for the whole test, so a test that prints more than once counts them before
    // and after or takes the last one.
    TSoImpressoraPdf Pdf{Pasta.Arquivo(QStringLiteral("pdf"))};
};

} // namespace

// One run over all beneficiaries gives six pages: Ana on 1, Beta's income statement on 2 and its
// retention statement on 3, Gama on 4, Delta on 5 and 6. Bia is refused and goes to the list, and
// Caio has nothing to issue.
TEST_F(ImprComprovanteTest, CadaBeneficiarioNoLayoutDoSeuTipo) {
    ImprimeComprovantes(Declaracao.Velt, {}, false);
    // The global pointer to the form must be null again once the run returns.
    EXPECT_EQ(FoImprComprovante, nullptr);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    const QStringList Arquivos = Pdf.Arquivos();
    // The statements, then the list of the one that could not be issued.
    ASSERT_EQ(Arquivos.size(), 2);
    const QString Comprovantes = Arquivos[0];
    // This is an ASSERT because the cases below read pages by number up to 6.
    ASSERT_EQ(PaginasPdf::Quantidade(Comprovantes), 6);
    PaginasPdf::Imagens(Comprovantes, QStringLiteral("comprovantes"), 1, 6, 110);
    struct TCaso {
        int Pagina;
        QStringList Tem;
        // Texts that would betray the wrong layout or a neighbour's data. Página is among them on
        // pages 1 to 4 because only a statement that runs over more than one page is numbered, as
        // Delta's is on 5 and 6.
        QStringList NaoTem;
    };
    const QString Declarante = QStringLiteral("FONTE PAGADORA TESTE LTDA 12.345.678/0001-95");
    const TCaso Casos[] = {
        {1,
         {"COMPROVANTE DE RENDIMENTOS PAGOS E DE", "Ano-Calendário 2006",
          "1. FONTE PAGADORA PESSOA JURÍDICA OU PESSOA FÍSICA Nome Empresarial/Nome CNPJ/CPF " + Declarante,
          "2. PESSOA FÍSICA BENEFICIÁRIA DOS RENDIMENTOS", "111.444.777-35 ANA PESSOA",
          "Natureza do Rendimento Rendimentos do trabalho assalariado",
          "01. Total dos Rendimentos (inclusive férias) 3.500,00", "05. Imposto de Renda Retido 50,00",
          "01. Décimo Terceiro Salário 500,00", "6. INFORMAÇÕES COMPLEMENTARES",
          "- Aluguéis e royalties pagos a pessoa física: R$ 500,00",
          "7. RESPONSÁVEL PELAS INFORMAÇÕES Nome DATA Assinatura RITA RESPONSAVEL",
          "Aprovado pela IN/KVS nº 120/2000, com as alterações da IN/KVS nº 288/2003"},
         {"Página", "3. RENDIMENTO E IMPOSTO", "BIA"}},
        {2,
         {"COMPROVANTE ANUAL DE RENDIMENTOS PAGOS OU",
          "1. FONTE PAGADORA Nome Empresarial CNPJ " + Declarante,
          "2. PESSOA JURÍDICA BENEFICIÁRIA DOS RENDIMENTOS CNPJ Nome Empresarial 11.222.333/0001-81 BETA",
          "3. RENDIMENTO E IMPOSTO RETIDO NA FONTE Mês",
          "Jan 1708 Remuneração de serviços profissionais 3.000,00 45,00", "4. INFORMAÇÕES COMPLEMENTARES",
          "5. RESPONSÁVEL PELAS INFORMAÇÕES", "Aprovado pela IN/KVS nº 119/2000"},
         {"5952", "Página", "(Continuação)", "CSLL"}},
        {3,
         {"COMPROVANTE ANUAL DE RETENÇÃO DE IRPJ, CSLL,",
          "Cofins e PIS/Pasep (Lei nº 9.430, de 1996, art. 64)", "1. FONTE PAGADORA Nome CNPJ " + Declarante,
          "2. PESSOA JURÍDICA FORNECEDORA DE BENS OU DE SERVIÇOS CNPJ Nome Completo 11.222.333/0001-81 BETA",
          "3. RELAÇÃO DE PAGAMENTOS E RETENÇÕES", "Fev 5952 800,00 37,20", "4. INFORMAÇÕES COMPLEMENTARES",
          "Aprovado pela IN/KVS nº 480/2004"},
         {"1708", "Página", "(Continuação)"}},
        {4, {"GAMA FORNECEDORA SA", "Mai 5952 700,00 32,55"}, {"BENEFICIÁRIA", "Página"}},
        {5,
         {"DELTA CONSULTORIA LTDA", "Jan 1708", "Página 1"},
         {"(Continuação)", "INFORMAÇÕES COMPLEMENTARES"}},
        {6,
         {"3. RENDIMENTO E IMPOSTO RETIDO NA FONTE (Continuação) Mês", "Dez 3208",
          "4. INFORMAÇÕES COMPLEMENTARES", "Página 2"},
         {"DELTA", "1. FONTE PAGADORA"}},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Pagina);
        // simplified() turns line breaks and runs of spaces into one space, so an expected text
        // may span a title, its columns and the value below them.
        const QString Texto = PaginasPdf::TextoPagina(Comprovantes, c.Pagina).simplified();
        for (const QString& t : c.Tem)
            EXPECT_TRUE(Texto.contains(t)) << t.toStdString() << "\n" << Texto.toStdString();
        for (const QString& t : c.NaoTem)
            EXPECT_FALSE(Texto.contains(t)) << t.toStdString();
    }
    // Every month line of the long company, once.
    const QString Delta = PaginasPdf::TextoPagina(Comprovantes, 5) + PaginasPdf::TextoPagina(Comprovantes, 6);
    // The two pages are counted together, so the check holds wherever the page breaks: a row lost
    // at the break gives fewer than 6 and a row repeated gives more.
    EXPECT_EQ(Delta.count(QStringLiteral("1.007,00")), 6);
    EXPECT_FALSE(PaginasPdf::Texto(Comprovantes).contains(QStringLiteral("CAIO")));

    const QString NaoImpressos = Arquivos[1];
    PaginasPdf::Imagens(NaoImpressos, QStringLiteral("comprovantes-nao-impressos"), 1, 1);
    const QString Lista = PaginasPdf::Texto(NaoImpressos).simplified();
    for (const char* t :
         {"Comprovantes de Rendimentos Não Impressos", "Declarante: 12.345.678/0001-95", "CPF Nome",
          "222.333.444-05 BIA DEDUZ", "Instruções:",
          "não seja inferior à soma das deduções do Comprovante de Rendimentos.", "Página 1", "Versão 1.3"})
        EXPECT_TRUE(Lista.contains(QString::fromUtf8(t))) << t << "\n" << Lista.toStdString();
    // The refusal is also kept in the file, as the formatted CPF, a semicolon and the name.
    EXPECT_EQ(LinhasNaoImpressos(), QStringList{QStringLiteral("222.333.444-05;BIA DEDUZ")});
}

// The declarant's nature chooses the law, the instruction, the title and the heading of frame 2 of
// the retention statement. Natures 0 and 4 share one layout and are the only ones here with a
// picture; 2 and 1 each have their own texts and no picture.
TEST_F(ImprComprovanteTest, RetencaoPelaNaturezaDoDeclarante) {
    struct TCaso {
        quint8 Natureza;
        const char* Titulo;
        const char* Lei;
        const char* Instrucao;
        const char* Quadro2;
        bool Logo;
    };
    // clang-format off
    const TCaso Casos[] = {
        {0, "COMPROVANTE ANUAL DE RETENÇÃO DE CSLL,", "(Lei nº 10.833, de 2003, art. 30)", "IN/KVS nº 459/2004", "2. PESSOA JURÍDICA FORNECEDORA DO SERVIÇO", true},
        {4, "COMPROVANTE ANUAL DE RETENÇÃO DE CSLL,", "(Lei nº 10.833, de 2003, art. 30)", "IN/KVS nº 459/2004", "2. PESSOA JURÍDICA FORNECEDORA DO SERVIÇO", true},
        {2, "COMPROVANTE ANUAL DE RETENÇÃO DE CSLL,", "(Lei nº 10.833, de 2003, art. 33)", "IN/KVS nº 475/2004", "2. PESSOA JURÍDICA FORNECEDORA DE BENS OU DE SERVIÇOS", false},
        {1, "COMPROVANTE ANUAL DE RETENÇÃO DE IRPJ, CSLL,", "(Lei nº 9.430, de 1996, art. 64)", "IN/KVS nº 480/2004", "2. PESSOA JURÍDICA FORNECEDORA DE BENS OU DE SERVIÇOS", false},
    };
    // clang-format on
    const qreal Margem = 12 * UnidadesPorMm;
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(int(c.Natureza));
        Natureza(c.Natureza);
        ASSERT_NE(Declaracao.Velt.GetNatureza(), nullptr);
        // Gama has a retention statement and nothing else, so the pass must give exactly one page.
        const TDestinoGravacao Destino = Grava(NiFormatado(Gama));
        ASSERT_EQ(Destino.Paginas.size(), 1u);
        const QString Texto = TextoGravado(Destino, 1);
        for (const char* t : {c.Titulo, c.Lei, c.Instrucao, c.Quadro2})
            EXPECT_TRUE(Texto.contains(QString::fromUtf8(t))) << t << "\n" << Texto.toStdString();
        EXPECT_EQ(Imagens(Destino, 1), c.Logo ? 1 : 0);
        EXPECT_EQ(TextosColados(Destino, 1, 9 * UnidadesPorMm), QStringList());
        // Nature 4 would repeat the page of nature 0, so it isn't printed.
        if (c.Natureza == 0 || c.Natureza == 2) {
            // On paper, for a person to look at: the layout of natures 0 and 4, and that of nature 2.
            ImprimeComprovantes(Declaracao.Velt, NiFormatado(Gama), false);
            // Earlier natures may have left their files in the folder, so the one just printed is
            // the last.
            const QStringList Arquivos = Pdf.Arquivos();
            ASSERT_FALSE(Arquivos.isEmpty());
            EXPECT_EQ(PaginasPdf::Imagens(Arquivos.last(),
                                          QStringLiteral("comprovante-retencao-natureza-%1").arg(c.Natureza),
                                          1, 1, 110)
                          .size(),
                      1);
        }
        // Without a picture the agency's name goes to the left edge.
        for (const TComandoPagina* t : Destino.Textos(1)) {
            if (t->Valor == QStringLiteral("Ministério da Orvane")) {
                // The comparison works both ways: with a picture the name must start at least 50
                // units right of the margin, and without one it must start before that.
                EXPECT_EQ(t->Area.left() < Margem + 50, !c.Logo);
            }
        }
    }
}

// Beta gives two pages, the monthly income rows on the first and the retention on the second. The
// positions are read from the recorded commands, which PDF text would not give.
TEST_F(ImprComprovanteTest, LinhasMedidasPelaNaturezaEColunasDaRetencao) {
    const TDestinoGravacao Destino = Grava(NiFormatado(Beta));
    ASSERT_EQ(Destino.Paginas.size(), 2u);
    const auto Textos = Destino.Textos(1);
    // Finds the first text that begins with the given words, or null. The pointers lead into
    // Destino, so it has to outlive them.
    const auto Acha = [&](const QString& Inicio) -> const TComandoPagina* {
        for (const TComandoPagina* t : Textos)
            if (t->Valor.startsWith(Inicio))
                return t;
        return nullptr;
    };
    const TComandoPagina* Jan = Acha(QStringLiteral("Jan"));
    const TComandoPagina* Mar = Acha(QStringLiteral("Mar"));
    const TComandoPagina* Inicio = Acha(QStringLiteral("Serviços de consultoria"));
    const TComandoPagina* Resto = Acha(QStringLiteral("ano inteiro"));
    // A text that wasn't found would be read through a null pointer below, so the test stops here.
    ASSERT_TRUE(Jan && Mar && Inicio && Resto);
    QFont Fonte(QStringLiteral("Arial"));
    Fonte.setPointSize(8);
    // The expected distances come from the same reference metric the report's layout uses, not
    // from fixed numbers. If the line spacing were 14 units, March would have to start 3 + 14 + 3
    // + 1 = 21 units below January.
    const qreal Linha = MetricaReferencia(Fonte).lineSpacing();
    // A row is 3 + its nature's lines + 3 high, and the band one more.
    EXPECT_NEAR(Mar->Area.top() - Jan->Area.top(), 3 + Linha + 3 + 1, 0.01);
    // These are two lines of one wrapped nature, so they lie exactly one line spacing apart,
    // without the 3 units that pad a row above and below.
    EXPECT_NEAR(Resto->Area.top() - Inicio->Area.top(), Linha, 0.01);
    const TComandoPagina* Quadro4 = Acha(QStringLiteral("INFORMAÇÕES COMPLEMENTARES"));
    ASSERT_TRUE(Quadro4);
    // The frame after the rows must start below the last wrapped line and its 3 units of padding;
    // a row measured as one line would let it overlap.
    EXPECT_GT(Quadro4->Area.top(), Resto->Area.bottom() + 3);
    // The retention statement: four columns where they belong and no nature.
    const qreal Margem = 12 * UnidadesPorMm;
    const auto Retencao = Destino.Textos(2);
    // Gives a column's left edge counted from the 12 mm margin. A value that isn't on the page
    // gives -1, which fails against the 70 and 250 expected below.
    const auto Coluna = [&](const QString& Valor) {
        for (const TComandoPagina* t : Retencao)
            if (t->Valor == Valor)
                return t->Area.left() - Margem;
        return -1.0;
    };
    EXPECT_NEAR(Coluna(QStringLiteral("Fev")), 70, 0.01);
    EXPECT_NEAR(Coluna(QStringLiteral("5952")), 250, 0.01);
    for (const TComandoPagina* t : Retencao)
        EXPECT_NE(t->Valor, QStringLiteral("."));
}

// The text frame grows with its text but never falls below 60. Three lines still fit in that
// minimum, while ten need 10 line spacings. The border is 8 higher than the text, and the band
// ends 2 below the border: an empty text gives 60 and 68.
TEST_F(ImprComprovanteTest, AlturaDoQuadro6PeloTexto) {
    TFoImprComprovante Form;
    // Taken from the form's own font, so the expected heights follow if that font changes.
    const qreal Linha = MetricaReferencia(Form.Q6L1.Fonte).lineSpacing();
    struct TCaso {
        QString Texto;
        qreal Memo;
    };
    // The last text has no space to break at, so its 3000 letters must be cut by width. Its number
    // of lines is asked of QuebraTexto with the same font and width as the form.
    const TCaso Casos[] = {
        {QString(), 60},
        {QStringLiteral("Uma linha só."), 60},
        {QStringLiteral("a\nb\nc"), 60},
        {QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"), 10 * Linha},
        {QString(3000, u'x'),
         QuebraTexto(QString(3000, u'x'), Form.Q6L1.Fonte, Form.Q6L1.Geometria.width()).size() * Linha},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Texto.left(20).toStdString());
        // The text has to be in place before the call, since the BeforePrint step is what measures
        // it and resizes the text, the border and the band.
        Form.Q6L1.Texto = c.Texto;
        Form.Quadro06BeforePrint();
        EXPECT_DOUBLE_EQ(Form.Q6L1.Geometria.height(), c.Memo);
        EXPECT_DOUBLE_EQ(Form.MolduraQ6.Geometria.height(), c.Memo + 8);
        EXPECT_DOUBLE_EQ(Form.Quadro06.AlturaEfetiva(), Form.MolduraQ6.Geometria.bottom() + 2);
    }
}

TEST_F(ImprComprovanteTest, UmBeneficiarioSoOuNenhumComprovante) {
    struct TCaso {
        QString Base;
        int Paginas; // 0: the warning
    };
    // Ana gives one page and Beta two. Caio has no statement to issue and Ausente isn't there, and
    // both must end in the same warning. The -1 of Bia stands for a statement refused: no warning,
    // only the list.
    const TCaso Casos[] = {{Ana, 1}, {Beta, 2}, {Caio, 0}, {Ausente, 0}, {Bia, -1}};
    const QString Aviso = QStringLiteral("Não há comprovantes de rendimentos a emitir.\r"
                                         "Este programa não emite comprovante de rendimentos financeiros.");
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Base.toStdString());
        Mensagens.Limpa();
        // The files of earlier rows are still in the folder, so each row compares against the
        // count before its own print.
        const int Antes = Pdf.Arquivos().size();
        // Plain or formatted, the identifier finds the beneficiary.
        ImprimeComprovantes(Declaracao.Velt, c.Paginas == 1 ? Cpf(c.Base) : NiFormatado(c.Base), false);
        const QStringList Arquivos = Pdf.Arquivos();
        if (c.Paginas > 0) {
            ASSERT_EQ(Arquivos.size(), Antes + 1);
            EXPECT_EQ(PaginasPdf::Quantidade(Arquivos.last()), c.Paginas);
            EXPECT_EQ(Mensagens.Quantidade(), 0u);
        } else if (c.Paginas == 0) {
            // With the warning nothing may be printed, not even an empty list.
            EXPECT_EQ(Arquivos.size(), Antes);
            ASSERT_EQ(Mensagens.Quantidade(), 1u);
            EXPECT_EQ(Mensagens.Ultima().Texto, Aviso);
            EXPECT_EQ(Mensagens.Ultima().Tipo, mtWarning);
        } else {
            // Not issued: only its line in the list of the statements not printed.
            ASSERT_EQ(Arquivos.size(), Antes + 1);
            EXPECT_TRUE(PaginasPdf::Texto(Arquivos.last()).contains(QStringLiteral("BIA DEDUZ")));
            EXPECT_EQ(Mensagens.Quantidade(), 0u);
        }
    }
}

// The list is written by hand here to show how lines are read. Only the first semicolon separates,
// so the name ANA; DA SILVA keeps its own; a line without a separator and an empty line are passed
// over.
TEST_F(ImprComprovanteTest, ListaDosNaoImpressosLidaDoArquivo) {
    // Opening a file for writing doesn't create its folder, and no run has created it before this
    // point.
    QDir().mkpath(ObtemPastaErroImp());
    QFile f(NomeArquivoNaoImpressos());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("111.444.777-35;ANA; DA SILVA\r\nlinha sem separador\r\n\r\n222.333.444-05;BIA\r\n");
    // Closing writes out what is still buffered; the report opens the file by itself and could
    // otherwise find it short.
    f.close();
    ImprimeNaoImpressos(QStringLiteral("12.345.678/0001-95"), false, 2);
    const QStringList Arquivos = Pdf.Arquivos();
    ASSERT_EQ(Arquivos.size(), 1);
    const QString Texto = PaginasPdf::Texto(Arquivos[0]);
    EXPECT_TRUE(Texto.simplified().contains(QStringLiteral("111.444.777-35 ANA; DA SILVA")));
    EXPECT_TRUE(Texto.simplified().contains(QStringLiteral("222.333.444-05 BIA")));
    EXPECT_FALSE(Texto.contains(QStringLiteral("sem separador")));
    // An empty list prints nothing.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    ImprimeNaoImpressos(QStringLiteral("12.345.678/0001-95"), false, 0);
    // Still the one file of the first print.
    EXPECT_EQ(Pdf.Arquivos().size(), 1);
}

// A batch ends at the first beneficiary that brings it to the limit, and a beneficiary is never
// split. With limit 2, Ana's page is not enough and Beta's two make 3, so the batch closes there;
// Gama and Delta make the next 3. With limit 1 each beneficiary is a job of its own, even with two
// pages.
TEST_F(ImprComprovanteTest, LotesRetomadosUmTrabalhoPorLote) {
    struct TCaso {
        int Limite;
        std::vector<int> Paginas; // of each job
        QStringList Primeiros;    // the beneficiary each job begins with
    };
    // Ana; Beta and its retention statement; Gama; Delta on two pages.
    const TCaso Casos[] = {
        {500, {6}, {"ANA PESSOA"}},
        {2, {3, 3}, {"ANA PESSOA", "GAMA FORNECEDORA SA"}},
        {1,
         {1, 2, 1, 2},
         {"ANA PESSOA", "BETA SERVICOS LTDA", "GAMA FORNECEDORA SA", "DELTA CONSULTORIA LTDA"}},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Limite);
        TFoImprComprovante::LimitePaginas = c.Limite;
        const int Antes = Pdf.Arquivos().size();
        ImprimeComprovantes(Declaracao.Velt, {}, false);
        // The batches, and the list of the statements not printed. Files closed within one tick of
        // the clock share their time: the batches are put in the order they were written by their
        // names, the time of the job, then the number a name already taken gets.
        const QRegularExpression Lote(QStringLiteral("^Comprovantes de Rendimentos \\d"));
        // A batch has a digit right after the title in its file name. Whatever else was printed
        // goes to Outros, where only the list is expected.
        QStringList Arquivos, Outros;
        for (const QString& Arquivo : Pdf.Arquivos().mid(Antes))
            (Lote.match(QFileInfo(Arquivo).fileName()).hasMatch() ? Arquivos : Outros) << Arquivo;
        // The sort key is the name without its final number in brackets, then that number, with 1
        // for a name that has none. Compared as plain text, (10) would come before (2).
        const auto Ordem = [](const QString& Arquivo) {
            const QString Nome = QFileInfo(Arquivo).completeBaseName();
            const QRegularExpression Numero(QStringLiteral(" \\((\\d+)\\)$"));
            const QRegularExpressionMatch m = Numero.match(Nome);
            return std::pair(m.hasMatch() ? Nome.left(m.capturedStart()) : Nome,
                             m.hasMatch() ? m.captured(1).toInt() : 1);
        };
        std::sort(Arquivos.begin(), Arquivos.end(),
                  [&](const QString& a, const QString& b) { return Ordem(a) < Ordem(b); });
        // Stops before the loop below indexes a batch that doesn't exist.
        ASSERT_EQ(Arquivos.size(), int(c.Paginas.size()));
        ASSERT_EQ(Outros.size(), 1);
        for (int n = 0; n < int(c.Paginas.size()); ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(PaginasPdf::Quantidade(Arquivos[n]), c.Paginas[n]);
            EXPECT_TRUE(PaginasPdf::TextoPagina(Arquivos[n], 1).contains(c.Primeiros[n]));
        }
        // Listed once, whatever the batches.
        EXPECT_EQ(LinhasNaoImpressos(), QStringList{QStringLiteral("222.333.444-05;BIA DEDUZ")});
    }
}

// Walks through the preview as a user would: print the first batch, go on to the second, leave it,
// then see the list of the statements not printed. With limit 2 each batch has three pages.
TEST_F(ImprComprovanteTest, VisualizacaoPorLotesImprimeOLoteVisto) {
    TFoImprComprovante::LimitePaginas = 2;
    // Stands in for the print dialog and accepts at once, since a real one would wait for a
    // person.
    DefineExecutaDialogoImpressaoPreview([](QPrintDialog&) { return true; });
    // The step reached: 0 first batch, 1 second batch, 2 waiting for the list, 3 list seen.
    int Etapa = 0;
    QStringList Vistos;
    // ImprimeComprovantes returns only when the previews are over, so the clicks must come from
    // inside it. The timer delivers them while the preview runs its event loop.
    QTimer Acao;
    Acao.setInterval(20);
    QObject::connect(&Acao, &QTimer::timeout, [&] {
        // There is nothing to check before the window exists, printing is enabled and the pages
        // are ready. Such a tick is given up and the next, 20 ms later, tries again.
        if (!FoPreview || !FoPreview->Print->isEnabled() || FoPreview->Relatorio->Preparando())
            return;
        const TArmazemPaginas* Armazem = FoPreview->QRPreview->Armazem();
        QString Primeira;
        for (const QString& t : Armazem ? TextosPagina(*Armazem, 1) : QStringList())
            Primeira += t + u' ';
        if (Etapa == 0) {
            // First batch: three pages, the next one waiting; printed as it stands.
            EXPECT_EQ(FoPreview->QRPreview->Paginas(), 3);
            EXPECT_TRUE(FoPreview->ProximasPaginas->isEnabled());
            Vistos << Primeira;
            FoPreview->PrintClick();
            // The step changes before the click, so that a tick arriving while the next batch is
            // being prepared is already handled as the second one.
            Etapa = 1;
            FoPreview->ProximasPaginasClick();
        } else if (Etapa == 1) {
            EXPECT_EQ(FoPreview->QRPreview->Paginas(), 3);
            // Gama and Delta are the last beneficiaries, so no further batch may be offered.
            EXPECT_FALSE(FoPreview->ProximasPaginas->isEnabled());
            Vistos << Primeira;
            // Set before the click for the same reason. Step 2 then waits for a report with the
            // list's title, so a tick that still meets the old preview does nothing.
            Etapa = 2;
            FoPreview->ToolButton2Click();
        } else if (Etapa == 2 && FoPreview->Relatorio->Titulo.contains(QStringLiteral("Não Impressos"))) {
            Vistos << Primeira;
            Etapa = 3;
            FoPreview->ToolButton2Click();
        }
    });
    Acao.start();
    ImprimeComprovantes(Declaracao.Velt, {}, true);
    Acao.stop();
    DefineExecutaDialogoImpressaoPreview({});
    // Reaching 3 also means that Vistos holds the three texts read below.
    ASSERT_EQ(Etapa, 3);
    EXPECT_TRUE(Vistos[0].contains(QStringLiteral("ANA PESSOA")));
    EXPECT_TRUE(Vistos[1].contains(QStringLiteral("GAMA FORNECEDORA SA")));
    EXPECT_TRUE(Vistos[2].contains(QStringLiteral("BIA DEDUZ")));
    // The print from the preview printed the stored batch, and the list kept one line.
    const QStringList Arquivos = Pdf.Arquivos();
    // Only the first batch was sent to the printer; looking at the second and at the list must
    // leave no file.
    ASSERT_EQ(Arquivos.size(), 1);
    EXPECT_EQ(PaginasPdf::Quantidade(Arquivos[0]), 3);
    EXPECT_EQ(LinhasNaoImpressos(), QStringList{QStringLiteral("222.333.444-05;BIA DEDUZ")});
}

// Cancelar on the gauge while the second batch prints: the run stops there, the batch's file is
// removed, the statements it did not reach are not listed as not printed, and the message says the
// print was cancelled before naming the batch written whole.
TEST_F(ImprComprovanteTest, CancelarNoGaugeParaOsLotes) {
    // One job per beneficiary: the first batch is Ana's and the second is Beta's, the one to be
    // cancelled.
    TFoImprComprovante::LimitePaginas = 1;
    // Switches on the message that names the files written. It is switched off again right after
    // the run, before any check can end the test.
    DefineAvisoImpressaoPdf(true);
    TObservaProgresso Observa;
    // The click is made from within the gauge's own movement, so it falls in the middle of the
    // print without any timer.
    Observa.AoMover = [](TFoProgresso& j) {
        if (j.Gauge->value() == 2)
            j.BotaoCancelar->click();
    };
    ImprimeComprovantes(Declaracao.Velt, {}, false);
    DefineAvisoImpressaoPdf(false);
    // One progress window serves the whole run, not one for each batch.
    EXPECT_EQ(Observa.Janelas, 1);
    EXPECT_EQ(Observa.Titulo, QStringLiteral("Comprovantes de Rendimentos"));
    const QStringList Arquivos = Pdf.Arquivos();
    ASSERT_EQ(Arquivos.size(), 1);
    EXPECT_TRUE(PaginasPdf::TextoPagina(Arquivos[0], 1).contains(QStringLiteral("ANA PESSOA")));
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    // The expected message is built from the files really left on disk, with true for a cancelled
    // print, so it must name Ana's file and no other.
    EXPECT_EQ(Mensagens.Ultima().Texto, TextoArquivosImpressos(Arquivos, true));
}
