// Removal of an installation from its log. Two identical trees of that many files in 200 folders,
// each with files of the user's that no log lists: unwise removes one through its INSTALL.LOG, a
// plain loop of unlink and rmdir over the same entries (paths made beforehand) removes the other.
// Three runs, alternating which goes first; prints both times and
// "ratio removal/unwise: <plain time / unwise time>" (median; goal 0.5 or more: checking each entry's
// components must cost less than removing it). Fails unless both trees end holding only the
// unlisted files.
//
//   bench_desinstalacao [entries]      (default 20000)

#include "Mediana.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int Pastas = 200;
// Kept in sorted order, because ConfereRestantes compares it with a sorted listing. INSTALL.LOG is
// absent, so unwise must remove its own log as well.
const QStringList NaoListados = {"DADOS", "DADOS/Velt.FDB", "Velt2007.ini"};

// Inside this struct the name Pastas is the list and hides the constant; in Entradas, the bare
// name is still the constant.
struct TEntradas {
    std::vector<std::string> Pastas;   // relative, in the order of the log
    std::vector<std::string> Arquivos; // relative, in the order of the log
};

// Files are dealt to the folders in turn: entry 205 becomes modulo005/componente00205.dat, since
// 205 % 200 is 5. With fewer than 200 entries some folders stay empty, but they are still made and
// listed.
TEntradas Entradas(int Quantos) {
    TEntradas e;
    for (int p = 0; p < Pastas; ++p) {
        char Nome[32];
        std::snprintf(Nome, sizeof Nome, "modulo%03d", p);
        e.Pastas.emplace_back(Nome);
    }
    for (int i = 0; i < Quantos; ++i) {
        char Nome[64];
        std::snprintf(Nome, sizeof Nome, "modulo%03d/componente%05d.dat", i % Pastas, i);
        e.Arquivos.emplace_back(Nome);
    }
    return e;
}

// Ends the process with status 1, so callers carry on without checking for an error return.
void Falha(const char* Texto, const std::string& Caminho) {
    std::fprintf(stderr, "%s: %s\n", Texto, Caminho.c_str());
    std::exit(1);
}

