/*
 * Drives the beneficiary statement page, TFrComprovante, inside a real, active window, over a
 * declaration that holds six beneficiaries chosen for their differing statements. The tests type,
 * click and move the focus as a user would, then check the widgets, the messages recorded in
 * Mensagens and the rows of COMPROV_PF and COMPROV_PJ_COMPL. Typed values go from the edits to the
 * statement object and reach the tables when the user moves on or PodeSair is asked. The fixture
 * has to load the declaration before it creates the page, then call SetVelt, Inicializa and
 * FrameEnter in that order, and Finaliza before the declaration is torn down.
 */
#include "FComprovante.h"

#include "CabeTexto.h"
#include "CapturaTela.h"
#include "Comprovante.h"
#include "DeclaracoesPaginas.h"
#include "Esperas.h"
#include "Identificadores.h"
#include "Mensagens.h"
#include "UtilInterface.h"
#include "VeltCustomEdit.h"
#include "VeltGridComprovantes.h"
#include "VeltItem.h"
#include "VeltPageControl.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace DeclaracoesPaginas;

namespace {

// These numbers carry no check digits: nine digits for a person, twelve for a company. That is the
// form stored in NR_PF and NR_PJ and returned by GetNiSemDV, so they compare directly with both.
const QString Ana = QStringLiteral("111444777");     // salaries with deductions of 100,00
const QString Bia = QStringLiteral("222333444");     // salaries without deductions
const QString Davi = QStringLiteral("444555666");    // only in a fund
const QString Beta = QStringLiteral("112223330001"); // a company with codes of both kinds
const QString Gama = QStringLiteral("445556660001"); // a company without retention-statement codes
const QString Zeta = QStringLiteral("556667770001"); // a company paid only a 13th salary: no month lines

QString Beneficiarios() {
    // The column list and the amount list of an item match by position: Ana gets REND_01 1000.00,
    // DED_01 100.00 and IRRF_01 50.00. Her 100.00 is the figure that the deduction tests are built
    // around. The first argument ties an item to its source; Davi's is the only item under source
    // 2, the fund. Beta has two items with different codes, which gives that company both kinds of
    // complementary tab.
    return Item(1, "0561", "1", Ana, "REND_01, DED_01, IRRF_01", "1000.00, 100.00, 50.00", "ANA") +
           Item(1, "0561", "1", Bia, "REND_02, IRRF_02", "2000.00, 20.00", "BIA") +
           Item(1, "1708", "2", Zeta, "REND_13", "900.00", "ZETA") +
           Fonte(2, 0, "2", "44555666000199", "FUNDO") +
           Item(2, "3208", "1", Davi, "REND_04", "400.00", "DAVI") +
           Item(1, "1708", "2", Beta, "REND_01, IRRF_01", "3000.00, 45.00", "BETA") +
           Item(1, "5952", "2", Beta, "REND_02", "800.00", "BETA") +
           Item(1, "1708", "2", Gama, "REND_03", "500.00", "GAMA") +
           // The beneficiaries are counted by the summaries.
           Resumo(1, "7", "0", 1) + Resumo(2, "1", "0", 1);
}

class TFrComprovanteTeste : public TPaginasTeste {
protected:
    // The data is in place before the frame exists, because FrameEnter reads the first beneficiary
    // from it. The window must be active, not just shown, since several tests assert which widget
    // has the focus, and QApplication reports none for an inactive window.
    void SetUp() override {
        TPaginasTeste::SetUp();
        Abre(Beneficiarios());
        auto* Layout = new QVBoxLayout(&Janela);
        // Janela owns the frame as its child, so nothing here deletes it. It therefore outlives
        // TearDown and goes only when the fixture's members are destroyed.
        Frame = new TFrComprovante(&Janela);
        Layout->addWidget(Frame);
        Janela.resize(720, 520);
        Janela.show();
        Janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Janela, PrazoEsperaMs));
        Frame->SetVelt(&Declaracao.Velt);
        Frame->Inicializa();
        Frame->FrameEnter();
    }
    void TearDown() override {
        // The frame still exists when the base class takes the declaration down, so it has to let
        // go of it first.
        Frame->Finaliza();
        TPaginasTeste::TearDown();
    }
    // Types the text into the edit and leaves it with Tab, as the user does.
    void Digita(TVeltEdit* Edit, const QString& Texto) {
        // Ctrl+A selects the old value so that the typed text replaces it instead of being added
        // to it. The focus is still in the edit on return; a test that needs the edit left moves
        // the focus or clicks something itself.
        Edit->setFocus();
        QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Edit, Texto);
    }
    // Goes straight to a beneficiary without the navigation buttons, so the deduction question
    // that BbNext asks plays no part. Both calls are needed: the first only positions the list,
    // the second loads the statement and sets the tabs and texts.
    void Vai(const QString& Ni) {
        Frame->LocalizaBeneficiario(Ni);
        Frame->CarregaComprovante();
    }
    QString Ni() const { return Frame->GetBeneficiario()->GetNiSemDV(); }
    std::set<QString> Abas() const { return AbasVisiveis(*Frame->PageControl1); }
    // Coluna may be any SQL expression, not just a column name; one test joins three columns into
    // a single string with it. Both values go in through one arg call, so a percent sign inside
    // the first is not taken for a place marker. Only persons can be looked up, because the table
    // is COMPROV_PF.
    QString Armazenado(const QString& Coluna, const QString& Numero) {
        return Valor(QStringLiteral("SELECT %1 FROM COMPROV_PF WHERE NR_PF = '%2'").arg(Coluna, Numero));
    }

    QWidget Janela;
    TFrComprovante* Frame = nullptr;
};

} // namespace

