#pragma once

#include "DadoBasico.h"
#include "Ni.h"

#include <QString>

class TErros;

// The name of a taxpayer. Its rules follow the kind of the owner's identifier: persons and companies
// differ, a process number has none.
class TNomeContribuinte : public TDadoBasico {
public:
    explicit TNomeContribuinte(quint8 Tipo = NiIndeterminado) : Tipo(Tipo) {}

    // Strict: from its first use an empty name is accepted. A refused name keeps the stored one.
    void SetTexto(const QString& Texto) override;
    QString GetTexto() const override { return Nome; }
    // Lenient: stores the normalised text and appends the error, if any, to the list.
    void CarregaNome(const QString& Texto);
    // A name the program stored itself: taken as it stands when it is in normal form already (the
    // rules are left for when it is validated); any other text is loaded as CarregaNome does.
    void CarregaNomeGravado(const QString& Texto);
    void Limpa();
    void SetTipo(quint8 Tipo) { this->Tipo = Tipo; }
    quint8 GetTipo() const { return Tipo; }
    void SetErros(TErros* Erros) { this->Erros = Erros; }

    // The parameter of message 149: a blank, then each refused character of the trimmed text followed
    // by a blank. Refused by the rule in force: the company set for a company or undetermined kind.
    QString ListaCaracteresInvalidos(const QString& Texto) const;

    // Message number, 0 when valid. Normalises the name in place: trimmed, blank runs squeezed and,
    // for a person, "." and "," made blanks.
    static quint16 ValidaNome(QString& Nome, quint8 Tipo, bool PermiteVazio);

private:
    QString Nome;
    quint8 Tipo;
    TErros* Erros = nullptr;
};

// A taxpayer: an identifier with a name whose rules follow the identifier's kind.
class TContribuinte : public TNiContribuinte {
public:
    explicit TContribuinte(quint8 Tipo = NiIndeterminado, bool SomenteMatriz = false)
        : TNiContribuinte(Tipo, SomenteMatriz), Nome(Tipo) {}

    void SetNi(const QString& Texto) override;
    void CarregaNi(const QString& Texto) override;
    void SetErros(TErros* Erros) override;
    void SetTipoNi(quint8 Tipo) override;

    // Identifier first, then the name; the stored name is not changed.
    virtual quint16 Valida() const;
    quint16 ValidaSomenteNi() const;
    // Loads the identifier and the name into another contributor through its lenient setters.
    void CopiaPara(TContribuinte& Destino) const;
    virtual void LimpaTudo();
    void SetModificado(bool Valor);
    bool GetModificado() const { return Modificado || Nome.Modificado; }

    // What the verification walk appends: the identifier with its raw text, the name with its text and
    // the formatted identifier.
    void RegistraErroNi(TErros& Erros, const QString& AQuemPertence, const QString& QuemEh,
                        quint8 Objeto) const;
    void RegistraErroNome(TErros& Erros, const QString& AQuemPertence, const QString& QuemEh,
                          quint8 Objeto) const;

    TNomeContribuinte Nome;
    quint8 TipoAnexo = 0; // for the declarant of an annex: 0 fund or club, 1 court deposit

protected:
    void AposCarregar() override {
        TNiContribuinte::AposCarregar();
        Nome.SetTipo(GetTipoNi());
    }

private:
    quint16 ValidaCopiaNome() const;
};
