// The full listing, read as a person reads it: printed to PDF, from the recorded layout, and in the
// preview batch by batch.

#include "FRelatoDeclaracao.h"

#include "DeclaracoesRelatorio.h"
#include "IBColecaoVeltItem.h"
#include "Identificadores.h"
#include "ObservaProgresso.h"
#include "PaginasPdf.h"
#include "RelatorioTeste.h"
#include "VisualizadorPaginas.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Checks the full listing by three routes: printed to a PDF and read back as text, recorded as
// positioned drawing commands, and shown in the preview batch by batch. A test builds a
// declaration with Bases(), then calls Imprime or Grava, or drives the form or the preview itself,
// and compares texts, positions and page counts. The batch size,
// TFoRelatoDeclaracao::LimitePaginas, is static and therefore shared between tests, so TearDown
// puts it back.
class RelatoDeclaracaoTest : public TRelatorioDeclaracaoTeste {
protected:
    QApplication& App = AplicacaoTeste();
    TSoImpressoraPdf Pdf{Pasta.Arquivo(QStringLiteral("pdf"))};

    void TearDown() override {
        // Tests here lower the limit to 2 or 4. Left so, it would cut the preview of a later test
        // in the same process into batches of that size.
        TFoRelatoDeclaracao::LimitePaginas = 500;
        TRelatorioDeclaracaoTeste::TearDown();
    }

    // The PDF of one printing run.
    QString Imprime(TVelt& Velt) {
        ImprimeDeclaracao(Velt, *Bases().Catalogo, false);
        // The global pointer must be null again once printing returns; a later run would otherwise
        // find the form of this one.
        EXPECT_EQ(FoRelatoDeclaracao, nullptr);
        const QStringList Arquivos = Pdf.Arquivos();
        EXPECT_EQ(Arquivos.size(), 1);
        // value(0) gives an empty name instead of a failed index when nothing was printed, so the
        // run goes on and the caller's assertions report it.
        return Arquivos.value(0);
    }

    // One pass of the listing into the recording sink.
    void Grava(TVelt& Velt, TDestinoGravacao& Destino) {
        TFoRelatoDeclaracao Form;
        // ASSERT_TRUE leaves Grava, not the test that called it. A declaration that does not load
        // leaves Destino without pages, and the page count asserted by the callers then ends the
        // test. The form is gone on return; the recorded pages stay with Destino.
        ASSERT_TRUE(Form.Execucao.Carrega(Velt, *Bases().Catalogo, TColecaoVeltItem::OrdemCodigo));
        Form.QRRelatoDeclaracao.Prepara(Destino);
    }

    // A fund annex of the declaration with one item of code 6800.
    void FundoComUmItem(TVelt& v, const QString& Nome) {
        // The caller sets TipoAnexoColecao to AnexoFundo beforehand. The fund's collections are
        // released here once its item is in, while those of v are left to the caller.
        auto f = Bases().Fundo(v, Cnpj("44555666"), Nome);
        TDeclaracoesRelatorio::Item(v, *f,
                                    {.Codigo = QStringLiteral("6800"),
                                     .Ni = Cpf("111222333"),
                                     .Nome = QStringLiteral("JOSE DA SILVA"),
                                     .Rendimento = 300});
        f->LiberaColecoes();
    }

    // A company of that year without items of its own.
    TVelt& Vazia(const QString& Ano = QStringLiteral("2006")) {
        return Bases().Nova(Cnpj("11222333"), QStringLiteral("EMPRESA DE TESTE LTDA"), Ano);
    }
};

QString TextoArmazem(const TArmazemPaginas& Armazem, int Pagina) {
    return TextosPagina(Armazem, Pagina).join(u' ');
}

// The texts equal to Texto over a page, in order.
std::vector<const TComandoPagina*> Todos(const TDestinoGravacao& Destino, int Pagina, const QString& Texto) {
    // The match is on the whole text: "CPF" does not find a longer text that contains it. The
    // pointers returned lead into the recorded pages, so Destino must outlive them and must not be
    // recorded into meanwhile.
    std::vector<const TComandoPagina*> Achados;
    for (const TComandoPagina* t : Destino.Textos(Pagina))
        if (t->Valor == Texto)
            Achados.push_back(t);
    return Achados;
}

int Quantas(const TDestinoGravacao& Destino, const QString& Texto) {
    int n = 0;
    for (int p = 1; p <= int(Destino.Paginas.size()); ++p)
        n += int(Todos(Destino, p, Texto).size());
    return n;
}

// The texts of the row where the n-th text equal to Rotulo sits on the page, left to right.
QString Linha(const TDestinoGravacao& Destino, int Pagina, const QString& Rotulo, std::size_t n = 0) {
    const auto Achados = Todos(Destino, Pagina, Rotulo);
    // An occurrence that is not on the page gives an empty string, so the comparison fails showing
    // the row expected instead of reading past the list.
    if (n >= Achados.size())
        return {};
    std::vector<const TComandoPagina*> Linha;
    for (const TComandoPagina* t : Destino.Textos(Pagina))
        if (std::abs(t->Area.top() - Achados[n]->Area.top()) < 0.5)
            Linha.push_back(t);
    // The recorded order is that of drawing, not of reading. The texts whose tops lie within 0.5
    // of the label's are therefore sorted by their left edge before being joined.
    std::sort(Linha.begin(), Linha.end(), [](const TComandoPagina* a, const TComandoPagina* b) {
        return a->Area.left() < b->Area.left();
    });
    QStringList Textos;
    for (const TComandoPagina* t : Linha)
        Textos << t->Valor;
    return Textos.join(u' ');
}

