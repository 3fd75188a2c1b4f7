// The beneficiaries page on real databases: storing items as the user leaves them, the key checks,
// moving through the stored items, delete and undo, and what the screen shows by code.

#include "FBeneficiarios.h"
#include "AnexoFC.h"
#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "ColecoesBancoTeste.h"
#include "DialogoReal.h"
#include "Erros.h"
#include "Esperas.h"
#include "HospedeiroTeste.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "ItensEmLote.h"
#include "NomesArquivos.h"
#include "SomasDosItens.h"
#include "VeltCustomEdit.h"
#include "VeltGridMeses.h"
#include "VeltItem.h"
#include "VeltLookupCombo.h"
#include "VeltPageControl.h"
#include "VigiaDestruicao.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>

namespace {

// Fixture for the page hosted in a test window over a real declaration database. SetUp opens
// nothing: each test calls Abre with the rows, year and instance name it needs, types through
// Digita, leaves through Sai, and compares what the page shows with what Consulta reads from the
// database. Messages the page raises are collected in Mensagens, which also holds the answers
// given to its questions.
class FBeneficiariosTest : public TColecoesBancoTeste {
protected:
    // The host window goes before the base class tears down, so the page is gone while what it
    // works on still exists. Deleting null does nothing, which lets a test that destroyed the host
    // itself set Host to null and pass through here unharmed.
    void TearDown() override {
        delete Host;
        Host = nullptr;
        TColecoesBancoTeste::TearDown();
    }

    // A company of 2006 of the private nature, entered in the catalog (Sql then runs on its
    // database), read back as the main window does, with the page in the host and a field outside.
    void Abre(const QString& Sql = {}, const QString& Ano = QStringLiteral("2006"),
              const QString& Instancia = QStringLiteral("FrBeneficiariosVelt")) {
        // Host is set first because Arquivo() takes the year from its declaration. The previous
        // pointer is overwritten, not deleted, so a test that opens a second page must delete the
        // old host before calling Abre again.
        Host = new THospedeiroTeste;
        TVelt& Velt = Host->Velt();
        Velt.GetDeclarante()->SetNi(Declarante);
        Velt.GetDeclarante()->Nome.SetTexto(QStringLiteral("EMPRESA TESTE LTDA"));
        Velt.GetEstabelecimentoResponsavel()->SetNi(Declarante);
        Velt.SetAnoRetencao(Ano);
        Velt.MontaNaturezasPermitidas();
        // Index 0 needs the list of natures to hold at least one entry, so the choice comes after
        // the year is set and MontaNaturezasPermitidas has run.
        Velt.SetNatureza(Velt.GetNaturezas().GetTodas()[0].get());
        // The declaration has to be entered before Sql can run, since Sql works on the
        // declaration's own database file. ASSERT_TRUE is possible here because Abre returns void;
        // when it fails it leaves Abre alone, and the calling test goes on with its next
        // statement.
        ASSERT_TRUE(Host->Inclui());
        if (!Sql.isEmpty())
            BancosTeste::Executa(Arquivo(), Sql);
        // A focus target that belongs to the window but not to the page. Sai moves the focus here
        // to make the page lose it. Its parent is Host, so it is destroyed with the window.
        Fora = new QLineEdit(Host);
        Fora->setObjectName(QStringLiteral("Fora"));
        Host->layout()->addWidget(Fora);
        Frame = new TFrBeneficiarios;
        // The name is set before the page is added and initialised because it is the one thing
        // that tells a fund page (FrBeneficiariosAnexo) from a lawyer or process page
        // (FrBeneficiariosAdv): both give EhAnexo as true below.
        Frame->setObjectName(Instancia);
        const bool EhAnexo = Instancia != u"FrBeneficiariosVelt";
        // The callbacks read the Frame member when they are called, not when they are registered,
        // so Frame must keep pointing at the page of the current host for as long as that host
        // lives.
        Host->AdicionaPagina({Frame, QStringLiteral("&Beneficiários"),
                              [this](TVelt& V, TColecaoVelt&) { Frame->SetVelt(&V); },
                              [this, EhAnexo] { Frame->Inicializa(EhAnexo, Host->AoLocalizar()); },
                              [this] { return Frame->PodeSair(); }, [this] { Frame->Finaliza(); }});
        ASSERT_TRUE(Host->Abre());
        // Without an active window QApplication::focusWidget() does not report the field given the
        // focus, and both Digita and the focus checks of the tests depend on it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Host, PrazoEsperaMs));
        (EhAnexo ? static_cast<QWidget*>(Frame->DblcFundos) : Frame->DblcCodRet)
            ->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // The file name is made from the declarant and the year, so two years of the same company are
    // two databases, while reopening the same year meets the same file again. Needs Host to be
    // set.
    QString Arquivo() {
        return BancosTeste::ArquivoDados(NomeBancoDeclaracao(Declarante, Host->Velt().GetAnoRetencao()));
    }

    // Types into the focused control, then Tab.
    static void Digita(const QString& Texto) {
        QWidget* W = QApplication::focusWidget();
        // Selecting the old text makes the typed text replace it. With an empty Texto no key is
        // sent, so the old text stays selected but unchanged, and just the Tab is delivered.
        if (auto* E = qobject_cast<QLineEdit*>(W))
            E->selectAll();
        QTest::keyClicks(W, Texto);
        // The focused widget is asked for again instead of using W, so that the Tab goes to
        // wherever the typing left the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // A new item typed by keyboard: code, identifier, name, January's income in the grid.
    void DigitaItem(const QString& Codigo, const QString& Ni, const QString& Nome) {
        // Just the code field is focused by hand. The Tab that ends each Digita carries the focus
        // to the next field, so the identifier and the name land where the page leads, and a
        // refused value makes the following text go into the field that kept the focus. After an
        // accepted name the focus is in the income grid, and the tests set amounts through the
        // item.
        Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
        Digita(Codigo);
        Digita(Ni);
        Digita(Nome);
    }
    // Leaving the page is what makes it store a pending item, so a test calls this before it looks
    // in the database for the last values typed.
    void Sai() {
        Fora->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Reads from the database file, not from the page's objects, so a value seen here has really
    // been stored.
    QString Consulta(const QString& Sql) { return BancosTeste::Valor(Arquivo(), Sql); }
    QString Itens() { return Consulta(QStringLiteral("SELECT COUNT(*) FROM VELT_ITENS")); }

    // Members are built in the order they are declared, so the application object is obtained
    // before any of the widget pointers below can be given a widget.
    QApplication& App = AplicacaoTeste();
    const QString Declarante = Cnpj(QStringLiteral("11222333"));
    THospedeiroTeste* Host = nullptr;
    QLineEdit* Fora = nullptr;
    TFrBeneficiarios* Frame = nullptr;
};

} // namespace

// Follows one new item from an empty key to its stored rows. The item starts without a key;
// leaving the page must give it one and write the item, its beneficiary and the declaration's
// summary. An income of 1500 therefore has to appear both in REND_01 and in TOT_REND.
TEST_F(FBeneficiariosTest, ItemDigitadoEGravadoAoSairComOResumo) {
    Abre();
    ASSERT_NE(Frame->GetItem(), nullptr);
    EXPECT_TRUE(Frame->GetItem()->GetItemDK().isEmpty());
    EXPECT_FALSE(Frame->BbNext->isEnabled());
    DigitaItem("0561", Cpf("111222333"), "MARIA DA SILVA");
    EXPECT_EQ(QApplication::focusWidget(), Frame->DgrRendimentos);
    // SetValor takes the amount multiplied by TMonetario::Escala. Since the value is put straight
    // into the item and not typed in the grid, the item is marked as changed by hand.
    Frame->GetItem()->Tributaveis.GetRendimento(1)->SetValor(1500 * TMonetario::Escala);
    Frame->GetItem()->SetModificado(true);
    Frame->DgrRendimentos->setFocus(Qt::TabFocusReason);
    CapturaTela(*Frame, QStringLiteral("FrBeneficiarios-item"));
    EXPECT_EQ(TextosQueNaoCabem(*Frame), QString());
    Sai();
    EXPECT_EQ(Mensagens.Quantidade(), 0u)
        << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
    EXPECT_FALSE(Frame->GetItem()->GetItemDK().isEmpty());
    EXPECT_EQ(Itens(), "1");
    // The identifier is stored without its check digits, so the eleven digits typed come back as
    // the nine of 111222333. TRIM removes the padding of the column, and the CAST drops the
    // decimals so that the amount compares as 1500.
    EXPECT_EQ(Consulta("SELECT TRIB_TRIBU || ':' || TRIM(E_NR_PF_PJ) || ':' || CAST(REND_01 AS INTEGER) FROM "
                       "VELT_ITENS"),
              "0561:111222333:1500");
    EXPECT_EQ(Consulta("SELECT NM_NM_EMPR FROM BENEFICIARIOS"), "MARIA DA SILVA");
    EXPECT_EQ(Consulta("SELECT CAST(TOT_REND AS INTEGER) FROM RESUMOS WHERE E_FONTE_DK = 1"), "1500");
}

// The declaration closes with the focus inside the page: while the page is destroyed no focus signal
// still reaches it.
TEST_F(FBeneficiariosTest, DestruidoComOFocoDentro) {
    TVigiaDestruicao Vigia;
    Abre();
    Frame->DeNomeBenef->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The test means something only if the focus is inside the page at the moment it is destroyed,
    // so this is asserted before the watcher is attached.
    ASSERT_TRUE(Frame->isAncestorOf(QApplication::focusWidget()));
    Vigia.Vigia(Frame);
    // The host is deleted here, not in TearDown, so that the watcher sees the destruction. Host is
    // then cleared to keep TearDown from deleting it a second time.
    delete Host;
    Host = nullptr;
    // An empty list of reached signals would also result from a watcher that saw nothing at all,
    // so some activity must have been counted before that list proves anything.
    EXPECT_GT(Vigia.Vistos, 0);
    EXPECT_EQ(Vigia.Alcancados, QStringList());
}

namespace {

// Gives the punctuated form in which the page shows an identifier: tests type bare digits and
// compare the field with this.
QString Formatado(QString Ni) {
    return TNiContribuinte::FormataNi(Ni);
}

// Whether the message shown is that number's (its text without parameters begins it).
bool EhMensagem(const TGravadorMensagens::TMensagem& m, int Codigo) {
    // The message's template is cut at its first % and the shown text must begin with what is
    // left, so the values filled in do not matter. A template without % is compared whole. One
    // that began with a parameter would leave an empty prefix, which matches any text, so such a
    // message needs an exact comparison.
    return m.Texto.startsWith(TErro::ObtemMensagem(Codigo).section(u'%', 0, 0));
}

} // namespace

TEST_F(FBeneficiariosTest, ChavesRecusadasMostramAMensagemEVoltamAoIdentificador) {
    // Each case is a code, the full identifier typed after it, and the number and kind of the
    // message expected. The last two digits of an identifier are its check digits: replacing them
    // with 00 spoils a number that was right, while the last case has correct digits and is
    // refused because of its code.
    struct Caso {
        const char* Codigo;
        QString Ni;
        int Mensagem;
        int Tipo;
    };
    // clang-format off
    const Caso Casos[] = {
        {"0561", QStringLiteral("11122233300"), 76, mtError},       // check digits wrong
        {"1708", QStringLiteral("11122233300"), 76, mtError},
        {"0561", Cnpj(QStringLiteral("44555666")).left(12) + "00", 77, mtError},
        {"1708", Cpf(QStringLiteral("111222333")), 127, mtError},   // a company's code for a person
    };
    // clang-format on
    Abre();
    for (const Caso& c : Casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.Codigo), c.Ni).toStdString());
        // A new item is begun before the messages are cleared, so anything said by that step is
        // not counted as an answer to the identifier typed next.
        Frame->BbAddClick();
        Mensagens.Limpa();
        Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
        Digita(QLatin1String(c.Codigo));
        Digita(c.Ni);
        ASSERT_GE(Mensagens.Quantidade(), 1u);
        EXPECT_TRUE(EhMensagem(Mensagens.Ultima(), c.Mensagem)) << Mensagens.Ultima().Texto.toStdString();
        EXPECT_EQ(Mensagens.Ultima().Tipo, c.Tipo);
        EXPECT_EQ(QApplication::focusWidget(), Frame->DeCpfCnpjBenef);
        // The refused identifier is erased, so the BbAddClick of the next case starts from an
        // empty field instead of meeting the same refusal again.
        Frame->DeCpfCnpjBenef->selectAll();
        QTest::keyClick(Frame->DeCpfCnpjBenef, Qt::Key_Delete);
    }
    EXPECT_EQ(Itens(), "0");
}

