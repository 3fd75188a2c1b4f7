#include "FDeclaracao.h"

#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DeclaracoesPaginas.h"
#include "DialogoReal.h"
#include "Esperas.h"
#include "FCalculaResumo.h"
#include "FComprovante.h"
#include "FInformacoesVelt.h"
#include "FResumo.h"
#include "IBColecaoVelt.h"
#include "Mensagens.h"
#include "VeltCustomEdit.h"
#include "VeltPageControl.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using namespace DeclaracoesPaginas;

namespace {

// Stands in for the main window: owns the catalog collection, opens and closes the declaration in
// the main window's order and records what the pages ask of it.
class TPrincipalTeste : public IPrincipalPaginas {
public:
    // The frame is a child of Janela and is deleted with it, so Frame is a plain pointer that
    // nobody else frees. The fixed size gives the caption checks a known width.
    TPrincipalTeste() {
        auto* Layout = new QVBoxLayout(&Janela);
        Frame = new TFrDeclaracao(&Janela);
        Layout->addWidget(Frame);
        Frame->SetPrincipal(this);
        Frame->OnChange = [this](QObject*) { ++Mudancas; };
        Janela.resize(760, 560);
    }
    // Follows a strict order: declaration, collection, enabling, Inicializa, and only then the
    // optional pages and the showing. The wait at the end matters because focus and typed keys
    // need an active window.
    void Abre(TVelt& Velt) {
        Frame->SetVelt(&Velt);
        // The catalog's collection is made once the test's catalog exists.
        Catalogo = std::make_unique<TColecaoVelt>();
        // The frame gets a plain pointer while Catalogo keeps ownership. Another Abre replaces the
        // collection, so the frame has to be finalised before it is opened again.
        Frame->SetColecaoVelt(Catalogo.get());
        Frame->setEnabled(true);
        Frame->PaginasDeclaracao->setEnabled(true);
        Frame->Inicializa([](const QString&, const QString&, quint8) {});
        AtualizaMenus(Velt);
        Frame->SetSincronizarComprovante(true);
        Frame->show();
        Janela.show();
        Janela.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Janela, PrazoEsperaMs));
    }
    // Each optional page is switched only when its wanted state differs from the present one, so
    // calling this again with an unchanged declaration switches none of the three.
    void AtualizaMenus(TVelt& Velt) {
        const bool Comprovante = Velt.GetAnoRetencao() >= TVelt::GetAnoCalendarioAtual();
        if (Comprovante != Frame->GetComprovanteVisivel())
            Frame->MostraComprovante(Comprovante);
        if ((Velt.GetInAdmFC() != 0) != Frame->GetFundosVisiveis())
            Frame->MostraFundos(Velt.GetInAdmFC() != 0);
        if ((Velt.GetInAdvogado() != 0) != Frame->GetJusticaVisivel())
            Frame->MostraJustica(Velt.GetInAdvogado() != 0);
        // Read after the switch above, so GetComprovanteVisivel already gives the new state.
        // Nature 7 asks for the tab to be hidden even in a year that has the page.
        Frame->MostraFichaComprovante(Velt.GetNatDeclarante() != 7 && Frame->GetComprovanteVisivel());
    }
    // A refusal from PodeFechar leaves the frame open and untouched. The enabled state serves as
    // the mark of an open frame, so a second call does not finalise twice.
    bool Fecha() {
        if (!Frame->PodeFechar())
            return false;
        if (Frame->isEnabled())
            Frame->Finaliza();
        return true;
    }
    std::set<QString> Abas() const { return AbasVisiveis(*Frame->PaginasDeclaracao); }
    // Clicks the real tab instead of setting the current page, so that the veto and the change
    // notification run as they do for a user. The page has to be a visible tab, since the click
    // goes to the centre of its rectangle.
    void Clica(QWidget* Pagina) {
        QTabBar* Barra = Frame->PaginasDeclaracao->tabBar();
        QTest::mouseClick(Barra, Qt::LeftButton, {},
                          Barra->tabRect(Frame->PaginasDeclaracao->indexOf(Pagina)).center());
    }
    void MostraMenuSincronizar(bool) override {}
    void AtualizaTituloPrograma(const QString&, const QString&) override {}
    bool EstaOcupado() const override { return Ocupado; }
    void DefineOcupado(bool Valor) override { Ocupado = Valor; }
    // Has two writers: a test presets it to play a running command, and the recomputation sets it
    // through DefineOcupado.
    bool Ocupado = false;

    QWidget Janela;
    TFrDeclaracao* Frame;
    std::unique_ptr<TColecaoVelt> Catalogo;
    int Mudancas = 0;
};

