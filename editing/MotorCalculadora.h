#pragma once

#include <QChar>
#include <QString>

#include <functional>

// How many decimals the visor shows once a value is complete.
enum class TModoDecimais { Fixa2, Fixa4, Livre };

// The desk calculator without its window: the entry, the visor value, one pending operator, the
// memory, the tape and what the display and its marks must show. One instance lives for the whole
// run (ObtemMotorCalculadora), so closing the window loses nothing. Values are long double; what
// leaves the calculator is text.
class TMotorCalculadora {
public:
    // Twelve integer positions grouped by three, the comma, nine decimals.
    static constexpr const char* MascaraVisor = "ZZZ.ZZZ.ZZZ.ZZ9,999999999";

    // The picture filled with the magnitude of Valor, rounded to the picture's decimals; integer
    // digits beyond its positions are dropped, so the first position then holds a digit.
    static QString FormataMascara(const QString& Mascara, long double Valor);
    // Up to 15 significant digits, decimal comma, no thousands points, no trailing zeros, a minus
    // sign when negative; always in fixed notation, so that the text reads back as an amount.
    static QString TextoGeral(long double Valor);
    // An entry text as a number: a leading comma reads as "0,"; no digit at all reads 0.
    static long double ValorDoTexto(const QString& Texto);

    // The keys.
    void NumeroClick(int Digito);
    void VirgulaClick();
    void OperacaoClick(QChar Operador); // '+', '-', 'x' or '/'
    void ResultadoClick();
    void LimpaTudoClick();
    void LimpaClick();
    void TrocaSinalClick();
    void LimpaMemoriaClick();
    void RecuperaMemoriaClick();
    void OperacaoMemoriaClick(QChar Operador); // '+' or '-'

    // One typed character through the keyboard map (with the "M" prefix of the memory commands);
    // Enter is '\r', Esc '\x1b', Backspace '\b'. False when it is no calculator key.
    bool TeclaPressionada(QChar Tecla);
    // Pasted text, character by character as if typed; letters and control characters are left
    // out, since they would run commands (C is AC, Enter is "="). Only the first characters count:
    // a whole document pasted by mistake would otherwise write a tape line per operator for minutes.
    static constexpr int MaximoColado = 1024;
    void ColaTexto(const QString& Texto);
    // An amount dropped on the display, in ten-thousandths.
    void SoltaValor(qint64 DezMilesimos);

    void SetModo(TModoDecimais Modo);
    // A new window: no marks (the memory's neither), two decimals, the visor shown again.
    void IniciaJanela();
    void MostraVisor(bool Digitando);
    bool ExecutaOperacao();

    // What the calculator hands on (clipboard, drag, transport): the entry as a plain number.
    QString TextoSaida() const;

    const QString& Entrada() const { return FEntrada; }
    long double ValorVisor() const { return FValorVisor; }
    long double Acumulador() const { return FAcumulador; }
    QChar OperacaoPendente() const { return FOperacaoPendente; }
    long double Memoria() const { return FMemoria; }
    bool NovaEntrada() const { return FNovaEntrada; }
    bool PrefixoMemoria() const { return FPrefixoMemoria; }
    TModoDecimais Modo() const { return FModo; }

    // The display: its text (leading blanks kept), the error pattern, the red of a negative value,
    // and the marks ("M" and the operator of the pending operation, null for none).
    const QString& TextoVisor() const { return FTextoVisor; }
    bool EmErro() const { return FEmErro; }
    bool Negativo() const { return FNegativo; }
    bool MarcaMemoria() const { return FMarcaMemoria; }
    QChar MarcaOperacao() const { return FMarcaOperacao; }

    // Receives each line written to the tape while a window shows it.
    std::function<void(const QString& Linha)> AoEscreverFita;

private:
    void EscreveFita(const QString& Sufixo);
    void MostraErroOperacao();

    QString FEntrada;
    long double FValorVisor = 0;
    long double FAcumulador = 0;
    QChar FOperacaoPendente;
    long double FMemoria = 0;
    bool FNovaEntrada = false;
    bool FPrefixoMemoria = false;
    TModoDecimais FModo = TModoDecimais::Fixa2;

    QString FTextoVisor = QStringLiteral("0");
    bool FEmErro = false;
    bool FNegativo = false;
    bool FMarcaMemoria = false;
    QChar FMarcaOperacao;
};

// The calculator of this run.
TMotorCalculadora& ObtemMotorCalculadora();
