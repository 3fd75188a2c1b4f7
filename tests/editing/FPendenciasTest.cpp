// The pendency window: its run on the open declaration, the deferred close, the blocked window and
// the keys.

#include "FPendencias.h"
#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DeclaracoesVerifica.h"
#include "Erros.h"
#include "EsperaEventos.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Records the keys that reach a widget.
class TTeclasRecebidas : public QObject {
public:
    bool eventFilter(QObject*, QEvent* Evento) override {
        if (Evento->type() == QEvent::KeyPress)
            Teclas.push_back(static_cast<QKeyEvent*>(Evento)->key());
        return false;
    }
    std::vector<int> Teclas;
};

class FPendenciasTest : public TColecoesBancoTeste {
protected:
    void TearDown() override {
        if (FoPendencias) {
            EsperaAte([] { return FoPendencias->FrVeltVerifica->Concluida; });
            LiberaPendencias();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DefineGanchoPendenciasAbertas({});
        TColecoesBancoTeste::TearDown();
    }
    QApplication& App = AplicacaoTeste();
};

} // namespace

TEST_F(FPendenciasTest, VerificaADeclaracaoAbertaEFechaDepois) {
    TDeclaracaoVerifica d;
    d.Velt.SetInRetific(QStringLiteral("R"));
    ASSERT_TRUE(d.Inclui());
    EXPECT_FALSE(PendenciasAbertas());
    QWidget Principal;
    Principal.resize(1000, 700);
    Principal.show();
    ExibePendencias(&d.Velt, {}, &Principal);
    ASSERT_NE(FoPendencias, nullptr);
    EXPECT_TRUE(PendenciasAbertas());
    EXPECT_EQ(FoPendencias->windowTitle(), QStringLiteral("Verificação de Pendências"));
    // A tool window of the window it belongs to: over it, and never in the task bar.
    EXPECT_EQ(FoPendencias->windowType(), Qt::Tool);
    EXPECT_EQ(FoPendencias->parentWidget(), &Principal);
    TFrVeltVerifica& f = *FoPendencias->FrVeltVerifica;
    ASSERT_TRUE(EsperaAte([&] { return f.CdsVerifica->Quantidade() > 0 && f.Concluida; }));
    EXPECT_EQ(f.Lista, QStringList{d.Entrada()});
    EXPECT_TRUE(f.SemErros());
    EXPECT_TRUE(FoPendencias->isVisible());
    // The model's own messages stay quiet while the window exists.
    EXPECT_EQ(TErro::ExibeMensagem(QStringLiteral("x"), mtError, mbOK, 0), 0);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    QDir().mkpath(QStringLiteral(VELT_PASTA_IMAGENS));
    EXPECT_FALSE(CapturaTela(*FoPendencias, QStringLiteral("pendencias-janela")).isEmpty());
    EXPECT_EQ(TextosQueNaoCabem(*FoPendencias), QString());
    // Hidden (as "Localizar" does) the window lets the fields' messages through...
    FoPendencias->hide();
    EXPECT_FALSE(PendenciasAbertas());
    TErro::ExibeMensagem(QStringLiteral("y"), mtError, mbOK, 0);
    EXPECT_EQ(Mensagens.Quantidade(), 1u);
    // ...and the next verification brings it back, quiet again.
    ExibePendencias(&d.Velt, {}, &Principal);
    EXPECT_TRUE(FoPendencias->isVisible());
    EXPECT_TRUE(PendenciasAbertas());
    ASSERT_TRUE(EsperaAte([&] { return f.Concluida; }));
    FoPendencias->close();
    EXPECT_TRUE(EsperaAte([] { return FoPendencias == nullptr; }));
    EXPECT_FALSE(PendenciasAbertas());
}