// One item with an income of 1000.00 and a summary that agrees with it: one beneficiary, 1000.00,
// marked current by the final 1.
QString Itens() {
    return Item(1, "0561", "1", "111444777", "REND_01, DED_01, IRRF_01", "1000.00, 100.00, 50.00", "ANA") +
           Resumo(1, "1", "1000.00", 1);
}

// The same item under a stored summary that is not current.
QString ItensResumoVencido() {
    // Totals of 5 and 9.00 cannot come from the single item, so a recomputation shows itself by
    // turning them into 1 and 1000.00.
    return Item(1, "0561", "1", "111444777", "REND_01, DED_01, IRRF_01", "1000.00, 100.00, 50.00", "ANA") +
           Resumo(1, "5", "9.00", 0);
}

class TFrDeclaracaoTeste : public TPaginasTeste {
protected:
    // A test that closed the frame itself has left it disabled, and it is then skipped here.
    // Otherwise the frame is finalised while the base fixture's declaration still exists.
    void TearDown() override {
        if (Principal.Frame->isEnabled())
            Principal.Frame->Finaliza();
        TPaginasTeste::TearDown();
    }
    // Built once per test object, so a test that calls TearDown and SetUp itself goes on with the
    // same window and frame.
    TPrincipalTeste Principal;
};

} // namespace

TEST_F(TFrDeclaracaoTeste, AbreEFecha) {
    Abre(Itens());
    Principal.Abre(Declaracao.Velt);
    EXPECT_EQ(Principal.Abas(),
              (std::set<QString>{"TsInformacoes", "TsBeneficiariosVelt", "TsResumo", "TsComprovante"}));
    EXPECT_EQ(Principal.Frame->PaginasDeclaracao->currentWidget(), Principal.Frame->TsInformacoes);
    // isHidden tells the panel's own state, whatever its parents show. The panel stays hidden
    // while neither optional page is on.
    EXPECT_TRUE(Principal.Frame->PnEspaco->isHidden());
    // The declarant page shows the open declaration.
    EXPECT_TRUE(Principal.Frame->FrInformacoesVelt->isVisible());
    EXPECT_EQ(Principal.Frame->FrInformacoesVelt->DeNome->text(),
              Declaracao.Velt.GetDeclarante()->Nome.GetTexto());
    CapturaTela(Principal.Janela, "FrDeclaracao-aberta");
    EXPECT_EQ(TextosQueNaoCabem(Principal.Janela), QString());
    // Closing also takes the statement page off, so the next opening has to decide on it afresh.
    EXPECT_TRUE(Principal.Fecha());
    EXPECT_FALSE(Principal.Frame->isVisible());
    EXPECT_FALSE(Principal.Frame->isEnabled());
    EXPECT_FALSE(Principal.Frame->GetComprovanteVisivel());
}

