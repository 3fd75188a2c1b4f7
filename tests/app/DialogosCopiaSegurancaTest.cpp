// The "..." of the backup and restore wizards: the file dialog opens in the folder of the name in
// the edit, else in the remembered folder, else in the program folder (the program's own backup
// folder made when it is the one proposed), never in the process's working folder; in the
// program's language, with the program's filter.

#include "ArquivoIni.h"
#include "CapturaTela.h"
#include "CopiaSegurancaTeste.h"
#include "EsperaEventos.h"
#include "FAssistCopSeg.h"
#include "FAssistRestCopSeg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

class DialogosCopiaSegurancaTest : public TCopiaSegurancaTeste {
protected:
    void SetUp() override {
        TCopiaSegurancaTeste::SetUp();
        // A working folder of its own, as the sources' folder of "./run.sh" is: never offered.
        Anterior = QDir::currentPath();
        QDir().mkpath(Pasta.Arquivo(QStringLiteral("fontes")));
        QDir::setCurrent(Pasta.Arquivo(QStringLiteral("fontes")));
    }
    void TearDown() override {
        QDir::setCurrent(Anterior);
        TCopiaSegurancaTeste::TearDown();
    }

    // What the dialog showed when it opened.
    struct TDialogo {
        QString Nome, Pasta, Filtro, Botao;
    };
    // Presses "..." and closes the dialog that opens, kept as a picture once per name given.
    static TDialogo Abre(QToolButton& Botao, const QString& Imagem) {
        TDialogo Visto;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(
                EsperaAte([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            Visto.Nome = d->objectName();
            Visto.Pasta = d->directory().absolutePath();
            Visto.Filtro = d->selectedNameFilter();
            if (auto* Botoes = d->findChild<QDialogButtonBox*>())
                if (QPushButton* b =
                        Botoes->button(d->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                  : QDialogButtonBox::Open))
                    Visto.Botao = b->text().remove(u'&');
            static QSet<QString> Capturadas;
            if (!Imagem.isEmpty() && !Capturadas.contains(Imagem)) {
                Capturadas.insert(Imagem);
                // The pictures are taken where a package lies: once the list shows it.
                auto* Lista = d->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
                EXPECT_TRUE(
                    EsperaAte([&] { return Lista && Lista->model()->rowCount(Lista->rootIndex()) > 0; }));
                CapturaTela(*d, Imagem);
            }
            d->reject();
        });
        Botao.click();
        return Visto;
    }

    // The wizard on to its page 2 (the whole database), the edit as given, and "..." pressed.
    template <class TAssistente>
    static TDialogo NaPagina2(const std::optional<QString>& Digitado, const QString& Imagem) {
        TAssistente f;
        f.show();
        f.BtnAvancar->click();
        f.BtnAvancar->click();
        EXPECT_EQ(f.PaginaAtual, 2);
        if (Digitado)
            f.EdArquivo->setText(*Digitado);
        return Abre(*f.BitBtn1, Imagem);
    }

    QString Anterior;
};

} // namespace

TEST_F(DialogosCopiaSegurancaTest, PastaInicialPorAjusteEPorNomeDigitado) {
    const QString Programa = QDir::cleanPath(ObtemPastaPrograma());
    const QString CopSeg = Programa + QStringLiteral("/CopSeg");
    const QString Outra = Volume("c") + QStringLiteral("/copias");
    const QString Sumida = Volume("c") + QStringLiteral("/sumiu");
    QDir().mkpath(Outra);
    // Packages of both kinds where the pictures are taken, so that their type shows.
    Pasta.Grava(QStringLiteral("volumes/c/copias/CopSeg.cmp"), "x");
    Pasta.Grava(QStringLiteral("volumes/c/copias/VELT20071234567890912006.dbk"), "x");
    QDir().mkpath(Volume("d"));
    struct TCaso {
        const char* Nome;
        bool Restauracao;
        std::optional<QString> Ultima, Padrao; // DirCsUltimo and DirCsDefault, none when not written
        std::optional<QString> Digitado;       // the edit, none to keep what the page proposed
        QString Esperada;
    };
    const TCaso Casos[] = {
        {"cópia, a primeira: a pasta proposta, criada", false, {}, {}, {}, CopSeg},
        {"cópia, a última pasta", false, Outra, Outra, {}, Outra},
        {"cópia, a última pasta sumiu", false, Sumida, Sumida, {}, Programa},
        {"cópia, pasta digitada", false, {}, {}, Volume("d") + QStringLiteral("/x.cmp"), Volume("d")},
        {"cópia, nome sem pasta: na última pasta", false, Outra, Outra, QStringLiteral("copia.cmp"), Outra},
        {"cópia, nome sem pasta e última pasta sumida", false, Sumida, Sumida, QStringLiteral("copia.cmp"),
         Programa},
        {"cópia, edit vazio", false, Outra, Outra, QString(), Outra},
        {"restauração, sem ajustes", true, {}, {}, {}, Programa},
        {"restauração, a pasta lembrada", true, Outra, Outra, {}, Outra},
        {"restauração, a pasta lembrada sumiu", true, Sumida, Sumida, {}, Programa},
        {"restauração, a pasta de cópias do programa", true, CopSeg, CopSeg, QString(), CopSeg},
        {"restauração, pasta digitada", true, {}, {}, Volume("d") + QStringLiteral("/x.cmp"), Volume("d")},
        {"restauração, nome sem pasta: na pasta lembrada", true, Outra, Outra, QStringLiteral("x.cmp"),
         Outra},
        {"restauração, nome sem pasta e nada lembrado", true, {}, {}, QStringLiteral("x.cmp"), Programa},
    };
    const QString Secao = QStringLiteral("Copia de Seguranca");
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        QDir(CopSeg).removeRecursively();
        QDir(Sumida).removeRecursively();
        QFile::remove(ObtemArquivoConfiguracao());
        if (c.Ultima)
            TArquivoIni::GravaValor(Secao, QStringLiteral("DirCsUltimo"),
                                    QDir::toNativeSeparators(*c.Ultima));
        if (c.Padrao)
            TArquivoIni::GravaValor(Secao, QStringLiteral("DirCsDefault"),
                                    QDir::toNativeSeparators(*c.Padrao));
        if (c.Esperada == CopSeg && c.Restauracao)
            QDir().mkpath(CopSeg);
        const QString Imagem = c.Esperada != Outra ? QString()
                               : c.Restauracao     ? QStringLiteral("FormAssistRestCopSeg-OpenDialog1")
                                                   : QStringLiteral("FormAssistCopSeg-SaveDialog1");
        const TDialogo Visto = c.Restauracao ? NaPagina2<TFormAssistRestCopSeg>(c.Digitado, Imagem)
                                             : NaPagina2<TFormAssistCopSeg>(c.Digitado, Imagem);
        EXPECT_EQ(Visto.Nome, c.Restauracao ? "OpenDialog1" : "SaveDialog1");
        EXPECT_EQ(Visto.Filtro, "Cópias de segurança da base de dados (*.cmp)");
        EXPECT_EQ(Visto.Botao, c.Restauracao ? "Abrir" : "Salvar");
        EXPECT_EQ(Visto.Pasta, QDir::cleanPath(c.Esperada));
        EXPECT_NE(Visto.Pasta, QDir::currentPath());
        // The program's backup folder is made only when the dialog opens in it.
        EXPECT_EQ(QFileInfo(CopSeg).isDir(), c.Esperada == CopSeg);
    }
}
