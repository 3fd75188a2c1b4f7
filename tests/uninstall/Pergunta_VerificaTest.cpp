/*
 * Drives the uninstaller's question flow with scripted answers in place of dialogs, and checks the
 * questions asked, the result returned and whether the removal program was started. A scripted run
 * installs a handler through DefinePergunta, builds a throwaway installation folder, calls
 * ExecutaDesinstalacao or ExecutaProgramaDesinstalacao on it and then reads what the "unwise"
 * placed there left behind. The fixture gives each test a private XDG_RUNTIME_DIR, so a "running"
 * program is simply a local server listening on that folder's socket, or a held data lock. The
 * question handler and the environment are shared by the whole process, so scripts and variables
 * are scoped objects whose lifetime must cover the call under test. Further tests open the real
 * dialogs, probe the detection of a running copy on its own, and start or inspect the built
 * programs.
 */
#include "Pergunta_Verifica.h"

#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DesinstalacaoTeste.h"
#include "EsperaEventos.h"
#include "Esperas.h"
#include "PastaCurta.h"
#include "TelaGrafica.h"
#include "TravaDados.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

const QString Confirmacao = QStringLiteral("Você deseja realmente desinstalar o programa Velt 2007?");
// The line break is a bare carriage return; DialogosComTextosEBotoes expects the dialog to show it
// as a line feed.
const QString EmExecucao = QStringLiteral("O programa Velt 2007 está sendo executado neste momento.\r"
                                          "Para continuar a desinstalação feche-o e escolha Repetir.");

// A question as it reached the handler, kept so that text, kind and buttons can be compared after
// the run.
struct TPerguntaFeita {
    QString Texto;
    TTipoPergunta Tipo;
    TBotoesPergunta Botoes;
};

// Answers the uninstaller's questions from a script while it lives and records what was asked. A
// question beyond the script is answered as by Esc, so that a loop that asks for ever still ends.
class TRoteiro {
public:
    explicit TRoteiro(std::vector<TRespostaPergunta> Respostas,
                      std::function<void(int)> AntesDeResponder = {})
        : FRespostas(std::move(Respostas)), FAntes(std::move(AntesDeResponder)) {
        // The handler captures this, so the object must stay at its address while installed; that
        // is why copying is deleted below.
        DefinePergunta([this](const QString& Texto, TTipoPergunta Tipo, TBotoesPergunta Botoes) {
            // Taken before the push, so the first question is number 0 and the same index picks
            // its answer.
            const int i = int(Feitas.size());
            Feitas.push_back({Texto, Tipo, Botoes});
            // Runs after the question is recorded and before its answer is returned, which lets a
            // test change the world while the question is "open".
            if (FAntes)
                FAntes(i);
            return i < int(FRespostas.size()) ? FRespostas[i] : TRespostaPergunta::Nenhuma;
        });
    }
    // Sets an empty handler, not the one that was there before: once a nested script ends, the
    // outer one gets no further questions.
    ~TRoteiro() { DefinePergunta({}); }
    TRoteiro(const TRoteiro&) = delete;
    TRoteiro& operator=(const TRoteiro&) = delete;

    // In the order asked, including questions past the end of the script.
    std::vector<TPerguntaFeita> Feitas;

private:
    std::vector<TRespostaPergunta> FRespostas;
    std::function<void(int)> FAntes;
};

