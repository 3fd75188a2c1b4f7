// The restore wizard over the real catalog, packing library and replacement journal: the whole
// database and one declaration put back, the counts page, the unusable catalog, the packages
// refused with the data folder unchanged byte for byte. (Backup and restore killed at every step
// are tested without a window, in trabalho/CopiaSegurancaTest.cpp.)

#include "CabeTexto.h"
#include "CapturaTela.h"
#include "CopiaSeguranca.h"
#include "CopiaSegurancaTeste.h"
#include "EnterAssistenteTeste.h"
#include "FAssistRestCopSeg.h"
#include "IBColecaoVelt.h"
#include "ItensEmLote.h"
#include "MemoriaFilhos.h"
#include "ProcessoFilho.h"
#include "ValidacaoCopia.h"
#include "db/BancoFb.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QtEndian>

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
    // The wizard gone: the data folder byte for byte what it was, nothing of the restore in TEMP.
    void FechaSemMudar(const TSomasArquivos& Antes) {
        Form.reset();
        TColecao::LiberaBancos();
        EXPECT_TRUE(SomasArquivos(ObtemPastaDados()) == Antes);
        TempLimpa();
    }
    // The declaration of the i-th CPF opens through the catalog.
    static bool Abre(int i) {
        TErros e;
        TVelt v;
        v.SetErros(&e);
        v.GetDeclarante()->SetNi(CpfsCopia[i]);
        v.SetAnoRetencao(QStringLiteral("2006"));
        bool Aberta = false;
        {
            TColecaoVelt c;
            Aberta = c.CarregaDeclaracao(v);
        }
        TColecao::LiberaBancos();
        return Aberta;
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
    // A package cut in half, and one whose first file fails its CRC while both its headers and its
    // listing are whole (the CRC changed in the local header and in the listing alike).
    const auto Corta = [&](const QString& Origem, const QString& Nome) {
        const QByteArray Bytes = ConteudoArquivo(Origem);
        Pasta.Grava(QStringLiteral("pacotes/") + Nome, Bytes.left(Bytes.size() / 2));
        return Pasta.Arquivo(QStringLiteral("pacotes/") + Nome);
    };
    const auto CrcErrado = [&](const QString& Origem, const QString& Nome) {
        QByteArray Bytes = ConteudoArquivo(Origem);
        const qsizetype Listagem = Bytes.indexOf(QByteArrayLiteral("PK\x01\x02"));
        if (!Bytes.startsWith(QByteArrayLiteral("PK\x03\x04")) || Listagem < 0)
            return QString();
        Bytes[14] = char(Bytes[14] ^ 0x5A);
        Bytes[Listagem + 16] = char(Bytes[Listagem + 16] ^ 0x5A);
        Pasta.Grava(QStringLiteral("pacotes/") + Nome, Bytes);
        return Pasta.Arquivo(QStringLiteral("pacotes/") + Nome);
    };
    const auto Danificado = [](const QString& Arquivo, bool Banco) {
        return QStringLiteral("O arquivo ") + QDir::toNativeSeparators(Arquivo) +
               (Banco ? QStringLiteral(
                            ", cópia de segurança da base de dados deste programa, está danificado ou "
                            "incompleto.")
                      : QStringLiteral(
                            ", cópia de segurança de uma declaração deste programa, está danificado ou "
                            "incompleto."));
    };
    const QString Uma = Pacote(QStringLiteral("uma.dbk"), {Decl0});
    Pasta.Grava(QStringLiteral("outros/leiame.txt"), QByteArray(64 * 1024, 'x'));
    const QString Outro =
        Pacote(QStringLiteral("outro.dbk"), {Pasta.Arquivo(QStringLiteral("outros/leiame.txt"))});
    const QString CrcBanco = CrcErrado(Bom, QStringLiteral("crc.cmp"));
    const QString CrcUma = CrcErrado(Uma, QStringLiteral("crc.dbk"));
    ASSERT_FALSE(CrcBanco.isEmpty() || CrcUma.isEmpty());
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
        {"não é um pacote de uma declaração", Lixo, false, Descompressao, NaoEPacote(Lixo, false)},
        {"truncado", Truncado, true, Descompressao, Danificado(Truncado, true)},
        {"de uma declaração, truncado", Corta(Uma, QStringLiteral("truncado.dbk")), false, Descompressao,
         Danificado(Pasta.Arquivo(QStringLiteral("pacotes/truncado.dbk")), false)},
        {"CRC errado", CrcBanco, true, Descompressao, Danificado(CrcBanco, true)},
        {"de uma declaração, CRC errado", CrcUma, false, Descompressao, Danificado(CrcUma, false)},
        {"de uma declaração, truncado, como do banco", Pasta.Arquivo(QStringLiteral("pacotes/truncado.dbk")),
         true, Descompressao, NaoEPacote(Pasta.Arquivo(QStringLiteral("pacotes/truncado.dbk")), true)},
        {"de outro conteúdo, truncado", Corta(Outro, QStringLiteral("outro-truncado.dbk")), false,
         Descompressao, NaoEPacote(Pasta.Arquivo(QStringLiteral("pacotes/outro-truncado.dbk")), false)},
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
        FechaSemMudar(Antes);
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
        FechaSemMudar(Antes);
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
            FechaSemMudar(Antes);
        }
    }
    EXPECT_TRUE(Abre(1));
    EXPECT_EQ(BancosTeste::Valor(Sao, ContaItens), "3000");
}

