/*
 * Builds and cuts the fields of fixed-width text lines. The two number routines share a padding
 * helper that sets the sign aside; nothing is kept between calls, and only RetiraZerosEsquerda
 * changes the caller's text.
 */
#include "CamposTexto.h"

#include <algorithm>

namespace {

QString PreencheTextoNumero(QString Texto, int Largura) {
    QString Sinal;
    if (Texto.startsWith(u'-')) {
        Sinal = QStringLiteral("-");
        Texto.remove(0, 1);
    }
    // The sign counts in the width: -5 at width 4 lacks two characters and becomes "-005".
    const int Faltam = Largura - int(Sinal.size() + Texto.size());
    if (Faltam > 0)
        Texto.prepend(QString(Faltam, u'0'));
    return Sinal + Texto;
}

} // namespace

bool SoDigitos(const QString& Texto) {
    return std::all_of(Texto.begin(), Texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool SoDigitosESeparadores(const QString& Texto) {
    return std::all_of(Texto.begin(), Texto.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'/';
    });
}

QString PreencheZeros(qint64 Numero, int Largura) {
    return PreencheTextoNumero(QString::number(Numero), Largura);
}

QString PreencheZerosReal(int Largura, qint64 ValorDezMilesimos) {
    // The integer part of a fraction such as -0.5 still reads "-0", as its decimal text does.
    QString Texto = QString::number(ValorDezMilesimos / 10000);
    // Division truncates toward zero and loses the sign: -5000 / 10000 is 0. At width 4 the
    // restored "-0" gives "-000".
    if (ValorDezMilesimos < 0 && ValorDezMilesimos > -10000)
        Texto = QStringLiteral("-0");
    return PreencheTextoNumero(Texto, std::min(Largura, 30));
}

QString CompletaBrancos(const QString& Texto, int Tamanho) {
    if (Tamanho <= 0)
        return {};
    return Texto.left(Tamanho).leftJustified(Tamanho, u' ');
}

QString CompletaZeros(const QString& Texto, int Largura) {
    // Pads the text as it stands, a sign included; a longer text stays whole.
    return Texto.trimmed().rightJustified(Largura, u'0');
}

QString AcrescentaCaracteres(const QString& Texto, int Quantidade, QChar Caractere) {
    return Quantidade > 0 ? Texto + QString(Quantidade, Caractere) : Texto;
}

void RetiraZerosEsquerda(QString& Texto) {
    qsizetype i = 0;
    while (i < Texto.size() && Texto[i] == u'0')
        ++i;
    Texto.remove(0, i);
}

QString CortaAposUltimo(const QString& Texto, QChar Caractere) {
    const qsizetype Posicao = Texto.lastIndexOf(Caractere);
    return Posicao < 0 ? QString() : Texto.left(Posicao + 1);
}

QString ExtraiAposUltimo(const QString& Texto, QChar Caractere) {
    // When nothing is found, -1 + 1 starts at 0 and gives the whole text.
    return Texto.mid(Texto.lastIndexOf(Caractere) + 1);
}

QString ExtraiValorCentavos(const QString& Linha, int Posicao, int Tamanho) {
    if (Posicao < 1 || Tamanho <= 0)
        return {};
    // A line that ends early gives a shorter or empty field. Fifteen digits always fit in a
    // qint64.
    const QString Campo = Linha.mid(Posicao - 1, Tamanho).left(15);
    if (Campo.isEmpty() || !SoDigitos(Campo))
        return Campo;
    const qint64 Centavos = Campo.toLongLong();
    // 1205 splits into 12 and 5; the padding makes it "12,05" and not "12,5".
    return QString::number(Centavos / 100) + u',' + QString::number(Centavos % 100).rightJustified(2, u'0');
}
