/*
 * Drives the voucher and import grids the way a user does, with keys, typing, mouse drags and the
 * clipboard, and checks what the cells show. For the voucher grids, an item with monthly amounts
 * goes into a voucher and the voucher into the grid; ValidaLinhaAtual then brings the edited row
 * back to the voucher, where the tests read it. The import grids are filled cell by cell or line
 * by line and cannot be edited. Each test calls AplicacaoTeste first, because no widget can be
 * built without an application.
 */
#include "VeltGridComprovantes.h"
#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "Comprovante.h"
#include "Esperas.h"
#include "GravadorMensagens.h"
#include "RendimentoMensalPJ.h"
#include "TotaisVeltItem.h"
#include "VeltGridImportacao.h"
#include "VeltItem.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Amounts are whole numbers of ten-thousandths: Reais(1000) is 10000000 and shows as "1.000,00".
constexpr qint64 Reais(qint64 r) {
    return r * 10000;
}

// An item of one code with income and tax in the months given.
struct ItemCodigo {
    // Month M gets M thousand of income and M hundred of tax, so a value tells which month it came
    // from: month 12 shows 12.000,00 and 1.200,00. An empty list leaves the item with its code and
    // no amounts.
    ItemCodigo(const char* Codigo, const char* Regime, std::initializer_list<int> Meses) {
        Item.CodigoRetencao.COD_RETENCAO = Codigo;
        Item.CodigoRetencao.REGIME = Regime;
        Item.CodigoRetencao.RESUMO = "Trabalho assalariado";
        for (int M : Meses) {
            Item.Tributaveis.GetRendimento(M)->SetValor(Reais(1000) * M);
            Item.Tributaveis.GetImposto(M)->SetValor(Reais(100) * M);
        }
    }
    TVeltItem Item{nullptr, nullptr};
};

// The focus widget is looked up again for every character, since the first key may open a cell's
// editor and move the focus there. Some widget must already have the focus.
void Digita(const QString& Texto) {
    for (QChar C : Texto)
        QTest::keyClicks(QApplication::focusWidget(), QString(C));
}

} // namespace

TEST(VeltGridComprPJ, LinhasDoComprovanteENatureza) {
    AplicacaoTeste();
    TVeltGridComprPJ Grid;
    // Without a voucher only the title row remains and the grid hides itself.
    Grid.AssociaComprovante(nullptr);
    EXPECT_EQ(Grid.RowCount(), 1);
    EXPECT_TRUE(Grid.isHidden());

    ItemCodigo A("1708", "C", {1, 2, 12});
    TComprovantePJ C(nullptr);
    C.AdicionaItem(A.Item);
    Grid.show();
    Grid.AssociaComprovante(&C);
    // The title row and one row for each month with values; the empty months 3 to 11 get none, so
    // December directly follows February.
    ASSERT_EQ(Grid.RowCount(), 4);
    EXPECT_FALSE(Grid.isHidden());
    EXPECT_EQ(Grid.Col(), 2);
    // clang-format off
    const char* const Esperado[][5] = {
        {"Mês", "Código", "Natureza do Rendimento", "Rendimento", "Imposto"},
        {"Jan", "1708", "Trabalho assalariado", "1.000,00", "100,00"},
        {"Fev", "1708", "Trabalho assalariado", "2.000,00", "200,00"},
        {"Dez", "1708", "Trabalho assalariado", "12.000,00", "1.200,00"},
    };
    // clang-format on
    for (int R = 0; R < 4; ++R)
        for (int Col = 0; Col < 5; ++Col)
            EXPECT_EQ(Grid.ObtemTextoCelula(Col, R), QString::fromUtf8(Esperado[R][Col])) << Col << "," << R;
    for (int Col = 0; Col < 5; ++Col)
        EXPECT_EQ(Grid.CelulaEditavel(Col, 1), Col == 2) << Col;

    // Only the nature navigates; it starts from the nature's text.
    Grid.setFocus();
    QTest::keyClick(&Grid, Qt::Key_Down);
    EXPECT_EQ(Grid.Row(), 2);
    // Column 2 is the only one that can be entered, so Right goes on to the same column of the
    // next row.
    QTest::keyClick(&Grid, Qt::Key_Right);
    EXPECT_EQ(Grid.Col(), 2);
    EXPECT_EQ(Grid.Row(), 3);
    Grid.MostraEditor();
    ASSERT_TRUE(Grid.EditorVisivel());
    EXPECT_EQ(Grid.Editor()->text(), u"Trabalho assalariado");
    Grid.Editor()->setText("Bolsa de estudos");
    // QLineEdit clears its modified flag in setText; setting it again makes the new text count as
    // typed by the user.
    Grid.Editor()->setModified(true);
    EXPECT_TRUE(Grid.ValidaLinhaAtual());
    // Grid row 3 is entry 2 of the voucher, because row 0 holds the titles and the entries count
    // from zero. The February entry must keep its old text.
    EXPECT_EQ(C.GetRendimentoMensal(2)->GetNatRendimento(), u"Bolsa de estudos");
    EXPECT_EQ(C.GetRendimentoMensal(1)->GetNatRendimento(), u"Trabalho assalariado");
    CapturaTela(Grid, "VeltGridComprPJ-linhas");
    EXPECT_EQ(TextosQueNaoCabem(Grid), QString());
}

