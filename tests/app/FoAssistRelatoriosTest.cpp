// The print wizard over the real catalog: the paths through its pages and the code each one gives,
// the choices it offers at start, the options file after OK and Cancel, the delivery files found on
// the drives, the messages that keep a page, the type-ahead of the declaration list, each page laid
// out within the window, and every code run through to the PDF printer.

#include "ArquivoIni.h"
#include "ArquivoVelt.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DialogosTeste.h"
#include "DigitacaoLista.h"
#include "EnterAssistenteTeste.h"
#include "EscritorRecibo.h"
#include "FAssistRelatorios.h"
#include "FPendencias.h"
#include "FPesquisaDeclaracoes.h"
#include "FPesquisarVelt.h"
#include "IBColecao.h"
#include "Identificadores.h"
#include "ImpressoraPdfTeste.h"
#include "NomesArquivos.h"
#include "PaginasPdf.h"
#include "Pastas.h"
#include "PosicaoJanelas.h"
#include "Preview.h"
#include "ReciboEntrega.h"
#include "Relatorio.h"
#include "Unidades.h"
#include "UnidadesTeste.h"
#include "UtilInterface.h"
#include "VariavelAmbiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString CpfSemBeneficiario = Cpf(QStringLiteral("123456789"));
const QString CnpjEmpresa = Cnpj(QStringLiteral("11222333"));
// The company's beneficiary that the beneficiary search lists first.
const QString CpfPrimeiroBeneficiario = QStringLiteral("222.333.444-05");

TFoAssistRelatorios& Assistente(QDialog& d) {
    return static_cast<TFoAssistRelatorios&>(d);
}

// What of the page shown a person could not read, each line naming the picture: a text cut by its
// widget or covered by another. The picture is kept as FoAssistRelatorios-<Nome>.png.
QStringList ConfereCabe(TFoAssistRelatorios& f, const QString& Nome) {
    CapturaTela(f, QStringLiteral("FoAssistRelatorios-") + Nome);
    QStringList Falhas = TextosQueNaoCabem(f).split(u'\n', Qt::SkipEmptyParts);
    for (QString& l : Falhas)
        l.prepend(Nome + QStringLiteral(": "));
    return Falhas;
}

// Plays a path: a choice's name clicks it, ">" is Avançar, "C" Concluir, "Esc" the Esc key, "L<n>"
// moves the list of declarations to row n, "S<n>" selects row n of the delivery files found, "B"
// searches the beneficiaries and takes the first, "?<page>" (or "?<page>-<state>") checks that this
// is the page shown and that it fits, into NaoCabem, its picture named after what follows the "?".
// A wizard still open afterwards is cancelled (unless the test goes on), so a wrong path shows as a
// wrong code.
void Executa(TFoAssistRelatorios& f, const QStringList& Passos, bool Cancela = true,
             QStringList* NaoCabem = nullptr) {
    for (const QString& p : Passos) {
        if (p == u">") {
            f.BtnAvancar->click();
        } else if (p == u"C") {
            f.BtnOK->click();
        } else if (p == u"Esc") {
            QTest::keyClick(&f, Qt::Key_Escape);
            // Cancelar is enabled on every page: Esc always closes.
            EXPECT_FALSE(f.isVisible());
        } else if (p.startsWith(u'L')) {
            f.IBQryVelts.SetLinhaAtual(p.mid(1).toInt());
        } else if (p.startsWith(u'S')) {
            f.FrPesquisaDeclaracoes1->DbgGeradas->selectRow(p.mid(1).toInt());
        } else if (p == u"B") {
            f.FrPesquisarVelt->BtExecutarClick();
            f.FrPesquisarVelt->DbgVeltItem->setCurrentIndex(f.FrPesquisarVelt->CdsPesquisa->index(0, 1));
        } else if (p.startsWith(u'?')) {
            ASSERT_NE(NaoCabem, nullptr);
            const QString Nome = p.mid(1);
            ASSERT_EQ(f.PaginaAtual, Nome.section(u'-', 0, 0).toInt()) << Nome.toStdString();
            *NaoCabem << ConfereCabe(f, Nome);
        } else {
            auto* b = f.findChild<QRadioButton*>(p);
            ASSERT_NE(b, nullptr) << p.toStdString();
            b->click();
        }
        if (!f.isVisible())
            return;
    }
    if (Cancela)
        f.CancelBtn->click();
}

