#include "Assistente.h"
#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "Erros.h"
#include "Esperas.h"
#include "GravadorMensagens.h"
#include "VeltCustomEdit.h"

#include <QButtonGroup>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

// Where a state goes from its page: the next index and whether to go on at once, or another
// index when its work failed.
struct TRota {
    int Proximo;
    bool Continua = false;
    int ProximoSeFalhou = 0;
};

// A small wizard of the test's own: each page a panel with its number, each state a scripted
// route, and a record of what ran: M<n> page shown, E<n> state entered, X<n> page work, P<n>/<acao>.
using TRotas = std::vector<TRota>;

class TAssistenteTeste : public TFormAssist {
public:
    explicit TAssistenteTeste(std::vector<TRota> Rotas);

    void ExibePagina(int Pagina) override {
        TrocaPainel(Pagina);
        Registro << QStringLiteral("M%1").arg(Pagina);
        BtnRetornar->setEnabled(Pagina > 1);
        if (AoExibir)
            AoExibir(Pagina);
    }
    // Only a state entering its page runs the page's work.
    bool ExecutaPagina(int Pagina) override {
        Registro << QStringLiteral("E%1").arg(Pagina) << QStringLiteral("X%1").arg(Pagina);
        if (AoTrabalhar)
            AoTrabalhar(Pagina);
        const auto i = Falhas.find(Pagina);
        return i == Falhas.end() || !i->second;
    }
    bool PodeAvancar(int Indice) override { return Indice != IndiceRecusado; }

    QString Historia() const { return Registro.join(u' '); }

    std::vector<TRota> Rotas;
    QStringList Registro;
    std::map<int, bool> Falhas;
    int IndiceRecusado = 0;
    std::function<void(int Pagina)> AoTrabalhar;
    std::function<void(int Indice)> AoProcessar;
    std::function<void(int Pagina)> AoExibir;
};

// The test's pages are named by their numbers alone.
enum class TPaginaTeste {};

class TEstadoTeste : public TEstadoPagina<TAssistenteTeste, TPaginaTeste> {
public:
    TEstadoTeste(TAssistenteTeste* Assistente, int Pagina)
        : TEstadoPagina(Assistente, TPaginaTeste(Pagina)) {}

    bool Processa(TAcao Acao) override {
        Form->Registro << QStringLiteral("P%1/%2").arg(GetPagina()).arg(int(Acao));
        if (Form->AoProcessar)
            Form->AoProcessar(GetPagina());
        const TRota& Rota = Form->Rotas[std::size_t(GetPagina() - 1)];
        const int Destino = GetFalha() ? Rota.ProximoSeFalhou : Rota.Proximo;
        if (Destino == 0)
            Termina();
        else if (Destino == -1)
            Cancela();
        else
            Vai(TPaginaTeste(Destino));
        return Rota.Continua;
    }
};

TAssistenteTeste::TAssistenteTeste(std::vector<TRota> Rotas) : Rotas(std::move(Rotas)) {
    for (int n = 1; n <= int(this->Rotas.size()); ++n) {
        auto* Painel = new QLabel(QStringLiteral("Página %1 do assistente de teste").arg(n), AreaPaginas);
        Painel->setGeometry(AreaPaginas->rect().adjusted(12, 12, -12, -12));
        Painel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Painel->hide();
        Paineis[std::size_t(n)] = Painel;
        AdicionaEstado(std::make_unique<TEstadoTeste>(this, n));
    }
    setWindowTitle(QStringLiteral("Assistente de teste"));
    ExecutaEstadoAtual();
}

void Tecla(QWidget* Alvo, int Codigo) {
    QKeyEvent Evento(QEvent::KeyPress, Codigo, Qt::NoModifier);
    QCoreApplication::sendEvent(Alvo, &Evento);
}

} // namespace