// Moving on stores the lines typed; the next beneficiary comes with its own statement.
TEST_F(TFrComprovanteTeste, NavegacaoGravaOQueFoiDigitado) {
    ASSERT_EQ(Ni(), Ana);
    EXPECT_FALSE(Frame->BbFirst->isEnabled());
    EXPECT_FALSE(Frame->BbPrior->isEnabled());
    EXPECT_TRUE(Frame->BbNext->isEnabled());
    EXPECT_EQ(Frame->edtTotRend->text(), "1.000,00");
    // 60 and 40 add up to Ana's 100,00 of deductions, so moving on raises no message; the count of
    // 0 at the end depends on this. Other amounts here would bring message 307 or 192.
    Digita(Frame->edtPrevOficial, "60");
    Digita(Frame->edtPrevPrivada, "40");
    Digita(Frame->edtDiarias, "12,34");
    Frame->edtIsentoOutros->setFocus();
    CapturaTela(Janela, "FrComprovante-pessoa");
    EXPECT_EQ(TextosQueNaoCabem(Janela), QString());
    Frame->BbNext->click();
    ASSERT_EQ(Ni(), Bia);
    EXPECT_EQ(Frame->edtTotRend->text(), "2.000,00");
    // Bia's edit must show her own zero, not the 60 just typed for Ana.
    EXPECT_EQ(Frame->edtPrevOficial->text(), "0,00");
    // The table keeps four decimals and a point, while the edits show two and a comma: 12,34 typed
    // is 12.3400 stored.
    EXPECT_EQ(Armazenado("Q3L2 || ' ' || Q3L3 || ' ' || Q4L2", Ana), "60.0000 40.0000 12.3400");
    Frame->BbPrior->click();
    ASSERT_EQ(Ni(), Ana);
    EXPECT_EQ(Frame->edtPrevPrivada->text(), "40,00");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// Deductions above the declaration's keep the user on the beneficiary and the tab; a difference
// is only told; Cancel drops what was typed.
TEST_F(TFrComprovanteTeste, DeducoesDecidemAMudanca) {
    struct Caso {
        const char* Digitado;
        int Mensagem; // 0: none
        bool Muda;
    };
    // All three are measured against Ana's 100,00. 150 is above it, so message 192 refuses the
    // move; 70 is below it, so 307 is told and the move goes on; 100 matches and nothing is said.
    const Caso Casos[] = {{"150", 192, false}, {"70", 307, true}, {"100", 0, true}};
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Digitado);
        // An earlier case ends on Bia, so this goes back to Ana; in the first case she is already
        // current and the button is disabled. The messages are cleared only afterwards, so that
        // whatever the step back may tell is not counted against the new case.
        Frame->BbFirst->isEnabled() ? Frame->BbFirst->click() : void();
        Mensagens.Limpa();
        ASSERT_EQ(Ni(), Ana);
        Digita(Frame->edtPrevOficial, QString::fromUtf8(c.Digitado));
        // A click on the exempt tab asks first.
        const int Isentos = Frame->PageControl1->indexOf(Frame->RendIsentos);
        // The click goes to the tab bar itself because the question belongs to the user's own
        // change of tab. SetPaginaAtiva, used elsewhere to open tabs from code, does not tell a
        // difference in deductions.
        QTest::mouseClick(Frame->PageControl1->tabBar(), Qt::LeftButton, {},
                          Frame->PageControl1->tabBar()->tabRect(Isentos).center());
        EXPECT_EQ(Frame->PageControl1->currentWidget() == Frame->RendIsentos, c.Muda);
        if (c.Mensagem) {
            ASSERT_EQ(Mensagens.Quantidade(), 1u);
            EXPECT_EQ(Mensagens.Ultima().Texto, TextoMensagem(c.Mensagem));
            EXPECT_EQ(Mensagens.Ultima().ContextoAjuda, 30000);
        } else {
            EXPECT_EQ(Mensagens.Quantidade(), 0u);
        }
        // Back to the taxable tab, so that BbNext is tried from the tab that holds the deductions
        // in all three cases. Where the click was refused this tab is still the current one, and
        // the call adds no message: the count below goes from 1 to exactly 2.
        Frame->PageControl1->SetPaginaAtiva(Frame->RendTributaveis);
        Frame->BbNext->click();
        EXPECT_EQ(Ni(), c.Muda ? Bia : Ana);
        if (!c.Muda) {
            // Asked again, not let through the second time.
            EXPECT_EQ(Mensagens.Quantidade(), 2u);
            CapturaTela(Janela, "FrComprovante-deducoes");
            EXPECT_EQ(TextosQueNaoCabem(Janela), QString());
            // Cancel brings back the stored 0,00 in place of the refused 150. Zero is below
            // 100,00, which is only a difference, so the following BbNext gets through to Bia.
            Frame->BbCancel->click();
            EXPECT_EQ(Frame->edtPrevOficial->text(), "0,00");
            Frame->BbNext->click();
            EXPECT_EQ(Ni(), Bia);
        }
    }
}

