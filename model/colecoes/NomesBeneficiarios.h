#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <cstdint>

class TConsultaFb;

// The names of a declaration's beneficiaries, read in one scan of BENEFICIARIOS and found by the
// beneficiary's kind and number as an item's row holds them: a read that goes through every item
// takes each name from here instead of joining every row to its beneficiary.
//
// Kept compact for declarations of a million items: the names stay in the bytes the engine handed
// out, one after the other, and a number made of digits (every one the program stores) is packed
// into the key itself, so that each beneficiary costs some 20 to 40 bytes besides its name.
class TNomesBeneficiarios {
public:
    // Every row of Consulta, whose columns are the kind, the number and the name, in that order;
    // what was held before goes. Raises what the query raises.
    void Carrega(TConsultaFb& Consulta);
    void Limpa();

    // The name of the beneficiary of that kind and number (each without its trailing blanks) as
    // reading it from its row gives it; a null text when there is none.
    QString Nome(QByteArrayView Tipo, QByteArrayView Numero) const;
    // Puts in (or replaces) one beneficiary's name: Conjunto is the name's character set, -1 for a
    // null name.
    void Define(QByteArrayView Tipo, QByteArrayView Numero, QByteArrayView Nome, int Conjunto);

private:
    struct TNome {
        quint32 Inicio = 0;
        qint32 Tamanho = -1; // -1: a null name
    };
    static std::uint64_t Empacota(QByteArrayView Tipo, QByteArrayView Numero);
    static QByteArray ChaveTexto(QByteArrayView Tipo, QByteArrayView Numero);
    TNome Guarda(QByteArrayView Nome, int Conjunto);

    QHash<std::uint64_t, TNome> Numeros;
    // Numbers that do not pack: not written by the program, read all the same.
    QHash<QByteArray, TNome> Outras;
    QByteArray Textos;
    int Conjunto = -1;
    // The last name found by a packed key, taken again by the next row of that beneficiary.
    mutable std::uint64_t UltimaChave = 0;
    mutable QString UltimoNome;
};