// An installation folder whose name a shell would split and expand, holding the recording stand-in
// as "unwise" (or nothing).
class TInstalacao {
public:
    // With ComRemovedor false the folder exists but holds no "unwise", for the tests of a start
    // that fails.
    explicit TInstalacao(bool ComRemovedor = true) : FPasta(FRaiz.filePath(NomePastaHostil())) {
        QDir().mkpath(FPasta);
        if (ComRemovedor) {
            QFile::copy(QStringLiteral(VELT_GRAVADOR_UNWISE), Removedor());
            // The mode is set outright, so that being able to run the copy does not depend on the
            // mode of the file it came from.
            QFile::setPermissions(Removedor(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    QString Pasta() const { return FPasta; }
    QString Removedor() const { return FPasta + QStringLiteral("/unwise"); }
    // The complete lines the stand-in wrote, one a run: working folder, then its arguments.
    QList<QStringList> Registros() const {
        QFile f(FPasta + QStringLiteral("/registro-unwise.txt"));
        QList<QStringList> Linhas;
        // A missing file means that no run has been recorded yet; the empty list lets
        // EsperaRegistros keep polling.
        if (!f.open(QIODevice::ReadOnly))
            return Linhas;
        // The text "/p\t/A\tINSTALL.LOG\n" gives one entry of three strings; the empty piece after
        // the last line feed is dropped.
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.isEmpty())
                Linhas.append(QString::fromUtf8(l).split(u'\t'));
        return Linhas;
    }
    // Waits for the stand-in's Quantos-th run; false when it never came.
    bool EsperaRegistros(int Quantos) const {
        return EsperaAte([&] { return Registros().size() >= Quantos; });
    }
    // The folder's name contains commands that create "invadido". A shell given the name unquoted
    // would run them in its working folder, so both the installation folder and its parent are
    // looked at.
    bool Invadido() const {
        return QFileInfo::exists(FPasta + QStringLiteral("/invadido")) ||
               QFileInfo::exists(FRaiz.filePath(QStringLiteral("invadido")));
    }

private:
    // Must be declared before FPasta, whose initializer uses it. Its destructor deletes the whole
    // tree, the installation included.
    QTemporaryDir FRaiz;
    QString FPasta;
};

// What one correct start leaves in the record. The folder is in canonical form, with links
// resolved, because a process that asks for its working folder gets the resolved path even when
// the temporary folder is reached by a link.
QStringList RegistroEsperado(const TInstalacao& Instalacao) {
    return {QFileInfo(Instalacao.Pasta()).canonicalFilePath(), QStringLiteral("/A"),
            QStringLiteral("INSTALL.LOG")};
}

// A socket file left by a program that died: bound, then closed without being removed.
bool CriaSocketAbandonado(const QString& Caminho) {
    const QByteArray Nome = QFile::encodeName(Caminho);
    sockaddr_un Endereco{};
    Endereco.sun_family = AF_UNIX;
    // Equality is refused too: the path needs one byte more for its terminating zero, which the
    // zeroed structure supplies. With a sun_path of 108 bytes, 107 is the longest name accepted.
    if (Nome.size() >= qsizetype(sizeof Endereco.sun_path))
        return false;
    std::memcpy(Endereco.sun_path, Nome.constData(), std::size_t(Nome.size()));
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    // Each step runs only if the one before it worked. Closing a Unix socket does not remove its
    // file, so what remains is an address that exists but refuses connections.
    const bool Ligado =
        s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&Endereco), sizeof Endereco) == 0 && listen(s, 1) == 0;
    if (s >= 0)
        close(s);
    return Ligado && QFileInfo::exists(Caminho);
}

// FExecucao is built with the fixture, before SetUp, so XDG_RUNTIME_DIR already points at the
// test's own folder when AplicacaoTeste() is called. A new fixture for each test means that no
// socket is carried over to the next.
class Pergunta_Verifica : public ::testing::Test {
protected:
    void SetUp() override { AplicacaoTeste(); }
    TPastaExecucao FExecucao;
};

struct TCasoRoteiro {
    const char* Nome;
    // True puts a server on the program's socket before the first question.
    bool Executando;
    std::vector<TRespostaPergunta> Respostas;
    int ParaServidorNaPergunta; // the program ends while this question is open (-1: never)
    TResultadoDesinstalacao Resultado;
    // The button sets expected, in order. A started removal ends with an Ok question that the
    // scripts do not answer, so it gets Nenhuma.
    std::vector<TBotoesPergunta> Perguntas;
};

using R = TRespostaPergunta;
using B = TBotoesPergunta;
// In the case with two Repetir, question 0 is the confirmation, question 1 finds the server alive,
// and question 2 is asked because it still is. The server closes while question 2 is open, so the
// second Repetir finds nothing running, the removal starts, and question 3 reports the outcome.
const TCasoRoteiro CasosRoteiro[] = {
    {"não", false, {R::Nao}, -1, TResultadoDesinstalacao::Recusada, {B::SimNao}},
    {"sim, nada em execução", false, {R::Sim}, -1, TResultadoDesinstalacao::Iniciada, {B::SimNao, B::Ok}},
    {"sim, em execução, repetir duas vezes, a segunda já fechado",
     true,
     {R::Sim, R::Repetir, R::Repetir},
     2,
     TResultadoDesinstalacao::Iniciada,
     {B::SimNao, B::RepetirCancelar, B::RepetirCancelar, B::Ok}},
    {"sim, em execução, cancelar",
     true,
     {R::Sim, R::Cancelar},
     -1,
     TResultadoDesinstalacao::Recusada,
     {B::SimNao, B::RepetirCancelar}},
    {"Esc na confirmação", true, {R::Nenhuma}, -1, TResultadoDesinstalacao::Recusada, {B::SimNao}},
    {"Esc com o programa em execução",
     true,
     {R::Sim, R::Nenhuma},
     -1,
     TResultadoDesinstalacao::Recusada,
     {B::SimNao, B::RepetirCancelar}},
    {"não, o programa em execução", true, {R::Nao}, -1, TResultadoDesinstalacao::Recusada, {B::SimNao}},
};

// Runs one script through ExecutaDesinstalacao (Programa false) or the program block (true) in a new
// installation folder; returns the result or the exit code, and checks the questions and the start.
int RodaRoteiro(const TCasoRoteiro& Caso, const QString& Socket, bool Programa) {
    // Declared before the script whose callback refers to it, so the handler is gone before the
    // server is destroyed.
    QLocalServer Servidor;
    if (Caso.Executando) {
        EXPECT_TRUE(Servidor.listen(Socket)) << qPrintable(Servidor.errorString());
    }
    TInstalacao Instalacao;
    TRoteiro Roteiro(Caso.Respostas, [&](int i) {
        if (i == Caso.ParaServidorNaPergunta)
            Servidor.close();
    });
    // The number has two meanings: an exit code for the program block, the enumeration's value
    // otherwise. The caller compares it accordingly.
    const int r = Programa ? ExecutaProgramaDesinstalacao(Instalacao.Pasta())
                           : int(ExecutaDesinstalacao(Instalacao.Pasta()));

    EXPECT_EQ(Roteiro.Feitas.size(), Caso.Perguntas.size());
    // The size check above does not stop the test, so the loop is bounded by both lists and a
    // missing or extra question cannot index past either.
    for (std::size_t i = 0; i < Roteiro.Feitas.size() && i < Caso.Perguntas.size(); ++i) {
        const TPerguntaFeita& p = Roteiro.Feitas[i];
        EXPECT_EQ(p.Botoes, Caso.Perguntas[i]) << i;
        if (p.Botoes == B::Ok) {
            // The outcome: the stand-in ends with 0, as after a complete removal.
            EXPECT_EQ(p.Tipo, TTipoPergunta::Informacao) << i;
            EXPECT_EQ(p.Texto, QString::fromUtf8(TextoRemovido).arg(Instalacao.Pasta())) << i;
            continue;
        }
        EXPECT_EQ(p.Tipo, TTipoPergunta::Confirmacao) << i;
        EXPECT_EQ(p.Texto, p.Botoes == B::SimNao ? Confirmacao : EmExecucao) << i;
    }
    // Only a started removal leaves a record by itself; the wait is needed because the record is
    // written by another process.
    if (Caso.Resultado == TResultadoDesinstalacao::Iniciada) {
        EXPECT_TRUE(Instalacao.EsperaRegistros(1));
    } else {
        // Nothing was started if a start made now is the only one the stand-in ever records.
        Servidor.close();
        // Replaces the first script's handler, whose questions have been checked by now. The
        // server had to close first: with it still listening, the question after Sim would be past
        // this script's end, be answered Nenhuma, and end in Recusada.
        TRoteiro Sim({R::Sim});
        EXPECT_EQ(ExecutaDesinstalacao(Instalacao.Pasta()), TResultadoDesinstalacao::Iniciada);
        EXPECT_TRUE(Instalacao.EsperaRegistros(1));
    }
    const QList<QStringList> Registros = Instalacao.Registros();
    // In the refused cases a second entry would show that the refused run had started the removal
    // program after all.
    EXPECT_EQ(Registros.size(), 1);
    if (!Registros.isEmpty()) {
        EXPECT_EQ(Registros.front(), RegistroEsperado(Instalacao));
    }
    EXPECT_FALSE(Instalacao.Invadido());
    return r;
}

} // namespace