TEST(FormAssist, JanelaEBotoes) {
    AplicacaoTeste();
    TAssistenteTeste Assist(TRotas{{0}});
    EXPECT_EQ(Assist.objectName(), u"FormAssist");
    EXPECT_EQ(Assist.size(), QSize(524, 240));
    EXPECT_EQ(Assist.PnBotoes->geometry(), QRect(0, 199, 524, 41));
    EXPECT_EQ(Assist.BtnAvancar->text(), u"&Avançar");
    EXPECT_EQ(Assist.BtnOK->text(), u"C&oncluir");
    EXPECT_EQ(Assist.BtnRetornar->text(), u"&Voltar");
    EXPECT_EQ(Assist.CancelBtn->text(), u"&Cancelar");
    EXPECT_TRUE(Assist.BtnAvancar->isDefault());
    EXPECT_FALSE(Assist.BtnRetornar->isEnabled());
    EXPECT_EQ(Assist.CancelBtn->property("ResultadoModal").toInt(), int(mrCancel));
    EXPECT_EQ(Assist.BtnAvancar->nextInFocusChain(), Assist.BtnOK);
    EXPECT_EQ(Assist.BtnOK->nextInFocusChain(), Assist.BtnRetornar);
    EXPECT_TRUE(Assist.ImgFechar->isHidden());
    EXPECT_EQ(Assist.ImgFechar->size(), QSize(44, 18));
    // The right-hand buttons stand right of Cancelar, Voltar before Avançar before Concluir.
    EXPECT_LT(Assist.CancelBtn->x(), Assist.BtnRetornar->x());
    EXPECT_LT(Assist.BtnRetornar->x(), Assist.BtnAvancar->x());
    EXPECT_LT(Assist.BtnAvancar->x(), Assist.BtnOK->x());
    EXPECT_LE(Assist.BtnOK->geometry().right(), 524);

    Assist.show();
    QDir().mkpath(QStringLiteral(VELT_PASTA_IMAGENS));
    EXPECT_FALSE(CapturaTela(Assist, QStringLiteral("FormAssist-pagina")).isEmpty());
    EXPECT_EQ(TextosQueNaoCabem(Assist), QString());
}

TEST(FormAssist, CadeiaDePaginasDeTrabalhoEVoltar) {
    AplicacaoTeste();
    TAssistenteTeste Assist(TRotas{{2, true}, {3, true}, {4}, {0}});
    // The constructor shows and enters state 1.
    EXPECT_EQ(Assist.Historia(), u"M1 E1 X1");
    EXPECT_EQ(Assist.EstadoAtual, Assist.Estado(1));
    Assist.show();
    Assist.Registro.clear();

    Assist.BtnAvancar->click();
    EXPECT_EQ(Assist.Historia(), u"P1/3 M2 E2 X2 P2/3 M3 E3 X3 P3/3 M4 E4 X4");
    EXPECT_EQ(Assist.IndiceAtual, 4);
    EXPECT_EQ(Assist.PaginaAtual, 4);
    EXPECT_FALSE(Assist.Continua);
    EXPECT_FALSE(Assist.Ocupado);
    EXPECT_TRUE(Assist.Paineis[4]->isVisible());
    EXPECT_FALSE(Assist.Paineis[1]->isVisible());

    // Voltar goes to the state each one was entered from, showing its page without its work.
    Assist.Registro.clear();
    for (int Esperado : {3, 2, 1, 1}) {
        Assist.BtnRetornar->setEnabled(true);
        Assist.BtnRetornar->click();
        EXPECT_EQ(Assist.IndiceAtual, Esperado);
        EXPECT_EQ(Assist.EstadoAtual, Assist.Estado(Esperado));
        EXPECT_EQ(Assist.PaginaAtual, Esperado);
    }
    EXPECT_EQ(Assist.Historia(), u"M3 M2 M1");

    // Advancing again does the work again; Concluir asks with its own action.
    Assist.Registro.clear();
    Assist.BtnOK->click();
    EXPECT_EQ(Assist.Historia(), u"P1/4 M2 E2 X2 P2/4 M3 E3 X3 P3/4 M4 E4 X4");
    EXPECT_EQ(Assist.ResultadoModal(), int(mrNone));

    Assist.BtnAvancar->click();
    EXPECT_EQ(Assist.IndiceAtual, 0);
    EXPECT_EQ(Assist.ResultadoModal(), int(mrOk));
    EXPECT_EQ(Assist.result(), int(QDialog::Accepted));
    EXPECT_FALSE(Assist.isVisible());
}