// The optional pages by the declarant's flags, the court page's caption by the year; hiding a page
// fires no change.
TEST_F(TFrDeclaracaoTeste, PaginasOpcionaisELegendas) {
    Abre(Itens(), 1, 1);
    Principal.Abre(Declaracao.Velt);
    EXPECT_EQ(Principal.Abas(), (std::set<QString>{"TsInformacoes", "TsBeneficiariosVelt", "TsFundos",
                                                   "TsAdvogado", "TsResumo", "TsComprovante"}));
    TVeltPageControl* Paginas = Principal.Frame->PaginasDeclaracao;
    EXPECT_EQ(Paginas->tabText(Paginas->indexOf(Principal.Frame->TsAdvogado)), "&Just. Trab./Fed");
    EXPECT_FALSE(Principal.Frame->PnEspaco->isHidden());
    EXPECT_TRUE(Principal.Frame->FrResumo->GetFundos());
    // Every caption shows whole in the window's width, without scroll arrows.
    QApplication::processEvents();
    const QTabBar* Barra = Paginas->tabBar();
    for (int i = 0; i < Paginas->count(); ++i)
        if (Paginas->isTabVisible(i)) {
            // A tab scrolled partly out of the strip would fail here, because its whole rectangle
            // has to lie inside the bar.
            EXPECT_TRUE(Barra->rect().contains(Barra->tabRect(i))) << Paginas->tabText(i).toStdString();
        }
    EXPECT_LE(Barra->geometry().right(), Paginas->width());
    // The scroll arrows of a QTabBar are its QToolButton children. They exist even when unneeded,
    // so it is their visibility that is tested.
    for (const QToolButton* Seta : Barra->findChildren<QToolButton*>())
        EXPECT_FALSE(Seta->isVisible());
    CapturaTela(Principal.Janela, "FrDeclaracao-opcionais");
    EXPECT_EQ(TextosQueNaoCabem(Principal.Janela), QString());

    // Opening may already have counted changes, so the count restarts here and covers only the two
    // hidings.
    Principal.Mudancas = 0;
    Principal.Frame->MostraFundos(false);
    Principal.Frame->MostraJustica(false);
    EXPECT_EQ(Principal.Mudancas, 0);
    EXPECT_FALSE(Principal.Frame->FrResumo->GetFundos());
    EXPECT_TRUE(Principal.Frame->PnEspaco->isHidden());
    EXPECT_EQ(Principal.Abas().count("TsFundos"), 0u);
    // The caption is chosen when the page is shown, so the year changes while the page is hidden
    // and the next MostraJustica picks the 2004 wording.
    Declaracao.Velt.SetAnoRetencao("2004");
    Principal.Frame->MostraJustica(true);
    EXPECT_EQ(Paginas->tabText(Paginas->indexOf(Principal.Frame->TsAdvogado)), "&Justiça do Trabalho");
    Declaracao.Velt.SetAnoRetencao("2006");
}

// Every tab carries a picture of its own, drawn at the size of the tab strip.
TEST_F(TFrDeclaracaoTeste, CadaFichaComSuaFigura) {
    Abre(Itens(), 1, 1);
    Principal.Abre(Declaracao.Velt);
    TVeltPageControl* Paginas = Principal.Frame->PaginasDeclaracao;
    EXPECT_EQ(Paginas->iconSize(), QSize(12, 15));
    std::vector<QImage> Figuras;
    // count() includes hidden tabs, so the pictures of pages not on show would be checked too.
    for (int i = 0; i < Paginas->count(); ++i) {
        SCOPED_TRACE(Paginas->widget(i)->objectName().toStdString());
        const QIcon Icone = Paginas->tabIcon(i);
        ASSERT_FALSE(Icone.isNull());
        // One fixed pixel format makes the alpha test and the comparison between pictures
        // meaningful for whatever format the icon was loaded in.
        const QImage Figura = Icone.pixmap(QSize(12, 15)).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(Figura.size(), QSize(12, 15));
        int Pintados = 0;
        for (int y = 0; y < Figura.height(); ++y)
            for (int x = 0; x < Figura.width(); ++x)
                Pintados += qAlpha(Figura.pixel(x, y)) > 0;
        // The picture has 12 x 15 = 180 pixels, and more than 20 must not be fully transparent, so
        // an empty or nearly empty picture fails.
        EXPECT_GT(Pintados, 20);
        // Each picture is compared with those before it and joins the list afterwards, so every
        // pair is compared once and none with itself.
        for (const QImage& Outra : Figuras)
            EXPECT_NE(Figura, Outra);
        Figuras.push_back(Figura);
    }
    CapturaTela(*Paginas->tabBar(), "FrDeclaracao-fichas");
    EXPECT_EQ(TextosQueNaoCabem(*Paginas->tabBar()), QString());
}

