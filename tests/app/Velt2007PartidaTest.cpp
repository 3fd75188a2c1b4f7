// The program's start and exit: the first run's tips and backup hint, the start dialog, the
// restricted mode of a catalog that cannot be read, the re-attaching of declaration databases found
// in the data folder, the exit question and the automatic backup, the settings the window writes
// and reads as it is made.

#include "ArquivoIni.h"
#include "Assistentes.h"
#include "BancosTeste.h"
#include "CapturaTela.h"
#include "ConteudoArquivo.h"
#include "DialogosTeste.h"
#include "EsperaEventos.h"
#include "Esperas.h"
#include "FAssistRestCopSeg.h"
#include "FDeclaracao.h"
#include "FInformacoesVelt.h"
#include "FPendencias.h"
#include "FPrincipal.h"
#include "GravadorMensagens.h"
#include "IBColecaoVelt.h"
#include "Identificadores.h"
#include "Mensagens.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "Pastas.h"
#include "PrevInst.h"
#include "ProcessoSeguraBanco.h"
#include "ProgramaVelt2007.h"
#include "ReprodutorFalso.h"
#include "RoteiroTeste.h"
#include "SubstituicaoArquivos.h"
#include "TravaDados.h"
#include "VeltCustomEdit.h"
#include "db/BancoFb.h"
#include "db/ConsultaFb.h"
#include "db/TransacaoFb.h"
#include "veltcmp07.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

// The leading digits matter beyond telling the declarants apart. TReanexaTeste refers to its files
// by their place in a list sorted by name, so a change here can move a declaration to another
// index.
const QString CpfAna = Cpf(QStringLiteral("123456789"));
const QString CpfBeto = Cpf(QStringLiteral("111444777"));
const QString CnpjEmpresa = Cnpj(QStringLiteral("12345678"));

class TPartidaTeste : public TDialogoCatalogoTeste {
protected:
    void SetUp() override {
        // The table of wizards is global to the process. It is emptied after the base set-up, so a
        // test that makes the window directly finds only the slots it fills itself.
        TDialogoCatalogoTeste::SetUp();
        Assistentes() = {};
    }
    void TearDown() override {
        // These globals outlive a test. They are put back here and not at the end of a test body,
        // because a failed ASSERT leaves the body early and the next test would start busy or with
        // a database marked as failed.
        Assistentes() = {};
        PrincipalOcupado = false;
        ErroBancoPrincipal = false;
        ErroBancoDeclaracao = false;
        TDialogoCatalogoTeste::TearDown();
    }

    QString Configuracao(const QString& Secao, const QString& Chave) const {
        // The default "<nada>" lets a test tell a key that was never written from one that holds
        // an empty text or a value.
        return TArquivoIni(ObtemArquivoConfiguracao()).LeTexto(Secao, Chave, QStringLiteral("<nada>"));
    }
    // The program block until it returns, the steps acted on as it reaches them.
    int Executa(TRoteiro& Roteiro) {
        // The call comes back only when the program ends, so the whole script has to be in place
        // before it. A step added afterwards would never be acted on.
        const int Resultado = ExecutaVelt2007(AplicacaoTeste());
        // A program that ends too early can still return 0. This check catches that, and the
        // message names the step that was still waiting.
        EXPECT_TRUE(Roteiro.Concluido()) << "nunca chegou: " << Roteiro.Pendente().toStdString();
        return Resultado;
    }
    // The main window shown and free for a command, no dialog over it.
    static bool JanelaLivre() {
        // The pointer is tested first so that the condition can be asked before any main window
        // exists. The modal test keeps a step from acting while a dialog still covers the window.
        return Velt2007 && Velt2007->isVisible() && Velt2007->isEnabled() && !PrincipalOcupado &&
               !QApplication::activeModalWidget();
    }
    // Leaves the program answering Yes to the exit question.
    void Sai(TRoteiro& Roteiro) {
        Roteiro.Quando(
            JanelaLivre,
            [this] {
                // The answer is queued before the close, because the question is asked and
                // answered inside close(). After that call it would be too late to give one.
                Mensagens.Responde(mrYes);
                Velt2007->close();
            },
            "a janela livre para sair");
    }
    // The returned function keeps the pointer and not a copy of the text, so the name must outlive
    // the script. The callers pass string literals, which last as long as the program. The same
    // holds for Fecha.
    static std::function<bool()> ModalAberto(const char* Nome) {
        return [Nome] { return TRoteiro::Modal(QLatin1String(Nome)) != nullptr; };
    }
    // The main window with the dialog over it where it stands, as the user sees them.
    static void CapturaComDialogo(QWidget* Dialogo, const QString& Nome) {
        // Without a main window there is nothing to draw the dialog over, and no image is made.
        if (Velt2007)
            CapturaComJanelas(*Velt2007, {Dialogo}, Nome);
    }
    static std::function<void()> Fecha(const char* Nome, const char* Imagem = nullptr) {
        return [Nome, Imagem] {
            QWidget* w = TRoteiro::Modal(QLatin1String(Nome));
            // When no modal of that name is found, the step falls back on whatever modal widget is
            // active, so the script can still get past it.
            if (!w)
                w = QApplication::activeModalWidget();
            if (Imagem)
                CapturaComDialogo(w, QLatin1String(Imagem));
            // Rejecting ends the dialog as Cancel would. The cast gives null for a widget that is
            // not a QDialog, and such a widget is left open.
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        };
    }
    // Counts messages, not occurrences: contains() adds 0 or 1 for each message, so a text
    // repeated within one message still counts once. Expecting 1 therefore also shows that the
    // message was not given twice.
    int Vezes(const QString& Trecho) const {
        int n = 0;
        for (const auto& m : Mensagens.Mensagens())
            n += m.Texto.contains(Trecho);
        return n;
    }
};

} // namespace

