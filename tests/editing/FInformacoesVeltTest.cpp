// The declarant page on real databases, hosted by the test window: filling it in by keyboard, the
// header stored in both databases, the fund and court options with their questions, the nature,
// the responsible-person lookup, the rectifying and special-situation options and the layout.

#include "FInformacoesVelt.h"
#include "AplicacaoTeste.h"
#include "BancosTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "ColecoesBancoTeste.h"
#include "EsperaEventos.h"
#include "Esperas.h"
#include "HospedeiroTeste.h"
#include "IBColecaoVelt.h"
#include "Identificadores.h"
#include "Mensagens.h"
#include "NomesArquivos.h"
#include "Velt.h"
#include "VigiaDestruicao.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Cnpj and Cpf complete a number with its missing digits: eight become the 14 of a company and
// nine the 11 of a person. The code below tells the two kinds apart by that length.
const QString CnpjDeclarante = Cnpj(QStringLiteral("11222333"));
const QString CpfDeclarante = Cpf(QStringLiteral("123456789"));
// Matches the row that SetUp inserts, which holds the nine digits without the check digits.
// CpfNovo has no row there and plays the person the list lacks.
const QString CpfConhecido = Cpf(QStringLiteral("111444777"));
const QString CpfNovo = Cpf(QStringLiteral("222333444"));

// The number as the page's fields display it, for comparison with their text. The declaration's
// own objects are compared with the bare digits instead.
QString Formatado(QString Texto) {
    return TNiContribuinte::FormataNi(Texto);
}

// The message of the table as the dialog shows it.
QString Texto(int Codigo, const QString& Parametros = {}) {
    return TErro::MontaMensagem(Codigo, Parametros);
}

// What Abre is to open. The defaults describe a company of 2006 with both options off, and a test
// changes only the fields it is about.
struct TAbertura {
    QString Ni = CnpjDeclarante;
    QString Ano = QStringLiteral("2006");
    // A position in GetTodas(), not a nature code, and used only for a company. IndiceNatureza and
    // EscolheNatureza take codes.
    int Natureza = 0; // -1: none chosen
    quint8 InAdmFC = 0;
    quint8 InAdvogado = 0;
    QString SqlDeclaracao; // run on the declaration's database before it is opened
};

// Two funds and one court process stored in a declaration's database.
const QString Anexos = QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, "
                                      "IN_TIPO) VALUES (2, '2', '44555666000100', 'FUNDO A', 0);\n"
                                      "INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, "
                                      "IN_TIPO) VALUES (3, '2', '44555777000100', 'FUNDO B', 0);\n"
                                      "INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, "
                                      "IN_TIPO) VALUES (4, '3', '12345678901234567', 'PROCESSO', 1);\n");

// Runs the page in a host window over the catalog database and one database per declaration.
// Several tests call TearDown and SetUp between their cases, so these two must work repeatedly on
// one object.
class FInformacoesVeltTest : public TColecoesBancoTeste {
protected:
    // The known person is in the catalog before a host opens, so the lookup's list already holds
    // it when the page is initialised.
    void SetUp() override {
        TColecoesBancoTeste::SetUp();
        BancosTeste::Executa(Catalogo(),
                             "INSERT INTO RESPONSAVEIS (NR_PF, NM_RESP, ED_DDD, ED_TELEFONE, ED_RAMAL, "
                             "ED_FAX, ED_EMAIL) VALUES ('111444777', 'JOSE DA SILVA', '61', "
                             "'32145678', '12', '32145679', 'jose@empresa.com')");
    }
    void TearDown() override {
        // The host and its page go first, while the databases set up by the base class are still
        // in place. Fr is stale from here until the next Abre.
        Host.reset();
        TColecoesBancoTeste::TearDown();
    }

