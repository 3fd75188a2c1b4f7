// Packing of a delivery file against its limit. A Declar.txt of declaration-like lines (730 bytes
// each with CR LF, mostly zeros and blanks) and a Recibo.ini are packed through ComprimirVelt; the
// limit is what any pack of the same bytes must do: read them once, deflate them at the same level
// and take their CRC-32. Each runs three times and the best run counts. Prints both times and
// "ratio pacote: <limit time / pack time>" (goal: 0.8 or more).
//
//   bench_pacote [lines]      (default 100000)

#include "veltcmp07.h"

#include "PastaTemporaria.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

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
    return 0;
}
