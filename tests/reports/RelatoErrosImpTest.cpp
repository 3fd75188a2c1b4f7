// The report of the declaration lines an import refused or warned about: every line of the error pair
// the import wrote, shown with the fields of its record type in the layout of its year, and the pair
// kept after the preview closes.

#include "FRelatoErrosImp.h"

#include "AplicacaoTeste.h"
#include "ArquivoVelt.h"
#include "ColecoesBancoTeste.h"
#include "Cp1252.h"
#include "EsperaEventos.h"
#include "IBColecaoVelt.h"
#include "ImportaVelt.h"
#include "ImpressoraPdfTeste.h"
#include "LinhasDeclaracaoTeste.h"
#include "LogErros.h"
#include "NomesArquivos.h"
#include "PaginasPdf.h"
#include "Pastas.h"
#include "Preview.h"
#include "RegistroTipoLinha.h"
#include "RelatorioTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

const QString NiDeclarante = Cnpj(QStringLiteral("12345678"));
const QString NomeDeclarante = QStringLiteral("EMPRESA DE TESTE LTDA");
const QString NiPessoa = QStringLiteral("000") + Cpf(QStringLiteral("111444777"));
const QString Processo = QStringLiteral("20060000000012345");
const QString Escritorio = Cnpj(QStringLiteral("77888999"));
const QString NiFundo = Cnpj(QStringLiteral("55666777"));

QString Declarante(const QString& Ano, const QString& Nome = NomeDeclarante) {
    return LinhaDeclarante(NiDeclarante, Nome, Ano);
}

// A values block whose field k (month by month, three fields each) reads "k" as cents, 15 digits.
void Valores(TLinhaRegistro& L, int Coluna) {
    for (int k = 0; k < 39; ++k)
        L.Numero(Coluna + k * 15, 15, 100 + k);
}

// A beneficiary line of type 2, 5 or 8 in the layout with the fields after the source D columns on.
QString Beneficiario(QChar Tipo, int Numero, const QString& Fonte, int D, const QString& Fev = {}) {
    TLinhaRegistro L;
    L.Numero(1, 8, Numero);
    L.Caractere(9, Tipo);
    L.Texto(10, 14 + D, Fonte);
    L.Texto(24 + D, 4, Tipo == u'8' ? QStringLiteral("5928") : QStringLiteral("0561"));
    L.Caractere(28 + D, u'1');
    L.Texto(29 + D, 14, NiPessoa);
    L.Texto(43 + D, 60, QStringLiteral("JOSE DA SILVA"));
    Valores(L, 103 + D);
    if (!Fev.isEmpty())
        L.Texto(103 + D + 45, 15, Fev);
    L.Caractere(688 + D, u'0');
    if (Tipo == u'8' && D == 0)
        L.Caractere(689, u'1');
    return L.Texto();
}

// The total of a group (type 3, 6 or 9): its code, 7 lines and the sums.
QString Total(QChar Tipo, int Numero, const QString& Fonte, int D) {
    TLinhaRegistro L;
    L.Numero(1, 8, Numero);
    L.Caractere(9, Tipo);
    L.Texto(10, 14 + D, Fonte);
    L.Texto(24 + D, 4, QStringLiteral("0561"));
    L.Numero(28 + D, 8, 7);
    Valores(L, 103 + D);
    return L.Texto();
}

QString Fundo(int Numero) {
    TLinhaRegistro L;
    L.Numero(1, 8, Numero);
    L.Caractere(9, u'4');
    L.Texto(10, 14, NiFundo);
    L.Texto(43, 60, QStringLiteral("FUNDO DE TESTE"));
    L.Texto(151, 14, NiDeclarante);
    return L.Texto();
}

QString Judicial(int Numero, bool PorProcesso) {
    TLinhaRegistro L;
    L.Numero(1, 8, Numero);
    L.Caractere(9, u'7');
    if (PorProcesso) {
        L.Texto(10, 17, Processo);
        L.Caractere(65, u'1');
        L.Texto(66, 14, QStringLiteral("000") + Cpf(QStringLiteral("987654321")));
        L.Texto(80, 60, QStringLiteral("DOUTOR ADVOGADO"));
    } else {
        L.Texto(10, 14, Escritorio);
        L.Caractere(34, u'2');
        L.Texto(43, 60, QStringLiteral("ESCRITORIO DE ADVOCACIA"));
    }
    return L.Texto();
}

