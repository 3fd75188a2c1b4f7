// The main window with a declaration open over the real catalog: going to the page and field of an
// object code, the Alt keys of pages and records, the window's shortcuts inside an edit, the commit
// of a pending edit when the window is left, the item typed on a page stored by every way of leaving
// it, the typed text kept under every modal window, and a picture of each page.

#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DialogoReal.h"
#include "DialogosTeste.h"
#include "DmGeral.h"
#include "EsperaEventos.h"
#include "Esperas.h"
#include "FAbreDeclaracao.h"
#include "FBeneficiarios.h"
#include "FCalcula.h"
#include "FComprovante.h"
#include "FDeclaracao.h"
#include "FInformacoesVelt.h"
#include "FPrincipal.h"
#include "FResumo.h"
#include "Identificadores.h"
#include "Imagens.h"
#include "Monetario.h"
#include "Naturezas.h"
#include "NomesArquivos.h"
#include "SomasDosItens.h"
#include "UtilImpressora.h"
#include "UtilInterface.h"
#include "Velt.h"
#include "VeltCustomEdit.h"
#include "VeltGridMeses.h"
#include "VeltItem.h"
#include "VeltLookupCombo.h"
#include "VeltPageControl.h"
#include "VeltVerifica.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace {

const QString CpfAna = Cpf(QStringLiteral("333444555"));   // ANA PEREIRA, item of code 0588
const QString CpfMaria = Cpf(QStringLiteral("222333444")); // MARIA DA SILVA, the first beneficiary

// Records the keys that reach a control past the window's routing.
class TTeclasQuePassam : public QObject {
public:
    bool eventFilter(QObject*, QEvent* Evento) override {
        // The modifiers' own presses (a click with Alt presses Alt first) are no key of the route.
        if (Evento->type() == QEvent::KeyPress) {
            const int Tecla = static_cast<QKeyEvent*>(Evento)->key();
            if (Tecla != Qt::Key_Alt && Tecla != Qt::Key_Control && Tecla != Qt::Key_Shift)
                ++Teclas;
        }
        return false;
    }
    int Teclas = 0;
};

class TVelt2007NavegacaoTeste : public TDialogoCatalogoTeste {
protected:
    void TearDown() override {
        Janela.reset();
        PrincipalOcupado = false;
        TDialogoCatalogoTeste::TearDown();
    }
    // The company of the report tests (own items, a fund, two court annexes), in the year given.
    void AbreEmpresa(const QString& Ano = QStringLiteral("2006")) {
        TVelt& v = Bases->Empresa(Ano);
        // A private company administering funds, with court deposits.
        v.SetNatDeclarante(3);
        v.SetInAdmFC(1);
        v.SetInAdvogado(1);
        Bases->Salva(v);
        Janela = std::make_unique<TVelt2007>();
        Janela->show();
        Reabre();
    }
    // Opens the declaration of the catalog again from the main window's command.
    void Reabre() {
        Janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get(), PrazoEsperaMs));
        QuandoAbrir(QStringLiteral("FoAbreDeclaracao"),
                    [](QDialog& d) { static_cast<TFoAbreDeclaracao&>(d).OKBtn->click(); });
        Janela->Acao(QStringLiteral("MiAbrir"))->trigger();
        ASSERT_TRUE(Janela->DeclaracaoAberta);
        ASSERT_TRUE(Janela->GetVelt().GetNatureza());
        Janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get(), PrazoEsperaMs));
    }
    TFrDeclaracao& f() const { return *Janela->FrDeclaracao; }
    QWidget* Pagina() const { return f().PaginasDeclaracao->currentWidget(); }
    QString Valor(const QString& Sql) const {
        const TVelt& v = Janela->GetVelt();
        return BancosTeste::Valor(BancosTeste::ArquivoDados(NomeBancoDeclaracao(v)), Sql);
    }
    // The key of the one item of that code, of the source whose name is given (none: the
    // declaration's own).
    QString Item(const char* Codigo) const {
        return Valor(QStringLiteral("SELECT VELT_ITEM_DK FROM VELT_ITENS WHERE TRIB_TRIBU = '%1'")
                         .arg(QLatin1String(Codigo)));
    }
    QString Fonte(const char* Nome) const {
        return Valor(
            QStringLiteral("SELECT FONTE_DK FROM FONTES WHERE NM_NM_EMPR = '%1'").arg(QLatin1String(Nome)));
    }
    // Starts from the declarant's page, its name focused.
    void VoltaAoInicio() {
        ASSERT_TRUE(f().AtivaPagina(f().TsInformacoes));
        f().FrInformacoesVelt->DeNome->setFocus();
        QApplication::processEvents();
    }
    static QString NomeDoItem(const TFrBeneficiarios& Frame) {
        return Frame.GetItem() ? Frame.GetItem()->Beneficiario.Nome.GetTexto() : QString();
    }

    std::unique_ptr<TVelt2007> Janela;
};

} // namespace