TEST_F(FPendenciasTest, FecharDuranteUmPercursoLentoEsperaOFim) {
    TDeclaracaoVerifica d;
    ASSERT_TRUE(d.Inclui(ItensEmLote(600)));
    QWidget Principal;
    Principal.show();
    TTeclasRecebidas Recebidas;
    Principal.installEventFilter(&Recebidas);
    ExibePendencias(&d.Velt, {}, &Principal);
    TFrVeltVerifica& f = *FoPendencias->FrVeltVerifica;
    bool Recusado = false;
    bool Bloqueada = false;
    QTimer Fechar;
    Fechar.setInterval(0);
    QObject::connect(&Fechar, &QTimer::timeout, [&] {
        if (!FoPendencias || f.Concluida || f.Verificados < 100)
            return;
        Fechar.stop();
        // The blocked window takes no key while the run goes on.
        QKeyEvent Tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QCoreApplication::sendEvent(&Principal, &Tecla);
        Bloqueada = Recebidas.Teclas.empty();
        FoPendencias->close();
        Recusado = FoPendencias && FoPendencias->isVisible() && FoPendencias->Timer2->isActive();
    });
    Fechar.start();
    int Ultimo = 0;
    ASSERT_TRUE(EsperaAte([&] {
        if (FoPendencias)
            Ultimo = FoPendencias->FrVeltVerifica->Verificados;
        return FoPendencias == nullptr;
    }));
    EXPECT_TRUE(Recusado);
    EXPECT_TRUE(Bloqueada);
    // The walk stopped at the request instead of running to the end.
    EXPECT_GE(Ultimo, 100);
    EXPECT_LT(Ultimo, 600);
    EXPECT_TRUE(Recebidas.Teclas.empty());
    QKeyEvent Tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&Principal, &Tecla);
    EXPECT_EQ(Recebidas.Teclas, std::vector<int>{Qt::Key_A});
}

TEST_F(FPendenciasTest, FechadaAntesDoPercursoNaoOComecaDepois) {
    auto d = std::make_unique<TDeclaracaoVerifica>();
    ASSERT_TRUE(d->Inclui());
    ExibePendencias(&d->Velt, {}, nullptr);
    ASSERT_TRUE(FoPendencias->Timer1->isActive());
    // The run's timer is due by now, and nothing has let it fire yet.
    QThread::msleep(150);
    // Closed, as the main window closes it when the declaration closes: the declaration goes
    // right after, and the run must not start on it.
    EXPECT_TRUE(FoPendencias->close());
    d.reset();
    EXPECT_TRUE(EsperaAte([] { return FoPendencias == nullptr; }));
}

TEST_F(FPendenciasTest, TeclasEngolidasPelaJanela) {
    TDeclaracaoVerifica d;
    d.Velt.SetInRetific(QStringLiteral("R"));
    ASSERT_TRUE(d.Inclui());
    ExibePendencias(&d.Velt, {});
    TFrVeltVerifica& f = *FoPendencias->FrVeltVerifica;
    ASSERT_TRUE(EsperaAte([&] { return f.CdsVerifica->Quantidade() > 0 && f.Concluida; }));
    TTeclasRecebidas Recebidas;
    f.DbgErrosEncontrados->installEventFilter(&Recebidas);
    struct TCaso {
        int Tecla;
        Qt::KeyboardModifiers Modificadores;
        bool Chega;
    };
    // clang-format off
    const TCaso Casos[] = {
        {Qt::Key_Down, Qt::NoModifier, true},
        {Qt::Key_D, Qt::NoModifier, false},
        {Qt::Key_Alt, Qt::AltModifier, false},
        {Qt::Key_X, Qt::AltModifier, false},
        {Qt::Key_F4, Qt::AltModifier, true},
        {Qt::Key_Up, Qt::NoModifier, true},
    };
    // clang-format on
    for (const TCaso& c : Casos) {
        Recebidas.Teclas.clear();
        QKeyEvent Tecla(QEvent::KeyPress, c.Tecla, c.Modificadores);
        QCoreApplication::sendEvent(f.DbgErrosEncontrados, &Tecla);
        EXPECT_EQ(!Recebidas.Teclas.empty(), c.Chega) << c.Tecla;
    }
}

