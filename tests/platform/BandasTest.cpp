// The band layer: how bands fall onto pages, and what the sinks do with the pages.

#include "AplicacaoTeste.h"
#include "PaginaRelatorio.h"
#include "PaginasPdf.h"
#include "PastaTemporaria.h"
#include "Relatorio.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A4 portrait with margins of 10 mm: 1046.9 units inside the margins. With a page header of 50 and a
// footer of 30 the body holds 966.9 units: 48 detail rows of 20.
constexpr int LinhasPorPagina = 48;

// Members are initialised in the order they are declared: Relatorio has to come first because the
// bands are made from it, and Detalhe before the label placed on it. The label's handler captures
// this, so an object must stay where it was built and not be copied.
struct TRelatorioTeste {
    TRelatorio Relatorio;
    TBanda& Cabecalho = Relatorio.Banda(TTipoBanda::CabecalhoPagina, 50);
    TBanda& Detalhe = Relatorio.Banda(TTipoBanda::Detalhe, 20);
    TBanda& Sumario = Relatorio.Banda(TTipoBanda::Sumario, 20);
    TBanda& Rodape = Relatorio.Banda(TTipoBanda::RodapePagina, 30);
    TRotulo& Linha = Detalhe.Adiciona<TRotulo>({0, 0, 300, 20});

    explicit TRelatorioTeste(int Linhas) {
        AplicacaoTeste();
        Relatorio.Titulo = QStringLiteral("Teste");
        Cabecalho.Adiciona<TRotulo>({0, 0, 300, 20}).Texto = QStringLiteral("CABECALHO");
        // The text is made when the row is printed. LinhaAtual counts from 0, so the first row
        // reads LINHA 0 and the last of n rows LINHA n-1.
        Linha.AoImprimir = [this](QString& Valor) {
            Valor = QStringLiteral("LINHA %1").arg(Relatorio.LinhaAtual());
        };
        Sumario.Adiciona<TRotulo>({0, 0, 300, 20}).Texto = QStringLiteral("SUMARIO");
        Rodape.Adiciona<TNumeroPagina>({0, 0, 300, 20}).Prefixo = QStringLiteral("Página ");
        Relatorio.DefineFonteLinhas(Linhas);
    }
};

// The texts of a page, in order.
QStringList Textos(const TDestinoGravacao& Destino, int Pagina) {
    QStringList Lista;
    // Textos takes page numbers from 1, while the Paginas vector is indexed from 0.
    for (const TComandoPagina* c : Destino.Textos(Pagina))
        Lista << c->Valor;
    return Lista;
}

// Compares beginnings only, so LINHA 1 would also count LINHA 10. Callers that count rows pass the
// word and its blank.
int Contagem(const QStringList& Textos, const QString& Inicio) {
    int n = 0;
    for (const QString& t : Textos)
        n += t.startsWith(Inicio) ? 1 : 0;
    return n;
}

// The first text equal to Valor on the page, or null when there is none. The command belongs to
// Destino, so the pointer must not be used once Destino has been emptied.
const TComandoPagina* Texto(const TDestinoGravacao& Destino, int Pagina, const QString& Valor) {
    for (const TComandoPagina* c : Destino.Textos(Pagina)) {
        if (c->Valor == Valor)
            return c;
    }
    return nullptr;
}

} // namespace

TEST(Bandas, QuebraAsPaginasPelaAlturaQueCabe) {
    struct TCaso {
        int Linhas;
        // Decides what happens with no rows: true still gives one page with header, summary and
        // footer; false gives no page at all.
        bool ImprimeSeVazio;
        int Paginas;
        // May be 0 although the report has rows. 48 rows take 960 of the 966.9 units, so the
        // summary's 20 go to a second page alone; 47 rows take 940 and leave room for it.
        int LinhasUltima;
    };
    // clang-format off
    const TCaso Casos[] = {
        {0, true, 1, 0},
        {0, false, 0, 0},
        {1, true, 1, 1},
        {LinhasPorPagina, true, 2, 0},  // the summary does not fit below a full page
        {LinhasPorPagina - 1, true, 1, LinhasPorPagina - 1},
        {LinhasPorPagina + 1, true, 2, 1},
        {3 * LinhasPorPagina + 5, true, 4, 5},
    };
    // clang-format on
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Linhas);
        TRelatorioTeste t(Caso.Linhas);
        t.Relatorio.ImprimeSeVazio = Caso.ImprimeSeVazio;
        TDestinoGravacao Destino;
        EXPECT_EQ(t.Relatorio.Prepara(Destino), TFimPassagem::Completa);
        ASSERT_EQ(int(Destino.Paginas.size()), Caso.Paginas);
        // The sink is opened and closed once for each pass, even when no page comes out.
        EXPECT_EQ(Destino.Inicios, 1);
        EXPECT_EQ(Destino.Terminos, 1);
        int Total = 0;
        for (int p = 1; p <= Caso.Paginas; ++p) {
            const QStringList l = Textos(Destino, p);
            EXPECT_EQ(l.first(), QStringLiteral("CABECALHO"));
            EXPECT_EQ(l.last(), QStringLiteral("Página %1").arg(p));
            const int n = Contagem(l, QStringLiteral("LINHA "));
            EXPECT_EQ(n, p < Caso.Paginas ? LinhasPorPagina : Caso.LinhasUltima);
            Total += n;
        }
        // The count of each page could be right with rows lost at a break only if another page
        // made up for it; the sum settles that.
        EXPECT_EQ(Total, Caso.Linhas);
        // With no pages there is no last page to look into, and page 0 does not exist.
        if (Caso.Paginas > 0) {
            EXPECT_EQ(Contagem(Textos(Destino, Caso.Paginas), QStringLiteral("SUMARIO")), 1);
        }
    }
}

