/*
 * Turns the embedded code table into rows and delivers them, with a fixed list of states, to a
 * database in one of two forms. The parser feeds LeTabelaCodigos, whose rows
 * GravaTabelasReferencia binds to INSERT statements; ComandosCargaTabelas writes the same
 * statements out as literal SQL from the codes it is given. Both forms take the command text and
 * the value list of a table from the same pair of functions, so a column changed there changes in
 * both. LeUnidadesCatalogo goes the other way and reads the states back from the main database.
 */
#include "TabelaCodigos.h"

#include "Cp1252.h"
#include "IBColecao.h"
#include "db/ConsultaFb.h"
#include "db/TransacaoFb.h"

#include <QFile>

namespace {

// A line needs ten separators. The count goes with the indexes 0 to 10 used by the parser, the
// fields of TLinhaCodRet and the placeholders of the CODRET insert: they change together.
constexpr int QtdeColunas = 11;

// Doubling the quotes keeps an apostrophe from ending the literal early: D'Oeste becomes
// 'D''Oeste'.
QString TextoSql(const QString& Valor) {
    QString Texto = Valor;
    Texto.replace(u'\'', QStringLiteral("''"));
    return u'\'' + Texto + u'\'';
}

QString ComandoLiteral(const QString& Comando, const QStringList& Valores) {
    QString Saida;
    qsizetype Proximo = 0;
    // Only the command is walked, never the text put in, so a "?" inside a value stays as it is.
    // With AC and Acre, "VALUES (?, ?)" becomes "VALUES ('AC', 'Acre')"; a "?" left over once the
    // values run out is copied unchanged.
    for (QChar c : Comando) {
        if (c == u'?' && Proximo < Valores.size())
            Saida += TextoSql(Valores[Proximo++]);
        else
            Saida += c;
    }
    return Saida;
}

} // namespace

bool InterpretaTabelaCodigos(const QByteArray& Conteudo, QList<TLinhaCodRet>& Linhas, QString* Erro) {
    Linhas.clear();
    const QList<QByteArray> Brutas = Conteudo.split('\n');
    // Skipped lines are counted too, so n + 1 in the message is the line's number in the file.
    for (qsizetype n = 0; n < Brutas.size(); ++n) {
        QString Linha = DeCp1252(Brutas[n]);
        if (Linha.endsWith(u'\r'))
            Linha.chop(1);
        // The "#" counts only as the very first character. The empty piece that split gives after
        // a final line break is dropped here as well.
        if (Linha.trimmed().isEmpty() || Linha.startsWith(u'#'))
            continue;
        // Empty columns are kept: "a||b" gives three, the middle one empty.
        const QStringList Colunas = Linha.split(u'|');
        if (Colunas.size() != QtdeColunas) {
            if (Erro)
                *Erro = QStringLiteral("linha %1: %2 colunas em vez de %3")
                            .arg(n + 1)
                            .arg(Colunas.size())
                            .arg(QtdeColunas);
            // All or nothing: the good rows read before the bad line are dropped too.
            Linhas.clear();
            return false;
        }
        // The values fill the fields by position, so the order of the struct must stay that of the
        // data file.
        Linhas.append({Colunas[0].trimmed(), Colunas[1].trimmed(), Colunas[2].trimmed(), Colunas[3].trimmed(),
                       Colunas[4].trimmed(), Colunas[5].trimmed(), Colunas[6].trimmed(), Colunas[7].trimmed(),
                       Colunas[8].trimmed(), Colunas[9].trimmed(), Colunas[10].trimmed()});
    }
    return true;
}

QList<TLinhaCodRet> LeTabelaCodigos() {
    QFile Arquivo(QStringLiteral(":/codret.txt"));
    QList<TLinhaCodRet> Linhas;
    // The parser's result is not looked at: a bad line leaves the list empty, just as a file that
    // does not open.
    if (Arquivo.open(QIODevice::ReadOnly))
        InterpretaTabelaCodigos(Arquivo.readAll(), Linhas);
    return Linhas;
}