TEST_F(FBeneficiariosTest, IdentificadorVazioECodigoDesconhecido) {
    Abre();
    Digita("0561");
    // Types nothing and sends the Tab alone, which is an attempt to leave the identifier while it
    // is empty.
    Digita({});
    // The name cannot be reached without an identifier.
    EXPECT_EQ(QApplication::focusWidget(), Frame->DeCpfCnpjBenef);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(EhMensagem(Mensagens.Ultima(), 82));
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtInformation);

    Mensagens.Limpa();
    Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
    Digita("9999");
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(Mensagens.Ultima().Texto.contains("9999")) << Mensagens.Ultima().Texto.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), Frame->DblcCodRet);
    EXPECT_EQ(Itens(), "0");
}

TEST_F(FBeneficiariosTest, DeclaranteComoBeneficiarioPerguntaSeEhSCP) {
    // Resposta is the answer waiting in case a question comes, Pergunta whether the question is
    // asked, and Recusa whether the identifier is then refused. Only the code and the answer vary:
    // the identifier typed is the declarant's own each time.
    struct Caso {
        const char* Codigo;
        int Resposta;
        bool Pergunta;
        bool Recusa;
    };
    // 5204 serves persons and companies; 1708 and 3426 never ask.
    const Caso Casos[] = {{"5204", mrNo, true, true},
                          {"5204", mrYes, true, false},
                          {"1708", mrNo, false, false},
                          {"3426", mrNo, false, false}};
    Abre();
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Codigo);
        Frame->BbAddClick();
        // An accepted question leaves this flag set in the declaration, which all the cases share,
        // so it is put back before each one.
        Host->Velt().DeclaranteSCP = false;
        Mensagens.Limpa();
        Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
        // The answer has to be in place before typing, because the question appears while Digita
        // is still handling the Tab that leaves the identifier.
        Mensagens.Responde(c.Resposta);
        Digita(QLatin1String(c.Codigo));
        Digita(Declarante);
        const bool Perguntou = !Mensagens.Mensagens().empty() &&
                               Mensagens.Mensagens().front().Texto ==
                                   QStringLiteral("O declarante é Sociedade em Conta de Participação?");
        EXPECT_EQ(Perguntou, c.Pergunta);
        // The question is looked for at the front of the messages and the refusal at the end,
        // because answering no produces both, in that order.
        const bool Recusou = !Mensagens.Mensagens().empty() && EhMensagem(Mensagens.Ultima(), 1);
        EXPECT_EQ(Recusou, c.Recusa);
        // The flag must follow the answer: with 5204 and yes it ends true and the focus goes on to
        // the name; with 5204 and no it stays false and the focus returns to the identifier. The
        // codes that do not ask leave it false.
        EXPECT_EQ(Host->Velt().DeclaranteSCP, c.Pergunta && !c.Recusa);
        EXPECT_EQ(QApplication::focusWidget(), c.Recusa ? static_cast<QWidget*>(Frame->DeCpfCnpjBenef)
                                                        : static_cast<QWidget*>(Frame->DeNomeBenef));
    }
}

TEST_F(FBeneficiariosTest, ItemGravadoECarregadoEmVezDeUmaDuplicata) {
    Abre(ItensEmLote(3));
    // The code and identifier typed are those of the second of the three stored items, whose
    // numbers run from 100000000. Completing the key must bring up that item, with its own key,
    // name and income of 1000, so the later change of name updates its beneficiary and the count
    // stays at 3.
    Digita("0561");
    Digita(Cpf("100000001"));
    EXPECT_FALSE(Frame->GetItem()->GetItemDK().isEmpty());
    EXPECT_EQ(Frame->DeNomeBenef->text(), "JOSE DA SILVA");
    EXPECT_EQ(Frame->GetItem()->Tributaveis.GetRendimento(1)->GetValor(), 1000 * TMonetario::Escala);
    Digita("JOSE DA SILVA SOUZA");
    Sai();
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_EQ(Itens(), "3");
    EXPECT_EQ(Consulta("SELECT NM_NM_EMPR FROM BENEFICIARIOS WHERE NR_PF_PJ = '100000001'"),
              "JOSE DA SILVA SOUZA");
}

