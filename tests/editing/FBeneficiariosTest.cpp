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
        if (!Sql.isEmpty())
            BancosTeste::Executa(Arquivo(), Sql);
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

namespace {

QString Formatado(QString Ni) {
    return TNiContribuinte::FormataNi(Ni);
}

// Whether the message shown is that number's (its text without parameters begins it).
bool EhMensagem(const TGravadorMensagens::TMensagem& m, int Codigo) {
    return m.Texto.startsWith(TErro::ObtemMensagem(Codigo).section(u'%', 0, 0));
}

} // namespace

TEST_F(FBeneficiariosTest, ChavesRecusadasMostramAMensagemEVoltamAoIdentificador) {
    struct Caso {
        const char* Codigo;
        QString Ni;
        int Mensagem;
        int Tipo;
    };
    // clang-format off
    const Caso Casos[] = {
        {"0561", QStringLiteral("11122233300"), 76, mtError},       // check digits wrong
        {"1708", QStringLiteral("11122233300"), 76, mtError},
        {"0561", Cnpj(QStringLiteral("44555666")).left(12) + "00", 77, mtError},
        {"1708", Cpf(QStringLiteral("111222333")), 127, mtError},   // a company's code for a person
    };
    // clang-format on
    Abre();
    for (const Caso& c : Casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.Codigo), c.Ni).toStdString());
        Frame->BbAddClick();
        Mensagens.Limpa();
        Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
        Digita(QLatin1String(c.Codigo));
        Digita(c.Ni);
        ASSERT_GE(Mensagens.Quantidade(), 1u);
        EXPECT_TRUE(EhMensagem(Mensagens.Ultima(), c.Mensagem)) << Mensagens.Ultima().Texto.toStdString();
        EXPECT_EQ(Mensagens.Ultima().Tipo, c.Tipo);
        EXPECT_EQ(QApplication::focusWidget(), Frame->DeCpfCnpjBenef);
        Frame->DeCpfCnpjBenef->selectAll();
        QTest::keyClick(Frame->DeCpfCnpjBenef, Qt::Key_Delete);
    }
    EXPECT_EQ(Itens(), "0");
}

TEST_F(FBeneficiariosTest, IdentificadorVazioECodigoDesconhecido) {
    Abre();
    Digita("0561");
    Digita({});
    // The name cannot be reached without an identifier.
    EXPECT_EQ(QApplication::focusWidget(), Frame->DeCpfCnpjBenef);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(EhMensagem(Mensagens.Ultima(), 82));
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtInformation);

    Mensagens.Limpa();
    Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
    Digita("9999");
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(Mensagens.Ultima().Texto.contains("9999")) << Mensagens.Ultima().Texto.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), Frame->DblcCodRet);
    EXPECT_EQ(Itens(), "0");
}

TEST_F(FBeneficiariosTest, DeclaranteComoBeneficiarioPerguntaSeEhSCP) {
    struct Caso {
        const char* Codigo;
        int Resposta;
        bool Pergunta;
        bool Recusa;
    };
    // 5204 serves persons and companies; 1708 and 3426 never ask.
    const Caso Casos[] = {{"5204", mrNo, true, true},
                          {"5204", mrYes, true, false},
                          {"1708", mrNo, false, false},
                          {"3426", mrNo, false, false}};
    Abre();
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Codigo);
        Frame->BbAddClick();
        Host->Velt().DeclaranteSCP = false;
        Mensagens.Limpa();
        Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
        Mensagens.Responde(c.Resposta);
        Digita(QLatin1String(c.Codigo));
        Digita(Declarante);
        const bool Perguntou = !Mensagens.Mensagens().empty() &&
                               Mensagens.Mensagens().front().Texto ==
                                   QStringLiteral("O declarante é Sociedade em Conta de Participação?");
        EXPECT_EQ(Perguntou, c.Pergunta);
        const bool Recusou = !Mensagens.Mensagens().empty() && EhMensagem(Mensagens.Ultima(), 1);
        EXPECT_EQ(Recusou, c.Recusa);
        EXPECT_EQ(Host->Velt().DeclaranteSCP, c.Pergunta && !c.Recusa);
        EXPECT_EQ(QApplication::focusWidget(), c.Recusa ? static_cast<QWidget*>(Frame->DeCpfCnpjBenef)
                                                        : static_cast<QWidget*>(Frame->DeNomeBenef));
    }
}

