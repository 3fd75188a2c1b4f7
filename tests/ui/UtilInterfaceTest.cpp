/*
 * Checks the helpers shared by the program's windows: help pages, links and programs, captions,
 * focus and shortened paths, and then the image list of DmGeral. To keep a browser from opening,
 * the tests replace the opener through DefineAbreEndereco, often by way of TEnderecosAbertos, and
 * compare the addresses it was asked for. TGravadorMensagens collects the messages that would be
 * shown, and TPastaTemporaria serves as the folder where help pages and Velt2007.ini are looked
 * up. The opener and the main window are kept outside the tests, so each test that sets one clears
 * it again.
 */
#include "UtilInterface.h"
#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DialogoMensagem.h"
#include "DmGeral.h"
#include "EsperaEventos.h"
#include "GravadorMensagens.h"
#include "PastaTemporaria.h"
#include "VariavelAmbiente.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Records the addresses that would be opened.
class TEnderecosAbertos {
public:
    // Returning true tells the caller that the address opened, so no warning follows. The lambda
    // holds this, so the object has to stay where it is until the destructor removes the opener.
    TEnderecosAbertos() {
        DefineAbreEndereco([this](const QUrl& u) {
            Enderecos.append(u);
            return true;
        });
    }
    ~TEnderecosAbertos() { DefineAbreEndereco(nullptr); }
    QList<QUrl> Enderecos;
};

} // namespace

TEST(UtilInterface, ContextoDeAjudaDoPaiMaisProximo) {
    AplicacaoTeste();
    QWidget Janela;
    auto* Painel = new QWidget(&Janela);
    // Interno never gets a context of its own, so a lookup that starts at Campo has to pass
    // through it to reach Painel.
    auto* Interno = new QWidget(Painel);
    auto* Campo = new QLineEdit(Interno);
    auto* Outro = new QLineEdit(Interno);

    // 10000 is the answer when neither the widget nor a parent has a context, and also for a null
    // widget.
    EXPECT_EQ(ObtemContextoAjuda(Campo), 10000);
    EXPECT_EQ(ObtemContextoAjuda(nullptr), 10000);
    DefineContextoAjuda(&Janela, 20);
    EXPECT_EQ(ObtemContextoAjuda(Campo), 20);
    DefineContextoAjuda(Painel, 11030);
    DefineContextoAjuda(Outro, 12600);
    // The nearest context wins: Campo takes 11030 from Painel rather than 20 from the window, and
    // Outro uses its own 12600.
    EXPECT_EQ(ObtemContextoAjuda(Campo), 11030);
    EXPECT_EQ(ObtemContextoAjuda(Outro), 12600);
    EXPECT_EQ(ObtemContextoAjuda(&Janela), 20);
    DefineContextoAjuda(Painel, 0); // 0 means "ask the parent"
    EXPECT_EQ(ObtemContextoAjuda(Campo), 20);
}

TEST(UtilInterface, PaginaDeAjudaDaPastaDoPrograma) {
    AplicacaoTeste();
    TPastaTemporaria Pasta;
    TEnderecosAbertos Abertos;
    EXPECT_FALSE(AbrePaginaAjuda(20)); // no help folder at all
    Pasta.Grava("Ajuda/20.HTML", "<html/>");
    Pasta.Grava("Ajuda/10000.htm", "<html/>");
    // The folder may be "Ajuda" or "ajuda" and the extension .HTML or .htm; the path returned
    // keeps the spelling found on disk.
    EXPECT_EQ(LocalizaPaginaAjuda(20), Pasta.Arquivo("Ajuda/20.HTML"));
    EXPECT_EQ(LocalizaPaginaAjuda(10000), Pasta.Arquivo("Ajuda/10000.htm"));
    EXPECT_EQ(LocalizaPaginaAjuda(21), u"");
    // Context 0 has no page and gives an empty path, as 21 does.
    EXPECT_EQ(LocalizaPaginaAjuda(0), u"");
    EXPECT_TRUE(AbrePaginaAjuda(20));
    EXPECT_FALSE(AbrePaginaAjuda(21));
    // Only context 20 reached the opener; the call made before the folder existed and the one for
    // 21 opened nothing.
    ASSERT_EQ(Abertos.Enderecos.size(), 1);
    EXPECT_EQ(Abertos.Enderecos[0], QUrl::fromLocalFile(Pasta.Arquivo("Ajuda/20.HTML")));

    // F1 opens the page of the focused widget's context.
    InstalaAjuda();
    QWidget Janela;
    DefineContextoAjuda(&Janela, 20);
    auto* Campo = new QLineEdit(&Janela);
    Janela.show();
    Campo->setFocus();
    QKeyEvent F1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the count can be checked at once. Campo has
    // no context, and the page comes from the window's 20.
    QApplication::sendEvent(Campo, &F1);
    EXPECT_EQ(Abertos.Enderecos.size(), 2);
}