TEST_F(FBeneficiariosTest, NavegaPorTodasAsJanelasDaColecao) {
    constexpr int Quantidade = 230; // more than two browsing windows
    Abre(ItensEmLote(Quantidade));
    EXPECT_TRUE(Frame->BbFirst->isEnabled());
    Frame->BbFirstClick();
    EXPECT_FALSE(Frame->BbFirst->isEnabled());
    EXPECT_FALSE(Frame->BbPrior->isEnabled());
    // Identifiers are gathered in a set, so an item skipped or shown twice where one browsing
    // window meets the next makes the final size fall short of 230.
    std::set<QString> Vistos{Frame->DeCpfCnpjBenef->text()};
    int Passos = 0;
    // The step limit ends the loop if the Next button should never be disabled, turning an endless
    // walk into a failed expectation.
    while (Frame->BbNext->isEnabled() && Passos <= Quantidade) {
        Frame->BbNextClick();
        ++Passos;
        Vistos.insert(Frame->DeCpfCnpjBenef->text());
    }
    EXPECT_EQ(Vistos.size(), std::size_t(Quantidade));
    EXPECT_FALSE(Frame->BbLast->isEnabled());
    // The batch is numbered from 100000000, so the last of 230 items is 100000229.
    EXPECT_EQ(Frame->DeCpfCnpjBenef->text(), Formatado(Cpf("100000229")));
    // Jumps from one end to the other and then steps back once, which reaches the last items
    // without having walked through the windows between them.
    Frame->BbFirstClick();
    Frame->BbLastClick();
    EXPECT_EQ(Frame->DeCpfCnpjBenef->text(), Formatado(Cpf("100000229")));
    Frame->BbPriorClick();
    EXPECT_EQ(Frame->DeCpfCnpjBenef->text(), Formatado(Cpf("100000228")));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    CapturaTela(*Frame, QStringLiteral("FrBeneficiarios-navegacao"));
    EXPECT_EQ(TextosQueNaoCabem(*Frame), QString());
}

// Paging lays the texts out when they are painted: what is painted, and what a key acts on, is the
// item moved to last.
TEST_F(FBeneficiariosTest, PaginacaoPintaEDigitaSobreOUltimoItem) {
    // Codes and names that change from one item to the next.
    Abre(ItensEmLote(30) + QStringLiteral("UPDATE VELT_ITENS SET TRIB_TRIBU = '0588' "
                                          "WHERE MOD(E_NR_PF_PJ, 2) = 1;\n"
                                          "UPDATE BENEFICIARIOS SET NM_NM_EMPR = 'MARIA ' || NR_PF_PJ;\n"));
    Frame->BbFirstClick();
    // Five moves from the first item, with no events processed between them, lead to 100000005.
    // Its number is odd, so the rows above gave it code 0588, and the fields must already report
    // it although nothing was painted yet.
    for (int i = 0; i < 5; ++i)
        Frame->BbNextClick();
    const QString Codigo = Frame->DblcCodRet->text();
    const QString Ni = Frame->DeCpfCnpjBenef->text();
    EXPECT_EQ(Ni, Formatado(Cpf("100000005")));
    EXPECT_EQ(Codigo, u"0588");
    EXPECT_EQ(Frame->DeNomeBenef->text(), u"MARIA 100000005");
    QApplication::processEvents();
    // text() called through the derived class gives the value the field stands for, while the
    // qualified QLineEdit::text() gives what the base line edit holds to paint. Once the events
    // have run the two must agree.
    for (TEditExibicaoAdiada* E : std::initializer_list<TEditExibicaoAdiada*>{
             Frame->DblcCodRet, Frame->DeCpfCnpjBenef, Frame->DeNomeBenef})
        EXPECT_EQ(E->QLineEdit::text(), E->text()) << E->objectName().toStdString();

    // Moves to 100000006 and types without processing events first. Its code is 0561, so End and
    // Backspace must leave 056; if the key acted on the text still laid out for the previous item,
    // 0588, the result would be 058.
    Frame->BbNextClick();
    ASSERT_TRUE(Frame->DblcCodRet->hasFocus());
    QTest::keyClick(Frame->DblcCodRet, Qt::Key_End);
    QTest::keyClick(Frame->DblcCodRet, Qt::Key_Backspace);
    EXPECT_EQ(Frame->DblcCodRet->text(), u"056");
    EXPECT_EQ(Frame->DeNomeBenef->text(), u"MARIA 100000006");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(FBeneficiariosTest, ExcluiComAPerguntaEDescartaONovoSemPerguntar) {
    Abre(ItensEmLote(2));
    const auto Total = [this] {
        return Consulta("SELECT CAST(TOT_REND AS INTEGER) FROM RESUMOS WHERE E_FONTE_DK = 1").toInt();
    };
    // The total is remembered and compared by difference, since each item of the batch adds an
    // income of 1000 to the summary.
    const int TotalAntes = Total();
    Frame->BbFirstClick();
    const QString Ni = Frame->DeCpfCnpjBenef->text();
    // No is tried before yes, so the same item serves both: it must still be stored and shown when
    // the second deletion is asked for.
    Mensagens.Responde(mrNo);
    Frame->BbDeleteClick();
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    // The message takes two parameters, given in one string joined by a semicolon: the formatted
    // identifier and the code.
    EXPECT_EQ(Mensagens.Ultima().Texto, TErro::MontaMensagem(39, Ni + ";0561"));
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtConfirmation);
    EXPECT_EQ(Itens(), "2");
    Mensagens.Responde(mrYes);
    Frame->BbDeleteClick();
    EXPECT_EQ(Itens(), "1");
    EXPECT_NE(Frame->DeCpfCnpjBenef->text(), Ni);
    EXPECT_EQ(Total(), TotalAntes - 1000);

    Mensagens.Limpa();
    Frame->BbAddClick();
    // After BbAddClick the code is already filled with the previous one and the focus is on the
    // identifier, so this is typed there. The item has no key yet, so deleting it removes no row,
    // asks nothing and returns to a stored item.
    Digita(Cpf("222333444"));
    Frame->BbDeleteClick();
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_EQ(Itens(), "1");
    EXPECT_FALSE(Frame->GetItem()->GetItemDK().isEmpty());
}