void CriaArquivo(const std::string& Caminho) {
    const int f = open(Caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (f < 0 || write(f, "x", 1) != 1)
        Falha("cannot write", Caminho);
    close(f);
}

// mkdir makes one level at a time, so the root comes first and each folder precedes its files. A
// root that already exists is a failure.
void CriaArvore(const std::string& Raiz, const TEntradas& e) {
    if (mkdir(Raiz.c_str(), 0755) != 0 || mkdir((Raiz + "/DADOS").c_str(), 0755) != 0)
        Falha("cannot make", Raiz);
    CriaArquivo(Raiz + "/DADOS/Velt.FDB");
    CriaArquivo(Raiz + "/Velt2007.ini");
    for (const std::string& p : e.Pastas)
        if (mkdir((Raiz + '/' + p).c_str(), 0755) != 0)
            Falha("cannot make", Raiz + '/' + p);
    for (const std::string& a : e.Arquivos)
        CriaArquivo(Raiz + '/' + a);
}

// Writes the format line, then a D line per folder and an F line per file, with paths relative to
// the root. The file is closed on return, so the log is complete before unwise starts.
void GravaLog(const std::string& Raiz, const TEntradas& e) {
    QByteArray Log = QByteArray(VELT_FORMATO_LOG_INSTALACAO) + "\r\n";
    for (const std::string& p : e.Pastas)
        Log += "D " + QByteArray::fromStdString(p) + "\r\n";
    for (const std::string& a : e.Arquivos)
        Log += "F " + QByteArray::fromStdString(a) + "\r\n";
    QFile f(QString::fromStdString(Raiz + "/INSTALL.LOG"));
    if (!f.open(QIODevice::WriteOnly) || f.write(Log) != Log.size())
        Falha("cannot write", Raiz + "/INSTALL.LOG");
}

double TempoUnwise(const std::string& Raiz) {
    QProcess p;
    // The log is passed by its bare name, which resolves against this folder.
    p.setWorkingDirectory(QString::fromStdString(Raiz));
    QElapsedTimer t;
    // The figure includes starting the process and waiting for its end, not just the removals.
    t.start();
    p.start(QStringLiteral(VELT_PROGRAMA_UNWISE), {QStringLiteral("/A"), QStringLiteral("INSTALL.LOG")});
    // Waits up to ten minutes; a timeout, a crash or a non-zero exit code stops the benchmark.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        Falha(p.readAllStandardError().constData(), "unwise failed");
    return t.nsecsElapsed() / 1e6;
}

double TempoLaco(const std::string& Raiz, const TEntradas& e) {
    std::vector<std::string> Arquivos, PastasCompletas;
    for (const std::string& a : e.Arquivos)
        Arquivos.push_back(Raiz + '/' + a);
    for (const std::string& p : e.Pastas)
        PastasCompletas.push_back(Raiz + '/' + p);
    QElapsedTimer t;
    t.start();
    // Walks the lists backwards, files before folders, because rmdir refuses a folder that still
    // has entries.
    for (auto a = Arquivos.rbegin(); a != Arquivos.rend(); ++a)
        if (unlink(a->c_str()) != 0)
            Falha("cannot unlink", *a);
    for (auto p = PastasCompletas.rbegin(); p != PastasCompletas.rend(); ++p)
        if (rmdir(p->c_str()) != 0)
            Falha("cannot rmdir", *p);
    return t.nsecsElapsed() / 1e6;
}

void ConfereRestantes(const std::string& Raiz) {
    const QString Pasta = QString::fromStdString(Raiz);
    QStringList Restantes;
    // Hidden and system entries are included, so leftovers of those kinds also fail the
    // comparison.
    QDirIterator it(Pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        Restantes << QDir(Pasta).relativeFilePath(it.next());
    // The iterator promises no order, so the names are sorted before comparing.
    Restantes.sort();
    if (Restantes != NaoListados)
        Falha("left behind other than the unlisted files",
              (Raiz + ": " + Restantes.join(u' ').toStdString()));
}

} // namespace

int main(int argc, char** argv) {
    const int Quantos = argc > 1 ? std::atoi(argv[1]) : 20000;
    if (Quantos <= 0) {
        std::fprintf(stderr, "usage: bench_desinstalacao [entries]\n");
        return 2;
    }
    QTemporaryDir Raiz;
    const TEntradas e = Entradas(Quantos);
    std::vector<double> Unwise, Laco, Razoes;
    for (int Rodada = 0; Rodada < 3; ++Rodada) {
        // Each round gets its own pair of trees, as the previous ones still hold the unlisted
        // files and CriaArvore needs new roots.
        const std::string Base = Raiz.path().toStdString() + "/rodada" + std::to_string(Rodada);
        CriaArvore(Base + "-unwise", e);
        GravaLog(Base + "-unwise", e);
        CriaArvore(Base + "-laco", e);
        double tu = 0, tl = 0;
        // Rounds 0 and 2 run unwise first and round 1 the loop, so neither side is always the one
        // to go first.
        if (Rodada % 2 == 0) {
            tu = TempoUnwise(Base + "-unwise");
            tl = TempoLaco(Base + "-laco", e);
        } else {
            tl = TempoLaco(Base + "-laco", e);
            tu = TempoUnwise(Base + "-unwise");
        }
        // Both checks come after the two timings, so walking the trees costs neither side.
        ConfereRestantes(Base + "-unwise");
        ConfereRestantes(Base + "-laco");
        Unwise.push_back(tu);
        Laco.push_back(tl);
        // Paired within the round, and the median is taken over these ratios, not from the two
        // median times. A loop of 120 ms against 200 ms for unwise gives 0.60, which meets the
        // goal.
        Razoes.push_back(tl / tu);
    }
    std::printf("entries: %d files in %d folders\n", Quantos, Pastas);
    std::printf("unwise ms: %.1f\n", Mediana(Unwise));
    std::printf("plain unlink/rmdir ms: %.1f\n", Mediana(Laco));
    std::printf("ratio removal/unwise: %.2f\n", Mediana(Razoes));
    return 0;
}
