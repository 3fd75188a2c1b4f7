#pragma once

#include "ConsultaFb.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// A stored procedure called by name. Its parameters are read from the database when it is
// prepared (which happens by itself on first use) and are listed with the output parameters
// first, then the inputs, each in declaration order, counted from 1; they can also be reached by
// name. Executa sends the inputs and brings the outputs back into their parameters; for a
// selectable procedure the outputs are those of its first row.
class TProcedimentoFb : public TVinculoTransacaoFb {
public:
    explicit TProcedimentoFb(TTransacaoFb* Transacao = nullptr, const QString& Nome = {});
    ~TProcedimentoFb() override;

    void SetTransacao(TTransacaoFb* Transacao) override;
    // Unprepares; values of parameters of the same name are kept.
    void SetNome(const QString& Nome);
    const QString& GetNome() const { return FNome; }

    void Prepara();
    void Desprepara();
    bool EstaPreparado() const;

    int QtdeParametros();
    int QtdeSaidas();
    int QtdeEntradas();
    TParametroFb& Parametro(int Posicao);
    TParametroFb& ParametroPorNome(const QString& Nome);
    TParametroFb* BuscaParametro(const QString& Nome);
    // Every input back to null.
    void LimpaParametros();
    // Changes whenever a preparation makes new parameter objects: what holds pointers to them
    // knows by it when to look them up again.
    quint64 GeracaoParametros();

    void Executa();

private:
    std::unique_ptr<TComandoFb> FComando;
    std::unique_ptr<TRegistroFb> FSaida;
    QString FNome;
    std::vector<std::unique_ptr<TParametroFb>> FParametros;
    int FQtdeSaidas = 0;
    QHash<QString, int> FPorNome;
    quint64 FGeracao = 0;
};
