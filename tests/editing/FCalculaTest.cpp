#include "FCalcula.h"
#include "AplicacaoTeste.h"
#include "CLEDLbl.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "Esperas.h"
#include "GravadorMensagens.h"
#include "Monetario.h"
#include "MotorCalculadora.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A field that takes money as the bound edits do: it keeps the amount of the last drop.
class TCampoMonetarioTeste : public QLabel {
public:
    explicit TCampoMonetarioTeste(QWidget* Dono) : QLabel(Dono) {
        setAcceptDrops(true);
        setGeometry(10, 10, 120, 24);
    }
    qint64 Valor = -1;

protected:
    void dragEnterEvent(QDragEnterEvent* Evento) override {
        if (Evento->mimeData()->hasFormat(QString::fromLatin1(TDragMonetario::Formato)))
            Evento->acceptProposedAction();
    }
    void dropEvent(QDropEvent* Evento) override {
        if (const auto* d = dynamic_cast<const TDragMonetario*>(Evento->mimeData()))
            Valor = d->GetValor()->GetValor();
        Evento->acceptProposedAction();
    }
};

// A plain main window with the calculator of a fresh run over it.
class FoCalcula : public ::testing::Test {
protected:
    void SetUp() override {
        ObtemMotorCalculadora() = TMotorCalculadora();
        Principal.setGeometry(100, 100, 640, 480);
        Principal.show();
        MostraCalculadora(&Principal);
        Calc = ObtemFoCalcula();
        ASSERT_NE(Calc, nullptr);
    }
    void TearDown() override {
        if (ObtemFoCalcula())
            ObtemFoCalcula()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Digita(const QString& Teclas, Qt::KeyboardModifiers Modificadores = Qt::NoModifier) {
        for (const QChar c : Teclas) {
            int Codigo = c.toUpper().unicode();
            if (c == u'\r')
                Codigo = Qt::Key_Return;
            else if (c == u'\x1b')
                Codigo = Qt::Key_Escape;
            else if (c == u'\b')
                Codigo = Qt::Key_Backspace;
            QKeyEvent Evento(QEvent::KeyPress, Codigo, Modificadores, c < u' ' ? QString() : QString(c));
            QCoreApplication::sendEvent(Calc->PaDisplay, &Evento);
        }
    }
    void Atalho(int Codigo) {
        QKeyEvent Evento(QEvent::KeyPress, Codigo, Qt::ControlModifier);
        QCoreApplication::sendEvent(Calc->PaDisplay, &Evento);
    }
    QString Visor() const {
        if (Calc->LlDisplay->EmErro())
            return QStringLiteral("Erro");
        QString Texto = Calc->LlDisplay->Text();
        return Texto.remove(u' ');
    }
    QStringList Fita() const { return Calc->MeFita->toPlainText().split(u'\n', Qt::SkipEmptyParts); }
    void Clica(QWidget* Alvo) {
        const QPoint Centro = Alvo->rect().center();
        QMouseEvent Evento(QEvent::MouseButtonPress, QPointF(Centro), QPointF(Alvo->mapToGlobal(Centro)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Alvo, &Evento);
        QMouseEvent Solta(QEvent::MouseButtonRelease, QPointF(Centro), QPointF(Alvo->mapToGlobal(Centro)),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Alvo, &Solta);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Solta(const QMimeData* Dados) {
        const QPoint Ponto = Calc->PaDisplay->rect().center();
        QDragEnterEvent Entra(Ponto, Qt::CopyAction, Dados, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Calc->PaDisplay, &Entra);
        ASSERT_TRUE(Entra.isAccepted());
        QDropEvent Soltura(QPointF(Ponto), Qt::CopyAction, Dados, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Calc->PaDisplay, &Soltura);
    }

    QApplication& Aplicacao = AplicacaoTeste(); // before any widget
    QWidget Principal;
    TFoCalcula* Calc = nullptr;
};

// The window with its drags recorded instead of run.
class TFoCalculaArrastes : public TFoCalcula {
public:
    using TFoCalcula::TFoCalcula;
    std::vector<qint64> Arrastados;

protected:
    void ExecutaArraste(std::unique_ptr<TDragMonetario> Dados) override {
        Arrastados.push_back(Dados->GetValor()->GetValor());
    }
};

void Mouse(QWidget* Alvo, QEvent::Type Tipo, const QPoint& Local, Qt::MouseButton Botao) {
    QMouseEvent Evento(Tipo, QPointF(Local), QPointF(Alvo->mapToGlobal(Local)), Botao,
                       Tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Botao),
                       Qt::NoModifier);
    QCoreApplication::sendEvent(Alvo, &Evento);
}

void SalvaImagem(QWidget* Janela, const char* Nome) {
    EXPECT_FALSE(CapturaTela(*Janela, QString::fromLatin1(Nome)).isEmpty());
    EXPECT_EQ(TextosQueNaoCabem(*Janela), QString());
}

} // namespace

TEST_F(FoCalcula, JanelaDeFerramentaUnicaSobreAPrincipal) {
    EXPECT_TRUE(CalculadoraAberta());
    EXPECT_EQ(Calc->windowTitle(), u"Calculadora");
    EXPECT_EQ(Calc->size(), QSize(223, 320));
    EXPECT_EQ(Calc->parentWidget(), &Principal);
    EXPECT_TRUE(Calc->windowFlags() & Qt::Tool);
    EXPECT_TRUE(Calc->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(Calc->isVisible());
    // It takes the keys as it opens, on its display: what is typed next is not the declaration's.
    EXPECT_TRUE(QTest::qWaitForWindowActive(Calc, PrazoEsperaMs));
    EXPECT_EQ(QApplication::activeWindow(), Calc);
    EXPECT_EQ(QApplication::focusWidget(), Calc->PaDisplay);
    EXPECT_EQ(Calc->geometry().center(), Principal.geometry().center());
    EXPECT_EQ(Visor(), u"0,00");
    EXPECT_TRUE(Calc->RbFixa2->isChecked());
    for (QLabel* Marca : {Calc->LbMemoria, Calc->LbSom, Calc->LbSub, Calc->LbMult, Calc->LbDiv})
        EXPECT_TRUE(Marca->isHidden());
    for (const char* Legenda : {"7", "8", "9", "/",  "MC",  "AC",   "4", "5", "6", "x",  "MR", "CE",
                                "1", "2", "3", "--", "M--", "+/--", "0", ",", "+", "M+", "="}) {
        QPushButton* b = Calc->Tecla(QString::fromLatin1(Legenda));
        ASSERT_NE(b, nullptr) << Legenda;
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << Legenda;
    }
    EXPECT_EQ(Calc->Tecla(QStringLiteral("0"))->width(), 66);

    // A second command finds it open and does nothing.
    MostraCalculadora(&Principal);
    EXPECT_EQ(ObtemFoCalcula(), Calc);

    Calc->RbLivre->click();
    EXPECT_EQ(Visor(), u"0");
}

TEST_F(FoCalcula, TecladoModosEFita) {
    Digita(QStringLiteral("2/3="));
    EXPECT_EQ(Visor(), u"0,66");
    Calc->RbFixa4->click();
    EXPECT_EQ(Visor(), u"0,6666");
    Calc->RbLivre->click();
    EXPECT_EQ(Visor(), u"0,666666667");
    EXPECT_EQ(Fita(), QStringList({"2/", "3 ", "0,66="}));

    // Enter is "=", Esc is AC, Backspace is CE.
    Digita(QStringLiteral("\x1b"
                          "12+30\b\r"));
    EXPECT_EQ(Visor(), u"15");
    EXPECT_EQ(Fita().mid(3), QStringList({"0C", "12+", "3 ", "15="}));

    // Keys with Ctrl or Alt are not the calculator's: Alt+C is no AC, Ctrl+5 no digit.
    Digita(QStringLiteral("C"), Qt::AltModifier);
    Digita(QStringLiteral("5"), Qt::ControlModifier);
    EXPECT_EQ(Visor(), u"15");
}

TEST_F(FoCalcula, TeclasEMarcas) {
    Calc->Tecla(QStringLiteral("7"))->click();
    Calc->Tecla(QStringLiteral("M+"))->click();
    EXPECT_TRUE(Calc->LbMemoria->isVisible());
    Calc->Tecla(QStringLiteral("x"))->click();
    EXPECT_TRUE(Calc->LbMult->isVisible());
    Calc->Tecla(QStringLiteral("--"))->click(); // replaces the operator
    EXPECT_TRUE(Calc->LbSub->isVisible());
    EXPECT_FALSE(Calc->LbMult->isVisible());
    Calc->Tecla(QStringLiteral("9"))->click();
    Calc->Tecla(QStringLiteral("="))->click();
    EXPECT_EQ(Visor(), u"-2,00");
    EXPECT_FALSE(Calc->LbSub->isVisible());
    EXPECT_EQ(Calc->LlDisplay->OnColor(), QColor(Qt::red));
    SalvaImagem(Calc, "FoCalcula-negativo");

    Calc->Tecla(QStringLiteral("+/--"))->click();
    EXPECT_EQ(Visor(), u"2");
    EXPECT_EQ(Calc->LlDisplay->OnColor(), QColor(Qt::black));
    Calc->Tecla(QStringLiteral("MR"))->click();
    EXPECT_EQ(Visor(), u"7,00");
    Calc->Tecla(QStringLiteral("/"))->click();
    Calc->Tecla(QStringLiteral("0"))->click();
    Calc->Tecla(QStringLiteral("="))->click();
    EXPECT_EQ(Visor(), u"Erro");
    EXPECT_EQ(Fita().back(), u"** Erro **");
    SalvaImagem(Calc, "FoCalcula-erro");
    EXPECT_TRUE(Calc->LbMemoria->isVisible()); // the memory survives
    Calc->Tecla(QStringLiteral("AC"))->click();
    Calc->Tecla(QStringLiteral("AC"))->click();
    EXPECT_FALSE(Calc->LbMemoria->isVisible());
    EXPECT_EQ(Visor(), u"0");
}

TEST_F(FoCalcula, AreaDeTransferencia) {
    QApplication::clipboard()->setText(QStringLiteral("1.234,5"));
    Atalho(Qt::Key_V);
    EXPECT_EQ(Visor(), u"1,2345");
    Atalho(Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text(), u"1,2345");

    // A tiny result leaves as a plain number, never in exponent form.
    Digita(QStringLiteral("C5/1000000="));
    Atalho(Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text(), u"0,000005");

    // Pasted letters run no commands.
    Digita(QStringLiteral("C7+"));
    QApplication::clipboard()->setText(QStringLiteral("Total: 3 C"));
    Atalho(Qt::Key_V);
    Digita(QStringLiteral("="));
    EXPECT_EQ(Visor(), u"10,00");
}

TEST_F(FoCalcula, ArrastarESoltarValores) {
    TDragMonetario Campo(QStringLiteral("1.234,56"));
    Solta(&Campo);
    EXPECT_EQ(Visor(), u"1.234,56");
    Atalho(Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text(), u"1234,56");

    auto Dados = Calc->LlDisplayStartDrag();
    ASSERT_NE(Dados, nullptr);
    EXPECT_EQ(Dados->GetValor()->GetValor(), 12345600);

    // The same kind of data from another source, by its bytes alone.
    QMimeData Bytes;
    Bytes.setData(QString::fromLatin1(TDragMonetario::Formato), "12,5");
    Solta(&Bytes);
    EXPECT_EQ(Visor(), u"12,5");

    // What is not an amount is refused on the display.
    QMimeData Texto;
    Texto.setText(QStringLiteral("12"));
    EXPECT_FALSE(Calc->LlDisplayDragOver(&Texto));

    // A negative value starts no drag: its sign would be dropped.
    Digita(QStringLiteral("S"));
    EXPECT_EQ(Calc->LlDisplayStartDrag(), nullptr);

    // An entry above the money ceiling shows the money error and starts none either.
    TGravadorMensagens Gravador;
    Digita(QStringLiteral("C99999999999M+M+M+MR"));
    EXPECT_EQ(Calc->LlDisplayStartDrag(), nullptr);
    EXPECT_EQ(Gravador.Quantidade(), 1u);
}

TEST_F(FoCalcula, ArrasteComecaDepoisDeVintePixels) {
    Calc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TFoCalculaArrastes Janela(&Principal);
    Janela.show();
    Janela.FormKeyPress(u'8');
    // Any button, on the LED, a mark or the panel itself.
    for (QWidget* Origem : {static_cast<QWidget*>(Janela.LlDisplay), static_cast<QWidget*>(Janela.LbMemoria),
                            static_cast<QWidget*>(Janela.PaDisplay)}) {
        for (Qt::MouseButton Botao : {Qt::LeftButton, Qt::RightButton}) {
            Janela.Arrastados.clear();
            const QPoint Inicio(5, 5);
            Mouse(Origem, QEvent::MouseButtonPress, Inicio, Botao);
            Mouse(Origem, QEvent::MouseMove, Inicio + QPoint(10, 5), Botao);
            EXPECT_TRUE(Janela.Arrastados.empty()) << Origem->objectName().toStdString();
            Mouse(Origem, QEvent::MouseMove, Inicio + QPoint(12, 9), Botao);
            EXPECT_EQ(Janela.Arrastados, std::vector<qint64>{80000}) << Origem->objectName().toStdString();
            Mouse(Origem, QEvent::MouseButtonRelease, Inicio + QPoint(12, 9), Botao);
        }
    }
    // Moving without a button pressed on the display starts nothing.
    Janela.Arrastados.clear();
    Mouse(Janela.LlDisplay, QEvent::MouseMove, QPoint(60, 20), Qt::LeftButton);
    EXPECT_TRUE(Janela.Arrastados.empty());
}

TEST_F(FoCalcula, TransportarParaUmCampo) {
    auto* Campo = new TCampoMonetarioTeste(&Principal);
    Campo->show();
    auto* Outro = new QLabel(QStringLiteral("rótulo"), &Principal);
    Outro->setGeometry(10, 60, 120, 24);
    Outro->show();

    Digita(QStringLiteral("12,5"));
    Calc->BtTransportar->click();
    EXPECT_TRUE(Calc->TransporteArmado());
    Clica(Campo);
    EXPECT_EQ(Campo->Valor, 125000);
    EXPECT_FALSE(Calc->TransporteArmado());

    // Esc or a click elsewhere gives up, and nothing is dropped later.
    Campo->Valor = -1;
    Calc->BtTransportar->click();
    QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(Campo, &Esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Calc->TransporteArmado());
    EXPECT_EQ(Visor(), u"12,5"); // that Esc was no AC
    Calc->BtTransportar->click();
    Clica(Outro);
    EXPECT_FALSE(Calc->TransporteArmado());
    Clica(Campo);
    EXPECT_EQ(Campo->Valor, -1);

    // Nor does a negative value arm it.
    Digita(QStringLiteral("S"));
    Calc->BtTransportar->click();
    EXPECT_FALSE(Calc->TransporteArmado());
}

// Enter is the calculator's "=" whichever of its controls has the focus, its Transportar button too.
TEST_F(FoCalcula, EnterComFocoNoTransportarDaOIgual) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(Calc, PrazoEsperaMs));
    Digita(QStringLiteral("2+3"));
    Calc->BtTransportar->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Calc->BtTransportar);
    QTest::keyClick(Calc->BtTransportar, Qt::Key_Return);
    EXPECT_EQ(Visor(), u"5,00");
    QTest::qWait(150); // whatever the press of the button does, it has done
    Calc->CancelaTransporte();
}

