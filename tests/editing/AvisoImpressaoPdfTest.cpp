// A print that goes straight to the built-in PDF printer names the file it wrote, in one message of
// the program's real message dialog; several files of one command in one message; a failed print
// names none. (A real printer registers no file: this machine has no print queue to show it.)

#include "../reports/RelatorioTeste.h"
#include "CapturaTela.h"
#include "DialogoMensagem.h"
#include "FRelPendencias.h"
#include "PastaTemporaria.h"
#include "UtilImpressora.h"
#include "VeltVerifica.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The messages the program's own dialog showed while it lives, each closed with its OK.
class TDialogosVistos {
public:
    TDialogosVistos() {
        DefineExibeMensagem(&ExibeDialogoMensagem);
        QObject::connect(&FRelogio, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The print's gauge is modal too, and no message.
            if (!d || !d->isVisible() || d->objectName() != u"DialogoMensagem")
                return;
            QString Texto;
            for (const QLabel* l : d->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    Texto = l->text();
            Vistos << d->windowTitle() + u'|' + Texto;
            if (Texto.startsWith(u"A impressão foi gravada no arquivo"))
                CapturaTela(*d, QStringLiteral("DialogoMensagem-impressao-pdf"));
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == u"OK") {
                    b->click();
                    return;
                }
            d->reject();
        });
        FRelogio.start(20);
    }
    ~TDialogosVistos() { DefineExibeMensagem(nullptr); }
    TDialogosVistos(const TDialogosVistos&) = delete;
    TDialogosVistos& operator=(const TDialogosVistos&) = delete;

    QStringList Vistos;

private:
    QTimer FRelogio;
};

class AvisoImpressaoPdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstalaImprimePendencias();
        // What this test looks at, which the printer of the tests keeps quiet.
        DefineAvisoImpressaoPdf(true);
    }
    void TearDown() override { DefineImprimePendencias({}); }
    void Imprime() { ImprimePendencias(false, Frame.CdsVerifica->Linhas(), 0, 0); }

    QApplication& App = AplicacaoTeste();
    TPastaTemporaria Pasta;
    TSoImpressoraPdf Pdf{Pasta.Arquivo(QStringLiteral("pdf"))};
    TFrVeltVerifica Frame;
};

} // namespace

TEST_F(AvisoImpressaoPdfTest, ImpressaoDiretaNomeiaOArquivoGravado) {
    struct TCaso {
        const char* Nome;
        std::function<void()> Imprime;
        int Arquivos; // the PDF files the message names
    };
    const TCaso Casos[] = {
        {"um relatório", [this] { Imprime(); }, 1},
        {"dois relatórios de um comando",
         [this] {
             const TAvisoImpressaoPdf Comando;
             Imprime();
             Imprime();
         },
         2},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        const QStringList Antes = Pdf.Arquivos();
        TDialogosVistos Dialogos;
        c.Imprime();
        QStringList Novos = Pdf.Arquivos();
        for (const QString& a : Antes)
            Novos.removeAll(a);
        ASSERT_EQ(Novos.size(), c.Arquivos);
        QStringList Nativos;
        for (const QString& a : Novos)
            Nativos << QDir::toNativeSeparators(a);
        EXPECT_EQ(
            Dialogos.Vistos,
            QStringList{QStringLiteral("Informação|") +
                        (c.Arquivos == 1 ? QStringLiteral("A impressão foi gravada no arquivo PDF:\n")
                                         : QStringLiteral("A impressão foi gravada nos arquivos PDF:\n")) +
                        Nativos.join(u'\n')});
    }
}

TEST_F(AvisoImpressaoPdfTest, FalhaNaoNomeiaArquivo) {
    // A PDF folder that cannot be made: the failure is told, and nothing else.
    Pasta.Grava(QStringLiteral("arquivo"), "x");
    TArquivoIni::GravaValor(QStringLiteral("Impressao"), QStringLiteral("PastaPdf"),
                            Pasta.Arquivo(QStringLiteral("arquivo/pdf")));
    {
        TDialogosVistos Dialogos;
        Imprime();
        ASSERT_EQ(Dialogos.Vistos.size(), 1);
        EXPECT_TRUE(Dialogos.Vistos[0].startsWith(u"Erro|Não foi possível"))
            << Dialogos.Vistos[0].toStdString();
    }
}

// A long batch names its first ten files and counts the others.
TEST(AvisoImpressaoPdf, LoteLongoNomeiaDezEContaOsOutros) {
    QStringList Arquivos;
    for (int i = 1; i <= 12; ++i)
        Arquivos << QStringLiteral("/pdf/Comprovante %1.pdf").arg(i);
    const QStringList Linhas = TextoArquivosImpressos(Arquivos).split(u'\n');
    ASSERT_EQ(Linhas.size(), 12);
    EXPECT_EQ(Linhas.front(), "A impressão foi gravada nos arquivos PDF:");
    EXPECT_EQ(Linhas[10], "/pdf/Comprovante 10.pdf");
    EXPECT_EQ(Linhas.back(), "e mais 2 arquivos.");
}
