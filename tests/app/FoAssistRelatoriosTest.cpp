// The print wizard over the real catalog: the paths through its pages and the code each one gives,
// the choices it offers at start, the options file after OK and Cancel, the receipt files found on
// the drives, the messages that keep a page and the type-ahead of the declaration list.

#include "ArquivoIni.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DialogosTeste.h"
#include "DigitacaoLista.h"
#include "FAssistRelatorios.h"
#include "FPendencias.h"
#include "FPesquisaDeclaracoes.h"
#include "FPesquisarVelt.h"
#include "Identificadores.h"
#include "ImpressoraPdfTeste.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "Unidades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

const QString CpfSemBeneficiario = Cpf(QStringLiteral("123456789"));
const QString CnpjEmpresa = Cnpj(QStringLiteral("11222333"));

// Folders of the test standing for the drives.
class TUnidadesTeste : public TUnidades {
public:
    explicit TUnidadesTeste(QList<TUnidade> Lista) : FLista(std::move(Lista)) {}
    QList<TUnidade> Lista() const override { return FLista; }

private:
    QList<TUnidade> FLista;
};

TFoAssistRelatorios& Assistente(QDialog& d) {
    return static_cast<TFoAssistRelatorios&>(d);
}

// Plays a path: a choice's name clicks it, ">" is Avançar, "C" Concluir, "L<n>" moves the list of
// declarations to row n, "B" searches the beneficiaries and takes the first. A wizard still open
// afterwards is cancelled (unless the test goes on), so a wrong path shows as a wrong code.
void Executa(TFoAssistRelatorios& f, const QStringList& Passos, bool Cancela = true) {
    for (const QString& p : Passos) {
        if (p == u">") {
            f.BtnAvancar->click();
        } else if (p == u"C") {
            f.BtnOK->click();
        } else if (p.startsWith(u'L')) {
            f.IBQryVelts.SetLinhaAtual(p.mid(1).toInt());
        } else if (p == u"B") {
            f.FrPesquisarVelt->BtExecutarClick();
            f.FrPesquisarVelt->DbgVeltItem->setCurrentIndex(f.FrPesquisarVelt->CdsPesquisa->index(0, 1));
        } else {
            auto* b = f.findChild<QRadioButton*>(p);
            ASSERT_NE(b, nullptr) << p.toStdString();
            b->click();
        }
        if (!f.isVisible())
            return;
        // Each page's picture once, as a path first reaches it.
        static QSet<int> Capturadas{1, 6, 7, 8, 10};
        if (!Capturadas.contains(f.PaginaAtual)) {
            Capturadas.insert(f.PaginaAtual);
            CapturaTela(f, QStringLiteral("FoAssistRelatorios-%1").arg(f.PaginaAtual));
            EXPECT_EQ(TextosQueNaoCabem(f), QString());
        }
    }
    if (Cancela)
        f.CancelBtn->click();
}

