// The main window over the real catalog: which commands each state offers, the caption and the
// optional pages of an open declaration, the commands that open, close, create and delete through
// the catalog dialogs, the busy flag, the check marks kept in the settings file, and the wizards
// that other parts install, here scripted.

#include "AplicacaoVelt.h"
#include "ArquivoIni.h"
#include "Assistentes.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DialogosTeste.h"
#include "EsperaEventos.h"
#include "FAbreDeclaracao.h"
#include "FDeclaracao.h"
#include "FExcluiDeclaracao.h"
#include "FNovaDeclaracao.h"
#include "FPendencias.h"
#include "FPrincipal.h"
#include "GravadorMensagens.h"
#include "Identificadores.h"
#include "ImpressoraPdfTeste.h"
#include "Mensagens.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "ProcessoSeguraBanco.h"
#include "UtilInterface.h"
#include "VeltPageControl.h"
#include "db/BancoFb.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

// A full CPF has eleven digits. These are the first nine of each, which is all Cpf is given.
const QString CpfAna = Cpf(QStringLiteral("123456789"));
const QString CpfBeto = Cpf(QStringLiteral("111444777"));

// Each test follows the same path: it prepares declarations through Bases, builds the window with
// CriaJanela, triggers an action by name and checks the window, the messages or the files. The
// wizard table and the busy and error flags live outside the fixture and outlast a test, so SetUp
// fills the table and TearDown empties it and lowers the flags.
class TVelt2007Teste : public TDialogoCatalogoTeste {
protected:
    // The table is filled before any window exists, so a test can replace one entry and leave the
    // others as counters.
    void SetUp() override {
        TDialogoCatalogoTeste::SetUp();
        PreencheAssistentes();
    }
    // The window goes first, while the catalog set up by the base class still stands. The wizard
    // entries hold this fixture's address, so the table must be emptied before the fixture is
    // destroyed, and a flag left raised would carry over into the next test.
    void TearDown() override {
        Janela.reset();
        Assistentes() = {};
        PrincipalOcupado = false;
        ErroBancoPrincipal = false;
        ErroBancoDeclaracao = false;
        TDialogoCatalogoTeste::TearDown();
    }
    // Every wizard there, each recording that it ran.
    void PreencheAssistentes() {
        TAssistentes& a = Assistentes();
        a.ExecutaAssistImportacao = [this](TImportacao&, TColecaoVelt&) {
            // The comma runs Rodou first and then gives false as the result, so the wizard is
            // counted and the command gets a negative answer.
            return Rodou("Importacao"), false;
        };
        a.ExecutaAssistGeracao = [this](QStringList&, QString&, TVelt&, TColecaoVelt&) {
            return Rodou("Geracao"), false;
        };
        a.ExibeAssistTransmissao = [this](QWidget*) { Rodou("Transmissao"); };
        a.ExecutaAssistRelatorios = [this](QStringList&, TVelt&, TColecaoVelt&, QString&) {
            // 0 is none of the codes tried in CodigoDosRelatoriosEscolheOQueSeImprime.
            return Rodou("Relatorios"), 0;
        };
        a.ExibeAssistCopSeg = [this](QWidget*) { Rodou("CopSeg"); };
        a.ExibeAssistRestauracao = [this](QWidget*) { Rodou("Restauracao"); };
        a.ExibeAssistAlteracao = [this](QWidget*, TColecaoVelt&, TVelt&) { Rodou("Alteracao"); };
        a.ExibeRepararBanco = [this](TColecaoVelt&) { Rodou("Reparar"); };
    }
    // The first run of a wizard creates its entry at zero and raises it to 1. A wizard that never
    // ran has no entry, which is why an empty map proves that none was called.
    void Rodou(const char* Nome) { ++Execucoes[Nome]; }

    // The window is shown because Qt reports every child of a hidden window as not visible, and
    // the visibility checks would then fail. To build a second window, reset Janela first:
    // otherwise the new one is constructed while the old one is still alive.
    TVelt2007& CriaJanela() {
        Janela = std::make_unique<TVelt2007>();
        Janela->show();
        return *Janela;
    }
    // This and the two queries below need a window from CriaJanela and the exact name of an
    // existing action, since the result of Acao is used without a null check.
    bool Habilitada(const char* Nome) const { return Janela->Acao(QLatin1String(Nome))->isEnabled(); }
    bool Visivel(const char* Nome) const { return Janela->Acao(QLatin1String(Nome))->isVisible(); }
    bool Marcada(const char* Nome) const { return Janela->Acao(QLatin1String(Nome))->isChecked(); }