// Each object code brings the user to its page and field; codes of no page leave everything as it
// was.
TEST_F(TVelt2007NavegacaoTeste, LocalizaItemPorCodigoDeObjeto) {
    AbreEmpresa();
    const QString ItemAna = Item("0588");
    const QString ItemFundo = Item("6800");
    // The court annex of a law office, the kind the court page shows first.
    const QString ItemProcesso = Item("5936");
    ASSERT_FALSE(ItemProcesso.isEmpty());
    const QString Fundo = Fonte("FUNDO DE INVESTIMENTO");
    const QString Processo = Fonte("ADVOCACIA LTDA");
    // The federal process, not the annex the court page shows first: it must be found.
    const QString Federal = Fonte("ACAO FEDERAL");
    const QString ItemFederal = Item("5928");
    ASSERT_FALSE(ItemAna.isEmpty());
    ASSERT_FALSE(Fundo.isEmpty());
    ASSERT_FALSE(Processo.isEmpty());
    ASSERT_FALSE(Federal.isEmpty());
    ASSERT_FALSE(ItemFederal.isEmpty());
    const QString Anexos = Valor(QStringLiteral("SELECT COUNT(*) FROM FONTES"));
    TFrDeclaracao& d = f();

    struct TCaso {
        quint8 Objeto;
        QString Dono;
        QString Chave;
        QWidget* Pagina;
        QWidget* Foco;                       // null: the focus stays where it was
        std::function<QString()> Mostrado{}; // what the page shows of the object
        QString Esperado{};
    };
    const auto NomeVelt = [&] { return NomeDoItem(*d.FrBeneficiariosVelt); };
    const auto NomeFundo = [&] { return NomeDoItem(*d.FrBeneficiariosAnexo); };
    const auto NomeProcesso = [&] { return NomeDoItem(*d.FrBeneficiariosAdv); };
    const auto AnexoFundo = [&] {
        return d.FrBeneficiariosAnexo->GetAnexoAtual() ? d.FrBeneficiariosAnexo->GetAnexoAtual()->GetFonteDK()
                                                       : QString();
    };
    const auto AnexoProcesso = [&] {
        return d.FrBeneficiariosAdv->GetAnexoAtual() ? d.FrBeneficiariosAdv->GetAnexoAtual()->GetFonteDK()
                                                     : QString();
    };
    const auto Beneficiario = [&] {
        return d.FrComprovante->GetBeneficiario() ? d.FrComprovante->GetBeneficiario()->Nome.GetTexto()
                                                  : QString();
    };
    TFrInformacoesVelt& i = *d.FrInformacoesVelt;
    const TCaso Casos[] = {
        {Objeto::NomeResponsavel, "1", {}, d.TsInformacoes, i.DeNomeResp},
        {Objeto::DddResponsavel, "1", {}, d.TsInformacoes, i.DeDDD},
        {Objeto::Email, "1", {}, d.TsInformacoes, i.DeEmail},
        {2, "1", ItemAna, d.TsBeneficiariosVelt, d.FrBeneficiariosVelt->DblcCodRet, NomeVelt, "ANA PEREIRA"},
        {19, "1", ItemAna, d.TsBeneficiariosVelt, d.FrBeneficiariosVelt->DblcCodRet, NomeVelt, "ANA PEREIRA"},
        {20, "1", ItemAna, d.TsBeneficiariosVelt, d.FrBeneficiariosVelt->DeCpfCnpjBenef, NomeVelt,
         "ANA PEREIRA"},
        {21, "1", ItemAna, d.TsBeneficiariosVelt, d.FrBeneficiariosVelt->DeNomeBenef, NomeVelt,
         "ANA PEREIRA"},
        {22, "1", ItemAna, d.TsBeneficiariosVelt, d.FrBeneficiariosVelt->DgrRendimentos, NomeVelt,
         "ANA PEREIRA"},
        {Objeto::NiFundo, Fundo, Fundo, d.TsFundos, d.FrBeneficiariosAnexo->DblcFundos, AnexoFundo, Fundo},
        {Objeto::NomeFundo, Fundo, Fundo, d.TsFundos, d.FrBeneficiariosAnexo->DeNomeFundo, AnexoFundo, Fundo},
        {27, Fundo, ItemFundo, d.TsFundos, d.FrBeneficiariosAnexo->DblcCodRet, NomeFundo, "JOSE DA SILVA"},
        {28, Fundo, ItemFundo, d.TsFundos, d.FrBeneficiariosAnexo->DeCpfCnpjBenef, NomeFundo,
         "JOSE DA SILVA"},
        {29, Fundo, ItemFundo, d.TsFundos, d.FrBeneficiariosAnexo->DeNomeBenef, NomeFundo, "JOSE DA SILVA"},
        {30, Fundo, ItemFundo, d.TsFundos, d.FrBeneficiariosAnexo->DgrRendimentos, NomeFundo,
         "JOSE DA SILVA"},
        {35, Federal, ItemFederal, d.TsAdvogado, d.FrBeneficiariosAdv->DblcCodRet, NomeProcesso,
         "PEDRO SOUZA"},
        {36, Federal, ItemFederal, d.TsAdvogado, d.FrBeneficiariosAdv->DeCpfCnpjBenef, NomeProcesso,
         "PEDRO SOUZA"},
        {37, Federal, ItemFederal, d.TsAdvogado, d.FrBeneficiariosAdv->DeNomeBenef, NomeProcesso,
         "PEDRO SOUZA"},
        {38, Federal, ItemFederal, d.TsAdvogado, d.FrBeneficiariosAdv->DgrRendimentos, NomeProcesso,
         "PEDRO SOUZA"},
        {40, Processo, ItemProcesso, d.TsAdvogado, d.FrBeneficiariosAdv->DgsSubJudice, NomeProcesso,
         "LUIZ COSTA"},
        {36, Processo, ItemProcesso, d.TsAdvogado, d.FrBeneficiariosAdv->DeCpfCnpjBenef, NomeProcesso,
         "LUIZ COSTA"},
        {28, Processo, ItemProcesso, d.TsAdvogado, d.FrBeneficiariosAdv->DeCpfCnpjBenef, NomeProcesso,
         "LUIZ COSTA"},
        // The annex's kind, not the code, tells the page: a court annex under a fund's code.
        {Objeto::NiFundo, Processo, Processo, d.TsAdvogado, d.FrBeneficiariosAdv->DblcFundos, AnexoProcesso,
         Processo},
        {Objeto::NiJudicial, Processo, Processo, d.TsAdvogado, d.FrBeneficiariosAdv->DblcFundos,
         AnexoProcesso, Processo},
        {Objeto::AnexoJudicialAusente, Processo, {}, d.TsAdvogado, d.FrBeneficiariosAdv->DblcFundos},
        {41, "1", CpfAna, d.TsComprovante, d.FrComprovante->edtPrevOficial, Beneficiario, "ANA PEREIRA"},
        // No page of their own.
        {1, "1", ItemAna, d.TsInformacoes, i.DeNome},
        {42, "1", ItemAna, d.TsInformacoes, i.DeNome},
        {Objeto::ProcessoItem, Processo, ItemProcesso, d.TsInformacoes, i.DeNome},
        {Objeto::MunicipioItem, Processo, ItemProcesso, d.TsInformacoes, i.DeNome},
        {200, "1", ItemAna, d.TsInformacoes, i.DeNome},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(testing::Message() << "objeto " << int(c.Objeto));
        VoltaAoInicio();
        QWidget* Antes = QApplication::focusWidget();
        Janela->LocalizaItem(c.Dono, c.Chave, c.Objeto);
        EXPECT_EQ(Pagina(), c.Pagina)
            << Pagina()->objectName().toStdString() << " em vez de " << c.Pagina->objectName().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), c.Foco ? c.Foco : Antes)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "")
            << " "
            << (QApplication::focusWidget() && QApplication::focusWidget()->parentWidget()
                    ? QApplication::focusWidget()->parentWidget()->objectName().toStdString()
                    : "");
        if (c.Mostrado) {
            EXPECT_EQ(c.Mostrado(), c.Esperado);
        }
    }
    // Going to an item stores no annex: an identifier stored shorter than the typed ones are padded
    // to is the same annex.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FONTES")), Anexos);
    // On the statement page an item's code finds the item and leaves the user where he is.
    ASSERT_TRUE(d.AtivaPagina(d.TsComprovante));
    Janela->LocalizaItem("1", Item("1708"), 2);
    EXPECT_EQ(Pagina(), d.TsComprovante);
    EXPECT_EQ(NomeVelt(), "FORNECEDOR LTDA");
    // A beneficiary's code on the statement page loads that beneficiary's statement there.
    Janela->LocalizaItem("1", CpfMaria, 0);
    EXPECT_EQ(Pagina(), d.TsComprovante);
    EXPECT_EQ(Beneficiario(), "MARIA DA SILVA");
    EXPECT_EQ(Mensagens.Quantidade(), 0u)
        << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
}

