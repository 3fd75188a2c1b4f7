#pragma once

#include "Ni.h"

#include <QString>

// Valid identifiers made from their bases, so that cases show what they mean instead of check digits.
inline QString Cpf(const QString& Base9) {
    return Base9 + TCpf::CalculaDVCpf(Base9);
}

inline QString Cnpj(const QString& Raiz8, const QString& Filial = QStringLiteral("0001")) {
    return Raiz8 + Filial + TCnpj::CalculaDVCnpj(Raiz8 + Filial);
}
