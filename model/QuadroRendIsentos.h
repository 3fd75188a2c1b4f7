#pragma once

#include "DadoBasico.h"
#include "Monetario.h"

#include <QString>

#include <array>

class TErros;

// The exempt portion of the pensions of a beneficiary aged 65 or more: before the general ceiling of
// money it is held to the exemption of the statement's calendar year.
class TMonetarioMais65 : public TMonetario {
public:
    // Raises EMonetarioInvalido 193 to 196 above the year's exemption, then 190 above the ceiling.
    void VerificaLimite(qint64 Valor) const override;
    // Lenient: stores the amount whatever it is and appends the refusal, if any, to the list.
    void CarregaValor(qint64 Valor);

    void SetAno(const QString& Valor) { Ano = Valor; }
    QString GetAno() const { return Ano; }
    void SetErros(TErros* Valor) { Erros = Valor; }

    // The exemption of a calendar year and the message that refuses more; years compare as texts.
    static qint64 TetoDoAno(const QString& Ano, quint16& Mensagem);
    // 0, the year's message or 190.
    static quint16 ValidaValor(qint64 Valor, const QString& Ano);

private:
    QString Ano;
    TErros* Erros = nullptr;
};

// Box 4 of a person's income statement: exempt and non-taxable income, all entered by the user.
class TQuadroRendIsentos {
public:
    TQuadroRendIsentos() = default;
    TQuadroRendIsentos(const TQuadroRendIsentos&) = delete;
    TQuadroRendIsentos& operator=(const TQuadroRendIsentos&) = delete;

    // Any of the eight lines; the answer is kept until SetModificado.
    bool GetModificado();
    void SetModificado(bool Valor);
    void Limpa();
    // The seven amounts, lines 01 to 07 in order.
    std::array<TMonetario*, 7> Valores();

    TMonetarioMais65 Mais65;  // line 01
    TMonetario Diarias;       // 02
    TMonetario Pensao;        // 03
    TMonetario Lucro;         // 04
    TMonetario Microempresa;  // 05
    TMonetario PDV;           // 06
    TMonetario IsentoOutros;  // 07
    TTexto IsentoTextoOutros; // what line 07 is

private:
    bool ModificadoCache = false;
};
