/*
 * Puts the engine's backup and restore messages into Portuguese, one line at a time.
 * TraduzLinhaCopiaReparo and TraduzLinhaRestauracaoReparo each hand their own table to
 * TraduzLinhaReparo, which scans it from the top, stops at the first row whose phrase the line
 * holds and swaps only the pieces that row names, so the text around them survives. Row order is
 * therefore part of the logic. Nothing is kept between calls: the tables are constant.
 */
#include "LinhasReparo.h"

#include <iterator>

namespace {

// The longer phrase before the shorter one that it holds: the first phrase found wins.
const TTraducaoLinha TraducoesCopia[] = {
    {u"readied database", u"preparando o banco", {}, u"for backup ", u"para backup"},
    {u"creating file", u"criando o arquivo"},
    {u"has a page size of", u"tem um tamanho de página de", {}, u"database", u"o banco de dados", true},
    {u"writing domains", u"escrevendo domínios"},
    {u"starting transaction", u"iniciando transação"},
    {u"writing domain", u"escrevendo o domínio"},
    {u"writing column", u"escrevendo a coluna"},
    {u"writing tables", u"escrevendo as tabelas"},
    {u"writing table constraints", u"escrevendo as constraints das tabelas"},
    {u"writing table", u"escrevendo a tabela"},
    {u"writing stored procedures", u"escrevendo as store procedures"},
    {u"writing stored procedure", u"escrevendo a store procedure"},
    {u"writing parameter", u"escrevendo o parâmetro", {}, u"for", u"para"},
    {u"committing metadata", u"salvando metadata"},
    {u"writing index", u"escrevendo o índice"},
    {u"writing data for table", u"escrevendo dados para a tabela"},
    {u"records written", u"registros escritos"},
    {u"writing triggers", u"escrevendo os triggers"},
    {u"writing trigger messages", u"escrevendo as mensagens dos triggers"},
    {u"writing trigger", u"escrevendo o trigger"},
    {u"writing privilege for user", u"adicionando privilégio para o usuário"},
    {u"creating indexes", u"criando índices"},
    {u"writing shadow files", u"escrevendo arquivos espelhados"},
    {u"writing functions", u"escrevendo funções"},
    {u"writing types", u"escrevendo tipos"},
    {u"writing filters", u"escrevendo filtros"},
    {u"writing id generators", u"escrevendo geradores"},
    {u"writing generator", u"escrevendo o gerador", {}, u"value", u"valor"},
    {u"writing exceptions", u"escrevendo exceções"},
    {u"writing Character Sets", u"escrevendo Character Sets"},
    {u"writing Collations", u"escrevendo Collations ", u"writing Collations "},
    {u"writing referential constraints", u"escrevendo referential constraints"},
    {u"writing constraint", u"escrevendo a constraint"},
    {u"writing check constraints", u"escrevendo check constraints"},
    {u"writing SQL roles", u"escrevendo SQL roles"},
    {u"closing file, committing, and finishing",
     u"fechando arquivo ... salvando ... ",
     {},
     u"bytes written",
     u"bytes escritos"},
    // What the engine says besides.
    {u"writing argument for function", u"escrevendo o argumento da função"},
    {u"writing function", u"escrevendo a função"},
    {u"writing exception", u"escrevendo a exceção"},
    {u"writing view", u"escrevendo a visão"},
    {u"is a view", u"é uma visão", {}, u"table", u"a tabela", true},
    {u"writing character sets", u"escrevendo Character Sets"},
    {u"writing collations", u"escrevendo Collations"},
    {u"writing security classes", u"escrevendo as classes de segurança"},
    {u"writing packages", u"escrevendo os pacotes"},
    {u"writing names mapping", u"escrevendo o mapeamento de nomes"},
    {u"writing publication", u"escrevendo a publicação"},
};

// Order matters here too. With "transportable backup -- data in" placed first, a line ending in
// "data in XDR format" would stop there and come out as "arquivo transportável -- dados em XDR
// format". The shorter row below still serves lines that name another format.
const TTraducaoLinha TraducoesRestauracao[] = {
    {u"created database", u"banco de dados criado"},
    {u"backup file is compressed", u"o arquivo é compactado"},
    {u"transportable backup -- data in XDR format", u"arquivo transportável -- dados em formato XDR"},
    {u"transportable backup -- data in", u"arquivo transportável -- dados em"},
    {u"opened file", u"arquivo aberto"},
    {u"started transaction", u"transação iniciada"},
    {u"restoring domain", u"restaurando o domínio"},
    {u"restoring column", u"restaurando a coluna"},
    {u"restoring table", u"restaurando a tabela"},
    {u"restoring stored procedure", u"restaurando a store procedure"},
    {u"restoring parameter", u"restaurando o parâmetro", {}, u"for", u"para"},
    {u"committing metadata", u"salvando metadata"},
    {u"restoring index", u"restaurando o índice"},
    {u"restoring data for table", u"restaurando dados para a tabela"},
    {u"records restored", u"registros restaurados"},
    {u"restoring trigger", u"restaurando o trigger"},
    {u"restoring privilege for user", u"restaurando privilégio para o usuário"},
    {u"creating indexes", u"criando índices"},
    {u"finishing, closing, and going home", u"terminando ... fechando ..."},
    // What the engine says besides.
    {u"backup version is", u"a versão da cópia é"},
    {u"activating and creating deferred index", u"ativando e criando o índice adiado"},
    {u"restoring argument for function", u"restaurando o argumento da função"},
    {u"restoring function", u"restaurando a função"},
    {u"restoring generator", u"restaurando o gerador", {}, u"value", u"valor"},
    {u"restoring exception", u"restaurando a exceção"},
    {u"restoring view", u"restaurando a visão"},
    {u"is a view", u"é uma visão", {}, u"table", u"a tabela", true},
    {u"restoring security class", u"restaurando a classe de segurança"},
    {u"restoring collation", u"restaurando a collation"},
    {u"restoring character set", u"restaurando o character set"},
    {u"restoring package", u"restaurando o pacote"},
    {u"restoring names mapping", u"restaurando o mapeamento de nomes"},
    {u"fixing views dbkey length", u"corrigindo o tamanho das chaves das visões"},
    {u"updating ownership of packages, procedures and tables",
     u"atualizando os donos dos pacotes, procedimentos e tabelas"},
    {u"adding missing privileges", u"adicionando os privilégios que faltam"},
    {u"adjusting the ONLINE and FORCED WRITES flags", u"ajustando os modos ONLINE e FORCED WRITES"},
    {u"adjusting system generators", u"ajustando os geradores do sistema"},
};

} // namespace