class FoAssistRelatoriosTest : public TDialogoCatalogoTeste {
protected:
    void SetUp() override {
        TDialogoCatalogoTeste::SetUp();
        for (const TUnidade& u : Unidades)
            QDir().mkpath(u.Raiz);
        DefineUnidades(std::make_unique<TUnidadesTeste>(Unidades));
    }
    void TearDown() override {
        DefineUnidades(nullptr);
        DefineComprovanteExibido(nullptr);
        DescarregaVerificadorRecibo();
        FoPendencias = nullptr;
        TDialogoCatalogoTeste::TearDown();
    }
    // The person without beneficiaries (row 0 of the list) and the company with them (row 1).
    void DuasDeclaracoes() {
        Pessoa = &Bases->Nova(CpfSemBeneficiario, QStringLiteral("PESSOA SEM BENEFICIARIOS"));
        Empresa = &Bases->Empresa();
    }
    // Velt as the main window hands it with that declaration open.
    void Abre(const QString& Ni, const QString& Ano = QStringLiteral("2006")) {
        Velt->GetDeclarante()->SetNi(Ni);
        Velt->SetAnoRetencao(Ano);
        ASSERT_TRUE(ColecaoVelt().CarregaDeclaracao(*Velt));
        ASSERT_FALSE(Velt->GetVeltDK().isEmpty());
    }
    TArquivoIni Opcoes() const {
        return TArquivoIni(JuntaCaminho(ObtemPastaDados(), NomeArquivoOpcoesRelatorio.toString()));
    }
    // Runs the wizard with Acao inside it.
    quint8 Roda(std::function<void(TFoAssistRelatorios&)> Acao) {
        QuandoAbrir(QStringLiteral("FoAssistRelatorios"), [&](QDialog& d) {
            auto& f = Assistente(d);
            Acao(f);
            Visitadas = f.PaginasVisitadas;
            if (f.isVisible())
                f.CancelBtn->click();
        });
        Lista.clear();
        Ni.clear();
        const quint8 Codigo = ExecutaAssistRelatorios(Lista, *Velt, ColecaoVelt(), Ni);
        // The action refers to this call's argument: a wait whose wizard never opened goes with it.
        CancelaEsperas();
        return Codigo;
    }
    // The declaration written for delivery on drive C as the generation writes it, its work files
    // then removed as the main window removes them; when transmitted, the agency's receipt beside
    // it, for the declarant and the CRC that the delivery file packs. The file's path comes back.
    QString GravaEntrega(TVelt& Declaracao, bool Transmitida) {
        TArquivoVelt Arquivo;
        QString Caminho;
        const bool Cancelado = false;
        const QStringList Declaracoes{Declaracao.GetAnoRetencao() + Declaracao.GetDeclarante()->GetNiSemDV()};
        EXPECT_EQ(Arquivo.Gera(Caminho, &Cancelado, Declaracao, ColecaoVelt(), nullptr, nullptr, Declaracoes,
                               u'C', {}, {}, QStringLiteral("DF"), {}, false, 0),
                  0);
        const QString Dados = ObtemPastaDados();
        const QString Crc = TArquivoIni(JuntaCaminho(Dados, NomeArquivoRecibo.toString()))
                                .LeTexto(QStringLiteral("Declaracao"), QStringLiteral("CRC"), {});
        EXPECT_FALSE(Crc.isEmpty());
        ApagaArquivo(Dados, NomeArquivoRecibo.toString());
        ApagaArquivo(Dados, NomeArquivoDeclaracao.toString());
        Caminho = QDir::fromNativeSeparators(Caminho);
        if (Transmitida) {
            TParametrosRecibo Recibo;
            Recibo.Ni = Declaracao.GetDeclarante()->GetNi();
            Recibo.Crc = Crc;
            Recibo.Recepcao = QDateTime(QDate(2007, 2, 20), QTime(9, 5, 7));
            EXPECT_TRUE(GravaReciboEntrega(ArquivoReciboEntrega(Caminho), Recibo));
        }
        return Caminho;
    }
    // The receipt check where the program looks for it when no transmission program is installed.
    void InstalaVerificador() const {
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VELT_BIBLIOTECA_KORVID32),
                        JuntaCaminho(ObtemPastaPrograma(), NomeBibliotecaVerificadorRecibo.toString())));
    }

    // Drive C, fixed, and drive E, a CD.
    const QList<TUnidade> Unidades{
        {u'C', Pasta.Arquivo(QStringLiteral("unidades/c")), TTipoUnidade::Fixa, false},
        {u'E', Pasta.Arquivo(QStringLiteral("unidades/e")), TTipoUnidade::Cd, false}};
    // No transmission program of the machine's own user.
    const TVariavelAmbiente Configuracao{"XDG_CONFIG_HOME",
                                         QFile::encodeName(Pasta.Arquivo(QStringLiteral("config")))};
    TVelt* Pessoa = nullptr;
    TVelt* Empresa = nullptr;
    QStringList Lista;
    QString Ni;
    QList<int> Visitadas;
};

} // namespace

