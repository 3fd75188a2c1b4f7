// The restore wizard over the real catalog, packing library and replacement journal: the whole
// database and one declaration put back, the counts page, the unusable catalog, the packages
// refused with the data folder unchanged byte for byte, and backup and restore killed in another
// process at every step, then recovered.

#include "CabeTexto.h"
#include "CapturaTela.h"
#include "CopiaSeguranca.h"
#include "CopiaSegurancaTeste.h"
#include "EnterAssistenteTeste.h"
#include "FAssistRestCopSeg.h"
#include "FabricaColecoesBanco.h"
#include "IBColecaoVelt.h"
#include "ItensEmLote.h"
#include "ProcessoInterrompido.h"
#include "SubstituicaoArquivos.h"
#include "ValidacaoCopia.h"
#include "db/BancoFb.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSet>

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace {

class FormAssistRestCopSegTest : public TCopiaSegurancaTeste {
protected:
    void TearDown() override {
        Form.reset();
        ErroBancoPrincipal = false;
        ErroBancoDeclaracao = false;
        TCopiaSegurancaTeste::TearDown();
    }
    // A package of these files, each under the name given (its own when none).
    QString Pacote(const QString& Nome, const QStringList& Arquivos, const QStringList& Nomes = {}) {
        const QString Montagem = Pasta.Arquivo(QStringLiteral("montagem/") + Nome);
        QDir(Montagem).removeRecursively();
        QDir().mkpath(Montagem);
        LimpaListaArquivos();
        for (qsizetype i = 0; i < Arquivos.size(); ++i) {
            const QString Copia =
                JuntaCaminho(Montagem, i < Nomes.size() ? Nomes[i] : QFileInfo(Arquivos[i]).fileName());
            EXPECT_TRUE(QFile::copy(Arquivos[i], Copia)) << Copia.toStdString();
            EXPECT_EQ(AdicionaArquivo(QFile::encodeName(Copia).constData()), 1);
        }
        const QString Destino = Pasta.Arquivo(QStringLiteral("pacotes/") + Nome);
        QDir().mkpath(QFileInfo(Destino).absolutePath());
        EXPECT_EQ(Comprimir(QFile::encodeName(Destino).constData(), nullptr), 1);
        return Destino;
    }
    // The data folder's databases packed as the backup packs them.
    QString PacoteDoBanco(const QString& Nome = QStringLiteral("banco.cmp")) {
        QStringList Arquivos;
        QString Falho;
        EXPECT_TRUE(ArquivosDoBanco(Arquivos, Falho));
        const QString Destino = Pasta.Arquivo(QStringLiteral("pacotes/") + Nome);
        QDir().mkpath(QFileInfo(Destino).absolutePath());
        EXPECT_EQ(GravaPacote(Arquivos, Destino, false, nullptr), 1);
        TColecao::LiberaBancos();
        return Destino;
    }
    void NovaDeclaracao(const QString& Ni) {
        TDeclaracoesRelatorio Outras;
        Outras.Nova(Ni, QStringLiteral("OUTRA PESSOA"));
    }
    int QtdeCatalogo() {
        TColecaoVelt c;
        const int n = c.ObtemTotal();
        return n;
    }
    TFormAssistRestCopSeg& Cria() {
        Form = std::make_unique<TFormAssistRestCopSeg>();
        Form->show();
        return *Form;
    }
    void Avanca() { Form->BtnAvancar->click(); }
    // Pages 1, 8 and 2, the package named, on to where the wizard stops.
    void Restaura(const QString& Arquivo, bool Banco = true) {
        Cria();
        Captura();
        Avanca();
        ASSERT_EQ(Form->PaginaAtual, 8);
        if (!Banco)
            Form->RBCopDec->click();
        Captura();
        Avanca();
        ASSERT_EQ(Form->PaginaAtual, 2);
        Form->EdArquivo->setText(QDir::toNativeSeparators(Arquivo));
        Captura();
        Avanca();
    }
    void Captura(const char* Estado = "") {
        CapturaPagina(*Form, QStringLiteral("FormAssistRestCopSeg"), Estado);
    }
    // Nothing of a restore is left in TEMP.
    void TempLimpa() {
        const QDir Temp(ObtemPastaTemp());
        EXPECT_TRUE(Temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            << Temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    }

    std::unique_ptr<TFormAssistRestCopSeg> Form;
};

} // namespace

// A package of three declarations over a catalog of four: the counts page, then exactly the
// package's databases (and the template) in the data folder; the fourth's database is gone.
TEST_F(FormAssistRestCopSegTest, BancoInteiroSubstituiTudoDepoisDaContagem) {
    const QString Arquivo = PacoteDoBanco();
    const TSomasArquivos Copia = SomasPacote(Arquivo);
    NovaDeclaracao(Cpf(QStringLiteral("333444555")));
    TColecao::LiberaBancos();
    ASSERT_EQ(Dados().size(), 5);
    const QByteArray Modelo = ConteudoArquivo(BancosTeste::ArquivoDados(NomeBancoModelo.toString()));
    // An unusable declaration database does not skip the counts.
    ErroBancoDeclaracao = true;
    Restaura(Arquivo);
    ASSERT_EQ(Form->PaginaAtual, 6);
    Captura();
    EXPECT_EQ(
        Form->LbConfirmacao->text(),
        "A sua base de dados atual contém 4 declarações. Você estará substituindo esta base por outra com 3 "
        "declarações. Caso não deseje efetuar o procedimento cancele a execução deste assistente.");
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 4);
    Captura();
    EXPECT_TRUE(SemCatalogo(Dados()) == SemCatalogo(Copia));
    EXPECT_TRUE(ConteudoArquivo(BancosTeste::ArquivoDados(NomeBancoModelo.toString())) == Modelo);
    Form->BtnOK->click();
    EXPECT_EQ(Form->ResultadoModal(), mrOk);
    Form.reset();
    EXPECT_EQ(QtdeCatalogo(), 3);
    TempLimpa();
}

