// The generation wizard over the real catalog, writer, packing library and transmission stand-ins,
// on the test's drives: the pages a first and a rectifying declaration pass, the receipt number,
// the verification with errors or stopped, each result of the writer on its page, the success page
// for a folder and a diskette, the drives refused, the hand-over with and without the certificate
// and what the run function answers.

#include "AssistGeracao.h"
#include "AssistenteTeste.h"
#include "Assistentes.h"
#include "BancosTeste.h"
#include "BarraProgresso.h"
#include "CapturaTela.h"
#include "EnterAssistenteTeste.h"
#include "FAbreDeclaracao.h"
#include "FDeclaracao.h"
#include "FPrincipal.h"
#include "FResultTrans.h"
#include "FResumo.h"
#include "IBColecaoVelt.h"
#include "ImpressoraPdfTeste.h"
#include "InstalaServicos.h"
#include "PaginasPdf.h"
#include "Pastas.h"
#include "ReciboEntrega.h"
#include "VeltCustomEdit.h"
#include "VeltDateEdit.h"
#include "VeltLookupCombo.h"
#include "VeltPageControl.h"
#include "VeltVerifica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString CnpjEmpresa = Cnpj(QStringLiteral("11222333"));
const QString NomeEntrega = CnpjEmpresa + QStringLiteral("-VELT-2007-2006-ORIGI-NORMAL.dec");

class FoAssistGeracaoTest : public TAssistenteEntregaTeste {
protected:
    void SetUp() override {
        TAssistenteEntregaTeste::SetUp();
        TransmitirComCertificado = false;
    }
    void TearDown() override {
        Form.reset();
        TransmitirComCertificado = false;
        TAssistenteEntregaTeste::TearDown();
    }
    // The declaration open in the main window, as the main window holds it.
    void Abre(const TVelt& Declaracao) {
        Velt = std::make_unique<TVelt>();
        Velt->SetErros(&Erros);
        Velt->GetDeclarante()->SetNi(Declaracao.GetDeclarante()->GetNi());
        Velt->SetAnoRetencao(Declaracao.GetAnoRetencao());
        ASSERT_TRUE(ColecaoVelt().CarregaDeclaracao(*Velt));
    }
    TFoAssistGeracao& Cria() {
        Form = std::make_unique<TFoAssistGeracao>(*Velt, ColecaoVelt());
        Form->show();
        return *Form;
    }
    // The state typed as the user types it.
    void EscolheUf(const char* Uf = "df") {
        Form->DBLCUF->setFocus();
        QTest::keyClicks(Form->DBLCUF, QLatin1String(Uf));
    }
    // The drive chosen in the box as the user chooses it.
    void EscolheDisco(char16_t Letra) {
        const int i = Form->DCBDisco->findData(QVariant(QChar(Letra)));
        ASSERT_GE(i, 0);
        Form->DCBDisco->setCurrentIndex(i);
        emit Form->DCBDisco->activated(i);
    }
    // The declaration opened in the main window as the user opens it.
    static void AbreNaJanela(TVelt2007& Janela) {
        QuandoAbrir(QStringLiteral("FoAbreDeclaracao"),
                    [](QDialog& d) { static_cast<TFoAbreDeclaracao&>(d).OKBtn->click(); });
        Janela.Acao(QStringLiteral("MiAbrir"))->trigger();
    }
    // "Gravar Declaração para Entrega" of the main window, through the wizard's pages on drive C:;
    // Gravada runs once the file is written, before the work files go.
    void GravaPelaJanela(TVelt2007& Janela, const std::function<void()>& Gravada = {}) {
        QuandoAbrir(QStringLiteral("FoAssistGeracao"), [&](QDialog& Dialogo) {
            Form.reset(static_cast<TFoAssistGeracao*>(&Dialogo));
            Grava(u'C');
            Avanca();
            Conclui();
            Form.release();
            if (Gravada)
                Gravada();
        });
        Janela.Acao(QStringLiteral("MiGravarKvs"))->trigger();
    }
    void Avanca() { Form->BtnAvancar->click(); }
    void Conclui() { Form->BtnOK->click(); }
    // Each page's picture once, the first time a test reaches it.
    void Captura(const char* Estado = "") {
        QCoreApplication::processEvents();
        static QSet<QString> Capturadas;
        const QString Nome = QStringLiteral("FoAssistGeracao-%1%2%3")
                                 .arg(Form->PaginaAtual)
                                 .arg(*Estado ? QStringLiteral("-") : QString(),
                                      QString::fromUtf8(Estado).replace(u' ', u'-'));
        if (!Capturadas.contains(Nome)) {
            Capturadas.insert(Nome);
            CapturaTela(*Form, Nome);
        }
        EXPECT_EQ(TextosQueNaoCabem(*Form), QString()) << Nome.toStdString();
    }
    // Pages 1 to 3 of a declaration that needs no receipt number, on to the writing on that drive.
    void Grava(char16_t Letra = u'C') {
        EscolheUf();
        Avanca();
        ASSERT_EQ(Form->PaginaAtual, 2);
        Avanca();
        ASSERT_EQ(Form->PaginaAtual, 3);
        EscolheDisco(Letra);
        Avanca();
    }
    QString PastaEntrega(char16_t Letra = u'C') const {
        return Raiz(Letra) + QStringLiteral("/Declaracoes Gravadas OKV/Velt2007/") + CnpjEmpresa +
               QStringLiteral("/2006");
    }
    TArquivoIni Configuracao() const { return TArquivoIni(ObtemArquivoConfiguracao()); }
    QString Ajuste(const char* Secao, const char* Chave) const {
        return Configuracao().LeTexto(QLatin1String(Secao), QLatin1String(Chave), QStringLiteral("?"));
    }

