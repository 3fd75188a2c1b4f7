#pragma once

#include "DadoBasico.h"

#include <QMimeData>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// An amount of money: an exact signed 64-bit integer of ten-thousandths (four decimals inside, two on
// screen and in files). The database keeps the same integer in its NUMERIC(18,4) columns, so the store
// moves it with GetValorComSinal and SetValor, untouched.
class TMonetario : public TDadoBasico {
public:
    static constexpr qint64 Escala = 10000;                 // ten-thousandths in one unit
    static constexpr qint64 LimiteMaximo = 999999999999900; // 99.999.999.999,99
    static constexpr int TamanhoCampoArquivo = 15;          // digits of a money field of the files

    TMonetario() = default;
    ~TMonetario() override;

    QString GetTextoFormatado() const override; // 1.234,50
    void SetTexto(const QString& Texto) override;
    QString GetTexto() const override; // 1234,50

    // Stores the amount and notifies only when it differs from the stored one.
    virtual void SetValor(qint64 Valor);
    // The amount as every caller reads it: a negative amount reads 0.
    virtual qint64 GetValor() const;
    virtual qint64 GetValorComSinal() const { return FValor; }
    // GetValorComSinal and GetValor of an amount known to be a plain one (the months of a row are),
    // without the virtual call.
    qint64 ValorComSinalSimples() const { return FValor; }
    qint64 ValorSimples() const { return std::max<qint64>(FValor, 0); }
    // Raises 190 above the ceiling; negative amounts are not limited.
    virtual void VerificaLimite(qint64 Valor) const;
    // Amount 0 and a notification, even when it was 0 already.
    virtual void Limpa();

    // A typed amount read once, as SetTexto reads it: the text filtered, and its amount when the
    // filtered text is one (empty: the amount is cleared).
    struct TDigitado {
        QString Filtrado;
        bool Valido = false;
        qint64 Valor = 0;
        bool Vazio() const { return Filtrado.isEmpty(); }
    };
    static TDigitado LeDigitado(const QString& Texto);
    // Stores what LeDigitado read as SetTexto stores its text: empty clears, no amount or one above
    // the ceiling raises 190.
    void GravaDigitado(const TDigitado& Digitado);

    // Keeps the digits and the first decimal comma with at most three digits after it.
    static void FiltraTexto(QString& Texto);
    // Reads digits with an optional decimal comma and up to four decimals, exactly; false when the
    // text is no amount or does not fit.
    static bool ConverteTexto(const QString& Texto, qint64& Valor);
    // Display form of any amount, rounded half away from zero to the given number of decimals (0 to
    // 4), with or without thousands points.
    static QString FormataValor(qint64 Valor, int Decimais, bool Milhares);
    static bool ExcedeLimite(qint64 Valor) { return Valor > LimiteMaximo; }

    // Stores the amount without telling anyone: whoever loads many amounts at once tells the sums
    // that follow them afterwards.
    void CarregaValor(qint64 Valor) { FValor = Valor; }

    // Change the stored amount by the other's GetValor without telling anyone.
    void Soma(const TMonetario& Outro);
    void Subtrai(const TMonetario& Outro);

    // A field of the declaration files: digits only, the last two the cents. Returns 0, 135 (not an
    // amount) or 190 (above the ceiling); on failure nothing changes.
    quint16 SetTextoArquivo(QStringView Texto);
    // Raises EMonetarioInvalido (190) when the amount has more digits than the field.
    QString GetTextoArquivo() const;

protected:
    // A total refreshes this cached sum while it is being read.
    mutable qint64 FValor = 0;
};

// A whole count (beneficiaries, volumes, establishments) kept as count x 10000.
class TNumero : public TMonetario {
public:
    QString GetTextoFormatado() const override; // 1.234
    QString GetTexto() const override;          // 1234
};

// A sum of other amounts that follows them: the first N parts are added, the others subtracted. A
// change in a part only marks the sum stale; it is recomputed when it is read.
class TMonetarioTotal : public TMonetario, public IObservador {
public:
    TMonetarioTotal() = default;
    ~TMonetarioTotal() override;

    // A total is only ever computed.
    void SetValor(qint64) override {}
    qint64 GetValorComSinal() const override;
    // Also lets go of every part.
    void Limpa() override;

    void AdicionaParcela(TMonetario* Parte);
    void SubtraiParcela(TMonetario* Parte);
    void Recalcula();

    void AoAlterar(IObservavel* Item) override;
    void AoLiberar(IObservavel* Item) override;

    std::size_t QtdeParcelas() const { return Parcelas.size(); }
    std::size_t QtdeAdicionadas() const { return N; }
    bool EstaCalculado() const { return Calculado; }

private:
    void Desliga();
    void CalculaSoma() const;

    std::vector<TMonetario*> Parcelas; // not owned
    mutable bool Calculado = false;
    std::size_t N = 0;
};

// What a money drag carries between edits, grids and the calculator: its own amount, made from the
// text where the drag starts (an invalid text raises 190 and no drag starts).
class TDragMonetario : public QMimeData {
public:
    static constexpr const char* Formato = "application/x-velt-monetario";

    explicit TDragMonetario(const QString& Texto);
    ~TDragMonetario() override;

    TMonetario* GetValor() const { return Valor.get(); }

private:
    std::unique_ptr<TMonetario> Valor;
};
