/*
 * Cuts a file into lines from a buffer refilled 64 KB at a time, carrying a line across as many
 * blocks as it spans. LeLinha looks for the LF, hands each stretch of bytes to Consome, which
 * keeps a bounded copy and the running counts, and calls Enche when the buffer holds no line end.
 * Consumed bytes leave the buffer at the next refill, so it does not grow with the line. After a
 * read error no more lines come until the file is opened again.
 */
#include "LeitorLinhas.h"

#include "Cp1252.h"
#include "NomesArquivos.h"

#include <algorithm>

namespace {
constexpr qint64 TamanhoBloco = 64 * 1024;
}

bool TLeitorLinhas::Abre(const QString& Nome) {
    Fecha();
    if (!AbreArquivoComum(Arquivo, LocalizaCaminho(Nome)))
        return false;
    FTamanhoArquivo = Arquivo.size();
    return true;
}

void TLeitorLinhas::Fecha() {
    if (Arquivo.isOpen())
        Arquivo.close();
    FTamanhoArquivo = 0;
    Buffer.clear();
    Posicao = 0;
    FimArquivo = false;
    FErro = false;
}

bool TLeitorLinhas::Enche() {
    Buffer.remove(0, Posicao);
    Posicao = 0;
    const qsizetype Antes = Buffer.size();
    Buffer.resize(Antes + TamanhoBloco);
    const qint64 Lidos = Arquivo.read(Buffer.data() + Antes, TamanhoBloco);
    Buffer.resize(Antes + std::max<qint64>(Lidos, 0));
    if (Lidos < 0) {
        FErro = true;
        return false;
    }
    if (Lidos == 0)
        FimArquivo = true;
    return true;
}

void TLeitorLinhas::Consome(qsizetype De, qsizetype Ate) {
    const qsizetype Quantos = Ate - De;
    if (Quantos <= 0)
        return;
    // One byte past the limit is enough to know that the line is too long.
    const qsizetype Cabe = std::min<qsizetype>(Quantos, TamanhoMaximo + 1 - Atual.size());
    if (Cabe > 0)
        Atual.append(Buffer.constData() + De, Cabe);
    Total += Quantos;
    qsizetype Fim = Ate;
    while (Fim > De && Buffer[Fim - 1] == ' ')
        --Fim;
    // The count must span blocks: a stretch of blanks alone adds to it, one with text restarts it.
    // A stretch ending in 2 blanks, then one of 3 blanks, gives 5.
    Brancos = Fim == De ? Brancos + Quantos : Ate - Fim;
}

bool TLeitorLinhas::LeLinha(QString& Linha, qint64& Tamanho) {
    Linha.clear();
    Tamanho = 0;
    if (!Arquivo.isOpen() || FErro)
        return false;
    Atual.clear();
    Total = 0;
    Brancos = 0;
    bool Leu = false;
    for (;;) {
        const qsizetype Quebra = Buffer.indexOf('\n', Posicao);
        if (Quebra < 0 && !FimArquivo) {
            // A CR at the end of the block may be the first half of the line break.
            qsizetype Fim = Buffer.size();
            if (Fim > Posicao && Buffer[Fim - 1] == '\r')
                --Fim;
            Leu = Leu || Fim > Posicao;
            Consome(Posicao, Fim);
            Posicao = Fim;
            if (!Enche())
                return false;
            continue;
        }
        // Leu tells the plain end of the file from an unterminated last line whose bytes were
        // consumed in an earlier round.
        if (Quebra < 0 && Posicao >= Buffer.size() && !Leu)
            return false;
        qsizetype Fim = Quebra < 0 ? Buffer.size() : Quebra;
        if (Fim > Posicao && Buffer[Fim - 1] == '\r')
            --Fim;
        Consome(Posicao, Fim);
        Posicao = Quebra < 0 ? Buffer.size() : Quebra + 1;
        break;
    }
    Tamanho = Total - Brancos;
    Linha = DeCp1252(Atual.constData(), std::min<qint64>(Tamanho, TamanhoMaximo));
    return true;
}