// Cents of field k of the block, as Valores wrote it.
QString Campo(int k) {
    return QStringLiteral("%1").arg(100 + k, 15, 10, QChar(u'0'));
}

class RelatoErrosImpTest : public TColecoesBancoTeste {
protected:
    void SetUp() override {
        TColecoesBancoTeste::SetUp();
        AplicacaoTeste();
        Catalogo = std::make_unique<TColecaoVelt>();
        Declaracao.Velt.SetNatDeclarante(0);
    }
    void TearDown() override {
        Declaracao.Velt.LiberaColecoes();
        Catalogo.reset();
        TColecoesBancoTeste::TearDown();
    }

    // Imports the lines into the declaration of that year; the name of the error pair written.
    QString Importa(const QString& Ano, const QStringList& Linhas,
                    const std::function<void(TVelt&)>& Prepara = {}) {
        Declaracao.Define(NiDeclarante, NomeDeclarante, Ano);
        if (Prepara)
            Prepara(Declaracao.Velt);
        QByteArray Bytes;
        for (const QString& L : Linhas)
            Bytes += ParaCp1252(L) + "\r\n";
        Pasta.Grava(QStringLiteral("entrada.txt"), Bytes);
        TParametrosImportacao P;
        P.Arquivo = Pasta.Arquivo(QStringLiteral("entrada.txt"));
        P.Alvo = &Declaracao.Velt;
        P.Catalogo = Catalogo.get();
        TArquivoVelt Arquivo;
        QString NomeLog;
        EXPECT_EQ(Arquivo.Importa(P, Contadores, NomeLog), 0);
        Declaracao.Velt.LiberaColecoes();
        return NomeLog;
    }

    // The report over the pair, at the start of a pass.
    std::unique_ptr<TFoRelatoErrosImp> Relatorio(const QString& Nome) {
        auto f = std::make_unique<TFoRelatoErrosImp>(Declaracao.Velt.GetLeiaute2006(), Contadores.AnoArquivo);
        TLogErros Par;
        EXPECT_TRUE(Par.DefineNome(Nome));
        f->NomeMensagens = Par.ObtemNomeArquivoMensagens();
        f->NomeLinhas = Par.ObtemNomeArquivoLinhas();
        f->QRRelatoErrosImpBeforePrint();
        return f;
    }

    // Previews the report of the pair, prints it from the preview; the PDF written.
    QString Visualiza(const QString& Nome, int Quantidade, const QString& Imagens = {}) {
        bool Visto = false;
        DefineExecutaDialogoImpressaoPreview([](QPrintDialog&) { return true; });
        // Opening the pair lets events through: the preview is watched for until it is ready.
        QTimer Vigia;
        Vigia.setInterval(20);
        QObject::connect(&Vigia, &QTimer::timeout, [&] {
            if (!FoPreview || !FoPreview->Print->isEnabled())
                return;
            Vigia.stop();
            Visto = true;
            // A second request while it is open does nothing.
            ImprimeErrosImportacao(Quantidade, Nome, QStringLiteral("I"), true, {});
            FoPreview->PrintClick();
            FoPreview->ToolButton2->click();
        });
        Vigia.start();
        ImprimeErrosImportacao(Quantidade, Nome, QStringLiteral("I"), Declaracao.Velt.GetLeiaute2006(),
                               Contadores.AnoArquivo);
        DefineExecutaDialogoImpressaoPreview({});
        EXPECT_TRUE(Visto);
        EXPECT_EQ(FoRelatoErrosImp, nullptr);
        const QStringList Arquivos = Pdf.Arquivos();
        if (Arquivos.isEmpty())
            return {};
        if (!Imagens.isEmpty())
            PaginasPdf::Imagens(Arquivos.last(), Imagens, 1, 2, 100);
        return Arquivos.last();
    }

    TDeclaracaoCatalogo Declaracao{NiDeclarante, NomeDeclarante};
    std::unique_ptr<TColecaoVelt> Catalogo;
    TContadoresImportacao Contadores;
    TSoImpressoraPdf Pdf{Pasta.Arquivo(QStringLiteral("pdf"))};
};

