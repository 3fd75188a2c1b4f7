/*
 * Runs a desk calculator on text and long double values, without a window of its own. A key,
 * clicked, typed or pasted, changes the entry and the visor value, and MostraVisor turns that
 * value into the displayed text through a picture. Operators are worked off from left to right:
 * the accumulator holds the left operand, the visor value the right one, and ExecutaOperacao
 * leaves its result on the visor. Tape lines are built from the displayed text, so the visor has
 * to be up to date before EscreveFita is called.
 */
#include "MotorCalculadora.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The largest result an operation may give; half a cent above the ceiling, so that the binary
// error of a sum such as 99999999999 + 0,99 is not taken for an overflow.
constexpr long double LimiteResultado = 99999999999.995L;
// The LED has 13 digit cells.
constexpr int CelulasVisor = 13;

bool EhPosicaoDigito(QChar c) {
    return c == u'9' || c == u'Z' || c == u'z';
}

int ContaDigitos(const QString& Texto) {
    return int(std::count_if(Texto.begin(), Texto.end(), [](QChar c) { return c.isDigit(); }));
}

// The digits of a magnitude rounded half away from zero to a number of decimals. The value is
// first read as 18 significant decimal digits, what long double holds reliably, so that 0,99
// stored as 0,98999... still shows 0,99 once cut. A value that is not finite gives more integer
// digits than any picture holds.
void DigitosDoValor(long double Valor, int Decimais, QString& Inteiros, QString& Fracao) {
    const long double Magnitude = std::fabs(Valor);
    if (!std::isfinite(Magnitude)) {
        Inteiros = QString(40, u'9');
        Fracao = QString(Decimais, u'9');
        return;
    }
    std::string Inteira = "0";
    std::string Decimal;
    if (Magnitude != 0) {
        const int Tamanho = std::snprintf(nullptr, 0, "%.17Le", Magnitude);
        std::string Texto(std::size_t(Tamanho) + 1, '\0');
        std::snprintf(Texto.data(), Texto.size(), "%.17Le", Magnitude);
        const std::size_t E = Texto.find('e');
        const std::string Digitos = Texto.substr(0, 1) + Texto.substr(2, E - 2);
        // The exponent plus one is the number of integer digits: 123,4 prints as 1.234...e+02 and
        // gives 3, while 0,05 prints as 5.0...e-02 and gives -1, which puts one zero before the 5.
        const int QtdeInteiros = std::stoi(Texto.substr(E + 1)) + 1;
        if (QtdeInteiros <= 0) {
            Decimal = std::string(std::size_t(-QtdeInteiros), '0') + Digitos;
        } else if (std::size_t(QtdeInteiros) >= Digitos.size()) {
            Inteira = Digitos + std::string(std::size_t(QtdeInteiros) - Digitos.size(), '0');
        } else {
            Inteira = Digitos.substr(0, std::size_t(QtdeInteiros));
            Decimal = Digitos.substr(std::size_t(QtdeInteiros));
        }
    }
    // The first dropped digit decides the rounding, so it has to be read before the resize cuts it
    // off.
    const bool Sobe = Decimal.size() > std::size_t(Decimais) && Decimal[std::size_t(Decimais)] >= '5';
    Decimal.resize(std::size_t(Decimais), '0');
    if (Sobe) {
        std::string Todos = Inteira + Decimal;
        // Carries over trailing nines: 9,996 to two decimals leaves 9 and 99, joined as 999; they
        // turn to 000, a 1 goes in front, and 1000 is split again into 10 and 00.
        std::size_t i = Todos.size();
        while (i > 0 && Todos[i - 1] == '9')
            Todos[--i] = '0';
        if (i == 0)
            Todos.insert(Todos.begin(), '1');
        else
            ++Todos[i - 1];
        Inteira = Todos.substr(0, Todos.size() - Decimal.size());
        Decimal = Todos.substr(Inteira.size());
    }
    Inteiros = QString::fromLatin1(Inteira);
    Fracao = QString::fromLatin1(Decimal);
}

} // namespace

