#pragma once

// Inside the database layer only: the errors of the engine that a user can meet, in this
// program's words.

#include <QByteArray>
#include <QList>
#include <QString>

// A status vector taken apart: each error code with the texts that came with it, in order, and the
// system's error number when the engine gave one.
struct TStatusLido {
    struct TItem {
        qint64 Codigo = 0;
        QList<QByteArray> Textos;
    };
    QList<TItem> Itens;
    int ErroSistema = 0;
};

// The program's words for such an error, naming the file (the one the engine named, else Arquivo,
// the database the caller worked on) or the lock folder; empty for any other error, whose own text
// then stands.
QString TextoParaUsuario(const TStatusLido& Status, const QString& Arquivo, const QString& PastaBloqueios);

// The refusal of a lock folder that cannot hold the engine's tables: Erro is the system's error
// number, Necessario the bytes the tables take.
QString TextoPastaBloqueios(const QString& Pasta, int Erro, qint64 Necessario);
