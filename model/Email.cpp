/*
 * Checks e-mail addresses by one rule, shared by a strict setter that throws, a lenient loader
 * that stores first and lists the error, and a report on the stored address.
 */
#include "Email.h"

#include "Erros.h"

void TEmail::SetTexto(const QString& Texto) {
    // The address typed before stays: a typing mistake must not cost the user a valid one.
    if (const quint16 Codigo = ValidaEmail(Texto))
        throw EEmailInvalido(Codigo, Texto);
    FTexto = Texto;
    NotificaAlteracao();
}

void TEmail::CarregaEmail(const QString& Texto) {
    FTexto = Texto;
    NotificaAlteracao();
    if (const quint16 Codigo = ValidaEmail(Texto); Codigo != 0 && Erros)
        Erros->Adiciona(std::make_unique<EEmailInvalido>(Codigo, Texto));
}

quint16 TEmail::ValidaEmail(const QString& Texto) {
    if (Texto.isEmpty())
        return 0;
    // The first character is tested apart, so the search for blanks starts at 1; "a@b@c" fails on
    // the count of "@".
    if (Texto[0] == u'@' || Texto[0] == u' ' || Texto.indexOf(u' ', 1) >= 0 || Texto.count(u'@') != 1)
        return 97;
    for (const char* Par : {"..", "@.", ".@"})
        if (Texto.contains(QLatin1StringView(Par)))
            return 97;
    return 0;
}

void TEmail::RegistraErro(TErros& Erros, const QString& AQuemPertence, const QString& QuemEh,
                          quint8 Objeto) const {
    quint16 Codigo = ValidaEmail(FTexto);
    quint8 Gravidade = GravidadeErro;
    if (Codigo == 0 && FTexto.isEmpty()) {
        // ValidaEmail accepts an empty address, so 98 arises only here and the two setters do not
        // report it.
        Codigo = 98;
        Gravidade = GravidadeAviso;
    }
    if (Codigo != 0)
        Erros.Adiciona(TErro::CreateObjeto<EEmailInvalido>(Codigo, FTexto, Gravidade, mbOK, 0, AQuemPertence,
                                                           QuemEh, Objeto));
}