    // Opens the first declaration of the catalog through the open dialog.
    void AbrePeloMenu(int Linha = 0) {
        // The handler is registered before the trigger because the dialog opens, is answered and
        // closes inside it: callers check DeclaracaoAberta right after this returns. The
        // static_cast relies on the name given here belonging to that dialog class.
        QuandoAbrir(QStringLiteral("FoAbreDeclaracao"), [Linha](QDialog& d) {
            auto& f = static_cast<TFoAbreDeclaracao&>(d);
            f.Lista.SetLinhaAtual(Linha);
            f.OKBtn->click();
        });
        Janela->Acao(QStringLiteral("MiAbrir"))->trigger();
    }
    bool PaginaVisivel(QWidget* Pagina) const {
        // The tab is asked, not the page widget, because a tabbed control also hides the widgets
        // of pages that are merely behind the current one.
        TVeltPageControl* p = Janela->FrDeclaracao->PaginasDeclaracao;
        return p->isTabVisible(p->indexOf(Pagina));
    }

    // Null until CriaJanela runs, so a test prepares files, settings and wizards that the window
    // should find at its start before calling it.
    std::unique_ptr<TVelt2007> Janela;
    std::map<std::string, int> Execucoes;
};

// The actions whose enabling depends on the state, in one order for the table below.
const char* const AcoesDoEstado[] = {"MiNova",
                                     "MiAbrir",
                                     "MiExcluir",
                                     "MiFecharDeclaracao",
                                     "MiImportar",
                                     "MiImprimir",
                                     "MiGravarKvs",
                                     "MiVerificarPendencias",
                                     "MiPesquisar",
                                     "MiResumo",
                                     "ActAltera",
                                     "MiReparaBancodeDados",
                                     "MiCopiaAuto",
                                     "MiGravarCopia",
                                     "MiRestaurarCopia",
                                     "MiTransmitirviaInternet",
                                     "MiCalculadora",
                                     "MiApresentacao",
                                     "MiConfigurarImpressora",
                                     "MiSair"};

} // namespace

// The rows are steps of one walk with a single window, not independent cases: each state is
// reached from the one before, so their order matters. The first row needs no step, as it is the
// window just built over an empty catalog.
TEST_F(TVelt2007Teste, CadaEstadoHabilitaSeusComandos) {
    struct TCaso {
        const char* Estado;
        // In "fechada" the fourth character is 0, so MiFecharDeclaracao is off while the three
        // before it are on. In "restrito" fourteen zeros are followed by six ones, which leaves
        // MiRestaurarCopia through MiSair enabled.
        QString Habilitadas; // one letter per action of AcoesDoEstado: 1 enabled, 0 disabled
        QString Titulo;
        QString Ano;
    };
    const TCaso Casos[] = {
        {"vazio", "10001100000011111111", "Velt 2007 - Versão 1.3", ""},
        {"fechada", "11101110001111111111", "Velt 2007 - Versão 1.3", ""},
        {"aberta", "11111111111111111111", "Velt 2007 - ANA PESSOA    - Versão 1.3", "Ano-Calendário: 2006"},
        {"restrito", "00000000000000111111", "Velt 2007", ""},
    };
    CriaJanela();
    for (const TCaso& c : Casos) {
        const std::string Estado = c.Estado;
        if (Estado == "fechada") {
            // The window already exists when this declaration is created, so the catalog has to be
            // read again, and only then can the menus be worked out from it.
            Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
            Janela->GetColecaoVelt().Atualiza();
            Janela->atualizaMenus();
        } else if (Estado == "aberta") {
            AbrePeloMenu();
            ASSERT_TRUE(Janela->DeclaracaoAberta);
        } else if (Estado == "restrito") {
            // The declaration is closed before the error flag goes up, as the row expects neither
            // a page nor a year. atualizaMenus then brings the actions and the caption in line
            // with the flag.
            ASSERT_TRUE(Janela->FecharDeclaracao());
            ErroBancoPrincipal = true;
            Janela->atualizaMenus();
        }
        // The states are joined into one string in the order of AcoesDoEstado, so a failure shows
        // the whole pattern at once, and the position of a wrong digit gives the action.
        QString Obtidas;
        for (const char* Nome : AcoesDoEstado)
            Obtidas += Habilitada(Nome) ? u'1' : u'0';
        EXPECT_EQ(Obtidas, c.Habilitadas) << Estado;
        EXPECT_EQ(Janela->windowTitle(), c.Titulo) << Estado;
        EXPECT_EQ(Janela->LbAnoRet->text(), c.Ano) << Estado;
        EXPECT_EQ(Janela->FrDeclaracao->isVisible(), Estado == "aberta") << Estado;
        EXPECT_EQ(Janela->FrDeclaracao->isEnabled(), Estado == "aberta") << Estado;
        CapturaTela(*Janela, QStringLiteral("Velt2007-") + QLatin1String(c.Estado));
        EXPECT_EQ(TextosQueNaoCabem(*Janela), QString());
    }
}

