#pragma once

// A fresh embedded database in a temporary folder for each test of the database layer.

#include "PastaTemporaria.h"
#include "db/BancoFb.h"
#include "db/ConjuntoFb.h"
#include "db/ConsultaFb.h"
#include "db/ErroBancoFb.h"
#include "db/ProcedimentoFb.h"
#include "db/ScriptFb.h"
#include "db/ServicosFb.h"
#include "db/TransacaoFb.h"

#include <gtest/gtest.h>

#include <memory>

class TBancoTeste : public ::testing::Test {
protected:
    // A password that must never show up in a message.
    static inline const QString Senha = QStringLiteral("Senha-Do-Teste-7731");

    void SetUp() override {
        Banco.SetArquivo(Pasta.Arquivo(QStringLiteral("teste.fdb")));
        Banco.SetSenha(Senha);
        Banco.CriaBanco(4096);
        Transacao = std::make_unique<TTransacaoFb>(&Banco);
    }

    // In place of SetUp's empty database: the one in Arquivo, connected.
    void AbreBanco(const QString& Arquivo) {
        Banco.SetArquivo(Arquivo);
        Banco.SetSenha(Senha);
        Banco.Conecta();
        Transacao = std::make_unique<TTransacaoFb>(&Banco);
    }

    // Runs a script on a transaction of its own and commits it.
    void Cria(const QString& Texto) {
        TTransacaoFb t(&Banco);
        TScriptFb s(&t, Texto);
        s.Executa();
        if (t.EmTransacao())
            t.Confirma();
    }

    // The single value of a query, on a new transaction (so it sees what was committed).
    QString Valor(const QString& Sql) {
        TTransacaoFb t(&Banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version")});
        TConsultaFb q(&t, Sql);
        q.Abre();
        const QString v = q.Fim() ? QStringLiteral("<vazio>") : q.Campo(1).GetTexto();
        q.Fecha();
        t.Confirma();
        return v;
    }

    TPastaTemporaria Pasta;
    TBancoFb Banco;
    std::unique_ptr<TTransacaoFb> Transacao;
};