TEST(Bandas, ColocaCadaBandaNoSeuLugar) {
    // One row more than a page holds, so that page 1 is full and page 2 nearly empty: the footer
    // must sit at the same height on both.
    TRelatorioTeste t(LinhasPorPagina + 1);
    TDestinoGravacao Destino;
    t.Relatorio.Prepara(Destino);
    const qreal Topo = 10 * UnidadesPorMm;
    const qreal Esquerda = 10 * UnidadesPorMm;
    // Areas are measured from the corner of the sheet, not of the margins, so the 10 mm are added
    // at the top and left and taken off at the bottom.
    const qreal Base = t.Relatorio.TamanhoPagina().height() - 10 * UnidadesPorMm;
    EXPECT_NEAR(Texto(Destino, 1, QStringLiteral("CABECALHO"))->Area.top(), Topo, 0.01);
    EXPECT_NEAR(Texto(Destino, 1, QStringLiteral("LINHA 0"))->Area.top(), Topo + 50, 0.01);
    EXPECT_NEAR(Texto(Destino, 1, QStringLiteral("LINHA 0"))->Area.left(), Esquerda, 0.01);
    // The last row of a full page: 50 of header and 47 rows above it put its top at 990 below the
    // margin.
    EXPECT_NEAR(Texto(Destino, 1, QStringLiteral("LINHA 47"))->Area.top(), Topo + 50 + 47 * 20, 0.01);
    // The footer sits at the bottom of the page, however full the page is.
    EXPECT_NEAR(Texto(Destino, 1, QStringLiteral("Página 1"))->Area.top(), Base - 30, 0.01);
    EXPECT_NEAR(Texto(Destino, 2, QStringLiteral("Página 2"))->Area.top(), Base - 30, 0.01);
    EXPECT_NEAR(Texto(Destino, 2, QStringLiteral("LINHA 48"))->Area.top(), Topo + 50, 0.01);
    EXPECT_NEAR(Texto(Destino, 2, QStringLiteral("SUMARIO"))->Area.top(), Topo + 70, 0.01);
}

TEST(Bandas, CabecalhoDaPrimeiraERodapeDaUltimaSaoOpcoes) {
    struct TCaso {
        bool PrimeiroCabecalho;
        bool UltimoRodape;
    };
    // Each option touches one page only: PrimeiroCabecalho the first, UltimoRodape the last. The
    // 53 rows give exactly two pages in all three cases, so the other page shows that its header
    // or footer is not affected.
    for (const TCaso Caso : {TCaso{false, true}, TCaso{true, false}, TCaso{false, false}}) {
        TRelatorioTeste t(LinhasPorPagina + 5);
        t.Relatorio.PrimeiroCabecalho = Caso.PrimeiroCabecalho;
        t.Relatorio.UltimoRodape = Caso.UltimoRodape;
        TDestinoGravacao Destino;
        t.Relatorio.Prepara(Destino);
        ASSERT_EQ(Destino.Paginas.size(), 2u);
        EXPECT_EQ(Contagem(Textos(Destino, 1), QStringLiteral("CABECALHO")), Caso.PrimeiroCabecalho ? 1 : 0);
        EXPECT_EQ(Contagem(Textos(Destino, 2), QStringLiteral("CABECALHO")), 1);
        EXPECT_EQ(Contagem(Textos(Destino, 1), QStringLiteral("Página")), 1);
        EXPECT_EQ(Contagem(Textos(Destino, 2), QStringLiteral("Página")), Caso.UltimoRodape ? 1 : 0);
    }
    // Without its header the first page holds more rows.
    TRelatorioTeste t(60);
    t.Relatorio.PrimeiroCabecalho = false;
    TDestinoGravacao Destino;
    t.Relatorio.Prepara(Destino);
    // The 50 units of the header go to the body: 1016.9 hold 50 rows of 20 instead of 48.
    EXPECT_EQ(Contagem(Textos(Destino, 1), QStringLiteral("LINHA ")), LinhasPorPagina + 2);
}

TEST(Bandas, NovaPaginaAlturaERecusaEmTempoDeExecucao) {
    TRelatorioTeste t(10);
    // The handler runs before the band is measured and placed, so what it sets holds for the row
    // about to be printed. A page asked for here takes row 7 itself to the top of page 2.
    t.Detalhe.AntesImprimir = [&](TBanda& Banda, bool& Imprime) {
        const int l = t.Relatorio.LinhaAtual();
        Imprime = l != 2;                 // refused: no row, no room taken
        // Set for each row, because the height stays on the band: without the return to 20, the
        // rows after row 5 would be 100 high as well.
        Banda.Altura = l == 5 ? 100 : 20; // taller, later rows move down
        if (l == 7)
            t.Relatorio.NovaPagina();
    };
    int Depois = 0;
    t.Detalhe.DepoisImprimir = [&](TBanda&) { ++Depois; };
    TDestinoGravacao Destino;
    t.Relatorio.Prepara(Destino);
    ASSERT_EQ(Destino.Paginas.size(), 2u);
    const QStringList p1 = Textos(Destino, 1);
    EXPECT_FALSE(p1.contains(QStringLiteral("LINHA 2")));
    EXPECT_EQ(Contagem(p1, QStringLiteral("LINHA ")), 6); // 0, 1, 3, 4, 5, 6
    // Ten rows less the refused one: a band that is not printed does not reach DepoisImprimir.
    EXPECT_EQ(Depois, 9);
    const qreal Topo = 10 * UnidadesPorMm + 50;
    // Rows 0 and 1 take 40 units and the refused row 2 none, so row 3 starts at 40. Rows 3 and 4
    // bring it to 80, row 5 adds 100, and row 6 starts at 180.
    EXPECT_NEAR(Texto(Destino, 1, QStringLiteral("LINHA 3"))->Area.top(), Topo + 40, 0.01);
    EXPECT_NEAR(Texto(Destino, 1, QStringLiteral("LINHA 6"))->Area.top(), Topo + 180, 0.01);
    EXPECT_NEAR(Texto(Destino, 2, QStringLiteral("LINHA 7"))->Area.top(), Topo, 0.01);
}