// Three declarations of one person differ only in year and flags. The row of 2005, for example,
// has Fundos at 1, so TsFundos shows while TsAdvogado, TsComprovante and MiSincronizar stay
// hidden.
TEST_F(TVelt2007Teste, AnoEPaginasOpcionaisSeguemADeclaracao) {
    struct TCaso {
        QString Ano;
        quint8 Fundos;
        quint8 Justica;
        bool Comprovante;
    };
    const TCaso Casos[] = {
        {"2006", 0, 0, true},
        {"2005", 1, 0, false},
        {"2004", 0, 1, false},
    };
    for (const TCaso& c : Casos) {
        // v refers to the declaration that Bases created. The two flags are set after that, so
        // Salva is needed for the window to find them when it opens the file.
        TVelt& v = Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"), c.Ano);
        v.SetInAdmFC(c.Fundos);
        v.SetInAdvogado(c.Justica);
        Bases->Salva(v);
    }
    CriaJanela();
    // Ordered by year in the open dialog's list.
    for (int Linha = 0; Linha < 3; ++Linha) {
        AbrePeloMenu(Linha);
        ASSERT_TRUE(Janela->DeclaracaoAberta);
        const TVelt& v = Janela->GetVelt();
        // The row is looked up by the year of the declaration that opened, not by Linha, because
        // the table runs from 2006 down and the dialog's list has its own order.
        auto Caso = std::find_if(std::begin(Casos), std::end(Casos),
                                 [&](const TCaso& c) { return c.Ano == v.GetAnoRetencao(); });
        ASSERT_NE(Caso, std::end(Casos));
        TFrDeclaracao& f = *Janela->FrDeclaracao;
        EXPECT_EQ(Janela->LbAnoRet->text(), "Ano-Calendário: " + Caso->Ano);
        EXPECT_EQ(PaginaVisivel(f.TsComprovante), Caso->Comprovante) << Caso->Ano;
        EXPECT_EQ(Visivel("MiSincronizar"), Caso->Comprovante) << Caso->Ano;
        EXPECT_EQ(PaginaVisivel(f.TsFundos), Caso->Fundos != 0) << Caso->Ano;
        EXPECT_EQ(PaginaVisivel(f.TsAdvogado), Caso->Justica != 0) << Caso->Ano;
        if (Caso->Ano == u"2004") {
            CapturaTela(*Janela, QStringLiteral("Velt2007-aberta-") + Caso->Ano);
            EXPECT_EQ(TextosQueNaoCabem(*Janela), QString());
        }
        // Each turn closes what it opened, so the next one starts from the same closed state.
        ASSERT_TRUE(Janela->FecharDeclaracao());
    }
}

// The year is not set here, so it is the declarant's nature that hides the page and its command.
// The separator beside the command must go with it, while the other commands of an open
// declaration remain.
TEST_F(TVelt2007Teste, NaturezaDeUsoRestritoEscondeOComprovante) {
    TVelt& v = Bases->Nova(Cnpj(QStringLiteral("12345678")), QStringLiteral("EMPRESA LTDA"));
    v.SetNatDeclarante(8); // the file code of nature 7
    Bases->Salva(v);
    CriaJanela();
    AbrePeloMenu();
    ASSERT_TRUE(Janela->DeclaracaoAberta);
    // The stored value 8 has to read back as nature 7. If that mapping failed, the checks below
    // would say nothing about this nature, so the test stops here.
    ASSERT_EQ(Janela->GetVelt().GetNatureza()->GetCodigo(), 7);
    EXPECT_FALSE(PaginaVisivel(Janela->FrDeclaracao->TsComprovante));
    EXPECT_FALSE(Visivel("MiSincronizar"));
    EXPECT_FALSE(Janela->SeparadorSincronizar->isVisible());
    EXPECT_TRUE(Habilitada("MiVerificarPendencias"));
}

TEST_F(TVelt2007Teste, FecharEExcluirPeloMenu) {
    Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
    Bases->Nova(CpfBeto, QStringLiteral("BETO PESSOA"));
    CriaJanela();
    AbrePeloMenu();
    ASSERT_TRUE(Janela->DeclaracaoAberta);
    Janela->Acao(QStringLiteral("MiFecharDeclaracao"))->trigger();
    EXPECT_FALSE(Janela->DeclaracaoAberta);
    EXPECT_FALSE(Janela->FrDeclaracao->isVisible());
    EXPECT_EQ(Janela->windowTitle(), "Velt 2007 - Versão 1.3");

    TGravadorMensagens Gravador;
    // The answer is set before the trigger, since the question comes up while the command is still
    // running.
    Gravador.Responde(mrYes);
    QuandoAbrir(QStringLiteral("FoExcluiDeclaracao"), [](QDialog& d) {
        auto& f = static_cast<TFoExcluiDeclaracao&>(d);
        f.MarcaLinha(0, false);
        f.MarcaLinha(1, false);
        f.OKBtn->click();
    });
    Janela->Acao(QStringLiteral("MiExcluir"))->trigger();
    // Both rows were marked, so one command empties the catalog. The menus must follow without a
    // call from the test: MiAbrir goes off and MiNova stays on.
    EXPECT_TRUE(Janela->GetColecaoVelt().EstaVazia());
    EXPECT_FALSE(Habilitada("MiAbrir"));
    EXPECT_TRUE(Habilitada("MiNova"));
}