TEST_F(FoAssistRelatoriosTest, CadaCaminhoPelasPaginasDaSeuCodigo) {
    struct TCaso {
        bool Aberta; // the company open in the main window
        bool Pendencias;
        QStringList Passos;
        quint8 Codigo;
        QList<int> Paginas;
    };
    // clang-format off
    const TCaso Casos[] = {
        {false, false, {">", "RBDemaisRelatorios", ">", "RBTotaisCodigo", ">", "L1", ">", ">", "C"}, 1, {1, 6, 2, 7, 3, 5}},
        // Concluir on the other reports stops on the list of declarations.
        {false, false, {">", "RBDemaisRelatorios", ">", "RBTotaisCodigo", "C", "L1", ">", ">", "RBImprimir", "C"}, 2, {1, 6, 2, 7, 3, 5}},
        {true, false, {">", "RBDemaisRelatorios", ">", "RBTotaisCodigo", ">", "RBAnalitico", "C"}, 3, {1, 6, 2, 3, 5}},
        {true, false, {">", "RBDemaisRelatorios", ">", "RBTotaisCodigo", ">", "RBAnalitico", ">", "RBImprimir", "C"}, 4, {1, 6, 2, 3, 5}},
        {true, false, {">", "RBDemaisRelatorios", ">", "RBListaBenef", "C"}, 5, {1, 6, 2, 5}},
        {false, false, {">", "RBDemaisRelatorios", ">", "RBListaBenef", ">", "L1", ">", "RBImprimir", "C"}, 6, {1, 6, 2, 7, 5}},
        {false, false, {">", "RBDemaisRelatorios", ">", "RBGerencial", "C"}, 7, {1, 6, 2, 5}},
        {false, false, {">", "RBDemaisRelatorios", ">", "RBGerencial", ">", "RBImprimir", "C"}, 8, {1, 6, 2, 5}},
        // Concluir from the printout goes through the list with its first declaration.
        {false, false, {">", "C"}, 10, {1, 6, 7, 5}},
        {true, false, {">", ">", "RBImprimir", "C"}, 11, {1, 6, 5}},
        {true, false, {">", "RBComprovante", "C"}, 14, {1, 6, 9, 5}},
        {false, false, {">", "RBComprovante", ">", "L1", ">", ">", "RBImprimir", "C"}, 15, {1, 6, 7, 9, 5}},
        {false, true, {">", "RBVerificacao", "C"}, 16, {1, 6, 5}},
        {true, true, {">", "RBVerificacao", ">", "RBImprimir", "C"}, 17, {1, 6, 5}},
        // Concluir on the choice of one statement stops on the beneficiary search.
        {true, false, {">", "RBComprovante", ">", "RBUmBeneficiario", "C", "B", "C"}, 18, {1, 6, 9, 10, 5}},
        {true, false, {">", "RBComprovante", ">", "RBUmBeneficiario", ">", "B", ">", "RBImprimir", "C"}, 19, {1, 6, 9, 10, 5}},
        {true, false, {">", "RBDemaisRelatorios", ">", "RBTotalMensalCodigo", "C"}, 20, {1, 6, 2, 5}},
        {false, false, {">", "RBDemaisRelatorios", ">", "RBTotalMensalCodigo", ">", "L1", ">", "RBImprimir", "C"}, 21, {1, 6, 2, 7, 5}},
        // Nothing to print for a declaration without beneficiaries: page 11, then 0.
        {false, false, {">", "RBDemaisRelatorios", ">", "RBListaBenef", ">", "L0", "C"}, 0, {1, 6, 2, 7, 11}},
        {false, false, {">", "RBComprovante", ">", "L0", ">", "C"}, 0, {1, 6, 7, 11}},
        {false, false, {">", "RBRecibo", "C"}, 0, {1, 6, 12, 8}},
        // Esc is Cancelar.
        {true, false, {">", ">", "Esc"}, 0, {1, 6, 5}},
    };
    // clang-format on
    DuasDeclaracoes();
    TFoPendencias Janela;
    for (const TCaso& c : Casos) {
        const QString Nome = c.Passos.join(u' ');
        Velt = std::make_unique<TVelt>();
        Velt->SetErros(&Erros);
        if (c.Aberta)
            Abre(CnpjEmpresa);
        FoPendencias = c.Pendencias ? &Janela : nullptr;
        // Each path from the design's choices.
        QFile::remove(Opcoes().Caminho());
        const quint8 Codigo = Roda([&](TFoAssistRelatorios& f) { Executa(f, c.Passos, false); });
        EXPECT_EQ(Codigo, c.Codigo) << Nome.toStdString();
        EXPECT_EQ(Visitadas, c.Paginas) << Nome.toStdString();
        EXPECT_TRUE(Lista.isEmpty()) << Nome.toStdString();
        EXPECT_EQ(Ni, c.Codigo == 18 || c.Codigo == 19 ? QStringLiteral("222.333.444-05") : QString())
            << Nome.toStdString();
        // The declaration chosen on the list is the one the code is for.
        if (c.Passos.contains(QStringLiteral("L1"))) {
            EXPECT_EQ(Velt->GetDeclarante()->GetNi(), CnpjEmpresa) << Nome.toStdString();
        }
    }
    EXPECT_TRUE(Mensagens.Mensagens().empty());
}

TEST_F(FoAssistRelatoriosTest, OpcoesHabilitadasPelaDeclaracaoCatalogoEJanelas) {
    struct TCaso {
        const char* Nome;
        bool Catalogo;          // the catalog holds declarations
        QString AnoAberta;      // the company open in that year; none when empty
        bool PaginaComprovante; // the main window shows its statement page
        bool Pendencias;
        // Declaração, Recibo, Comprovante, Verificação, Demais, Gerencial
        std::array<bool, 6> Habilitadas;
        const char* Marcada;
    };
    const TCaso Casos[] = {
        {"catálogo vazio", false, {}, true, false, {false, true, false, false, false, true}, "RBRecibo"},
        {"vazio com pendências", false, {}, true, true, {false, true, false, true, false, true}, "RBRecibo"},
        {"nenhuma aberta", true, {}, false, false, {true, true, true, false, true, true}, "RBDeclaracao"},
        {"aberta de 2005",
         true,
         QStringLiteral("2005"),
         true,
         true,
         {true, true, false, true, true, false},
         "RBDeclaracao"},
        {"aberta sem a página",
         true,
         QStringLiteral("2006"),
         false,
         false,
         {true, true, false, false, true, false},
         "RBDeclaracao"},
        {"aberta de 2006",
         true,
         QStringLiteral("2006"),
         true,
         false,
         {true, true, true, false, true, false},
         "RBDeclaracao"},
    };
    const char* Nomes[] = {"RBDeclaracao",  "RBRecibo",           "RBComprovante",
                           "RBVerificacao", "RBDemaisRelatorios", "RBGerencial"};
    TFoPendencias Janela;
    for (const TCaso& c : Casos) {
        if (c.Catalogo && ColecaoVelt().EstaVazia()) {
            Bases->Empresa(QStringLiteral("2005"));
            Bases->Empresa();
            Colecao.reset();
        }
        Velt = std::make_unique<TVelt>();
        Velt->SetErros(&Erros);
        if (!c.AnoAberta.isEmpty())
            Abre(CnpjEmpresa, c.AnoAberta);
        FoPendencias = c.Pendencias ? &Janela : nullptr;
        DefineComprovanteExibido([&c] { return c.PaginaComprovante; });
        Roda([&](TFoAssistRelatorios& f) {
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(f.findChild<QRadioButton*>(QString::fromLatin1(Nomes[i]))->isEnabled(),
                          c.Habilitadas[i])
                    << c.Nome << " " << Nomes[i];
            EXPECT_TRUE(f.findChild<QRadioButton*>(QString::fromLatin1(c.Marcada))->isChecked()) << c.Nome;
            // The welcome page: only Avançar and Cancelar.
            EXPECT_TRUE(f.BtnAvancar->isEnabled());
            EXPECT_FALSE(f.BtnOK->isEnabled());
            EXPECT_FALSE(f.BtnRetornar->isEnabled());
            if (!c.Catalogo) {
                f.BtnAvancar->click();
                CapturaTela(f, QStringLiteral("FoAssistRelatorios-6-vazio"));
            }
        });
    }
}

