/*
 * Builds small windows whose texts fit or fail to fit, and compares the report of
 * TextosQueNaoCabem with what each should give: an empty string for a window in order, or a text
 * that names the fault. The table holds one builder per layout; the first test runs each on a new
 * TJanela, shows it and reads the report. The other two tests cover a window read without being
 * shown and an edit holding a path, where NomeDoArquivoNaoAparece asks only for the file's name.
 */
#include "CabeTexto.h"
#include "AplicacaoTeste.h"
#include "VeltCustomGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A window of 300 x 200 with whatever the case puts in it.
struct TJanela {
    QWidget Janela;
    TJanela() {
        AplicacaoTeste();
        Janela.resize(300, 200);
    }
    // The new control is a child of Janela, which deletes it, and sits at fixed coordinates with
    // no layout to widen it, so the case decides exactly how much room a text gets. The name is
    // what the report quotes, as in QLabel "Lb"; cases that expect no fault leave it out.
    template <class T> T* Poe(const QRect& Onde, const QString& Nome = {}) {
        auto* W = new T(&Janela);
        W->setGeometry(Onde);
        W->setObjectName(Nome);
        return W;
    }
};

// A grid of one row of titles and one of cells, its texts given.
class TGradeTextos : public TVeltCustomGrid {
public:
    using TVeltCustomGrid::TVeltCustomGrid;
    QString Titulo;
    QString Celula;
    // Row 0 gives the title in every column. Both texts are read at each call, so a case may set
    // them after placing the grid.
    QString ObtemTextoCelula(int, int ARow) const override { return ARow == 0 ? Titulo : Celula; }
};

struct TCaso {
    const char* Nome;
    std::function<void(TJanela&)> Monta;
    const char* Falha; // a part of the report, or nullptr when everything fits
};

// One long text serves both outcomes: a label 60 pixels wide fails with it, while the same words
// pass when wrapped in a label of 120 x 100 or held in a cell.
const QString Longo = QStringLiteral("Um texto bem mais largo que o seu controle");

