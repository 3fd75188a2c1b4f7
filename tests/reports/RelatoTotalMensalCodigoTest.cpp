// The monthly totals by code: printed to PDF, and from the recorded layout.

#include "FRelatoTotalMensalCodigo.h"

#include "Calendario.h"
#include "DeclaracoesRelatorio.h"
#include "IBColecaoVeltItem.h"
#include "Identificadores.h"
#include "PaginasPdf.h"
#include "RelatorioTeste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

class RelatoTotalMensalCodigoTest : public TRelatorioDeclaracaoTeste {
protected:
    QApplication& App = AplicacaoTeste();
    TSoImpressoraPdf Pdf{Pasta.Arquivo(QStringLiteral("pdf"))};
};

// Every text of the pass with its page, in order.
struct TTextoPagina {
    int Pagina;
    const TComandoPagina* Texto;
};
std::vector<TTextoPagina> Todos(const TDestinoGravacao& Destino) {
    std::vector<TTextoPagina> Lista;
    for (int p = 1; p <= int(Destino.Paginas.size()); ++p)
        for (const TComandoPagina* t : Destino.Textos(p))
            Lista.push_back({p, t});
    return Lista;
}

} // namespace

TEST_F(RelatoTotalMensalCodigoTest, TrezeMesesPorCodigoComOsValoresJudiciaisDoMes) {
    TVelt& v = Bases().Empresa();
    ImprimeTotalMensalPorCodigo(v, *Bases().Catalogo, false);
    EXPECT_EQ(FoRelatoTotalMensalCodigo, nullptr);
    const QStringList Arquivos = Pdf.Arquivos();
    ASSERT_EQ(Arquivos.size(), 1);
    const QString Texto = PaginasPdf::Texto(Arquivos[0]).simplified();
    for (const QString& Esperado : {
             QStringLiteral("Total Mensal por Código"),
             QStringLiteral("Código: 0561 Rendimentos do trabalho assalariado"),
             // January: three items, and the deposit of one of them under it.
             QStringLiteral("Janeiro 3.100,00 100,00 300,00 Valores de Decisão Judicial"),
             QStringLiteral("0,00 0,00 0,00 0,00 0,00 50,00 Fevereiro 1.000,00 100,00 100,00"),
             QStringLiteral("0,00 0,00 500,00 0,00 0,00 0,00 Março 1.000,00 100,00 100,00 Abril"),
             QStringLiteral("Dezembro 1.000,00 100,00 100,00 13º 1.000,00 0,00 0,00"),
             QStringLiteral("15.100,00 1.200,00 1.400,00"),
             QStringLiteral("Código: 0588"),
             QStringLiteral("Março 700,00 0,00 0,00"),
             QStringLiteral("13º 300,00 0,00 0,00"),
             QStringLiteral("Código: 1708"),
             QStringLiteral("Fundo ou Clube de Investimentos: 44.555.666/0001-"),
             QStringLiteral("Fundo ou Clube: 44.555.666/0001-"),
             QStringLiteral("Processo : 200634000123456"),
             QStringLiteral("Versão 1.3"),
         })
        EXPECT_TRUE(Texto.contains(Esperado)) << Esperado.toStdString() << "\n" << Texto.toStdString();
    EXPECT_FALSE(Texto.contains(QStringLiteral("Décimo Terceiro")));
    EXPECT_EQ(PaginasPdf::Imagens(Arquivos[0], QStringLiteral("relatorio-total-mensal"), 1, 2).size(), 2);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(RelatoTotalMensalCodigoTest, LinhasFilhasEGeometriaDoCabecalho) {
    TVelt& v = Bases().Empresa();
    TFoRelatoTotalMensalCodigo Form;
    ASSERT_TRUE(Form.Execucao.Carrega(v, *Bases().Catalogo, TColecaoVeltItem::OrdemCodigo));
    TDestinoGravacao Destino;
    Form.QRRelatoTotalMensalCodigo.Prepara(Destino);
    const auto Textos = Todos(Destino);
    QStringList Meses;
    for (int m = 1; m <= 12; ++m)
        Meses << NomeMesPorExtenso(m);
    const auto Conta = [&](const QString& t) {
        return std::count_if(Textos.begin(), Textos.end(),
                             [&](const TTextoPagina& p) { return p.Texto->Valor == t; });
    };
    // Six codes (three of the declaration, one per annex), twelve months each, the thirteenth only
    // for 0561, 0588 and 5936.
    // One more code line: 0588 goes on to the second page and names its code there again.
    EXPECT_EQ(Conta(QStringLiteral("Código:")), 7);
    EXPECT_EQ(Conta(QStringLiteral("Rendimentos do trabalho sem vínculo empregatício (continuação)")), 1);
    // Every page's first month line or total under a code line of that page.
    for (int p = 1; p <= int(Destino.Paginas.size()); ++p) {
        SCOPED_TRACE(p);
        qreal PrimeiraLinha = 1e9;
        qreal PrimeiroCodigo = 1e9;
        for (const TTextoPagina& t : Textos) {
            if (t.Pagina != p)
                continue;
            const QString& v = t.Texto->Valor;
            if (v == u"Código:")
                PrimeiroCodigo = std::min(PrimeiroCodigo, t.Texto->Area.top());
            else if (v == u"Total Código" || v == u"13º" ||
                     std::any_of(Meses.begin(), Meses.end(), [&](const QString& m) { return m == v; }))
                PrimeiraLinha = std::min(PrimeiraLinha, t.Texto->Area.top());
        }
        EXPECT_LT(PrimeiroCodigo, PrimeiraLinha);
    }
    // "Total Código" on one line, never broken beside the court totals' title.
    EXPECT_EQ(Conta(QStringLiteral("Total Código")), 6);
    EXPECT_EQ(Conta(QStringLiteral("Código")), 0);
    for (int p = 1; p <= int(Destino.Paginas.size()); ++p)
        EXPECT_EQ(TextosColados(Destino, p, 10 * UnidadesPorMm), QStringList()) << p;
    EXPECT_EQ(Conta(QStringLiteral("Janeiro")), 6);
    EXPECT_EQ(Conta(QStringLiteral("Dezembro")), 6);
    EXPECT_EQ(Conta(QStringLiteral("13º")), 3);
    // Court lines under January and February of 0561 and January of 5928, and the court totals of
    // those two codes.
    EXPECT_EQ(Conta(QStringLiteral("Valores de Decisão Judicial")), 5);
    // The header: titles at 143 and the records from 165, or at 168 and from 185 under the annex
    // line.
    const qreal Margem = 10 * UnidadesPorMm;
    const auto Primeiro = [&](int Pagina, const QString& Valor) -> qreal {
        for (const TTextoPagina& p : Textos)
            if (p.Pagina == Pagina && p.Texto->Valor == Valor)
                return p.Texto->Area.top();
        return -1;
    };
    EXPECT_NEAR(Primeiro(1, QStringLiteral("Rendimentos")), Margem + 143, 0.01);
    EXPECT_NEAR(Primeiro(1, QStringLiteral("Código:")), Margem + 165 + 5, 0.01);
    const int Ultima = int(Destino.Paginas.size());
    EXPECT_NEAR(Primeiro(Ultima, QStringLiteral("Rendimentos")), Margem + 168, 0.01);
    EXPECT_NEAR(Primeiro(Ultima, QStringLiteral("Código:")), Margem + 185 + 5, 0.01);
    // The frames of the code footers: 62 high with the court totals (0561 and 5928), 22 without.
    std::map<int, int> Molduras;
    for (const TPaginaRelatorio& p : Destino.Paginas)
        for (const TComandoPagina& c : p.Comandos)
            if (c.Tipo == TComandoPagina::Retangulo && c.Area.top() > Margem + 185)
                ++Molduras[qRound(c.Area.height())];
    EXPECT_EQ(Molduras, (std::map<int, int>{{22, 4}, {62, 2}}));
}