// The labels of the detail by name; "k/m" is the grid's cell of row k (1 to 3) and month m (1 to 13).
TRotulo& Rotulo(TFoRelatoErrosImp& f, const std::string& Nome) {
    const std::map<std::string, TRotulo*> Rotulos = {
        {"RegNo", &f.QRLDescrRegNo},
        {"TipoReg", &f.QRLDescrTipoReg},
        {"CaptDeclar", &f.QRLCaptDeclar},
        {"Declar", &f.QRLDescrDeclar},
        {"CaptCodigo", &f.QRLCaptCodigo},
        {"Codigo", &f.QRLDescrCodigo},
        {"CaptTipoBenef", &f.QRLCaptTipoBenef},
        {"TipoBenef", &f.QRLDescrTipoBenef},
        {"CaptNiBenef", &f.QRLCaptNiBenef},
        {"NiBenef", &f.QRLDescrNiBenef},
        {"CaptNomeBenef", &f.QRLCaptNomeBenef},
        {"NomeBenef", &f.QRLDescrNomeBenef},
    };
    if (const auto Achou = Rotulos.find(Nome); Achou != Rotulos.end())
        return *Achou->second;
    const auto Barra = Nome.find('/');
    return *f.Celulas[std::stoi(Nome.substr(0, Barra)) - 1][std::stoi(Nome.substr(Barra + 1)) - 1];
}

struct TCasoTipo {
    const char* Nome;
    const char* Ano;
    std::function<void(TVelt&)> Prepara;
    std::function<QStringList()> Linhas;     // after the declarant record
    int Erro;                                // the pair's line shown, from 1
    std::map<std::string, QString> Esperado; // trimmed texts of shown labels
    std::vector<std::string> Ocultos;
};

