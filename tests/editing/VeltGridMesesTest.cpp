/*
 * Drives three grids of monthly amounts with keys, mouse, clipboard, drags and direct calls, then
 * checks the cursor, the stored amounts, the messages and the drawn pixels. Cria picks the grid,
 * ItemTeste holds the declaration and item whose amounts it shows, and Formulario joins both in an
 * active window for the tests that depend on focus. Grid row 0 has the titles, rows 1 to 12 the
 * months, row 13 the totals and row 14 the 13th salary, which the item keeps as month 13. Amounts
 * are integers in ten-thousandths, so 1500,5 is stored as 15005000. A TGravadorMensagens must be
 * alive before the action whose messages a test counts.
 */
#include "VeltGridMeses.h"
#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "ControleVelt.h"
#include "Esperas.h"
#include "GravadorMensagens.h"
#include "Monetario.h"
#include "Velt.h"
#include "VeltCustomEdit.h"
#include "VeltItem.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An item of a declaration of that year under that code, to a person or a company.
struct ItemTeste {
    // The item gets a key because the grid takes no dropped value for an item without one;
    // SoltarValor clears the key again to show that.
    explicit ItemTeste(const QString& Ano = "2006", const QString& Codigo = "0561", bool Pessoa = true) {
        Velt.SetAnoRetencao(Ano);
        Item.CodigoRetencao.COD_RETENCAO = Codigo;
        Item.Beneficiario.SetNi(Pessoa ? "11144477735" : "11222333000181");
        Item.SetItemDK("1");
    }
    TVelt Velt;
    // Item is built with pointers to Velt, so Velt has to stay declared above it: members are
    // constructed in this order and destroyed in reverse.
    TVeltItem Item{&Velt, &Velt};
};

// Selects the grid class in the case tables. Cria and Nome both switch on it, so a new kind needs
// a branch in each.
enum class Tipo { Rendimentos, SubJudice, Compensacao };

// The caller owns the result. With a Parent, Qt would delete the grid as well, so such a caller
// must release the pointer, as Formulario does.
std::unique_ptr<TVeltGridMeses> Cria(Tipo T, QWidget* Parent = nullptr) {
    switch (T) {
    case Tipo::Rendimentos:
        return std::make_unique<TVeltGridRendimentos>(Parent);
    case Tipo::SubJudice:
        return std::make_unique<TVeltGridSubJudice>(Parent);
    case Tipo::Compensacao:
        return std::make_unique<TVeltGridCompensacao>(Parent);
    }
    return nullptr;
}

// Gives the class name without its leading T, for failure messages and for the names of the screen
// captures.
const char* Nome(Tipo T) {
    switch (T) {
    case Tipo::Rendimentos:
        return "VeltGridRendimentos";
    case Tipo::SubJudice:
        return "VeltGridSubJudice";
    case Tipo::Compensacao:
        return "VeltGridCompensacao";
    }
    return "";
}

// A form with an edit before and after the grid, shown and active.
struct Formulario {
    // The three widgets are created in the order Antes, Grid, Depois, and Qt's default Tab order
    // follows creation. The tests of Tab and Shift+Tab rely on that.
    explicit Formulario(Tipo T) {
        auto* Layout = new QVBoxLayout(&Janela);
        Antes = new TVeltEdit(&Janela);
        // Released because Janela, as the Qt parent, deletes the grid; a unique_ptr kept here
        // would delete it twice.
        Grid = Cria(T, &Janela).release();
        Depois = new TVeltEdit(&Janela);
        Layout->addWidget(Antes);
        Layout->addWidget(Grid);
        Layout->addWidget(Depois);
        Grid->setFixedSize(590, 269);
        Grid->SetVeltItem(&Dados.Item);
        Janela.show();
        Janela.activateWindow();
        // Keyboard focus works only in the active window, so nothing may be typed before this wait
        // ends. EXPECT is used because the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Janela, PrazoEsperaMs));
        // The grid already has the focus when a test starts. Callbacks that a test sets afterwards
        // do not count this first entry.
        Grid->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Stays the first member, since a QApplication must exist before any QWidget such as Janela is
    // constructed.
    QApplication& Aplicacao = AplicacaoTeste();
    // Declared before Janela so that the window and its grid are destroyed first, while the item
    // the grid points to still exists.
    ItemTeste Dados;
    QWidget Janela;
    TVeltEdit* Antes;
    TVeltGridMeses* Grid;
    TVeltEdit* Depois;
};

// Types as the user does: every key goes to the widget that has the focus then (the first one opens
// the cell's editor).
void Digita(const QString& Texto) {
    // Needs an active window, as QApplication::focusWidget() is null without one. The focus is
    // asked for again at each character because it moves from the grid to the editor after the
    // first.
    for (QChar C : Texto)
        QTest::keyClicks(QApplication::focusWidget(), QString(C));
}

} // namespace