// Without the optional pages an annex code does nothing and no code reaches a hidden page.
TEST_F(TVelt2007NavegacaoTeste, LocalizaItemSemPaginasOpcionais) {
    TVelt& v = Bases->Nova(CpfAna, QStringLiteral("ANA PESSOA"), QStringLiteral("2005"));
    Bases->Item(v, v,
                {.Codigo = QStringLiteral("0561"),
                 .Ni = CpfMaria,
                 .Nome = QStringLiteral("MARIA"),
                 .Rendimento = 10});
    Janela = std::make_unique<TVelt2007>();
    Janela->show();
    QuandoAbrir(QStringLiteral("FoAbreDeclaracao"),
                [](QDialog& d) { static_cast<TFoAbreDeclaracao&>(d).OKBtn->click(); });
    Janela->Acao(QStringLiteral("MiAbrir"))->trigger();
    ASSERT_TRUE(Janela->DeclaracaoAberta);
    for (const quint8 Objeto :
         {quint8(4), quint8(5), quint8(25), quint8(33), quint8(38), quint8(41), quint8(0)}) {
        SCOPED_TRACE(int(Objeto));
        VoltaAoInicio();
        Janela->LocalizaItem("2", CpfMaria, Objeto);
        EXPECT_EQ(Pagina(), f().TsInformacoes);
    }
}

// The Alt keys: page letters take the page (the field committing first), record keys press the
// page's buttons; keys of no route go on to the focused control.
TEST_F(TVelt2007NavegacaoTeste, TeclasAltRoteadasPorPagina) {
    AbreEmpresa();
    TFrDeclaracao& d = f();
    TFrBeneficiarios& b = *d.FrBeneficiariosVelt;
    TFrBeneficiarios& a = *d.FrBeneficiariosAnexo;
    struct TCaso {
        const char* Nome;
        Qt::Key Tecla;
        Qt::KeyboardModifiers Modificadores;
        QWidget* Inicio;
        QWidget* Foco; // null: the page's first field
        QWidget* Fim;
        QPushButton* Botao; // pressed; null for none
        bool Passa;
    };
    const Qt::KeyboardModifiers Alt = Qt::AltModifier;
    const Qt::KeyboardModifiers AltNumerico = Qt::AltModifier | Qt::KeypadModifier;
    const TCaso Casos[] = {
        {"Alt+B", Qt::Key_B, Alt, d.TsInformacoes, nullptr, d.TsBeneficiariosVelt, nullptr, false},
        {"Alt+U", Qt::Key_U, Alt, d.TsInformacoes, nullptr, d.TsFundos, nullptr, false},
        {"Alt+J", Qt::Key_J, Alt, d.TsBeneficiariosVelt, nullptr, d.TsAdvogado, nullptr, false},
        {"Alt+C", Qt::Key_C, Alt, d.TsInformacoes, nullptr, d.TsComprovante, nullptr, false},
        {"Alt+I", Qt::Key_I, Alt, d.TsBeneficiariosVelt, b.DeNomeBenef, d.TsInformacoes, nullptr, false},
        {"Alt+Page Down", Qt::Key_PageDown, Alt, d.TsBeneficiariosVelt, b.DeNomeBenef, d.TsBeneficiariosVelt,
         b.BbNext, false},
        {"Alt+Right", Qt::Key_Right, Alt, d.TsBeneficiariosVelt, b.DeNomeBenef, d.TsBeneficiariosVelt,
         b.BbNext, false},
        // On an annex page the moves reach the field as well.
        {"Alt+Home no fundo", Qt::Key_Home, Alt, d.TsFundos, a.DeNomeBenef, d.TsFundos, nullptr, true},
        {"Alt+X", Qt::Key_X, Alt, d.TsBeneficiariosVelt, b.DeNomeBenef, d.TsBeneficiariosVelt, nullptr, true},
        {"Alt+Right no declarante", Qt::Key_Right, Alt, d.TsInformacoes, nullptr, d.TsInformacoes, nullptr,
         true},
        {"Alt+5 numérico", Qt::Key_5, AltNumerico, d.TsInformacoes, nullptr, d.TsInformacoes, nullptr, false},
        // A person's statement has no company tab: the key is only taken.
        {"Alt+N", Qt::Key_N, Alt, d.TsComprovante, d.FrComprovante->edtPrevOficial, d.TsComprovante, nullptr,
         false},
        {"Right sem Alt", Qt::Key_Right, Qt::NoModifier, d.TsBeneficiariosVelt, b.DeNomeBenef,
         d.TsBeneficiariosVelt, nullptr, true},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        ASSERT_TRUE(d.PaginasDeclaracao->MudaPeloUsuarioPara(c.Inicio));
        // The moves start from the first beneficiary.
        if (c.Inicio == d.TsBeneficiariosVelt && b.BbFirst->isEnabled())
            b.BbFirst->click();
        if (c.Foco)
            c.Foco->setFocus();
        QWidget* Foco = QApplication::focusWidget();
        ASSERT_NE(Foco, nullptr);
        TTeclasQuePassam Passam;
        Foco->installEventFilter(&Passam);
        int Pressionado = 0;
        QMetaObject::Connection Ligacao;
        if (c.Botao) {
            ASSERT_TRUE(c.Botao->isEnabled());
            Ligacao = QObject::connect(c.Botao, &QPushButton::clicked, [&] { ++Pressionado; });
        }
        QTest::keyClick(Foco, c.Tecla, c.Modificadores);
        QObject::disconnect(Ligacao);
        Foco->removeEventFilter(&Passam);
        EXPECT_EQ(Pagina(), c.Fim) << Pagina()->objectName().toStdString();
        EXPECT_EQ(Pressionado, c.Botao ? 1 : 0);
        EXPECT_EQ(Passam.Teclas > 0, c.Passa);
    }
}