const TComandoPagina* Primeiro(const TDestinoGravacao& Destino, int Pagina, const QString& Texto) {
    // Null when the page lacks the text, so a test that is not sure of finding it asserts the
    // pointer before using its area.
    const auto Achados = Todos(Destino, Pagina, Texto);
    return Achados.empty() ? nullptr : Achados.front();
}

} // namespace

// Six pages are expected: three for the declaration's own items, one for the fund and one for each
// of the two processes. An annex starts a page of its own, and the page numbers run on through
// them.
TEST_F(RelatoDeclaracaoTest, ImprimeCadaItemComSeusMesesEAnexosEmPaginasProprias) {
    TVelt& v = Bases().Empresa();
    // Printing is one run whatever the batch size of the preview.
    TFoRelatoDeclaracao::LimitePaginas = 2;
    const QString Arquivo = Imprime(v);
    ASSERT_EQ(PaginasPdf::Quantidade(Arquivo), 6);
    // simplified() turns runs of blanks and line breaks into one blank, so the expected texts
    // depend on the reading order of the page and not on the gaps between columns.
    const auto Pagina = [&](int n) { return PaginasPdf::TextoPagina(Arquivo, n).simplified(); };
    // The check digits come from the same Cnpj helper that the test data uses, joined to the
    // formatted stem, so they are not written out by hand here.
    const QString Fundo = QStringLiteral("44.555.666/0001-") + Cnpj("44555666").right(2);
    const QString Escritorio = QStringLiteral("66.777.888/0001-") + Cnpj("66777888").right(2);
    struct TCaso {
        int Pagina;
        QString Esperado;
    };
    // clang-format off
    const TCaso Casos[] = {
        {1, QStringLiteral("Declaração Completa CNPJ Nome Empresarial 11.222.333/0001-")},
        {1, QStringLiteral("Tipo: Original Ano-Calendário: 2006")},
        // The title band: the declarant and those responsible, once.
        {1, QStringLiteral("Declarante CNPJ Nome Empresarial")},
        {1, QStringLiteral("Responsável pelo Preenchimento CPF Nome 333.444.555-") + Cpf("333444555").right(2) + QStringLiteral(" ANA DA SILVA")},
        {1, QStringLiteral("DDD Telefone Fax Ramal E-Mail (61) 3214-5678")},
        {1, QStringLiteral("Responsável perante o CNPJ CPF 222.333.444-") + Cpf("222333444").right(2)},
        // Ordered by code: the month grid with its total and the thirteenth row, then the suspended block.
        {1, QStringLiteral("Código CPF Nome 0561 111.222.333-") + Cpf("111222333").right(2) + QStringLiteral(" JOSE DA SILVA")},
        {1, QStringLiteral("Mês Rendimentos Deduções Imposto Retido Jan 2.000,00 0,00 200,00 Fev 0,00 0,00 0,00")},
        {1, QStringLiteral("Total 2.000,00 0,00 200,00 13º 0,00 0,00 0,00")},
        {1, QStringLiteral("Tributação com Exigibilidade Suspensa Mês Rendimentos Deduções Imposto Retido Depósito Judicial")},
        {1, QStringLiteral("Fev 500,00 0,00 0,00 0,00")},
        {1, QStringLiteral("Declarante: 11.222.333/0001-")},
        {1, QStringLiteral("Versão 1.3 Data: ")},
        {1, QStringLiteral("Página 1")},
        {2, QStringLiteral("MARIA DA SILVA")},
        {2, QStringLiteral("Dez 1.000,00 100,00 100,00 Total 12.000,00 1.200,00 1.200,00 13º 1.000,00 0,00 0,00")},
        // A deposit alone opens the suspended block.
        {2, QStringLiteral("CARLOS DEPOSITO")},
        {2, QStringLiteral("Jan 0,00 0,00 0,00 50,00")},
        {3, QStringLiteral("Total 700,00 0,00 0,00 13º 300,00 0,00 0,00")},
        // A company: no thirteenth row, no deductions.
        {3, QStringLiteral("Código CNPJ Nome Empresarial 1708 55.666.777/0001-")},
        {3, QStringLiteral("Jan 900,00 13,00")},
        {4, QStringLiteral("Fundo ou Clube de Investimentos CNPJ Nome Empresarial ") + Fundo + QStringLiteral(" FUNDO DE INVESTIMENTO")},
        {4, QStringLiteral("6800 111.222.333-")},
        {4, QStringLiteral("Fundo ou Clube: ") + Fundo},
        {4, QStringLiteral("Página 4")},
        {5, QStringLiteral("Dados do Processo Número Advogado/Escritório de Advocacia 200634000123456 555.444.333-") + Cpf("555444333").right(2) + QStringLiteral(" BEATRIZ ADVOGADA")},
        {5, QStringLiteral("5928 555.666.777-")},
        {5, QStringLiteral("Processo: 200634000123456")},
        {6, QStringLiteral("Dados do Processo Número Advogado/Escritório de Advocacia ") + Escritorio + QStringLiteral(" Não Informado")},
        {6, QStringLiteral("5936 666.777.888-")},
        {6, QStringLiteral("Processo: ") + Escritorio},
    };
    // clang-format on
    for (const TCaso& c : Casos)
        EXPECT_TRUE(Pagina(c.Pagina).contains(c.Esperado))
            << c.Pagina << ": " << c.Esperado.toStdString() << "\n"
            << Pagina(c.Pagina).toStdString();
    // The title band prints once, so it must be gone from page 2 on, while the page number in the
    // footer keeps counting.
    for (int n = 2; n <= 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Pagina(n).contains(QStringLiteral("Responsável pelo Preenchimento")));
        EXPECT_TRUE(Pagina(n).contains(QStringLiteral("Página %1").arg(n)));
    }
    // The declaration's pages carry no annex line nor annex label.
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(Pagina(n).contains(QStringLiteral("Fundo ou Clube"))) << n;
    // In the layout of 2006 the process is the annex: its items carry no process line.
    EXPECT_FALSE(Pagina(5).contains(QStringLiteral("Número do Processo:")));
    // A company's row has no deductions column and reads "Jan 900,00 13,00". With the column it
    // would begin "Jan 900,00 0,00", which must not turn up.
    EXPECT_FALSE(Pagina(3).contains(
        QStringLiteral("FORNECEDOR LTDA Mês Rendimentos Deduções Imposto Retido Jan 900,00 0,00")));
    EXPECT_EQ(PaginasPdf::Imagens(Arquivo, QStringLiteral("relatorio-declaracao"), 1, 4).size(), 4);
    EXPECT_EQ(PaginasPdf::Imagens(Arquivo, QStringLiteral("relatorio-processo-declaracao"), 5, 5).size(), 1);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// The item with a compensation stands between two without. The first shows that the extra columns