// Each case starts at Col, Row, sends one key and compares the cell reached. Fixed cells and the
// totals row are stepped over, and the ends of the editable area join: Left from the first cell
// 1,1 gives 3,12 without the 13th salary and 3,14 with it.
TEST(VeltGridMeses, NavegacaoPorTeclas) {
    AplicacaoTeste();
    struct Caso {
        Tipo Grid;
        bool DecimoTerceiro;
        // Without the deduction column the last editable column of the income grid is 2 instead of
        // 3, so Right from 2,5 goes on to 1,6.
        bool Deducao;
        int Col, Row;
        Qt::Key Tecla;
        int ColFinal, RowFinal;
    };
    // clang-format off
    const Caso Casos[] = {
        {Tipo::Rendimentos, true, true, 3, 1, Qt::Key_Right, 1, 2},   // end of a row: next row
        {Tipo::Rendimentos, true, true, 1, 2, Qt::Key_Left, 3, 1},
        {Tipo::Rendimentos, true, true, 1, 12, Qt::Key_Down, 1, 14},  // over the totals to the 13th
        {Tipo::Rendimentos, true, true, 1, 14, Qt::Key_Down, 2, 1},   // bottom: top of the next column
        {Tipo::Rendimentos, true, true, 2, 14, Qt::Key_Up, 2, 12},
        {Tipo::Rendimentos, true, true, 3, 14, Qt::Key_Return, 1, 1}, // last cell wraps to the first
        {Tipo::Rendimentos, true, true, 1, 1, Qt::Key_Up, 3, 14},
        {Tipo::Rendimentos, false, true, 1, 12, Qt::Key_Down, 2, 1},  // never onto the totals
        {Tipo::Rendimentos, false, true, 3, 12, Qt::Key_Right, 1, 1},
        {Tipo::Rendimentos, false, true, 1, 1, Qt::Key_Left, 3, 12},
        {Tipo::Rendimentos, true, false, 2, 5, Qt::Key_Right, 1, 6},  // three columns
        {Tipo::SubJudice, true, true, 4, 3, Qt::Key_Right, 1, 4},
        {Tipo::Compensacao, true, true, 2, 1, Qt::Key_Right, 3, 1},   // only the two compensations
        {Tipo::Compensacao, true, true, 3, 1, Qt::Key_Right, 2, 2},
        {Tipo::Compensacao, true, true, 2, 1, Qt::Key_Left, 3, 14},
        {Tipo::Compensacao, false, true, 3, 12, Qt::Key_Down, 2, 1},  // last column wraps to the first
    };
    // clang-format on
    for (const Caso& c : Casos) {
        auto Grid = Cria(c.Grid);
        // Both settings come before the cell is selected, because they decide which rows and
        // columns exist and where the area wraps.
        Grid->SetDecimoTerceiro(c.DecimoTerceiro);
        Grid->SetDeducao(c.Deducao);
        Grid->SelecionaCelula(c.Col, c.Row);
        // The key is sent straight to the grid, which is neither shown nor focused here; moving
        // the cursor needs no window.
        QTest::keyClick(Grid.get(), c.Tecla);
        EXPECT_EQ(Grid->Col(), c.ColFinal) << Nome(c.Grid) << " " << c.Col << "," << c.Row << " " << c.Tecla;
        EXPECT_EQ(Grid->Row(), c.RowFinal) << Nome(c.Grid) << " " << c.Col << "," << c.Row << " " << c.Tecla;
    }
}

TEST(VeltGridMeses, AreaDeUmaCelulaEPartidaForaDaAreaNaoMovem) {
    AplicacaoTeste();
    TVeltGridRendimentos Grid;
    // The counts include the fixed column 0 and row 0, so two by two leaves 1,1 as the single
    // editable cell. Each of the four directions must end there again instead of searching on for
    // another cell.
    Grid.SetColCount(2);
    Grid.SetRowCount(2);
    for (int Direcao = 1; Direcao <= 4; ++Direcao) {
        Grid.Navega(Direcao);
        EXPECT_EQ(Grid.Col(), 1);
        EXPECT_EQ(Grid.Row(), 1);
    }
    TVeltGridRendimentos Outro;
    // Cell 0,0 is a fixed one. Navigation that starts outside the editable area leaves the cursor
    // where it is, without jumping to the first cell.
    Outro.SelecionaCelula(0, 0);
    Outro.Navega(1);
    EXPECT_EQ(Outro.Col(), 0);
    EXPECT_EQ(Outro.Row(), 0);
}

TEST(VeltGridMeses, ColunasETitulosSemDeducao) {
    AplicacaoTeste();
    TVeltGridRendimentos Grid;
    ItemTeste D;
    // The 13th salary gets an amount too, so that a total which wrongly included it would show
    // 13,50 instead of 12,50.
    D.Item.Tributaveis.GetImposto(3)->SetTexto("12,5");
    D.Item.Tributaveis.GetImposto(MesDecimoTerceiro)->SetTexto("1");
    Grid.SetVeltItem(&D.Item);
    // Hiding the deduction moves the tax from column 3 to column 2; the title, the months and the
    // total must all move with it.
    Grid.SetDeducao(false);
    EXPECT_EQ(Grid.ColCount(), 3);
    EXPECT_EQ(Grid.ObtemTextoCelula(2, 0), u"Imposto Retido");
    EXPECT_EQ(Grid.ObtemTextoCelula(2, 3), u"12,50");
    EXPECT_EQ(Grid.ObtemTextoCelula(0, 13), u"Totais");
    EXPECT_EQ(Grid.ObtemTextoCelula(2, 13), u"12,50"); // months 1 to 12 only
    EXPECT_EQ(Grid.ObtemTextoCelula(0, 14), u"13º Salário");
    EXPECT_EQ(Grid.ObtemTextoCelula(2, 14), u"1,00");
    // The title is set by the column's number in the full layout. Column 3 is the tax there, so
    // the new title appears in column 2 while the deduction is hidden.
    Grid.DefineTituloColuna(3, "Valor Retido");
    EXPECT_EQ(Grid.ObtemTextoCelula(2, 0), u"Valor Retido");
    Grid.SetDecimoTerceiro(false);
    // The title row, twelve months and the totals: 1 + 12 + 1 = 14. The totals are then the last
    // row and still cannot be edited.
    EXPECT_EQ(Grid.RowCount(), 14);
    EXPECT_FALSE(Grid.CelulaEditavel(1, 13));
}

