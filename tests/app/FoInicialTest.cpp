// The start dialog over the real catalog: an empty and a filled catalog, its three choices (the
// import through a scripted wizard), the double click, cancelling, a catalog that cannot be read,
// and the type-ahead of its list.

#include "Assistentes.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DialogosTeste.h"
#include "DigitacaoLista.h"
#include "Erros.h"
#include "Esperas.h"
#include "FAbreDeclaracao.h"
#include "FInicial.h"
#include "FNovaDeclaracao.h"
#include "Identificadores.h"
#include "Mensagens.h"
#include "Pastas.h"
#include "UtilImpressora.h"
#include "VeltCustomEdit.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Ana's CPF and the company's CNPJ share their first eight digits, 12345678, and Beto's CPF starts
// with 111. The type-ahead test needs both the shared start and the different one, and the list
// order follows from these numbers too.
const QString CpfAna = Cpf(QStringLiteral("123456789"));
const QString CpfBeto = Cpf(QStringLiteral("111444777"));
const QString CnpjEmpresa = Cnpj(QStringLiteral("12345678"));

// Assistentes() is shared by the whole program, so the fixture empties it around each test; a test
// that needs the import wizard puts its own function there.
class FoInicialTest : public TDialogoCatalogoTeste {
protected:
    void SetUp() override {
        TDialogoCatalogoTeste::SetUp();
        Assistentes() = {};
    }
    void TearDown() override {
        // Wizards set by the tests may capture their locals by reference. Those are gone by now,
        // so the functions must go before anything can call them.
        Assistentes() = {};
        TDialogoCatalogoTeste::TearDown();
    }
    // Persons first, by identifier: Beto, Ana; then the company.
    void TresDeclaracoes() {
        // Created in an order other than the list's, so a list in creation order would fail the
        // tests. Ana's gets the default year, 2006, and the other two have years of their own.
        Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
        Bases->Nova(CnpjEmpresa, QStringLiteral("EMPRESA LTDA"), QStringLiteral("2005"));
        Bases->Nova(CpfBeto, QStringLiteral("BETO PESSOA"), QStringLiteral("2004"));
    }
};

// Valid only in a handler registered for FoInicial, as the cast is unchecked.
TFoInicial& Inicial(QDialog& d) {
    return static_cast<TFoInicial&>(d);
}

} // namespace

TEST_F(FoInicialTest, CatalogoVazioOfereceSoNovaEImportacao) {
    Assistentes().ExecutaAssistImportacao = [](TImportacao&, TColecaoVelt&) { return false; };
    bool Visto = false;
    QuandoAbrir(QStringLiteral("FoInicial"), [&](QDialog& d) {
        TFoInicial& f = Inicial(d);
        // Cancelling returns false, and so would a dialog that never opened. This flag tells the
        // two apart.
        Visto = true;
        EXPECT_TRUE(f.RbNova->isChecked());
        EXPECT_FALSE(f.RbAbrir->isChecked());
        EXPECT_FALSE(f.RbAbrir->isEnabled());
        EXPECT_TRUE(f.RbImporta->isEnabled());
        EXPECT_FALSE(f.DBGrContribu->isEnabled());
        EXPECT_EQ(f.windowTitle(), "Velt 2007");
        CapturaTela(f, QStringLiteral("FoInicial-vazio"));
        EXPECT_EQ(TextosQueNaoCabem(f), QString());
        f.CancelBtn->click();
    });
    EXPECT_FALSE(ExecutaInicial(*Velt, ColecaoVelt()));
    EXPECT_TRUE(Visto);
    // The global pointer is set only while the dialog is open, so it must be null again after the
    // run.
    EXPECT_EQ(FoInicial, nullptr);
}