TEST_F(FoAssistRelatoriosTest, OpcoesGravadasNoOkENoCancelarVoltamNaProximaVez) {
    DuasDeclaracoes();
    // An OK with the management report, analytic totals kept from an earlier choice.
    EXPECT_EQ(Roda([](TFoAssistRelatorios& f) {
                  Executa(f, {">", "RBDemaisRelatorios", ">", "RBGerencial", ">", "RBImprimir", "C"});
              }),
              8);
    const TArquivoIni Ini = Opcoes();
    EXPECT_EQ(Ini.LeTexto("Relatorio", "Tipo", {}), QStringLiteral("Gerencial"));
    EXPECT_EQ(Ini.LeTexto("Relatorio", "Impressao", {}), QStringLiteral("Imprimir"));
    EXPECT_EQ(Ini.LeTexto("Relatorio", "Base", {}), QStringLiteral("Demais"));
    EXPECT_EQ(Ini.LeTexto("Relatorio", "Detalhamento", {}), QStringLiteral("Sintetico"));
    EXPECT_EQ(Ini.LeTexto("Beneficiarios", "Ordenacao", {}), QStringLiteral("Alfabetica"));
    EXPECT_EQ(Ini.LeTexto("Comprovante", "Beneficiarios", {}), QStringLiteral("Todos"));

    // A Cancel writes too: analytic totals and one statement.
    EXPECT_EQ(Roda([](TFoAssistRelatorios& f) {
                  EXPECT_TRUE(f.RBGerencial->isChecked());
                  EXPECT_TRUE(f.RBImprimir->isChecked());
                  // The printout always starts at its design default.
                  EXPECT_TRUE(f.RBDeclaracao->isChecked());
                  EXPECT_EQ(f.LbDescricao2[1]->text(), QStringLiteral("todas as declarações"));
                  f.RBTotaisCodigo->click();
                  f.RBAnalitico->click();
                  f.RBUmBeneficiario->click();
                  f.RBOrdemCPF->setChecked(true);
                  f.CancelBtn->click();
              }),
              0);
    EXPECT_EQ(Opcoes().LeTexto("Relatorio", "Detalhamento", {}), QStringLiteral("Analitico"));
    EXPECT_EQ(Opcoes().LeTexto("Comprovante", "Beneficiarios", {}), QStringLiteral("Um"));

    // A stored management report with a declaration open comes back as the beneficiary list, the
    // analytic detail kept; the close box is a Cancel.
    ASSERT_TRUE(Opcoes().GravaTexto("Relatorio", "Tipo", "Gerencial"));
    Abre(CnpjEmpresa);
    EXPECT_EQ(Roda([](TFoAssistRelatorios& f) {
                  EXPECT_FALSE(f.RBGerencial->isChecked());
                  EXPECT_TRUE(f.RBListaBenef->isChecked());
                  EXPECT_TRUE(f.RBAnalitico->isChecked());
                  EXPECT_TRUE(f.RBUmBeneficiario->isChecked());
                  EXPECT_TRUE(f.RBOrdemCPF->isChecked());
                  EXPECT_EQ(f.LbExemplo3[1]->text(), QStringLiteral("     Ana"));
                  f.close();
              }),
              0);
    EXPECT_EQ(Opcoes().LeTexto("Relatorio", "Tipo", {}), QStringLiteral("ListaBeneficiario"));
    EXPECT_EQ(Opcoes().LeTexto("Beneficiarios", "Ordenacao", {}), QStringLiteral("CPF"));
    EXPECT_EQ(Opcoes().LeTexto("Relatorio", "Base", {}), QStringLiteral("Declaracao"));
}