// Leaving the page with a refusal keeps the user there but stores what was typed.
TEST_F(TFrComprovanteTeste, PodeSairGuardaMesmoRecusando) {
    Digita(Frame->edtPrevOficial, "150");
    // The focus is moved off the faulty edit on purpose, so that the check after PodeSair proves
    // that the refusal itself brought it back there.
    Frame->edtPrevPrivada->setFocus();
    EXPECT_FALSE(Frame->PodeSair());
    // A refusal here does not mean that nothing was written: 150 is already in the table although
    // PodeSair returned false. The later 100 overwrites it.
    EXPECT_EQ(Armazenado("Q3L2", Ana), "150.0000");
    EXPECT_EQ(QApplication::focusWidget(), Frame->edtPrevOficial);
    Digita(Frame->edtPrevOficial, "100");
    EXPECT_TRUE(Frame->PodeSair());
    EXPECT_EQ(Armazenado("Q3L2", Ana), "100.0000");
}

// The tabs by the kind of beneficiary, the kind of its codes and where its items are.
TEST_F(TFrComprovanteTeste, AbasPorBeneficiario) {
    const std::set<QString> Pessoa{"RendTributaveis", "RendIsentos", "TribExclusiva", "InformacoesPF"};
    struct Caso {
        QString Ni;
        std::set<QString> Abas;
        const char* Ativa;
        bool TextosDeFundo;
    };
    // Zeta and Davi both get the empty statement, but only Davi, whose items are all in the fund,
    // gets the fund texts. Beta and Gama share code 1708; Beta's extra item with 5952 is what adds
    // the InfComplementaresIN4 tab.
    const std::vector<Caso> Casos{
        {Cpf(Ana), Pessoa, "RendTributaveis", false},
        {Cnpj("55666777"), {"ComprovanteVazio"}, "ComprovanteVazio", false},
        {Cpf(Davi), {"ComprovanteVazio"}, "ComprovanteVazio", true},
        {Cnpj("11222333"), {"NaturezaPJ", "InfComplementares", "InfComplementaresIN4"}, "NaturezaPJ", false},
        {Cnpj("44555666"), {"NaturezaPJ", "InfComplementares"}, "NaturezaPJ", false},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Ni.toStdString());
        Vai(c.Ni);
        EXPECT_EQ(Abas(), c.Abas);
        EXPECT_EQ(Frame->PageControl1->currentWidget()->objectName(), c.Ativa);
        // Every other tab of the beneficiary as the user opens it.
        for (const QString& Nome : c.Abas) {
            // The active tab was checked just above. The loop leaves another tab open, so the
            // active one is selected again after it, before the labels and help context of the
            // empty statement are read.
            if (Nome == QLatin1String(c.Ativa))
                continue;
            ASSERT_TRUE(Frame->PageControl1->SetPaginaAtiva(Frame->findChild<QWidget*>(Nome)));
            CapturaTela(Janela, QStringLiteral("FrComprovante-") + Nome);
            EXPECT_EQ(TextosQueNaoCabem(Janela), QString()) << Nome.toStdString();
        }
        Frame->PageControl1->SetPaginaAtiva(Frame->findChild<QWidget*>(QLatin1String(c.Ativa)));
        if (c.Abas.count("ComprovanteVazio")) {
            // isVisibleTo asks whether the label would show if the frame did, so the result does
            // not depend on the state of the window around it.
            EXPECT_EQ(Frame->lblCompVazio3->isVisibleTo(Frame), c.TextosDeFundo);
            EXPECT_EQ(Frame->lblCompVazio1->isVisibleTo(Frame), !c.TextosDeFundo);
            EXPECT_EQ(ObtemContextoAjuda(Frame->PageControl1), 14048);
        }
    }
    Vai(Cnpj("11222333"));
    EXPECT_TRUE(Frame->lblCNPJ->isVisibleTo(Frame));
    EXPECT_FALSE(Frame->lblCPF->isVisibleTo(Frame));
    const int In4 = Frame->PageControl1->indexOf(Frame->InfComplementaresIN4);
    EXPECT_EQ(Frame->PageControl1->tabText(In4),
              "Inf. Complementares - Contribuições da Lei Nº 10.833/2003, Art. 30");
    EXPECT_EQ(Frame->PageControl1->tabText(Frame->PageControl1->indexOf(Frame->InfComplementares)),
              "Informações Complementares - IRPJ");
    EXPECT_EQ(ObtemContextoAjuda(Frame->edtInfComplIN4), 14039);
    // Every tab in sight: only the long caption gives way, whole in its hint.
    QApplication::processEvents();
    const QTabBar* Barra = Frame->PageControl1->tabBar();
    for (int i = 0; i < Barra->count(); ++i)
        if (Barra->isTabVisible(i)) {
            EXPECT_TRUE(Barra->rect().contains(Barra->tabRect(i))) << Barra->tabText(i).toStdString();
        }
    // The bar must not gain room by squeezing the short captions: this tab stays at least as wide
    // as its text. The long caption of the IN4 tab may be shortened, which is why its tooltip is
    // checked for the full wording.
    EXPECT_GE(Barra->tabRect(Frame->PageControl1->indexOf(Frame->NaturezaPJ)).width(),
              Barra->fontMetrics().horizontalAdvance(QStringLiteral("Natureza do Rendimento")));
    EXPECT_EQ(Barra->tabToolTip(In4), "Inf. Complementares - Contribuições da Lei Nº 10.833/2003, Art. 30");
    CapturaTela(Janela, "FrComprovante-empresa");
    EXPECT_EQ(TextosQueNaoCabem(Janela), QString());
    Vai(Cpf(Davi));
    CapturaTela(Janela, "FrComprovante-vazio");
    EXPECT_EQ(TextosQueNaoCabem(Janela), QString());
}