TEST_F(FBeneficiariosTest, DesfazerMostraOItemComoGravadoSemGravar) {
    Abre(ItensEmLote(1));
    Frame->BbFirstClick();
    Frame->DeNomeBenef->setFocus(Qt::TabFocusReason);
    Frame->DeNomeBenef->selectAll();
    QTest::keyClicks(Frame->DeNomeBenef, "OUTRO NOME");
    // A click on the undo button: the edit is left towards a cancel-result button.
    QTest::mouseClick(Frame->BbDesfazer, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Frame->DeNomeBenef->text(), "JOSE DA SILVA");
    EXPECT_EQ(Consulta("SELECT NM_NM_EMPR FROM BENEFICIARIOS"), "JOSE DA SILVA");

    // Values changed in memory and then undone are never written either.
    Frame->GetItem()->Tributaveis.GetRendimento(2)->SetValor(5 * TMonetario::Escala);
    Frame->GetItem()->SetModificado(true);
    Frame->BbDesfazerClick();
    EXPECT_EQ(Frame->GetItem()->Tributaveis.GetRendimento(2)->GetValor(), 0);
    // Leaving the page stores an item marked as changed. REND_02 still being 0 afterwards shows
    // that the undo took back the value of 5 in the item and not just on the screen.
    Sai();
    EXPECT_EQ(Consulta("SELECT CAST(REND_02 AS INTEGER) FROM VELT_ITENS"), "0");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(FBeneficiariosTest, IncluirGuardaOItemDigitadoEMantemOCodigo) {
    Abre();
    DigitaItem("0561", Cpf("111222333"), "MARIA DA SILVA");
    // Beginning a new item first stores the one being typed. The new item keeps the code and
    // starts with an empty identifier, which is where the focus goes, so a run of items under one
    // code can be typed without repeating it.
    Frame->BbAddClick();
    EXPECT_EQ(Itens(), "1");
    EXPECT_TRUE(Frame->GetItem()->GetItemDK().isEmpty());
    EXPECT_EQ(Frame->DblcCodRet->text(), "0561");
    EXPECT_TRUE(Frame->DeCpfCnpjBenef->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), Frame->DeCpfCnpjBenef);
    // Prior on the new item goes back to the one it was begun from.
    Frame->BbPriorClick();
    EXPECT_EQ(Frame->DeNomeBenef->text(), "MARIA DA SILVA");

    // Into the values the item is stored; a refused store then stops the move and keeps the screen.
    Frame->BbAddClick();
    Digita(Cpf("222333444"));
    Digita("PEDRO");
    EXPECT_EQ(Itens(), "2");
    // The code is changed in the item itself, behind the field's back, so the check made on
    // leaving the identifier does not see it. The refusal must then come from the store that
    // BbFirstClick attempts before moving.
    Frame->GetItem()->CodigoRetencao.COD_RETENCAO = "1708"; // a company's code for a person
    Frame->GetItem()->SetModificado(true);
    Mensagens.Limpa();
    Frame->BbFirstClick();
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(EhMensagem(Mensagens.Ultima(), 127)) << Mensagens.Ultima().Texto.toStdString();
    // The move did not take place: the screen keeps the item that could not be stored, and its row
    // in the database still has the code it had before.
    EXPECT_EQ(Frame->DeNomeBenef->text(), "PEDRO");
    EXPECT_EQ(Consulta("SELECT TRIB_TRIBU FROM VELT_ITENS WHERE E_NR_PF_PJ = '222333444'"), "0561");
}

TEST_F(FBeneficiariosTest, UmSegundoMovimentoDuranteOPrimeiroEhIgnorado) {
    Abre(ItensEmLote(5));
    Frame->BbFirstClick();
    int Chamadas = 0;
    // Synchronisation is switched on so that a move calls the function given to Inicializa, which
    // is the way this test gets code to run in the middle of a move.
    Frame->SetSincronizarComprovante(true);
    // The synchronisation runs inside the move, as a repeated key would arrive.
    Frame->Inicializa(false, [&](const QString&, const QString&, quint8) {
        // Just the first call clicks again. Without that condition a click that was obeyed would
        // call back, click once more and recurse through the items.
        if (++Chamadas == 1)
            Frame->BbNextClick();
    });
    Frame->BbFirstClick();
    // The count restarts here so that the nested click falls inside the BbNextClick under test.
    // From 100000000 one step gives 100000001; had the nested click been obeyed as well, the page
    // would show 100000002.
    Chamadas = 0;
    const QString Primeiro = Frame->DeCpfCnpjBenef->text();
    Frame->BbNextClick();
    EXPECT_GE(Chamadas, 1);
    EXPECT_EQ(Frame->DeCpfCnpjBenef->text(), Formatado(Cpf("100000001")));
    EXPECT_NE(Frame->DeCpfCnpjBenef->text(), Primeiro);
    // The mark that a move is under way has to be cleared at its end, otherwise every later move
    // would be ignored too.
    EXPECT_FALSE(Frame->Navegando);
}

TEST_F(FBeneficiariosTest, TelaPorCodigoTipoDeBeneficiarioEAno) {
    // Judiciais tells whether the two court tabs are shown, DecimoTerceiro and Deducao which parts
    // the income grid has, and Titulo the heading of its column 3. The last two cases differ in
    // the year alone: code 0588 has the 13th month in 2006 and not in 2001.
    struct Caso {
        const char* Ano;
        const char* Codigo;
        QString Ni;
        const char* Titulo;
        bool DecimoTerceiro;
        bool Judiciais;
        bool Deducao;
    };
    // clang-format off
    const Caso Casos[] = {
        {"2006", "0561", Cpf("111222333"),  "Imposto Retido", true,  true,  true},
        {"2006", "3746", Cnpj("44555666"),  "Valor Retido",   false, false, false},
        {"2006", "1708", Cnpj("44555666"),  "Imposto Retido", false, false, false},
        {"2006", "5204", Cnpj("44555666"),  "Imposto Retido", false, false, false},
        {"2006", "0588", Cpf("111222333"),  "Imposto Retido", true,  true,  true},
        {"2001", "0588", Cpf("111222333"),  "Imposto Retido", false, true,  true},
    };
    // clang-format on
    QString AnoAberto;
    for (const Caso& c : Casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(c.Ano), QLatin1String(c.Codigo), c.Ni)
                         .toStdString());
        // Cases of the same year share one open page and so also test the change from one code to
        // the next. The page is reopened when the year changes; the new year has a database of its
        // own, so nothing of the former one needs removing. On the first case Host is null and the
        // delete does nothing.
        if (AnoAberto != QLatin1String(c.Ano)) {
            delete Host;
            Abre({}, QLatin1String(c.Ano));
            AnoAberto = QLatin1String(c.Ano);
        }
        Frame->BbAddClick();
        Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
        Digita(QLatin1String(c.Codigo));
        Digita(c.Ni);
        EXPECT_EQ(Frame->DgrRendimentos->ObtemTituloColuna(3), QLatin1String(c.Titulo));
        EXPECT_EQ(Frame->DgrRendimentos->GetDecimoTerceiro(), c.DecimoTerceiro);
        EXPECT_EQ(Frame->PCVeltItem->isTabVisible(1), c.Judiciais);
        EXPECT_EQ(Frame->PCVeltItem->isTabVisible(2), c.Judiciais);
        EXPECT_EQ(Frame->DgrRendimentos->GetDeducao(), c.Deducao);
        if (c.Judiciais) {
            // Shown whole and usable, even after the window was resized while they were hidden.
            const QTabBar* Barra = Frame->PCVeltItem->tabBar();
            EXPECT_LE(Barra->tabRect(2).right(), Barra->width() - 1);
            EXPECT_TRUE(Frame->PCVeltItem->isTabEnabled(1));
            EXPECT_TRUE(Frame->PCVeltItem->widget(1)->isEnabled());
            EXPECT_TRUE(Frame->PCVeltItem->widget(2)->isEnabled());
            // The court grids shown take the same shape.
            EXPECT_EQ(Frame->DgsSubJudice->GetDecimoTerceiro(), c.DecimoTerceiro);
            EXPECT_EQ(Frame->DgcCompensacao->GetDecimoTerceiro(), c.DecimoTerceiro);
            EXPECT_EQ(Frame->DgsSubJudice->GetDeducao(), c.Deducao);
        }
        if (!c.Judiciais) {
            // The tab widget fits its bar to the one tab left.
            QWidget* Janela = Frame->window();
            // Resizing while the court tabs are hidden makes the bar adapt to a single tab. The
            // cases are ordered so that 0588 comes after three of these, and must then show its
            // court tabs at full width again.
            Janela->resize(Janela->width() + 8, Janela->height());
            QApplication::processEvents();
        }
        const QString Imagem =
            QStringLiteral("FrBeneficiarios-%1-%2").arg(QLatin1String(c.Ano), QLatin1String(c.Codigo));
        CapturaTela(*Frame, Imagem);
        EXPECT_EQ(TextosQueNaoCabem(*Frame), QString());
        // The string_view makes this a comparison of the characters; two const char pointers would
        // be compared by address.
        if (c.Judiciais && c.Codigo == std::string_view("0561")) {
            // The court tabs with their grids, as the user opens them.
            for (const auto& [Aba, Nome] : {std::pair{1, "compensacao"}, std::pair{2, "suspensa"}}) {
                Frame->PCVeltItem->setCurrentIndex(Aba);
                CapturaTela(*Frame, Imagem + u'-' + QLatin1String(Nome));
                EXPECT_EQ(TextosQueNaoCabem(*Frame), QString()) << Nome;
            }
            Frame->PCVeltItem->setCurrentIndex(0);
        }
        // The typed item is discarded, so the next case, or the deletion of the host, does not
        // find it pending and store it.
        Frame->BbDesfazerClick();
    }
}

