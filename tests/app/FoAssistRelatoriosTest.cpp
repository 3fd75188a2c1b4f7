// The print wizard over the real catalog: the paths through its pages and the code each one gives,
// the choices it offers at start, the options file after OK and Cancel, the receipt files found on
// the drives, the messages that keep a page and the type-ahead of the declaration list.

#include "ArquivoIni.h"
#include "CapturaTela.h"
#include "DialogosTeste.h"
#include "DigitacaoLista.h"
#include "FAssistRelatorios.h"
#include "FPendencias.h"
#include "FPesquisaDeclaracoes.h"
#include "FPesquisarVelt.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "Unidades.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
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
// afterwards is cancelled, so a wrong path shows as a wrong code.
void Executa(TFoAssistRelatorios& f, const QStringList& Passos) {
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
    }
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