// A page key first commits the focused field: a refused value keeps page and focus, with its message;
// the page letters of pages not shown reach no page, never the page after them.
TEST_F(TVelt2007NavegacaoTeste, CampoRecusadoEPaginaOcultaPrendemATecla) {
    AbreEmpresa(QStringLiteral("2005"));
    TFrDeclaracao& d = f();
    ASSERT_FALSE(d.PaginasDeclaracao->PaginaVisivel(d.TsComprovante));
    ASSERT_TRUE(d.PaginasDeclaracao->MudaPeloUsuarioPara(d.TsAdvogado));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(Pagina(), d.TsAdvogado);

    // An e-mail address without its at sign is refused.
    ASSERT_TRUE(d.PaginasDeclaracao->MudaPeloUsuarioPara(d.TsInformacoes));
    TVeltEdit* Email = d.FrInformacoesVelt->DeEmail;
    Email->setFocus();
    Email->selectAll();
    QTest::keyClicks(Email, QStringLiteral("semarroba"));
    Mensagens.Responde(mrOk);
    QTest::keyClick(Email, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(Pagina(), d.TsInformacoes);
    EXPECT_EQ(QApplication::focusWidget(), Email);
    EXPECT_GE(Mensagens.Quantidade(), 1u);
}

// The window's commands win over an edit's own use of their keys; the edit keeps the others.
TEST_F(TVelt2007NavegacaoTeste, AtalhosDaJanelaDentroDeUmCampo) {
    AbreEmpresa();
    TVeltEdit* Nome = f().FrInformacoesVelt->DeNome;
    Nome->setFocus();
    int Abertos = 0;
    QObject::connect(Janela->Acao(QStringLiteral("MiAbrir")), &QAction::triggered, [&] { ++Abertos; });
    // Ctrl+Left is the edit's.
    Nome->setCursorPosition(3);
    QTest::keyClick(Nome, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Nome->cursorPosition(), 0);
    bool Dialogo = false;
    QuandoAbrir(QStringLiteral("FoAbreDeclaracao"), [&](QDialog& d) {
        Dialogo = true;
        d.reject();
    });
    QTest::keyClick(Nome, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Abertos, 1);
    EXPECT_TRUE(Dialogo);
}

// Leaving the window for another of ours commits the pending edit; a modal dialog does not.
TEST_F(TVelt2007NavegacaoTeste, DesativacaoConfirmaOCampoPendente) {
    AbreEmpresa();
    TVeltEdit* Nome = f().FrInformacoesVelt->DeNome;
    Nome->setFocus();
    Nome->selectAll();
    QTest::keyClicks(Nome, QStringLiteral("OUTRO NOME LTDA"));
    const QString Antes = Janela->GetVelt().GetDeclarante()->Nome.GetTexto();
    ASSERT_NE(Antes, u"OUTRO NOME LTDA");

    QDialog Modal(Janela.get());
    Modal.setModal(true);
    Modal.show();
    Modal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Modal, PrazoEsperaMs));
    QApplication::processEvents();
    EXPECT_EQ(Janela->GetVelt().GetDeclarante()->Nome.GetTexto(), Antes);
    Modal.hide();
    Janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get(), PrazoEsperaMs));

    QWidget Outra;
    Outra.resize(200, 100);
    Outra.show();
    Outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Outra, PrazoEsperaMs));
    EXPECT_TRUE(
        EsperaAte([&] { return Janela->GetVelt().GetDeclarante()->Nome.GetTexto() == u"OUTRO NOME LTDA"; }));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// Each page of the open declaration, entered by its key, with its first field focused.
TEST_F(TVelt2007NavegacaoTeste, PaginasDaDeclaracaoAberta) {
    AbreEmpresa();
    TFrDeclaracao& d = f();
    struct TCaso {
        Qt::Key Tecla;
        QWidget* Pagina;
        QWidget* Foco;
        qint32 Contexto;
        const char* Imagem;
    };
    const TCaso Casos[] = {
        {Qt::Key_B, d.TsBeneficiariosVelt, d.FrBeneficiariosVelt->DblcCodRet, 12010,
         "Velt2007-beneficiarios"},
        {Qt::Key_U, d.TsFundos, d.FrBeneficiariosAnexo->DblcFundos, 50100, "Velt2007-fundos"},
        {Qt::Key_J, d.TsAdvogado, d.FrBeneficiariosAdv->DblcFundos, 50500, "Velt2007-justica"},
        {Qt::Key_R, d.TsResumo, d.FrResumo->PgResumo, 50200, "Velt2007-resumo"},
        // Its key goes to the identification panel.
        {Qt::Key_C, d.TsComprovante, d.FrComprovante->Panel2, 50300, "Velt2007-comprovante"},
        {Qt::Key_I, d.TsInformacoes, d.FrInformacoesVelt->DeNome, 12000, "Velt2007-informacoes"},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Imagem);
        QTest::keyClick(QApplication::focusWidget(), c.Tecla, Qt::AltModifier);
        ASSERT_EQ(Pagina(), c.Pagina);
        QWidget* Foco = QApplication::focusWidget();
        EXPECT_TRUE(Foco == c.Foco || (c.Foco && c.Foco->isAncestorOf(Foco)))
            << (Foco ? Foco->objectName().toStdString() : "");
        EXPECT_EQ(ObtemContextoAjuda(d.PaginasDeclaracao), c.Contexto);
        CapturaTela(*Janela, QString::fromLatin1(c.Imagem));
        EXPECT_EQ(TextosQueNaoCabem(*Janela), QString());
    }
}

