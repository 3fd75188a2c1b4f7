// The declarant change wizard over the real catalog: the list of the companies' declarations after
// 2004, the checks of the new branch as a table, a change saved and the file renamed as the main
// window does it, a save that fails, and the rename finished or forgotten after a stop between the
// save and the rename.

#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DialogoReal.h"
#include "DialogosTeste.h"
#include "EnterAssistenteTeste.h"
#include "Esperas.h"
#include "FAssistAlteracao.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "SubstituicaoArquivos.h"
#include "VeltCustomEdit.h"
#include "db/BancoFb.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The company's first eight digits. Original is built from it at start-up, so it has to be defined
// first.
const QString Raiz = QStringLiteral("11222333");
// With no branch given, Cnpj yields branch 0001: 11222333000181, shown by the wizard as
// 11.222.333/0001-81. The catalog keeps only the first 12 digits in NR_PF_PJ, hence the many
// left(12) below.
const QString Original = Cnpj(Raiz);

// The branch and its check digits, as typed in DeCpfCnpj2.
QString Filial(const QString& Numero) {
    // Skips the eight digits of the root, which leaves four of the branch and two check digits:
    // branch 0001 gives 000181.
    return Cnpj(Raiz, Numero).mid(8);
}

// Path of the database file of a declaration for 2006. The year is fixed, so the 2004 declaration
// made in SetUp can't be reached through it.
QString Banco(const QString& Ni) {
    return BancosTeste::ArquivoDados(NomeBancoDeclaracao(Ni, QStringLiteral("2006")));
}

// The count stays as text, so that the counts before and after a rename can be compared directly.
QString ContaItens(const QString& Arquivo) {
    return BancosTeste::Valor(Arquivo, QStringLiteral("SELECT COUNT(*) FROM VELT_ITENS"));
}

// Starts each test with five declarations in the catalog: three the wizard may change, one of a
// company for 2004 and one of a person, which it must leave out.
class FoAssistAlteracaoTest : public TDialogoCatalogoTeste {
protected:
    void SetUp() override {
        // The base class goes first: Bases, used right after it, has to be there already.
        TDialogoCatalogoTeste::SetUp();
        Bases->Empresa();
        Bases->Nova(Cnpj(Raiz, QStringLiteral("0002")), QStringLiteral("FILIAL DE TESTE LTDA"));
        Bases->Nova(Cnpj(QStringLiteral("44555666")), QStringLiteral("OUTRA EMPRESA LTDA"));
        Bases->Nova(Cnpj(QStringLiteral("77888999")), QStringLiteral("EMPRESA ANTIGA LTDA"),
                    QStringLiteral("2004"));
        Bases->Nova(Cpf(QStringLiteral("111444777")), QStringLiteral("PESSOA DE TESTE"));
        // Taken before any wizard opens, so the tests can tell that a rename carried the data
        // along.
        Itens = ContaItens(Banco(Original));
        // With more than three items, a new file created empty can't pass for the renamed one. A
        // failure here also keeps the test's body from running.
        ASSERT_GT(Itens.toInt(), 3);
    }

    // The wizard on the CNPJ page of the company's declaration.
    std::unique_ptr<TFoAssistAlteracao> NaPaginaCnpj() {
        // The checks in this helper are EXPECT and not ASSERT, because ASSERT returns without a
        // value and won't compile in a function that returns one.
        auto f = std::make_unique<TFoAssistAlteracao>(nullptr, ColecaoVelt(), *Velt);
        f->show();
        f->BtnAvancar->click();
        EXPECT_EQ(f->PaginaAtual, 2);
        // Searches by the 12 digits the catalog stores; the full 14 would match no row.
        const int Linha = f->IBQryVelts.Linhas().Localiza(QStringLiteral("NR_PF_PJ"), Original.left(12));
        EXPECT_GE(Linha, 0);
        // The row has to be current before the click, since the wizard loads the declaration of
        // the current row as it leaves page 2.
        f->IBQryVelts.SetLinhaAtual(Linha);
        f->BtnAvancar->click();
        EXPECT_EQ(f->PaginaAtual, 3);
        return f;
    }
    QString Itens;
};

} // namespace