namespace {

// An annex row of the declaration's database (its summary too), the identifier without check digits.
QString Fonte(int Chave, const QString& Ni, const QString& Nome, int Tipo, const QString& Advogado = {}) {
    // Eleven digits are a CPF, whose first 9 are stored with type 1; otherwise a CNPJ's first 12
    // are stored with type 2. The two check digits are dropped in both. An empty Advogado is
    // written as NULL, not as an empty string.
    const QString Base = Ni.left(Ni.size() == 11 ? 9 : 12);
    return QStringLiteral(
               "INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO, NR_ADVOGADO) "
               "VALUES (%1, '%2', '%3', '%4', %5, %6);\n"
               "INSERT INTO RESUMOS (E_FONTE_DK) VALUES (%1);\n")
        .arg(Chave)
        .arg(Ni.size() == 11 ? 1 : 2)
        .arg(Base, Nome)
        .arg(Tipo)
        .arg(Advogado.isEmpty() ? QStringLiteral("NULL") : u'\'' + Advogado + u'\'');
}

} // namespace

TEST_F(FBeneficiariosTest, NovoFundoGravadoComResumoZeradoEDepoisSeusItens) {
    Abre({}, QStringLiteral("2006"), QStringLiteral("FrBeneficiariosAnexo"));
    EXPECT_TRUE(Frame->PnIdentificacaoFundo->isVisible());
    // Items belong to a stored fund, so until there is one neither adding an item nor deleting the
    // fund is offered. The same buttons are checked again after the fund is stored.
    EXPECT_FALSE(Frame->BbAdd->isEnabled());
    EXPECT_FALSE(Frame->BbDeleteFundo->isEnabled());
    Frame->DblcFundos->setFocus(Qt::TabFocusReason);
    Digita(Cnpj("44555666"));
    EXPECT_EQ(QApplication::focusWidget(), Frame->DeNomeFundo);
    Digita("FUNDO DE INVESTIMENTO XYZ");
    EXPECT_EQ(Mensagens.Quantidade(), 0u)
        << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
    // Key 1 is the declaration's own source, so any key above it is the fund just created. The key
    // is read back, not assumed, and used to find its summary and its items.
    const QString Chave = Consulta("SELECT FONTE_DK FROM FONTES WHERE FONTE_DK > 1");
    EXPECT_EQ(Consulta("SELECT TRIM(NR_PF_PJ) || ':' || NM_NM_EMPR FROM FONTES WHERE FONTE_DK > 1"),
              Cnpj("44555666").left(12) + ":FUNDO DE INVESTIMENTO XYZ");
    EXPECT_EQ(
        Consulta("SELECT CAST(TOT_REND + TOT_IRRF AS INTEGER) FROM RESUMOS WHERE E_FONTE_DK = " + Chave),
        "0");
    EXPECT_TRUE(Frame->BbAdd->isEnabled());
    EXPECT_TRUE(Frame->BbDeleteFundo->isEnabled());
    // Runs the event loop for a moment, so that a focus change left for later by the page has
    // happened before the focus is checked.
    QTest::qWait(20);
    // The fund stored, its items are opened and the typing goes on at the code.
    EXPECT_EQ(QApplication::focusWidget(), Frame->DblcCodRet)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-");

    DigitaItem("6800", Cpf("111222333"), "MARIA DA SILVA");
    Sai();
    EXPECT_EQ(Mensagens.Quantidade(), 0u)
        << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
    EXPECT_EQ(Consulta("SELECT E_FONTE_DK FROM VELT_ITENS"), Chave);
    EXPECT_EQ(TextoNaoCabe(*Frame->DblcFundos), QString());
    CapturaTela(*Frame, QStringLiteral("FrBeneficiarios-fundo"));
    EXPECT_EQ(TextosQueNaoCabem(*Frame), QString());
}

TEST_F(FBeneficiariosTest, IdentificacaoDoAnexoRecusada) {
    struct Caso {
        // The instance decides what kind of annex is typed. The last two cases cross the kinds: a
        // fund may not have the root of a stored lawyer, nor a lawyer the root of a stored fund,
        // which is why both are put into the database first.
        const char* Instancia;
        QString Ni;
        int Mensagem;
    };
    const QString Fundo = Cnpj("55666777");
    const QString Advogado = Cnpj("66777888");
    // clang-format off
    const Caso Casos[] = {
        {"FrBeneficiariosAnexo", Cpf("111222333"),                77},  // a fund is a company
        {"FrBeneficiariosAnexo", Cnpj("44555666", "0002"),        50},  // and its head office
        {"FrBeneficiariosAnexo", Cnpj("66777888", "0001"),        252}, // a lawyer's root
        {"FrBeneficiariosAdv",   Cnpj("55666777", "0001"),        251}, // a fund's root
    };
    // clang-format on
    const QString Sql = Fonte(2, Fundo, "FUNDO", 0) + Fonte(3, Advogado, "ADVOCACIA", 1);
    QString Aberta;
    for (const Caso& c : Casos) {
        SCOPED_TRACE((QLatin1String(c.Instancia) + u' ' + c.Ni).toStdString());
        if (Aberta != QLatin1String(c.Instancia)) {
            if (Host) {
                delete Host;
                Host = nullptr;
                Frame = nullptr;
                // Both instances use the same declarant and year, hence the same file. The page is
                // destroyed, the connections are let go and the declarations are removed, in this
                // order, before an empty catalog is made for the next one.
                TColecao::LiberaBancos();
                BancosTeste::RemoveDeclaracoes();
                BancosTeste::CriaCatalogoDoEsquema();
            }
            Abre(Sql, QStringLiteral("2005"), QLatin1String(c.Instancia));
            Aberta = QLatin1String(c.Instancia);
        }
        Frame->BbAddFundoClick();
        Mensagens.Limpa();
        Digita(c.Ni);
        ASSERT_GE(Mensagens.Quantidade(), 1u);
        EXPECT_TRUE(EhMensagem(Mensagens.Ultima(), c.Mensagem)) << Mensagens.Ultima().Texto.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), Frame->DblcFundos);
        // A refused annex is not stored, so no items may be added to it.
        EXPECT_FALSE(Frame->BbAdd->isEnabled());
    }
    // The three sources are the declaration's own and the two inserted by Sql: none of the refused
    // identifiers left a row.
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM FONTES"), "3");
}

// A fund's branch CNPJ is refused naming the CNPJ typed, as the user reads the message.
TEST_F(FBeneficiariosTest, FilialDoFundoRecusadaComOCnpj) {
    Abre({}, QStringLiteral("2006"), QStringLiteral("FrBeneficiariosAnexo"));
    Frame->BbAddFundoClick();
    // Here the program's real dialog is shown and its texts are collected, so the comparison is
    // with the finished sentence: the digits 11222333000262 must appear punctuated as
    // 11.222.333/0002-62.
    TDialogoReal Dialogo;
    Digita(QStringLiteral("11222333000262"));
    EXPECT_EQ(Dialogo.Textos, QStringList{"O CNPJ do Fundo ou Clube de Investimento deverá ser sempre da "
                                          "matriz(0001): 11.222.333/0002-62."});
    // Once the window is active again, as the window manager makes it.
    Host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Host, PrazoEsperaMs));
    EXPECT_EQ(QApplication::focusWidget(), Frame->DblcFundos);
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM FONTES WHERE FONTE_DK > 1"), "0");
}