class FoAssistRelatoriosTest : public TDialogoCatalogoTeste {
protected:
    void SetUp() override {
        TDialogoCatalogoTeste::SetUp();
        QDir().mkpath(Unidade.Arquivo(QStringLiteral("c")));
        DefineUnidades(std::make_unique<TUnidadesTeste>(
            QList<TUnidade>{{u'C', Unidade.Arquivo(QStringLiteral("c")), TTipoUnidade::Fixa, false}}));
    }
    void TearDown() override {
        DefineUnidades(nullptr);
        DefineComprovanteExibido(nullptr);
        FoPendencias = nullptr;
        TDialogoCatalogoTeste::TearDown();
    }
    // The person without beneficiaries (row 0 of the list) and the company with them (row 1).
    void DuasDeclaracoes() {
        Bases->Nova(CpfSemBeneficiario, QStringLiteral("PESSOA SEM BENEFICIARIOS"));
        Bases->Empresa();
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
        return ExecutaAssistRelatorios(Lista, *Velt, ColecaoVelt(), Ni);
    }
    // A delivery file of the company on drive C and, when transmitted, its receipt beside it.
    QString GravaEntrega(bool Transmitida) {
        const QString Pasta = Unidade.Arquivo(QStringLiteral("c/Declaracoes Gravadas OKV/Velt2007/") +
                                              CnpjEmpresa + QStringLiteral("/2007"));
        QDir().mkpath(Pasta);
        const QString Nome = CnpjEmpresa + QStringLiteral("-VELT-2007-2007-ORIGI-NORMAL");
        QString h(374, u' ');
        const auto Poe = [&](int Coluna, const QString& Texto) {
            h.replace(Coluna - 1, Texto.size(), Texto);
        };
        Poe(1, QStringLiteral("VELT    2007"));
        Poe(13, QStringLiteral("2007"));
        Poe(17, QStringLiteral("1780"));
        Poe(21, QStringLiteral("0"));
        Poe(22, CnpjEmpresa);
        Poe(36, QStringLiteral("2"));
        Poe(40, QStringLiteral("EMPRESA DE TESTE LTDA"));
        Poe(102, QStringLiteral("1234567890"));
        Poe(124, QStringLiteral("0"));
        for (const QString& Extensao : Transmitida ? QStringList{".dec", ".rec"} : QStringList{".dec"}) {
            QFile f(Pasta + u'/' + Nome + Extensao);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(h.toLatin1() + QByteArray("PK\x03\x04 resto do pacote"));
        }
        return Pasta + u'/' + Nome + QStringLiteral(".dec");
    }

    TPastaTemporaria Unidade;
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
        {true, false, {">", ">", "X"}, 0, {1, 6, 5}},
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
        const quint8 Codigo = Roda([&](TFoAssistRelatorios& f) {
            if (c.Passos.last() == u"X") {
                Executa(f, c.Passos.mid(0, c.Passos.size() - 1));
                return;
            }
            Executa(f, c.Passos);
        });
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
                CapturaTela(f, QStringLiteral("FoAssistRelatorios-1"));
                EXPECT_EQ(TextosQueNaoCabem(f), QString());
                f.BtnAvancar->click();
                CapturaTela(f, QStringLiteral("FoAssistRelatorios-6"));
                EXPECT_EQ(TextosQueNaoCabem(f), QString());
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

