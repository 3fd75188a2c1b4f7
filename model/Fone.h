#pragma once

#include "DadoBasico.h"

#include <QString>

class TErros;

// One part of a telephone: area code, number or extension. Leading zeros never reach the stored text
// nor the check.
class TParteFone : public TDadoBasico {
public:
    // Strict: raises EFoneInvalido and keeps the stored text when the check fails.
    void SetTexto(const QString& Texto) override;
    QString GetTexto() const override { return FTexto; }
    // Empties the text without telling the observers.
    void Limpa() { FTexto.clear(); }
    void SetErros(TErros* Erros) { this->Erros = Erros; }
    // The message number of a text already without its leading zeros.
    virtual quint16 Valida(const QString& Texto) const = 0;

protected:
    // Lenient: stores whatever comes and appends the error, if any, to the list.
    void Carrega(const QString& Texto);

private:
    QString FTexto;
    TErros* Erros = nullptr;
};

// Exactly two digits.
class TFoneDDD : public TParteFone {
public:
    QString GetTextoFormatado() const override;
    quint16 Valida(const QString& Texto) const override { return ValidaDDD(Texto); }
    quint16 ValidaDDD(const QString& Texto) const;
    void CarregaDDD(const QString& Texto) { Carrega(Texto); }
};

// Four digits or more.
class TFoneNumero : public TParteFone {
public:
    QString GetTextoFormatado() const override;
    quint16 Valida(const QString& Texto) const override { return ValidaNumero(Texto); }
    quint16 ValidaNumero(const QString& Texto) const;
    void CarregaNumero(const QString& Texto) { Carrega(Texto); }
};

// Digits only, and may be empty.
class TFoneRamal : public TParteFone {
public:
    quint16 Valida(const QString& Texto) const override { return ValidaRamal(Texto); }
    static quint16 ValidaRamal(const QString& Texto);
    void CarregaRamal(const QString& Texto) { Carrega(Texto); }
};

class TFone {
public:
    TFone() = default;
    TFone(const TFone&) = delete;
    TFone& operator=(const TFone&) = delete;

    void SetErros(TErros* Erros);
    TErros* GetErros() const { return Erros; }
    void Limpa();
    // What the verification walk appends for the stored area code and number.
    void RegistraErroDDD(TErros& Erros, const QString& AQuemPertence, const QString& QuemEh,
                         quint8 Objeto) const;
    void RegistraErroNumero(TErros& Erros, const QString& AQuemPertence, const QString& QuemEh,
                            quint8 Objeto) const;

    TFoneDDD DDD;
    TFoneNumero Numero;
    TFoneRamal Ramal;

private:
    TErros* Erros = nullptr;
};
