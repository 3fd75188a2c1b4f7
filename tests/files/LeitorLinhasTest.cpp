/*
 * Tests the line reader on real files in a temporary folder. LeTudo writes the given bytes, reads
 * them back line by line and returns each text with its reported length, which a table of cases
 * compares with the expected lines. The other tests cover paths that must not open and special
 * entries such as FIFOs, devices and links.
 */
#include "LeitorLinhas.h"

#include "EntradasEspeciais.h"
#include "PastaTemporaria.h"
#include "Vigia.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Tamanho is the length without trailing blanks but before the cut to the maximum, so it can
// exceed the text: with a limit of 10, "0123456789abc" gives ten characters and 13.
struct TLida {
    QString Linha;
    qint64 Tamanho;
    bool operator==(const TLida&) const = default;
};

void PrintTo(const TLida& L, std::ostream* Saida) {
    *Saida << '"' << L.Linha.left(20).toStdString() << "\" (" << L.Tamanho << ')';
}

std::vector<TLida> LeTudo(const QByteArray& Conteudo, qsizetype Maximo = TLeitorLinhas::TamanhoMaximoPadrao) {
    TPastaTemporaria Pasta;
    Pasta.Grava("entrada.txt", Conteudo);
    TLeitorLinhas Leitor(Maximo);
    EXPECT_TRUE(Leitor.Abre(Pasta.Arquivo("entrada.txt")));
    EXPECT_EQ(Leitor.TamanhoArquivo(), Conteudo.size());
    std::vector<TLida> Lidas;
    QString Linha;
    qint64 Tamanho = 0;
    while (Leitor.LeLinha(Linha, Tamanho))
        Lidas.push_back({Linha, Tamanho});
    // LeLinha also returns false when there is nothing more to read, so the error state is checked
    // apart from the end of the loop.
    EXPECT_FALSE(Leitor.Erro());
    return Lidas;
}

} // namespace

TEST(LeitorLinhas, QuebrasBrancosFinaisELinhasLongas) {
    // A block of the reader is 64 KiB: these lines put a line break and trailing blanks across its edge.
    const qsizetype Bloco = 64 * 1024;
    // One byte short of a block, so the CR of the break is the last byte of the first block and
    // the LF the first of the next.
    const QByteArray QuaseBloco(Bloco - 1, 'a');
    // The line is longer than the limit of one block, yet it must come out as "x" with length 1:
    // blanks at the end do not count towards the limit.
    const QByteArray BrancosNaBorda = "x" + QByteArray(Bloco + 10, ' ');
    const struct {
        const char* Nome;
        QByteArray Conteudo;
        qsizetype Maximo;
        std::vector<TLida> Lidas;
    } Casos[] = {
        {"vazio", "", 10, {}},
        {"CR LF", "ab\r\ncd\r\n", 10, {{"ab", 2}, {"cd", 2}}},
        {"LF sozinho e sem quebra no fim", "ab\n\ncd", 10, {{"ab", 2}, {"", 0}, {"cd", 2}}},
        {"brancos finais", "ab   \r\n    \r\n", 10, {{"ab", 2}, {"", 0}}},
        {"CR no meio fica", "a\rb\r\n", 10, {{"a\rb", 3}}},
        {"1252",
         QByteArrayLiteral("Jo\xE3o \x80\x9F\0x\r\n"),
         10,
         {{QString::fromUtf8("João €Ÿ") + QChar(0) + "x", 9}}},
        {"longa cortada", "0123456789abc\r\nok", 10, {{"0123456789", 13}, {"ok", 2}}},
        {"longa de brancos cabe", "0123456789     \r\n", 10, {{"0123456789", 10}}},
        {"CR na borda do bloco",
         QuaseBloco + "\r\nfim",
         Bloco,
         {{QString::fromLatin1(QuaseBloco), Bloco - 1}, {"fim", 3}}},
        {"brancos na borda", BrancosNaBorda + "\r\nfim", Bloco, {{"x", 1}, {"fim", 3}}},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(LeTudo(c.Conteudo, c.Maximo), c.Lidas);
    }
}

TEST(LeitorLinhas, ArquivoQueNaoExisteOuPastaNaoAbre) {
    TPastaTemporaria Pasta;
    TLeitorLinhas Leitor;
    EXPECT_FALSE(Leitor.Abre(Pasta.Arquivo("falta.txt")));
    EXPECT_FALSE(Leitor.Abre(Pasta.Caminho()));
    QString Linha;
    qint64 Tamanho = 0;
    // After two failed opens the reader must report no line.
    EXPECT_FALSE(Leitor.LeLinha(Linha, Tamanho));
}

// An import file that is a FIFO or a device is not opened (nothing waits on it, nothing reads it
// without end); a link to a file reads as the file.
TEST(LeitorLinhas, SoAbreArquivosComuns) {
    for (const TEntradaEspecial& e : EntradasEspeciais()) {
        TPastaTemporaria Pasta;
        Pasta.Grava("real.txt", "linha\r\n");
        // Only a device may fail to be created, and its case is then skipped; for another kind the
        // failure fails the test.
        if (!CriaEntradaEspecial(e.Tipo, Pasta.Arquivo("entrada.txt"), Pasta.Arquivo("real.txt"))) {
            EXPECT_EQ(e.Tipo, TTipoEntrada::Dispositivo) << "could not create " << e.Descricao;
            continue;
        }
        // Set up before the open and alive until the end of the pass, since both opening and
        // reading a FIFO can block.
        TVigia Vigia(e.Descricao);
        TLeitorLinhas Leitor;
        // The name is in capitals while the entry was created in small letters, so the entry must
        // be found whatever the case. A wrong result stops the test before the read.
        ASSERT_EQ(Leitor.Abre(Pasta.Arquivo("ENTRADA.TXT")), e.Comum) << e.Descricao;
        QString Linha;
        qint64 Tamanho = 0;
        EXPECT_EQ(Leitor.LeLinha(Linha, Tamanho), e.Comum) << e.Descricao;
        EXPECT_EQ(Linha, e.Comum ? QStringLiteral("linha") : QString()) << e.Descricao;
    }
}