TEST_F(FoCalcula, EstadoContinuaDepoisDeFechar) {
    Digita(QStringLiteral("5+"));
    Calc->Tecla(QStringLiteral("M+"))->click();
    Calc->RbLivre->click();
    EXPECT_TRUE(Calc->close());
    EXPECT_FALSE(CalculadoraAberta());
    EXPECT_EQ(ObtemFoCalcula(), nullptr);

    // Opened again before the old window is gone: the new one is the open one.
    MostraCalculadora(&Principal);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Calc = ObtemFoCalcula();
    ASSERT_NE(Calc, nullptr);
    EXPECT_TRUE(CalculadoraAberta());
    EXPECT_TRUE(Fita().isEmpty());
    EXPECT_TRUE(Calc->RbFixa2->isChecked());
    EXPECT_TRUE(Calc->LbMemoria->isHidden()); // even with a memory
    EXPECT_EQ(Visor(), u"5,00");
    Digita(QStringLiteral("3="));
    EXPECT_EQ(Visor(), u"8,00");
    EXPECT_EQ(Fita(), QStringList({"3 ", "8,00="}));
    EXPECT_EQ(ObtemMotorCalculadora().Memoria(), 5);
}

TEST_F(FoCalcula, JanelaPrincipalLevaACalculadoraConsigo) {
    {
        QWidget Outra;
        Calc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MostraCalculadora(&Outra);
        EXPECT_TRUE(CalculadoraAberta());
    }
    EXPECT_FALSE(CalculadoraAberta());
    EXPECT_EQ(ObtemFoCalcula(), nullptr);
    MostraCalculadora(&Principal);
    EXPECT_TRUE(CalculadoraAberta());
}