// Needs neither catalog nor window, as the function is static, so it stays out of the fixture.
TEST(FoAssistAlteracaoFormatoTest, CatorzeCaracteresFormatadosOsDemaisComoVieram) {
    EXPECT_EQ(TFoAssistAlteracao::DevolveFormatadoNi(QStringLiteral("12345678000276")),
              QStringLiteral("12.345.678/0002-76"));
    // Lengths 0, 13 and 15: either side of the 14 characters that get the punctuation.
    for (const QString& t : {QString(), QStringLiteral("1234567800027"), QStringLiteral("123456780002761")})
        EXPECT_EQ(TFoAssistAlteracao::DevolveFormatadoNi(t), t);
}

TEST_F(FoAssistAlteracaoTest, ListaSoEmpresasDepoisDe2004ECarregaAEscolhida) {
    TFoAssistAlteracao f(nullptr, ColecaoVelt(), *Velt);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Assistente para Alteração de Indicação de Matriz do CNPJ"));
    EXPECT_EQ(f.PaginaAtual, 1);
    EXPECT_FALSE(f.BtnRetornar->isEnabled());
    EXPECT_FALSE(f.BtnOK->isEnabled());
    EXPECT_TRUE(f.BtnAvancar->isEnabled());
    CapturaTela(f, QStringLiteral("FoAssistAlteracao-aviso"));
    EXPECT_EQ(TextosQueNaoCabem(f), QString());
    f.BtnAvancar->click();
    // Three of the five: the company of 2004 and the person are left out. It is an ASSERT because
    // the loop and the choice of row 0 below depend on the count.
    ASSERT_EQ(f.QtdeListadas, 3);
    QStringList Listados;
    for (int l = 0; l < f.QtdeListadas; ++l)
        Listados << f.IBQryVelts.Valor(l, QStringLiteral("CPF_CNPJ"));
    QStringList Esperados;
    for (const QString& Ni : {Original, Cnpj(Raiz, QStringLiteral("0002")), Cnpj(QStringLiteral("44555666"))})
        Esperados << TFoAssistAlteracao::DevolveFormatadoNi(Ni);
    // Compares the order as well as the contents, which is what makes row 0 the original company
    // further down.
    EXPECT_EQ(Listados, Esperados);
    EXPECT_TRUE(f.BtnAvancar->isEnabled() && f.BtnRetornar->isEnabled() && !f.BtnOK->isEnabled());
    CapturaTela(f, QStringLiteral("FoAssistAlteracao-lista"));
    EXPECT_EQ(TextosQueNaoCabem(f), QString());
    f.IBQryVelts.SetLinhaAtual(0);
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 3);
    EXPECT_EQ(f.CnpjOriginal, Original);
    EXPECT_EQ(f.DeCpfCnpj1->text(), Raiz);
    EXPECT_EQ(f.DeCpfCnpj2->text(), Original.mid(8));
    EXPECT_EQ(f.DeCpfCnpjOriginal->text(), "11.222.333/0001-81");
    EXPECT_EQ(f.DeAnoRet->text(), "2006");
    EXPECT_EQ(f.DeNome->text(), "EMPRESA DE TESTE LTDA");
    EXPECT_FALSE(f.DeAnoRet->isEnabled() || f.DeNome->isEnabled() || f.DeCpfCnpj1->isEnabled());
    // Four digits of the branch and two check digits; the root is in DeCpfCnpj1, which is
    // disabled.
    EXPECT_EQ(f.DeCpfCnpj2->maxLength(), 6);
    // The field still holds the original's own branch, 000181, so there is nothing to change yet.
    EXPECT_FALSE(f.BtnAvancar->isEnabled());
    CapturaTela(f, QStringLiteral("FoAssistAlteracao-cnpj"));
    EXPECT_EQ(TextosQueNaoCabem(f), QString());
}