// do not appear ahead of need, the third that they do not linger, even across the page break.
TEST_F(RelatoDeclaracaoTest, ColunasDeCompensacaoSoQuandoHaCompensacao) {
    TVelt& v = Vazia();
    const QString Nomes[] = {QStringLiteral("SEM COMPENSACAO UM"), QStringLiteral("COM COMPENSACAO"),
                             QStringLiteral("SEM COMPENSACAO DOIS")};
    TDeclaracoesRelatorio::Item(
        v, v,
        {.Codigo = QStringLiteral("0561"), .Ni = Cpf("111222333"), .Nome = Nomes[0], .Rendimento = 100});
    TDeclaracoesRelatorio::Item(v, v,
                                {.Codigo = QStringLiteral("0561"),
                                 .Ni = Cpf("222333444"),
                                 .Nome = Nomes[1],
                                 .Rendimento = 100,
                                 .Imposto = 10,
                                 .CompensacaoAno = 30});
    TDeclaracoesRelatorio::Item(
        v, v,
        {.Codigo = QStringLiteral("0588"), .Ni = Cpf("333444555"), .Nome = Nomes[2], .Rendimento = 100});
    v.LiberaColecoes();
    TDestinoGravacao Destino;
    Grava(v, Destino);
    ASSERT_EQ(Destino.Paginas.size(), 2u);
    // Page 1 holds the title and two items, page 2 the third.
    const auto Titulos = Todos(Destino, 1, QStringLiteral("Rendimentos"));
    ASSERT_EQ(Titulos.size(), 2u);
    const auto Comp = Todos(Destino, 1, QStringLiteral("Comp. Ano Calendário"));
    ASSERT_EQ(Comp.size(), 1u);
    // A compensation of the current year alone opens both columns: the title for earlier years is
    // there too, over values of 0,00.
    EXPECT_EQ(Quantas(Destino, QStringLiteral("Comp. Anos Anteriores")), 1);
    // With the compensations five columns share the width, without them three.
    const qreal Util = 697 - 56;
    // The usable width is 697 - 56 = 641. Three columns give titles 641 / 3 - 6 = 207.67 wide,
    // five give 641 / 5 - 6 = 122.2. The current year's compensation is the fourth column, 3 x
    // 128.2 = 384.6 to the right of the first.
    EXPECT_NEAR(Titulos[0]->Area.width(), Util / 3 - 6, 0.01);
    EXPECT_NEAR(Titulos[1]->Area.width(), Util / 5 - 6, 0.01);
    EXPECT_NEAR(Comp[0]->Area.left(), Titulos[1]->Area.left() + 3 * Util / 5, 0.01);
    // The item after it is laid out as the first one was: nothing stays from the item before.
    const TComandoPagina* Terceiro = Primeiro(Destino, 2, QStringLiteral("Rendimentos"));
    ASSERT_NE(Terceiro, nullptr);
    EXPECT_NEAR(Terceiro->Area.left(), Titulos[0]->Area.left(), 0.01);
    EXPECT_NEAR(Terceiro->Area.width(), Titulos[0]->Area.width(), 0.01);
    // clang-format off
    struct TCaso {
        int Pagina;
        QString Rotulo;
        // Which occurrence of Rotulo on the page is meant, from 0: on page 1, 0 is the first
        // item's row and 1 the second's.
        std::size_t Ordem;
        QString Esperado;
    };
    // In the second item the compensation falls in March while income and tax fall in January, so
    // the total row has to gather 100,00, 10,00 and 30,00 from two different months.
    const TCaso Linhas[] = {
        {1, QStringLiteral("Mês"), 0, QStringLiteral("Mês Rendimentos Deduções Imposto Retido")},
        {1, QStringLiteral("Mês"), 1, QStringLiteral("Mês Rendimentos Deduções Imposto Retido Comp. Ano Calendário Comp. Anos Anteriores")},
        {1, QStringLiteral("Jan"), 1, QStringLiteral("Jan 100,00 0,00 10,00 0,00 0,00")},
        {1, QStringLiteral("Mar"), 1, QStringLiteral("Mar 0,00 0,00 0,00 30,00 0,00")},
        {1, QStringLiteral("Total"), 1, QStringLiteral("Total 100,00 0,00 10,00 30,00 0,00")},
        {1, QStringLiteral("13º"), 1, QStringLiteral("13º 0,00 0,00 0,00 0,00 0,00")},
        {2, QStringLiteral("Total"), 0, QStringLiteral("Total 100,00 0,00 0,00")},
        {2, QStringLiteral("13º"), 0, QStringLiteral("13º 0,00 0,00 0,00")},
    };
    // clang-format on
    for (const TCaso& c : Linhas)
        EXPECT_EQ(Linha(Destino, c.Pagina, c.Rotulo, c.Ordem), c.Esperado) << c.Pagina << " " << c.Ordem;
}