TEST_F(TPartidaTeste, PrimeiraExecucaoMostraDicasEAvisoDaCopiaUmaVez) {
    QTemporaryDir Copias;
    // Two packages with the extension in different case and one file of another kind. The notice
    // must list both packages and leave out the zip. Opening for writing is enough to create them,
    // and they stay empty.
    for (const char* Nome : {"janeiro.cmp", "fevereiro.CMP", "outro.zip"}) {
        QFile f(Copias.filePath(QLatin1String(Nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(GravaRegistroVelt(QStringLiteral("DirCsDefault"), Copias.path()));

    {
        // The inner scope ends this script before the second start makes its own, so the two runs
        // do not share steps or the list of dialogs seen.
        TRoteiro Roteiro;
        Roteiro
            .Quando(ModalAberto("FoNovidade"), Fecha("FoNovidade", "Velt2007-primeira-execucao"), "as dicas")
            .Quando(ModalAberto("FoInicial"), Fecha("FoInicial", "Velt2007-primeira-execucao-inicial"),
                    "o diálogo inicial");
        Sai(Roteiro);
        EXPECT_EQ(Executa(Roteiro), 0);
        // The comparison covers the order as well as the names: the tips come before the start
        // dialog, and a further dialog in the list would fail the test.
        EXPECT_EQ(Roteiro.Modais(), (QStringList{QStringLiteral("FoNovidade"), QStringLiteral("FoInicial")}));
    }
    // The second start below depends on this mark. With "1" stored, the tips and the backup notice
    // are both left out.
    EXPECT_EQ(Configuracao(QStringLiteral("Geral"), QStringLiteral("JahMostrou")), QStringLiteral("1"));
    ASSERT_EQ(
        Vezes(QStringLiteral("Os seguintes arquivos de cópia de segurança foram encontrados no diretório ") +
              QDir::toNativeSeparators(Copias.path()) + QStringLiteral(":")),
        1);
    EXPECT_EQ(Vezes(QStringLiteral("  - janeiro.cmp de ")), 1);
    EXPECT_EQ(Vezes(QStringLiteral("  - fevereiro.CMP de ")), 1);
    EXPECT_EQ(Vezes(QStringLiteral("outro.zip")), 0);
    EXPECT_EQ(Vezes(TextoMensagem(41)), 1);

    // The second start goes straight to the start dialog.
    Mensagens.Limpa();
    // The script has no step for the tips. The exact list of dialogs checked below shows that they
    // did not come back.
    TRoteiro Roteiro;
    Roteiro.Quando(ModalAberto("FoInicial"), Fecha("FoInicial"), "o diálogo inicial");
    Sai(Roteiro);
    EXPECT_EQ(Executa(Roteiro), 0);
    EXPECT_EQ(Roteiro.Modais(), QStringList{QStringLiteral("FoInicial")});
    EXPECT_EQ(Vezes(QStringLiteral("cópia de segurança foram encontrados")), 0);
}

TEST_F(TPartidaTeste, UmPacoteSoEOsOutrosCatalogosNaoTemAviso) {
    QTemporaryDir Copias;
    {
        QFile f(Copias.filePath(QStringLiteral("copia.cmp")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(GravaRegistroVelt(QStringLiteral("DirCsDefault"), Copias.path()));
    // The window is made without the program block, so the check for packages is called by hand.
    // The count of 1 that follows also covers the constructor, which must have said nothing of its
    // own.
    TVelt2007 Janela;
    Janela.VerificaCopiaDeSeguranca();
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    const QString Texto = Mensagens.Ultima().Texto;
    // With a single package the wording is in the singular, unlike the list of the first-run test.
    // The parts of the message are separated by a bare "\r", which the comparison has to repeat
    // exactly.
    EXPECT_TRUE(
        Texto.startsWith(QStringLiteral("Um arquivo de cópia de segurança foi encontrado no diretório ") +
                         QDir::toNativeSeparators(Copias.path()) + QStringLiteral(":\r  - copia.cmp de ")))
        << Texto.toStdString();
    EXPECT_TRUE(Texto.endsWith(QStringLiteral(
        "\r\rSe desejar restaurá-lo utilize a opção Ferramentas/Cópia de Segurança/Restaurar.")));

    // A folder that is gone, or no folder remembered: nothing to say.
    Mensagens.Limpa();
    // First the remembered folder does not exist, then the remembered path is empty. The messages
    // are counted once for both, so 0 means that neither call spoke.
    ASSERT_TRUE(GravaRegistroVelt(QStringLiteral("DirCsDefault"), Copias.filePath(QStringLiteral("sumiu"))));
    Janela.VerificaCopiaDeSeguranca();
    ASSERT_TRUE(GravaRegistroVelt(QStringLiteral("DirCsDefault"), {}));
    Janela.VerificaCopiaDeSeguranca();
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TPartidaTeste, CatalogoIlegivelDeixaSoOModoRestrito) {
    TColecao::LiberaBancos();
    // The file keeps the catalog's name but its 8192 bytes are no database. The databases are
    // released first, so that the catalog is replaced with no collection still working on the old
    // file.
    Pasta.Grava(QStringLiteral("DADOS/Velt.FDB"), QByteArray(8192, 'x'));
    // The restore is what a user of a broken catalog comes to.
    Assistentes().ExibeAssistRestauracao = [](QWidget*) {};
    // The states are read inside the step, while the window is up, and judged after the program
    // block has returned.
    std::map<QString, bool> Habilitadas;
    TRoteiro Roteiro;
    Roteiro.Quando(
        JanelaLivre,
        [&] {
            for (const char* Nome : {"MiAbrir", "MiNova", "MiImportar", "MiRestaurarCopia", "MiCalculadora"})
                Habilitadas[QLatin1String(Nome)] = Velt2007->Acao(QLatin1String(Nome))->isEnabled();
            Mensagens.Responde(mrYes);
            Velt2007->close();
        },
        "a janela no modo restrito");
    EXPECT_EQ(Executa(Roteiro), 0);
    // Neither the tips nor the start dialog may appear in restricted mode. The script has only the
    // one step, so the list of dialogs is what shows it.
    EXPECT_TRUE(Roteiro.Modais().isEmpty()) << Roteiro.Modais().join(u' ').toStdString();
    EXPECT_FALSE(Habilitadas[QStringLiteral("MiAbrir")]);
    EXPECT_FALSE(Habilitadas[QStringLiteral("MiNova")]);
    EXPECT_FALSE(Habilitadas[QStringLiteral("MiImportar")]);
    EXPECT_TRUE(Habilitadas[QStringLiteral("MiRestaurarCopia")]);
    EXPECT_TRUE(Habilitadas[QStringLiteral("MiCalculadora")]);
    // The first run was not marked: the tips wait for a usable catalog.
    EXPECT_EQ(Configuracao(QStringLiteral("Geral"), QStringLiteral("JahMostrou")), QStringLiteral("<nada>"));
}

// A catalog of another version leaves the program restricted, and its restore wizard sees it so: only
// the whole database can be restored. Closing the collections before the wizard no longer forgets
// that the catalog was unusable.
TEST_F(TPartidaTeste, RestauracaoNoModoRestritoSoDoBancoInteiro) {
    TColecao::LiberaBancos();
    // Unlike a file of garbage, this catalog is still a readable database, and only the year in
    // its version table is wrong. The statement runs on the file itself, after the collections
    // have let go of it.
    BancosTeste::Executa(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()),
                         QStringLiteral("UPDATE VERSAO SET ANO = 2005"));
    // The real wizard goes into the slot the fixture emptied, since this test looks at the
    // wizard's own radio buttons.
    Assistentes().ExibeAssistRestauracao = &ExibeAssistRestauracao;
    // Each flag starts at the opposite of what is expected at the end, so a step that was never
    // reached cannot make the checks pass.
    bool DeclaracaoHabilitada = true;
    bool BancoMarcado = false;
    bool AbrirDepois = true;
    TRoteiro Roteiro;
    Roteiro
        .Quando(
            JanelaLivre, [] { Velt2007->Acao(QStringLiteral("MiRestaurarCopia"))->trigger(); },
            "a janela no modo restrito")
        .Quando(
            ModalAberto("FormAssistRestCopSeg"),
            [&] {
                QWidget* Assistente = TRoteiro::Modal(QStringLiteral("FormAssistRestCopSeg"));
                DeclaracaoHabilitada =
                    Assistente->findChild<QRadioButton*>(QStringLiteral("RBCopDec"))->isEnabled();
                BancoMarcado =
                    Assistente->findChild<QRadioButton*>(QStringLiteral("RBCopBanco"))->isChecked();
                CapturaComDialogo(Assistente, QStringLiteral("Velt2007-restauracao-restrita"));
                // Cancelling restores nothing, so what the last step finds is the state left by
                // opening and closing the wizard alone.
                Assistente->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
            },
            "o assistente de restauração")
        .Quando(
            JanelaLivre,
            [&] {
                // Cancelled: the catalog is still the unusable one.
                AbrirDepois = Velt2007->Acao(QStringLiteral("MiAbrir"))->isEnabled();
                Mensagens.Responde(mrYes);
                Velt2007->close();
            },
            "a janela depois do assistente");
    EXPECT_EQ(Executa(Roteiro), 0);
    EXPECT_FALSE(DeclaracaoHabilitada);
    EXPECT_TRUE(BancoMarcado);
    EXPECT_FALSE(AbrirDepois);
}

namespace {

// A type of its own for the stop in the middle of a replacement. EXPECT_THROW then accepts just
// this stop and not an error raised by the replacement itself.
struct TParada {};

} // namespace

// Another copy (of another user, or of this user in another runtime folder) works on the data folder,
// in the middle of a replacement: this start takes nothing of it for a dead copy's. It finishes or
// undoes no journal, removes no work folder, attaches nothing, says why and ends.
TEST_F(TPartidaTeste, PastaDeDadosDeOutraCopiaFicaComoEstaEAPartidaDizPorQue) {
    TColecao::LiberaBancos();
    const QString Temp = ObtemPastaTemp();
    // The replacement is to put "novo" in the place of "antigo". The Pacote1 folder takes no part
    // in it and stands for the work folder of another task, which a start could be tempted to
    // clear away.
    Pasta.Grava(QStringLiteral("DADOS/Outro.txt"), "antigo");
    Pasta.Grava(QStringLiteral("DADOS/TEMP/Restauracao1/Outro.txt"), "novo");
    Pasta.Grava(QStringLiteral("DADOS/TEMP/Pacote1/pedaco"), "pacote");
    {
        TSubstituicaoArquivos Substituicao;
        Substituicao.Traz(Temp + QStringLiteral("/Restauracao1/Outro.txt"), QStringLiteral("Outro.txt"));
        // The hook throws once the old files have been set aside. That leaves what a copy stopped
        // halfway leaves behind: the journal, and the old file under TEMP/Anterior, both asserted
        // below before the program is started.
        TSubstituicaoArquivos::DefineGanchoTeste([](TSubstituicaoArquivos::TPontoTeste Ponto) {
            if (Ponto == TSubstituicaoArquivos::TPontoTeste::AnterioresSeparados)
                throw TParada();
        });
        EXPECT_THROW(Substituicao.Executa(), TParada);
        // The hook is static and would also stop later replacements in this process, so it is
        // removed as soon as it has served.
        TSubstituicaoArquivos::DefineGanchoTeste({});
    }
    // The lock is taken under another program path and held by this local until the test ends, so
    // the start below meets a data folder already in use.
    const TTravaDados Outra(ObtemPastaDados(), QStringLiteral("/nada/TVelt2007"));
    ASSERT_EQ(Outra.Estado(), TTravaDados::TEstado::Obtida);
    // The picture of the folder is taken after the lock, so whatever the lock itself may write
    // there is part of both sides of the comparison.
    const QMap<QString, QByteArray> Antes = ConteudosPasta(ObtemPastaDados());
    ASSERT_TRUE(Antes.contains(QStringLiteral("TEMP/Substituicao.jnl")));
    ASSERT_TRUE(Antes.contains(QStringLiteral("TEMP/Anterior/Outro.txt")));
    bool Janela = false;
    // These steps are not expected to run. They are there for a start that goes ahead in spite of
    // the lock: the script would then close the dialog and the window, and the test would fail
    // instead of waiting for a user.
    TRoteiro Roteiro;
    Roteiro.Quando(
        ModalAberto("FoInicial"),
        [&] {
            Janela = true;
            Fecha("FoInicial")();
        },
        "o diálogo inicial");
    Sai(Roteiro);
    // The program block is called directly and not through Executa, which would report the
    // unreached steps as a failure. Here they must remain unreached.
    EXPECT_EQ(ExecutaVelt2007(AplicacaoTeste()), 0);
    EXPECT_FALSE(Janela);
    // The names are compared first because a difference in them prints readably. The next line
    // compares the contents too, through a plain truth value.
    EXPECT_EQ(ConteudosPasta(ObtemPastaDados()).keys(), Antes.keys());
    EXPECT_TRUE(ConteudosPasta(ObtemPastaDados()) == Antes);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TextoPastaDadosEmUso(ObtemPastaDados()));
    EXPECT_TRUE(Mensagens.Ultima().Texto.contains(QDir::toNativeSeparators(ObtemPastaDados())));
}

TEST_F(TPartidaTeste, ArquivoDeConfiguracaoDoBancoEscritoACadaPartida) {
    // The old file is named in another case on purpose. The window must rewrite that very file and
    // not put a second "Firebird.conf" beside it, which a case-sensitive file system would allow.
    Pasta.Grava(QStringLiteral("firebird.CONF"), "antigo");
    TVelt2007 Janela;
    EXPECT_EQ(Pasta.Le(QStringLiteral("firebird.CONF")),
              "RootDirectory = " + QFile::encodeName(QDir::toNativeSeparators(Pasta.Caminho())) + "\r\n\r\n");
    EXPECT_FALSE(QFileInfo::exists(Pasta.Arquivo(QStringLiteral("Firebird.conf"))));
    // The program's hints wait 400 ms, whatever the balloon component of the window says.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 400);
}

namespace {

// The declaration databases a data folder may hold, made once per test from real declarations.
class TReanexaTeste : public TPartidaTeste {
protected:
    void SetUp() override {
        TPartidaTeste::SetUp();
        Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
        Bases->Nova(CnpjEmpresa, QStringLiteral("EMPRESA LTDA"), QStringLiteral("2005"));
        Bases->Nova(CpfBeto, QStringLiteral("BETO PESSOA"), QStringLiteral("2004"));
        // The declarations and the collections are let go before the files are moved, so that none
        // is renamed while a connection still has it open.
        Bases.reset();
        TColecao::LiberaBancos();
        for (const QString& Arquivo : ListaArquivos(ObtemPastaDados(), QStringLiteral("Velt2007?*.FDB"))) {
            // The pattern also admits short names. A declaration's name carries the declarant's
            // number and the year after "Velt2007", which takes it well past 20 characters, so the
            // length tells the two apart.
            if (QFileInfo(Arquivo).fileName().size() > 20) {
                ASSERT_TRUE(QFile::rename(Arquivo, Guarda.filePath(QFileInfo(Arquivo).fileName())));
            }
        }
        // Sorting by name fixes what the indexes in the cases mean: 0 is the declaration of
        // CpfBeto, whose number begins with 111, 1 is the company's and 2 is that of CpfAna.
        Arquivos = QDir(Guarda.path()).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(Arquivos.size(), 3);
    }
    // An empty catalog and, in the data folder, the files of the case.
    void Prepara(const QStringList& Nomes) {
        // Each case starts from nothing: connections released, declaration files of the previous
        // case deleted and a new catalog made. A file left over would be offered again and change
        // the counts.
        TColecao::LiberaBancos();
        for (const QString& Arquivo : ArquivosDeclaracao())
            QFile::remove(BancosTeste::ArquivoDados(Arquivo));
        BancosTeste::CriaCatalogoDoEsquema();
        for (const QString& Nome : Nomes) {
            if (Nome == u"lixo") {
                // The name has the form of a declaration's, but the content is no database. The
                // mixed case of the name also requires the search for files to ignore case.
                Pasta.Grava(QStringLiteral("DADOS/VELT2007999999999992006.fdb"), QByteArray(4096, 'z'));
                continue;
            }
            // "<n>" is the n-th declaration; "<n>:<sql>" the same changed by the statement; "<n>>name"
            // the same under another declaration's name.
            const int Indice = Nome.left(1).toInt();
            QString Destino = Arquivos[Indice];
            if (Nome.mid(1, 1) == u">")
                Destino = Nome.mid(2);
            const QString Caminho = BancosTeste::ArquivoDados(Destino);
            // The originals are copied and never moved, since the cases use them again. For
            // "1:UPDATE ...", index 1 is copied under its own name and the text after the colon is
            // run on the copy; for "1>name", the text after ">" becomes the file name.
            ASSERT_TRUE(QFile::copy(Guarda.filePath(Arquivos[Indice]), Caminho));
            // QFile::copy carries the permissions of the source over to the copy. The owner is
            // given write access explicitly, because the statement below and the program both have
            // to change the file.
            QFile(Caminho).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (Nome.mid(1, 1) == u":")
                BancosTeste::Executa(Caminho, Nome.mid(2));
        }
    }
    int LinhasCatalogo() {
        // Reads the catalog file directly and not through the program's collections. The tests
        // release the collections before they call it, so that the count comes from what was
        // stored.
        return BancosTeste::Valor(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()),
                                  QStringLiteral("SELECT COUNT(*) FROM VELTS"))
            .toInt();
    }
    QStringList ArquivosDeclaracao() const {
        QStringList Nomes;
        for (const QString& Arquivo : ListaArquivos(ObtemPastaDados(), QStringLiteral("Velt2007?*.FDB")))
            if (QFileInfo(Arquivo).fileName().size() > 20)
                Nomes << QFileInfo(Arquivo).fileName();
        return Nomes;
    }

    // Keeps the untouched originals outside the data folder, where the program does not look for
    // them. The folder is deleted along with the fixture.
    QTemporaryDir Guarda;
    QStringList Arquivos;
};

} // namespace

TEST_F(TReanexaTeste, BancosDaPastaDeDadosVoltamAoCatalogo) {
    const QString Antigo = QStringLiteral("1:UPDATE VERSAO SET VERSAO = 99");
    const QString OutroAno = QStringLiteral("2:UPDATE VERSAO SET ANO = 2006");
    struct TCaso {
        const char* Nome;
        QStringList Conteudo;
        // The answers are used up in the order the questions come. The first is for attaching the
        // files found; the next ones are for deleting, either the files that could not be attached
        // or, after a No, the files offered.
        std::vector<int> Respostas;
        int Linhas;
        int ArquivosRestantes;
        QStringList Textos; // each shown once
    };
    const QString Um =
        QStringLiteral(" arquivo não foi incorporado pois versão do banco de dados é incompatível com "
                       "esta versão do programa. ");
    const QString Dois = QStringLiteral(" arquivos não foram incorporados pois versão do banco de dados é "
                                        "incompatível com esta versão do programa. ");
    const QString Mantidos = QStringLiteral("Não foi possível incorporar estes arquivos de banco de dados");
    // In "antigo mantido", Yes attaches file 0 and No keeps the old one: 1 row, 2 files. In the
    // case of the returning question, both files are refused; No and then Yes leave 0 rows and 1
    // file, and the text that counts 2 is shown once. Files that are unreadable, have no version
    // table or bear another declaration's name are kept with a notice and no question about
    // deleting.
    const TCaso Casos[] = {
        {"três atuais", {"0", "1", "2"}, {mrYes}, 3, 3, {QStringLiteral("Existem 3 arquivos de banco")}},
        {"antigo excluído",
         {"0", Antigo},
         {mrYes, mrYes},
         1,
         1,
         {QStringLiteral("Existem 2 arquivos"), u'1' + Um}},
        {"antigo mantido", {"0", Antigo}, {mrYes, mrNo}, 1, 2, {u'1' + Um}},
        {"a pergunta volta enquanto a resposta é Não",
         {Antigo, OutroAno},
         {mrYes, mrNo, mrYes},
         0,
         1,
         {u'2' + Dois}},
        {"Não e depois excluir", {"0", Antigo}, {mrNo, mrYes}, 0, 0, {QStringLiteral("excluídos ?")}},
        {"Não e Não", {"0", "1"}, {mrNo, mrNo}, 0, 2, {QStringLiteral("excluídos ?")}},
        {"ilegível e sem versão mantidos", {"0", "lixo", "2:DROP TABLE VERSAO"}, {mrYes}, 1, 3, {Mantidos}},
        {"nome de outra declaração", {"0", "1>Velt2007999999999992006.FDB"}, {mrYes}, 1, 2, {Mantidos}},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        Prepara(c.Conteudo);
        Mensagens.Limpa();
        for (int r : c.Respostas)
            Mensagens.Responde(r);
        {
            // The constructor does the attaching and asks the questions, so the answers must
            // already be queued. The scope destroys the window before the files and rows are
            // counted.
            TVelt2007 Janela;
            EXPECT_EQ(Janela.GetColecaoVelt().EstaVazia(), c.Linhas == 0);
        }
        TColecao::LiberaBancos();
        EXPECT_EQ(LinhasCatalogo(), c.Linhas);
        EXPECT_EQ(ArquivosDeclaracao().size(), c.ArquivosRestantes)
            << ArquivosDeclaracao().join(u' ').toStdString();
        for (const QString& t : c.Textos)
            EXPECT_EQ(Vezes(t), 1) << t.toStdString();
        // The catalog and the template are never offered nor touched.
        EXPECT_TRUE(ArquivoExiste(ObtemPastaDados(), NomeBancoCatalogo.toString()));
        EXPECT_TRUE(ArquivoExiste(ObtemPastaDados(), NomeBancoModelo.toString()));
    }
}

TEST_F(TReanexaTeste, ArquivoSeguroPorOutroProgramaFicaEODemaisVolta) {
    Prepara({QStringLiteral("0"), QStringLiteral("1")});
    // A separate process holds the file, as another program would. Pronto() has to be true before
    // the window is made, otherwise the file might not be held yet and would simply be attached.
    TProcessoSeguraBanco Outro(BancosTeste::ArquivoDados(Arquivos[1]));
    ASSERT_TRUE(Outro.Pronto()) << Outro.Erros().toStdString();
    Mensagens.Responde(mrYes);
    {
        TVelt2007 Janela;
        EXPECT_FALSE(Janela.GetColecaoVelt().EstaVazia());
    }
    EXPECT_EQ(Vezes(Arquivos[1]), 1);
    EXPECT_EQ(Outro.Libera(), 0);
    TColecao::LiberaBancos();
    EXPECT_EQ(LinhasCatalogo(), 1);

    // Not even the deletion takes a file another program holds.
    Prepara({QStringLiteral("0"), QStringLiteral("1")});
    TProcessoSeguraBanco Segura(BancosTeste::ArquivoDados(Arquivos[0]));
    ASSERT_TRUE(Segura.Pronto());
    Mensagens.Limpa();
    // No refuses the attaching and Yes asks for the deletion of both files. Only the free one
    // goes, so the list that remains is exactly the held file.
    Mensagens.Responde(mrNo);
    Mensagens.Responde(mrYes);
    { TVelt2007 Janela; }
    EXPECT_EQ(ArquivosDeclaracao(), QStringList{Arquivos[0]});
}

TEST_F(TReanexaTeste, DeclaracaoReanexadaAbreComSeusDados) {
    Prepara({QStringLiteral("1")});
    Mensagens.Responde(mrYes);
    TVelt2007 Janela;
    TVelt& v = Janela.GetVelt();
    // The number and the year are the key the declaration is loaded by. They must match file 1,
    // which the set-up made for the company and 2005.
    v.GetDeclarante()->SetNi(CnpjEmpresa);
    v.SetAnoRetencao(QStringLiteral("2005"));
    ASSERT_TRUE(Janela.GetColecaoVelt().CarregaDeclaracao(v));
    EXPECT_EQ(v.GetDeclarante()->Nome.GetTexto(), QStringLiteral("EMPRESA LTDA"));
    EXPECT_EQ(v.Arquivo.compare(Arquivos[1], Qt::CaseInsensitive), 0);
}

namespace {

class TSaidaTeste : public TPartidaTeste {
protected:
    TVelt2007& Janela() {
        // The window is made on first use and not in SetUp, because its constructor already reads
        // the settings and looks through the data folder. A test can therefore prepare both before
        // its first call of Janela().
        if (!FJanela) {
            FJanela = std::make_unique<TVelt2007>();
            FJanela->show();
        }
        return *FJanela;
    }
    void TearDown() override {
        // The window goes before the base class takes down the rest, so that its destructor still
        // runs with the test's surroundings in place.
        FJanela.reset();
        TPartidaTeste::TearDown();
    }
    QString Pacote() const {
        return JuntaCaminho(Pasta.Arquivo(NomePastaCopiaSeguranca.toString()),
                            NomeCopiaAutomatica.toString());
    }
    // The files of the automatic backup, by name.
    QStringList ConteudoPacote() const {
        QTemporaryDir Destino;
        // The encoded paths are temporaries that live until the end of this full expression, so
        // their data() pointers are valid during the call. A result other than 1 gives an empty
        // list, which the callers' check of the size turns into a failure.
        if (Descomprimir(QFile::encodeName(Pacote()).data(), QFile::encodeName(Destino.path()).data(),
                         nullptr) != 1)
            return {};
        return QDir(Destino.path()).entryList(QDir::Files, QDir::Name);
    }
    void AbrePrimeira() {
        TVelt& v = Janela().GetVelt();
        v.GetDeclarante()->SetNi(CpfAna);
        v.SetAnoRetencao(QStringLiteral("2006"));
        // A failed ASSERT leaves this helper but not the test that called it. The declaration of
        // CpfAna for 2006 must exist before the call.
        ASSERT_TRUE(Janela().GetColecaoVelt().CarregaDeclaracao(v));
        ASSERT_TRUE(Janela().AbrirDeclaracao());
    }

    std::unique_ptr<TVelt2007> FJanela;
};

} // namespace

TEST_F(TSaidaTeste, OcupadaOuNaoNaoSai) {
    Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
    Janela();
    Mensagens.Limpa();
    // While the program is busy the close is refused without a word. Once it is free, the question
    // is asked and a No keeps the window open. Neither way out may leave a package behind.
    PrincipalOcupado = true;
    EXPECT_FALSE(Janela().close());
    EXPECT_EQ(Mensagens.Quantidade(), 0u) << Mensagens.Ultima().Texto.toStdString();
    PrincipalOcupado = false;
    Mensagens.Responde(mrNo);
    EXPECT_FALSE(Janela().close());
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TextoMensagem(41));
    EXPECT_FALSE(QFileInfo::exists(Pacote()));
}

TEST_F(TSaidaTeste, PaginaQueRecusaMantemOPrograma) {
    Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
    Bases.reset();
    AbrePrimeira();
    // An e-mail without its "@" is refused as the page is left.
    TVeltEdit* Email = Janela().FrDeclaracao->FrInformacoesVelt->DeEmail;
    // The field needs the focus first: the text is checked on leaving the page, and it is the
    // attempt to close that leaves it.
    Email->setFocus();
    QTest::keyClicks(Email, "semarroba");
    Mensagens.Responde(mrYes);
    EXPECT_FALSE(Janela().close());
    EXPECT_TRUE(Janela().DeclaracaoAberta);
    // The refused exit must not leave the busy flag set, or JanelaLivre would never hold again and
    // a later close would be refused in silence.
    EXPECT_FALSE(PrincipalOcupado);
    EXPECT_FALSE(QFileInfo::exists(Pacote()));
}

TEST_F(TSaidaTeste, ComAsPendenciasAbertasAPerguntaAparece) {
    Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
    Bases.reset();
    AbrePrimeira();
    Janela().Acao(QStringLiteral("MiVerificarPendencias"))->trigger();
    // The window of pending items is waited for and not assumed, since the exit has to be tried
    // with it really on the screen.
    ASSERT_TRUE(EsperaAte([] { return FoPendencias && FoPendencias->isVisible(); }));
    Mensagens.Limpa();
    Mensagens.Responde(mrYes);
    EXPECT_TRUE(Janela().close());
    EXPECT_EQ(Vezes(TextoMensagem(41)), 1);
    // The global pointer becoming null shows that the window was destroyed, not just hidden. This
    // may come after close() has returned, hence the wait.
    EXPECT_TRUE(EsperaAte([] { return !FoPendencias; }));
    EXPECT_FALSE(Janela().DeclaracaoAberta);
}

TEST_F(TSaidaTeste, CopiaAutomaticaQuandoMarcadaEHaDeclaracoes) {
    Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
    Bases->Nova(CnpjEmpresa, QStringLiteral("EMPRESA LTDA"), QStringLiteral("2005"));
    Bases.reset();
    AbrePrimeira();
    Mensagens.Responde(mrYes);
    EXPECT_TRUE(Janela().close());
    EXPECT_FALSE(PrincipalOcupado);
    const QStringList Conteudo = ConteudoPacote();
    // Three files are expected: the catalog and the two declarations, including the one for 2005
    // that was never opened. The test writes no setting for the automatic backup.
    ASSERT_EQ(Conteudo.size(), 3) << Conteudo.join(u' ').toStdString();
    EXPECT_TRUE(Conteudo.contains(NomeBancoCatalogo.toString()));
    EXPECT_TRUE(Conteudo.contains(NomeBancoDeclaracao(CpfAna, QStringLiteral("2006")), Qt::CaseInsensitive));
}

TEST_F(TSaidaTeste, SemCopiaDesmarcadaCatalogoVazioOuBancoComErro) {
    struct TCaso {
        const char* Nome;
        bool Declaracao;
        bool Marcada;
        bool ErroDeclaracao;
    };
    // Each case has one reason to make no backup: the mark is off, there are no declarations, or
    // the declaration database failed. In the last one everything else is in favour of a backup.
    const TCaso Casos[] = {
        {"desmarcada", true, false, false},
        {"catálogo vazio", false, true, false},
        {"banco da declaração com erro", true, true, true},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        FJanela.reset();
        TColecao::LiberaBancos();
        BancosTeste::CriaCatalogoDoEsquema();
        ApagaArquivos(ObtemPastaDados(), QStringLiteral("Velt2007?*.FDB"));
        BancosTeste::CriaCatalogoDoEsquema();
        // The deletion above uses the pattern without the length check, so short names matching it
        // go too. The template is therefore made after it, before a declaration is created.
        BancosTeste::CriaModeloDoEsquema();
        if (c.Declaracao) {
            TDeclaracoesRelatorio Base;
            Base.Nova(CpfAna, QStringLiteral("ANA PESSOA"));
        }
        // The mark is written before the window exists, because the window reads it as it is made.
        // The first call of Janela() just below is what creates it.
        TArquivoIni(ObtemArquivoConfiguracao())
            .GravaBooleano(QStringLiteral("Copia de Seguranca"), QStringLiteral("automatica"), c.Marcada);
        FJanela.reset();
        EXPECT_EQ(Janela().Acao(QStringLiteral("MiCopiaAuto"))->isChecked(), c.Marcada);
        ErroBancoDeclaracao = c.ErroDeclaracao;
        Mensagens.Responde(mrYes);
        EXPECT_TRUE(Janela().close());
        EXPECT_FALSE(QFileInfo::exists(Pacote()));
        ErroBancoDeclaracao = false;
    }
}

TEST_F(TSaidaTeste, ErroNoBancoDaDeclaracaoNaoGravaMaisNada) {
    Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"));
    Bases.reset();
    AbrePrimeira();
    // A change the pages made and did not commit yet stays out of the database.
    TBancoFb* Banco = TColecao::ObtemBancoDeclaracao();
    ASSERT_NE(Banco, nullptr);
    // The transaction is still open, with its change uncommitted, when the window is closed. That
    // is the state in which a normal exit could write the change.
    TTransacaoFb Transacao(Banco);
    TConsultaFb Muda(&Transacao, QStringLiteral("UPDATE VELTS SET NM_NM_EMPR = 'NAO GRAVAR'"));
    Muda.Executa();
    ErroBancoDeclaracao = true;
    Mensagens.Responde(mrYes);
    EXPECT_TRUE(Janela().close());
    FJanela.reset();
    TColecao::LiberaBancos();
    // The value is read from the file after the window and the collections are gone, so it shows
    // what was committed: the name given at creation and not 'NAO GRAVAR'.
    EXPECT_EQ(
        BancosTeste::Valor(BancosTeste::ArquivoDados(NomeBancoDeclaracao(CpfAna, QStringLiteral("2006"))),
                           QStringLiteral("SELECT NM_NM_EMPR FROM VELTS")),
        QStringLiteral("ANA PESSOA"));
    EXPECT_FALSE(QFileInfo::exists(Pacote()));
}

TEST_F(TPartidaTeste, ApresentacaoSegueAConfiguracao) {
    // The fake player takes the place of the real one for the whole process, so the film file can
    // hold any text. The last line of the test removes it again.
    DefineReprodutorApresentacao([] { return std::make_unique<TReprodutorFalso>(); });
    Pasta.Grava(QStringLiteral("Velt2007.swf"), "filme");
    struct TCaso {
        const char* Valor; // null: no key
        bool Mostra;
    };
    // A missing key counts as on, and otherwise only the text "1" does. "sim" therefore shows
    // nothing, although it reads like a yes.
    for (const TCaso& c : {TCaso{nullptr, true}, TCaso{"1", true}, TCaso{"0", false}, TCaso{"sim", false}}) {
        SCOPED_TRACE(c.Valor ? c.Valor : "ausente");
        TArquivoIni Ini(ObtemArquivoConfiguracao());
        // With the first run marked as done, the tips stay away. The script has no step for them
        // and would be held up there.
        Ini.GravaBooleano(QStringLiteral("Geral"), QStringLiteral("JahMostrou"), true);
        if (c.Valor)
            Ini.GravaTexto(QStringLiteral("Apresentacao"), QStringLiteral("exibe"), QLatin1String(c.Valor));
        else
            Ini.ApagaChave(QStringLiteral("Apresentacao"), QStringLiteral("exibe"));
        TReprodutorFalso::Filmes().clear();
        bool JanelaEscondida = false;
        TRoteiro Roteiro;
        if (c.Mostra)
            Roteiro.Quando([] { return fmAvisoTeste && fmAvisoTeste->isVisible(); },
                           [&] {
                               // The main window comes after the presentation.
                               JanelaEscondida = Velt2007 && !Velt2007->isVisible();
                               // The presentation does not end by itself with the fake player. The
                               // "quit" command stands for the player reporting its end, and only
                               // then does the start go on to the dialog.
                               TReprodutorFalso::Comando()(QStringLiteral("quit"));
                           },
                           "a apresentação");
        Roteiro.Quando(ModalAberto("FoInicial"), Fecha("FoInicial"), "o diálogo inicial");
        Sai(Roteiro);
        EXPECT_EQ(Executa(Roteiro), 0);
        EXPECT_EQ(TReprodutorFalso::Filmes().size(), c.Mostra ? 1 : 0);
        EXPECT_EQ(JanelaEscondida, c.Mostra);
    }
    DefineReprodutorApresentacao({});
}

TEST(TVelt2007Dpi, MinimoEAvisoComFontesGrandes) {
    // This condition also stops the test from starting itself without end: the child has the
    // variable at 120, skips this branch and does the real checks below.
    if (qEnvironmentVariable("QT_FONT_DPI") != u"120") {
        // The setting must come before the application: the test runs again alone, in a process of
        // its own. Qt's own scaling would turn the larger fonts into a device pixel ratio and keep
        // the logical 96 pixels per inch: the screen of such a user is the one without it.
        QProcess Filho;
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        a.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("120"));
        a.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
        Filho.setProcessEnvironment(a);
        Filho.setProcessChannelMode(QProcess::MergedChannels);
        // On Linux this link leads to the running executable, so the child is the same test
        // program, limited by the filter to this one test. The name in the filter must follow any
        // renaming of the test.
        Filho.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                    {QStringLiteral("--gtest_filter=TVelt2007Dpi.MinimoEAvisoComFontesGrandes")});
        ASSERT_TRUE(EsperaFim(Filho));
        const QString Saida = QString::fromLocal8Bit(Filho.readAll());
        EXPECT_EQ(Filho.exitCode(), 0) << Saida.toStdString();
        // The exit code is not enough: a filter that matches no test also ends with 0. The text
        // shows that one test really ran and passed.
        EXPECT_TRUE(Saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << Saida.toStdString();
        return;
    }
    AplicacaoTeste();
    // This test has no fixture, because one could create the application before the variable is
    // set. The folder, the databases and the message recorder are therefore made by hand, after
    // the application.
    TPastaTemporaria Pasta;
    BancosTeste::CriaCatalogoDoEsquema();
    BancosTeste::CriaModeloDoEsquema();
    TGravadorMensagens Mensagens;
    // Everything below depends on the screen reporting 120 dots per inch, so the test stops here
    // if the setting had no effect.
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 120.0);
    {
        TVelt2007 Janela;
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto, TErro::MontaMensagem(187, {}));
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtWarning);
        // The size grows with the font resolution. At 96 dots the minimum is 674 by 453; 120/96 is
        // 1.25, which gives 842.5 by 566.25, and the expected size is that without the fractions.
        EXPECT_EQ(Janela.minimumSize(), QSize(842, 566));
    }
    TColecao::LiberaBancos();
    EXPECT_EQ(TVelt2007::TamanhoMinimo(96), QSize(674, 453));
}

