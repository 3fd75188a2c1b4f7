/*
 * Runs the real unwise program on throwaway installation folders and checks what it deletes, what
 * it reports and how it exits. The fixture places the installation folder next to a second folder,
 * so that a log entry can try to reach it with "..", an absolute path or a link. The table test
 * rebuilds the installation folder for each case, photographs the outside folder, runs unwise,
 * then compares the exit code, the remaining names, the reported line numbers and the photograph.
 * A second test covers bad arguments and unsuitable logs, and ends with one run that must succeed.
 */
#include "RemoveInstalacao.h"

#include "DesinstalacaoTeste.h"
#include "EntradasEspeciais.h"
#include "Esperas.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QByteArray Formato = VELT_FORMATO_LOG_INSTALACAO;

// The default code of -1 also stands for a run that did not finish or crashed. The cases expect 0
// or 1, so such a run can never pass for an expected result.
struct TExecucao {
    int Codigo = -1;
    QString Relatorio;
};

// The real unwise, run in Pasta as the uninstaller runs it.
TExecucao RodaUnwise(const QString& Pasta) {
    // The log is named without a folder, so it is found only through the working folder set here.
    QProcess p;
    p.setWorkingDirectory(Pasta);
    p.start(QStringLiteral(VELT_PROGRAMA_UNWISE), {QStringLiteral("/A"), QStringLiteral("INSTALL.LOG")});
    if (!EsperaFim(p))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// Every entry below the folder, links not followed: its kind, and the contents' checksum of regular
// files.
QMap<QString, QString> Retrato(const QString& Pasta) {
    QMap<QString, QString> Mapa;
    // QDir::System is what makes the iterator list FIFOs and broken links; without it they would
    // be missing from the result and leftovers would go unnoticed.
    QDirIterator it(Pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo i(it.next());
        const QString Nome = QDir(Pasta).relativeFilePath(i.filePath());
        // The link test has to come first: isDir() and isFile() follow links, so a link to a
        // folder would otherwise be recorded as a folder.
        if (i.isSymLink()) {
            Mapa[Nome] = QStringLiteral("link ") + i.symLinkTarget();
        } else if (i.isDir()) {
            Mapa[Nome] = QStringLiteral("pasta");
        } else if (!i.isFile()) {
            Mapa[Nome] = QStringLiteral("especial"); // a FIFO is not read: that would wait for ever
        } else {
            QFile f(i.filePath());
            f.open(QIODevice::ReadOnly);
            Mapa[Nome] = QString::fromLatin1(
                QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        }
    }
    return Mapa;
}

// QMap keeps its keys sorted, so expected lists must be in that order too: "INSTALL.LOG" before
// "prog", and "sub" before "sub/meu.txt".
QStringList Nomes(const QString& Pasta) {
    return Retrato(Pasta).keys();
}

// The line numbers the report names.
QSet<int> LinhasRelatadas(const QString& Relatorio) {
    // A set drops order and repetition: a line reported twice counts once.
    QSet<int> Linhas;
    static const QRegularExpression Linha(QStringLiteral("linha (\\d+):"));
    for (auto m = Linha.globalMatch(Relatorio); m.hasNext();)
        Linhas.insert(m.next().captured(1).toInt());
    return Linhas;
}

// Creates the missing parent folders first, which is how the tests get "sub" just by writing
// "sub/x". A short write counts as failure.
bool Grava(const QString& Caminho, const QByteArray& Conteudo) {
    QDir().mkpath(QFileInfo(Caminho).path());
    QFile f(Caminho);
    return f.open(QIODevice::WriteOnly) && f.write(Conteudo) == Conteudo.size();
}

// An installation folder beside a folder of the user's that no log may reach.
class RemoveInstalacao : public ::testing::Test {
protected:
    void SetUp() override {
        FInstalacao = FRaiz.filePath(NomePastaHostil());
        // Being a sibling of the installation folder, it is reachable from there as "../fora", the
        // path the ".." case uses.
        FFora = FRaiz.filePath(QStringLiteral("fora"));
        ASSERT_TRUE(QDir().mkpath(FInstalacao));
        ASSERT_TRUE(Grava(FFora + "/a.txt", "dados do usuário"));
        ASSERT_TRUE(Grava(FFora + "/sub/b.txt", "mais dados"));
        ASSERT_TRUE(Grava(FInstalacao + "/prog", "programa"));
    }
    QString Em(const QString& Relativo) const { return FInstalacao + u'/' + Relativo; }

    QTemporaryDir FRaiz;
    QString FInstalacao;
    QString FFora;
};

// One log, the state of the folder before the run, and the expected outcome. In the table, code 1
// goes together with the log staying in place, and code 0 with its removal.
struct TCasoLog {
    const char* Nome;
    QByteArray Log; // "%F" stands for the format line, "%O" for the path of the outside folder
    std::function<void(const QString& Instalacao, const QString& Fora)> Prepara;
    int Codigo;
    QStringList Restantes; // what stays in the installation folder
    QSet<int> Relatadas;   // the lines the report names
};

void Nada(const QString&, const QString&) {}

} // namespace

TEST_F(RemoveInstalacao, LogsHostisNaoTocamNadaFora) {
    const QString Log = QStringLiteral("INSTALL.LOG");
    const TCasoLog Casos[] = {
        {"caminho absoluto", "%F\r\nF %O/a.txt\r\nF prog\r\nD %O/sub\r\n", Nada, 1, {Log}, {2, 4}},
        {"caminho com ..",
         "%F\r\nF ../fora/a.txt\r\nF prog\r\nD sub/../../fora/sub\r\nF ./../fora/sub/b.txt\r\n",
         Nada,
         1,
         {Log},
         {2, 4, 5}},
        {"link para uma pasta de fora com um arquivo atrás",
         "%F\r\nF lnk\r\nF lnk/a.txt\r\nF lnk/sub/b.txt\r\nF prog\r\n",
         [](const QString& i, const QString& f) { QFile::link(f, i + "/lnk"); },
         1,
         {Log},
         {3, 4}},
        {"pasta listada que é um link para fora",
         "%F\r\nD lnk\r\nF prog\r\n",
         [](const QString& i, const QString& f) { QFile::link(f, i + "/lnk"); },
         0,
         {},
         {}},
        {"arquivo listado que é um link para um arquivo de fora",
         "%F\r\nF lib.so\r\nF prog\r\n",
         [](const QString& i, const QString& f) { QFile::link(f + "/a.txt", i + "/lib.so"); },
         0,
         {},
         {}},
        {"pasta listada com um arquivo do usuário",
         "%F\r\nD sub\r\nF sub/prog\r\nF prog\r\n",
         [](const QString& i, const QString&) {
             Grava(i + "/sub/prog", "p");
             Grava(i + "/sub/meu.txt", "do usuário");
         },
         1,
         {Log, "sub", "sub/meu.txt"},
         {2}},
        {"entrada ausente", "%F\r\nF nada\r\nD vazia\r\nF prog\r\nF vazia/nada\r\n", Nada, 0, {}, {2, 3, 5}},
        {"log vazio", "", Nada, 1, {Log, "prog"}, {1}},
        {"outro formato", "VELT2007 INSTALL.LOG 2\r\nF prog\r\n", Nada, 1, {Log, "prog"}, {1}},
        {"só a linha de formato", "%F\r\n", Nada, 0, {"prog"}, {}},
        {"só LF",
         "%F\nD sub\nF sub/x\nF prog\n",
         [](const QString& i, const QString&) { Grava(i + "/sub/x", "x"); },
         0,
         {},
         {}},
        {"caractere nulo",
         QByteArray("%F\r\nF prog\0/../../fora/a.txt\r\nF prog\r\n", 38),
         Nada,
         1,
         {Log},
         {2}},
        {"linhas não reconhecidas",
         "%F\r\nX prog\r\nF\r\nFprog\r\nf prog\r\n\r\n",
         Nada,
         1,
         {Log, "prog"},
         {2, 3, 4, 5}},
        {"a própria pasta da instalação",
         "%F\r\nD .\r\nD sub/..\r\nF ./prog\r\nD /\r\n",
         Nada,
         1,
         {Log},
         {2, 3, 5}},
        {"arquivo listado como pasta e pasta como arquivo",
         "%F\r\nD prog\r\nF sub\r\n",
         [](const QString& i, const QString&) { QDir().mkpath(i + "/sub"); },
         1,
         {Log, "prog", "sub"},
         {2, 3}},
        {"nome em 1252",
         "%F\r\nF a\xE7\xE3o.txt\r\nF prog\r\n",
         [](const QString& i, const QString&) { Grava(i + QStringLiteral("/ação.txt"), "x"); },
         0,
         {},
         {}},
        {"link no meio do caminho para dentro",
         "%F\r\nD sub\r\nF atalho/prog\r\nF prog\r\n",
         [](const QString& i, const QString&) {
             QDir().mkpath(i + "/sub");
             Grava(i + "/sub/prog", "p");
             QFile::link(i + "/sub", i + "/atalho");
         },
         1,
         {Log, "atalho", "sub", "sub/prog"},
         {2, 3}},
        {"o próprio log listado", "%F\r\nF INSTALL.LOG\r\nF prog\r\n", Nada, 0, {}, {}},
    };
    for (const TCasoLog& c : Casos) {
        SCOPED_TRACE(c.Nome);
        // Clears what the previous case left, links included but not their targets. The next line
        // creates the folder again along with "prog".
        QDir(FInstalacao).removeRecursively();
        ASSERT_TRUE(Grava(Em("prog"), "programa"));
        c.Prepara(FInstalacao, FFora);
        QByteArray Texto = c.Log;
        Texto.replace("%F", Formato).replace("%O", QFile::encodeName(FFora));
        ASSERT_TRUE(Grava(Em(Log), Texto));
        // Taken after the preparation and just before the run, so that any difference found later
        // comes from unwise.
        const QMap<QString, QString> Antes = Retrato(FFora);
        // Catches entries added or removed directly beside the two folders, which the photograph
        // of the outside folder would not show.
        const QStringList RaizAntes = QDir(FRaiz.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const TExecucao e = RodaUnwise(FInstalacao);
        EXPECT_EQ(e.Codigo, c.Codigo) << qPrintable(e.Relatorio);
        EXPECT_EQ(Nomes(FInstalacao), c.Restantes) << qPrintable(e.Relatorio);
        EXPECT_EQ(LinhasRelatadas(e.Relatorio), c.Relatadas) << qPrintable(e.Relatorio);
        EXPECT_EQ(Retrato(FFora), Antes);
        EXPECT_EQ(QDir(FRaiz.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), RaizAntes);
    }
}

TEST_F(RemoveInstalacao, ArgumentosOuLogInvalidosNaoRemovemNada) {
    ASSERT_TRUE(Grava(Em("INSTALL.LOG"), Formato + "\r\nF prog\r\n"));
    // The target is a valid log, so a refusal can only come from the entry being a link, not from
    // its contents.
    ASSERT_TRUE(QFile::link(Em("INSTALL.LOG"), Em("LINK.LOG")));
    ASSERT_TRUE(QDir().mkpath(Em("PASTA.LOG")));
    // A plain open of a FIFO waits for a writer for ever; the wait for unwise below is the watchdog.
    ASSERT_TRUE(CriaEntradaEspecial(TTipoEntrada::Fifo, Em("FIFO.LOG")));
    const QList<QStringList> Chamadas = {
        {},
        {"/A"},
        {"INSTALL.LOG"},
        {"/X", "INSTALL.LOG"},
        {"/A", "INSTALL.LOG", "mais"},
        {"/A", "NENHUM.LOG"},
        {"/A", "LINK.LOG"},
        {"/A", "PASTA.LOG"},
        {"/A", "FIFO.LOG"},
    };
    // A valid INSTALL.LOG listing "prog" is present throughout, so a call wrongly accepted with it
    // would delete "prog" and fail the last check.
    for (const QStringList& Argumentos : Chamadas) {
        SCOPED_TRACE(Argumentos.join(u' ').toStdString());
        QProcess p;
        p.setWorkingDirectory(FInstalacao);
        p.start(QStringLiteral(VELT_PROGRAMA_UNWISE), Argumentos);
        ASSERT_TRUE(EsperaFim(p));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_FALSE(p.readAllStandardError().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(Em("prog")));
    }
    // Named with its folder, the log is read and removed from there.
    QProcess p;
    // The working folder is now the parent, where there is no "prog", so entries must be resolved
    // against the log's folder. The lower-case "/a" must be accepted as well.
    p.setWorkingDirectory(FRaiz.path());
    p.start(QStringLiteral(VELT_PROGRAMA_UNWISE), {QStringLiteral("/a"), Em("INSTALL.LOG")});
    ASSERT_TRUE(EsperaFim(p));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    // "prog" and the log are gone, while the entries the log does not list stay. LINK.LOG now
    // points at nothing but is still listed.
    EXPECT_EQ(Nomes(FInstalacao), (QStringList{"FIFO.LOG", "LINK.LOG", "PASTA.LOG"}));
}
