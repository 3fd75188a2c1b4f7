/*
 * Loads a small declaration of up to three paying sources into the summary page and checks what
 * the user would see there: which tabs, boxes and columns appear, how values are formatted, and
 * whether the texts fit. Each test first calls Abre to load the records and then Mostra to bind
 * the frame to that declaration and show it; the assertions then read the widgets. A change made
 * to the declaration after that is followed by another FrameEnter before the widgets are read
 * again. Two tests run several declarations in one body by calling TearDown and SetUp themselves,
 * and the same Frame object lives through all of their cases.
 */
#include "FResumo.h"

#include "CabeTexto.h"
#include "CapturaTela.h"
#include "ControleVelt.h"
#include "DeclaracoesPaginas.h"
#include "Monetario.h"
#include "Velt.h"
#include "VeltCustomEdit.h"
#include "VeltPageControl.h"

#include "VeltDateEdit.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

using namespace DeclaracoesPaginas;

namespace {

// The declaration's own items and summary, a fund and a court process with theirs; Judiciais gives
// the court process suspended income.
QString TresFontes(bool Judiciais) {
    // Item amounts and summary amounts differ on purpose of the checks: source 1 has an item of
    // 1000.00 but a summary of 1234567.89. The total expected on screen is the sum of the
    // summaries, 1234567.89 + 300.00 + 2000.00 = 1236867.89, so changing a Resumo amount means
    // changing the expected texts too.
    return Item(1, "0561", "1", "111444777", "REND_01, IRRF_01", "1000.00, 100.00") +
           Fonte(2, 0, "2", "44555666000199", "FUNDO UM") +
           Item(2, "3208", "1", "333444555", "REND_03", "300.00") +
           Fonte(3, 1, "2", "12345678901234567", "PROCESSO") +
           Item(3, "5936", "1", "222333444", "REND_02", "2000.00") + Resumo(1, "1", "1234567.89", 1) +
           Resumo(2, "1", "300.00", 1) +
           Resumo(3, "1", "2000.00", 1, Judiciais ? QStringLiteral("500.00") : QStringLiteral("0"));
}

// Frame belongs to the fixture, while the declaration it points to comes from the base class.
// Members of a derived class are destroyed before those of its base, so the frame goes first.
class TFrResumoTeste : public TPaginasTeste {
protected:
    // Call it after Abre. The declaration and both flags are set before Inicializa, and FrameEnter
    // comes last, on a frame already shown. Without show(), the isVisible() checks in the tests
    // would be false for every box.
    void Mostra(bool Fundos, bool Justica) {
        Frame.SetVelt(&Declaracao.Velt);
        Frame.SetFundos(Fundos);
        Frame.SetJustica(Justica);
        Frame.Inicializa();
        Frame.resize(700, 440);
        Frame.show();
        Frame.FrameEnter();
    }
    // A missing item gives "<nada>" instead of an empty text, so a cell that was never filled
    // cannot pass for one that is blank.
    QString Celula(int Linha, int Coluna) const {
        const QTableWidgetItem* c = Frame.DbgDiscriminado->item(Linha, Coluna);
        return c ? c->text() : QStringLiteral("<nada>");
    }
    std::vector<QString> TiposFonte() const {
        std::vector<QString> Tipos;
        for (int i = 0; i < Frame.DbgDiscriminado->rowCount(); ++i)
            Tipos.push_back(Celula(i, TFrResumo::ColTipoFonte));
        return Tipos;
    }
    // Every shown column holds its title's lines and its values whole.
    void ConfereColunasInteiras() const {
        const QTableWidget& Grade = *Frame.DbgDiscriminado;
        const QFontMetrics Titulos(Grade.horizontalHeader()->font());
        const QFontMetrics Valores(Grade.font());
        for (int c = 0; c < Grade.columnCount(); ++c) {
            // Qt reports a width of 0 for a hidden column, so any text in it would fail the check.
            if (Grade.isColumnHidden(c))
                continue;
            // Four pixels are held back, so a text must fit with a little room to spare: a column
            // of 100 pixels admits texts up to 96.
            const int Largura = Grade.columnWidth(c) - 4;
            // horizontalAdvance measures a single line, so a title such as "Total
            // de\nBeneficiários" is split and each part measured by itself.
            for (const QString& Linha : Grade.horizontalHeaderItem(c)->text().split(u'\n'))
                EXPECT_LE(Titulos.horizontalAdvance(Linha), Largura) << Linha.toStdString();
            for (int l = 0; l < Grade.rowCount(); ++l)
                EXPECT_LE(Valores.horizontalAdvance(Celula(l, c)), Largura) << Celula(l, c).toStdString();
        }
    }
    // The frame was given the address of Declaracao.Velt in Mostra, so it is finalized before the
    // base fixture takes its own state down.
    void TearDown() override {
        Frame.Finaliza();
        TPaginasTeste::TearDown();
    }
    TFrResumo Frame;
};

} // namespace