    std::unique_ptr<TFoAssistGeracao> Form;
};

} // namespace

// A first declaration: the state, the verification, the drive, the writing on its own and the
// question of the transmission; "Não" ends on the success page without the receipt box.
TEST_F(FoAssistGeracaoTest, OriginalGravadaEmPasta) {
    Abre(Empresa());
    Cria();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Assistente de Gravação da Declaração"));
    EXPECT_EQ(Form->PaginaAtual, 1);
    EXPECT_FALSE(Form->BtnAvancar->isEnabled());
    EXPECT_FALSE(Form->BtnOK->isEnabled());
    EXPECT_FALSE(Form->BtnRetornar->isEnabled());
    EXPECT_EQ(Form->ResultadoGravacao, 180);
    EscolheUf("d");
    EXPECT_FALSE(Form->BtnAvancar->isEnabled());
    EscolheUf("f");
    EXPECT_EQ(Form->DBLCUF->text(), QStringLiteral("DF"));
    EXPECT_TRUE(Form->BtnAvancar->isEnabled());
    EXPECT_TRUE(Form->BtnOK->isEnabled());
    Captura();
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 2);
    EXPECT_TRUE(Form->FrVeltVerifica->SemErros());
    EXPECT_EQ(Form->QtdeItensVerificados, 1);
    EXPECT_TRUE(Form->BtnAvancar->isEnabled());
    Captura();
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 3);
    // The data folder lies on D:, which the box shows since C: was not the last drive chosen.
    EXPECT_EQ(Form->Unidade, u'D');
    EXPECT_EQ(Form->DCBDisco->currentData().toChar(), u'D');
    Captura();
    EscolheDisco(u'C');
    EXPECT_EQ(Ajuste("AssistG", "unidade"), QStringLiteral("C"));
    EXPECT_EQ(Ajuste("AssistG", "diretorio"), QStringLiteral("x"));
    QList<int> Linhas;
    QObject::connect(Form->Gauge2, &QProgressBar::valueChanged, Form.get(), [&](int v) { Linhas << v; });
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 8);
    EXPECT_EQ(Form->ResultadoGravacao, 0);
    EXPECT_EQ(Form->CaminhoGravado, QDir::toNativeSeparators(PastaEntrega() + u'/' + NomeEntrega));
    EXPECT_TRUE(QFileInfo::exists(PastaEntrega() + u'/' + NomeEntrega));
    EXPECT_FALSE(Linhas.isEmpty());
    EXPECT_TRUE(Form->RBNao->isChecked());
    EXPECT_FALSE(Form->CheckCertDigi->isEnabled());
    EXPECT_FALSE(Form->BtnRetornar->isEnabled());
    Captura();
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 5);
    EXPECT_FALSE(Form->CBRecibo->isVisible());
    EXPECT_EQ(Form->BtnOK->text(), QStringLiteral("&Fechar"));
    EXPECT_FALSE(Form->BtnAvancar->isEnabled());
    EXPECT_FALSE(Form->CancelBtn->isEnabled());
    EXPECT_EQ(Form->MeSucesso->toPlainText(), QStringLiteral("Você gravou sua declaração com sucesso.\n"
                                                             "      Velt 2007   Ano-Calendário: 2006\n"
                                                             "      11.222.333/0001-81\n"
                                                             "      EMPRESA DE TESTE LTDA\n"
                                                             "    \n"
                                                             "A declaração foi gravada em: \n"
                                                             "      ") +
                                                  QDir::toNativeSeparators(PastaEntrega()));
    Captura("pasta");
    Conclui();
    EXPECT_EQ(Form->ResultadoModal(), mrOk);
    // Nothing was handed to the transmission program.
    EXPECT_FALSE(QFileInfo::exists(ArquivoReciboEntrega(PastaEntrega() + u'/' + NomeEntrega)));
}

// A diskette takes the file at its root: the settings remember the drive and its folder, and the
// success page asks for a label.
TEST_F(FoAssistGeracaoTest, OriginalGravadaEmDisquete) {
    Abre(Empresa());
    Cria();
    Grava(u'A');
    ASSERT_EQ(Form->PaginaAtual, 8);
    EXPECT_TRUE(Form->Disquete);
    EXPECT_EQ(Form->Diretorio, QStringLiteral("A:"));
    EXPECT_EQ(Ajuste("AssistG", "unidade"), QStringLiteral("A"));
    EXPECT_EQ(Ajuste("AssistG", "diretorio"), QStringLiteral("A:"));
    EXPECT_TRUE(QFileInfo::exists(Raiz(u'A') + u'/' + NomeEntrega));
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 5);
    EXPECT_TRUE(Form->MeSucesso->toPlainText().endsWith(
        QStringLiteral("\n    \n No disquete gravado, cole uma etiqueta com as informações\n acima.")));
    Captura("disquete");
}

