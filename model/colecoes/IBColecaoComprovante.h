#pragma once

#include <memory>

class TColecaoCompensavel;
class TColecaoComprovantePF;
class TColecaoComprovantePJ;
class TComprovante;
class TVelt;

// The income statements of one declaration: each is rebuilt from the items of its beneficiary, and
// only what the user adds to it is stored, by one collection for the person statements, one for
// the company statements and one for the compensable partial incomes.
class TColecaoComprovante {
public:
    explicit TColecaoComprovante(TVelt& Velt);
    ~TColecaoComprovante();
    TColecaoComprovante(const TColecaoComprovante&) = delete;
    TColecaoComprovante& operator=(const TColecaoComprovante&) = delete;

    // Adds the beneficiary's items of every source to the statement (which the caller cleared),
    // through the declaration's items collection, and loads what the user stored for it. True.
    bool CarregaComprovante(TComprovante& Comprovante);
    // Person: the stored parts when the statement was modified (their result), else 2, and the
    // compensable incomes in every case. Company: its lines and texts, 2. 0 when something could not
    // be saved.
    int SalvaComprovante(TComprovante& Comprovante);

    TColecaoComprovantePF& GetColecaoPF() const { return *ColecaoPF; }
    TColecaoComprovantePJ& GetColecaoPJ() const { return *ColecaoPJ; }
    TColecaoCompensavel& GetColecaoCompensavel() const { return *ColecaoCompensavel; }

private:
    TVelt& Velt;
    std::unique_ptr<TColecaoComprovantePF> ColecaoPF;
    std::unique_ptr<TColecaoComprovantePJ> ColecaoPJ;
    std::unique_ptr<TColecaoCompensavel> ColecaoCompensavel;
};
