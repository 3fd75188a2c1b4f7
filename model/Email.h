#pragma once

#include "DadoBasico.h"

#include <QString>

class TErros;

// An e-mail address: one "@", not first, no blanks, no "..", "@." or ".@". Empty is valid.
class TEmail : public TDadoBasico {
public:
    // Strict: raises EEmailInvalido 97 and keeps the stored address when the text is refused.
    void SetTexto(const QString& Texto) override;
    QString GetTexto() const override { return FTexto; }
    // Lenient: stores whatever comes and appends the error, if any, to the list.
    void CarregaEmail(const QString& Texto);
    // Empties the address without telling the observers.
    void Limpa() { FTexto.clear(); }
    void SetErros(TErros* Erros) { this->Erros = Erros; }

    static quint16 ValidaEmail(const QString& Texto);
    // An invalid address is an error; an empty one always a warning.
    void RegistraErro(TErros& Erros, const QString& AQuemPertence, const QString& QuemEh,
                      quint8 Objeto) const;

private:
    QString FTexto;
    TErros* Erros = nullptr;
};