TEST(Bandas, ForcaNovaPaginaSoDepoisDoQueJaSaiu) {
    TRelatorioTeste t(3);
    // A break before each row, unless the body of the page is still empty; the page header does
    // not count as printed matter here. Three rows therefore give three pages and not four.
    t.Detalhe.ForcaNovaPagina = true;
    TDestinoGravacao Destino;
    t.Relatorio.Prepara(Destino);
    // The first row does not leave its page empty behind it.
    ASSERT_EQ(Destino.Paginas.size(), 3u);
    EXPECT_EQ(Textos(Destino, 3), QStringList({QStringLiteral("CABECALHO"), QStringLiteral("LINHA 2"),
                                               QStringLiteral("SUMARIO"), QStringLiteral("Página 3")}));
}

TEST(Bandas, EncerraAPassagemSemSumarioECancelaDeFora) {
    TRelatorioTeste Lote(200);
    Lote.Detalhe.DepoisImprimir = [&](TBanda&) {
        // Row 59 is the sixtieth and is already printed when the pass is ended. With 48 on the
        // first page, 12 are left on the second.
        if (Lote.Relatorio.LinhaAtual() == 59)
            Lote.Relatorio.EncerraPassagem();
    };
    TDestinoGravacao Destino;
    EXPECT_EQ(Lote.Relatorio.Prepara(Destino), TFimPassagem::Encerrada);
    ASSERT_EQ(Destino.Paginas.size(), 2u);
    EXPECT_EQ(Contagem(Textos(Destino, 2), QStringLiteral("LINHA ")), 12);
    EXPECT_EQ(Contagem(Textos(Destino, 2), QStringLiteral("SUMARIO")), 0);
    // An ended pass still closes its page with the footer; only the summary is left out.
    EXPECT_EQ(Contagem(Textos(Destino, 2), QStringLiteral("Página 2")), 1);

    // The cancel comes as a window event during the pass: the pages so far are kept.
    TRelatorioTeste Longo(2000000);
    int Vistas = 0;
    Longo.Detalhe.DepoisImprimir = [&](TBanda&) {
        // A timer of zero fires once events are processed, so the cancel arrives only if the pass
        // lets the event loop run between rows. If it did not, all two million rows would be
        // printed and the check on Vistas would fail.
        if (++Vistas == 1)
            QTimer::singleShot(0, &Longo.Relatorio, [&] { Longo.Relatorio.Cancela(); });
    };
    TDestinoGravacao Cancelado;
    EXPECT_EQ(Longo.Relatorio.Prepara(Cancelado), TFimPassagem::Cancelada);
    EXPECT_FALSE(Cancelado.Paginas.empty());
    EXPECT_LT(Vistas, 2000000);
    // The sink is closed after a cancel too, so the pages it holds form a finished set.
    EXPECT_EQ(Cancelado.Terminos, 1);
    EXPECT_EQ(Contagem(Textos(Cancelado, int(Cancelado.Paginas.size())), QStringLiteral("SUMARIO")), 0);
    EXPECT_FALSE(Longo.Relatorio.Preparando());
}

TEST(Bandas, ElementosEmTempoDeExecucao) {
    TRelatorioTeste t(2);
    TMemo& Memo = t.Detalhe.Adiciona<TMemo>({300, 0, 120, 20});
    Memo.AlturaAutomatica = true;
    TForma& Forma = t.Detalhe.Adiciona<TForma>({0, 0, 600, 1});
    Forma.Tipo = TForma::LinhaHorizontal;
    // Elements keep what was last set on them from one row to the next, so each value is given for
    // both rows and not just for the one that differs.
    t.Detalhe.AntesImprimir = [&](TBanda&, bool&) {
        const bool Primeira = t.Relatorio.LinhaAtual() == 0;
        Memo.Texto = Primeira ? QStringLiteral("um texto comprido que não cabe numa linha de cento e vinte")
                              : QStringLiteral("curto");
        Forma.Visivel = !Primeira;
        t.Linha.Geometria.moveLeft(Primeira ? 0 : 40);
    };
    TDestinoGravacao Destino;
    t.Relatorio.Prepara(Destino);
    // The memo broke into lines at word breaks and pushed the next row down by its extra lines.
    int LinhasMemo = 0;
    qreal Fim = 0;
    for (const TComandoPagina* c : Destino.Textos(1)) {
        // Tells the memo's lines from the row's label: the memo starts at 300 plus the margin,
        // while the label stays near the left edge. The short text of the second row is left out
        // by its content.
        if (c->Area.left() > 300 && !c->Valor.startsWith(QStringLiteral("curto"))) {
            ++LinhasMemo;
            EXPECT_LE(MetricaReferencia(c->Fonte).horizontalAdvance(c->Valor), 120.0)
                << c->Valor.toStdString();
            Fim = c->Area.bottom();
        }
    }
    EXPECT_GE(LinhasMemo, 3);
    const TComandoPagina* Segunda = Texto(Destino, 1, QStringLiteral("LINHA 1"));
    // The band ends where its tallest element ends, so the second row begins exactly at the bottom
    // of the memo's last line.
    EXPECT_NEAR(Segunda->Area.top(), Fim, 0.01);
    EXPECT_NEAR(Segunda->Area.left(), 10 * UnidadesPorMm + 40, 0.01);
    int Linhas = 0;
    // The shape is hidden in the first row and visible in the second, which leaves a single line
    // among the commands.
    for (const TComandoPagina& c : Destino.Paginas[0].Comandos)
        Linhas += c.Tipo == TComandoPagina::Linha ? 1 : 0;
    EXPECT_EQ(Linhas, 1);
}