// With the catalog unusable only the whole database can be restored, and the counts page is not
// shown; one current declaration and three backed up read in the singular and the plural.
TEST_F(FormAssistRestCopSegTest, CatalogoInutilizavelSoRestauraOBancoSemContagem) {
    const QString Arquivo = PacoteDoBanco();
    const TSomasArquivos Copia = SomasPacote(Arquivo);
    ErroBancoPrincipal = true;
    Cria();
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 8);
    EXPECT_FALSE(Form->RBCopDec->isEnabled());
    EXPECT_TRUE(Form->RBCopBanco->isChecked());
    Avanca();
    Form->EdArquivo->setText(Arquivo);
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 4);
    EXPECT_TRUE(SemCatalogo(Dados()) == SemCatalogo(Copia));
    Form->QtdeAtual = 1;
    Form->QtdeCopia = 3;
    EXPECT_EQ(
        Form->TextoConfirmacao(),
        "A sua base de dados atual contém 1 declaração. Você estará substituindo esta base por outra com 3 "
        "declarações. Caso não deseje efetuar o procedimento cancele a execução deste assistente.");
}

// One declaration deleted from the catalog and its database gone: the ".dbk" puts both back, the
// other declarations stay as they were.
TEST_F(FormAssistRestCopSegTest, UmaDeclaracaoVoltaAoCatalogoEAosDados) {
    const QString Arquivo = BancosTeste::ArquivoDados(Declaracao(1));
    const QString Dbk = Pacote(QStringLiteral("uma.dbk"), {Arquivo});
    const QByteArray Antes = ConteudoArquivo(Arquivo);
    {
        TErros e;
        TVelt v;
        v.SetErros(&e);
        v.GetDeclarante()->SetNi(CpfsCopia[1]);
        v.SetAnoRetencao(QStringLiteral("2006"));
        TColecaoVelt c;
        ASSERT_TRUE(c.CarregaDeclaracao(v));
        TColecao::ObtemBancoDeclaracao()->Desconecta();
        ASSERT_TRUE(c.ExcluiDeclaracao(v));
    }
    TColecao::LiberaBancos();
    ASSERT_FALSE(QFileInfo::exists(Arquivo));
    TSomasArquivos Outras = Dados();
    Outras.remove(NomeBancoCatalogo.toString().toUpper());
    Restaura(Dbk, false);
    ASSERT_EQ(Form->PaginaAtual, 4);
    Form.reset();
    // Checking the package attached it, which rewrote its header: its size and rows tell it.
    EXPECT_EQ(QFileInfo(Arquivo).size(), Antes.size());
    TSomasArquivos Depois = Dados();
    Depois.remove(NomeBancoCatalogo.toString().toUpper());
    Depois.remove(Declaracao(1).toUpper());
    EXPECT_TRUE(Depois == Outras);
    EXPECT_EQ(QtdeCatalogo(), 3);
    TErros e;
    TVelt v;
    v.SetErros(&e);
    v.GetDeclarante()->SetNi(CpfsCopia[1]);
    v.SetAnoRetencao(QStringLiteral("2006"));
    TColecaoVelt c;
    EXPECT_TRUE(c.CarregaDeclaracao(v));
    EXPECT_EQ(v.GetDeclarante()->Nome.GetTexto(), "PESSOA B");
    TempLimpa();
}