TEST_F(FoAssistRelatoriosTest, RecibosAchadosNasUnidades) {
    DuasDeclaracoes();
    // No file on the drives: the page stays without a way on.
    EXPECT_EQ(Roda([](TFoAssistRelatorios& f) {
                  Executa(f, {">", "RBRecibo", ">", ">"}, false);
                  EXPECT_EQ(f.PaginaAtual, 8);
                  EXPECT_FALSE(f.BtnAvancar->isEnabled());
                  EXPECT_FALSE(f.BtnOK->isEnabled());
                  EXPECT_TRUE(f.BtnRetornar->isEnabled());
                  EXPECT_TRUE(f.RBJahTransmitidas->isEnabled());
              }),
              0);
    EXPECT_TRUE(Lista.isEmpty());

    // On drive C the company's file transmitted and the person's only written, and a copy of the
    // person's on the root of the CD: transmitted files are looked for on every drive, files not
    // transmitted on the root of a CD alone.
    const QString Transmitida = GravaEntrega(*Empresa, true);
    const QString Gravada = GravaEntrega(*Pessoa, false);
    const QString NoCd = JuntaCaminho(Unidades[1].Raiz, QFileInfo(Gravada).fileName());
    ASSERT_TRUE(QFile::copy(Gravada, NoCd));
    EXPECT_EQ(Roda([&](TFoAssistRelatorios& f) {
                  Executa(f, {">", "RBRecibo", ">", ">"}, false);
                  ASSERT_EQ(f.PaginaAtual, 8);
                  TFrPesquisaDeclaracoes& Frame = *f.FrPesquisaDeclaracoes1;
                  const auto Achados = [&Frame] {
                      QStringList l;
                      for (int i = 0; i < Frame.CdsGeradas->rowCount(); ++i)
                          l << JuntaCaminho(Frame.CdsGeradas->Linha(i).Caminho,
                                            Frame.CdsGeradas->Linha(i).NomeArquivo);
                      return l;
                  };
                  EXPECT_EQ(Achados(), QStringList{Transmitida});
                  f.RBNaoTransmitidas->click();
                  EXPECT_EQ(Achados(), QStringList{NoCd});
                  // Every search starts with nothing chosen, so no way on.
                  EXPECT_FALSE(f.BtnAvancar->isEnabled());
                  EXPECT_TRUE(f.RBJahTransmitidas->isEnabled());
                  f.RBJahTransmitidas->click();
                  ASSERT_EQ(Achados(), QStringList{Transmitida});
                  Frame.DbgGeradas->selectRow(0);
                  EXPECT_TRUE(f.BtnAvancar->isEnabled());
                  f.BtnAvancar->click();
                  ASSERT_EQ(f.PaginaAtual, 5);
                  // The receipts only print.
                  EXPECT_FALSE(f.RBVisualizar->isEnabled());
                  EXPECT_TRUE(f.RBImprimir->isChecked());
                  f.BtnOK->click();
              }),
              12);
    EXPECT_EQ(Visitadas, (QList<int>{1, 6, 12, 8, 5}));
    EXPECT_EQ(Lista, QStringList{Transmitida});
}

TEST_F(FoAssistRelatoriosTest, PaginaSemEscolhaAvisaMesmoComPendenciasAbertas) {
    DuasDeclaracoes();
    TFoPendencias Janela;
    for (bool Pendencias : {false, true}) {
        FoPendencias = Pendencias ? &Janela : nullptr;
        DefineGanchoPendenciasAbertas([Pendencias] { return Pendencias; });
        Mensagens.Limpa();
        Velt = std::make_unique<TVelt>();
        Velt->SetErros(&Erros);
        Roda([](TFoAssistRelatorios& f) {
            Executa(f, {">", ">"}, false);
            ASSERT_EQ(f.PaginaAtual, 7);
            f.DBGrDeclaracao->clearSelection();
            f.DBGrDeclaracao->setCurrentIndex({});
            f.BtnAvancar->click();
            EXPECT_EQ(f.PaginaAtual, 7);
        });
        ASSERT_EQ(Mensagens.Quantidade(), 1u) << Pendencias;
        EXPECT_EQ(Mensagens.Ultima().Texto, QStringLiteral("Nenhuma declaração foi selecionada."));
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtInformation);

        Abre(CnpjEmpresa);
        Roda([](TFoAssistRelatorios& f) {
            Executa(f, {">", "RBComprovante", ">", "RBUmBeneficiario", ">"}, false);
            ASSERT_EQ(f.PaginaAtual, 10);
            f.BtnAvancar->click();
            EXPECT_EQ(f.PaginaAtual, 10);
        });
        ASSERT_EQ(Mensagens.Quantidade(), 2u) << Pendencias;
        EXPECT_EQ(Mensagens.Ultima().Texto, QStringLiteral("Nenhum beneficiário foi selecionado."));
    }
    DefineGanchoPendenciasAbertas(nullptr);
}

TEST_F(FoAssistRelatoriosTest, DigitacaoLocalizaPorCpfECnpj) {
    DuasDeclaracoes();
    Roda([](TFoAssistRelatorios& f) {
        Executa(f, {">", ">"}, false);
        ASSERT_EQ(f.PaginaAtual, 7);
        qint64 Agora = 0;
        f.Digitacao->Relogio = [&Agora] { return Agora; };
        const struct {
            const char* Texto;
            bool NaGrade; // else on a button: the window sees every key first
            int Linha;
        } Casos[] = {{"1122", true, 1}, {"1234", false, 0}, {"11.222", true, 1}, {"999", true, 1}};
        for (const auto& c : Casos) {
            const int Antes = f.IBQryVelts.LinhaAtual();
            QWidget* Foco = c.NaGrade ? static_cast<QWidget*>(f.DBGrDeclaracao) : f.BtnRetornar;
            Foco->setFocus();
            QTest::keyClicks(Foco, QString::fromLatin1(c.Texto));
            EXPECT_EQ(f.Digitacao->TextoDigitado, QString::fromLatin1(c.Texto));
            // Within the pause nothing moves yet.
            f.Digitacao->Verifica();
            EXPECT_EQ(f.IBQryVelts.LinhaAtual(), Antes) << c.Texto;
            Agora += TDigitacaoLista::PausaMs + 1;
            f.Digitacao->Verifica();
            EXPECT_EQ(f.IBQryVelts.LinhaAtual(), c.Linha) << c.Texto;
            EXPECT_TRUE(f.Digitacao->TextoDigitado.isEmpty());
        }
        f.Digitacao->Relogio = nullptr;
    });
}