    static QString Catalogo() { return BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()); }
    // Takes the file name from the declaration that Host holds, so it may be used only between
    // Abre and TearDown.
    QString Declaracao() const { return BancosTeste::ArquivoDados(NomeBancoDeclaracao(Host->Velt())); }
    // Asks the database file instead of the page's objects, so a test can tell a stored value from
    // one that is merely displayed.
    QString NoCatalogo(const QString& Sql) const { return BancosTeste::Valor(Catalogo(), Sql); }
    QString NaDeclaracao(const QString& Sql) const { return BancosTeste::Valor(Declaracao(), Sql); }

    // Fills the header first, then creates the declaration, runs the test's SQL on it, adds the
    // page and opens it. Fr is new after each call, so a pointer to a control from an earlier
    // opening must not be kept.
    void Abre(const TAbertura& a = {}) {
        Host = std::make_unique<THospedeiroTeste>();
        TVelt& v = Host->Velt();
        v.GetDeclarante()->SetNi(a.Ni);
        v.GetDeclarante()->Nome.SetTexto(a.Ni.size() == 11 ? "FULANO DE TAL" : "EMPRESA TESTE LTDA");
        v.GetEstabelecimentoResponsavel()->SetNi(a.Ni);
        v.SetAnoRetencao(a.Ano);
        // A person has no nature to choose, and -1 leaves a company without one.
        if (a.Natureza >= 0 && a.Ni.size() == 14)
            v.SetNatureza(v.GetNaturezas().GetTodas()[std::size_t(a.Natureza)].get());
        v.SetInAdmFC(a.InAdmFC);
        v.SetInAdvogado(a.InAdvogado);
        // A 2007 declaration is one of extinction, so the header has to say so before it is
        // created.
        if (a.Ano == u"2007")
            v.SetInEncerra(1);
        ASSERT_TRUE(Host->Inclui());
        // Runs after Inclui because the database has to exist, and before the host opens so that
        // the page finds the rows already there.
        if (!a.SqlDeclaracao.isEmpty())
            BancosTeste::Executa(Declaracao(), a.SqlDeclaracao);
        Fr = new TFrInformacoesVelt;
        // The callbacks hand over the declaration and its collection, initialise the page, ask
        // whether it may be left, and finalise it. The last two check Fr because one test deletes
        // the page and sets the pointer to null.
        Host->AdicionaPagina({Fr, QStringLiteral("&Informações"),
                              [this](TVelt& Velt, TColecaoVelt& Colecao) {
                                  Fr->SetVelt(&Velt);
                                  Fr->SetColecaoVelt(&Colecao);
                              },
                              [this] { Fr->Inicializa(Host.get()); },
                              [this] { return !Fr || Fr->PodeSair(); },
                              [this] {
                                  if (Fr)
                                      Fr->Finaliza();
                              }});
        ASSERT_TRUE(Host->Abre());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Host.get(), PrazoEsperaMs));
        // Whatever was recorded during the opening is dropped, so the counts in the tests start
        // from zero.
        Mensagens.Limpa();
    }

    TVelt& Velt() { return Host->Velt(); }
    // Processing the events lets the checks of the field being left finish, and a refusal bring
    // the focus back, before the test looks at the result.
    void Foca(QWidget* W) {
        W->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void Tab(QWidget* W) {
        QTest::keyClick(W, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The combo's item of the nature of that code.
    int IndiceNatureza(int Codigo) {
        // The item data of the combo is a position in GetPermitidas(), so neither the row nor the
        // data is the code itself. Gives -1 when no item has that nature.
        for (int i = 0; i < Fr->CbTipoDeclarante->count(); ++i)
            if (Velt()
                    .GetNaturezas()
                    .GetPermitidas()[std::size_t(Fr->CbTipoDeclarante->itemData(i).toInt())]
                    ->GetCodigo() == Codigo)
                return i;
        return -1;
    }
    // The user picks that nature in the combo.
    void EscolheNatureza(int Codigo) {
        // Takes the focus first, as a user would, so that the page handles the change as one made
        // in the combo.
        Foca(Fr->CbTipoDeclarante);
        Fr->CbTipoDeclarante->setCurrentIndex(IndiceNatureza(Codigo));
        QApplication::processEvents();
    }
    void Clica(QRadioButton* Botao) {
        // Hits the mark at the left edge, because a radio button does not react to a click beyond
        // its caption.
        QTest::mouseClick(Botao, Qt::LeftButton, {}, QPoint(6, Botao->height() / 2));
        QApplication::processEvents();
    }
    // Keeps the order in which the messages appeared, so comparing the lists also checks which
    // question came first.
    std::vector<QString> TextosMostrados() const {
        std::vector<QString> t;
        for (const auto& m : Mensagens.Mensagens())
            t.push_back(m.Texto);
        return t;
    }

    // Declared ahead of the window members so that the application exists before any widget is
    // made.
    QApplication& Aplicacao = AplicacaoTeste();
    std::unique_ptr<THospedeiroTeste> Host;
    TFrInformacoesVelt* Fr = nullptr;
};

TEST_F(FInformacoesVeltTest, FilledByKeyboardInTabOrderAndStoredInBothDatabasesOnLeaving) {
    Abre();
    EXPECT_EQ(Fr->DeCpfCnpj->text(), Formatado(CnpjDeclarante));
    EXPECT_EQ(Fr->CbTipoDeclarante->currentText(), "Pessoa Jurídica de Direito Privado");
    // The lookup's list holds the catalog's persons.
    EXPECT_TRUE(Fr->DblcResponsavel->BotaoVisivel());

    struct TPasso {
        QWidget* Controle;
        QString Digitado;
    };
    // The table is the expected tab order itself. An empty text marks a control that is only
    // passed through.
    const TPasso Passos[] = {
        {Fr->DeNome, "NOVA EMPRESA LTDA"},
        {Fr->CbTipoDeclarante, {}},
        {Fr->RBNatNao, {}},
        {Fr->RbAdvNao, {}},
        {Fr->DeRespNoCnpj, Cpf("222333444")},
        {Fr->RbNaoRetificadora, {}},
        {Fr->RbNaoEncerramento, {}},
        {Fr->DblcResponsavel, CpfNovo},
        {Fr->DeNomeResp, "MARIA SOUZA"},
        {Fr->DeDDD, "11"},
        {Fr->DeTelefone, "55554444"},
        {Fr->DeRamal, "9"},
        {Fr->DeFax, "55554445"},
        {Fr->DeEmail, "maria@empresa.com"},
    };
    Foca(Fr->DeNome);
    for (const TPasso& Passo : Passos) {
        // Asserted before typing, because with the focus elsewhere the rest of the texts would go
        // into the wrong fields.
        ASSERT_EQ(QApplication::focusWidget(), Passo.Controle)
            << Passo.Controle->objectName().toStdString() << " <> "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
        if (!Passo.Digitado.isEmpty())
            QTest::keyClicks(Passo.Controle, Passo.Digitado);
        // The arrow key moves the choice from "Não" to "Sim" and brings up message 52. The focus
        // is then on the other button, so Tab is sent from there and the ordinary Tab is skipped.
        if (Passo.Controle == Fr->RbNaoRetificadora) {
            QTest::keyClick(Passo.Controle, Qt::Key_Up);
            QApplication::processEvents();
            ASSERT_TRUE(Fr->RbSimRetificadora->isChecked());
            ASSERT_EQ(Mensagens.Quantidade(), 1u);
            EXPECT_EQ(Mensagens.Ultima().Texto, Texto(52));
            Tab(Fr->RbSimRetificadora);
            continue;
        }
        Tab(Passo.Controle);
    }
    // The host's title follows the typed name, and the branch is the 0001 that follows the eight
    // base digits of the CNPJ.
    EXPECT_EQ(Host->Titulo, "NOVA EMPRESA LTDA");
    EXPECT_EQ(Host->Filial, "0001");
    CapturaTela(*Host, QStringLiteral("FrInformacoesVelt-empresa"));
    EXPECT_EQ(TextosQueNaoCabem(*Host), QString());

    // Leaving the page stores the header: read back through connections of their own.
    ASSERT_TRUE(Host->Fecha());
    // The R comes from the arrow key above. Both CPFs were typed with 11 digits and are stored
    // with nine.
    EXPECT_EQ(
        NoCatalogo(
            "SELECT NM_NM_EMPR || '|' || IN_RETIFIC || '|' || RESP_PF || '|' || RESP_NO_CNPJ FROM VELTS"),
        "NOVA EMPRESA LTDA|R|222333444|222333444");
    // The person was not in the catalog before, so this row was created from the typed fields. The
    // area code and the extension are trimmed because the comparison must not depend on padding.
    EXPECT_EQ(
        NoCatalogo("SELECT NM_RESP || '|' || TRIM(ED_DDD) || '|' || ED_TELEFONE || '|' || TRIM(ED_RAMAL) || "
                   "'|' || ED_FAX || '|' || ED_EMAIL FROM RESPONSAVEIS WHERE NR_PF = '222333444'"),
        "MARIA SOUZA|11|55554444|9|55554445|maria@empresa.com");
    // The file is named by the declarant and the year, so the stored contacts are checked here in
    // the second database as well.
    const QString Arquivo = BancosTeste::ArquivoDados(NomeBancoDeclaracao(CnpjDeclarante, "2006"));
    EXPECT_EQ(
        BancosTeste::Valor(Arquivo, "SELECT NM_NM_EMPR || '|' || NM_RESP || '|' || ED_EMAIL FROM VELTS"),
        "NOVA EMPRESA LTDA|MARIA SOUZA|maria@empresa.com");
}

// The page destroyed while it shows a declaration, with the focus inside: while it is destroyed no
// focus signal still reaches it.
TEST_F(FInformacoesVeltTest, DestroyedWithTheFocusInside) {
    // Declared before the page is opened and still alive after it is deleted, so it sees the whole
    // destruction.
    TVigiaDestruicao Vigia;
    Abre();
    Foca(Fr->DeNome);
    ASSERT_TRUE(Fr->isAncestorOf(QApplication::focusWidget()));
    Vigia.Vigia(Fr);
    delete Fr;
    // Tells the host's callbacks that the page is gone. Without it they would call into a deleted
    // object when the host closes.
    Fr = nullptr;
    // Shows that something was really watched during the destruction. Otherwise the empty list
    // below would prove nothing.
    EXPECT_GT(Vigia.Vistos, 0);
    EXPECT_EQ(Vigia.Alcancados, QStringList());
}

TEST_F(FInformacoesVeltTest, ResponsibleLookupFindsClearsOrRefusesWithoutWiping) {
    Abre();
    // Bound once and read after each step, so the checks look at the declaration's person and not
    // only at the text of the fields.
    TResponsavel& R = *Velt().GetResponsavel();

    // Found in the catalog's list: the person comes from the row.
    Foca(Fr->DblcResponsavel);
    QTest::keyClicks(Fr->DblcResponsavel, CpfConhecido);
    // The lookup runs when the combo loses the focus, so moving to another field is what fills in
    // the person.
    Foca(Fr->DeRespNoCnpj);
    EXPECT_EQ(R.GetNi(), CpfConhecido);
    EXPECT_EQ(R.Nome.GetTexto(), "JOSE DA SILVA");
    EXPECT_EQ(R.Telefone.Numero.GetTexto(), "32145678");
    EXPECT_EQ(R.Fax.Numero.GetTexto(), "32145679");
    EXPECT_EQ(R.Email.GetTexto(), "jose@empresa.com");
    EXPECT_EQ(Fr->DblcResponsavel->text(), Formatado(CpfConhecido));
    EXPECT_EQ(Fr->DeNomeResp->text(), "JOSE DA SILVA");
    // Already stored while the page is still open: leaving the combo is enough.
    EXPECT_EQ(NaDeclaracao("SELECT NM_RESP FROM VELTS"), "JOSE DA SILVA");

    // A CPF that fails its check digits is refused: the person stays whole, the combo keeps the focus.
    Foca(Fr->DblcResponsavel);
    Fr->DblcResponsavel->selectAll();
    // The right check digits of 222333444 are 05: the second weighted sum is 171, which leaves 6
    // when divided by 11, and 11 - 6 = 5. Ending in 00, the number fails only in its last digit.
    QTest::keyClicks(Fr->DblcResponsavel, "22233344400");
    Foca(Fr->DeRespNoCnpj);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
    EXPECT_EQ(QApplication::focusWidget(), Fr->DblcResponsavel);
    EXPECT_EQ(R.GetNi(), CpfConhecido);
    EXPECT_EQ(R.Nome.GetTexto(), "JOSE DA SILVA");
    EXPECT_EQ(R.Email.GetTexto(), "jose@empresa.com");

    // A valid CPF the list lacks clears the contacts, keeps the CPF and joins the list once stored.
    Fr->DblcResponsavel->selectAll();
    // The refusal kept the focus in the combo, so the new number can be typed without focusing it
    // again.
    QTest::keyClicks(Fr->DblcResponsavel, CpfNovo);
    Foca(Fr->DeRespNoCnpj);
    // Still the one message from the refused number: a person missing from the list is not an
    // error.
    EXPECT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(R.GetNi(), CpfNovo);
    EXPECT_EQ(R.Nome.GetTexto(), "");
    EXPECT_EQ(R.Telefone.DDD.GetTexto(), "");
    EXPECT_EQ(R.Fax.Numero.GetTexto(), "");
    EXPECT_EQ(R.Email.GetTexto(), "");
    EXPECT_EQ(Fr->DblcResponsavel->text(), Formatado(CpfNovo));
    EXPECT_EQ(Fr->DeNomeResp->text(), "");

    // A row chosen in the list fills the person again.
    Foca(Fr->DblcResponsavel);
    Fr->DblcResponsavel->AbreLista();
    ASSERT_TRUE(Fr->DblcResponsavel->ListaAberta());
    // The row is found by the CPF column, so the test does not depend on the order of the list.
    Fr->DblcResponsavel->Lista()->setCurrentIndex(
        Fr->DblcResponsavel->Linhas().index(Fr->DblcResponsavel->Linhas().Localiza("NR_PF", "111444777"), 0));
    CapturaTela(*Fr->DblcResponsavel->Lista(), QStringLiteral("FrInformacoesVelt-responsaveis"));
    EXPECT_EQ(TextosQueNaoCabem(*Fr->DblcResponsavel->Lista()), QString());
    // Moving the current row only highlights it. Return takes the person, and the checks follow
    // without leaving the combo.
    QTest::keyClick(Fr->DblcResponsavel->Lista(), Qt::Key_Return);
    EXPECT_EQ(R.GetNi(), CpfConhecido);
    EXPECT_EQ(R.Nome.GetTexto(), "JOSE DA SILVA");
    EXPECT_EQ(Fr->DeEmail->text(), "jose@empresa.com");
}

TEST_F(FInformacoesVeltTest, TheResponsibleFieldsWaitForTheCpf) {
    Abre();
    // While there is no CPF, a contact field passes the focus on to the lookup instead of keeping
    // it.
    for (QWidget* W : {static_cast<QWidget*>(Fr->DeNomeResp), static_cast<QWidget*>(Fr->DeEmail)}) {
        Foca(W);
        EXPECT_EQ(QApplication::focusWidget(), Fr->DblcResponsavel);
    }
    // Enter in the e-mail goes back to the declarant's name.
    Fr->DblcResponsavel->SetTexto(Formatado(CpfConhecido));
    // With the CPF in place the same field now keeps the focus, which the Enter below depends on.
    Foca(Fr->DeEmail);
    QTest::keyClick(Fr->DeEmail, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Fr->DeNome);
}

TEST_F(FInformacoesVeltTest, EnterMovesOnAndCtrlBBack) {
    struct TCaso {
        bool Pessoa;
        QString De;
        bool CtrlB;
        QString Para;
    };
    // clang-format off
    const TCaso Casos[] = {
        {false, "CbTipoDeclarante",  false, "RBNatNao"},
        {false, "RBNatNao",          false, "RbAdvNao"},
        {false, "RbAdvNao",          false, "DeRespNoCnpj"},
        {false, "DeRespNoCnpj",      true,  "RbAdvNao"},
        {false, "RbNaoRetificadora", false, "RbNaoEncerramento"},
        {false, "DblcResponsavel",   true,  "RbNaoEncerramento"},
        {true,  "RbSimEncerramento", false, "CbTipoEvento"},
        {true,  "CbTipoEvento",      false, "EdDataEvento"},
        {true,  "EdDataEvento",      false, "DblcResponsavel"},
        {true,  "EdDataEvento",      true,  "CbTipoEvento"},
    };
    // clang-format on
    bool Aberta = false;
    // The two flags let neighbouring cases share an open page. The six company rows come before
    // the four person rows, so the page is opened only twice, and a new row belongs with its kind.
    bool PessoaAberta = false;
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE((Caso.De + (Caso.CtrlB ? " Ctrl+B" : " Enter")).toStdString());
        if (!Aberta || PessoaAberta != Caso.Pessoa) {
            if (Aberta) {
                TearDown();
                SetUp();
            }
            TAbertura a;
            a.Ni = Caso.Pessoa ? CpfDeclarante : CnpjDeclarante;
            Abre(a);
            // The event controls are disabled until "Sim" is chosen, and a disabled control cannot
            // take the focus.
            if (Caso.Pessoa)
                Clica(Fr->RbSimEncerramento);
            Aberta = true;
            PessoaAberta = Caso.Pessoa;
        }
        // Found by object name because the table has to outlive the reopening, which replaces
        // every control.
        auto* De = Fr->findChild<QWidget*>(Caso.De);
        ASSERT_TRUE(De);
        Foca(De);
        // Makes sure that the start was reached, so a wrong end can only come from the key.
        ASSERT_EQ(QApplication::focusWidget(), De);
        if (Caso.CtrlB)
            QTest::keyClick(De, Qt::Key_B, Qt::ControlModifier);
        else
            QTest::keyClick(De, Qt::Key_Return);
        QApplication::processEvents();
        // The second pass delivers what the first one may have posted, such as a further move of
        // the focus.
        QApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), Caso.Para);
    }
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(FInformacoesVeltTest, FundAndCourtOptionsAskBeforeDeletingAnnexes) {
    // Each row opens with two funds and one process and unticks one option. Answering yes to 258
    // leaves 0 funds and 1 process with "Sim" unchecked, while answering no leaves 2 and 1 with
    // "Sim" checked again.
    struct TCaso {
        const char* Nome;
        int Natureza; // nature of the declaration
        bool Fundo;   // unticks the fund option, else the court option
        int Resposta;
        int Mensagem;
        int FundosDepois;
        int ProcessosDepois;
        bool Marcado; // "Sim" still checked
    };
    // clang-format off
    const TCaso Casos[] = {
        {"fundos excluidos",          0, true,  mrYes, 258, 0, 1, false},
        {"fundos mantidos",           0, true,  mrNo,  258, 2, 1, true},
        {"processos excluidos",       3, false, mrYes, 259, 2, 0, false},
        {"processos mantidos",        3, false, mrNo,  259, 2, 1, true},
    };
    // clang-format on
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        TearDown();
        SetUp();
        TAbertura a;
        a.Natureza = Caso.Natureza;
        a.InAdmFC = 1;
        a.InAdvogado = 1;
        a.SqlDeclaracao = Anexos;
        Abre(a);
        EXPECT_TRUE(Host->FundosVisiveis);
        EXPECT_TRUE(Host->JusticaVisivel);
        // Queued before the click, because the question appears and is answered while the click is
        // being handled.
        Mensagens.Responde(Caso.Resposta);
        QRadioButton* Nao = Caso.Fundo ? Fr->RBNatNao : Fr->RbAdvNao;
        QRadioButton* Sim = Caso.Fundo ? Fr->RBNatSim : Fr->RbAdvSim;
        Clica(Nao);
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto, Texto(Caso.Mensagem));
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtConfirmation);
        EXPECT_EQ(Sim->isChecked(), Caso.Marcado);
        // The host's page follows the option, so a declined question has to leave the page visible
        // too.
        EXPECT_EQ(Caso.Fundo ? Host->FundosVisiveis : Host->JusticaVisivel, Caso.Marcado);
        EXPECT_EQ(Caso.Fundo ? Velt().GetInAdmFC() : Velt().GetInAdvogado(), Caso.Marcado ? 1 : 0);
        // The annexes start at key 2, so the condition on the key leaves out row 1, which is the
        // declaration's own. Type 0 counts the funds and type 1 the processes.
        EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM FONTES WHERE FONTE_DK > 1 AND IN_TIPO = 0").toInt(),
                  Caso.FundosDepois);
        EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM FONTES WHERE FONTE_DK > 1 AND IN_TIPO = 1").toInt(),
                  Caso.ProcessosDepois);
        if (Caso.Marcado) {
            EXPECT_EQ(QApplication::focusWidget(), Sim);
        } else {
            // An accepted removal reaches the catalog at once, while the page is still open.
            EXPECT_EQ(
                NoCatalogo(Caso.Fundo ? "SELECT IN_ADM_FC FROM VELTS" : "SELECT IN_ADVOGADO FROM VELTS"),
                "0");
        }
    }
}