// Packages that must not be restored: the wizard ends on page 5 with its text and why, and the data
// folder is what it was, byte for byte.
TEST_F(FormAssistRestCopSegTest, PacotesRecusadosNaoMudamNadaEmDados) {
    const QString Catalogo = BancosTeste::ArquivoDados(NomeBancoCatalogo.toString());
    const QString Decl0 = BancosTeste::ArquivoDados(Declaracao(0));
    const QString Decl1 = BancosTeste::ArquivoDados(Declaracao(1));
    const QString Decl2 = BancosTeste::ArquivoDados(Declaracao(2));
    const QString Bom = PacoteDoBanco();
    const QString Descompressao =
        QStringLiteral("Houve um erro na descompressão do arquivo de cópia de segurança.");
    const QString Restauracao = QStringLiteral("Houve um erro na restauração de cópia de segurança.");
    const QString VersaoErrada = Pasta.Arquivo(QStringLiteral("outro/Velt.FDB"));
    QDir().mkpath(QFileInfo(VersaoErrada).absolutePath());
    BancosTeste::CriaBanco(VersaoErrada, BancosTeste::OutroAno);
    Pasta.Grava(QStringLiteral("pacotes/lixo.cmp"), "isto nao e um pacote");
    {
        QFile Inteiro(Bom);
        ASSERT_TRUE(Inteiro.open(QIODevice::ReadOnly));
        Pasta.Grava(QStringLiteral("pacotes/truncado.cmp"), Inteiro.read(Inteiro.size() / 2));
    }
    const auto NaoEPacote = [](const QString& Arquivo, bool Banco) {
        return QStringLiteral("O arquivo ") + QDir::toNativeSeparators(Arquivo) +
               (Banco ? QStringLiteral(" não é uma cópia de segurança da base de dados deste programa.")
                      : QStringLiteral(" não é uma cópia de segurança de uma declaração deste programa."));
    };
    const auto Falta = [](const QString& Nome) {
        return QStringLiteral("A cópia de segurança não contém o banco de dados ") + Nome +
               QStringLiteral(", de uma declaração do seu catálogo.");
    };
    struct Caso {
        const char* Nome;
        QString Arquivo;
        bool Banco;
        QString Texto;
        QString Motivo;
    };
    const QString Lixo = Pasta.Arquivo(QStringLiteral("pacotes/lixo.cmp"));
    const QString Truncado = Pasta.Arquivo(QStringLiteral("pacotes/truncado.cmp"));
    const QString Nenhum = Pasta.Arquivo(QStringLiteral("pacotes/nenhum.cmp"));
    const QString Dois = Pacote(QStringLiteral("dois.dbk"), {Decl0, Decl1});
    const QString CatalogoDbk = Pacote(QStringLiteral("catalogo.dbk"), {Catalogo});
    const QString ModeloDbk =
        Pacote(QStringLiteral("modelo.dbk"), {BancosTeste::ArquivoDados(NomeBancoModelo.toString())});
    const Caso Casos[] = {
        {"não é um pacote", Lixo, true, Descompressao, NaoEPacote(Lixo, true)},
        {"truncado", Truncado, true, Descompressao, NaoEPacote(Truncado, true)},
        {"inexistente", Nenhum, true, Descompressao,
         "O arquivo " + QDir::toNativeSeparators(Nenhum) + " não foi encontrado."},
        {"falta o banco de uma linha", Pacote(QStringLiteral("falta.cmp"), {Catalogo, Decl0, Decl2}), true,
         Restauracao, Falta(Declaracao(1))},
        {"só o catálogo", Pacote(QStringLiteral("catalogo.cmp"), {Catalogo}), true, Restauracao,
         Falta(Declaracao(0))},
        {"catálogo de outra versão",
         Pacote(QStringLiteral("versao.cmp"), {VersaoErrada, Decl0, Decl1, Decl2}), true, Restauracao,
         "O banco de dados Velt.FDB da cópia de segurança não é desta versão do programa."},
        {"declaração como catálogo",
         Pacote(QStringLiteral("trocado.cmp"), {Decl0}, {NomeBancoCatalogo.toString()}), true, Restauracao,
         Falta(Declaracao(0))},
        {"dois bancos num .dbk", Dois, false, Restauracao, NaoEPacote(Dois, false)},
        {"o catálogo num .dbk", CatalogoDbk, false, Restauracao, NaoEPacote(CatalogoDbk, false)},
        {"o modelo num .dbk", ModeloDbk, false, Restauracao, NaoEPacote(ModeloDbk, false)},
        {"declaração com o nome de outra", Pacote(QStringLiteral("outra.dbk"), {Decl0}, {Declaracao(1)}),
         false, Restauracao,
         "O banco de dados " + Declaracao(1) +
             " da cópia de segurança é de outro declarante ou de outro ano."},
        {"um .cmp como .dbk", Bom, false, Restauracao, NaoEPacote(Bom, false)},
    };
    TColecao::LiberaBancos();
    const TSomasArquivos Antes = SomasArquivos(ObtemPastaDados());
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        Mensagens.Limpa();
        Restaura(c.Arquivo, c.Banco);
        ASSERT_EQ(Form->PaginaAtual, 5);
        Captura(c.Banco ? "banco" : "declaracao");
        EXPECT_EQ(Form->LbErro->text(), c.Texto + u'\n' + c.Motivo);
        Form->BtnOK->click();
        EXPECT_EQ(Form->ResultadoModal(), mrOk);
        Form.reset();
        TColecao::LiberaBancos();
        EXPECT_TRUE(SomasArquivos(ObtemPastaDados()) == Antes);
        TempLimpa();
    }
}