// Both choices depend on more than the code. For a person, 0588 shows the thirteenth row in 2002
// but not in 2001; 0561 shows row and deductions for a person and neither for a company; 0916
// shows neither even for a person.
TEST_F(RelatoDeclaracaoTest, DecimoTerceiroEDeducoesPeloCodigoAnoEBeneficiario) {
    struct TCaso {
        QString Codigo;
        QString Ano;
        bool Pessoa;
        bool DecimoTerceiro;
        bool Deducoes;
    };
    // clang-format off
    const TCaso Casos[] = {
        {QStringLiteral("0561"), QStringLiteral("2006"), true,  true,  true},
        // A company under 0561 has no thirteenth salary nor deductions.
        {QStringLiteral("0561"), QStringLiteral("2006"), false, false, false},
        {QStringLiteral("0588"), QStringLiteral("2001"), true,  false, true},
        {QStringLiteral("0588"), QStringLiteral("2002"), true,  true,  true},
        {QStringLiteral("1708"), QStringLiteral("2006"), false, false, false},
        {QStringLiteral("0916"), QStringLiteral("2006"), true,  false, false},
    };
    // clang-format on
    int n = 0;
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Codigo.toStdString() + " " + c.Ano.toStdString() + (c.Pessoa ? " CPF" : " CNPJ"));
        // A CNPJ of its own for each case, 11222333, 11222334 and so on, keeps the six
        // declarations apart in the same base.
        TVelt& v = Bases().Nova(Cnpj(QString::number(11222333 + n++)), QStringLiteral("EMPRESA LTDA"), c.Ano);
        // The item has a deduction of 10 and a thirteenth salary of 70 in each case, so a column
        // or row that does not print is left out by rule and not for want of a value.
        TDeclaracoesRelatorio::Item(v, v,
                                    {.Codigo = c.Codigo,
                                     .Ni = c.Pessoa ? Cpf("111222333") : Cnpj("55666777"),
                                     .Nome = QStringLiteral("BENEFICIARIO"),
                                     .Rendimento = 100,
                                     .Deducao = 10,
                                     .Imposto = 5,
                                     .DecimoTerceiro = 70});
        v.LiberaColecoes();
        TDestinoGravacao Destino;
        Grava(v, Destino);
        ASSERT_EQ(Destino.Paginas.size(), 1u);
        EXPECT_EQ(Quantas(Destino, QStringLiteral("13º")), c.DecimoTerceiro ? 1 : 0);
        // The income total is 100,00 and not 170,00: the thirteenth salary stays out of the total
        // row, with or without a row of its own.
        EXPECT_EQ(Linha(Destino, 1, QStringLiteral("Total")), c.Deducoes
                                                                  ? QStringLiteral("Total 100,00 10,00 5,00")
                                                                  : QStringLiteral("Total 100,00 5,00"));
        // The title goes with its values.
        EXPECT_EQ(Linha(Destino, 1, QStringLiteral("Mês")),
                  c.Deducoes ? QStringLiteral("Mês Rendimentos Deduções Imposto Retido")
                             : QStringLiteral("Mês Rendimentos Imposto Retido"));
        if (c.DecimoTerceiro) {
            EXPECT_EQ(Linha(Destino, 1, QStringLiteral("13º")),
                      c.Deducoes ? QStringLiteral("13º 70,00 0,00 0,00") : QStringLiteral("13º 70,00 0,00"));
        }
        // The beneficiary's identifier titled by its kind (the other two: those responsible).
        EXPECT_EQ(Quantas(Destino, QStringLiteral("CPF")), c.Pessoa ? 3 : 2);
    }
}