const TCaso Casos[] = {
    {"RotuloQueCabe",
     [](TJanela& j) {
         j.Poe<QLabel>({10, 10, 280, 20})->setText(QStringLiteral("Nome"));
     },
     nullptr},
    {"RotuloEstreito",
     [](TJanela& j) {
         j.Poe<QLabel>({10, 10, 60, 20}, "Lb")->setText(Longo);
     },
     "QLabel \"Lb\""},
    {"RotuloBaixo",
     [](TJanela& j) {
         // Wide enough, but 5 pixels are less than the height of a line, so the fault lies in the
         // height alone.
         j.Poe<QLabel>({10, 10, 200, 5}, "Lb")->setText(QStringLiteral("Nome"));
     },
     "cortado"},
    {"RotuloQuebradoQueCabe",
     [](TJanela& j) {
         auto* Rotulo = j.Poe<QLabel>({10, 10, 120, 100});
         Rotulo->setWordWrap(true);
         Rotulo->setText(Longo);
     },
     nullptr},
    {"RotuloForaDaJanela",
     [](TJanela& j) {
         // The label is 200 wide but starts at 260 in a window of 300, so only 40 pixels of it can
         // show.
         j.Poe<QLabel>({260, 10, 200, 20}, "Lb")->setText(Longo);
     },
     "QLabel \"Lb\""},
    {"BotaoEstreito",
     [](TJanela& j) {
         j.Poe<QPushButton>({10, 10, 50, 24}, "Bt")->setText(QStringLiteral("&Confirmar"));
     },
     "QPushButton \"Bt\""},
    {"CaixaDeMarcacaoEstreita",
     [](TJanela& j) {
         j.Poe<QCheckBox>({10, 10, 60, 20}, "Cb")->setText(QStringLiteral("Imprimir Recibo"));
     },
     "QCheckBox \"Cb\""},
    {"EditQueCabe",
     [](TJanela& j) {
         j.Poe<QLineEdit>({10, 10, 200, 24})->setText(QStringLiteral("123,45"));
     },
     nullptr},
    {"EditEstreito",
     [](TJanela& j) {
         j.Poe<QLineEdit>({10, 10, 50, 24}, "Ed")->setText(QStringLiteral("11.222.333/0001-81"));
     },
     "QLineEdit \"Ed\""},
    {"EditBaixo",
     [](TJanela& j) {
         j.Poe<QLineEdit>({10, 10, 200, 9}, "Ed")->setText(QStringLiteral("123,45"));
     },
     "QLineEdit \"Ed\""},
    {"TituloDoQuadroLargo",
     [](TJanela& j) {
         j.Poe<QGroupBox>({10, 10, 60, 60}, "Gb")->setTitle(QStringLiteral("Rendimentos Tributáveis"));
     },
     "QGroupBox \"Gb\""},
    {"ControleSobreOTituloDoQuadro",
     [](TJanela& j) {
         auto* Quadro = j.Poe<QGroupBox>({10, 10, 280, 100}, "Gb");
         Quadro->setTitle(QStringLiteral("Evento"));
         auto* Edit = new QLineEdit(Quadro);
         Edit->setObjectName(QStringLiteral("Ed"));
         // At y = 0 inside the frame the edit lies over the line where the title is drawn. The
         // report gives the frame by its title, Evento, not by its object name.
         Edit->setGeometry(2, 0, 200, 22);
     },
     "fora de \"Evento\""},
    {"TextoCobertoPorOutroControle",
     [](TJanela& j) {
         j.Poe<QLabel>({10, 10, 200, 20}, "Lb")->setText(QStringLiteral("Data do Evento"));
         // Created after the label, so stacked above it: it hides the text from x = 40 on. The
         // edit is empty, which leaves the label as the only text at stake.
         j.Poe<QLineEdit>({40, 12, 100, 22}, "Ed");
     },
     "coberto por QLineEdit \"Ed\""},
    {"TextosSobrepostos",
     [](TJanela& j) {
         j.Poe<QLabel>({10, 10, 200, 20}, "Um")->setText(QStringLiteral("Este beneficiário"));
         // Moved down 4 pixels against a height of 20, so the two labels share 16 rows. A label
         // fills no background by default, and both texts would be drawn mixed.
         j.Poe<QLabel>({10, 14, 200, 20}, "Outro")->setText(QStringLiteral("pertence a um Fundo"));
     },
     "sobre"},
    {"TituloDeGradeCortado",
     [](TJanela& j) {
         // A view does not own the model it is given, so the window is made its parent.
         auto* Modelo = new QStandardItemModel(2, 2, &j.Janela);
         Modelo->setHorizontalHeaderLabels(
             {QStringLiteral("Nome Empresarial do Beneficiário"), QStringLiteral("B")});
         auto* Lista = j.Poe<QTableView>({0, 0, 300, 200});
         Lista->setModel(Modelo);
         // Must follow setModel: until then the header has no section 0 to resize.
         Lista->setColumnWidth(0, 60);
     },
     "título \"Nome Empresarial do Beneficiário\""},
    {"CelulaDeListaEncurtadaDePropósito",
     [](TJanela& j) {
         auto* Modelo = new QStandardItemModel(1, 1, &j.Janela);
         Modelo->setHorizontalHeaderLabels({QStringLiteral("A")});
         Modelo->setItem(0, 0, new QStandardItem(Longo));
         auto* Lista = j.Poe<QTableView>({0, 0, 300, 200});
         Lista->setModel(Modelo);
         // The same 60 pixels that make a title a fault are accepted for a cell, whose text the
         // view shortens by itself.
         Lista->setColumnWidth(0, 60);
     },
     nullptr},
    {"CelulaDeGradeLongaEncurtada",
     [](TJanela& j) {
         auto* Grade = j.Poe<TGradeTextos>({0, 0, 300, 200});
         Grade->SetColCount(2);
         Grade->SetRowCount(2);
         Grade->SetFixedCols(0);
         Grade->SetColWidths(0, 60);
         Grade->Titulo = QStringLiteral("Nome");
         // Only the cell is too long for its column; the short title keeps row 0 out of the
         // report.
         Grade->Celula = Longo;
     },
     nullptr},
    {"TituloDeGradeBaixo",
     [](TJanela& j) {
         auto* Grade = j.Poe<TGradeTextos>({0, 0, 300, 200}, "Grade");
         Grade->SetColCount(2);
         Grade->SetRowCount(2);
         Grade->SetFixedCols(0);
         Grade->SetRowHeights(0, 5);
         Grade->Titulo = QStringLiteral("Nome");
     },
     "cortado"},
    {"ConteudoRoladoParaForaDaVista",
     [](TJanela& j) {
         auto* Area = j.Poe<QScrollArea>({0, 0, 300, 200});
         // Created without a parent because setWidget hands it over to the scroll area, which then
         // deletes it.
         auto* Conteudo = new QWidget;
         Conteudo->resize(280, 600);
         (new QLabel(Longo, Conteudo))->setGeometry(0, 560, 280, 20);
         // The content is 600 high in a view of 200 and its label starts at 560, so it is out of
         // sight until scrolled. What scrolling can reach is no fault.
         Area->setWidget(Conteudo);
     },
     nullptr},
    {"AbaEncurtadaSemDica",
     [](TJanela& j) {
         auto* Abas = j.Poe<QTabBar>({0, 0, 300, 26}, "Abas");
         Abas->setElideMode(Qt::ElideRight);
         // With no scroll buttons the three long tabs must share 300 pixels and shorten their
         // texts, and no tab has a tooltip to give the whole one.
         Abas->setUsesScrollButtons(false);
         for (int i = 0; i < 3; ++i)
             Abas->addTab(QStringLiteral("Comprovante de Rendimentos %1").arg(i));
     },
     "encurtada"},
};

} // namespace