// Whole-database packages whose catalog is good but one of whose declaration files is not that
// declaration's database of this version: refused on page 5 before anything of the data folder
// moves, naming that database and why, the data folder byte for byte as it was.
TEST_F(FormAssistRestCopSegTest, BancoInteiroComDeclaracaoHostilNaoMudaNadaEmDados) {
    const QString Catalogo = BancosTeste::ArquivoDados(NomeBancoCatalogo.toString());
    const QString Decl0 = BancosTeste::ArquivoDados(Declaracao(0));
    const QString Decl1 = BancosTeste::ArquivoDados(Declaracao(1));
    const QString Decl2 = BancosTeste::ArquivoDados(Declaracao(2));
    TColecao::LiberaBancos();
    const auto Hostil = [&](const char* Nome) {
        return Pasta.Arquivo(QStringLiteral("hostis/") + QLatin1String(Nome));
    };
    QByteArray Aleatorio(256 * 1024, '\0');
    QRandomGenerator Gerador(54);
    for (char& c : Aleatorio)
        c = char(Gerador.bounded(256));
    Pasta.Grava(QStringLiteral("hostis/aleatorio"), Aleatorio);
    Pasta.Grava(QStringLiteral("hostis/vazio"), {});
    {
        // Zeros far beyond any header, sparse on disk.
        QFile Zeros(Hostil("zeros"));
        ASSERT_TRUE(Zeros.open(QIODevice::WriteOnly));
        ASSERT_TRUE(Zeros.resize(qint64(32) << 20));
    }
    // The declaration's own database, with its version row changed or gone.
    for (const auto& [Nome, Sql] : {std::pair{"outra-versao", "UPDATE VERSAO SET ANO = 2006"},
                                    std::pair{"sem-versao", "DELETE FROM VERSAO"}}) {
        ASSERT_TRUE(QFile::copy(Decl1, Hostil(Nome)));
        BancosTeste::Executa(Hostil(Nome), QString::fromLatin1(Sql));
    }
    const QString Danificado = QStringLiteral("O banco de dados ") + Declaracao(1) +
                               QStringLiteral(" da cópia de segurança está danificado.");
    const QString OutraVersao = QStringLiteral("O banco de dados ") + Declaracao(1) +
                                QStringLiteral(" da cópia de segurança não é desta versão do programa.");
    struct Caso {
        const char* Nome;
        QString Arquivo; // what the package holds under the second declaration's name
        QString Motivo;
    };
    const Caso Casos[] = {
        {"bytes aleatórios", Hostil("aleatorio"), Danificado},
        {"arquivo vazio", Hostil("vazio"), Danificado},
        {"zeros", Hostil("zeros"), Danificado},
        {"cabeçalho de outro declarante", Decl0,
         "O banco de dados " + Declaracao(1) +
             " da cópia de segurança é de outro declarante ou de outro ano."},
        {"outra versão", Hostil("outra-versao"), OutraVersao},
        {"sem a linha de VERSAO", Hostil("sem-versao"), OutraVersao},
        {"o modelo, sem cabeçalho", BancosTeste::ArquivoDados(NomeBancoModelo.toString()), OutraVersao},
    };
    TColecao::LiberaBancos();
    const TSomasArquivos Antes = SomasArquivos(ObtemPastaDados());
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        const QString Arquivo =
            Pacote(QStringLiteral("hostil.cmp"), {Catalogo, Decl0, c.Arquivo, Decl2},
                   {NomeBancoCatalogo.toString(), Declaracao(0), Declaracao(1), Declaracao(2)});
        Mensagens.Limpa();
        Restaura(Arquivo);
        ASSERT_EQ(Form->PaginaAtual, 5);
        EXPECT_EQ(Form->LbErro->text(), "Houve um erro na restauração de cópia de segurança.\n" + c.Motivo);
        Form->BtnOK->click();
        Form.reset();
        TColecao::LiberaBancos();
        EXPECT_TRUE(SomasArquivos(ObtemPastaDados()) == Antes);
        TempLimpa();
    }
}