TEST_F(FBeneficiariosTest, ItemGravadoECarregadoEmVezDeUmaDuplicata) {
    Abre(ItensEmLote(3));
    Digita("0561");
    Digita(Cpf("100000001"));
    EXPECT_FALSE(Frame->GetItem()->GetItemDK().isEmpty());
    EXPECT_EQ(Frame->DeNomeBenef->text(), "JOSE DA SILVA");
    EXPECT_EQ(Frame->GetItem()->Tributaveis.GetRendimento(1)->GetValor(), 1000 * TMonetario::Escala);
    Digita("JOSE DA SILVA SOUZA");
    Sai();
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_EQ(Itens(), "3");
    EXPECT_EQ(Consulta("SELECT NM_NM_EMPR FROM BENEFICIARIOS WHERE NR_PF_PJ = '100000001'"),
              "JOSE DA SILVA SOUZA");
}

TEST_F(FBeneficiariosTest, NavegaPorTodasAsJanelasDaColecao) {
    constexpr int Quantidade = 230; // more than two browsing windows
    Abre(ItensEmLote(Quantidade));
    EXPECT_TRUE(Frame->BbFirst->isEnabled());
    Frame->BbFirstClick();
    EXPECT_FALSE(Frame->BbFirst->isEnabled());
    EXPECT_FALSE(Frame->BbPrior->isEnabled());
    std::set<QString> Vistos{Frame->DeCpfCnpjBenef->text()};
    int Passos = 0;
    while (Frame->BbNext->isEnabled() && Passos <= Quantidade) {
        Frame->BbNextClick();
        ++Passos;
        Vistos.insert(Frame->DeCpfCnpjBenef->text());
    }
    EXPECT_EQ(Vistos.size(), std::size_t(Quantidade));
    EXPECT_FALSE(Frame->BbLast->isEnabled());
    EXPECT_EQ(Frame->DeCpfCnpjBenef->text(), Formatado(Cpf("100000229")));
    Frame->BbFirstClick();
    Frame->BbLastClick();
    EXPECT_EQ(Frame->DeCpfCnpjBenef->text(), Formatado(Cpf("100000229")));
    Frame->BbPriorClick();
    EXPECT_EQ(Frame->DeCpfCnpjBenef->text(), Formatado(Cpf("100000228")));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    CapturaTela(*Frame, QStringLiteral("FrBeneficiarios-navegacao"));
}

TEST_F(FBeneficiariosTest, ExcluiComAPerguntaEDescartaONovoSemPerguntar) {
    Abre(ItensEmLote(2));
    const auto Total = [this] {
        return Consulta("SELECT CAST(TOT_REND AS INTEGER) FROM RESUMOS WHERE E_FONTE_DK = 1").toInt();
    };
    const int TotalAntes = Total();
    Frame->BbFirstClick();
    const QString Ni = Frame->DeCpfCnpjBenef->text();
    Mensagens.Responde(mrNo);
    Frame->BbDeleteClick();
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TErro::MontaMensagem(39, Ni + ";0561"));
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtConfirmation);
    EXPECT_EQ(Itens(), "2");
    Mensagens.Responde(mrYes);
    Frame->BbDeleteClick();
    EXPECT_EQ(Itens(), "1");
    EXPECT_NE(Frame->DeCpfCnpjBenef->text(), Ni);
    EXPECT_EQ(Total(), TotalAntes - 1000);

    Mensagens.Limpa();
    Frame->BbAddClick();
    Digita(Cpf("222333444"));
    Frame->BbDeleteClick();
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_EQ(Itens(), "1");
    EXPECT_FALSE(Frame->GetItem()->GetItemDK().isEmpty());
}

TEST_F(FBeneficiariosTest, DesfazerMostraOItemComoGravadoSemGravar) {
    Abre(ItensEmLote(1));
    Frame->BbFirstClick();
    Frame->DeNomeBenef->setFocus(Qt::TabFocusReason);
    Frame->DeNomeBenef->selectAll();
    QTest::keyClicks(Frame->DeNomeBenef, "OUTRO NOME");
    // A click on the undo button: the edit is left towards a cancel-result button.
    QTest::mouseClick(Frame->BbDesfazer, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Frame->DeNomeBenef->text(), "JOSE DA SILVA");
    EXPECT_EQ(Consulta("SELECT NM_NM_EMPR FROM BENEFICIARIOS"), "JOSE DA SILVA");

    // Values changed in memory and then undone are never written either.
    Frame->GetItem()->Tributaveis.GetRendimento(2)->SetValor(5 * TMonetario::Escala);
    Frame->GetItem()->SetModificado(true);
    Frame->BbDesfazerClick();
    EXPECT_EQ(Frame->GetItem()->Tributaveis.GetRendimento(2)->GetValor(), 0);
    Sai();
    EXPECT_EQ(Consulta("SELECT CAST(REND_02 AS INTEGER) FROM VELT_ITENS"), "0");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(FBeneficiariosTest, IncluirGuardaOItemDigitadoEMantemOCodigo) {
    Abre();
    DigitaItem("0561", Cpf("111222333"), "MARIA DA SILVA");
    Frame->BbAddClick();
    EXPECT_EQ(Itens(), "1");
    EXPECT_TRUE(Frame->GetItem()->GetItemDK().isEmpty());
    EXPECT_EQ(Frame->DblcCodRet->text(), "0561");
    EXPECT_TRUE(Frame->DeCpfCnpjBenef->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), Frame->DeCpfCnpjBenef);
    // Prior on the new item goes back to the one it was begun from.
    Frame->BbPriorClick();
    EXPECT_EQ(Frame->DeNomeBenef->text(), "MARIA DA SILVA");

    // Into the values the item is stored; a refused store then stops the move and keeps the screen.
    Frame->BbAddClick();
    Digita(Cpf("222333444"));
    Digita("PEDRO");
    EXPECT_EQ(Itens(), "2");
    Frame->GetItem()->CodigoRetencao.COD_RETENCAO = "1708"; // a company's code for a person
    Frame->GetItem()->SetModificado(true);
    Mensagens.Limpa();
    Frame->BbFirstClick();
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(EhMensagem(Mensagens.Ultima(), 127)) << Mensagens.Ultima().Texto.toStdString();
    EXPECT_EQ(Frame->DeNomeBenef->text(), "PEDRO");
    EXPECT_EQ(Consulta("SELECT TRIB_TRIBU FROM VELT_ITENS WHERE E_NR_PF_PJ = '222333444'"), "0561");
}

