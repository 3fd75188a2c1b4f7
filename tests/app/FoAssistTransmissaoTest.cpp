// The transmission wizard over delivery files written by the writer on the test's drives, with the
// real stand-ins of the transmission program: the paths with and without the certificate, Concluir
// on the first page, nothing found, the run function and where the window stands.

#include "AssistTransmissao.h"
#include "AssistenteTeste.h"
#include "CapturaTela.h"
#include "EnterAssistenteTeste.h"
#include "FPesquisaDeclaracoes.h"
#include "FResultTrans.h"
#include "Pastas.h"
#include "PosicaoJanelas.h"
#include "ReciboEntrega.h"
#include "UtilInterface.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

class FoAssistTransmissaoTest : public TAssistenteEntregaTeste {
protected:
    void SetUp() override {
        TAssistenteEntregaTeste::SetUp();
        TransmitirComCertificado = false;
    }
    void TearDown() override {
        TransmitirComCertificado = false;
        TAssistenteEntregaTeste::TearDown();
    }
    // Selects the rows of the search's grid, as a click with Ctrl would.
    static void Seleciona(TFoAssistTransmissao& f, std::initializer_list<int> Linhas) {
        QTableView* Grade = f.FrPesquisaDeclaracoes->DbgGeradas;
        for (int l : Linhas)
            Grade->selectionModel()->select(Grade->model()->index(l, 1),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Each page's picture once, as a test first reaches it.
    static void Captura(TFoAssistTransmissao& f, const char* Estado) {
        // What the user sees: the layouts done.
        QCoreApplication::processEvents();
        CapturaTela(
            f, QStringLiteral("FoAssistTransmissao-%1-%2").arg(f.PaginaAtual).arg(QLatin1String(Estado)));
        EXPECT_EQ(TextosQueNaoCabem(f), QString()) << f.PaginaAtual;
    }
};

} // namespace

// With the certificate: page 1, the certificate's warning, the list without the file already
// transmitted, the sending signed, and "&Fechar" ends the wizard with OK.
TEST_F(FoAssistTransmissaoTest, ComCertificadoPassaPeloAviso) {
    TGanchosTransmissao Ganchos(Ambiente);
    const QString Pendente = GravaEntrega(Empresa());
    const QString Transmitida = GravaEntrega(Empresa(QStringLiteral("44555666")));
    QFile Recibo(Transmitida.left(Transmitida.size() - 3) + QStringLiteral("rec"));
    ASSERT_TRUE(Recibo.open(QIODevice::WriteOnly));
    Recibo.close();

    TFoAssistTransmissao f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Assistente de Transmissão de Declarações"));
    EXPECT_EQ(f.PaginaAtual, 1);
    EXPECT_FALSE(f.BtnRetornar->isEnabled());
    EXPECT_EQ(f.BtnOK->text(), QStringLiteral("C&oncluir"));
    Captura(f, "inicio");
    f.CheckCertDigi->setChecked(true);
    f.BtnAvancar->click();
    EXPECT_EQ(f.PaginaAtual, 4);
    EXPECT_TRUE(TransmitirComCertificado);
    Captura(f, "certificado");
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 2);
    ASSERT_EQ(f.FrPesquisaDeclaracoes->CdsGeradas->rowCount(), 1);
    EXPECT_EQ(f.FrPesquisaDeclaracoes->CdsGeradas->Linha(0).NomeArquivo, QFileInfo(Pendente).fileName());
    EXPECT_TRUE(f.FrPesquisaDeclaracoes->DbgGeradas->isColumnHidden(TCdsGeradas::HASH));
    EXPECT_FALSE(f.BtnAvancar->isEnabled());
    EXPECT_FALSE(f.BtnOK->isEnabled());
    EXPECT_TRUE(f.BtnRetornar->isEnabled());
    Seleciona(f, {0});
    EXPECT_TRUE(f.BtnAvancar->isEnabled());
    EXPECT_TRUE(f.BtnOK->isEnabled());
    Captura(f, "lista");
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 3);
    EXPECT_EQ(f.FrResultTrans->ObtemLista().Texto(0), QStringLiteral("20") + Pendente);
    EXPECT_EQ(Ganchos.UltimoCertificado(), 1);
    EXPECT_EQ(f.BtnOK->text(), QStringLiteral("&Fechar"));
    EXPECT_FALSE(f.BtnOK->icon().isNull());
    EXPECT_FALSE(f.BtnRetornar->isEnabled());
    EXPECT_FALSE(f.BtnAvancar->isEnabled());
    EXPECT_FALSE(f.CancelBtn->isEnabled());
    Captura(f, "enviada");
    // The receipt left beside the file is the declarant's, signed.
    QString NomeRecibo;
    ASSERT_TRUE(ObtemArquivoTrabalho(Pendente, false, {}, NomeRecibo));
    TReciboEntrega Conferido;
    EXPECT_EQ(Conferido.LeArquivoRecibo(
                  NomeRecibo, TArquivoIni(JuntaCaminho(ObtemPastaDados(), NomeArquivoRecibo.toString()))),
              ReciboImprime);
    EXPECT_EQ(Conferido.DadosRecibo.NiCertificado, Cnpj(QStringLiteral("11222333")));
    f.BtnOK->click();
    EXPECT_EQ(f.ResultadoModal(), mrOk);
}