// A sound declaration with four bytes changed: the first pointer page of RDB$PAGES (page 3) names
// itself as the next one, and the engine's full validation goes round it without end, taking
// memory as it goes. Both restores end by themselves, refusing the package as not checked with
// the memory bound passed and no child past what the kernel allows it; Cancelar, pressed while
// such a check runs, ends it at once. The data folder is byte for byte what it was, no child is
// left, and the sound declaration still opens.
TEST_F(FormAssistRestCopSegTest, ValidacaoQueGiraSemFimNaoPassaDaMemoriaEPodeSerCancelada) {
    const QString Catalogo = BancosTeste::ArquivoDados(NomeBancoCatalogo.toString());
    const QString Decl0 = BancosTeste::ArquivoDados(Declaracao(0));
    const QString Sao = BancosTeste::ArquivoDados(Declaracao(1));
    const QString Decl2 = BancosTeste::ArquivoDados(Declaracao(2));
    TColecao::LiberaBancos();
    QByteArray Girante = ConteudoArquivo(Sao);
    // The page size, from the database's header; page 3 is the first pointer page (type 4).
    const qint64 Pagina = quint8(Girante.at(16)) | (qint64(quint8(Girante.at(17))) << 8);
    ASSERT_GE(Girante.size(), 4 * Pagina);
    ASSERT_EQ(quint8(Girante.at(3 * Pagina)), 4);
    const quint32 Tres = qToLittleEndian<quint32>(3);
    Girante.replace(3 * Pagina + 20, 4, QByteArray(reinterpret_cast<const char*>(&Tres), 4));
    Pasta.Grava(QStringLiteral("girante/") + Declaracao(1), Girante);
    const QString Arquivo = Pasta.Arquivo(QStringLiteral("girante/") + Declaracao(1));
    const QString Cmp = Pacote(QStringLiteral("girante.cmp"), {Catalogo, Decl0, Arquivo, Decl2});
    const QString Dbk = Pacote(QStringLiteral("girante.dbk"), {Arquivo});
    constexpr qint64 Mega = qint64(1) << 20;
    constexpr qint64 Giga = qint64(1) << 30;
    struct Caso {
        const char* Nome;
        bool Banco;
        qint64 Memoria; // the children's bound
        bool Cancela;   // Cancelar pressed once the looping child has taken a GiB
    };
    const Caso Casos[] = {
        {"banco inteiro", true, 640 * Mega, false},
        {"uma declaração", false, 640 * Mega, false},
        {"banco inteiro, cancelada", true, 3 * Giga, true},
        {"uma declaração, cancelada", false, 3 * Giga, true},
    };
    const TSomasArquivos Antes = SomasArquivos(ObtemPastaDados());
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        DefineLimitesDoMotor([&c](qint64) {
            TLimitesFilho l;
            l.Memoria = c.Memoria;
            l.SilencioMs = 60000;
            l.DuracaoMs = 600000;
            return l;
        });
        Mensagens.Limpa();
        // Whatever the runner does, no child may take the machine: one past this is killed here.
        const TMemoriaFilhos Memoria(c.Memoria + Giga + 512 * Mega);
        QTimer Cancelar;
        bool Cancelou = false;
        QObject::connect(&Cancelar, &QTimer::timeout, [&] {
            if (c.Cancela && !Cancelou && Memoria.Pico() > Giga && Form && Form->CancelBtn->isEnabled()) {
                Cancelou = true;
                // The check's length unknown, the gauge shows work going on.
                EXPECT_EQ(Form->Gauge1->maximum(), 0);
                Form->CancelBtn->click();
            }
        });
        Cancelar.start(20);
        Restaura(c.Banco ? Cmp : Dbk, c.Banco);
        Cancelar.stop();
        EXPECT_EQ(Memoria.Mortos(), 0);
        EXPECT_LE(Memoria.Pico(), c.Memoria + Giga);
        EXPECT_FALSE(TMemoriaFilhos::HaDescendentes());
        if (c.Cancela) {
            EXPECT_TRUE(Cancelou);
            EXPECT_EQ(Form->ResultadoModal(), mrCancel);
        } else {
            ASSERT_EQ(Form->PaginaAtual, 5);
            Captura("nao-verificado");
            EXPECT_EQ(
                Form->LbErro->text(),
                "Houve um erro na restauração de cópia de segurança.\nO banco de dados " + Declaracao(1) +
                    " da cópia de segurança não pôde ser verificado; nenhum defeito foi encontrado nele. A "
                    "verificação passou do limite de 640 MB de memória.");
            Form->BtnOK->click();
        }
        FechaSemMudar(Antes);
    }
    DefineLimitesDoMotor({});
    EXPECT_TRUE(Abre(1));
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