// Neither a CD nor a read-only volume is taken: the page stays with its message.
TEST_F(FoAssistGeracaoTest, CdOuVolumeSomenteLeituraRecusados) {
    Abre(Empresa());
    Cria();
    EscolheUf();
    Avanca();
    Avanca();
    for (const char16_t Letra : {u'E', u'F'}) {
        Mensagens.Limpa();
        EscolheDisco(Letra);
        Avanca();
        EXPECT_EQ(Form->PaginaAtual, 3);
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto, TFoAssistGeracao::TextoCd);
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
    }
    EXPECT_EQ(Form->ResultadoGravacao, 180);
    EXPECT_TRUE(Form->ListaVerificacao.size() == 1);
}

// A drive removed between the wizard's pages is told as such, and the wizard stays on the drive's
// page.
TEST_F(FoAssistGeracaoTest, UnidadeRemovidaRecusada) {
    Abre(Empresa());
    Cria();
    EscolheUf();
    Avanca();
    Avanca();
    EscolheDisco(u'C');
    ASSERT_TRUE(QDir(Raiz(u'C')).removeRecursively());
    Mensagens.Limpa();
    Avanca();
    EXPECT_EQ(Form->PaginaAtual, 3);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TFoAssistGeracao::TextoUnidadeAusente.arg(QStringLiteral("C")));
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
    EXPECT_EQ(Form->ResultadoGravacao, 180);
}

// Which declarations are asked for the receipt of the one they correct, and which numbers pass.
TEST_F(FoAssistGeracaoTest, ReciboDaRetificada) {
    struct TNumero {
        const char* Digitado;
        bool Aceito;
    };
    // clang-format off
    const struct {
        const char* Ano;
        const char* Retificadora;
        std::vector<TNumero> Numeros; // typed on page 9, in turn; none: page 9 skipped
    } Casos[] = {
        {"2006", "O", {}},
        {"2001", "R", {}},
        {"2002", "R", {{"123456789090", false}, {"", true}, {"123456789091", true}}},
        {"2006", "R", {{"000000000000", false}, {"12345", false}, {"123456789091", true}}},
    };
    // clang-format on
    // Every declaration in the catalog before the main window's collection reads it.
    std::vector<TVelt*> Declaracoes;
    for (const auto& c : Casos) {
        TVelt& v =
            Empresa(QStringLiteral("1122233") + QString::number(Declaracoes.size()), QLatin1String(c.Ano));
        v.SetInRetific(QLatin1String(c.Retificadora));
        Bases->Salva(v);
        Declaracoes.push_back(&v);
    }
    for (std::size_t i = 0; i < std::size(Casos); ++i) {
        const auto& c = Casos[i];
        const std::string Nome = std::string(c.Ano) + c.Retificadora;
        Abre(*Declaracoes[i]);
        Cria();
        EscolheUf();
        Avanca();
        ASSERT_EQ(Form->PaginaAtual, c.Numeros.empty() ? 2 : 9) << Nome;
        for (const TNumero& n : c.Numeros) {
            const std::string Caso = Nome + " " + n.Digitado;
            Mensagens.Limpa();
            EXPECT_EQ(Form->focusWidget(), Form->MENumRec) << Caso;
            EXPECT_TRUE(Form->BtnRetornar->isEnabled()) << Caso;
            // Only digits are taken.
            QTest::keyClicks(Form->MENumRec, QLatin1String(n.Digitado) + QStringLiteral("x"));
            EXPECT_EQ(Form->NumeroRecibo(), QLatin1String(n.Digitado)) << Caso;
            Captura();
            Avanca();
            if (!n.Aceito) {
                EXPECT_EQ(Form->PaginaAtual, 9) << Caso;
                ASSERT_EQ(Mensagens.Quantidade(), 1u) << Caso;
                EXPECT_EQ(Mensagens.Ultima().Texto, QStringLiteral("Número de recibo inválido.")) << Caso;
                EXPECT_TRUE(Form->NumeroRecibo().isEmpty()) << Caso;
                EXPECT_EQ(Form->focusWidget(), Form->MENumRec) << Caso;
                continue;
            }
            EXPECT_EQ(Form->PaginaAtual, 2) << Caso;
            EXPECT_EQ(Mensagens.Quantidade(), 0u) << Caso;
            EXPECT_EQ(Form->NumeroRecibo(), QLatin1String(n.Digitado)) << Caso;
            // Back to the number for the next one.
            Form->BtnRetornar->click();
            ASSERT_EQ(Form->PaginaAtual, 9) << Caso;
            Form->MENumRec->clear();
            Form->MENumRec->setFocus();
        }
        Form->CancelBtn->click();
        EXPECT_EQ(Form->ResultadoModal(), mrCancel) << Nome;
        Form.reset();
    }
}