TEST(VeltGridComprPJ, LarguraDaNatureza) {
    AplicacaoTeste();
    struct Caso {
        int Largura;
        int Meses;
        int Natureza;
    };
    // The other four columns take 34 + 44 + 100 + 80 = 258 pixels, and 8 more are set aside, which
    // gives 266. Twelve rows bring the scroll bar and cost another 17, hence 283. At a width of
    // 500 only 234 would remain, so the minimum of 320 applies.
    const Caso Casos[] = {
        {620, 3, 620 - 266},
        {620, 12, 620 - 283}, // a vertical scroll bar takes its room
        {500, 3, 320},        // never narrower than that
    };
    for (const Caso& c : Casos) {
        ItemCodigo A("1708", "C", {});
        for (int M = 1; M <= c.Meses; ++M)
            A.Item.Tributaveis.GetRendimento(M)->SetValor(Reais(1));
        TComprovantePJ C(nullptr);
        C.AdicionaItem(A.Item);
        TVeltGridComprPJ Grid;
        Grid.resize(c.Largura, 269);
        Grid.AssociaComprovante(&C);
        // The widths depend on the grid's size and on its number of rows, so both are set before
        // this call.
        Grid.AjustaDimensoes();
        EXPECT_EQ(Grid.ColWidths(0), 34);
        EXPECT_EQ(Grid.ColWidths(1), 44);
        EXPECT_EQ(Grid.ColWidths(2), c.Natureza) << c.Largura << " " << c.Meses;
        EXPECT_EQ(Grid.ColWidths(3), 100);
        EXPECT_EQ(Grid.ColWidths(4), 80);
    }
}

