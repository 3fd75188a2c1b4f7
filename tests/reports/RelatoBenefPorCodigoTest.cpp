// The totals by code, analytic and synthetic: printed to PDF, and from the recorded layout.

#include "FRelatoBenefPorCodigo.h"

#include "DeclaracoesRelatorio.h"
#include "IBColecaoVeltItem.h"
#include "Identificadores.h"
#include "PaginasPdf.h"
#include "RelatorioTeste.h"

#include <gtest/gtest.h>

namespace {

// Checks the report of totals by code in its two forms: analytic, with a line per beneficiary, and
// synthetic, with the totals alone. The printed form goes through ImprimeTotaisPorCodigo into a
// PDF whose text is read back; the recorded form drives TFoRelatoBenefPorCodigo directly into a
// TDestinoGravacao, which keeps the position of each text. The form has to load the declaration
// and have its detail switched before Prepara lays out the pages.
class RelatoBenefPorCodigoTest : public TRelatorioDeclaracaoTeste {
protected:
    // Declared before Pdf because members are built in order of declaration: the application has
    // to exist when the printer is set up.
    QApplication& App = AplicacaoTeste();
    TSoImpressoraPdf Pdf{Pasta.Arquivo(QStringLiteral("pdf"))};
};

// The texts of every page, in order.
QStringList Textos(const TDestinoGravacao& Destino) {
    QStringList Lista;
    for (int p = 1; p <= int(Destino.Paginas.size()); ++p)
        for (const TComandoPagina* t : Destino.Textos(p))
            Lista << t->Valor;
    return Lista;
}

} // namespace