// A large declaration's database damaged further in than anything its header's read touches: pages
// zeroed, pages of random bytes, the page type of a page with one bit flipped, each at two places.
// Both restores refuse the package and say that database is damaged, the data folder is byte for
// byte what it was, and the sound declaration still opens with every item.
TEST_F(FormAssistRestCopSegTest, DeclaracaoComPaginasDanificadasERecusadaNasDuasRestauracoes) {
    const QString Catalogo = BancosTeste::ArquivoDados(NomeBancoCatalogo.toString());
    const QString Decl0 = BancosTeste::ArquivoDados(Declaracao(0));
    const QString Sao = BancosTeste::ArquivoDados(Declaracao(1));
    const QString Decl2 = BancosTeste::ArquivoDados(Declaracao(2));
    const QString ContaItens = QStringLiteral("SELECT COUNT(*) FROM VELT_ITENS");
    BancosTeste::Executa(Sao, ItensEmLote(3000));
    ASSERT_EQ(BancosTeste::Valor(Sao, ContaItens), "3000");
    TColecao::LiberaBancos();
    const QByteArray Bom = ConteudoArquivo(Sao);
    // The page size, from the database's header.
    const qint64 Pagina = quint8(Bom.at(16)) | (qint64(quint8(Bom.at(17))) << 8);
    ASSERT_GE(Pagina, 4096);
    const qint64 Paginas = Bom.size() / Pagina;
    ASSERT_GT(Paginas, 100);
    QRandomGenerator Gerador(60);
    using TDano = std::function<void(QByteArray&, qint64)>;
    struct Caso {
        const char* Nome;
        TDano Estraga; // the damage at the offset of a page
    };
    const Caso Casos[] = {
        {"páginas zeradas",
         [&](QByteArray& b, qint64 i) { b.replace(i, 6 * Pagina, QByteArray(6 * Pagina, '\0')); }},
        {"páginas aleatórias",
         [&](QByteArray& b, qint64 i) {
             for (qint64 k = i; k < i + 6 * Pagina; ++k)
                 b[k] = char(Gerador.bounded(256));
         }},
        {"um bit do tipo da página", [&](QByteArray& b, qint64 i) { b[i] = char(b.at(i) ^ 0x10); }},
    };
    const TSomasArquivos Antes = SomasArquivos(ObtemPastaDados());
    const QString Texto = "Houve um erro na restauração de cópia de segurança.\nO banco de dados " +
                          Declaracao(1) + " da cópia de segurança está danificado.";
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        QByteArray Danificado = Bom;
        for (const double Onde : {0.4, 0.7})
            c.Estraga(Danificado, qint64(Paginas * Onde) * Pagina);
        Pasta.Grava(QStringLiteral("danificados/") + Declaracao(1), Danificado);
        const QString Arquivo = Pasta.Arquivo(QStringLiteral("danificados/") + Declaracao(1));
        const QString Cmp = Pacote(QStringLiteral("danificado.cmp"), {Catalogo, Decl0, Arquivo, Decl2});
        const QString Dbk = Pacote(QStringLiteral("danificado.dbk"), {Arquivo});
        for (const bool Banco : {true, false}) {
            SCOPED_TRACE(Banco ? "banco inteiro" : "uma declaração");
            Mensagens.Limpa();
            Restaura(Banco ? Cmp : Dbk, Banco);
            ASSERT_EQ(Form->PaginaAtual, 5);
            EXPECT_EQ(Form->LbErro->text(), Texto);
            Form->BtnOK->click();
            Form.reset();
            TColecao::LiberaBancos();
            EXPECT_TRUE(SomasArquivos(ObtemPastaDados()) == Antes);
            TempLimpa();
        }
    }
    TErros e;
    TVelt v;
    v.SetErros(&e);
    v.GetDeclarante()->SetNi(CpfsCopia[1]);
    v.SetAnoRetencao(QStringLiteral("2006"));
    {
        TColecaoVelt c;
        EXPECT_TRUE(c.CarregaDeclaracao(v));
    }
    TColecao::LiberaBancos();
    EXPECT_EQ(BancosTeste::Valor(Sao, ContaItens), "3000");
}

