/*
 * Turns decimal text into scaled 64-bit integers and back, moves such integers between scales, and
 * converts dates and times to the engine's counts of days and fractions. A scale is a power of
 * ten: 12.34 is the value 1234 with scale -2. Reading and rescaling work in 128 bits and answer
 * false when the result does not fit; the error builders return an exception for the caller to
 * throw.
 */
#include "ConversaoFb.h"

#include <limits>

namespace {

constexpr qint64 CodigoAritmetica = 335544321;
constexpr qint64 CodigoConversao = 335544334;
constexpr qint64 CodigoTruncamento = 335544914;
constexpr qint64 CodigoForaDoIntervalo = 335544916;
// Julian day of 17 November 1858, the engine's day 0.
constexpr qint64 DiaZero = 2400001;

__int128 Potencia10(int n) {
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

namespace ConversaoFb {

EBancoFb ErroConversao(const QString& Texto) {
    return EBancoFb(QStringLiteral("conversion error from string \"%1\"").arg(Texto), -413, {CodigoConversao},
                    QStringLiteral("22018"));
}

EBancoFb ErroEstouro() {
    return EBancoFb(QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                                   "numeric value is out of range"),
                    -802, {CodigoAritmetica, CodigoForaDoIntervalo}, QStringLiteral("22003"));
}

EBancoFb ErroTruncamento() {
    return EBancoFb(QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                                   "string right truncation"),
                    -802, {CodigoAritmetica, CodigoTruncamento}, QStringLiteral("22001"));
}

EBancoFb ErroUso(const QString& Mensagem) {
    return EBancoFb(Mensagem);
}

// Takes a point or a comma as the decimal mark, once: "-12,50" gives Valor -1250 and Escala -2,
// while "1.234,5" is refused at its second mark. Valor and Escala are left untouched when the
// answer is false.
bool LeDecimal(QStringView Texto, qint64& Valor, int& Escala) {
    const QStringView t = Texto.trimmed();
    qsizetype i = 0;
    bool Negativo = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        Negativo = t[i++] == u'-';
    __int128 v = 0;
    int Decimais = 0, Digitos = 0;
    bool NaFracao = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            v = v * 10 + (c.unicode() - u'0');
            ++Digitos;
            if (NaFracao)
                ++Decimais;
            // Checked after each digit, so v cannot outgrow its 128 bits however long the text is.
            if (v > std::numeric_limits<qint64>::max() || Decimais > 18)
                return false;
        } else if ((c == u'.' || c == u',') && !NaFracao) {
            NaFracao = true;
        } else {
            return false;
        }
    }
    if (Digitos == 0)
        return false;
    Valor = qint64(Negativo ? -v : v);
    Escala = -Decimais;
    return true;
}

bool Reescala(qint64 Valor, int De, int Para, qint64& Resultado) {
    __int128 v = Valor;
    if (Para < De) {
        if (De - Para > 36)
            return Valor == 0 ? (Resultado = 0, true) : false;
        v *= Potencia10(De - Para);
    } else if (Para > De) {
        // A 64-bit value has at most 19 digits, so dropping more than 36 leaves zero.
        if (Para - De > 36) {
            Resultado = 0;
            return true;
        }
        const __int128 d = Potencia10(Para - De);
        const __int128 q = v / d, r = v % d;
        v = q;
        // Halves round away from zero. From scale -4 to -2, d is 100: 12345 leaves 45 and gives
        // 123, 12350 leaves 50 and gives 124, -12350 gives -124.
        if (2 * (r < 0 ? -r : r) >= d)
            v += (r < 0 ? -1 : 1);
    }
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        return false;
    Resultado = qint64(v);
    return true;
}

QString TextoDecimal(qint64 Valor, int Escala) {
    if (Escala >= 0) {
        QString s = QString::number(Valor);
        if (Valor != 0)
            s += QString(Escala, u'0');
        return s;
    }
    const bool Negativo = Valor < 0;
    // Through unsigned, so that the smallest 64-bit value has a text too.
    const quint64 Absoluto = Negativo ? quint64(0) - quint64(Valor) : quint64(Valor);
    // Pads to at least one digit before the point: 5 with scale -2 becomes "005", then "0.05".
    QString Digitos = QString::number(Absoluto).rightJustified(1 - Escala, u'0');
    Digitos.insert(Digitos.size() + Escala, u'.');
    return Negativo ? u'-' + Digitos : Digitos;
}

int DiasDaData(const QDate& Data) {
    return int(Data.toJulianDay() - DiaZero);
}

QDate DataDosDias(int Dias) {
    return QDate::fromJulianDay(qint64(Dias) + DiaZero);
}

unsigned FracoesDaHora(const QTime& Hora) {
    // The engine counts ten-thousandths of a second, ten to each millisecond: noon is 432000000.
    return unsigned(Hora.msecsSinceStartOfDay()) * 10;
}

QTime HoraDasFracoes(unsigned Fracoes) {
    return QTime::fromMSecsSinceStartOfDay(int((Fracoes / 10) % 86400000));
}

} // namespace ConversaoFb