TEST_F(FoAssistAlteracaoTest, SemDeclaracaoElegivelSoCancela) {
    // A number that none of the fixture's declarations has, so the current declarant is not one of
    // the rows about to be deleted.
    Velt->GetDeclarante()->SetNi(Cnpj(QStringLiteral("99888777")));
    TFoAssistAlteracao f(nullptr, ColecaoVelt(), *Velt);
    // Only the catalog rows go, and only after the wizard is built: the list is read when page 2
    // opens. The 2004 and the person's rows stay, so the list is empty by the filter and not
    // because the catalog is.
    for (const QString& Ni : {Original, Cnpj(Raiz, QStringLiteral("0002")), Cnpj(QStringLiteral("44555666"))})
        BancosTeste::Executa(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()),
                             "DELETE FROM VELTS WHERE NR_PF_PJ = '" + Ni.left(12) + "'");
    f.show();
    f.BtnAvancar->click();
    EXPECT_EQ(f.QtdeListadas, 0);
    EXPECT_FALSE(f.BtnRetornar->isEnabled() || f.BtnAvancar->isEnabled() || f.BtnOK->isEnabled());
    EXPECT_TRUE(f.CancelBtn->isEnabled());
}

TEST_F(FoAssistAlteracaoTest, VerificacoesDoNovoCnpj) {
    // A file with no catalog row, its name in lower case: the check has to look at the disk too
    // and match names whatever their case. The temporary QFile closes at the end of the statement
    // and leaves an empty file.
    const QFileInfo Sobra(Banco(Cnpj(Raiz, QStringLiteral("0005"))));
    ASSERT_TRUE(
        QFile(JuntaCaminho(Sobra.absolutePath(), Sobra.fileName().toLower())).open(QIODevice::WriteOnly));
    // Branch 0003 with check digits that are certain to be wrong: 99, or 98 should 99 be the right
    // ones. The right ones are 43, so this gives 000399.
    const QString Invalido =
        Filial(QStringLiteral("0003")).left(4) +
        (Filial(QStringLiteral("0003")).mid(4) == u"99" ? QStringLiteral("98") : QStringLiteral("99"));
    struct Caso {
        const char* Nome;
        QStringList Textos; // typed one after the other
        bool Avanca;
        // Empty when nothing may be said; "*" when one message is due but its text is not
        // compared.
        QString Mensagem;
        QString Resta; // DeCpfCnpj2 afterwards
    };
    // Typing the original back goes through five characters first, because setting a field to the
    // text it already has signals no change. The paste case starts from a valid branch to show
    // that Avançar is disabled again.
    const Caso Casos[] = {
        {"wrong check digits",
         {Invalido},
         false,
         "CNPJ inválido: 11.222.333/" + Invalido.left(4) + "-" + Invalido.mid(4),
         Invalido},
        {"branch 0000", {Filial(QStringLiteral("0000"))}, false, "*", Original.mid(8)},
        {"the original typed back",
         {Filial(QStringLiteral("0003")).left(5), Original.mid(8)},
         false,
         {},
         Original.mid(8)},
        {"fewer than six", {QStringLiteral("0003")}, false, {}, QStringLiteral("0003")},
        {"another declaration's",
         {Filial(QStringLiteral("0002"))},
         false,
         "CNPJ 11.222.333/" + Filial(QStringLiteral("0002")).insert(4, u'-') +
             " já cadastrado na base de dados.",
         Filial(QStringLiteral("0002"))},
        {"a leftover file of that name",
         {Filial(QStringLiteral("0005"))},
         false,
         "CNPJ 11.222.333/" + Filial(QStringLiteral("0005")).insert(4, u'-') +
             " já cadastrado na base de dados.",
         Filial(QStringLiteral("0005"))},
        {"a paste over an accepted one",
         {Filial(QStringLiteral("0003")), Invalido},
         false,
         "CNPJ inválido: 11.222.333/" + Invalido.left(4) + "-" + Invalido.mid(4),
         Invalido},
        {"valid", {Filial(QStringLiteral("0003"))}, true, {}, Filial(QStringLiteral("0003"))},
    };
    // One wizard serves all the cases, so each has to begin by undoing what the one before left in
    // the field.
    auto f = NaPaginaCnpj();
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        f->DeCpfCnpj2->setText(Original.mid(8));
        // Cleared after the reset of the field, so that only messages caused by the case's own
        // texts are counted.
        Mensagens.Limpa();
        for (const QString& t : c.Textos)
            f->DeCpfCnpj2->setText(t);
        EXPECT_EQ(f->BtnAvancar->isEnabled(), c.Avanca);
        EXPECT_FALSE(f->BtnOK->isEnabled());
        if (c.Mensagem.isEmpty()) {
            EXPECT_EQ(Mensagens.Quantidade(), 0u);
        } else {
            // ASSERT, since Ultima needs a message to return.
            ASSERT_EQ(Mensagens.Quantidade(), 1u);
            if (c.Mensagem != u"*") {
                EXPECT_EQ(Mensagens.Ultima().Texto, c.Mensagem);
            }
        }
        EXPECT_EQ(f->DeCpfCnpj2->text(), c.Resta);
        // A refused CNPJ leaves the declaration under its own.
        if (!c.Avanca && c.Textos.size() == 1) {
            // Cases with two texts are skipped: in the paste case a valid number was accepted
            // before the refused one.
            EXPECT_EQ(Velt->GetDeclarante()->GetNi(), Original);
        }
    }
}