TEST_F(FoInicialTest, AbrirCarregaADeclaracaoDaLinhaEscolhida) {
    TresDeclaracoes();
    QuandoAbrir(QStringLiteral("FoInicial"), [&](QDialog& d) {
        TFoInicial& f = Inicial(d);
        EXPECT_TRUE(f.RbAbrir->isChecked());
        EXPECT_TRUE(f.DBGrContribu->isEnabled());
        EXPECT_TRUE(f.RbImporta->isEnabled());
        ASSERT_EQ(f.Lista.Linhas().QtdeLinhas(), 3);
        EXPECT_EQ(f.Lista.LinhaAtual(), 0);
        EXPECT_EQ(f.Lista.Valor(0, QStringLiteral("NM_NM_EMPR")), "BETO PESSOA");
        QString Cnpj = CnpjEmpresa;
        // The list shows the identifier formatted, while GetNi, checked after the run, gives the
        // bare digits.
        EXPECT_EQ(f.Lista.Valor(2, QStringLiteral("CPF_CNPJ")), TNiContribuinte::FormataNi(Cnpj));
        EXPECT_EQ(f.Lista.Modelo().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "CPF/CNPJ");
        f.Lista.SetLinhaAtual(2);
        CapturaTela(f, QStringLiteral("FoInicial-catalogo"));
        EXPECT_EQ(TextosQueNaoCabem(f), QString());
        f.OKBtn->click();
    });
    ASSERT_TRUE(ExecutaInicial(*Velt, ColecaoVelt()));
    EXPECT_EQ(Velt->GetDeclarante()->GetNi(), CnpjEmpresa);
    // The company was made for 2005 and not for the default year, so this shows that the year came
    // from the chosen row.
    EXPECT_EQ(Velt->GetAnoRetencao(), "2005");
    EXPECT_EQ(Velt->GetDeclarante()->Nome.GetTexto(), "EMPRESA LTDA");
    EXPECT_FALSE(Velt->GetVeltDK().isEmpty());
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// The grid is usable only while Abrir is the choice, and switching back must enable it again
// without reopening the dialog.
TEST_F(FoInicialTest, OutraEscolhaApagaAGradeEAbrirAReacende) {
    TresDeclaracoes();
    QuandoAbrir(QStringLiteral("FoInicial"), [&](QDialog& d) {
        TFoInicial& f = Inicial(d);
        f.RbNova->click();
        EXPECT_FALSE(f.DBGrContribu->isEnabled());
        CapturaTela(f, QStringLiteral("FoInicial-nova"));
        EXPECT_EQ(TextosQueNaoCabem(f), QString());
        f.RbAbrir->click();
        EXPECT_TRUE(f.DBGrContribu->isEnabled());
        f.CancelBtn->click();
    });
    EXPECT_FALSE(ExecutaInicial(*Velt, ColecaoVelt()));
}

TEST_F(FoInicialTest, DuploCliqueNaGradeAbre) {
    TresDeclaracoes();
    QuandoAbrir(QStringLiteral("FoInicial"), [&](QDialog& d) {
        TFoInicial& f = Inicial(d);
        const QRect Linha = f.DBGrContribu->visualRect(f.Lista.Modelo().index(1, 1));
        // Makes row 1, Ana's, current before the double click. The handler never presses OK, so
        // the double click alone has to accept the dialog.
        QTest::mouseClick(f.DBGrContribu->viewport(), Qt::LeftButton, {}, Linha.center());
        QTest::mouseDClick(f.DBGrContribu->viewport(), Qt::LeftButton, {}, Linha.center());
    });
    ASSERT_TRUE(ExecutaInicial(*Velt, ColecaoVelt()));
    EXPECT_EQ(Velt->GetDeclarante()->GetNi(), CpfAna);
}

// The declaration's file gone: the catalog says so and the user can still choose another one.
TEST_F(FoInicialTest, ArquivoAusenteMantemODialogoAberto) {
    Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
    // The last one made is the one attached; Ana's file is free to go.
    Bases->Nova(CpfBeto, QStringLiteral("BETO PESSOA"));
    ASSERT_TRUE(
        QFile::remove(BancosTeste::ArquivoDados(NomeBancoDeclaracao(CpfAna, QStringLiteral("2006")))));
    bool ContinuouAberto = false;
    QuandoAbrir(QStringLiteral("FoInicial"), [&](QDialog& d) {
        TFoInicial& f = Inicial(d);
        // Ana was made first but is row 1, because the list goes by identifier and Beto's 111
        // comes before her 123.
        f.Lista.SetLinhaAtual(1);
        f.OKBtn->click();
        // Taken before Cancel, which would close the dialog and hide the answer.
        ContinuouAberto = f.isVisible();
        f.CancelBtn->click();
    });
    EXPECT_FALSE(ExecutaInicial(*Velt, ColecaoVelt()));
    EXPECT_TRUE(ContinuouAberto);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
}

TEST_F(FoInicialTest, NovaSegueParaODialogoDeNovaDeclaracao) {
    QuandoAbrir(QStringLiteral("FoInicial"), [&](QDialog& d) {
        // Set before OK is pressed, because that choice leads to the second dialog and its handler
        // must already be waiting.
        QuandoAbrir(QStringLiteral("FoNovaDeclaracao"), [&](QDialog& n) {
            auto& f = static_cast<TFoNovaDeclaracao&>(n);
            QTest::keyClicks(f.DeCpfCnpj, CpfAna);
            // Takes the focus from the identifier field, as a user going on to the name would,
            // before the name is typed.
            f.DeNome->setFocus();
            QTest::keyClicks(f.DeNome, QStringLiteral("ANA NOVA"));
            f.BbOk->click();
        });
        // Nova is already checked in an empty catalog, so OK is enough.
        Inicial(d).OKBtn->click();
    });
    ASSERT_TRUE(ExecutaInicial(*Velt, ColecaoVelt()));
    // The name is read from the database file, which shows that the new declaration was recorded
    // in the catalog and not just loaded in memory.
    EXPECT_EQ(BancosTeste::Valor(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()),
                                 QStringLiteral("SELECT NM_NM_EMPR FROM VELTS")),
              "ANA NOVA");
}