TEST(Bandas, MemoDoMesmoTextoQuebradoDeNovoNaLarguraENaFonteDeCadaRegistro) {
    struct TCaso {
        qreal Largura;
        int Pontos;
    };
    // The same text in every record: only its width or its font changes between them.
    const TCaso Casos[] = {{400, 9}, {100, 9}, {100, 14}, {400, 9}, {400, 14}};
    const QString Frase = QStringLiteral("Rendimentos do trabalho assalariado pagos no mês");
    // One row for each case; LinhaAtual serves as the index into the table.
    TRelatorioTeste t(int(std::size(Casos)));
    TMemo& Memo = t.Detalhe.Adiciona<TMemo>({300, 0, 400, 20});
    Memo.AlturaAutomatica = true;
    Memo.Texto = Frase;
    t.Detalhe.AntesImprimir = [&](TBanda&, bool&) {
        // Width and font change while Memo.Texto is not touched, so lines broken for one record
        // must not be reused for the next merely because the text is the same. Going back to 400
        // and 9 points in the fourth case checks the return as well.
        const TCaso& c = Casos[t.Relatorio.LinhaAtual()];
        Memo.Geometria.setWidth(c.Largura);
        Memo.Fonte = FonteRelatorio(c.Pontos);
    };
    TDestinoGravacao Destino;
    t.Relatorio.Prepara(Destino);
    // Positions are compared on page 1 only, so all records must fit on it.
    ASSERT_EQ(Destino.Paginas.size(), 1u);
    const qreal Margem = 10 * UnidadesPorMm;
    for (int i = 0; i < int(std::size(Casos)); ++i) {
        SCOPED_TRACE(i);
        const QFont Fonte = FonteRelatorio(Casos[i].Pontos);
        const QStringList Esperadas = QuebraTexto(Frase, Fonte, Casos[i].Largura);
        const TComandoPagina* Linha = Texto(Destino, 1, QStringLiteral("LINHA %1").arg(i));
        ASSERT_NE(Linha, nullptr);
        QStringList Impressas;
        for (const TComandoPagina* c : Destino.Textos(1)) {
            // Picks the lines of this record: those in the memo's column, from the top of its row
            // down to as many lines as the text should take. Too few or too many lines would make
            // the lists differ.
            if (c->Area.left() >= Margem + 300 && c->Area.top() >= Linha->Area.top() &&
                c->Area.top() <
                    Linha->Area.top() + Esperadas.size() * MetricaReferencia(Fonte).lineSpacing()) {
                Impressas << c->Valor;
                EXPECT_EQ(c->Fonte, Fonte);
            }
        }
        EXPECT_EQ(Impressas, Esperadas);
        // The band as tall as this record's lines: the next record right below them.
        if (const TComandoPagina* Proxima = Texto(Destino, 1, QStringLiteral("LINHA %1").arg(i + 1))) {
            EXPECT_NEAR(Proxima->Area.top() - Linha->Area.top(),
                        std::max<qreal>(20, AlturaTexto(Frase, Fonte, Casos[i].Largura)), 0.01);
        }
    }
}

TEST(Bandas, SubDetalheComCabecalhoERodapeEBandasFilhas) {
    TRelatorio r;
    AplicacaoTeste();
    int Mestre = 0;
    // Called once before each master record: it moves on and answers in one step. Mestre is 1 and
    // 2 for the two records and stands at 3 when the pass ends.
    r.NecessitaDados = [&] { return ++Mestre <= 2; };
    r.Banda(TTipoBanda::Titulo, 20).Adiciona<TRotulo>({0, 0, 100, 20}).Texto = QStringLiteral("TITULO");
    r.Banda(TTipoBanda::CabecalhoColunas, 20).Adiciona<TRotulo>({0, 0, 100, 20}).Texto =
        QStringLiteral("COLUNAS");
    TBanda& Detalhe = r.Banda(TTipoBanda::Detalhe, 20);
    Detalhe.Adiciona<TRotulo>({0, 0, 100, 20}).AoImprimir = [&](QString& v) {
        v = QStringLiteral("M%1").arg(Mestre);
    };
    TBanda& Filha = Detalhe.Filha(20);
    Filha.Adiciona<TRotulo>({0, 0, 100, 20}).Texto = QStringLiteral("FILHA");
    Filha.Filha(20).Adiciona<TRotulo>({0, 0, 100, 20}).Texto = QStringLiteral("NETA");
    // Refusing the child refuses what hangs below it too: under M2 neither FILHA nor NETA is
    // printed.
    Filha.AntesImprimir = [&](TBanda&, bool& Imprime) { Imprime = Mestre == 1; };
    TSubDetalhe& Sub = r.AdicionaSubDetalhe(20);
    int Filhos = 0;
    // Master 1 gets one row and master 2 gets two. The count must go back to 0 together with the
    // false answer, or the next master would begin with S2 instead of S1.
    Sub.NecessitaDados = [&] {
        if (Filhos == Mestre) {
            Filhos = 0;
            return false;
        }
        ++Filhos;
        return true;
    };
    Sub.Adiciona<TRotulo>({0, 0, 100, 20}).AoImprimir = [&](QString& v) {
        v = QStringLiteral("S%1").arg(Filhos);
    };
    Sub.Cabecalho(20).Adiciona<TRotulo>({0, 0, 100, 20}).Texto = QStringLiteral("CAB");
    Sub.Rodape(20).Adiciona<TRotulo>({0, 0, 100, 20}).Texto = QStringLiteral("ROD");
    TDestinoGravacao Destino;
    r.Prepara(Destino);
    ASSERT_EQ(Destino.Paginas.size(), 1u);
    // A record's child bands come before its sub-detail, and the sub-detail's header and footer
    // are printed anew around the rows of each master.
    EXPECT_EQ(Textos(Destino, 1).join(u' '),
              QStringLiteral("TITULO COLUNAS M1 FILHA NETA CAB S1 ROD M2 CAB S1 S2 ROD"));
}

TEST(Bandas, DataEPaginaImpressas) {
    TRelatorioTeste t(LinhasPorPagina + 1);
    // A fixed date keeps the expected text independent of the day of the run. It is printed with
    // the day first: 5 March becomes 05/03/2007.
    t.Relatorio.DataImpressao = QDate(2007, 3, 5);
    t.Rodape.Adiciona<TDataImpressao>({300, 0, 200, 20}).Prefixo = QStringLiteral("Data: ");
    TDestinoGravacao Destino;
    t.Relatorio.Prepara(Destino);
    EXPECT_NE(Texto(Destino, 2, QStringLiteral("Data: 05/03/2007")), nullptr);
    EXPECT_NE(Texto(Destino, 2, QStringLiteral("Página 2")), nullptr);
}