TEST(FormAssist, VoltarDepoisDeUmaCadeiaSaltaAsPaginasQueSeguiram) {
    AplicacaoTeste();
    // Page 1 chains through 2 into 3; from 3 Voltar returns to 2, the page 3 was entered from.
    TAssistenteTeste Assist(TRotas{{2, true}, {3}, {0}});
    Assist.show();
    Assist.BtnAvancar->click();
    ASSERT_EQ(Assist.IndiceAtual, 3);
    EXPECT_EQ(Assist.Estado(3)->GetAnterior(), 2);
    EXPECT_EQ(Assist.Estado(2)->GetAnterior(), 1);
    EXPECT_EQ(Assist.Estado(1)->GetAnterior(), 0);
    Assist.BtnRetornar->click();
    EXPECT_EQ(Assist.IndiceAtual, 2);
}

TEST(FormAssist, FimOuCancelamentoEscolhidoPeloEstado) {
    AplicacaoTeste();
    struct Caso {
        std::vector<TRota> Rotas;
        int Resultado;
        int Indice;
        const char* Historia;
    };
    const Caso Casos[] = {
        {{{0}}, mrOk, 0, "P1/3"},
        {{{-1}}, mrCancel, -1, "P1/3"},
        {{{2, true}, {0, true}}, mrOk, 0, "P1/3 M2 E2 X2 P2/3"},
        {{{2, true}, {-1, true}}, mrCancel, -1, "P1/3 M2 E2 X2 P2/3"},
        // A state naming no state of the wizard keeps its page.
        {{{7, true}}, mrNone, 1, "P1/3"},
        {{{-2}}, mrNone, 1, "P1/3"},
    };
    for (const auto& c : Casos) {
        TAssistenteTeste Assist(c.Rotas);
        Assist.show();
        Assist.Registro.clear();
        Assist.BtnAvancar->click();
        EXPECT_EQ(Assist.ResultadoModal(), c.Resultado) << c.Historia;
        EXPECT_EQ(Assist.IndiceAtual, c.Indice) << c.Historia;
        EXPECT_EQ(Assist.Historia(), QString::fromLatin1(c.Historia));
        EXPECT_EQ(Assist.isVisible(), c.Resultado == mrNone) << c.Historia;
        EXPECT_FALSE(Assist.Ocupado);
    }
}

TEST(FormAssist, AvancoRecusadoNaoMudaNada) {
    AplicacaoTeste();
    TAssistenteTeste Assist(TRotas{{2, true}, {0}});
    Assist.show();
    Assist.IndiceRecusado = 1;
    Assist.Continua = true;
    Assist.Registro.clear();
    Assist.BtnAvancar->click();
    Assist.BtnOK->click();
    EXPECT_EQ(Assist.Historia(), u"");
    EXPECT_EQ(Assist.IndiceAtual, 1);
    EXPECT_EQ(Assist.PaginaAtual, 1);
    EXPECT_TRUE(Assist.Continua);
    EXPECT_FALSE(Assist.Ocupado);

    // A chain stops at the page that refuses, after showing and working it.
    TAssistenteTeste Cadeia(TRotas{{2, true}, {3, true}, {0}});
    Cadeia.show();
    Cadeia.IndiceRecusado = 2;
    Cadeia.Registro.clear();
    Cadeia.BtnAvancar->click();
    EXPECT_EQ(Cadeia.Historia(), u"P1/3 M2 E2 X2");
    EXPECT_EQ(Cadeia.IndiceAtual, 2);
}

TEST(FormAssist, CancelarDuranteOTrabalhoFechaDepoisQueEleTermina) {
    AplicacaoTeste();
    TAssistenteTeste Assist(TRotas{{2, true}, {3, true}, {0}});
    Assist.show();
    bool VisivelAposCancelar = false;
    bool CanceladoVisto = false;
    Assist.AoTrabalhar = [&](int Pagina) {
        if (Pagina != 2)
            return;
        // The user presses the other buttons, then Cancelar, while the page works.
        Assist.BtnAvancar->click();
        Assist.BtnOK->click();
        Assist.BtnRetornar->click();
        Assist.CancelBtn->click();
        QCoreApplication::processEvents();
        VisivelAposCancelar = Assist.isVisible();
        // A second close request while the work runs is refused as well.
        EXPECT_FALSE(Assist.close());
        CanceladoVisto = Assist.Cancelado;
    };
    Assist.Registro.clear();
    Assist.BtnAvancar->click();

    EXPECT_TRUE(VisivelAposCancelar);
    EXPECT_TRUE(CanceladoVisto);
    // State 2's work ran once; the chain did not go on to state 3.
    EXPECT_EQ(Assist.Historia(), u"P1/3 M2 E2 X2");
    EXPECT_EQ(Assist.ResultadoModal(), int(mrCancel));
    EXPECT_EQ(Assist.result(), int(QDialog::Rejected));
    EXPECT_FALSE(Assist.isVisible());
    EXPECT_FALSE(Assist.Ocupado);
    EXPECT_FALSE(Assist.CancelandoOcupado);
    EXPECT_NE(Assist.Estado(3), nullptr);
}

