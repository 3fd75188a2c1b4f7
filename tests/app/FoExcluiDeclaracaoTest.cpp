// The delete dialog over the real catalog: the question by how many are ticked, the rows and files
// gone, a declaration whose file another program holds refused while the others go, and the open
// dialog that shares its list.

#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DialogosTeste.h"
#include "FAbreDeclaracao.h"
#include "FExcluiDeclaracao.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "ProcessoSeguraBanco.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// In ascending order, so Cpfs[i] is also row i of the dialogs' lists, which come sorted by
// identifier. The tests use one index for both the row and the declaration.
const QString Cpfs[] = {Cpf(QStringLiteral("111444777")), Cpf(QStringLiteral("123456789")),
                        Cpf(QStringLiteral("222333444"))};

// Asks the catalog's database file itself, so a check does not rest on what a dialog's list shows.
QString Catalogo(const QString& Sql) {
    return BancosTeste::Valor(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()), Sql);
}

// The year is fixed at 2006, which Bases->Nova uses when none is given. A declaration made for
// another year would not be found here.
QString Arquivo(const QString& Ni) {
    return BancosTeste::ArquivoDados(NomeBancoDeclaracao(Ni, QStringLiteral("2006")));
}

class FoExcluiDeclaracaoTest : public TDialogoCatalogoTeste {
protected:
    // Row 0 is PESSOA A and row 2 PESSOA C, a pairing the open dialog's test relies on.
    void TresDeclaracoes() {
        for (int i = 0; i < 3; ++i)
            Bases->Nova(Cpfs[i], QStringLiteral("PESSOA ") + QChar(u'A' + i));
    }
};

// The cast is unchecked, so it is valid only in a handler registered for FoExcluiDeclaracao.
TFoExcluiDeclaracao& Exclui(QDialog& d) {
    return static_cast<TFoExcluiDeclaracao&>(d);
}

} // namespace

// The cases share one catalog and run in order, so each starts from the Restam of the one before:
// three declarations, still three after the refusal, two after row 2 goes, then none.
TEST_F(FoExcluiDeclaracaoTest, PerguntaPelaQuantidadeEApagaLinhasEArquivos) {
    struct Caso {
        std::vector<int> Marcadas;
        // Also decides the result expected from the run: true for mrYes, false for mrNo.
        int Resposta;
        QString Pergunta;
        std::vector<int> Restam; // indexes of Cpfs still in the catalog
    };
    // One row ticked gives the question without a number; two give the plural with the count in
    // it.
    const Caso Casos[] = {
        {{0}, mrNo, "Tem certeza que deseja excluir a declaração selecionada ?", {0, 1, 2}},
        {{2}, mrYes, "Tem certeza que deseja excluir a declaração selecionada ?", {0, 1}},
        {{1, 0}, mrYes, "Tem certeza que deseja excluir as 2 declarações ?", {}},
    };
    TresDeclaracoes();
    for (const Caso& c : Casos) {
        Mensagens.Limpa();
        Mensagens.Responde(c.Resposta);
        // The handler is set before the call because the run is modal and returns only when the
        // dialog closes.
        QuandoAbrir(QStringLiteral("FoExcluiDeclaracao"), [&](QDialog& d) {
            TFoExcluiDeclaracao& f = Exclui(d);
            for (int i : c.Marcadas)
                f.MarcaLinha(i, false);
            if (c.Marcadas.size() == 2) {
                CapturaTela(f, QStringLiteral("FoExcluiDeclaracao-marcadas"));
                EXPECT_EQ(TextosQueNaoCabem(f), QString());
            }
            f.OKBtn->click();
            // If OK left the dialog open, it has to be cancelled here or the modal run would not
            // end.
            if (f.isVisible())
                f.CancelBtn->click();
        });
        EXPECT_EQ(ExecutaExcluiDeclaracao(ColecaoVelt()), c.Resposta == mrYes);
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto, c.Pergunta);
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtConfirmation);
        EXPECT_EQ(Catalogo(QStringLiteral("SELECT COUNT(*) FROM VELTS")).toInt(), int(c.Restam.size()));
        // Each case looks at all three files, so one deleted by mistake shows up as well as one
        // left behind.
        for (int i = 0; i < 3; ++i) {
            const bool Resta = std::find(c.Restam.begin(), c.Restam.end(), i) != c.Restam.end();
            EXPECT_EQ(QFileInfo::exists(Arquivo(Cpfs[i])), Resta) << i;
        }
    }
}