// Each case runs twice, through the function and through the program block. The block's exit code
// is 0 whatever the outcome, a refusal included.
TEST_F(Pergunta_Verifica, RoteirosDeRespostas) {
    for (const TCasoRoteiro& Caso : CasosRoteiro) {
        SCOPED_TRACE(Caso.Nome);
        EXPECT_EQ(RodaRoteiro(Caso, FExecucao.Socket(), false), int(Caso.Resultado));
        // Cleared so that the name found after the second run can only have been set by that run.
        QCoreApplication::setApplicationName(QString());
        EXPECT_EQ(RodaRoteiro(Caso, FExecucao.Socket(), true), 0);
        EXPECT_EQ(QCoreApplication::applicationName(), u"Desinstalar Velt 2007");
    }
}

// With no "unwise" in the folder, the confirmation is still asked first and the failure is told in
// a second question.
TEST_F(Pergunta_Verifica, SemODesinstaladorAvisaENaoIniciaNada) {
    TInstalacao Instalacao(false);
    // The second spelling ends in two slashes, yet the message must name the same path:
    // ".../unwise" with a single separator.
    for (const QString& Pasta : {Instalacao.Pasta(), Instalacao.Pasta() + QStringLiteral("//")}) {
        for (bool Programa : {false, true}) {
            TRoteiro Roteiro({R::Sim, R::Ok});
            const int r = Programa ? ExecutaProgramaDesinstalacao(Pasta) : int(ExecutaDesinstalacao(Pasta));
            EXPECT_EQ(r, Programa ? 0 : int(TResultadoDesinstalacao::NaoIniciada));
            // An assertion, not an expectation, because the lines below index the second question.
            ASSERT_EQ(Roteiro.Feitas.size(), 2u);
            EXPECT_EQ(Roteiro.Feitas[1].Tipo, TTipoPergunta::Erro);
            EXPECT_EQ(Roteiro.Feitas[1].Botoes, B::Ok);
            EXPECT_EQ(Roteiro.Feitas[1].Texto,
                      QStringLiteral("Não foi possível iniciar o desinstalador: ") + Instalacao.Removedor());
        }
    }
}

