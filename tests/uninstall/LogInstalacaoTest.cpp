#include "Pergunta_Verifica.h"

#include "AplicacaoTeste.h"
#include "DesinstalacaoTeste.h"
#include "EsperaEventos.h"
#include "Esperas.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QByteArray Formato = VELT_FORMATO_LOG_INSTALACAO;

// "cmake --install" of this build into Pasta, as the README tells; empty when it worked, else its output.
QString Instala(const QString& Pasta) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VELT_CMAKE), {QStringLiteral("--install"), QStringLiteral(VELT_PASTA_BUILD),
                                         QStringLiteral("--prefix"), Pasta});
    if (!EsperaFim(p))
        return QStringLiteral("cmake --install did not end");
    const QString Saida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : Saida;
}

QStringList Arquivos(const QString& Pasta) {
    QStringList Lista;
    QDirIterator it(Pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        Lista << QDir(Pasta).relativeFilePath(it.next());
    Lista.sort();
    return Lista;
}

QByteArray Le(const QString& Caminho) {
    QFile f(Caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Grava(const QString& Caminho, const QByteArray& Conteudo) {
    QDir().mkpath(QFileInfo(Caminho).path());
    QFile f(Caminho);
    return f.open(QIODevice::WriteOnly) && f.write(Conteudo) == Conteudo.size();
}

// What the user and the program make in the program folder, which no log lists.
const QStringList DoUsuario = {"CopSeg/CopSeg.cmp", "DADOS/TEMP/Declar.txt", "DADOS/Velt.FDB",
                               "Velt2007.ini"};

void GravaDoUsuario(const QString& Pasta) {
    for (const QString& a : DoUsuario)
        ASSERT_TRUE(Grava(Pasta + u'/' + a, "do usuário " + a.toUtf8()));
}

} // namespace

// One test: a second installation at once would race for the build's install manifest.
TEST(LogInstalacao, InstalacaoRealRemovidaPeloDesinstalador) {
    AplicacaoTeste();
    TPastaExecucao Execucao;
    QTemporaryDir Raiz;
    const QString Pasta = Raiz.filePath(NomePastaHostil());
    ASSERT_EQ(Instala(Pasta), QString());

    // Flat: the programs and the stand-in libraries side by side, each listed once.
    const QStringList Instalados = Arquivos(Pasta);
    for (const char* Esperado : {"rmvVelt", "unwise", "libveltcmp07.so", "libguia32cb.so", "libkorvid32.so"})
        EXPECT_TRUE(Instalados.contains(QString::fromUtf8(Esperado))) << Esperado;
    for (const QString& a : Instalados)
        EXPECT_FALSE(a.contains(u'/')) << qPrintable(a);
    EXPECT_TRUE(QFileInfo(Pasta + QStringLiteral("/unwise")).isExecutable());

    const QByteArray Log = Le(Pasta + QStringLiteral("/INSTALL.LOG"));
    ASSERT_TRUE(Log.endsWith("\r\n")) << Log.constData();
    EXPECT_EQ(Log.count('\n'), Log.count("\r\n"));
    QList<QByteArray> Linhas = Log.split('\n');
    Linhas.removeLast();
    for (QByteArray& l : Linhas)
        l.chop(1);
    ASSERT_FALSE(Linhas.isEmpty());
    EXPECT_EQ(Linhas.takeFirst(), Formato);
    QStringList Listados;
    for (const QByteArray& l : Linhas) {
        EXPECT_TRUE(l.startsWith("F ")) << l.constData();
        Listados << QString::fromLatin1(l.mid(2));
    }
    Listados.sort();
    QStringList SemLog = Instalados;
    SemLog.removeAll(QStringLiteral("INSTALL.LOG"));
    EXPECT_EQ(Listados, SemLog);

    // rmvVelt, answered Yes, starts the installed unwise in the installation folder (whatever the
    // test's own current folder), which removes the installation and leaves the user's files.
    GravaDoUsuario(Pasta);
    ASSERT_NE(QDir::currentPath(), Pasta);
    DefinePergunta([](const QString&, TTipoPergunta, TBotoesPergunta) { return TRespostaPergunta::Sim; });
    EXPECT_EQ(ExecutaDesinstalacao(Pasta), TResultadoDesinstalacao::Iniciada);
    DefinePergunta({});
    EXPECT_TRUE(EsperaAte([&] { return !QFileInfo::exists(Pasta + QStringLiteral("/INSTALL.LOG")); }));
    EXPECT_EQ(Arquivos(Pasta), DoUsuario);
    EXPECT_EQ(QDir(Raiz.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{NomePastaHostil()});

    // Installed again over the user's files, and removed by unwise run by hand: exit code 0.
    ASSERT_EQ(Instala(Pasta), QString());
    QProcess Unwise;
    Unwise.setWorkingDirectory(Pasta);
    Unwise.start(Pasta + QStringLiteral("/unwise"), {QStringLiteral("/A"), QStringLiteral("INSTALL.LOG")});
    ASSERT_TRUE(EsperaFim(Unwise));
    EXPECT_EQ(Unwise.exitCode(), 0) << Unwise.readAllStandardError().constData();
    EXPECT_EQ(Arquivos(Pasta), DoUsuario);
}
