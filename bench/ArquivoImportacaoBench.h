#pragma once

// The declaration file the import benchmarks read: a company of 2006 with many items (persons under
// two codes, then companies), written by the record writers, and the sums it holds.

#include "ArquivoTexto.h"
#include "Erros.h"
#include "Identificadores.h"
#include "RegistroTipo1.h"
#include "RegistroTipo2.h"
#include "RegistroTipoLinha.h"
#include "TotaisGeracao.h"
#include "Velt.h"
#include "VeltItem.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>

namespace ArquivoImportacaoBench {

inline constexpr qint64 Real = TMonetario::Escala;
inline const QString Ano = QStringLiteral("2006");

// Item i of the declaration, in the file's key order: persons under two codes, then companies.
inline void PreencheItem(TVeltItem& Item, int i, int Quantidade) {
    const int Pessoas = Quantidade * 3 / 4;
    Item.Limpa();
    Item.Acao = TAcaoImportacao::Substitui;
    const bool Pessoa = i < Pessoas;
    Item.CodigoRetencao.COD_RETENCAO = !Pessoa           ? QStringLiteral("1708")
                                       : i < Pessoas / 2 ? QStringLiteral("0561")
                                                         : QStringLiteral("0588");
    Item.CodigoRetencao.ANO = Ano;
    Item.CodigoRetencao.ANEXO = QStringLiteral("0");
    Item.Beneficiario.CarregaNi(Pessoa ? Cpf(QString::number(100000000 + i))
                                       : Cnpj(QString::number(10000000 + i)));
    Item.Beneficiario.Nome.CarregaNome(Pessoa ? QStringLiteral("PESSOA DE TESTE")
                                              : QStringLiteral("EMPRESA LTDA"));
    Item.Tributaveis.GetRendimento(1)->SetValor((i % 1000 + 1) * Real);
    Item.Tributaveis.GetImposto(1)->SetValor((i % 1000 + 1) * Real / 10);
}

// A company declaration of the year with its responsible persons.
struct TDeclaracao {
    TErros Erros;
    TVelt Velt;
    explicit TDeclaracao(const QString& Ni) {
        Velt.SetErros(&Erros);
        Velt.GetDeclarante()->SetNi(Ni);
        Velt.GetDeclarante()->Nome.SetTexto(QStringLiteral("FONTE PAGADORA LTDA"));
        Velt.GetEstabelecimentoResponsavel()->SetNi(Ni);
        Velt.GetRespCnpj()->SetNi(Cpf(QStringLiteral("222333444")));
        Velt.SetAnoRetencao(Ano);
    }
};

// Writes the declarant's record of Fonte and Quantidade items; the lines written, or -1 when the
// file cannot be written. Falhas counts the records a writer refused.
inline int GravaArquivo(const QString& Arquivo, TVelt& Fonte, int Quantidade, TTotaisGeracao& Totais,
                        int& Falhas) {
    TArquivoTexto Texto;
    if (!Texto.AbreEscrita(Arquivo))
        return -1;
    int Linhas = 0;
    int32_t Crc = -1;
    TRegistroTipo1 Tipo1;
    Falhas += Tipo1.Grava(Texto, Crc, Linhas, Fonte, {}, nullptr) != 0;
    QByteArray Chave = ChaveInicial();
    TSomasGrupo Somas;
    TVeltItem Item(&Fonte, &Fonte);
    for (int i = 0; i < Quantidade; ++i) {
        PreencheItem(Item, i, Quantidade);
        TRegistroTipo2 Tipo2;
        Falhas += Tipo2.Grava(Texto, Crc, Linhas, Item, Chave, Totais, Somas) != 0;
    }
    Texto.Fecha();
    return Linhas;
}

inline double Segundos(const std::function<void()>& Trabalho) {
    QElapsedTimer Relogio;
    Relogio.start();
    Trabalho();
    return double(Relogio.nsecsElapsed()) / 1e9;
}

} // namespace ArquivoImportacaoBench