// The sign is left out; MostraVisor adds it. With the visor's picture, 1234,5 becomes ten blanks
// followed by 1.234,500000000.
QString TMotorCalculadora::FormataMascara(const QString& Mascara, long double Valor) {
    const qsizetype Virgula = Mascara.indexOf(u',');
    int Decimais = 0;
    if (Virgula >= 0)
        Decimais = int(std::count_if(Mascara.begin() + Virgula + 1, Mascara.end(), EhPosicaoDigito));
    QString Inteiros, Fracao;
    DigitosDoValor(Valor, Decimais, Inteiros, Fracao);

    QString Resultado = Mascara;
    if (Virgula >= 0) {
        qsizetype Proximo = 0;
        for (qsizetype p = Virgula + 1; p < Mascara.size(); ++p)
            if (EhPosicaoDigito(Mascara[p]))
                Resultado[p] = Fracao[Proximo++];
    }
    qsizetype Restantes = Inteiros.size();
    for (qsizetype p = (Virgula >= 0 ? Virgula : Mascara.size()) - 1; p >= 0; --p) {
        const QChar c = Mascara[p];
        if (Restantes > 0) {
            if (EhPosicaoDigito(c))
                Resultado[p] = Inteiros[--Restantes];
        } else if (c == u'Z' || c == u'z') {
            Resultado[p] = u' ';
        } else if (c == u'9') {
            Resultado[p] = u'0';
        } else if (c == u'.' && !(p > 0 && Mascara[p - 1] == u'9')) {
            // With no digits left a thousands point is blanked too, unless a 9 stands to its left,
            // since that position will show a zero.
            Resultado[p] = u' ';
        }
    }
    return Resultado;
}

// Zero and values that are not finite both give 0. For 1234,5 the digits shrink to 12345 with
// exponent 3, so the comma goes after four of them; 0,05 has the digit 5 and exponent -2, which
// puts one zero between the comma and the 5.
QString TMotorCalculadora::TextoGeral(long double Valor) {
    if (Valor == 0 || !std::isfinite(Valor))
        return QStringLiteral("0");
    // Fifteen significant digits and the exponent, then the comma put in its place by hand.
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%.14Le", std::fabs(Valor));
    const std::string Texto(Buffer);
    const std::size_t E = Texto.find('e');
    std::string Digitos = Texto.substr(0, 1) + Texto.substr(2, E - 2);
    const int Expoente = std::stoi(Texto.substr(E + 1));
    while (Digitos.size() > 1 && Digitos.back() == '0')
        Digitos.pop_back();
    const int Inteiros = Expoente + 1;
    std::string Fixo;
    if (Inteiros <= 0)
        Fixo = "0," + std::string(std::size_t(-Inteiros), '0') + Digitos;
    else if (std::size_t(Inteiros) >= Digitos.size())
        Fixo = Digitos + std::string(std::size_t(Inteiros) - Digitos.size(), '0');
    else
        Fixo = Digitos.substr(0, std::size_t(Inteiros)) + "," + Digitos.substr(std::size_t(Inteiros));
    return (Valor < 0 ? QStringLiteral("-") : QString()) + QString::fromLatin1(Fixo);
}

// Builds the number with a point, which from_chars expects in any locale. Points in the text and a
// second comma are skipped, so 1.234,5 reads as 1234,5. When from_chars fails, Valor keeps its 0.
long double TMotorCalculadora::ValorDoTexto(const QString& Texto) {
    std::string Numero;
    bool TemDigito = false;
    for (const QChar c : Texto) {
        if (c.isDigit()) {
            Numero += char(c.unicode());
            TemDigito = true;
        } else if (c == u',' && Numero.find('.') == std::string::npos) {
            if (Numero.empty() || Numero == "-")
                Numero += '0';
            Numero += '.';
        } else if (c == u'-' && Numero.empty()) {
            Numero += '-';
        }
    }
    if (!TemDigito)
        return 0;
    if (Numero.back() == '.')
        Numero.pop_back();
    long double Valor = 0;
    std::from_chars(Numero.data(), Numero.data() + Numero.size(), Valor);
    return Valor;
}