// Alt+C leaves the focus on the statement's identification panel: Enter there moves to no other
// beneficiary, digits reach no field, and Tab goes on to the panel's first button that is enabled.
TEST_F(TVelt2007NavegacaoTeste, ComprovantePelaTeclaFicaNoPainelDeIdentificacao) {
    AbreEmpresa();
    TFrComprovante& c = *f().FrComprovante;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    ASSERT_EQ(Pagina(), f().TsComprovante);
    ASSERT_TRUE(c.BbNext->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), c.Panel2);
    const QString Antes = c.edtNiBenef->text();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QTest::qWait(150); // a pressed button would answer after its animation
    EXPECT_EQ(c.edtNiBenef->text(), Antes);
    EXPECT_EQ(c.edtPrevOficial->text(), QStringLiteral("0,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* Foco = QApplication::focusWidget();
    ASSERT_NE(Foco, nullptr);
    EXPECT_TRUE(c.Panel2->isAncestorOf(Foco)) << Foco->objectName().toStdString();
    EXPECT_TRUE(qobject_cast<QPushButton*>(Foco) && Foco->isEnabled()) << Foco->objectName().toStdString();
}

// Every command of the tool bar has its picture, kept once in the data module's list however many
// times the window is made.
TEST_F(TVelt2007NavegacaoTeste, FigurasDosComandosNaListaDoModulo) {
    TDmGeral Dm;
    int Quantidade = 0;
    for (int Vez = 0; Vez < 2; ++Vez) {
        Janela = std::make_unique<TVelt2007>();
        for (QAction* a : Janela->BarraFerramentas->actions()) {
            if (a->isSeparator())
                continue;
            SCOPED_TRACE(a->objectName().toStdString());
            EXPECT_FALSE(a->icon().isNull());
            EXPECT_FALSE(FiguraAcao(a->objectName()).isNull());
        }
        if (Vez == 0)
            Quantidade = Dm.IlCor.Quantidade();
    }
    EXPECT_GE(Quantidade, 12);
    EXPECT_EQ(Dm.IlCor.Quantidade(), Quantidade);
    EXPECT_TRUE(FiguraAcao(QStringLiteral("ActPontex")).isNull());
    // The tool bar is hidden: its pictures are looked at here, side by side.
    QWidget Faixa;
    auto* Barra = new QToolBar(&Faixa);
    for (QAction* a : Janela->BarraFerramentas->actions())
        Barra->addAction(a);
    Barra->adjustSize();
    Faixa.resize(Barra->sizeHint());
    Faixa.show();
    CapturaTela(Faixa, QStringLiteral("Velt2007-figuras"));
    Janela.reset();
}

namespace {

// A value typed into the income of a month of the item's grid, its cell editor still open.
void DigitaNaGrade(TVeltGridMeses& Grade, int Mes, const QString& Texto) {
    Grade.setFocus(Qt::MouseFocusReason);
    Grade.MoveCursor(1, Mes);
    // The first key opens the editor, which takes the rest.
    for (QChar c : Texto)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

// A key, and a text key by key, to the control with the focus at each key, as the user types.
void Tecla(Qt::Key K, Qt::KeyboardModifiers M = {}) {
    QTest::keyClick(QApplication::focusWidget(), K, M);
    QApplication::processEvents();
}

void Digita(const QString& Texto) {
    for (QChar c : Texto)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QApplication::processEvents();
}

void ClicaAba(TVeltPageControl& Paginas, QWidget* Pagina) {
    QTabBar* Barra = Paginas.tabBar();
    QTest::mouseClick(Barra, Qt::LeftButton, {}, Barra->tabRect(Paginas.indexOf(Pagina)).center());
    QApplication::processEvents();
}

// An amount as the pages show it, read back.
qint64 Quantia(const QString& Texto) {
    qint64 Valor = 0;
    EXPECT_TRUE(TMonetario::ConverteTexto(QString(Texto).remove(u'.'), Valor)) << Texto.toStdString();
    return Valor;
}

} // namespace

// Every way of leaving a page that holds a changed item stores the item first, on the
// beneficiaries, fund and court pages alike: its row holds the typed value and the summary counts
// it at once. An item that does not validate keeps the user where he is, with its message.
TEST_F(TVelt2007NavegacaoTeste, ItemPendenteGravadoPorTodaSaidaDaPagina) {
    AbreEmpresa();
    TFrDeclaracao& d = f();
    struct TPaginaItem {
        const char* Nome;
        QString Dono;
        QString Chave;
        quint8 ObjetoGrade; // the go-to of its taxable grid
        TFrBeneficiarios* Frame;
        QWidget* Pagina;
    };
    const TPaginaItem Paginas[] = {
        {"beneficiários", "1", Item("0588"), 22, d.FrBeneficiariosVelt, d.TsBeneficiariosVelt},
        {"fundos", Fonte("FUNDO DE INVESTIMENTO"), Item("6800"), 30, d.FrBeneficiariosAnexo, d.TsFundos},
        {"justiça", Fonte("ACAO FEDERAL"), Item("5928"), 38, d.FrBeneficiariosAdv, d.TsAdvogado},
    };
    const QString OutroItem = Item("1708");
    // Where the user is once the way was taken: on the summary, still on the item's page, on the
    // beneficiaries page (a go-to), or the declaration closed.
    enum class TFica { Resumo, Pagina, Beneficiarios, Fechada };
    QWidget Outra;
    Outra.resize(200, 100);
    // What the window's deactivation is awaited for: it is handled once the activation is done.
    std::function<bool()> Feito;
    struct TSaida {
        const char* Nome;
        std::function<void()> Sai;
        TFica Fica;
    };
    const TSaida Saidas[] = {
        {"clique na aba do resumo", [&] { ClicaAba(*d.PaginasDeclaracao, d.TsResumo); }, TFica::Resumo},
        {"Alt+R", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier); },
         TFica::Resumo},
        {"comando da janela",
         [&] {
             Janela->Acao(QStringLiteral("MiCalculadora"))->trigger();
             if (TFoCalcula* Calculadora = ObtemFoCalcula())
                 Calculadora->close();
             Janela->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(Janela.get(), PrazoEsperaMs));
         },
         TFica::Pagina},
        {"ida a uma pendência", [&] { Janela->LocalizaItem("1", OutroItem, 19); }, TFica::Beneficiarios},
        {"outro programa ativado",
         [&] {
             Outra.show();
             Outra.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&Outra, PrazoEsperaMs));
             EXPECT_TRUE(EsperaAte(Feito));
             Outra.hide();
             Janela->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(Janela.get(), PrazoEsperaMs));
         },
         TFica::Pagina},
        {"fechar a declaração", [&] { Janela->Acao(QStringLiteral("MiFecharDeclaracao"))->trigger(); },
         TFica::Fechada},
    };
    // Read by the file's name: the declaration is closed and opened again on the way.
    const QString Arquivo = BancosTeste::ArquivoDados(NomeBancoDeclaracao(Janela->GetVelt()));
    const auto Rendimento = [&Arquivo](const QString& Chave, int Mes) {
        return BancosTeste::Valor(
            Arquivo,
            QStringLiteral("SELECT CAST(REND_%1 * 100 AS BIGINT) FROM VELT_ITENS WHERE VELT_ITEM_DK = %2")
                .arg(Mes, 2, 10, QChar(u'0'))
                .arg(Chave));
    };
    const auto TotalDaFonte = [&Arquivo](const QString& Dono) {
        return BancosTeste::Valor(
                   Arquivo,
                   QStringLiteral("SELECT CAST(TOT_REND * 100 AS BIGINT) FROM RESUMOS WHERE E_FONTE_DK = %1")
                       .arg(Dono))
            .toLongLong();
    };
    // The declaration's total as the summary page shows it.
    ClicaAba(*d.PaginasDeclaracao, d.TsResumo);
    ASSERT_EQ(Pagina(), d.TsResumo);
    qint64 Total = Quantia(d.FrResumo->DeTotRend->text());
    for (const TPaginaItem& p : Paginas) {
        int Mes = 3;
        for (const TSaida& s : Saidas) {
            SCOPED_TRACE(testing::Message() << p.Nome << ", " << s.Nome);
            ++Mes;
            if (!Janela->DeclaracaoAberta)
                Reabre();
            Janela->LocalizaItem(p.Dono, p.Chave, p.ObjetoGrade);
            ASSERT_EQ(Pagina(), p.Pagina);
            const qint64 FonteAntes = TotalDaFonte(p.Dono);
            const qint64 Digitado = 100 * Mes + 11;
            DigitaNaGrade(*p.Frame->DgrRendimentos, Mes, QString::number(Digitado) + QStringLiteral(",00"));
            Mensagens.Limpa();
            Feito = [&] { return Rendimento(p.Chave, Mes) == QString::number(Digitado * 100); };
            s.Sai();
            EXPECT_EQ(Mensagens.Quantidade(), 0u)
                << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
            EXPECT_EQ(Rendimento(p.Chave, Mes), QString::number(Digitado * 100));
            EXPECT_EQ(TotalDaFonte(p.Dono), FonteAntes + Digitado * 100);
            Total += Digitado * TMonetario::Escala;
            switch (s.Fica) {
            case TFica::Resumo:
                EXPECT_EQ(Pagina(), d.TsResumo);
                EXPECT_EQ(Quantia(d.FrResumo->DeTotRend->text()), Total);
                break;
            case TFica::Pagina:
                EXPECT_EQ(Pagina(), p.Pagina);
                break;
            case TFica::Beneficiarios:
                EXPECT_EQ(Pagina(), d.TsBeneficiariosVelt);
                EXPECT_EQ(NomeDoItem(*d.FrBeneficiariosVelt), "FORNECEDOR LTDA");
                break;
            case TFica::Fechada:
                EXPECT_FALSE(Janela->DeclaracaoAberta);
                break;
            }
        }
    }

    // A stored item whose code is refused: every way keeps the user on its page, the code's message
    // shown, nothing stored.
    for (const TSaida& s : Saidas) {
        SCOPED_TRACE(testing::Message() << "código recusado, " << s.Nome);
        if (!Janela->DeclaracaoAberta)
            Reabre();
        Janela->LocalizaItem("1", Paginas[0].Chave, 19);
        ASSERT_EQ(Pagina(), d.TsBeneficiariosVelt);
        TVeltLookupCombo* Codigo = d.FrBeneficiariosVelt->DblcCodRet;
        ASSERT_EQ(QApplication::focusWidget(), Codigo);
        Codigo->selectAll();
        QTest::keyClicks(Codigo, QStringLiteral("9999"));
        Mensagens.Limpa();
        Feito = [&] { return Mensagens.Quantidade() > 0; };
        s.Sai();
        EXPECT_TRUE(Janela->DeclaracaoAberta);
        EXPECT_EQ(Pagina(), d.TsBeneficiariosVelt);
        ASSERT_GE(Mensagens.Quantidade(), 1u);
        EXPECT_TRUE(Mensagens.Ultima().Texto.contains(u"9999")) << Mensagens.Ultima().Texto.toStdString();
        EXPECT_EQ(BancosTeste::Valor(
                      Arquivo, QStringLiteral("SELECT TRIB_TRIBU FROM VELT_ITENS WHERE VELT_ITEM_DK = %1")
                                   .arg(Paginas[0].Chave)),
                  "0588");
        d.FrBeneficiariosVelt->BbDesfazer->click();
    }
}