TEST_F(TPartidaTeste, MarcasDosComandosLidasComoAConfiguracaoDiz) {
    struct TCaso {
        const char* Valor; // null: no key
        bool Sincronizar;  // read as a number other than 0
        bool Texto;        // the backup's and the presentation's: the text "1"
    };
    // "2" separates the two ways of reading: it is a number other than 0, yet not the text "1".
    // "sim" is no number, and for the synchronisation mark it gives the same result as a missing
    // key.
    const TCaso Casos[] = {
        {nullptr, true, true}, {"1", true, true},    {"0", false, false},
        {"2", true, false},    {"sim", true, false},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Valor ? c.Valor : "ausente");
        TArquivoIni Ini(ObtemArquivoConfiguracao());
        for (const auto& [Secao, Chave] :
             {std::pair{"Geral", "SincronizarComprovante"}, std::pair{"Copia de Seguranca", "automatica"},
              std::pair{"Apresentacao", "exibe"}}) {
            if (c.Valor)
                Ini.GravaTexto(QLatin1String(Secao), QLatin1String(Chave), QLatin1String(c.Valor));
            else
                Ini.ApagaChave(QLatin1String(Secao), QLatin1String(Chave));
        }
        // A new window is needed in each pass, since the marks are read as it is made. The keys
        // are all written or removed before it.
        TVelt2007 Janela;
        EXPECT_EQ(Janela.Acao(QStringLiteral("MiSincronizar"))->isChecked(), c.Sincronizar);
        EXPECT_EQ(Janela.Acao(QStringLiteral("MiCopiaAuto"))->isChecked(), c.Texto);
        EXPECT_EQ(Janela.Acao(QStringLiteral("MiApresentacao"))->isChecked(), c.Texto);
    }
}

