// The report of the income-statement lines an import refused: every pair of the error files, the
// fields as they stand in the line, and the pair gone once the preview closes.

#include "FErrosImportCompr.h"

#include "AplicacaoTeste.h"
#include "ArquivoIni.h"
#include "EsperaEventos.h"
#include "GravadorMensagens.h"
#include "LogErros.h"
#include "PaginasPdf.h"
#include "PastaTemporaria.h"
#include "Preview.h"
#include "RegistroComprovante.h"
#include "RelatorioTeste.h"
#include "VariavelAmbiente.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

namespace {

// A line of the import file: the fields given, the others blank, each to its width.
QString Linha(const std::map<int, QString>& Campos) {
    QString Texto;
    for (int N = 1; N <= TRegistroComprovante::QtdeCampos; ++N) {
        const auto Achou = Campos.find(N);
        Texto += (Achou == Campos.end() ? QString() : Achou->second)
                     .leftJustified(TRegistroComprovante::Campo(N)->Tamanho, u' ', true);
    }
    return Texto;
}

class ErrosImportComprTest : public ::testing::Test {
protected:
    // The pair as the import leaves it.
    void GravaPar(const QString& Nome, const std::vector<std::pair<QString, QString>>& Erros) {
        TLogErros Log;
        ASSERT_TRUE(Log.CriaArquivos(Nome));
        for (std::size_t i = 0; i < Erros.size(); ++i)
            ASSERT_TRUE(Log.RegistraErro(int(i) + 1, Erros[i].first, Erros[i].second));
        Log.Finaliza();
    }

    // Previews the report and prints it from the preview; the text of the PDF.
    QString Visualiza(const QString& Nome, int Quantidade) {
        bool Visto = false;
        DefineExecutaDialogoImpressaoPreview([](QPrintDialog&) { return true; });
        QTimer::singleShot(0, [&] {
            if (!EsperaAte([] { return FoPreview && FoPreview->Print->isEnabled(); }))
                return;
            Visto = true;
            // A second request while it is open does nothing.
            ImprimeErrosComprovantes(Nome, Quantidade);
            FoPreview->PrintClick();
            FoPreview->ToolButton2->click();
        });
        ImprimeErrosComprovantes(Nome, Quantidade);
        DefineExecutaDialogoImpressaoPreview({});
        EXPECT_TRUE(Visto);
        EXPECT_EQ(FoErrosImportCompr, nullptr);
        const QStringList Arquivos = Pdf.Arquivos();
        if (Arquivos.isEmpty())
            return {};
        PaginasPdf::Imagens(Arquivos.last(), QStringLiteral("erros-comprovantes"), 1, 1, 100);
        return PaginasPdf::Texto(Arquivos.last());
    }

    QApplication& App = AplicacaoTeste();
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    TSoImpressoraPdf Pdf{Pasta.Arquivo(QStringLiteral("pdf"))};
};

} // namespace

TEST_F(ErrosImportComprTest, CadaLinhaComSuaMensagemECampos) {
    const QString Completa = Linha({{1, QStringLiteral("11144477735")},
                                    {2, QStringLiteral("0000000012345")},
                                    {11, QStringLiteral("BOLSA DE ESTUDOS")},
                                    {13, QStringLiteral("Informação do beneficiário")}});
    GravaPar(QStringLiteral("Comprov"),
             {{QStringLiteral("CPF inválido."), Completa},
              {QStringLiteral("Linha curta demais."), QStringLiteral("22233344405")},
              {QStringLiteral("Linha vazia."), QString()}});
    TLogErros Par;
    ASSERT_TRUE(Par.AbreLeitura(QStringLiteral("Comprov")));
    const QString Mensagens = Par.ObtemNomeArquivoMensagens();
    const QString Linhas = Par.ObtemNomeArquivoLinhas();
    Par.FechaArquivos();
    const QString Pagina = Visualiza(QStringLiteral("Comprov"), 3);
    const QString Texto = Pagina.simplified();
    for (const char* t : {"Relatório de Erros de Importação do Comprovante de Rendimentos",
                          "Descrição do erro:", "Linha: 1 - CPF inválido.", "Linha: 2 - Linha curta demais.",
                          "Linha: 3 - Linha vazia.", "11144477735", "0000000012345", "BOLSA DE ESTUDOS",
                          "Informação do beneficiário", "22233344405", "Instruções:", "Página 1"})
        EXPECT_TRUE(Texto.contains(QString::fromUtf8(t))) << t << "\n" << Texto.toStdString();
    EXPECT_EQ(ArquivoForaDoTexto(Pagina, Mensagens), QString()) << Pagina.toStdString();
    // Read, the pair is gone.
    EXPECT_FALSE(QFileInfo::exists(Mensagens));
    EXPECT_FALSE(QFileInfo::exists(Linhas));
}