TEST(VeltGridMeses, TabSaiNasPontasESaidaVoltaAoInicioComUmaVerificacao) {
    Formulario F(Tipo::Rendimentos);
    TGravadorMensagens Gravador;
    int Entradas = 0;
    int Saidas = 0;
    // Set after Formulario has focused the grid, so both counters start from zero with the grid
    // already entered.
    F.Grid->OnEnter = [&](QObject*) { ++Entradas; };
    F.Grid->OnExit = [&](QObject*) { ++Saidas; };
    // Typing in a cell and leaving it is no exit from the grid.
    Digita("5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(Entradas, 0);
    EXPECT_EQ(Saidas, 0);
    // The last cell of the full layout. Tab wraps nowhere from here: it leaves the grid, and the
    // cursor is put back on the first cell for the next entry.
    F.Grid->SelecionaCelula(3, 14);
    QTest::keyClick(F.Grid, Qt::Key_Tab);
    EXPECT_TRUE(F.Depois->hasFocus());
    EXPECT_EQ(Saidas, 1);
    EXPECT_EQ(F.Grid->Col(), 1);
    EXPECT_EQ(F.Grid->Row(), 1);

    F.Grid->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Entradas, 1);
    // The cursor is on 1,1 after the exit above, which is the cell where Shift+Tab leaves the grid
    // backwards.
    QTest::keyClick(F.Grid, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(F.Antes->hasFocus());

    // Tab inside the grid moves between cells.
    F.Grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(F.Grid, Qt::Key_Tab);
    EXPECT_TRUE(F.Grid->hasFocus());
    EXPECT_EQ(F.Grid->Col(), 2);

    // A row whose tax reaches its income warns once when the grid is left, and the cursor goes back.
    F.Dados.Item.Tributaveis.GetRendimento(5)->SetTexto("100");
    // Written straight to the item, so no cell is edited and no message comes yet. The tax equals
    // the income, 100 against 100, which is enough for warning 101.
    F.Dados.Item.Tributaveis.GetImposto(5)->SetTexto("100");
    F.Grid->SelecionaCelula(2, 5);
    EXPECT_EQ(Gravador.Quantidade(), 0u);
    // The focus is moved by code and not by Tab, which shows that the check belongs to losing the
    // focus and not to the key.
    F.Depois->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(Gravador.Quantidade(), 1u);
    EXPECT_EQ(Gravador.Ultima().Texto, TErro::MontaMensagem(101, {}));
    EXPECT_EQ(Gravador.Ultima().Tipo, mtWarning);
    EXPECT_EQ(F.Grid->Col(), 1);
    // The warning does not hold the cursor in row 5; leaving the grid resets it to 1,1 all the
    // same.
    EXPECT_EQ(F.Grid->Row(), 1);
}

TEST(VeltGridMeses, CelulaDigitadaGravaAoSairETotalAcompanha) {
    Formulario F(Tipo::Rendimentos);
    TGravadorMensagens Gravador;
    Digita("1500,5");
    ASSERT_TRUE(F.Grid->EditorVisivel());
    // Nothing is stored while typing.
    EXPECT_EQ(F.Dados.Item.Tributaveis.GetRendimento(1)->GetValorComSinal(), 0);
    // Sent to the editor, which has the focus while a cell is edited. Down closes it, stores the
    // amount and moves the cursor to row 2.
    QTest::keyClick(F.Grid->Editor(), Qt::Key_Down);
    EXPECT_FALSE(F.Grid->EditorVisivel());
    EXPECT_EQ(F.Grid->Row(), 2);
    // 1500,5 times the scale of 10000 is 15005000. The cell then shows the amount with two
    // decimals and a point of thousands.
    EXPECT_EQ(F.Dados.Item.Tributaveis.GetRendimento(1)->GetValorComSinal(), 15005000);
    EXPECT_EQ(F.Grid->ObtemTextoCelula(1, 1), u"1.500,50");
    EXPECT_EQ(F.Grid->ObtemTextoCelula(1, 13), u"1.500,50");

    // The second decimal moves on to the next cell by itself.
    Digita("2,25");
    QApplication::processEvents();
    // Typing 2,25 completes two decimals, so the value of row 2 is stored and the cursor goes from
    // column 1 to column 2 without a navigation key. The total becomes 1500,50 + 2,25 = 1502,75.
    EXPECT_EQ(F.Grid->Col(), 2);
    EXPECT_EQ(F.Dados.Item.Tributaveis.GetRendimento(2)->GetValorComSinal(), 22500);
    EXPECT_EQ(F.Grid->ObtemTextoCelula(1, 13), u"1.502,75");

    // Esc gives the cell its value back; a store on leaving the grid keeps the typed value.
    Digita("9");
    // A single digit leaves the decimals open, so the cursor waits in the cell and Esc can still
    // drop the 9.
    EXPECT_EQ(F.Grid->Col(), 2);
    QTest::keyClick(F.Grid->Editor(), Qt::Key_Escape);
    EXPECT_EQ(F.Grid->Col(), 2);
    EXPECT_FALSE(F.Grid->EditorVisivel());
    EXPECT_EQ(F.Dados.Item.Tributaveis.GetDeducao(2)->GetValorComSinal(), 0);
    Digita("7");
    // Stores the text still in the editor, without a key that leaves the cell: 7 becomes 70000. A
    // true result tells the caller that nothing stops it from going on.
    EXPECT_TRUE(F.Grid->ValidaLinhaAtual());
    EXPECT_EQ(F.Dados.Item.Tributaveis.GetDeducao(2)->GetValorComSinal(), 70000);
    // Reports each unexpected message by its text, which tells more than a wrong count would.
    for (const auto& M : Gravador.Mensagens())
        ADD_FAILURE() << M.Texto;
    CapturaTela(F.Janela, "VeltGridRendimentos-digitado");
    EXPECT_EQ(TextosQueNaoCabem(F.Janela), QString());
}

TEST(VeltGridMeses, CelulaRecusadaImpedeOFechamento) {
    Formulario F(Tipo::Rendimentos);
    TGravadorMensagens Gravador;
    QApplication::clipboard()->setText("999999999999");
    QTest::keyClick(F.Grid, Qt::Key_V, Qt::ControlModifier);
    // False means that the amount was refused. The editor stays open with the pasted text, so that
    // the user can correct it.
    EXPECT_FALSE(F.Grid->ValidaLinhaAtual());
    ASSERT_EQ(Gravador.Quantidade(), 1u);
    EXPECT_TRUE(Gravador.Ultima().Texto.contains("99.999.999.999,99")) << Gravador.Ultima().Texto;
    EXPECT_TRUE(F.Grid->EditorVisivel());
    EXPECT_EQ(F.Grid->Editor()->text(), u"999999999999");
    // The cursor does not leave the refused cell.
    QTest::keyClick(F.Grid->Editor(), Qt::Key_Down);
    EXPECT_EQ(F.Grid->Row(), 1);
    // The refused text never reaches the item, which keeps its zero even after the attempt to move
    // away.
    EXPECT_EQ(F.Dados.Item.Tributaveis.GetRendimento(1)->GetValorComSinal(), 0);
}

TEST(VeltGridMeses, CopiaCelula) {
    Formulario F(Tipo::Compensacao);
    F.Dados.Item.Compensacao.GetAnoCalendario(1)->SetTexto("1234,5");
    // In this grid column 2 holds the compensation of the calendar year and column 1 the tax,
    // which is why the editable cells begin at column 2.
    F.Grid->SelecionaCelula(2, 1);
    QTest::keyClick(F.Grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"1234,50");
    // The copied form depends on this flag: 1234,50 from an editable grid, but 1.234,50, with the
    // point of thousands, from a read-only one.
    F.Grid->ReadOnly = true;
    QTest::keyClick(F.Grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"1.234,50");
    // A read-only grid never opens its editor.
    Digita("5");
    EXPECT_FALSE(F.Grid->EditorVisivel());
}

TEST(VeltGridMeses, CompensacaoAtualizaTotais) {
    Formulario F(Tipo::Compensacao);
    TGravadorMensagens Gravador;
    // The tax of month 4 is set on the item, as the compensation grid shows it in column 1 but
    // does not let the cursor onto it.
    F.Dados.Item.Tributaveis.GetImposto(4)->SetTexto("10");
    F.Grid->SelecionaCelula(2, 4);
    Digita("5");
    QTest::keyClick(F.Grid->Editor(), Qt::Key_Right);
    Digita("2,5");
    // 2,5 has one decimal, so the cell does not move on by itself and the editor is still open to
    // receive Return.
    QTest::keyClick(F.Grid->Editor(), Qt::Key_Return);
    // Column 4 adds up the row: 10 + 5 + 2,5 = 17,50. With no other month filled, row 13 repeats
    // the amount of each column.
    EXPECT_EQ(F.Grid->ObtemTextoCelula(4, 4), u"17,50");
    EXPECT_EQ(F.Grid->ObtemTextoCelula(4, 13), u"17,50");
    EXPECT_EQ(F.Grid->ObtemTextoCelula(2, 13), u"5,00");
    EXPECT_EQ(F.Grid->ObtemTextoCelula(1, 13), u"10,00");
    CapturaTela(*F.Grid, "VeltGridCompensacao-totais");
    EXPECT_EQ(TextosQueNaoCabem(*F.Grid), QString());
}

// Calls the rule by itself, without a grid. The result is the number of the message that refuses
// the month, or 0 where it is admitted. The same code can change with the month, as 3249 in 2002
// does (month 1 admitted, month 2 refused with 198), or with the beneficiary, as 8045 does in
// month 2 (197 for a person, 0 for a company).
TEST(VeltGridMeses, RegraDosMesesDe2002E2003) {
    struct Caso {
        const char* Ano;
        const char* Codigo;
        int Mes;
        bool Pessoa;
        quint16 Mensagem;
    };
    // clang-format off
    const Caso Casos[] = {
        {"2002", "3249", 1, true, 0}, {"2002", "3249", 2, true, 198}, {"2002", "6799", 13, false, 198},
        {"2002", "3251", 12, false, 198}, {"2002", "8045", 2, true, 197}, {"2002", "8045", 2, false, 0},
        {"2002", "8045", 1, true, 0}, {"2002", "0561", 5, true, 0},
        {"2003", "6891", 1, true, 199}, {"2003", "6904", 1, false, 199}, {"2003", "6891", 2, true, 0},
        {"2003", "6875", 2, true, 200}, {"2003", "8863", 1, true, 200}, {"2003", "9060", 3, true, 0},
        {"2003", "3249", 5, true, 0}, // the verification, not the typing, judges later years
        {"2004", "3249", 5, true, 0}, {"2001", "6891", 1, true, 0},
    };
    // clang-format on
    for (const Caso& c : Casos)
        EXPECT_EQ(RegraMesDigitado(c.Ano, c.Codigo, c.Mes, c.Pessoa), c.Mensagem)
            << c.Ano << " " << c.Codigo << " " << c.Mes;
}

TEST(VeltGridMeses, ValorDeMesNaoAdmitidoViraZero) {
    AplicacaoTeste();
    struct Caso {
        const char* Ano;
        const char* Codigo;
        int Row;
        const char* Valor;
        quint16 Mensagem; // 0: stored
        qint32 Contexto;
    };
    // The rule looks at the amount and not at the text: ",5" is half a unit and is refused, while
    // "00" and "0,00" are zero and pass even in a month that admits nothing.
    const Caso Casos[] = {
        {"2002", "3249", 2, "150,00", 198, 50600}, {"2002", "3249", 1, "150,00", 0, 0},
        {"2003", "6891", 1, "150,00", 199, 0},     {"2003", "6891", 2, "150,00", 0, 0},
        {"2003", "6891", 1, ",5", 199, 0},         {"2003", "6891", 1, "00", 0, 0},
        {"2003", "6891", 1, "0,00", 0, 0},
    };
    for (const Caso& c : Casos) {
        ItemTeste D(c.Ano, c.Codigo);
        // The month starts with 1 so that a refusal can be seen to clear it; from an empty month,
        // zero could also mean that nothing was touched.
        D.Item.Tributaveis.GetRendimento(c.Row)->SetTexto("1");
        TVeltGridRendimentos Grid;
        Grid.SetVeltItem(&D.Item);
        TGravadorMensagens Gravador;
        // Stores a text as if typed in the cell, without opening an editor.
        Grid.GravaTextoCelula(1, c.Row, c.Valor);
        qint64 Esperado = 0;
        // A text that begins with a comma gets a zero in front before it is converted. The result
        // is compared only in the cases that store: "150,00" gives 1500000.
        TMonetario::ConverteTexto(QString(c.Valor).startsWith(',') ? "0" + QString(c.Valor) : c.Valor,
                                  Esperado);
        const QString Onde = QString(c.Ano) + " " + c.Codigo + " " + c.Valor;
        if (c.Mensagem == 0) {
            EXPECT_EQ(Gravador.Quantidade(), 0u) << Onde;
            EXPECT_EQ(D.Item.Tributaveis.GetRendimento(c.Row)->GetValorComSinal(), Esperado) << Onde;
        } else {
            // A refusal gives exactly one error message, with the code of the item filled into its
            // text and the help context of the case: 50600 with message 198, 0 with 199.
            ASSERT_EQ(Gravador.Quantidade(), 1u) << Onde;
            EXPECT_EQ(Gravador.Ultima().Texto, TErro::MontaMensagem(c.Mensagem, c.Codigo)) << Onde;
            EXPECT_EQ(Gravador.Ultima().Tipo, mtError) << Onde;
            EXPECT_EQ(Gravador.Ultima().ContextoAjuda, c.Contexto) << Onde;
            EXPECT_EQ(D.Item.Tributaveis.GetRendimento(c.Row)->GetValorComSinal(), 0) << Onde;
        }
    }
}

// The rule of the month sees the amount that the month stores: typed with points of thousands (or
// other signs the amount leaves out) it is still refused where the month admits none.
TEST(VeltGridMeses, RegraDoMesVeOValorGuardado) {
    AplicacaoTeste();
    struct Caso {
        int Row;
        const char* Valor;
        quint16 Mensagem; // 0: stored
        qint64 Guardado;
    };
    // Month 1 of 2003 is refused for this code and month 2 is not, so the same "1.500,00" ends as
    // 0 in one and as 1500 units in the other. "R$ 7" counts as 7 and is refused; a lone point
    // holds no amount and passes as zero.
    const Caso Casos[] = {
        {1, "1.500,00", 199, 0},
        {1, "R$ 7", 199, 0},
        {2, "1.500,00", 0, 1500 * TMonetario::Escala},
        {2, ".", 0, 0},
    };
    for (const Caso& c : Casos) {
        ItemTeste D("2003", "6891");
        TVeltGridRendimentos Grid;
        Grid.SetVeltItem(&D.Item);
        TGravadorMensagens Gravador;
        Grid.GravaTextoCelula(1, c.Row, c.Valor);
        // Stops the test on a wrong count, because the text of the last message is read next.
        ASSERT_EQ(Gravador.Quantidade(), c.Mensagem ? 1u : 0u) << c.Valor;
        if (c.Mensagem) {
            EXPECT_EQ(Gravador.Ultima().Texto, TErro::MontaMensagem(c.Mensagem, "6891")) << c.Valor;
        }
        EXPECT_EQ(D.Item.Tributaveis.GetRendimento(c.Row)->GetValorComSinal(), c.Guardado) << c.Valor;
    }
}

// Each grid compares its own amounts. The income grid warns when the tax reaches the income, so
// 100 of 100 gives 101 and 99,99 none. The sub judice grid warns when the tax (308) or the deposit
// (309) exceeds the income; equal amounts pass, and if both exceed it only 308 comes. The
// compensation grid gives 115 at 100 of 100, but nothing at 99.
TEST(VeltGridMeses, AvisosDeLinha) {
    AplicacaoTeste();
    struct Caso {
        Tipo Grid;
        const char* Rendimento;
        const char* Imposto;
        const char* Deposito;
        const char* Compensacao;
        quint16 Mensagem;
    };
    // clang-format off
    const Caso Casos[] = {
        {Tipo::Rendimentos, "100", "100", "0", "0", 101},
        {Tipo::Rendimentos, "100", "99,99", "0", "0", 0},
        {Tipo::Rendimentos, "0", "10", "0", "0", 0},        // no income: nothing to compare
        {Tipo::Rendimentos, "100", "0", "0", "100", 0},     // no tax of its own
        {Tipo::SubJudice, "100", "100,01", "0", "0", 308},
        {Tipo::SubJudice, "100", "100,01", "200", "0", 308},
        {Tipo::SubJudice, "100", "50", "100,01", "0", 309},
        {Tipo::SubJudice, "100", "100", "100", "0", 0},
        {Tipo::Compensacao, "100", "0", "0", "100", 115},
        {Tipo::Compensacao, "100", "0", "0", "99", 0},
        {Tipo::Compensacao, "0", "0", "0", "0", 0},
    };
    // clang-format on
    for (const Caso& c : Casos) {
        ItemTeste D;
        // For months 1 to 12 the number of the month is also the number of the grid row, so Mes
        // serves the item and ValidaLinha alike.
        const int Mes = 7;
        if (c.Grid == Tipo::SubJudice) {
            D.Item.SubJudice.GetRendimento(Mes)->SetTexto(c.Rendimento);
            D.Item.SubJudice.GetImposto(Mes)->SetTexto(c.Imposto);
            D.Item.SubJudice.GetDeposito(Mes)->SetTexto(c.Deposito);
        } else {
            D.Item.Tributaveis.GetRendimento(Mes)->SetTexto(c.Rendimento);
            D.Item.Tributaveis.GetImposto(Mes)->SetTexto(c.Imposto);
        }
        // Filled for each kind of grid; the income grid must ignore it, as its case with 100 of
        // compensation and no tax shows.
        D.Item.Compensacao.GetAnoCalendario(Mes)->SetTexto(c.Compensacao);
        auto Grid = Cria(c.Grid);
        Grid->SetVeltItem(&D.Item);
        TGravadorMensagens Gravador;
        // True even in the cases that warn: a warning informs the user but does not refuse the
        // row.
        EXPECT_TRUE(Grid->ValidaLinha(Mes));
        const QString Onde = QString(Nome(c.Grid)) + " " + c.Rendimento + " " + c.Imposto;
        if (c.Mensagem == 0) {
            EXPECT_EQ(Gravador.Quantidade(), 0u) << Onde;
        } else {
            ASSERT_EQ(Gravador.Quantidade(), 1u) << Onde;
            EXPECT_EQ(Gravador.Ultima().Texto, TErro::MontaMensagem(c.Mensagem, {})) << Onde;
            EXPECT_EQ(Gravador.Ultima().Tipo, mtWarning) << Onde;
        }
    }
}

TEST(VeltGridMeses, AjustaDimensoes) {
    AplicacaoTeste();
    struct Caso {
        int Largura, Altura;
        bool DecimoTerceiro, Deducao;
        int AlturaPadrao, AlturaTitulo, AlturaTotais;
        int Coluna1, Demais;
    };
    // For 600 by 300 the height gives (300 - 15 - 3) / 15 = 18, rest 300 - 19*15 - 3 = 12, so the
    // title and the totals both get 18 + 6 = 24. The width leaves 600 - 64 - 3 - 4 = 529 for three
    // columns: 176 each, and the pixel left over makes the first one 177.
    const Caso Casos[] = {
        // (269 - 15 - 3) / 15 = 16; rest 11: header 21, totals 32 + 11 - 21 = 22.
        {590, 269, true, true, 16, 21, 22, 173, 173},
        // 14 rows: (269 - 14 - 3) / 14 = 18; rest 269 - 19*14 - 3 = 0.
        {590, 269, false, true, 18, 18, 18, 173, 173},
        // three columns: free 590 - 64 - 3 - 3 = 520, share 260.
        {590, 269, true, false, 16, 21, 22, 260, 260},
        {600, 300, true, true, 18, 24, 24, 177, 176},
        // A window squeezed to nothing gives empty rows and columns, never negative ones.
        {10, 10, true, true, 0, 0, 0, 0, 0},
    };
    for (const Caso& c : Casos) {
        TVeltGridRendimentos Grid;
        Grid.SetDecimoTerceiro(c.DecimoTerceiro);
        Grid.SetDeducao(c.Deducao);
        Grid.resize(c.Largura, c.Altura);
        // Called by hand because Qt holds back the resize event of a widget that is not shown yet.
        Grid.AjustaDimensoes();
        EXPECT_EQ(Grid.RowHeights(1), c.AlturaPadrao) << c.Largura << "x" << c.Altura;
        EXPECT_EQ(Grid.RowHeights(0), c.AlturaTitulo) << c.Largura << "x" << c.Altura;
        EXPECT_EQ(Grid.RowHeights(13), c.AlturaTotais) << c.Largura << "x" << c.Altura;
        EXPECT_EQ(Grid.ColWidths(1), c.Coluna1) << c.Largura << "x" << c.Altura;
        EXPECT_EQ(Grid.ColWidths(Grid.ColCount() - 1), c.Demais) << c.Largura << "x" << c.Altura;
        // The cells drawn fill the grid, seen near the left of the last column (clear of its
        // right-aligned amounts): the title in its blue, and the last row (the 13th salary's white,
        // else the totals' grey) down to the grid line just above the frame; a grid squeezed to
        // nothing draws no title.
        const QImage Imagem = Grid.grab().toImage();
        // Four pixels inside the last column: for a width of 590 and a column of 173 that is 590 -
        // 173 + 4 = 421.
        const int X = Grid.width() - c.Demais + 4;
        const auto Cor = [&](int Y) { return Imagem.pixelColor(X, Y).name(); };
        const QString Azul = QColor(0, 0, 255).name();
        if (c.AlturaPadrao == 0) {
            EXPECT_NE(Imagem.pixelColor(Imagem.rect().center()).name(), Azul) << c.Largura << "x" << c.Altura;
            // With rows of height zero there is no title or last row to look for, so the pixel
            // checks below do not apply.
            continue;
        }
        const QPalette& Cores = Grid.palette();
        EXPECT_EQ(Cor(c.AlturaTitulo / 2), Azul) << c.Largura << "x" << c.Altura;
        EXPECT_EQ(Cor(Grid.height() - 4),
                  Cores.color(c.DecimoTerceiro ? QPalette::Base : QPalette::Button).name())
            << c.Largura << "x" << c.Altura;
        EXPECT_EQ(Cor(Grid.height() - 3), Cores.color(QPalette::Mid).name()) << c.Largura << "x" << c.Altura;
    }
}

TEST(VeltGridMeses, SoltarValor) {
    AplicacaoTeste();
    struct Caso {
        bool ComChave;
        bool SomenteLeitura;
        int Col, Row;
        bool Aceito;
    };
    const Caso Casos[] = {
        {true, false, 1, 2, true},  {false, false, 1, 2, false}, // the item is not stored yet
        {true, true, 1, 2, false},  {true, false, 1, 13, false}, // the totals row
        {true, false, 0, 2, false},
    };
    for (const Caso& c : Casos) {
        ItemTeste D;
        if (!c.ComChave)
            D.Item.SetItemDK({});
        TVeltGridRendimentos Grid;
        Grid.resize(590, 269);
        Grid.SetVeltItem(&D.Item);
        Grid.ReadOnly = c.SomenteLeitura;
        TDragMonetario Dados("1.500,25");
        // The rectangle depends on the row and column sizes, so the grid is resized before the
        // point is taken.
        const QPoint Ponto = Grid.RetanguloCelula(c.Col, c.Row).center();
        // Enter, move and drop are sent in the order of a real drag, and to the viewport, because
        // that is the widget under the mouse in a scroll area.
        QDragEnterEvent Entra(Ponto, Qt::CopyAction, &Dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Grid.viewport(), &Entra);
        QDragMoveEvent Sobre(Ponto, Qt::CopyAction, &Dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Grid.viewport(), &Sobre);
        EXPECT_EQ(Sobre.isAccepted(), c.Aceito) << c.Col << "," << c.Row;
        // Sent even when the move was refused, so the drop itself must also leave the item
        // unchanged.
        QDropEvent Solta(Ponto, Qt::CopyAction, &Dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Grid.viewport(), &Solta);
        // Cell 1,2 is the income of month 2. An accepted drop of 1.500,25 stores 15002500 there;
        // the refused ones leave it zero, whichever cell they aimed at.
        EXPECT_EQ(D.Item.Tributaveis.GetRendimento(2)->GetValorComSinal(), c.Aceito ? 15002500 : 0);
    }
}

TEST(VeltGridMeses, Telas) {
    for (Tipo T : {Tipo::Rendimentos, Tipo::SubJudice, Tipo::Compensacao}) {
        Formulario F(T);
        for (int Mes = 1; Mes <= 13; ++Mes) {
            // Amounts grow with the month, so each row shows a different number and two swapped
            // rows would be seen in the capture.
            F.Dados.Item.Tributaveis.GetRendimento(Mes)->SetValor(Mes * 1234567);
            F.Dados.Item.Tributaveis.GetImposto(Mes)->SetValor(Mes * 12345);
            F.Dados.Item.SubJudice.GetRendimento(Mes)->SetValor(Mes * 7654321);
            F.Dados.Item.SubJudice.GetDeposito(Mes)->SetValor(Mes * 10000);
            F.Dados.Item.Compensacao.GetAnosAnteriores(Mes)->SetValor(Mes * 500);
        }
        // Keeps the current column, since the first editable one differs between the grids: 1 in
        // the income grid, 2 in the compensation grid.
        F.Grid->SelecionaCelula(F.Grid->Col(), 3);
        F.Grid->viewport()->update();
        EXPECT_FALSE(CapturaTela(*F.Grid, QString(Nome(T)) + "-meses").isEmpty());
        EXPECT_EQ(TextosQueNaoCabem(*F.Grid), QString());
    }
}

// What is on screen after another item is shown, as the window holds it, is what the grid draws
// for that item from scratch: every amount and total is drawn again, titles and months stay.
TEST(VeltGridMeses, OutroItemNaTelaComoDesenhoNovo) {
    for (Tipo T : {Tipo::Rendimentos, Tipo::SubJudice, Tipo::Compensacao}) {
        SCOPED_TRACE(Nome(T));
        Formulario F(T);
        for (int Mes = 1; Mes <= 13; ++Mes) {
            F.Dados.Item.Tributaveis.GetRendimento(Mes)->SetValor(Mes * 1234567);
            F.Dados.Item.SubJudice.GetDeposito(Mes)->SetValor(Mes * 10000);
            F.Dados.Item.Compensacao.GetAnosAnteriores(Mes)->SetValor(Mes * 500);
        }
        F.Grid->viewport()->update();
        // The first item must really be on the screen before it is replaced; otherwise the second
        // would be drawn on an empty window and old amounts left behind could not show.
        QApplication::processEvents();
        ItemTeste Outro;
        Outro.Item.Tributaveis.GetImposto(2)->SetValor(987654);
        Outro.Item.SubJudice.GetRendimento(5)->SetValor(4321000);
        Outro.Item.Compensacao.GetAnosAnteriores(12)->SetValor(777700);
        F.Grid->SetVeltItem(&Outro.Item);
        QApplication::processEvents();
        QWidget* Area = F.Grid->viewport();
        const QPoint Origem = Area->mapTo(&F.Janela, QPoint(0, 0));
        // Takes the pixels that the window holds now, cut to the viewport's place in it. This asks
        // for no new painting, so a cell that was not redrawn still shows its old amount.
        const QImage NaTela =
            F.Janela.screen()
                ->grabWindow(F.Janela.winId(), Origem.x(), Origem.y(), Area->width(), Area->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        // Renders the whole viewport again, as the picture to compare with. Both images get the
        // same pixel format so that the comparison is about colours alone.
        const QImage Novo = Area->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(NaTela.size(), Novo.size());
        EXPECT_TRUE(NaTela == Novo);
        // Outro is declared after F and is destroyed first, so the grid has to let go of its item
        // before this round ends.
        F.Grid->SetVeltItem(nullptr);
    }
}

TEST(VeltGridMeses, EnterNaUltimaCelulaComOnPressEnter) {
    Formulario F(Tipo::Rendimentos);
    int Enter = 0;
    F.Grid->OnPressEnter = [&](QObject* Sender) {
        EXPECT_EQ(Sender, F.Grid);
        ++Enter;
    };
    // One cell before the last: the first Return merely moves to column 3 and must not call
    // OnPressEnter. The second, on the last cell, calls it once and also wraps to 1,1, with the
    // focus still in the grid.
    F.Grid->SelecionaCelula(2, 14);
    QTest::keyClick(F.Grid, Qt::Key_Return);
    EXPECT_EQ(Enter, 0);
    EXPECT_EQ(F.Grid->Col(), 3);
    QTest::keyClick(F.Grid, Qt::Key_Return);
    EXPECT_EQ(Enter, 1);
    EXPECT_EQ(F.Grid->Col(), 1);
    EXPECT_EQ(F.Grid->Row(), 1);
    EXPECT_TRUE(F.Grid->hasFocus());
}

TEST(VeltGridMeses, OutraJanelaNaoVerificaNemReposiciona) {
    Formulario F(Tipo::Rendimentos);
    TGravadorMensagens Gravador;
    F.Dados.Item.Tributaveis.GetRendimento(5)->SetTexto("100");
    // Row 5 would give warning 101 if it were verified, so a silent recorder shows that no check
    // ran.
    F.Dados.Item.Tributaveis.GetImposto(5)->SetTexto("100");
    F.Grid->SelecionaCelula(3, 5);
    Digita("7");
    QWidget Outra;
    Outra.show();
    Outra.activateWindow();
    // Stops here if the other window never becomes active, because the checks below would then
    // pass without proving anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Outra, PrazoEsperaMs));
    EXPECT_EQ(Gravador.Quantidade(), 0u);
    EXPECT_EQ(F.Grid->Row(), 5);
    EXPECT_TRUE(F.Grid->EditorVisivel());
    // The typed 7 is still pending: the item keeps its 100, stored as 1000000, and the editor
    // holds the 7 when the window comes back.
    EXPECT_EQ(F.Dados.Item.Tributaveis.GetImposto(5)->GetValorComSinal(), 1000000);
    F.Janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&F.Janela, PrazoEsperaMs));
    EXPECT_EQ(F.Grid->Editor()->text(), u"7");
}