TEST_F(TVelt2007Teste, ComandoOcupadoNaoAbreOutro) {
    Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
    CriaJanela();
    TGravadorMensagens Gravador;
    // Raised by hand to stand for a command that is still running. The actions are then triggered
    // directly, so it is the commands themselves that have to turn back.
    PrincipalOcupado = true;
    for (const char* Nome : {"MiNova", "MiAbrir", "MiExcluir", "MiImportar", "MiReparaBancodeDados"})
        Janela->Acao(QLatin1String(Nome))->trigger();
    // This covers the import and repair wizards, which would have been counted. The check of
    // DeclaracaoAberta and the message count cover the rest.
    EXPECT_TRUE(Execucoes.empty());
    EXPECT_FALSE(Janela->DeclaracaoAberta);
    EXPECT_EQ(Gravador.Quantidade(), 0u);
    // Nor does the window close meanwhile, and no question is asked.
    EXPECT_FALSE(Janela->close());
    EXPECT_EQ(Gravador.Quantidade(), 0u);
    PrincipalOcupado = false;
    {
        // The guard takes the flag when it is free. The second one, made while the first is alive,
        // gets nothing, and once both are gone the flag must be down. The flag was lowered by hand
        // just before, or the first guard would fail too.
        TPrincipalOcupado Guarda;
        EXPECT_TRUE(Guarda.Obtido());
        TPrincipalOcupado Outra;
        EXPECT_FALSE(Outra.Obtido());
    }
    EXPECT_FALSE(PrincipalOcupado);
}

// The exception must not leave the trigger. It becomes one message carrying its text, and the busy
// flag comes down again; if it stayed up, the window would refuse every later command and could
// not even be closed.
TEST_F(TVelt2007Teste, UmComandoQueFalhaLiberaAJanela) {
    Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
    Assistentes().ExibeRepararBanco = [](TColecaoVelt&) { throw std::runtime_error("falhou"); };
    CriaJanela();
    TGravadorMensagens Gravador;
    Janela->Acao(QStringLiteral("MiReparaBancodeDados"))->trigger();
    EXPECT_FALSE(PrincipalOcupado);
    ASSERT_EQ(Gravador.Quantidade(), 1u);
    EXPECT_TRUE(Gravador.Ultima().Texto.contains(QStringLiteral("falhou")));
}

TEST_F(TVelt2007Teste, RestauracaoReabreOCatalogoMesmoDepoisDeUmaFalha) {
    Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
    // The wizard fails halfway: it raises the database error flag and then throws. The command
    // still has to lower the flag, read the catalog again and leave the declaration closed, since
    // the files behind it may have been replaced.
    Assistentes().ExibeAssistRestauracao = [](QWidget*) {
        ErroBancoPrincipal = true;
        throw std::runtime_error("pacote ilegível");
    };
    CriaJanela();
    AbrePeloMenu();
    ASSERT_TRUE(Janela->DeclaracaoAberta);
    TGravadorMensagens Gravador;
    Janela->Acao(QStringLiteral("MiRestaurarCopia"))->trigger();
    EXPECT_FALSE(ErroBancoPrincipal);
    EXPECT_FALSE(Janela->DeclaracaoAberta);
    EXPECT_TRUE(Habilitada("MiAbrir"));
    EXPECT_FALSE(Janela->GetColecaoVelt().EstaVazia());
}

