#include "EsquemaBanco.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The names a script creates, by kind: TABLE, VIEW, PROCEDURE, TRIGGER, SEQUENCE, FUNCTION and
// INDEX (named constraints included, since they create the index of that name).
QMap<QString, QSet<QString>> ObjetosCriados(const QString& Script) {
    static const QRegularExpression Criacao(
        QStringLiteral("^CREATE\\s+(?:(?:UNIQUE|ASCENDING|DESCENDING)\\s+)*"
                       "(TABLE|VIEW|PROCEDURE|INDEX|TRIGGER|SEQUENCE|FUNCTION)\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression Restricao(QStringLiteral("CONSTRAINT\\s+(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QSet<QString>> Objetos;
    for (const QString& Comando : SeparaComandosScript(Script)) {
        const auto m = Criacao.match(Comando);
        if (!m.hasMatch())
            continue;
        Objetos[m.captured(1).toUpper()].insert(m.captured(2).toUpper());
        for (auto r = Restricao.globalMatch(Comando); r.hasNext();)
            Objetos[QStringLiteral("INDEX")].insert(r.next().captured(1).toUpper());
    }
    return Objetos;
}

// The first word of each item of a list separated by commas outside parentheses.
QStringList PrimeirasPalavras(const QString& Lista) {
    QStringList Nomes;
    int Nivel = 0;
    QString Atual;
    auto Fecha = [&] {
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
    Fecha();
    return Nomes;
}

// The text between the parenthesis that opens at Inicio and the one that closes it.
QString EntreParenteses(const QString& Texto, qsizetype Inicio) {
    int Nivel = 0;
    for (qsizetype i = Inicio; i < Texto.size(); ++i) {
        if (Texto[i] == u'(')
            ++Nivel;
        else if (Texto[i] == u')' && --Nivel == 0)
            return Texto.mid(Inicio + 1, i - Inicio - 1);
    }
    return {};
}

QString Comando(const QString& Script, const QString& Inicio) {
    const QRegularExpression Padrao(u'^' + Inicio + QStringLiteral("\\b"),
                                    QRegularExpression::CaseInsensitiveOption);
    for (const QString& c : SeparaComandosScript(Script))
        if (Padrao.match(c).hasMatch())
            return c;
    return {};
}

// The parameters of a procedure as the database layer counts them: outputs first, then inputs.
QStringList Parametros(const QString& Script, const QString& Procedimento) {
    const QString Texto = Comando(Script, QStringLiteral("CREATE\\s+PROCEDURE\\s+") + Procedimento);
    const qsizetype Corpo = Texto.indexOf(QRegularExpression(QStringLiteral("\\bAS\\b")));
    const QString Cabecalho = Texto.left(Corpo);
    const qsizetype Retornos = Cabecalho.indexOf(QStringLiteral("RETURNS"));
    const QString Entradas = Cabecalho.left(Retornos < 0 ? Cabecalho.size() : Retornos);
    QStringList Saida;
    if (Retornos >= 0)
        Saida = PrimeirasPalavras(EntreParenteses(Cabecalho, Cabecalho.indexOf(u'(', Retornos)));
    const qsizetype Abre = Entradas.indexOf(u'(');
    if (Abre >= 0)
        Saida += PrimeirasPalavras(EntreParenteses(Entradas, Abre));
    return Saida;
}

QStringList ColunasTabela(const QString& Script, const QString& Tabela) {
    const QString Texto = Comando(Script, QStringLiteral("CREATE\\s+TABLE\\s+") + Tabela);
    QStringList Colunas = PrimeirasPalavras(EntreParenteses(Texto, Texto.indexOf(u'(')));
    Colunas.removeIf([](const QString& c) { return c == u"CONSTRAINT"; });
    return Colunas;
}

QStringList Meses(const QString& Prefixo) {
    QStringList Nomes;
    for (int m = 1; m <= 13; ++m)
        Nomes.append(Prefixo + QStringLiteral("%1").arg(m, 2, 10, QChar(u'0')));
    return Nomes;
}

void EsperaContidos(const QSet<QString>& Criados, const QStringList& Esperados, const char* Tipo) {
    for (const QString& Nome : Esperados)
        EXPECT_TRUE(Criados.contains(Nome)) << Tipo << " " << Nome.toStdString();
}

} // namespace

TEST(EsquemaBanco, ScriptsVemDoRecursoEmTextoSimples) {
    for (const QString& Script : {ScriptBancoPrincipal(), ScriptBancoDeclaracao()}) {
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
    EXPECT_EQ(ColunasTabela(ScriptBancoPrincipal(), u"CODRET"_s),
              QStringList({"ANO", "COD_RETENCAO", "ANEXO", "PF_PJ_AMBOS", "RESUMO", "REGIME", "COMPROVANTE",
                           "DEDUCAO", "IN4", "SUBJUDICE", "NAT_DECLARANTE"}));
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
    const QStringList Valores = Meses(u"REND_"_s) + Meses(u"DED_"_s) + Meses(u"IRRF_"_s);

    const QStringList Gravacao = Parametros(Script, u"INCLUI_ATU_VELT_ITEM"_s);
    ASSERT_EQ(Gravacao.size(), 54);
    EXPECT_EQ(Gravacao.mid(0, 7), QStringList({"VELT_ITEM_DK_OUT", "RESULTADO", "VELT_ITEM_DK", "E_FONTE_DK",
                                               "TRIB_TRIBU", "E_IN_PF_PJ", "E_NR_PF_PJ"}));
    EXPECT_EQ(Gravacao.mid(7, 39), Valores); // positions 8 to 46
    EXPECT_EQ(Gravacao.mid(46), QStringList({"NM_NM_EMPR", "E_PROCESSO", "E_VARA", "E_MUNICIPIO", "ACAO",
                                             "CONTROLA_DUPLICATAS", "E_IN_PF_PJ_ANT", "E_NR_PF_PJ_ANT"}));

    // After a save, parameter positions 4 to (count - 4) go into result columns 2 onward.
    const QStringList Copiados = Gravacao.mid(3, Gravacao.size() - 7);
    for (const char* Leitura : {"BUSCA_VELT_ITENS", "BUSCA_VELT_ITENS_CHAVE", "BUSCA_VELT_ITENS_BENEF",
                                "BUSCA_VELT_ITEM", "BUSCA_VELT_ITEM_INI", "BUSCA_VELT_ITEM_ANT",
                                "BUSCA_VELT_ITEM_PROX", "BUSCA_VELT_ITEM_FIM", "VELT_ITENS_DO_BENEF"}) {
        const QStringList Todos = Parametros(Script, QString::fromLatin1(Leitura));
        const qsizetype Entradas = Todos.indexOf(u"TEM_SUBJUDICE"_s) + 1;
        const QStringList Colunas = Todos.mid(0, Entradas);
        ASSERT_EQ(Colunas.size(), 49) << Leitura;
        EXPECT_EQ(Colunas[0], u"VELT_ITEM_DK") << Leitura;
        EXPECT_EQ(Colunas.mid(1, Copiados.size()), Copiados) << Leitura;
        EXPECT_EQ(Colunas.mid(5, 39), Valores) << Leitura; // columns 6 to 44
    }

    const QStringList Judiciais = ColunasTabela(Script, u"JUDICIAIS"_s);
    ASSERT_EQ(Judiciais.size(), 79);
    EXPECT_EQ(Judiciais[0], u"E_VELT_ITEM_DK");
    const QStringList Judicial = Parametros(Script, u"INCLUI_ATU_JUDICIAL"_s);
    ASSERT_EQ(Judicial.size(), 81);
    EXPECT_EQ(Judicial.mid(0, 79), Judiciais); // values at positions 2 to 79
    EXPECT_EQ(Judicial.mid(79), QStringList({"ACAO", "EXCLUIR"}));
    EXPECT_EQ(ColunasTabela(Script, u"VELT_ITENS"_s).mid(5, 39), Valores);
}

TEST(EsquemaBanco, ParametrosDasGravacoesDaDeclaracao) {
    const QString Script = ScriptBancoDeclaracao();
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
    EXPECT_TRUE(Parametros(Script, u"INSERE_IMPITENS"_s).isEmpty());
}

TEST(SeparaComandosScript, TerminadoresTextosEComentarios) {
    const QString Script = QStringLiteral("-- cabecalho; com ponto e virgula\n"
                                          "CREATE TABLE T (A VARCHAR(10));\n"
                                          "INSERT INTO T VALUES ('a;b ''^'' c');  /* nota; */\n"
                                          "COMMIT;\n"
                                          "SET TERM ^ ;\n"
                                          "CREATE PROCEDURE P AS\n"
                                          "BEGIN\n"
                                          "  INSERT INTO T VALUES ('x'); -- fim; aqui\n"
                                          "END\n"
                                          "^\n"
                                          "set term ; ^\n"
                                          "SELECT \"A;\" FROM T;\n"
                                          "DELETE FROM T");
    const QStringList Comandos = SeparaComandosScript(Script);
    ASSERT_EQ(Comandos.size(), 6);
    EXPECT_EQ(Comandos[0], u"CREATE TABLE T (A VARCHAR(10))");
    EXPECT_EQ(Comandos[1], u"INSERT INTO T VALUES ('a;b ''^'' c')");
    EXPECT_TRUE(EhComandoCommit(Comandos[2]));
    EXPECT_TRUE(Comandos[3].startsWith(u"CREATE PROCEDURE P AS"));
    EXPECT_TRUE(Comandos[3].contains(u"INSERT INTO T VALUES ('x');"));
    EXPECT_TRUE(Comandos[3].endsWith(u"END"));
    EXPECT_FALSE(Comandos[3].contains(u"fim"));
    EXPECT_EQ(Comandos[4], u"SELECT \"A;\" FROM T");
    EXPECT_EQ(Comandos[5], u"DELETE FROM T");

    EXPECT_TRUE(EhComandoCommit(u" commit work "_s));
    EXPECT_FALSE(EhComandoCommit(u"COMMIT RETAIN"_s));
}

TEST(SeparaComandosScript, ScriptsDoProgramaSeparamEmComandosCompletos) {
    for (const QString& Script : {ScriptBancoPrincipal(), ScriptBancoDeclaracao()}) {
        const QStringList Comandos = SeparaComandosScript(Script);
        ASSERT_FALSE(Comandos.isEmpty());
        for (const QString& c : Comandos) {
            // Every procedure and trigger body arrives whole.
            if (c.contains(QRegularExpression(QStringLiteral("^CREATE\\s+(PROCEDURE|TRIGGER|FUNCTION)")))) {
                EXPECT_TRUE(c.endsWith(u"END")) << c.left(60).toStdString();
            }
            EXPECT_FALSE(c.contains(u"SET TERM")) << c.left(60).toStdString();
        }
        EXPECT_TRUE(EhComandoCommit(Comandos.last()));
    }
}
