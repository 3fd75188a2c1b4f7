/*
 * Builds comparable lists of formatted texts from three sources: the items summed in SQL, a stored
 * summary row and a summary in memory. Colunas sets the order of both queries, and DoResumo
 * repeats that order by hand. Each query returns its row as one text of integers joined by "|",
 * which Formata splits and Texto writes out.
 */
#include "SomasDosItens.h"

#include "BancosTeste.h"
#include "Monetario.h"
#include "Resumo.h"

#include <array>

namespace {

// The summary's columns and the item columns each one sums, in the order of the summary table.
struct TColunaSomada {
    const char* Resumo;
    const char* Item; // prefix of the 13 month columns; null for the count
    const char* Tabela;
};
constexpr std::array<TColunaSomada, 10> Colunas{{
    {"TOT_BENEF", nullptr, nullptr},
    {"TOT_REND", "REND_", "I"},
    {"TOT_DED", "DED_", "I"},
    {"TOT_IRRF", "IRRF_", "I"},
    {"TOT_ANO_ATU", "COMP_ANO_", "J"},
    {"TOT_ANO_ANT", "COMP_ANT_", "J"},
    {"TOT_REND_SUBJUD", "REND_SUSP_", "J"},
    {"TOT_DED_SUBJUD", "DED_SUSP_", "J"},
    {"TOT_IRRF_SUBJUD", "IRRF_SUSP_", "J"},
    {"TOT_DEP_SUBJUD", "DEP_JUD_", "J"},
}};

// Valor is in ten-thousandths for the count as well: 12345600 stands for 1234.56, and three items
// arrive as 30000.
QString Texto(qint64 Valor, bool Contagem) {
    return TMonetario::FormataValor(Valor, Contagem ? 0 : 2, true);
}

// The ten values of a row of "|"-separated ten-thousandths, as the page writes them.
QStringList Formata(const QString& Linha) {
    QStringList Textos;
    const QStringList Partes = Linha.split(u'|');
    // Parts past the tenth are not amounts: the OK column that DoResumoGravado appends passes
    // through unchanged.
    for (qsizetype i = 0; i < Partes.size(); ++i)
        Textos << (i < qsizetype(Colunas.size()) ? Texto(Partes[i].toLongLong(), i == 0) : Partes[i]);
    return Textos;
}

QString Flag(bool Corrente) {
    return Corrente ? QStringLiteral("corrente") : QStringLiteral("não corrente");
}

} // namespace

namespace SomasDosItens {

QStringList DosItens(const QString& Arquivo, int Fonte) {
    QStringList Somas;
    for (const TColunaSomada& c : Colunas) {
        if (!c.Item) {
            Somas << QStringLiteral("CAST(COUNT(*) * 10000 AS BIGINT)");
            continue;
        }
        QStringList Meses;
        // REND_ gives I.REND_01 to I.REND_13, added within a row before SUM adds up the rows.
        for (int Mes = 1; Mes <= 13; ++Mes)
            Meses << QStringLiteral("%1.%2%3")
                         .arg(QLatin1String(c.Tabela), QLatin1String(c.Item))
                         .arg(Mes, 2, 10, QChar(u'0'));
        // SUM is null when no row gives a value, and one null would turn the whole concatenated
        // text null, so it becomes 0.
        Somas << QStringLiteral("CAST(COALESCE(SUM(%1), 0) * 10000 AS BIGINT)").arg(Meses.join(u'+'));
    }
    const QString Sql =
        QStringLiteral("SELECT %1 FROM VELT_ITENS I\n"
                       "LEFT JOIN JUDICIAIS J ON J.E_VELT_ITEM_DK = I.VELT_ITEM_DK\n"
                       "%2")
            .arg(Somas.join(QStringLiteral(" || '|' || ")),
                 Fonte == 0 ? QString() : QStringLiteral("WHERE I.E_FONTE_DK = %1").arg(Fonte));
    return Formata(BancosTeste::Valor(Arquivo, Sql));
}

QStringList DoResumoGravado(const QString& Arquivo, int Fonte) {
    QStringList Valores;
    for (const TColunaSomada& c : Colunas)
        Valores << QStringLiteral("CAST(%1 * 10000 AS BIGINT)").arg(QLatin1String(c.Resumo));
    const QString Linha = BancosTeste::Valor(
        Arquivo, QStringLiteral("SELECT %1 || '|' || OK FROM RESUMOS WHERE E_FONTE_DK = %2")
                     .arg(Valores.join(QStringLiteral(" || '|' || ")))
                     .arg(Fonte));
    // A text without a separator is no summary row; it goes back alone, so it cannot equal a full
    // list.
    if (!Linha.contains(u'|'))
        return {Linha};
    QStringList Textos = Formata(Linha);
    Textos.last() = Flag(Textos.last() != u"0");
    return Textos;
}

QStringList DoResumo(const TResumo& Resumo) {
    // Keep the order of Colunas: the lists are compared by position, and position 0 is written as
    // a count.
    const std::array<const TMonetario*, 10> Valores{
        &Resumo.TotBenef,      &Resumo.TotRend,     &Resumo.TotDed,        &Resumo.TotIrrf,
        &Resumo.TotAnoAtu,     &Resumo.TotAnoAnt,   &Resumo.TotRendSubjud, &Resumo.TotDedSubjud,
        &Resumo.TotIrrfSubjud, &Resumo.TotDepSubjud};
    QStringList Textos;
    for (std::size_t i = 0; i < Valores.size(); ++i)
        Textos << Texto(Valores[i]->GetValorComSinal(), i == 0);
    return Textos << Flag(Resumo.OK);
}

QStringList Corrente(const QString& Arquivo, int Fonte) {
    return DosItens(Arquivo, Fonte) << Flag(true);
}

} // namespace SomasDosItens
