#pragma once

#include "CodigoRetencao.h"
#include "Monetario.h"

#include <QString>

// One month line of a company's income statement: what one code paid and withheld in one month, and
// the nature of the income when the user describes it otherwise than the code does.
class TRendimentoMensalPJ {
public:
    // Codigo is the statement's copy of the item's code record and must outlive the line.
    TRendimentoMensalPJ(const TCodigoRetencao& Codigo, int Mes, qint64 Rendimento, qint64 Imposto);
    TRendimentoMensalPJ(const TRendimentoMensalPJ&) = delete;
    TRendimentoMensalPJ& operator=(const TRendimentoMensalPJ&) = delete;

    // A text equal to the code's summary is no nature of the user's own: it clears the stored one.
    void SetNatRendimento(const QString& Texto);
    QString GetNatRendimento() const { return Natureza.isEmpty() ? Codigo.RESUMO : Natureza; }
    QString GetCodRetencao() const { return Codigo.GetCodRetencao(); }
    bool EhNaturezaPadrao() const { return Natureza.isEmpty(); }
    bool GetIn4() const { return Codigo.GetIN4(); }
    int GetMes() const { return Mes; }
    const TCodigoRetencao& GetCodigo() const { return Codigo; }

    TMonetario Rendimento;
    TMonetario Imposto;
    bool Alterado = false;

private:
    const TCodigoRetencao& Codigo;
    int Mes;
    QString Natureza; // empty: the code's summary
};
