#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>
#include <stdexcept>

// The one exception of the database layer: its message, the engine's SQL code and error codes.
// The errors a user can meet (a file missing, damaged, of another version or held by another
// program, a full disk, the lock folder) come in this program's words, the engine's own text kept
// apart; the others in the engine's text. The texts never carry a password: connection parameters
// are not part of any message.
class EBancoFb : public std::exception {
public:
    explicit EBancoFb(const QString& Mensagem, int CodigoSql = 0, const QList<qint64>& Codigos = {},
                      const QString& EstadoSql = {}, const QString& TextoMotor = {});

    // The message (lines separated by '\n'); for a failed script statement, followed by the line
    // and the text of that statement.
    const QString& Mensagem() const { return FMensagem; }
    // The message alone, without the statement of a script.
    const QString& MensagemBanco() const { return FMensagemBanco; }
    // The engine's own text when the message puts it in the program's words, else empty: a detail
    // for a log, never for the user's message.
    const QString& TextoMotor() const { return FTextoMotor; }
    int CodigoSql() const { return FCodigoSql; }
    // The engine's error codes, in the order of the status vector (first the main one).
    const QList<qint64>& Codigos() const { return FCodigos; }
    qint64 CodigoErro() const { return FCodigos.isEmpty() ? 0 : FCodigos.first(); }
    bool Contem(qint64 Codigo) const { return FCodigos.contains(Codigo); }
    const QString& EstadoSql() const { return FEstadoSql; }
    bool EhFaltaMemoria() const;
    // The error is about what the file holds: no database, one of another on-disk version, or
    // pages and records that the engine found broken. Not so a failure around the file (memory,
    // the disk, the lock folder, the engine itself).
    bool EhDanoNoArquivo() const;

    // The failing statement of a script and the line where it starts (1 = first line).
    const QString& Comando() const { return FComando; }
    int Linha() const { return FLinha; }
    void DefineComando(const QString& Comando, int Linha);

    const char* what() const noexcept override { return FMensagemUtf8.constData(); }

private:
    void FixaMensagem();

    QString FMensagem;
    QString FMensagemBanco;
    int FCodigoSql = 0;
    QList<qint64> FCodigos;
    QString FEstadoSql;
    QString FTextoMotor;
    QString FComando;
    int FLinha = 0;
    QByteArray FMensagemUtf8;
};

// A fault of the calling code, not of the database: a parameter or a column that the statement
// does not have, by name or by position. It is no EBancoFb, so that it never reaches the user as a
// database failure nor marks a database unusable.
class EUsoIndevidoFb : public std::logic_error {
public:
    explicit EUsoIndevidoFb(const QString& Mensagem);
};