TEST(FormAssist, ExecucaoModalDevolveOResultado) {
    AplicacaoTeste();
    {
        TAssistenteTeste Assist(TRotas{{2, true}, {0}});
        QTimer::singleShot(0, Assist.BtnAvancar, [&] { Assist.BtnAvancar->click(); });
        EXPECT_EQ(Assist.ExecutaModal(), int(mrOk));
        EXPECT_EQ(Assist.Historia(), u"M1 E1 X1 P1/3 M2 E2 X2 P2/3");
    }
    {
        // Cancelled during the work of page 2, inside the modal loop: the run function gets the
        // cancel result once the loop returns, and only then releases the window.
        auto Assist = std::make_unique<TAssistenteTeste>(TRotas{{2, true}, {3, true}, {0}});
        QPointer<TAssistenteTeste> Vivo = Assist.get();
        bool VivoDuranteOTrabalho = false;
        Assist->AoTrabalhar = [&](int Pagina) {
            if (Pagina != 2)
                return;
            Assist->CancelBtn->click();
            QCoreApplication::processEvents();
            VivoDuranteOTrabalho = !Vivo.isNull() && Vivo->isVisible();
        };
        QTimer::singleShot(0, Assist->BtnAvancar, [&] { Assist->BtnAvancar->click(); });
        EXPECT_EQ(Assist->ExecutaModal(), int(mrCancel));
        EXPECT_TRUE(VivoDuranteOTrabalho);
        EXPECT_FALSE(Assist->Historia().contains(u"E3"));
        Assist.reset();
        EXPECT_TRUE(Vivo.isNull());
    }
    {
        // A wizard that closed before it was shown is not shown again.
        TAssistenteTeste Assist(TRotas{{0}});
        Assist.show();
        Assist.BtnAvancar->click();
        EXPECT_EQ(Assist.ExecutaModal(), int(mrOk));
        EXPECT_FALSE(Assist.isVisible());
    }
}

TEST(FormAssist, EscEBotaoFecharSaoCancelar) {
    AplicacaoTeste();
    {
        TAssistenteTeste Assist(TRotas{{2}, {0}});
        Assist.show();
        Tecla(&Assist, Qt::Key_Escape);
        EXPECT_TRUE(Assist.Cancelado);
        EXPECT_EQ(Assist.ResultadoModal(), int(mrCancel));
        EXPECT_FALSE(Assist.isVisible());
    }
    {
        TAssistenteTeste Assist(TRotas{{2}, {0}});
        Assist.show();
        EXPECT_TRUE(Assist.close());
        EXPECT_EQ(Assist.ResultadoModal(), int(mrCancel));
    }
    {
        // While a page keeps Cancelar disabled, neither Esc nor the close box cancel.
        TAssistenteTeste Assist(TRotas{{2}, {0}});
        Assist.show();
        Assist.CancelBtn->setEnabled(false);
        Tecla(&Assist, Qt::Key_Escape);
        EXPECT_FALSE(Assist.close());
        EXPECT_FALSE(Assist.Cancelado);
        EXPECT_TRUE(Assist.isVisible());
    }
    {
        // Esc during the work of a page waits like the button.
        TAssistenteTeste Assist(TRotas{{2, true}, {0}});
        Assist.show();
        bool Visivel = false;
        Assist.AoTrabalhar = [&](int) {
            Tecla(&Assist, Qt::Key_Escape);
            Visivel = Assist.isVisible();
        };
        Assist.BtnAvancar->click();
        EXPECT_TRUE(Visivel);
        EXPECT_EQ(Assist.ResultadoModal(), int(mrCancel));
        EXPECT_FALSE(Assist.isVisible());
    }
}

