#pragma once

#include "CodigoRetencao.h"
#include "Contribuinte.h"
#include "Monetario.h"
#include "Processo.h"
#include "RendimentosTributaveis.h"

#include <QString>

#include <array>

class TErros;
class TVelt;
class TVeltAnexo;

// The beneficiary of an item: a contributor bound to its declaration that knows whether the item lies in
// an annex, and refuses the annex's own identifier there.
class TBeneficiarioVelt : public TContribuinte {
public:
    explicit TBeneficiarioVelt(TVelt* Velt);
    ~TBeneficiarioVelt() override;

    quint16 ValidaTexto(const QString& Texto) const override;
    // Identifier, then name; then the beneficiary must belong to a declaration (18).
    quint16 ValidaIdentificacao() const;

    TVelt* Velt = nullptr;
    bool NoAnexo = false;
    QString NiDeclaranteAnexo; // raw identifier of the annex's declarant: the fund, the process or lawyer
    quint8 TipoAnexoBeneficiario = 0; // 0 fund or club, 1 court deposit
};

// One beneficiary under one withholding code, in the declaration itself or in one of its annexes.
// What an import does with an item that is stored already; the values are those the save procedure
// takes.
enum class TAcaoImportacao : quint8 { Pergunta = 0, Mantem = 1, Substitui = 2, Soma = 3 };

class TVeltItem {
public:
    TVeltItem(TVelt* Velt, TVeltAnexo* Anexo);
    TVeltItem(const TVeltItem&) = delete;
    TVeltItem& operator=(const TVeltItem&) = delete;
    virtual ~TVeltItem();

    void Limpa();
    void CopiaPara(TVeltItem& Destino) const;
    void SetErros(TErros* Valor);
    TErros* GetErros() const { return Erros; }
    TVelt* GetVelt() const { return Velt; }
    TVeltAnexo* GetAnexo() const { return Anexo; }

    void SetItemDK(const QString& Texto) { ItemDK = Texto; }
    QString GetItemDK() const { return ItemDK; }

    // Takes the given record as the item's code (its own record is accepted too) and marks the item
    // modified: the beneficiaries page marks a code change that way.
    void SetCodigoRetencao(const TCodigoRetencao& Codigo);

    // Tax withheld plus both compensations of the month (1 to 13).
    TMonetarioTotal* GetTotalMes(int Mes) { return &TotalMes.at(std::size_t(Mes - 1)); }
    const TMonetarioTotal* GetTotalMes(int Mes) const { return &TotalMes.at(std::size_t(Mes - 1)); }
    // Income - deductions - GetTotalMes of the month; may be negative.
    void CalculaLiquidoMes(int Mes, TMonetario& Destino);

    bool GetModificado();
    virtual void SetModificado(bool Valor);
    // After values were loaded with TMonetario::CarregaValor: each sum of the item is told once.
    void AvisaTotais();

    // The check before an item is saved: a message number, 0 when it passes.
    quint16 ValidaChave();
    // The rules of the withholding code for the item and of the beneficiary under that code; a message
    // number, 0 when they pass. Both look the code up in the table of the declaration's year and leave
    // the record as the table has it.
    quint16 ValidaCodigoRetencao(TVeltItem& Item);
    quint16 ValidaBeneficiarioCodigo();
    // The first month whose values the code's period of validity excludes (197 to 200), 0 when none;
    // January of the years after 2002 is left to the verification.
    quint16 ValidaVigenciaCodigo(const TVeltItem& Item) const;
    // Every error and warning of the item, located by its owner's source key, its key and the field
    // code: identification, code, then the values (VerificaValores).
    void VerificaItem(TErros& Lista);
    void VerificaValores(TErros& Lista) const;
    // The checks of the rows an import has just read into the item; errors without locating values.
    void RegistraErrosTributaveis(TErros& Lista) const;
    void RegistraErrosSubJudice(TErros& Lista) const;
    void RegistraErrosDeposito(TErros& Lista) const;
    void RegistraErrosCompensacao(TErros& Lista) const;

    // The court-annex flag and court under the names the pages use.
    quint16& EmProcesso() { return NoAnexoJudicial; }
    quint16 EmProcesso() const { return NoAnexoJudicial; }
    quint8& Justica() { return TipoJusticaAnexo; }
    quint8 Justica() const { return TipoJusticaAnexo; }

    // "0" an item of the declaration itself, "1" of an annex, "2" of a court process in the 2006 layout;
    // also the annex the code record is looked up for.
    QString IndicadorAnexo;
    TBeneficiarioVelt Beneficiario;
    TRendimentosTributaveis Tributaveis;
    TCompensacao Compensacao;
    TSubJudice SubJudice;
    TCodigoRetencao CodigoRetencao;
    TProcesso Processo;
    TVara Vara;
    TMunicipio Municipio;
    // Declared after the rows they add up, so that they let go of them first.
    std::array<TMonetarioTotal, QtdeMeses> TotalMes;
    TMonetarioTotal TotalAnual; // months 1 to 12 only
    // What an import does with an item that exists already.
    TAcaoImportacao Acao = TAcaoImportacao::Substitui;
    quint16 NoAnexoJudicial = 0;   // 1: an item of a court-deposit annex (set when made for one)
    quint8 TipoJusticaAnexo = 255; // court of the annex being edited: 0 federal, 1 labour, 255 none

private:
    QString ItemDK;
    TErros* Erros = nullptr;
    TVeltAnexo* Anexo = nullptr;
    TVelt* Velt = nullptr;
    bool ModificadoCache = false;
};