// A company cannot leave the declarant page without a nature; a change of page fires once.
TEST_F(TFrDeclaracaoTeste, NaturezaVetaAMudancaDePagina) {
    Abre(Itens());
    Principal.Abre(Declaracao.Velt);
    // Kept so that the same nature can be given back after the refusals.
    const TNatureza* Natureza = Declaracao.Velt.GetNatureza();
    Declaracao.Velt.SetNatureza(nullptr);
    Principal.Clica(Principal.Frame->TsResumo);
    EXPECT_EQ(Principal.Frame->PaginasDeclaracao->currentWidget(), Principal.Frame->TsInformacoes);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TErro::MontaMensagem(13, {}));
    // A vetoed change must not reach OnChange, or the main window would react to a page that never
    // came up.
    EXPECT_EQ(Principal.Mudancas, 0);
    {
        // As the user reads it: the table's text with its final period, as every message.
        TDialogoReal Dialogo;
        Principal.Clica(Principal.Frame->TsBeneficiariosVelt);
        EXPECT_EQ(Dialogo.Textos, QStringList{"A natureza do declarante deve ser selecionada antes do "
                                              "preenchimento das outras fichas."});
        EXPECT_EQ(Principal.Frame->PaginasDeclaracao->currentWidget(), Principal.Frame->TsInformacoes);
    }

    Declaracao.Velt.SetNatureza(Natureza);
    Principal.Clica(Principal.Frame->TsResumo);
    EXPECT_EQ(Principal.Frame->PaginasDeclaracao->currentWidget(), Principal.Frame->TsResumo);
    // The two refused clicks added nothing, so the count is exactly one for the change that went
    // through.
    EXPECT_EQ(Principal.Mudancas, 1);
    EXPECT_GT(Principal.Frame->FrResumo->wwDBGrid2->rowCount(), 0);
    CapturaTela(Principal.Janela, "FrDeclaracao-resumo");
    EXPECT_EQ(TextosQueNaoCabem(Principal.Janela), QString());
}

// Closing asks the focused field first, then the pages; the statement page's refusal counts.
TEST_F(TFrDeclaracaoTeste, PodeFecharPeloCampoEPelasDeducoes) {
    Abre(Itens());
    Principal.Abre(Declaracao.Velt);
    TFrComprovante* Comprovante = Principal.Frame->FrComprovante;
    Principal.Clica(Principal.Frame->TsComprovante);
    ASSERT_EQ(Principal.Frame->PaginasDeclaracao->currentWidget(), Principal.Frame->TsComprovante);

    // The inner page is chosen by code because only the focused field matters here. It is still
    // being edited when closing is asked.
    Comprovante->PageControl1->SetPaginaAtiva(Comprovante->RendIsentos);
    Comprovante->edt65anos->setFocus();
    QTest::keyClicks(Comprovante->edt65anos, "99999999");
    Mensagens.Limpa();
    EXPECT_FALSE(Principal.Fecha());
    ASSERT_EQ(Mensagens.Quantidade(), 1u); // the field's own refusal, and nothing asked after it
    EXPECT_TRUE(Principal.Frame->isEnabled());
    QTest::keyClick(Comprovante->edt65anos, Qt::Key_Escape);

    Comprovante->PageControl1->SetPaginaAtiva(Comprovante->RendTributaveis);
    Comprovante->edtPrevOficial->setFocus();
    // Selects what the field holds, so the typed digits replace it instead of being added to it.
    QTest::keyClick(Comprovante->edtPrevOficial, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Comprovante->edtPrevOficial, "150");
    Mensagens.Limpa();
    EXPECT_FALSE(Principal.Fecha());
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TextoMensagem(192));
    // The field stores its value before the page is asked, so the refused closing leaves 150.0000
    // in the table. The frame stays open for the correction below.
    EXPECT_EQ(Valor("SELECT Q3L2 FROM COMPROV_PF WHERE NR_PF = '111444777'"), "150.0000");

    QTest::keyClick(Comprovante->edtPrevOficial, Qt::Key_A, Qt::ControlModifier);
    // Back to 100, the deduction of the item in Itens(), and the page no longer objects.
    QTest::keyClicks(Comprovante->edtPrevOficial, "100");
    EXPECT_TRUE(Principal.Fecha());
}

