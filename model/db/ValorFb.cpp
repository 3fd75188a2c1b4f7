/*
 * Holds one database value of a changing type and converts it on demand. FTipo says which fields
 * count: FNumero with FEscala for numbers and logicals, FDuplo, FTexto, or FData and FHora. The
 * setters store a value and its type, and the getters switch on FTipo, so fields left over from an
 * earlier type are never read. A null reads as zero, false or an empty result; a conversion that
 * makes no sense raises ErroConversao, and a number that does not fit raises ErroEstouro. Scales
 * are powers of ten: 1234 with scale -2 is 12.34.
 */
#include "ValorFb.h"

#include "ConversaoFb.h"

#include <cmath>
#include <limits>

using namespace ConversaoFb;

namespace {

bool DuploParaDecimal(double Valor, int Escala, qint64& Resultado) {
    // Rounds to the nearest unit of the scale, halves away from zero: 12.34 at scale -2 becomes
    // 1234, and 2.5 at scale 0 becomes 3.
    const double v = std::round(Valor * std::pow(10.0, -Escala));
    // The bounds are 2^63 and -2^63. The upper one is shut out because the largest qint64 is 2^63
    // - 1, and the comparison uses >= because that number has no exact double. Converting a double
    // outside the range would be undefined.
    if (!std::isfinite(v) || v >= 9.2233720368547758e18 || v < -9.2233720368547758e18)
        return false;
    Resultado = qint64(v);
    return true;
}

QDate DataDoTexto(const QString& Texto) {
    const QString t = Texto.trimmed();
    // Each format is exactly ten characters long, so only the first ten are read and a time behind
    // them does no harm. Day comes before month: "03/04/2024" is 3 April.
    for (const char* Formato : {"dd/MM/yyyy", "yyyy-MM-dd", "dd.MM.yyyy"}) {
        const QDate d = QDate::fromString(t.left(10), QString::fromLatin1(Formato));
        if (d.isValid())
            return d;
    }
    return {};
}

QDateTime DataHoraDoTexto(const QString& Texto) {
    const QString t = Texto.trimmed();
    const QDate d = DataDoTexto(t);
    if (!d.isValid())
        return {};
    // A text with a date alone means midnight. A time that is there but cannot be read makes the
    // whole result invalid instead of being dropped: "05/03/2024 14:30" gives 14:30:00,
    // "05/03/2024 abc" gives nothing.
    QTime h(0, 0);
    const QString Resto = t.mid(10).trimmed();
    if (!Resto.isEmpty()) {
        h = QTime::fromString(Resto, QStringLiteral("hh:mm:ss"));
        if (!h.isValid())
            h = QTime::fromString(Resto, QStringLiteral("hh:mm"));
        if (!h.isValid())
            return {};
    }
    // UTC has no daylight saving, so each date and time stands as written; in local time an hour
    // skipped by the clock change would not exist.
    return QDateTime(d, h, Qt::UTC);
}

} // namespace

QString TValorFb::GetTexto() const {
    switch (FTipo) {
    case TTipo::Nulo:
        return {};
    case TTipo::Numero:
        return TextoDecimal(FNumero, FEscala);
    case TTipo::Duplo:
        // Seventeen significant digits are enough to read the same double back, at the price of
        // texts such as 0.10000000000000001 for 0.1.
        return QString::number(FDuplo, 'g', 17);
    case TTipo::Texto:
        return FTexto;
    case TTipo::Data:
        return FData.toString(QStringLiteral("dd/MM/yyyy"));
    case TTipo::Hora:
        return FHora.toString(QStringLiteral("hh:mm:ss"));
    case TTipo::DataHora:
        return FData.toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
               FHora.toString(QStringLiteral("hh:mm:ss"));
    case TTipo::Logico:
        return FNumero ? QStringLiteral("1") : QStringLiteral("0");
    }
    return {};
}