// The fund texts of the empty statement are each one whole line, one under the other.
TEST_F(TFrComprovanteTeste, TextosDoComprovanteVazioCabemSemSobrepor) {
    Vai(Cpf(Davi));
    QApplication::processEvents();
    const QList<QLabel*> Textos{Frame->lblCompVazio3, Frame->lblCompVazio4, Frame->StaticText2};
    for (QLabel* Texto : Textos) {
        ASSERT_TRUE(Texto->isVisible()) << Texto->text().toStdString();
        EXPECT_EQ(TextoNaoCabe(*Texto), QString());
    }
    // Starting j after i compares each pair once and never a label with itself: three labels give
    // the pairs 0-1, 0-2 and 1-2.
    for (qsizetype i = 0; i < Textos.size(); ++i)
        for (qsizetype j = i + 1; j < Textos.size(); ++j)
            EXPECT_EQ(Sobrepostos(*Textos[i], *Textos[j]), QString());
    CapturaTela(Janela, "FrComprovante-vazio-fundo");
    EXPECT_EQ(TextosQueNaoCabem(Janela), QString());
}

// What the user cannot change shows the button face: the beneficiary and the computed lines.
TEST_F(TFrComprovanteTeste, CamposSomenteLeituraTemACorDoBotao) {
    const auto Fundo = [](const QWidget* W) { return W->palette().color(QPalette::Base); };
    const QColor Botao = Frame->palette().color(QPalette::Button);
    // If the style used one colour for both roles, the comparisons below could not tell a
    // read-only edit from an editable one, so the test stops here instead.
    ASSERT_NE(Botao, Frame->palette().color(QPalette::Base));
    // The casts give the braced list a single element type; with edits of different classes the
    // loop could not deduce one.
    for (const QWidget* W :
         {static_cast<QWidget*>(Frame->edtNiBenef), static_cast<QWidget*>(Frame->edtNomeBenef),
          static_cast<QWidget*>(Frame->edtTotRend), static_cast<QWidget*>(Frame->edtImpostoRetido),
          static_cast<QWidget*>(Frame->edtDecimoTerceiro), static_cast<QWidget*>(Frame->edtExclusivaOutros)})
        EXPECT_EQ(Fundo(W), Botao) << W->objectName().toStdString();
    // The counterpart: an edit that the user can fill must not have the button colour, or painting
    // everything alike would pass.
    EXPECT_NE(Fundo(Frame->edtPrevOficial), Botao);
    CapturaTela(Janela, "FrComprovante-somente-leitura");
    EXPECT_EQ(TextosQueNaoCabem(Janela), QString());
}