namespace {

// The program as it starts: every slot of the table holds its real wizard, window or recovery, so
// that no command of the main window leads nowhere.
class AssistentesInstalados : public TPartidaTeste {};

} // namespace

TEST_F(AssistentesInstalados, CadaComandoChegaAoSeuAssistente) {
    TArquivoIni(ObtemArquivoConfiguracao())
        .GravaBooleano(QStringLiteral("Geral"), QStringLiteral("JahMostrou"), true);
    Bases->Nova(CnpjEmpresa, QStringLiteral("EMPRESA LTDA"));
    Bases.reset();
    TColecao::LiberaBancos();
    // This makes sure that whatever the step finds in the table later was put there by the
    // program's own start.
    ASSERT_FALSE(bool(Assistentes().ExecutaAssistGeracao)); // the fixture emptied the table

    std::map<QString, bool> Preenchidos;
    std::map<QString, bool> Habilitadas;
    TRoteiro Roteiro;
    Roteiro.Quando(ModalAberto("FoInicial"), Fecha("FoInicial"), "o diálogo inicial")
        .Quando(
            JanelaLivre,
            [&] {
                const TAssistentes& a = Assistentes();
                // A std::function converts to true when it holds something to call. The values are
                // copied out here because TearDown empties the table and the step is the point at
                // which the program is running.
                Preenchidos = {{QStringLiteral("ExecutaAssistImportacao"), bool(a.ExecutaAssistImportacao)},
                               {QStringLiteral("ExecutaAssistGeracao"), bool(a.ExecutaAssistGeracao)},
                               {QStringLiteral("ExibeAssistTransmissao"), bool(a.ExibeAssistTransmissao)},
                               {QStringLiteral("ExecutaAssistRelatorios"), bool(a.ExecutaAssistRelatorios)},
                               {QStringLiteral("ExibeAssistCopSeg"), bool(a.ExibeAssistCopSeg)},
                               {QStringLiteral("ExibeAssistRestauracao"), bool(a.ExibeAssistRestauracao)},
                               {QStringLiteral("ExibeAssistAlteracao"), bool(a.ExibeAssistAlteracao)},
                               {QStringLiteral("ExibeRepararBanco"), bool(a.ExibeRepararBanco)},
                               {QStringLiteral("RecuperaSubstituicao"), bool(a.RecuperaSubstituicao)}};
                for (const char* Nome : {"MiImportar", "MiImprimir", "MiGravarCopia", "MiRestaurarCopia",
                                         "MiReparaBancodeDados", "MiTransmitirviaInternet"})
                    Habilitadas[QLatin1String(Nome)] = Velt2007->Acao(QLatin1String(Nome))->isEnabled();
                // The command comes last in the step, after the states have been read, because it
                // opens the wizard that the next step closes.
                Velt2007->Acao(QStringLiteral("MiGravarCopia"))->trigger();
            },
            "a janela livre")
        .Quando(ModalAberto("FormAssistCopSeg"), Fecha("FormAssistCopSeg"), "o assistente de cópia")
        .Quando(
            JanelaLivre, [] { Velt2007->Acao(QStringLiteral("MiReparaBancodeDados"))->trigger(); },
            "a janela livre de novo")
        .Quando(ModalAberto("FoRepararBanco"), Fecha("FoRepararBanco"), "o reparo");
    Sai(Roteiro);
    EXPECT_EQ(Executa(Roteiro), 0);
    for (const auto& [Nome, Preenchido] : Preenchidos)
        EXPECT_TRUE(Preenchido) << Nome.toStdString();
    // The loop above would pass on an empty map. The fixed number shows that the table was really
    // read, and it has to change when a slot is added to the list in the step.
    EXPECT_EQ(Preenchidos.size(), 9u);
    for (const auto& [Nome, Habilitada] : Habilitadas)
        EXPECT_TRUE(Habilitada) << Nome.toStdString();
}