TEST_F(FInformacoesVeltTest, TickingAnOptionTellsWhatTheAnnexesBecome) {
    // Both options are off although the annexes are stored, so ticking them has to bring existing
    // rows back into the declaration.
    TAbertura a;
    a.SqlDeclaracao = Anexos;
    Abre(a);
    Clica(Fr->RBNatSim);
    Clica(Fr->RbAdvSim);
    // The stored rows decide the wording: with annexes the messages are 68 and 293, and without
    // them 67 and 246, as the second half shows.
    EXPECT_EQ(TextosMostrados(), (std::vector<QString>{Texto(68), Texto(293)}));
    EXPECT_TRUE(Host->FundosVisiveis);
    EXPECT_TRUE(Host->JusticaVisivel);
    EXPECT_EQ(NoCatalogo("SELECT IN_ADM_FC || IN_ADVOGADO FROM VELTS"), "11");

    // Without annexes the hints; 2004 names the labour court alone.
    TearDown();
    SetUp();
    // Resets the whole opening, so the annexes of the first half are not inserted again.
    a = {};
    a.Ano = "2004";
    Abre(a);
    Clica(Fr->RBNatSim);
    Clica(Fr->RbAdvSim);
    EXPECT_EQ(TextosMostrados(), (std::vector<QString>{Texto(67), Texto(246)}));
    EXPECT_EQ(Fr->Label3->text(),
              "pagamentos de rendimentos decorrentes de decisão da Justiça do Trabalho ?");
}

