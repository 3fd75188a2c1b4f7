/*
 * Watches the memory of the processes descended from this one. A thread started by the constructor
 * sweeps /proc, pausing 20 ms between sweeps, keeps the highest VmPeak seen and kills a process
 * above the ceiling, until the destructor stops it. A process that starts and ends between two
 * sweeps goes unseen.
 */
#include "MemoriaFilhos.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <chrono>
#include <csignal>
#include <map>
#include <set>
#include <unistd.h>

namespace {

// Each process of the machine with its parent.
std::map<qint64, qint64> Pais() {
    std::map<qint64, qint64> p;
    for (const QString& n : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool Numero = false;
        const qint64 Processo = n.toLongLong(&Numero);
        if (!Numero)
            continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(Processo));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const QByteArray Linha = f.readAll();
        // For "12 (a) b) S 7 ..." the last parenthesis ends the name and the text two places on is
        // "S 7 ...", so field 1 is the parent, 7.
        const qsizetype Fecha = Linha.lastIndexOf(')');
        const QList<QByteArray> Campos = Linha.mid(Fecha + 2).split(' ');
        if (Fecha > 0 && Campos.size() > 1)
            p[Processo] = Campos[1].toLongLong();
    }
    return p;
}

std::set<qint64> Descendentes() {
    const std::map<qint64, qint64> p = Pais();
    std::set<qint64> d{getpid()};
    // Repeats until a pass adds nothing, since the map runs by process number and a child may come
    // before its parent.
    for (bool Mudou = true; Mudou;) {
        Mudou = false;
        for (const auto& [Processo, Pai] : p)
            if (d.count(Pai) && d.insert(Processo).second)
                Mudou = true;
    }
    d.erase(getpid());
    return d;
}

qint64 PicoDe(qint64 Processo) {
    QFile f(QStringLiteral("/proc/%1/status").arg(Processo));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The value is in kB, hence the 1024. A process without this line gives 0, like one that has
    // ended.
    for (const QByteArray& Linha : f.readAll().split('\n'))
        if (Linha.startsWith("VmPeak:"))
            return Linha.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

} // namespace

TMemoriaFilhos::TMemoriaFilhos(qint64 Teto) : FTeto(Teto), FLinha([this] { Vigia(); }) {}

TMemoriaFilhos::~TMemoriaFilhos() {
    // Set before the join, or Vigia would never leave its loop.
    FFim = true;
    FLinha.join();
}

bool TMemoriaFilhos::HaDescendentes() {
    for (qint64 Processo : Descendentes()) {
        // A zombie is a child that has ended, waiting to be reaped.
        QFile f(QStringLiteral("/proc/%1/stat").arg(Processo));
        if (f.open(QIODevice::ReadOnly) && !f.readAll().contains(") Z "))
            return true;
    }
    return false;
}

void TMemoriaFilhos::Vigia() {
    while (!FFim) {
        for (qint64 Processo : Descendentes()) {
            const qint64 Pico = PicoDe(Processo);
            if (Pico > FPico)
                FPico = Pico;
            if (Pico > FTeto && ::kill(pid_t(Processo), SIGKILL) == 0)
                ++FMortos;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