TEST(VeltGridRendParcial, ParcelaCompensavelEditadaEAjustada) {
    AplicacaoTeste();
    TGravadorMensagens Gravador;
    TVeltGridRendParcial Grid;
    Grid.AssociaComprovante(nullptr);
    EXPECT_TRUE(Grid.isHidden());
    // This grid has two title rows, and its data starts at row 2.
    EXPECT_EQ(Grid.RowCount(), 2);

    // March alone: 3.000,00 of income and 300,00 of tax withheld, the limits for the edits below.
    ItemCodigo A("1889", "P", {3});
    TComprovantePF C(nullptr);
    C.AdicionaItem(A.Item);
    Grid.AssociaComprovante(&C);
    Grid.activateWindow();
    // Keys go to the focus widget, and there is one only while the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Grid, PrazoEsperaMs));
    ASSERT_EQ(Grid.RowCount(), 3);
    EXPECT_FALSE(Grid.isHidden());
    EXPECT_EQ(Grid.ObtemTextoCelula(0, 2), u"1889");
    EXPECT_EQ(Grid.ObtemTextoCelula(1, 2), u"3.000,00");
    EXPECT_EQ(Grid.ObtemTextoCelula(3, 2), u"0,00");
    EXPECT_EQ(Grid.ObtemTextoCelula(2, 0), u"Parcela de Tributação Exclusiva");
    EXPECT_EQ(Grid.ObtemTextoCelula(4, 1), u"Imposto Retido");
    // The exclusive part is worked out from the compensable one and cannot be typed; column 3 can.
    EXPECT_FALSE(Grid.CelulaEditavel(2, 2));
    EXPECT_TRUE(Grid.CelulaEditavel(3, 2));

    // The compensable tax is brought back within what the item withheld.
    Grid.setFocus();
    Grid.SelecionaCelula(3, 2);
    Digita("1000");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(Grid.Col(), 4);
    Digita("500");
    // Validation takes the typed 500,00 of tax down to the 300,00 withheld. The exclusive part is
    // what remains: 3.000 - 1.000 = 2.000,00 of income and 300 - 300 = 0,00 of tax.
    EXPECT_TRUE(Grid.ValidaLinhaAtual());
    const TRendimentoParcial& P = *C.GetRendimentoParcial(0);
    EXPECT_EQ(P.RendCompensavel.GetValor(), Reais(1000));
    EXPECT_EQ(P.IrrfCompensavel.GetValor(), Reais(300));
    EXPECT_EQ(Grid.ObtemTextoCelula(1, 2), u"2.000,00");
    EXPECT_EQ(Grid.ObtemTextoCelula(2, 2), u"0,00");
    Grid.SelecionaCelula(4, 2);
    QTest::keyClick(&Grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"300,00");
    // The tax was corrected silently, without a message to the user.
    EXPECT_EQ(Gravador.Quantidade(), 0u);
    CapturaTela(Grid, "VeltGridRendParcial-parcela");
    EXPECT_EQ(TextosQueNaoCabem(Grid), QString());
}