TEST_F(FBeneficiariosTest, FundoComARaizDoAdvogadoDeUmProcessoRecusado) {
    // The root of a CNPJ is its first 8 digits. The second process has a person as its lawyer,
    // with CPF 444555666, whose first 8 digits equal the root 44455566 of the fund typed. That
    // must be accepted, so the comparison has to take the lawyer's type into account.
    struct Caso {
        QString Ni;
        int Mensagem; // 0: accepted
    };
    // clang-format off
    const Caso Casos[] = {
        {Cnpj("66777888"), 252}, // the root of a law office of a process
        {Cnpj("44455566"), 0},   // only a person's CPF begins so
    };
    // clang-format on
    const QString Sql =
        QStringLiteral(
            "INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO, IN_PF_PJ_ADVOGADO, "
            "NR_ADVOGADO, "
            "NM_ADVOGADO) VALUES (90, '3', '00000000000012345', '', 1, '2', '%1', 'ADVOCACIA');\n"
            "INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO, IN_PF_PJ_ADVOGADO, "
            "NR_ADVOGADO, "
            "NM_ADVOGADO) VALUES (91, '3', '00000000000054321', '', 1, '1', '444555666', 'JOSE ADVOGADO');\n")
            .arg(Cnpj("66777888").left(12));
    Abre(Sql, QStringLiteral("2006"), QStringLiteral("FrBeneficiariosAnexo"));
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Ni.toStdString());
        Frame->BbAddFundoClick();
        Mensagens.Limpa();
        Digita(c.Ni);
        if (c.Mensagem == 0) {
            EXPECT_EQ(Mensagens.Quantidade(), 0u)
                << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
            EXPECT_EQ(QApplication::focusWidget(), Frame->DeNomeFundo);
            continue;
        }
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto, TErro::MontaMensagem(c.Mensagem, Formatado(c.Ni)));
        EXPECT_EQ(QApplication::focusWidget(), Frame->DblcFundos);
    }
}

// Each kind of annex asks one question, its own: "Não" keeps the annex, "Sim" deletes it.
TEST_F(FBeneficiariosTest, ExclusaoDoAnexoPergunta) {
    // Linha is the SQL that stores the annex, Mostrado the text expected in the combo, and
    // Parametro the text that fills the question. A lawyer page of 2005 identifies the annex by a
    // person or company, one of 2006 by a process number of 17 digits stored with type 3 and no
    // name.
    struct Caso {
        const char* Instancia;
        QString Ano;
        QString Linha;
        QString Mostrado;
        QString Nome;
        int Mensagem;
        QString Parametro;
    };
    const QString Numero = QStringLiteral("00000000000012345");
    const Caso Casos[] = {
        {"FrBeneficiariosAnexo", "2005", Fonte(2, Cnpj("55666777"), "FUNDO A", 0),
         Formatado(Cnpj("55666777")), "FUNDO A", 40, "FUNDO A ( CNPJ " + Formatado(Cnpj("55666777")) + " )"},
        {"FrBeneficiariosAdv", "2005", Fonte(2, Cpf("111222333"), "ADVOGADO A", 1),
         Formatado(Cpf("111222333")), "ADVOGADO A", 236,
         "ADVOGADO A ( CNPJ\\CPF " + Formatado(Cpf("111222333")) + " )"},
        {"FrBeneficiariosAdv", "2006",
         "INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) VALUES (2, '3', '" + Numero +
             "', '', 1);\nINSERT INTO RESUMOS (E_FONTE_DK) VALUES (2);\n",
         Numero, "", 290, " ( " + Numero + " )"},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Instancia + (" " + c.Ano).toStdString());
        // The cases reuse one declarant, and the first two also the year, so files and catalog are
        // made anew to keep the annex of one case out of the next.
        if (Host) {
            delete Host;
            Host = nullptr;
            TColecao::LiberaBancos();
            BancosTeste::RemoveDeclaracoes();
            BancosTeste::CriaCatalogoDoEsquema();
        }
        Abre(c.Linha, c.Ano, QLatin1String(c.Instancia));
        // Entering the page began a new annex; undo brings back the one listed first.
        Frame->BbDesfazerFundoClick();
        EXPECT_EQ(Frame->DblcFundos->text(), c.Mostrado);
        EXPECT_EQ(Frame->DeNomeFundo->text(), c.Nome);
        EXPECT_TRUE(Frame->BbAdd->isEnabled());
        Mensagens.Limpa();
        Mensagens.Responde(mrNo);
        Frame->BbDeleteFundoClick();
        // Exactly one message is required on both answers, so a question that belongs to another
        // kind of annex, or a second confirmation, fails the test.
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto, TErro::MontaMensagem(c.Mensagem, c.Parametro));
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtConfirmation);
        EXPECT_EQ(Consulta("SELECT COUNT(*) FROM FONTES WHERE FONTE_DK = 2"), "1");
        EXPECT_EQ(Frame->DblcFundos->text(), c.Mostrado);
        Mensagens.Limpa();
        Mensagens.Responde(mrYes);
        Frame->BbDeleteFundoClick();
        ASSERT_EQ(Mensagens.Quantidade(), 1u) << Mensagens.Ultima().Texto.toStdString();
        EXPECT_EQ(Mensagens.Ultima().Texto, TErro::MontaMensagem(c.Mensagem, c.Parametro));
        EXPECT_EQ(Consulta("SELECT COUNT(*) FROM FONTES WHERE FONTE_DK = 2"), "0");
        // The last annex gone: nothing to show, and no items may be typed.
        EXPECT_TRUE(Frame->DblcFundos->text().isEmpty());
        EXPECT_FALSE(Frame->BbAdd->isEnabled());
        Mensagens.Limpa();
    }
}

namespace {

// A court process of the 2006 layout with its items under the code (their beneficiaries too).
QString Processo(int Chave, const QString& Numero, const QString& Codigo, int Itens) {
    // The process has no name, and nothing in its rows states its court: what points to it is the
    // code of its items. Each item gets its own beneficiary, numbered from 200000000, and an
    // income of 100 in January.
    QString Sql = QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) "
                                 "VALUES (%1, '3', '%2', '', 1);\n"
                                 "INSERT INTO RESUMOS (E_FONTE_DK) VALUES (%1);\n")
                      .arg(Chave)
                      .arg(Numero);
    for (int i = 0; i < Itens; ++i)
        Sql +=
            QStringLiteral("INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('1', '%1', "
                           "'PESSOA %2');\n"
                           "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, REND_01) "
                           "VALUES (%3, '%4', '1', '%1', 100);\n")
                .arg(200000000 + i)
                .arg(i)
                .arg(Chave)
                .arg(Codigo);
    return Sql;
}

} // namespace

TEST_F(FBeneficiariosTest, NumeroDoProcessoCompletadoComZeros) {
    Abre({}, QStringLiteral("2006"), QStringLiteral("FrBeneficiariosAdv"));
    EXPECT_TRUE(Frame->ModoProcesso);
    EXPECT_TRUE(Frame->PnAdvogado->isVisible());
    EXPECT_EQ(Frame->lblCNPJCPF->text(), "Processo");
    Frame->DblcFundos->setFocus(Qt::TabFocusReason);
    // A process number has 17 digits, so the five typed are completed with twelve zeros in front.
    // The combo and the annex object must both hold the completed number.
    Digita("12345");
    EXPECT_EQ(Frame->DblcFundos->text(), "00000000000012345");
    EXPECT_EQ(Frame->GetAnexoAtual()->GetDeclarante()->GetNi(), "00000000000012345");
    // A short number left in the combo does not stop the page from being left.
    Frame->BbAddFundoClick();
    QTest::keyClicks(Frame->DblcFundos, "777");
    // No Tab was sent, so the combo still holds the three digits as typed. PodeSair has to
    // complete the number itself, and the annex must end with fourteen zeros and 777.
    EXPECT_TRUE(Frame->PodeSair());
    EXPECT_EQ(Frame->GetAnexoAtual()->GetDeclarante()->GetNi(), "00000000000000777");
    // The whole number clear of the arrow, and pictures on the buttons.
    Frame->DblcFundos->setText(QStringLiteral("12345678901234567"));
    EXPECT_EQ(TextoNaoCabe(*Frame->DblcFundos), QString());
    for (const QPushButton* Botao :
         {Frame->BbFirst, Frame->BbPrior, Frame->BbNext, Frame->BbLast, Frame->BbAdd, Frame->BbDelete,
          Frame->BbDesfazer, Frame->BbAddFundo, Frame->BbDeleteFundo, Frame->BbDesfazerFundo,
          Frame->BbDeleteAdv, Frame->BbDesfazerAdv}) {
        EXPECT_TRUE(Botao->text().isEmpty()) << Botao->objectName().toStdString();
        EXPECT_FALSE(Botao->icon().isNull()) << Botao->objectName().toStdString();
        EXPECT_FALSE(Botao->toolTip().isEmpty()) << Botao->objectName().toStdString();
    }
    CapturaTela(*Frame, QStringLiteral("FrBeneficiarios-processo"));
    EXPECT_EQ(TextosQueNaoCabem(*Frame), QString());
}