TEST_F(FInformacoesVeltTest, APublicNatureAsksForTheAnnexesAndMayBeDeclined) {
    TAbertura a;
    a.InAdmFC = 1;
    a.InAdvogado = 1;
    a.SqlDeclaracao = Anexos;
    Abre(a);

    // Declined at the funds: the nature stays, and the court question is still asked.
    Mensagens.Responde(mrNo);
    // Answers are used in the order they were queued: the no goes to the question on the funds and
    // the yes to the one on the court processes.
    Mensagens.Responde(mrYes);
    EscolheNatureza(1);
    EXPECT_EQ(TextosMostrados(), (std::vector<QString>{Texto(42), Texto(297)}));
    // One refusal is enough to keep the old nature, even though the second question was accepted.
    EXPECT_EQ(Velt().GetNatureza()->GetCodigo(), 0);
    EXPECT_EQ(Fr->CbTipoDeclarante->currentIndex(), IndiceNatureza(0));
    EXPECT_TRUE(Fr->RBNatSim->isChecked());
    EXPECT_TRUE(Fr->RBNatSim->isEnabled());

    // Accepted: the new nature, both options off and disabled, the annexes kept in the database.
    Mensagens.Limpa();
    Mensagens.Responde(mrYes);
    EscolheNatureza(1);
    // With the yes to 42, the question 297 is not asked, and the change covers both options.
    EXPECT_EQ(TextosMostrados(), (std::vector<QString>{Texto(42)}));
    EXPECT_EQ(Velt().GetNatureza()->GetCodigo(), 1);
    EXPECT_TRUE(Fr->RBNatNao->isChecked());
    EXPECT_TRUE(Fr->RbAdvNao->isChecked());
    EXPECT_FALSE(Fr->RBNatSim->isEnabled());
    EXPECT_FALSE(Host->FundosVisiveis);
    EXPECT_FALSE(Host->JusticaVisivel);
    // Two funds and one process are still there. Changing the nature only turns the options off,
    // unlike unticking them, which deletes the rows.
    EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM FONTES WHERE FONTE_DK > 1"), "3");

    // Back to a private nature: the annexes are taken in again and said so.
    Mensagens.Limpa();
    // No answers are queued for this change, since it brings only the two notices and no question.
    EscolheNatureza(0);
    EXPECT_EQ(TextosMostrados(), (std::vector<QString>{Texto(68), Texto(293)}));
    EXPECT_TRUE(Fr->RBNatSim->isChecked());
    EXPECT_TRUE(Fr->RbAdvSim->isChecked());
    EXPECT_TRUE(Host->FundosVisiveis);

    // The restricted nature warns and hides the income-statement tab once the options are off.
    Mensagens.Limpa();
    Mensagens.Responde(mrYes);
    Mensagens.Responde(mrYes);
    Mensagens.Responde(mrYes);
    EscolheNatureza(7);
    ASSERT_FALSE(Mensagens.Mensagens().empty());
    // Only the first message and its help context are fixed here. The yes answers queued above
    // cover the questions that come with it.
    EXPECT_EQ(Mensagens.Mensagens()[0].Texto, Texto(278));
    EXPECT_EQ(Mensagens.Mensagens()[0].ContextoAjuda, 12000);
    EXPECT_EQ(Velt().GetNatureza()->GetCodigo(), 7);
    EXPECT_FALSE(Host->FichaComprovanteVisivel);
    EXPECT_FALSE(Host->MenuSincronizarVisivel);
    // Leaving the combo shows the declaration's nature.
    Foca(Fr->DeNome);
    EXPECT_EQ(Fr->CbTipoDeclarante->currentIndex(), IndiceNatureza(7));
}

