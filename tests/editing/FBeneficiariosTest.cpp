// The beneficiaries page on real databases: storing items as the user leaves them, the key checks,
// moving through the stored items, delete and undo, and what the screen shows by code.

#include "FBeneficiarios.h"
#include "AplicacaoTeste.h"
#include "CapturaTela.h"
#include "DeclaracoesVerifica.h"
#include "Erros.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "ItensEmLote.h"
#include "VeltCustomEdit.h"
#include "VeltGridMeses.h"
#include "VeltItem.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>

namespace {

class FBeneficiariosTest : public TColecoesBancoTeste {
protected:
    void TearDown() override {
        if (Frame)
            Frame->Finaliza();
        delete Janela;
        Janela = nullptr;
        Frame = nullptr;
        Catalogo.reset();
        TColecoesBancoTeste::TearDown();
    }

    // Enters the declaration (Sql runs on its database), reads it back as the main window does and
    // shows the page in a window with a field outside it.
    void Abre(const QString& Sql = {}) {
        ASSERT_TRUE(d.Inclui(Sql));
        Catalogo = std::make_unique<TColecaoVelt>();
        ASSERT_TRUE(Catalogo->CarregaDeclaracao(d.Velt));
        Janela = new QWidget;
        auto* Layout = new QVBoxLayout(Janela);
        Fora = new QLineEdit(Janela);
        Fora->setObjectName(QStringLiteral("Fora"));
        Frame = new TFrBeneficiarios(Janela);
        Frame->setObjectName(QStringLiteral("FrBeneficiariosVelt"));
        Layout->addWidget(Fora);
        Layout->addWidget(Frame);
        Janela->resize(800, 560);
        Frame->SetVelt(&d.Velt);
        Janela->show();
        Janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Janela));
        Frame->Inicializa(false, [this](const QString& Fonte, const QString& Ni, int Objeto) {
            Localizados.push_back(Fonte + u'|' + Ni + u'|' + QString::number(Objeto));
        });
        Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // Types into the focused control, then Tab.
    static void Digita(const QString& Texto) {
        QWidget* W = QApplication::focusWidget();
        if (auto* E = qobject_cast<QLineEdit*>(W))
            E->selectAll();
        QTest::keyClicks(W, Texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // A new item typed by keyboard: code, identifier, name, January's income in the grid.
    void DigitaItem(const QString& Codigo, const QString& Ni, const QString& Nome) {
        Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
        Digita(Codigo);
        Digita(Ni);
        Digita(Nome);
    }
    void Sai() {
        Fora->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    QString Consulta(const QString& Sql) const { return BancosTeste::Valor(d.Arquivo(), Sql); }
    QString Itens() const { return Consulta(QStringLiteral("SELECT COUNT(*) FROM VELT_ITENS")); }

    QApplication& App = AplicacaoTeste();
    TDeclaracaoVerifica d;
    std::unique_ptr<TColecaoVelt> Catalogo;
    QWidget* Janela = nullptr;
    QLineEdit* Fora = nullptr;
    TFrBeneficiarios* Frame = nullptr;
    std::vector<QString> Localizados;
};

} // namespace

TEST_F(FBeneficiariosTest, ItemDigitadoEGravadoAoSairComOResumo) {
    Abre();
    ASSERT_NE(Frame->GetItem(), nullptr);
    EXPECT_TRUE(Frame->GetItem()->GetItemDK().isEmpty());
    EXPECT_FALSE(Frame->BbNext->isEnabled());
    DigitaItem("0561", Cpf("111222333"), "MARIA DA SILVA");
    EXPECT_EQ(QApplication::focusWidget(), Frame->DgrRendimentos);
    Frame->GetItem()->Tributaveis.GetRendimento(1)->SetValor(1500 * TMonetario::Escala);
    Frame->GetItem()->SetModificado(true);
    Frame->DgrRendimentos->setFocus(Qt::TabFocusReason);
    CapturaTela(*Frame, QStringLiteral("FrBeneficiarios-item"));
    Sai();
    EXPECT_EQ(Mensagens.Quantidade(), 0u)
        << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
    EXPECT_FALSE(Frame->GetItem()->GetItemDK().isEmpty());
    EXPECT_EQ(Itens(), "1");
    EXPECT_EQ(Consulta("SELECT TRIB_TRIBU || ':' || TRIM(E_NR_PF_PJ) || ':' || CAST(REND_01 AS INTEGER) FROM "
                       "VELT_ITENS"),
              "0561:111222333:1500");
    EXPECT_EQ(Consulta("SELECT NM_NM_EMPR FROM BENEFICIARIOS"), "MARIA DA SILVA");
    EXPECT_EQ(Consulta("SELECT CAST(TOT_REND AS INTEGER) FROM RESUMOS WHERE E_FONTE_DK = 1"), "1500");
}