// The window opens active; Esc closes it as its close box does; the next verification shows the
// same rows.
TEST_F(FPendenciasTest, EscFechaEAReabertaMostraAsMesmasLinhas) {
    TDeclaracaoVerifica d;
    // A responsible person without a telephone: the list holds an error among its sections.
    d.Velt.GetResponsavel()->Telefone.Numero.CarregaNumero(QString());
    ASSERT_TRUE(d.Inclui());
    QWidget Principal;
    Principal.resize(1000, 700);
    Principal.show();
    const auto Linhas = [] {
        QStringList Textos;
        for (const TLinhaVerifica& l : FoPendencias->FrVeltVerifica->CdsVerifica->Linhas())
            Textos << l.DESCRICAO;
        return Textos;
    };
    const auto Verifica = [&] {
        ExibePendencias(&d.Velt, {}, &Principal);
        return EsperaAte([] {
            return FoPendencias && FoPendencias->FrVeltVerifica->Concluida &&
                   FoPendencias->FrVeltVerifica->CdsVerifica->Quantidade() > 0;
        });
    };
    ASSERT_TRUE(Verifica());
    // Shown to be read from the keyboard: the window takes the keys, the main window does not.
    EXPECT_TRUE(QTest::qWaitForWindowActive(FoPendencias, PrazoEsperaMs));
    EXPECT_FALSE(Principal.isActiveWindow());
    const QStringList Antes = Linhas();
    EXPECT_GT(FoPendencias->FrVeltVerifica->NumErros, 0);
    // From the list, and from the window itself.
    for (bool NaLista : {true, false}) {
        SCOPED_TRACE(NaLista);
        QWidget* Alvo = NaLista ? static_cast<QWidget*>(FoPendencias->FrVeltVerifica->DbgErrosEncontrados)
                                : static_cast<QWidget*>(FoPendencias);
        QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(Alvo, &Esc);
        // Closed at once, the run being over; released once the key's handling has returned.
        ASSERT_FALSE(FoPendencias->isVisible());
        EXPECT_TRUE(EsperaAte([] { return FoPendencias == nullptr; }));
        EXPECT_FALSE(PendenciasAbertas());
        ASSERT_TRUE(Verifica());
        EXPECT_TRUE(FoPendencias->isVisible());
        EXPECT_EQ(Linhas(), Antes);
    }
}