// A help command with no page says so once, naming the folder the pages go to and the page.
TEST(UtilInterface, AjudaSemPaginaDizQueNaoEstaInstalada) {
    AplicacaoTeste();
    TPastaTemporaria Pasta;
    TEnderecosAbertos Abertos;
    struct TCaso {
        const char* Nome;
        const char* Grava; // a help page written first, none when empty
        qint32 Contexto;
        QString Pagina; // the page the message names, empty when none is shown
    };
    // The order matters because the cases share Pasta. The second writes Ajuda/20.htm, which the
    // third finds installed without writing anything. The first runs while no help folder exists,
    // so its message names "ajuda"; the second must name the "Ajuda" it has just created.
    const TCaso Casos[] = {
        {"sem pasta de ajuda", "", 11090, Pasta.Arquivo("ajuda") + "/11090.html"},
        {"pasta noutra caixa, sem a página", "Ajuda/20.htm", 12600, Pasta.Arquivo("Ajuda") + "/12600.html"},
        {"página instalada", "", 20, {}},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        if (*c.Grava)
            Pasta.Grava(c.Grava, "<html/>");
        TGravadorMensagens Mensagens;
        // Success is expected exactly where no missing page is named.
        EXPECT_EQ(AbrePaginaAjuda(c.Contexto), c.Pagina.isEmpty());
        if (c.Pagina.isEmpty()) {
            EXPECT_EQ(Mensagens.Quantidade(), 0u);
            continue;
        }
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        const QString Texto = Mensagens.Ultima().Texto;
        EXPECT_TRUE(Texto.startsWith(u"A ajuda deste assunto não está instalada.")) << Texto.toStdString();
        EXPECT_TRUE(Texto.contains(QFileInfo(c.Pagina).absolutePath())) << Texto.toStdString();
        EXPECT_TRUE(Texto.contains(QFileInfo(c.Pagina).fileName())) << Texto.toStdString();
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtInformation);
    }
    // Only the last case had a page to open.
    EXPECT_EQ(Abertos.Enderecos.size(), 1);
}

TEST(UtilInterface, BotaoAjudaDoDialogoAbreAPagina) {
    AplicacaoTeste();
    TPastaTemporaria Pasta;
    Pasta.Grava("ajuda/311.html", "<html/>");
    TEnderecosAbertos Abertos;
    // ExibeDialogoMensagem blocks until its dialog closes, so the click is queued beforehand and
    // runs in the dialog's event loop.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QDialog*>(w);
            if (!d || !d->isVisible())
                continue;
            for (auto* b : d->findChildren<QPushButton*>()) {
                // The text is compared with its shortcut mark, as the button holds it.
                if (b->text() == u"Aj&uda")
                    b->click();
            }
            // Closes the dialog so that the blocked call below can return.
            d->reject();
        }
    });
    // 311 is the help context behind the button, which leads to ajuda/311.html.
    ExibeDialogoMensagem("Texto", mtError, mbOK, 311);
    ASSERT_EQ(Abertos.Enderecos.size(), 1);
    EXPECT_EQ(Abertos.Enderecos[0], QUrl::fromLocalFile(Pasta.Arquivo("ajuda/311.html")));
}