    // A file written but not transmitted is not offered among the transmitted ones.
    GravaEntrega(false);
    const QString Transmitida = GravaEntrega(true);
    EXPECT_EQ(Roda([&](TFoAssistRelatorios& f) {
                  Executa(f, {">", "RBRecibo", ">", ">"}, false);
                  ASSERT_EQ(f.PaginaAtual, 8);
                  ASSERT_EQ(f.FrPesquisaDeclaracoes1->CdsGeradas->rowCount(), 1);
                  f.FrPesquisaDeclaracoes1->DbgGeradas->selectRow(0);
                  EXPECT_TRUE(f.BtnAvancar->isEnabled());
                  CapturaTela(f, QStringLiteral("FoAssistRelatorios-8"));
                  EXPECT_EQ(TextosQueNaoCabem(f), QString());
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
        EXPECT_EQ(Mensagens.Ultima().Texto, QStringLiteral("Nenhuma declaração foi selecionada"));
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtInformation);

        Abre(CnpjEmpresa);
        Roda([](TFoAssistRelatorios& f) {
            Executa(f, {">", "RBComprovante", ">", "RBUmBeneficiario", ">"}, false);
            ASSERT_EQ(f.PaginaAtual, 10);
            CapturaTela(f, QStringLiteral("FoAssistRelatorios-10"));
            EXPECT_EQ(TextosQueNaoCabem(f), QString());
            f.BtnAvancar->click();
            EXPECT_EQ(f.PaginaAtual, 10);
        });
        ASSERT_EQ(Mensagens.Quantidade(), 2u) << Pendencias;
        EXPECT_EQ(Mensagens.Ultima().Texto, QStringLiteral("Nenhum beneficiário foi selecionado"));
    }
    DefineGanchoPendenciasAbertas(nullptr);
}

TEST_F(FoAssistRelatoriosTest, DigitacaoLocalizaPorCpfECnpj) {
    DuasDeclaracoes();
    Roda([](TFoAssistRelatorios& f) {
        Executa(f, {">", ">"}, false);
        ASSERT_EQ(f.PaginaAtual, 7);
        CapturaTela(f, QStringLiteral("FoAssistRelatorios-7"));
        EXPECT_EQ(TextosQueNaoCabem(f), QString());
        qint64 Agora = 0;
        f.Digitacao->Relogio = [&Agora] { return Agora; };
        const struct {
            const char* Texto;
            int Linha;
        } Casos[] = {{"1122", 1}, {"1234", 0}, {"11.222", 1}, {"999", 1}};
        for (const auto& c : Casos) {
            for (const char* t = c.Texto; *t; ++t)
                f.Digitacao->Tecla(QString(QChar::fromLatin1(*t)));
            // Within the pause nothing moves yet.
            f.Digitacao->Verifica();
            Agora += TDigitacaoLista::PausaMs + 1;
            f.Digitacao->Verifica();
            EXPECT_EQ(f.IBQryVelts.LinhaAtual(), c.Linha) << c.Texto;
            EXPECT_TRUE(f.Digitacao->TextoDigitado.isEmpty());
        }
        f.Digitacao->Relogio = nullptr;
    });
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
        f.FrPesquisarVeltGridDblClick();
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
}

TEST_F(FoAssistRelatoriosTest, CodigoLevaOsRelatoriosAImpressora) {
    DuasDeclaracoes();
    const TSoImpressoraPdf Pdf(Unidade.Arquivo(QStringLiteral("pdf")));
    struct TCaso {
        const char* Declarante; // the declaration reported on
        quint8 Codigo;
        const char* Titulo; // in the PDF's name; none for nothing printed
    };
    const TCaso Casos[] = {
        {"empresa", 2, "Relatório Sintético de Totais por Código"},
        {"empresa", 4, "Relatório Analítico de Totais por Código"},
        {"empresa", 6, "Relatório com Lista de Beneficiários"},
        {"empresa", 8, "Relatório Gerencial"},
        {"empresa", 15, "Comprovantes de Rendimentos"},
        {"empresa", 21, "Total Mensal por Código"},
        {"pessoa", 11, "Declaração Completa"},
        // No statement for a declaration without beneficiaries; unknown codes run nothing.
        {"pessoa", 15, nullptr},
        {"empresa", 9, nullptr},
        {"empresa", 13, nullptr},
        {"empresa", 0, nullptr},
    };
    for (const TCaso& c : Casos) {
        Velt = std::make_unique<TVelt>();
        Velt->SetErros(&Erros);
        Abre(QString::fromLatin1(c.Declarante) == u"empresa" ? CnpjEmpresa : CpfSemBeneficiario);
        const qsizetype Antes = Pdf.Arquivos().size();
        ExecutaRelatorioEscolhido(c.Codigo, {}, *Velt, ColecaoVelt(), {});
        const QStringList Depois = Pdf.Arquivos();
        if (!c.Titulo) {
            EXPECT_EQ(Depois.size(), Antes) << int(c.Codigo);
            continue;
        }
        ASSERT_EQ(Depois.size(), Antes + 1) << int(c.Codigo);
        EXPECT_TRUE(QFileInfo(Depois.last()).fileName().contains(QString::fromUtf8(c.Titulo)))
            << int(c.Codigo) << " " << Depois.last().toStdString();
    }
}

TEST_F(FoAssistRelatoriosTest, RecibosApagamOArquivoDeTrabalho) {
    const TSoImpressoraPdf Pdf(Unidade.Arquivo(QStringLiteral("pdf")));
    const QString Trabalho = JuntaCaminho(ObtemPastaDados(), NomeArquivoRecibo.toString());
    for (quint8 Codigo : {quint8(12), quint8(0)}) {
        QFile f(Trabalho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Recibo]\r\n");
        f.close();
        ExecutaRelatorioEscolhido(Codigo, {GravaEntrega(true)}, *Velt, ColecaoVelt(), {});
        // Only the receipts' run clears it.
        EXPECT_EQ(QFileInfo::exists(Trabalho), Codigo != 12) << int(Codigo);
    }
}