TEST_F(FoAssistRelatoriosTest, DeclaracaoSemArquivoAvisaEFicaNaLista) {
    DuasDeclaracoes();
    // The person's database gone from the data folder, its catalog row still there.
    ASSERT_TRUE(QFile::remove(BancosTeste::ArquivoDados(NomeBancoDeclaracao(*Pessoa))));
    EXPECT_EQ(
        Roda([this](TFoAssistRelatorios& f) {
            Executa(f, {">", ">", "L0", ">"}, false);
            EXPECT_EQ(f.PaginaAtual, 7);
            ASSERT_EQ(Mensagens.Quantidade(), 1u);
            EXPECT_TRUE(Mensagens.Ultima().Texto.contains(QStringLiteral("O arquivo não foi encontrado.")))
                << Mensagens.Ultima().Texto.toStdString();
            // Another declaration of the list goes on.
            Executa(f, {"L1", ">", "C"});
        }),
        10);
    EXPECT_EQ(Velt->GetDeclarante()->GetNi(), CnpjEmpresa);
}

TEST_F(FoAssistRelatoriosTest, UmaJanelaDeCadaVezESoComOCatalogoLegivel) {
    DuasDeclaracoes();
    // A second request while the wizard is open gives nothing and leaves it as it was.
    EXPECT_EQ(Roda([this](TFoAssistRelatorios& f) {
                  QStringList OutraLista;
                  QString OutroNi;
                  EXPECT_EQ(ExecutaAssistRelatorios(OutraLista, *Velt, ColecaoVelt(), OutroNi), 0);
                  EXPECT_EQ(FoAssistRelatorios, &f);
                  Executa(f, {">", ">", "C"});
              }),
              10);

    // An unusable catalog: no window, nothing written.
    QFile::remove(Opcoes().Caminho());
    ErroBancoPrincipal = true;
    bool Aberta = false;
    const quint8 Codigo = Roda([&Aberta](TFoAssistRelatorios&) { Aberta = true; });
    ErroBancoPrincipal = false;
    EXPECT_EQ(Codigo, 0);
    EXPECT_FALSE(Aberta);
    EXPECT_EQ(FoAssistRelatorios, nullptr);
    EXPECT_FALSE(QFileInfo::exists(Opcoes().Caminho()));
}

TEST_F(FoAssistRelatoriosTest, DuploCliqueAvancaSoComAvancarHabilitado) {
    Bases->Empresa(QStringLiteral("2005"));
    // Statements are offered for the current year on: the list is empty and there is no way on.
    Roda([](TFoAssistRelatorios& f) {
        Executa(f, {">", "RBComprovante", ">"}, false);
        ASSERT_EQ(f.PaginaAtual, 7);
        EXPECT_EQ(f.IBQryVelts.Linhas().EstaVazia(), true);
        EXPECT_FALSE(f.BtnAvancar->isEnabled());
        EXPECT_FALSE(f.BtnOK->isEnabled());
        emit f.DBGrDeclaracao->doubleClicked({});
        EXPECT_EQ(f.PaginaAtual, 7);
    });
    EXPECT_TRUE(Mensagens.Mensagens().empty());

    // Every year for the full listing: a double click on the row goes on.
    EXPECT_EQ(Roda([](TFoAssistRelatorios& f) {
                  Executa(f, {">", ">"}, false);
                  ASSERT_EQ(f.PaginaAtual, 7);
                  const QModelIndex Linha = f.DBGrDeclaracao->model()->index(0, 1);
                  emit f.DBGrDeclaracao->doubleClicked(Linha);
                  EXPECT_EQ(f.PaginaAtual, 5);
                  f.BtnOK->click();
              }),
              10);
    EXPECT_EQ(Velt->GetAnoRetencao(), QStringLiteral("2005"));

    // A double click on a beneficiary found takes it and goes on.
    Bases->Empresa();
    Colecao.reset();
    Velt = std::make_unique<TVelt>();
    Velt->SetErros(&Erros);
    Abre(CnpjEmpresa);
    EXPECT_EQ(Roda([](TFoAssistRelatorios& f) {
                  Executa(f, {">", "RBComprovante", ">", "RBUmBeneficiario", ">", "B"}, false);
                  ASSERT_EQ(f.PaginaAtual, 10);
                  emit f.FrPesquisarVelt->DbgVeltItem->doubleClicked(
                      f.FrPesquisarVelt->DbgVeltItem->currentIndex());
                  EXPECT_EQ(f.PaginaAtual, 5);
                  f.BtnOK->click();
              }),
              18);
    EXPECT_EQ(Ni, CpfPrimeiroBeneficiario);
}