void TMotorCalculadora::EscreveFita(const QString& Sufixo) {
    if (!AoEscreverFita)
        return;
    // The visor text without its padding: the tape is right-aligned.
    QString Linha = FTextoVisor;
    Linha.remove(u' ');
    AoEscreverFita(Linha + Sufixo);
}

void TMotorCalculadora::MostraVisor(bool Digitando) {
    QString T = FormataMascara(QString::fromLatin1(MascaraVisor), FValorVisor);
    if (T[0] != u' ') {
        // Twelve or more integer digits: the values stay, the visor says Erro.
        FEmErro = true;
        FNovaEntrada = true;
        return;
    }
    const qsizetype Virgula = T.indexOf(u',');
    const int Inteiros = ContaDigitos(T.left(Virgula));
    // Four integer digits and nine decimals fill the 13 cells, so each further integer digit costs
    // a decimal: with 11 integer digits, seven decimals are cut and two remain.
    if (Inteiros >= 5)
        T.chop(Inteiros - 4);
    const int DecimaisT = int(T.size() - Virgula - 1);

    const qsizetype VirgulaEntrada = FEntrada.indexOf(u',');
    if (Digitando && VirgulaEntrada >= 0) {
        // Decimals being typed stay as typed, so 1,50 keeps its zero and a comma just entered
        // stays visible.
        const int Digitados = int(FEntrada.size() - VirgulaEntrada - 1);
        T.truncate(Virgula + 1 + std::min(Digitados, DecimaisT));
    } else if (Digitando || FModo == TModoDecimais::Livre) {
        while (T.endsWith(u'0') && T.size() > Virgula + 1)
            T.chop(1);
        if (T.endsWith(u','))
            T.chop(1);
    } else {
        const int Maximo = FModo == TModoDecimais::Fixa2 ? 2 : 4;
        T.truncate(Virgula + 1 + std::min(Maximo, DecimaisT));
    }

    FNegativo = FValorVisor < 0;
    if (FNegativo) {
        // The sign takes the cell left of the first digit: with all cells taken, a decimal goes.
        if (ContaDigitos(T) >= CelulasVisor) {
            T.chop(1);
            if (T.endsWith(u','))
                T.chop(1);
        }
        // The first cell is known to be blank here, because a digit in it has already led to the
        // error return.
        T[0] = u'-';
    }
    FEmErro = false;
    FTextoVisor = T;
}

// Drops the whole calculation but leaves the memory and the decimal mode alone. The visor text is
// not rewritten, so the display has to look at EmErro.
void TMotorCalculadora::MostraErroOperacao() {
    FEmErro = true;
    FNovaEntrada = true;
    FEntrada.clear();
    FValorVisor = 0;
    FAcumulador = 0;
    FOperacaoPendente = QChar();
    if (AoEscreverFita)
        AoEscreverFita(QStringLiteral("** Erro **"));
}

// Puts the result on the visor and in the entry, and returns false once an invalid result has
// reset the calculation. On success the accumulator and the pending operator are left for the
// caller to update.
bool TMotorCalculadora::ExecutaOperacao() {
    const long double A = FAcumulador;
    const long double B = FValorVisor;
    long double Resultado = B;
    bool Valida = true;
    switch (FOperacaoPendente.unicode()) {
    case u'+':
        Resultado = A + B;
        break;
    case u'-':
        Resultado = A - B;
        break;
    case u'x':
        Resultado = A * B;
        break;
    case u'/':
        // Zero divided by zero is as invalid as any other division by zero.
        Valida = B != 0;
        if (Valida)
            Resultado = A / B;
        break;
    default:
        break;
    }
    FMarcaOperacao = QChar();
    if (!Valida || !std::isfinite(Resultado) || Resultado > LimiteResultado) {
        MostraErroOperacao();
        return false;
    }
    FValorVisor = Resultado == 0 ? 0 : Resultado; // no minus zero
    FEntrada = TextoGeral(FValorVisor);
    MostraVisor(false);
    return true;
}

