// The beneficiaries page on real databases: storing items as the user leaves them, the key checks,
// moving through the stored items, delete and undo, and what the screen shows by code.

#include "FBeneficiarios.h"
#include "AplicacaoTeste.h"
#include "CapturaTela.h"
#include "ColecoesBancoTeste.h"
#include "Erros.h"
#include "HospedeiroTeste.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "ItensEmLote.h"
#include "NomesArquivos.h"
#include "VeltCustomEdit.h"
#include "VeltGridMeses.h"
#include "VeltItem.h"
#include "VeltLookupCombo.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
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
        delete Host;
        Host = nullptr;
        TColecoesBancoTeste::TearDown();
    }

    // A company of 2006 of the private nature, entered in the catalog (Sql then runs on its
    // database), read back as the main window does, with the page in the host and a field outside.
    void Abre(const QString& Sql = {}, const QString& Ano = QStringLiteral("2006")) {
        Host = new THospedeiroTeste;
        TVelt& Velt = Host->Velt();
        Velt.GetDeclarante()->SetNi(Declarante);
        Velt.GetDeclarante()->Nome.SetTexto(QStringLiteral("EMPRESA TESTE LTDA"));
        Velt.GetEstabelecimentoResponsavel()->SetNi(Declarante);
        Velt.SetAnoRetencao(Ano);
        Velt.MontaNaturezasPermitidas();
        Velt.SetNatureza(Velt.GetNaturezas().GetTodas()[0].get());
        ASSERT_TRUE(Host->Inclui());
        if (!Sql.isEmpty()) {
            TColecao::LiberaBancos();
            BancosTeste::Executa(Arquivo(), Sql);
        }
        Fora = new QLineEdit(Host);
        Fora->setObjectName(QStringLiteral("Fora"));
        Host->layout()->addWidget(Fora);
        Frame = new TFrBeneficiarios;
        Frame->setObjectName(QStringLiteral("FrBeneficiariosVelt"));
        Host->AdicionaPagina({Frame, QStringLiteral("&Beneficiários"),
                              [this](TVelt& V, TColecaoVelt&) { Frame->SetVelt(&V); },
                              [this] { Frame->Inicializa(false, Host->AoLocalizar()); },
                              [this] { return Frame->PodeSair(); }, [this] { Frame->Finaliza(); }});
        ASSERT_TRUE(Host->Abre());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Host));
        Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    QString Arquivo() {
        return BancosTeste::ArquivoDados(NomeBancoDeclaracao(Declarante, Host->Velt().GetAnoRetencao()));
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
    QString Consulta(const QString& Sql) { return BancosTeste::Valor(Arquivo(), Sql); }
    QString Itens() { return Consulta(QStringLiteral("SELECT COUNT(*) FROM VELT_ITENS")); }

    QApplication& App = AplicacaoTeste();
    const QString Declarante = Cnpj(QStringLiteral("11222333"));
    THospedeiroTeste* Host = nullptr;
    QLineEdit* Fora = nullptr;
    TFrBeneficiarios* Frame = nullptr;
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