TEST_F(RelatoDeclaracaoTest, SemItensOTituloImprimeEOAnexoComecaNaPaginaSeguinte) {
    TVelt& v = Vazia();
    // The declaration announces a fund although it has no items itself. The flag is saved first,
    // then the annex kind is chosen, and the fund is added last.
    v.SetInAdmFC(1);
    Bases().Salva(v);
    v.TipoAnexoColecao = AnexoFundo;
    FundoComUmItem(v, QStringLiteral("FUNDO DE INVESTIMENTO"));
    v.LiberaColecoes();
    TDestinoGravacao Destino;
    Grava(v, Destino);
    // The first page is kept even without items because it carries the title band; the fund does
    // not move up into the space left under it.
    ASSERT_EQ(Destino.Paginas.size(), 2u);
    const QString Pagina1 = TextoGravado(Destino, 1);
    const QString Pagina2 = TextoGravado(Destino, 2);
    EXPECT_TRUE(Pagina1.contains(QStringLiteral("Responsável pelo Preenchimento")));
    EXPECT_FALSE(Pagina1.contains(QStringLiteral("JOSE DA SILVA")));
    EXPECT_FALSE(Pagina1.contains(QStringLiteral("Fundo ou Clube")));
    EXPECT_TRUE(Pagina2.contains(QStringLiteral("Fundo ou Clube de Investimentos")));
    EXPECT_TRUE(Pagina2.contains(QStringLiteral("JOSE DA SILVA")));
    EXPECT_FALSE(Pagina2.contains(QStringLiteral("Responsável pelo Preenchimento")));
    // Below the header with its annex line (148 high), from the top margin.
    const TComandoPagina* Codigo = Primeiro(Destino, 2, QStringLiteral("Código"));
    ASSERT_NE(Codigo, nullptr);
    EXPECT_NEAR(Codigo->Area.top(), 7.62 * UnidadesPorMm + 148 + 2, 0.01);
}

TEST_F(RelatoDeclaracaoTest, SemNadaUmaPaginaEAnexoVazioNaoAbrePagina) {
    TVelt& Nada = Vazia();
    TDestinoGravacao SoTitulo;
    Grava(Nada, SoTitulo);
    ASSERT_EQ(SoTitulo.Paginas.size(), 1u);
    EXPECT_TRUE(TextoGravado(SoTitulo, 1).contains(QStringLiteral("Responsável pelo Preenchimento")));
    // The first declaration's collections are released before the second is built, so that the two
    // halves of the test do not share loaded items.
    Nada.LiberaColecoes();

    TVelt& v = Bases().Nova(Cnpj("22333444"), QStringLiteral("OUTRA EMPRESA LTDA"));
    v.SetInAdmFC(1);
    Bases().Salva(v);
    TDeclaracoesRelatorio::Item(v, v,
                                {.Codigo = QStringLiteral("0561"),
                                 .Ni = Cpf("222333444"),
                                 .Nome = QStringLiteral("MARIA DA SILVA"),
                                 .Rendimento = 100});
    v.TipoAnexoColecao = AnexoFundo;
    // The empty fund precedes the one with an item both in creation and by CNPJ, 33444555 before
    // 44555666. Two pages in all then mean that it was passed over on the way to the next annex,
    // without leaving a blank page.
    auto Vazio = Bases().Fundo(v, Cnpj("33444555"), QStringLiteral("FUNDO SEM ITENS"));
    Vazio->LiberaColecoes();
    FundoComUmItem(v, QStringLiteral("FUNDO COM ITENS"));
    v.LiberaColecoes();
    TDestinoGravacao Destino;
    Grava(v, Destino);
    ASSERT_EQ(Destino.Paginas.size(), 2u);
    EXPECT_EQ(Quantas(Destino, QStringLiteral("FUNDO SEM ITENS")), 0);
    EXPECT_TRUE(TextoGravado(Destino, 1).contains(QStringLiteral("MARIA DA SILVA")));
    EXPECT_TRUE(TextoGravado(Destino, 2).contains(QStringLiteral("FUNDO COM ITENS")));
    EXPECT_TRUE(TextoGravado(Destino, 2).contains(QStringLiteral("JOSE DA SILVA")));
}

