// Qt's own windows and menus in the program's language: the print dialog, the program's file dialog
// and a field's context menu, with Qt's Brazilian Portuguese translation as Qt installs it (the test
// fails when it is missing), and the file dialog's types named by the program's filters.

#include "AplicacaoTeste.h"
#include "CapturaTela.h"
#include "DialogoArquivo.h"
#include "EsperaEventos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Drops every '&', so "&Salvar" compares equal to "Salvar". The text is taken by value because
// remove changes it in place.
QString SemAtalho(QString Texto) {
    return Texto.remove(u'&');
}

// What the user reads in a window: its title, buttons, labels and the entries of its lists.
QStringList TextosDaJanela(const QWidget& Janela) {
    QStringList Textos{Janela.windowTitle()};
    // isVisibleTo leaves out the buttons that are hidden inside the window, whose text the user
    // cannot read.
    for (const auto* b : Janela.findChildren<QAbstractButton*>())
        if (b->isVisibleTo(&Janela))
            Textos << SemAtalho(b->text());
    for (const auto* l : Janela.findChildren<QLabel*>())
        if (l->isVisibleTo(&Janela))
            Textos << SemAtalho(l->text());
    // Entries are read by index because a closed list shows only its current one. Lists are taken
    // whether visible or not.
    for (const auto* c : Janela.findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i)
            Textos << c->itemText(i);
    // Buttons with only an icon and windows without a title add empty strings, which say nothing
    // about the language.
    Textos.removeAll(QString());
    return Textos;
}

// Opens a modal dialog, takes its texts and picture once it is up, and closes it.
QStringList TextosDoDialogo(QDialog& Dialogo, const QString& Imagem) {
    QStringList Textos;
    // Set before exec(), which blocks: the function runs inside the dialog's own event loop. Its
    // references stay valid because exec() returns only after it closes the dialog.
    QTimer::singleShot(0, [&] {
        // A timer of 0 ms can fire before the dialog is the active modal window, hence the wait.
        EXPECT_TRUE(EsperaAte([&] { return QApplication::activeModalWidget() == &Dialogo; }));
        QCoreApplication::processEvents();
        Textos = TextosDaJanela(Dialogo);
        CapturaTela(Dialogo, Imagem);
        // Ends exec() even when an expectation above failed; otherwise the test would hang.
        Dialogo.reject();
    });
    Dialogo.exec();
    return Textos;
}

} // namespace