TEST_F(Pergunta_Verifica, DesinstaladorQueNaoPodeSerExecutado) {
    TInstalacao Instalacao(false);
    // A file created by opening it for writing gets no execute permission, so here "unwise" exists
    // but cannot be started.
    QFile f(Instalacao.Removedor());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("não é um programa");
    f.close();
    TRoteiro Roteiro({R::Sim, R::Ok});
    EXPECT_EQ(ExecutaDesinstalacao(Instalacao.Pasta()), TResultadoDesinstalacao::NaoIniciada);
    ASSERT_EQ(Roteiro.Feitas.size(), 2u);
    EXPECT_EQ(Roteiro.Feitas[1].Tipo, TTipoPergunta::Erro);
}

// After the removal the user is told its outcome: everything removed, or the removal program's
// report of what was left and why. The real unwise on a small installation of its own.
TEST_F(Pergunta_Verifica, ResultadoDaRemocaoMostrado) {
    // One installation with nothing but listed files, and one with an extra file that keeps a
    // listed folder from being removed.
    struct TCaso {
        const char* Imagem;
        bool PastaComArquivoDoUsuario; // then the listed folder stays
        TTipoPergunta Tipo;
        QString Titulo;
    };
    const TCaso Casos[] = {
        {"rmvVelt-removido", false, TTipoPergunta::Informacao, QStringLiteral("Informação")},
        {"rmvVelt-incompleto", true, TTipoPergunta::Erro, QStringLiteral("Erro")},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Imagem);
        QTemporaryDir Raiz;
        const QString Pasta = Raiz.filePath(NomePastaHostil());
        ASSERT_TRUE(QDir().mkpath(Pasta + QStringLiteral("/Ajuda")));
        const QString Removedor = Pasta + QStringLiteral("/unwise");
        // The real program is copied into the folder that it is to empty, and the log below lists
        // it as well, so a complete removal includes the remover itself.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELT_PROGRAMA_UNWISE), Removedor));
        QFile::setPermissions(Removedor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const auto Grava = [&](const QString& Nome, const QByteArray& Conteudo) {
            QFile f(Pasta + u'/' + Nome);
            return f.open(QIODevice::WriteOnly) && f.write(Conteudo) == Conteudo.size();
        };
        ASSERT_TRUE(Grava(QStringLiteral("Velt2007"), "programa"));
        ASSERT_TRUE(Grava(QStringLiteral("Ajuda/10000.html"), "<html/>"));
        // Not in the log, so it has to survive, and with it the folder "Ajuda" that holds it.
        if (c.PastaComArquivoDoUsuario) {
            ASSERT_TRUE(Grava(QStringLiteral("Ajuda/minhas notas.txt"), "do usuário"));
        }
        ASSERT_TRUE(Grava(QStringLiteral("INSTALL.LOG"),
                          VELT_FORMATO_LOG_INSTALACAO "\r\nD Ajuda\r\n"
                                                      "F Ajuda/10000.html\r\n"
                                                      "F Velt2007\r\nF unwise\r\n"));

        TRoteiro Roteiro({R::Sim, R::Ok});
        EXPECT_EQ(ExecutaDesinstalacao(Pasta), TResultadoDesinstalacao::Iniciada);
        ASSERT_EQ(Roteiro.Feitas.size(), 2u);
        const TPerguntaFeita& Resultado = Roteiro.Feitas[1];
        EXPECT_EQ(Resultado.Botoes, B::Ok);
        EXPECT_EQ(Resultado.Tipo, c.Tipo);
        // The listed program goes in both cases: a folder that must stay does not stop the removal
        // of the other entries.
        EXPECT_FALSE(QFileInfo::exists(Pasta + QStringLiteral("/Velt2007")));
        if (c.Tipo == TTipoPergunta::Informacao) {
            EXPECT_EQ(Resultado.Texto, QString::fromUtf8(TextoRemovido).arg(Pasta));
            EXPECT_FALSE(QFileInfo::exists(Pasta + QStringLiteral("/INSTALL.LOG")));
        } else {
            const QString& t = Resultado.Texto;
            EXPECT_TRUE(t.startsWith(QString::fromUtf8(TextoNaoRemovido).arg(Pasta))) << qPrintable(t);
            EXPECT_TRUE(t.contains(QStringLiteral("\nlinha 2: pasta não vazia, mantida: D Ajuda\n")))
                << qPrintable(t);
            EXPECT_TRUE(t.contains(QStringLiteral("log mantido"))) << qPrintable(t);
            // The prefix that the removal program puts on its lines is taken off before the report
            // is shown.
            EXPECT_FALSE(t.contains(QStringLiteral("unwise:"))) << qPrintable(t);
            EXPECT_TRUE(QFileInfo::exists(Pasta + QStringLiteral("/INSTALL.LOG")));
        }

        // The script answered in place of a dialog, so one is now built from the recorded question
        // to check its title and that its text fits.
        TRespostaPergunta Resposta = R::Nenhuma;
        auto Dialogo = CriaDialogoPergunta(Resultado.Texto, Resultado.Tipo, Resultado.Botoes, Resposta);
        EXPECT_EQ(Dialogo->windowTitle(), c.Titulo);
        Dialogo->adjustSize(); // as showing it would
        EXPECT_FALSE(CapturaTela(*Dialogo, QString::fromUtf8(c.Imagem)).isEmpty());
        EXPECT_EQ(TextosQueNaoCabem(*Dialogo), QString());
    }
}