TEST(FormAssist, EstadoQueFalhouNaoRefazOTrabalhoAoVoltarAEle) {
    AplicacaoTeste();
    // Page 3's work fails; its Processa then sends the user back to page 2.
    TAssistenteTeste Assist(TRotas{{2}, {3}, {0, false, 2}});
    Assist.Falhas[3] = true;
    Assist.show();
    Assist.BtnAvancar->click();
    Assist.BtnAvancar->click();
    ASSERT_EQ(Assist.IndiceAtual, 3);
    EXPECT_TRUE(Assist.Estado(3)->GetFalha());
    EXPECT_FALSE(Assist.Estado(3)->SemFalha());

    Assist.Registro.clear();
    Assist.BtnAvancar->click(); // to the error route: page 2, entered again
    EXPECT_EQ(Assist.Historia(), u"P3/3 M2 E2 X2");
    Assist.BtnAvancar->click(); // page 3 shown, its work not run again
    EXPECT_EQ(Assist.Historia(), u"P3/3 M2 E2 X2 P2/3 M3");
    EXPECT_EQ(Assist.PaginaAtual, 3);

    // Once the wizard clears the mark, entering the state does the work again.
    Assist.SetFalhaEstadoAtual(false);
    EXPECT_TRUE(Assist.Estado(3)->SemFalha());
    Assist.Falhas[3] = false;
    Assist.Registro.clear();
    Assist.BtnRetornar->click();
    Assist.BtnAvancar->click();
    EXPECT_EQ(Assist.Historia(), u"M2 P2/3 M3 E3 X3");
    EXPECT_FALSE(Assist.Estado(3)->GetFalha());
}

TEST(FormAssist, NoMaximoQuinzeEstados) {
    AplicacaoTeste();
    TAssistenteTeste Assist(std::vector<TRota>(15, TRota{0}));
    EXPECT_EQ(Assist.QtdeEstados, 15);
    EXPECT_FALSE(Assist.AdicionaEstado(std::make_unique<TEstadoTeste>(&Assist, 16)));
    EXPECT_FALSE(Assist.AdicionaEstado(nullptr));
    EXPECT_EQ(Assist.QtdeEstados, 15);
    EXPECT_EQ(Assist.Estado(16), nullptr);
    EXPECT_EQ(Assist.Estado(0), nullptr);
}

TEST(FormAssist, ErroNoProcessamentoEMostradoELiberaOsBotoes) {
    AplicacaoTeste();
    TGravadorMensagens Gravador;
    TAssistenteTeste Assist(TRotas{{2}, {0}});
    Assist.show();
    Assist.AoProcessar = [](int) { throw TErro(190); };
    Assist.BtnAvancar->click();
    EXPECT_EQ(Gravador.Quantidade(), 1u);
    EXPECT_FALSE(Assist.Ocupado);
    EXPECT_EQ(Assist.IndiceAtual, 1);

    Assist.AoProcessar = nullptr;
    Assist.BtnAvancar->click();
    EXPECT_EQ(Assist.IndiceAtual, 2);
}