TEST_F(FormAssistRestCopSegTest, PastaInexistenteERecusadaComMensagem) {
    Cria();
    Avanca();
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 2);
    Form->EdArquivo->setText(Pasta.Arquivo(QStringLiteral("nao/existe/copia.cmp")));
    Avanca();
    EXPECT_EQ(Form->PaginaAtual, 2);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, "Não existe o diretório que você especificou.");
    EXPECT_TRUE(Form->EdArquivo->text().isEmpty());
    EXPECT_FALSE(Form->BtnAvancar->isEnabled());
}

// ---- Killed in another process -------------------------------------------------------------------

namespace {

// The other process: with VELT_TESTE_COPIA "<backup|restore|declaracao>:<stop>:<package>" it runs a
// backup to the package, or the restore of it (of the whole database or of one declaration), says "parado" at
// that step and waits to be killed; "fim" when the run never reached it.
void CopiaInterrompida(const QString& Modo, int Parada, const QString& Pacote) {
    TGravadorMensagens Mensagens;
    InstalaColecoesBanco();
    DefineProgramaValidacaoCopia(QStringLiteral(VELT_PROGRAMA_VELT2007));
    int Vistos = 0;
    const auto Para = [&] {
        if (Vistos++ != Parada)
            return;
        ParaEEsperaOFim();
    };
    DefineGanchoTesteCopia([&](TPontoCopia) { Para(); });
    TSubstituicaoArquivos::DefineGanchoTeste([&](TSubstituicaoArquivos::TPontoTeste) { Para(); });
    if (Modo == u"backup") {
        QStringList Arquivos;
        QString Falho;
        if (ArquivosDoBanco(Arquivos, Falho)) {
            TColecao::LiberaBancos();
            GravaPacote(Arquivos, Pacote, false, nullptr);
        }
    } else if (Modo == u"declaracao") {
        const QString Trabalho = CriaPastaRestauracao();
        TBancoFb Banco;
        TErros Erros;
        TVelt Velt;
        Velt.SetErros(&Erros);
        QString Origem;
        if (DescompactaCopia(Pacote, Trabalho, nullptr) == 1 &&
            VerificaCopiaDeclaracao(Trabalho, Banco, Velt, Origem)) {
            Banco.Desconecta();
            TColecao::LiberaBancos();
            TColecaoVelt Catalogo;
            RestauraDeclaracao(Origem, Velt, Catalogo);
        }
    } else {
        const QString Trabalho = CriaPastaRestauracao();
        TBancoFb Banco;
        TCopiaBanco Copia;
        if (DescompactaCopia(Pacote, Trabalho, nullptr) == 1 && VerificaCopiaBanco(Trabalho, Banco, Copia)) {
            Banco.Desconecta();
            TColecao::LiberaBancos();
            SubstituiBanco(Copia);
        }
    }
    AvisaFimSemParada();
}

// Runs the other process to that step and kills it there; false when it ended without reaching it.
bool MataNaParada(const QString& Modo, int Parada, const QString& Pacote) {
    return MataOutroProcessoAoParar("VELT_TESTE_COPIA", Modo + u':' + QString::number(Parada) + u':' + Pacote,
                                    "CopiaInterrompidaAuxiliar.Trabalho");
}

} // namespace

TEST(CopiaInterrompidaAuxiliar, Trabalho) {
    const QByteArray Valor = qgetenv("VELT_TESTE_COPIA");
    if (Valor.isEmpty())
        GTEST_SKIP();
    const QStringList Partes = QString::fromUtf8(Valor).split(u':');
    ASSERT_GE(Partes.size(), 3);
    CopiaInterrompida(Partes[0], Partes[1].toInt(), Partes.mid(2).join(u':'));
}

// A backup killed at any step leaves the earlier package, or the new one whole.
TEST_F(FormAssistRestCopSegTest, CopiaMortaEmCadaPassoDeixaOPacoteAnteriorOuONovo) {
    const QString Pacote = Pasta.Arquivo(QStringLiteral("CopSeg/CopSeg.cmp"));
    const TSomasArquivos Banco = SemCatalogo(Dados());
    int Parada = 0;
    for (;; ++Parada) {
        SCOPED_TRACE("killed at step " + std::to_string(Parada));
        Pasta.Grava(QStringLiteral("CopSeg/CopSeg.cmp"), "ANTIGO");
        if (!MataNaParada(QStringLiteral("backup"), Parada, Pacote))
            break;
        const QByteArray Agora = ConteudoArquivo(Pacote);
        EXPECT_TRUE(Agora == "ANTIGO" || SemCatalogo(SomasPacote(Pacote)) == Banco);
        // The next backup to that name goes through, a stale ".tmp" or not.
        TColecao::LiberaBancos();
        QStringList Arquivos;
        QString Falho;
        ASSERT_TRUE(ArquivosDoBanco(Arquivos, Falho));
        TColecao::LiberaBancos();
        EXPECT_EQ(GravaPacote(Arquivos, Pacote, false, nullptr), 1);
        EXPECT_TRUE(SemCatalogo(SomasPacote(Pacote)) == Banco);
        EXPECT_FALSE(QFileInfo::exists(Pacote + QStringLiteral(".tmp")));
    }
    EXPECT_GE(Parada, 4);
}