// A refusal of the new CNPJ is said once, in a real box that takes the focus from the field while
// it is up and gives it back as it closes. The branch typed digit by digit, as the user does.
TEST_F(FoAssistAlteracaoTest, CadaRecusaDoNovoCnpjNumaCaixaSo) {
    const QString Invalido =
        Filial(QStringLiteral("0003")).left(4) +
        (Filial(QStringLiteral("0003")).mid(4) == u"99" ? QStringLiteral("98") : QStringLiteral("99"));
    struct Caso {
        const char* Nome;
        QString Texto;
        QString Mensagem;
    };
    const Caso Casos[] = {
        {"wrong check digits", Invalido,
         "CNPJ inválido: 11.222.333/" + Invalido.left(4) + "-" + Invalido.mid(4)},
        {"another declaration's", Filial(QStringLiteral("0002")),
         "CNPJ 11.222.333/" + Filial(QStringLiteral("0002")).insert(4, u'-') +
             " já cadastrado na base de dados."},
    };
    auto f = NaPaginaCnpj();
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get(), PrazoEsperaMs));
        f->DeCpfCnpj2->setFocus(Qt::TabFocusReason);
        // The field is already full at six characters, so without the selection the typed digits
        // would be dropped.
        f->DeCpfCnpj2->selectAll();
        // Must exist before the keys are sent, as the box opens while they are being typed. It
        // gathers the texts of the boxes in Textos.
        TDialogoReal Dialogo;
        QTest::keyClicks(f->DeCpfCnpj2, c.Texto);
        // Back in the wizard, as the window manager makes it once the box is gone.
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get(), PrazoEsperaMs));
        // Lets queued events run first, so that a second box raised by the focus coming back would
        // show up in Textos.
        QApplication::processEvents();
        EXPECT_EQ(Dialogo.Textos, QStringList{c.Mensagem});
        EXPECT_EQ(f->DeCpfCnpj2->text(), c.Texto);
        EXPECT_FALSE(f->BtnAvancar->isEnabled());
        EXPECT_EQ(Velt->GetDeclarante()->GetNi(), Original);
    }
}

