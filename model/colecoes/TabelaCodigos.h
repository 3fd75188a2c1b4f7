#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TTransacaoFb;

// The reference rows that both databases receive when they are created: the withholding-code
// table CODRET of calendar years 2001 to 2007 and the table of states TABUF. The codes come from
// the data file "codret.txt" embedded in the model library (code page 1252, one row per line, the
// columns separated by "|", lines starting with "#" are comments).

// One row of CODRET, its columns as text in the order of the data file.
struct TLinhaCodRet {
    QString Ano;
    QString CodRetencao;
    QString Anexo;
    QString PfPjAmbos;
    QString Regime;
    QString Comprovante;
    QString Deducao;
    QString In4;
    QString SubJudice;
    QString NatDeclarante;
    QString Resumo;
};

struct TUnidadeFederacao {
    QString Sigla;
    QString Nome;
};

// Reads the data file's text; false, with the number and the reason of the first bad line in
// Erro, when a line has not the eleven columns.
bool InterpretaTabelaCodigos(const QByteArray& Conteudo, QList<TLinhaCodRet>& Linhas,
                             QString* Erro = nullptr);
// The rows of the embedded data file (empty when it cannot be read).
QList<TLinhaCodRet> LeTabelaCodigos();

// The 27 federative units.
const QList<TUnidadeFederacao>& UnidadesFederacao();
// The states as the catalog's TABUF holds them, in its order; false when they could not be read
// (the database layer has told the user why).
bool LeUnidadesCatalogo(QList<TUnidadeFederacao>& Unidades);

// Statements with positional parameters, and the values of one row in their order.
QString ComandoInsereCodRet();
QStringList ValoresCodRet(const TLinhaCodRet& Linha);
QString ComandoInsereUf();
QStringList ValoresUf(const TUnidadeFederacao& Uf);

// Inserts the rows of both tables with bound parameters (the transaction is left open). Raises
// EBancoFb when the database refuses a row.
void GravaTabelasReferencia(TTransacaoFb& Transacao);

// The same rows as literal INSERT statements (for a script runner): the given codes, then the
// states.
QStringList ComandosCargaTabelas(const QList<TLinhaCodRet>& Codigos);