TEST_F(FInformacoesVeltTest, RectifyingAndSpecialSituationMessages) {
    struct TCaso {
        QString Ni;
        QString Ano;
        int Retificadora;
    };
    // clang-format off
    const TCaso Casos[] = {
        {CnpjDeclarante, "2006", 52},
        {CpfDeclarante,  "2006", 53},
    };
    // clang-format on
    for (const TCaso& Caso : Casos) {
        TearDown();
        SetUp();
        TAbertura a;
        a.Ni = Caso.Ni;
        a.Ano = Caso.Ano;
        Abre(a);
        // A company is told 52 and a person 53. The declaration takes R at the click, without
        // waiting for the page to be left.
        Clica(Fr->RbSimRetificadora);
        EXPECT_EQ(TextosMostrados(), std::vector<QString>{Texto(Caso.Retificadora)});
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtWarning);
        EXPECT_EQ(Velt().GetInRetific(), "R");
        Clica(Fr->RbNaoRetificadora);
        EXPECT_EQ(Velt().GetInRetific(), "O");
        // Going back to "Não" is silent, so the count is still the one from "Sim".
        EXPECT_EQ(Mensagens.Quantidade(), 1u);
    }

    // Special situation: "Sim" enables the event, "Não" clears it.
    EXPECT_FALSE(Fr->EdDataEvento->isEnabled());
    Clica(Fr->RbSimEncerramento);
    EXPECT_EQ(Velt().GetInEncerra(), 1);
    ASSERT_TRUE(Fr->EdDataEvento->isEnabled());
    ASSERT_TRUE(Fr->CbTipoEvento->isEnabled());
    Fr->CbTipoEvento->setCurrentIndex(2);
    EXPECT_EQ(Velt().TipoEvento, 2);
    Foca(Fr->EdDataEvento);
    QTest::keyClicks(Fr->EdDataEvento, "15/08/2006");
    // The typed date is read from the declaration after the field has been left.
    Foca(Fr->DeNome);
    EXPECT_EQ(Velt().GetDataEvento(), "15/08/2006");
    CapturaTela(*Host, QStringLiteral("FrInformacoesVelt-pessoa"));
    EXPECT_EQ(TextosQueNaoCabem(*Host), QString());
    Clica(Fr->RbNaoEncerramento);
    EXPECT_EQ(Velt().GetInEncerra(), 0);
    EXPECT_EQ(Velt().TipoEvento, 0);
    // Judged by parsing, because the declaration's text for no date need not be an empty string.
    EXPECT_TRUE(TVelt::LeData(Velt().GetDataEvento()).isNull());
    EXPECT_TRUE(Fr->EdDataEvento->EstaVazia());
    EXPECT_FALSE(Fr->EdDataEvento->isEnabled());
}