// Each fault a person would see is named, and what fits (or is shortened on purpose) passes.
TEST(CabeTexto, ApontaOQueNaoCabeEAceitaOQueCabe) {
    for (const TCaso& Caso : Casos) {
        TJanela j;
        Caso.Monta(j);
        j.Janela.show();
        const QString Relato = TextosQueNaoCabem(j.Janela);
        // A window in order must give an empty report, so a single needless complaint fails its
        // case.
        if (Caso.Falha == nullptr)
            EXPECT_EQ(Relato, QString()) << Caso.Nome;
        else
            EXPECT_TRUE(Relato.contains(QString::fromUtf8(Caso.Falha)))
                << Caso.Nome << ": " << Relato.toStdString();
    }
}

// A window never shown is laid out as showing it would before it is read.
TEST(CabeTexto, JanelaNuncaMostradaSegueSeuLeiaute) {
    AplicacaoTeste();
    QWidget Janela;
    auto* Leiaute = new QVBoxLayout(&Janela);
    auto* Rotulo = new QLabel(Longo);
    Leiaute->addWidget(Rotulo);
    Janela.resize(400, 100);
    EXPECT_EQ(TextosQueNaoCabem(Janela), QString());
    // The label gets the window's 400 pixels less the layout's margins. A child that was never
    // laid out keeps Qt's default width of 100, so more than 300 shows that the layout ran.
    EXPECT_GT(Rotulo->width(), 300);
}

// A path longer than its field: the field cuts it, and what must read is the file's name at its end,
// where setting the text leaves the cursor; scrolled back to the start, the name is out of sight.
TEST(CabeTexto, CampoDeCaminhoMostraONomeDoArquivo) {
    TJanela j;
    auto* Campo = j.Poe<QLineEdit>({10, 10, 200, 24}, "EdArquivo");
    const QString Nome = QStringLiteral("Relatório Analítico.pdf");
    Campo->setText(QStringLiteral("/tmp/uma-pasta-temporaria-bem-comprida/outra-pasta-comprida/") + Nome);
    j.Janela.show();
    EXPECT_EQ(NomeDoArquivoNaoAparece(*Campo), QString());
    // The last argument lists the fields judged by the file's name instead of by their whole text;
    // the next check reads the same field without it and finds it cut.
    EXPECT_EQ(TextosQueNaoCabem(j.Janela, {}, {Campo}), QString());
    // Any other edit still shows its whole text.
    EXPECT_TRUE(TextosQueNaoCabem(j.Janela).contains(u"cortado"))
        << TextosQueNaoCabem(j.Janela).toStdString();

    Campo->setCursorPosition(0);
    EXPECT_TRUE(NomeDoArquivoNaoAparece(*Campo).contains(Nome))
        << NomeDoArquivoNaoAparece(*Campo).toStdString();
    EXPECT_TRUE(TextosQueNaoCabem(j.Janela, {}, {Campo}).contains(u"não aparece"));
    // A name wider than the field never reads whole.
    Campo->setText(QStringLiteral("/tmp/") + Longo + Longo);
    EXPECT_FALSE(NomeDoArquivoNaoAparece(*Campo).isEmpty());
    // A field cut by the window shows only what the window leaves.
    Campo->setText(QStringLiteral("/tmp/a.pdf"));
    // Only x from 250 to 300 is inside the window, while the right alignment puts the short path
    // near x = 450: it fits its field and still cannot be seen.
    Campo->setGeometry(250, 10, 200, 24);
    Campo->setAlignment(Qt::AlignRight);
    EXPECT_FALSE(NomeDoArquivoNaoAparece(*Campo).isEmpty());
}