// The check box column follows the selection; Shift extends it from the last row ticked; the
// selection order is kept.
TEST_F(FoExcluiDeclaracaoTest, CaixaDeMarcacaoSegueASelecao) {
    TresDeclaracoes();
    // Built directly, with no modal run, so the test itself must open the list before showing the
    // dialog.
    TFoExcluiDeclaracao f(ColecaoVelt());
    ASSERT_TRUE(f.AbreLista());
    f.show();
    const auto Marcada = [&](int Linha) {
        return f.Lista.Modelo().index(Linha, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    };
    CapturaTela(f, QStringLiteral("FoExcluiDeclaracao-lista"));
    EXPECT_EQ(TextosQueNaoCabem(f), QString());
    f.MarcaLinha(2, false);
    // Shift covers rows 2 to 0. Row 2 is already first in the selection, and the new rows join
    // behind it from the top down: 2, 0, 1.
    f.MarcaLinha(0, true);
    EXPECT_TRUE(Marcada(0) && Marcada(1) && Marcada(2));
    EXPECT_EQ(f.Selecionadas(), (std::vector<int>{2, 0, 1}));
    // Without Shift, a row already ticked is unticked and the others keep their order.
    f.MarcaLinha(1, false);
    EXPECT_FALSE(Marcada(1));
    EXPECT_EQ(f.Selecionadas(), (std::vector<int>{2, 0}));
    // A click on the check box is the same as MarcaLinha.
    const QRect Caixa = f.DBGrContribu->visualRect(f.Lista.Modelo().index(1, 0));
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
    // table.
    QTest::mouseClick(f.DBGrContribu->viewport(), Qt::LeftButton, {}, Caixa.center());
    EXPECT_TRUE(Marcada(1));
    EXPECT_EQ(f.Selecionadas(), (std::vector<int>{2, 0, 1}));
}

TEST_F(FoExcluiDeclaracaoTest, ArquivoSeguroPorOutroProgramaFicaEOsDemaisVao) {
    TresDeclaracoes();
    TProcessoSeguraBanco Outro(Arquivo(Cpfs[1]));
    // The file must be held before the dialog runs, or the deletion would meet a free file.
    ASSERT_TRUE(Outro.Pronto()) << Outro.Erros().toStdString();
    Mensagens.Responde(mrYes);
    QuandoAbrir(QStringLiteral("FoExcluiDeclaracao"), [&](QDialog& d) {
        for (int i : {0, 1, 2})
            Exclui(d).MarcaLinha(i, false);
        Exclui(d).OKBtn->click();
    });
    EXPECT_TRUE(ExecutaExcluiDeclaracao(ColecaoVelt()));
    ASSERT_EQ(Mensagens.Quantidade(), 2u);
    // Message 0 is the question and message 1 the refusal. Just the first 20 characters are
    // compared, so the rest of the text may differ.
    EXPECT_EQ(Mensagens.Mensagens()[1].Texto.left(20), TErro::MontaMensagem(171, Arquivo(Cpfs[1])).left(20));
    // The column holds the CPF's nine base digits, without the two check digits.
    EXPECT_EQ(Catalogo(QStringLiteral("SELECT NR_PF_PJ FROM VELTS")), Cpfs[1].left(9));
    EXPECT_FALSE(QFileInfo::exists(Arquivo(Cpfs[0])));
    EXPECT_TRUE(QFileInfo::exists(Arquivo(Cpfs[1])));
    EXPECT_FALSE(QFileInfo::exists(Arquivo(Cpfs[2])));
    EXPECT_EQ(Outro.Libera(), 0);
}

TEST_F(FoExcluiDeclaracaoTest, NadaMarcadoNadaAcontece) {
    TresDeclaracoes();
    bool Aberto = false;
    QuandoAbrir(QStringLiteral("FoExcluiDeclaracao"), [&](QDialog& d) {
        Exclui(d).OKBtn->click();
        // Read before reject, which hides the dialog in any case.
        Aberto = d.isVisible();
        d.reject();
    });
    EXPECT_FALSE(ExecutaExcluiDeclaracao(ColecaoVelt()));
    EXPECT_TRUE(Aberto);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_EQ(Catalogo(QStringLiteral("SELECT COUNT(*) FROM VELTS")), "3");
}

TEST_F(FoExcluiDeclaracaoTest, AbrirCarregaPorOkOuDuploCliqueComOTituloDado) {
    TresDeclaracoes();
    for (bool Duplo : {false, true}) {
        QString Titulo;
        QuandoAbrir(QStringLiteral("FoAbreDeclaracao"), [&](QDialog& d) {
            auto& f = static_cast<TFoAbreDeclaracao&>(d);
            Titulo = f.windowTitle();
            const QRect Linha = f.DBGrDeclaracao->visualRect(f.Lista.Modelo().index(2, 1));
            // The plain click makes row 2 current, so OK and the double click start from the same
            // row.
            QTest::mouseClick(f.DBGrDeclaracao->viewport(), Qt::LeftButton, {}, Linha.center());
            if (Duplo) {
                QTest::mouseDClick(f.DBGrDeclaracao->viewport(), Qt::LeftButton, {}, Linha.center());
            } else {
                CapturaTela(f, QStringLiteral("FoAbreDeclaracao-lista"));
                EXPECT_EQ(TextosQueNaoCabem(f), QString());
                f.OKBtn->click();
            }
        });
        ASSERT_TRUE(ExecutaAbreDeclaracao(*Velt, ColecaoVelt(), QStringLiteral("Abrir Declaração")));
        EXPECT_EQ(Titulo, "Abrir Declaração");
        EXPECT_EQ(Velt->GetDeclarante()->GetNi(), Cpfs[2]);
        EXPECT_EQ(Velt->GetDeclarante()->Nome.GetTexto(), "PESSOA C");
    }
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}