// Enter walks the taxable tab and carries on into the exempt one, where a value above the year's
// exemption for those aged 65 or more is refused.
TEST_F(TFrComprovanteTeste, PreenchidoPeloTecladoETetoDos65Anos) {
    // 30, 20 and 50 add up to Ana's 100,00, so Enter on the last edit crosses into the exempt tab
    // without a message. The single message expected further down is then surely the one about the
    // exemption limit.
    Frame->edtPrevOficial->setFocus();
    QTest::keyClicks(Frame->edtPrevOficial, "30");
    QTest::keyClick(Frame->edtPrevOficial, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Frame->edtPrevPrivada);
    QTest::keyClicks(Frame->edtPrevPrivada, "20");
    QTest::keyClick(Frame->edtPrevPrivada, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Frame->edtPensaoAlim);
    QTest::keyClicks(Frame->edtPensaoAlim, "50");
    QTest::keyClick(Frame->edtPensaoAlim, Qt::Key_Return);
    // The events are processed after each Enter so that a focus change left in the queue has
    // happened before it is asserted.
    QApplication::processEvents();
    EXPECT_EQ(Frame->PageControl1->currentWidget(), Frame->RendIsentos);
    ASSERT_EQ(QApplication::focusWidget(), Frame->edt65anos);
    auto* PF = dynamic_cast<TComprovantePF*>(Frame->GetComprovante());
    ASSERT_NE(PF, nullptr);
    // Amounts are held as whole numbers of 1/Escala, so 100,00 is 100 times Escala. This reads the
    // statement object itself and shows that the typed values have left the edits.
    EXPECT_EQ(PF->QuadroTributaveis.SomaDeducoes(), 100 * TMonetario::Escala);

    QTest::keyClicks(Frame->edt65anos, "99999999");
    QTest::keyClick(Frame->edt65anos, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), Frame->edt65anos);
    // The refused value must not have reached the statement: the object still holds zero while the
    // focus stays in the edit.
    EXPECT_EQ(PF->QuadroIsentos.Mais65.GetValorComSinal(), 0);
    CapturaTela(Janela, "FrComprovante-teto-65");
    EXPECT_EQ(TextosQueNaoCabem(Janela), QString());
}