// Concluir on page 1, or on the receipt's page, runs the verification at once and stops on its
// verdict.
TEST_F(FoAssistGeracaoTest, ConcluirParaNoResultadoDaVerificacao) {
    TVelt& Original = Empresa();
    TVelt& Retificadora = Empresa(QStringLiteral("44555666"));
    Retificadora.SetInRetific(QStringLiteral("R"));
    Bases->Salva(Retificadora);
    Abre(Original);
    Cria();
    EscolheUf();
    Conclui();
    EXPECT_EQ(Form->PaginaAtual, 3);
    EXPECT_EQ(Form->ResultadoGravacao, 180);

    Abre(Retificadora);
    Cria();
    EscolheUf();
    Conclui();
    ASSERT_EQ(Form->PaginaAtual, 9);
    QTest::keyClicks(Form->MENumRec, QStringLiteral("123456789091"));
    Conclui();
    EXPECT_EQ(Form->PaginaAtual, 3);
    EXPECT_TRUE(Form->FrVeltVerifica->SemErros());
}

// Errors in the declaration, or a verification stopped by Cancel: nothing is written and the error
// page says which; Cancel while the verification runs only stops it.
TEST_F(FoAssistGeracaoTest, VerificacaoComErrosOuInterrompida) {
    // Without its nature the declaration has an error.
    TVelt& ComErro = Bases->Nova(Cnpj(QStringLiteral("55666777")), QStringLiteral("EMPRESA SEM NATUREZA"));
    Empresa();
    Abre(ComErro);
    Cria();
    EscolheUf();
    Conclui();
    ASSERT_EQ(Form->PaginaAtual, 6);
    EXPECT_GT(Form->FrVeltVerifica->NumErros, 0);
    EXPECT_FALSE(Form->LbPrimeiraParteErro->isVisible());
    EXPECT_EQ(Form->LErro->text(), TFoAssistGeracao::TextoErrosVerificacao);
    EXPECT_EQ(Form->BtnOK->text(), QStringLiteral("&Fechar"));
    EXPECT_FALSE(Form->CancelBtn->isEnabled());
    Captura("erros");
    Conclui();
    EXPECT_EQ(Form->ResultadoModal(), mrOk);
    EXPECT_EQ(Form->ResultadoGravacao, 180);

    // The declaration without errors.
    Velt = std::make_unique<TVelt>();
    Velt->SetErros(&Erros);
    Velt->GetDeclarante()->SetNi(CnpjEmpresa);
    Velt->SetAnoRetencao(QStringLiteral("2006"));
    ASSERT_TRUE(ColecaoVelt().CarregaDeclaracao(*Velt));
    Cria();
    EscolheUf();
    // Cancel as soon as the run lists its first row.
    bool Cancelou = false;
    QObject::connect(Form->FrVeltVerifica->CdsVerifica, &QAbstractItemModel::rowsInserted, Form.get(), [&] {
        if (!Cancelou) {
            Cancelou = true;
            Form->CancelBtn->click();
        }
    });
    Avanca();
    ASSERT_TRUE(Cancelou);
    ASSERT_EQ(Form->PaginaAtual, 2);
    EXPECT_EQ(Form->ResultadoModal(), mrNone);
    EXPECT_TRUE(Form->FrVeltVerifica->Parada);
    EXPECT_FALSE(Form->FrVeltVerifica->SemErros());
    EXPECT_TRUE(Form->BtnAvancar->isEnabled());
    Captura("interrompida");
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 6);
    EXPECT_EQ(Form->LErro->text(), TFoAssistGeracao::TextoVerificacaoCancelada);
    EXPECT_FALSE(Form->LbPrimeiraParteErro->isVisible());
}