// Arriving on the summary page with totals not marked current recomputes them first; a cancelled
// recomputation sends the user back to the page he came from, with nothing marked current.
TEST_F(TFrDeclaracaoTeste, ResumoVencidoRecalculadoAoEntrar) {
    struct Caso {
        const char* Nome;
        bool Cancela;
        // A command of the main window runs: the totals stay as they are, no dialog.
        bool Ocupado;
        // A pointer to member lets the table name the page on which the user ends, before any
        // frame is looked at.
        QWidget* TFrDeclaracao::*Fica;
        const char* Armazenado; // TOT_BENEF, TOT_REND and OK of the declaration's own row
        const char* Rendimentos;
        int Mudancas;
    };
    // Counted from the opened declaration, the move to the beneficiaries is change 1 and the
    // arrival on the summary is change 2. A cancelled case stays at 1, so being sent back fires
    // nothing.
    const Caso Casos[] = {
        {"até o fim", false, false, &TFrDeclaracao::TsResumo, "1.0000 1000.0000 1", "1.000,00", 2},
        {"cancelado", true, false, &TFrDeclaracao::TsBeneficiariosVelt, "5.0000 9.0000 0", "9,00", 1},
        {"ocupado", false, true, &TFrDeclaracao::TsResumo, "5.0000 9.0000 0", "9,00", 2},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        // The fixture has already been set up for the first case, so each round takes it down
        // before setting it up on fresh databases.
        TearDown();
        SetUp();
        Abre(ItensResumoVencido());
        Principal.Abre(Declaracao.Velt);
        ASSERT_FALSE(Declaracao.Velt.GetResumoTotal()->OK);
        Principal.Mudancas = 0;
        // Starts from a page other than the first, so that a return to the page of origin differs
        // from a return to the opening page.
        Principal.Clica(Principal.Frame->TsBeneficiariosVelt);
        ASSERT_EQ(Principal.Frame->PaginasDeclaracao->currentWidget(), Principal.Frame->TsBeneficiariosVelt);
        // Cancel is pressed as soon as the dialog lets events through.
        int Dialogos = 0;
        bool OcupadoNoDialogo = false;
        Principal.Ocupado = c.Ocupado;
        QTimer Cancela;
        // The click on the summary tab does not return while the dialog runs, so the test can only
        // act from inside the event loop. An interval of 0 fires as soon as events are processed.
        Cancela.setInterval(0);
        QObject::connect(&Cancela, &QTimer::timeout, [&] {
            // No dialog yet: the timer keeps running and looks again on the next pass.
            if (!FoCalculaResumo)
                return;
            ++Dialogos;
            OcupadoNoDialogo = Principal.Ocupado;
            if (c.Cancela)
                FoCalculaResumo->BbCancelar->click();
            Cancela.stop();
        });
        Cancela.start();
        Principal.Clica(Principal.Frame->TsResumo);
        // In the busy case no dialog ever stops the timer, so it is stopped here.
        Cancela.stop();
        EXPECT_EQ(Dialogos, c.Ocupado ? 0 : 1);
        // The recomputation holds the main window's busy flag while it runs, and gives it back.
        EXPECT_EQ(OcupadoNoDialogo, !c.Ocupado);
        EXPECT_EQ(Principal.Ocupado, c.Ocupado);
        // Cleared so that the next round's TearDown does not finalise the frame under a busy main
        // window.
        Principal.Ocupado = false;
        EXPECT_EQ(FoCalculaResumo, nullptr);
        EXPECT_EQ(Principal.Frame->PaginasDeclaracao->currentWidget(), Principal.Frame->*c.Fica);
        EXPECT_EQ(Principal.Mudancas, c.Mudancas);
        // Read from the table, so the cancelled case proves that the old totals 5 and 9 were left
        // as they were, not merely still displayed.
        EXPECT_EQ(Valor("SELECT TOT_BENEF || ' ' || TOT_REND || ' ' || OK FROM RESUMOS WHERE E_FONTE_DK = 1"),
                  c.Armazenado);
        EXPECT_EQ(Declaracao.Velt.GetResumoTotal()->OK, !c.Cancela && !c.Ocupado);
        EXPECT_EQ(Principal.Frame->FrResumo->DeTotRend->text(), c.Rendimentos);
        if (!c.Cancela && !c.Ocupado) {
            EXPECT_EQ(Principal.Frame->FrResumo->DeTotBen->text(), "1");
            CapturaTela(Principal.Janela, "FrDeclaracao-resumo-recalculado");
            EXPECT_EQ(TextosQueNaoCabem(Principal.Janela), QString());
            // Current now: coming back asks for nothing.
            Principal.Clica(Principal.Frame->TsBeneficiariosVelt);
            // The timer watches again. A second dialog would raise Dialogos to 2.
            Cancela.start();
            Principal.Clica(Principal.Frame->TsResumo);
            EXPECT_EQ(Dialogos, 1);
            EXPECT_EQ(Principal.Frame->PaginasDeclaracao->currentWidget(), Principal.Frame->TsResumo);
        }
        EXPECT_EQ(Mensagens.Quantidade(), 0u)
            << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
    }
}
