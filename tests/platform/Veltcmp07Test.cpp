/*
 * Packs and unpacks real files in a temporary folder, covering delivery files (a 374-byte header
 * followed by a ZIP) and plain packages. A pack takes the files that AdicionaArquivo put on a
 * waiting list shared by the calls, and empties that list whether it succeeds, fails or is
 * cancelled, so a test adds its files again before each pack. The results are 1 for done, 0 for
 * refused and 2 for cancelled. Archives that need forged fields are built byte by byte by MontaZip
 * and MontaVelt. Tests of refusal compare the folder's contents before and after, as a refused or
 * cancelled call must leave them alone.
 */
#include "veltcmp07.h"

#include "ArquivoIni.h"
#include "EntradasEspeciais.h"
#include "PastaTemporaria.h"
#include "Vigia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>

#include <vector>

namespace {

// The result is a temporary that lives until the end of the full expression, long enough for a
// call that takes its bytes as a C string. Code that needs the bytes longer keeps the QByteArray.
QByteArray Caminho(const QString& Arquivo) {
    return QFile::encodeName(Arquivo);
}

// Every file of a folder, hidden ones included, with its bytes: what "untouched" is checked against.
QMap<QString, QByteArray> Conteudo(const QString& Pasta) {
    // The map is sorted by name, so two snapshots compare equal whatever order the folder lists
    // its files in. Subfolders are not entered.
    QMap<QString, QByteArray> Mapa;
    const QDir d(Pasta);
    for (const QString& Nome : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(d.filePath(Nome));
        // A file that cannot be opened gets a marker, so that it does not compare equal to an
        // empty one.
        Mapa[Nome] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return Mapa;
}

// A missing file and an empty one both give an empty array; where the difference matters, the
// tests also ask whether the file exists.
QByteArray Le(const QString& Arquivo) {
    QFile f(Arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint32 Crc32(const QByteArray& Bytes) {
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(Bytes.constData()), uInt(Bytes.size())));
}

// Lines of a declaration: record-like digits, blanks and 1252 letters, each 730 bytes with CR LF.
QByteArray DeclaracaoExemplo(int Linhas) {
    QByteArray Texto;
    for (int i = 0; i < Linhas; ++i) {
        // The number takes 8 bytes and the text 18, which with the 700 digits below makes 726.
        // Padding to 728 and CR LF bring the line to 730, so 2000 lines are 1460000 bytes.
        QByteArray Linha = QByteArray::number(i).rightJustified(8, '0') + "2JOS\xC9 DA CONCEI\xC7\xC3O";
        Linha += QByteArray::number(QRandomGenerator::global()->bounded(1000000)).rightJustified(700, '0');
        Texto += Linha.leftJustified(728, ' ', true) + "\r\n";
    }
    return Texto;
}

// VOLUMES starts at 0, so the 1 written by a successful pack shows, and a pack that fails can be
// seen to have left the file as it was.
const QByteArray ReciboExemplo = "[Declarante]\r\nNR_DECLAR=11.222.333/0001-81\r\n\r\n[Declaracao]\r\n"
                                 "CRC=0\r\nVOLUMES=0\r\n\r\n[Responsavel]\r\nNOME=Fulano\r\n";

QByteArray CabecalhoExemplo() {
    QByteArray c = "VELT2007";
    // Letters fill the header up to 374 bytes, so offsets 101 and 123 hold a P and an L at first.
    // Digits found there later were put there by the packer.
    for (int i = 0; c.size() < 374; ++i)
        c += char('A' + i % 26);
    return c;
}

// A plain ZIP written byte by byte, so that a test can put into it what libzip would refuse to write.
struct TEntradaZip {
    QByteArray Nome;
    QByteArray Dados;
    // False stores the bytes as they are, with method 0; the link and device entries use it.
    bool Comprimida = true;
    qint64 TamanhoDeclarado = -1; // -1: the real size
    // A regular file with permissions 644. The tests put a link or device type here to forge such
    // an entry.
    quint32 ModoUnix = 0100644;
};

// Low byte first, as ZIP wants it, whatever the byte order of the machine: 0x0021 becomes 21 00.
void Poe16(QByteArray& b, quint32 v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}
void Poe32(QByteArray& b, quint32 v) {
    Poe16(b, v & 0xFFFF);
    Poe16(b, v >> 16);
}

QByteArray Deflate(const QByteArray& Dados) {
    z_stream z{};
    // Negative window bits give raw deflate data without the zlib header and trailer, which is the
    // form a ZIP entry holds.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the result can take, so the single call with Z_FINISH
    // below has room to end the stream.
    QByteArray Saida(int(deflateBound(&z, uLong(Dados.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Dados.constData()));
    z.avail_in = uInt(Dados.size());
    z.next_out = reinterpret_cast<Bytef*>(Saida.data());
    z.avail_out = uInt(Saida.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer from the bound down to the bytes really produced; the padding would
    // otherwise be counted in the entry's compressed size.
    Saida.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return Saida;
}

// Local headers and data go straight to Zip while the central directory grows beside it in
// Central, to be appended once all the entries are placed. The caller's order and names are kept,
// duplicates included.
QByteArray MontaZip(const std::vector<TEntradaZip>& Entradas) {
    QByteArray Zip, Central;
    for (const TEntradaZip& e : Entradas) {
        const QByteArray Gravado = e.Comprimida ? Deflate(e.Dados) : e.Dados;
        // Only the declared uncompressed size can lie. The data, the compressed size and the CRC
        // stay those of the real bytes.
        const quint32 Tamanho = quint32(e.TamanhoDeclarado < 0 ? e.Dados.size() : e.TamanhoDeclarado);
        // The 26 bytes from the version needed to the extra length are the same in the local
        // header and the central record. Writing both from here keeps them in agreement, also when
        // the size is a lie.
        auto Comum = [&](QByteArray& b) {
            Poe16(b, 20);                   // version needed
            Poe16(b, 0);                    // flags
            Poe16(b, e.Comprimida ? 8 : 0); // method
            Poe16(b, 0);                    // time
            Poe16(b, 0x21);                 // date: 1980-01-01
            Poe32(b, Crc32(e.Dados));
            Poe32(b, quint32(Gravado.size()));
            Poe32(b, Tamanho);
            Poe16(b, quint32(e.Nome.size()));
            Poe16(b, 0); // extra
        };
        // Taken before the local header is added, since the central record must point at the
        // header's first byte.
        const quint32 Posicao = quint32(Zip.size());
        Poe32(Zip, 0x04034b50);
        Comum(Zip);
        Zip += e.Nome + Gravado;
        Poe32(Central, 0x02014b50);
        // The high byte 3 says Unix, which is what lets a reader take the upper half of the
        // external attributes as a file mode.
        Poe16(Central, (3 << 8) | 20); // made by a Unix system
        Comum(Central);
        Poe16(Central, 0); // comment
        Poe16(Central, 0); // disk
        Poe16(Central, 0); // internal attributes
        // The mode sits in the upper 16 bits: 0100644 is 0x81A4 and becomes 0x81A40000.
        Poe32(Central, e.ModoUnix << 16);
        Poe32(Central, Posicao);
        Central += e.Nome;
    }
    // Must be read before Central is appended; the end record needs the offset where the directory
    // starts.
    const quint32 InicioCentral = quint32(Zip.size());
    Zip += Central;
    Poe32(Zip, 0x06054b50);
    Poe16(Zip, 0);
    Poe16(Zip, 0);
    // The count is written twice, for this disk and for the whole archive. Both are 16 bits and
    // the offsets 32, so the builder suits small archives without ZIP64.
    Poe16(Zip, quint32(Entradas.size()));
    Poe16(Zip, quint32(Entradas.size()));
    Poe32(Zip, quint32(Central.size()));
    Poe32(Zip, InicioCentral);
    Poe16(Zip, 0);
    return Zip;
}

// A delivery file by hand: a header announcing the CRC of the Declar.txt given, then the archive.
QByteArray MontaVelt(const QByteArray& Declaracao, const QByteArray& Zip) {
    QByteArray Cabecalho = CabecalhoExemplo();
    // Ten bytes are replaced by ten digits, so the header keeps its 374 bytes and the archive
    // starts where the readers expect it. The CRC is that of the declaration passed in, even when
    // the archive holds another.
    Cabecalho.replace(101, 10, QByteArray::number(Crc32(Declaracao)).rightJustified(10, '0'));
    Cabecalho[123] = '0';
    return Cabecalho + Zip;
}

// Global because the progress callback is a plain function pointer that receives nothing but the
// percentage. SetUp clears it, and a test that records two runs clears it in between.
std::vector<int32_t> ProgressoVisto;
void Registra(int32_t p) {
    ProgressoVisto.push_back(p);
}

// No percentage equals -1, so this value means no cancel. SetUp does not reset it; a test that
// sets it must put it back.
int32_t CancelarEm = -1;
void CancelaNoPercentual(int32_t p) {
    // The cancel is asked for from inside the running pack or unpack, as a progress window would
    // do it.
    if (p == CancelarEm)
        CancelarCompressao();
}

class Compressao : public ::testing::Test {
protected:
    // Each test gets three empty folders: DADOS for the files to pack, destino for the packages
    // and saida for what is unpacked. Keeping them apart lets a test compare the whole contents of
    // one.
    void SetUp() override {
        QDir(Pasta.Caminho()).mkpath("DADOS");
        QDir(Pasta.Caminho()).mkpath("destino");
        QDir(Pasta.Caminho()).mkpath("saida");
        ProgressoVisto.clear();
    }

    // Without a name, these three give the folder itself with a slash at the end; CaminhoDeTamanho
    // relies on that slash when it chops one character.
    QString Dados(const QString& Nome = {}) const { return Pasta.Arquivo("DADOS/" + Nome); }
    QString Destino(const QString& Nome = {}) const { return Pasta.Arquivo("destino/" + Nome); }
    QString Saida(const QString& Nome = {}) const { return Pasta.Arquivo("saida/" + Nome); }

    // The work files of a generation in the data folder, added in the order the writer adds them.
    void PreparaVelt(const QByteArray& Declaracao, const QString& NomeRecibo = "Recibo.Ini",
                     const QString& NomeDeclaracao = "Declar.txt") {
        Pasta.Grava("DADOS/" + NomeRecibo, ReciboExemplo);
        Pasta.Grava("DADOS/" + NomeDeclaracao, Declaracao);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and its own checks of the pack report too.
        ASSERT_EQ(AdicionaArquivo(Caminho(Dados(NomeRecibo))), 1);
        ASSERT_EQ(AdicionaArquivo(Caminho(Dados(NomeDeclaracao))), 1);
    }

    uint8_t GeraVelt(const QString& Arquivo, const char* Cabecalho,
                     TProgressoCompressao Progresso = nullptr) {
        QByteArray Buffer = Caminho(Arquivo);
        // ComprimirVelt gets a writable buffer of 377 bytes: at most 376 of path, then NULs up to
        // the end.
        Buffer.resize(377, '\0');
        // The two arrays share their bytes until Buffer.data() detaches Buffer, so this copy keeps
        // the state from before the call.
        const QByteArray Antes = Buffer;
        const uint8_t r = ComprimirVelt(Buffer.data(), Progresso, Cabecalho);
        EXPECT_EQ(Buffer, Antes) << "the path buffer comes back as it went";
        return r;
    }

    TPastaTemporaria Pasta;
};

TEST_F(Compressao, DeclaracaoIdaEVoltaComCabecalhoECrc) {
    const QByteArray Declaracao = DeclaracaoExemplo(2000);
    PreparaVelt(Declaracao);
    const QByteArray Cabecalho = CabecalhoExemplo();
    const QString Arquivo = Destino("11222333000181-VELT-2007-2006-ORIGI-NORMAL.dec");
    ASSERT_EQ(GeraVelt(Arquivo, Cabecalho.constData(), Registra), 1);

    const quint32 Crc = Crc32(Declaracao);
    // The cast makes the comparison unsigned, as a CRC with its top bit set would be negative in a
    // signed 32-bit result.
    EXPECT_EQ(quint32(ObtemCRCDeclaracao()), Crc);
    EXPECT_EQ(QDir(Destino()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(Arquivo).fileName()})
        << "no temporary file is left beside the delivery file";

    const QByteArray Gravado = Le(Arquivo).left(374);
    QByteArray Esperado = Cabecalho;
    // The packer may change only two places of the header given: the ten digits at 101 and the
    // byte at 123. Every other byte must come back as sent.
    Esperado.replace(101, 10, QByteArray::number(Crc).rightJustified(10, '0'));
    Esperado[123] = '0';
    EXPECT_EQ(Gravado, Esperado);

    // The receipt work file now says one volume, and the packed copy is that same file.
    const QByteArray Recibo = Le(Dados("Recibo.Ini"));
    EXPECT_TRUE(Recibo.contains("[Declaracao]\r\nCRC=0\r\nVOLUMES=1\r\n")) << Recibo.constData();
    // Undoing the one change must give the original back, which shows that no other byte of the
    // work file moved.
    EXPECT_EQ(QByteArray(Recibo).replace("VOLUMES=1", "VOLUMES=0"), ReciboExemplo);

    ASSERT_EQ(DescomprimirVelt(Caminho(Arquivo), Caminho(Saida()), nullptr), 1);
    EXPECT_EQ(Le(Saida("Declar.txt")), Declaracao);
    EXPECT_FALSE(QFile::exists(Saida("Recibo.ini"))) << "the import unpacks only the declaration";
    ASSERT_EQ(DescomprimirReciboVelt(Caminho(Arquivo), Caminho(Saida()), nullptr), 1);
    // The file was added as Recibo.Ini but is unpacked as Recibo.ini: the name written is fixed
    // and does not follow the spelling of the source.
    EXPECT_EQ(Le(Saida("Recibo.ini")), Recibo);

    ASSERT_FALSE(ProgressoVisto.empty());
    for (std::size_t i = 0; i < ProgressoVisto.size(); ++i)
        ASSERT_EQ(ProgressoVisto[i], int32_t(i)) << "each step of 1 %, from 0 to 100";
    EXPECT_EQ(ProgressoVisto.back(), 100);
}

TEST_F(Compressao, NomesEmOutraCaixaECabecalhoNulo) {
    const QByteArray Declaracao = DeclaracaoExemplo(10);
    PreparaVelt(Declaracao, "recibo.INI", "DECLAR.TXT");
    Pasta.Grava("saida/declar.txt", "an older import");
    const QString Arquivo = Destino("x.dec");
    ASSERT_EQ(GeraVelt(Arquivo, nullptr), 1);
    // A null header is accepted and stands for 374 blanks, in which the CRC and the 0 are still
    // filled in. A header that is given but has the wrong length is refused instead.
    QByteArray Esperado(374, ' ');
    Esperado.replace(101, 10, QByteArray::number(Crc32(Declaracao)).rightJustified(10, '0'));
    Esperado[123] = '0';
    EXPECT_EQ(Le(Arquivo).left(374), Esperado);

    ASSERT_EQ(DescomprimirVelt(Caminho(Arquivo), Caminho(Saida()), nullptr), 1);
    EXPECT_EQ(QDir(Saida()).entryList(QDir::Files), QStringList{"Declar.txt"})
        << "one spelling only, so that a finder without case cannot pick the old file";
    EXPECT_EQ(Le(Saida("Declar.txt")), Declaracao);
}

TEST_F(Compressao, VolumesNoReciboPelasRegrasDoIni) {
    // The rule the cases follow: the first [Declaracao], found without regard to case, has its
    // VOLUMES line replaced, or one added after its last filled line. In the third case the new
    // line therefore goes before the blank line, and VOLUMES=5 of [B] stays. Without such a
    // section one is added at the end, after closing an open last line with CR LF.
    struct Caso {
        QByteArray Antes, Depois;
    };
    // clang-format off
    const Caso Casos[] = {
        {"[Declaracao]\r\nCRC=1\r\nVOLUMES=0\r\n[B]\r\nX=1\r\n", "[Declaracao]\r\nCRC=1\r\nVOLUMES=1\r\n[B]\r\nX=1\r\n"},
        {"[DECLARACAO]\r\n  volumes = 7 \r\n", "[DECLARACAO]\r\nVOLUMES=1\r\n"},
        {"[Declaracao]\r\nCRC=1\r\n\r\n[B]\r\nVOLUMES=5\r\n", "[Declaracao]\r\nCRC=1\r\nVOLUMES=1\r\n\r\n[B]\r\nVOLUMES=5\r\n"},
        {"[A]\r\nX=1", "[A]\r\nX=1\r\n[Declaracao]\r\nVOLUMES=1\r\n"},
        {"[Declaracao]\nCRC=1", "[Declaracao]\nCRC=1\r\nVOLUMES=1\r\n"},
        {"", "[Declaracao]\r\nVOLUMES=1\r\n"},
        {"[Declaracao]\r\nVOLUMES=2\r\n[declaracao]\r\nVOLUMES=3\r\n", "[Declaracao]\r\nVOLUMES=1\r\n[declaracao]\r\nVOLUMES=3\r\n"},
        {"[Declaracao]\r\nNOME=S\xC3O JO\xC3O\r\n", "[Declaracao]\r\nNOME=S\xC3O JO\xC3O\r\nVOLUMES=1\r\n"},
    };
    // clang-format on
    const QByteArray Declaracao = DeclaracaoExemplo(3);
    // Both files are written and added again in each round, because the pack before rewrote the
    // receipt and emptied the list.
    for (const Caso& c : Casos) {
        Pasta.Grava("DADOS/Recibo.ini", c.Antes);
        Pasta.Grava("DADOS/Declar.txt", Declaracao);
        ASSERT_EQ(AdicionaArquivo(Caminho(Dados("Recibo.ini"))), 1);
        ASSERT_EQ(AdicionaArquivo(Caminho(Dados("Declar.txt"))), 1);
        ASSERT_EQ(GeraVelt(Destino("v.dec"), nullptr), 1) << c.Antes.constData();
        EXPECT_EQ(Le(Dados("Recibo.ini")), c.Depois) << c.Antes.constData();
        // The packed copy must carry the new count too, so the receipt has to be changed before it
        // goes into the archive.
        ASSERT_EQ(DescomprimirReciboVelt(Caminho(Destino("v.dec")), Caminho(Saida()), nullptr), 1);
        EXPECT_EQ(Le(Saida("Recibo.ini")), c.Depois);
    }
}

TEST_F(Compressao, PacoteRecusadoNaoDeixaNadaEEsvaziaALista) {
    Pasta.Grava("DADOS/Recibo.ini", ReciboExemplo);
    Pasta.Grava("DADOS/Declar.txt", DeclaracaoExemplo(3));
    Pasta.Grava("DADOS/Outro.txt", "x");
    const QByteArray Bom = CabecalhoExemplo();
    QByteArray ComNulo = Bom;
    // Read as a C string, this header ends after 200 bytes, so it is refused for its length like
    // the two below.
    ComNulo[200] = '\0';
    const QByteArray Curto = Bom.left(373), Longo = Bom + "X";
    // Cabecalho only points into the arrays declared above, which must therefore outlive the
    // table.
    struct Caso {
        const char* Nome;
        QStringList Arquivos;
        const char* Cabecalho;
    };
    const Caso Casos[] = {
        {"without Declar.txt", {"Recibo.ini"}, Bom.constData()},
        {"without Recibo.ini", {"Declar.txt"}, Bom.constData()},
        {"nothing added", {}, Bom.constData()},
        {"a third file", {"Recibo.ini", "Declar.txt", "Outro.txt"}, Bom.constData()},
        {"a header of 373", {"Recibo.ini", "Declar.txt"}, Curto.constData()},
        {"a header of 375", {"Recibo.ini", "Declar.txt"}, Longo.constData()},
        {"a header with a NUL", {"Recibo.ini", "Declar.txt"}, ComNulo.constData()},
    };
    for (const Caso& c : Casos) {
        for (const QString& a : c.Arquivos)
            ASSERT_EQ(AdicionaArquivo(Caminho(Dados(a))), 1) << c.Nome << " " << a;
        // A refusal has three sides: the result 0, an empty target folder and a receipt that still
        // says VOLUMES=0. Changing the receipt before the checks had passed would break the last
        // one.
        EXPECT_EQ(GeraVelt(Destino("v.dec"), c.Cabecalho), 0) << c.Nome;
        EXPECT_TRUE(Conteudo(Destino()).isEmpty()) << c.Nome;
        EXPECT_EQ(Le(Dados("Recibo.ini")), ReciboExemplo) << c.Nome;
    }
    // Had the list kept its files, the same names would now be refused as duplicates.
    ASSERT_EQ(AdicionaArquivo(Caminho(Dados("Recibo.ini"))), 1);
    ASSERT_EQ(AdicionaArquivo(Caminho(Dados("Declar.txt"))), 1);
    EXPECT_EQ(GeraVelt(Destino("v.dec"), Bom.constData()), 1);
}

TEST_F(Compressao, AdicionaSoArquivosComunsDeNomesDistintos) {
    Pasta.Grava("DADOS/a.fdb", "a");
    EXPECT_EQ(AdicionaArquivo(nullptr), 0);
    EXPECT_EQ(AdicionaArquivo(""), 0);
    EXPECT_EQ(AdicionaArquivo(Caminho(Dados("falta.fdb"))), 0);
    EXPECT_EQ(AdicionaArquivo(Caminho(Dados())), 0) << "a folder";
    EXPECT_EQ(AdicionaArquivo(Caminho(Dados("a.fdb"))), 1);
    Pasta.Grava("saida/A.FDB", "b");
    // The folders differ and so does the case, yet the file is refused: names are compared without
    // folder and without case, since an entry carries the file name alone.
    EXPECT_EQ(AdicionaArquivo(Caminho(Saida("A.FDB"))), 0)
        << "the package would hold two entries of one name";
    // This pack also empties the list, which is why a.fdb can be added again below.
    EXPECT_EQ(Comprimir(Caminho(Destino("c.cmp")), nullptr), 1);

    // A file that is gone by the time of the pack fails it, and leaves nothing.
    ASSERT_EQ(AdicionaArquivo(Caminho(Dados("a.fdb"))), 1);
    QFile::remove(Dados("a.fdb"));
    EXPECT_EQ(Comprimir(Caminho(Destino("d.cmp")), nullptr), 0);
    // Only the package from the earlier, successful pack is there; the failed one left neither
    // d.cmp nor a temporary file.
    EXPECT_EQ(Conteudo(Destino()).keys(), QStringList{"c.cmp"});
}

TEST_F(Compressao, ListaLimpaNaoEntraNoProximoPacote) {
    Pasta.Grava("DADOS/Velt.FDB", "catalogo");
    Pasta.Grava("DADOS/abandonado.fdb", "de um assistente cancelado");
    Pasta.Grava("DADOS/outro.fdb", "outro");
    LimpaListaArquivos(); // nothing waiting: nothing happens
    ASSERT_EQ(AdicionaArquivo(Caminho(Dados("Velt.FDB"))), 1);
    ASSERT_EQ(AdicionaArquivo(Caminho(Dados("abandonado.fdb"))), 1);
    LimpaListaArquivos();
    // The two files were accepted, so 0 can only mean that the list was emptied. A pack with
    // nothing waiting fails and does not write an empty package.
    EXPECT_EQ(Comprimir(Caminho(Destino("vazio.cmp")), nullptr), 0) << "nothing is waiting any more";
    EXPECT_TRUE(Conteudo(Destino()).isEmpty());

    // The same name is taken again, as it no longer waits.
    ASSERT_EQ(AdicionaArquivo(Caminho(Dados("Velt.FDB"))), 1);
    ASSERT_EQ(AdicionaArquivo(Caminho(Dados("outro.fdb"))), 1);
    ASSERT_EQ(Comprimir(Caminho(Destino("c.cmp")), nullptr), 1);
    ASSERT_EQ(Descomprimir(Caminho(Destino("c.cmp")), Caminho(Saida()), nullptr), 1);
    // The whole folder is compared, so abandonado.fdb would show up here had it stayed on the
    // list.
    EXPECT_EQ(Conteudo(Saida()),
              (QMap<QString, QByteArray>{{"Velt.FDB", "catalogo"}, {"outro.fdb", "outro"}}));
}

TEST_F(Compressao, CaminhoDe376CabeEDe377NaoCabe) {
    // Folders nested until the delivery file's path has exactly the length wanted.
    auto CaminhoDeTamanho = [&](int Tamanho) {
        // The length is part of the folder's name, so each round has a folder of its own, such as
        // destino376, beside destino.
        QString Pasta_ = Destino().chopped(1) + QString::number(Tamanho);
        // Each turn adds 61 characters and runs only while more than 70 are left, so 10 or more
        // remain for the file name: at least six letters v and the extension.
        while (Tamanho - Pasta_.size() - 1 > 70)
            Pasta_ += "/" + QString(60, u'p');
        QDir().mkpath(Pasta_);
        const QString Arquivo = Pasta_ + "/" + QString(Tamanho - Pasta_.size() - 1 - 4, u'v') + ".dec";
        EXPECT_EQ(Caminho(Arquivo).size(), Tamanho);
        return Arquivo;
    };
    const QByteArray Declaracao = DeclaracaoExemplo(2);
    for (const int Tamanho : {376, 377}) {
        const QString Arquivo = CaminhoDeTamanho(Tamanho);
        PreparaVelt(Declaracao);
        // A buffer of exactly the bytes the caller owns: the path and, when it fits, its NUL.
        std::vector<char> Buffer(377, 'X');
        const QByteArray Bytes = Caminho(Arquivo);
        // At 377 bytes the path fills the buffer and leaves no room for a NUL. The packer has to
        // notice this within the 377 bytes and refuse the path, without looking for an end beyond
        // them.
        std::copy(Bytes.begin(), Bytes.begin() + std::min<qsizetype>(Bytes.size(), 377), Buffer.begin());
        if (Bytes.size() < 377)
            Buffer[std::size_t(Bytes.size())] = '\0';
        const std::vector<char> Antes = Buffer;
        // At 376 bytes the NUL sits in the last place, index 376, and the pack must succeed.
        const uint8_t r = ComprimirVelt(Buffer.data(), nullptr, nullptr);
        EXPECT_EQ(Buffer, Antes);
        EXPECT_EQ(r, Tamanho == 376 ? 1 : 0) << Tamanho;
        EXPECT_EQ(QFile::exists(Arquivo), Tamanho == 376) << Tamanho;
    }
}

TEST_F(Compressao, CopiaDeSegurancaIdaEVolta) {
    QByteArray Binario(300000, '\0');
    for (char& c : Binario)
        c = char(QRandomGenerator::global()->bounded(256));
    // Three kinds of content: random bytes that hardly compress, an empty file, and a long run of
    // one letter under a name with an accent, which has to survive the trip through the package.
    const QMap<QString, QByteArray> Arquivos = {
        {"Velt.FDB", Binario}, {"vazio.fdb", {}}, {"C\xC3\xB3pia 2007.FDB", QByteArray(50000, 'z')}};
    for (auto i = Arquivos.begin(); i != Arquivos.end(); ++i) {
        Pasta.Grava("DADOS/" + i.key(), i.value());
        ASSERT_EQ(AdicionaArquivo(Caminho(Dados(i.key()))), 1) << i.key();
    }
    Pasta.Grava("destino/copia.cmp", "an older package is replaced");
    ASSERT_EQ(Comprimir(Caminho(Destino("copia.cmp")), Registra), 1);
    // Checked before the list is cleared for the unpack, whose own percentages are recorded next.
    EXPECT_EQ(ProgressoVisto.back(), 100);
    EXPECT_EQ(Conteudo(Destino()).keys(), QStringList{"copia.cmp"});

    ProgressoVisto.clear();
    ASSERT_EQ(Descomprimir(Caminho(Destino("copia.cmp")), Caminho(Saida()), Registra), 1);
    EXPECT_EQ(Conteudo(Saida()), Arquivos);
    EXPECT_EQ(ProgressoVisto.front(), 0);
    EXPECT_EQ(ProgressoVisto.back(), 100);

    // The target folder has to exist already; the unpack does not create it.
    EXPECT_EQ(Descomprimir(Caminho(Destino("copia.cmp")), Caminho(Saida("falta")), nullptr), 0)
        << "a target folder that does not exist";
}

// What a package unpacks to, asked before unpacking it: the sum of its files' sizes; 0 for what is
// not a package.
TEST_F(Compressao, TamanhoDescomprimidoSomaOsArquivos) {
    Pasta.Grava("DADOS/a.fdb", QByteArray(300000, 'a'));
    Pasta.Grava("DADOS/b.fdb", QByteArray(1234, 'b'));
    ASSERT_EQ(AdicionaArquivo(Caminho(Dados("a.fdb"))), 1);
    ASSERT_EQ(AdicionaArquivo(Caminho(Dados("b.fdb"))), 1);
    ASSERT_EQ(Comprimir(Caminho(Destino("t.cmp")), nullptr), 1);
    uint64_t Bytes = 0;
    EXPECT_EQ(TamanhoDescomprimido(Caminho(Destino("t.cmp")), &Bytes), 1);
    // 300000 + 1234 = 301234, the sizes before compression.
    EXPECT_EQ(Bytes, 301234u);
    Pasta.Grava("destino/lixo.cmp", "isto nao e um pacote");
    for (const char* Nome : {"lixo.cmp", "nenhum.cmp"}) {
        // The 7 is a marker: when the call gives 0, the caller's variable must keep the value it
        // had.
        Bytes = 7;
        EXPECT_EQ(TamanhoDescomprimido(Caminho(Destino(Nome)), &Bytes), 0) << Nome;
        EXPECT_EQ(Bytes, 7u) << Nome;
    }
    // Without a place for the answer the call gives 0, even for a good package.
    EXPECT_EQ(TamanhoDescomprimido(Caminho(Destino("t.cmp")), nullptr), 0);
}

// The names a package gives from its first header on, also when it is cut short after them or its
// data is damaged; none for what does not start as a package.
TEST_F(Compressao, NomesNoPacoteDesdeOPrimeiroCabecalho) {
    // Random bytes do not shrink, so each entry takes about 200000 bytes in the package. The cut
    // at half, near byte 300000, then falls inside the second file's data.
    QByteArray Aleatorio(200000, '\0');
    for (char& c : Aleatorio)
        c = char(QRandomGenerator::global()->bounded(256));
    const QStringList Nomes = {"Velt.FDB", "b.fdb", "c.fdb"};
    for (const QString& n : Nomes) {
        Pasta.Grava("DADOS/" + n, Aleatorio);
        ASSERT_EQ(AdicionaArquivo(Caminho(Dados(n))), 1);
    }
    ASSERT_EQ(Comprimir(Caminho(Destino("t.cmp")), nullptr), 1);
    const QByteArray Inteiro = Le(Destino("t.cmp"));
    // Cut inside the second file's data, and inside the first header.
    Pasta.Grava("destino/cortado.cmp", Inteiro.left(Inteiro.size() / 2));
    // A local header has 30 fixed bytes, so 20 end before any name.
    Pasta.Grava("destino/cabecalho.cmp", Inteiro.left(20));
    QByteArray Estragado = Inteiro;
    // The inverted bytes lie past the first header, in the first file's data, and all three
    // headers stay whole.
    for (qsizetype i = 200; i < 400; ++i)
        Estragado[i] = char(~Estragado[i]);
    Pasta.Grava("destino/estragado.cmp", Estragado);
    Pasta.Grava("destino/lixo.cmp", "isto nao e um pacote");
    const struct {
        const char* Pacote;
        QStringList Esperados;
    } Casos[] = {
        {"t.cmp", Nomes},         {"cortado.cmp", {"Velt.FDB", "b.fdb"}},
        {"estragado.cmp", Nomes}, {"cabecalho.cmp", {}},
        {"lixo.cmp", {}},         {"nenhum.cmp", {}},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Pacote);
        QStringList Lidos;
        // The callback captures nothing, so it can be passed as a plain function pointer; the list
        // travels through the void pointer given last.
        const int32_t n = NomesNoPacote(
            Caminho(Destino(c.Pacote)),
            [](const char* Nome, void* Lista) -> int32_t {
                *static_cast<QStringList*>(Lista) << QString::fromUtf8(Nome);
                // Any result but 0 would do for the walk to go on is not assumed here: this
                // callback returns 1 to continue, and the one below returns 0 to stop.
                return 1;
            },
            &Lidos);
        EXPECT_EQ(Lidos, c.Esperados);
        EXPECT_EQ(n, c.Esperados.size());
        // Without a callback the call only counts, and must reach the same number as the walk.
        EXPECT_EQ(NomesNoPacote(Caminho(Destino(c.Pacote)), nullptr, nullptr), n);
    }
    // The caller ends the walk when it has seen enough.
    QStringList Lidos;
    // The name at which the callback stops is counted, so the result is 1 and not 0.
    EXPECT_EQ(NomesNoPacote(
                  Caminho(Destino("t.cmp")),
                  [](const char* Nome, void* Lista) -> int32_t {
                      *static_cast<QStringList*>(Lista) << QString::fromUtf8(Nome);
                      return 0;
                  },
                  &Lidos),
              1);
    EXPECT_EQ(Lidos, QStringList{"Velt.FDB"});
}

TEST_F(Compressao, CancelarDaDoisSemSaidaEANaoVazaParaAProxima) {
    Pasta.Grava("DADOS/Velt.FDB", QByteArray(2000000, 'b'));
    // The file is added in every run, because a cancelled pack empties the list as well.
    auto Empacota = [&] {
        EXPECT_EQ(AdicionaArquivo(Caminho(Dados("Velt.FDB"))), 1);
        return Comprimir(Caminho(Destino("c.cmp")), CancelaNoPercentual);
    };
    CancelarEm = 40;
    EXPECT_EQ(Empacota(), 2);
    EXPECT_TRUE(Conteudo(Destino()).isEmpty());
    CancelarEm = -1;
    EXPECT_EQ(Empacota(), 1) << "the cancel of the last pack is gone";

    CancelarEm = 50;
    EXPECT_EQ(Descomprimir(Caminho(Destino("c.cmp")), Caminho(Saida()), CancelaNoPercentual), 2);
    EXPECT_TRUE(Conteudo(Saida()).isEmpty());

    // A cancel while nothing runs changes nothing.
    CancelarEm = -1;
    // The request has no run to stop and must not be kept for the next one, which is expected to
    // end with 1.
    CancelarCompressao();
    EXPECT_EQ(Descomprimir(Caminho(Destino("c.cmp")), Caminho(Saida()), CancelaNoPercentual), 1);

    // The same through the hook, for the delivery file and both of its readers.
    const QByteArray Declaracao = DeclaracaoExemplo(3000);
    PreparaVelt(Declaracao);
    // No callback is passed here, so the cancel can come from the hook alone. It serves one run:
    // the next pack succeeds without the hook being reset.
    TesteCancelaEm(30);
    EXPECT_EQ(GeraVelt(Destino("v.dec"), nullptr), 2);
    EXPECT_FALSE(QFile::exists(Destino("v.dec")));
    EXPECT_EQ(Le(Dados("Recibo.Ini")), ReciboExemplo)
        << "a cancelled pack leaves the receipt work file alone";
    PreparaVelt(Declaracao);
    ASSERT_EQ(GeraVelt(Destino("v.dec"), nullptr), 1);
    // The folder already holds Velt.FDB from the unpack above. It is compared as it stands, so
    // neither a new file nor a change to that one goes unseen.
    const QMap<QString, QByteArray> Antes = Conteudo(Saida());
    TesteCancelaEm(60);
    EXPECT_EQ(DescomprimirVelt(Caminho(Destino("v.dec")), Caminho(Saida()), nullptr), 2);
    // A cancel at 0 % must count as well, before anything has been unpacked.
    TesteCancelaEm(0);
    EXPECT_EQ(DescomprimirReciboVelt(Caminho(Destino("v.dec")), Caminho(Saida()), nullptr), 2);
    EXPECT_EQ(Conteudo(Saida()), Antes);
    EXPECT_EQ(DescomprimirVelt(Caminho(Destino("v.dec")), Caminho(Saida()), nullptr), 1);
}

TEST_F(Compressao, GanchosDeFalhaEDeCrcErrado) {
    Pasta.Grava("DADOS/Velt.FDB", "db");
    ASSERT_EQ(AdicionaArquivo(Caminho(Dados("Velt.FDB"))), 1);
    TesteFalhaProximoPacote();
    // The file waiting is a good one, so the 0 comes from the hook.
    EXPECT_EQ(Comprimir(Caminho(Destino("c.cmp")), nullptr), 0);
    EXPECT_TRUE(Conteudo(Destino()).isEmpty());

    const QByteArray Declaracao = DeclaracaoExemplo(5);
    PreparaVelt(Declaracao);
    EXPECT_EQ(GeraVelt(Destino("v.dec"), nullptr), 1) << "the failure hook served one pack only";
    PreparaVelt(Declaracao);
    TesteCRCErrado();
    ASSERT_EQ(GeraVelt(Destino("v.dec"), nullptr), 1);
    // The hook falsifies only the CRC reported to the caller. The header still carries the true
    // one, so the file itself stays consistent.
    EXPECT_NE(quint32(ObtemCRCDeclaracao()), Crc32(Declaracao));
    EXPECT_EQ(Le(Destino("v.dec")).mid(101, 10),
              QByteArray::number(Crc32(Declaracao)).rightJustified(10, '0'));
}

TEST_F(Compressao, PacotesHostisOuEstragadosNaoTocamAPasta) {
    const QByteArray Declaracao = DeclaracaoExemplo(20);
    const TEntradaZip Decl{"Declar.txt", Declaracao};
    const TEntradaZip Rec{"Recibo.ini", ReciboExemplo};
    // Adds one entry to a good pair, so the added entry is the only reason for the refusal.
    auto Com = [&](TEntradaZip Extra) { return std::vector<TEntradaZip>{Decl, Rec, Extra}; };
    TEntradaZip Maior = Decl;
    // 20 lines are 14600 bytes and the entry declares 14500, so inflating it gives 100 bytes more
    // than announced.
    Maior.TamanhoDeclarado = Declaracao.size() - 100;
    // Each unpack inflates only the entry it writes: both lie, so that every unpack meets one.
    TEntradaZip ReciboMaior = Rec;
    ReciboMaior.TamanhoDeclarado = ReciboExemplo.size() - 10;
    // In a ZIP a symbolic link is an entry whose data is the target path and whose mode has the
    // link type, 0120000. It is stored without compression.
    TEntradaZip Link{"atalho", "/etc/passwd", false};
    Link.ModoUnix = 0120777;
    TEntradaZip Dispositivo{"disp", "", false};
    // The type bits 0060000 mark a block device.
    Dispositivo.ModoUnix = 0060644;

    // Damage done to the bytes after the archive is built, for harm that no entry can express.
    enum TDano { Nenhum, Trunca, SemZip, CabecalhoCurto, CrcDoCabecalho };
    struct Caso {
        const char* Nome;
        std::vector<TEntradaZip> Entradas;
        TDano Dano;
    };
    const Caso Casos[] = {
        {"a name with ..", Com({"../fora.txt", "x"}), Nenhum},
        {"the name ..", Com({"..", "x"}), Nenhum},
        {"an absolute name", Com({"/tmp/abs.txt", "x"}), Nenhum},
        {"a separator", Com({"sub/x.txt", "x"}), Nenhum},
        {"a backslash", Com({"sub\\x.txt", "x"}), Nenhum},
        {"a folder entry", Com({"pasta/", ""}), Nenhum},
        {"a duplicate", Com(Decl), Nenhum},
        {"a duplicate in another case", Com({"RECIBO.INI", "y"}), Nenhum},
        {"a link", Com(Link), Nenhum},
        {"a device", Com(Dispositivo), Nenhum},
        {"an entry larger than declared", {Maior, ReciboMaior}, Nenhum},
        {"a truncated archive", {Decl, Rec}, Trunca},
        {"no archive after the header", {Decl, Rec}, SemZip},
        {"a short header", {Decl, Rec}, CabecalhoCurto},
        {"a header with another CRC", {Decl, Rec}, CrcDoCabecalho},
    };
    Pasta.Grava("saida/Declar.txt", "what the folder held");
    Pasta.Grava("saida/Recibo.ini", "before");
    // Both names that the unpacks write already exist with other contents, so a refusal must also
    // leave old files unreplaced, besides adding none.
    const QMap<QString, QByteArray> Antes = Conteudo(Saida());
    for (const Caso& c : Casos) {
        QByteArray Zip = MontaZip(c.Entradas);
        QByteArray Velt = MontaVelt(Declaracao, Zip);
        switch (c.Dano) {
        case Nenhum:
            break;
        case Trunca:
            // The central directory and the end record are at the end of a ZIP, so cutting it in
            // half takes them away.
            Zip.truncate(Zip.size() / 2);
            // Velt was built from the whole archive, so it is cut to the header plus the half that
            // remains, and both packages carry the same damage.
            Velt.truncate(374 + Zip.size());
            break;
        case SemZip:
            Zip = "this was packed by an earlier edition";
            Velt = Velt.left(374) + Zip;
            break;
        case CabecalhoCurto:
            Velt = Velt.left(100);
            break;
        case CrcDoCabecalho:
            // The archive stays whole; only the CRC that the header announces no longer matches
            // the declaration.
            Velt.replace(101, 10, "0000000001");
            break;
        }
        Pasta.Grava("destino/p.cmp", Zip);
        Pasta.Grava("destino/p.dec", Velt);
        // These two kinds of damage touch only the header of the delivery file. The plain package
        // holds a whole archive then, and would rightly be unpacked.
        if (c.Dano != CabecalhoCurto && c.Dano != CrcDoCabecalho) {
            EXPECT_EQ(Descomprimir(Caminho(Destino("p.cmp")), Caminho(Saida()), nullptr), 0) << c.Nome;
        }
        EXPECT_EQ(DescomprimirVelt(Caminho(Destino("p.dec")), Caminho(Saida()), nullptr), 0) << c.Nome;
        // The receipt reader must refuse as well, also when the harm is in the declaration or the
        // header and not in the receipt.
        EXPECT_EQ(DescomprimirReciboVelt(Caminho(Destino("p.dec")), Caminho(Saida()), nullptr), 0) << c.Nome;
        EXPECT_EQ(Conteudo(Saida()), Antes) << c.Nome;
    }
    // From saida, the name ../fora.txt would land in the folder above, which the snapshot of saida
    // does not cover.
    EXPECT_FALSE(QFileInfo::exists(Pasta.Arquivo("fora.txt")));

    // The same bytes without the harm are read: the failures above come from the harm alone.
    Pasta.Grava("destino/p.dec", MontaVelt(Declaracao, MontaZip({Decl, Rec})));
    EXPECT_EQ(DescomprimirVelt(Caminho(Destino("p.dec")), Caminho(Saida()), nullptr), 1);
    EXPECT_EQ(Le(Saida("Declar.txt")), Declaracao);
}

TEST_F(Compressao, NaoSubstituiUmaPastaDeMesmoNome) {
    const QByteArray Declaracao = DeclaracaoExemplo(2);
    Pasta.Grava("destino/p.dec", MontaVelt(Declaracao, MontaZip({{"Declar.txt", Declaracao}})));
    // A folder holds the name the declaration would be written to. The unpack must give 0 and keep
    // the folder, and the empty snapshot shows that no temporary file stays beside it.
    QDir(Saida()).mkdir("Declar.txt");
    EXPECT_EQ(DescomprimirVelt(Caminho(Destino("p.dec")), Caminho(Saida()), nullptr), 0);
    EXPECT_TRUE(QFileInfo(Saida("Declar.txt")).isDir());
    EXPECT_TRUE(Conteudo(Saida()).isEmpty());
}

// The packer reads the keys of Recibo.ini by the rule of the program's INI reader: a key it leaves
// would be the count the program reads.
TEST_F(Compressao, VolumesPelaMesmaRegraDoLeitorDeIni) {
    const QByteArray Declaracao = DeclaracaoExemplo(3);
    for (const QByteArray& Branco :
         {QByteArray("\xA0"), QByteArray("\v"), QByteArray("\f"), QByteArray("\t")}) {
        // The blank stands before the key, after it and after the equals sign. A packer that did
        // not skip one of these kinds would miss the key and add a second VOLUMES line below it.
        const QByteArray Recibo = "[Declaracao]\r\n" + Branco + "VOLUMES" + Branco + "=" + Branco + "4\r\n";
        Pasta.Grava("DADOS/Recibo.ini", Recibo);
        Pasta.Grava("DADOS/Declar.txt", Declaracao);
        ASSERT_EQ(AdicionaArquivo(Caminho(Dados("Recibo.ini"))), 1);
        ASSERT_EQ(AdicionaArquivo(Caminho(Dados("Declar.txt"))), 1);
        ASSERT_EQ(GeraVelt(Destino("v.dec"), nullptr), 1);
        // The line is written anew without the blanks, and there is only one.
        EXPECT_EQ(Le(Dados("Recibo.ini")), "[Declaracao]\r\nVOLUMES=1\r\n") << Branco.toHex().constData();
        // Reading the file back with the program's own INI reader shows that both sides agree on
        // the count.
        EXPECT_EQ(TArquivoIni(Dados("Recibo.ini")).LeTexto("Declaracao", "VOLUMES", "0"), "1")
            << Branco.toHex().constData();
    }
}

// A package path that is a FIFO, a socket or a device is refused at once, never waited on or read
// without end; a link to a package reads as the package.
TEST_F(Compressao, PacoteQueNaoEhArquivoComumEhRecusado) {
    const QByteArray Declaracao = DeclaracaoExemplo(5);
    const TEntradaZip Decl{"Declar.txt", Declaracao};
    const TEntradaZip Rec{"Recibo.ini", ReciboExemplo};
    Pasta.Grava("destino/real.dec", MontaVelt(Declaracao, MontaZip({Decl, Rec})));
    Pasta.Grava("destino/real.cmp", MontaZip({{"Velt.FDB", "base"}}));
    for (const TEntradaEspecial& e : EntradasEspeciais()) {
        // The output folder is made anew and the old entries are removed in each round, as the
        // special entries have to be created under names that are free.
        QDir(Saida()).removeRecursively();
        QDir().mkpath(Saida());
        QFile::remove(Destino("p.dec"));
        QFile::remove(Destino("p.cmp"));
        QFile::remove(Destino("Declar.txt"));
        if (!CriaEntradaEspecial(e.Tipo, Destino("p.dec"), Destino("real.dec"))) {
            // Only the device may fail to be created, since making one usually needs privileges;
            // any other kind that fails is an error of the test. Without it the round is skipped.
            EXPECT_EQ(e.Tipo, TTipoEntrada::Dispositivo) << "could not create " << e.Descricao;
            continue;
        }
        ASSERT_TRUE(CriaEntradaEspecial(e.Tipo, Destino("p.cmp"), Destino("real.cmp"))) << e.Descricao;
        // Comum is set for the entries that end at a regular file, such as the link to a package,
        // and these must be read like the package itself.
        const int32_t Esperado = e.Comum ? 1 : 0;
        // Created before the calls that could block, since opening a FIFO for reading normally
        // waits for a writer, and destroyed at the end of the round.
        TVigia Vigia(e.Descricao);
        EXPECT_EQ(DescomprimirVelt(Caminho(Destino("p.dec")), Caminho(Saida()), nullptr), Esperado)
            << e.Descricao;
        EXPECT_EQ(DescomprimirReciboVelt(Caminho(Destino("p.dec")), Caminho(Saida()), nullptr), Esperado)
            << e.Descricao;
        EXPECT_EQ(Descomprimir(Caminho(Destino("p.cmp")), Caminho(Saida()), nullptr), Esperado)
            << e.Descricao;
        // The keys of a QMap come sorted, so the expected names are listed in that order.
        EXPECT_EQ(Conteudo(Saida()).keys(),
                  e.Comum ? QStringList({"Declar.txt", "Recibo.ini", "Velt.FDB"}) : QStringList())
            << e.Descricao;
        // Nor is such an entry taken into a pack.
        ASSERT_TRUE(CriaEntradaEspecial(e.Tipo, Destino("Declar.txt"), Destino("real.dec"))) << e.Descricao;
        EXPECT_EQ(AdicionaArquivo(Caminho(Destino("Declar.txt"))), Esperado) << e.Descricao;
        // A refused file leaves the list empty, so the pack has nothing to do and gives 0. An
        // accepted one gives 1 and leaves the list empty for the next round.
        EXPECT_EQ(Comprimir(Caminho(Destino("novo.cmp")), nullptr), Esperado) << e.Descricao;
    }
}

// Bombs: a small archive that declares a huge entry, and one whose entry inflates past the size it
// declares, against every unpack. Each unpack inflates only what it writes, within the limit of its
// kind, and a refused package writes nothing.
TEST_F(Compressao, BombasSaoRecusadasSemGravarNada) {
    const QByteArray Declaracao = DeclaracaoExemplo(20);
    // 20 << 20 is 20971520 bytes of the character 0, which deflate reduces to a small fraction.
    const QByteArray Zeros(20 << 20, '0');
    const TEntradaZip Decl{"Declar.txt", Declaracao};
    const TEntradaZip Rec{"Recibo.ini", ReciboExemplo};
    const TEntradaZip DeclBomba{"Declar.txt", Zeros};
    const TEntradaZip RecBomba{"Recibo.ini", QByteArray(2 << 20, ' ')};
    TEntradaZip DeclMente{"Declar.txt", Zeros};
    // Declares 1000 bytes but inflates to 20 MiB. A limit on the declared size alone would let it
    // pass, so the bytes must be counted while inflating.
    DeclMente.TamanhoDeclarado = 1000;
    TEntradaZip RecMente{"Recibo.ini", QByteArray(2 << 20, ' ')};
    RecMente.TamanhoDeclarado = 100;
    const TEntradaZip Extra{"lixo.bin", Zeros};
    // Database pages can be empty in earnest, so this entry compresses as strongly as a bomb and
    // must still be accepted; notas.txt has the same size and is refused.
    const TEntradaZip BancoVazio{"Velt.FDB", QByteArray(2 << 20, '\0')};
    const TEntradaZip OutroGrande{"notas.txt", QByteArray(2 << 20, ' ')};
    TEntradaZip BancoMente = BancoVazio;
    BancoMente.TamanhoDeclarado = 4096;

    enum TQual { Velt, Recibo, Pacote };
    struct Caso {
        const char* Nome;
        std::vector<TEntradaZip> Entradas;
        TQual Qual;
        // The header's CRC has to match the entry, or the package would be refused for that and
        // the case would prove nothing about sizes.
        QByteArray Declarada; // the Declar.txt the header names
        bool Aceito;
    };
    const Caso Casos[] = {
        {"Declar.txt of 20 MiB of zeros", {DeclBomba, Rec}, Velt, Zeros, false},
        {"Declar.txt lying about its size", {DeclMente, Rec}, Velt, Zeros, false},
        {"Recibo.ini of 2 MiB", {Decl, RecBomba}, Recibo, Declaracao, false},
        {"Recibo.ini lying about its size", {Decl, RecMente}, Recibo, Declaracao, false},
        {"the receipt beside a bomb it does not ask for", {DeclBomba, Rec}, Recibo, Zeros, true},
        {"the receipt beside a lying Declar.txt", {DeclMente, Rec}, Recibo, Zeros, true},
        {"the declaration beside a bomb it does not ask for",
         {Decl, RecBomba, Extra},
         Velt,
         Declaracao,
         true},
        {"a backup entry other than a database of 2 MiB", {BancoVazio, OutroGrande}, Pacote, {}, false},
        {"a backup database lying about its size", {BancoMente}, Pacote, {}, false},
        {"a backup database of empty pages", {BancoVazio}, Pacote, {}, true},
    };
    Pasta.Grava("saida/Declar.txt", "what the folder held");
    const QMap<QString, QByteArray> Antes = Conteudo(Saida());
    for (const Caso& c : Casos) {
        TVigia Vigia(c.Nome);
        const QByteArray Zip = MontaZip(c.Entradas);
        // Each archive stays under 1 MiB, so its own size gives no sign of what it holds.
        ASSERT_LT(Zip.size(), 1 << 20) << c.Nome;
        int32_t r = 0;
        if (c.Qual == Pacote) {
            Pasta.Grava("destino/p.cmp", Zip);
            r = Descomprimir(Caminho(Destino("p.cmp")), Caminho(Saida()), nullptr);
        } else {
            Pasta.Grava("destino/p.dec", MontaVelt(c.Declarada, Zip));
            r = c.Qual == Velt ? DescomprimirVelt(Caminho(Destino("p.dec")), Caminho(Saida()), nullptr)
                               : DescomprimirReciboVelt(Caminho(Destino("p.dec")), Caminho(Saida()), nullptr);
        }
        EXPECT_EQ(r, c.Aceito ? 1 : 0) << c.Nome;
        if (!c.Aceito) {
            EXPECT_EQ(Conteudo(Saida()), Antes) << c.Nome;
            continue;
        }
        // Each kind of unpack is checked by the one file it should write here; for the plain
        // package that is the database.
        const QString Escrito = c.Qual == Pacote ? "Velt.FDB" : c.Qual == Velt ? "Declar.txt" : "Recibo.ini";
        EXPECT_EQ(Le(Saida(Escrito)), c.Qual == Pacote ? BancoVazio.Dados
                                      : c.Qual == Velt ? Declaracao
                                                       : ReciboExemplo)
            << c.Nome;
        // The declaration's unpack leaves the extra entry alone: it is neither written nor a
        // reason to refuse.
        EXPECT_FALSE(QFileInfo::exists(Saida("lixo.bin"))) << c.Nome;
        // Puts the folder back to the state in Antes, so that the next refused case can be
        // compared with it.
        QFile::remove(Saida(Escrito));
        Pasta.Grava("saida/Declar.txt", "what the folder held");
    }
}

// What a killed pack leaves in the folder is removed by the next pack there; a temporary that a
// living pack holds, and every file of the user's, stay.
TEST_F(Compressao, TemporarioDeUmPacoteInterrompidoSaiNoProximo) {
    auto Temporarios = [&] {
        QStringList Lista =
            QDir(Destino()).entryList({".veltcmp-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
        // Sorted by code, so capitals come before small letters: Link01, Vivo01, notas.
        Lista.sort();
        return Lista;
    };
    const QByteArray Declaracao = DeclaracaoExemplo(3000);
    for (int Morte = 0; Morte < 3; ++Morte) {
        // The kill needs a process of its own. The child starts with a copy of the waiting list,
        // so the files it adds never reach the parent's list.
        const pid_t Filho = fork();
        ASSERT_GE(Filho, 0);
        if (Filho == 0) {
            PreparaVelt(Declaracao);
            QByteArray Buffer = Caminho(Destino("v.dec"));
            Buffer.resize(377, '\0');
            ComprimirVelt(
                Buffer.data(),
                [](int32_t p) {
                    if (p >= 50)
                        raise(SIGKILL);
                },
                nullptr);
            // Reached only if the kill did not happen. _exit skips the destructors and the exit
            // handlers, so the child does not remove the folder the parent is still using; the
            // parent then sees a normal exit and fails.
            _exit(0);
        }
        int Estado = 0;
        // Waiting for the child ensures that its lock is gone before the next pack looks at the
        // leftover.
        ASSERT_EQ(waitpid(Filho, &Estado, 0), Filho);
        ASSERT_TRUE(WIFSIGNALED(Estado));
    }
    // Each pack removed what the kill before it left: one leftover, the last one's.
    ASSERT_EQ(Temporarios().size(), 1) << Temporarios().join(' ').toStdString();

    // A temporary being written by a living pack is locked, and stays.
    Pasta.Grava("destino/.veltcmp-Vivo01", "being written");
    const int Vivo = open(Caminho(Destino(".veltcmp-Vivo01")).constData(), O_RDONLY);
    // The lock belongs to this opening of the file, so the pack meets it when it opens the file
    // itself, though both are in one process.
    ASSERT_TRUE(Vivo >= 0 && flock(Vivo, LOCK_EX | LOCK_NB) == 0);
    // A folder left by a killed unpack goes too; names outside the pattern, links and the user's
    // files stay.
    Pasta.Grava("destino/.veltcmp-Pasta1/Declar.txt", "half");
    // This name has five characters after the dash, where the leftovers that are removed have six.
    Pasta.Grava("destino/.veltcmp-notas", "the user's");
    Pasta.Grava("destino/copia.veltcmp-ABCDEF", "the user's");
    Pasta.Grava("destino/alvo.txt", "the user's");
    // The name fits the pattern, but a link is not what a pack leaves behind. It stays, and so
    // does the file it points to.
    ASSERT_EQ(symlink("alvo.txt", Caminho(Destino(".veltcmp-Link01")).constData()), 0);

    PreparaVelt(Declaracao);
    ASSERT_EQ(GeraVelt(Destino("v.dec"), nullptr), 1);
    // Gone are the leftover of the last killed child and the folder Pasta1, while the locked file
    // stays.
    EXPECT_EQ(Temporarios(), QStringList({".veltcmp-Link01", ".veltcmp-Vivo01", ".veltcmp-notas"}));
    EXPECT_EQ(Le(Destino("copia.veltcmp-ABCDEF")), "the user's");
    EXPECT_EQ(Le(Destino("alvo.txt")), "the user's");
    // Closing the descriptor releases the lock, so the next pack takes .veltcmp-Vivo01 for a
    // leftover and removes it, as the last list shows.
    close(Vivo);

    // The plain package's pack cleans the same way, and leaves no temporary of its own.
    Pasta.Grava("destino/.veltcmp-Velho1", "left");
    Pasta.Grava("DADOS/Velt.FDB", "base");
    ASSERT_EQ(AdicionaArquivo(Caminho(Dados("Velt.FDB"))), 1);
    ASSERT_EQ(Comprimir(Caminho(Destino("c.cmp")), nullptr), 1);
    EXPECT_EQ(Temporarios(), QStringList({".veltcmp-Link01", ".veltcmp-notas"}));
}

} // namespace