// The per-source tab and its statement follow the fund and court flags; leftover fund annexes stay
// out of the list while the fund page is hidden.
TEST_F(TFrResumoTeste, DiscriminadoPelosFundosEJustica) {
    struct Caso {
        quint8 AdmFC, Advogado;
        bool Fundos, Justica;
        bool TemAba;
        const char* Sql;
        std::vector<QString> Tipos;
    };
    // The records are the same in each case, with the fund and the court process both stored; only
    // the flags vary. In the second case the fund page is hidden, so the statement limits IN_TIPO
    // = 0 to FONTE_DK = 1, and source 2 drops out, leaving "Decl" and "Just Trab/Fed". The last
    // case has no tab, an empty statement and no rows.
    const std::vector<Caso> Casos{
        {1,
         0,
         true,
         false,
         true,
         "select * from BUSCA_RESUMOS\nwhere IN_TIPO = 0\norder by FONTE_DK",
         {"Adm", "FC"}},
        {0,
         1,
         false,
         true,
         true,
         "select * from BUSCA_RESUMOS\nwhere ((IN_TIPO = 0) and (FONTE_DK = 1))\nor IN_TIPO = 1\norder by "
         "FONTE_DK",
         {"Decl", "Just Trab/Fed"}},
        {1,
         1,
         true,
         true,
         true,
         "select * from BUSCA_RESUMOS\nwhere IN_TIPO = 0\nor IN_TIPO = 1\norder by FONTE_DK",
         {"Adm", "FC", "Just Trab/Fed"}},
        {0,
         1,
         false,
         false,
         true,
         "select * from BUSCA_RESUMOS\nwhere ((IN_TIPO = 0) and (FONTE_DK = 1))\norder by FONTE_DK",
         {"Decl"}},
        {1, 0, false, false, false, "", {}},
    };
    for (std::size_t i = 0; i < Casos.size(); ++i) {
        const Caso& c = Casos[i];
        SCOPED_TRACE(i);
        // GoogleTest has already run SetUp for the first case and will run TearDown after the
        // last, so only the cases in between need the pair here.
        if (i > 0) {
            TearDown();
            SetUp();
        }
        Abre(TresFontes(false), c.AdmFC, c.Advogado);
        Mostra(c.Fundos, c.Justica);
        EXPECT_EQ(Frame.PgResumo->PaginaVisivel(Frame.TsDiscriminado), c.TemAba);
        // The general page alone has no bar over it.
        EXPECT_EQ(Frame.PgResumo->tabBar()->isVisibleTo(&Frame), c.TemAba);
        EXPECT_EQ(Frame.PgResumo->currentWidget(), Frame.TsGeral);
        EXPECT_EQ(Frame.SqlDiscriminado(), QString::fromUtf8(c.Sql));
        EXPECT_EQ(TiposFonte(), c.Tipos);
        EXPECT_EQ(Mensagens.Quantidade(), 0u);
    }
}