// The outcome's text from what the removal program left: its exit code and its report.
TEST_F(Pergunta_Verifica, TextoDoResultado) {
    // The text is made from the arguments alone, so this folder need not exist.
    const QString Pasta = QStringLiteral("/opt/Velt 2007");
    const QString Incompleto = QString::fromUtf8(TextoNaoRemovido).arg(Pasta);
    const QString Relatorio = QStringLiteral("\n\nO que ficou, e por quê, no relatório do desinstalador:");
    QString Longo;
    QString LongoMostrado;
    for (int i = 1; i <= 20; ++i) {
        Longo += QStringLiteral("unwise: linha %1\n").arg(i);
        if (i < LinhasRelatoMostradas)
            LongoMostrado += QStringLiteral("\nlinha %1").arg(i);
    }
    LongoMostrado += QStringLiteral("\n... e mais 5 linha(s)\nlinha 20");
    struct TCaso {
        const char* Nome;
        int Codigo;
        QString Relato;
        QString Esperado;
    };
    // Code 0 gives the success text and ignores the report. Any other code here gives the failure
    // text, followed by the report without prefixes, carriage returns or final line feed, or by
    // the code itself when there is no report. The code -1 stands for a remover that ended
    // abnormally.
    const TCaso Casos[] = {
        {"removido", 0, QStringLiteral("unwise: linha 3: já não existia: F x\n"),
         QString::fromUtf8(TextoRemovido).arg(Pasta)},
        {"com relatório", 1,
         QStringLiteral("unwise: linha 2: não removido (x): F a\r\nunwise: 1 arquivo(s)\n"),
         Incompleto + Relatorio + QStringLiteral("\nlinha 2: não removido (x): F a\n1 arquivo(s)")},
        {"sem relatório",
         3,
         {},
         Incompleto + QStringLiteral("\nO desinstalador terminou com o código 3, sem relatório.")},
        {"interrompido", -1, QStringLiteral("unwise: linha 2: x\n"),
         Incompleto + QStringLiteral("\nO desinstalador terminou com falha, antes de concluir a remoção.") +
             Relatorio + QStringLiteral("\nlinha 2: x")},
        {"relatório longo", 1, Longo, Incompleto + Relatorio + LongoMostrado},
    };
    for (const TCaso& c : Casos)
        EXPECT_EQ(TextoResultadoDesinstalacao(Pasta, c.Codigo, c.Relato), c.Esperado) << c.Nome;
}

