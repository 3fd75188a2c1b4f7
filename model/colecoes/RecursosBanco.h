#pragma once

#include "FabricaColecoes.h"

#include <memory>

class TTransacaoFb;
class TVelt;

// What the collections of one declaration share on its database: the one transaction
// (read_committed, rec_version, nowait) that the first of them creates and the declaration frees
// after all of them.
class TRecursosBanco : public TRecursosDeclaracao {
public:
    TRecursosBanco();
    ~TRecursosBanco() override;

    std::unique_ptr<TTransacaoFb> Transacao;
};

// The declaration's shared transaction, created (not yet bound to a database) on first use.
TTransacaoFb* TransacaoDeclaracaoDe(TVelt& Velt);