qint64 TValorFb::GetDecimal(int Escala) const {
    qint64 r = 0;
    switch (FTipo) {
    case TTipo::Nulo:
        return 0;
    case TTipo::Numero:
    case TTipo::Logico:
        // A logical shares this path because SetLogico stores 1 or 0 with scale 0.
        if (!Reescala(FNumero, FEscala, Escala, r))
            throw ErroEstouro();
        return r;
    case TTipo::Duplo:
        if (!DuploParaDecimal(FDuplo, Escala, r))
            throw ErroEstouro();
        return r;
    case TTipo::Texto: {
        qint64 v = 0;
        int e = 0;
        // The decimal reading comes first and stays in integers, without the rounding of a double.
        // Only a text that LeDecimal refuses is tried as a double, and one that fails there too
        // raises ErroConversao.
        if (LeDecimal(FTexto, v, e)) {
            if (!Reescala(v, e, Escala, r))
                throw ErroEstouro();
            return r;
        }
        bool Ok = false;
        const double d = FTexto.trimmed().toDouble(&Ok);
        if (!Ok)
            throw ErroConversao(FTexto);
        if (!DuploParaDecimal(d, Escala, r))
            throw ErroEstouro();
        return r;
    }
    case TTipo::Data:
    case TTipo::Hora:
    case TTipo::DataHora:
        break;
    }
    // Dates and times have no number.
    throw ErroConversao(GetTexto());
}

qint64 TValorFb::GetInteiro() const {
    return GetDecimal(0);
}

// Money is counted in ten-thousandths: a double of 12.34 gives 123400.
qint64 TValorFb::GetMonetario() const {
    return GetDecimal(-4);
}

double TValorFb::GetDuplo() const {
    switch (FTipo) {
    case TTipo::Nulo:
        return 0;
    case TTipo::Numero:
    case TTipo::Logico:
        // Approximate by nature: beyond 2^53 a qint64 may lose its last digits here, while
        // GetDecimal keeps to integers.
        return double(FNumero) * std::pow(10.0, FEscala);
    case TTipo::Duplo:
        return FDuplo;
    case TTipo::Texto: {
        bool Ok = false;
        // Takes a comma as the decimal point, so "12,5" is 12.5. Thousands separators are not
        // removed: "1.234,5" turns into "1.234.5" and raises.
        const double d = QString(FTexto).replace(u',', u'.').trimmed().toDouble(&Ok);
        if (!Ok)
            throw ErroConversao(FTexto);
        return d;
    }
    default:
        throw ErroConversao(GetTexto());
    }
}

QDate TValorFb::GetData() const {
    switch (FTipo) {
    case TTipo::Nulo:
        return {};
    case TTipo::Data:
    case TTipo::DataHora:
        return FData;
    case TTipo::Texto: {
        const QDate d = DataDoTexto(FTexto);
        if (!d.isValid())
            throw ErroConversao(FTexto);
        return d;
    }
    default:
        throw ErroConversao(GetTexto());
    }
}

QTime TValorFb::GetHora() const {
    switch (FTipo) {
    case TTipo::Nulo:
        return {};
    case TTipo::Hora:
    case TTipo::DataHora:
        return FHora;
    case TTipo::Data:
        // A date without a time counts as midnight, as in GetDataHora.
        return QTime(0, 0);
    case TTipo::Texto: {
        // The text must be a time alone; one with a date in front raises.
        QTime h = QTime::fromString(FTexto.trimmed(), QStringLiteral("hh:mm:ss"));
        if (!h.isValid())
            h = QTime::fromString(FTexto.trimmed(), QStringLiteral("hh:mm"));
        if (!h.isValid())
            throw ErroConversao(FTexto);
        return h;
    }
    default:
        throw ErroConversao(GetTexto());
    }
}

QDateTime TValorFb::GetDataHora() const {
    switch (FTipo) {
    case TTipo::Nulo:
        return {};
    case TTipo::Data:
        return QDateTime(FData, QTime(0, 0), Qt::UTC);
    case TTipo::DataHora:
        return QDateTime(FData, FHora, Qt::UTC);
    case TTipo::Texto: {
        const QDateTime d = DataHoraDoTexto(FTexto);
        if (!d.isValid())
            throw ErroConversao(FTexto);
        return d;
    }
    // A time alone ends up here, as there is no date to join it to.
    default:
        throw ErroConversao(GetTexto());
    }
}

