#pragma once

#include "IBColecao.h"

#include <QString>

#include <functional>

class TConjuntoFb;
class TVelt;

// A collection of the open declaration's database: it works on the transaction that the collections
// of the declaration share and points the declaration connection at the declaration's file.
class TColecaoDeclaracao : public TColecao {
public:
    // Commit retaining, close, open again.
    void ReabreConsulta(TConsultaFb* DataSet, int Sentido) override;

protected:
    explicit TColecaoDeclaracao(TVelt& Velt);

    // The declaration database was unusable when the collection was made: it stays empty, opens
    // nothing and calls nothing.
    bool SemBanco() const { return FSemBanco; }
    // The procedure prepared, or its parameters filled by Preenche, with a failure reported as
    // ExecutaProcedure reports one; then, for ChamaProcedimento, the call itself.
    bool PreparaProcedimento(TProcedimentoFb& Procedimento);
    bool ChamaProcedimento(TProcedimentoFb& Procedimento,
                           const std::function<void(TProcedimentoFb&)>& Preenche);
    // Reads every row of an open set; a failure is reported as one of opening it, and the set is closed.
    bool BuscaTodas(TConjuntoFb& Conjunto);
    // Closes the query, gives it the values of Preenche and opens it again. True when it opened.
    bool AbreCom(TConsultaFb& Consulta, const std::function<void(TConsultaFb&)>& Preenche);

    TVelt& Velt;

private:
    bool FSemBanco = false;
    // The engine's message of a failure, after the given text.
    bool Falha(const QString& Texto, const std::exception& Erro);
};
