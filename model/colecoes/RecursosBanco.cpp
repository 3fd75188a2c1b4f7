/*
 * Hangs the transaction's holder on the TVelt itself, so that later calls for that declaration
 * find it there and return the same transaction.
 */
#include "RecursosBanco.h"

#include "Velt.h"
#include "db/TransacaoFb.h"

TRecursosBanco::TRecursosBanco()
    : Transacao(std::make_unique<TTransacaoFb>(nullptr, ParametrosLeituraConfirmada)) {}

TRecursosBanco::~TRecursosBanco() = default;

TTransacaoFb* TransacaoDeclaracaoDe(TVelt& Velt) {
    auto* Recursos = dynamic_cast<TRecursosBanco*>(Velt.GetRecursosBanco());
    if (!Recursos) {
        auto Novos = std::make_unique<TRecursosBanco>();
        // Taken before the move below, which leaves Novos null.
        Recursos = Novos.get();
        Velt.SetRecursosBanco(std::move(Novos));
    }
    return Recursos->Transacao.get();
}