TEST(CLEDLabel, PropriedadesEPadraoDeErro) {
    AplicacaoTeste();
    TCLEDLabel Led;
    EXPECT_EQ(Led.size(), QSize(15, 34));
    EXPECT_EQ(Led.Text(), u"8");
    EXPECT_EQ(Led.BorderGap(), 1);
    Led.SetCaption(QStringLiteral("12"));
    EXPECT_EQ(Led.Text(), u"12");

    struct Caso {
        QChar Digito;
        quint8 Mascara;
    };
    const Caso Digitos[] = {{u'0', 0x3F}, {u'1', 0x06}, {u'7', 0x27}, {u'8', 0x7F}, {u'9', 0x6F}, {u' ', 0}};
    for (const auto& c : Digitos)
        EXPECT_EQ(TCLEDLabel::MascaraDigito(c.Digito), c.Mascara) << int(c.Digito.unicode());

    // The digits stand from cell 12 leftwards: a lit pixel of "1" in cell 12, none in cell 0.
    Led.resize(209, 30);
    Led.SetBackGroundColor(Qt::white);
    Led.SetOffColor(Qt::white);
    Led.SetOnColor(Qt::black);
    Led.SetText(QStringLiteral("-           1"));
    const QImage Imagem = Led.grab().toImage();
    auto Aceso = [&](int x, int y) { return Imagem.pixelColor(x, y) == QColor(Qt::black); };
    EXPECT_TRUE(Aceso(12 * 16 + 1 + 10, 6)); // segment b of cell 12
    EXPECT_FALSE(Aceso(12 * 16 + 1 + 1, 6)); // segment f is off
    EXPECT_TRUE(Aceso(11 * 16 + 1 + 6, 12)); // the minus in the cell left of the digit
    EXPECT_FALSE(Aceso(0 * 16 + 1 + 6, 12));

    Led.MostraErro(true);
    const QImage Erro = Led.grab().toImage();
    EXPECT_EQ(Erro.pixelColor(9 * 16 + 1 + 5, 1), QColor(Qt::black));   // the top of the E
    EXPECT_NE(Erro.pixelColor(12 * 16 + 1 + 10, 6), QColor(Qt::black)); // o has no b segment
}
