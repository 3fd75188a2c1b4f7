// The lookup combo over a real query of the catalog: the rows it reads, the list it opens, what
// it lets the user type and which handlers run.

#include "VeltLookupCombo.h"
#include "AplicacaoTeste.h"
#include "BancosTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "ColecoesBancoTeste.h"
#include "Esperas.h"
#include "IBColecao.h"
#include "Identificadores.h"
#include "Ni.h"
#include "NomesArquivos.h"
#include "db/BancoFb.h"
#include "db/ConjuntoFb.h"
#include "db/TransacaoFb.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString CpfFormatado(const QString& Base9) {
    QString Texto = Cpf(Base9);
    return TCpf::FormataCpf(Texto);
}

QString SemFormatacao(QString Texto) {
    return TNi::RetiraFormatacao(Texto);
}

// Three persons of the catalog's table of responsible persons, out of order.
const QString Insercoes = QStringLiteral("INSERT INTO RESPONSAVEIS (NR_PF, NM_RESP, ED_DDD, ED_TELEFONE) "
                                         "VALUES ('222333444', 'MARIA', '11', '1');\n"
                                         "INSERT INTO RESPONSAVEIS (NR_PF, NM_RESP, ED_DDD, ED_TELEFONE) "
                                         "VALUES ('111444777', 'JOSE', '61', '0');\n"
                                         "INSERT INTO RESPONSAVEIS (NR_PF, NM_RESP, ED_DDD, ED_TELEFONE) "
                                         "VALUES ('111555999', 'ANA', '0061', 'S');\n");

class VeltLookupComboTest : public TColecoesBancoTeste {
protected:
    void SetUp() override {
        TColecoesBancoTeste::SetUp();
        BancosTeste::Executa(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()), Insercoes);
        Transacao = std::make_unique<TTransacaoFb>(TColecao::ObtemBancoPrincipal(),
                                                   QStringList{"read_committed", "rec_version", "nowait"});
        Consulta =
            std::make_unique<TConjuntoFb>(Transacao.get(), "SELECT * FROM RESPONSAVEIS ORDER BY NR_PF");
        ASSERT_TRUE(TColecao::AbreDataSet(Consulta.get()));

        auto* Layout = new QVBoxLayout(&Janela);
        Combo = new TVeltLookupCombo(&Janela);
        Outro = new QLineEdit(&Janela);
        Layout->addWidget(Combo);
        Layout->addWidget(Outro);
        Combo->CampoChave = QStringLiteral("NR_PF");
        Combo->CampoExibicao = QStringLiteral("CPF");
        Combo->TamanhoMaximo = 11;
        Combo->Linhas().DefineCalculado(QStringLiteral("CPF"), [](const TLinhasLookup& l, int Linha) {
            return CpfFormatado(l.Valor(Linha, QStringLiteral("NR_PF")));
        });
        Combo->DefineColunas({{QStringLiteral("CPF"), {}, 14},
                              {QStringLiteral("NM_RESP"), {}, 44},
                              {QStringLiteral("ED_TELEFONE"), QStringLiteral("Fone"), 4, true}});
        Janela.resize(400, 80);
        Janela.show();
        Janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Janela, PrazoEsperaMs));
    }
    void TearDown() override {
        Consulta.reset();
        Transacao.reset();
        TColecoesBancoTeste::TearDown();
    }

    void Foca(QWidget* W) {
        W->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    QApplication& Aplicacao = AplicacaoTeste();
    std::unique_ptr<TTransacaoFb> Transacao;
    std::unique_ptr<TConjuntoFb> Consulta;
    QWidget Janela;
    TVeltLookupCombo* Combo = nullptr;
    QLineEdit* Outro = nullptr;
};

