#pragma once

#include "CodigoRetencao.h"
#include "DadoBasico.h"
#include "Monetario.h"
#include "QuadroRendIsentos.h"
#include "QuadroRendTributaveis.h"
#include "QuadroTribExclusiva.h"
#include "RendimentoMensalPJ.h"
#include "TotaisVeltItem.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TBeneficiarioVelt;
class TVeltItem;

// The income statement that the paying source hands to one beneficiary. It is rebuilt from the
// beneficiary's items (Limpa, then AdicionaItem for each); the user's own parts are loaded over it.
class TComprovante {
public:
    // The beneficiary is the caller's and must outlive the statement.
    explicit TComprovante(TBeneficiarioVelt* Beneficiario) : Beneficiario(Beneficiario) {}
    TComprovante(const TComprovante&) = delete;
    TComprovante& operator=(const TComprovante&) = delete;
    virtual ~TComprovante();

    virtual bool GetModificado() { return FModificado; }
    virtual void SetModificado(bool Valor) { FModificado = Valor; }
    virtual bool TemRendimentos() const { return true; }
    virtual bool PodeImprimir() { return true; }
    virtual void AdicionaItem(TVeltItem& Item);
    virtual void Limpa();

    TBeneficiarioVelt* GetBeneficiario() const { return Beneficiario; }
    // Some added item belongs to the declaration itself, not to an annex.
    bool TemItemDaDeclaracao() const { return FTemItemDaDeclaracao; }
    // Items added since the last Limpa.
    int QtdeItens() const { return FQtdeItens; }

    TTexto InfoCompl;
    TTexto InfoComplIn4; // for the codes of the retention statement

protected:
    // What every added item counts for; IndicadorAnexo "0" is the declaration itself.
    void ContaItem(const QString& IndicadorAnexo);

    bool FModificado = false;

private:
    TBeneficiarioVelt* Beneficiario;
    int FQtdeItens = 0;
    bool FTemItemDaDeclaracao = false;
};

// The statement of a person, in the boxes of the official form.
class TComprovantePF : public TComprovante {
public:
    // Line 01 of box 4 is limited by the exemption of the beneficiary's declaration year.
    explicit TComprovantePF(TBeneficiarioVelt* Beneficiario);
    ~TComprovantePF() override;

    bool GetModificado() override;
    void SetModificado(bool Valor) override;
    // Some item gave totals: items of financial income give none.
    bool TemRendimentos() const override { return !TotaisItens.empty(); }
    bool PodeImprimir() override { return ValidaDeducoes() != 192; }
    void AdicionaItem(TVeltItem& Item) override;
    void Limpa() override;

    int QtdeTotaisItens() const { return int(TotaisItens.size()); }
    TTotaisVeltItem* GetTotaisItem(int I) const { return TotaisItens.at(std::size_t(I)).get(); }
    const TTotaisVeltItem* GetMaiorRendimento() const { return MaiorRendimento; }
    int QtdeRendimentosParciais() const { return int(RendimentosParciais.size()); }
    TRendimentoParcial* GetRendimentoParcial(int I) const {
        return RendimentosParciais.at(std::size_t(I)).get();
    }
    // Index of the first partial income of that code, or -1.
    int BuscaRendimentoParcial(const QString& Codigo) const;
    // Clamps the compensable amounts of partial income I; another index does nothing.
    void AjustaRendimentoParcial(int I);

    // The nature is the summary of the code with the largest income.
    bool EhNaturezaPadrao() const;
    // 0, 192 (the statement deducts more than the declaration: not printed) or 307 (a difference the
    // user must confirm, normally the deduction for dependants).
    quint16 ValidaDeducoes() const;
    // Appends to Linhas the detail of the incomes shown in lines 3.01 and 5.02, with its heading; a
    // single line is not worth a detail and nothing is added.
    void MontaDetalheRendimentos(QStringList& Linhas);

    // Declared before the boxes and the partial incomes, which refer to them.
    std::vector<std::unique_ptr<TTotaisVeltItem>> TotaisItens;
    std::vector<std::unique_ptr<TRendimentoParcial>> RendimentosParciais;
    TQuadroRendTributaveis QuadroTributaveis;
    TQuadroRendIsentos QuadroIsentos;
    TQuadroTribExclusiva QuadroExclusiva;
    TTexto Natureza;
    TMonetario ValorTrabalho;

private:
    // Carries the totals of one item into the boxes by the code's regime.
    void AdicionaTotais(std::unique_ptr<TTotaisVeltItem> Totais);

    const TTotaisVeltItem* MaiorRendimento = nullptr;
};

// The statement of a company: one line per code and month paid.
class TComprovantePJ : public TComprovante {
public:
    explicit TComprovantePJ(TBeneficiarioVelt* Beneficiario) : TComprovante(Beneficiario) {}
    ~TComprovantePJ() override;

    bool GetModificado() override;
    void SetModificado(bool Valor) override;
    bool TemRendimentos() const override { return FTemIn4 || FTemOutros; }
    // One line for each of months 1 to 12 with income.
    void AdicionaItem(TVeltItem& Item) override;
    void Limpa() override;

    int QtdeRendimentosMensais() const { return int(RendimentosMensais.size()); }
    TRendimentoMensalPJ* GetRendimentoMensal(int I) const {
        return RendimentosMensais.at(std::size_t(I)).get();
    }
    // Index of the line of that code and month, or -1.
    int BuscaRendimentoMensal(const QString& Codigo, int Mes) const;
    // Some line is of a code of the retention statement; some line is of another code.
    bool TemIn4() const { return FTemIn4; }
    bool TemOutros() const { return FTemOutros; }

    // Declared before the lines, which refer to them.
    std::vector<std::unique_ptr<TCodigoRetencao>> Codigos;
    std::vector<std::unique_ptr<TRendimentoMensalPJ>> RendimentosMensais;

private:
    bool FTemIn4 = false;
    bool FTemOutros = false;
};
