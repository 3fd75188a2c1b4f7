/*
 * Stores, checks and formats the parts of a telephone number. A text passes through
 * SemZerosEsquerda and then Valida, which returns 0 or a message number. SetTexto throws on a bad
 * text, while Carrega keeps it and reports it to the error list, if there is one. The RegistraErro
 * methods check the stored text again and add the values that locate the field.
 */
#include "Fone.h"

#include "Erros.h"
#include "Util.h"

namespace {

QString SemZerosEsquerda(const QString& Texto) {
    QString Resultado = Texto;
    RetiraZerosEsquerda(Resultado);
    return Resultado;
}

// Finds the faulty texts that Carrega let in; a code of 0 adds nothing.
void RegistraErroParte(const TParteFone& Parte, TErros& Erros, const QString& AQuemPertence,
                       const QString& QuemEh, quint8 Objeto) {
    if (const quint16 Codigo = Parte.Valida(Parte.GetTexto()))
        Erros.Adiciona(TErro::CreateObjeto<EFoneInvalido>(Codigo, Parte.GetTexto(), GravidadeErro, mbOK, 0,
                                                          AQuemPertence, QuemEh, Objeto));
}

} // namespace

// The check comes before the assignment, so a refused text leaves the old value in place and
// notifies nobody.
void TParteFone::SetTexto(const QString& Texto) {
    const QString Limpo = SemZerosEsquerda(Texto);
    if (const quint16 Codigo = Valida(Limpo))
        throw EFoneInvalido(Codigo, Limpo);
    FTexto = Limpo;
    NotificaAlteracao();
}

// The text is stored even when faulty, and the change is notified before the error is added.
void TParteFone::Carrega(const QString& Texto) {
    FTexto = SemZerosEsquerda(Texto);
    const quint16 Codigo = Valida(FTexto);
    NotificaAlteracao();
    if (Codigo != 0 && Erros)
        Erros->Adiciona(std::make_unique<EFoneInvalido>(Codigo, FTexto));
}

QString TFoneDDD::GetTextoFormatado() const {
    return GetTexto().isEmpty() ? QString() : u'(' + GetTexto() + u')';
}

// Wants exactly two digits. An empty text passes only with PermiteVazio; otherwise it fails the
// size test and gives 100.
quint16 TFoneDDD::ValidaDDD(const QString& Texto) const {
    if (Texto.isEmpty() && PermiteVazio)
        return 0;
    return Texto.size() == 2 && SoDigitos(Texto) ? 0 : 100;
}

QString TFoneNumero::GetTextoFormatado() const {
    QString Texto = GetTexto();
    // The hyphen goes before the last four digits: "5551234" gives "555-1234". Four digits alone
    // stay as they are, without a leading hyphen.
    if (Texto.size() >= 5)
        Texto.insert(Texto.size() - 4, u'-');
    return Texto;
}

// Four digits are the minimum; no upper limit is checked here.
quint16 TFoneNumero::ValidaNumero(const QString& Texto) const {
    if (Texto.isEmpty())
        return PermiteVazio ? 0 : 151;
    return Texto.size() >= 4 && SoDigitos(Texto) ? 0 : 151;
}

quint16 TFoneRamal::ValidaRamal(const QString& Texto) {
    return SoDigitos(Texto) ? 0 : 152;
}

// Each part needs the list too, because Carrega reports to the part's own pointer.
void TFone::SetErros(TErros* Erros) {
    this->Erros = Erros;
    DDD.SetErros(Erros);
    Numero.SetErros(Erros);
    Ramal.SetErros(Erros);
}

void TFone::Limpa() {
    DDD.Limpa();
    Numero.Limpa();
    Ramal.Limpa();
}

// Errors go to the list passed in, which hides the member of the same name set by SetErros.
void TFone::RegistraErroDDD(TErros& Erros, const QString& AQuemPertence, const QString& QuemEh,
                            quint8 Objeto) const {
    RegistraErroParte(DDD, Erros, AQuemPertence, QuemEh, Objeto);
}

void TFone::RegistraErroNumero(TErros& Erros, const QString& AQuemPertence, const QString& QuemEh,
                               quint8 Objeto) const {
    RegistraErroParte(Numero, Erros, AQuemPertence, QuemEh, Objeto);
}
