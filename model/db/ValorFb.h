#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// A value on its way to or from the database: a parameter, or a copy of a column.
//
// Numbers are kept exact, as an integer and a decimal scale (value × 10^Escala): an INTEGER is
// (n, 0), a NUMERIC(18,4) (n, -4), and money, an integer of ten-thousandths, is (n, -4) too, so it
// never passes through double. Dates and times are naive: their parts travel as they are, and a
// date-time read back has the UTC spec only so that no daylight-saving rule can move it.
class TValorFb {
public:
    enum class TTipo : quint8 { Nulo, Numero, Duplo, Texto, Data, Hora, DataHora, Logico };

    TValorFb() = default;

    TTipo Tipo() const { return FTipo; }
    bool EhNulo() const { return FTipo == TTipo::Nulo; }

    // Readers convert from any kind; a null reads as empty, 0, an invalid date. A value that cannot
    // be converted raises EBancoFb (the engine's own conversion message).
    QString GetTexto() const;
    qint64 GetInteiro() const;
    // Ten-thousandths, exact for NUMERIC and integer values; a DOUBLE PRECISION value × 10 000 is
    // rounded to the nearest integer.
    qint64 GetMonetario() const;
    // The value at the given scale, rounded half away from zero.
    qint64 GetDecimal(int Escala) const;
    double GetDuplo() const;
    QDate GetData() const;
    QTime GetHora() const;
    QDateTime GetDataHora() const;
    bool GetLogico() const;
    // Null, qlonglong, double, QString, QDate, QTime, QDateTime or bool (a scaled number as text).
    QVariant GetVariante() const;

    void SetNulo();
    void SetTexto(const QString& Valor);
    void SetInteiro(qint64 Valor);
    void SetMonetario(qint64 DezMilesimos) { SetDecimal(DezMilesimos, -4); }
    void SetDecimal(qint64 Valor, int Escala);
    void SetDuplo(double Valor);
    // An invalid date or time is stored as null.
    void SetData(const QDate& Valor);
    void SetHora(const QTime& Valor);
    void SetDataHora(const QDateTime& Valor);
    void SetLogico(bool Valor);
    // A null QVariant is null; integers, doubles, texts, dates, times and truth values as such.
    void SetVariante(const QVariant& Valor);
    void SetValor(const TValorFb& Valor) { *this = Valor; }

    // The text of a Texto value without a copy, null for any other kind.
    const QString* TextoGuardado() const { return FTipo == TTipo::Texto ? &FTexto : nullptr; }
    // The exact number (Numero and Logico only).
    qint64 NumeroBruto() const { return FNumero; }
    int Escala() const { return FEscala; }

private:
    TTipo FTipo = TTipo::Nulo;
    qint8 FEscala = 0;
    qint64 FNumero = 0;
    double FDuplo = 0;
    QString FTexto;
    QDate FData;
    QTime FHora;
};