TEST(UtilInterface, TituloDoPrograma) {
    AplicacaoTeste();
    QWidget Janela;
    // Registered before the title is updated, so that the caption has a window to go to.
    DefineJanelaPrincipal(&Janela);
    AtualizaTituloPrograma("EMPRESA LTDA");
    EXPECT_EQ(Janela.windowTitle(), QString("Velt 2007 - EMPRESA LTDA    - Versão 1.3"));
    // A message without a type of its own takes the main window's caption.
    EXPECT_EQ(TituloDialogo(mtCustom), Janela.windowTitle());
    // An empty company drops its whole part, separator included, instead of leaving a gap.
    AtualizaTituloPrograma("");
    EXPECT_EQ(Janela.windowTitle(), QString("Velt 2007 - Versão 1.3"));
    EXPECT_EQ(TituloDialogo(mtCustom), u"Velt 2007 - Versão 1.3");
    // Never the application's display name, which X11 appends to every title.
    EXPECT_TRUE(QGuiApplication::applicationDisplayName().isEmpty() ||
                QGuiApplication::applicationDisplayName() == QGuiApplication::applicationName());
    // Janela is local, so it is withdrawn before it is destroyed. Without a main window the title
    // is the program's name alone, with no version.
    DefineJanelaPrincipal(nullptr);
    EXPECT_EQ(TituloDialogo(mtCustom), u"Velt 2007");
}

TEST(UtilInterface, FocoNoPrimeiroBotaoQuePodeRecebeLo) {
    AplicacaoTeste();
    QWidget Janela;
    auto* Layout = new QVBoxLayout(&Janela);
    auto* Avancar = new QPushButton("Avançar");
    auto* Concluir = new QPushButton("Concluir");
    auto* Voltar = new QPushButton("Voltar");
    auto* Cancelar = new QPushButton("Cancelar");
    for (auto* b : {Avancar, Concluir, Voltar, Cancelar})
        Layout->addWidget(b);
    Janela.show();
    Avancar->setEnabled(false);
    Concluir->hide();
    // Avancar is disabled and Concluir hidden, so the third argument gets the focus.
    SetaFocoPrimeiroBotao(Avancar, Concluir, Voltar, Cancelar);
    // focusWidget() gives the focus inside this window even when the window is not the active one,
    // so no wait is needed.
    EXPECT_EQ(Janela.focusWidget(), Voltar);
    // A null button is skipped. The order of the arguments decides, not the layout's: Cancelar
    // comes before Voltar here.
    SetaFocoPrimeiroBotao(nullptr, Avancar, Cancelar, Voltar);
    EXPECT_EQ(Janela.focusWidget(), Cancelar);
}

