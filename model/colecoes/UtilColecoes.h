#pragma once

#include "IBColecao.h"
#include "db/ErroBancoFb.h"
#include "db/ProcedimentoFb.h"

#include <QString>
#include <QVariantList>

#include <initializer_list>

class TConjuntoFb;
class TVelt;

// What the collections of a declaration share beyond the base: the name of the declaration's
// database, and the wrapped forms of the steps that the base does not wrap.

// "Velt2007" + the declarant's identifier with its check digits + the year + ".FDB".
QString NomeBancoDaDeclaracao(const TVelt& Velt);

// Localiza of a buffered set, which reads further rows as it looks; a failure of the engine shows
// the opening message and sets Erro. False when nothing was found (nothing moves then).
bool LocalizaLinha(TConjuntoFb& Conjunto, const QString& Campos, const QVariantList& Valores,
                   bool ChaveParcial, bool& Erro);

// Fills the procedure's parameters with Preenche (which prepares it on first use) and runs it
// through the collection's ExecutaProcedure; a failure while preparing shows the procedure's
// message and sets Erro.
template <class F>
bool ExecutaComParametros(TColecao& Colecao, TProcedimentoFb* Procedimento, bool& Erro, F&& Preenche) {
    if (ErroBancoPrincipal || !Procedimento)
        return false;
    try {
        Procedimento->LimpaParametros();
        Preenche(*Procedimento);
    } catch (const EBancoFb& e) {
        TColecao::ExibeFalhaBanco(QStringLiteral("Não foi possível executar a procedure ") +
                                      Procedimento->GetNome() + QStringLiteral(". "),
                                  e.Mensagem());
        Erro = true;
        return false;
    }
    return Colecao.ExecutaProcedure(Procedimento);
}

// The output parameter of a procedure that has just run, as text (empty when it cannot be read).
QString SaidaProcedimento(TProcedimentoFb& Procedimento, const QString& Nome);

// A text about to be stored and the width of its column.
struct TTextoColuna {
    const char* Campo; // the field as the user knows it
    QString Texto;
    int Largura;
};

// Whether every text fits its column; the first one that does not is shown with its field and its
// limit (the engine would only refuse it with a raw truncation message).
bool CabemNasColunas(std::initializer_list<TTextoColuna> Textos);
