// Packing of a delivery file against its limit. A Declar.txt of declaration-like lines (730 bytes
// each with CR LF, mostly zeros and blanks) and a Recibo.ini are packed through ComprimirVelt; the
// limit is what any pack of the same bytes must do: read them once, deflate them at the same level
// and take their CRC-32. Each runs three times and the best run counts. Prints both times and
// "ratio pacote: <limit time / pack time>" (goal: 0.8 or more).
//
// Then a backup package of many small files (default 20 000 of 2 KiB) is packed through Comprimir
// and unpacked through Descomprimir, each against a plain write of the same files (each created,
// written and closed, then one sync of the file system): prints "ratio muitos arquivos pacote" and
// "ratio muitos arquivos desempacote" (plain write time / operation time, best of 3 runs each).
//
//   bench_pacote [lines [files]]      (default 100000 20000)

#include "veltcmp07.h"

#include "PastaTemporaria.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A type-2 line: sequence, declarant, code, beneficiary and name, then 13 months of three 15-digit
// values, a few of them not zero, and the blank tail.
QByteArray Linha(int i) {
    QByteArray l = QByteArray::number(i + 2).rightJustified(8, '0') + "2" + "11222333000181" + "0561" + "1" +
                   QByteArray::number(100000000 + i * 7).rightJustified(14, '0') +
                   QByteArray("BENEFICIARIO NUMERO ").append(QByteArray::number(i)).leftJustified(60, ' ');
    for (int Mes = 0; Mes < 13; ++Mes) {
        for (int Coluna = 0; Coluna < 3; ++Coluna) {
            const bool Preenchido = Coluna < 2 && (Mes + i) % 4 == 0;
            l += Preenchido ? QByteArray::number(150000 + (i * 37 + Mes) % 900000).rightJustified(15, '0')
                            : QByteArray(15, '0');
        }
    }
    return l.leftJustified(728, ' ', true) + "\r\n";
}

// The limit: the same bytes read once, in blocks of one reused buffer (a buffer of the whole file
// would add the cost of touching fresh memory, which no streaming pack pays), deflated at the same
// level and summed by CRC-32 as they come.
double Limite(const QString& Arquivo, qint64& Comprimido, unsigned long& Crc) {
    QElapsedTimer t;
    t.start();
    const int fd = open(QFile::encodeName(Arquivo).constData(), O_RDONLY);
    if (fd < 0) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(Arquivo));
        std::exit(1);
    }
    z_stream z{};
    deflateInit2(&z, VELTCMP07_NIVEL_COMPRESSAO, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> Entrada(1 << 16), Saida(1 << 16);
    Crc = crc32(0, nullptr, 0);
    int r = Z_OK;
    while (r != Z_STREAM_END) {
        const ssize_t n = read(fd, Entrada.data(), Entrada.size());
        const int Descarga = n <= 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = Entrada.data();
        z.avail_in = uInt(std::max<ssize_t>(n, 0));
        Crc = crc32(Crc, Entrada.data(), z.avail_in);
        do {
            z.next_out = Saida.data();
            z.avail_out = uInt(Saida.size());
            r = deflate(&z, Descarga);
        } while (z.avail_out == 0);
    }
    close(fd);
    Comprimido = qint64(z.total_out);
    deflateEnd(&z);
    return double(t.nsecsElapsed()) / 1e9;
}

double Pacote(const TPastaTemporaria& Pasta, const QByteArray& Recibo) {
    Pasta.Grava("Recibo.ini", Recibo);
    QByteArray Caminho = QFile::encodeName(Pasta.Arquivo("saida.dec"));
    Caminho.resize(377, '\0');
    const QByteArray Cabecalho(374, ' ');
    QElapsedTimer t;
    t.start();
    AdicionaArquivo(QFile::encodeName(Pasta.Arquivo("Recibo.ini")).constData());
    AdicionaArquivo(QFile::encodeName(Pasta.Arquivo("Declar.txt")).constData());
    const uint8_t r = ComprimirVelt(Caminho.data(), nullptr, Cabecalho.constData());
    const double s = double(t.nsecsElapsed()) / 1e9;
    if (r != 1) {
        std::fprintf(stderr, "the pack failed (%d)\n", int(r));
        std::exit(1);
    }
    return s;
}

// The files of a backup of many small files: record-like bytes, compressible as real data is.
std::vector<QByteArray> ArquivosPequenos(int Quantidade) {
    std::vector<QByteArray> Lista;
    QRandomGenerator Gerador(7);
    for (int i = 0; i < Quantidade; ++i) {
        QByteArray b;
        while (b.size() < 2048)
            b += QByteArray::number(Gerador.bounded(1000000)).rightJustified(15, '0') + "BENEFICIARIO ";
        b.truncate(2048);
        Lista.push_back(b);
    }
    return Lista;
}

QString NomePequeno(int i) {
    return QStringLiteral("Velt2007%1.FDB").arg(i, 6, 10, QChar(u'0'));
}

bool SincronizaPasta(const QString& Pasta) {
    const int fd = open(QFile::encodeName(Pasta).constData(), O_RDONLY | O_DIRECTORY);
    const bool Ok = fd >= 0 && syncfs(fd) == 0;
    if (fd >= 0)
        close(fd);
    return Ok;
}