void PrintTo(const TCasoTipo& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

void AnoArquivo2005(TVelt& v) {
    v.SetInAdvogado(1);
    v.SetAnoArquivo(QStringLiteral("2005"));
}

const std::vector<std::string> SemGrade = {"CaptNiBenef", "NiBenef", "CaptNomeBenef",
                                           "NomeBenef",   "1/1",     "3/13"};

// clang-format off
const TCasoTipo CasosTipo[] = {
    {"Declarante", "2006", {}, [] { return QStringList{}; }, 1,
        {{"RegNo", "00000001"}, {"TipoReg", "1"}, {"CaptDeclar", "Declarante (CPF ou CNPJ):"}, {"Declar", NiDeclarante},
         {"CaptCodigo", "Nome do Declarante:"}, {"Codigo", "OUTRO NOME"}},
        {"CaptTipoBenef", "TipoBenef", "CaptNiBenef", "1/1"}},
    {"Beneficiario", "2006", {}, [] { return QStringList{Beneficiario(u'2', 2, NiDeclarante, 0, "0000000000ABC00")}; }, 2,
        {{"RegNo", "00000002"}, {"TipoReg", "2"}, {"CaptDeclar", "Declarante (CPF ou CNPJ):"}, {"Declar", NiDeclarante},
         {"CaptCodigo", "Código (somente números):"}, {"Codigo", "0561"}, {"CaptTipoBenef", "Tipo de beneficiário (1 ou 2):"},
         {"TipoBenef", "1"}, {"CaptNiBenef", "NI do beneficiário (CPF ou CNPJ):"}, {"NiBenef", NiPessoa},
         {"NomeBenef", "JOSE DA SILVA"}, {"1/1", Campo(0)}, {"2/1", Campo(1)}, {"3/1", Campo(2)},
         {"1/2", "0000000000ABC00"}, {"3/12", Campo(35)}, {"1/13", Campo(36)}, {"3/13", Campo(38)}}, {}},
    // Before 2006 the beneficiary lines stand where they always stood.
    {"Beneficiario2005", "2005", {}, [] { return QStringList{Beneficiario(u'2', 2, NiDeclarante, 0, "0000000000ABC00")}; }, 2,
        {{"Declar", NiDeclarante}, {"NiBenef", NiPessoa}, {"1/1", Campo(0)}, {"1/2", "0000000000ABC00"}, {"3/13", Campo(38)}}, {}},
    {"TotalDoDeclarante", "2006", {}, [] { return QStringList{Total(u'3', 2, NiDeclarante, 0)}; }, 2,
        {{"TipoReg", "3"}, {"CaptDeclar", "Declarante (CPF ou CNPJ):"}, {"Codigo", "0561"},
         {"CaptNiBenef", "Total de Registros:"}, {"NiBenef", "00000007"}, {"1/1", Campo(0)}, {"3/13", Campo(38)}},
        {"CaptTipoBenef", "CaptNomeBenef", "NomeBenef"}},
    {"Fundo", "2006", {}, [] { return QStringList{Fundo(2)}; }, 2,
        {{"TipoReg", "4"}, {"CaptDeclar", "CNPJ do Fundo ou Clube:"}, {"Declar", NiFundo},
         {"CaptCodigo", "Nome do Fundo ou Clube:"}, {"Codigo", "FUNDO DE TESTE"},
         {"CaptTipoBenef", "CNPJ do Declarante(Administrador):"}, {"TipoBenef", NiDeclarante}},
        {"CaptNiBenef", "NomeBenef", "2/7"}},
    {"BeneficiarioDeFundo", "2006", {}, [] { return QStringList{Beneficiario(u'5', 2, NiFundo, 0)}; }, 2,
        {{"TipoReg", "5"}, {"CaptDeclar", "CNPJ do Fundo ou Clube:"}, {"Declar", NiFundo}, {"Codigo", "0561"},
         {"NiBenef", NiPessoa}, {"1/1", Campo(0)}}, {}},
    {"TotalDeFundo", "2006", {}, [] { return QStringList{Total(u'6', 2, NiFundo, 0)}; }, 2,
        {{"CaptDeclar", "CNPJ do Fundo ou Clube:"}, {"Declar", NiFundo}, {"NiBenef", "00000007"}, {"1/1", Campo(0)}},
        {"CaptTipoBenef", "NomeBenef"}},
    {"JudicialPorProcesso", "2006", {}, [] { return QStringList{Judicial(2, true)}; }, 2,
        {{"TipoReg", "7"}, {"CaptDeclar", "Número do Processo:"}, {"Declar", Processo},
         {"CaptCodigo", "Advogado/Esc.Advocacia:"}, {"Codigo", "000" + Cpf("987654321") + " DOUTOR ADVOGADO"},
         {"CaptTipoBenef", "CNPJ/CPF do Declarante:"}, {"TipoBenef", "1"}}, SemGrade},
    {"JudicialAntes2006", "2005", {}, [] { return QStringList{Judicial(2, false)}; }, 2,
        {{"CaptDeclar", "CNPJ do Advogado/Esc. Advocacia:"}, {"Declar", Escritorio},
         {"CaptCodigo", "Advogado/Esc.Advocacia:"}, {"Codigo", "ESCRITORIO DE ADVOCACIA"},
         {"CaptTipoBenef", "CNPJ/CPF do Declarante:"}, {"TipoBenef", "2"}}, SemGrade},
    // The process takes 17 columns and moves the rest three on.
    {"BeneficiarioDoProcesso", "2006", {}, [] { return QStringList{Beneficiario(u'8', 2, Processo, 3)}; }, 2,
        {{"TipoReg", "8"}, {"CaptDeclar", "Número do Processo :"}, {"Declar", Processo}, {"Codigo", "5928"},
         {"TipoBenef", "1"}, {"NiBenef", NiPessoa}, {"NomeBenef", "JOSE DA SILVA"}, {"1/1", Campo(0)}, {"3/13", Campo(38)}}, {}},
    {"BeneficiarioDoEscritorio", "2005", {}, [] { return QStringList{Beneficiario(u'8', 2, Escritorio, 0)}; }, 2,
        {{"CaptDeclar", "CPF/CNPJ do Advogado/Esc. Advocacia:"}, {"Declar", Escritorio}, {"Codigo", "5928"},
         {"NiBenef", NiPessoa}, {"1/1", Campo(0)}, {"3/13", Campo(38)}}, {}},
    // A 2005 file read into a 2006 declaration: its court lines are refused and shown as the file wrote them.
    {"LeiauteDoArquivoAntigo", "2006", AnoArquivo2005, [] { return QStringList{Beneficiario(u'8', 2, Escritorio, 0)}; }, 2,
        {{"CaptDeclar", "CPF/CNPJ do Advogado/Esc. Advocacia:"}, {"Declar", Escritorio}, {"NiBenef", NiPessoa},
         {"1/1", Campo(0)}}, {}},
    {"TotalDoProcesso", "2006", {}, [] { return QStringList{Total(u'9', 2, Processo, 3)}; }, 2,
        {{"TipoReg", "9"}, {"CaptDeclar", "Número do Processo:"}, {"Declar", Processo}, {"Codigo", "0561"},
         {"CaptNiBenef", "Total de Registros:"}, {"NiBenef", "00000007"}, {"1/1", Campo(0)}, {"3/13", Campo(38)}},
        {"CaptTipoBenef", "NomeBenef"}},
    {"TotalDoEscritorio", "2005", {}, [] { return QStringList{Total(u'9', 2, Escritorio, 0)}; }, 2,
        {{"CaptDeclar", "CPF/CNPJ do Advogado/Esc. Advocacia:"}, {"Declar", Escritorio}, {"NiBenef", "00000007"},
         {"1/1", Campo(0)}}, {"NomeBenef"}},
    // After a total, a beneficiary's captions and fields come back.
    {"BeneficiarioDepoisDeTotal", "2006", {}, [] {
            return QStringList{Total(u'9', 2, Processo, 3), Beneficiario(u'2', 3, NiDeclarante, 0, "0000000000ABC00")}; }, 3,
        {{"CaptNiBenef", "NI do beneficiário (CPF ou CNPJ):"}, {"NiBenef", NiPessoa}, {"CaptTipoBenef", "Tipo de beneficiário (1 ou 2):"},
         {"TipoBenef", "1"}, {"NomeBenef", "JOSE DA SILVA"}, {"CaptDeclar", "Declarante (CPF ou CNPJ):"}}, {}},
    // After a fund, the grid is back for the next beneficiary.
    {"BeneficiarioDepoisDeFundo", "2006", {}, [] {
            return QStringList{Fundo(2), Beneficiario(u'2', 3, NiDeclarante, 0, "0000000000ABC00")}; }, 3,
        {{"NiBenef", NiPessoa}, {"1/1", Campo(0)}, {"TipoBenef", "1"}}, {}},
};
// clang-format on

class ExibicaoPorTipo : public RelatoErrosImpTest, public ::testing::WithParamInterface<TCasoTipo> {};

} // namespace