TEST(Bandas, ArmazemImprimeQualquerIntervaloSemPrepararDeNovo) {
    TPastaTemporaria Pasta;
    // 237 rows: four full pages and 45 rows on the fifth, where the summary still fits.
    TRelatorioTeste t(5 * LinhasPorPagina - 3);
    int Preparacoes = 0;
    t.Relatorio.AntesImprimir = [&] { ++Preparacoes; };
    ASSERT_EQ(t.Relatorio.Prepara(), TFimPassagem::Completa);
    TArmazemPaginas* Armazem = t.Relatorio.Armazem();
    ASSERT_EQ(Armazem->Quantidade(), 5);
    struct TCaso {
        // Ate may lie beyond the last page: from 4 to 9 with five pages stored gives pages 4 and
        // 5.
        int De, Ate, Paginas;
        QPageSize::PageSizeId Papel;
    };
    // clang-format off
    const TCaso Casos[] = {
        {2, 3, 2, QPageSize::A4},
        {4, 4, 1, QPageSize::Letter},  // another printer's paper: scaled, not prepared again
        {4, 9, 2, QPageSize::A4},      // clamped to the store
        {1, 5, 5, QPageSize::A4},
    };
    // clang-format on
    for (const TCaso& Caso : Casos) {
        const QString Arquivo = Pasta.Arquivo(QStringLiteral("faixa%1-%2.pdf").arg(Caso.De).arg(Caso.Ate));
        QPrinter Impressora(QPrinter::HighResolution);
        Impressora.setOutputFormat(QPrinter::PdfFormat);
        Impressora.setOutputFileName(Arquivo);
        Impressora.setPageSize(QPageSize(Caso.Papel));
        ASSERT_TRUE(Armazem->Imprime(Impressora, Caso.De, Caso.Ate));
        EXPECT_EQ(PaginasPdf::Quantidade(Arquivo), Caso.Paginas);
        const QString Primeira = PaginasPdf::TextoPagina(Arquivo, 1);
        // A stored page keeps the number it was prepared with: the first sheet of the range from 2
        // to 3 says page 2. Its first row is (De - 1) * 48, here LINHA 48.
        EXPECT_TRUE(Primeira.contains(QStringLiteral("Página %1").arg(Caso.De))) << Primeira.toStdString();
        EXPECT_TRUE(Primeira.contains(QStringLiteral("LINHA %1").arg((Caso.De - 1) * LinhasPorPagina)));
    }
    // Counts passes over the data. Four jobs were printed and the rows were still read once.
    EXPECT_EQ(Preparacoes, 1);
    QPrinter Nada;
    // A range wholly outside the store is not clamped to something else: nothing is printed and
    // the call returns false.
    EXPECT_FALSE(Armazem->Imprime(Nada, 6, 7));
}

TEST(Bandas, FluxoDeImpressoraNaoGuardaPaginas) {
    TPastaTemporaria Pasta;
    // Two full pages leave no room for the summary, which makes the third page.
    TRelatorioTeste t(2 * LinhasPorPagina);
    const QString Arquivo = Pasta.Arquivo(QStringLiteral("fluxo.pdf"));
    QPrinter Impressora(QPrinter::HighResolution);
    Impressora.setOutputFormat(QPrinter::PdfFormat);
    Impressora.setOutputFileName(Arquivo);
    ASSERT_TRUE(t.Relatorio.Imprime(Impressora));
    // Printing straight to a printer leaves no store behind; only Prepara without a sink fills
    // one.
    EXPECT_EQ(t.Relatorio.Armazem(), nullptr);
    EXPECT_EQ(PaginasPdf::Quantidade(Arquivo), 3);
    EXPECT_TRUE(PaginasPdf::TextoPagina(Arquivo, 3).contains(QStringLiteral("SUMARIO")));
    PaginasPdf::Imagens(Arquivo, QStringLiteral("bandas"), 1, 1);
}

// A file on a full disk: the job is not counted as printed, whether streamed or from the store.
TEST(Bandas, TrabalhoNumDiscoCheioFalha) {
    // A device of Linux that can be opened but answers each write with "no space left", so the
    // failure comes during the job and needs no full disk.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    TRelatorioTeste t(2 * LinhasPorPagina);
    QPrinter Impressora(QPrinter::HighResolution);
    Impressora.setOutputFormat(QPrinter::PdfFormat);
    Impressora.setOutputFileName(QStringLiteral("/dev/full"));
    EXPECT_FALSE(t.Relatorio.Imprime(Impressora));
    // Opened and then cut short: a failure of writing, not of opening.
    EXPECT_TRUE(t.Relatorio.FalhaGravacao());
    // Preparing writes no file, so it succeeds; the failure shows only when the stored pages go to
    // the printer.
    ASSERT_EQ(t.Relatorio.Prepara(), TFimPassagem::Completa);
    EXPECT_FALSE(t.Relatorio.Armazem()->Imprime(Impressora, 1, 2));
}

// A printer that cannot be opened (a file in a folder that does not exist) is no failure of writing.
TEST(Bandas, ImpressoraQueNaoAbreNaoEhFalhaDeGravacao) {
    TPastaTemporaria Pasta;
    TRelatorioTeste t(LinhasPorPagina);
    QPrinter Impressora(QPrinter::HighResolution);
    Impressora.setOutputFormat(QPrinter::PdfFormat);
    // The folders are not created, so the file cannot be opened and no page is written. The pair
    // of results, false from both calls, is how a caller tells this from a disk that filled up.
    Impressora.setOutputFileName(Pasta.Arquivo(QStringLiteral("nao/existe/relatorio.pdf")));
    EXPECT_FALSE(t.Relatorio.Imprime(Impressora));
    EXPECT_FALSE(t.Relatorio.FalhaGravacao());
}

