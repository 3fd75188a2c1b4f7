#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads an import file line by line in code page 1252, up to LF with a CR before it dropped, so
// files written with LF alone read as well, and a last line without a line break counts. A line
// longer than the limit is never held whole: only its first characters are kept and its length is
// counted, so a damaged file of one huge line cannot exhaust memory.
class TLeitorLinhas {
public:
    static constexpr qsizetype TamanhoMaximoPadrao = 64 * 1024;

    explicit TLeitorLinhas(qsizetype TamanhoMaximo = TamanhoMaximoPadrao) : TamanhoMaximo(TamanhoMaximo) {}
    TLeitorLinhas(const TLeitorLinhas&) = delete;
    TLeitorLinhas& operator=(const TLeitorLinhas&) = delete;

    // Opens the file, finding its name in any case; false when it cannot be opened or is not a
    // regular file (or a link to one).
    bool Abre(const QString& Nome);
    void Fecha();
    qint64 TamanhoArquivo() const { return FTamanhoArquivo; }

    // The next line without its trailing blanks, and its length without them. A line longer than the
    // limit comes back cut to the limit, with its whole length. False at the end of the file and on
    // a read error (Erro).
    bool LeLinha(QString& Linha, qint64& Tamanho);
    bool Erro() const { return FErro; }
    qsizetype GetTamanhoMaximo() const { return TamanhoMaximo; }

private:
    bool Enche();
    // Counts the bytes of the buffer from De to Ate into the current line.
    void Consome(qsizetype De, qsizetype Ate);

    qsizetype TamanhoMaximo;
    QFile Arquivo;
    qint64 FTamanhoArquivo = 0;
    QByteArray Buffer;
    qsizetype Posicao = 0;
    bool FimArquivo = false;
    bool FErro = false;
    // The line being read: its first bytes, its length and its trailing blanks so far.
    QByteArray Atual;
    qint64 Total = 0;
    qint64 Brancos = 0;
};
