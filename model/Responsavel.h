#pragma once

#include "Contribuinte.h"
#include "Email.h"
#include "Fone.h"

class TErros;

// The person responsible for filling in the declaration: a CPF holder with telephone, fax and e-mail.
// Of the fax only the number counts: the declaration has one area code, the telephone's.
class TResponsavel : public TContribuinte {
public:
    TResponsavel() : TContribuinte(NiCpf, false) {}

    void LimpaTudo() override;
    // CPF, then name.
    quint16 ValidaIdentificacao() const { return Valida(); }
    void SetErros(TErros* Erros) override;
    // The check of the verification walk, in its fixed order; every entry is located by the
    // formatted CPF.
    void RegistraErros(TErros& Erros);

    TFone Telefone;
    TFone Fax;
    TEmail Email;
};