// A digit after a completed value starts a new entry; otherwise it is appended. Without a comma
// the entry stops at 11 characters, the integer digits the visor can show, and with one at 15.
void TMotorCalculadora::NumeroClick(int Digito) {
    if (Digito < 0 || Digito > 9)
        return;
    if (!FNovaEntrada) {
        const bool TemVirgula = FEntrada.contains(u',');
        if (FEntrada.size() >= (TemVirgula ? 15 : 11))
            return;
    } else {
        FEntrada.clear();
        FValorVisor = 0;
        FNovaEntrada = false;
    }
    FEntrada += QChar(u'0' + Digito);
    FValorVisor = ValorDoTexto(FEntrada);
    MostraVisor(true);
}

void TMotorCalculadora::VirgulaClick() {
    if (!FNovaEntrada) {
        if (FEntrada.contains(u',') || FEntrada.size() >= 12)
            return;
    } else {
        FEntrada = QStringLiteral("0");
        FValorVisor = 0;
        FNovaEntrada = false;
    }
    FEntrada += u',';
    MostraVisor(true);
}

// Chains operations: for 2 + 3 x, the x first finishes 2 + 3, and the tape gets 3+, 5,00= and
// 5,00x in Fixa2 mode. An operator pressed right after another just replaces it, because
// FNovaEntrada is still true.
void TMotorCalculadora::OperacaoClick(QChar Operador) {
    if (!FOperacaoPendente.isNull() && !FNovaEntrada) {
        EscreveFita(FOperacaoPendente);
        if (!ExecutaOperacao())
            return;
        EscreveFita(QStringLiteral("="));
    }
    FAcumulador = FValorVisor;
    FOperacaoPendente = Operador;
    EscreveFita(Operador);
    FMarcaOperacao = Operador;
    FNovaEntrada = true;
    MostraVisor(false);
}

// The visor value serves as right operand even when none was typed, so 5 + = gives 10. Clearing
// the operator afterwards lets the next one start a new chain.
void TMotorCalculadora::ResultadoClick() {
    if (!FOperacaoPendente.isNull()) {
        EscreveFita(QStringLiteral(" "));
        if (!ExecutaOperacao())
            return;
    }
    EscreveFita(QStringLiteral("="));
    FOperacaoPendente = QChar();
    FNovaEntrada = true;
    MostraVisor(false);
}

void TMotorCalculadora::LimpaTudoClick() {
    // A second AC in a row also clears the memory.
    if (FEntrada.isEmpty() && FAcumulador == 0 && FOperacaoPendente.isNull()) {
        FMemoria = 0;
        FMarcaMemoria = false;
    }
    FEntrada.clear();
    FValorVisor = 0;
    FAcumulador = 0;
    FOperacaoPendente = QChar();
    FNovaEntrada = false;
    FMarcaOperacao = QChar();
    FEmErro = false;
    FTextoVisor = QStringLiteral("0");
    FNegativo = false;
    if (AoEscreverFita)
        AoEscreverFita(QStringLiteral("0C"));
}

// On a completed value the first press takes back the pending operator and the next one clears
// everything. During typing the last character goes: 12,5 loses its 5 and the visor shows 12,00 in
// Fixa2 mode.
void TMotorCalculadora::LimpaClick() {
    if (FNovaEntrada) {
        if (!FOperacaoPendente.isNull()) {
            FOperacaoPendente = QChar();
            FMarcaOperacao = QChar();
        } else {
            LimpaTudoClick();
        }
    } else if (!FEntrada.isEmpty()) {
        FEntrada.chop(1);
        FValorVisor = ValorDoTexto(FEntrada);
        MostraVisor(false);
    }
}

void TMotorCalculadora::TrocaSinalClick() {
    FValorVisor = FValorVisor == 0 ? 0 : -FValorVisor;
    FEntrada = TextoGeral(FValorVisor);
    MostraVisor(true);
    EscreveFita(QStringLiteral("="));
}

