#pragma once

#include "Contribuinte.h"
#include "Velt.h"

#include <QString>

#include <memory>

class IVerificadorPendencias;
class TErros;
struct TResultadoVerificacao;

// Kinds of annex.
inline constexpr quint8 AnexoFundo = 0;    // investment fund or club
inline constexpr quint8 AnexoJudicial = 1; // court deposits (a court process)

// The declarant of an annex: a fund's head-office CNPJ, or for a court annex a process number, CPF or
// CNPJ. Its TipoAnexo is the annex kind. It may not be the declaration's own declarant.
class TDeclaranteAnexo : public TContribuinte {
public:
    explicit TDeclaranteAnexo(TVelt* Velt, quint8 TipoAnexo = AnexoFundo);

    // Strict: a refused identifier (by its own rules or for being the declarant's) is not kept.
    void SetNi(const QString& Texto) override;
    // Lenient: also appends 44 or 255 when the identifier is the declarant's.
    void CarregaNi(const QString& Texto) override;

    TVelt* Velt;

private:
    quint16 CodigoIgualDeclarante() const;
};

// The lawyer or law office of a court annex.
class TAdvogadoAnexo : public TContribuinte {
public:
    TAdvogadoAnexo() : TContribuinte(NiIndeterminado) {}

    void SetNi(const QString& Texto) override;
    void CarregaNi(const QString& Texto) override;
    // Strict, as the court page sets it: an empty identifier is refused with 304, the declarant's own with
    // 255; a refused identifier is not kept.
    void SetNiAdvogado(const QString& Texto, const TVelt* Velt);
    void LimpaAdvogado();

    bool Preenchido = false; // an identifier has been given
};

// An annex of the declaration: one fund or club, or one court process, with its own declarant, items and
// summary.
class TAnexoFC : public TVeltAnexo {
public:
    explicit TAnexoFC(TVelt* Velt, quint8 TipoAnexo = AnexoFundo);
    static std::unique_ptr<TAnexoFC> CreateTipo(TVelt* Velt, quint8 TipoAnexo) {
        return std::make_unique<TAnexoFC>(Velt, TipoAnexo);
    }
    ~TAnexoFC() override;

    TColecaoVeltItem* GetColecaoItens() override;
    // Keeps the list; the declarant reports to the declaration's list.
    void SetErros(TErros* Valor) override;
    void LimpaAnexo();
    // The identification part of the verification walk.
    void VerificaIdentificacao(TErros& Lista) const;
    // The part of the verification walk for this annex, once it is loaded (VerificaPendencias.h).
    TResultadoVerificacao VerificaAnexo(TErros& Erros, IVerificadorPendencias& Verificador, int& Contador);

    TVelt* GetVelt() const { return Velt; }
    TDeclaranteAnexo* GetDeclaranteAnexo() const { return static_cast<TDeclaranteAnexo*>(Declarante.get()); }
    // The annex kind is the one its declarant holds.
    quint8 GetTipoAnexo() const { return GetDeclarante()->TipoAnexo; }
    quint8& Tipo() { return Declarante->TipoAnexo; }
    quint8& Justica() { return TipoJustica; }
    quint8 Justica() const { return TipoJustica; }

    TAdvogadoAnexo Advogado;
    quint8 TipoJustica = 255; // 0 federal court ("5928"), 1 labour court ("5936"), 255 none
    QString CodigoProcesso;   // the first code met among a court annex's items during the walk

private:
    TVelt* Velt;
};
