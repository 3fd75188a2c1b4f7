#pragma once

#include "IBColecao.h"

#include <QString>
#include <QVariantList>

#include <functional>

class TComprovante;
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

    // The collection's writing procedure and main query; false, with nothing made, in an empty
    // collection. These collections count nothing.
    bool DefineComandos(const QString& NomeProcedimento, const QString& SqlPrincipal);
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
    // The key of a statement's beneficiary in the statement tables: its identifier without check
    // digits.
    static QString ChaveBeneficiario(const TComprovante& Comprovante);
    // The query of the single parameter Nome opened afresh for the statement's beneficiary; true when
    // it has rows.
    bool AbreDoBeneficiario(TConsultaFb& Consulta, const QString& Nome, const TComprovante& Comprovante);
    // A statement is stored only for a stored declaration and a beneficiary with an identifier.
    bool PodeGravar(const TComprovante& Comprovante) const;
    // What becomes of a part of an income statement that the user may have changed: a stored one is
    // written again, or deleted (EXCLUIR 1) when it is back to what the items give; one never stored
    // is written (EXCLUIR 0) only when it differs from that. -1: no call.
    static int Exclusao(bool Guardada, bool Padrao) {
        return Guardada ? (Padrao ? 1 : 0) : (Padrao ? -1 : 0);
    }
    // Writes the parts 0 to Qtde - 1 of a statement that the user changed, by Exclusao: Parte tells
    // whether part I changed and whether it is back to what the items give, Situacao whether it is
    // stored (-1: could not be read), Preenche fills the procedure's other parameters. Commits
    // retaining after every call; false at the first failure, which ends the writing.
    struct TParte {
        bool Alterada;
        bool Padrao;
    };
    bool GravaPartes(int Qtde, const std::function<TParte(int I)>& Parte,
                     const std::function<int(int I)>& Situacao,
                     const std::function<void(TProcedimentoFb&, int I)>& Preenche);
    // An empty text goes as null, a longer one cut to the width of its column (the pages let the user
    // type no more).
    static void DefineTextoOuNulo(TParametroFb& Parametro, const QString& Texto, int Tamanho);
    // Whether the stored rows of the statement's beneficiary (the main query, whose one parameter is
    // the first of the columns Campos) hold one with the values Resto in the other columns: 1 or 0;
    // -1 when they could not be read. The rows are read once for the beneficiary.
    int Guardada(const TComprovante& Comprovante, const QString& Campos, const QVariantList& Resto);

    // A failure while reading a query, reported as one of opening it; false.
    bool FalhaConsulta(const std::exception& Erro);

    TVelt& Velt;

private:
    bool FSemBanco = false;
};