// Follows a change to its end: the wizard saves and leaves the journal, then the collection
// renames the file and removes the journal. The item count taken in SetUp proves the data moved.
TEST_F(FoAssistAlteracaoTest, AlteracaoSalvaERenomeiaOArquivoComTodosOsItens) {
    auto f = NaPaginaCnpj();
    f->DeCpfCnpj2->setText(Filial(QStringLiteral("0003")));
    ASSERT_TRUE(f->BtnAvancar->isEnabled());
    f->BtnAvancar->click();
    ASSERT_EQ(f->PaginaAtual, 4);
    EXPECT_EQ(f->Label_base->text(), "Base de dados alterada com Sucesso !!!");
    EXPECT_EQ(f->DeCPFCNPJNovo->text(),
              TFoAssistAlteracao::DevolveFormatadoNi(Cnpj(Raiz, QStringLiteral("0003"))));
    EXPECT_EQ(f->DeNomeNovo->text(), "EMPRESA DE TESTE LTDA");
    EXPECT_TRUE(f->BtnOK->isEnabled());
    // The change is already saved, so going back or cancelling is no longer offered; Concluir is
    // the only way out.
    EXPECT_FALSE(f->BtnRetornar->isEnabled() || f->BtnAvancar->isEnabled() || f->CancelBtn->isEnabled());
    CapturaTela(*f, QStringLiteral("FoAssistAlteracao-resultado"));
    EXPECT_EQ(TextosQueNaoCabem(*f), QString());
    f->BtnOK->click();
    EXPECT_EQ(f->ResultadoModal(), mrOk);
    f.reset();

    ASSERT_TRUE(Velt->ArquivoAlterado);
    EXPECT_TRUE(QFileInfo::exists(JuntaCaminho(ObtemPastaTemp(), NomeDiarioRenomeacao.toString())));
    // What the main window does then.
    TColecao::ObtemBancoDeclaracao()->Desconecta();
    // The declaration's connection is closed just before, so that the file is not held open while
    // it is renamed.
    ASSERT_TRUE(ColecaoVelt().RenomeiaArquivoDeclaracao(*Velt));
    EXPECT_FALSE(QFileInfo::exists(Banco(Original)));
    EXPECT_EQ(ContaItens(Banco(Cnpj(Raiz, QStringLiteral("0003")))), Itens);
    EXPECT_FALSE(QFileInfo::exists(JuntaCaminho(ObtemPastaTemp(), NomeDiarioRenomeacao.toString())));
    // Loads into a fresh TVelt by the new number, which shows that the catalog row and the renamed
    // file agree.
    TVelt Lida;
    TErros Erros;
    Lida.SetErros(&Erros);
    Lida.GetDeclarante()->SetNi(Cnpj(Raiz, QStringLiteral("0003")));
    Lida.SetAnoRetencao(QStringLiteral("2006"));
    EXPECT_TRUE(ColecaoVelt().CarregaDeclaracao(Lida));
    EXPECT_EQ(Lida.GetDeclarante()->Nome.GetTexto(), "EMPRESA DE TESTE LTDA");
}

TEST_F(FoAssistAlteracaoTest, SalvamentoRecusadoMostraOErroENadaRenomeia) {
    auto f = NaPaginaCnpj();
    f->DeCpfCnpj2->setText(Filial(QStringLiteral("0003")));
    // The field's check has to pass here, so that the refusal below comes from the save itself.
    ASSERT_TRUE(f->BtnAvancar->isEnabled());
    // A file of the new name appears after the check: the store refuses the save.
    QFile(Banco(Cnpj(Raiz, QStringLiteral("0003")))).open(QIODevice::WriteOnly);
    Mensagens.Limpa();
    f->BtnAvancar->click();
    ASSERT_EQ(f->PaginaAtual, 4);
    EXPECT_EQ(f->Label_base->text(), "Erro: Base de dados não foi alterada!");
    EXPECT_TRUE(f->Label_base->styleSheet().contains(u"red"));
    EXPECT_EQ(Mensagens.Quantidade(), 1u);
    CapturaTela(*f, QStringLiteral("FoAssistAlteracao-erro"));
    f.reset();
    EXPECT_FALSE(Velt->ArquivoAlterado);
    // A refused save leaves everything as it was: the items under the old file name, the catalog
    // row under the old number, and no journal for the next start-up to act on.
    EXPECT_EQ(ContaItens(Banco(Original)), Itens);
    EXPECT_EQ(BancosTeste::Valor(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()),
                                 "SELECT COUNT(*) FROM VELTS WHERE NR_PF_PJ = '" + Original.left(12) + "'"),
              "1");
    EXPECT_FALSE(QFileInfo::exists(JuntaCaminho(ObtemPastaTemp(), NomeDiarioRenomeacao.toString())));
}

