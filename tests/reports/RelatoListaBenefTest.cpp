// The beneficiary list, read as a person reads it: printed to PDF, and from the recorded layout.

#include "FRelatoListaBenef.h"

#include "DeclaracoesRelatorio.h"
#include "IBColecaoVeltItem.h"
#include "Identificadores.h"
#include "PaginasPdf.h"
#include "RelatorioTeste.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class RelatoListaBenefTest : public TRelatorioDeclaracaoTeste {
protected:
    QApplication& App = AplicacaoTeste();
    TSoImpressoraPdf Pdf{Pasta.Arquivo(QStringLiteral("pdf"))};

    // The PDF of one printing run.
    QString Imprime(TVelt& Velt) {
        ImprimeListaBeneficiarios(Velt, *Bases().Catalogo, false);
        EXPECT_EQ(FoRelatoListaBenef, nullptr);
        const QStringList Arquivos = Pdf.Arquivos();
        EXPECT_EQ(Arquivos.size(), 1);
        return Arquivos.value(0);
    }
};

// The top of the first text of a page that starts with Inicio; -1 when none.
qreal Topo(const TDestinoGravacao& Destino, int Pagina, const QString& Inicio) {
    for (const TComandoPagina* t : Destino.Textos(Pagina))
        if (t->Valor.startsWith(Inicio))
            return t->Area.top();
    return -1;
}

int Quantas(const TDestinoGravacao& Destino, const QString& Texto) {
    int n = 0;
    for (int p = 1; p <= int(Destino.Paginas.size()); ++p)
        for (const TComandoPagina* t : Destino.Textos(p))
            n += t->Valor == Texto ? 1 : 0;
    return n;
}

} // namespace