TEST_F(Pergunta_Verifica, ProgramaEmExecucao) {
    QTemporaryDir Instalacao;
    // The lambda has the name of the function it calls; without the leading :: the name would mean
    // the lambda itself.
    const auto ProgramaEmExecucao = [&] { return ::ProgramaEmExecucao(Instalacao.path()); };
    EXPECT_FALSE(ProgramaEmExecucao()) << "nothing at the address";
    {
        QLocalServer Servidor;
        ASSERT_TRUE(Servidor.listen(FExecucao.Socket())) << qPrintable(Servidor.errorString());
        EXPECT_TRUE(ProgramaEmExecucao()) << "a server that accepts";
        // The probe sends nothing.
        ASSERT_TRUE(EsperaAte([&] { return Servidor.hasPendingConnections(); }));
        QLocalSocket* Conexao = Servidor.nextPendingConnection();
        // Waiting for the other end to hang up comes first: only then does an empty read prove
        // that nothing was sent, rather than not yet arrived.
        EXPECT_TRUE(EsperaAte([&] { return Conexao->state() == QLocalSocket::UnconnectedState; }));
        EXPECT_EQ(Conexao->readAll(), QByteArray());
    }
    EXPECT_FALSE(ProgramaEmExecucao()) << "the server gone";

    // The file exists but nobody accepts on it, so the mere presence of a socket file must not
    // count as a running program.
    ASSERT_TRUE(CriaSocketAbandonado(FExecucao.Socket()));
    EXPECT_FALSE(ProgramaEmExecucao()) << "a socket file of a program that died";
    // The name has to be free again for the plain file created next.
    QFile::remove(FExecucao.Socket());

    QFile Comum(FExecucao.Socket());
    ASSERT_TRUE(Comum.open(QIODevice::WriteOnly));
    Comum.close();
    EXPECT_FALSE(ProgramaEmExecucao()) << "a plain file at the address";
}

// A copy of another user, or of this user in a runtime folder of its own, is seen by the data folder
// it holds: the installation's, or the one VELT2007_PASTA names.
TEST_F(Pergunta_Verifica, CopiaQueSeguraOsDadosContaMesmoSemSocket) {
    QTemporaryDir Instalacao;
    QTemporaryDir Outra;
    struct TCaso {
        const char* Nome;
        // The program folder whose DADOS the simulated copy locks.
        QString Programa;
        bool PelaVariavel;
    };
    for (const TCaso& c : {TCaso{"a pasta da instalação", Instalacao.path(), false},
                           TCaso{"a pasta que VELT2007_PASTA nomeia", Outra.path(), true}}) {
        SCOPED_TRACE(c.Nome);
        const QByteArray Valor = QFile::encodeName(Outra.path());
        // Set or unset in every round, so a value from the environment the tests run in cannot
        // decide the first case.
        TVariavelAmbiente Programa("VELT2007_PASTA", c.PelaVariavel ? &Valor : nullptr);
        EXPECT_FALSE(ProgramaEmExecucao(Instalacao.path()));
        {
            // No server listens in this test, so the lock alone can give the copy away. The block
            // ends its life, and the check after it shows that a released lock no longer counts.
            // In the second case the locked folder is Outra, although the installation's path is
            // the one passed in.
            TTravaDados Copia(c.Programa + QStringLiteral("/DADOS"), {});
            ASSERT_EQ(Copia.Estado(), TTravaDados::TEstado::Obtida);
            EXPECT_TRUE(ProgramaEmExecucao(Instalacao.path()));
        }
        EXPECT_FALSE(ProgramaEmExecucao(Instalacao.path()));
    }
}