TEST_F(TVelt2007Teste, GravacaoParaEntregaApagaOsArquivosDeTrabalho) {
    Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
    QStringList Recebidos;
    // The wizard runs inside the command, so the files it creates here exist before the command
    // tidies up. It returns false, which shows that the clean-up does not depend on a positive
    // answer.
    Assistentes().ExecutaAssistGeracao = [&](QStringList& Arquivos, QString& NomeArquivo, TVelt& v,
                                             TColecaoVelt&) {
        Recebidos = Arquivos;
        EXPECT_TRUE(NomeArquivo.isEmpty());
        EXPECT_EQ(v.GetDeclarante()->Nome.GetTexto(), "ANA PESSOA");
        for (const char* Nome : {"Recibo.ini", "Declar.txt"}) {
            // Each file is closed when f goes out of scope at the end of the turn, so no open
            // handle stands in the way of deleting it.
            QFile f(ObtemPastaDados() + u'/' + QLatin1String(Nome));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        return false;
    };
    CriaJanela();
    // Without an open declaration the open dialog comes first.
    QuandoAbrir(QStringLiteral("FoAbreDeclaracao"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Abrir Declaração para Gravação");
        static_cast<TFoAbreDeclaracao&>(d).OKBtn->click();
    });
    Janela->Acao(QStringLiteral("MiGravarKvs"))->trigger();
    EXPECT_TRUE(Janela->DeclaracaoAberta);
    // Only Recibo.ini is passed in the list, yet Declar.txt must be gone as well: the clean-up
    // covers more than the list names.
    ASSERT_EQ(Recebidos.size(), 1);
    EXPECT_TRUE(Recebidos[0].endsWith(QStringLiteral("/Recibo.ini")));
    EXPECT_FALSE(QFile::exists(ObtemPastaDados() + QStringLiteral("/Recibo.ini")));
    EXPECT_FALSE(QFile::exists(ObtemPastaDados() + QStringLiteral("/Declar.txt")));
}

TEST_F(TVelt2007Teste, MarcasLidasEGravadasNaConfiguracao) {
    TArquivoIni Ini(ObtemArquivoConfiguracao());
    // The settings are written before the window is built, because the check marks are read when
    // it starts.
    Ini.GravaTexto(QStringLiteral("Geral"), QStringLiteral("SincronizarComprovante"), QStringLiteral("0"));
    Ini.GravaTexto(QStringLiteral("Copia de Seguranca"), QStringLiteral("automatica"), QStringLiteral("1"));
    CriaJanela();
    EXPECT_FALSE(Marcada("MiSincronizar"));
    EXPECT_TRUE(Marcada("MiCopiaAuto"));
    EXPECT_TRUE(Marcada("MiApresentacao")); // missing: on
    // Triggering a checkable action flips it, so each mark must be stored as the opposite of its
    // start: off becomes "1", and the two that were on become "0".
    for (const char* Nome : {"MiSincronizar", "MiCopiaAuto", "MiApresentacao"})
        Janela->Acao(QLatin1String(Nome))->trigger();
    EXPECT_EQ(Ini.LeTexto(QStringLiteral("Geral"), QStringLiteral("SincronizarComprovante"), {}), u"1");
    EXPECT_EQ(Ini.LeTexto(QStringLiteral("Copia de Seguranca"), QStringLiteral("automatica"), {}), u"0");
    EXPECT_EQ(Ini.LeTexto(QStringLiteral("Apresentacao"), QStringLiteral("exibe"), {}), u"0");
    // The old window is destroyed first, so the marks checked below can only come from the
    // settings file.
    Janela.reset();
    CriaJanela();
    EXPECT_TRUE(Marcada("MiSincronizar"));
    EXPECT_FALSE(Marcada("MiCopiaAuto"));
    EXPECT_FALSE(Marcada("MiApresentacao"));
}

// The captions include the ampersand, which marks the letter used with Alt: in "Consul&tas na
// Internet" it is the t. The list of menus is compared in order, so moving a menu breaks this test
// too.
TEST_F(TVelt2007Teste, MenusComTextosAtalhosEContextos) {
    CriaJanela();
    struct TCaso {
        const char* Nome;
        QString Texto;
        QKeySequence Atalho;
        qint32 Contexto;
    };
    const TCaso Casos[] = {
        {"MiNova", "&Nova...", QKeySequence(QStringLiteral("Ctrl+N")), 11005},
        {"MiAbrir", "&Abrir...", QKeySequence(QStringLiteral("Ctrl+A")), 11010},
        {"MiImprimir", "&Imprimir ...", QKeySequence(QStringLiteral("Ctrl+M")), 12600},
        {"MiCalculadora", "&Calculadora", QKeySequence(QStringLiteral("Ctrl+L")), 11080},
        {"MiSobre", "&Sobre a Velt 2007", {}, 0},
        {"MiApresentacao", "&Mostra Apresentação Velt 2007", {}, 50090},
        {"ActSuporte", "S&uporte Velt 2007", {}, 50030},
        {"ActCertificacao", "&Certificação Digital", {}, 50095},
    };
    for (const TCaso& c : Casos) {
        QAction* a = Janela->Acao(QLatin1String(c.Nome));
        ASSERT_NE(a, nullptr) << c.Nome;
        EXPECT_EQ(a->text(), c.Texto) << c.Nome;
        EXPECT_EQ(a->shortcut(), c.Atalho) << c.Nome;
        EXPECT_EQ(a->property(PropriedadeContextoAjuda).toInt(), c.Contexto) << c.Nome;
    }
    EXPECT_EQ(Janela->Acao(QStringLiteral("MiAjudaCampo"))->toolTip(), "Ajuda da Velt 2007");
    EXPECT_FALSE(Visivel("MiIndexador"));
    QStringList Menus;
    for (QAction* a : Janela->menuBar()->actions())
        Menus << a->text();
    EXPECT_EQ(Menus, (QStringList{"&Declaração", "&Ferramentas", "Consul&tas na Internet", "&Ajuda"}));
    EXPECT_FALSE(Janela->BarraFerramentas->isVisible());
    EXPECT_EQ(Janela->objectName(), "TVelt2007");
}

TEST_F(TVelt2007Teste, PaginasDoSitioAbertasPeloNavegador) {
    QList<QUrl> Abertos;
    // The replacement records the address and answers true, as if a browser had opened it, so no
    // browser starts during the test.
    DefineAbreEndereco([&](const QUrl& u) {
        Abertos << u;
        return true;
    });
    CriaJanela();
    Janela->Acao(QStringLiteral("ActPontex"))->trigger();
    Janela->Acao(QStringLiteral("ActSuporte"))->trigger();
    // The replacement holds a reference to Abertos, so it is withdrawn before that list goes out
    // of scope.
    DefineAbreEndereco({});
    ASSERT_EQ(Abertos.size(), 2);
    EXPECT_TRUE(Abertos[0].toString().endsWith(QStringLiteral("/Pessoafisica/pontex/default.htm")));
    EXPECT_EQ(Abertos[1].scheme(), "https");
    EXPECT_TRUE(Abertos[1].toString().endsWith(QStringLiteral("env_msg.asp?id=57")));
}

// Without a web browser the page commands say so, with the address, instead of doing nothing.
TEST_F(TVelt2007Teste, PaginaDoSitioQueNaoAbreDizOEndereco) {
    QList<QUrl> Pedidos;
    DefineAbreEndereco([&](const QUrl& u) {
        Pedidos << u;
        // False tells the command that the address could not be opened, which is what must produce
        // the warning.
        return false;
    });
    CriaJanela();
    TGravadorMensagens Gravador;
    Janela->Acao(QStringLiteral("ActPergResp"))->trigger();
    DefineAbreEndereco({});
    ASSERT_EQ(Pedidos.size(), 1);
    ASSERT_EQ(Gravador.Quantidade(), 1u);
    EXPECT_EQ(Gravador.Ultima().Texto, TextoEnderecoNaoAberto(Pedidos[0]));
    EXPECT_TRUE(
        Gravador.Ultima().Texto.contains(QStringLiteral("/PessoaJuridica/VELT/2006/Perguntas/default.htm")));
    EXPECT_EQ(Gravador.Ultima().Tipo, mtWarning);
}

// One window is asked twice. After No, close returns false and the window stays; after Yes it
// closes, and the busy flag must not be left raised by the question.
TEST_F(TVelt2007Teste, SairPergunta) {
    CriaJanela();
    TGravadorMensagens Gravador;
    Gravador.Responde(mrNo);
    EXPECT_FALSE(Janela->close());
    ASSERT_EQ(Gravador.Quantidade(), 1u);
    EXPECT_EQ(Gravador.Ultima().Texto, TextoMensagem(41));
    Gravador.Responde(mrYes);
    EXPECT_TRUE(Janela->close());
    EXPECT_FALSE(PrincipalOcupado);
}

// The wizard only returns a code, and the command decides from it what to print. Each row opens a
// declaration, scripts the code and counts the PDF files that appear.
TEST_F(TVelt2007Teste, CodigoDosRelatoriosEscolheOQueSeImprime) {
    struct TCaso {
        int Codigo;
        int Linha; // the declaration opened first: 0 the person without items, 1 the company
        int Arquivos;
    };
    const TCaso Casos[] = {
        {6, 1, 1},              // beneficiary list, printed
        {8, 0, 1},              // management report, the catalog only
        {15, 1, 1},             // income statements of every beneficiary
        {14, 0, 0},             // ... of none: nothing, not even a message
        {19, 0, 0}, {17, 1, 0}, // the pendency report only while that window is open
        {9, 1, 0},  {13, 1, 0},
    };
    Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
    Bases->Empresa();
    TSoImpressoraPdf Impressora(ObtemPastaPrograma() + QStringLiteral("/pdf"));
    CriaJanela();
    for (const TCaso& c : Casos) {
        AbrePeloMenu(c.Linha);
        ASSERT_TRUE(Janela->DeclaracaoAberta) << c.Codigo;
        int Pedidos = 0;
        // Set again in each turn because it refers to that turn's row and counter. Ni is filled
        // with the same CPF for every code, so the code and the open declaration alone make the
        // difference between rows.
        Assistentes().ExecutaAssistRelatorios = [&](QStringList&, TVelt& v, TColecaoVelt&, QString& Ni) {
            ++Pedidos;
            // A copy, not the open declaration itself.
            EXPECT_NE(&v, &Janela->GetVelt());
            EXPECT_EQ(v.GetDeclarante()->GetNi(), Janela->GetVelt().GetDeclarante()->GetNi());
            Ni = CpfAna;
            return c.Codigo;
        };
        // The folder keeps the files of earlier rows, so the difference is counted. The third row
        // starts with 2 files and ends with 3, which gives the 1 it expects.
        const qsizetype Antes = Impressora.Arquivos().size();
        TGravadorMensagens Gravador;
        Janela->Acao(QStringLiteral("MiImprimir"))->trigger();
        EXPECT_EQ(Pedidos, 1) << c.Codigo;
        EXPECT_EQ(Impressora.Arquivos().size() - Antes, c.Arquivos) << c.Codigo;
        EXPECT_EQ(Gravador.Quantidade(), 0u) << c.Codigo;
        EXPECT_FALSE(PrincipalOcupado);
        ASSERT_TRUE(Janela->FecharDeclaracao());
    }
}

TEST_F(TVelt2007Teste, SemImpressoraNaoHaRelatorio) {
    // An empty list stands for a machine without printers. The source is put back before the
    // checks, so a failed ASSERT cannot leave the following tests without one.
    DefineFonteImpressoras([] { return TListaImpressoras{}; });
    CriaJanela();
    TGravadorMensagens Gravador;
    Janela->Acao(QStringLiteral("MiImprimir"))->trigger();
    Janela->Acao(QStringLiteral("MiConfigurarImpressora"))->trigger();
    DefineFonteImpressoras({});
    // The wizard must not even open: the command stops at the missing printer. The two messages
    // then follow the order of the triggers, printing first and set-up second.
    EXPECT_EQ(Execucoes["Relatorios"], 0);
    ASSERT_EQ(Gravador.Quantidade(), 2u);
    EXPECT_TRUE(Gravador.Mensagens()[0].Texto.startsWith(TextoMensagem(184)));
    EXPECT_EQ(Gravador.Mensagens()[1].Texto, TErro::MontaMensagem(185, {}));
}

TEST_F(TVelt2007Teste, MudancaDoDeclaranteNaoMoveArquivoSeguroPorOutroPrograma) {
    // Both numbers share the same root and differ in the establishment, so the same year gives two
    // different file names.
    const QString Matriz = Cnpj(QStringLiteral("11222333"));
    const QString Filial = Cnpj(QStringLiteral("11222333"), QStringLiteral("0002"));
    const QString NomeAntigo = NomeBancoDeclaracao(Matriz, QStringLiteral("2006"));
    const QString NomeNovo = NomeBancoDeclaracao(Filial, QStringLiteral("2006"));
    Bases->Nova(Matriz, QStringLiteral("EMPRESA MATRIZ LTDA"));
    // The other program starts before this one attaches anything, so it inherits no lock of ours.
    TColecao::LiberaBancos();
    TProcessoSeguraBanco OutroPrograma(BancosTeste::ArquivoDados(NomeAntigo));
    ASSERT_TRUE(OutroPrograma.Pronto()) << OutroPrograma.Erros();
    // The wizard gave the declaration a new establishment: its file is to take the new name.
    Assistentes().ExibeAssistAlteracao = [&](QWidget*, TColecaoVelt&, TVelt& v) {
        v.Arquivo = NomeNovo;
        v.ArquivoAnterior = NomeAntigo;
        v.ArquivoAlterado = true;
    };
    CriaJanela();
    TGravadorMensagens Gravador;
    Janela->Acao(QStringLiteral("ActAltera"))->trigger();
    ASSERT_EQ(Gravador.Quantidade(), 1u);
    EXPECT_TRUE(Gravador.Ultima().Texto.contains(QStringLiteral("outro aplicativo")));
    // A refused move must leave things as they were: the file under its old name, nothing under
    // the new one, and a window that accepts commands again.
    EXPECT_TRUE(QFileInfo::exists(BancosTeste::ArquivoDados(NomeAntigo)));
    EXPECT_FALSE(QFileInfo::exists(BancosTeste::ArquivoDados(NomeNovo)));
    EXPECT_FALSE(PrincipalOcupado);
    EXPECT_TRUE(Habilitada("MiAbrir"));

    // Once it is let go, the same change goes through.
    OutroPrograma.Libera();
    // The recorded refusal is cleared so that the count below concerns the second attempt alone.
    Gravador.Limpa();
    Janela->Acao(QStringLiteral("ActAltera"))->trigger();
    EXPECT_EQ(Gravador.Quantidade(), 0u);
    EXPECT_FALSE(QFileInfo::exists(BancosTeste::ArquivoDados(NomeAntigo)));
    EXPECT_TRUE(QFileInfo::exists(BancosTeste::ArquivoDados(NomeNovo)));
}

TEST(TVelt2007Aplicacao, ExcecaoQueChegaAoLacoViraACaixaDeErro) {
    // A handler that lets its exception out.
    class TLanca : public QObject {
    public:
        bool event(QEvent* Evento) override {
            // Only the event sent by this test throws. Everything else goes to QObject, so events
            // that Qt itself delivers to the object do no harm.
            if (Evento->type() == QEvent::User)
                throw std::runtime_error("o disco encheu");
            return QObject::event(Evento);
        }
    };
    // This test has no fixture, so it asks for the application itself. The check after it matters
    // because sendEvent passes through the application object, and it is that class which has to
    // catch the exception.
    AplicacaoTeste();
    ASSERT_NE(dynamic_cast<TAplicacaoVelt*>(QCoreApplication::instance()), nullptr);
    TLanca Objeto;
    TGravadorMensagens Gravador;
    // The event can live on the stack because sendEvent delivers it before returning and does not
    // take ownership, unlike postEvent.
    QEvent Evento(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&Objeto, &Evento));
    ASSERT_EQ(Gravador.Quantidade(), 1u);
    EXPECT_EQ(Gravador.Ultima().Texto, "o disco encheu");
    EXPECT_EQ(Gravador.Ultima().Tipo, mtError);
    EXPECT_EQ(Gravador.Ultima().Botoes, TBotoesDialogo(mbOK));
}

