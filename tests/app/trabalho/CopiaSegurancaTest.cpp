// The backup and the restore without a window: the diskettes a package takes, and the backup, the
// whole-database restore and the one-declaration restore killed at each step in another process
// (with the program's start after them) leaving the old set or the new one, never a mix.

#include "CopiaSeguranca.h"
#include "BancosCopiaTeste.h"
#include "CatalogoTeste.h"
#include "FabricaColecoesBanco.h"
#include "GravadorMensagens.h"
#include "IBColecaoVelt.h"
#include "ProcessoFilho.h"
#include "ProcessoInterrompido.h"
#include "SubstituicaoArquivos.h"
#include "ValidacaoCopia.h"
#include "db/BancoFb.h"

#include <QSet>

#include <string>

#include <gtest/gtest.h>

namespace {

class CopiaSegurancaTest : public TBancosCopiaTeste<TCatalogoTeste> {
protected:
    void TearDown() override {
        ErroBancoPrincipal = false;
        ErroBancoDeclaracao = false;
        TBancosCopiaTeste::TearDown();
    }
};

} // namespace

TEST(QtdeDisquetes, CincoMiBComecamOSegundo) {
    EXPECT_EQ(QtdeDisquetes(0), 1);
    EXPECT_EQ(QtdeDisquetes(5242880 / 128 - 1), 1);
    EXPECT_EQ(QtdeDisquetes(5242880 / 128), 2);
    EXPECT_EQ(QtdeDisquetes(3 * 5242880 / 128), 4);
}

// ---- Killed in another process -------------------------------------------------------------------

namespace {

// The other process: with VELT_TESTE_COPIA "<backup|restore|declaracao>:<stop>:<package>" it runs a
// backup to the package, or the restore of it (of the whole database or of one declaration), says "parado" at
// that step and waits to be killed; "fim" when the run never reached it.
void CopiaInterrompida(const QString& Modo, int Parada, const QString& Pacote) {
    TGravadorMensagens Mensagens;
    InstalaColecoesBanco();
    DefineProgramaFilhos(QStringLiteral(VELT_PROGRAMA_VELT2007));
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
TEST_F(CopiaSegurancaTest, CopiaMortaEmCadaPassoDeixaOPacoteAnteriorOuONovo) {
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
TEST_F(CopiaSegurancaTest, RestauracaoMortaEmCadaPassoDeixaOAntigoOuONovo) {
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
TEST_F(CopiaSegurancaTest, CatalogoQueRecusaALinhaDesfazAEntradaDoBanco) {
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
TEST_F(CopiaSegurancaTest, RestauracaoDeUmaDeclaracaoMortaEmCadaPassoTrazArquivoELinhaJuntos) {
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
TEST_F(CopiaSegurancaTest, PartidaRemovePastasDeRestauracoesMortas) {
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
