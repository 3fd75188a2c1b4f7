/*
 * Exercises a journalled replacement of database files in a data folder, and the recovery that
 * follows an interrupted one, by comparing checksums of the folder before and after. The fixture
 * writes a current set and an unpacked package, plans a replacement from what the folders list,
 * and runs it with a hook that can throw, delete a file or wait to be killed at a chosen point.
 * The hook is shared static state, so it has to be cleared before a later run or recovery that
 * should go through undisturbed. After a stop, recovery must give exactly the old set or exactly
 * the new one, depending on whether the journal was already committed. Refused plans and
 * unacceptable journals must leave the tree as it was, and a last fixture checks the separate
 * journal used for renaming a declaration database.
 */
#include "SubstituicaoArquivos.h"
#include "BancosTeste.h"
#include "IBColecao.h"
#include "Ni.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "ProcessoInterrompido.h"
#include "ProcessoSeguraBanco.h"
#include "db/BancoFb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace BancosTeste;
using TPonto = TSubstituicaoArquivos::TPontoTeste;

namespace {

const QString DeclaracaoA = NomeBancoDeclaracao(QStringLiteral("12345678909"), QStringLiteral("2006"));
const QString DeclaracaoB = NomeBancoDeclaracao(QStringLiteral("11222333000181"), QStringLiteral("2006"));
const QString DeclaracaoC = NomeBancoDeclaracao(QStringLiteral("98765432100"), QStringLiteral("2006"));
const QString PastaPacote = QStringLiteral("TEMP/Restauracao");

// Checksums of every file below a folder, by path: what "old set", "new set" and "untouched" are
// checked against.
using TSomas = QMap<QString, QByteArray>;

// Without Recursivo only the files directly in Pasta count, so a scan of DADOS leaves out what is
// under TEMP. Folders never get an entry: one that appears empty goes unnoticed here, which is why
// some tests also look for folders by name.
TSomas Somas(const QString& Pasta, bool Recursivo) {
    TSomas Mapa;
    QDirIterator i(Pasta, QDir::Files | QDir::Hidden | QDir::System,
                   Recursivo ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (i.hasNext()) {
        const QString Caminho = i.next();
        QFile f(Caminho);
        // A file that can't be opened still gets an entry, with a text no hexadecimal digest can
        // equal. It therefore shows up as a difference instead of looking absent.
        const QByteArray Soma =
            f.open(QIODevice::ReadOnly)
                ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()
                : QByteArray("<ilegível>");
        Mapa[QDir(Pasta).relativeFilePath(Caminho)] = Soma;
    }
    return Mapa;
}

// Gives the same hexadecimal SHA-256 as Somas, so an expected map can be written from the bytes
// alone, before the files are in place.
QByteArray Soma(const QByteArray& Bytes) {
    return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex();
}

// A stop of the work where the hook says, as a kill would leave it (nothing after it runs).
struct TParada {};

// The data folder starts with the catalog, A, B, the template and an options file. The package
// replaces the catalog and A and adds C, while B has no successor, so one run covers a file
// replaced, one added and one dropped.
class TSubstituicao : public TColecaoTeste {
protected:
    void SetUp() override {
        TColecaoTeste::SetUp();
        // The current set, the template and a file of another kind that no replacement touches.
        Grava("Velt.FDB", "catálogo atual");
        Grava(DeclaracaoA, "declaração A atual");
        Grava(DeclaracaoB, "declaração B atual");
        Grava(NomeBancoModelo.toString(), "modelo");
        Grava("Velt.ini", "opções");
        // The package unpacked in its own folder: the catalog in another case, A again, and C.
        Grava(PastaPacote + "/VELT.FDB", "catálogo novo");
        Grava(PastaPacote + "/" + DeclaracaoA, "declaração A nova");
        Grava(PastaPacote + "/" + DeclaracaoC, "declaração C nova");
        // Taken once the files are written and before anything moves. The scan is flat, so the
        // package under TEMP is not part of the old set and has its own map, Pacote.
        Antigo = Somas(Dados(), false);
        // The keys keep the package's spelling. QMap compares them with case, so a catalog still
        // called Velt.FDB after the run would not match VELT.FDB. The template and Velt.ini keep
        // the contents they had.
        Novo = {{"VELT.FDB", Soma("catálogo novo")},
                {DeclaracaoA, Soma("declaração A nova")},
                {DeclaracaoC, Soma("declaração C nova")},
                {NomeBancoModelo.toString(), Soma("modelo")},
                {"Velt.ini", Soma("opções")}};
        Pacote = Somas(Dados(PastaPacote), false);
    }
    void TearDown() override {
        // The hook outlives the test object and may hold references to locals of the test body, so
        // it goes before the next test can run anything.
        TSubstituicaoArquivos::DefineGanchoTeste({});
        TColecaoTeste::TearDown();
    }

    void Grava(const QString& Nome, const QByteArray& Conteudo) { Pasta.Grava("DADOS/" + Nome, Conteudo); }
    QString Dados(const QString& Nome = {}) const {
        return Nome.isEmpty() ? Pasta.Arquivo("DADOS") : Pasta.Arquivo("DADOS/" + Nome);
    }

    // The whole-database replacement: every database but the template goes, the package comes in.
    static TSubstituicaoArquivos Restauracao() {
        // This only builds the plan; the files move in Executa. The names come from the folders as
        // they are at this moment, so a plan made before the files change again can be out of date
        // by the time it runs.
        TSubstituicaoArquivos s;
        for (const QString& c : ListaArquivos(ObtemPastaDados(), QStringLiteral("VELT*.FDB"))) {
            const QString Nome = QFileInfo(c).fileName();
            // The template matches VELT*.FDB too, so it has to be skipped by name, and without
            // regard to case, or the replacement would take it away.
            if (Nome.compare(NomeBancoModelo, Qt::CaseInsensitive) != 0)
                s.Retira(Nome);
        }
        const QString Origem = JuntaCaminho(ObtemPastaDados(), PastaPacote);
        // Each file comes in under the name it has in the package. With the fixture's files,
        // Velt.FDB is taken out and VELT.FDB brought in as two separate entries of the plan.
        for (const QString& c : ListaArquivos(Origem, QStringLiteral("*.FDB")))
            s.Traz(c, QFileInfo(c).fileName());
        return s;
    }

    // The data folder holds the set given, and nothing of the replacement is left over.
    void ConfereDados(const TSomas& Esperado, const char* Qual) {
        // Comparing whole maps catches a surplus file as well as a missing or changed one, such as
        // B still present next to the new set.
        EXPECT_EQ(Somas(Dados(), false), Esperado) << Qual;
        EXPECT_FALSE(QFileInfo::exists(Dados("TEMP/Substituicao.jnl"))) << Qual;
        EXPECT_FALSE(QFileInfo::exists(Dados("TEMP/Substituicao.jnl.tmp"))) << Qual;
        EXPECT_FALSE(QFileInfo::exists(Dados("TEMP/Anterior"))) << Qual;
        // The set-aside files go after the run, by a thread of their own.
        AguardaArquivosDescartados();
        EXPECT_EQ(QDir(Dados("TEMP"))
                      .entryList({PrefixoPastaDescarte.toString() + u'*'},
                                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList())
            << Qual;
    }

    // The points of a whole run, in order.
    std::vector<TPonto> PontosDeUmaExecucao() {
        // This is a real run: it empties the package and leaves the new set in place, so a caller
        // needs Refaz before it can run the replacement again. The hook refers to the local vector
        // and is cleared before the function returns.
        std::vector<TPonto> Pontos;
        TSubstituicaoArquivos::DefineGanchoTeste([&](TPonto p) { Pontos.push_back(p); });
        EXPECT_TRUE(Restauracao().Executa());
        TSubstituicaoArquivos::DefineGanchoTeste({});
        return Pontos;
    }

    // Back to the fixture's files after a run.
    void Refaz() {
        // The folder is removed first because SetUp only writes files: a C brought in by the
        // previous run, or links and leftovers under TEMP, would otherwise remain and be counted
        // in Antigo.
        QDir(Dados()).removeRecursively();
        SetUp();
    }

    // Whether a stop at that point leaves the old set once recovered (else the new).
    static bool VoltaAoAntigo(TPonto p) { return p != TPonto::Confirmado && p != TPonto::AnterioresApagados; }

    TSomas Antigo;
    TSomas Novo;
    TSomas Pacote;
};

} // namespace

// The flat scan of the package folder must come back empty, which tells a move from a copy. The
// recovery afterwards finds no journal and must leave the new set alone.
TEST_F(TSubstituicao, TrocaOConjuntoInteiroSemSobras) {
    ASSERT_TRUE(Restauracao().Executa());
    ConfereDados(Novo, "after the run");
    EXPECT_TRUE(Somas(Dados(PastaPacote), false).isEmpty()) << "the new files were moved, not copied";
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_EQ(RecuperaSubstituicaoInterrompida(), TResultadoRecuperacao::SemDiario);
    EXPECT_EQ(Somas(Dados(), false), Novo);
}

// A kill while the thread deletes the set-aside files leaves their folder: the next recovery takes
// it, and follows no link of that name.
TEST_F(TSubstituicao, SeparadosQueUmaParadaDeixouVaoNaRecuperacaoSeguinte) {
    Pasta.Grava("DADOS/TEMP/DescarteAbc123/" + DeclaracaoA, "separado");
    Pasta.Grava("DADOS/TEMP/DescarteAbc123/Velt.FDB", "separado");
    Pasta.Grava("fora/Velt.FDB", "de fora");
    // The link has the prefix of the set-aside folders but leads outside the data folder. If the
    // cleaning went through it, fora/Velt.FDB would be lost.
    ASSERT_EQ(symlink(QFile::encodeName(Pasta.Arquivo("fora")).constData(),
                      QFile::encodeName(Dados("TEMP/DescarteLigado")).constData()),
              0);
    EXPECT_EQ(RecuperaSubstituicaoInterrompida(), TResultadoRecuperacao::SemDiario);
    // There is no wait for the deleting thread here: the folder must already be gone when the
    // recovery returns, even though its result is SemDiario.
    EXPECT_FALSE(QFileInfo::exists(Dados("TEMP/DescarteAbc123")));
    EXPECT_EQ(Pasta.Le("fora/Velt.FDB"), "de fora");
    EXPECT_EQ(Somas(Dados(), false), Antigo);
}

// Anterior holding something besides the set-aside files keeps it: only those files go.
TEST_F(TSubstituicao, AnteriorComOutroArquivoGuardaOArquivo) {
    Pasta.Grava("DADOS/TEMP/Anterior/leia-me.txt", "do usuário");
    ASSERT_TRUE(Restauracao().Executa());
    AguardaArquivosDescartados();
    EXPECT_EQ(Somas(Dados(), false), Novo);
    // ConfereDados can't be used in this test, since it requires Anterior to be gone. Here the
    // folder must remain, with the user's file as its only entry.
    EXPECT_EQ(QDir(Dados("TEMP/Anterior")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"leia-me.txt"});
    EXPECT_EQ(Pasta.Le("DADOS/TEMP/Anterior/leia-me.txt"), "do usuário");
}

// A first run without stops records the points; then each index gets its own run, from fresh
// files, that stops there. The recorded point at that index decides which set the recovery has to
// produce.
TEST_F(TSubstituicao, ParadaEmCadaPassoDeixaOAntigoOuONovoDepoisDaRecuperacao) {
    const std::vector<TPonto> Pontos = PontosDeUmaExecucao();
    // The journal, 3 files set aside and 3 brought in, the commit and the cleaning.
    ASSERT_EQ(Pontos.size(), 11u);
    for (std::size_t Parada = 0; Parada < Pontos.size(); ++Parada) {
        SCOPED_TRACE("stopped at point " + std::to_string(Parada));
        Refaz();
        std::size_t Vistos = 0;
        TSubstituicaoArquivos::DefineGanchoTeste([&](TPonto) {
            // The count starts at zero and goes up after the comparison, so Parada 0 throws on the
            // first call and Parada 10 on the eleventh and last.
            if (Vistos++ == Parada)
                throw TParada();
        });
        // The exception has to leave Executa without being handled on the way. If Executa caught
        // it and put the files back itself, there would be nothing left for the recovery to do.
        EXPECT_THROW(Restauracao().Executa(), TParada);
        TSubstituicaoArquivos::DefineGanchoTeste({});
        // The journal must outlast even the last point, AnterioresApagados. Without it the
        // recovery would answer SemDiario and not NovosConcluidos.
        ASSERT_TRUE(QFileInfo::exists(Dados("TEMP/Substituicao.jnl")));

        const bool Antigo_ = VoltaAoAntigo(Pontos[Parada]);
        EXPECT_EQ(RecuperaSubstituicaoInterrompida(), Antigo_ ? TResultadoRecuperacao::AnterioresDevolvidos
                                                              : TResultadoRecuperacao::NovosConcluidos);
        ConfereDados(Antigo_ ? Antigo : Novo, "recovered");
        // Going back also returns the new files to the package, so the same restoration can be
        // tried again. When the new set is completed, those files stay in the data folder and the
        // package is not compared.
        if (Antigo_) {
            EXPECT_EQ(Somas(Dados(PastaPacote), false), Pacote) << "the package is whole again";
        }
        EXPECT_EQ(Mensagens.Quantidade(), 0u);
    }
}

TEST_F(TSubstituicao, DiarioDizOEstadoEUmaLinhaPorArquivo) {
    QByteArray Iniciado;
    // One run gives both states: the journal is copied as soon as it is first written, then the
    // run stops right after the commit, while the file is still on disk.
    TSubstituicaoArquivos::DefineGanchoTeste([&](TPonto p) {
        if (p == TPonto::DiarioGravado)
            Iniciado = Pasta.Le("DADOS/TEMP/Substituicao.jnl");
        if (p == TPonto::Confirmado)
            throw TParada();
    });
    EXPECT_THROW(Restauracao().Executa(), TParada);
    // In name order: the catalog, then B's CNPJ before A's CPF.
    QByteArray Arquivos = "ANTERIOR\tVelt.FDB\n";
    for (const QString& n : {DeclaracaoB, DeclaracaoA})
        Arquivos += "ANTERIOR\t" + n.toUtf8() + "\n";
    Arquivos += "NOVO\tVELT.FDB\tTEMP/Restauracao/VELT.FDB\n";
    for (const QString& n : {DeclaracaoA, DeclaracaoC})
        Arquivos += "NOVO\t" + n.toUtf8() + "\tTEMP/Restauracao/" + n.toUtf8() + "\n";
    Arquivos += "FIM\n";
    EXPECT_EQ(Iniciado, "INICIADA\n" + Arquivos);
    // Only the first line changes between the two states, from INICIADA to CONFIRMADA. The list of
    // files must stay byte for byte the same, closed by FIM.
    EXPECT_EQ(Pasta.Le("DADOS/TEMP/Substituicao.jnl"), "CONFIRMADA\n" + Arquivos);
    // The old files wait, whole, until the journal goes.
    for (const QString& Nome : {QStringLiteral("Velt.FDB"), DeclaracaoA, DeclaracaoB})
        EXPECT_EQ(Soma(Pasta.Le("DADOS/TEMP/Anterior/" + Nome)), Antigo[Nome]) << Nome;
}

TEST_F(TSubstituicao, RecuperacaoInterrompidaTerminaNaVezSeguinte) {
    // Stopped with everything moved but not committed: the recovery puts six files back.
    for (int Parada = 0; Parada < 6; ++Parada) {
        SCOPED_TRACE("recovery stopped after move " + std::to_string(Parada));
        Refaz();
        // Stopping at NovosTrazidos leaves the most to undo: three new files to return to the
        // package and three old ones to return to the data folder, with the journal still
        // uncommitted.
        TSubstituicaoArquivos::DefineGanchoTeste([](TPonto p) {
            if (p == TPonto::NovosTrazidos)
                throw TParada();
        });
        EXPECT_THROW(Restauracao().Executa(), TParada);
        int Devolvidos = 0;
        TSubstituicaoArquivos::DefineGanchoTeste([&](TPonto p) {
            // The left side is tested first, so Devolvidos counts only the files put back and no
            // other point. With Parada 5 all six are back when the stop comes, yet the journal
            // must still be there, because the second recovery is expected to answer
            // AnterioresDevolvidos and not SemDiario.
            if (p == TPonto::ArquivoDevolvido && Devolvidos++ == Parada)
                throw TParada();
        });
        EXPECT_THROW(RecuperaSubstituicaoInterrompida(), TParada);
        TSubstituicaoArquivos::DefineGanchoTeste({});
        EXPECT_EQ(RecuperaSubstituicaoInterrompida(), TResultadoRecuperacao::AnterioresDevolvidos);
        ConfereDados(Antigo, "recovered twice");
        EXPECT_EQ(Somas(Dados(PastaPacote), false), Pacote);
    }
}

TEST_F(TSubstituicao, FalhaNoMeioDevolveOAntigoNaHora) {
    // The last new file is gone when its turn comes.
    int Trazidos = 0;
    TSubstituicaoArquivos::DefineGanchoTeste([&](TPonto p) {
        // The new files come in as VELT.FDB, A, then C. When the second has arrived, C is deleted
        // from the package, so the third move fails with three old files set aside and two new
        // ones in place.
        if (p == TPonto::ArquivoTrazido && ++Trazidos == 2)
            QFile::remove(Dados(PastaPacote + "/" + DeclaracaoC));
    });
    EXPECT_FALSE(Restauracao().Executa());
    // No recovery is called here: Executa has to undo its own moves and remove the journal before
    // it returns false. The message says the earlier files were kept, not that no file was
    // altered, since some had already moved.
    ConfereDados(Antigo, "after the failure");
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(Mensagens.Ultima().Texto.contains("Não foi possível mover o arquivo"))
        << Mensagens.Ultima().Texto;
    EXPECT_TRUE(Mensagens.Ultima().Texto.endsWith("Os arquivos anteriores foram mantidos."));
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
}

TEST_F(TSubstituicao, JornalInterrompidoEhRecuperadoAntesDeUmaNova) {
    TSubstituicaoArquivos::DefineGanchoTeste([](TPonto p) {
        if (p == TPonto::NovosTrazidos)
            throw TParada();
    });
    EXPECT_THROW(Restauracao().Executa(), TParada);
    TSubstituicaoArquivos::DefineGanchoTeste({});
    // A run planned over what the stop left puts the old set back and does nothing more: its plan
    // no longer holds.
    TSubstituicaoArquivos s = Restauracao();
    EXPECT_FALSE(s.Executa());
    ConfereDados(Antigo, "after the recovery");
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, s.GetMensagem());
    EXPECT_TRUE(s.GetMensagem().endsWith("Nenhum arquivo foi alterado."));
    // Restauracao lists the folders again, now with the old set and the package back in place, so
    // this new plan holds and the run succeeds.
    ASSERT_TRUE(Restauracao().Executa());
    ConfereDados(Novo, "after the next run");
}

// ---- Killed in another process -------------------------------------------------------------------

namespace {

// The other process of the kill test: with VELT_TESTE_SUBSTITUICAO it runs the replacement of the
// program folder it was given, says "parado" at that point and waits to be killed.
void SubstituicaoInterrompida(int Parada) {
    TGravadorMensagens Mensagens;
    int Vistos = 0;
    TSubstituicaoArquivos::DefineGanchoTeste([&](TPonto) {
        if (Vistos++ != Parada)
            return;
        ParaEEsperaOFim();
    });
    // Repeats the plan of the fixture's Restauracao, which is a protected member and out of reach
    // of a free function. The two must stay alike, because Parada is an index into the points
    // recorded from the fixture's run.
    TSubstituicaoArquivos s;
    for (const QString& c : ListaArquivos(ObtemPastaDados(), QStringLiteral("VELT*.FDB"))) {
        if (QFileInfo(c).fileName().compare(NomeBancoModelo, Qt::CaseInsensitive) != 0)
            s.Retira(QFileInfo(c).fileName());
    }
    for (const QString& c :
         ListaArquivos(JuntaCaminho(ObtemPastaDados(), PastaPacote), QStringLiteral("*.FDB")))
        s.Traz(c, QFileInfo(c).fileName());
    // The hook should stop the process inside this call. If Executa returns, _Exit ends the
    // process at once with code 2, without running destructors or going back to the test
    // framework.
    s.Executa();
    std::_Exit(2); // never stopped
}

} // namespace

TEST(SubstituicaoInterrompidaAuxiliar, Trabalho) {
    const QByteArray Parada = qgetenv("VELT_TESTE_SUBSTITUICAO");
    // In an ordinary run of the tests the variable isn't set, so this one is skipped. Point 0
    // arrives as the text "0", which isn't empty and so still runs.
    if (Parada.isEmpty())
        GTEST_SKIP();
    SubstituicaoInterrompida(Parada.toInt());
}

// A thrown TParada still unwinds the stack and runs destructors; a killed process does neither.
// This repeats the stops in a child process, so that the recovery can count only on what had
// reached the disk.
TEST_F(TSubstituicao, MortaEmCadaPassoEmOutroProcessoDeixaOAntigoOuONovo) {
    const std::vector<TPonto> Pontos = PontosDeUmaExecucao();
    // With no recorded points the loop below would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(Pontos.empty());
    for (std::size_t Parada = 0; Parada < Pontos.size(); ++Parada) {
        SCOPED_TRACE("killed at point " + std::to_string(Parada));
        Refaz();
        ASSERT_TRUE(MataOutroProcessoAoParar("VELT_TESTE_SUBSTITUICAO", QString::number(Parada),
                                             "SubstituicaoInterrompidaAuxiliar.Trabalho"));

        const bool Antigo_ = VoltaAoAntigo(Pontos[Parada]);
        EXPECT_EQ(RecuperaSubstituicaoInterrompida(), Antigo_ ? TResultadoRecuperacao::AnterioresDevolvidos
                                                              : TResultadoRecuperacao::NovosConcluidos);
        ConfereDados(Antigo_ ? Antigo : Novo, "recovered after the kill");
        EXPECT_EQ(Mensagens.Quantidade(), 0u);
    }
}

// ---- Refusals: nothing moves ---------------------------------------------------------------------

TEST_F(TSubstituicao, ArquivoSeguroPorOutroProcessoRecusadoAntesDeMoverAlgo) {
    // A real database for the other process to hold: the current catalog.
    CriaBanco(Dados("Velt.FDB"), VersaoAtual, 2);
    // The scan is recursive and starts above DADOS, so it also covers the package and whatever is
    // under TEMP. It is taken after the database is created, whose bytes replaced the fixture's
    // text.
    const TSomas Antes = Somas(Pasta.Caminho(), true);
    TProcessoSeguraBanco Outro(Dados("Velt.FDB"));
    ASSERT_TRUE(Outro.Pronto()) << Outro.Erros().toStdString();

    TSubstituicaoArquivos s = Restauracao();
    EXPECT_FALSE(s.Executa());
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, "O arquivo " + QDir::toNativeSeparators(Dados("Velt.FDB")) +
                                            " está sendo utilizado por outro aplicativo. Nenhum arquivo foi "
                                            "alterado.");
    EXPECT_EQ(s.GetMensagem(), Mensagens.Ultima().Texto);
    EXPECT_EQ(Somas(Pasta.Caminho(), true), Antes);
    // An empty Anterior would not show in the checksums, so it is looked for by name: the refusal
    // must come before the folder is even created.
    EXPECT_FALSE(QFileInfo::exists(Dados("TEMP/Anterior")));