const QList<TUnidadeFederacao>& UnidadesFederacao() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const QList<TUnidadeFederacao> Unidades = {
        {QStringLiteral("AC"), QStringLiteral("Acre")},
        {QStringLiteral("AL"), QStringLiteral("Alagoas")},
        {QStringLiteral("AM"), QStringLiteral("Amazonas")},
        {QStringLiteral("AP"), QStringLiteral("Amapá")},
        {QStringLiteral("BA"), QStringLiteral("Bahia")},
        {QStringLiteral("CE"), QStringLiteral("Ceará")},
        {QStringLiteral("DF"), QStringLiteral("Distrito Federal")},
        {QStringLiteral("ES"), QStringLiteral("Espírito Santo")},
        {QStringLiteral("GO"), QStringLiteral("Goiás")},
        {QStringLiteral("MA"), QStringLiteral("Maranhão")},
        {QStringLiteral("MG"), QStringLiteral("Minas Gerais")},
        {QStringLiteral("MS"), QStringLiteral("Mato Grosso do Sul")},
        {QStringLiteral("MT"), QStringLiteral("Mato Grosso")},
        {QStringLiteral("PA"), QStringLiteral("Pará")},
        {QStringLiteral("PB"), QStringLiteral("Paraíba")},
        {QStringLiteral("PE"), QStringLiteral("Pernambuco")},
        {QStringLiteral("PI"), QStringLiteral("Piauí")},
        {QStringLiteral("PR"), QStringLiteral("Paraná")},
        {QStringLiteral("RJ"), QStringLiteral("Rio de Janeiro")},
        {QStringLiteral("RN"), QStringLiteral("Rio Grande do Norte")},
        {QStringLiteral("RO"), QStringLiteral("Rondônia")},
        {QStringLiteral("RR"), QStringLiteral("Roraima")},
        {QStringLiteral("RS"), QStringLiteral("Rio Grande do Sul")},
        {QStringLiteral("SC"), QStringLiteral("Santa Catarina")},
        {QStringLiteral("SE"), QStringLiteral("Sergipe")},
        {QStringLiteral("SP"), QStringLiteral("São Paulo")},
        {QStringLiteral("TO"), QStringLiteral("Tocantins")},
    };
    return Unidades;
}

QString ComandoInsereCodRet() {
    return QStringLiteral("INSERT INTO CODRET (ANO, COD_RETENCAO, ANEXO, PF_PJ_AMBOS, REGIME, COMPROVANTE, "
                          "DEDUCAO, IN4, SUBJUDICE, NAT_DECLARANTE, RESUMO) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// The order must follow the column list of ComandoInsereCodRet, since values and placeholders are
// matched by position alone.
QStringList ValoresCodRet(const TLinhaCodRet& Linha) {
    return {Linha.Ano,       Linha.CodRetencao,   Linha.Anexo,   Linha.PfPjAmbos,
            Linha.Regime,    Linha.Comprovante,   Linha.Deducao, Linha.In4,
            Linha.SubJudice, Linha.NatDeclarante, Linha.Resumo};
}

QString ComandoInsereUf() {
    return QStringLiteral("INSERT INTO TABUF (SG_UF, NM_UF) VALUES (?, ?)");
}

QStringList ValoresUf(const TUnidadeFederacao& Uf) {
    return {Uf.Sigla, Uf.Nome};
}

namespace {

void InsereLinhas(TTransacaoFb& Transacao, const QString& Comando, const QList<QStringList>& Linhas) {
    // One statement serves all the rows; each row overwrites every parameter, as its list has one
    // value for each placeholder.
    TConsultaFb Insercao(&Transacao, Comando);
    for (const QStringList& Valores : Linhas) {
        for (int i = 0; i < Valores.size(); ++i)
            Insercao.Parametro(i + 1).SetTexto(Valores[i]);
        Insercao.Executa();
    }
}

} // namespace

void GravaTabelasReferencia(TTransacaoFb& Transacao) {
    QList<QStringList> Codigos, Unidades;
    for (const TLinhaCodRet& Linha : LeTabelaCodigos())
        Codigos.append(ValoresCodRet(Linha));
    for (const TUnidadeFederacao& Uf : UnidadesFederacao())
        Unidades.append(ValoresUf(Uf));
    InsereLinhas(Transacao, ComandoInsereCodRet(), Codigos);
    InsereLinhas(Transacao, ComandoInsereUf(), Unidades);
}

QStringList ComandosCargaTabelas(const QList<TLinhaCodRet>& Codigos) {
    QStringList Comandos;
    Comandos.reserve(Codigos.size() + UnidadesFederacao().size());
    for (const TLinhaCodRet& Linha : Codigos)
        Comandos.append(ComandoLiteral(ComandoInsereCodRet(), ValoresCodRet(Linha)));
    for (const TUnidadeFederacao& Uf : UnidadesFederacao())
        Comandos.append(ComandoLiteral(ComandoInsereUf(), ValoresUf(Uf)));
    return Comandos;
}

bool LeUnidadesCatalogo(QList<TUnidadeFederacao>& Unidades) {
    // Cleared first, so a false return leaves no states of an earlier call behind.
    Unidades.clear();
    TBancoFb* Banco = TColecao::ObtemBancoPrincipal();
    if (!Banco)
        return false;
    TTransacaoFb Transacao(Banco, ParametrosLeituraConfirmada);
    TConsultaFb Consulta(&Transacao, QStringLiteral("SELECT SG_UF, NM_UF FROM TABUF"));
    if (!TColecao::AbreDataSet(&Consulta))
        return false;
    // CHAR columns come padded with blanks.
    auto Texto = [&Consulta](int Posicao) {
        QString t = Consulta.Campo(Posicao).GetTexto();
        // Only the blanks at the end go; trimmed() would take leading ones as well.
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    };
    for (; !Consulta.Fim(); Consulta.Proximo())
        Unidades.append({Texto(1), Texto(2)});
    // The query is closed before the transaction it reads in is ended.
    Consulta.Fecha();
    if (Transacao.EmTransacao())
        Transacao.Confirma();
    return true;
}