// The set-up of the PDF printer proposes the file as every print names it, in the program's PDF
// folder, not a file of Qt's own in the home folder.
TEST_F(TVelt2007Teste, ConfiguracaoDaImpressoraPropoeAPastaENomeDoPdf) {
    const QString PastaPdf = ObtemPastaPrograma() + QStringLiteral("/pdf");
    TSoImpressoraPdf Impressora(PastaPdf);
    QString Proposto;
    // The first half replaces the dialog, notes the file name already set on the printer and
    // answers false, as a cancelled dialog would.
    DefineExecutaDialogoConfiguraImpressora([&](QPrinter& p, QWidget*) {
        Proposto = p.outputFileName();
        return false;
    });
    CriaJanela();
    Janela->Acao(QStringLiteral("MiConfigurarImpressora"))->trigger();
    // An empty function brings the real dialog back, which the second half of the test needs.
    DefineExecutaDialogoConfiguraImpressora({});
    EXPECT_EQ(QFileInfo(Proposto).absolutePath(), QFileInfo(PastaPdf).absoluteFilePath());
    // The pattern checks the form only: year, month and day with hyphens, then the time with dots
    // between its parts.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Velt 2007 \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d\\.pdf$"))
            .match(QFileInfo(Proposto).fileName())
            .hasMatch())
        << Proposto.toStdString();

    // Qt's own dialog, as the user gets it: its field holds the whole path and the file's name reads
    // there, however long the folder. Looked for until it shows (the command lets pending events
    // through before it opens the dialog).
    QString Campo;
    // It starts with a text instead of empty, so a dialog that never showed, or one without the
    // field, fails the last check.
    QString Falta = QStringLiteral("o diálogo não foi aberto");
    QTimer Procura;
    // The trigger does not return while the modal dialog is open, but the dialog runs its own
    // event loop, and the timer fires inside it.
    QObject::connect(&Procura, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        // Stopped before events are processed, or the timer could fire again and enter this
        // handler a second time.
        Procura.stop();
        QCoreApplication::processEvents();
        if (auto* c = d->findChild<QLineEdit*>(QStringLiteral("filename"))) {
            Campo = c->text();
            Falta = NomeDoArquivoNaoAparece(*c);
        }
        CapturaTela(*d, QStringLiteral("QPrintDialog-configurar"));
        // Closes the dialog and ends its event loop. Without this the trigger below would never
        // return.
        d->reject();
    });
    // Started before the trigger, which blocks. Every 20 ms it looks for the dialog until it is
    // visible.
    Procura.start(20);
    Janela->Acao(QStringLiteral("MiConfigurarImpressora"))->trigger();
    EXPECT_EQ(QFileInfo(Campo).absolutePath(), QFileInfo(PastaPdf).absoluteFilePath());
    EXPECT_EQ(Falta, QString());
}

