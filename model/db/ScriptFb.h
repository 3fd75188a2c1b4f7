#pragma once

#include "TransacaoFb.h"

#include <QList>
#include <QString>
#include <QStringList>

// One statement of a script: its text (without the terminator) and the line where it starts.
struct TComandoScriptFb {
    QString Texto;
    int Linha = 0;
};

// Runs a text of several statements, DDL and DML, on one transaction:
// - statements end with the terminator, ";" until a "SET TERM" changes it (for the bodies of
//   procedures and triggers); terminators inside texts, quoted names and comments do not count;
// - "COMMIT [WORK]" and "ROLLBACK [WORK]" end the transaction (the next statement starts it
//   again), "COMMIT RETAIN" commits retaining;
// - with AutoDdl (on by default) every DDL statement is committed retaining at once, so that the
//   statements after it can use what it created; "SET AUTODDL ON|OFF" switches it;
// - "SET SQL DIALECT" and "SET NAMES" are accepted and ignored (dialect 3, the connection's
//   character set).
// The first failing statement stops the run with EBancoFb, which names that statement and its
// line.
class TScriptFb : public TVinculoTransacaoFb {
public:
    explicit TScriptFb(TTransacaoFb* Transacao = nullptr, const QString& Texto = {});

    void SetTexto(const QString& Texto) { FTexto = Texto; }
    void SetTexto(const QStringList& Linhas) { FTexto = Linhas.join(u'\n'); }
    const QString& GetTexto() const { return FTexto; }
    void SetAutoDdl(bool AutoDdl) { FAutoDdl = AutoDdl; }
    bool GetAutoDdl() const { return FAutoDdl; }

    void Executa();
    // Statements run by the last Executa (the SET commands of the script itself not counted).
    int QtdeExecutados() const { return FQtdeExecutados; }

    // The statements of a text, SET TERM already applied (and left out).
    static QList<TComandoScriptFb> Divide(const QString& Texto);

private:
    void ExecutaComando(const TComandoScriptFb& Comando);

    QString FTexto;
    bool FAutoDdl = true;
    int FQtdeExecutados = 0;
};
