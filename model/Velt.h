#pragma once

#include "Contribuinte.h"
#include "FabricaColecoes.h"
#include "Monetario.h"

#include <QString>

#include <array>
#include <memory>

class TErros;
class TVeltAnexo;
class TVeltItem;

// The number of beneficiaries and the nine money totals of one source (the declaration itself or an
// annex), or of the whole declaration; kept current by the difference each saved or deleted item makes.
class TResumo {
public:
    explicit TResumo(TVeltAnexo* Anexo) : Anexo(Anexo) {}
    TResumo(const TResumo&) = delete;
    TResumo& operator=(const TResumo&) = delete;

    TVeltAnexo* GetAnexo() const { return Anexo; }
    void Zera();
    void CopiaPara(TResumo& Destino) const;
    // Whether a suspended total, the deposits or a compensation is above 0 (also stored).
    bool TemValoresJudiciais();
    // Adds what Depois has and Antes had not; an item without a key is one that is not stored.
    void AtualizaPorItem(const TVeltItem& Antes, const TVeltItem& Depois);

    bool OK = false;
    bool FTemValoresJudiciais = false;
    TNumero TotBenef;
    TMonetario TotRend;
    TMonetario TotDed;
    TMonetario TotIrrf;
    TMonetario TotAnoAtu; // compensation of the calendar year
    TMonetario TotAnoAnt; // compensation of previous years
    TMonetario TotRendSubjud;
    TMonetario TotDedSubjud;
    TMonetario TotIrrfSubjud;
    TMonetario TotDepSubjud;

private:
    std::array<TMonetario*, 10> Valores();

    TVeltAnexo* Anexo;
};

// What the declaration shares with its annexes: a source key, a declarant, items, codes and a summary.
class TVeltAnexo {
public:
    TVeltAnexo();
    TVeltAnexo(const TVeltAnexo&) = delete;
    TVeltAnexo& operator=(const TVeltAnexo&) = delete;
    virtual ~TVeltAnexo();

    // Created on first use (absent without a database layer).
    virtual TColecaoVeltItem* GetColecaoItens() = 0;
    virtual void SetErros(TErros* Valor) = 0;
    virtual void Limpa();
    // Lets the collections go; they are created again on demand.
    virtual void LiberaColecoes();
    virtual void CopiaPara(TVeltAnexo& Destino) const;

    TColecaoCodigoRetencao* GetColecaoCodigos();
    TResumo* GetResumo() const;
    void SetFonteDK(const QString& Texto) { FonteDK = Texto; }
    QString GetFonteDK() const { return FonteDK; }
    // Empty and "0" both stand for a source that is not stored yet.
    bool TemFonteDK() const { return !FonteDK.isEmpty() && FonteDK != u"0"; }
    TContribuinte* GetDeclarante() const { return Declarante.get(); }
    TErros* GetErros() const { return Erros; }

protected:
    std::unique_ptr<TContribuinte> Declarante; // made by the subclass
    TErros* Erros = nullptr;
    mutable std::unique_ptr<TResumo> Resumo;
    TColecaoPropria<TColecaoCodigoRetencao> ColecaoCodigos = SemColecao<TColecaoCodigoRetencao>();
    TColecaoPropria<TColecaoVeltItem> ColecaoItens = SemColecao<TColecaoVeltItem>();

private:
    QString FonteDK;
};

// One declaration.
class TVelt : public TVeltAnexo {
public:
    TVelt();
    ~TVelt() override;

    TColecaoVeltItem* GetColecaoItens() override;
    void SetErros(TErros* Valor) override;

    void SetVeltDK(const QString& Texto) { VeltDK = Texto; }
    QString GetVeltDK() const { return VeltDK; }
    QString GetAnoRetencao() const { return AnoRetencao; }

private:
    QString VeltDK;
    QString AnoRetencao = QStringLiteral("2006");
};