// What the writer answers takes the wizard to the error page with its message; a receipt already
// in the folder names where the files are.
TEST_F(FoAssistGeracaoTest, CadaResultadoDaGravacaoNaSuaPagina) {
    Abre(Empresa());
    const QString Pasta = PastaEntrega();
    const QString Dec = Pasta + u'/' + NomeEntrega;
    const QString Rec = Pasta + u'/' + QFileInfo(NomeEntrega).completeBaseName() + QStringLiteral(".rec");
    const auto Anterior = [](const QString& Arquivo) {
        QDir().mkpath(QFileInfo(Arquivo).path());
        QFile f(Arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    };
    // clang-format off
    const struct {
        const char* Nome;
        std::function<void()> Prepara;
        int Resultado;
        bool PrimeiraParte;
        QString Erro;
    } Casos[] = {
        {"sem espaco", [&] { Volumes->Livres[ObtemPastaDados()] = 0; }, 174, false, TErro::MontaMensagem(174, {})},
        {"sobrescrita recusada", [&] { Anterior(Dec); Mensagens.Responde(mrNo); }, 181, false, TErro::MontaMensagem(181, {})},
        {"recibo na pasta", [&] { Anterior(Rec); }, 179, true,
         TFoAssistGeracao::TextoRetornoErro + u'\n' + QDir::toNativeSeparators(Pasta) + u'\n' + NomeEntrega +
             QStringLiteral("\n (o arquivo com extensão rec também deverá ser copiado ou excluído, conforme sua decisão)")},
    };
    // clang-format on
    for (const auto& c : Casos) {
        Volumes->Livres.clear();
        // The drive emptied; its root stays, as a drive's does.
        QDir(Raiz(u'C')).removeRecursively();
        QDir().mkpath(Raiz(u'C'));
        c.Prepara();
        Cria();
        Grava(u'C');
        EXPECT_EQ(Form->ResultadoGravacao, c.Resultado) << c.Nome;
        ASSERT_EQ(Form->PaginaAtual, 6) << c.Nome;
        EXPECT_EQ(Form->LbPrimeiraParteErro->isVisible(), c.PrimeiraParte) << c.Nome;
        EXPECT_EQ(Form->LErro->text(), c.Erro) << c.Nome;
        Captura(c.Nome);
        Conclui();
        EXPECT_EQ(Form->ResultadoModal(), mrOk) << c.Nome;
        Form.reset();
    }
}

// Cancel while the file is packed stops the packing: nothing is delivered and the wizard closes.
TEST_F(FoAssistGeracaoTest, CancelarDuranteACompactacao) {
    Abre(Empresa());
    Cria();
    bool Cancelou = false;
    QObject::connect(Form->Gauge1, &QProgressBar::valueChanged, Form.get(), [&](int v) {
        if (v > 0 && !Cancelou) {
            Cancelou = true;
            Captura("compactando");
            Form->CancelBtn->click();
        }
    });
    Grava(u'C');
    EXPECT_TRUE(Cancelou);
    EXPECT_EQ(Form->ResultadoGravacao, 181);
    EXPECT_EQ(Form->ResultadoModal(), mrCancel);
    EXPECT_FALSE(QFileInfo::exists(PastaEntrega() + u'/' + NomeEntrega));
    EXPECT_FALSE(ArquivoExiste(ObtemPastaDados(), NomeArquivoDeclaracao.toString()));
}

// The hand-over from page 7: the receipt box follows the receipt left beside the file; with the
// certificate the warning page comes first and the file goes signed; a tick left from "Sim" never
// signs when the answer is "Não".
TEST_F(FoAssistGeracaoTest, TransmissaoDaDeclaracaoGravada) {
    TGanchosTransmissao Ganchos(Ambiente);
    Abre(Empresa());
    const QString Gravada = PastaEntrega() + u'/' + NomeEntrega;
    // clang-format off
    const struct {
        const char* Nome;
        bool Sim;
        bool Certificado;
        bool SemRecibo;
        QList<int> Paginas; // from page 8
        int Chamadas;
        bool Recibo;
    } Casos[] = {
        {"sim", true, false, false, {7, 5}, 1, true},
        {"sim sem recibo", true, false, true, {7, 5}, 1, false},
        {"sim com certificado", true, true, false, {10, 7, 5}, 1, true},
        {"nao com o certificado marcado antes", false, true, false, {5}, 0, false},
    };
    // clang-format on
    for (const auto& c : Casos) {
        Ganchos.Limpa();
        if (c.SemRecibo)
            Ganchos.SemRecibo(NomeEntrega);
        QFile::remove(Gravada);
        QFile::remove(ArquivoReciboEntrega(Gravada));
        Cria();
        Grava(u'C');
        ASSERT_EQ(Form->PaginaAtual, 8) << c.Nome;
        if (c.Certificado) {
            Form->RBSim->click();
            EXPECT_TRUE(Form->CheckCertDigi->isEnabled()) << c.Nome;
            Form->CheckCertDigi->setChecked(true);
        }
        (c.Sim ? Form->RBSim : Form->RBNao)->click();
        EXPECT_EQ(Form->CheckCertDigi->isEnabled(), c.Sim) << c.Nome;
        QList<int> Paginas;
        while (Form->PaginaAtual != 5 && Paginas.size() < 4) {
            Avanca();
            Paginas << Form->PaginaAtual;
            if (Form->PaginaAtual == 10)
                Captura();
            if (Form->PaginaAtual == 7) {
                EXPECT_EQ(Form->FrResultTrans->ObtemLista().Texto(0),
                          QStringLiteral("20") + Form->CaminhoGravado)
                    << c.Nome;
                EXPECT_TRUE(Form->BtnAvancar->isEnabled()) << c.Nome;
                EXPECT_FALSE(Form->BtnRetornar->isEnabled()) << c.Nome;
                Captura();
            }
        }
        EXPECT_EQ(Paginas, c.Paginas) << c.Nome;
        EXPECT_EQ(Ganchos.Chamadas(), c.Chamadas) << c.Nome;
        if (c.Chamadas > 0) {
            EXPECT_EQ(Ganchos.UltimoCertificado(), c.Certificado ? 1 : 0) << c.Nome;
        }
        EXPECT_EQ(TransmitirComCertificado, c.Sim && c.Certificado) << c.Nome;
        if (!c.Sim) {
            EXPECT_FALSE(Form->CheckCertDigi->isChecked()) << c.Nome;
        }
        EXPECT_EQ(Form->CBRecibo->isVisible(), c.Recibo) << c.Nome;
        EXPECT_EQ(Form->CBRecibo->isChecked(), c.Recibo) << c.Nome;
        if (c.Recibo)
            Captura("recibo");
        Conclui();
        EXPECT_EQ(Form->ResultadoModal(), mrOk) << c.Nome;
        Form.reset();
    }
}

// Where the drive box starts: the settings' last drive only when it is C:, else the data folder's;
// an unchosen or diskette drive takes the box's text of the last run; the box's text is kept at
// the end, the drive and its folder at each change.
TEST_F(FoAssistGeracaoTest, UnidadeDasConfiguracoes) {
    Abre(Empresa());
    // clang-format off
    const struct {
        const char* Unidade; // AssistG; empty: missing
        const char* Disco;   // Geracao; empty: missing
        char16_t NoInicio;   // the box once the wizard is made
        char16_t NaPagina3;
    } Casos[] = {
        {"", "", u'A', u'D'},
        {"", "c: [qualquer]", u'C', u'C'},
        {"", "e", u'A', u'D'},
        {"A", "e: [cd]", u'E', u'D'},
        {"C", "a: [disquete]", u'A', u'C'},
        {"F", "a: [disquete]", u'A', u'D'},
    };
    // clang-format on
    for (const auto& c : Casos) {
        const std::string Nome = std::string(c.Unidade) + "/" + c.Disco;
        TArquivoIni Ini = Configuracao();
        Ini.ApagaSecao(QStringLiteral("AssistG"));
        Ini.ApagaSecao(QStringLiteral("Geracao"));
        if (*c.Unidade)
            Ini.GravaTexto(QStringLiteral("AssistG"), QStringLiteral("unidade"), QLatin1String(c.Unidade));
        if (*c.Disco)
            Ini.GravaTexto(QStringLiteral("Geracao"), QStringLiteral("Disco"), QLatin1String(c.Disco));
        Cria();
        EXPECT_EQ(Form->DCBDisco->currentData().toChar(), QChar(c.NoInicio)) << Nome;
        EscolheUf();
        Avanca();
        Avanca();
        ASSERT_EQ(Form->PaginaAtual, 3) << Nome;
        EXPECT_EQ(Form->DCBDisco->currentData().toChar(), QChar(c.NaPagina3)) << Nome;
        EXPECT_EQ(Form->Unidade, QChar(c.NaPagina3)) << Nome;
        EXPECT_EQ(Ajuste("AssistG", "unidade"), QString(QChar(c.NaPagina3))) << Nome;
        Form->CancelBtn->click();
        Form->GravaDadosIni();
        // The drive's whole text, however the box shortened it.
        EXPECT_EQ(Ajuste("Geracao", "Disco"), QString(QChar(c.NaPagina3).toLower()) + QStringLiteral(": [") +
                                                  QDir::toNativeSeparators(Raiz(c.NaPagina3)) + u']')
            << Nome;
        Form.reset();
    }
}

// A drive whose folder lies deep down, as a user's own may: the box shows the start of the folder
// and its name in the room it has, the whole in its tooltip, and the declaration goes to that folder.
TEST_F(FoAssistGeracaoTest, UnidadeDePastaComprida) {
    QString Comprida = Ambiente.Pasta.Caminho();
    for (int i = 0; i < 4; ++i)
        Comprida += QStringLiteral("/um-volume-montado-bem-fundo-") + QString::number(i);
    Comprida += QStringLiteral("/Pendrive");
    QList<TUnidade> Lista = Unidades().Lista();
    for (TUnidade& u : Lista)
        if (u.Letra == u'C')
            u.Raiz = Comprida;
    auto Provedor = std::make_unique<TUnidadesTeste>(Lista, true);
    Volumes = Provedor.get();
    DefineUnidades(std::move(Provedor));
    Abre(Empresa());
    Cria();
    EscolheUf();
    Avanca();
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 3);
    EscolheDisco(u'C');
    Captura("pasta-comprida");
    const QString Texto = Form->DCBDisco->currentText();
    EXPECT_TRUE(Texto.startsWith(QStringLiteral("c: [") + Comprida.left(8))) << Texto.toStdString();
    EXPECT_TRUE(Texto.endsWith(QStringLiteral("/Pendrive]"))) << Texto.toStdString();
    EXPECT_EQ(Form->DCBDisco->toolTip(), QStringLiteral("c: [") + QDir::toNativeSeparators(Comprida) + u']');
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 8);
    EXPECT_TRUE(QFileInfo::exists(PastaEntrega() + u'/' + NomeEntrega));
}