// The import goes through the slot; the report is asked for with the file's year and the flag of
// the declaration imported into, and the open dialog follows with its own caption.
TEST_F(FoInicialTest, ImportaPeloAssistenteEAbreODeclaracaoImportada) {
    TImportacao Pedida;
    // Plays the wizard's part: it adds a declaration to the catalog, as an import would, and fills
    // in the data that the report and the open dialog are then driven by.
    Assistentes().ExecutaAssistImportacao = [&](TImportacao& i, TColecaoVelt&) {
        Bases->Nova(CpfBeto, QStringLiteral("BETO IMPORTADO"));
        i.NomeArquivo = QStringLiteral("ERROS01");
        i.MostraRelatorio = true;
        i.Quantidade = 2;
        i.AnoArquivo = QStringLiteral("2005");
        i.Leiaute2006 = false;
        Pedida = i;
        return true;
    };
    // Without a printer the report stops at message 184.
    DefineFonteImpressoras([] { return TListaImpressoras{}; });
    QString Titulo;
    QuandoAbrir(QStringLiteral("FoInicial"), [&](QDialog& d) {
        QuandoAbrir(QStringLiteral("FoAbreDeclaracao"), [&](QDialog& a) {
            Titulo = a.windowTitle();
            // The catalog holds just the imported declaration, so OK needs no row chosen first.
            static_cast<TFoAbreDeclaracao&>(a).OKBtn->click();
        });
        TFoInicial& f = Inicial(d);
        ASSERT_TRUE(f.RbImporta->isEnabled());
        f.RbImporta->click();
        f.OKBtn->click();
    });
    // Kept in a variable so that the printer source is restored before the assertion. A failed
    // ASSERT leaves the test at once and would skip the reset.
    const bool Aberta = ExecutaInicial(*Velt, ColecaoVelt());
    DefineFonteImpressoras({});
    ASSERT_TRUE(Aberta);
    EXPECT_EQ(Titulo, "Importação - Abrir Declaração");
    EXPECT_EQ(Velt->GetDeclarante()->Nome.GetTexto(), "BETO IMPORTADO");
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TErro::MontaMensagem(184, {}));
}