// Suspended values show the judicial boxes and columns and push the boxes below them down.
TEST_F(TFrResumoTeste, QuadrosEColunasJudiciais) {
    // The plain declaration comes first, so the second pass also checks that boxes and columns
    // hidden in the same Frame come back.
    for (const bool Judiciais : {false, true}) {
        SCOPED_TRACE(Judiciais);
        if (Judiciais) {
            TearDown();
            SetUp();
        }
        Abre(TresFontes(Judiciais), 1, 1);
        Mostra(true, true);
        EXPECT_EQ(Frame.GbSubJud->isVisible(), Judiciais);
        EXPECT_EQ(Frame.GbCompensacao->isVisible(), Judiciais);
        // The box directly above GbGravacao changes: GbSubJud when there are suspended values,
        // GbTotais when the judicial boxes are hidden.
        const QGroupBox* Acima = Judiciais ? Frame.GbSubJud : Frame.GbTotais;
        EXPECT_GT(Frame.GbGravacao->y(), Acima->geometry().bottom());
        EXPECT_GT(Frame.GbCodigos->y(), Frame.GbGravacao->geometry().bottom());
        // Every box holds its edits whole, at their normal height, below its title.
        for (const QGroupBox* Quadro :
             {Frame.GbTotais, Frame.GbCompensacao, Frame.GbSubJud, Frame.GbGravacao}) {
            if (!Quadro->isVisible())
                continue;
            EXPECT_EQ(ForaDoQuadro(*Quadro), QString());
            // Direct children only: line edits nested inside another widget of the box are not
            // measured here.
            for (const QLineEdit* Edit : Quadro->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
                EXPECT_EQ(TextoNaoCabe(*Edit), QString()) << Quadro->title().toStdString();
            for (const QLabel* Texto : Quadro->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                EXPECT_EQ(TextoNaoCabe(*Texto), QString());
        }
        // QRect::bottom() is y + height - 1, hence the + 1. The box must end exactly 10 pixels
        // above the bottom of the page: on a page 400 high, bottom() is 389.
        EXPECT_EQ(Frame.GbCodigos->geometry().bottom() + 1, Frame.TsGeral->height() - 10);
        // This walks the column enumeration as a range, so a column added between these two ends
        // is expected to be judicial as well.
        for (int c = TFrResumo::ColTotAnoAtu; c <= TFrResumo::ColTotDepSubjud; ++c)
            EXPECT_EQ(Frame.DbgDiscriminado->isColumnHidden(c), !Judiciais) << c;
        EXPECT_EQ(Frame.DeTotRendSubJud->text(), Judiciais ? "500,00" : "0,00");
        CapturaTela(Frame, Judiciais ? "FrResumo-judiciais" : "FrResumo-geral");
        EXPECT_EQ(TextosQueNaoCabem(Frame), QString());
        Frame.PgResumo->SetPaginaAtiva(Frame.TsDiscriminado);
        ConfereColunasInteiras();
        CapturaTela(Frame, Judiciais ? "FrResumo-discriminado-judiciais" : "FrResumo-discriminado");
        EXPECT_EQ(TextosQueNaoCabem(Frame), QString());
    }
}

// Totals, counts and identifiers as the user reads them, and the codes in use.
TEST_F(TFrResumoTeste, TotaisFormatosECodigos) {
    Abre(TresFontes(false), 1, 0);
    Mostra(true, false);
    EXPECT_EQ(Frame.DeTotRend->text(), "1.236.867,89");
    // Every stored source counts, the court one too.
    EXPECT_EQ(Frame.DeTotBen->text(), "3");
    // The court flag is off, so the process is stored and counted in DeTotBen but has no row: row
    // 0 is the declaration's own source and row 1 the fund.
    ASSERT_EQ(Frame.DbgDiscriminado->rowCount(), 2);
    EXPECT_EQ(Celula(0, TFrResumo::ColTotRend), "1.234.567,89");
    EXPECT_EQ(Celula(1, TFrResumo::ColTotBenef), "1");
    EXPECT_EQ(Celula(1, TFrResumo::ColCpfCnpj), "44.555.666/0001-99");
    EXPECT_EQ(Celula(1, TFrResumo::ColNome), "FUNDO UM");
    EXPECT_EQ(Frame.DbgDiscriminado->horizontalHeaderItem(TFrResumo::ColCpfCnpj)->text(),
              "Fonte Pagadora/\nNº do Processo");
    EXPECT_EQ(Frame.DbgDiscriminado->horizontalHeaderItem(TFrResumo::ColTotBenef)->text(),
              "Total de\nBeneficiários");
    std::vector<QString> Codigos;
    for (int i = 0; i < Frame.wwDBGrid2->rowCount(); ++i)
        Codigos.push_back(Frame.wwDBGrid2->item(i, 0)->text());
    // Code 5936 belongs to the court process, so the list of codes covers that source even while
    // its row is left out above.
    EXPECT_EQ(Codigos, (std::vector<QString>{"0561", "3208", "5936"}));
    EXPECT_TRUE(Frame.wwDBGrid2->isEnabled());
}

// The source column is titled by the layout of the declaration's year.
TEST_F(TFrResumoTeste, TituloDaFontePeloAno) {
    struct Caso {
        const char* Ano;
        const char* Titulo;
    };
    // The title changes between 2003 and 2004 and again between 2005 and 2006; the years on both
    // sides of each change are tried.
    const Caso Casos[] = {
        {"2002", "Fonte Pagadora"},
        {"2003", "Fonte Pagadora"},
        {"2004", "Fonte Pagadora/\nAdvogado/Esc. Advocacia"},
        {"2005", "Fonte Pagadora/\nAdvogado/Esc. Advocacia"},
        {"2006", "Fonte Pagadora/\nNº do Processo"},
        {"2007", "Fonte Pagadora/\nNº do Processo"},
    };
    Abre(TresFontes(false), 1, 1);
    Mostra(true, true);
    const QString Ano = Declaracao.Velt.GetAnoRetencao();
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Ano);
        Declaracao.Velt.SetAnoRetencao(QString::fromUtf8(c.Ano));
        // Entering the page again is enough to retitle the column; Inicializa is not repeated, and
        // the three rows stay.
        Frame.FrameEnter();
        EXPECT_EQ(Frame.DbgDiscriminado->horizontalHeaderItem(TFrResumo::ColCpfCnpj)->text(),
                  QString::fromUtf8(c.Titulo));
        EXPECT_EQ(Frame.DbgDiscriminado->rowCount(), 3);
        // This layout has the widest title line, "Advogado/Esc. Advocacia", so it is the one
        // measured for fit.
        if (QString::fromUtf8(c.Ano) == u"2004") {
            Frame.PgResumo->SetPaginaAtiva(Frame.TsDiscriminado);
            ConfereColunasInteiras();
            CapturaTela(Frame, "FrResumo-discriminado-2004");
            EXPECT_EQ(TextosQueNaoCabem(Frame), QString());
        }
    }
    Declaracao.Velt.SetAnoRetencao(Ano);
}