TEST(UtilInterface, SiteEProgramasSemShell) {
    AplicacaoTeste();
    TPastaTemporaria Pasta;
    TEnderecosAbertos Abertos;
    // There is no ini file yet, so this is the built-in site.
    EXPECT_EQ(MontaEnderecoSite("/AtendVirtual/default.htm"),
              QUrl("http://www.okv.example/AtendVirtual/default.htm"));
    // The site ends in a slash and the path begins with one, yet the address below has a single
    // slash between them. The second argument selects https.
    Pasta.Grava("Velt2007.ini", "[Internet]\r\nSite=www.exemplo.test/\r\n");
    EXPECT_EQ(MontaEnderecoSite("/dvssl/env_msg.asp?id=57", true),
              QUrl("https://www.exemplo.test/dvssl/env_msg.asp?id=57"));
    // With false it only answers whether the site could be opened; the list of addresses stays
    // empty.
    EXPECT_TRUE(AbreSiteInternet(false));
    EXPECT_TRUE(Abertos.Enderecos.isEmpty());
    EXPECT_TRUE(AbreSiteInternet(true));
    ASSERT_EQ(Abertos.Enderecos.size(), 1);
    EXPECT_EQ(Abertos.Enderecos[0].host(), u"www.exemplo.test");

    // A document goes to its associated program; a name is never split into shell words.
    const QString Documento = Pasta.Arquivo("Relatório; rm -rf x.pdf");
    Pasta.Grava("Relatório; rm -rf x.pdf", "%PDF");
    EXPECT_TRUE(ExecutaPrograma(Documento));
    EXPECT_EQ(Abertos.Enderecos.last(), QUrl::fromLocalFile(Documento));
    EXPECT_TRUE(ExecutaPrograma("http://www.exemplo.test/x.htm"));
    EXPECT_EQ(Abertos.Enderecos.last(), QUrl("http://www.exemplo.test/x.htm"));
    EXPECT_FALSE(ExecutaPrograma(""));

    // An executable is started with its arguments as they are.
    Pasta.Grava("grava.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$2\"\n");
    // Grava writes a plain file; the script needs the execute bit to be started as a program.
    QFile::setPermissions(Pasta.Arquivo("grava.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString Saida = Pasta.Arquivo("saida.txt");
    // The script writes its first argument into the file named by the second. Reading back "a b;
    // $(x)" unchanged shows that no shell split or expanded it.
    ASSERT_TRUE(ExecutaPrograma(Pasta.Arquivo("grava.sh"), {"a b; $(x)", Saida}));
    // The program runs on its own, so the result is polled. The redirection creates the file
    // before anything is written to it, hence the wait for content and not for the file.
    EXPECT_TRUE(EsperaAte([&] { return !Pasta.Le("saida.txt").isEmpty(); }));
    EXPECT_EQ(Pasta.Le("saida.txt"), QByteArray("a b; $(x)"));
}

// Where nothing opens an address (no web browser), every link and help page says so with the
// address, which the user can open elsewhere; an address that opens says nothing.
TEST(UtilInterface, EnderecoQueNaoAbreDizOEndereco) {
    AplicacaoTeste();
    TPastaTemporaria Pasta;
    Pasta.Grava("Velt2007.ini", "[Internet]\r\nSite=www.exemplo.test\r\n");
    Pasta.Grava("ajuda/311.html", "<html/>");
    // The message shows a local page as a path with the system's separators, not as a file
    // address.
    const QString Pagina = QDir::toNativeSeparators(Pasta.Arquivo("ajuda/311.html"));
    const QString Web = QStringLiteral("http://www.exemplo.test/Perguntas/default.htm");
    struct TCaso {
        const char* Nome;
        std::function<bool()> Abre;
        QString Endereco; // named in the message
        bool Local;
    };
    const TCaso Casos[] = {
        {"endereço", [&] { return AbreEnderecoOuAvisa(QUrl(Web)); }, Web, false},
        {"site", [] { return AbreSiteInternet(true); }, QStringLiteral("http://www.exemplo.test/"), false},
        {"página da ajuda", [] { return AbrePaginaAjuda(311); }, Pagina, true},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        // Each action is tried with an opener that succeeds and with one that fails, and must
        // return what the opener returned.
        for (bool Abre : {true, false}) {
            QList<QUrl> Pedidos;
            DefineAbreEndereco([&](const QUrl& u) {
                Pedidos << u;
                return Abre;
            });
            TGravadorMensagens Mensagens;
            EXPECT_EQ(c.Abre(), Abre);
            // The opener refers to Pedidos and Abre, so it is removed before they go out of scope.
            DefineAbreEndereco(nullptr);
            // One request in both outcomes: a failure is not tried again.
            EXPECT_EQ(Pedidos.size(), 1);
            if (Abre) {
                EXPECT_EQ(Mensagens.Quantidade(), 0u);
                continue;
            }
            ASSERT_EQ(Mensagens.Quantidade(), 1u);
            const QString Texto = Mensagens.Ultima().Texto;
            EXPECT_TRUE(Texto.startsWith(c.Local ? u"Não foi possível abrir a página:\n"
                                                 : u"Não foi possível abrir o endereço:\n"))
                << Texto.toStdString();
            // The address stands alone on its line, between two line breaks.
            EXPECT_TRUE(Texto.contains(u'\n' + c.Endereco + u'\n')) << Texto.toStdString();
            EXPECT_EQ(Mensagens.Ultima().Tipo, mtWarning);
        }
    }

    // No browser at all (nothing to start one on the path): the site link says so too, and starts
    // nothing.
    QTemporaryDir Vazia;
    // The replaced opener has been removed, so the real search for a browser runs here, with a
    // path that leads to an empty folder.
    TVariavelAmbiente Caminho("PATH", QFile::encodeName(Vazia.path()));
    TGravadorMensagens Mensagens;
    // Asking with false reports that nothing can open the site, but warns of nothing.
    EXPECT_FALSE(AbreSiteInternet(false));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(AbreSiteInternet(true));
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TextoEnderecoNaoAberto(QUrl("http://www.exemplo.test/")));
    EXPECT_EQ(TextoEnderecoNaoAberto(QUrl("http://www.exemplo.test/")),
              QStringLiteral("Não foi possível abrir o endereço:\nhttp://www.exemplo.test/\nNenhum navegador "
                             "da Internet deste computador o abriu: abra esse endereço em um navegador, "
                             "neste ou em outro computador."));
}

// The message names the whole address, which can be selected to be copied.
TEST(UtilInterface, AvisoDoEnderecoMostraOEnderecoInteiro) {
    AplicacaoTeste();
    const QUrl Endereco(
        QStringLiteral("https://www.okv.example/PessoaJuridica/VELT/2006/Perguntas/default.htm"));
    bool Visto = false;
    // Queued before the modal dialog blocks. If no dialog is up, Visto stays false and the check
    // at the end fails.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        auto* Rotulo = d->findChild<QLabel*>(QStringLiteral("LbMensagem"));
        // The label must hold the address, let the mouse select it and be at least as wide as the
        // address in its own font.
        Visto =
            Rotulo && Rotulo->text().contains(Endereco.toString()) &&
            (Rotulo->textInteractionFlags() & Qt::TextSelectableByMouse) &&
            // on one line
            Rotulo->contentsRect().width() >= Rotulo->fontMetrics().horizontalAdvance(Endereco.toString());
        EXPECT_FALSE(CapturaTela(*d, QStringLiteral("DialogoMensagem-endereco")).isEmpty());
        EXPECT_EQ(TextosQueNaoCabem(*d), QString());
        d->reject();
    });
    ExibeDialogoMensagem(TextoEnderecoNaoAberto(Endereco), mtWarning, mbOK, 0);
    EXPECT_TRUE(Visto);
}