TEST(VeltGridImportacao, TitulosTextosELimites) {
    AplicacaoTeste();
    TVeltGridImpDecl Decl;
    // Seven leading columns and three for each of 13 periods: 7 + 39 = 46. Period n starts at
    // column 7 + 3 * (n - 1), so February is at 10 and the 13th salary at 43.
    EXPECT_EQ(Decl.ColCount(), 46);
    EXPECT_EQ(Decl.RowCount(), 21);
    struct Caso {
        int Col;
        const char* Titulo;
    };
    const Caso Titulos[] = {{0, "Ordem"},       {6, "Nome/Nome Empresarial"}, {7, "Rend. Jan"},
                            {8, "Dedução Jan"}, {9, "Imposto Jan"},           {10, "Rend. Fev"},
                            {43, "Rend. 13º"},  {45, "Imposto 13º"}};
    for (const Caso& c : Titulos)
        EXPECT_EQ(Decl.ObtemTextoCelula(c.Col, 0), QString::fromUtf8(c.Titulo)) << c.Col;
    EXPECT_EQ(Decl.ColWidths(6), 180);
    Decl.GravaTextoCelula(45, 20, "1,00");
    Decl.GravaTextoCelula(2, 1, "11144477735");
    Decl.GravaTextoCelula(2, 21, "fora"); // beyond the table: ignored
    // The title row refuses text too, as the unchanged "CPF/CNPJ" shows.
    Decl.GravaTextoCelula(2, 0, "título");
    EXPECT_EQ(Decl.ObtemTextoCelula(45, 20), u"1,00");
    EXPECT_EQ(Decl.ObtemTextoCelula(2, 21), u"");
    EXPECT_EQ(Decl.ObtemTextoCelula(2, 0), u"CPF/CNPJ");
    // Read-only: no editor, and Ctrl+C copies what is shown.
    Decl.SelecionaCelula(2, 1);
    Decl.MostraEditor();
    EXPECT_FALSE(Decl.EditorVisivel());
    Decl.CopiaCelula();
    EXPECT_EQ(QApplication::clipboard()->text(), u"11144477735");
    // Clearing empties the data cells and keeps the titles.
    Decl.Limpa();
    EXPECT_EQ(Decl.ObtemTextoCelula(45, 20), u"");
    EXPECT_EQ(Decl.ObtemTextoCelula(7, 0), u"Rend. Jan");

    TVeltGridImpCompr Compr;
    EXPECT_EQ(Compr.RowCount(), 2);
    QStringList Campos;
    // Each field holds its own number counted from 1, so column 12 must show 13.
    for (int I = 1; I <= TVeltGridImpCompr::QtdeCampos; ++I)
        Campos << QString::number(I);
    // The grid starts with two rows and grows to reach the row asked for: filling row 3 makes
    // four.
    Compr.PreencheLinha(3, Campos);
    EXPECT_EQ(Compr.RowCount(), 4);
    EXPECT_EQ(Compr.ObtemTextoCelula(0, 3), u"1");
    EXPECT_EQ(Compr.ObtemTextoCelula(12, 3), u"13");
    // A line with fewer fields than columns leaves the remaining cells empty, and filling a lower
    // row does not shrink the grid.
    Compr.PreencheLinha(1, {"só um"});
    EXPECT_EQ(Compr.RowCount(), 4);
    EXPECT_EQ(Compr.ObtemTextoCelula(1, 1), u"");
    Compr.PreencheLinha(20, Campos);
    EXPECT_EQ(Compr.RowCount(), 21);
    Compr.PreencheLinha(21, Campos); // the preview holds twenty rows
    Compr.PreencheLinha(0, Campos);
    EXPECT_EQ(Compr.RowCount(), 21);
    EXPECT_EQ(Compr.ObtemTextoCelula(0, 0), u"Beneficiario");
    Compr.resize(590, 200);
    // The user widens a column by dragging its edge in the title row; elsewhere a drag does nothing.
    Compr.show();
    const int Largura1 = Compr.ColWidths(1);
    const int Largura2 = Compr.ColWidths(2);
    const QRect Titulo = Compr.RetanguloCelula(1, 0);
    // QRect::right() is the last pixel inside the cell, so one more lands on the edge between the
    // columns.
    const QPoint Borda(Titulo.right() + 1, Titulo.center().y());
    QTest::mousePress(Compr.viewport(), Qt::LeftButton, {}, Borda);
    QTest::mouseMove(Compr.viewport(), Borda + QPoint(30, 0));
    QTest::mouseRelease(Compr.viewport(), Qt::LeftButton, {}, Borda + QPoint(30, 0));
    EXPECT_EQ(Compr.ColWidths(1), Largura1 + 30);
    // The same drag of 30 pixels on a data row must leave the width as it was.
    const QRect Celula = Compr.RetanguloCelula(2, 3);
    QTest::mousePress(Compr.viewport(), Qt::LeftButton, {}, QPoint(Celula.right() + 1, Celula.center().y()));
    QTest::mouseMove(Compr.viewport(), QPoint(Celula.right() + 31, Celula.center().y()));
    QTest::mouseRelease(Compr.viewport(), Qt::LeftButton, {},
                        QPoint(Celula.right() + 31, Celula.center().y()));
    EXPECT_EQ(Compr.ColWidths(2), Largura2);
    CapturaTela(Compr, "VeltGridImpCompr-linhas");
    EXPECT_EQ(TextosQueNaoCabem(Compr), QString());
    Decl.resize(590, 200);
    Decl.GravaTextoCelula(0, 1, "1");
    Decl.GravaTextoCelula(6, 1, "JOSÉ DA SILVA");
    CapturaTela(Decl, "VeltGridImpDecl-linhas");
    EXPECT_EQ(TextosQueNaoCabem(Decl), QString());
    // Every title whole in its column, in the title row's bold 9 points.
    QFont Fonte = Compr.font();
    Fonte.setBold(true);
    Fonte.setPointSize(9);
    const QFontMetrics Medida(Fonte);
    // The casts give both grids their common base type, which the initializer list needs.
    for (const TVeltGridTextos* Grade :
         {static_cast<TVeltGridTextos*>(&Compr), static_cast<TVeltGridTextos*>(&Decl)})
        for (int C = 0; C < Grade->ColCount(); ++C) {
            const QString Texto = Grade->ObtemTextoCelula(C, 0);
            // The 6 pixels are room beside the text, so that a title does not touch the edges of
            // its column.
            EXPECT_LE(Medida.horizontalAdvance(Texto) + 6, Grade->ColWidths(C)) << Texto.toStdString();
        }
}