    EXPECT_EQ(Outro.Libera(), 0);
    // The same replacement, planned again, now succeeds, which shows that the other process's hold
    // was the only obstacle. The real catalog is set aside, so Novo is still the expected result.
    EXPECT_TRUE(Restauracao().Executa());
    ConfereDados(Novo, "once the file is let go");
}

TEST_F(TSubstituicao, ArquivoAbertoNestePrograma) {
    CriaBanco(Dados(PastaPacote + "/VELT.FDB"), VersaoAtual, 2);
    // Here the file in use is one to be brought in, not one to be taken out, and this process
    // holds it itself. The refusal has its own wording, different from the one for another
    // application.
    TBancoFb Banco(Dados(PastaPacote + "/VELT.FDB"));
    Banco.SetSenha(TColecao::SenhaBanco());
    Banco.Conecta();
    // Taken after Conecta, so anything that connecting may write to the file isn't mistaken for a
    // change made by the refused run.
    const TSomas Antes = Somas(Pasta.Caminho(), true);
    EXPECT_FALSE(Restauracao().Executa());
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(Mensagens.Ultima().Texto.contains("está aberto neste programa")) << Mensagens.Ultima().Texto;
    EXPECT_EQ(Somas(Pasta.Caminho(), true), Antes);
}

TEST_F(TSubstituicao, PedidosRecusadosNaoMudamNada) {
    struct TCaso {
        const char* Nome;
        // Receives a plan that is already good and adds one request, or prepares the disk, so that
        // the run is refused for that reason.
        std::function<void(TPastaTemporaria&, TSubstituicaoArquivos&)> Prepara;
        const char* Texto; // a part of the message
    };
    const QString Pacote_ = Dados(PastaPacote);
    const TCaso Casos[] = {
        {"origem fora dos dados",
         [](TPastaTemporaria& p, TSubstituicaoArquivos& s) {
             // The file really exists, so the refusal can only be about where it is and not about
             // a missing source.
             p.Grava("fora/Velt.FDB", "x");
             s.Traz(p.Arquivo("fora/Velt.FDB"), "Novo.FDB");
         },
         "não está na pasta de dados"},
        {"origem por uma ligação para fora",
         [](TPastaTemporaria& p, TSubstituicaoArquivos& s) {
             p.Grava("fora/Velt.FDB", "x");
             ASSERT_EQ(symlink(QFile::encodeName(p.Arquivo("fora")).constData(),
                               QFile::encodeName(p.Arquivo("DADOS/TEMP/ligada")).constData()),
                       0);
             // The path starts inside the data folder but passes through a link that leaves it.
             // Checking the text of the path would accept it; the link has to be resolved.
             s.Traz(p.Arquivo("DADOS/TEMP/ligada/Velt.FDB"), "Novo.FDB");
         },
         "não está na pasta de dados"},
        {"origem que é uma ligação",
         [&](TPastaTemporaria& p, TSubstituicaoArquivos& s) {
             // This link stays inside the data folder and points to an ordinary package file. It
             // is refused for being a link, not for where it leads.
             ASSERT_EQ(symlink(QFile::encodeName(Pacote_ + "/VELT.FDB").constData(),
                               QFile::encodeName(p.Arquivo("DADOS/TEMP/ligacao.fdb")).constData()),
                       0);
             s.Traz(p.Arquivo("DADOS/TEMP/ligacao.fdb"), "Novo.FDB");
         },
         "não é um arquivo comum"},
        {"origem ausente",
         [](TPastaTemporaria& p, TSubstituicaoArquivos& s) {
             s.Traz(p.Arquivo("DADOS/TEMP/falta.fdb"), "x.fdb");
         },
         "não foi encontrado"},
        {"nome com caminho",
         [&](TPastaTemporaria&, TSubstituicaoArquivos& s) { s.Traz(Pacote_ + "/VELT.FDB", "../Velt.FDB"); },
         "é inválido"},
        {"retirada com caminho",
         [](TPastaTemporaria&, TSubstituicaoArquivos& s) { s.Retira("TEMP/../Velt.FDB"); }, "é inválido"},
        {"mesmo nome duas vezes",
         [&](TPastaTemporaria&, TSubstituicaoArquivos& s) {
             // Destination names are compared without case: Velt.FDB and velt.fdb count as the
             // same file even though their sources differ.
             s.Traz(Pacote_ + "/VELT.FDB", "Velt.FDB");
             s.Traz(Pacote_ + "/" + DeclaracaoC, "velt.fdb");
         },
         "mais de uma vez"},
        {"sobra de outra substituição",
         [](TPastaTemporaria& p, TSubstituicaoArquivos& s) {
             // A set-aside file with the name of one about to be taken out would be overwritten by
             // it, so the run is refused. An unrelated file in Anterior, as in the earlier test
             // with leia-me.txt, doesn't stop it.
             p.Grava("DADOS/TEMP/Anterior/Velt.FDB", "de outra vez");
             s.Retira("Velt.FDB");
         },
         "de outra substituição"},
        {"pasta dos separados que leva para fora",
         [](TPastaTemporaria& p, TSubstituicaoArquivos&) {
             QDir().mkpath(p.Arquivo("fora"));
             // Set-aside files would land outside the data folder through this link, so Anterior
             // itself must be an ordinary folder.
             ASSERT_EQ(symlink(QFile::encodeName(p.Arquivo("fora")).constData(),
                               QFile::encodeName(p.Arquivo("DADOS/TEMP/Anterior")).constData()),
                       0);
         },
         "Anterior não é uma pasta comum"},
        {"pasta em lugar do arquivo",
         [](TPastaTemporaria& p, TSubstituicaoArquivos& s) {
             QDir().mkpath(p.Arquivo("DADOS/" + DeclaracaoC));
             s.Retira(DeclaracaoC);
         },
         "não é um arquivo comum"},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        Refaz();
        Mensagens.Limpa();
        TSubstituicaoArquivos s = Restauracao();
        c.Prepara(Pasta, s);
        // Taken after Prepara, whose own files and links belong to the starting state.
        const TSomas Antes = Somas(Pasta.Caminho(), true);
        // The names under TEMP are listed as well, since a folder created and left empty would not
        // change the checksums.
        const QStringList Pastas = QDir(Dados("TEMP")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_FALSE(s.Executa());
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_TRUE(Mensagens.Ultima().Texto.contains(QString::fromUtf8(c.Texto)))
            << Mensagens.Ultima().Texto;
        EXPECT_TRUE(Mensagens.Ultima().Texto.endsWith("Nenhum arquivo foi alterado."));
        EXPECT_EQ(Somas(Pasta.Caminho(), true), Antes);
        EXPECT_EQ(QDir(Dados("TEMP")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), Pastas);
    }
}

// ---- Damaged or foreign journals -----------------------------------------------------------------

TEST_F(TSubstituicao, DiarioDanificadoOuEstranhoNaoMudaNada) {
    struct TCaso {
        const char* Nome;
        QByteArray Diario;
        const char* Texto; // a part of the message
    };
    // These two lines are well formed and fit the fixture's files. The cases below reuse them, so
    // that a journal is refused for the part that was altered and not for the rest.
    const QByteArray a = "ANTERIOR\tVelt.FDB\n";
    const QByteArray n = "NOVO\tVELT.FDB\tTEMP/Restauracao/VELT.FDB\n";
    const char* Danificado = "está danificado ou não foi gravado por este programa";
    const char* Fora = "fora da pasta de dados";
    // The explicit lengths keep the NUL bytes: the line "com NUL" has 22 bytes, but built from a
    // plain C string it would end after the 13 of "NOVO\tVELT.FDB". In the last case the journal
    // is well formed and committed, but Outro.FDB is in neither the package nor the data folder,
    // so the new set can't be completed.
    const TCaso Casos[] = {
        {"vazio", "", Danificado},
        {"lixo", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), Danificado},
        {"de outro programa", "[Substituicao]\nEstado=1\n", Danificado},
        {"estado desconhecido", "TALVEZ\n" + a + n + "FIM\n", Danificado},
        {"cortado", "INICIADA\n" + a + n, Danificado},
        {"cortado no meio da linha", "INICIADA\n" + a + "NOVO\tVELT.F", Danificado},
        {"com NUL", "INICIADA\n" + a + QByteArray("NOVO\tVELT.FDB\0\tTEMP/x\n", 22) + "FIM\n", Danificado},
        {"linha repetida", "INICIADA\n" + a + a + n + "FIM\n", Danificado},
        {"anterior depois dos novos", "INICIADA\n" + n + a + "FIM\n", Danificado},
        {"nome com caminho", "INICIADA\nANTERIOR\t../Velt.FDB\nFIM\n", Danificado},
        {"origem absoluta", "INICIADA\n" + a + "NOVO\tVELT.FDB\t/etc/passwd\nFIM\n", Fora},
        {"origem acima dos dados", "INICIADA\n" + a + "NOVO\tVELT.FDB\tTEMP/../../fora/x\nFIM\n", Fora},
        {"origem por ligação", "CONFIRMADA\n" + a + "NOVO\tVELT.FDB\tTEMP/ligada/x\nFIM\n", Fora},
        {"confirmado sem o novo", "CONFIRMADA\n" + a + "NOVO\tOutro.FDB\tTEMP/Restauracao/Outro.FDB\nFIM\n",
         "que não existe"},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        Refaz();
        Mensagens.Limpa();
        // The file outside exists, so "TEMP/../../fora/x" and "TEMP/ligada/x" both reach something
        // real. They must be refused for leaving the data folder, not for leading nowhere.
        Pasta.Grava("fora/x", "de fora");
        // Refaz removed the link along with the data folder, so it is made again for each case;
        // symlink fails if the name is already taken.
        ASSERT_EQ(symlink(QFile::encodeName(Pasta.Arquivo("fora")).constData(),
                          QFile::encodeName(Dados("TEMP/ligada")).constData()),
                  0);
        // Something a wrong recovery could move back or delete. It must still be in Anterior,
        // unchanged, after the refusal.
        Pasta.Grava("DADOS/TEMP/Anterior/" + DeclaracaoB, "separado");
        Pasta.Grava("DADOS/TEMP/Substituicao.jnl", c.Diario);
        const TSomas Antes = Somas(Pasta.Caminho(), true);
        EXPECT_EQ(RecuperaSubstituicaoInterrompida(), TResultadoRecuperacao::Recusado);
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_TRUE(Mensagens.Ultima().Texto.contains(QString::fromUtf8(c.Texto)))
            << Mensagens.Ultima().Texto;
        EXPECT_TRUE(Mensagens.Ultima().Texto.endsWith("Nenhum arquivo foi alterado."));
        EXPECT_EQ(Somas(Pasta.Caminho(), true), Antes);

        // Nor does a new replacement act while that journal is there.
        Mensagens.Limpa();
        // A new run must not discard or overwrite the refused journal, which may be the only
        // record of where the files are.
        EXPECT_FALSE(Restauracao().Executa());
        EXPECT_EQ(Somas(Pasta.Caminho(), true), Antes);
    }
}

