// Removes an installation from its log: "unwise /A <log>", run in the installation folder. Reads the
// log, removes what it lists inside the log's folder (RemoveInstalacao), then the log itself when
// everything listed has gone. A short report goes to standard error; the exit code is 0 when
// everything listed is gone, 1 otherwise. Needs nothing of the program and never a network.

#include "ArquivoComum.h"
#include "RemoveInstalacao.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

// A log of a real installation is a few kilobytes; anything near this is no log of ours.
constexpr off_t TamanhoMaximoLog = 64 << 20;

void Informa(const QString& Texto) {
    std::fprintf(stderr, "unwise: %s\n", Texto.toLocal8Bit().constData());
}

int Falha(const QString& Texto) {
    Informa(Texto);
    return 1;
}

bool LeTudo(int Arquivo, off_t Tamanho, QByteArray& Conteudo) {
    Conteudo.resize(Tamanho);
    off_t Lido = 0;
    while (Lido < Tamanho) {
        const ssize_t n = read(Arquivo, Conteudo.data() + Lido, std::size_t(Tamanho - Lido));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        Lido += n;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || QByteArray(argv[1]).toUpper() != "/A")
        return Falha(QStringLiteral("uso: unwise /A <log da instalação>"));
    const QString Log = QFile::decodeName(argv[2]);
    const QFileInfo Info(Log);
    const QByteArray Pasta = QFile::encodeName(Info.path());
    const QByteArray Nome = QFile::encodeName(Info.fileName());

    // Everything is reached from this descriptor of the log's folder, never by a path again.
    const int Base = open(Pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Base < 0)
        return Falha(QStringLiteral("pasta da instalação inacessível (%1): %2")
                         .arg(QString::fromLocal8Bit(std::strerror(errno)), Info.path()));
    // A FIFO or a device under the log's name would block a plain open for ever.
    const int Arquivo = AbreDescritorComumEm(Base, Nome.constData(), O_NOFOLLOW);
    if (Arquivo < 0) {
        if (errno == EINVAL)
            return Falha(QStringLiteral("log não lido (não é um arquivo comum): %1").arg(Log));
        return Falha(
            QStringLiteral("log não lido (%1): %2").arg(QString::fromLocal8Bit(std::strerror(errno)), Log));
    }
    struct stat Estado {};
    QByteArray Conteudo;
    const bool Lido = fstat(Arquivo, &Estado) == 0 && Estado.st_size <= TamanhoMaximoLog &&
                      LeTudo(Arquivo, Estado.st_size, Conteudo);
    close(Arquivo);
    if (!Lido)
        return Falha(QStringLiteral("log não lido (grande demais ou ilegível): %1").arg(Log));

    const TResultadoRemocao r = RemoveListados(Base, Conteudo, Nome);
    std::vector<TLinhaRelato> Relato = r.Problemas;
    Relato.insert(Relato.end(), r.Ausentes.begin(), r.Ausentes.end());
    std::stable_sort(Relato.begin(), Relato.end(),
                     [](const TLinhaRelato& a, const TLinhaRelato& b) { return a.Linha < b.Linha; });
    for (const TLinhaRelato& l : Relato)
        Informa(l.Texto);
    bool LogRemovido = false;
    if (r.Completa()) {
        LogRemovido = unlinkat(Base, Nome.constData(), 0) == 0;
        if (!LogRemovido)
            Informa(
                QStringLiteral("log não removido (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    close(Base);
    Informa(QStringLiteral("%1 arquivo(s) e %2 pasta(s) removidos, %3 já ausente(s), %4 linha(s) com "
                           "problema; log %5")
                .arg(r.ArquivosRemovidos)
                .arg(r.PastasRemovidas)
                .arg(r.Ausentes.size())
                .arg(r.Problemas.size())
                .arg(LogRemovido ? QStringLiteral("removido") : QStringLiteral("mantido")));
    return LogRemovido ? 0 : 1;
}