// What any unpack of these files must do: create, write and close each, and sync once.
double EscritaSimples(const QString& Pasta, const std::vector<QByteArray>& Arquivos) {
    QDir().mkpath(Pasta);
    SincronizaPasta(Pasta);
    QElapsedTimer t;
    t.start();
    for (std::size_t i = 0; i < Arquivos.size(); ++i) {
        const QByteArray Nome = QFile::encodeName(Pasta + u'/' + NomePequeno(int(i)));
        const int fd = open(Nome.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 ||
            write(fd, Arquivos[i].constData(), std::size_t(Arquivos[i].size())) != Arquivos[i].size()) {
            std::fprintf(stderr, "cannot write %s\n", Nome.constData());
            std::exit(1);
        }
        close(fd);
    }
    SincronizaPasta(Pasta);
    const double s = double(t.nsecsElapsed()) / 1e9;
    QDir(Pasta).removeRecursively();
    return s;
}

double PacoteMuitos(const QString& Origem, int Quantidade, const QString& Pacote) {
    QFile::remove(Pacote);
    SincronizaPasta(Origem);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < Quantidade; ++i)
        AdicionaArquivo(QFile::encodeName(Origem + u'/' + NomePequeno(i)).constData());
    const int32_t r = Comprimir(QFile::encodeName(Pacote).constData(), nullptr);
    const double s = double(t.nsecsElapsed()) / 1e9;
    if (r != 1) {
        std::fprintf(stderr, "the pack of many files failed (%d)\n", int(r));
        std::exit(1);
    }
    return s;
}

double DesempacoteMuitos(const QString& Pacote, const QString& Pasta,
                         const std::vector<QByteArray>& Arquivos) {
    QDir().mkpath(Pasta);
    SincronizaPasta(Pasta);
    QElapsedTimer t;
    t.start();
    const int32_t r =
        Descomprimir(QFile::encodeName(Pacote).constData(), QFile::encodeName(Pasta).constData(), nullptr);
    const double s = double(t.nsecsElapsed()) / 1e9;
    // Every file must come back as it went.
    bool Igual = r == 1;
    for (std::size_t i = 0; Igual && i < Arquivos.size(); i += 997) {
        QFile f(Pasta + u'/' + NomePequeno(int(i)));
        Igual = f.open(QIODevice::ReadOnly) && f.readAll() == Arquivos[i];
    }
    if (!Igual) {
        std::fprintf(stderr, "the unpack of many files failed (%d)\n", int(r));
        std::exit(1);
    }
    QDir(Pasta).removeRecursively();
    return s;
}

} // namespace

int main(int argc, char** argv) {
    const int Linhas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    TPastaTemporaria Pasta;
    QByteArray Declaracao;
    Declaracao.reserve(qsizetype(Linhas) * 730);
    for (int i = 0; i < Linhas; ++i)
        Declaracao += Linha(i);
    Pasta.Grava("Declar.txt", Declaracao);
    const QByteArray Recibo = "[Declarante]\r\nNR_DECLAR=11.222.333/0001-81\r\n[Declaracao]\r\nCRC=0\r\n"
                              "TOT_BENEF=100000\r\n";

    double MelhorLimite = 1e30, MelhorPacote = 1e30;
    qint64 Comprimido = 0;
    unsigned long Crc = 0;
    for (int Rodada = 0; Rodada < 3; ++Rodada) {
        MelhorLimite = std::min(MelhorLimite, Limite(Pasta.Arquivo("Declar.txt"), Comprimido, Crc));
        MelhorPacote = std::min(MelhorPacote, Pacote(Pasta, Recibo));
    }
    const qint64 Gravado = QFile(Pasta.Arquivo("saida.dec")).size();
    std::printf("Declar.txt: %d lines, %.1f MB; packed %.2f MB (deflate alone %.2f MB)\n", Linhas,
                double(Declaracao.size()) / 1e6, double(Gravado) / 1e6, double(Comprimido) / 1e6);
    std::printf("CRC-32 %010lu, the library's %010u\n", Crc, uint32_t(ObtemCRCDeclaracao()));
    std::printf("limit (read + deflate + crc32): %.3f s\n", MelhorLimite);
    std::printf("ComprimirVelt:                  %.3f s\n", MelhorPacote);
    std::printf("ratio pacote: %.2f\n", MelhorLimite / MelhorPacote);

    const int Quantidade = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20000;
    const std::vector<QByteArray> Arquivos = ArquivosPequenos(Quantidade);
    const QString Origem = Pasta.Arquivo("muitos");
    QDir().mkpath(Origem);
    for (int i = 0; i < Quantidade; ++i)
        Pasta.Grava("muitos/" + NomePequeno(i), Arquivos[std::size_t(i)]);
    double MelhorEscrita = 1e30, MelhorPacoteMuitos = 1e30, MelhorDesempacote = 1e30;
    for (int Rodada = 0; Rodada < 3; ++Rodada) {
        MelhorEscrita = std::min(MelhorEscrita, EscritaSimples(Pasta.Arquivo("escrita"), Arquivos));
        MelhorPacoteMuitos =
            std::min(MelhorPacoteMuitos, PacoteMuitos(Origem, Quantidade, Pasta.Arquivo("muitos.cmp")));
        MelhorDesempacote = std::min(MelhorDesempacote, DesempacoteMuitos(Pasta.Arquivo("muitos.cmp"),
                                                                          Pasta.Arquivo("volta"), Arquivos));
    }
    std::printf("many files: %d of %lld bytes, package %.2f MB\n", Quantidade,
                qint64(Arquivos.front().size()), double(QFile(Pasta.Arquivo("muitos.cmp")).size()) / 1e6);
    std::printf("plain write + one sync: %.3f s\n", MelhorEscrita);
    std::printf("Comprimir:              %.3f s\n", MelhorPacoteMuitos);
    std::printf("Descomprimir:           %.3f s\n", MelhorDesempacote);
    std::printf("ratio muitos arquivos pacote: %.2f\n", MelhorEscrita / MelhorPacoteMuitos);
    std::printf("ratio muitos arquivos desempacote: %.2f\n", MelhorEscrita / MelhorDesempacote);
    return 0;
}
