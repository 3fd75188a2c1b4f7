#include "VorHint.h"
#include "AplicacaoTeste.h"
#include "CapturaTela.h"
#include "Esperas.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QTest>

#include <gtest/gtest.h>

TEST(VorHint, PosicionaBalaoContraATela) {
    struct Caso {
        QPoint Mouse;
        QRect Tela;
        THintDirection Preferida;
        THintDirection Direcao;
        QPoint Posicao;
    };
    // A text of 100 x 30: the balloon needs 116 pixels across, 50 above or 59 below the mouse.
    const QRect Tela(0, 0, 800, 600);
    // clang-format off
    const Caso Casos[] = {
        {{100, 300}, Tela, hdUpRight, hdUpRight, {100, 240}},
        {{750, 300}, Tela, hdUpRight, hdUpLeft, {640, 240}},     // no room to the right
        {{100, 30}, Tela, hdUpRight, hdDownRight, {100, 60}},    // no room above
        {{750, 30}, Tela, hdUpRight, hdDownLeft, {640, 60}},     // a corner: two hand-overs
        {{100, 580}, Tela, hdDownRight, hdUpRight, {100, 520}},  // no room below
        {{50, 300}, Tela, hdUpLeft, hdUpRight, {50, 240}},       // no room to the left
        {{750, 580}, Tela, hdDownLeft, hdUpLeft, {640, 520}},
        {{684, 300}, Tela, hdUpRight, hdUpRight, {684, 240}},    // exactly fits
        {{685, 300}, Tela, hdUpRight, hdUpLeft, {575, 240}},
        // A screen too small for any balloon: every direction is tried once, the last one stays.
        {{50, 25}, QRect(0, 0, 100, 50), hdUpRight, hdUpLeft, {-60, -35}},
        {{50, 25}, QRect(0, 0, 100, 50), hdDownRight, hdDownLeft, {-60, 55}},
        // A second screen to the right of the first.
        {{1700, 300}, QRect(1600, 0, 800, 600), hdUpLeft, hdUpRight, {1700, 240}},
    };
    // clang-format on
    for (const Caso& c : Casos) {
        const TPosicaoBalao R = PosicionaBalao(c.Mouse, QSize(100, 30), c.Tela, c.Preferida);
        EXPECT_EQ(R.Direcao, c.Direcao) << c.Mouse.x() << "," << c.Mouse.y();
        EXPECT_EQ(R.Posicao, c.Posicao) << c.Mouse.x() << "," << c.Mouse.y();
    }
    EXPECT_EQ(TamanhoBalao(QSize(100, 30), hdUpLeft), QSize(122, 50));
    EXPECT_EQ(TamanhoBalao(QSize(100, 30), hdDownLeft), QSize(122, 59));
}

TEST(VorHint, TempoDaDicaPeloTamanhoDoTexto) {
    struct Caso {
        int Caracteres;
        int Tempo;
    };
    const Caso Casos[] = {{0, 1300}, {15, 1300}, {16, 1320}, {100, 7200}};
    for (const Caso& c : Casos)
        EXPECT_EQ(TempoOcultaDica(QString(c.Caracteres, u'x')), c.Tempo) << c.Caracteres;
}

namespace {

class TGridDica : public TVeltCustomGrid {
public:
    TGridDica() {
        SetColCount(3);
        SetRowCount(3);
        resize(300, 200);
    }
};

} // namespace

TEST(VorHint, DicaDeCelulaDaGrade) {
    AplicacaoTeste();
    TVorHint Componente;
    EXPECT_EQ(TVorHint::LocalizaComponente(), &Componente);
    TGridDica Grid;
    Grid.show();
    Grid.OnHint = [](int ACol, int ARow, QString& Valor, bool& PodeMostrar) {
        Valor = QStringLiteral("Célula %1,%2").arg(ACol).arg(ARow);
        PodeMostrar = ARow != 2;
    };
    struct Caso {
        int Col, Row;
        bool Mostra;
    };
    for (const Caso& c : {Caso{1, 1, true}, Caso{2, 1, true}, Caso{1, 2, false}}) {
        const QRect Celula = Grid.RetanguloCelula(c.Col, c.Row);
        TInfoDica Info;
        Info.Texto = QStringLiteral("da grade, longa o bastante para durar mais que o mínimo");
        Info.Controle = Grid.viewport();
        Info.PosicaoMouse = Grid.viewport()->mapToGlobal(Celula.center());
        Componente.AoMostrarDica(Info);
        EXPECT_EQ(Info.Texto, QStringLiteral("Célula %1,%2").arg(c.Col).arg(c.Row));
        EXPECT_EQ(Info.PodeMostrar, c.Mostra);
        // The time-out comes from the text given, before the grid replaced it.
        EXPECT_EQ(Info.TempoOculta, 70 * 55 + 200);
        EXPECT_EQ(
            Info.RetanguloCursor,
            QRect(Grid.viewport()->mapToGlobal(Celula.topLeft()), Celula.size()).adjusted(-1, -1, 1, 1));
    }
}