// The run function: false when cancelled or without a receipt to print, true with the file written
// when it was transmitted and its receipt is there; one wizard at a time; the slot of the program
// runs it.
TEST_F(FoAssistGeracaoTest, ResultadoDaFuncao) {
    TGanchosTransmissao Ganchos(Ambiente);
    Abre(Empresa());
    const auto Roda = [&](std::function<void()> Acao) {
        QString Caminho = QStringLiteral("antes");
        QuandoAbrir(QStringLiteral("FoAssistGeracao"), [&](QDialog& d) {
            Form.reset(static_cast<TFoAssistGeracao*>(&d));
            Acao();
            if (d.isVisible())
                Form->CancelBtn->click();
            Form.release();
        });
        const bool Resultado = ExecutaAssistGeracao(Caminho, *Velt, ColecaoVelt());
        EXPECT_EQ(FoAssistGeracao, nullptr);
        return std::pair{Resultado, Caminho};
    };
    // Cancelled on its first page; a second call meanwhile answers false at once.
    bool Segunda = true;
    auto r = Roda([&] {
        QString Outro;
        Segunda = ExecutaAssistGeracao(Outro, *Velt, ColecaoVelt());
    });
    EXPECT_FALSE(Segunda);
    EXPECT_FALSE(r.first);
    EXPECT_TRUE(r.second.isEmpty());
    // Written, not transmitted.
    r = Roda([&] {
        Grava(u'C');
        Avanca();
        Conclui();
    });
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second, QDir::toNativeSeparators(PastaEntrega() + u'/' + NomeEntrega));
    // Transmitted, the receipt beside it, the box left ticked.
    QFile::remove(PastaEntrega() + u'/' + NomeEntrega);
    r = Roda([&] {
        Grava(u'C');
        Form->RBSim->click();
        Avanca();
        Avanca();
        Conclui();
    });
    EXPECT_TRUE(r.first);
    EXPECT_EQ(r.second, QDir::toNativeSeparators(PastaEntrega() + u'/' + NomeEntrega));
    // The same with the box unticked by the user.
    QFile::remove(PastaEntrega() + u'/' + NomeEntrega);
    QFile::remove(ArquivoReciboEntrega(PastaEntrega() + u'/' + NomeEntrega));
    r = Roda([&] {
        Grava(u'C');
        Form->RBSim->click();
        Avanca();
        Avanca();
        Form->CBRecibo->setChecked(false);
        Conclui();
    });
    EXPECT_FALSE(r.first);

    // The program's slot is the wizard.
    InstalaServicos();
    ASSERT_TRUE(Assistentes().ExecutaAssistGeracao);
    bool Abriu = false;
    QuandoAbrir(QStringLiteral("FoAssistGeracao"), [&](QDialog& d) {
        Abriu = true;
        static_cast<TFoAssistGeracao&>(d).CancelBtn->click();
    });
    QStringList Arquivos;
    QString Caminho;
    EXPECT_FALSE(Assistentes().ExecutaAssistGeracao(Arquivos, Caminho, *Velt, ColecaoVelt()));
    EXPECT_TRUE(Abriu);
    EXPECT_TRUE(Assistentes().ExibeAssistTransmissao);
}