// Entering the page drops what the shared transaction held and the list still pages both ways.
TEST_F(TFrComprovanteTeste, EntrarNaPaginaReleEPaginaDepois) {
    // Ana still states no deductions against her 100,00, so this click tells message 307. It is
    // the one message that the end of the test expects; the beneficiaries passed later add none.
    Frame->BbNext->click();
    ASSERT_EQ(Ni(), Bia);
    // Entering again reads the data anew but must keep the current beneficiary, here in the middle
    // of the list and further down at its end. The buttons used after each entry show that the
    // list can still move forward and back from there.
    Frame->FrameEnter();
    EXPECT_EQ(Ni(), Bia);
    Frame->BbNext->click();
    EXPECT_EQ(Ni(), Davi);
    Frame->BbLast->click();
    EXPECT_EQ(Ni(), Zeta);
    EXPECT_FALSE(Frame->BbNext->isEnabled());
    Frame->FrameEnter();
    EXPECT_EQ(Ni(), Zeta);
    Frame->BbPrior->click();
    EXPECT_EQ(Ni(), Gama);
    // Only the difference of Ana's deductions was told, once.
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TextoMensagem(307));
}

// The retention-statement tab speaks of the law of the declarant's nature.
TEST_F(TFrComprovanteTeste, TextosDaLeiPelaNatureza) {
    struct Caso {
        int Natureza;
        const char* Artigo; // as the tab and the note write it
        const char* Rotulo; // the label and the memo's hint
        qint32 Ajuda;
    };
    // clang-format off
    const Caso Casos[] = {
        {2, "Lei Nº 10.833/2003, Art. 33",
         "Informações complementares referentes aos códigos de retenção na forma do art. 33, da Lei nº 10.833, de 2003.", 14037},
        {1, "Lei Nº 9.430/96, Art. 64",
         "Informações Complementares referentes aos códigos de retenção na forma do art. 64 da Lei nº 9.430/96", 14036},
        {5, "Lei Nº 9.430/96, Art. 64",
         "Informações Complementares referentes aos códigos de retenção na forma do art. 64 da Lei nº 9.430/96", 14036},
        {4, "Lei Nº 10.833/2003, Art. 30",
         "Informações complementares referentes aos códigos de retenção na forma do art. 30, da Lei nº 10.833, de 2003.", 14039},
    };
    // clang-format on
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Natureza);
        // The nature is set before Vai, so the statement is loaded under it and the tab, label,
        // hint and note can take the matching law. Natures 1 and 5 share article 64; 2 and 4 name
        // articles 33 and 30 of the same law.
        Declaracao.Velt.SetNatDeclarante(c.Natureza);
        ASSERT_EQ(Declaracao.Velt.GetNatDeclarante(), c.Natureza);
        Vai(Cnpj("11222333"));
        const QString Artigo = QString::fromUtf8(c.Artigo);
        const int In4 = Frame->PageControl1->indexOf(Frame->InfComplementaresIN4);
        ASSERT_TRUE(Frame->PageControl1->isTabVisible(In4));
        EXPECT_EQ(Frame->PageControl1->tabText(In4), "Inf. Complementares - Contribuições da " + Artigo);
        EXPECT_EQ(Frame->lblInfComplementaresIN4->text(), QString::fromUtf8(c.Rotulo));
        EXPECT_EQ(Frame->edtInfComplIN4->toolTip(), QString::fromUtf8(c.Rotulo));
        // The note writes the year of the 1996 law in full.
        EXPECT_EQ(Frame->lblObsIN4->text(),
                  "Obs: Informações complementares referentes aos códigos constantes na " +
                      QString(Artigo).replace(QStringLiteral("/96"), QStringLiteral("/1996")) +
                      " devem ser informadas na ficha respectiva.");
        EXPECT_EQ(ObtemContextoAjuda(Frame->edtInfComplIN4), c.Ajuda);
        EXPECT_EQ(ObtemContextoAjuda(Frame->lblInfComplementaresIN4), c.Ajuda);
        Frame->PageControl1->SetPaginaAtiva(Frame->InfComplementaresIN4);
        // Called directly with the tab's index, so the help context checked next does not depend
        // on whether the line above counted as a change of tab.
        Frame->PageControl1->OnChange(In4);
        EXPECT_EQ(ObtemContextoAjuda(Frame->PageControl1), c.Ajuda);
    }
    CapturaTela(Janela, "FrComprovante-art64");
    EXPECT_EQ(TextosQueNaoCabem(Janela), QString());
}