TEST_F(TVelt2007Teste, ConfiguracaoDaImpressoraEscolheAAtual) {
    TSoImpressoraPdf Impressora(ObtemPastaPrograma() + QStringLiteral("/pdf"));
    int Vezes = 0;
    DefineExecutaDialogoConfiguraImpressora([&](QPrinter& p, QWidget* Dono) {
        ++Vezes;
        EXPECT_EQ(Dono, Janela.get());
        // The dialog opens on the printer in use.
        EXPECT_EQ(p.outputFormat(), QPrinter::PdfFormat);
        // The first call is accepted and the second cancelled: Vezes is 1 and then 2. In both
        // cases the current printer must still be the PDF one, with no message shown.
        return Vezes == 1;
    });
    CriaJanela();
    TGravadorMensagens Gravador;
    Janela->Acao(QStringLiteral("MiConfigurarImpressora"))->trigger();
    Janela->Acao(QStringLiteral("MiConfigurarImpressora"))->trigger();
    DefineExecutaDialogoConfiguraImpressora({});
    EXPECT_EQ(Vezes, 2);
    EXPECT_EQ(ObtemImpressoraAtual(), NomeImpressoraPdf);
    EXPECT_EQ(Gravador.Quantidade(), 0u);
    EXPECT_FALSE(PrincipalOcupado);
}
