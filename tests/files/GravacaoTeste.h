#pragma once

// What the tests of the declaration file's writers share: a text file in memory (or on a device that
// refuses every write) with the run's CRC and line counter, and the check of a line's columns.

#include "AnexoFC.h"
#include "ArquivoTexto.h"
#include "Identificadores.h"
#include "RegistroTipo1.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A device that takes nothing, as a full disk does.
class TDispositivoCheio : public QIODevice {
public:
    TDispositivoCheio() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

struct TSaidaTeste {
    explicit TSaidaTeste(bool Cheio = false) {
        if (Cheio) {
            Arquivo.Associa(std::make_unique<TDispositivoCheio>(), QStringLiteral("cheio"));
            return;
        }
        auto Dispositivo = std::make_unique<QBuffer>();
        Dispositivo->open(QIODevice::WriteOnly);
        Buffer = Dispositivo.get();
        Arquivo.Associa(std::move(Dispositivo), QStringLiteral("memoria"));
    }

    QByteArray Bytes() const { return Buffer ? Buffer->data() : QByteArray(); }
    // The lines written, without their CR LF; a line that does not end in CR LF keeps what it has.
    QList<QByteArray> Linhas() const {
        QList<QByteArray> Lista = Bytes().split('\n');
        Lista.removeLast();
        for (QByteArray& Linha : Lista)
            if (Linha.endsWith('\r'))
                Linha.chop(1);
        return Lista;
    }

    TArquivoTexto Arquivo;
    QBuffer* Buffer = nullptr;
    int32_t Crc = -1;
    int Contador = 0;
};

struct TCampoTeste {
    int Coluna;
    int Tamanho;
    std::string Esperado;
};

inline std::string Brancos(int n) {
    return std::string(std::size_t(n), ' ');
}
inline std::string Zeros(int n) {
    return std::string(std::size_t(n), '0');
}

// Columns numbered from 1.
inline std::string Colunas(const QByteArray& Linha, int Coluna, int Tamanho) {
    return Linha.mid(Coluna - 1, Tamanho).toStdString();
}

inline void ConfereCampos(const QByteArray& Linha, const std::vector<TCampoTeste>& Campos,
                          int Tamanho = 730) {
    EXPECT_EQ(Linha.size(), Tamanho);
    for (const TCampoTeste& c : Campos)
        EXPECT_EQ(Colunas(Linha, c.Coluna, c.Tamanho), c.Esperado)
            << "colunas " << c.Coluna << "-" << c.Coluna + c.Tamanho - 1;
}

// Writes Quantidade funds (roots "10345678", "11345678" and so on) and returns the roots that fit the
// header, the first fifteen.
inline QString GravaFundos(TSaidaTeste& Saida, TRegistroTipo4& Registro, TVelt& Velt, int Quantidade) {
    QString Raizes;
    for (int i = 0; i < Quantidade; ++i) {
        TAnexoFC Fundo(&Velt, AnexoFundo);
        const QString Raiz = QString::number(10 + i) + QStringLiteral("345678");
        Fundo.GetDeclarante()->CarregaNi(Cnpj(Raiz));
        EXPECT_EQ(Registro.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Fundo, nullptr), 0);
        if (i < 15)
            Raizes += Raiz;
    }
    return Raizes;
}