TEST(VeltGridMeses, CliqueNaCelulaEColagem) {
    Formulario F(Tipo::Rendimentos);
    TGravadorMensagens Gravador;
    const QPoint Ponto = F.Grid->RetanguloCelula(2, 6).center();
    // The click goes to the viewport, whose coordinates RetanguloCelula uses.
    QTest::mouseClick(F.Grid->viewport(), Qt::LeftButton, {}, Ponto);
    EXPECT_EQ(F.Grid->Col(), 2);
    EXPECT_EQ(F.Grid->Row(), 6);
    // A click on a fixed cell or the totals row does not move.
    QTest::mouseClick(F.Grid->viewport(), Qt::LeftButton, {}, F.Grid->RetanguloCelula(0, 3).center());
    QTest::mouseClick(F.Grid->viewport(), Qt::LeftButton, {}, F.Grid->RetanguloCelula(2, 13).center());
    EXPECT_EQ(F.Grid->Row(), 6);

    // A paste without digits changes nothing; one with digits is stored on leaving the cell.
    QApplication::clipboard()->setText("abc");
    QTest::keyClick(F.Grid, Qt::Key_V, Qt::ControlModifier);
    // Goes to whichever widget has the focus after the paste, the editor or the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(F.Dados.Item.Tributaveis.GetDeducao(6)->GetValorComSinal(), 0);
    EXPECT_EQ(F.Grid->Row(), 7);
    QApplication::clipboard()->setText("R$ 12,34");
    QTest::keyClick(F.Grid, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // The currency sign and the space are left out of the paste, and 12,34 times 10000 gives
    // 123400. The Down before it had moved to row 7, so this lands in month 7.
    EXPECT_EQ(F.Dados.Item.Tributaveis.GetDeducao(7)->GetValorComSinal(), 123400);
    EXPECT_EQ(Gravador.Quantidade(), 0u);
}

// A drag begins once the pressed mouse is 12 pixels away: 11 is still a click, 12 drags. Neither a
// read-only grid nor a fixed cell starts one, not even at 30.
TEST(VeltGridMeses, ArrastoDeCelulaDepoisDe12Pixels) {
    AplicacaoTeste();
    struct Caso {
        bool SomenteLeitura;
        int Col, Row;
        int Distancia;
        bool Arrasta;
    };
    const Caso Casos[] = {
        {false, 1, 2, 11, false},
        {false, 1, 2, 12, true},
        {true, 1, 2, 30, false},
        {false, 0, 2, 30, false}, // a fixed cell drags nothing
    };
    for (const Caso& c : Casos) {
        std::vector<QString> Arrastados;
        // Replaces the running of the drag by a function that notes the amount, as a real QDrag
        // would block until the user drops it.
        DefineExecutaArrasto([&](QWidget*, std::unique_ptr<TDragMonetario> Dados) {
            Arrastados.push_back(Dados->GetValor()->GetTexto());
        });
        ItemTeste D;
        D.Item.Tributaveis.GetRendimento(2)->SetTexto("1234,5");
        TVeltGridRendimentos Grid;
        Grid.resize(590, 269);
        Grid.SetVeltItem(&D.Item);
        Grid.ReadOnly = c.SomenteLeitura;
        Grid.show();
        const QPoint Inicio = Grid.RetanguloCelula(c.Col, c.Row).center();
        QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, Inicio);
        QTest::mouseMove(Grid.viewport(), Inicio + QPoint(0, c.Distancia));
        QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, Inicio + QPoint(0, c.Distancia));
        ASSERT_EQ(Arrastados.size(), c.Arrasta ? 1u : 0u) << c.Col << " " << c.Distancia;
        if (c.Arrasta) {
            EXPECT_EQ(Arrastados.front(), u"1234,50");
        }
        // The function above refers to Arrastados, which ends with this round, so it must not stay
        // installed.
        DefineExecutaArrasto({});
    }
}