TEST(TraducaoQt, DialogosEMenuDeContextoEmPortugues) {
    AplicacaoTeste();
    // Without the translation file every text below would stay in English, so the test stops here
    // with the likely cause instead of failing on each word.
    ASSERT_TRUE(QFile::exists(
        QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_pt_BR.qm"))))
        << "qt6-translations-l10n não instalado";
    QPrinter Impressora;
    // Writing to PDF lets the dialog open without an installed printer.
    Impressora.setOutputFormat(QPrinter::PdfFormat);
    QPrintDialog Impressao(&Impressora);
    TDialogoArquivo Arquivo(nullptr, {QStringLiteral("Cópias de segurança de declaração (*.dbk)")});
    Arquivo.setAcceptMode(QFileDialog::AcceptSave);
    Arquivo.setDirectory(QDir::tempPath());
    QLineEdit Campo;
    // Qt hands this menu over to the caller, who must delete it.
    const std::unique_ptr<QMenu> Menu(Campo.createStandardContextMenu());

    // Textos is a function so that each dialog opens inside the loop, under its own trace. All of
    // Portugues must be found and none of Ingles.
    struct TCaso {
        const char* Nome;
        std::function<QStringList()> Textos;
        QStringList Portugues, Ingles;
    };
    const TCaso Casos[] = {
        {"impressão",
         [&] { return TextosDoDialogo(Impressao, QStringLiteral("QPrintDialog-pdf")); },
         {"Imprimir", "Cancelar", "Opções >>", "Arquivo de saída:"},
         {"Print", "Cancel", "Options >>", "Output file:"}},
        {"arquivo",
         [&] { return TextosDoDialogo(Arquivo, QStringLiteral("QFileDialog-salvar")); },
         {"Salvar", "Cancelar"},
         {"Save", "Cancel", "Save As", "Look in:", "File name:"}},
        {"menu de contexto",
         [&] {
             QStringList Textos;
             // Qt puts the shortcut after a tab in the entry's text, so "&Desfazer\tCtrl+Z" is
             // reduced to "Desfazer".
             for (const QAction* a : Menu->actions())
                 Textos << SemAtalho(a->text()).section(u'\t', 0, 0);
             return Textos;
         },
         {"Desfazer", "Copiar", "Colar"},
         {"Undo", "Copy", "Paste", "Select All"}},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        const QStringList Textos = c.Textos();
        for (const QString& t : c.Portugues)
            EXPECT_TRUE(Textos.contains(t)) << t.toStdString() << ": " << Textos.join(" | ").toStdString();
        // contains compares whole entries: the absence of "Save" says nothing about "Save As", so
        // both are listed.
        for (const QString& t : c.Ingles)
            EXPECT_FALSE(Textos.contains(t)) << t.toStdString() << ": " << Textos.join(" | ").toStdString();
    }
}

// The "Type" column names the program's files by the dialog's filters; others keep their type.
TEST(TraducaoQt, DialogoDeArquivoNomeiaOsArquivosDoPrograma) {
    AplicacaoTeste();
    QTemporaryDir Pasta;
    // One file for each named filter, plus an .xml that only "(*)" takes. The upper-case .CMP
    // checks that the match with *.cmp ignores case.
    for (const char* Nome : {"VELT2007123.dbk", "CopSeg.CMP", "dados.txt", "outro.xml"}) {
        QFile f(Pasta.filePath(QLatin1String(Nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder also matches "(*)" but must keep its own type, "Pasta".
    ASSERT_TRUE(QDir(Pasta.path()).mkdir(QStringLiteral("sub")));
    TDialogoArquivo Dialogo(nullptr,
                            {QStringLiteral("Cópias de segurança de declaração (*.dbk)"),
                             QStringLiteral("Cópias de segurança da base de dados (*.cmp)"),
                             QStringLiteral("Arquivo texto (*.txt)"), QStringLiteral("Todos arquivos (*)")});
    Dialogo.setDirectory(Pasta.path());
    // Chosen so that the dialog lists all four files and not those of a single type.
    Dialogo.selectNameFilter(QStringLiteral("Todos arquivos (*)"));
    // The dialog has no accessor for its model, so it is looked up among its children; without it
    // nothing below can be read.
    auto* Modelo = Dialogo.findChild<QFileSystemModel*>();
    ASSERT_NE(Modelo, nullptr);
    // Column 2 of QFileSystemModel is the type; index takes the full path, whose column 0 is the
    // name.
    const auto Tipo = [&](const char* Nome) {
        const QModelIndex i = Modelo->index(Pasta.filePath(QLatin1String(Nome)), 0);
        return Modelo->data(i.siblingAtColumn(2)).toString();
    };
    // The model reads the folder in another thread, so the types are empty at first.
    ASSERT_TRUE(EsperaAte([&] { return !Tipo("outro.xml").isEmpty(); }));
    EXPECT_EQ(Tipo("VELT2007123.dbk"), "Cópias de segurança de declaração");
    EXPECT_EQ(Tipo("CopSeg.CMP"), "Cópias de segurança da base de dados");
    EXPECT_EQ(Tipo("dados.txt"), "Arquivo texto");
    EXPECT_NE(Tipo("outro.xml"), "Todos arquivos");
    EXPECT_FALSE(Tipo("outro.xml").isEmpty());
    EXPECT_EQ(Tipo("sub"), "Pasta");
}