TEST_F(Pergunta_Verifica, ServidorEmOutraPastaNaoConta) {
    // A runtime folder that others may enter is not used, so its socket is never probed.
    QLocalServer Servidor;
    ASSERT_TRUE(Servidor.listen(FExecucao.Socket()));
    // Read and search permission for others makes the mode 0705, while the server goes on
    // listening inside.
    QFile::setPermissions(FExecucao.Caminho(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther);
    // An empty folder for the fallback, so that a copy running under the machine's real temporary
    // folder cannot turn the answer to true.
    QTemporaryDir Temp(ModeloPastaCurta());
    const QByteArray Valor = QFile::encodeName(Temp.path());
    TVariavelAmbiente Tmp("TMPDIR", &Valor);
    EXPECT_FALSE(ProgramaEmExecucao(Temp.path()));
    // With the mode back at 0700 the same server is found, which shows that the permissions alone
    // made the difference.
    QFile::setPermissions(FExecucao.Caminho(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(ProgramaEmExecucao(Temp.path()));
}

namespace {

QStringList TextosBotoes(QDialog& d) {
    QStringList Textos;
    // The texts come in the order of the dialog's children and keep their "&", so comparing the
    // list checks order and shortcut letters too.
    for (auto* b : d.findChildren<QPushButton*>())
        Textos << b->text();
    return Textos;
}

} // namespace

TEST_F(Pergunta_Verifica, DialogosComTextosEBotoes) {
    struct TCaso {
        QString Texto;
        TBotoesPergunta Botoes;
        QStringList TextosBotoes;
        // The text as the label must hold it; it differs from Texto only where a carriage return
        // became a line feed.
        QString Mostrado;
        const char* Imagem;
    };
    const TCaso Casos[] = {
        {Confirmacao, B::SimNao, {"&Sim", "&Não"}, Confirmacao, "rmvVelt-confirmacao"},
        {EmExecucao,
         B::RepetirCancelar,
         {"&Repetir", "Cancelar"},
         "O programa Velt 2007 está sendo executado neste momento.\n"
         "Para continuar a desinstalação feche-o e escolha Repetir.",
         "rmvVelt-executando"},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Imagem);
        // Starts at a value other than Nenhuma, so the next check proves that creating the dialog
        // resets it. A dialog closed without a button then leaves no stale answer.
        TRespostaPergunta Resposta = R::Ok;
        auto Dialogo = CriaDialogoPergunta(c.Texto, TTipoPergunta::Confirmacao, c.Botoes, Resposta);
        EXPECT_EQ(Resposta, R::Nenhuma);
        EXPECT_EQ(Dialogo->windowTitle(), u"Confirmação");
        EXPECT_EQ(TextosBotoes(*Dialogo), c.TextosBotoes);
        const auto Botoes = Dialogo->findChildren<QPushButton*>();
        ASSERT_FALSE(Botoes.isEmpty());
        // The first button is the default, so Enter means Sim or Repetir.
        EXPECT_TRUE(Botoes.front()->isDefault());
        QStringList Rotulos;
        // A label without text, such as one that carries only an icon, is left out of the
        // comparison.
        for (auto* l : Dialogo->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                Rotulos << l->text();
        EXPECT_EQ(Rotulos, QStringList{c.Mostrado});
        Dialogo->adjustSize(); // as showing it would
        EXPECT_FALSE(CapturaTela(*Dialogo, QString::fromUtf8(c.Imagem)).isEmpty());
        EXPECT_EQ(TextosQueNaoCabem(*Dialogo), QString());
    }
}

TEST_F(Pergunta_Verifica, RespostasDoDialogo) {
    struct TCaso {
        TBotoesPergunta Botoes;
        // A single character is typed as a key; the button texts are all longer, so the two cannot
        // be confused.
        const char* Acao; // the text of the button pressed, "Esc", "fechar" or a letter typed
        TRespostaPergunta Esperada;
    };
    // Esc and closing the window give Nenhuma, which is distinct from Nao and Cancelar. "Cancelar"
    // has no "&", so typing "c" must do nothing.
    const TCaso Casos[] = {
        {B::SimNao, "&Sim", R::Sim},
        {B::SimNao, "&Não", R::Nao},
        {B::SimNao, "Esc", R::Nenhuma},
        {B::SimNao, "fechar", R::Nenhuma},
        {B::RepetirCancelar, "&Repetir", R::Repetir},
        {B::RepetirCancelar, "Cancelar", R::Cancelar},
        {B::RepetirCancelar, "Esc", R::Nenhuma},
        {B::Ok, "OK", R::Ok},
        // The marked letter alone answers by its button, as the platform's question does; a
        // button without one has no letter.
        {B::SimNao, "s", R::Sim},
        {B::SimNao, "N", R::Nao},
        {B::RepetirCancelar, "r", R::Repetir},
        {B::RepetirCancelar, "c", R::Nenhuma},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Acao);
        const QString Acao = QString::fromUtf8(c.Acao);
        bool Agiu = false;
        // Scheduled before the call below, which blocks in the dialog's own event loop; the timer
        // fires inside that loop, when the dialog is already the active modal window.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            Agiu = true;
            if (Acao == u"Esc") {
                QTest::keyClick(d, Qt::Key_Escape);
            } else if (Acao == u"fechar") {
                d->close();
            } else if (Acao.size() == 1) {
                // Letters go to the widget with the focus, as real typing would, and to the dialog
                // only when nothing has it.
                QWidget* Foco = QApplication::focusWidget();
                QTest::keyClicks(Foco ? Foco : d, Acao);
            } else {
                for (auto* b : d->findChildren<QPushButton*>())
                    if (b->text() == Acao)
                        b->click();
            }
            // An action that did not close the dialog, as with "c", would leave the call waiting
            // for ever; rejecting it here gives Nenhuma.
            if (d->isVisible())
                d->done(QDialog::Rejected);
        });
        EXPECT_EQ(ExibeDialogoPergunta(QStringLiteral("Texto"), TTipoPergunta::Confirmacao, c.Botoes),
                  c.Esperada);
        // Without this, a case that expects Nenhuma could pass though no action was ever carried
        // out.
        EXPECT_TRUE(Agiu);
    }
}