TEST(Bandas, CadeiasReligadasEntreRegistros) {
    TRelatorio r;
    AplicacaoTeste();
    int Registro = 0;
    r.NecessitaDados = [&] { return ++Registro <= 3; };
    TBanda& Detalhe = r.Banda(TTipoBanda::Detalhe, 20);
    Detalhe.Adiciona<TRotulo>({0, 0, 100, 20}).AoImprimir = [&](QString& v) {
        v = QStringLiteral("R%1").arg(Registro);
    };
    // The return type must be spelled out: without it the lambda would return a copy, and the
    // links below would not concern the band the report holds. The new bands are not linked to
    // anything yet.
    const auto Banda = [&](const char* Texto) -> TBanda& {
        TBanda& b = r.NovaBanda(TTipoBanda::Filha, 20);
        b.Adiciona<TRotulo>({0, 0, 100, 20}).Texto = QString::fromLatin1(Texto);
        return b;
    };
    TBanda& A = Banda("A");
    TBanda& B = Banda("B");
    TBanda& Fim = Banda("FIM");
    // Each record its own chain, the last band moved under whichever band ends it.
    Detalhe.AntesImprimir = [&](TBanda&, bool&) {
        // The chain is followed after this handler has run, so the new links already hold for the
        // current record. Linking Fim under B takes it away from A, and a band thus hangs under
        // one parent at most.
        switch (Registro) {
        case 1:
            Detalhe.LigaFilha(&A);
            A.LigaFilha(&Fim);
            break;
        case 2:
            Detalhe.LigaFilha(&B);
            B.LigaFilha(&Fim);
            break;
        default:
            Detalhe.LigaFilha(&Fim);
            break;
        }
    };
    TDestinoGravacao Destino;
    r.Prepara(Destino);
    ASSERT_EQ(Destino.Paginas.size(), 1u);
    EXPECT_EQ(Textos(Destino, 1).join(u' '), QStringLiteral("R1 A FIM R2 B FIM R3 FIM"));
    // Fim left B when it went under the detail.
    EXPECT_EQ(B.ObtemFilha(), nullptr);
    // A loop is refused and the chain stays as it was.
    Fim.LigaFilha(&B);
    // At this point the chain is Detalhe, Fim, B. Putting Detalhe under B or under Fim would close
    // a ring, and so would B under itself; printing would then not come to an end.
    EXPECT_FALSE(B.LigaFilha(&Detalhe));
    EXPECT_FALSE(Fim.LigaFilha(&Detalhe));
    EXPECT_FALSE(B.LigaFilha(&B));
    EXPECT_EQ(B.ObtemFilha(), nullptr);
    EXPECT_EQ(Fim.ObtemFilha(), &B);
    // Unlinked, a band of its own comes back on the next call.
    Detalhe.LigaFilha(nullptr);
    TBanda& Propria = Detalhe.Filha(10);
    EXPECT_EQ(Detalhe.ObtemFilha(), &Propria);
    EXPECT_NE(&Propria, &Fim);
}

TEST(Bandas, CabecalhoDoSubDetalheTrocadoEBandasDepoisDoRodape) {
    TRelatorio r;
    AplicacaoTeste();
    int Mestre = 0;
    r.NecessitaDados = [&] { return ++Mestre <= 2; };
    r.Banda(TTipoBanda::Detalhe, 20).Adiciona<TRotulo>({0, 0, 100, 20}).AoImprimir = [&](QString& v) {
        v = QStringLiteral("M%1").arg(Mestre);
    };
    TSubDetalhe& Sub = r.AdicionaSubDetalhe(20);
    int Filhos = 0;
    // Two rows and a reset in one expression. The count goes 0 to 1 and 1 to 2 with true; on the
    // third call the comparison fails, and the assignment sets it back to 0, which is also the
    // false answer. The rows read S1 and S2.
    Sub.NecessitaDados = [&] { return Filhos++ < 2 || (Filhos = 0); };
    Sub.Adiciona<TRotulo>({0, 0, 100, 20}).AoImprimir = [&](QString& v) {
        v = QStringLiteral("S%1").arg(Filhos);
    };
    TBanda& CabA = r.NovaBanda(TTipoBanda::CabecalhoGrupo, 20);
    CabA.Adiciona<TRotulo>({0, 0, 100, 20}).Texto = QStringLiteral("CABA");
    TBanda& CabB = r.NovaBanda(TTipoBanda::CabecalhoGrupo, 20);
    CabB.Adiciona<TRotulo>({0, 0, 100, 20}).Texto = QStringLiteral("CABB");
    // The detail's handler runs before the sub-detail starts, so the header chosen here is the one
    // printed for this master.
    r.ObtemBanda(TTipoBanda::Detalhe)->AntesImprimir = [&](TBanda&, bool&) {
        Sub.DefineCabecalho(Mestre == 1 ? &CabA : &CabB);
    };
    TBanda& Rodape = Sub.Rodape(20);
    Rodape.Adiciona<TRotulo>({0, 0, 100, 20}).Texto = QStringLiteral("ROD");
    Rodape.Filha(20).Adiciona<TRotulo>({0, 0, 100, 20}).Texto = QStringLiteral("DEPOIS");
    // Without a height, Filha hands back the child made in the line before, and the new band goes
    // below that one: after the footer come DEPOIS and then FIM.
    Rodape.Filha().Filha(20).Adiciona<TRotulo>({0, 0, 100, 20}).Texto = QStringLiteral("FIM");
    TDestinoGravacao Destino;
    r.Prepara(Destino);
    EXPECT_EQ(Textos(Destino, 1).join(u' '),
              QStringLiteral("M1 CABA S1 S2 ROD DEPOIS FIM M2 CABB S1 S2 ROD DEPOIS FIM"));
    // Null takes the header away; the footer and its chain are not touched.
    Sub.DefineCabecalho(nullptr);
    Destino = {};
    // The first pass left Mestre at 3, and the second would find no records. The handler goes too,
    // since it would put a header back for each master. Filhos needs no reset: it returned to 0
    // with its last answer.
    Mestre = 0;
    r.ObtemBanda(TTipoBanda::Detalhe)->AntesImprimir = {};
    r.Prepara(Destino);
    EXPECT_EQ(Textos(Destino, 1).join(u' '),
              QStringLiteral("M1 S1 S2 ROD DEPOIS FIM M2 S1 S2 ROD DEPOIS FIM"));
}