// Each record type shows its own fields under captions naming them, from the columns its layout puts
// them in.
TEST_P(ExibicaoPorTipo, CamposDoLeiaute) {
    const TCasoTipo& Caso = GetParam();
    const QString Ano = QString::fromLatin1(Caso.Ano);
    const QString Nome = Importa(
        Ano, QStringList{Declarante(Ano, QStringLiteral("OUTRO NOME"))} + Caso.Linhas(), Caso.Prepara);
    auto f = Relatorio(Nome);
    for (int i = 0; i < Caso.Erro; ++i)
        ASSERT_TRUE(f->QRRelatoErrosImpNeedData()) << i;
    for (const auto& [Campo, Texto] : Caso.Esperado) {
        const TRotulo& r = Rotulo(*f, Campo);
        EXPECT_EQ(r.Texto.trimmed(), Texto) << Campo;
        EXPECT_TRUE(r.Visivel) << Campo;
    }
    for (const std::string& Campo : Caso.Ocultos)
        EXPECT_FALSE(Rotulo(*f, Campo).Visivel) << Campo;
}

INSTANTIATE_TEST_SUITE_P(Tipos, ExibicaoPorTipo, ::testing::ValuesIn(CasosTipo),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

// The lines file ending before the messages file, a short line and a missing lines file: every message
// shows, with what there is of its line.
TEST_F(RelatoErrosImpTest, LinhasCurtasEAusentes) {
    const QString Nome = Importa(QStringLiteral("2006"),
                                 {Declarante(QStringLiteral("2006"), QStringLiteral("OUTRO NOME")),
                                  Beneficiario(u'2', 2, NiDeclarante, 0, "0000000000ABC00"), Fundo(3)});
    TLogErros Par;
    ASSERT_TRUE(Par.DefineNome(Nome));
    // The lines file keeps the first line and half the second.
    QFile Linhas(Par.ObtemNomeArquivoLinhas());
    ASSERT_TRUE(Linhas.open(QIODevice::ReadOnly));
    const QList<QByteArray> Lidas = Linhas.readAll().split('\n');
    Linhas.close();
    ASSERT_GE(Lidas.size(), 3);
    ASSERT_TRUE(Linhas.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Linhas.write(Lidas[0] + '\n' + Lidas[1].left(40) + "\r\n");
    Linhas.close();

    auto f = Relatorio(Nome);
    ASSERT_TRUE(f->QRRelatoErrosImpNeedData());
    ASSERT_TRUE(f->QRRelatoErrosImpNeedData());
    EXPECT_TRUE(f->QRMDescrErro.Texto.startsWith(QStringLiteral("Linha: 2 - ")))
        << f->QRMDescrErro.Texto.toStdString();
    EXPECT_EQ(f->QRLDescrNiBenef.Texto, NiPessoa.left(40 - 28));
    EXPECT_EQ(f->QRLDescrNomeBenef.Texto, QString());
    EXPECT_EQ(f->Celulas[0][0]->Texto, QString());
    ASSERT_TRUE(f->QRRelatoErrosImpNeedData());
    EXPECT_TRUE(f->QRMDescrErro.Texto.startsWith(QStringLiteral("Linha: 3 - ")));
    EXPECT_EQ(f->QRLDescrRegNo.Texto, QString());
    EXPECT_EQ(f->QRLDescrDeclar.Texto, QString());
    EXPECT_FALSE(f->QRRelatoErrosImpNeedData());

    QFile::remove(Par.ObtemNomeArquivoLinhas());
    f = Relatorio(Nome);
    int Mensagens = 0;
    while (f->QRRelatoErrosImpNeedData()) {
        ++Mensagens;
        EXPECT_EQ(f->QRLDescrTipoReg.Texto, QString());
    }
    EXPECT_EQ(Mensagens, 3);
}

// What the reader says of the file as a whole has no line number: it is a row of its own, shown with
// the line it came with.
TEST_F(RelatoErrosImpTest, MensagensDoArquivoSemNumeroDeLinha) {
    const QString Nome = Importa(QStringLiteral("2006"),
                                 {Declarante(QStringLiteral("2006")), Judicial(2, false)}, [](TVelt& v) {
                                     v.SetNatDeclarante(0);
                                     v.SetInAdmFC(1);
                                     v.SetInAdvogado(1);
                                     v.SetAnoArquivo(QStringLiteral("2005"));
                                 });
    auto f = Relatorio(Nome);
    QStringList Linhas;
    while (f->QRRelatoErrosImpNeedData())
        Linhas << f->QRLDescrTipoReg.Texto + QStringLiteral(" | ") + f->QRMDescrErro.Texto;
    EXPECT_EQ(Linhas,
              (QStringList{QStringLiteral("1 | Linha: 1 -  AVISO: ") + TErro::ObtemMensagem(11) + u'.',
                           QStringLiteral("7 | Justiça Federal/Trabalho incompatível. Verificar leiaute "
                                          "para anos-calendário 2006 e 2007."),
                           QStringLiteral("1 | AVISO: ") + TErro::ObtemMensagem(66) + u'.'}));
}

// As a person sees it: every line with its message and fields, the instructions, and the pair still
// there once the preview is closed.
TEST_F(RelatoErrosImpTest, VisualizaEImprime) {
    QStringList Linhas{Declarante(QStringLiteral("2006"), QStringLiteral("OUTRO NOME")), Fundo(2),
                       Judicial(3, true), Beneficiario(u'8', 4, Processo, 3)};
    for (int i = 0; i < 6; ++i)
        Linhas << Beneficiario(u'2', 5 + i, NiDeclarante, 0, "0000000000ABC00");
    const QString Nome = Importa(QStringLiteral("2006"), Linhas);
    const QString Arquivo = Visualiza(Nome, 10, QStringLiteral("relato-erros-importacao"));
    ASSERT_FALSE(Arquivo.isEmpty());
    EXPECT_GE(PaginasPdf::Quantidade(Arquivo), 2);
    const QString Paginas = PaginasPdf::Texto(Arquivo);
    const QString Texto = Paginas.simplified();
    for (const QString& t :
         {QStringLiteral("Relatório de Erros/Avisos de Importação - Velt 2007"), QStringLiteral("Arquivo:"),
          QStringLiteral("Descrição do erro/aviso:"), QStringLiteral("Linha: 2 - "),
          QStringLiteral("Linha: 10 - "), QStringLiteral("Nome do Declarante: OUTRO NOME"),
          QStringLiteral("Nome do Fundo ou Clube: FUNDO DE TESTE"),
          QStringLiteral("Número do Processo: ") + Processo,
          QStringLiteral("Advogado/Esc.Advocacia: 000") + Cpf(QStringLiteral("987654321")) +
              QStringLiteral(" DOUTOR ADVOGADO"),
          QStringLiteral("Valor 1ª Coluna"), QStringLiteral("13º"), QStringLiteral("0000000000ABC00"),
          Campo(38), QStringLiteral("Instruções:"), QStringLiteral("reimportar toda a Velt."),
          QStringLiteral("Versão 1.3"), QStringLiteral("Página 2")})
        EXPECT_TRUE(Texto.contains(t)) << t.toStdString() << "\n" << Texto.toStdString();
    // The lines file the user is told to correct, by its whole path as it is on disk (on as many
    // lines as it takes): the upper-cased one does not exist here.
    TLogErros Par;
    ASSERT_TRUE(Par.DefineNome(Nome));
    EXPECT_EQ(ArquivoForaDoTexto(Paginas, Par.ObtemNomeArquivoLinhas()), QString()) << Paginas.toStdString();
    EXPECT_FALSE(Texto.contains(Par.ObtemNomeArquivoLinhas().toUpper())) << Texto.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Par.ObtemNomeArquivoMensagens()));
    EXPECT_TRUE(QFileInfo::exists(Par.ObtemNomeArquivoLinhas()));
}

