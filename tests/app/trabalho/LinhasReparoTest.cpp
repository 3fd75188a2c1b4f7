// The engine's lines of a repair in the program's words: the first phrase of a line that a table
// names, once, and the lines beyond the phrases of the first tables.

#include "LinhasReparo.h"

#include <gtest/gtest.h>

namespace {

// A line of a backup (Copia) or of a restore, and the text the program shows for it.
struct Caso {
    // Picks the function under test: true sends the line to TraduzLinhaCopiaReparo, false to
    // TraduzLinhaRestauracaoReparo. The two know different phrases, so "gbak:restoring table X"
    // marked true is expected back untouched, as is "gbak:writing table X" marked false.
    bool Copia;
    // Holds the raw line with its "gbak:" prefix, indentation and trailing blank, since these take
    // part in the comparison.
    QString Linha;
    // Compared exactly, blanks included; it equals Linha where no phrase applies. Accented letters
    // reach QString from a narrow literal, which Qt reads as UTF-8, so the source must stay in
    // that encoding.
    QString Texto;
};

// Taking the array by reference lets N be deduced, so a row can be added to a table without a
// count to update. EXPECT_EQ does not stop the loop: one run reports each row that differs, with
// its input line to identify it.
template <std::size_t N> void Confere(const Caso (&Casos)[N]) {
    for (const Caso& c : Casos)
        EXPECT_EQ(c.Copia ? TraduzLinhaCopiaReparo(c.Linha) : TraduzLinhaRestauracaoReparo(c.Linha), c.Texto)
            << c.Linha.toStdString();
}

} // namespace

// A translation may change words on both sides of a name or number that has to survive: in "gbak:
// 12 records written" the 12 and its indentation stay while the words around it change.
TEST(LinhasReparoTest, PrimeiraFraseDaLinhaTrocadaUmaVez) {
    // Trailing blanks differ by phrase: the one after "for backup" is dropped, while the one after
    // "Collations" is kept. Unknown lines and the empty line come back as given.
    const Caso Casos[] = {
        {true, "gbak:writing data for table VELT_ITENS", "gbak:escrevendo dados para a tabela VELT_ITENS"},
        {true, "gbak:writing parameter P_ITEM for stored procedure X",
         "gbak:escrevendo o parâmetro P_ITEM para stored procedure X"},
        {true, "gbak:readied database /d/V.FDB for backup ", "gbak:preparando o banco /d/V.FDB para backup"},
        {true, "gbak:    database /d/V.FDB has a page size of 8192 bytes.",
         "gbak:    o banco de dados /d/V.FDB tem um tamanho de página de 8192 bytes."},
        {true, "gbak:writing Collations ", "gbak:escrevendo Collations "},
        {true, "gbak:closing file, committing, and finishing. 74752 bytes written",
         "gbak:fechando arquivo ... salvando ... . 74752 bytes escritos"},
        // "writing domains" comes before "writing domain": the longer phrase wins.
        {true, "gbak:writing domains", "gbak:escrevendo domínios"},
        {true, "gbak:   12 records written", "gbak:   12 registros escritos"},
        {true, "gbak:something else entirely", "gbak:something else entirely"},
        {true, "gbak:restoring table X", "gbak:restoring table X"},
        {false, "gbak:restoring parameter P for stored procedure X",
         "gbak:restaurando o parâmetro P para stored procedure X"},
        {false, "gbak:restoring data for table VELTS", "gbak:restaurando dados para a tabela VELTS"},
        {false, "gbak:finishing, closing, and going home", "gbak:terminando ... fechando ..."},
        {false, "gbak:writing table X", "gbak:writing table X"},
        {false, "", ""},
    };
    // The table mixes both directions, as each row carries its own Copia.
    Confere(Casos);
}