TEST_F(FInformacoesVeltTest, A2007DeclarationIsOneOfExtinction) {
    struct TCaso {
        QString Ni;
        int Mensagem;
    };
    // The same refusal is worded by the kind of declarant: 62 for a company and 63 for a person.
    for (const TCaso& Caso : {TCaso{CnpjDeclarante, 62}, TCaso{CpfDeclarante, 63}}) {
        TearDown();
        SetUp();
        TAbertura a;
        a.Ni = Caso.Ni;
        a.Ano = "2007";
        Abre(a);
        EXPECT_TRUE(Fr->RbSimEncerramento->isChecked());
        EXPECT_FALSE(Fr->RbNaoEncerramento->isEnabled());
        EXPECT_TRUE(Fr->EdDataEvento->isEnabled());
        // The "Não" can only come from code here; it is refused with its message.
        Fr->RbNaoEncerramentoClick();
        EXPECT_EQ(TextosMostrados(), std::vector<QString>{Texto(Caso.Mensagem)});
        // The refusal has to put everything back: the mark on "Sim", the declaration's flag and
        // the enabled date field.
        EXPECT_TRUE(Fr->RbSimEncerramento->isChecked());
        EXPECT_EQ(Velt().GetInEncerra(), 1);
        EXPECT_TRUE(Fr->EdDataEvento->isEnabled());
    }
}