// Writing for delivery from the main window with the program's own wizard: the file transmitted
// from the wizard gets its delivery receipt printed, authenticated, and the work files are gone.
TEST_F(FoAssistGeracaoTest, GravacaoPelaJanelaPrincipalImprimeORecibo) {
    TGanchosTransmissao Ganchos(Ambiente);
    Empresa();
    TSoImpressoraPdf Impressora(Ambiente.Pasta.Arquivo(QStringLiteral("pdf")));
    InstalaServicos();
    {
        TVelt2007 Janela;
        Janela.show();
        QuandoAbrir(QStringLiteral("FoAbreDeclaracao"),
                    [](QDialog& d) { static_cast<TFoAbreDeclaracao&>(d).OKBtn->click(); });
        QuandoAbrir(QStringLiteral("FoAssistGeracao"), [&](QDialog& d) {
            Form.reset(static_cast<TFoAssistGeracao*>(&d));
            Grava(u'C');
            Form->RBSim->click();
            Avanca();
            Avanca();
            EXPECT_TRUE(Form->CBRecibo->isChecked());
            Conclui();
            Form.release();
        });
        Janela.Acao(QStringLiteral("MiGravarKvs"))->trigger();
    }
    PrincipalOcupado = false;
    const QString Gravada = PastaEntrega() + u'/' + NomeEntrega;
    ASSERT_TRUE(QFileInfo::exists(ArquivoReciboEntrega(Gravada)));
    const QStringList Pdfs = Impressora.Arquivos();
    ASSERT_EQ(Pdfs.size(), 1);
    // The control number of the receipt left beside the file, printed as the authenticated one.
    QFile Recibo(ArquivoReciboEntrega(Gravada));
    ASSERT_TRUE(Recibo.open(QIODevice::ReadOnly));
    Recibo.readLine();
    const QString Controle = QString::fromLatin1(Recibo.readLine().mid(59, 10));
    EXPECT_TRUE(PaginasPdf::Texto(Pdfs[0]).contains(Controle)) << Controle.toStdString();
    PaginasPdf::Imagens(Pdfs[0], QStringLiteral("FoAssistGeracao-recibo-impresso"), 1, 1);
    EXPECT_FALSE(ArquivoExiste(ObtemPastaDados(), NomeArquivoRecibo.toString()));
    EXPECT_FALSE(ArquivoExiste(ObtemPastaDados(), NomeArquivoDeclaracao.toString()));
}