// Without the certificate the list comes at once; two files selected go in the order selected;
// Concluir on the list sends them.
TEST_F(FoAssistTransmissaoTest, SemCertificadoVaiDiretoALista) {
    TGanchosTransmissao Ganchos(Ambiente);
    GravaEntrega(Empresa());
    GravaEntrega(Empresa(QStringLiteral("44555666")));
    TransmitirComCertificado = true; // left from an earlier run
    TFoAssistTransmissao f;
    f.show();
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 2);
    EXPECT_FALSE(TransmitirComCertificado);
    ASSERT_EQ(f.FrPesquisaDeclaracoes->CdsGeradas->rowCount(), 2);
    Seleciona(f, {1, 0});
    f.BtnOK->click();
    ASSERT_EQ(f.PaginaAtual, 3);
    const TCdsGeradas& Linhas = *f.FrPesquisaDeclaracoes->CdsGeradas;
    const TItensResultado& Lista = f.FrResultTrans->ObtemLista();
    ASSERT_EQ(Lista.Quantidade(), 2);
    EXPECT_EQ(Lista.Arquivo(0), JuntaCaminho(Linhas.Linha(1).Caminho, Linhas.Linha(1).NomeArquivo));
    EXPECT_EQ(Lista.Arquivo(1), JuntaCaminho(Linhas.Linha(0).Caminho, Linhas.Linha(0).NomeArquivo));
    EXPECT_EQ(Lista.Situacao(0), TSituacaoEnvio::Transmitida);
    EXPECT_EQ(Lista.Situacao(1), TSituacaoEnvio::Transmitida);
    EXPECT_EQ(Ganchos.Chamadas(), 2);
    EXPECT_EQ(Ganchos.UltimoCertificado(), 0);
    // Closing leaves neither a selection nor a message behind.
    f.BtnOK->click();
    f.Finaliza();
    EXPECT_EQ(f.FrPesquisaDeclaracoes->QtdeSelecionadas, 0);
    EXPECT_TRUE(f.ListaArquivos.isEmpty());
    EXPECT_TRUE(f.FrResultTrans->Mensagens.isEmpty());
}

// Concluir on page 1 stops on the list, where the user must choose, and leaves the certificate
// flag as it was, whatever the box says.
TEST_F(FoAssistTransmissaoTest, ConcluirNaPrimeiraPaginaParaNaLista) {
    TGanchosTransmissao Ganchos(Ambiente);
    GravaEntrega(Empresa());
    for (const bool Antes : {false, true}) {
        TransmitirComCertificado = Antes;
        TFoAssistTransmissao f;
        f.show();
        f.CheckCertDigi->setChecked(!Antes);
        f.BtnOK->click();
        EXPECT_EQ(f.PaginaAtual, 2) << Antes;
        EXPECT_EQ(TransmitirComCertificado, Antes);
        EXPECT_EQ(f.FrPesquisaDeclaracoes->CdsGeradas->rowCount(), 1);
        EXPECT_FALSE(f.BtnOK->isEnabled());
        EXPECT_EQ(Ganchos.Chamadas(), 0);
        f.CancelBtn->click();
        EXPECT_EQ(f.ResultadoModal(), mrCancel);
    }
}