bool TValorFb::GetLogico() const {
    switch (FTipo) {
    case TTipo::Nulo:
        return false;
    case TTipo::Numero:
    case TTipo::Logico:
        return FNumero != 0;
    case TTipo::Duplo:
        return FDuplo != 0;
    // Texts are not interpreted, not even the "1" and "0" that GetTexto writes for a logical.
    default:
        throw ErroConversao(GetTexto());
    }
}

QVariant TValorFb::GetVariante() const {
    switch (FTipo) {
    case TTipo::Nulo:
        return {};
    case TTipo::Numero:
        // A number with a scale goes out as text, since a double could not hold every decimal
        // exactly. SetVariante would take it back as a text, not as a number.
        return FEscala == 0 ? QVariant(qlonglong(FNumero)) : QVariant(GetTexto());
    case TTipo::Duplo:
        return FDuplo;
    case TTipo::Texto:
        return FTexto;
    case TTipo::Data:
        return FData;
    case TTipo::Hora:
        return FHora;
    case TTipo::DataHora:
        return GetDataHora();
    case TTipo::Logico:
        return FNumero != 0;
    }
    return {};
}

void TValorFb::SetNulo() {
    FTipo = TTipo::Nulo;
    FTexto.clear();
}

// An empty or null string is still a text here, not a null value; only SetNulo and the setters
// that call it make one.
void TValorFb::SetTexto(const QString& Valor) {
    FTipo = TTipo::Texto;
    FTexto = Valor;
}

void TValorFb::SetInteiro(qint64 Valor) {
    SetDecimal(Valor, 0);
}

void TValorFb::SetDecimal(qint64 Valor, int Escala) {
    FTipo = TTipo::Numero;
    FNumero = Valor;
    // Escala is narrowed to eight bits, so it has to lie between -128 and 127.
    FEscala = qint8(Escala);
    if (!FTexto.isNull())
        FTexto.clear();
}

void TValorFb::SetDuplo(double Valor) {
    FTipo = TTipo::Duplo;
    FDuplo = Valor;
    FTexto.clear();
}

void TValorFb::SetData(const QDate& Valor) {
    // An invalid date is stored as null, so a value of type Data always holds a valid one. SetHora
    // and SetDataHora keep the same rule.
    if (!Valor.isValid())
        return SetNulo();
    FTipo = TTipo::Data;
    FData = Valor;
    FTexto.clear();
}

void TValorFb::SetHora(const QTime& Valor) {
    if (!Valor.isValid())
        return SetNulo();
    FTipo = TTipo::Hora;
    FHora = Valor;
    FTexto.clear();
}

void TValorFb::SetDataHora(const QDateTime& Valor) {
    if (!Valor.isValid())
        return SetNulo();
    FTipo = TTipo::DataHora;
    // Date and time are taken as they read in Valor's own time zone, without conversion. A local
    // 14:30 comes back from GetDataHora as 14:30 marked UTC.
    FData = Valor.date();
    FHora = Valor.time();
    FTexto.clear();
}

void TValorFb::SetLogico(bool Valor) {
    FTipo = TTipo::Logico;
    FNumero = Valor ? 1 : 0;
    // Needed because GetDecimal and GetDuplo apply FEscala to logicals too; a scale left by an
    // earlier number would turn 1 into 0.01.
    FEscala = 0;
    FTexto.clear();
}

void TValorFb::SetVariante(const QVariant& Valor) {
    if (Valor.isNull())
        return SetNulo();
    switch (Valor.typeId()) {
    case QMetaType::Bool:
        return SetLogico(Valor.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return SetInteiro(Valor.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Only the types that can reach 64 unsigned bits need this test: 9223372036854775808 is
        // one too many for a qint64 and raises instead of turning negative.
        if (Valor.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            throw ErroEstouro();
        return SetInteiro(Valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return SetDuplo(Valor.toDouble());
    case QMetaType::QDate:
        return SetData(Valor.toDate());
    case QMetaType::QTime:
        return SetHora(Valor.toTime());
    case QMetaType::QDateTime:
        return SetDataHora(Valor.toDateTime());
    default:
        // Whatever has no case of its own is kept as its text.
        return SetTexto(Valor.toString());
    }
}