// A new item typed, stored by leaving its name, amounts typed into its grid and the item deleted at
// once, by Alt+Delete or by the "−" button, "Sim" answered, on the beneficiaries, fund and court
// pages: the summary page and every stored summary hold the sums of the items left, to the centavo,
// and are current (no recomputation comes to mend them).
TEST_F(TVelt2007NavegacaoTeste, ExclusaoLogoDepoisDeDigitarOsValores) {
    AbreEmpresa();
    TFrDeclaracao& d = f();
    TFrResumo& r = *d.FrResumo;
    struct TPaginaNova {
        const char* Nome;
        QString Dono;
        QString Chave; // an item of the page's source, to reach it
        quint8 ObjetoGrade;
        TFrBeneficiarios* Frame;
        const char* Codigo;
    };
    const TPaginaNova Paginas[] = {
        {"beneficiários", "1", Item("0588"), 22, d.FrBeneficiariosVelt, "0561"},
        {"fundos", Fonte("FUNDO DE INVESTIMENTO"), Item("6800"), 30, d.FrBeneficiariosAnexo, "6800"},
        {"justiça", Fonte("ACAO FEDERAL"), Item("5928"), 38, d.FrBeneficiariosAdv, "5928"},
    };
    struct TExclusao {
        const char* Nome;
        std::function<void(TFrBeneficiarios&)> Exclui;
    };
    const TExclusao Exclusoes[] = {
        {"Alt+Delete", [](TFrBeneficiarios&) { Tecla(Qt::Key_Delete, Qt::AltModifier); }},
        {"botão −",
         [](TFrBeneficiarios& b) {
             QTest::mouseClick(b.BbDelete, Qt::LeftButton);
             QApplication::processEvents();
         }},
    };
    const QString Arquivo = BancosTeste::ArquivoDados(NomeBancoDeclaracao(Janela->GetVelt()));
    const QStringList Chaves =
        BancosTeste::Valor(Arquivo, QStringLiteral("SELECT LIST(E_FONTE_DK, ' ') FROM "
                                                   "(SELECT E_FONTE_DK FROM RESUMOS ORDER BY E_FONTE_DK)"))
            .split(u' ');
    ASSERT_EQ(Chaves.size(), 4);
    int Numero = 0;
    for (const TPaginaNova& p : Paginas) {
        for (const TExclusao& e : Exclusoes) {
            SCOPED_TRACE(testing::Message() << p.Nome << ", " << e.Nome);
            const QString Ni = Cpf(QString::number(171717170 + Numero++));
            QString Mostrado = Ni;
            Janela->LocalizaItem(p.Dono, p.Chave, p.ObjetoGrade);
            TFrBeneficiarios& b = *p.Frame;
            // A new item keeps the code of the one before: the identifier is typed first, then the
            // code over it.
            Tecla(Qt::Key_Insert, Qt::AltModifier);
            ASSERT_EQ(QApplication::focusWidget(), b.DeCpfCnpjBenef);
            Tecla(Qt::Key_Tab, Qt::ShiftModifier);
            ASSERT_EQ(QApplication::focusWidget(), b.DblcCodRet);
            b.DblcCodRet->selectAll();
            Digita(QLatin1String(p.Codigo));
            Tecla(Qt::Key_Tab);
            Digita(Ni);
            Tecla(Qt::Key_Tab);
            Digita(QStringLiteral("MARIA DOS SANTOS"));
            Tecla(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), b.DgrRendimentos)
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                : "");
            // Leaving the name stored the item, without amounts.
            const QString Guardado =
                QStringLiteral(
                    "SELECT CAST(REND_01 * 100 AS BIGINT) FROM VELT_ITENS WHERE E_FONTE_DK = %1 AND "
                    "E_NR_PF_PJ = '%2'")
                    .arg(p.Dono, Ni.left(9));
            ASSERT_EQ(BancosTeste::Valor(Arquivo, Guardado), "0");
            Digita(QStringLiteral("2000,00"));
            Tecla(Qt::Key_Right);
            Digita(QStringLiteral("100,00"));
            EXPECT_EQ(b.DgrRendimentos->ObtemTextoCelula(1, 1), "2.000,00");
            Mensagens.Limpa();
            Mensagens.Responde(mrYes);
            e.Exclui(b);
            ASSERT_EQ(Mensagens.Quantidade(), 1u);
            EXPECT_EQ(Mensagens.Ultima().Texto,
                      TErro::MontaMensagem(39, TNiContribuinte::FormataNi(Mostrado) + u';' + p.Codigo));
            EXPECT_EQ(BancosTeste::Valor(Arquivo, Guardado), "<vazio>");

            ClicaAba(*d.PaginasDeclaracao, d.TsResumo);
            ASSERT_EQ(Pagina(), d.TsResumo);
            for (const QString& Chave : Chaves)
                EXPECT_EQ(SomasDosItens::DoResumoGravado(Arquivo, Chave.toInt()),
                          SomasDosItens::Corrente(Arquivo, Chave.toInt()))
                    << "fonte " << Chave.toStdString();
            QStringList Geral;
            for (const TVeltEdit* Total :
                 {r.DeTotBen, r.DeTotRend, r.DeTotDed, r.DeTotIrrf, r.DeTotAnoAtual, r.DeTotAnosAnteriores,
                  r.DeTotRendSubJud, r.DeTotDedSubJud, r.DeTotIrrfSubJud, r.DeTotDepSubJud})
                Geral << Total->text();
            EXPECT_EQ(Geral, SomasDosItens::DosItens(Arquivo));
            ASSERT_EQ(r.DbgDiscriminado->rowCount(), Chaves.size());
            for (int Linha = 0; Linha < Chaves.size(); ++Linha) {
                QStringList DaFonte;
                for (int c = TFrResumo::ColTotBenef; c <= TFrResumo::ColTotDepSubjud; ++c)
                    DaFonte << r.DbgDiscriminado->item(Linha, c)->text();
                EXPECT_EQ(DaFonte, SomasDosItens::DosItens(Arquivo, Chaves[Linha].toInt()))
                    << "fonte " << Chaves[Linha].toStdString();
            }
        }
    }
    CapturaTela(*Janela, QStringLiteral("Velt2007-resumo-apos-exclusao"));
    r.PgResumo->SetPaginaAtiva(r.TsDiscriminado);
    CapturaTela(*Janela, QStringLiteral("Velt2007-resumo-discriminado-apos-exclusao"));
}