// A path wider than its room keeps its start and its last name: cut in the middle, or, when that
// cut would reach into a long name, in the folders alone; a name wider than the room still fits it.
TEST(UtilInterface, CaminhoEncurtadoNoMeioComONome) {
    AplicacaoTeste();
    // Widths are measured in the font in use, not given in pixels, so the cases hold with whatever
    // font the machine has.
    const QFontMetrics Medida(QApplication::font());
    const QString Pastas = QStringLiteral("/home/usuario/uma-pasta-bem-comprida/outra-pasta-comprida");
    const QString Longo = QStringLiteral("/Relatorio de Erros de Importacao do Escritorio Central.txt");
    // Room for the long name plus a few letters of the folders, so a cut in the middle of the text
    // would fall inside the name.
    const int Largura =
        Medida.horizontalAdvance(Longo) + Medida.horizontalAdvance(QStringLiteral("/home/usu"));
    struct TCaso {
        QString Caminho;
        int Largura;
        QString Fim; // what must end the text shown
    };
    // The first path fits and must come back whole; the second keeps its short name. The third may
    // lose only folders. In the last the name alone is wider than the room, so Fim is empty, which
    // every text ends with, and only the width and the start are tested.
    const TCaso Casos[] = {
        {QStringLiteral("/tmp/curto.txt"), Largura, QStringLiteral("/tmp/curto.txt")},
        {Pastas + QStringLiteral("/CopSeg"), Largura, QStringLiteral("/CopSeg")},
        {Pastas + Longo, Largura, Longo},
        {Pastas + Longo, Medida.horizontalAdvance(QStringLiteral("/home/usuario")), QString()},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Caminho.toStdString());
        const QString Texto = EncurtaCaminho(c.Caminho, Medida, c.Largura);
        EXPECT_LE(Medida.horizontalAdvance(Texto), c.Largura) << Texto.toStdString();
        EXPECT_TRUE(Texto.startsWith(u'/')) << Texto.toStdString();
        EXPECT_TRUE(Texto.endsWith(c.Fim)) << Texto.toStdString();
        if (Medida.horizontalAdvance(c.Caminho) <= c.Largura) {
            EXPECT_EQ(Texto, c.Caminho);
        }
    }
    // In a label: the text fits it, the whole in its tooltip.
    QWidget Janela;
    Janela.resize(300, 40);
    QLabel Rotulo(&Janela);
    Rotulo.setGeometry(10, 10, 280, 18);
    // The words before the path and the dots after it share the label's 280 pixels, so the path
    // has to be cut to what they leave.
    MostraCaminho(Rotulo, QStringLiteral("Gravando em "), Pastas + QStringLiteral("/CopSeg"),
                  QStringLiteral("..."));
    Janela.show();
    EXPECT_EQ(TextosQueNaoCabem(Janela), QString());
    EXPECT_TRUE(Rotulo.text().endsWith(QStringLiteral("/CopSeg..."))) << Rotulo.text().toStdString();
    EXPECT_EQ(Rotulo.toolTip(), QStringLiteral("Gravando em ") + Pastas + QStringLiteral("/CopSeg..."));
}