// The date box follows the declaration: with no generation date it is blank and its button hidden,
// and once a date is set and the page entered again, both appear.
TEST_F(TFrResumoTeste, DataDeGravacaoVaziaSemBotao) {
    Abre(TresFontes(false));
    Mostra(false, false);
    auto* Botao = Frame.DtpDataGera->findChild<QToolButton*>();
    ASSERT_NE(Botao, nullptr);
    EXPECT_TRUE(Frame.DtpDataGera->EstaVazia());
    EXPECT_EQ(Frame.DtpDataGera->text(), "");
    EXPECT_FALSE(Botao->isVisible());
    CapturaTela(Frame, "FrResumo-sem-data");
    EXPECT_EQ(TextosQueNaoCabem(Frame), QString());

    Declaracao.Velt.SetDataGeracao(QDateTime(QDate(2007, 3, 15), QTime(10, 30)));
    Frame.FrameEnter();
    EXPECT_EQ(Frame.DtpDataGera->text(), "15/03/2007");
    EXPECT_TRUE(Botao->isVisible());
    // A day picked in the calendar does not stay.
    Frame.DtpDataGera->AbreCalendario();
    ASSERT_NE(Frame.DtpDataGera->Calendario(), nullptr);
    Frame.DtpDataGera->Calendario()->setSelectedDate(QDate(2007, 4, 1));
    Frame.DtpDataGera->FechaCalendario(true);
    EXPECT_EQ(Frame.DtpDataGera->text(), "15/03/2007");
    // The stored date is checked as well as the text, since the pick of 1 April must not reach the
    // declaration either.
    EXPECT_EQ(Declaracao.Velt.GetDataGeracao().date(), QDate(2007, 3, 15));
}

// A money cell of the per-source list drags its value after 20 pixels; the name cell never does.
TEST_F(TFrResumoTeste, CelulaMonetariaArrastaOValor) {
    Abre(TresFontes(false), 1, 0);
    Mostra(true, false);
    Frame.PgResumo->SetPaginaAtiva(Frame.TsDiscriminado);
    std::vector<QString> Arrastados;
    // The drag is handed to this function, which just records the formatted value. It captures
    // Arrastados by reference, so it has to be cleared before the test returns.
    DefineExecutaArrasto([&](QWidget*, std::unique_ptr<TDragMonetario> Dados) {
        Arrastados.push_back(Dados->GetValor()->GetTextoFormatado());
    });
    QWidget* Area = Frame.DbgDiscriminado->viewport();
    for (const int Coluna : {int(TFrResumo::ColTotRend), int(TFrResumo::ColNome)}) {
        const QPoint Inicio =
            Frame.DbgDiscriminado->visualItemRect(Frame.DbgDiscriminado->item(0, Coluna)).center();
        QTest::mousePress(Area, Qt::LeftButton, {}, Inicio);
        // A move has no button of its own, so the first argument is NoButton; LeftButton in the
        // set of held buttons tells the grid that the press is still on. Ten pixels is short of
        // the 20 needed.
        QMouseEvent Pouco(QEvent::MouseMove, Inicio + QPoint(0, 10),
                          Area->mapToGlobal(Inicio + QPoint(0, 10)), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(Area, &Pouco);
        // The money column runs first and leaves one entry, so the count before the long move is 0
        // for it and 1 for the name column.
        EXPECT_EQ(Arrastados.size(), Coluna == TFrResumo::ColNome ? 1u : 0u);
        QMouseEvent Longe(QEvent::MouseMove, Inicio + QPoint(0, 25),
                          Area->mapToGlobal(Inicio + QPoint(0, 25)), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(Area, &Longe);
        QTest::mouseRelease(Area, Qt::LeftButton, {}, Inicio + QPoint(0, 25));
    }
    DefineExecutaArrasto({});
    // A single entry shows both halves: the 25-pixel move dragged the money value, and the same
    // move on the name added nothing.
    EXPECT_EQ(Arrastados, std::vector<QString>{"1.234.567,89"});
}
