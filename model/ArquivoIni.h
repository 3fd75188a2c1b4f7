#pragma once

#include <QString>
#include <QStringList>

// A settings file of bracketed sections and Key=Value lines, as the Windows profile files are:
// sections and keys are found without regard to case, values are read trimmed and written as given,
// the text is code page 1252 with CR LF. Every operation reads the file, does one thing and, when it
// changes something, writes it back whole; lines it does not touch (other sections and keys,
// comments, blank lines) stay as they were. The file itself is found in any case of its name. A
// file larger than 1 MiB, or anything but a regular file under the name, is refused: it reads as
// missing and no write touches it.
class TArquivoIni {
public:
    explicit TArquivoIni(QString Caminho);

    const QString& Caminho() const { return FCaminho; }

    // Padrao when the file, the section or the key is missing.
    QString LeTexto(const QString& Secao, const QString& Chave, const QString& Padrao) const;
    // The value as a decimal integer; Padrao when missing or not a number.
    int LeInteiro(const QString& Secao, const QString& Chave, int Padrao) const;
    // Any integer other than 0 is true; Padrao when missing or not a number.
    bool LeBooleano(const QString& Secao, const QString& Chave, bool Padrao) const;
    bool ExisteSecao(const QString& Secao) const;
    // The keys of the section, in file order.
    QStringList LeChaves(const QString& Secao) const;

    // Creates the file, its folder and the section when needed; false when the file cannot be
    // written. Line breaks in the value become blanks, so a value never adds lines of its own; a
    // section or key name with a line break, a bracket or "=" (or an empty key, or one starting with
    // ";") is refused with false and nothing is written.
    bool GravaTexto(const QString& Secao, const QString& Chave, const QString& Valor);
    bool GravaInteiro(const QString& Secao, const QString& Chave, int Valor);
    // Written "1" or "0".
    bool GravaBooleano(const QString& Secao, const QString& Chave, bool Valor);
    bool ApagaChave(const QString& Secao, const QString& Chave);
    bool ApagaSecao(const QString& Secao);

    // The program's settings file, Velt2007.ini of the program folder.
    static void BuscaValor(const QString& Secao, const QString& Chave, QString& Valor, const QString& Padrao);
    static QString BuscaValor(const QString& Secao, const QString& Chave, const QString& Padrao);
    static bool GravaValor(const QString& Secao, const QString& Chave, const QString& Valor);

private:
    QString FCaminho;
};

// The machine-wide values that the installation keeps outside the program folder:
// $XDG_CONFIG_HOME (by default ~/.config) + "/Programas OKV/VELT2007.ini", section VELT2007.
QString ObtemArquivoRegistroVelt();
QString LeRegistroVelt(const QString& Chave, const QString& Padrao);
// A failure to write is no error for the caller; the result only tells.
bool GravaRegistroVelt(const QString& Chave, const QString& Valor);
