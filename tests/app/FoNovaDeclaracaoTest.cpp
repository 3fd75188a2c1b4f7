// The new-declaration dialog over the real catalog: Enter moving through the fields, the rules of
// leaving and entering them, the year 2007 notices, the company rules that refuse a declaration,
// and what is created (the catalog row and the database file) or not.

#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DialogosTeste.h"
#include "FNovaDeclaracao.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "VeltCustomEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Drives the real new-declaration dialog through its widgets and then checks what was stored. A
// test hands QuandoAbrir a function that acts on the open dialog, and then calls
// ExecutaNovaDeclaracao, which returns whether a declaration was created. That function has to end
// with the dialog closed, by a successful OK or by Cancel, and what it saw is kept in variables
// declared outside it. After the call the tests compare the messages gathered in Mensagens, the
// VELTS rows of the catalog and, in some, the declaration's database file.
const QString CpfAna = Cpf(QStringLiteral("123456789"));
const QString Raiz = QStringLiteral("11222333");

// Asks the catalog by its file rather than through the collection given to the dialog. The value
// comes back as text, so a count is compared with "0" or turned into a number with toInt.
QString Catalogo(const QString& Sql) {
    return BancosTeste::Valor(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()), Sql);
}

// The expected wording is built from the message number and its parameters, so these tests pin
// which message appears, not how it is phrased.
QString Texto(int Codigo, const QString& Parametros = {}) {
    return TErro::MontaMensagem(Codigo, Parametros);
}

QString Formatado(QString Ni) {
    return TNiContribuinte::FormataNi(Ni);
}

// The cast is unchecked: it holds because the functions using it are registered for the dialog
// named FoNovaDeclaracao.
TFoNovaDeclaracao& Nova(QDialog& d) {
    return static_cast<TFoNovaDeclaracao&>(d);
}

// Fills the dialog as a user would: the identifier typed, the year chosen, the name typed.
void Preenche(TFoNovaDeclaracao& f, const QString& Ni, const QString& Ano, const QString& Nome) {
    f.DeCpfCnpj->setFocus();
    QTest::keyClicks(f.DeCpfCnpj, Ni);
    // Moving the focus leaves the identifier, so its leaving rules run before the year is set.
    f.CbAnoRet->setFocus();
    f.CbAnoRet->setCurrentText(Ano);
    f.DeNome->setFocus();
    QTest::keyClicks(f.DeNome, Nome);
}

// Adds nothing to its base; TEST_F takes the suite name from the class, so deriving gives these
// tests a suite of their own.
class FoNovaDeclaracaoTest : public TDialogoCatalogoTeste {};

} // namespace

TEST_F(FoNovaDeclaracaoTest, EnterAvancaPelosCamposESoEntaoCria) {
    QStringList Focos;
    QuandoAbrir(QStringLiteral("FoNovaDeclaracao"), [&](QDialog& d) {
        TFoNovaDeclaracao& f = Nova(d);
        EXPECT_EQ(f.CbAnoRet->currentText(), "2006");
        EXPECT_TRUE(f.DeCpfCnpj->hasFocus());
        QTest::keyClicks(f.DeCpfCnpj, CpfAna);
        QTest::keyClick(f.DeCpfCnpj, Qt::Key_Return);
        Focos << QApplication::focusWidget()->objectName();
        QTest::keyClick(f.CbAnoRet, Qt::Key_Return);
        Focos << QApplication::focusWidget()->objectName();
        QTest::keyClicks(f.DeNome, QStringLiteral("ANA PESSOA"));
        CapturaTela(f, QStringLiteral("FoNovaDeclaracao-preenchido"));
        EXPECT_EQ(TextosQueNaoCabem(f), QString());
        // Enter in the name field has to act as OK: nothing here clicks BbOk, yet the call below
        // must return true.
        QTest::keyClick(f.DeNome, Qt::Key_Return);
    });
    ASSERT_TRUE(ExecutaNovaDeclaracao(*Velt, ColecaoVelt()));
    // Three Enters but two names: the third closes the dialog instead of moving the focus.
    EXPECT_EQ(Focos, (QStringList{"CbAnoRet", "DeNome"}));
    // The row holds the nine digits that were given to Cpf. TRIM drops any padding, which would
    // otherwise widen the gap before the year.
    EXPECT_EQ(Catalogo(QStringLiteral(
                  "SELECT TRIM(NR_PF_PJ) || ' ' || AN_RETENCA || ' ' || NM_NM_EMPR FROM VELTS")),
              "123456789 2006 ANA PESSOA");
    EXPECT_TRUE(
        QFileInfo::exists(BancosTeste::ArquivoDados(NomeBancoDeclaracao(CpfAna, QStringLiteral("2006")))));
    EXPECT_EQ(Velt->GetNatDeclarante(), 9);
    // The streamed text is evaluated on failure alone, so Ultima is not called while there is no
    // message.
    EXPECT_EQ(Mensagens.Quantidade(), 0u) << Mensagens.Ultima().Texto.toStdString();
}