// A restore killed at any step, then recovered as the program's start recovers: the data folder
// holds the old set or the new one, never a mix.
TEST_F(FormAssistRestCopSegTest, RestauracaoMortaEmCadaPassoDeixaOAntigoOuONovo) {
    const QString Pacote = PacoteDoBanco();
    const TSomasArquivos Novo = SemCatalogo(SomasPacote(Pacote));
    NovaDeclaracao(Cpf(QStringLiteral("333444555")));
    TColecao::LiberaBancos();
    const TSomasArquivos Antigo = SemCatalogo(Dados());
    // The old set, kept aside to be put back before each run.
    const QString Guarda = Pasta.Arquivo(QStringLiteral("guarda"));
    QDir().mkpath(Guarda);
    for (const QString& c : ListaArquivos(ObtemPastaDados(), QStringLiteral("*.FDB")))
        ASSERT_TRUE(QFile::copy(c, JuntaCaminho(Guarda, QFileInfo(c).fileName())));
    const auto Refaz = [&] {
        for (const QString& c : ListaArquivos(ObtemPastaDados(), QStringLiteral("*.FDB")))
            QFile::remove(c);
        for (const QString& c : ListaArquivos(Guarda, QStringLiteral("*.FDB")))
            QFile::copy(c, JuntaCaminho(ObtemPastaDados(), QFileInfo(c).fileName()));
        QDir(ObtemPastaTemp()).removeRecursively();
    };
    QSet<bool> Vistos;
    int Parada = 0;
    for (;; ++Parada) {
        SCOPED_TRACE("killed at step " + std::to_string(Parada));
        Refaz();
        if (!MataNaParada(QStringLiteral("restore"), Parada, Pacote))
            break;
        Mensagens.Limpa();
        RecuperaSubstituicaoInterrompida();
        EXPECT_EQ(Mensagens.Quantidade(), 0u);
        const TSomasArquivos Agora = SemCatalogo(Dados());
        EXPECT_TRUE(Agora == Antigo || Agora == Novo);
        Vistos.insert(Agora == Novo);
    }
    EXPECT_GE(Parada, 6);
    EXPECT_EQ(Vistos.size(), 2);
}

// The catalog refuses the declaration's row: the database brought in goes again and the one it
// replaced comes back, or none stays when there was none.
TEST_F(FormAssistRestCopSegTest, CatalogoQueRecusaALinhaDesfazAEntradaDoBanco) {
    const QString Arquivo = BancosTeste::ArquivoDados(Declaracao(1));
    const QString Dbk = Pacote(QStringLiteral("uma.dbk"), {Arquivo});
    for (bool HaviaArquivo : {true, false}) {
        SCOPED_TRACE(HaviaArquivo ? "com o anterior" : "sem anterior");
        QFile::remove(Arquivo);
        if (HaviaArquivo)
            Pasta.Grava(QStringLiteral("DADOS/") + Declaracao(1), "ANTIGO");
        // The catalog is attached to try the row, which rewrites its header.
        const TSomasArquivos Antes = SemCatalogo(SomasArquivos(ObtemPastaDados()));
        const QString Trabalho = CriaPastaRestauracao();
        ASSERT_EQ(DescompactaCopia(Dbk, Trabalho, nullptr), 1);
        TBancoFb Banco;
        TErros e;
        TVelt v;
        v.SetErros(&e);
        QString Origem;
        ASSERT_TRUE(VerificaCopiaDeclaracao(Trabalho, Banco, v, Origem));
        Banco.Desconecta();
        TColecaoVelt Catalogo;
        ErroBancoPrincipal = true;
        EXPECT_FALSE(RestauraDeclaracao(Origem, v, Catalogo));
        ErroBancoPrincipal = false;
        EXPECT_TRUE(SemCatalogo(SomasArquivos(ObtemPastaDados())) == Antes);
        EXPECT_EQ(QFileInfo::exists(Arquivo), HaviaArquivo);
        RemovePastaRestauracao(Trabalho);
    }
}

