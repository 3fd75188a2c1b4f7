#pragma once

#include <QString>

class TColecaoVelt;
class TVelt;
struct TTotaisGeracao;

// The header record of a delivery file: 374 characters that the packing puts at the head of the file.
// A company's original-or-rectifying flag, responsible CPF and special-situation flag come from the
// catalog's declaration of the establishment being delivered.
class TRegistroCabecalho {
public:
    static constexpr int Tamanho = 374;

    // Estabelecimento: the establishment number of the run (empty: the declarant's stored CNPJ); UF: the
    // state of transmission. Catalogo may be null (then no declaration is found).
    TRegistroCabecalho(TColecaoVelt* Catalogo, const QString& Estabelecimento, const QString& UF,
                       const TVelt& Velt);

    // The run's totals and number of beneficiaries (person and company main lines), before Monta.
    void DefineTotais(const TTotaisGeracao& Totais, int QtdeBeneficiarios);
    // Composes the header and empties RaizesFundos. 0, or 180 when the run's total does not fit its
    // field (shown; the header is then empty).
    quint16 Monta(const TVelt& Velt, QString& Cabecalho, const QString& ReciboRetificado);

    // Columns 22-35.
    const QString& GetIdentificador() const { return Identificador; }

private:
    QString Identificador;
    QString Nome;
    QString UF;
    QString CpfResponsavel;
    QChar Tipo = u'2';
    QChar Natureza = u'0';
    QChar Retificadora = u'0';
    QChar Especial = u'1';
    qint64 Total = 0;
    int QtdeBeneficiarios = 0;
};
