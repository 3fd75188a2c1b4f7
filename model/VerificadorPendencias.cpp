/*
 * Builds the texts of the pendency list's rows, each opening with a two-character code that tells
 * the kind of row. Entries take it from their severity, headings from CodigoLinha.
 */
#include "VerificadorPendencias.h"

#include "Erros.h"
#include "Util.h"

#include <QStringList>

namespace {

const QString CincoBrancos = QStringLiteral("     ");

// The code touches the first part; the blanks stand only between parts, so "11" with "A" and
// "Processo" gives "11A", five blanks, "Processo".
QString Junta(QStringView Codigo, const QStringList& Partes) {
    return Codigo.toString() + Partes.join(CincoBrancos);
}

} // namespace

QString CodigoEntrada(const TErro& Entrada) {
    return PreencheZeros(Entrada.Gravidade, 2);
}

QString DescricaoEntrada(const TErro& Entrada) {
    return CodigoEntrada(Entrada) + Entrada.ObtemTexto();
}

QString DescricaoCabecalhoDeclaracao(const QString& Ni, const QString& Nome, const QString& Ano) {
    return Junta(CodigoLinha::CabecalhoDeclaracao, {Ni, Nome, QStringLiteral("Ano-calendário: ") + Ano});
}

QString DescricaoCabecalhoFundo(const QString& Ni, const QString& Nome) {
    return Junta(CodigoLinha::CabecalhoFundo,
                 {Ni, Nome, QStringLiteral("Fundos ou Clubes de Investimentos")});
}

QString DescricaoCabecalhoProcesso(const QString& Ni, const QString& Nome, bool EhProcesso) {
    if (EhProcesso)
        return Junta(CodigoLinha::CabecalhoProcesso, {Ni, QStringLiteral("Processo")});
    return Junta(CodigoLinha::CabecalhoProcesso, {Ni, Nome, QStringLiteral("Advogado")});
}