TEST_F(FoAssistRelatoriosTest, CadaPaginaCabeNaJanela) {
    DuasDeclaracoes();
    // Delivery files for both lists of page 8: one transmitted, one on a CD.
    GravaEntrega(*Empresa, true);
    const QString Gravada = GravaEntrega(*Pessoa, false);
    ASSERT_TRUE(QFile::rename(Gravada, JuntaCaminho(Unidades[1].Raiz, QFileInfo(Gravada).fileName())));
    QStringList NaoCabem;
    // Every page the user meets, each choice of the other reports with its example and both details.
    // clang-format off
    const QStringList Caminhos[] = {
        {"?1", ">", "?6", "RBDemaisRelatorios", ">", "?2", "RBTotaisCodigo", "?2-TotaisCodigo", "RBGerencial",
         "?2-Gerencial", "RBTotalMensalCodigo", "?2-TotalMensalCodigo", "RBTotaisCodigo", ">", "?7", "L1", ">",
         "?3", "RBAnalitico", "?3-Analitico", ">", "?5"},
        {">", "RBComprovante", ">", "L1", ">", "?9", "RBUmBeneficiario", ">", "B", "?10"},
        {">", "RBComprovante", ">", "L0", ">", "?11"},
        {">", "RBRecibo", ">", "?12", ">", "S0", "?8", "RBNaoTransmitidas", "?8-cd"},
    };
    // clang-format on
    for (const QStringList& Passos : Caminhos) {
        // No declaration open, whatever the path before chose.
        Velt = std::make_unique<TVelt>();
        Velt->SetErros(&Erros);
        Roda([&](TFoAssistRelatorios& f) { Executa(f, Passos, true, &NaoCabem); });
    }
    EXPECT_EQ(NaoCabem, QStringList()) << NaoCabem.join(u'\n').toStdString();
}

TEST_F(FoAssistRelatoriosTest, AbreSobreAJanelaPrincipal) {
    DuasDeclaracoes();
    QWidget Principal;
    Principal.setGeometry(100, 80, 782, 560);
    Principal.show();
    DefineJanelaPrincipal(&Principal);
    QPoint Posicao;
    Roda([&](TFoAssistRelatorios& f) { Posicao = f.pos(); });
    DefineJanelaPrincipal(nullptr);
    // Centred across the main window's 782 pixels, and above its bottom edge by half the difference
    // of the heights, 560 - 400.
    const double Escala = PontosPorPolegadaTela(&Principal) / 96.0;
    const QRect Moldura = Principal.frameGeometry();
    EXPECT_EQ(Posicao, QPoint(Moldura.left() + (782 - 640) / 2,
                              Moldura.bottom() + 1 - 560 + int(std::lround((560 - 400) / 2 * Escala))));
}