TEST(Bandas, TextoQuebradoNaLarguraEmUmaFonte) {
    AplicacaoTeste();
    QFont Fonte(QStringLiteral("Arial"), 9);
    const qreal Espaco = MetricaReferencia(Fonte).lineSpacing();
    struct TCaso {
        QString Texto;
        qreal Largura;
        // An empty text still takes one line, and an empty line between two breaks counts as well.
        // At width 100 eight W fit on a line, so 60 need eight lines; 30 need four, plus one for
        // the short word ahead of them.
        int Linhas;
    };
    // clang-format off
    const TCaso Casos[] = {
        {QString(), 200, 1},
        {QStringLiteral("Curto"), 200, 1},
        {QStringLiteral("Rendimentos do trabalho assalariado pagos no mês"), 100, 4},
        {QStringLiteral("Primeiro\nSegundo\n\nQuarto"), 200, 4},
        {QString(60, u'W'), 100, 8},                         // one word wider than the column
        {QStringLiteral("a ") + QString(30, u'W'), 100, 5},  // the long word starts its own line
        {QStringLiteral("W"), 1, 1},                          // a character wider than the column stays whole
    };
    // clang-format on
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Texto.toStdString());
        const QStringList Linhas = QuebraTexto(c.Texto, Fonte, c.Largura);
        EXPECT_EQ(Linhas.size(), c.Linhas) << Linhas.join(u'|').toStdString();
        EXPECT_DOUBLE_EQ(AlturaTexto(c.Texto, Fonte, c.Largura), c.Linhas * Espaco);
        // Nothing is lost: the lines hold every character but the blanks they broke at.
        EXPECT_EQ(Linhas.join(QString()).remove(u' ').remove(u'\n'),
                  QString(c.Texto).remove(u' ').remove(u'\n'));
        // At width 1 a single character is already wider than the column, so the limit cannot hold
        // there.
        if (c.Largura > 1) {
            for (const QString& l : Linhas)
                EXPECT_LE(MetricaReferencia(Fonte).horizontalAdvance(l), c.Largura) << l.toStdString();
        }
    }
    // Blanks that start a paragraph are dropped, whether it fits whole or breaks.
    EXPECT_EQ(QuebraTexto(QStringLiteral("  Curto\n Rendimentos do trabalho"), Fonte, 200),
              QStringList({QStringLiteral("Curto"), QStringLiteral("Rendimentos do trabalho")}));
    const QString Frase = QStringLiteral("Rendimentos do trabalho assalariado pagos no mês");
    // A leading blank must not change where the lines break, not even by taking room on the first
    // one.
    EXPECT_EQ(QuebraTexto(u' ' + Frase, Fonte, 100), QuebraTexto(Frase, Fonte, 100));
    // A larger font takes more lines at the same width.
    QFont Grande = Fonte;
    Grande.setPointSize(14);
    EXPECT_GT(QuebraTexto(Frase, Grande, 100).size(), QuebraTexto(Frase, Fonte, 100).size());
}

// A path wider than its column breaks after its folders, each folder and the file's name whole on
// their lines; a folder wider than the column still breaks where it reaches the width.
TEST(Bandas, CaminhoQuebradoNasPastas) {
    AplicacaoTeste();
    const QFont Fonte(QStringLiteral("Arial"), 9);
    const QFontMetricsF Medida = MetricaReferencia(Fonte);
    const QString Nome = QStringLiteral("Comprovantes.dsc");
    const QString Caminho = QStringLiteral("/tmp/pasta-temporaria/DADOS/ErroImp/") + Nome;
    // Measured from the text itself, so the test does not depend on the font found. The width has
    // no room for the slash after DADOS: on a line that starts with pasta-temporaria, DADOS has to
    // go down whole.
    const qreal Largura = Medida.horizontalAdvance(QStringLiteral("pasta-temporaria/DADOS"));
    const QStringList Linhas = QuebraTexto(Caminho, Fonte, Largura);
    // Joined with nothing between them, the lines give the path back: unlike a break at a blank, a
    // break after a folder drops no character.
    EXPECT_EQ(Linhas.join(QString()), Caminho);
    EXPECT_EQ(Linhas.last(), Nome) << Linhas.join(u'|').toStdString();
    for (const QString& l : Linhas) {
        EXPECT_LE(Medida.horizontalAdvance(l), Largura) << l.toStdString();
        // The last line is recognised by its address, which works because the loop takes
        // references into the list and not copies.
        if (&l != &Linhas.last()) {
            EXPECT_TRUE(l.endsWith(u'/')) << Linhas.join(u'|').toStdString();
        }
    }
    // Forty W do not fit in the column, so some lines must break inside the folder and the check
    // for a closing slash is not made here. The file's name must still stand whole on the last
    // line.
    const QString Comprida = QStringLiteral("/") + QString(40, u'W') + u'/' + Nome;
    const QStringList Partidas = QuebraTexto(Comprida, Fonte, Largura);
    EXPECT_EQ(Partidas.join(QString()), Comprida);
    EXPECT_EQ(Partidas.last(), Nome) << Partidas.join(u'|').toStdString();
}