TEST_F(TSubstituicao, DiarioQueEhUmaLigacaoNaoEhSeguido) {
    TSubstituicaoArquivos::DefineGanchoTeste([](TPonto p) {
        if (p == TPonto::NovosTrazidos)
            throw TParada();
    });
    EXPECT_THROW(Restauracao().Executa(), TParada);
    TSubstituicaoArquivos::DefineGanchoTeste({});
    // The journal's content stays valid and uncommitted; only its place changes. If the link were
    // followed, the recovery would put the files back and answer AnterioresDevolvidos.
    ASSERT_TRUE(QFile::rename(Dados("TEMP/Substituicao.jnl"), Pasta.Arquivo("diario")));
    ASSERT_TRUE(QFile::link(Pasta.Arquivo("diario"), Dados("TEMP/Substituicao.jnl")));
    const TSomas Antes = Somas(Pasta.Caminho(), true);
    EXPECT_EQ(RecuperaSubstituicaoInterrompida(), TResultadoRecuperacao::Recusado);
    EXPECT_EQ(Somas(Pasta.Caminho(), true), Antes);
}

// ---- Real databases ------------------------------------------------------------------------------

TEST_F(TSubstituicao, BancosReaisAbremDepoisDaTroca) {
    // The two catalogs differ in their number of rows, 2 and 5, so the count read at the end tells
    // which of them is in place.
    CriaBanco(Dados("Velt.FDB"), VersaoAtual, 2);
    CriaBanco(Dados(PastaPacote + "/VELT.FDB"), VersaoAtual, 5);
    ASSERT_TRUE(Restauracao().Executa());
    EXPECT_EQ(Valor(Dados("VELT.FDB"), "SELECT COUNT(*) FROM LINHAS"), "5");
    EXPECT_FALSE(QFileInfo::exists(Dados("Velt.FDB")));
}