TEST_F(FoNovaDeclaracaoTest, IdentificadorVazioAoSairOuEntrarDa82) {
    QStringList Focos;
    QuandoAbrir(QStringLiteral("FoNovaDeclaracao"), [&](QDialog& d) {
        TFoNovaDeclaracao& f = Nova(d);
        CapturaTela(f, QStringLiteral("FoNovaDeclaracao-vazio"));
        EXPECT_EQ(TextosQueNaoCabem(f), QString());
        QTest::keyClick(f.DeCpfCnpj, Qt::Key_Tab);
        Focos << QApplication::focusWidget()->objectName();
        // A click on the year's list is refused the same way, and the list stays closed.
        QTest::mouseClick(f.CbAnoRet, Qt::LeftButton, {}, f.CbAnoRet->rect().center());
        Focos << QApplication::focusWidget()->objectName();
        EXPECT_FALSE(f.CbAnoRet->view()->isVisible());
        // Towards Cancel nothing is asked.
        f.BbCancel->setFocus();
        Focos << QApplication::focusWidget()->objectName();
        f.BbCancel->click();
    });
    EXPECT_FALSE(ExecutaNovaDeclaracao(*Velt, ColecaoVelt()));
    EXPECT_EQ(Focos, (QStringList{"DeCpfCnpj", "DeCpfCnpj", "BbCancel"}));
    // Three moves but two messages: Tab and the click each bring one, the move to Cancel none. The
    // assertion also guards the index below.
    ASSERT_EQ(Mensagens.Quantidade(), 2u);
    EXPECT_EQ(Mensagens.Mensagens()[0].Texto, Texto(82));
    EXPECT_EQ(Mensagens.Ultima().Texto, Texto(82));
    EXPECT_EQ(Catalogo(QStringLiteral("SELECT COUNT(*) FROM VELTS")), "0");
}

// Leaving the identifier finds the declarant's name in another year's declaration.
TEST_F(FoNovaDeclaracaoTest, SairDoIdentificadorTrazONomeDoCatalogo) {
    // The stored declaration is of 2005, so the name has to be found by identifier alone, whatever
    // year the dialog shows.
    Bases->Nova(CpfAna, QStringLiteral("ANA DO CATALOGO"), QStringLiteral("2005"));
    QString Nome;
    QuandoAbrir(QStringLiteral("FoNovaDeclaracao"), [&](QDialog& d) {
        TFoNovaDeclaracao& f = Nova(d);
        QTest::keyClicks(f.DeCpfCnpj, CpfAna);
        f.CbAnoRet->setFocus();
        Nome = f.DeNome->text();
        f.BbCancel->click();
    });
    EXPECT_FALSE(ExecutaNovaDeclaracao(*Velt, ColecaoVelt()));
    EXPECT_EQ(Nome, "ANA DO CATALOGO");
}

TEST_F(FoNovaDeclaracaoTest, Ano2007AvisaPorTipoDeDeclaranteEAindaCria) {
    struct Caso {
        QString Ni;
        int Mensagem;
    };
    for (const Caso& c : {Caso{CpfAna, 282}, Caso{Cnpj(Raiz), 281}}) {
        // Cleared for each case, so the count of one below covers filling the fields and pressing
        // OK together.
        Mensagens.Limpa();
        QuandoAbrir(QStringLiteral("FoNovaDeclaracao"), [&](QDialog& d) {
            Preenche(Nova(d), c.Ni, QStringLiteral("2007"), QStringLiteral("DECLARANTE"));
            Nova(d).BbOk->click();
        });
        EXPECT_TRUE(ExecutaNovaDeclaracao(*Velt, ColecaoVelt())) << c.Ni.toStdString();
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto, Texto(c.Mensagem));
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtInformation);
    }
    // Both cases write to the same catalog, so the person's and the company's rows are counted
    // together.
    EXPECT_EQ(Catalogo(QStringLiteral("SELECT COUNT(*) FROM VELTS WHERE AN_RETENCA = '2007'")), "2");
}