// No delivery file waiting on any drive: the red message, and no way forward but back.
TEST_F(FoAssistTransmissaoTest, NenhumaDeclaracaoEncontrada) {
    // A transmitted one is not listed either.
    const QString Transmitida = GravaEntrega(Empresa());
    QFile Recibo(Transmitida.left(Transmitida.size() - 3) + QStringLiteral("rec"));
    ASSERT_TRUE(Recibo.open(QIODevice::WriteOnly));
    Recibo.close();
    TFoAssistTransmissao f;
    f.show();
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 2);
    EXPECT_EQ(f.FrPesquisaDeclaracoes->LbMens->text(), TFrPesquisaDeclaracoes::TextoResultado(0, false));
    EXPECT_FALSE(f.BtnAvancar->isEnabled());
    EXPECT_FALSE(f.BtnOK->isEnabled());
    EXPECT_TRUE(f.BtnRetornar->isEnabled());
    Captura(f, "nenhuma");
    f.BtnRetornar->click();
    EXPECT_EQ(f.PaginaAtual, 1);
}

// The run function: one wizard at a time, placed over the main window by its formula, released at
// the end.
TEST_F(FoAssistTransmissaoTest, ExecutaSobreAJanelaPrincipal) {
    QWidget Principal;
    Principal.setGeometry(100, 50, 800, 600);
    Principal.show();
    DefineJanelaPrincipal(&Principal);
    QPoint Posicao;
    bool Segunda = false;
    QuandoAbrir(QStringLiteral("FoAssistTransmissao"), [&](QDialog& d) {
        Posicao = d.pos();
        ExibeAssistTransmissao(&Principal); // returns at once: one is open
        Segunda = FoAssistTransmissao == &d;
        static_cast<TFoAssistTransmissao&>(d).CancelBtn->click();
    });
    ExibeAssistTransmissao(&Principal);
    DefineJanelaPrincipal(nullptr);
    EXPECT_TRUE(Segunda);
    EXPECT_EQ(FoAssistTransmissao, nullptr);
    TGeometriaPrincipal p;
    p.Esquerda = Principal.frameGeometry().left();
    p.Topo = Principal.frameGeometry().top();
    p.Largura = Principal.frameGeometry().width();
    p.Altura = Principal.frameGeometry().height();
    p.LarguraCliente = Principal.width();
    p.AlturaCliente = Principal.height();
    EXPECT_EQ(Posicao.x(), EsquerdaAssistente(p, TFoAssistTransmissao::LarguraJanela));
    EXPECT_EQ(Posicao.y(), TopoDialogo(p, TFoAssistTransmissao::AlturaJanela, 96, 0));
    // The formula itself, with a frame around the client area: left + round(8 / 2) + (792 - 640) div 2.
    EXPECT_EQ(EsquerdaAssistente({100, 50, 800, 600, 792, 560}, 640), 100 + 4 + 76);
    EXPECT_EQ(EsquerdaAssistente({100, 50, 801, 600, 792, 560}, 641), 100 + 5 + 75);
}

// Enter alone transmits: the first page starts on its box, the list on the files found (Enter does
// nothing while none is chosen), the results on their list; Enter never goes back nor cancels.
TEST_F(FoAssistTransmissaoTest, EnterAvancaPorTodasAsPaginas) {
    TGanchosTransmissao Ganchos(Ambiente);
    GravaEntrega(Empresa());
    TFoAssistTransmissao f;
    f.show();
    QTableView* Lista = f.FrPesquisaDeclaracoes->DbgGeradas;
    PercorreComEnter(f,
                     {{1, f.CheckCertDigi},
                      {2, Lista},
                      {2, Lista, [&] { Seleciona(f, {0}); }},
                      {3, f.FrResultTrans->LbxResultado}},
                     mrOk, QStringLiteral("FoAssistTransmissao"));
    EXPECT_EQ(Ganchos.Chamadas(), 1);
}