// The window opens with the declarant's heading and whole rows below it, its first error among
// them, as many rows as fit on the free area of the screen it opens on, centred at the bottom of
// the window it belongs to and inside that area: on this run's own screen, then on others.
TEST_F(FPendenciasTest, AbreComLinhasInteirasDentroDaTela) {
    TDeclaracaoVerifica d;
    // A responsible person without a telephone: an error among the first sections.
    d.Velt.GetResponsavel()->Telefone.Numero.CarregaNumero(QString());
    ASSERT_TRUE(d.Inclui());
    QWidget Principal;
    Principal.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(20, 20, -20, -20));
    Principal.show();
    ExibePendencias(&d.Velt, {}, &Principal);
    TFrVeltVerifica& f = *FoPendencias->FrVeltVerifica;
    ASSERT_TRUE(EsperaAte([&] { return f.CdsVerifica->Quantidade() > 0 && f.Concluida; }));
    int PrimeiroErro = -1;
    for (int i = 0; i < f.CdsVerifica->Quantidade() && PrimeiroErro < 0; ++i)
        if (f.CdsVerifica->Linha(i).GRAVIDADE == 1)
            PrimeiroErro = i;
    ASSERT_GE(PrimeiroErro, 1);
    ASSERT_LT(PrimeiroErro, TFoPendencias::LinhasAbertura);
    QTableView& Lista = *f.DbgErrosEncontrados;
    const int Altura = Lista.verticalHeader()->defaultSectionSize();
    const auto Confere = [&](const QRect& Tela, int MinimoLinhas, const QString& Onde) {
        SCOPED_TRACE(Onde.toStdString());
        QCoreApplication::processEvents();
        const int Vista = Lista.viewport()->height();
        EXPECT_EQ(Vista % Altura, 0) << Vista;
        EXPECT_GE(Vista / Altura, MinimoLinhas) << Vista;
        EXPECT_TRUE(Tela.contains(FoPendencias->frameGeometry()))
            << FoPendencias->frameGeometry().x() << "," << FoPendencias->frameGeometry().y() << " "
            << FoPendencias->frameGeometry().width() << "x" << FoPendencias->frameGeometry().height();
        EXPECT_EQ(Lista.rowAt(0), 0);
        if (Vista / Altura > PrimeiroErro) {
            const QRect Erro = Lista.visualRect(f.CdsVerifica->index(PrimeiroErro, 0));
            EXPECT_TRUE(Erro.top() >= 0 && Erro.bottom() < Vista) << Erro.top() << "-" << Erro.bottom();
        }
    };
    const QRect Propria = FoPendencias->screen()->availableGeometry();
    Confere(Propria, std::min(TFoPendencias::LinhasAbertura, 8), QStringLiteral("tela da execução"));
    // Centred at the bottom of its owner, which lies inside the screen.
    EXPECT_NEAR(FoPendencias->frameGeometry().center().x(), Principal.frameGeometry().center().x(), 1);
    EXPECT_LT(FoPendencias->frameGeometry().bottom(), Principal.frameGeometry().bottom());
    // On a real X server (run for two screen sizes) the pictures say which, and the whole screen
    // shows the window where it opened.
    const QString Sufixo = QGuiApplication::platformName() == u"offscreen"
                               ? QString()
                               : QStringLiteral("-%1-%2x%3")
                                     .arg(QGuiApplication::platformName())
                                     .arg(FoPendencias->screen()->size().width())
                                     .arg(FoPendencias->screen()->size().height());
    CapturaTela(*FoPendencias, QStringLiteral("FoPendencias-abertura") + Sufixo);
    if (!Sufixo.isEmpty())
        GravaImagem(FoPendencias->screen()->grabWindow(0).toImage(),
                    QStringLiteral("FoPendencias-tela") + Sufixo);
    EXPECT_EQ(TextosQueNaoCabem(*FoPendencias), QString());

    struct TCaso {
        const char* Nome;
        QRect Tela;
        QRect Dono;
        int MinimoLinhas;
    };
    // clang-format off
    const TCaso Casos[] = {
        {"1280x900", {0, 0, 1280, 860}, {100, 80, 1000, 700}, TFoPendencias::LinhasAbertura},
        {"800x600", {0, 0, 800, 570}, {0, 0, 800, 570}, TFoPendencias::LinhasAbertura},
        // The owner reaches past the screen's bottom: the window stays above it.
        {"dono abaixo", {0, 0, 1280, 860}, {100, 500, 1000, 700}, TFoPendencias::LinhasAbertura},
        // A second screen on the right.
        {"segunda tela", {1280, 0, 1024, 740}, {1400, 40, 800, 600}, TFoPendencias::LinhasAbertura},
        // A screen too low for them all: fewer rows, still whole.
        {"baixa", {0, 0, 800, 300}, {0, 0, 800, 300}, 4},
    };
    // clang-format on
    for (const TCaso& c : Casos) {
        Principal.setGeometry(c.Dono);
        FoPendencias->AjustaATela(c.Tela);
        Confere(c.Tela, c.MinimoLinhas, QString::fromLatin1(c.Nome));
        if (QLatin1String(c.Nome) == QLatin1String("baixa")) {
            CapturaTela(*FoPendencias, QStringLiteral("FoPendencias-tela-baixa") + Sufixo);
            EXPECT_EQ(TextosQueNaoCabem(*FoPendencias), QString());
        }
    }
}