// Applies at most one row of Tabela. Quantidade must be its number of rows, since nothing else
// marks its end; with zero, or when no phrase is found, the line comes back in English as it was.
QString TraduzLinhaReparo(const QString& Linha, const TTraducaoLinha* Tabela, std::size_t Quantidade) {
    for (std::size_t i = 0; i < Quantidade; ++i) {
        const TTraducaoLinha& t = Tabela[i];
        // The phrase may lie anywhere in the line, and case counts: "writing Character Sets" and
        // "writing character sets" need a row each. An empty Frase would match every line and hide
        // the rows below it.
        if (!Linha.contains(t.Frase))
            continue;
        QString Texto = Linha;
        // Changes only the first occurrence; a phrase that is absent changes nothing and is no
        // error. Each call searches the text as the previous one left it.
        const auto Troca = [&Texto](QStringView De, QStringView Para) {
            if (const qsizetype p = Texto.indexOf(De); p >= 0)
                Texto.replace(p, De.size(), Para.toString());
        };
        // For a companion phrase that stands earlier in the sentence: "table X is a view" becomes
        // "a tabela X is a view" here and "a tabela X é uma visão" in the next step.
        if (!t.OutraFrase.isEmpty() && t.OutraAntes)
            Troca(t.OutraFrase, t.OutroSubstituto);
        // Frase decides whether the row applies, Alvo what is taken out of the line.
        Troca(t.Alvo.isEmpty() ? t.Frase : t.Alvo, t.Substituto);
        // This search sees text already partly in Portuguese, so OutraFrase must not occur in
        // Substituto, or it would be hit there first. "writing generator G value 5" is by now
        // "escrevendo o gerador G value 5" and ends as "escrevendo o gerador G valor 5".
        if (!t.OutraFrase.isEmpty() && !t.OutraAntes)
            Troca(t.OutraFrase, t.OutroSubstituto);
        return Texto;
    }
    return Linha;
}

// std::size counts the rows at compile time, so a row can be added to the table without touching
// this call.
QString TraduzLinhaCopiaReparo(const QString& Linha) {
    return TraduzLinhaReparo(Linha, TraducoesCopia, std::size(TraducoesCopia));
}

// Not interchangeable with the backup's function: only "committing metadata", "creating indexes"
// and "is a view" stand in both tables.
QString TraduzLinhaRestauracaoReparo(const QString& Linha) {
    return TraduzLinhaReparo(Linha, TraducoesRestauracao, std::size(TraducoesRestauracao));
}