// The handler does not cancel, so the run has to end by itself when the wizard returns false, with
// no open dialog and no message.
TEST_F(FoInicialTest, ImportacaoSemSucessoNaoAbreNada) {
    Assistentes().ExecutaAssistImportacao = [](TImportacao&, TColecaoVelt&) { return false; };
    QuandoAbrir(QStringLiteral("FoInicial"), [&](QDialog& d) {
        Inicial(d).RbImporta->click();
        Inicial(d).OKBtn->click();
    });
    EXPECT_FALSE(ExecutaInicial(*Velt, ColecaoVelt()));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// A catalog that cannot be read: the database layer reports it and the dialog never shows.
TEST_F(FoInicialTest, CatalogoIlegivelNaoMostraODialogo) {
    // Lets go of the database files first, so the catalog can be overwritten and the next run has
    // to open it anew.
    TColecao::LiberaBancos();
    QFile Catalogo(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()));
    ASSERT_TRUE(Catalogo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file exists and has content but is no database, which is a different case from an empty
    // catalog.
    Catalogo.write(QByteArray(8192, 'x'));
    Catalogo.close();
    bool Mostrou = false;
    // Expected never to run. If the dialog did appear, this would record it and close it, so the
    // test fails instead of hanging.
    QuandoAbrir(QStringLiteral("FoInicial"), [&](QDialog& d) {
        Mostrou = true;
        d.reject();
    });
    EXPECT_FALSE(ExecutaInicial(*Velt, ColecaoVelt()));
    EXPECT_FALSE(Mostrou);
    // At least one message is required; how many the database layer gives is left open.
    EXPECT_GE(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(FoInicial, nullptr);
}

TEST_F(FoInicialTest, SegundaChamadaEnquantoAbertoDevolveFalso) {
    TresDeclaracoes();
    // Starts as true so that the test fails if the inner call is never made.
    bool Segunda = true;
    QuandoAbrir(QStringLiteral("FoInicial"), [&](QDialog& d) {
        Segunda = ExecutaInicial(*Velt, ColecaoVelt());
        d.reject();
    });
    EXPECT_FALSE(ExecutaInicial(*Velt, ColecaoVelt()));
    EXPECT_FALSE(Segunda);
}

// What the keys typed find once they pause: persons before companies, then the formatted
// identifier; a pause not yet over finds nothing, nor does a disabled list.
TEST_F(FoInicialTest, DigitacaoLocalizaPorPessoaEmpresaEIdentificadorFormatado) {
    TresDeclaracoes();
    // Built directly, with no modal run, so the list has to be opened before the dialog is shown.
    TFoInicial f(*Velt, ColecaoVelt());
    ASSERT_TRUE(f.AbreLista());
    f.show();
    f.activateWindow();
    // Keyboard focus needs an active window. Without this wait the keys sent further down might
    // not reach the list.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f, PrazoEsperaMs));
    f.DBGrContribu->setFocus();
    qint64 Agora = 1000000;
    // The clock is replaced by Agora, taken by reference, so moving that number on simulates a
    // pause without any real waiting.
    f.Digitacao->Relogio = [&] { return Agora; };
    QString Ana = CpfAna;
    const QString AnaFormatado = TNiContribuinte::FormataNi(Ana);
    struct Caso {
        QString Digitado;
        qint64 Pausa;
        int Linha; // expected current row afterwards (rows: Beto 0, Ana 1, company 2)
    };
    // The row carries over from case to case, starting at 0: 1, then 2, still 2 at 864 ms, 1
    // again, and 1 when nothing matches. A pause of 864 is within PausaMs and 865 is just past it.
    const Caso Casos[] = {
        {QStringLiteral("123"), 865, 1},        // Ana's CPF and the company's CNPJ both begin so
        {QStringLiteral("1234567800"), 865, 2}, // only the company
        {QStringLiteral("111"), 864, 2},        // the pause is not over yet: nothing moves
        {AnaFormatado.left(7), 865, 1},         // "123.456" only in the formatted identifier
        {QStringLiteral("999"), 865, 1},        // nothing found: the row stays
    };
    for (const Caso& c : Casos) {
        // The letters of a case all fall on the same clock reading, so the pause added below
        // counts in full from the last key.
        for (QChar Letra : c.Digitado)
            QTest::keyClick(f.DBGrContribu, Letra.toLatin1());
        EXPECT_EQ(f.Digitacao->TextoDigitado, c.Digitado);
        Agora += c.Pausa;
        // Called by hand in place of the timer, so the search is judged at exactly the time set in
        // Agora.
        f.Digitacao->Verifica();
        EXPECT_EQ(f.Lista.LinhaAtual(), c.Linha) << c.Digitado.toStdString();
        if (c.Pausa <= TDigitacaoLista::PausaMs) {
            EXPECT_EQ(f.Digitacao->TextoDigitado, c.Digitado);
            // Brings the pause from 864 to 865. The text 111 is now searched for and finds Beto in
            // row 0.
            Agora += 1;
            f.Digitacao->Verifica();
            EXPECT_EQ(f.Lista.LinhaAtual(), 0) << "the search runs once the pause is over";
            // Back to the row the case expected, so that the next one starts from row 2 and has to
            // move to reach row 1.
            f.Lista.SetLinhaAtual(2);
        }
        // A search empties the typed text even when it finds nothing, as with 999; otherwise the
        // next case would add its letters to the old ones.
        EXPECT_TRUE(f.Digitacao->TextoDigitado.isEmpty());
    }
    f.RbNova->click();
    // The grid is disabled and cannot hold the focus, so the key goes to the widget that has it.
    // The letter is still collected.
    QTest::keyClick(QApplication::focusWidget(), '1');
    Agora += 2000;
    f.Digitacao->Verifica();
    EXPECT_EQ(f.Digitacao->TextoDigitado, "1") << "a disabled list takes no search";
    // Although 2000 ms is well past the pause, the text stays and the timer goes on, so the search
    // is put off and not dropped.
    EXPECT_TRUE(f.Digitacao->Timer->isActive());
}

// The import's error report: the printer check first (its messages shown even while the
// pendency window is open), then the preview, also when the printer says it is unavailable.
TEST_F(FoInicialTest, RelatorioDeErrosDaImportacaoConfereAImpressora) {
    TPastaTemporaria& p = Pasta;
    // Both files are empty and carry the name that NomeArquivo gives below.
    p.Grava(QStringLiteral("DADOS/ErroImp/ERROS01.txt"), {});
    p.Grava(QStringLiteral("DADOS/ErroImp/ERROS01.dsc"), {});
    const auto Impressora = [](bool Padrao, bool Indisponivel) {
        TImpressora i;
        i.Nome = QStringLiteral("Escritorio");
        i.Padrao = Padrao;
        i.Indisponivel = Indisponivel;
        i.Papel = QPageSize(QPageSize::A4);
        return i;
    };
    struct Caso {
        const char* Nome;
        TListaImpressoras Impressoras;
        // The messages expected, in order; an empty list means that none may appear.
        QStringList Textos;
        bool Relatorio;
    };
    const QString Aviso = QStringLiteral(
        "Atenção! Erro ao checar comunicação com a impressora. Pode ocorrer erro na impressão.");
    // With no printer, or none marked as default, message 184 comes and no preview. A default
    // printer that is unavailable brings a warning and then the preview; an available one brings
    // the preview alone.
    const Caso Casos[] = {
        {"sem impressora", {}, {TErro::MontaMensagem(184, {})}, false},
        {"sem padrão", {Impressora(false, false)}, {TErro::MontaMensagem(184, {})}, false},
        {"indisponível", {Impressora(true, true)}, {Aviso}, true},
        {"disponível", {Impressora(true, false)}, {}, true},
    };
    // Makes the pendency window count as open in every case, so the messages have to appear
    // despite it.
    DefineGanchoPendenciasAbertas([] { return true; });
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        Mensagens.Limpa();
        DefineFonteImpressoras([&] { return c.Impressoras; });
        // Clears the current printer so that a choice made in one case does not decide the next.
        DefineImpressoraAtual({});
        bool Visto = false;
        // The preview is modal and holds up ImprimeErrosDaImportacao until it closes. This timer
        // looks every 10 ms for an active modal dialog, notes it and rejects it. Declared after
        // Visto, it is destroyed first, so its handler never outlives the flag.
        QTimer Vigia;
        Vigia.setInterval(10);
        QObject::connect(&Vigia, &QTimer::timeout, [&] {
            if (auto* v = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                Visto = true;
                v->reject();
            }
        });
        Vigia.start();
        TImportacao i;
        i.NomeArquivo = QStringLiteral("ERROS01");
        i.Quantidade = 0;
        i.AnoArquivo = QStringLiteral("2005");
        i.Leiaute2006 = false;
        ImprimeErrosDaImportacao(i);
        QStringList Vistos;
        for (const auto& m : Mensagens.Mensagens())
            Vistos << m.Texto;
        EXPECT_EQ(Vistos, c.Textos);
        EXPECT_EQ(Visto, c.Relatorio);
    }
    // The hook and the printer source outlast the test, and the source's function refers to the
    // loop's case, so both are reset before the test ends.
    DefineGanchoPendenciasAbertas({});
    DefineFonteImpressoras({});
}