// Reads the dynamic section of both built programs, which names the libraries each one is linked
// to directly.
TEST(Programas, SemClienteDoBancoNemBibliotecasDoPrograma) {
    for (const char* Programa : {VELT_PROGRAMA_RMVVELT, VELT_PROGRAMA_UNWISE}) {
        SCOPED_TRACE(Programa);
        QProcess Leitor;
        Leitor.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QString::fromUtf8(Programa)});
        ASSERT_TRUE(EsperaFim(Leitor));
        const QString Saida = QString::fromLocal8Bit(Leitor.readAllStandardOutput());
        // Guards the checks below: with empty or failed output, each "does not contain" would hold
        // for nothing.
        ASSERT_TRUE(Saida.contains(QStringLiteral("(NEEDED)"))) << qPrintable(Saida);
        for (const char* Proibida :
             {"fbclient", "veltcmp07", "guia32cb", "korvid32", "zebrin21", "veltnet07"})
            EXPECT_FALSE(Saida.contains(QString::fromUtf8(Proibida))) << Proibida;
    }
}

// Without a display the uninstaller says so in one line, as the program does, and removes nothing.
TEST(Programas, SemTelaDizEmUmaLinha) {
    TInstalacao Instalacao;
    const QString Programa = Instalacao.Pasta() + QStringLiteral("/rmvVelt");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELT_PROGRAMA_RMVVELT), Programa));
    QFile::setPermissions(Programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess Desinstalador;
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    // The variables that QuandoFaltaTela varies are removed from the child's environment only; the
    // test's own stays as it is.
    for (const char* Variavel : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        a.remove(QString::fromLatin1(Variavel));
    Desinstalador.setProcessEnvironment(a);
    Desinstalador.start(Programa, {});
    ASSERT_TRUE(EsperaFim(Desinstalador));
    EXPECT_EQ(Desinstalador.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Desinstalador.exitCode(), 1);
    // Exact equality also rules out any further line, such as a message from Qt itself. The text
    // names the program by the path it was started with.
    EXPECT_EQ(Desinstalador.readAllStandardError(), TextoSemTelaGrafica(QFile::encodeName(Programa)) + '\n');
    EXPECT_TRUE(Instalacao.Registros().isEmpty());
}

// The rule itself: a display of either kind, or a platform chosen for Qt, is enough.
TEST(Programas, QuandoFaltaTela) {
    struct TCaso {
        // In the three variables nullptr means unset and "" means set but empty; both must count
        // as absent.
        const char* Display;
        const char* Wayland;
        const char* Plataforma;
        std::vector<const char*> Argumentos;
        bool Falta;
    };
    const TCaso Casos[] = {
        {nullptr, nullptr, nullptr, {}, true},
        {"", "", "", {}, true},
        {":0", nullptr, nullptr, {}, false},
        {nullptr, "wayland-0", nullptr, {}, false},
        {nullptr, nullptr, "offscreen", {}, false},
        {nullptr, nullptr, nullptr, {"-platform", "offscreen"}, false},
        {nullptr, nullptr, nullptr, {"--platform=offscreen"}, false},
        {nullptr, nullptr, nullptr, {"-outra"}, true},
    };
    for (const TCaso& c : Casos) {
        // The optional keeps unset apart from empty, a difference that a plain QByteArray
        // comparison would lose.
        const auto Valor = [](const char* v) { return v ? std::optional<QByteArray>(v) : std::nullopt; };
        const auto d = Valor(c.Display), w = Valor(c.Wayland), p = Valor(c.Plataforma);
        TVariavelAmbiente Display("DISPLAY", d ? &*d : nullptr);
        TVariavelAmbiente Wayland("WAYLAND_DISPLAY", w ? &*w : nullptr);
        TVariavelAmbiente Plataforma("QT_QPA_PLATFORM", p ? &*p : nullptr);
        // Built like a real argument vector, with the program's name at index 0: the case
        // "-platform offscreen" gives a count of 3. The cast is needed because the function takes
        // pointers to non-const characters, as main does.
        std::vector<char*> Argv{const_cast<char*>("rmvVelt")};
        for (const char* Argumento : c.Argumentos)
            Argv.push_back(const_cast<char*>(Argumento));
        EXPECT_EQ(FaltaTelaGrafica(int(Argv.size()), Argv.data()), c.Falta)
            << (c.Display ? c.Display : "-") << " " << (c.Plataforma ? c.Plataforma : "-") << " "
            << c.Argumentos.size();
    }
}