// Stopped between the save and the rename (the row names the new file, the data are under the old
// one): the start-up finishes the rename; a journal whose save never went through is forgotten.
TEST_F(FoAssistAlteracaoTest, ParadaEntreSalvarERenomearRecuperadaNaPartida) {
    // Saves through the wizard but skips the rename that would follow, leaving the journal and the
    // old file name behind.
    auto f = NaPaginaCnpj();
    f->DeCpfCnpj2->setText(Filial(QStringLiteral("0003")));
    f->BtnAvancar->click();
    ASSERT_EQ(f->Label_base->text(), "Base de dados alterada com Sucesso !!!");
    f.reset();
    // The wizard was given the collection, so it goes first; then the databases are released, as
    // at a real start-up, where nothing holds the file.
    Colecao.reset();
    Bases.reset();
    TColecao::LiberaBancos();
    ASSERT_TRUE(QFileInfo::exists(Banco(Original)));

    EXPECT_EQ(RecuperaRenomeacaoInterrompida(), TResultadoRenomeacao::Concluida);
    EXPECT_FALSE(QFileInfo::exists(Banco(Original)));
    EXPECT_EQ(ContaItens(Banco(Cnpj(Raiz, QStringLiteral("0003")))), Itens);
    // The first recovery removed the journal, so a second one finds nothing to do.
    EXPECT_EQ(RecuperaRenomeacaoInterrompida(), TResultadoRenomeacao::SemDiario);

    const QString Outra = Banco(Cnpj(QStringLiteral("44555666")));
    const QString Nome = QFileInfo(Outra).fileName();
    // A journal written by hand, for a rename to branch 0002 whose save never happened: the
    // catalog still has the old number, so the recovery drops the journal and leaves the file
    // alone.
    ASSERT_TRUE(GravaDiarioRenomeacao(
        Nome, NomeBancoDeclaracao(Cnpj(QStringLiteral("44555666"), QStringLiteral("0002")),
                                  QStringLiteral("2006"))));
    EXPECT_EQ(RecuperaRenomeacaoInterrompida(), TResultadoRenomeacao::Esquecida);
    EXPECT_TRUE(QFileInfo::exists(Outra));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// Enter alone changes the branch: the list starts on its grid, the CNPJ page on the branch's field
// (Enter does nothing until a valid new branch is typed), the result on Concluir.
TEST_F(FoAssistAlteracaoTest, EnterAvancaPorTodasAsPaginas) {
    TFoAssistAlteracao f(nullptr, ColecaoVelt(), *Velt);
    f.show();
    // Selects before typing, so the new branch replaces the six characters already there.
    const auto Digita = [&](const QString& Texto) {
        f.DeCpfCnpj2->selectAll();
        QTest::keyClicks(f.DeCpfCnpj2, Texto);
    };
    // Each step gives the page, the control that should have the focus and, where needed,
    // something to do before Enter. Page 3 comes twice: the first Enter, with the original branch
    // still there, must stay; the second, after 0003 is typed, moves on to page 4.
    PercorreComEnter(f,
                     {{1, f.BtnAvancar},
                      {2, f.DBGrDeclaracao,
                       [&] {
                           // Makes the company's row current before Enter, as the typed branch
                           // 0003 is meant for its root.
                           f.IBQryVelts.SetLinhaAtual(
                               f.IBQryVelts.Linhas().Localiza(QStringLiteral("NR_PF_PJ"), Original.left(12)));
                       }},
                      {3, f.DeCpfCnpj2},
                      {3, f.DeCpfCnpj2, [&] { Digita(Filial(QStringLiteral("0003"))); }},
                      {4, f.BtnOK}},
                     mrOk, QStringLiteral("FoAssistAlteracao"));
    EXPECT_EQ(f.Label_base->text(), QStringLiteral("Base de dados alterada com Sucesso !!!"));
}

// With no company's declaration to change, Enter on the empty list does nothing: the wizard stays
// open on it until the user cancels.
class FoAssistAlteracaoVaziaTest : public TDialogoCatalogoTeste {};

TEST_F(FoAssistAlteracaoVaziaTest, EnterNaListaVaziaNaoCancela) {
    Bases->Nova(Cpf(QStringLiteral("111444777")), QStringLiteral("PESSOA DE TESTE"));
    TFoAssistAlteracao f(nullptr, ColecaoVelt(), *Velt);
    f.show();
    // Page 2 is listed twice because the first Enter on the empty list must leave the wizard
    // there; mrNone says it was neither confirmed nor cancelled.
    PercorreComEnter(f, {{1, f.BtnAvancar}, {2, f.DBGrDeclaracao}, {2, f.DBGrDeclaracao}}, mrNone,
                     QStringLiteral("FoAssistAlteracao-vazia"));
    EXPECT_FALSE(f.BtnAvancar->isEnabled());
    EXPECT_TRUE(f.isVisible());
}