// Four pages: the declaration's own codes, then the fund and the two processes on pages of their
// own. Amounts include the thirteenth salary where the code is marked **: MARIA DA SILVA's
// 13.000,00 are 12.000,00 over the months plus 1.000,00.
TEST_F(RelatoBenefPorCodigoTest, AnaliticoUmaLinhaPorBeneficiarioEOsTotaisDoCodigo) {
    TVelt& v = Bases().Empresa();
    ImprimeTotaisPorCodigo(v, *Bases().Catalogo, false, true);
    EXPECT_EQ(FoRelatoBenefPorCodigo, nullptr);
    const QStringList Arquivos = Pdf.Arquivos();
    ASSERT_EQ(Arquivos.size(), 1);
    EXPECT_TRUE(Arquivos[0].contains(QStringLiteral("Relatório Analítico de Totais por Código ")));
    ASSERT_EQ(PaginasPdf::Quantidade(Arquivos[0]), 4);
    const auto Pagina = [&](int n) { return PaginasPdf::TextoPagina(Arquivos[0], n).simplified(); };
    struct TCaso {
        int Pagina;
        QString Esperado;
    };
    // clang-format off
    const TCaso Casos[] = {
        {1, QStringLiteral("Relatório Analítico de Totais por Código")},
        {1, QStringLiteral("Beneficiário CNPJ / CPF Rendimentos Deduções Imposto Retido")},
        {1, QStringLiteral("Código: 0561 ** Rendimentos do trabalho assalariado")},
        {1, QStringLiteral("MARIA DA SILVA 222.333.444-") + Cpf("222333444").right(2) + QStringLiteral(" 13.000,00 1.200,00 1.200,00")},
        {1, QStringLiteral("Total: 3 15.100,00 1.200,00 1.400,00")},
        // The group's court totals: the suspended income of one line, the deposit of another.
        {1, QStringLiteral("Total: 3 15.100,00 1.200,00 1.400,00 Valores de Decisão Judicial")},
        {1, QStringLiteral("0,00 0,00 500,00 0,00 0,00 50,00")},
        {1, QStringLiteral("Código: 0588 **")},
        {1, QStringLiteral("Total: 1 1.000,00 0,00 0,00 Código: 1708")},
        {1, QStringLiteral("Total: 1 900,00 0,00 13,00")},
        {1, QStringLiteral("** Os valores incluem o Décimo Terceiro Salário")},
        {2, QStringLiteral("Fundo ou Clube de Investimentos: 44.555.666/0001-")},
        {2, QStringLiteral("Código: 6800")},
        {2, QStringLiteral("Total: 1 300,00 0,00 45,00")},
        {2, QStringLiteral("Fundo ou Clube: 44.555.666/0001-")},
        {3, QStringLiteral("Processo : 200634000123456 Advogado/Esc. de Advocacia:")},
        {3, QStringLiteral("Código: 5928")},
        {3, QStringLiteral("0,00 0,00 0,00 0,00 0,00 40,00")},
        {4, QStringLiteral("Código: 5936 **")},
        {4, QStringLiteral("Total: 1 250,00 0,00 0,00")},
    };
    // clang-format on
    for (const TCaso& c : Casos)
        EXPECT_TRUE(Pagina(c.Pagina).contains(c.Esperado))
            << c.Pagina << ": " << c.Esperado.toStdString() << "\n"
            << Pagina(c.Pagina).toStdString();
    // The fund's page has just code 6800, which is not marked **, so the footnote about the
    // thirteenth salary must be absent there.
    EXPECT_FALSE(Pagina(2).contains(QStringLiteral("Décimo Terceiro")));
    EXPECT_EQ(PaginasPdf::Imagens(Arquivos[0], QStringLiteral("relatorio-totais-por-codigo"), 1, 2).size(),
              2);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(RelatoBenefPorCodigoTest, SinteticoSoOsTotaisEAnexosQueADeclaracaoJaNaoMantem) {
    TVelt& v = Bases().Empresa();
    // The flags are cleared and saved while the annexes stay in the base, so the four pages
    // expected below show that the report goes by the annexes stored.
    v.SetInAdmFC(0);
    v.SetInAdvogado(0);
    Bases().Salva(v);
    TFoRelatoBenefPorCodigo Form;
    ASSERT_TRUE(Form.Execucao.Carrega(v, *Bases().Catalogo, TColecaoVeltItem::OrdemCodigo));
    Form.HabilitacaoDetalhe(false);
    TDestinoGravacao Destino;
    Form.QRRelatoBenefPorCodigo.Prepara(Destino);
    // Every annex prints, whatever the declaration's flags say.
    ASSERT_EQ(Destino.Paginas.size(), 4u);
    const QStringList t = Textos(Destino);
    // Six codes over the four pages: 0561, 0588 and 1708 of the declaration, 6800 of the fund,
    // 5928 and 5936 of the processes.
    EXPECT_EQ(t.count(QStringLiteral("Código:")), 6);
    EXPECT_EQ(t.count(QStringLiteral("Total:")), 6);
    EXPECT_TRUE(t.contains(QStringLiteral("Beneficiários")));
    // contains on a QStringList compares whole texts, so the plural title found above does not
    // count as the singular one of the analytic form.
    EXPECT_FALSE(t.contains(QStringLiteral("Beneficiário")));
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório Sintético de Totais por Código")));
    for (const char* Nome : {"MARIA DA SILVA", "FORNECEDOR LTDA", "PEDRO SOUZA"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(Nome))) << Nome;
    // One header and one total line per code: the total follows its header right away.
    const auto Linhas = Destino.Textos(1);
    // Holds the top of a header still waiting for its total, -1 when there is none. The first
    // total after a header must start 27 - 6 + 4 = 25 units below it, which leaves no room for a
    // beneficiary line; the reset then keeps a further total from being measured against the same
    // header.
    qreal Cabecalho = -1;
    for (const TComandoPagina* c : Linhas) {
        if (c->Valor == u"Código:")
            Cabecalho = c->Area.top();
        if (c->Valor == u"Total:" && Cabecalho >= 0) {
            EXPECT_NEAR(c->Area.top() - Cabecalho, 27 - 6 + 4, 0.01);
            Cabecalho = -1;
        }
    }
    EXPECT_TRUE(t.contains(QStringLiteral("15.100,00")));
    for (int p = 1; p <= int(Destino.Paginas.size()); ++p)
        EXPECT_EQ(TextosColados(Destino, p, Form.QRRelatoBenefPorCodigo.MargensMm.right() * UnidadesPorMm),
                  QStringList())
            << p;
    // On paper, for a person to look at.
    ImprimeTotaisPorCodigo(v, *Bases().Catalogo, false, false);
    const QStringList Arquivos = Pdf.Arquivos();
    ASSERT_EQ(Arquivos.size(), 1);
    EXPECT_TRUE(Arquivos[0].contains(QStringLiteral("Relatório Sintético de Totais por Código ")));
    EXPECT_EQ(PaginasPdf::Imagens(Arquivos[0], QStringLiteral("relatorio-totais-sintetico"), 1, 2).size(), 2);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}