TEST(VorHint, BalaoNaoTomaFocoNemAtivacao) {
    AplicacaoTeste();
    TVorHint Componente;
    Componente.HintRadius = 14;
    Componente.HintShadowColor = Qt::black;
    QFont Fonte(QStringLiteral("Arial"));
    Fonte.setPixelSize(11);
    Componente.SetHintFont(Fonte);
    QLineEdit Campo;
    Campo.setToolTip(QStringLiteral("Informe o valor do rendimento tributável do mês"));
    Campo.show();
    Campo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Campo, PrazoEsperaMs));
    Campo.setFocus();

    // Inactive: no balloon.
    TInfoDica Info;
    Info.Texto = Campo.toolTip();
    Info.Controle = &Campo;
    Info.PosicaoMouse = QPoint(100, 300);
    Componente.AoMostrarDica(Info);
    Componente.MostraDica(Info, QRect(0, 0, 800, 600));
    EXPECT_EQ(Componente.Balao(), nullptr);

    Componente.SetHintActive(true);
    for (THintDirection D : {hdUpRight, hdUpLeft, hdDownRight, hdDownLeft}) {
        Componente.HintDirection = D;
        Info.PosicaoMouse = QPoint(400, 300);
        Componente.MostraDica(Info, QRect(0, 0, 800, 600));
        TNewHint* Balao = Componente.Balao();
        ASSERT_NE(Balao, nullptr);
        EXPECT_TRUE(Balao->isVisible());
        EXPECT_EQ(Balao->Direcao(), D);
        EXPECT_TRUE(Campo.hasFocus());
        EXPECT_EQ(QApplication::activeWindow(), &Campo);
        // The tail's tip: at the mouse on the right, six pixels past it on the left; the balloon
        // ends 10 pixels above the mouse or starts 30 below it.
        const QRect G = Balao->geometry();
        const bool Direita = D == hdUpRight || D == hdDownRight;
        EXPECT_EQ(Direita ? G.left() : G.left() + G.width() - 6, Direita ? 400 : 406) << int(D);
        EXPECT_EQ(DirecaoAbaixo(D) ? G.top() : G.top() + G.height(), DirecaoAbaixo(D) ? 330 : 290) << int(D);
        const char* Nomes[] = {"cima-direita", "cima-esquerda", "baixo-direita", "baixo-esquerda"};
        EXPECT_FALSE(
            GravaImagem(Balao->Imagem(), QStringLiteral("VorHint-") + QLatin1String(Nomes[D])).isEmpty());
    }
    // A key or a click puts it away.
    QTest::keyClick(&Campo, Qt::Key_A);
    EXPECT_FALSE(Componente.Balao()->isVisible());
}

// The application's hint event of a grid cell becomes a balloon with the cell's own text.
TEST(VorHint, EventoDeDicaDaGradeViraBalao) {
    AplicacaoTeste();
    TVorHint Componente;
    Componente.SetHintActive(true);
    TGridDica Grid;
    Grid.setToolTip("geral");
    Grid.OnHint = [](int ACol, int ARow, QString& Valor, bool&) {
        Valor = QStringLiteral("%1/%2").arg(ACol).arg(ARow);
    };
    Grid.show();
    const QPoint Ponto = Grid.RetanguloCelula(2, 1).center();
    QHelpEvent Evento(QEvent::ToolTip, Ponto, Grid.viewport()->mapToGlobal(Ponto));
    QApplication::sendEvent(Grid.viewport(), &Evento);
    ASSERT_NE(Componente.Balao(), nullptr);
    EXPECT_TRUE(Componente.Balao()->isVisible());
    EXPECT_EQ(Componente.Balao()->windowTitle(), u"2/1");
    // A key puts it away.
    QTest::keyClick(&Grid, Qt::Key_Shift);
    EXPECT_FALSE(Componente.Balao()->isVisible());
}

TEST(VorHint, PausaDaAplicacaoSobreviveAOutroEstilo) {
    AplicacaoTeste();
    const auto Pausa = [] { return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay); };
    {
        TVorHint Componente;
        EXPECT_EQ(Pausa(), Componente.GetHintPauseTime());
    }
    DefinePausaDicaAplicacao(700);
    EXPECT_EQ(Pausa(), 700);
    // Whoever replaces the style deletes the one that held the pause: the next change must not
    // write into it, and must reach the application again.
    QApplication::setStyle(new QProxyStyle);
    DefinePausaDicaAplicacao(300);
    EXPECT_EQ(Pausa(), 300);
    TVorHint Outro;
    EXPECT_EQ(Pausa(), Outro.GetHintPauseTime());
}