// On paper: the grid's values in the size of the other fields, no text touching its neighbour nor
// passing the margin, for every kind of line.
TEST_F(RelatoErrosImpTest, GradeLegivelSemTextosColados) {
    const QStringList Linhas{Declarante(QStringLiteral("2006"), QStringLiteral("OUTRO NOME")), Fundo(2),
                             Judicial(3, true), Beneficiario(u'8', 4, Processo, 3),
                             Beneficiario(u'2', 5, NiDeclarante, 0, "0000000000ABC00")};
    auto f = Relatorio(Importa(QStringLiteral("2006"), Linhas));
    TDestinoGravacao Destino;
    f->QRRelatoErrosImp.Prepara(Destino);
    ASSERT_GE(Destino.Paginas.size(), 1u);
    for (int p = 1; p <= int(Destino.Paginas.size()); ++p)
        EXPECT_EQ(TextosColados(Destino, p, 12.7 * UnidadesPorMm), QStringList()) << p;
    for (const auto& Linha : f->Celulas)
        for (const TRotulo* c : Linha)
            EXPECT_GE(c->Fonte.pointSizeF(), 8);
}

// A name that would lead out of the error folder opens nothing; a missing pair asks to retry and,
// refused, opens nothing either.
TEST_F(RelatoErrosImpTest, NomeForaDaPastaOuParAusente) {
    QDir().mkpath(ObtemPastaErroImp());
    Pasta.Grava(QStringLiteral("fora.dsc"), "Linha: 1 - x\r\n");
    Mensagens.Limpa();
    for (const QString& Nome :
         {QStringLiteral("../fora"), QStringLiteral("  "), QStringLiteral("inexistente")}) {
        ImprimeErrosImportacao(1, Nome, QStringLiteral("I"), true, QStringLiteral("2006"));
        EXPECT_EQ(FoRelatoErrosImp, nullptr);
        EXPECT_EQ(FoPreview, nullptr);
    }
    EXPECT_TRUE(Pdf.Arquivos().isEmpty());
    // Only the missing pair asked.
    ASSERT_EQ(Mensagens.Mensagens().size(), 1u);
    EXPECT_TRUE(Mensagens.Mensagens().front().Texto.contains(QStringLiteral("Tentar Novamente?")));
}