TEST_F(RelatoDeclaracaoTest, Em2005OsItensDoProcessoTrazemALinhaDoProcessoSemCrescer) {
    TVelt& v = Vazia(QStringLiteral("2005"));
    v.SetInAdvogado(1);
    Bases().Salva(v);
    TDeclaracoesRelatorio::Item(v, v,
                                {.Codigo = QStringLiteral("0588"),
                                 .Ni = Cpf("111222333"),
                                 .Nome = QStringLiteral("DA DECLARACAO"),
                                 .Rendimento = 10});
    struct TAnexo {
        QString Ni;
        QString Nome;
        QString TituloNi;
    };
    const TAnexo Anexos[] = {{Cpf("555444333"), QStringLiteral("BEATRIZ ADVOGADA"), QStringLiteral("CPF")},
                             {Cnpj("66777888"), QStringLiteral("ADVOCACIA LTDA"), QStringLiteral("CNPJ")}};
    // Not reset between the annexes, so the four items get different CPFs, the names RECLAMANTE A
    // to D and the processes 0001234-50 to 0001234-53. The checks below rebuild it from page and
    // row: the second item of page 3 is 2 * (3 - 2) + 1 = 3, hence 0001234-53.
    int n = 0;
    for (const TAnexo& a : Anexos) {
        auto p = Bases().Processo(v, a.Ni, a.Nome, {}, {});
        for (int k = 0; k < 2; ++k, ++n)
            TDeclaracoesRelatorio::Item(v, *p,
                                        {.Codigo = QStringLiteral("5936"),
                                         .Ni = Cpf(QString::number(111222333 + 111 * n)),
                                         .Nome = QStringLiteral("RECLAMANTE ") + QChar(u'A' + n),
                                         .Rendimento = 250,
                                         .Processo = QStringLiteral("0001234-5%1").arg(n),
                                         .Vara = QStringLiteral("12"),
                                         .Municipio = QStringLiteral("RECIFE")});
        p->LiberaColecoes();
    }
    v.LiberaColecoes();
    TDestinoGravacao Destino;
    Grava(v, Destino);
    ASSERT_EQ(Destino.Paginas.size(), 3u);
    EXPECT_EQ(Quantas(Destino, QStringLiteral("Número do Processo:")), 4);
    // No caption runs into its value, nothing passes the margin.
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(TextosColados(Destino, p, 12.7 * UnidadesPorMm), QStringList()) << p;
    EXPECT_FALSE(TextoGravado(Destino, 1).contains(QStringLiteral("Número do Processo:")));
    // The grid of an item with the process line sits one line lower; the detail is as much higher,
    // the same on every item of every annex.
    const qreal MesDeclaracao = Primeiro(Destino, 1, QStringLiteral("Mês"))->Area.top() -
                                Primeiro(Destino, 1, QStringLiteral("Código"))->Area.top();
    for (int p = 2; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const QString Texto = TextoGravado(Destino, p);
        // Page 1 is the declaration's own, so pages 2 and 3 belong to the first and second annex.
        const TAnexo& a = Anexos[p - 2];
        EXPECT_TRUE(Texto.contains(QStringLiteral("Advogado/Escritório de Advocacia ") + a.TituloNi))
            << Texto.toStdString();
        EXPECT_TRUE(Texto.contains(a.Nome));
        EXPECT_TRUE(Texto.contains(QStringLiteral("Adv/Esc de Advocacia: ")));
        // The court of 5936 names the city.
        for (std::size_t k = 0; k < 2; ++k)
            EXPECT_EQ(Linha(Destino, p, QStringLiteral("Número do Processo:"), k),
                      QStringLiteral("Número do Processo: 0001234-5%1 Vara: 12 Cidade/Comarca: RECIFE")
                          .arg(2 * (p - 2) + int(k)));
        const auto Codigos = Todos(Destino, p, QStringLiteral("Código"));
        const auto Meses = Todos(Destino, p, QStringLiteral("Mês"));
        ASSERT_EQ(Codigos.size(), 2u);
        ASSERT_EQ(Meses.size(), 2u);
        // MesDeclaracao is the distance from code to month grid on page 1, where items have no
        // process line; here the grid sits 18 units lower. The item grows by the same 18, so the
        // second one starts 296 + 18 = 314 below the first instead of running into it.
        for (std::size_t k = 0; k < 2; ++k)
            EXPECT_NEAR(Meses[k]->Area.top() - Codigos[k]->Area.top(), MesDeclaracao + 18, 0.01);
        // 5936 of a person shows the thirteenth row: 296 plus the process line.
        EXPECT_NEAR(Codigos[1]->Area.top() - Codigos[0]->Area.top(), 296 + 18, 0.01);
    }
    // As a person sees it.
    const QString Arquivo = Imprime(v);
    EXPECT_TRUE(
        PaginasPdf::TextoPagina(Arquivo, 2)
            .simplified()
            .contains(QStringLiteral("Número do Processo: 0001234-50 Vara: 12 Cidade/Comarca: RECIFE")));
    EXPECT_EQ(PaginasPdf::Imagens(Arquivo, QStringLiteral("relatorio-2005-declaracao"), 2, 2).size(), 1);
}

