#pragma once

#include <QString>
#include <QStringView>

// Check digits of the numbers the agency gives a delivered declaration. Class operations only.

class TNumeroRecibo {
public:
    TNumeroRecibo() = delete;

    // The two check digits of a 10-digit base; empty for any other text.
    static QString CalculaDVRecibo(QStringView Base);
    // 0, or 83 when the number is not 12 characters, its check digits are wrong or it is all zeros.
    static quint16 ValidaRecibo(QStringView Numero);
    // "12.34.56.78.90-91": pairs separated by points, a hyphen before the check digits. Texts of
    // other lengths stay as they are.
    static void FormataRecibo(QString& Numero);
};

class TNumeroNotificacao {
public:
    TNumeroNotificacao() = delete;
    // The two check digits of a 12-digit base; empty for any other text.
    static QString CalculaDVNotificacao(QStringView Base);
};

class TNumeroIntimacao {
public:
    TNumeroIntimacao() = delete;
    // The two check digits of a 12-digit base; empty for any other text.
    static QString CalculaDVIntimacao(QStringView Base);
};