TEST(Bandas, NovaPaginaPedidaPelaPosicaoAtual) {
    // Each row asks for a new page when less than 200 units remain below it; the page header's
    // child (switched on from the second page) is part of the header.
    TRelatorioTeste t(3 * LinhasPorPagina);
    TBanda& Continuacao = t.Cabecalho.Filha(40);
    Continuacao.Adiciona<TRotulo>({0, 0, 300, 20}).Texto = QStringLiteral("CONTINUACAO");
    // The page being started is already counted when its header is printed, so the child appears
    // from page 2 on. The header is then 90 high instead of 50 and the body loses 40 units.
    Continuacao.AntesImprimir = [&](TBanda&, bool& Imprime) { Imprime = t.Relatorio.PaginasAteAgora() > 1; };
    std::vector<qreal> Restantes;
    t.Detalhe.AntesImprimir = [&](TBanda& b, bool&) {
        Restantes.push_back(t.Relatorio.LimiteCorpo() - t.Relatorio.PosicaoAtual());
        // The row needs its own height and 200 more. On page 1 the body has 966.9 units, so a row
        // may start at 746.9 at the latest, which makes 38 rows; the later pages hold 36. The 144
        // rows thus need four pages.
        if (t.Relatorio.PosicaoAtual() + b.Altura + 200 > t.Relatorio.LimiteCorpo())
            t.Relatorio.NovaPagina();
    };
    TDestinoGravacao Destino;
    t.Relatorio.Prepara(Destino);
    ASSERT_GE(Destino.Paginas.size(), 4u);
    const QRectF Area = t.Relatorio.AreaUtil();
    EXPECT_DOUBLE_EQ(t.Relatorio.LimiteCorpo(), Area.bottom() - 30);
    for (int Pagina = 1; Pagina <= int(Destino.Paginas.size()); ++Pagina) {
        SCOPED_TRACE(Pagina);
        const QStringList Lista = Textos(Destino, Pagina);
        EXPECT_EQ(Contagem(Lista, QStringLiteral("CONTINUACAO")), Pagina > 1 ? 1 : 0);
        // The last row of a page ends at least 200 units above the footer.
        qreal Fundo = 0;
        for (const TComandoPagina* c : Destino.Textos(Pagina)) {
            if (c->Valor.startsWith(QStringLiteral("LINHA")))
                Fundo = std::max(Fundo, c->Area.bottom());
        }
        EXPECT_LE(Fundo, Area.bottom() - 30 - 200 + 20 + 0.01);
    }
    // Every row, once, in order.
    QStringList Linhas;
    for (int Pagina = 1; Pagina <= int(Destino.Paginas.size()); ++Pagina)
        for (const QString& s : Textos(Destino, Pagina))
            if (s.startsWith(QStringLiteral("LINHA")))
                Linhas << s;
    // A page asked for in the handler must neither drop the row that asked for it nor print it
    // twice.
    ASSERT_EQ(Linhas.size(), 3 * LinhasPorPagina);
    EXPECT_EQ(Linhas.last(), QStringLiteral("LINHA %1").arg(3 * LinhasPorPagina - 1));
}

TEST(Bandas, VariosTrabalhosNumaExecucaoENadaQuandoVazio) {
    TPastaTemporaria Pasta;
    // One record a page; a record starts only while the report holds fewer than two pages, and the
    // next pass goes on from there: jobs of 2, 2 and 1 pages.
    TRelatorio r;
    AplicacaoTeste();
    // Needed for the last part: a pass without records then makes no page, and with no page the
    // printer's file is not created.
    r.ImprimeSeVazio = false;
    r.Banda(TTipoBanda::CabecalhoPagina, 50).Adiciona<TRotulo>({0, 0, 300, 20}).Texto = QStringLiteral("CAB");
    int Proxima = 0;
    const int Total = 5;
    // The page count starts from 0 in each pass, while Proxima goes on. A pass prints one record
    // on page 1, a second on page 2, and then gets false.
    r.NecessitaDados = [&] { return Proxima < Total && r.PaginasAteAgora() < 2; };
    TBanda& Detalhe = r.Banda(TTipoBanda::Detalhe, 20);
    Detalhe.ForcaNovaPagina = true;
    Detalhe.Adiciona<TRotulo>({0, 0, 300, 20}).AoImprimir = [&](QString& v) {
        v = QStringLiteral("REGISTRO %1").arg(Proxima);
    };
    // Advanced only once the record is printed, so the handler above still shows the current one,
    // and a record turned away by the page limit is the first of the next job.
    Detalhe.DepoisImprimir = [&](TBanda&) { ++Proxima; };
    QStringList Arquivos;
    while (Proxima < Total) {
        Arquivos << Pasta.Arquivo(QStringLiteral("lote%1.pdf").arg(Arquivos.size() + 1));
        QPrinter Impressora(QPrinter::HighResolution);
        Impressora.setOutputFormat(QPrinter::PdfFormat);
        Impressora.setOutputFileName(Arquivos.last());
        ASSERT_TRUE(r.Imprime(Impressora));
        // Keeps the loop from running on: if a pass printed no record, Proxima would stand still
        // and the condition would stay true.
        ASSERT_LE(Arquivos.size(), 3);
    }
    ASSERT_EQ(Arquivos.size(), 3);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        // Five records at two a job: files of 2, 2 and 1 pages that begin with records 0, 2 and 4.
        EXPECT_EQ(PaginasPdf::Quantidade(Arquivos[n]), n < 2 ? 2 : 1);
        // Each job numbers its pages anew and begins where the former one stopped.
        EXPECT_TRUE(
            PaginasPdf::TextoPagina(Arquivos[n], 1).contains(QStringLiteral("REGISTRO %1").arg(n * 2)));
    }
    // Nothing left: no page, no job, no file, and no failure.
    const QString Vazio = Pasta.Arquivo(QStringLiteral("vazio.pdf"));
    QPrinter Impressora(QPrinter::HighResolution);
    Impressora.setOutputFormat(QPrinter::PdfFormat);
    Impressora.setOutputFileName(Vazio);
    // True although nothing was printed: a caller learns from the missing file, not from the
    // result, that there was nothing to print.
    EXPECT_TRUE(r.Imprime(Impressora));
    EXPECT_FALSE(QFileInfo::exists(Vazio));
}