// No window over the page drops what was typed in a cell: once it is gone the user is back with the
// typed text, whether the window committed it first (a command's gate) or not (the exit question
// answered "Não", the about box).
TEST_F(TVelt2007NavegacaoTeste, JanelaModalNaoPerdeOQueFoiDigitado) {
    AbreEmpresa();
    TFrDeclaracao& d = f();
    TFrBeneficiarios& b = *d.FrBeneficiariosVelt;
    const auto Fecha = [](const char* Nome) {
        QuandoAbrir(QLatin1String(Nome), [](QDialog& Dialogo) { Dialogo.reject(); });
    };
    struct TModal {
        const char* Nome;
        std::function<void()> Abre;
    };
    const TModal Modais[] = {
        {"pergunta da saída respondida Não",
         [&] {
             TDialogoReal Dialogo(QStringLiteral("&Não"));
             Janela->close();
             EXPECT_EQ(Dialogo.Textos, QStringList{TErro::MontaMensagem(41, {})});
         }},
        {"mensagem de um comando",
         [&] {
             DefineFonteImpressoras([] { return TListaImpressoras{}; });
             TDialogoReal Dialogo;
             Janela->Acao(QStringLiteral("MiConfigurarImpressora"))->trigger();
             DefineFonteImpressoras({});
             EXPECT_EQ(Dialogo.Textos, QStringList{TErro::MontaMensagem(185, {})});
         }},
        {"dicas",
         [&] {
             Fecha("FoNovidade");
             Janela->Acao(QStringLiteral("Ouehdenovo1"))->trigger();
         }},
        {"sobre",
         [&] {
             Fecha("fmSobre");
             Janela->Acao(QStringLiteral("MiSobre"))->trigger();
         }},
        {"calculadora",
         [&] {
             Janela->Acao(QStringLiteral("MiCalculadora"))->trigger();
             ASSERT_TRUE(CalculadoraAberta());
             ObtemFoCalcula()->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(ObtemFoCalcula(), PrazoEsperaMs));
             ObtemFoCalcula()->close();
         }},
        {"assistente",
         [&] {
             Fecha("FoAssistGeracao");
             Janela->Acao(QStringLiteral("MiGravarKvs"))->trigger();
         }},
    };
    int Mes = 3;
    for (const TModal& m : Modais) {
        SCOPED_TRACE(m.Nome);
        ++Mes;
        Janela->LocalizaItem("1", Item("0588"), 22);
        ASSERT_EQ(Pagina(), d.TsBeneficiariosVelt);
        DigitaNaGrade(*b.DgrRendimentos, Mes, QStringLiteral("66"));
        m.Abre();
        // Back in the window, as the window manager brings the user.
        Janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get(), PrazoEsperaMs));
        EXPECT_TRUE(Janela->DeclaracaoAberta);
        EXPECT_EQ(Pagina(), d.TsBeneficiariosVelt);
        EXPECT_TRUE(b.DgrRendimentos->FechaEditor());
        EXPECT_EQ(b.DgrRendimentos->ObtemTextoCelula(1, Mes), "66,00");
    }
    EXPECT_EQ(Mensagens.Quantidade(), 0u)
        << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
}

