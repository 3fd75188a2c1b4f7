#pragma once

#include "IBColecao.h"

#include <QString>
#include <QVariantList>

#include <functional>

class TConjuntoFb;
class TParametroFb;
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
    // The rows of one beneficiary: the query of the single parameter Nome opened for Chave, unless it
    // is open for that key already. True when it is open.
    bool AbreParaChave(TConsultaFb& Consulta, const QString& Nome, const QString& Chave);
    // What becomes of a part of an income statement that the user may have changed: a stored one is
    // written again, or deleted (EXCLUIR 1) when it is back to what the items give; one never stored
    // is written (EXCLUIR 0) only when it differs from that. -1: no call.
    static int Exclusao(bool Guardada, bool Padrao) {
        return Guardada ? (Padrao ? 1 : 0) : (Padrao ? -1 : 0);
    }
    // An empty text goes as null, a longer one cut to the width of its column (the pages let the user
    // type no more).
    static void DefineTextoOuNulo(TParametroFb& Parametro, const QString& Texto, int Tamanho);
    // Whether a row of the open set Linhas holds the values in the columns Campos; -1 when the set
    // could not be read (reported as a failure to open it).
    int Situacao(TConjuntoFb& Linhas, const QString& Campos, const QVariantList& Valores);

    // A failure while reading a query, reported as one of opening it; false.
    bool FalhaConsulta(const std::exception& Erro);

    TVelt& Velt;

private:
    // The engine's message of a failure, after the given text; false.
    bool Falha(const QString& Texto, const std::exception& Erro);

    bool FSemBanco = false;
};
