#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>

// The engine's services speak English; the repair's log speaks the program's words. Every line
// that the mending, the backup and the restore of a declaration print is in these tables.

// One phrase of the engine's output and its Portuguese text. The first phrase of a list that the
// line holds has its first occurrence of Alvo (the phrase itself when empty) replaced; some also
// replace the first occurrence of another phrase, before or after the first replacement.
struct TTraducaoLinha {
    QStringView Frase;
    QStringView Substituto;
    QStringView Alvo = {};
    QStringView OutraFrase = {};
    QStringView OutroSubstituto = {};
    bool OutraAntes = false;
};

QString TraduzLinhaReparo(const QString& Linha, const TTraducaoLinha* Tabela, std::size_t Quantidade);
// A line of the backup, of the restore.
QString TraduzLinhaCopiaReparo(const QString& Linha);
QString TraduzLinhaRestauracaoReparo(const QString& Linha);