namespace {

// The width of the main window for the road below: its default and two wider ones.
struct TLarguraJanela {
    int Largura;
    const char* Cpf; // a beneficiary new to the declaration
    const char* Nome;
};

void PrintTo(const TLarguraJanela& l, std::ostream* Saida) {
    *Saida << l.Largura << " px";
}

class TDigitacaoPorLargura : public TVelt2007NavegacaoTeste,
                             public testing::WithParamInterface<TLarguraJanela> {};

} // namespace

// The keyboard road of a new item after a beneficiary's court tabs were visited and the declaration
// opened again (the tab bar laid out anew for a declaration of its own): the three tabs are shown
// whole with no scroll arrow, Tab from the name enters the grid's first cell and every amount typed
// lands in the column where it was typed.
TEST_P(TDigitacaoPorLargura, ValoresNasColunasOndeForamDigitados) {
    const TLarguraJanela& l = GetParam();
    AbreEmpresa();
    ASSERT_EQ(Janela->width(), 782);
    TFrDeclaracao& d = f();
    TFrBeneficiarios& b = *d.FrBeneficiariosVelt;
    QTabWidget& Abas = *b.PCVeltItem;
    const QString Arquivo = BancosTeste::ArquivoDados(NomeBancoDeclaracao(Janela->GetVelt()));
    // The width first: a resize lays the bar out again by itself.
    Janela->resize(l.Largura, Janela->height());
    QApplication::processEvents();
    ASSERT_EQ(Janela->width(), l.Largura);
    // A beneficiary's court tabs visited, then the declaration closed on one of them and opened
    // again.
    Janela->LocalizaItem("1", Item("0588"), 22);
    ASSERT_EQ(Pagina(), d.TsBeneficiariosVelt);
    // Its grid left on another cell, as a click leaves it.
    ASSERT_TRUE(b.DgrRendimentos->MoveCursor(3, 5));
    for (QWidget* Aba : {b.TSSubJudice, b.TSCompensacao}) {
        QTabBar* Barra = Abas.tabBar();
        QTest::mouseClick(Barra, Qt::LeftButton, {}, Barra->tabRect(Abas.indexOf(Aba)).center());
        QApplication::processEvents();
        ASSERT_EQ(Abas.currentWidget(), Aba);
    }
    Janela->Acao(QStringLiteral("MiFecharDeclaracao"))->trigger();
    ASSERT_FALSE(Janela->DeclaracaoAberta);
    Reabre();
    Mensagens.Limpa();

    Tecla(Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(Pagina(), d.TsBeneficiariosVelt);
    ASSERT_EQ(QApplication::focusWidget(), b.DblcCodRet);
    Digita(QStringLiteral("0561"));
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), b.DeCpfCnpjBenef);
    Digita(Cpf(QLatin1String(l.Cpf)));
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), b.DeNomeBenef);
    ASSERT_EQ(b.DeNomeBenef->text(), QString());
    Digita(QLatin1String(l.Nome));

    // Every tab whole inside the bar, and the bar needs no arrows.
    QTabBar* Barra = Abas.tabBar();
    ASSERT_TRUE(Abas.isTabVisible(2));
    EXPECT_LE(Barra->tabRect(2).right(), Barra->width() - 1)
        << "barra de " << Barra->width() << " em " << Abas.width();
    EXPECT_EQ(Barra->width(), std::min(Barra->sizeHint().width(), Abas.width()));
    for (QWidget* Seta : Barra->findChildren<QWidget*>()) {
        EXPECT_FALSE(Seta->isVisible()) << Seta->objectName().toStdString();
        EXPECT_EQ(Seta->focusPolicy(), Qt::NoFocus) << Seta->objectName().toStdString();
    }
    // No strip of the window's page controls has an arrow that Tab would stop on.
    for (QTabBar* Outra : Janela->findChildren<QTabBar*>())
        for (QAbstractButton* Seta : Outra->findChildren<QAbstractButton*>())
            EXPECT_EQ(Seta->focusPolicy(), Qt::NoFocus)
                << Outra->parent()->objectName().toStdString() << " " << Seta->objectName().toStdString();
    CapturaTela(*Janela, QStringLiteral("Velt2007-beneficiarios-item-%1").arg(l.Largura));
    EXPECT_EQ(TextosQueNaoCabem(*Janela), QString());

    // Tab from the name enters the taxable grid at January's income.
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), b.DgrRendimentos)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    EXPECT_EQ(b.DgrRendimentos->Col(), 1);
    EXPECT_EQ(b.DgrRendimentos->Row(), 1);
    // The second decimal moves on to the next cell, as the user goes on typing.
    Digita(QStringLiteral("2000,00"));
    EXPECT_EQ(b.DgrRendimentos->Col(), 2);
    Digita(QStringLiteral("100,00"));
    // Leaving the page stores the item.
    Tecla(Qt::Key_I, Qt::AltModifier);
    ASSERT_EQ(Pagina(), d.TsInformacoes);
    EXPECT_EQ(Mensagens.Quantidade(), 0u)
        << (Mensagens.Quantidade() ? Mensagens.Ultima().Texto.toStdString() : "");
    // January's income, then the cell to its right (its deductions); nothing else.
    const QString Valores = BancosTeste::Valor(
        Arquivo,
        QStringLiteral("SELECT CAST(REND_01 * 100 AS BIGINT) || ' ' || CAST(DED_01 * 100 AS BIGINT) || ' ' "
                       "|| CAST(IRRF_01 * 100 AS BIGINT) || ' ' || CAST(REND_02 * 100 AS BIGINT) "
                       "FROM VELT_ITENS WHERE TRIB_TRIBU = '0561' AND E_NR_PF_PJ STARTING WITH '%1'")
            .arg(QLatin1String(l.Cpf)));
    EXPECT_EQ(Valores, "200000 10000 0 0");
}

INSTANTIATE_TEST_SUITE_P(Larguras, TDigitacaoPorLargura,
                         testing::Values(TLarguraJanela{782, "121212121", "BENEFICIARIO UM"},
                                         TLarguraJanela{1100, "131313131", "BENEFICIARIO DOIS"},
                                         TLarguraJanela{1400, "141414141", "BENEFICIARIO TRES"}),
                         [](const testing::TestParamInfo<TLarguraJanela>& Info) {
                             return std::to_string(Info.param.Largura);
                         });
