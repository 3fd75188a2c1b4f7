/*
 * Extends clearing, the error list and the verification walk of TContribuinte to telephone, fax
 * and e-mail. In RegistraErros the PermiteVazio flags are set before the checks: identification
 * and telephone are required, fax and e-mail optional.
 */
#include "Responsavel.h"

#include "Erros.h"

void TResponsavel::LimpaTudo() {
    TContribuinte::LimpaTudo();
    Telefone.Limpa();
    Fax.Limpa();
    Email.Limpa();
}

void TResponsavel::SetErros(TErros* Erros) {
    TContribuinte::SetErros(Erros);
    Telefone.SetErros(Erros);
    Fax.SetErros(Erros);
    Email.SetErros(Erros);
}

void TResponsavel::RegistraErros(TErros& Erros) {
    // Taken once, so that all entries of the walk carry the same locator.
    const QString Cpf = GetNiFormatado();
    PermiteVazio = false;
    RegistraErroNi(Erros, Cpf, Cpf, Objeto::CpfResponsavel);
    RegistraErroNome(Erros, Cpf, Cpf, Objeto::NomeResponsavel);

    Telefone.DDD.PermiteVazio = false;
    Telefone.Numero.PermiteVazio = false;
    Telefone.RegistraErroDDD(Erros, Cpf, Cpf, Objeto::DddResponsavel);
    Telefone.RegistraErroNumero(Erros, Cpf, Cpf, Objeto::FoneResponsavel);

    // These flags stay set on the fields after the walk.
    Fax.DDD.PermiteVazio = true;
    Fax.Numero.PermiteVazio = true;
    Fax.RegistraErroNumero(Erros, Cpf, Cpf, Objeto::Fax);

    Email.PermiteVazio = true;
    Email.RegistraErro(Erros, Cpf, Cpf, Objeto::Email);
}
