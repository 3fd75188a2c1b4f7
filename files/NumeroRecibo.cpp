/*
 * Computes the two modulus 11 check digits that follow a decimal base of fixed length. The public
 * classes share one routine and differ in the base length and highest weight they pass. An empty
 * result means the base was unusable, which ValidaRecibo turns into its error code.
 */
#include "NumeroRecibo.h"

namespace {

constexpr quint16 ReciboInvalido = 83;
constexpr qsizetype TamanhoBaseRecibo = 10;
constexpr qsizetype TamanhoBaseNotificacao = 12;

// Modulus 11 in two rounds, the second over the base followed by the first digit; the weights grow
// from 2 at the last character and start again at 2 after PesoMaximo.
QString DigitosModulo11(QStringView Base, qsizetype Tamanho, int PesoMaximo) {
    if (Base.size() != Tamanho)
        return {};
    QString Texto = Base.toString();
    // For 1234567890 the first sum is 255, remainder 2, digit 9; over 12345678909 the second is
    // 318, remainder 10, digit 1, giving "91".
    for (int Rodada = 0; Rodada < 2; ++Rodada) {
        int Soma = 0;
        int Peso = 2;
        for (qsizetype i = Texto.size() - 1; i >= 0; --i) {
            const QChar c = Texto[i];
            if (c < u'0' || c > u'9')
                return {};
            Soma += (c.unicode() - u'0') * Peso;
            Peso = Peso == PesoMaximo ? 2 : Peso + 1;
        }
        const int Resto = Soma % 11;
        // Remainders 0 and 1 would give 11 and 10, which do not fit one character, so both become
        // 0.
        Texto += QChar(u'0' + (Resto < 2 ? 0 : 11 - Resto));
    }
    return Texto.right(2);
}

} // namespace

QString TNumeroRecibo::CalculaDVRecibo(QStringView Base) {
    return DigitosModulo11(Base, TamanhoBaseRecibo, 12);
}

quint16 TNumeroRecibo::ValidaRecibo(QStringView Numero) {
    // Ten zeros sum to 0 and yield "00", so the all-zero number would pass the digit comparison
    // below.
    if (Numero.size() != TamanhoBaseRecibo + 2 || Numero == u"000000000000")
        return ReciboInvalido;
    const QString Digitos = CalculaDVRecibo(Numero.left(TamanhoBaseRecibo));
    return !Digitos.isEmpty() && Digitos == Numero.right(2) ? 0 : ReciboInvalido;
}

void TNumeroRecibo::FormataRecibo(QString& Numero) {
    if (Numero.size() != TamanhoBaseRecibo + 2)
        return;
    QString Saida;
    for (qsizetype i = 0; i < TamanhoBaseRecibo; i += 2)
        Saida += (i ? QStringLiteral(".") : QString()) + Numero.mid(i, 2);
    Numero = Saida + u'-' + Numero.right(2);
}

QString TNumeroNotificacao::CalculaDVNotificacao(QStringView Base) {
    return DigitosModulo11(Base, TamanhoBaseNotificacao, 14);
}

QString TNumeroIntimacao::CalculaDVIntimacao(QStringView Base) {
    return TNumeroNotificacao::CalculaDVNotificacao(Base);
}