TEST_F(FBeneficiariosTest, UmSegundoMovimentoDuranteOPrimeiroEhIgnorado) {
    Abre(ItensEmLote(5));
    Frame->BbFirstClick();
    int Chamadas = 0;
    Frame->SetSincronizarComprovante(true);
    // The synchronisation runs inside the move, as a repeated key would arrive.
    Frame->Inicializa(false, [&](const QString&, const QString&, quint8) {
        if (++Chamadas == 1)
            Frame->BbNextClick();
    });
    Frame->BbFirstClick();
    Chamadas = 0;
    const QString Primeiro = Frame->DeCpfCnpjBenef->text();
    Frame->BbNextClick();
    EXPECT_GE(Chamadas, 1);
    EXPECT_EQ(Frame->DeCpfCnpjBenef->text(), Formatado(Cpf("100000001")));
    EXPECT_NE(Frame->DeCpfCnpjBenef->text(), Primeiro);
    EXPECT_FALSE(Frame->Navegando);
}

TEST_F(FBeneficiariosTest, TelaPorCodigoTipoDeBeneficiarioEAno) {
    struct Caso {
        const char* Ano;
        const char* Codigo;
        QString Ni;
        const char* Titulo;
        bool DecimoTerceiro;
        bool Judiciais;
        bool Deducao;
    };
    // clang-format off
    const Caso Casos[] = {
        {"2006", "0561", Cpf("111222333"),  "Imposto Retido", true,  true,  true},
        {"2006", "3746", Cnpj("44555666"),  "Valor Retido",   false, false, false},
        {"2006", "1708", Cnpj("44555666"),  "Imposto Retido", false, false, false},
        {"2006", "5204", Cnpj("44555666"),  "Imposto Retido", false, false, false},
        {"2006", "0588", Cpf("111222333"),  "Imposto Retido", true,  true,  true},
        {"2001", "0588", Cpf("111222333"),  "Imposto Retido", false, true,  true},
    };
    // clang-format on
    QString AnoAberto;
    for (const Caso& c : Casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(c.Ano), QLatin1String(c.Codigo), c.Ni)
                         .toStdString());
        if (AnoAberto != QLatin1String(c.Ano)) {
            delete Host;
            Abre({}, QLatin1String(c.Ano));
            AnoAberto = QLatin1String(c.Ano);
        }
        Frame->BbAddClick();
        Frame->DblcCodRet->setFocus(Qt::TabFocusReason);
        Digita(QLatin1String(c.Codigo));
        Digita(c.Ni);
        EXPECT_EQ(Frame->DgrRendimentos->ObtemTituloColuna(3), QLatin1String(c.Titulo));
        EXPECT_EQ(Frame->DgrRendimentos->GetDecimoTerceiro(), c.DecimoTerceiro);
        EXPECT_EQ(Frame->PCVeltItem->isTabVisible(1), c.Judiciais);
        EXPECT_EQ(Frame->PCVeltItem->isTabVisible(2), c.Judiciais);
        EXPECT_EQ(Frame->DgrRendimentos->GetDeducao(), c.Deducao);
        CapturaTela(
            *Frame,
            QStringLiteral("FrBeneficiarios-%1-%2").arg(QLatin1String(c.Ano), QLatin1String(c.Codigo)));
        Frame->BbDesfazerClick();
    }
}