TEST(DmGeral, ListaDeImagens) {
    AplicacaoTeste();
    {
        // The global DmGeral points to the living instance. The inner block destroys Dm before the
        // last check, which expects the pointer to be null again.
        TDmGeral Dm;
        EXPECT_EQ(DmGeral, &Dm);
        EXPECT_EQ(Dm.IlCor.Largura(), 24);
        EXPECT_EQ(Dm.IlCor.Altura(), 20);
        // Twice the list's size in both directions; it must be stored as 24 by 20. Adiciona
        // returns the index given to the image, starting at 0.
        QPixmap Grande(48, 40);
        Grande.fill(Qt::red);
        EXPECT_EQ(Dm.IlCor.Adiciona(Grande), 0);
        QPixmap Certa(24, 20);
        Certa.fill(Qt::transparent);
        EXPECT_EQ(Dm.IlCor.Adiciona(Certa), 1);
        EXPECT_EQ(Dm.IlCor.Quantidade(), 2);
        EXPECT_EQ(Dm.IlCor.Imagem(0).size(), QSize(24, 20));
        // With two images the valid indexes are 0 and 1; 2 and -1 give an empty image and an empty
        // icon.
        EXPECT_TRUE(Dm.IlCor.Imagem(2).isNull());
        EXPECT_TRUE(Dm.IlCor.Icone(-1).isNull());
        QImage Tela(30, 30, QImage::Format_ARGB32);
        Tela.fill(Qt::white);
        QPainter Pintor(&Tela);
        // Drawn at (2, 3), the red image covers x from 2 to 25 and y from 3 to 22, so (10, 10)
        // turns red and (1, 1) stays white.
        Dm.IlCor.Desenha(Pintor, 2, 3, 0);
        // Index 7 does not exist and must draw nothing; an image drawn here at (0, 0) would cover
        // the white pixel checked below.
        Dm.IlCor.Desenha(Pintor, 0, 0, 7);
        Pintor.end();
        EXPECT_EQ(Tela.pixelColor(10, 10), QColor(Qt::red));
        EXPECT_EQ(Tela.pixelColor(1, 1), QColor(Qt::white));
    }
    EXPECT_EQ(DmGeral, nullptr);
}