// Enter goes forward on every page, whatever control holds the focus: Avançar, Concluir on the last
// page, nothing while both are off; never Voltar or Cancelar. Controls with an Enter of their own
// keep it. A page starts on its first field (the ticked one of a group of choices), on Avançar
// where it has none; Voltar too lands on the field.
TEST(FormAssist, EnterAvancaEFocoNoPrimeiroCampo) {
    AplicacaoTeste();
    TAssistenteTeste Assist(TRotas{{2}, {3}, {4}, {5}, {0}});
    auto* Nome = new QLineEdit(Assist.Paineis[2]);
    Nome->setGeometry(12, 40, 200, 24);
    auto* Procura = new QToolButton(Assist.Paineis[2]);
    Procura->setText(QStringLiteral("..."));
    Procura->setGeometry(220, 40, 32, 24);
    auto* Primeira = new QRadioButton(QStringLiteral("Primeira"), Assist.Paineis[3]);
    Primeira->setGeometry(12, 40, 200, 22);
    auto* Segunda = new QRadioButton(QStringLiteral("Segunda"), Assist.Paineis[3]);
    Segunda->setGeometry(12, 66, 200, 22);
    auto* Grupo = new QButtonGroup(Assist.Paineis[3]);
    Grupo->addButton(Primeira);
    Grupo->addButton(Segunda);
    Segunda->setChecked(true);
    auto* Memo = new QPlainTextEdit(Assist.Paineis[4]);
    Memo->setGeometry(12, 40, 300, 80);
    auto* Aviso = new QPlainTextEdit(QStringLiteral("Só se lê."), Assist.Paineis[5]);
    Aviso->setReadOnly(true);
    Aviso->setGeometry(12, 40, 300, 50);
    auto* Valor = new TVeltEdit(Assist.Paineis[5]);
    Valor->setGeometry(12, 100, 120, 24);
    // The last page ends with Concluir alone.
    Assist.AoExibir = [&](int Pagina) {
        Assist.BtnAvancar->setEnabled(Pagina != 5);
        Assist.BtnOK->setEnabled(Pagina == 5);
    };
    Assist.show();
    Assist.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Assist, PrazoEsperaMs));
    const auto Enter = [&](QWidget* Onde, bool Repetida = false) {
        QKeyEvent Tecla(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), Repetida);
        QCoreApplication::sendEvent(Onde, &Tecla);
    };
    const auto Foco = [&] { return Assist.focusWidget(); };

    // Nothing to fill: Avançar.
    EXPECT_EQ(Foco(), Assist.BtnAvancar);
    Enter(Foco());
    ASSERT_EQ(Assist.PaginaAtual, 2);
    EXPECT_EQ(Foco(), Nome);

    // While the page is not complete, Enter on Voltar or Cancelar does nothing at all.
    Assist.BtnAvancar->setEnabled(false);
    Assist.BtnOK->setEnabled(false);
    for (QPushButton* b : {Assist.BtnRetornar, Assist.CancelBtn}) {
        b->setFocus();
        Enter(b);
        EXPECT_EQ(Assist.PaginaAtual, 2) << b->objectName().toStdString();
        EXPECT_FALSE(Assist.Cancelado) << b->objectName().toStdString();
    }
    Assist.BtnAvancar->setEnabled(true);
    // On Voltar, on the field's button and in the field alike, Enter is Avançar.
    for (QWidget* w : {static_cast<QWidget*>(Assist.BtnRetornar), static_cast<QWidget*>(Procura)}) {
        w->setFocus();
        Enter(w);
        ASSERT_EQ(Assist.PaginaAtual, 3) << w->objectName().toStdString();
        Assist.BtnRetornar->click();
        ASSERT_EQ(Assist.PaginaAtual, 2);
        EXPECT_EQ(Foco(), Nome);
    }
    Enter(Nome);
    ASSERT_EQ(Assist.PaginaAtual, 3);
    EXPECT_EQ(Foco(), Segunda);

    // A key held down does not run through the pages.
    Enter(Segunda, true);
    EXPECT_EQ(Assist.PaginaAtual, 3);
    Enter(Segunda);
    ASSERT_EQ(Assist.PaginaAtual, 4);
    EXPECT_EQ(Foco(), Memo);

    // A text of several lines takes its Enter; Cancelar's Enter goes forward.
    QTest::keyClicks(Memo, QStringLiteral("a"));
    Enter(Memo);
    QTest::keyClicks(Memo, QStringLiteral("b"));
    EXPECT_EQ(Memo->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(Assist.PaginaAtual, 4);
    Assist.CancelBtn->setFocus();
    Enter(Assist.CancelBtn);
    ASSERT_EQ(Assist.PaginaAtual, 5);
    EXPECT_FALSE(Assist.Cancelado);

    // A text only shown is no field; the program's own edit without a handler passes Enter on, and
    // on the last page Enter is Concluir.
    EXPECT_EQ(Foco(), Valor);
    Enter(Valor, true);
    EXPECT_EQ(Assist.ResultadoModal(), int(mrNone));
    Enter(Valor);
    EXPECT_EQ(Assist.ResultadoModal(), int(mrOk));
    EXPECT_EQ(Assist.Historia().count(u'P'), 7);
}
