/*
 * Keeps an annex's declarant and lawyer from being the declaration's own declarant. The strict
 * setters store the identifier first, because the comparison needs its formatted form, and on a
 * match put the former one back and throw EAnexoInvalido. Loading keeps the identifier and, for
 * the declarant, adds the error to the list instead. TAnexoFC owns both of them and its
 * collections, and VerificaIdentificacao repeats the comparison for what was loaded.
 */
#include "AnexoFC.h"

#include "Erros.h"

namespace {

// Puts back an identifier that a strict setter stored before a rule of the annex refused it, without
// recording anything: the old value was accepted or recorded when it came.
void RestauraNi(TContribuinte& Contribuinte, const QString& Anterior, bool Modificado) {
    TErros* Lista = Contribuinte.GetErros();
    // The qualified calls pass by the overrides, which would compare with the declarant again or
    // change Preenchido. The list is detached just for the load, and Modificado is set last so
    // that no change made by the load stays.
    Contribuinte.TNi::SetErros(nullptr);
    Contribuinte.TContribuinte::CarregaNi(Anterior);
    Contribuinte.TNi::SetErros(Lista);
    Contribuinte.Modificado = Modificado;
}

bool MesmoNiFormatado(const TContribuinte& Contribuinte, const TVelt* Velt) {
    if (!Velt)
        return false;
    const QString Declarante = Velt->GetDeclarante()->GetNiFormatado();
    // Two blank identifiers are not a match: without the first test, a new annex of a declaration
    // still without identifier would be refused.
    return !Declarante.isEmpty() && Contribuinte.GetNiFormatado() == Declarante;
}

} // namespace

// ------------------------------------------------------------------------------------- TDeclaranteAnexo

TDeclaranteAnexo::TDeclaranteAnexo(TVelt* Velt, quint8 TipoAnexo)
    : TContribuinte(TipoAnexo == AnexoJudicial ? NiIndeterminado : NiCnpj, TipoAnexo != AnexoJudicial),
      Velt(Velt) {
    this->TipoAnexo = TipoAnexo;
}

// 0 when there is no match, or nothing to compare with.
quint16 TDeclaranteAnexo::CodigoIgualDeclarante() const {
    if (!MesmoNiFormatado(*this, Velt))
        return 0;
    return TipoAnexo == AnexoJudicial ? 255 : 44;
}

void TDeclaranteAnexo::SetNi(const QString& Texto) {
    const QString Anterior = GetNi();
    const bool ModificadoAntes = Modificado;
    TContribuinte::SetNi(Texto);
    quint16 Codigo = CodigoIgualDeclarante();
    if (Codigo == 0 && TipoAnexo == AnexoJudicial && Velt) {
        // A court annex may not be the declarant under another establishment either.
        const TContribuinte& Declarante = *Velt->GetDeclarante();
        // The first 8 digits of a CNPJ name the company and the next 4 the establishment, so
        // 12345678/0001 and 12345678/0002 match here. The types must agree too, or a CPF starting
        // with the same digits would be refused.
        if (!Declarante.GetNi().isEmpty() && !GetNi().isEmpty() &&
            GetNi().left(8) == Declarante.GetNi().left(8) && GetTipoNi() == Declarante.GetTipoNi())
            Codigo = 266;
    }
    if (Codigo == 0)
        return;
    // Taken before the restore, as the message shows the refused identifier and not the one put
    // back.
    const QString Formatado = GetNiFormatado();
    RestauraNi(*this, Anterior, ModificadoAntes);
    throw EAnexoInvalido(Codigo, Formatado);
}

void TDeclaranteAnexo::CarregaNi(const QString& Texto) {
    TContribuinte::CarregaNi(Texto);
    const quint16 Codigo = CodigoIgualDeclarante();
    if (Codigo != 0 && GetErros())
        GetErros()->Adiciona(std::make_unique<EAnexoInvalido>(Codigo, GetNiFormatado()));
}

// --------------------------------------------------------------------------------------- TAdvogadoAnexo

void TAdvogadoAnexo::SetNi(const QString& Texto) {
    TContribuinte::SetNi(Texto);
    // Not reached when the base setter throws, so the flag then keeps its value.
    Preenchido = !GetNi().isEmpty();
}

void TAdvogadoAnexo::CarregaNi(const QString& Texto) {
    TContribuinte::CarregaNi(Texto);
    Preenchido = !GetNi().isEmpty();
}

void TAdvogadoAnexo::SetNiAdvogado(const QString& Texto, const TVelt* Velt) {
    QString Limpo = Texto;
    // A text of nothing but formatting counts as empty. It clears the flag, while the identifier
    // stored before stays.
    if (RetiraFormatacao(Limpo).trimmed().isEmpty()) {
        Preenchido = false;
        throw EAnexoInvalido(304);
    }
    const QString Anterior = GetNi();
    const bool ModificadoAntes = Modificado;
    // The base setter is called directly so that Preenchido changes only once the comparison has
    // passed.
    TContribuinte::SetNi(Texto);
    if (MesmoNiFormatado(*this, Velt)) {
        const QString Formatado = GetNiFormatado();
        RestauraNi(*this, Anterior, ModificadoAntes);
        throw EAnexoInvalido(255, Formatado);
    }
    Preenchido = true;
}

void TAdvogadoAnexo::LimpaAdvogado() {
    LimpaTudo();
    Preenchido = false;
}

// --------------------------------------------------------------------------------------------- TAnexoFC

TAnexoFC::TAnexoFC(TVelt* Velt, quint8 TipoAnexo) : Velt(Velt) {
    Declarante = std::make_unique<TDeclaranteAnexo>(Velt, TipoAnexo);
    // Must follow the creation of the declarant, which SetErros passes the list on to.
    if (Velt && Velt->GetErros())
        SetErros(Velt->GetErros());
}

TAnexoFC::~TAnexoFC() {
    // The collections may still look at their owner while they close: it must be whole.
    ColecaoItens.reset();
    ColecaoCodigos.reset();
}

TColecaoVeltItem* TAnexoFC::GetColecaoItens() {
    if (!Velt)
        return nullptr;
    return NoPrimeiroUso(ColecaoItens, [&] { return FabricaColecoes().CriaColecaoItens(*Velt, *this); });
}

void TAnexoFC::SetErros(TErros* Valor) {
    Erros = Valor;
    Declarante->SetErros(Velt && Velt->GetErros() ? Velt->GetErros() : Valor);
}

void TAnexoFC::LimpaAnexo() {
    Limpa();
    Advogado.LimpaAdvogado();
    // This can be the declaration's own list, handed over by the constructor, and then its other
    // entries go as well.
    if (Erros)
        Erros->Limpa();
}

void TAnexoFC::VerificaIdentificacao(TErros& Lista) const {
    const bool Judicial = GetTipoAnexo() == AnexoJudicial;
    const quint8 ObjetoNi = Judicial ? Objeto::NiJudicial : Objeto::NiFundo;
    const QString Chave = GetFonteDK();
    Declarante->RegistraErroNi(Lista, Chave, Chave, ObjetoNi);
    Declarante->RegistraErroNome(Lista, Chave, Chave, Judicial ? Objeto::NomeJudicial : Objeto::NomeFundo);
    if (MesmoNiFormatado(*Declarante, Velt))
        Lista.Adiciona(TErro::CreateObjeto<EAnexoInvalido>(44, {}, GravidadeErro, mbOK, 0, Chave,
                                                           Declarante->GetNiFormatado(), ObjetoNi));
}