// Every refusal keeps the dialog open and creates nothing; the answer No to question 38 goes on.
// Each case has a declarant of its own, so the cases share one catalog.
TEST_F(FoNovaDeclaracaoTest, RecusasDasRegrasNaoCriamNada) {
    // What is in the catalog beforehand: nothing for this declarant, the very same identifier and
    // year, or establishment 0002 of the same company in the same year.
    enum TExistente { Nenhuma, Mesma, Filial2 };
    struct Caso {
        const char* Nome;
        QString Raiz; // the company's root; empty: a person
        TExistente Existente;
        QString Filial; // of the new declaration
        QString Ano;
        std::vector<int> Respostas;
        std::vector<std::pair<int, QString>> Textos; // the messages, in order: number and parameters
        bool Cria;
    };
    // The two 2003 cases differ in the answer to question 38: Yes brings message 64 and a refusal,
    // No creates the declaration. With 2005 the same establishment number, 0002, raises no
    // question.
    const Caso Casos[] = {
        {"mesmo CNPJ e ano", "11222333", Mesma, "0001", "2006", {}, {{90, "cnpj;2006"}}, false},
        {"mesmo CPF e ano", {}, Mesma, {}, "2006", {}, {{91, "cpf;2006"}}, false},
        {"outro estabelecimento", "22333444", Filial2, "0001", "2006", {}, {{284, "2006"}}, false},
        {"filial antes de 2005, sim",
         "33444555",
         Nenhuma,
         "0002",
         "2003",
         {mrYes},
         {{38, "0002"}, {64, {}}},
         false},
        {"filial antes de 2005, não", "44555666", Nenhuma, "0002", "2003", {mrNo}, {{38, "0002"}}, true},
        {"filial de 2005", "55666777", Nenhuma, "0002", "2005", {}, {}, true},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        // An empty root always gives CpfAna, so a second case for a person would meet the rows of
        // the first.
        const QString Ni = c.Raiz.isEmpty() ? CpfAna : Cnpj(c.Raiz, c.Filial);
        if (c.Existente == Mesma)
            Bases->Nova(Ni, QStringLiteral("JA EXISTE"), c.Ano);
        else if (c.Existente == Filial2)
            Bases->Nova(Cnpj(c.Raiz, QStringLiteral("0002")), QStringLiteral("JA EXISTE"), c.Ano);
        // The row above was added outside the dialog, so the collection is refreshed before the
        // dialog uses it. The count comes after, leaving that row out of the difference.
        ColecaoVelt().Atualiza();
        const int Antes = Catalogo(QStringLiteral("SELECT COUNT(*) FROM VELTS")).toInt();
        for (int r : c.Respostas)
            Mensagens.Responde(r);
        bool FicouAberto = false;
        QuandoAbrir(QStringLiteral("FoNovaDeclaracao"), [&](QDialog& d) {
            TFoNovaDeclaracao& f = Nova(d);
            Preenche(f, Ni, c.Ano, QStringLiteral("NOVO DECLARANTE"));
            // Drops anything reported while the fields were filled, so the comparison below sees
            // what OK itself brings.
            Mensagens.Limpa();
            f.BbOk->click();
            FicouAberto = f.isVisible();
            if (FicouAberto) {
                if (c.Existente == Mesma && !c.Raiz.isEmpty()) {
                    CapturaTela(f, QStringLiteral("FoNovaDeclaracao-recusada"));
                    EXPECT_EQ(TextosQueNaoCabem(f), QString());
                }
                // A refusal leaves the dialog open, and without this click ExecutaNovaDeclaracao
                // would not return.
                f.BbCancel->click();
            }
        });
        const bool Criou = ExecutaNovaDeclaracao(*Velt, ColecaoVelt());
        EXPECT_EQ(Criou, c.Cria);
        EXPECT_EQ(FicouAberto, !c.Cria);
        QStringList Vistos, Esperados;
        for (const auto& m : Mensagens.Mensagens())
            Vistos << m.Texto;
        for (const auto& [Numero, Parametros] : c.Textos) {
            QString p = Parametros;
            // Both placeholders become the formatted identifier: "cnpj;2006" turns into the
            // company's number, a semicolon and 2006. Parameters without a placeholder, such as
            // "0002", pass unchanged.
            p.replace(QStringLiteral("cnpj"), Formatado(Ni)).replace(QStringLiteral("cpf"), Formatado(Ni));
            Esperados << Texto(Numero, p);
        }
        EXPECT_EQ(Vistos, Esperados);
        const int Depois = Catalogo(QStringLiteral("SELECT COUNT(*) FROM VELTS")).toInt();
        EXPECT_EQ(Depois, Antes + (c.Cria ? 1 : 0));
        const bool Arquivo = QFileInfo::exists(BancosTeste::ArquivoDados(NomeBancoDeclaracao(Ni, c.Ano)));
        // With Mesma the file exists despite the refusal, because the earlier declaration has the
        // same identifier and year and so the same file name. With Filial2 the existing file is
        // that of 0002, so none may appear for 0001.
        EXPECT_EQ(Arquivo, c.Cria || c.Existente == Mesma);
    }
}

TEST_F(FoNovaDeclaracaoTest, NomeVazioDepoisDeVisitadoAvisa) {
    QuandoAbrir(QStringLiteral("FoNovaDeclaracao"), [&](QDialog& d) {
        TFoNovaDeclaracao& f = Nova(d);
        QTest::keyClicks(f.DeCpfCnpj, CpfAna);
        // Entering the name field is enough to set NomeVisitado; nothing is typed, so the field is
        // left empty for the steps below.
        f.DeNome->setFocus();
        EXPECT_TRUE(f.NomeVisitado);
        f.BbOk->setFocus();
        f.BbOk->click();
        EXPECT_TRUE(f.DeNome->hasFocus());
        f.BbCancel->click();
    });
    EXPECT_FALSE(ExecutaNovaDeclaracao(*Velt, ColecaoVelt()));
    // Moving to OK and clicking it may bring one message between them, not one each.
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, "Nome/Nome Empresarial Inválido ou Ausente.");
}