TEST_F(RelatoListaBenefTest, CadaFonteNaSuaPaginaComSeusValores) {
    TVelt& v = Bases().Empresa();
    const QString Arquivo = Imprime(v);
    ASSERT_EQ(PaginasPdf::Quantidade(Arquivo), 4);
    const auto Pagina = [&](int n) { return PaginasPdf::TextoPagina(Arquivo, n).simplified(); };
    const QString Fundo = QStringLiteral("44.555.666/0001-") + Cnpj("44555666").right(2);
    struct TCaso {
        int Pagina;
        QString Esperado;
    };
    // clang-format off
    const TCaso Casos[] = {
        {1, QStringLiteral("Relatório com Lista de Beneficiários")},
        {1, QStringLiteral("CNPJ Nome Empresarial")},
        {1, QStringLiteral("EMPRESA DE TESTE LTDA")},
        {1, QStringLiteral("Tipo: Original Ano-Calendário: 2006")},
        {1, QStringLiteral("Beneficiário CNPJ / CPF Código Rendimentos Deduções Imposto Retido")},
        // Months 1 to 12 and the thirteenth salary; "**" on the codes that print it.
        {1, QStringLiteral("MARIA DA SILVA 222.333.444-") + Cpf("222333444").right(2) +
                QStringLiteral(" 0561 ** 13.000,00 1.200,00 1.200,00")},
        {1, QStringLiteral("ANA PEREIRA 333.444.555-") + Cpf("333444555").right(2) + QStringLiteral(" 0588 ** 1.000,00 0,00 0,00")},
        {1, QStringLiteral("FORNECEDOR LTDA")},
        {1, QStringLiteral("1708 900,00 0,00 13,00")},
        // Suspended income, and a deposit alone, each open the court block.
        {1, QStringLiteral("JOSE DA SILVA")},
        {1, QStringLiteral("Valores de Decisão Judicial Comp. Ano Atual Comp. Anos Anteriores Rendimentos Deduções Imposto Retido Depósito Judicial")},
        {1, QStringLiteral("0,00 0,00 500,00 0,00 0,00 0,00")},
        {1, QStringLiteral("0,00 0,00 0,00 0,00 0,00 50,00")},
        {1, QStringLiteral("Declarante: 11.222.333/0001-")},
        {1, QStringLiteral("** Os valores incluem o Décimo Terceiro Salário")},
        {1, QStringLiteral("Versão 1.3")},
        {1, QStringLiteral("Página 1")},
        {2, QStringLiteral("Fundo ou Clube de Investimento: ") + Fundo + QStringLiteral(" FUNDO DE INVESTIMENTO")},
        {2, QStringLiteral("JOSE DA SILVA 111.222.333-") + Cpf("111222333").right(2) + QStringLiteral(" 6800 300,00 0,00 45,00")},
        {2, QStringLiteral("Fundo ou Clube: ") + Fundo},
        {3, QStringLiteral("Processo : 200634000123456 Advogado/Esc. de Advocacia: 555.444.333-") + Cpf("555444333").right(2) +
                QStringLiteral(" / BEATRIZ ADVOGADA")},
        {3, QStringLiteral("PEDRO SOUZA")},
        {3, QStringLiteral("Número do Processo: 2006.34.00.1234 Vara: 3 Seção/Subseção: BRASILIA")},
        {3, QStringLiteral("Processo : 200634000123456 Data:")},
        {4, QStringLiteral("Advogado/Escritório de Advocacia: 66.777.888/0001-")},
        {4, QStringLiteral("ADVOCACIA LTDA")},
        {4, QStringLiteral("Número do Processo: 0001234-56 Vara: 12 Cidade/Comarca: RECIFE")},
        {4, QStringLiteral("Advogado/Esc. de Advocacia: 66.777.888/0001-")},
        {4, QStringLiteral("Total de beneficiários / código da declaração:")},
    };
    // clang-format on
    for (const TCaso& c : Casos)
        EXPECT_TRUE(Pagina(c.Pagina).contains(c.Esperado))
            << c.Pagina << ": " << c.Esperado.toStdString() << "\n"
            << Pagina(c.Pagina).toStdString();
    // The note only under the pages whose lines carry "**" (5936 of the last page is one of the
    // codes); the summary only at the end.
    for (int n = 2; n <= 3; ++n)
        EXPECT_FALSE(Pagina(n).contains(QStringLiteral("Décimo Terceiro"))) << n;
    EXPECT_TRUE(Pagina(4).contains(QStringLiteral("5936 ** 250,00")));
    EXPECT_TRUE(Pagina(4).contains(QStringLiteral("** Os valores incluem o Décimo Terceiro Salário")));
    EXPECT_FALSE(Pagina(1).contains(QStringLiteral("Total de beneficiários")));
    // The declaration's own page has no annex line, and its footer no annex label.
    EXPECT_FALSE(Pagina(1).contains(QStringLiteral("Fundo ou Clube")));
    EXPECT_FALSE(Pagina(2).contains(QStringLiteral("Processo :")));
    EXPECT_EQ(PaginasPdf::Imagens(Arquivo, QStringLiteral("relatorio-lista-beneficiarios"), 1, 3).size(), 3);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(RelatoListaBenefTest, AlturasDaLinhaPeloQueElaMostra) {
    TVelt& v = Bases().Empresa();
    TFoRelatoListaBenef Form;
    ASSERT_TRUE(Form.Execucao.Carrega(v, *Bases().Catalogo, TColecaoVeltItem::OrdemBeneficiario));
    TDestinoGravacao Destino;
    Form.QRRelatoListaBenef.Prepara(Destino);
    ASSERT_EQ(Destino.Paginas.size(), 4u);
    // No caption runs into its value, nothing passes the margin.
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(TextosColados(Destino, p, Form.QRRelatoListaBenef.MargensMm.right() * UnidadesPorMm),
                  QStringList())
            << p;
    // The declaration's lines by beneficiary (persons by CPF, then companies), each as high as what
    // it shows: 23 a plain line, 62 with the court block.
    const QString Ordem[] = {QStringLiteral("JOSE DA SILVA"), QStringLiteral("MARIA DA SILVA"),
                             QStringLiteral("ANA PEREIRA"), QStringLiteral("CARLOS DEPOSITO"),
                             QStringLiteral("FORNECEDOR LTDA")};
    const qreal Alturas[] = {62, 23, 23, 62};
    for (std::size_t k = 0; k + 1 < std::size(Ordem); ++k) {
        SCOPED_TRACE(Ordem[k].toStdString());
        const qreal a = Topo(Destino, 1, Ordem[k]);
        const qreal b = Topo(Destino, 1, Ordem[k + 1]);
        ASSERT_GE(a, 0);
        EXPECT_NEAR(b - a, Alturas[k], 0.01);
    }
    // The header without the annex line is 165 high, with it 193: the first line sits that far
    // below the top margin.
    const qreal Margem = 12.7 * UnidadesPorMm;
    EXPECT_NEAR(Topo(Destino, 1, QStringLiteral("JOSE DA SILVA")), Margem + 165 + 4, 0.01);
    EXPECT_NEAR(Topo(Destino, 2, QStringLiteral("JOSE DA SILVA")), Margem + 193 + 4, 0.01);
    // In a court annex the process line sits below the court block when there is one (68), else
    // right below the line (35).
    EXPECT_NEAR(Topo(Destino, 3, QStringLiteral("Número do Processo:")) -
                    Topo(Destino, 3, QStringLiteral("PEDRO")),
                68 - 4, 0.01);
    EXPECT_NEAR(Topo(Destino, 4, QStringLiteral("Número do Processo:")) -
                    Topo(Destino, 4, QStringLiteral("LUIZ")),
                35 - 4, 0.01);
    // Three items have court values: suspended income, a deposit, a deposit in a court annex.
    EXPECT_EQ(Quantas(Destino, QStringLiteral("Valores de Decisão Judicial")), 3);
    // The column titles follow the annex line on every page of the annex, never further.
    EXPECT_NEAR(Topo(Destino, 2, QStringLiteral("Rendimentos")),
                Topo(Destino, 4, QStringLiteral("Rendimentos")), 0.01);
    EXPECT_NEAR(Topo(Destino, 2, QStringLiteral("Rendimentos")) -
                    Topo(Destino, 1, QStringLiteral("Rendimentos")),
                28, 0.01);
}

TEST_F(RelatoListaBenefTest, AnexosQueADeclaracaoNaoMantemFicamFora) {
    TVelt& v = Bases().Empresa();
    v.SetInAdmFC(0);
    Bases().Salva(v);
    TFoRelatoListaBenef Form;
    ASSERT_TRUE(Form.Execucao.Carrega(v, *Bases().Catalogo, TColecaoVeltItem::OrdemBeneficiario));
    TDestinoGravacao Destino;
    Form.QRRelatoListaBenef.Prepara(Destino);
    EXPECT_EQ(Destino.Paginas.size(), 3u);
    EXPECT_EQ(Quantas(Destino, QStringLiteral("FUNDO DE INVESTIMENTO")), 0);
    EXPECT_EQ(Quantas(Destino, QStringLiteral("PEDRO SOUZA")), 1);
}

TEST_F(RelatoListaBenefTest, DeclaracaoSemAnexosNumaPaginaEAno2001SemNota) {
    TVelt& v = Bases().Nova(Cnpj("11222333"), QStringLiteral("EMPRESA ANTIGA LTDA"), QStringLiteral("2001"));
    TDeclaracoesRelatorio::Item(v, v,
                                {.Codigo = QStringLiteral("0588"),
                                 .Ni = Cpf("111222333"),
                                 .Nome = QStringLiteral("JOSE DA SILVA"),
                                 .Rendimento = 100});
    v.LiberaColecoes();
    const QString Arquivo = Imprime(v);
    ASSERT_EQ(PaginasPdf::Quantidade(Arquivo), 1);
    const QString Texto = PaginasPdf::Texto(Arquivo).simplified();
    EXPECT_TRUE(Texto.contains(QStringLiteral(" 0588 100,00"))) << Texto.toStdString();
    EXPECT_FALSE(Texto.contains(QStringLiteral("**")));
    EXPECT_TRUE(Texto.contains(QStringLiteral("Total de beneficiários / código da declaração: 1")));
}

TEST_F(RelatoListaBenefTest, NaVisualizacaoMostraAsPaginasEFechaLimpo) {
    TVelt& v = Bases().Empresa();
    bool Visto = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(EsperaAte([] { return FoPreview && FoPreview->Print->isEnabled(); }));
        Visto = true;
        EXPECT_EQ(FoPreview->PainelPagina->text(), QStringLiteral("Página 1/4"));
        // A second request while the report is open does nothing.
        TFoPreview* Aberto = FoPreview;
        ImprimeListaBeneficiarios(v, *Bases().Catalogo, true);
        EXPECT_EQ(FoPreview, Aberto);
        FoPreview->ToolButton2->click();
    });
    ImprimeListaBeneficiarios(v, *Bases().Catalogo, true);
    EXPECT_TRUE(Visto);
    EXPECT_EQ(FoPreview, nullptr);
    EXPECT_EQ(FoRelatoListaBenef, nullptr);
    EXPECT_TRUE(Pdf.Arquivos().isEmpty());
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}