TEST_F(FoAssistRelatoriosTest, CadaCodigoLevaSeuRelatorioAImpressora) {
    DuasDeclaracoes();
    InstalaVerificador();
    const QString Entrega = GravaEntrega(*Empresa, true);
    // The pendency window after its run over the company's declaration.
    TFoPendencias Janela;
    Janela.FrVeltVerifica->Lista = {Empresa->GetAnoRetencao() + Empresa->GetDeclarante()->GetNiSemDV()};
    int Contador = 0;
    Janela.FrVeltVerifica->ExecutaVerificacao(Contador);
    FoPendencias = &Janela;
    const TSoImpressoraPdf Pdf(Pasta.Arquivo(QStringLiteral("pdf")));
    // A preview that opens is printed from its button and closed, as the user would.
    int Visualizacoes = 0;
    DefineExecutaDialogoImpressaoPreview([](QPrintDialog&) { return true; });
    QTimer Usuario;
    Usuario.setInterval(20);
    QObject::connect(&Usuario, &QTimer::timeout, [&] {
        if (!FoPreview || FoPreview->Fechando || !FoPreview->Print->isEnabled() ||
            FoPreview->Relatorio->Preparando())
            return;
        ++Visualizacoes;
        FoPreview->PrintClick();
        FoPreview->ToolButton2Click();
    });
    Usuario.start();

    struct TCaso {
        bool DaEmpresa; // else the person's, without beneficiaries
        quint8 Codigo;
        const char* Titulo; // the report's title on its pages; none when nothing is printed
        bool Visualizacao;  // shown in the preview first
        QStringList Textos; // more that the pages show; with "!" what they must not
    };
    const QStringList NomeEmpresa{QStringLiteral("EMPRESA DE TESTE LTDA")};
    const QStringList Maria{QStringLiteral("MARIA DA SILVA")};
    const QStringList Declarantes{QStringLiteral("EMPRESA DE TESTE LTDA"),
                                  QStringLiteral("PESSOA SEM BENEFICIARIOS")};
    const QStringList Todos{QStringLiteral("MARIA DA SILVA"), QStringLiteral("JOSE DA SILVA")};
    const QStringList SoMaria{QStringLiteral("MARIA DA SILVA"), QStringLiteral("!JOSE DA SILVA")};
    const TCaso Casos[] = {
        {true, 1, "Relatório Sintético de Totais por Código", true, NomeEmpresa},
        {true, 2, "Relatório Sintético de Totais por Código", false, NomeEmpresa},
        {true, 3, "Relatório Analítico de Totais por Código", true, Maria},
        {true, 4, "Relatório Analítico de Totais por Código", false, Maria},
        {true, 5, "Relatório com Lista de Beneficiários", true, Maria},
        {true, 6, "Relatório com Lista de Beneficiários", false, Maria},
        {true, 7, "Relatório Gerencial", true, Declarantes},
        {true, 8, "Relatório Gerencial", false, Declarantes},
        {true, 10, "Declaração Completa", true, NomeEmpresa},
        {false, 11, "Declaração Completa", false, {QStringLiteral("PESSOA SEM BENEFICIARIOS")}},
        {true, 12, "RECIBO DE ENTREGA", false, {QStringLiteral("11.222.333/0001-81")}},
        {true, 14, "COMPROVANTE DE RENDIMENTOS PAGOS", true, Todos},
        {true, 15, "COMPROVANTE DE RENDIMENTOS PAGOS", false, Todos},
        {true, 16, "Verificação de Pendências", true, NomeEmpresa},
        {true, 17, "Verificação de Pendências", false, NomeEmpresa},
        {true, 18, "COMPROVANTE DE RENDIMENTOS PAGOS", true, SoMaria},
        {true, 19, "COMPROVANTE DE RENDIMENTOS PAGOS", false, SoMaria},
        {true, 20, "Total Mensal por Código", true, NomeEmpresa},
        {true, 21, "Total Mensal por Código", false, NomeEmpresa},
        // No statement for a declaration without beneficiaries; unknown codes run nothing.
        {false, 14, nullptr, true, {}},
        {false, 15, nullptr, false, {}},
        {false, 18, nullptr, true, {}},
        {false, 19, nullptr, false, {}},
        {true, 0, nullptr, false, {}},
        {true, 9, nullptr, false, {}},
        {true, 13, nullptr, false, {}},
        {true, 22, nullptr, false, {}},
    };
    const QString Trabalho = JuntaCaminho(ObtemPastaDados(), NomeArquivoRecibo.toString());
    for (const TCaso& c : Casos) {
        const std::string Nome = std::to_string(c.Codigo) + (c.DaEmpresa ? " empresa" : " pessoa");
        Velt = std::make_unique<TVelt>();
        Velt->SetErros(&Erros);
        Abre(c.DaEmpresa ? CnpjEmpresa : CpfSemBeneficiario);
        // A receipt work file left behind: only the receipts' run clears it.
        Pasta.Grava(QStringLiteral("DADOS/Recibo.ini"), "[Declarante]\r\n");
        const qsizetype Antes = Pdf.Arquivos().size();
        const int VisualizacoesAntes = Visualizacoes;
        ExecutaRelatorioEscolhido(c.Codigo, {Entrega}, *Velt, ColecaoVelt(), CpfPrimeiroBeneficiario);
        const QStringList Novos = Pdf.Arquivos().mid(Antes);
        EXPECT_EQ(QFileInfo::exists(Trabalho), c.Codigo != 12) << Nome;
        EXPECT_EQ(Visualizacoes - VisualizacoesAntes, c.Titulo && c.Visualizacao ? 1 : 0) << Nome;
        if (!c.Titulo) {
            EXPECT_EQ(Novos, QStringList()) << Nome;
            continue;
        }
        ASSERT_EQ(Novos.size(), 1) << Nome;
        EXPECT_GE(PaginasPdf::Quantidade(Novos[0]), 1) << Nome;
        const QString Texto = PaginasPdf::Texto(Novos[0]).simplified();
        for (const QString& t : QStringList{QString::fromUtf8(c.Titulo)} + c.Textos) {
            if (t.startsWith(u'!'))
                EXPECT_FALSE(Texto.contains(t.mid(1))) << Nome << " " << t.toStdString();
            else
                EXPECT_TRUE(Texto.contains(t)) << Nome << " " << t.toStdString() << "\n"
                                               << Texto.toStdString();
        }
    }
    Usuario.stop();
    DefineExecutaDialogoImpressaoPreview({});
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// Enter alone through the print wizard's pages: each starts on its ticked choice, the list of
// declarations on its grid, and the last page's Enter is Concluir; never back, never cancelled.
TEST_F(FoAssistRelatoriosTest, EnterAvancaPorTodasAsPaginas) {
    DuasDeclaracoes();
    using R = TResultadoRelatorio;
    const auto Caminho = [this](std::function<std::vector<TPassoEnter>(TFoAssistRelatorios&)> Passos) {
        return Roda([&](TFoAssistRelatorios& f) {
            PercorreComEnter(f, Passos(f), mrOk, QStringLiteral("FoAssistRelatorios"));
        });
    };
    // No declaration open: the declaration's list, its row chosen.
    EXPECT_EQ(Caminho([](TFoAssistRelatorios& f) -> std::vector<TPassoEnter> {
                  return {{1, f.BtnAvancar},
                          {6, f.RBDeclaracao},
                          {7, f.DBGrDeclaracao, [&f] { f.IBQryVelts.SetLinhaAtual(1); }},
                          {5, f.RBVisualizar}};
              }),
              quint8(R::DeclaracaoVisualizar));
    EXPECT_EQ(Visitadas, (QList<int>{1, 6, 7, 5}));
    // The company open: the other reports, by code, with their detail.
    Abre(CnpjEmpresa);
    EXPECT_EQ(Caminho([](TFoAssistRelatorios& f) -> std::vector<TPassoEnter> {
                  return {{1, f.BtnAvancar},
                          {6, f.RBDeclaracao, [&f] { f.RBDemaisRelatorios->click(); }},
                          {2, f.RBListaBenef, [&f] { f.RBTotaisCodigo->click(); }},
                          {3, f.RBSintetico},
                          {5, f.RBVisualizar, [&f] { f.RBImprimir->click(); }}};
              }),
              quint8(R::TotaisSinteticoImprimir));
    EXPECT_EQ(Visitadas, (QList<int>{1, 6, 2, 3, 5}));
}