// A one-declaration restore of a declaration the catalog does not list, killed at any step, then the
// program's start: the declaration's file came in with its row, or neither did; nothing of the
// restore is left in TEMP.
TEST_F(FormAssistRestCopSegTest, RestauracaoDeUmaDeclaracaoMortaEmCadaPassoTrazArquivoELinhaJuntos) {
    const QString Arquivo = BancosTeste::ArquivoDados(Declaracao(1));
    const QString Dbk = Pacote(QStringLiteral("uma.dbk"), {Arquivo});
    const QString Catalogo = BancosTeste::ArquivoDados(NomeBancoCatalogo.toString());
    const QString SqlLinhas =
        QStringLiteral("SELECT COUNT(*) FROM VELTS WHERE TRIM(NR_PF_PJ) = '%1'").arg(CpfsCopia[1].left(9));
    BancosTeste::Executa(
        Catalogo, QStringLiteral("DELETE FROM VELTS WHERE TRIM(NR_PF_PJ) = '%1'").arg(CpfsCopia[1].left(9)));
    ASSERT_TRUE(QFile::remove(Arquivo));
    const QString Guarda = Pasta.Arquivo(QStringLiteral("guarda.fdb"));
    ASSERT_TRUE(QFile::copy(Catalogo, Guarda));
    QSet<bool> Vistos;
    int Parada = 0;
    for (;; ++Parada) {
        SCOPED_TRACE("killed at step " + std::to_string(Parada));
        TColecao::LiberaBancos();
        QFile::remove(Catalogo);
        ASSERT_TRUE(QFile::copy(Guarda, Catalogo));
        QFile::remove(Arquivo);
        QDir(ObtemPastaTemp()).removeRecursively();
        if (!MataNaParada(QStringLiteral("declaracao"), Parada, Dbk))
            break;
        Mensagens.Limpa();
        RecuperaArquivosInterrompidos();
        TColecao::LiberaBancos();
        EXPECT_EQ(Mensagens.Quantidade(), 0u);
        TempLimpa();
        const bool Veio = QFileInfo::exists(Arquivo);
        EXPECT_EQ(BancosTeste::Valor(Catalogo, SqlLinhas), Veio ? "1" : "0");
        if (Veio) {
            EXPECT_EQ(BancosTeste::Valor(Arquivo, QStringLiteral("SELECT NM_NM_EMPR FROM VELTS")),
                      "PESSOA B");
        }
        Vistos.insert(Veio);
    }
    EXPECT_GE(Parada, 6);
    EXPECT_EQ(Vistos.size(), 2);
}

// The work folder of a whole-database restore killed at any step (the unpacked package) goes at the
// program's start; one that the journal of a replacement that could not be recovered may name is
// kept.
TEST_F(FormAssistRestCopSegTest, PartidaRemovePastasDeRestauracoesMortas) {
    const QString Pacote = PacoteDoBanco();
    int Parada = 0;
    for (;; ++Parada) {
        SCOPED_TRACE("killed at step " + std::to_string(Parada));
        if (!MataNaParada(QStringLiteral("restore"), Parada, Pacote))
            break;
        RecuperaArquivosInterrompidos();
        TColecao::LiberaBancos();
        TempLimpa();
    }
    EXPECT_GE(Parada, 6);

    Pasta.Grava(QStringLiteral("DADOS/TEMP/RestauracaoAbc123/") + Declaracao(0), "pacote");
    Pasta.Grava(QStringLiteral("DADOS/TEMP/") + NomeDiarioSubstituicao.toString(), "diário danificado");
    RecuperaArquivosInterrompidos();
    EXPECT_TRUE(QFileInfo::exists(JuntaCaminho(ObtemPastaTemp(), QStringLiteral("RestauracaoAbc123"))));
}

// Enter alone restores: each page starts on its field or on Avançar, Enter on the empty name does
// nothing, and after "..." the focus is on the name the dialog filled; Enter never goes back.
TEST_F(FormAssistRestCopSegTest, EnterAvancaPorTodasAsPaginas) {
    const QString Arquivo = PacoteDoBanco();
    const TSomasArquivos Copia = SomasPacote(Arquivo);
    NovaDeclaracao(Cpf(QStringLiteral("333444555")));
    TColecao::LiberaBancos();
    TFormAssistRestCopSeg& f = Cria();
    PercorreComEnter(f,
                     {{1, f.BtnAvancar},
                      {8, f.RBCopBanco},
                      {2, f.EdArquivo},
                      {2, f.EdArquivo,
                       [&] {
                           EscolheArquivo(*f.BitBtn1, Arquivo);
                           EXPECT_EQ(f.focusWidget(), f.EdArquivo);
                           EXPECT_EQ(QDir::fromNativeSeparators(f.EdArquivo->text()), Arquivo);
                       }},
                      {6, f.BtnAvancar},
                      {4, f.BtnOK}},
                     mrOk, QStringLiteral("FormAssistRestCopSeg"));
    EXPECT_TRUE(SemCatalogo(Dados()) == SemCatalogo(Copia));
}
