// The management report over a catalog of several declarations, printed to PDF.

#include "FRelatoGerencial.h"

#include "DeclaracoesRelatorio.h"
#include "Erros.h"
#include "IBColecao.h"
#include "Identificadores.h"
#include "PaginasPdf.h"
#include "RelatorioTeste.h"
#include "Velt.h"
#include "db/BancoFb.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Checks the management report at three levels: the text helpers for money and date-time, a full
// print of a three-declaration catalog read back from its PDF, and the recorded layout of a form
// set up by hand. The fixture builds on the shared declaration databases, and its PDF printer
// writes under the fixture's folder. The print test also guards that the report leaves the
// catalog's open declaration as it found it.
class RelatoGerencialTest : public TRelatorioDeclaracaoTeste {
protected:
    // Members are initialized in declaration order, so the application exists before the printer
    // below is set up.
    QApplication& App = AplicacaoTeste();
    TSoImpressoraPdf Pdf{Pasta.Arquivo(QStringLiteral("pdf"))};
};

} // namespace

TEST(RelatoGerencialTextos, MoedaEDataSemLocale) {
    EXPECT_EQ(TextoMoeda(0), u"R$ 0,00");
    // Amounts are scaled integers: the 1200 added to the whole reais is 0.12, so it prints as
    // ",12".
    EXPECT_EQ(TextoMoeda(123456789 * TMonetario::Escala + 1200), u"R$ 123.456.789,12");
    EXPECT_EQ(TextoDataHora(QDateTime(QDate(2007, 3, 9), QTime(8, 5, 7))), u"09/03/2007 08:05:07");
    // A null date-time gives an empty text, not zeros.
    EXPECT_EQ(TextoDataHora(QDateTime()), QString());
}

TEST_F(RelatoGerencialTest, UmBlocoPorDeclaracaoDoCatalogo) {
    TVelt& Empresa = Bases().Empresa();
    Bases().Pessoa(2, QStringLiteral("10/05/2006"));
    TVelt& Antiga =
        Bases().Nova(Cnpj("99888777"), QStringLiteral("OUTRA EMPRESA SA"), QStringLiteral("2005"));
    Antiga.SetInRetific(QStringLiteral("R"));
    Bases().Salva(Antiga);
    // The values are whole reais: 1234 must come out as "R$ 1.234,00" in this declaration's block.
    TDeclaracoesRelatorio::Item(Antiga, Antiga,
                                {.Codigo = QStringLiteral("1708"),
                                 .Ni = Cnpj("55666777"),
                                 .Nome = QStringLiteral("FORNECEDOR LTDA"),
                                 .Rendimento = 1234,
                                 .Imposto = 18});
    Antiga.LiberaColecoes();
    // The declaration open before the report is open after it.
    ASSERT_TRUE(Bases().Catalogo->CarregaDeclaracao(Empresa));
    // Kept to compare after printing, since the report goes through the other declarations as
    // well.
    const QString Aberto = TColecao::ObtemBancoDeclaracao()->GetArquivo();

    ImprimeRelatorioGerencial(*Bases().Catalogo, false);
    EXPECT_EQ(FoRelatoGerencial, nullptr);
    EXPECT_EQ(TColecao::ObtemBancoDeclaracao()->GetArquivo(), Aberto);
    EXPECT_TRUE(TColecao::ObtemBancoDeclaracao()->EstaConectado());
    const QStringList Arquivos = Pdf.Arquivos();
    ASSERT_EQ(Arquivos.size(), 1);
    // Runs of blanks and line breaks become one space, so a caption and its value match as one
    // string.
    const QString Texto = PaginasPdf::Texto(Arquivos[0]).simplified();
    // One per declaration: the company, the person and the older company.
    EXPECT_EQ(Texto.count(QStringLiteral("Declarante:")), 3) << Texto.toStdString();
    for (const QString& Esperado : {
             QStringLiteral("Relatório Gerencial"),
             QStringLiteral("Nome Empresarial: EMPRESA DE TESTE LTDA"),
             QStringLiteral("Extinção: NÃO"),
             QStringLiteral("Qtde. Fundos/Clubes: 1"),
             QStringLiteral("Qtde. Processos: 2"),
             QStringLiteral("Nome: JOAO DA COSTA"),
             QStringLiteral("Espólio/Saída Definitiva do País: SIM"),
             QStringLiteral("Nome Empresarial: OUTRA EMPRESA SA"),
             QStringLiteral("Ano-Calendário: 2005"),
             QStringLiteral("Tipo: Retificadora"),
             QStringLiteral("Rendimentos Tributáveis: R$ 1.234,00"),
             QStringLiteral("Imposto Retido na Fonte: R$ 18,00"),
             QStringLiteral("Qtde. Beneficiários: 1"),
             QStringLiteral("Versão 1.3"),
             QStringLiteral("CPF do responsável perante CNPJ: 222.333.444-"),
         })
        EXPECT_TRUE(Texto.contains(Esperado)) << Esperado.toStdString() << "\n" << Texto.toStdString();
    EXPECT_EQ(PaginasPdf::Imagens(Arquivos[0], QStringLiteral("relatorio-gerencial"), 1, 1).size(), 1);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(RelatoGerencialTest, LegendasAfastadasEValoresEmReaisAlinhadosPeloUltimoDigito) {
    TVelt& Empresa = Bases().Empresa();
    Empresa.LiberaColecoes();
    TFoRelatoGerencial Form;
    Form.ColecaoVelt = Bases().Catalogo.get();
    Form.Erros = std::make_unique<TErros>();
    Form.Velt = std::make_unique<TVelt>();
    // The declaration gets a plain pointer; the form's Erros keeps ownership, so it is created
    // first.
    Form.Velt->SetErros(Form.Erros.get());
    TDestinoGravacao Destino;
    Form.QRRelatoGerencial.Prepara(Destino);
    ASSERT_EQ(Destino.Paginas.size(), 1u);
    EXPECT_EQ(TextosColados(Destino, 1, 12.7 * UnidadesPorMm), QStringList());
    // The sums end on one edge per column, whatever their width.
    const auto Fim = [&](const QString& Inicio) {
        // Takes the right end of the first text on page 1 with this prefix.
        for (const TComandoPagina* t : Destino.Textos(1))
            if (t->Valor.startsWith(Inicio))
                return ExtensaoTexto(*t).second;
        // ADD_FAILURE does not stop the test. With both texts missing, the comparison below would
        // pass as 0 against 0, but the failure is already recorded.
        ADD_FAILURE() << Inicio.toStdString();
        return qreal(0);
    };
    // The two amounts differ in length, so equal right ends show alignment by the last digit.
    EXPECT_NEAR(Fim(QStringLiteral("R$ 17.950,00")), Fim(QStringLiteral("R$ 1.200,00")), 0.01);
    EXPECT_EQ(Form.QRLImposto.Alinhamento, int(Qt::AlignRight));
}