void TMotorCalculadora::LimpaMemoriaClick() {
    FMemoria = 0;
    FMarcaMemoria = false;
}

// A recall with the memory's value already on the visor clears the memory instead, so pressing
// twice recalls and then clears.
void TMotorCalculadora::RecuperaMemoriaClick() {
    if (FValorVisor != FMemoria) {
        FValorVisor = FMemoria;
        FEntrada = TextoGeral(FValorVisor);
        FNovaEntrada = true;
        MostraVisor(false);
    } else {
        LimpaMemoriaClick();
    }
    EscreveFita(QStringLiteral("M"));
}

// Takes the visor value as it stands, without running a pending operation: after 2 + 3 it is the 3
// that is added.
void TMotorCalculadora::OperacaoMemoriaClick(QChar Operador) {
    if (Operador == u'+')
        FMemoria += FValorVisor;
    else if (Operador == u'-')
        FMemoria -= FValorVisor;
    else
        return;
    FMarcaMemoria = true;
}

bool TMotorCalculadora::TeclaPressionada(QChar Tecla) {
    const QChar c = Tecla.toUpper();
    // The key after M is consumed whatever it is, so an unknown one does not reach the normal map.
    if (FPrefixoMemoria) {
        FPrefixoMemoria = false;
        if (c == u'+' || c == u'-')
            OperacaoMemoriaClick(c);
        else if (c == u'C')
            LimpaMemoriaClick();
        else if (c == u'R')
            RecuperaMemoriaClick();
        return true;
    }
    // isDigit also accepts digits of other scripts, for which subtracting '0' would not give 0 to
    // 9.
    if (c.isDigit() && c.unicode() < 128) {
        NumeroClick(c.unicode() - u'0');
        return true;
    }
    switch (c.unicode()) {
    case u',':
    case u'.':
        VirgulaClick();
        break;
    case u'+':
    case u'-':
    case u'/':
        OperacaoClick(c);
        break;
    case u'*':
        OperacaoClick(u'x');
        break;
    case u'\r':
    case u'=':
        ResultadoClick();
        break;
    case u'\x1b':
    case u'C':
        LimpaTudoClick();
        break;
    case u'\b':
        LimpaClick();
        break;
    case u'S':
        TrocaSinalClick();
        break;
    case u'M':
        FPrefixoMemoria = true;
        break;
    default:
        return false;
    }
    return true;
}

// Operators and the equals sign do run, so pasting 2+3= on a cleared calculator leaves 5.
void TMotorCalculadora::ColaTexto(const QString& Texto) {
    for (const QChar c : QStringView(Texto).left(MaximoColado))
        if (!c.isLetter() && c.category() != QChar::Other_Control)
            TeclaPressionada(c);
}

void TMotorCalculadora::SoltaValor(qint64 DezMilesimos) {
    FValorVisor = static_cast<long double>(DezMilesimos) / 10000.0L;
    FEntrada = TextoGeral(FValorVisor);
    MostraVisor(true);
}

void TMotorCalculadora::SetModo(TModoDecimais Modo) {
    FModo = Modo;
    MostraVisor(false);
}

void TMotorCalculadora::IniciaJanela() {
    // The marks go out, but the memory, the entry and a pending operation keep their values.
    FMarcaMemoria = false;
    FMarcaOperacao = QChar();
    FModo = TModoDecimais::Fixa2;
    MostraVisor(false);
}

// An empty entry or a lone minus gives 0, and a trailing comma is dropped.
QString TMotorCalculadora::TextoSaida() const {
    if (ContaDigitos(FEntrada) == 0)
        return QStringLiteral("0");
    QString Texto = FEntrada;
    if (Texto.endsWith(u','))
        Texto.chop(1);
    return Texto;
}

// Built on the first call and kept until the program ends, so a callback in AoEscreverFita has to
// be cleared before the window it refers to goes away.
TMotorCalculadora& ObtemMotorCalculadora() {
    static TMotorCalculadora Motor;
    return Motor;
}