// A data folder deep down, as a user's own may be: the header's path wraps at its folders onto
// further lines, the file's name whole on one of them, and the rule and the first line refused
// move down below it, on paper too.
TEST_F(ErrosImportComprTest, PastaCompridaInteiraNoCabecalho) {
    QString Programa = Pasta.Caminho();
    for (int i = 0; i < 4; ++i)
        Programa += QStringLiteral("/pasta-de-dados-bem-comprida-") + QString::number(i);
    const TVariavelAmbiente Outra("VELT2007_PASTA", QFile::encodeName(Programa));
    // The settings of that folder send the prints where the test reads them.
    TArquivoIni::GravaValor(QStringLiteral("Impressao"), QStringLiteral("PastaPdf"),
                            Pasta.Arquivo(QStringLiteral("pdf")));
    GravaPar(QStringLiteral("Comprov"), {{QStringLiteral("CPF inválido."), QStringLiteral("1")}});
    {
        TFoErrosImportCompr Form;
        Form.Quantidade = 1;
        Form.LogErros = std::make_unique<TLogErros>();
        ASSERT_TRUE(Form.LogErros->AbreLeitura(QStringLiteral("Comprov")));
        const QString Caminho = Form.LogErros->ObtemNomeArquivoMensagens();
        ASSERT_TRUE(Caminho.startsWith(Programa));
        Form.QRNomeArq.Texto = Caminho;
        Form.Registro = std::make_unique<TRegistroComprovante>();
        TDestinoGravacao Destino;
        Form.QRErrosImportCompr.Prepara(Destino);
        ASSERT_EQ(Destino.Paginas.size(), 1u);
        EXPECT_EQ(ArquivoNaoLegivel(Destino, 1, Caminho, 10 * UnidadesPorMm), QStringList());
        Form.LogErros->FechaArquivos();
    }
    TLogErros Par;
    ASSERT_TRUE(Par.AbreLeitura(QStringLiteral("Comprov")));
    const QString Mensagens = Par.ObtemNomeArquivoMensagens();
    Par.FechaArquivos();
    const QString Pagina = Visualiza(QStringLiteral("Comprov"), 1);
    EXPECT_EQ(ArquivoForaDoTexto(Pagina, Mensagens), QString()) << Pagina.toStdString();
    EXPECT_TRUE(Pagina.contains(QStringLiteral("Linha: 1 - CPF inválido."))) << Pagina.toStdString();
}

TEST_F(ErrosImportComprTest, NadaSemLinhasOuSemNome) {
    GravaPar(QStringLiteral("Comprov"), {{QStringLiteral("CPF inválido."), QStringLiteral("1")}});
    TLogErros Par;
    ASSERT_TRUE(Par.AbreLeitura(QStringLiteral("Comprov")));
    const QString Mensagens = Par.ObtemNomeArquivoMensagens();
    Par.FechaArquivos();
    for (const auto& [Nome, Quantidade] :
         {std::pair{QStringLiteral("Comprov"), 0}, std::pair{QStringLiteral("  "), 1}}) {
        ImprimeErrosComprovantes(Nome, Quantidade);
        EXPECT_EQ(FoPreview, nullptr);
    }
    EXPECT_TRUE(QFileInfo::exists(Mensagens));
    EXPECT_TRUE(Pdf.Arquivos().isEmpty());
}