TEST_F(FBeneficiariosTest, TrocaDeJusticaRecodificaOsItensDoProcesso) {
    Abre(Processo(2, "00000000000012345", "5928", 3), QStringLiteral("2006"),
         QStringLiteral("FrBeneficiariosAdv"));
    // Entering the page began a new process; undoing it brings back the stored one. Its items have
    // code 5928, so the court shown is the federal one, index 0.
    Frame->BbDesfazerFundoClick();
    ASSERT_EQ(Frame->DblcFundos->text(), "00000000000012345");
    EXPECT_EQ(Frame->JusticaAtual, 0);
    EXPECT_EQ(Frame->cmbTipoProcesso->currentText(), "Federal");
    const auto Codigos = [this] {
        return Consulta("SELECT LIST(DISTINCT TRIB_TRIBU) FROM VELT_ITENS WHERE E_FONTE_DK = 2");
    };
    // Declined: nothing changes.
    Mensagens.Responde(mrNo);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the signal is emitted by hand after the index is set. The page is expected to put the index
    // back when the change is declined.
    Frame->cmbTipoProcesso->setCurrentIndex(1);
    emit Frame->cmbTipoProcesso->activated(1);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(
        Mensagens.Ultima().Texto.startsWith("O tipo do processo 00000000000012345 está sendo alterado de "
                                            "justiça Federal para do Trabalho"));
    EXPECT_EQ(Frame->cmbTipoProcesso->currentText(), "Federal");
    EXPECT_EQ(Codigos(), "5928");
    // Accepted: every item of the process takes the labour court's code.
    Mensagens.Responde(mrYes);
    Frame->cmbTipoProcesso->setCurrentIndex(1);
    emit Frame->cmbTipoProcesso->activated(1);
    // The messages were not cleared after the declined change, so the count is two: one question
    // for each attempt.
    EXPECT_EQ(Mensagens.Quantidade(), 2u) << Mensagens.Ultima().Texto.toStdString();
    // LIST(DISTINCT) would name both codes if some item had been left behind; a single 5936,
    // together with the count of 3 below, shows that every item was changed and none was lost.
    EXPECT_EQ(Codigos(), "5936");
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM VELT_ITENS WHERE E_FONTE_DK = 2"), "3");
    EXPECT_EQ(Frame->JusticaAtual, 1);
}

// The labour court's item holds court values in the 13th month, which only its code admits: made a
// federal process, the item keeps none of them stored, and its summary, current, sums what is.
TEST_F(FBeneficiariosTest, TrocaDeJusticaLevaOsValoresJudiciaisQueONovoCodigoNaoAdmite) {
    Abre(Processo(2, "00000000000012345", "5936", 1) +
             "UPDATE VELT_ITENS SET TEM_SUBJUDICE = 1;\n"
             "INSERT INTO JUDICIAIS (E_VELT_ITEM_DK, REND_SUSP_03, REND_SUSP_13, DEP_JUD_13) "
             "SELECT VELT_ITEM_DK, 100, 183.31, 18.86 FROM VELT_ITENS;\n"
             "UPDATE RESUMOS SET TOT_BENEF = 1, TOT_REND = 100, TOT_REND_SUBJUD = 283.31, TOT_DEP_SUBJUD = "
             "18.86, "
             "OK = 1 WHERE E_FONTE_DK = 2;\n",
         QStringLiteral("2006"), QStringLiteral("FrBeneficiariosAdv"));
    // The stored summary must agree with the sums of the items before the change, so that a
    // difference found afterwards comes from the change of court and not from the rows inserted
    // above.
    ASSERT_EQ(SomasDosItens::DoResumoGravado(Arquivo(), 2), SomasDosItens::Corrente(Arquivo(), 2));
    Frame->BbDesfazerFundoClick();
    ASSERT_EQ(Frame->cmbTipoProcesso->currentText(), "Trabalho");
    Mensagens.Responde(mrYes);
    Frame->cmbTipoProcesso->setCurrentIndex(0);
    emit Frame->cmbTipoProcesso->activated(0);
    ASSERT_EQ(Consulta("SELECT LIST(DISTINCT TRIB_TRIBU) FROM VELT_ITENS WHERE E_FONTE_DK = 2"), "5928");
    // The 13th month is read in hundredths, so that a remainder smaller than one unit would show
    // as well. Both of its values must be 0, while the 100 of March, which the new code admits,
    // stays.
    EXPECT_EQ(
        Consulta("SELECT CAST(REND_SUSP_13 * 100 AS INTEGER) || '/' || CAST(DEP_JUD_13 * 100 AS INTEGER) || "
                 "'/' || CAST(REND_SUSP_03 AS INTEGER) FROM JUDICIAIS"),
        "0/0/100");
    const QStringList Gravado = SomasDosItens::DoResumoGravado(Arquivo(), 2);
    // The last entry tells the state of the stored summary. One that is marked as current must
    // equal the sums of the items; one that is not makes no such promise and is not compared.
    if (Gravado.last() == u"corrente") {
        EXPECT_EQ(Gravado, SomasDosItens::Corrente(Arquivo(), 2));
    }
}

TEST_F(FBeneficiariosTest, AdvogadoDoProcessoAceitaCpfOuCnpjERecusaODeclaranteEUmFundo) {
    struct Caso {
        QString Ni;
        int Mensagem; // 0: accepted
    };
    // clang-format off
    const Caso Casos[] = {
        {Cnpj("11222333"),  255}, // the declarant itself
        {Cnpj("55666777"),  300}, // a fund's root
        {Cnpj("77888999"),  0},
        {Cpf("111222333"),  0},
    };
    // clang-format on
    Abre(Fonte(90, Cnpj("55666777"), "FUNDO", 0), QStringLiteral("2006"),
         QStringLiteral("FrBeneficiariosAdv"));
    Frame->DblcFundos->setFocus(Qt::TabFocusReason);
    Digita("12345");
    ASSERT_EQ(QApplication::focusWidget(), Frame->cmbTipoProcesso);
    // The court is chosen with the keyboard, so the combo emits its own signals here, and the Tab
    // must then lead to the lawyer's identifier.
    QTest::keyClick(Frame->cmbTipoProcesso, Qt::Key_Down);
    QTest::keyClick(Frame->cmbTipoProcesso, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Frame->DeCpfCnpjAdvogado);
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Ni.toStdString());
        // The cases run on the same process: an identifier that was refused stays in the field
        // until the next one is typed over it, and each accepted lawyer replaces the one stored
        // before.
        Frame->DeCpfCnpjAdvogado->setFocus(Qt::TabFocusReason);
        Mensagens.Limpa();
        Digita(c.Ni);
        if (c.Mensagem != 0) {
            // The refusal alone: the identifier is not checked again as something else.
            ASSERT_EQ(Mensagens.Quantidade(), 1u) << Mensagens.Ultima().Texto.toStdString();
            EXPECT_TRUE(EhMensagem(Mensagens.Ultima(), c.Mensagem)) << Mensagens.Ultima().Texto.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), Frame->DeCpfCnpjAdvogado);
            continue;
        }
        EXPECT_EQ(Mensagens.Quantidade(), 0u)
            << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
        EXPECT_EQ(Frame->DeCpfCnpjAdvogado->text(), Formatado(c.Ni));
        ASSERT_EQ(QApplication::focusWidget(), Frame->DeNomeAdvogado);
        Digita("ADVOCACIA SILVA");
        EXPECT_EQ(Mensagens.Quantidade(), 0u)
            << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
        // The fund in this database has IN_TIPO 0, so the condition finds the process alone. The
        // lawyer's number is stored without check digits, 9 digits for a CPF and 12 for a CNPJ.
        EXPECT_EQ(Consulta("SELECT TRIM(NR_ADVOGADO) || ':' || NM_ADVOGADO FROM FONTES WHERE IN_TIPO = 1"),
                  c.Ni.left(c.Ni.size() == 11 ? 9 : 12) + ":ADVOCACIA SILVA");
    }
    // Emptied and left towards the codes: no lawyer, no message, on to the items.
    Frame->DeCpfCnpjAdvogado->setFocus(Qt::TabFocusReason);
    Mensagens.Limpa();
    Frame->DeCpfCnpjAdvogado->selectAll();
    QTest::keyClick(Frame->DeCpfCnpjAdvogado, Qt::Key_Backspace);
    Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(Mensagens.Quantidade(), 0u)
        << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
    EXPECT_FALSE(Frame->DeNomeAdvogado->isEnabled());
    // Joining text to a NULL gives NULL in SQL, so each column is turned into an empty string
    // first. The result is then a lone colon whether the lawyer was removed as NULL or as empty
    // text.
    EXPECT_EQ(Consulta("SELECT COALESCE(NR_ADVOGADO, '') || ':' || COALESCE(NM_ADVOGADO, '') FROM FONTES "
                       "WHERE IN_TIPO = 1"),
              ":");
    CapturaTela(*Frame, QStringLiteral("FrBeneficiarios-advogado"));
    EXPECT_EQ(TextosQueNaoCabem(*Frame), QString());
}

