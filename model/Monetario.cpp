/*
 * Holds amounts as whole ten-thousandths of the unit and builds sums that follow their parts.
 * Typed text is filtered, converted and checked against the limit before it is stored, and bad
 * input raises an exception; text from a file is read as cents and answered with a message number.
 * A total observes its parts: a change only marks it stale and is passed on to its own observers,
 * and the sum is worked out at the next reading. GetValor never goes below zero; the sign is seen
 * only through GetValorComSinal.
 */
#include "Monetario.h"

#include "Erros.h"

#include <algorithm>
#include <limits>

namespace {

constexpr QChar SeparadorDecimal = u',';
constexpr QChar SeparadorMilhar = u'.';

bool EhDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Sums far beyond the ceiling only arise from nonsense data; they stop at the edge of the type
// instead of wrapping round to the other sign.
qint64 SomaSaturada(qint64 a, qint64 b) {
    qint64 r;
    // An addition overflows only when both operands have the same sign, so the sign of b tells
    // which edge was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

qint64 SubtraiSaturada(qint64 a, qint64 b) {
    qint64 r;
    // Here the edges swap: subtracting a negative b can only run past the maximum.
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

constexpr quint64 Potencia10(int Expoente) {
    quint64 r = 1;
    while (Expoente-- > 0)
        r *= 10;
    return r;
}

} // namespace

// ---------------------------------------------------------------------------------------------- TMonetario

TMonetario::~TMonetario() {
    // Totals that hold this amount as a part are told while it is still an amount.
    NotificaLiberacao();
}

QString TMonetario::GetTextoFormatado() const {
    return FormataValor(GetValor(), 2, true);
}

QString TMonetario::GetTexto() const {
    return FormataValor(GetValor(), 2, false);
}

void TMonetario::SetTexto(const QString& Texto) {
    GravaDigitado(LeDigitado(Texto));
}

// Never rejects the text itself: the verdict goes into Valido, and GravaDigitado acts on it.
TMonetario::TDigitado TMonetario::LeDigitado(const QString& Texto) {
    TDigitado Digitado{Texto};
    FiltraTexto(Digitado.Filtrado);
    Digitado.Valido = !Digitado.Vazio() && ConverteTexto(Digitado.Filtrado, Digitado.Valor);
    return Digitado;
}

void TMonetario::GravaDigitado(const TDigitado& Digitado) {
    if (Digitado.Vazio()) {
        Limpa();
        return;
    }
    if (!Digitado.Valido)
        throw EMonetarioInvalido(190, Digitado.Filtrado);
    // Throws before anything is stored, so the previous amount survives a rejected one.
    VerificaLimite(Digitado.Valor);
    SetValor(Digitado.Valor);
}

void TMonetario::SetValor(qint64 Valor) {
    // Writing the same amount again tells nobody, which spares the totals a needless
    // recalculation.
    if (Valor == FValor)
        return;
    FValor = Valor;
    NotificaAlteracao();
}

qint64 TMonetario::GetValor() const {
    return std::max<qint64>(GetValorComSinal(), 0);
}

void TMonetario::VerificaLimite(qint64 Valor) const {
    if (ExcedeLimite(Valor))
        throw EMonetarioInvalido(190);
}

// Unlike SetValor, this notifies even when the amount was already zero.
void TMonetario::Limpa() {
    FValor = 0;
    NotificaAlteracao();
}

// Keeps digits, the first comma and at most three decimals, and drops the rest: "1.234,56789"
// becomes "1234,567". A minus sign is dropped too, so "-5" reads as 5.
void TMonetario::FiltraTexto(QString& Texto) {
    QString Resultado;
    Resultado.reserve(Texto.size());
    int Decimais = -1; // no separator seen yet
    for (const QChar c : std::as_const(Texto)) {
        if (EhDigito(c)) {
            if (Decimais < 3) {
                Resultado.append(c);
                if (Decimais >= 0)
                    ++Decimais;
            }
        } else if (c == SeparadorDecimal && Decimais < 0) {
            Resultado.append(c);
            Decimais = 0;
        }
    }
    Texto = Resultado;
}

// Turns "12,5" into 12 units and 5000 ten-thousandths, that is 125000. Either side of the comma
// may be missing, but not both. Valor is written only on success.
bool TMonetario::ConverteTexto(const QString& Texto, qint64& Valor) {
    const qsizetype Virgula = Texto.indexOf(SeparadorDecimal);
    const QStringView Inteira = Virgula < 0 ? QStringView(Texto) : QStringView(Texto).left(Virgula);
    const QStringView Fracao = Virgula < 0 ? QStringView() : QStringView(Texto).mid(Virgula + 1);
    if (Inteira.isEmpty() && Fracao.isEmpty())
        return false;
    if (Fracao.size() > 4)
        return false;
    qint64 Unidades = 0;
    for (const QChar c : Inteira) {
        if (!EhDigito(c))
            return false;
        if (__builtin_mul_overflow(Unidades, qint64(10), &Unidades) ||
            __builtin_add_overflow(Unidades, qint64(c.unicode() - u'0'), &Unidades))
            return false;
    }
    qint64 Partes = 0;
    // Missing decimals count as zeros on the right, so ",5" gives 5000 and not 5.
    for (int i = 0; i < 4; ++i) {
        qint64 Digito = 0;
        if (i < Fracao.size()) {
            if (!EhDigito(Fracao[i]))
                return false;
            Digito = Fracao[i].unicode() - u'0';
        }
        Partes = Partes * 10 + Digito;
    }
    qint64 Resultado;
    if (__builtin_mul_overflow(Unidades, Escala, &Resultado) ||
        __builtin_add_overflow(Resultado, Partes, &Resultado))
        return false;
    Valor = Resultado;
    return true;
}

QString TMonetario::FormataValor(qint64 Valor, int Decimais, bool Milhares) {
    Decimais = std::clamp(Decimais, 0, 4);
    // With two decimals the divisor is 100: 12345 gives 123 and shows "1,23", while 12350 rounds
    // up to 124 and shows "1,24". With four decimals the divisor is 1 and nothing is rounded.
    const quint64 Divisor = Potencia10(4 - Decimais);
    // The sign is removed in unsigned arithmetic because the smallest qint64 has no positive
    // counterpart.
    const quint64 Magnitude = Valor < 0 ? quint64(0) - quint64(Valor) : quint64(Valor);
    // Half away from zero: the magnitude is rounded up from the half.
    const quint64 Arredondado = Magnitude / Divisor + (Divisor > 1 && Magnitude % Divisor >= Divisor / 2);
    const quint64 Base = Potencia10(Decimais);
    const QString Inteira = QString::number(Arredondado / Base);

    QString Texto;
    // An amount that rounds to zero loses its sign: -40 shows as "0,00".
    if (Valor < 0 && Arredondado != 0)
        Texto.append(u'-');
    if (Milhares) {
        for (qsizetype i = 0; i < Inteira.size(); ++i) {
            // A separator goes in wherever the digits left are a multiple of three: "1234567" gets
            // one before the 2 and one before the 5.
            if (i > 0 && (Inteira.size() - i) % 3 == 0)
                Texto.append(SeparadorMilhar);
            Texto.append(Inteira[i]);
        }
    } else {
        Texto.append(Inteira);
    }
    if (Decimais > 0) {
        Texto.append(SeparadorDecimal);
        // The padding keeps five cents as "05" rather than "5".
        Texto.append(QString::number(Arredondado % Base).rightJustified(Decimais, u'0'));
    }
    return Texto;
}

// A negative Outro counts as zero, since GetValor is used. The observers are not told.
void TMonetario::Soma(const TMonetario& Outro) {
    FValor = SomaSaturada(FValor, Outro.GetValor());
}

void TMonetario::Subtrai(const TMonetario& Outro) {
    FValor = SubtraiSaturada(FValor, Outro.GetValor());
}

// Returns 0 once stored, 135 for an empty text, a non-digit or an overflow, and 190 above the
// limit; on an error the amount stays as it was. "12345" is 123 units and 45 cents, giving
// 1234500, and "7" is seven cents, giving 700.
quint16 TMonetario::SetTextoArquivo(QStringView Texto) {
    if (Texto.isEmpty() || !std::all_of(Texto.begin(), Texto.end(), EhDigito))
        return 135;
    // The last two digits are the cents; a short field still counts from the right. Read straight
    // from the digits: an import reads dozens of these a line.
    const qsizetype Inteiros = std::max<qsizetype>(Texto.size() - 2, 0);
    qint64 Unidades = 0;
    for (qsizetype i = 0; i < Inteiros; ++i)
        if (__builtin_mul_overflow(Unidades, qint64(10), &Unidades) ||
            __builtin_add_overflow(Unidades, qint64(Texto[i].unicode() - u'0'), &Unidades))
            return 135;
    qint64 Centavos = 0;
    for (qsizetype i = Inteiros; i < Texto.size(); ++i)
        Centavos = Centavos * 10 + (Texto[i].unicode() - u'0');
    qint64 Novo = 0;
    if (__builtin_mul_overflow(Unidades, Escala, &Novo) ||
        __builtin_add_overflow(Novo, Centavos * (Escala / 100), &Novo))
        return 135;
    if (ExcedeLimite(Novo))
        return 190;
    SetValor(Novo);
    return 0;
}

QString TMonetario::GetTextoArquivo() const {
    // The text comes from GetValor, so the field holds the amount rounded to cents, and a negative
    // one is written as zeros.
    QString Digitos = GetTexto();
    Digitos.remove(SeparadorDecimal);
    // Cutting the leading digits would write another amount.
    if (Digitos.size() > TamanhoCampoArquivo)
        throw EMonetarioInvalido(190);
    return Digitos.rightJustified(TamanhoCampoArquivo, u'0');
}

// -------------------------------------------------------------------------------------------------- TNumero

QString TNumero::GetTextoFormatado() const {
    // Rounded to whole units for display only: a stored 15000 shows as "2".
    return FormataValor(GetValor(), 0, true);
}

QString TNumero::GetTexto() const {
    return FormataValor(GetValor(), 0, false);
}

// ------------------------------------------------------------------------------------------ TMonetarioTotal

TMonetarioTotal::~TMonetarioTotal() {
    // Sums that contain this total are told while it is still a total; then it leaves its parts,
    // which would otherwise keep a pointer to a destroyed observer.
    NotificaLiberacao();
    Desliga();
}

qint64 TMonetarioTotal::GetValorComSinal() const {
    if (!Calculado)
        CalculaSoma();
    return FValor;
}

void TMonetarioTotal::Limpa() {
    // The parts go first, so an observer that reads the total during the notification already gets
    // zero.
    Desliga();
    Calculado = false;
    TMonetario::Limpa();
}

void TMonetarioTotal::AdicionaParcela(TMonetario* Parte) {
    // A total that held itself would call itself without end when summing.
    if (!Parte || Parte == this)
        return;
    // Added parts occupy the first N places and subtracted ones follow. With A and B added and C
    // subtracted, adding D gives A, B, D, C and N becomes 3.
    Parcelas.insert(Parcelas.begin() + std::ptrdiff_t(N), Parte);
    Parte->AdicionaObservador(this);
    ++N;
    Calculado = false;
    NotificaAlteracao();
}

void TMonetarioTotal::SubtraiParcela(TMonetario* Parte) {
    if (!Parte || Parte == this)
        return;
    // Appended past the first N places, which is what marks it as subtracted; N stays the same.
    Parcelas.push_back(Parte);
    Parte->AdicionaObservador(this);
    Calculado = false;
    NotificaAlteracao();
}

void TMonetarioTotal::Recalcula() {
    CalculaSoma();
}

// Each part enters through GetValor, so a negative part counts as zero, but the sum itself may end
// up negative.
void TMonetarioTotal::CalculaSoma() const {
    qint64 Soma = 0;
    for (std::size_t i = 0; i < Parcelas.size(); ++i)
        Soma = i < N ? SomaSaturada(Soma, Parcelas[i]->GetValor())
                     : SubtraiSaturada(Soma, Parcelas[i]->GetValor());
    FValor = Soma;
    Calculado = true;
}

// Nothing is summed here; in a chain of totals each is marked stale and works out its value when
// read.
void TMonetarioTotal::AoAlterar(IObservavel*) {
    Calculado = false;
    SetModificado(true);
    NotificaAlteracao();
}

void TMonetarioTotal::AoLiberar(IObservavel* Item) {
    bool Saiu = false;
    // Going backwards keeps the remaining indexes right after an erase. The loop does not stop at
    // the first match because the same amount may have been added more than once.
    for (std::size_t i = Parcelas.size(); i-- > 0;) {
        if (static_cast<IObservavel*>(Parcelas[i]) != Item)
            continue;
        Parcelas.erase(Parcelas.begin() + std::ptrdiff_t(i));
        if (i < N)
            --N; // an added part left: the parts after it keep their sign
        Saiu = true;
    }
    if (!Saiu)
        return;
    // The released amount must not linger in this sum nor in the sums built on it.
    Calculado = false;
    NotificaAlteracao();
}

// Each entry was registered once when it came in, so it is removed once here. The observers are
// not told; that is up to the caller.
void TMonetarioTotal::Desliga() {
    for (TMonetario* Parte : Parcelas)
        Parte->RemoveObservador(this);
    Parcelas.clear();
    N = 0;
}

// ------------------------------------------------------------------------------------------- TDragMonetario

TDragMonetario::TDragMonetario(const QString& Texto) : Valor(std::make_unique<TMonetario>()) {
    // A text that is no valid amount raises EMonetarioInvalido, and the drag object is not
    // created.
    Valor->SetTexto(Texto);
    // The data carries the normalised text, with two decimals and no thousands separators, not
    // what was passed in.
    setData(QString::fromLatin1(Formato), Valor->GetTexto().toUtf8());
}

TDragMonetario::~TDragMonetario() = default;
