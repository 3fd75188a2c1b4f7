#pragma once

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The penalty notice and summons line of a delivery receipt. Money in cents.
struct TNotificacaoRecibo {
    QString Unidade; // the issuing unit, 7 characters
    int MesesAtraso = 0;
    qint64 ImpostoCentavos = 0;
    QString Calculo; // the penalty calculation as printed, 50 characters
    qint64 MultaCentavos = 0;
    QChar Tipo = u'1';
    QString Matricula;
    QString NomeEmissor;
    QChar Auditor = u'1';   // "1": an auditor, else an analyst
    QChar Delegacia = u'1'; // "1" or "2": a delegacia, else an inspetoria
    QString Cidade;
    QDate Vencimento;
    int BeneficiariosAnterior = 0;
    int BeneficiariosAtual = 0;
    int Grupos = 0; // groups of ten incorrect or omitted items
};

// What a delivery receipt says of one reception.
struct TParametrosRecibo {
    QString Ni;  // the declarant's identifier, digits only
    QString Crc; // the declaration's CRC as its receipt work file holds it
    QDateTime Recepcao;
    QString NiCertificado;  // digits of the certificate holder; empty when none signed
    QString NumeroControle; // empty: the number the check accepts
    std::optional<TNotificacaoRecibo> Notificacao;
};

// The lines of the receipt (HC, RC, the NC line when there is a notice, TC), in code page 1252,
// without their line breaks, each carrying the CRC of the whole text up to it.
QList<QByteArray> LinhasReciboEntrega(const TParametrosRecibo& Parametros);
// Writes those lines with CR LF; false when the file cannot be written.
bool GravaReciboEntrega(const QString& Caminho, const TParametrosRecibo& Parametros);
// Writes lines as given (damaged receipts in tests), with CR LF.
bool GravaLinhasRecibo(const QString& Caminho, const QList<QByteArray>& Linhas);
// The CRC of a running text as the receipt writes it: 10 decimal digits.
QByteArray CrcRecibo(const QByteArray& Texto);