// A summary marked for recomputation while the declaration is open (a save whose rules changed what
// was stored marks it so) is made current before the declaration is written: the court-values
// indicator of the declarant's record comes from the stored summaries, which must be the items'.
TEST_F(FoAssistGeracaoTest, ResumoNaoCorrenteERefeitoAntesDaGravacao) {
    const QString Banco = BancosTeste::ArquivoDados(NomeBancoDeclaracao(CnpjEmpresa, QStringLiteral("2006")));
    Empresa();
    InstalaServicos();
    QString Indicador;
    {
        TVelt2007 Janela;
        Janela.show();
        AbreNaJanela(Janela);
        ASSERT_TRUE(Janela.DeclaracaoAberta);
        // Court values the items no longer hold, in a stored summary marked as not current.
        BancosTeste::Executa(Banco, QStringLiteral("UPDATE RESUMOS SET TOT_DEP_SUBJUD = 183.31, OK = 0"));
        Janela.GetVelt().GetResumoTotal()->OK = false;
        GravaPelaJanela(Janela, [&] {
            QFile Declar(JuntaCaminho(ObtemPastaDados(), NomeArquivoDeclaracao.toString()));
            ASSERT_TRUE(Declar.open(QIODevice::ReadOnly));
            while (!Declar.atEnd()) {
                const QByteArray Linha = Declar.readLine();
                if (Linha.size() > 36 && Linha[8] == '1')
                    Indicador = QString::fromLatin1(Linha.mid(35, 1));
            }
        });
        ASSERT_TRUE(QFileInfo::exists(PastaEntrega() + u'/' + NomeEntrega));
        EXPECT_TRUE(Janela.GetVelt().GetResumoTotal()->OK);
    }
    PrincipalOcupado = false;
    EXPECT_EQ(Indicador, QStringLiteral("0"));
    EXPECT_EQ(BancosTeste::Valor(Banco, QStringLiteral("SELECT COUNT(*) FROM RESUMOS WHERE OK = 0 OR "
                                                       "TOT_DEP_SUBJUD <> 0")),
              u"0");
}

// The summary page reached by "Atualizar o Resumo da Declaração" is entered as by its tab (no date nor
// button for a declaration never written), and on screen while the declaration is written it shows
// at once the date of the writing beside the volume count, as the declaration opened again would.
TEST_F(FoAssistGeracaoTest, ResumoNaTelaMostraADataDaGravacao) {
    Empresa();
    InstalaServicos();
    {
        TVelt2007 Janela;
        Janela.show();
        AbreNaJanela(Janela);
        ASSERT_TRUE(Janela.DeclaracaoAberta);
        Janela.Acao(QStringLiteral("MiResumo"))->trigger();
        TFrDeclaracao& d = *Janela.FrDeclaracao;
        ASSERT_EQ(d.PaginasDeclaracao->currentWidget(), d.TsResumo);
        EXPECT_EQ(d.FrResumo->DtpDataGera->text(), QString());
        EXPECT_EQ(d.FrResumo->DeQtdVolumes->text(), QStringLiteral("0"));
        EXPECT_FALSE(
            d.FrResumo->DtpDataGera->findChild<QToolButton*>()->isVisibleTo(d.FrResumo->DtpDataGera));
        GravaPelaJanela(Janela);
        ASSERT_TRUE(QFileInfo::exists(PastaEntrega() + u'/' + NomeEntrega));
        ASSERT_EQ(d.PaginasDeclaracao->currentWidget(), d.TsResumo);
        EXPECT_EQ(d.FrResumo->DeQtdVolumes->text(), QStringLiteral("1"));
        const QDateTime Gravada = Janela.GetVelt().GetDataGeracao();
        ASSERT_TRUE(Gravada.isValid());
        EXPECT_EQ(d.FrResumo->DtpDataGera->text(), Gravada.date().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_TRUE(d.FrResumo->DtpDataGera->findChild<QToolButton*>()->isVisibleTo(d.FrResumo->DtpDataGera));
        CapturaTela(*d.FrResumo, QStringLiteral("FrResumo-gravada"));
        EXPECT_EQ(TextosQueNaoCabem(*d.FrResumo), QString());
    }
    PrincipalOcupado = false;
}

// Enter alone writes the declaration: the state typed in "Local de Transmissão" goes on with one
// Enter, and every page starts on its field (the pendency list, the drive, the choice of sending)
// or on Concluir at the end; Enter never goes back nor cancels.
TEST_F(FoAssistGeracaoTest, EnterAvancaPorTodasAsPaginas) {
    Abre(Empresa());
    Cria();
    TFoAssistGeracao& f = *Form;
    PercorreComEnter(f,
                     {{1, f.DBLCUF, [&] { QTest::keyClicks(f.DBLCUF, QStringLiteral("df")); }},
                      {2, f.FrVeltVerifica->DbgErrosEncontrados},
                      {3, f.DCBDisco, [&] { EscolheDisco(u'C'); }},
                      {8, f.RBNao},
                      {5, f.BtnOK}},
                     mrOk, QStringLiteral("FoAssistGeracao"));
    EXPECT_EQ(f.DBLCUF->text(), QStringLiteral("DF"));
    EXPECT_TRUE(QFileInfo::exists(PastaEntrega() + u'/' + NomeEntrega));
}

// A state not in the table, or not complete, keeps the first page on Enter.
TEST_F(FoAssistGeracaoTest, EnterComEstadoIncompletoNaoAvanca) {
    Abre(Empresa());
    Cria();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get(), PrazoEsperaMs));
    for (const char* Digitado : {"", "d", "zz"}) {
        Form->DBLCUF->setFocus();
        Form->DBLCUF->selectAll();
        QTest::keyClick(Form->DBLCUF, Qt::Key_Delete);
        QTest::keyClicks(Form->DBLCUF, QLatin1String(Digitado));
        QTest::keyClick(Form->DBLCUF, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(Form->PaginaAtual, 1) << Digitado;
        EXPECT_EQ(Form->focusWidget(), Form->DBLCUF) << Digitado;
        EXPECT_FALSE(Form->Cancelado) << Digitado;
    }
}