TEST_F(RelatoDeclaracaoTest, CabecalhoPeloTipoESituacaoDoDeclarante) {
    struct TCaso {
        qint16 TipoEvento;
        // 30/12/1899 is day zero of the TDateTime calendar and stands for no date: the label must
        // then print with nothing after it.
        QString Data;
        QString Ano;
        QString Evento;
    };
    // clang-format off
    const TCaso Casos[] = {
        {1, QStringLiteral("15/03/2006"), QStringLiteral("Ano-Calendário: 2006  -   Encerramento de Espólio"), QStringLiteral("Data do Evento: 15/03/2006")},
        // Without a date an estate stays an estate.
        {1, QStringLiteral("30/12/1899"), QStringLiteral("Ano-Calendário: 2006  -   Encerramento de Espólio"), QStringLiteral("Data do Evento: ")},
        {2, QStringLiteral("20/06/2006"), QStringLiteral("Ano-Calendário: 2006  -   Saída Definitiva do País"), QStringLiteral("Data do Evento: 20/06/2006")},
        {0, QStringLiteral("20/06/2006"), QStringLiteral("Ano-Calendário: 2006"), QString()},
    };
    // clang-format on
    int n = 0;
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Ano.toStdString() + " " + c.Data.toStdString());
        // Each case gets a person of its own, with the CPF stems 777888999, 777888888, 777888777
        // and 777888666, so the declarations do not collide in the base.
        TVelt& v = Bases().Pessoa(c.TipoEvento, c.Data, Cpf(QString::number(777888999 - 111 * n++)));
        TDestinoGravacao Destino;
        Grava(v, Destino);
        ASSERT_EQ(Destino.Paginas.size(), 1u);
        const auto Textos = Destino.Textos(1);
        const auto Tem = [&](const QString& t) {
            return std::any_of(Textos.begin(), Textos.end(),
                               [&](const TComandoPagina* x) { return x->Valor == t; });
        };
        EXPECT_TRUE(Tem(c.Ano));
        // Looks for the event label with the date or bare, and wants one of them exactly when the
        // case expects an event. The last case has a date but event type 0, so the date must not
        // reach the header. The exact wording is compared just below.
        EXPECT_EQ(Tem(QStringLiteral("Data do Evento: ") + c.Data.right(10)) ||
                      Tem(QStringLiteral("Data do Evento: ")),
                  !c.Evento.isEmpty());
        if (!c.Evento.isEmpty()) {
            EXPECT_TRUE(Tem(c.Evento));
        }
        // A person: "CPF" and "Nome", no one responsible before the CNPJ.
        EXPECT_EQ(Quantas(Destino, QStringLiteral("Nome")), 3); // header, title band, item
        EXPECT_FALSE(Tem(QStringLiteral("Responsável perante o CNPJ")));
        EXPECT_TRUE(Tem(QStringLiteral("Declarante: ") + v.GetDeclarante()->GetNiFormatado()));
        v.LiberaColecoes();
    }
}

TEST_F(RelatoDeclaracaoTest, ConjuntosSeguemAPaginacaoEContinuamOPasseio) {
    TVelt& v = Bases().Empresa();
    TDestinoGravacao Inteiro;
    // The single pass is the yardstick for the batches. It is recorded before the limit is
    // lowered.
    Grava(v, Inteiro);
    ASSERT_EQ(Inteiro.Paginas.size(), 6u);

    TFoRelatoDeclaracao::LimitePaginas = 2;
    TFoRelatoDeclaracao Form;
    ASSERT_TRUE(Form.Execucao.Carrega(v, *Bases().Catalogo, TColecaoVeltItem::OrdemCodigo));
    // Batches apply to the preview; without this the listing would run through in one go whatever
    // the limit.
    Form.Visualizar = true;
    QStringList PorConjuntos;
    std::vector<int> Paginas;
    Form.QRRelatoDeclaracao.Prepara();
    // Three turns are expected. The bound of five ends the loop if a batch fails to advance, and
    // the page counts compared below then report it.
    for (int Conjunto = 0; Conjunto < 5; ++Conjunto) {
        // Fetched again on each turn, and its pages are copied out as text before
        // ProximoConjuntoDeclaracao goes on to the next batch.
        const TArmazemPaginas* Armazem = Form.QRRelatoDeclaracao.Armazem();
        ASSERT_NE(Armazem, nullptr);
        Paginas.push_back(Armazem->Quantidade());
        for (int p = 1; p <= Armazem->Quantidade(); ++p)
            PorConjuntos << TextoArmazem(*Armazem, p);
        if (PorConjuntos.size() >= 6)
            break;
        Form.ProximoConjuntoDeclaracao();
    }
    EXPECT_EQ(Paginas, (std::vector<int>{2, 2, 2}));
    // Batch after batch the same pages as in one pass: the title once, no item lost or repeated, the
    // page numbers going on and each annex's header where it was.
    ASSERT_EQ(PorConjuntos.size(), 6);
    // PorConjuntos counts from 0 and the recorded pages from 1, hence p - 1. Comparing whole page
    // texts catches a lost item, a repeated one and a page number that starts over.
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(PorConjuntos[p - 1], TextoGravado(Inteiro, p)) << p;
    EXPECT_TRUE(PorConjuntos[2].contains(QStringLiteral("Página 3")));
}