TEST_F(FInformacoesVeltTest, EventDateOfAnotherYearOrOutsideTheYear) {
    TAbertura a;
    a.Ni = CpfDeclarante;
    Abre(a);
    Clica(Fr->RbSimEncerramento);
    Foca(Fr->EdDataEvento);
    // A one-digit day typed with another year takes the declaration's year.
    QTest::keyClicks(Fr->EdDataEvento, "1/05/2005");
    // Typed as 1/05/2005, read as 1 May 2006: the day and the month stay and only the year is
    // replaced. The declaration already has the date although the focus is still in the field.
    EXPECT_EQ(Fr->EdDataEvento->GetData(), QDate(2006, 5, 1));
    EXPECT_EQ(Velt().GetDataEvento(), "01/05/2006");
    // A date of another year is refused on leaving.
    Fr->EdDataEvento->selectAll();
    // With a two-digit day the foreign year is kept as typed, and so the date is refused when the
    // field is left.
    QTest::keyClicks(Fr->EdDataEvento, "10/10/2005");
    Foca(Fr->DeNome);
    EXPECT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), Fr->EdDataEvento);
    // The refused text never reaches the declaration, which keeps the earlier accepted date.
    EXPECT_EQ(Velt().GetDataEvento(), "01/05/2006");
}

TEST_F(FInformacoesVeltTest, LayoutByDeclarantKindAndYear) {
    // The expected positions follow from which panels are shown. From 2004 on, a company also has
    // the court panel: the identification box grows from 155 to 197, the row below moves from 180
    // to 209 and the responsible box from 256 to 275. A person has neither panel, and the year
    // changes nothing.
    struct TCaso {
        QString Ni;
        QString Ano;
        int TopoIdent;
        int AlturaIdent;
        bool Natureza;
        bool Advogado;
        int TopoLinha;
        int TopoResponsavel;
        QString Situacao;
        QString Rotulo;
    };
    // clang-format off
    const TCaso Casos[] = {
        {CpfDeclarante,  "2006", 16, 85,  false, false, 134, 220, "Esta declaração é de situação especial ?", "CPF"},
        {CpfDeclarante,  "2001", 16, 85,  false, false, 134, 220, "Esta declaração é de situação especial ?", "CPF"},
        {CpfDeclarante,  "2007", 16, 85,  false, false, 134, 220, "Esta declaração é de situação especial ?", "CPF"},
        {CnpjDeclarante, "2001", 8,  155, true,  false, 180, 256, "Esta declaração é de extinção ?", "CNPJ"},
        {CnpjDeclarante, "2003", 8,  155, true,  false, 180, 256, "Esta declaração é de extinção ?", "CNPJ"},
        {CnpjDeclarante, "2004", 8,  197, true,  true,  209, 275, "Esta declaração é de extinção ?", "CNPJ"},
        {CnpjDeclarante, "2006", 8,  197, true,  true,  209, 275, "Esta declaração é de extinção ?", "CNPJ"},
        {CnpjDeclarante, "2007", 8,  197, true,  true,  209, 275, "Esta declaração é de extinção ?", "CNPJ"},
    };
    // clang-format on
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE((Caso.Ni + " " + Caso.Ano).toStdString());
        TearDown();
        SetUp();
        TAbertura a;
        a.Ni = Caso.Ni;
        a.Ano = Caso.Ano;
        Abre(a);
        // The positions are in pixels relative to each box's parent, so they do not depend on
        // where the host window stands.
        EXPECT_EQ(Fr->GbIdentificacao->y(), Caso.TopoIdent);
        EXPECT_EQ(Fr->GbIdentificacao->height(), Caso.AlturaIdent);
        EXPECT_EQ(Fr->CbTipoDeclarante->isVisible(), Caso.Natureza);
        EXPECT_EQ(Fr->PnEhFundo->isVisible(), Caso.Natureza);
        EXPECT_EQ(Fr->PnAdvogado->isVisible(), Caso.Advogado);
        EXPECT_EQ(Fr->GbSitEspecial->y(), Caso.TopoLinha);
        EXPECT_EQ(Fr->GbRetificadora->y(), Caso.TopoLinha);
        EXPECT_EQ(Fr->GbResponsavel->y(), Caso.TopoResponsavel);
        EXPECT_EQ(Fr->GbSitEspecial->title(), Caso.Situacao);
        EXPECT_EQ(Fr->LbCpfCgc->text(), Caso.Rotulo);
        // The length of the number decides the kind, as in Abre: 11 digits are a person and 14 a
        // company.
        const bool Pessoa = Caso.Ni.size() == 11;
        EXPECT_EQ(Fr->GbResponsavelCnpj->isVisible(), !Pessoa);
        EXPECT_EQ(Fr->PnTipoEvento->isVisible(), Pessoa);
        EXPECT_EQ(Fr->LbNomeRazaoS->text(), Pessoa ? "Nome" : "Nome Empresarial");
        // The row stretches to the responsible box's right edge.
        EXPECT_EQ(Fr->GbSitEspecial->geometry().right(), Fr->GbResponsavel->geometry().right());
        // right() is the last pixel inside the box, so adding 13 leaves a gap of 12. A box whose
        // right() is 199 is followed by one at 212, with pixels 200 to 211 between them.
        EXPECT_EQ(Fr->GbSitEspecial->x(), Fr->GbRetificadora->geometry().right() + 13);
        if (!Pessoa) {
            // Only for a company, since a person's page hides the box on the left and there is no
            // gap to measure.
            EXPECT_EQ(Fr->GbRetificadora->x(), Fr->GbResponsavelCnpj->geometry().right() + 13);
        }
        // The event's captions and fields sit below the box's title, whole.
        for (const QGroupBox* Quadro : {Fr->GbSitEspecial, Fr->GbRetificadora, Fr->GbResponsavelCnpj})
            if (Quadro->isVisible()) {
                // Only visible boxes are asked, because the company's box is hidden on a person's
                // page.
                EXPECT_EQ(ForaDoQuadro(*Quadro), QString());
            }
        EXPECT_EQ(TextoNaoCabe(*Fr->LbDataEvento), QString());
        EXPECT_EQ(Sobrepostos(*Fr->LbDataEvento, *Fr->EdDataEvento), QString());
        if (Pessoa) {
            // The event type belongs to a person's page only, so its caption is measured just
            // there.
            EXPECT_EQ(TextoNaoCabe(*Fr->LbTipoEvento), QString());
            EXPECT_EQ(Sobrepostos(*Fr->LbTipoEvento, *Fr->CbTipoEvento), QString());
        }
        CapturaTela(*Host,
                    QStringLiteral("FrInformacoesVelt-%1-%2").arg(Pessoa ? "pessoa" : "empresa", Caso.Ano));
        EXPECT_EQ(TextosQueNaoCabem(*Host), QString());
    }
}