// Several phrases here begin with another one, so which is tried first matters: were "writing
// table" matched before "writing table constraints", the line would keep the English "constraints"
// after "a tabela" instead of becoming "as constraints das tabelas".
TEST(LinhasReparoTest, LinhasDoMotorEmPortugues) {
    // Generators are worded differently in each direction, "value 4" in a backup and "value: 8" in
    // a restore, and the colon must survive. The lowercase "collations" gives the same text as the
    // capitalized one in the test above.
    const Caso Casos[] = {
        {true, "gbak:    writing view BUSCA_RESUMOS ", "gbak:    escrevendo a visão BUSCA_RESUMOS "},
        {true, "gbak:    table BUSCA_RESUMOS is a view ", "gbak:    a tabela BUSCA_RESUMOS é uma visão "},
        {true, "gbak:    writing argument for function RETIRA_ACENTOS ",
         "gbak:    escrevendo o argumento da função RETIRA_ACENTOS "},
        {true, "gbak:    writing function RETIRA_ACENTOS ", "gbak:    escrevendo a função RETIRA_ACENTOS "},
        {true, "gbak:writing functions ", "gbak:escrevendo funções "},
        {true, "gbak:    writing generator GEN_FONTE_DK value 4 ",
         "gbak:    escrevendo o gerador GEN_FONTE_DK valor 4 "},
        {true, "gbak:writing tables ", "gbak:escrevendo as tabelas "},
        {true, "gbak:writing table constraints ", "gbak:escrevendo as constraints das tabelas "},
        {true, "gbak:    writing table VELTS ", "gbak:    escrevendo a tabela VELTS "},
        {true, "gbak:writing stored procedures ", "gbak:escrevendo as store procedures "},
        {true, "gbak:writing triggers ", "gbak:escrevendo os triggers "},
        {true, "gbak:writing trigger messages ", "gbak:escrevendo as mensagens dos triggers "},
        {true, "gbak:    writing trigger TG_X ", "gbak:    escrevendo o trigger TG_X "},
        {true, "gbak:writing character sets ", "gbak:escrevendo Character Sets "},
        {true, "gbak:writing collations ", "gbak:escrevendo Collations "},
        {true, "gbak:writing security classes ", "gbak:escrevendo as classes de segurança "},
        {true, "gbak:writing packages ", "gbak:escrevendo os pacotes "},
        {true, "gbak:writing names mapping ", "gbak:escrevendo o mapeamento de nomes "},
        {false, "gbak:    table BUSCA_RESUMOS is a view ", "gbak:    a tabela BUSCA_RESUMOS é uma visão "},
        {false, "gbak:backup version is 10 ", "gbak:a versão da cópia é 10 "},
        {false, "gbak:transportable backup -- data in XDR format ",
         "gbak:arquivo transportável -- dados em formato XDR "},
        {false, "gbak:    activating and creating deferred index PK_VELTS ",
         "gbak:    ativando e criando o índice adiado PK_VELTS "},
        {false, "gbak:    restoring argument for function RETIRA_ACENTOS ",
         "gbak:    restaurando o argumento da função RETIRA_ACENTOS "},
        {false, "gbak:restoring function RETIRA_ACENTOS ", "gbak:restaurando a função RETIRA_ACENTOS "},
        {false, "gbak:restoring generator GEN_VELT_ITEM_DK value: 8 ",
         "gbak:restaurando o gerador GEN_VELT_ITEM_DK valor: 8 "},
        {false, "gbak:fixing views dbkey length ", "gbak:corrigindo o tamanho das chaves das visões "},
        {false, "gbak:updating ownership of packages, procedures and tables ",
         "gbak:atualizando os donos dos pacotes, procedimentos e tabelas "},
        {false, "gbak:adding missing privileges ", "gbak:adicionando os privilégios que faltam "},
        {false, "gbak:adjusting the ONLINE and FORCED WRITES flags ",
         "gbak:ajustando os modos ONLINE e FORCED WRITES "},
        {false, "gbak:adjusting system generators ", "gbak:ajustando os geradores do sistema "},
        {false, "gbak:something else entirely", "gbak:something else entirely"},
    };
    // The "is a view" line is listed once per direction with the same expected text, so a failure
    // there prints the same input line for either; the row's Copia tells them apart.
    Confere(Casos);
}
