/*
 * Checks the two schema scripts twice: first as text, then as running databases. The text half
 * splits a script into commands, extracts object names, columns and parameter lists with small
 * parsers, and compares them with the names and positions the program binds. The database half
 * opens a database built from the scripts and calls the stored procedures through one shared
 * transaction, so a test sees its own writes before any commit. Tests that need further sources
 * save the declaration header first, because it takes source 1 and new sources are numbered after
 * it.
 */
#include "EsquemaBanco.h"
#include "BancoTest.h"
#include "BancosTeste.h"
#include "Cp1252.h"
#include "NomesArquivos.h"
#include "TabelaCodigos.h"
#include "Util.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// Uses the script divider of the database layer instead of cutting at semicolons, because
// procedure bodies hold semicolons of their own.
QStringList Comandos(const QString& Script) {
    QStringList Textos;
    for (const TComandoScriptFb& c : TScriptFb::Divide(Script))
        Textos.append(c.Texto);
    return Textos;
}

// The names a script creates, by kind: TABLE, VIEW, PROCEDURE, TRIGGER, SEQUENCE, FUNCTION and
// INDEX (named constraints included, since they create the index of that name).
QMap<QString, QSet<QString>> ObjetosCriados(const QString& Script) {
    // Anchored at the start of a command, so a name mentioned inside a body is not taken for a
    // created object. The optional words let "CREATE UNIQUE INDEX X" be filed under INDEX as X.
    static const QRegularExpression Criacao(
        QStringLiteral("^CREATE\\s+(?:(?:UNIQUE|ASCENDING|DESCENDING)\\s+)*"
                       "(TABLE|VIEW|PROCEDURE|INDEX|TRIGGER|SEQUENCE|FUNCTION)\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    // A table that declares "CONSTRAINT PK_FONTES PRIMARY KEY" adds PK_FONTES to the INDEX set,
    // which is where the index test looks for it.
    static const QRegularExpression Restricao(QStringLiteral("CONSTRAINT\\s+(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QSet<QString>> Objetos;
    for (const QString& Comando : Comandos(Script)) {
        const auto m = Criacao.match(Comando);
        // Commands that create nothing listed are skipped before the constraint scan, so a
        // constraint counts when it is named within a CREATE command and not in an ALTER TABLE.
        if (!m.hasMatch())
            continue;
        // Kind and name are stored in upper case because the tests look them up that way and the
        // pattern accepts either case.
        Objetos[m.captured(1).toUpper()].insert(m.captured(2).toUpper());
        for (auto r = Restricao.globalMatch(Comando); r.hasNext();)
            Objetos[QStringLiteral("INDEX")].insert(r.next().captured(1).toUpper());
    }
    return Objetos;
}

// The first word of each item of a list separated by commas outside parentheses.
QStringList PrimeirasPalavras(const QString& Lista) {
    QStringList Nomes;
    // Depth of open parentheses. In "REND NUMERIC(15,4), NOME VARCHAR(85)" the comma inside (15,4)
    // sits at depth 1 and does not split, so the result is REND, NOME.
    int Nivel = 0;
    QString Atual;
    auto Fecha = [&] {
        // Trimming comes first, or a line break before the name would make its first section
        // empty. Blank items are dropped, so an empty list gives no names.
        const QString Item = Atual.trimmed();
        if (!Item.isEmpty())
            Nomes.append(Item.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toUpper());
        Atual.clear();
    };
    for (QChar c : Lista) {
        if (c == u'(')
            ++Nivel;
        else if (c == u')')
            --Nivel;
        if (c == u',' && Nivel == 0)
            Fecha();
        else
            Atual += c;
    }
    // No comma follows the last item, so it has to be closed here or it would be lost.
    Fecha();
    return Nomes;
}

// The text between the parenthesis that opens at Inicio and the one that closes it.
QString EntreParenteses(const QString& Texto, qsizetype Inicio) {
    // Inicio must be the index of an opening parenthesis. For "(A (1), B) X" from 0 the depth goes
    // 1, 2, 1, 0, and the text returned is "A (1), B", without the outer pair. If the pair never
    // closes, the result is empty.
    int Nivel = 0;
    for (qsizetype i = Inicio; i < Texto.size(); ++i) {
        if (Texto[i] == u'(')
            ++Nivel;
        else if (Texto[i] == u')' && --Nivel == 0)
            return Texto.mid(Inicio + 1, i - Inicio - 1);
    }
    return {};
}

// Inicio is a piece of a regular expression, not plain text, and the closing \b makes it end on a
// whole word: a search for BUSCA_VELT_ITEM does not stop at BUSCA_VELT_ITEM_INI, because the
// underscore continues the word. The first match wins, and no match gives an empty text.
QString Comando(const QString& Script, const QString& Inicio) {
    const QRegularExpression Padrao(u'^' + Inicio + QStringLiteral("\\b"),
                                    QRegularExpression::CaseInsensitiveOption);
    for (const QString& c : Comandos(Script))
        if (Padrao.match(c).hasMatch())
            return c;
    return {};
}

// The parameters of a procedure as the database layer counts them: outputs first, then inputs.
QStringList Parametros(const QString& Script, const QString& Procedimento) {
    const QString Texto = Comando(Script, QStringLiteral("CREATE\\s+PROCEDURE\\s+") + Procedimento);
    // The header ends at the first AS standing as a whole word; cutting there keeps the
    // parentheses of the body out of the search below.
    const qsizetype Corpo = Texto.indexOf(QRegularExpression(QStringLiteral("\\bAS\\b")));
    const QString Cabecalho = Texto.left(Corpo);
    const qsizetype Retornos = Cabecalho.indexOf(QStringLiteral("RETURNS"));
    // Inputs are what stands before RETURNS, or the whole header when the procedure returns
    // nothing.
    const QString Entradas = Cabecalho.left(Retornos < 0 ? Cabecalho.size() : Retornos);
    QStringList Saida;
    if (Retornos >= 0)
        Saida = PrimeirasPalavras(EntreParenteses(Cabecalho, Cabecalho.indexOf(u'(', Retornos)));
    const qsizetype Abre = Entradas.indexOf(u'(');
    if (Abre >= 0)
        Saida += PrimeirasPalavras(EntreParenteses(Entradas, Abre));
    // "P (A INTEGER, B CHAR(1)) RETURNS (R INTEGER) AS" gives R, A, B. Index 0 of this list is
    // therefore parameter position 1 in the calls further down.
    return Saida;
}

QStringList ColunasTabela(const QString& Script, const QString& Tabela) {
    const QString Texto = Comando(Script, QStringLiteral("CREATE\\s+TABLE\\s+") + Tabela);
    QStringList Colunas = PrimeirasPalavras(EntreParenteses(Texto, Texto.indexOf(u'(')));
    // Named table constraints share the parentheses with the columns and would otherwise be listed
    // as a column called CONSTRAINT. The declared order of the columns is kept, since callers
    // compare positions.
    Colunas.removeIf([](const QString& c) { return c == u"CONSTRAINT"; });
    return Colunas;
}

QStringList Meses(const QString& Prefixo) {
    QStringList Nomes;
    // Thirteen names for a prefix, padded to two digits: "REND_" gives REND_01 to REND_13.
    for (int m = 1; m <= 13; ++m)
        Nomes.append(Prefixo + QStringLiteral("%1").arg(m, 2, 10, QChar(u'0')));
    return Nomes;
}

// Checks one direction only: objects beyond the expected ones are allowed. EXPECT rather than
// ASSERT lets one run report all the missing names.
void EsperaContidos(const QSet<QString>& Criados, const QStringList& Esperados, const char* Tipo) {
    for (const QString& Nome : Esperados)
        EXPECT_TRUE(Criados.contains(Nome)) << Tipo << " " << Nome.toStdString();
}

} // namespace

TEST(EsquemaBanco, ScriptsVemDoRecursoEmTextoSimples) {
    for (const QString& Script : {ScriptBancoPrincipal(), ScriptBancoDeclaracao()}) {
        // An empty script would pass the character loop without checking anything, so the size is
        // asserted first.
        ASSERT_GT(Script.size(), 1000);
        for (QChar c : Script)
            ASSERT_LT(c.unicode(), 128);
        // The program creates the file itself.
        EXPECT_FALSE(Script.contains(QRegularExpression(QStringLiteral("CREATE\\s+DATABASE"),
                                                        QRegularExpression::CaseInsensitiveOption)));
        EXPECT_TRUE(Script.contains(QStringLiteral("INSERT INTO VERSAO (ANO, VERSAO) VALUES (2007, 130);")));
    }
}

TEST(EsquemaBanco, CatalogoTemOsObjetosQueOProgramaUsa) {
    const auto Objetos = ObjetosCriados(ScriptBancoPrincipal());
    EsperaContidos(Objetos[u"TABLE"_s], {"VERSAO", "VELTS", "RESPONSAVEIS", "CODRET", "TABUF"}, "tabela");
    EsperaContidos(Objetos[u"PROCEDURE"_s], {"INCLUI_ATU_VELT"}, "procedure");
    // The whole list is compared, so a column added, dropped or moved fails here, while the table
    // check above asks only that the names exist.
    EXPECT_EQ(ColunasTabela(ScriptBancoPrincipal(), u"CODRET"_s),
              QStringList({"ANO", "COD_RETENCAO", "ANEXO", "PF_PJ_AMBOS", "RESUMO", "REGIME", "COMPROVANTE",
                           "DEDUCAO", "IN4", "SUBJUDICE", "NAT_DECLARANTE"}));
    // VELT_DK_OUT is the output and comes first. VELT_DK is the input that chooses between a new
    // row and an update, as the catalog test shows on a real database.
    EXPECT_EQ(Parametros(ScriptBancoPrincipal(), u"INCLUI_ATU_VELT"_s),
              QStringList({"VELT_DK_OUT", "VELT_DK",    "AN_RETENCA",  "DATA_GERA",         "DATA_EVENTO",
                           "TIPO_EVENTO", "IN_RETIFIC", "IN_ENCERRA",  "NR_DISQUETES",      "NR_ESTABES",
                           "IN_GERACAO",  "IN_ADM_FC",  "IN_ADVOGADO", "IN_NATUREZADECLAR", "IN_PF_PJ",
                           "NR_PF_PJ",    "NM_NM_EMPR", "NR_EST_RESP", "RESP_NO_CNPJ",      "RESP_PF",
                           "NM_RESP",     "ED_DDD",     "ED_TELEFONE", "ED_RAMAL",          "ED_FAX",
                           "ED_EMAIL",    "ARQUIVO"}));
}

TEST(EsquemaBanco, DeclaracaoTemOsObjetosQueOProgramaUsa) {
    const auto Objetos = ObjetosCriados(ScriptBancoDeclaracao());
    EsperaContidos(Objetos[u"TABLE"_s],
                   {"VERSAO", "CODRET", "TABUF", "VELTS", "FONTES", "BENEFICIARIOS", "VELT_ITENS",
                    "JUDICIAIS", "RESUMOS", "IMPITENS", "IMPCOMPS"},
                   "tabela");
    EsperaContidos(Objetos[u"VIEW"_s],
                   {"FONTES_IMPRESSAO", "BUSCA_RESUMO_TOTAL", "BUSCA_RESUMOS", "BUSCA_CODIGOS_DEC",
                    "BUSCA_BENEFICIARIOS", "BUSCA_BENEFICIARIOS_NOME"},
                   "view");
    EsperaContidos(Objetos[u"PROCEDURE"_s], {"INCLUI_ATU_VELT",        "ATU_VELT",
                                             "INCLUI_ATU_FONTE",       "EXCLUI_FONTE",
                                             "EXCLUI_TIPO_FONTE",      "INCLUI_ATU_RESUMO",
                                             "TOTAL_VELT_ITENS",       "INSERE_IMPITENS",
                                             "BUSCA_VELT_ITENS",       "BUSCA_VELT_ITENS_CHAVE",
                                             "BUSCA_VELT_ITENS_BENEF", "BUSCA_VELT_ITEM",
                                             "BUSCA_VELT_ITEM_INI",    "BUSCA_VELT_ITEM_ANT",
                                             "BUSCA_VELT_ITEM_PROX",   "BUSCA_VELT_ITEM_FIM",
                                             "VELT_ITENS_DO_BENEF",    "INCLUI_ATU_VELT_ITEM",
                                             "EXCLUI_VELT_ITEM",       "INCLUI_ATU_JUDICIAL",
                                             "BUSCA_BENEFICIARIO",     "BUSCA_BENEFICIARIO_PROX",
                                             "BUSCA_BENEFICIARIO_ANT", "INCLUI_ATU_COMPROV_PF",
                                             "BUSCA_COMPROV_PF",       "INCLUI_ATU_COMPROV_PJ",
                                             "BUSCA_COMPROV_PJ",       "INCLUI_ATU_COMPROV_PJ_COMPL",
                                             "BUSCA_COMPROV_PJ_COMPL", "INCLUI_ATU_COMPENSAVEL",
                                             "BUSCA_COMPENSAVEL"},
                   "procedure");
    // The indexes the statistics run and the search plans name.
    EsperaContidos(Objetos[u"INDEX"_s],
                   {"PK_FONTES", "PK_RESUMOS", "PK_BENEFICIARIOS", "BENEFICIARIOS_IDX1", "BENEFICIARIOS_IDX2",
                    "VELT_ITENS_IDX1", "VELT_ITENS_IDX2", "VELT_ITENS_IDX3", "VELT_ITENS_IDX4",
                    "PK_VELT_ITENS", "PK_JUDICIAIS", "IMPITENS_IDX1"},
                   "index");
    EXPECT_EQ(ColunasTabela(ScriptBancoDeclaracao(), u"FONTES"_s),
              QStringList({"FONTE_DK", "IN_PF_PJ", "NR_PF_PJ", "NM_NM_EMPR", "IN_TIPO", "IN_PF_PJ_ADVOGADO",
                           "NR_ADVOGADO", "NM_ADVOGADO"}));
}

// The program reads and writes the monthly and judicial values by position only.
TEST(EsquemaBanco, ValoresDosItensNasPosicoesQueOProgramaUsa) {
    const QString Script = ScriptBancoDeclaracao();
    // Three groups of 13 names, 39 in all, in the order in which parameters, result columns and
    // table columns must hold them.
    const QStringList Valores = Meses(u"REND_"_s) + Meses(u"DED_"_s) + Meses(u"IRRF_"_s);

    const QStringList Gravacao = Parametros(Script, u"INCLUI_ATU_VELT_ITEM"_s);
    // 54 is 7 leading parameters, 39 values and 8 trailing ones. The leading 7 are two outputs and
    // five inputs that identify the item.
    ASSERT_EQ(Gravacao.size(), 54);
    EXPECT_EQ(Gravacao.mid(0, 7), QStringList({"VELT_ITEM_DK_OUT", "RESULTADO", "VELT_ITEM_DK", "E_FONTE_DK",
                                               "TRIB_TRIBU", "E_IN_PF_PJ", "E_NR_PF_PJ"}));
    EXPECT_EQ(Gravacao.mid(7, 39), Valores); // positions 8 to 46
    // Index 46 is position 47. TItemTeste values are sent to these same numbers by Grava: name at
    // 47, process at 48, action at 51, duplicate control at 52 and the former beneficiary at 53
    // and 54.
    EXPECT_EQ(Gravacao.mid(46), QStringList({"NM_NM_EMPR", "E_PROCESSO", "E_VARA", "E_MUNICIPIO", "ACAO",
                                             "CONTROLA_DUPLICATAS", "E_IN_PF_PJ_ANT", "E_NR_PF_PJ_ANT"}));

    // After a save, parameter positions 4 to (count - 4) go into result columns 2 onward.
    const QStringList Copiados = Gravacao.mid(3, Gravacao.size() - 7);
    for (const char* Leitura : {"BUSCA_VELT_ITENS", "BUSCA_VELT_ITENS_CHAVE", "BUSCA_VELT_ITENS_BENEF",
                                "BUSCA_VELT_ITEM", "BUSCA_VELT_ITEM_INI", "BUSCA_VELT_ITEM_ANT",
                                "BUSCA_VELT_ITEM_PROX", "BUSCA_VELT_ITEM_FIM", "VELT_ITENS_DO_BENEF"}) {
        const QStringList Todos = Parametros(Script, QString::fromLatin1(Leitura));
        // TEM_SUBJUDICE is the last output, and outputs come first in the list, so cutting after
        // it leaves the result columns without the inputs. If it is missing, indexOf gives -1, the
        // cut is empty and the size check below stops the test.
        const qsizetype Entradas = Todos.indexOf(u"TEM_SUBJUDICE"_s) + 1;
        const QStringList Colunas = Todos.mid(0, Entradas);
        // 49 columns are the item key, the 47 copied names and TEM_SUBJUDICE. A new column has to
        // be added to all nine procedures and to the save parameters together.
        ASSERT_EQ(Colunas.size(), 49) << Leitura;
        EXPECT_EQ(Colunas[0], u"VELT_ITEM_DK") << Leitura;
        EXPECT_EQ(Colunas.mid(1, Copiados.size()), Copiados) << Leitura;
        EXPECT_EQ(Colunas.mid(5, 39), Valores) << Leitura; // columns 6 to 44
    }

    const QStringList Judiciais = ColunasTabela(Script, u"JUDICIAIS"_s);
    // One key and 78 values.
    ASSERT_EQ(Judiciais.size(), 79);
    EXPECT_EQ(Judiciais[0], u"E_VELT_ITEM_DK");
    const QStringList Judicial = Parametros(Script, u"INCLUI_ATU_JUDICIAL"_s);
    // The 79 columns of the table in their own order, then ACAO and EXCLUIR. There is no output in
    // front, so a parameter position equals the column position.
    ASSERT_EQ(Judicial.size(), 81);
    EXPECT_EQ(Judicial.mid(0, 79), Judiciais); // values at positions 2 to 79
    EXPECT_EQ(Judicial.mid(79), QStringList({"ACAO", "EXCLUIR"}));
    // The table holds five columns before the values, as the result of the read procedures does,
    // so the values start at column 6 in both.
    EXPECT_EQ(ColunasTabela(Script, u"VELT_ITENS"_s).mid(5, 39), Valores);
}

TEST(EsquemaBanco, ParametrosDasGravacoesDaDeclaracao) {
    const QString Script = ScriptBancoDeclaracao();
    // The catalog has a procedure of the same name with another list. This one has no key and no
    // ARQUIVO, because a declaration database holds a single header, and it takes IN_TIPO.
    EXPECT_EQ(Parametros(Script, u"INCLUI_ATU_VELT"_s),
              QStringList({"AN_RETENCA",  "DATA_GERA",   "IN_RETIFIC",        "IN_ENCERRA",  "NR_DISQUETES",
                           "NR_ESTABES",  "IN_GERACAO",  "IN_ADM_FC",         "IN_ADVOGADO", "DATA_EVENTO",
                           "TIPO_EVENTO", "IN_TIPO",     "IN_NATUREZADECLAR", "IN_PF_PJ",    "NR_PF_PJ",
                           "NM_NM_EMPR",  "NR_EST_RESP", "RESP_NO_CNPJ",      "RESP_PF",     "NM_RESP",
                           "ED_DDD",      "ED_TELEFONE", "ED_RAMAL",          "ED_FAX",      "ED_EMAIL"}));
    EXPECT_EQ(Parametros(Script, u"INCLUI_ATU_RESUMO"_s),
              QStringList({"E_FONTE_DK", "TOT_BENEF", "TOT_REND", "TOT_DED", "TOT_IRRF", "TOT_ANO_ATU",
                           "TOT_ANO_ANT", "TOT_REND_SUBJUD", "TOT_DED_SUBJUD", "TOT_IRRF_SUBJUD",
                           "TOT_DEP_SUBJUD", "OK"}));
    EXPECT_EQ(Parametros(Script, u"INCLUI_ATU_FONTE"_s),
              QStringList({"FONTE_DK_OUT", "FONTE_DK", "IN_PF_PJ", "NR_PF_PJ", "NM_NM_EMPR", "IN_TIPO",
                           "IN_PF_PJ_ADVOGADO", "NR_ADVOGADO", "NM_ADVOGADO"}));
    EXPECT_EQ(
        Parametros(Script, u"INCLUI_ATU_COMPROV_PF"_s),
        QStringList({"RESULTADO", "CONTROLA_DUPLICATAS", "NR_PF", "Q2NT", "Q3L2", "Q3L3", "Q3L4", "Q4L1",
                     "Q4L2", "Q4L3", "Q4L4", "Q4L5", "Q4L7", "Q4L8", "Q4L8DESCR", "INFO_COMPL"}));
    EXPECT_EQ(Parametros(Script, u"EXCLUI_VELT_ITEM"_s),
              QStringList({"FONTE_DK", "VELT_ITEM_DK", "E_IN_PF_PJ", "E_NR_PF_PJ"}));
    // The import test calls it with no arguments. A missing procedure would also give an empty
    // list here; its presence is checked with the other procedures above.
    EXPECT_TRUE(Parametros(Script, u"INSERE_IMPITENS"_s).isEmpty());
}

TEST(EsquemaBanco, ScriptsSeparamEmComandosCompletos) {
    for (const QString& Script : {ScriptBancoPrincipal(), ScriptBancoDeclaracao()}) {
        const QStringList Todos = Comandos(Script);
        ASSERT_FALSE(Todos.isEmpty());
        for (const QString& c : Todos) {
            // Every procedure and trigger body arrives whole.
            if (c.contains(QRegularExpression(QStringLiteral("^CREATE\\s+(PROCEDURE|TRIGGER|FUNCTION)")))) {
                // A body cut at one of its inner semicolons would end in some other word.
                EXPECT_TRUE(c.endsWith(u"END")) << c.left(60).toStdString();
            }
        }
        // Also shows that the divider leaves no stray piece after the final command.
        EXPECT_EQ(Todos.last(), u"COMMIT");
    }
}

// ---------------------------------------------------------------------------------------------
// The scripts run on real databases.

namespace {

// The catalog and the template as the program builds them from these scripts, built once and
// copied for each test.
class TEsquemaCatalogo : public TBancoTeste {
protected:
    void SetUp() override {
        // Has to come before AbreBanco, which is given the path of the file this call provides.
        BancosTeste::CriaCatalogoDoEsquema();
        AbreBanco(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()));
    }
};

// One item as the items collection sends it: inputs by position, outputs first.
struct TItemTeste {
    // Only the number is required. The setters return the object so that calls can be chained, and
    // the defaults below describe an item of source 1, code 0561, beneficiary type 1 and action 2.
    // The setters change the object in place, so a shared item must be copied before it is varied.
    explicit TItemTeste(const QString& Numero) : FNumero(Numero) {}
    TItemTeste& Chave(qint64 v) {
        FChave = v;
        return *this;
    }
    TItemTeste& Fonte(int v) {
        FFonte = v;
        return *this;
    }
    TItemTeste& Codigo(const QString& v) {
        FCodigo = v;
        return *this;
    }
    TItemTeste& Tipo(const QString& v) {
        FTipo = v;
        return *this;
    }
    TItemTeste& Nome(const QString& v) {
        FNome = v;
        return *this;
    }
    TItemTeste& RendimentoJaneiro(qint64 v) {
        FRendimentoJaneiro = v;
        return *this;
    }
    TItemTeste& Processo(const QString& v) {
        FProcesso = v;
        return *this;
    }
    TItemTeste& Acao(int v) {
        FAcao = v;
        return *this;
    }
    TItemTeste& ControlaDuplicatas(int v) {
        FControlaDuplicatas = v;
        return *this;
    }
    TItemTeste& Anterior(const QString& Tipo, const QString& Numero) {
        FTipoAnterior = Tipo;
        FNumeroAnterior = Numero;
        return *this;
    }

    QString FNumero;
    qint64 FChave = 0; // 0 sends null
    int FFonte = 1;
    QString FCodigo = QStringLiteral("0561");
    QString FTipo = QStringLiteral("1");
    QString FNome;
    qint64 FRendimentoJaneiro = 0; // ten-thousandths
    QString FProcesso;
    // What to do when the item is already stored: 2 replaces its values, 3 adds to them, 0 and 1
    // leave it as it is. An item that is not stored yet is inserted even with action 0.
    int FAcao = 2;
    // With 1, an item already brought by the current import is refused with result 4, whatever the
    // source of the first copy was: initial load or the same file.
    int FControlaDuplicatas = 0;
    QString FTipoAnterior;
    QString FNumeroAnterior;
};

// Outputs of the save. Resultado is 1 for a new item, 2 for replaced values, 3 for summed values,
// 0 for a stored item left alone and 4 for a repetition within an import. Chave is the key of the
// item found or created.
struct TGravacao {
    qint64 Chave;
    qint64 Resultado;
};

class TEsquemaDeclaracao : public TBancoTeste {
protected:
    void SetUp() override {
        BancosTeste::CriaModeloDoEsquema();
        AbreBanco(BancosTeste::ArquivoDados(NomeBancoModelo.toString()));
        // Prepared once on the open transaction and reused by Grava for all the items of a test.
        Item = std::make_unique<TProcedimentoFb>(Transacao.get(), QStringLiteral("INCLUI_ATU_VELT_ITEM"));
    }

    TGravacao Grava(const TItemTeste& i) {
        TProcedimentoFb& p = *Item;
        // The procedure object keeps its values between calls, so without this an item would
        // inherit the key, name or process of the one saved before it.
        p.LimpaParametros();
        // Without a key the parameter stays null and the procedure searches by source, code,
        // beneficiary and process data.
        if (i.FChave > 0)
            p.Parametro(3).SetInteiro(i.FChave);
        p.Parametro(4).SetInteiro(i.FFonte);
        p.Parametro(5).SetTexto(i.FCodigo);
        p.Parametro(6).SetTexto(i.FTipo);
        p.Parametro(7).SetTexto(i.FNumero);
        // January is position 8, the first of the 39 values. The other 38 are left unset.
        p.Parametro(8).SetMonetario(i.FRendimentoJaneiro);
        if (!i.FNome.isEmpty())
            p.Parametro(47).SetTexto(i.FNome);
        if (!i.FProcesso.isEmpty())
            p.Parametro(48).SetTexto(i.FProcesso);
        p.Parametro(51).SetInteiro(i.FAcao);
        p.Parametro(52).SetInteiro(i.FControlaDuplicatas);
        // The former beneficiary is a pair: type and number are sent together or not at all.
        if (!i.FTipoAnterior.isEmpty()) {
            p.Parametro(53).SetTexto(i.FTipoAnterior);
            p.Parametro(54).SetTexto(i.FNumeroAnterior);
        }
        p.Executa();
        // Positions 1 and 2 are the outputs, filled by the execution above.
        return {p.Parametro(1).GetInteiro(), p.Parametro(2).GetInteiro()};
    }

    void Executa(const QString& Sql) {
        // Runs on the test's transaction and does not commit; tests call ConfirmaRetendo where a
        // commit is needed.
        TConsultaFb c(Transacao.get(), Sql);
        c.Executa();
    }

    // The declaration's own header, which also fills source 1.
    void GravaCabecalho() {
        TProcedimentoFb p(Transacao.get(), QStringLiteral("INCLUI_ATU_VELT"));
        p.ParametroPorNome(u"AN_RETENCA"_s).SetTexto(u"2006"_s);
        p.ParametroPorNome(u"IN_RETIFIC"_s).SetTexto(u"O"_s);
        p.ParametroPorNome(u"IN_ENCERRA"_s).SetTexto(u"0"_s);
        // Kind 0 is shared with the funds, so removing all sources of that kind has to make an
        // exception for this one.
        p.ParametroPorNome(u"IN_TIPO"_s).SetInteiro(0);
        p.ParametroPorNome(u"IN_PF_PJ"_s).SetTexto(u"2"_s);
        p.ParametroPorNome(u"NR_PF_PJ"_s).SetTexto(u"123456780001"_s);
        p.ParametroPorNome(u"NM_NM_EMPR"_s).SetTexto(u"EMPRESA DECLARANTE"_s);
        p.Executa();
    }

    // FONTE_DK is left null, so the procedure creates a source and returns its key. Tipo is 0 for
    // a fund and 1 for a court annex. After GravaCabecalho the first two calls give 2 and 3.
    int NovaFonte(const QString& Numero, int Tipo) {
        TProcedimentoFb p(Transacao.get(), QStringLiteral("INCLUI_ATU_FONTE"));
        p.ParametroPorNome(u"IN_PF_PJ"_s).SetTexto(u"2"_s);
        p.ParametroPorNome(u"NR_PF_PJ"_s).SetTexto(Numero);
        p.ParametroPorNome(u"NM_NM_EMPR"_s).SetTexto(u"ANEXO "_s + Numero);
        p.ParametroPorNome(u"IN_TIPO"_s).SetInteiro(Tipo);
        p.Executa();
        return int(p.ParametroPorNome(u"FONTE_DK_OUT"_s).GetInteiro());
    }

    // The single value of a query on the test's own transaction (it sees what is not committed).
    QString Valor(const QString& Sql) {
        TConsultaFb c(Transacao.get(), Sql);
        c.Abre();
        // The marker tells "no row" apart from a row with an empty value. Trimming removes the
        // padding that fixed-width CHAR columns carry.
        return c.Fim() ? QStringLiteral("<vazio>") : c.Campo(1).GetTexto().trimmed();
    }

    // The rows of a selectable procedure or view: the given columns, joined by "|".
    QStringList Linhas(const QString& Sql, const QStringList& Colunas) {
        TConsultaFb c(Transacao.get(), Sql);
        // Null is written as a marker of its own, so an expected "2|123456789|<nulo>" cannot be
        // met by an empty name. Rows keep the order in which the query returns them.
        QStringList Saida;
        for (c.Abre(); !c.Fim(); c.Proximo()) {
            QStringList Valores;
            for (const QString& Coluna : Colunas)
                Valores.append(c.CampoPorNome(Coluna).EhNulo() ? u"<nulo>"_s
                                                               : c.CampoPorNome(Coluna).GetTexto().trimmed());
            Saida.append(Valores.join(u'|'));
        }
        return Saida;
    }

    std::unique_ptr<TProcedimentoFb> Item;
};

} // namespace

TEST_F(TEsquemaCatalogo, VersaoReferenciasEDeclaracoes) {
    EXPECT_EQ(Valor(u"SELECT ANO || '/' || VERSAO FROM VERSAO"_s), u"2007/130");
    // Compares with the code table the program reads, so a row lost while filling CODRET shows up
    // here.
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM CODRET"_s), QString::number(LeTabelaCodigos().size()));
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM TABUF"_s), u"27");
    // The scripts are plain ASCII, so the accented names in this and the next check show that the
    // reference data reaches the tables with its characters intact.
    EXPECT_EQ(Valor(u"SELECT NM_UF FROM TABUF WHERE SG_UF = 'SP'"_s), u"São Paulo");
    EXPECT_EQ(
        Valor(u"SELECT RESUMO FROM CODRET WHERE ANO = '2006' AND COD_RETENCAO = '0561' AND ANEXO = '0'"_s),
        u"Rendimentos do trabalho assalariado no País e ausentes no exterior a serviço do País");
    // The version-100 upgrade of the program finds the rows it changes.
    TConsultaFb Atualizacao(Transacao.get(), u"UPDATE CODRET SET NAT_DECLARANTE = '0;1;2;3;4;5;6;7;8;9' "
                                             "WHERE (ANEXO = '0') AND (COD_RETENCAO = '5936')"_s);
    Atualizacao.Executa();
    EXPECT_EQ(Atualizacao.LinhasAfetadas(), 7);

    TProcedimentoFb Inclui(Transacao.get(), u"INCLUI_ATU_VELT"_s);
    auto Preenche = [&](const QString& Nome, const QString& Responsavel) {
        // Leaves VELT_DK null, which makes the first execution insert a row.
        Inclui.LimpaParametros();
        Inclui.ParametroPorNome(u"AN_RETENCA"_s).SetTexto(u"2006"_s);
        Inclui.ParametroPorNome(u"IN_ENCERRA"_s).SetTexto(u"1"_s);
        Inclui.ParametroPorNome(u"IN_PF_PJ"_s).SetTexto(u"2"_s);
        Inclui.ParametroPorNome(u"NR_PF_PJ"_s).SetTexto(u"123456780001"_s);
        Inclui.ParametroPorNome(u"NM_NM_EMPR"_s).SetTexto(Nome);
        Inclui.ParametroPorNome(u"ARQUIVO"_s)
            .SetTexto(u"Velt200712345678000195"
                      "2006.FDB"_s);
        Inclui.ParametroPorNome(u"RESP_PF"_s).SetTexto(u"111111111"_s);
        Inclui.ParametroPorNome(u"NM_RESP"_s).SetTexto(Responsavel);
    };
    Preenche(u"EMPRESA"_s, u"JOSÉ"_s);
    Inclui.Executa();
    const qint64 Chave = Inclui.ParametroPorNome(u"VELT_DK_OUT"_s).GetInteiro();
    EXPECT_GT(Chave, 0);
    Preenche(u"EMPRESA NOVA"_s, u"MARIA"_s);
    // Must follow Preenche, which clears the parameters. With the key set, the same procedure
    // updates the row instead of adding one.
    Inclui.ParametroPorNome(u"VELT_DK"_s).SetInteiro(Chave);
    Inclui.Executa();
    EXPECT_EQ(Inclui.ParametroPorNome(u"VELT_DK_OUT"_s).GetInteiro(), Chave);
    Transacao->Confirma();
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM VELTS"_s), u"1");
    // Both calls used the same RESP_PF, so the join also shows that the stored person was renamed
    // from JOSÉ to MARIA.
    EXPECT_EQ(Valor(u"SELECT D.NM_NM_EMPR || '/' || D.IN_ENCERRA || '/' || R.NM_RESP FROM VELTS D "
                    "LEFT JOIN RESPONSAVEIS R ON D.RESP_PF = R.NR_PF"_s),
              u"EMPRESA NOVA/1/MARIA");
}

TEST_F(TEsquemaDeclaracao, NomeConvertidoComoAPesquisaConverte) {
    // Every character of code page 1252 from the blank on, in names of at most 85 characters.
    QString Todos;
    // 224 codes less 0x7F leave 223. With one character per code, the loop below makes three names
    // of "N" plus 80, 80 and 63 characters, so the longest has 81.
    for (int c = 0x20; c <= 0xFF; ++c)
        if (c != 0x7F)
            Todos += CaractereCp1252(uchar(c));
    int Numero = 100000000;
    for (qsizetype i = 0; i < Todos.size(); i += 80) {
        // The N in front keeps the first name from opening with the blank 0x20.
        const QString Nome = u'N' + Todos.mid(i, 80);
        Grava(TItemTeste(QString::number(++Numero)).Nome(Nome));
        QString Esperado = Nome;
        // The expected text comes from the function the search uses, not from a fixed list, so the
        // column filled by the database and the program's folding cannot drift apart unnoticed.
        RetiraAcentos(Esperado);
        EXPECT_EQ(Valor(u"SELECT NM_NM_EMPR_CV FROM BENEFICIARIOS WHERE NR_PF_PJ = '%1'"_s.arg(Numero)),
                  Esperado.trimmed())
            << i;
    }
    // Renaming keeps it.
    Executa(u"UPDATE BENEFICIARIOS SET NM_NM_EMPR = 'Conceição Ávila' WHERE NR_PF_PJ = '100000001'"_s);
    // Number 100000001 is the first one saved above, since Numero is raised before use. Folding
    // removes accents and also raises to capitals.
    EXPECT_EQ(Valor(u"SELECT NM_NM_EMPR_CV FROM BENEFICIARIOS WHERE NR_PF_PJ = '100000001'"_s),
              u"CONCEICAO AVILA");
}

// Each character alone beside plain letters (a plain ASCII name is folded apart from the others)
// and beside an accented letter, stored by the save procedure and by a rename.
TEST_F(TEsquemaDeclaracao, CadaCaractereDoNomeConvertidoComoAPesquisaConverte) {
    const QString Acentuada = CaractereCp1252(0xE1); // á
    // A range apart from the one in the previous test. Two names for each of the 223 codes use
    // 200000001 to 200000446.
    int Numero = 200000000;
    for (int c = 0x20; c <= 0xFF; ++c) {
        if (c == 0x7F)
            continue;
        const QString Caractere = CaractereCp1252(uchar(c));
        for (const QString& Nome : {u"a"_s + Caractere + u"z"_s, Acentuada + Caractere + u"z"_s}) {
            QString Esperado = Nome;
            RetiraAcentos(Esperado);
            const QString Ni = QString::number(++Numero);
            Grava(TItemTeste(Ni).Nome(Nome));
            const QString Sql = u"SELECT NM_NM_EMPR_CV FROM BENEFICIARIOS WHERE NR_PF_PJ = '%1'"_s.arg(Ni);
            EXPECT_EQ(Valor(Sql), Esperado.trimmed()) << "0x" << QString::number(c, 16).toStdString();
            // The name goes in as a parameter because one of the characters is the apostrophe,
            // which would end a quoted literal.
            TConsultaFb Renomeia(Transacao.get(),
                                 u"UPDATE BENEFICIARIOS SET NM_NM_EMPR = ? WHERE NR_PF_PJ = ?"_s);
            // The doubled name differs from the saved one, so a converted column left over from
            // the insert would be caught.
            Renomeia.Parametro(1).SetTexto(Nome + Nome);
            Renomeia.Parametro(2).SetTexto(Ni);
            Renomeia.Executa();
            QString EsperadoDuplo = Nome + Nome;
            RetiraAcentos(EsperadoDuplo);
            EXPECT_EQ(Valor(Sql), EsperadoDuplo.trimmed()) << "0x" << QString::number(c, 16).toStdString();
        }
    }
}

// The natural key finds the item of the same process data, the lowest key among twins written
// around the procedure, and nothing for another source.
TEST_F(TEsquemaDeclaracao, ChaveNaturalAchaOItemDosMesmosDadosDoProcesso) {
    GravaCabecalho();
    const int Anexo = NovaFonte(u"987654320001"_s, 1);
    // The same source, code and beneficiary are saved with and without a process. The process is
    // part of the key, so this gives two items and both saves return 1.
    const TGravacao SemProcesso = Grava(TItemTeste(u"123456789"_s).RendimentoJaneiro(10'000));
    const TGravacao ComProcesso =
        Grava(TItemTeste(u"123456789"_s).Processo(u"P1"_s).RendimentoJaneiro(20'000));
    EXPECT_EQ(ComProcesso.Resultado, 1);
    EXPECT_NE(ComProcesso.Chave, SemProcesso.Chave);
    // The blanks around P1 are ignored in the search. Action 3 adds one ten-thousandth to 2.0000,
    // which is the 2.0001 read at the end of the test.
    EXPECT_EQ(Grava(TItemTeste(u"123456789"_s).Processo(u" P1 "_s).Acao(3).RendimentoJaneiro(1)).Chave,
              ComProcesso.Chave);
    TItemTeste NoAnexo(u"123456789"_s);
    NoAnexo.FFonte = Anexo;
    // The same number and code under another source is a new item, not a match for the one in
    // source 1.
    EXPECT_EQ(Grava(NoAnexo).Resultado, 1);

    // Twins have to be inserted directly, since the procedure would find the first one instead of
    // adding a second. Key 900 goes in before 800, so an answer of 800 shows that the lowest key
    // wins and not the oldest row.
    Executa(u"INSERT INTO VELT_ITENS (VELT_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
            "VALUES (900, 1, '3208', '1', '555555555')"_s);
    Executa(u"INSERT INTO VELT_ITENS (VELT_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
            "VALUES (800, 1, '3208', '1', '555555555')"_s);
    const TGravacao Gemeo =
        Grava(TItemTeste(u"555555555"_s).Codigo(u"3208"_s).Acao(3).RendimentoJaneiro(30'000));
    EXPECT_EQ(Gemeo.Chave, 800);
    EXPECT_EQ(Gemeo.Resultado, 3);
    EXPECT_EQ(Valor(u"SELECT REND_01 || '/' || REND_02 FROM VELT_ITENS WHERE VELT_ITEM_DK = 800"_s),
              u"3.0000/0.0000");
    EXPECT_EQ(Valor(u"SELECT REND_01 FROM VELT_ITENS WHERE VELT_ITEM_DK = %1"_s.arg(ComProcesso.Chave)),
              u"2.0001");
}

TEST_F(TEsquemaDeclaracao, GravaSubstituiSomaOuMantem) {
    GravaCabecalho();
    const TGravacao Nova = Grava(TItemTeste(u"123456789"_s).Nome(u"ANA"_s).RendimentoJaneiro(12'345'600));
    EXPECT_EQ(Nova.Resultado, 1);
    // The stored January value goes from 1234.5600 to 1.0000 by replacement, then to 3.5000 by
    // adding 2.5000. Action 1 then returns 0 and its 99.0000 is not stored.
    EXPECT_EQ(Grava(TItemTeste(u"123456789"_s).RendimentoJaneiro(10'000).Acao(2)).Resultado, 2);
    EXPECT_EQ(Grava(TItemTeste(u"123456789"_s).RendimentoJaneiro(25'000).Acao(3)).Resultado, 3);
    const TGravacao Mantido = Grava(TItemTeste(u"123456789"_s).RendimentoJaneiro(990'000).Acao(1));
    EXPECT_EQ(Mantido.Resultado, 0);
    EXPECT_EQ(Mantido.Chave, Nova.Chave);
    // The same digits as a company are another beneficiary.
    EXPECT_EQ(Grava(TItemTeste(u"123456789"_s).Codigo(u"1708"_s).Tipo(u"2"_s)).Resultado, 1);
    // Money survives exactly, the largest amount included.
    EXPECT_EQ(
        Grava(TItemTeste(u"123456789"_s).Codigo(u"3208"_s).RendimentoJaneiro(999'999'999'999'900)).Resultado,
        1);
    // Commits and keeps the same transaction in use, so the prepared Item can go on.
    Transacao->ConfirmaRetendo();

    // The rows come back by code: 0561, 1708, 3208. The reads below step through them with Proximo
    // and depend on that order.
    TConsultaFb Itens(Transacao.get(), u"SELECT * FROM BUSCA_VELT_ITENS_CHAVE(1)"_s);
    Itens.Abre();
    EXPECT_EQ(Itens.CampoPorNome(u"TRIB_TRIBU"_s).GetTexto(), u"0561");
    EXPECT_EQ(Itens.Campo(6).GetMonetario(), 35'000); // replaced by 1,00, then 2,50 added
    EXPECT_EQ(Itens.CampoPorNome(u"NM_NM_EMPR"_s).GetTexto(), u"ANA");
    Itens.Proximo();
    EXPECT_EQ(Itens.CampoPorNome(u"TRIB_TRIBU"_s).GetTexto(), u"1708");
    Itens.Proximo();
    // 99,999,999,999.99 in ten-thousandths, read from column 6, which is REND_01.
    EXPECT_EQ(Itens.Campo(6).GetMonetario(), 999'999'999'999'900);
    Itens.Fecha();
    EXPECT_EQ(Valor(u"SELECT TOTAL FROM TOTAL_VELT_ITENS(1)"_s), u"3");
    EXPECT_EQ(Linhas(u"SELECT * FROM BUSCA_CODIGOS_DEC"_s, {u"COD_RETENCAO"_s, u"ANEXO"_s}),
              QStringList({"0561|0", "1708|0", "3208|0"}));
    EXPECT_EQ(Valor(u"SELECT RESUMO FROM BUSCA_CODIGOS_DEC WHERE COD_RETENCAO = '1708'"_s),
              u"Remuneração de serviços profissionais prestados por pessoa jurídica");

    // Changing the beneficiary of a stored item by its key moves it, and the old beneficiary goes
    // once no item uses it.
    const TGravacao Movido = Grava(TItemTeste(u"222222222"_s)
                                       .Chave(Nova.Chave)
                                       .Codigo(u"0588"_s)
                                       .Nome(u"BIA"_s)
                                       .Anterior(u"1"_s, u"123456789"_s));
    // Action 2 is the default, so the move counts as a replacement. The unchanged key shows that
    // the row was updated in place.
    EXPECT_EQ(Movido.Resultado, 2);
    EXPECT_EQ(Movido.Chave, Nova.Chave);
    // ANA stays because the item of code 3208 still uses person 123456789. The company with the
    // same digits was saved without a name, hence the null.
    EXPECT_EQ(Linhas(u"SELECT * FROM BUSCA_BENEFICIARIOS"_s, {u"IN_PF_PJ"_s, u"NR_PF_PJ"_s, u"NM_NM_EMPR"_s}),
              QStringList({"1|123456789|ANA", "1|222222222|BIA", "2|123456789|<nulo>"}));
}

TEST_F(TEsquemaDeclaracao, RepeticoesNaImportacaoDepoisDaCargaInicial) {
    GravaCabecalho();
    // Initial load of a new declaration: no duplicate control.
    for (const char* n : {"100000001", "100000002", "100000003"})
        EXPECT_EQ(Grava(TItemTeste(QString::fromLatin1(n)).RendimentoJaneiro(10'000)).Resultado, 1);
    // The end of the load, as the items collection runs it on its one transaction.
    Executa(u"EXECUTE PROCEDURE INSERE_IMPITENS"_s);
    // Activating an inactive index builds it from the rows present, so it comes after the table
    // has been filled.
    Executa(u"alter index IMPITENS_IDX1 active"_s);
    // Firebird puts a change of schema into effect at the commit, so the index is usable from here
    // on.
    Transacao->ConfirmaRetendo();
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM IMPITENS"_s), u"3");

    // With duplicate control: what the load brought, or this import already, comes back as 4.
    EXPECT_EQ(Grava(TItemTeste(u"100000002"_s).ControlaDuplicatas(1)).Resultado, 4);
    // The code is part of what makes a repetition: the same beneficiary under 0588 is new, and is
    // refused only on its second arrival. Action 0 does not stop a new item from being stored.
    EXPECT_EQ(Grava(TItemTeste(u"100000002"_s).Codigo(u"0588"_s).Acao(0).ControlaDuplicatas(1)).Resultado, 1);
    EXPECT_EQ(Grava(TItemTeste(u"100000002"_s).Codigo(u"0588"_s).ControlaDuplicatas(1)).Resultado, 4);

    // A later import into the existing declaration: a stored item is reported, the user's choice
    // sums it once, and the file's own repetition comes back as 4.
    Executa(u"DELETE FROM IMPITENS"_s);
    // An empty IMPITENS is what marks a new import: the items are still stored, but none counts as
    // brought by this file.
    Transacao->ConfirmaRetendo();
    const TItemTeste Importado = TItemTeste(u"100000003"_s).RendimentoJaneiro(10'000).ControlaDuplicatas(1);
    // Decisao is a copy because Acao changes the object it is called on; Importado must keep
    // action 2 for the last save.
    TItemTeste Decisao = Importado;
    // Being told that the item exists does not record it as imported. If it did, the next call
    // would return 4 instead of summing.
    EXPECT_EQ(Grava(Decisao.Acao(0)).Resultado, 0);
    EXPECT_EQ(Grava(Decisao.Acao(3)).Resultado, 3);
    EXPECT_EQ(Grava(Importado).Resultado, 4);
    // 1.0000 from the initial load plus 1.0000 from the sum; the refused repetition added nothing.
    EXPECT_EQ(Valor(u"SELECT REND_01 FROM VELT_ITENS WHERE E_NR_PF_PJ = '100000003'"_s), u"2.0000");

    // The income-statement import does the same per beneficiary.
    TProcedimentoFb Comprovante(Transacao.get(), u"INCLUI_ATU_COMPROV_PF"_s);
    Comprovante.ParametroPorNome(u"CONTROLA_DUPLICATAS"_s).SetInteiro(1);
    Comprovante.ParametroPorNome(u"NR_PF"_s).SetTexto(u"100000003"_s);
    Comprovante.ParametroPorNome(u"Q3L2"_s).SetMonetario(10'000);
    Comprovante.Executa();
    EXPECT_EQ(Comprovante.ParametroPorNome(u"RESULTADO"_s).GetInteiro(), 1);
    // The parameters keep their values, so this is the same statement again. Here a repetition is
    // 3, where the item procedure uses 4.
    Comprovante.Executa();
    EXPECT_EQ(Comprovante.ParametroPorNome(u"RESULTADO"_s).GetInteiro(), 3);
    // With the control off, the stored statement is written over and the answer is 2.
    Comprovante.ParametroPorNome(u"CONTROLA_DUPLICATAS"_s).SetInteiro(0);
    Comprovante.Executa();
    EXPECT_EQ(Comprovante.ParametroPorNome(u"RESULTADO"_s).GetInteiro(), 2);
}

TEST_F(TEsquemaDeclaracao, BuscaDoItemJanelasEBeneficiarios) {
    GravaCabecalho();
    // The database is a fresh copy, so the keys run from 1 to 150 and number 300000000 + i has key
    // i + 1. The windows below are computed from that.
    for (int i = 0; i < 150; ++i)
        Grava(TItemTeste(QString::number(300000000 + i)).Nome(u"B%1"_s.arg(i)));
    Transacao->ConfirmaRetendo();

    auto Chaves = [&](const QString& Sql) {
        // Reduces a window to its row count, first key and last key. value() gives an empty text
        // for an index outside the list, so an empty window does not fail here.
        QStringList Ks = Linhas(Sql, {u"VELT_ITEM_DK"_s});
        return std::tuple(Ks.size(), Ks.value(0), Ks.value(Ks.size() - 1));
    };
    // A window holds at most 100 rows. PROX starts after the given key, so 50 rows follow key 100.
    EXPECT_EQ(Chaves(u"SELECT * FROM BUSCA_VELT_ITEM_INI(1)"_s), std::tuple(100, u"1"_s, u"100"_s));
    EXPECT_EQ(Chaves(u"SELECT * FROM BUSCA_VELT_ITEM_PROX(100, 1)"_s), std::tuple(50, u"101"_s, u"150"_s));
    // ANT leaves out the given key: before 101 come 1 to 100. The outer ORDER BY makes the first
    // and last rows the ends of the window.
    EXPECT_EQ(Chaves(u"SELECT * FROM BUSCA_VELT_ITEM_ANT(101, 1) ORDER BY VELT_ITEM_DK"_s),
              std::tuple(100, u"1"_s, u"100"_s));
    EXPECT_EQ(Chaves(u"SELECT * FROM BUSCA_VELT_ITEM_FIM(1) ORDER BY VELT_ITEM_DK"_s),
              std::tuple(100, u"51"_s, u"150"_s));
    // By key or by code and beneficiary: the item, then the next ones.
    EXPECT_EQ(Chaves(u"SELECT * FROM BUSCA_VELT_ITEM(140, 1, NULL, NULL, NULL, NULL, NULL, NULL)"_s),
              std::tuple(11, u"140"_s, u"150"_s));
    // Number 300000145 was saved with key 146, so five rows remain up to 150.
    EXPECT_EQ(Chaves(u"SELECT * FROM BUSCA_VELT_ITEM(NULL, 1, '0561', '1', '300000145', NULL, NULL, NULL)"_s),
              std::tuple(5, u"146"_s, u"150"_s));
    // Not stored: a stored beneficiary gives one row of key 0 with its name; else nothing.
    EXPECT_EQ(Linhas(u"SELECT * FROM BUSCA_VELT_ITEM(NULL, 1, '0588', '1', '300000007', '123', NULL, NULL)"_s,
                     {u"VELT_ITEM_DK"_s, u"TRIB_TRIBU"_s, u"NM_NM_EMPR"_s, u"E_PROCESSO"_s}),
              QStringList({"0|0588|B7|123"}));
    EXPECT_TRUE(
        Linhas(u"SELECT * FROM BUSCA_VELT_ITEM(NULL, 1, '0561', '1', '999999999', NULL, NULL, NULL)"_s,
               {u"VELT_ITEM_DK"_s})
            .isEmpty());
    // An unknown key gives no row at all, since there is no beneficiary in the call to build the
    // row of key 0 from.
    EXPECT_TRUE(Linhas(u"SELECT * FROM BUSCA_VELT_ITEM(999, 1, NULL, NULL, NULL, NULL, NULL, NULL)"_s,
                       {u"VELT_ITEM_DK"_s})
                    .isEmpty());

    auto Beneficiarios = [&](const QString& Sql) {
        QStringList Ns = Linhas(Sql, {u"NR_PF_PJ"_s});
        return std::tuple(Ns.size(), Ns.value(0), Ns.value(Ns.size() - 1));
    };
    // The given beneficiary is included: 300000140 to 300000149 are 10 rows. The third argument
    // caps the count, as the next check shows with 3.
    EXPECT_EQ(Beneficiarios(u"SELECT * FROM BUSCA_BENEFICIARIO('1', '300000140', 100)"_s),
              std::tuple(10, u"300000140"_s, u"300000149"_s));
    EXPECT_EQ(Beneficiarios(u"SELECT * FROM BUSCA_BENEFICIARIO('1', '300000140', 3)"_s),
              std::tuple(3, u"300000140"_s, u"300000142"_s));
    // Unlike PROX and ANT, this search needs its starting beneficiary to be stored; otherwise it
    // gives nothing, and both ends come out empty.
    EXPECT_EQ(Beneficiarios(u"SELECT * FROM BUSCA_BENEFICIARIO('1', '300000999', 100)"_s),
              std::tuple(0, u""_s, u""_s));
    EXPECT_EQ(Beneficiarios(u"SELECT * FROM BUSCA_BENEFICIARIO_PROX('1', '000000000')"_s),
              std::tuple(100, u"300000000"_s, u"300000099"_s));
    // Type sorts before number, so all persons of type 1 come before any position in type 2. The
    // last 100 of the 150 are 300000050 to 300000149.
    EXPECT_EQ(Beneficiarios(
                  u"SELECT * FROM BUSCA_BENEFICIARIO_ANT('2', '999999999999') ORDER BY IN_PF_PJ, NR_PF_PJ"_s),
              std::tuple(100, u"300000050"_s, u"300000149"_s));
}

// The item's flag follows its judicial row through every way of writing it: set by the first
// write, kept by the later ones, cleared with the row and set again when the row comes back.
TEST_F(TEsquemaDeclaracao, MarcaDeJudiciaisSegueALinhaDoItem) {
    GravaCabecalho();
    const TGravacao Gravado = Grava(TItemTeste(u"111111111"_s).Codigo(u"5936"_s));
    TProcedimentoFb Judicial(Transacao.get(), u"INCLUI_ATU_JUDICIAL"_s);
    Judicial.ParametroPorNome(u"E_VELT_ITEM_DK"_s).SetInteiro(Gravado.Chave);
    // Fills all 78 values after the key. Position 41 is DEP_JUD_01, and -2'500'000'000
    // ten-thousandths are -250000.0000, so the test covers a negative amount too.
    for (int Posicao = 2; Posicao <= 79; ++Posicao)
        Judicial.Parametro(Posicao).SetMonetario(Posicao == 41 ? -2'500'000'000 : 0);
    const QString Marca =
        u"SELECT TEM_SUBJUDICE FROM VELT_ITENS WHERE VELT_ITEM_DK = %1"_s.arg(Gravado.Chave);
    const QString Deposito =
        u"SELECT DEP_JUD_01 FROM JUDICIAIS WHERE E_VELT_ITEM_DK = %1"_s.arg(Gravado.Chave);
    EXPECT_EQ(Valor(Marca), u"0");
    // clang-format off
    const struct {
        // The steps share one item and build on each other, so their order matters. Replace gives
        // -250000, add doubles it, replace brings it back, EXCLUIR removes the row, and add
        // without a row inserts -250000 again instead of failing.
        int Acao, Excluir;
        const char *Marca, *Deposito;
    } Passos[] = {
        {2, 0, "1", "-250000.0000"},
        {3, 0, "1", "-500000.0000"},
        {2, 0, "1", "-250000.0000"},
        {2, 1, "0", "<vazio>"},
        {3, 0, "1", "-250000.0000"},
    };
    // clang-format on
    for (const auto& p : Passos) {
        SCOPED_TRACE(testing::Message() << "ACAO " << p.Acao << " EXCLUIR " << p.Excluir);
        // Only these two parameters change between steps; the key and the 78 values set above stay
        // in place.
        Judicial.ParametroPorNome(u"ACAO"_s).SetInteiro(p.Acao);
        Judicial.ParametroPorNome(u"EXCLUIR"_s).SetInteiro(p.Excluir);
        Judicial.Executa();
        EXPECT_EQ(Valor(Marca), QString::fromLatin1(p.Marca));
        EXPECT_EQ(Valor(Deposito), QString::fromLatin1(p.Deposito));
    }
}

TEST_F(TEsquemaDeclaracao, ExclusoesLevamOQuePertenceAoExcluido) {
    GravaCabecalho();
    EXPECT_EQ(Linhas(u"SELECT * FROM FONTES"_s, {u"FONTE_DK"_s, u"NR_PF_PJ"_s, u"IN_TIPO"_s}),
              QStringList({"1|123456780001|0"}));
    // Later statements write the keys 2 and 3 as literals, so they are verified right after the
    // sources are created.
    const int Fundo = NovaFonte(u"987654320001"_s, 0);
    const int Processo = NovaFonte(u"00000000000012345"_s, 1);
    EXPECT_EQ(Fundo, 2);
    EXPECT_EQ(Processo, 3);

    // This first item falls into source 1, the default. Person 111111111 therefore has items in
    // the declaration and in the fund, and 222222222 in the fund and in the process.
    Grava(TItemTeste(u"111111111"_s).Nome(u"SO NO FUNDO"_s));
    const TGravacao DoFundo = Grava(TItemTeste(u"111111111"_s).Fonte(Fundo).Codigo(u"6800"_s));
    Grava(TItemTeste(u"222222222"_s).Fonte(Fundo).Codigo(u"6800"_s).Nome(u"FUNDO E PROCESSO"_s));
    Grava(TItemTeste(u"222222222"_s).Fonte(Processo).Codigo(u"5936"_s).Processo(u"111"_s));
    Grava(TItemTeste(u"222222222"_s).Fonte(Processo).Codigo(u"5936"_s).Processo(u"222"_s));
    // Source, code and beneficiary are equal in the two items; only the processes 111 and 222 keep
    // them apart.
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM VELT_ITENS WHERE E_FONTE_DK = 3"_s), u"2");

    TProcedimentoFb Judicial(Transacao.get(), u"INCLUI_ATU_JUDICIAL"_s);
    Judicial.ParametroPorNome(u"E_VELT_ITEM_DK"_s).SetInteiro(DoFundo.Chave);
    for (int Posicao = 2; Posicao <= 79; ++Posicao)
        Judicial.Parametro(Posicao).SetMonetario(10'000);
    Judicial.ParametroPorNome(u"ACAO"_s).SetInteiro(2);
    Judicial.ParametroPorNome(u"EXCLUIR"_s).SetInteiro(0);
    Judicial.Executa();
    Judicial.ParametroPorNome(u"ACAO"_s).SetInteiro(3);
    Judicial.Executa();
    // The first call stores 1.0000 in all the values and the second, with action 3, adds 1.0000
    // more. EXCLUIR keeps its 0 from the first call.
    EXPECT_EQ(Valor(u"SELECT COMP_ANT_13 FROM JUDICIAIS"_s), u"2.0000");
    EXPECT_EQ(Valor(u"SELECT TEM_SUBJUDICE FROM VELT_ITENS WHERE VELT_ITEM_DK = %1"_s.arg(DoFundo.Chave)),
              u"1");

    TProcedimentoFb Resumo(Transacao.get(), u"INCLUI_ATU_RESUMO"_s);
    for (int Fonte : {1, Fundo, Processo}) {
        Resumo.ParametroPorNome(u"E_FONTE_DK"_s).SetInteiro(Fonte);
        Resumo.ParametroPorNome(u"TOT_BENEF"_s).SetMonetario(10'000);
        // Sources 1, 2 and 3 get 1.0000, 2.0000 and 3.0000, so the total view must show 6.0000 of
        // income, 3.0000 beneficiaries and 3 summaries.
        Resumo.ParametroPorNome(u"TOT_REND"_s).SetMonetario(Fonte * 10'000);
        Resumo.ParametroPorNome(u"OK"_s).SetInteiro(1);
        Resumo.Executa();
    }
    EXPECT_EQ(
        Linhas(u"SELECT * FROM BUSCA_RESUMO_TOTAL"_s, {u"TOT_BENEF"_s, u"TOT_REND"_s, u"OK"_s, u"TOTAL"_s}),
        QStringList({"3.0000|6.0000|1|3"}));
    // The fund is of kind 0 but is not source 1, so the filter leaves it out and returns the
    // declaration and the process.
    EXPECT_EQ(Linhas(u"select * from BUSCA_RESUMOS where ((IN_TIPO = 0) and (FONTE_DK = 1)) or IN_TIPO = 1"_s,
                     {u"FONTE_DK"_s, u"NR_PF_PJ"_s}),
              QStringList({"1|123456780001", "3|00000000000012345"}));

    TProcedimentoFb Comprovante(Transacao.get(), u"INCLUI_ATU_COMPROV_PF"_s);
    Comprovante.ParametroPorNome(u"CONTROLA_DUPLICATAS"_s).SetInteiro(0);
    Comprovante.ParametroPorNome(u"NR_PF"_s).SetTexto(u"111111111"_s);
    Comprovante.Executa();
    // Commits the setup before the removals start.
    Transacao->ConfirmaRetendo();

    // The fund goes with its items, their judicial rows, its summary and the beneficiary that had
    // items nowhere else.
    Executa(u"EXECUTE PROCEDURE EXCLUI_FONTE(2)"_s);
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM VELT_ITENS WHERE E_FONTE_DK = 2"_s), u"0");
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM JUDICIAIS"_s), u"0");
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM RESUMOS WHERE E_FONTE_DK = 2"_s), u"0");
    // Both persons still have an item outside the fund, so neither may disappear with it.
    EXPECT_EQ(Linhas(u"SELECT * FROM BUSCA_BENEFICIARIOS"_s, {u"NR_PF_PJ"_s}),
              QStringList({"111111111", "222222222"}));

    // The last item of a beneficiary takes it and its income statement along.
    const QString Chave = Valor(u"SELECT VELT_ITEM_DK FROM VELT_ITENS WHERE E_NR_PF_PJ = '111111111'"_s);
    // The item of 111111111 in the fund is already gone, so the key just read belongs to its last
    // item, the one in source 1.
    Executa(u"EXECUTE PROCEDURE EXCLUI_VELT_ITEM(1, %1, '1', '111111111')"_s.arg(Chave));
    // 222222222 is still held by its two items in the process.
    EXPECT_EQ(Linhas(u"SELECT * FROM BUSCA_BENEFICIARIOS"_s, {u"NR_PF_PJ"_s}), QStringList({"222222222"}));
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM COMPROV_PF"_s), u"0");

    // Every court annex goes; the declaration itself, of kind 0 too, stays with the fund kind.
    Executa(u"EXECUTE PROCEDURE EXCLUI_TIPO_FONTE(1)"_s);
    Executa(u"EXECUTE PROCEDURE EXCLUI_TIPO_FONTE(0)"_s);
    // The fund was removed earlier and the process by the call for kind 1, so the call for kind 0
    // meets only the declaration, which has to stay.
    EXPECT_EQ(Linhas(u"SELECT * FROM FONTES"_s, {u"FONTE_DK"_s}), QStringList({"1"}));
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM BENEFICIARIOS"_s), u"0");
    // Of the three summaries, those of sources 2 and 3 went with their sources; the one of the
    // declaration remains although its items are gone.
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM RESUMOS"_s), u"1");
}