TEST_F(FInformacoesVeltTest, PodeSairNeedsADeclarationAndSwallowsTheStore) {
    Abre();
    EXPECT_TRUE(Fr->PodeSair());
    TFrInformacoesVelt Solto;
    // Without a declaration there is nothing to store, and the answer is no.
    EXPECT_FALSE(Solto.PodeSair());
    Solto.SetVelt(&Velt());
    // Now it has a declaration but was given no collection and never initialised. The answer is a
    // plain no, and no exception reaches the caller.
    EXPECT_FALSE(Solto.PodeSair());
}

} // namespace

TEST_F(FInformacoesVeltTest, GoingToAnObjectFocusesItsControlWhenItCanTakeTheFocus) {
    Abre();
    // Pairs an object code with the control that should end up with the focus. The contact fields
    // lead to the lookup because no CPF has been entered.
    struct Caso {
        quint8 Objeto;
        QWidget* Foco; // where the focus ends (it starts on the nature)
    };
    // clang-format off
    const Caso Casos[] = {
        {Objeto::NiDeclarante,       Fr->CbTipoDeclarante},  // fixed once the declaration exists
        {Objeto::NomeDeclarante,     Fr->DeNome},
        {Objeto::NaturezaDeclarante, Fr->CbTipoDeclarante},
        {Objeto::CpfResponsavelCnpj, Fr->DeRespNoCnpj},
        {Objeto::Retificadora,       Fr->RbSimRetificadora},
        {Objeto::NomeResponsavel,    Fr->DblcResponsavel},   // these wait for the CPF
        {Objeto::DddResponsavel,     Fr->DblcResponsavel},
        {Objeto::FoneResponsavel,    Fr->DblcResponsavel},
        {Objeto::RamalResponsavel,   Fr->DblcResponsavel},
        {Objeto::Fax,                Fr->DblcResponsavel},
        {Objeto::Email,              Fr->DblcResponsavel},
        {Objeto::CpfResponsavel,     Fr->DblcResponsavel},
    };
    // clang-format on
    for (const Caso& c : Casos) {
        SCOPED_TRACE(int(c.Objeto));
        // Each case starts from the nature, so a leftover focus from the previous case cannot pass
        // for a success.
        Foca(Fr->CbTipoDeclarante);
        // True means that the code belongs to this page, even where the focus has to stay on the
        // nature or goes to the lookup instead.
        EXPECT_TRUE(Fr->LocalizaObjeto(c.Objeto));
        QApplication::processEvents();
        QWidget* Foco = QApplication::focusWidget();
        // The focus may sit in an inner editor of a composite control, so a descendant of the
        // expected control counts as well.
        EXPECT_TRUE(Foco == c.Foco || c.Foco->isAncestorOf(Foco)) << Foco->objectName().toStdString();
    }
    // A code of another page does nothing.
    Foca(Fr->DeNome);
    // The answer is false and the focus stays where it was.
    EXPECT_FALSE(Fr->LocalizaObjeto(19));
    EXPECT_EQ(QApplication::focusWidget(), Fr->DeNome);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// A window over the page while the focus was in one of its groups (the generation wizard opened
// from the header): moving between that window's own controls leaves the group suspended, and
// the page goes on once the focus is back.
TEST_F(FInformacoesVeltTest, FocusMovingInsideAWindowOverThePageLeavesItsGroupWaiting) {
    Abre();
    Foca(Fr->DeNome);
    QStringList Focos;
    // Its controls on panels of their own, as a wizard's pages are.
    QDialog Sobre(Host.get());
    auto* Layout = new QVBoxLayout(&Sobre);
    // Gives each line edit a frame of its own, so that moving between them also crosses from one
    // parent to another.
    const auto Painel = [&] {
        auto* p = new QFrame(&Sobre);
        auto* e = new QLineEdit(p);
        (new QVBoxLayout(p))->addWidget(e);
        Layout->addWidget(p);
        return e;
    };
    QLineEdit* Primeiro = Painel();
    QLineEdit* Segundo = Painel();
    // exec() blocks until the dialog is closed, so the moves are queued first and run inside its
    // event loop.
    QTimer::singleShot(0, &Sobre, [&] {
        Sobre.activateWindow();
        // Without an active window the edits would not really receive the focus, and the page
        // would see no change.
        EsperaAte([&] { return Sobre.isActiveWindow(); });
        for (QLineEdit* e : {Primeiro, Segundo, Primeiro}) {
            e->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            // Notes 1 for the first edit and 0 for the second, so the expected 1, 0, 1 shows that
            // all three moves were gone through.
            Focos << QString::number(e == Primeiro);
        }
        // Ends exec(). Without it the test would never get past the dialog.
        Sobre.accept();
    });
    Sobre.exec();
    EXPECT_EQ(Focos, (QStringList{"1", "0", "1"}));
    Host->activateWindow();
    EsperaAte([&] { return Host->isActiveWindow(); });
    // With the host active again, an ordinary move has to work as before and without a late
    // message from the suspended group.
    Foca(Fr->DeRespNoCnpj);
    EXPECT_EQ(QApplication::focusWidget(), Fr->DeRespNoCnpj);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}