TEST_F(FBeneficiariosTest, VoltandoAPaginaOItemEhLidoDeNovo) {
    Abre(ItensEmLote(2));
    Frame->BbFirstClick();
    ASSERT_EQ(Frame->DeNomeBenef->text(), "JOSE DA SILVA");
    // The page is left before the row is changed from outside, so the item has nothing pending
    // that could be written over the new name.
    Sai();
    // Another page renamed the beneficiary meanwhile.
    BancosTeste::Executa(Arquivo(), QStringLiteral("UPDATE BENEFICIARIOS SET NM_NM_EMPR = 'JOSE DE SOUZA' "
                                                   "WHERE NR_PF_PJ = '100000000';\n"));
    // Coming back through the code field must read the item from the database again: the name
    // shown is the new one, the item is still the same, and nothing is said.
    Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(Frame->DeNomeBenef->text(), "JOSE DE SOUZA");
    EXPECT_EQ(Frame->DblcCodRet->text(), "0561");
    EXPECT_EQ(Mensagens.Quantidade(), 0u)
        << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
}

TEST_F(FBeneficiariosTest, VoltandoAPaginaDoProcessoOsCodigosSaoOsDaSuaJustica) {
    Abre(Processo(2, "00000000000012345", "5936", 2), QStringLiteral("2006"),
         QStringLiteral("FrBeneficiariosAdv"));
    Frame->BbDesfazerFundoClick();
    ASSERT_EQ(Frame->JusticaAtual, 1);
    Sai();
    Frame->DblcFundos->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const TLinhasLookup& Linhas = Frame->DblcCodRet->Linhas();
    // The list must have lines before its codes are compared. They are gathered in a set, so a
    // federal code left among them, such as 5928, would make it differ from the single 5936.
    ASSERT_FALSE(Linhas.EstaVazia());
    std::set<QString> Codigos;
    for (int i = 0; i < Linhas.QtdeLinhas(); ++i)
        Codigos.insert(Linhas.Valor(i, QStringLiteral("COD_RETENCAO")));
    EXPECT_EQ(Codigos, std::set<QString>{QStringLiteral("5936")});
    EXPECT_EQ(Frame->GetItem()->EmProcesso(), 1);
    // The items of the process are typed under its branch.
    Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(Frame->GetItem()->Justica(), 1);
}

TEST_F(FBeneficiariosTest, CodigoForaDaVigenciaAvisadoUmaVezAoSairDoNome) {
    // January's income under a code in force from 18 February 2003.
    Abre(ItensEmLote(1, QStringLiteral("6904")), QStringLiteral("2003"));
    // The batch gives its item an income of 1000 in January, a month before the code came into
    // force, so the stored item is already outside the code's period when it is shown.
    Frame->BbFirstClick();
    ASSERT_EQ(Frame->DblcCodRet->text(), "6904");
    Mensagens.Limpa();
    Frame->DeNomeBenef->setFocus(Qt::TabFocusReason);
    Digita("JOSE DE SOUZA");
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(EhMensagem(Mensagens.Ultima(), 199)) << Mensagens.Ultima().Texto.toStdString();
    // The warning sends the focus back to the code, which is the field to correct, and the name
    // typed is not stored while the item is in this state.
    EXPECT_EQ(QApplication::focusWidget(), Frame->DblcCodRet);
    EXPECT_EQ(Consulta("SELECT NM_NM_EMPR FROM BENEFICIARIOS"), "JOSE DA SILVA");
}

TEST_F(FBeneficiariosTest, NovoItemContinuaOProcessoDoAnterior) {
    Abre(Fonte(2, Cpf("111222333"), "ADVOGADO A", 1), QStringLiteral("2005"),
         QStringLiteral("FrBeneficiariosAdv"));
    Frame->BbDesfazerFundoClick();
    ASSERT_TRUE(Frame->PnIdentificacaoProcesso->isVisible());
    // In the 2005 layout the annex is the lawyer, and process, court division and municipality
    // belong to each item. They are therefore focused and typed one by one after the item's own
    // fields.
    DigitaItem("5928", Cpf("222333444"), "MARIA DA SILVA");
    Frame->DeProcesso->setFocus(Qt::TabFocusReason);
    Digita("123456789012345");
    Frame->DeVara->setFocus(Qt::TabFocusReason);
    Digita("12");
    Frame->DeMunicipio->setFocus(Qt::TabFocusReason);
    Digita("BRASILIA");
    ASSERT_EQ(Mensagens.Quantidade(), 0u) << Mensagens.Ultima().Texto.toStdString();
    Frame->BbAddClick();
    // A new item under the same lawyer takes over the code and the three process fields, leaving
    // the identifier to be typed next.
    EXPECT_EQ(Frame->DblcCodRet->text(), "5928");
    EXPECT_EQ(Frame->DeProcesso->text(), "123456789012345");
    EXPECT_EQ(Frame->DeVara->text(), "12");
    EXPECT_EQ(Frame->DeMunicipio->text(), "BRASILIA");
    Digita(Cpf("333444555"));
    Digita("JOAO DE SOUZA");
    // The lawyer's frame with the item's process, court division and municipality.
    CapturaTela(*Frame, QStringLiteral("FrBeneficiarios-advogado-2005"));
    EXPECT_EQ(TextosQueNaoCabem(*Frame), QString());
    Sai();
    EXPECT_EQ(Mensagens.Quantidade(), 0u)
        << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
    // The count of 2 covers the second item, for which the process was not typed: the values
    // carried over on the screen must also have been stored with it.
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM VELT_ITENS WHERE E_FONTE_DK = 2 AND TRIM(E_PROCESSO) = "
                       "'123456789012345' AND TRIM(E_VARA) = '12' AND TRIM(E_MUNICIPIO) = 'BRASILIA'"),
              "2");
    // Another lawyer's items start without a process.
    Frame->BbAddFundoClick();
    EXPECT_TRUE(Frame->DeProcesso->text().isEmpty());
    // The longest process, a labour court's 17 digits, reads whole.
    Frame->DeProcesso->setText(QString(17, u'8'));
    EXPECT_EQ(TextoNaoCabe(*Frame->DeProcesso), QString());
}

// A name the field refuses is said once, by the field: the item is neither stored nor checked with
// the name it had before, and the focus stays on the name.
TEST_F(FBeneficiariosTest, NomeRecusadoDitoUmaVezPeloCampo) {
    Abre();
    Mensagens.Limpa();
    // One word of 60 letters: each word may have at most 20.
    DigitaItem("0561", Cpf("111222333"), QStringLiteral("ABC").repeated(20));
    // The name is one word of 60 letters, and the code and identifier before it are valid, so the
    // single message can come from the name alone. A second one would mean that leaving the field
    // also started a check or a store of the item.
    ASSERT_EQ(Mensagens.Quantidade(), 1u) << Mensagens.Mensagens()[0].Texto.toStdString();
    EXPECT_TRUE(EhMensagem(Mensagens.Ultima(), 145)) << Mensagens.Ultima().Texto.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), Frame->DeNomeBenef);
    EXPECT_EQ(Itens(), "0");
}
