/*
 * Declares monthly money rows, each stored beside a total that holds links to its first twelve
 * months. TSubJudice adds a deposit row to the three taxable ones, while TCompensacao repeats the
 * same pattern for its two rows without sharing a base. Callers reach a month by its number
 * through the getters, and transfer amounts between objects with CopiaPara.
 */
#pragma once

#include "Monetario.h"

#include <array>

class TErros;

// Months 1 to 12 and the thirteenth salary (13); the row totals cover months 1 to 12 only.
inline constexpr int QtdeMeses = 13;
// A month number, not an index: the getters subtract 1, so 13 reaches index 12.
inline constexpr int MesDecimoTerceiro = 13;
using TValoresMensais = std::array<TMonetario, QtdeMeses>;

// The taxable rows of an item: income, deductions and tax withheld, month by month.
class TRendimentosTributaveis {
public:
    TRendimentosTributaveis();
    // A copied total would refer to the months of the source object, so copying is barred and
    // CopiaPara transfers the amounts instead.
    TRendimentosTributaveis(const TRendimentosTributaveis&) = delete;
    TRendimentosTributaveis& operator=(const TRendimentosTributaveis&) = delete;
    virtual ~TRendimentosTributaveis() = default;

    virtual void SetModificado(bool Valor);
    virtual bool GetModificado();

    // Mes runs from 1 to 13. Anything else throws std::out_of_range: 14 gives index 13, and 0
    // gives -1, which wraps to a huge unsigned index.
    TMonetario* GetRendimento(int Mes) { return &Rendimento.at(std::size_t(Mes - 1)); }
    const TMonetario* GetRendimento(int Mes) const { return &Rendimento.at(std::size_t(Mes - 1)); }
    TMonetario* GetDeducao(int Mes) { return &Deducao.at(std::size_t(Mes - 1)); }
    const TMonetario* GetDeducao(int Mes) const { return &Deducao.at(std::size_t(Mes - 1)); }
    TMonetario* GetImposto(int Mes) { return &Imposto.at(std::size_t(Mes - 1)); }
    const TMonetario* GetImposto(int Mes) const { return &Imposto.at(std::size_t(Mes - 1)); }

    void CopiaPara(TRendimentosTributaveis& Destino) const;
    void LimpaRendimentos();
    void LimpaDeducoes();
    void LimpaImpostos();
    void Limpa();
    // Stores the pointer without passing it on to the months; the object does not delete the list.
    void SetErros(TErros* Valor) { Erros = Valor; }
    TErros* GetErros() const { return Erros; }

    bool EstaZerado() const;
    // Looks at one row, whereas EstaZerado needs all three to be without positive amounts.
    bool RendimentoVazio() const;
    bool DeducaoVazia() const;
    bool ImpostoVazio() const;

    TValoresMensais Rendimento;
    TValoresMensais Deducao;
    TValoresMensais Imposto;
    // Declared after the values, so that they let go of their parts first.
    TMonetarioTotal TotalRendimentos;
    TMonetarioTotal TotalDeducoes;
    TMonetarioTotal TotalImposto;

protected:
    TErros* Erros = nullptr;
    // Shared with TSubJudice, whose GetModificado writes it as well.
    bool ModificadoCache = false;
};

// The rows of taxation with suspended enforceability: the same three rows plus court deposits.
class TSubJudice : public TRendimentosTributaveis {
public:
    TSubJudice();

    void SetModificado(bool Valor) override;
    bool GetModificado() override;

    TMonetario* GetDeposito(int Mes) { return &Deposito.at(std::size_t(Mes - 1)); }
    const TMonetario* GetDeposito(int Mes) const { return &Deposito.at(std::size_t(Mes - 1)); }

    using TRendimentosTributaveis::CopiaPara;
    // The inherited overload stays visible, so a plain TRendimentosTributaveis destination
    // receives the three common rows and no deposits.
    void CopiaPara(TSubJudice& Destino) const;
    void LimpaDepositos();
    // Hides the base method, which is not virtual: called through a base reference, Limpa leaves
    // the deposits as they are.
    void Limpa();
    bool EstaoZeradosDepositos() const;
    bool DepositoVazio() const;

    TValoresMensais Deposito;
    // Must stay after Deposito, since members are destroyed in reverse order and the total has to
    // release its parts while they exist.
    TMonetarioTotal TotalDepositos;
};

// Tax compensated by court decision: of the calendar year and of previous years.
class TCompensacao {
public:
    TCompensacao();
    TCompensacao(const TCompensacao&) = delete;
    TCompensacao& operator=(const TCompensacao&) = delete;
    virtual ~TCompensacao() = default;

    virtual void SetModificado(bool Valor);
    virtual bool GetModificado();

    TMonetario* GetAnoCalendario(int Mes) { return &AnoCalendario.at(std::size_t(Mes - 1)); }
    const TMonetario* GetAnoCalendario(int Mes) const { return &AnoCalendario.at(std::size_t(Mes - 1)); }
    TMonetario* GetAnosAnteriores(int Mes) { return &AnosAnteriores.at(std::size_t(Mes - 1)); }
    const TMonetario* GetAnosAnteriores(int Mes) const { return &AnosAnteriores.at(std::size_t(Mes - 1)); }

    void CopiaPara(TCompensacao& Destino) const;
    void LimpaAnoCalendario();
    void LimpaAnosAnteriores();
    void Limpa();
    void SetErros(TErros* Valor) { Erros = Valor; }
    TErros* GetErros() const { return Erros; }

    bool EstaZerada() const;
    bool AnoCalendarioVazio() const;
    bool AnosAnterioresVazio() const;

    TValoresMensais AnoCalendario;
    TValoresMensais AnosAnteriores;
    // Both totals come after the rows they are linked to, for the same order of destruction.
    TMonetarioTotal TotalAnoCalendario;
    TMonetarioTotal TotalAnosAnteriores;

protected:
    TErros* Erros = nullptr;
    // True is kept until SetModificado; false means the rows must be asked.
    bool ModificadoCache = false;
};