TEST_F(VeltLookupComboTest, ReadsEveryRowWithItsCalculatedFieldAndLocatesThem) {
    EXPECT_FALSE(Combo->BotaoVisivel());
    Combo->Carrega(*Consulta);
    ASSERT_EQ(Combo->Linhas().QtdeLinhas(), 3);
    EXPECT_TRUE(Combo->BotaoVisivel());
    // The query is left on its first row for the page's own locates.
    EXPECT_EQ(Consulta->CampoPorNome("NR_PF").GetTexto(), "111444777");

    const TLinhasLookup& l = Combo->Linhas();
    EXPECT_EQ(l.Valor(0, "CPF"), CpfFormatado("111444777"));
    // CHAR columns come without their blanks; unknown fields and rows are empty.
    EXPECT_EQ(l.Valor(1, "ED_DDD"), "0061");
    EXPECT_EQ(l.Valor(0, "ED_DDD"), "61");
    EXPECT_EQ(l.Valor(0, "NAO_HA"), "");
    EXPECT_EQ(l.Valor(3, "NR_PF"), "");

    struct TCaso {
        QString Campo;
        QString Valor;
        bool Parcial;
        int Linha;
    };
    // clang-format off
    const TCaso Casos[] = {
        {"NR_PF",   "222333444",  false, 2},
        {"NR_PF",   "222333444 ", false, 2},  // a typed value with blanks as a CHAR holds it
        {"NR_PF",   "1115",       true,  1},
        {"NR_PF",   "1115",       false, -1},
        {"nm_resp", "maria",      false, 2},  // names and texts without regard to case
        {"NR_PF",   "999",        true,  -1},
        {"NAO_HA",  "1",          false, -1},
    };
    // clang-format on
    for (const TCaso& Caso : Casos)
        EXPECT_EQ(l.Localiza(Caso.Campo, Caso.Valor, Caso.Parcial), Caso.Linha)
            << Caso.Campo << " " << Caso.Valor;
    EXPECT_EQ(l.Localiza({"ED_DDD", "NR_PF"}, {"61", "111"}, true), 0);
    EXPECT_EQ(l.Localiza({"ED_DDD", "NR_PF"}, {"61", "222"}, true), -1);

    // Check-box columns carry a check state and no text.
    EXPECT_EQ(l.data(l.index(0, 2), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_EQ(l.data(l.index(1, 2), Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(l.data(l.index(2, 2), Qt::CheckStateRole), Qt::Checked);
    EXPECT_FALSE(l.data(l.index(1, 2), Qt::DisplayRole).isValid());

    // A row taken out is found no more, and the rows after it have moved up.
    Combo->Linhas().RemoveLinha(0);
    EXPECT_EQ(l.Localiza("NR_PF", "111444777"), -1);
    EXPECT_EQ(l.Localiza("NR_PF", "222333444"), 1);
    EXPECT_TRUE(Combo->Localiza("nm_resp", "ana"));
    EXPECT_EQ(Combo->LinhaAtual(), 0);

    // A closed query (or an emptied list) hides the button again.
    Consulta->Fecha();
    Combo->Carrega(*Consulta);
    EXPECT_EQ(l.Localiza("NR_PF", "222333444"), -1);
    EXPECT_EQ(Combo->Linhas().QtdeLinhas(), 0);
    EXPECT_FALSE(Combo->BotaoVisivel());
    EXPECT_EQ(Combo->LinhaAtual(), -1);
}

TEST_F(VeltLookupComboTest, RowsReadElsewhereLoadAsTheQuerysRowsDo) {
    Combo->Carrega(*Consulta);
    const TLinhasLookup& DaConsulta = Combo->Linhas();
    const QStringList Campos{"NR_PF", "NM_RESP", "ED_DDD", "ED_TELEFONE"};
    std::vector<QStringList> Linhas;
    for (int l = 0; l < DaConsulta.QtdeLinhas(); ++l) {
        QStringList Linha;
        for (const QString& c : Campos)
            Linha << DaConsulta.Valor(l, c);
        Linhas.push_back(Linha);
    }

    TVeltLookupCombo Outra(&Janela);
    Outra.Linhas().DefineCalculado(QStringLiteral("CPF"), [](const TLinhasLookup& l, int Linha) {
        return CpfFormatado(l.Valor(Linha, QStringLiteral("NR_PF")));
    });
    Outra.DefineColunas({{QStringLiteral("CPF"), {}, 14}, {QStringLiteral("NM_RESP"), {}, 44}});
    Outra.Carrega(Campos, Linhas);
    ASSERT_EQ(Outra.Linhas().QtdeLinhas(), 3);
    EXPECT_EQ(Outra.LinhaAtual(), 0);
    for (int l = 0; l < 3; ++l)
        for (const QString& c : Campos + QStringList{"CPF"})
            EXPECT_EQ(Outra.Linhas().Valor(l, c), DaConsulta.Valor(l, c)) << l << ' ' << c.toStdString();
    EXPECT_EQ(Outra.Linhas().Localiza("nm_resp", "maria"), 2);

    Outra.Carrega(Campos, {});
    EXPECT_TRUE(Outra.Linhas().EstaVazia());
    EXPECT_EQ(Outra.LinhaAtual(), -1);
}

TEST_F(VeltLookupComboTest, LimitsAndFiltersWhatIsTypedOnly) {
    Combo->FiltroTecla = [](QChar C) { return C >= u'-' && C <= u'9'; };
    int Mudancas = 0;
    Combo->OnChange = [&](QObject*) { ++Mudancas; };
    Foca(Combo);

    struct TCaso {
        QString Digitado;
        QString Texto;
    };
    // clang-format off
    const TCaso Casos[] = {
        {"123",            "123"},
        {"1a2b3",          "123"},          // letters never go in
        {"123456789012",   "12345678901"},  // eleven characters at most
        {"111.444.777-35", "111.444.777"},
    };
    // clang-format on
    for (const TCaso& Caso : Casos) {
        Combo->SetTexto({});
        QTest::keyClicks(Combo, Caso.Digitado);
        EXPECT_EQ(Combo->text(), Caso.Texto) << Caso.Digitado;
    }
    EXPECT_GT(Mudancas, 0);

    // From code the formatted text goes in whole and fires nothing; Esc comes back to it.
    Mudancas = 0;
    Combo->SetTexto(QStringLiteral("111.444.777-35"));
    EXPECT_EQ(Combo->text(), "111.444.777-35");
    EXPECT_EQ(Mudancas, 0);
    QTest::keyClick(Combo, Qt::Key_Backspace);
    EXPECT_EQ(Mudancas, 1);
    QTest::keyClick(Combo, Qt::Key_Escape);
    EXPECT_EQ(Combo->text(), "111.444.777-35");

    // A full combo takes a typed key in place of the selection.
    Combo->selectAll();
    QTest::keyClicks(Combo, "9");
    EXPECT_EQ(Combo->text(), "9");
}

TEST_F(VeltLookupComboTest, OpensOnTheLocatedRowAndTellsTheChoice) {
    Combo->Carrega(*Consulta);
    Combo->OnDropDown = [&](QObject*) { Combo->Localiza("NR_PF", SemFormatacao(Combo->text()).left(9)); };
    std::vector<bool> Fechamentos;
    Combo->OnCloseUp = [&](QObject*, bool Escolhido) { Fechamentos.push_back(Escolhido); };
    int Saidas = 0;
    Combo->OnExit = [&](QObject*) { ++Saidas; };
    Foca(Combo);
    QTest::keyClicks(Combo, Cpf("222333444"));

    QTest::keyClick(Combo, Qt::Key_F4);
    ASSERT_TRUE(Combo->ListaAberta());
    EXPECT_EQ(Combo->Lista()->currentIndex().row(), 2);
    CapturaTela(*Combo->Lista(), QStringLiteral("VeltLookupCombo-lista"));
    EXPECT_EQ(TextosQueNaoCabem(*Combo->Lista()), QString());
    // Esc closes without a choice and leaves the typed text.
    QTest::keyClick(Combo->Lista(), Qt::Key_Escape);
    EXPECT_FALSE(Combo->ListaAberta());
    EXPECT_EQ(Combo->text(), Cpf("222333444"));

    Combo->AbreLista();
    QTest::keyClick(Combo->Lista(), Qt::Key_Up);
    QTest::keyClick(Combo->Lista(), Qt::Key_Return);
    EXPECT_FALSE(Combo->ListaAberta());
    EXPECT_EQ(Combo->text(), CpfFormatado("111555999"));
    EXPECT_EQ(Combo->ValorChave(), "111555999");
    EXPECT_EQ(Combo->ValorAtual("NM_RESP"), "ANA");
    EXPECT_EQ(Fechamentos, (std::vector<bool>{false, true}));
    // Neither the list's opening nor its closing was a leave of the combo.
    EXPECT_EQ(Saidas, 0);
    EXPECT_EQ(QApplication::focusWidget(), Combo);

    // A click on a row chooses it.
    Combo->AbreLista();
    const QRect Linha = Combo->Lista()->visualRect(Combo->Linhas().index(0, 1));
    QTest::mouseClick(Combo->Lista()->viewport(), Qt::LeftButton, {}, Linha.center());
    EXPECT_EQ(Combo->ValorChave(), "111444777");
    EXPECT_EQ(Fechamentos.back(), true);

    Foca(Outro);
    EXPECT_EQ(Saidas, 1);
}

// A combo destroyed with its list open runs none of its handlers: the page that set them may be going
// too.
TEST_F(VeltLookupComboTest, DestroyedWithItsListOpenCallsNoHandler) {
    Combo->Carrega(*Consulta);
    int Chamadas = 0;
    Combo->OnCloseUp = [&](QObject*, bool) { ++Chamadas; };
    Combo->OnExit = [&](QObject*) { ++Chamadas; };
    Combo->OnChange = [&](QObject*) { ++Chamadas; };
    Foca(Combo);
    Combo->AbreLista();
    ASSERT_TRUE(Combo->ListaAberta());
    delete Combo;
    Combo = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(Chamadas, 0);
}

TEST_F(VeltLookupComboTest, ListStyleTakesNoTypingAndEnterMovesOn) {
    Combo->Carrega(*Consulta);
    Combo->SetEstilo(TVeltLookupCombo::TEstilo::Lista);
    Foca(Combo);
    QTest::keyClicks(Combo, "123");
    EXPECT_EQ(Combo->text(), "");
    // Without a handler Enter moves to the next control.
    QTest::keyClick(Combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Outro);

    int Enter = 0;
    Combo->OnPressEnter = [&](QObject*) { ++Enter; };
    Foca(Combo);
    QTest::keyClick(Combo, Qt::Key_Enter);
    QApplication::processEvents();
    EXPECT_EQ(Enter, 1);
    EXPECT_EQ(QApplication::focusWidget(), Combo);
}

} // namespace