// ---- The rename journal of a declaration database ------------------------------------------------

class TDiarioRenomeacao : public TColecaoTeste {
protected:
    QString Diario() const { return JuntaCaminho(ObtemPastaTemp(), NomeDiarioRenomeacao.toString()); }
    // Joins the 8 digits of the root, the 4 of the branch and the check digits into a 14-digit
    // CNPJ. For "0001" the check digits are 81, giving 11222333000181, the number used for
    // DeclaracaoB.
    QString Nome(const char* Filial) const {
        const QString Base = QStringLiteral("11222333") + QLatin1String(Filial);
        return NomeBancoDeclaracao(Base + TCnpj::CalculaDVCnpj(Base), QStringLiteral("2006"));
    }
};

TEST_F(TDiarioRenomeacao, DiarioDanificadoOuCatalogoIlegivelFicaParaDepois) {
    const QString Anterior = Nome("0001"), Novo = Nome("0002");
    struct Caso {
        const char* Nome;
        QByteArray Conteudo; // empty: the journal as the program writes it
        std::size_t Mensagens;
    };
    // A journal that can't be accepted is reported with one message. A good journal that can't be
    // settled because the catalog can't be read is refused in silence, and stays for a later
    // attempt.
    const Caso Casos[] = {
        {"foreign text", "RENOMEACAO\nqualquer coisa\n", 1},
        {"a name leading out", "RENOMEACAO\n../Velt.FDB\n" + Novo.toUtf8() + "\nFIM\n", 1},
        {"no catalog to read", {}, 0},
    };
    ArquivoDados(Anterior);
    // Opening for writing is enough to create the empty file; the temporary QFile closes it at the
    // end of the statement. The test needs the file to exist, not to be a database.
    QFile(JuntaCaminho(ObtemPastaDados(), Anterior)).open(QIODevice::WriteOnly);
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        Mensagens.Limpa();
        ASSERT_TRUE(GravaDiarioRenomeacao(Anterior, Novo));
        // The journal is first written by the program and then replaced by the case's bytes, if it
        // has some, so the two share the same path.
        if (!c.Conteudo.isEmpty())
            Pasta.Grava(QStringLiteral("DADOS/TEMP/") + NomeDiarioRenomeacao.toString(), c.Conteudo);
        EXPECT_EQ(RecuperaRenomeacaoInterrompida(), TResultadoRenomeacao::Recusada);
        EXPECT_EQ(Mensagens.Quantidade(), c.Mensagens);
        // Refusal must keep both the journal and the database under its earlier name, or a later
        // recovery would have nothing to work from.
        EXPECT_TRUE(QFileInfo::exists(Diario()));
        EXPECT_TRUE(QFileInfo::exists(JuntaCaminho(ObtemPastaDados(), Anterior)));
        // Cleared by hand because the recovery kept it. This also leaves the last call below with
        // no journal to find.
        ApagaDiarioRenomeacao();
        EXPECT_FALSE(QFileInfo::exists(Diario()));
    }
    EXPECT_EQ(RecuperaRenomeacaoInterrompida(), TResultadoRenomeacao::SemDiario);
}