// The free texts take no more than their columns hold, typed, broken into lines or pasted; what
// the program shows is never cut.
TEST_F(TFrComprovanteTeste, TextosLivresLimitados) {
    // Memo and Aba are pointers to members, applied to the frame with ->* in the loop, so one body
    // serves three memos on three tabs. Armazenado is a query that gives the stored length and the
    // last three characters in one string, such as "1023 xxy".
    struct Caso {
        const char* Nome;
        QString Ni;
        TVeltMemo* TFrComprovante::*Memo;
        QWidget* TFrComprovante::*Aba;
        int Limite;
        const char* Armazenado;
    };
    const Caso Casos[] = {
        {"pessoa", Cpf(Ana), &TFrComprovante::EdtInfComplPF, &TFrComprovante::InformacoesPF, 1023,
         "SELECT CHAR_LENGTH(INFO_COMPL) || ' ' || RIGHT(INFO_COMPL, 3) FROM COMPROV_PF WHERE NR_PF = "
         "'111444777'"},
        {"empresa", Cnpj("11222333"), &TFrComprovante::edtInfComplPJ, &TFrComprovante::InfComplementares,
         1000,
         "SELECT CHAR_LENGTH(INFO_COMPL) || ' ' || RIGHT(INFO_COMPL, 3) FROM COMPROV_PJ_COMPL "
         "WHERE NR_PJ = '112223330001'"},
        {"art. 64", Cnpj("11222333"), &TFrComprovante::edtInfComplIN4, &TFrComprovante::InfComplementaresIN4,
         1000,
         "SELECT CHAR_LENGTH(INFO_COMPL_IN4) || ' ' || RIGHT(INFO_COMPL_IN4, 3) FROM COMPROV_PJ_COMPL "
         "WHERE NR_PJ = '112223330001'"},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        Vai(c.Ni);
        TVeltMemo* Memo = Frame->*c.Memo;
        Frame->PageControl1->SetPaginaAtiva(Frame->*c.Aba);
        Memo->setFocus();
        // Clears whatever the memo holds. "abc" and the Enter then take four characters, which
        // leaves 1019 of 1023 for the paste. The clipboard text comes to 1022 once its line break
        // counts as one, so it does not fit whole and its end is cut.
        QTest::keyClick(Memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Memo, "abc");
        QTest::keyClick(Memo, Qt::Key_Return);
        // Pasted over the end: cut to the room left, line breaks of any kind counting one.
        QApplication::clipboard()->setText(QString(c.Limite, u'x').replace(1, 2, QStringLiteral("\r\n")));
        QTest::keyClick(Memo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Memo->toPlainText().size(), c.Limite);
        // The memo is full, so neither the letters nor the line break may get in or push anything
        // out.
        QTest::keyClicks(Memo, "yz");
        QTest::keyClick(Memo, Qt::Key_Return);
        EXPECT_EQ(Memo->toPlainText().size(), c.Limite);
        // A character removed leaves room for one, also for what an input method commits.
        QTest::keyClick(Memo, Qt::Key_Backspace);
        // Text from an input method arrives in its own event, not as key presses, so the limit has
        // to hold on that path too. One place is free and two letters are committed: y fits and z
        // is dropped, which gives the ending xxy.
        QInputMethodEvent Composto;
        Composto.setCommitString(QStringLiteral("yz"));
        QApplication::sendEvent(Memo, &Composto);
        EXPECT_EQ(Memo->toPlainText().size(), c.Limite);
        EXPECT_TRUE(Memo->toPlainText().endsWith(u"xxy"));
        QTest::keyClick(Memo, Qt::Key_Tab);
        EXPECT_TRUE(Frame->PodeSair());
        // The length in the table equals the length in the memo, so a line break is stored as one
        // character and the column cuts nothing.
        EXPECT_EQ(Valor(QString::fromUtf8(c.Armazenado)), QString::number(c.Limite) + " xxy");
        // PodeSair has stored the text, so Cancel shows that text again. A text exactly at the
        // limit must come back whole when the program itself fills the memo.
        Frame->BbCancel->click();
        EXPECT_EQ(Memo->toPlainText().size(), c.Limite);
    }
    // Ana's deductions still differ from the declaration's, but her text tab was opened by code
    // and left from there, so not even message 307 is told. Cutting a text to its limit is silent
    // as well.
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}