// ImprimeDeclaracao does not return while the preview is open, so a timer started beforehand plays
// the user: it waits for the first batch, asks for the next and then closes the window. Etapa
// records how far it has come.
TEST_F(RelatoDeclaracaoTest, NaVisualizacaoOProximoConjuntoContinuaANumeracao) {
    TVelt& v = Bases().Empresa();
    TFoRelatoDeclaracao::LimitePaginas = 4;
    int Etapa = 0;
    QStringList Primeiras;
    QTimer Acao;
    Acao.setInterval(20);
    QObject::connect(&Acao, &QTimer::timeout, [&] {
        // Ticks that come too early are dropped: the preview may not exist yet, or may still be
        // laying out pages. The next tick, 20 ms later, tries again.
        if (!FoPreview || !FoPreview->Print->isEnabled() || FoPreview->Relatorio->Preparando())
            return;
        const TArmazemPaginas* Armazem = FoPreview->QRPreview->Armazem();
        if (!Armazem)
            return;
        Primeiras << TextoArmazem(*Armazem, 1);
        if (Etapa == 0) {
            EXPECT_EQ(FoPreview->QRPreview->Paginas(), 4);
            EXPECT_TRUE(FoPreview->ProximasPaginas->isEnabled());
            // Advanced before the click, because the click may process events and let the timer
            // fire again inside it; with the old value the same step would run twice.
            Etapa = 1;
            FoPreview->ProximasPaginasClick();
        } else if (Etapa == 1) {
            EXPECT_EQ(FoPreview->QRPreview->Paginas(), 2);
            EXPECT_FALSE(FoPreview->ProximasPaginas->isEnabled());
            // Two countings meet here. The panel counts within the batch, page 1 of 2, while the
            // page itself carries the number of the whole listing, "Página 5", since four pages
            // went before.
            EXPECT_EQ(FoPreview->PainelPagina->text(), QStringLiteral("Página 1/2"));
            Etapa = 2;
            FoPreview->ToolButton2Click();
        }
    });
    Acao.start();
    ImprimeDeclaracao(v, *Bases().Catalogo, true);
    Acao.stop();
    // A timer that never got through its steps would leave the checks inside it unrun; the stage
    // reached proves that both batches were seen.
    ASSERT_EQ(Etapa, 2);
    ASSERT_EQ(Primeiras.size(), 2);
    EXPECT_TRUE(Primeiras[0].contains(QStringLiteral("Responsável pelo Preenchimento")));
    EXPECT_TRUE(Primeiras[0].contains(QStringLiteral("Página 1")));
    EXPECT_FALSE(Primeiras[1].contains(QStringLiteral("Responsável pelo Preenchimento")));
    EXPECT_TRUE(Primeiras[1].contains(QStringLiteral("Página 5")));
    EXPECT_TRUE(Primeiras[1].contains(QStringLiteral("Dados do Processo")));
    EXPECT_EQ(FoRelatoDeclaracao, nullptr);
    EXPECT_TRUE(Pdf.Arquivos().isEmpty());
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// Printed without preview, the listing shows the gauge over the main window from its start to its
// last page: 0 at first, then the pages printed, up to the pages planned, which are the pages of
// the file.
TEST_F(RelatoDeclaracaoTest, SemVisualizacaoOGaugeVaiAtePaginasPlanejadas) {
    TVelt& v = Bases().Empresa();
    // Adds enough items to make the listing long. The names run from BENEFICIARIO AA to
    // BENEFICIARIO BN (39 / 26 = 1, 39 % 26 = 13) and the CPF stems from 500000000 to 500000039,
    // so no two are alike.
    for (int n = 0; n < 40; ++n)
        TDeclaracoesRelatorio::Item(
            v, v,
            {.Codigo = QStringLiteral("1708"),
             .Ni = Cpf(QStringLiteral("5%1").arg(n, 8, 10, QChar(u'0'))),
             .Nome = QStringLiteral("BENEFICIARIO ") + QChar(u'A' + n / 26) + QChar(u'A' + n % 26),
             .Rendimento = 100 + n,
             .Meses = {1, 2, 3}});
    TObservaProgresso Observa;
    bool Visivel = false;
    // Adds up over the moves of the gauge: being the visible window at one of them is enough. The
    // check has to happen during printing, as nothing is visible once Imprime returns.
    Observa.AoMover = [&](TFoProgresso& j) { Visivel = Visivel || TObservaProgresso::Visivel() == &j; };
    const QString Arquivo = Imprime(v);
    const int Paginas = PaginasPdf::Quantidade(Arquivo);
    // A listing of more than ten pages gives the gauge a real distance to cover between its first
    // and last positions.
    ASSERT_GT(Paginas, 10);
    EXPECT_EQ(Observa.Janelas, 1);
    EXPECT_TRUE(Visivel);
    EXPECT_EQ(Observa.Titulo, QStringLiteral("Declaração Completa"));
    // With at least two positions, front and back exist and are different records, so the 0 at the
    // start and the full count at the end cannot be the same one.
    ASSERT_GE(Observa.Posicoes.size(), 2u);
    EXPECT_EQ(Observa.Posicoes.front().Valor, 0);
    // The last value and the maximum are both compared with the pages of the PDF, so neither a
    // plan of the wrong length nor a gauge that stops short would pass.
    EXPECT_EQ(Observa.Posicoes.back().Valor, Paginas);
    EXPECT_EQ(Observa.Posicoes.back().Maximo, Paginas);
    EXPECT_EQ(TObservaProgresso::Visivel(), nullptr);
}
