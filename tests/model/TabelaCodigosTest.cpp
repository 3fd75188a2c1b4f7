/*
 * Checks the code table embedded in the program, the parser that reads it, the list of states and
 * the SQL statements that load both. Most table tests walk one copy parsed on first use, and small
 * predicates read its columns the way the rules do. Format comes first (widths, permitted letters,
 * unique keys), then the meaning that particular codes must carry, since the lookups rely on that
 * format. The last tests use a test catalog on disk, where the states are read back from the
 * database rather than from the program's own list.
 */
#include "TabelaCodigos.h"
#include "BancosTeste.h"
#include "Cp1252.h"
#include "NomesArquivos.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// A consistency check of the delivered code table against the rules that read it.

namespace {

// Parsed on the first call and kept until the process ends. The pointers handed out by Busca and
// LinhasDoCodigo point into this list, so it must stay constant.
const QList<TLinhaCodRet>& Tabela() {
    static const QList<TLinhaCodRet> Linhas = LeTabelaCodigos();
    return Linhas;
}

// Returns the first match, or null when there is none. One match is enough because year, code and
// annex together are checked to be unique in CadaLinhaUsaOsValoresPermitidos. The year is compared
// as text, so the column must hold plain digits.
const TLinhaCodRet* Busca(int Ano, const QString& Codigo, const QString& Anexo) {
    for (const TLinhaCodRet& Linha : Tabela())
        if (Linha.Ano == QString::number(Ano) && Linha.CodRetencao == Codigo && Linha.Anexo == Anexo)
            return &Linha;
    return nullptr;
}

// Gathers the code's lines over all years and annexes, in table order. An unknown code gives an
// empty list, and a loop of expectations over that checks nothing, so the code's presence has to
// be asserted elsewhere.
QList<const TLinhaCodRet*> LinhasDoCodigo(const QString& Codigo) {
    QList<const TLinhaCodRet*> Linhas;
    for (const TLinhaCodRet& Linha : Tabela())
        if (Linha.CodRetencao == Codigo)
            Linhas.append(&Linha);
    return Linhas;
}

bool AdmitePessoa(const TLinhaCodRet& l) {
    return l.PfPjAmbos == u"F" || l.PfPjAmbos == u"A";
}
bool AdmiteEmpresa(const TLinhaCodRet& l) {
    return l.PfPjAmbos == u"J" || l.PfPjAmbos == u"A";
}
// The collection matches NAT_DECLARANTE with LIKE '%n%'.
bool AdmiteNatureza(const TLinhaCodRet& l, char Natureza) {
    // A plain substring search is enough because each entry is a single digit: "0;9" admits '0'
    // and '9'. An entry such as "10" would wrongly match both '1' and '0', which is why the format
    // test insists on one character per entry.
    return l.NatDeclarante.contains(QChar(Natureza));
}

} // namespace

TEST(TabelaCodigos, ArquivoEmbutidoELidoInteiro) {
    QFile Arquivo(u":/codret.txt"_s);
    ASSERT_TRUE(Arquivo.open(QIODevice::ReadOnly));
    QList<TLinhaCodRet> Linhas;
    QString Erro;
    EXPECT_TRUE(InterpretaTabelaCodigos(Arquivo.readAll(), Linhas, &Erro)) << Erro.toStdString();
    // The parser is run directly here, so its error text is available; equal sizes show that
    // LeTabelaCodigos delivers as many lines as the file yields.
    EXPECT_EQ(Linhas.size(), Tabela().size());
    // A floor rather than an exact count, so lines can be added while a badly shortened table
    // still fails.
    EXPECT_GT(Tabela().size(), 300);
}

TEST(TabelaCodigos, InterpretaLinhasDoArquivo) {
    QList<TLinhaCodRet> Linhas;
    QString Erro;
    // Four physical lines: a comment that itself contains bars, a blank one, and two records, one
    // ending in CR LF and the other in LF alone. The accented letters are written as single
    // Windows-1252 bytes, so \xe1 must come out as á.
    const QByteArray Bom = "# comentario|com|barras\r\n\r\n"
                           "2006|0561|0|F|C|3|T|F|T|0;9|Sal\xe1rio e remunera\xe7\xe3o\r\n"
                           "2006|1708|0|J|C|3|F|F|F|0|Servi\xe7os\n";
    ASSERT_TRUE(InterpretaTabelaCodigos(Bom, Linhas, &Erro));
    ASSERT_EQ(Linhas.size(), 2);
    EXPECT_EQ(Linhas[0].Resumo, u"Salário e remuneração");
    EXPECT_EQ(Linhas[0].NatDeclarante, u"0;9");
    EXPECT_EQ(Linhas[1].Resumo, u"Serviços");
    EXPECT_EQ(ValoresCodRet(Linhas[0]), QStringList({"2006", "0561", "0", "F", "C", "3", "T", "F", "T", "0;9",
                                                     u"Salário e remuneração"_s}));

    EXPECT_FALSE(InterpretaTabelaCodigos(Bom + "2006|0588|0|F\r\n", Linhas, &Erro));
    // The list held two records before this call, and two good records precede the bad one;
    // neither the old content nor a partial result may remain.
    EXPECT_TRUE(Linhas.isEmpty());
    EXPECT_TRUE(Erro.contains(u"linha 5")) << Erro.toStdString();
}

TEST(TabelaCodigos, CadaLinhaUsaOsValoresPermitidos) {
    QSet<QString> Chaves;
    for (const TLinhaCodRet& l : Tabela()) {
        const std::string Onde = (l.Ano + u' ' + l.CodRetencao + u' ' + l.Anexo).toStdString();
        // The length check matters because toInt also accepts forms such as a leading space, which
        // a text comparison with "2006" would miss.
        EXPECT_TRUE(l.Ano.toInt() >= 2001 && l.Ano.toInt() <= 2007 && l.Ano.size() == 4) << Onde;
        // toInt gives 0 for text that is not a number, so the comparison rejects letters while
        // "0561" passes as 561.
        EXPECT_TRUE(l.CodRetencao.size() == 4 && l.CodRetencao.toInt() > 0) << Onde;
        EXPECT_TRUE(QStringList({"0", "1", "2"}).contains(l.Anexo)) << Onde;
        EXPECT_TRUE(QStringList({"F", "J", "A"}).contains(l.PfPjAmbos)) << Onde;
        EXPECT_TRUE(QStringList({"C", "E", "P", "F", "N"}).contains(l.Regime)) << Onde;
        EXPECT_EQ(l.Comprovante.size(), 1) << Onde;
        for (const QString& Verdade : {l.Deducao, l.In4, l.SubJudice})
            EXPECT_TRUE(Verdade == u"T" || Verdade == u"F") << Onde;
        // Only the file codes 0 to 9, each once.
        const QStringList Naturezas = l.NatDeclarante.split(u';');
        // The set drops repeats: "0;0" splits into two entries but leaves one in the set.
        EXPECT_EQ(QSet<QString>(Naturezas.begin(), Naturezas.end()).size(), Naturezas.size()) << Onde;
        // An empty column still splits into one empty entry, which fails on its size before n[0]
        // is read.
        for (const QString& n : Naturezas)
            EXPECT_TRUE(n.size() == 1 && n[0] >= u'0' && n[0] <= u'9') << Onde;
        EXPECT_FALSE(l.Resumo.isEmpty()) << Onde;
        // Measured after conversion, so the limit counts Windows-1252 bytes.
        EXPECT_LE(ParaCp1252(l.Resumo).size(), 100) << Onde;
        // A question mark is taken as the sign of a character the code page lacks, so a summary
        // may not contain a genuine one either.
        EXPECT_FALSE(ParaCp1252(l.Resumo).contains('?')) << Onde;
        // Joining without a separator is unambiguous because year and code have four characters
        // each, as in "200605610".
        EXPECT_FALSE(Chaves.contains(l.Ano + l.CodRetencao + l.Anexo)) << Onde;
        Chaves.insert(l.Ano + l.CodRetencao + l.Anexo);
    }
}

TEST(TabelaCodigos, CodigosDasRegrasExistemNosAnosEmQueSeAplicam) {
    struct Caso {
        const char* Codigo;
        const char* Anexo;
        int De;
        int Ate;
    };
    const Caso Casos[] = {
        // thirteenth salary, value rules, statements
        {"0561", "0", 2001, 2007},
        {"0588", "0", 2001, 2007},
        {"5936", "0", 2001, 2007},
        // declarant as its own beneficiary
        {"1708", "0", 2001, 2007},
        {"3426", "0", 2001, 2007},
        // tax up to R$ 10,00 dispensed
        {"5706", "0", 2001, 2007},
        // bound to January 2002: checked in every later year
        {"8045", "0", 2001, 2007},
        {"6799", "0", 2001, 2007},
        {"3249", "0", 2001, 2007},
        {"3251", "0", 2001, 2007},
        // valid from February and March 2003
        {"6904", "0", 2003, 2007},
        {"6891", "0", 2003, 2007},
        {"6875", "0", 2003, 2007},
        {"6883", "0", 2003, 2007},
        {"9060", "0", 2003, 2007},
        {"8863", "0", 2003, 2007},
        // court-deposit annexes exist from 2004
        {"5928", "2", 2004, 2007},
        {"5936", "2", 2004, 2007},
    };
    // Both ends are included, so 5928 in annex 2 is looked up for 2004, 2005, 2006 and 2007. Years
    // outside a range are not tested for absence.
    for (const Caso& c : Casos)
        for (int Ano = c.De; Ano <= c.Ate; ++Ano)
            EXPECT_NE(Busca(Ano, QString::fromLatin1(c.Codigo), QString::fromLatin1(c.Anexo)), nullptr)
                << c.Codigo << " " << c.Anexo << " " << Ano;
    // Every year offers fund codes and codes for a person declarant.
    for (int Ano = 2001; Ano <= 2007; ++Ano) {
        bool TemFundo = false;
        for (const TLinhaCodRet& l : Tabela())
            TemFundo |= l.Ano == QString::number(Ano) && l.Anexo == u"1";
        EXPECT_TRUE(TemFundo) << Ano;
        EXPECT_TRUE(AdmiteNatureza(*Busca(Ano, u"0561"_s, u"0"_s), '9')) << Ano;
    }
}

TEST(TabelaCodigos, AtributosComoAsRegrasOsLeem) {
    for (const TLinhaCodRet& l : Tabela()) {
        const std::string Onde = (l.Ano + u' ' + l.CodRetencao + u' ' + l.Anexo).toStdString();
        const bool Judicial = l.CodRetencao == u"5928" || l.CodRetencao == u"5936";
        // Court-process annexes hold the court-deposit codes only; 5928 exists only there.
        if (l.Anexo == u"2") {
            EXPECT_TRUE(Judicial) << Onde;
            EXPECT_EQ(l.SubJudice, u"T") << Onde;
            for (char n : {'0', '3', '4'})
                EXPECT_TRUE(AdmiteNatureza(l, n)) << Onde;
        }
        if (l.CodRetencao == u"5928") {
            EXPECT_EQ(l.Anexo, u"2") << Onde;
        }
        // As the version-100 upgrade leaves it: 5936 of the declaration for every nature.
        if (l.CodRetencao == u"5936" && l.Anexo == u"0") {
            // Compares the whole text, so the order of the digits counts here, unlike in
            // AdmiteNatureza.
            EXPECT_EQ(l.NatDeclarante, u"0;1;2;3;4;5;6;7;8;9") << Onde;
        }
        // Fund annexes are kept by fund administrators: file codes 3, 4 and 6.
        if (l.Anexo == u"1") {
            for (char n : {'3', '4', '6'})
                EXPECT_TRUE(AdmiteNatureza(l, n)) << Onde;
        }
        // Deductions, suspended taxation and the partial regime concern person beneficiaries.
        if (l.Deducao == u"T" || l.SubJudice == u"T" || l.Regime == u"P") {
            EXPECT_TRUE(AdmitePessoa(l)) << Onde;
        }
        // IN4 lines appear on the company statement only.
        if (l.In4 == u"T") {
            // Stricter than AdmiteEmpresa: a line marked "A" fails.
            EXPECT_EQ(l.PfPjAmbos, u"J") << Onde;
            EXPECT_TRUE(l.Regime != u"F" && l.Regime != u"N") << Onde;
        }
    }
    // Codes 3426 and 5936 stand in both this list and the next. A line marked "F" fails the second
    // and one marked "J" the first, so their lines must all be "A".
    for (const char* c : {"0561", "0588", "5936", "8045", "3426"})
        for (const TLinhaCodRet* l : LinhasDoCodigo(QString::fromLatin1(c)))
            EXPECT_TRUE(AdmitePessoa(*l)) << c;
    for (const char* c : {"1708", "3426", "5936"})
        for (const TLinhaCodRet* l : LinhasDoCodigo(QString::fromLatin1(c)))
            EXPECT_TRUE(AdmiteEmpresa(*l)) << c;
    for (const TLinhaCodRet* l : LinhasDoCodigo(u"0561"_s))
        EXPECT_EQ(l->Deducao, u"T");
    // The codes whose taxable grid titles its fourth column "Valor Retido" are the retention codes.
    for (const char* c :
         {"3746", "3770", "5952", "5960", "5979", "5987", "4085", "4397", "4407", "4409", "6147",
          "6175", "6188", "6190", "8739", "8767", "8850", "9060", "6243", "6228", "6256", "6230"}) {
        const auto Linhas = LinhasDoCodigo(QString::fromLatin1(c));
        // Without this, a code missing from the table would pass the loop below unnoticed.
        EXPECT_FALSE(Linhas.isEmpty()) << c;
        for (const TLinhaCodRet* l : Linhas)
            EXPECT_EQ(l->In4, u"T") << c;
    }
}

TEST(TabelaCodigos, AnoDe2007RepeteOsCodigosDe2006) {
    QList<QStringList> De2006, De2007;
    for (const TLinhaCodRet& l : Tabela()) {
        QStringList Valores = ValoresCodRet(l);
        // The year is the first value and the only one allowed to differ.
        Valores.removeFirst();
        if (l.Ano == u"2006")
            De2006.append(Valores);
        else if (l.Ano == u"2007")
            De2007.append(Valores);
    }
    EXPECT_FALSE(De2007.isEmpty());
    // Compares every remaining column and the order of the lines, so a change to a 2006 line needs
    // the same change in 2007.
    EXPECT_EQ(De2007, De2006);
}

TEST(TabelaCodigos, VinteESeteUnidadesDaFederacao) {
    const auto& Unidades = UnidadesFederacao();
    ASSERT_EQ(Unidades.size(), 27);
    QSet<QString> Siglas;
    for (const TUnidadeFederacao& Uf : Unidades) {
        EXPECT_TRUE(Uf.Sigla.size() == 2 && Uf.Sigla == Uf.Sigla.toUpper()) << Uf.Sigla.toStdString();
        EXPECT_FALSE(Uf.Nome.isEmpty());
        EXPECT_FALSE(ParaCp1252(Uf.Nome).contains('?'));
        Siglas.insert(Uf.Sigla);
    }
    // Repeated abbreviations would collapse in the set and leave fewer than 27.
    EXPECT_EQ(Siglas.size(), 27);
    for (const char* s : {"DF", "SP", "TO", "AP"})
        EXPECT_TRUE(Siglas.contains(QString::fromLatin1(s))) << s;
}

TEST(TabelaCodigos, ComandosDeCarga) {
    // One placeholder for each value, counted on an empty record; a new column has to reach both
    // the statement and the value list.
    EXPECT_EQ(ComandoInsereCodRet().count(u'?'), ValoresCodRet({}).size());
    EXPECT_EQ(ComandoInsereUf().count(u'?'), ValoresUf({}).size());

    // The summary carries the characters that are awkward inside an SQL literal: the apostrophe
    // must be doubled, while the semicolon and question mark must pass through unchanged.
    TLinhaCodRet Linha{"2006", "0561", "0", "F", "C", "3", "T", "F", "T", "0;9", u"D'Ávila; aluguel?"_s};
    const QStringList Comandos = ComandosCargaTabelas({Linha});
    // Code lines come first, then one statement for each state, which puts the first state at
    // index 1.
    ASSERT_EQ(Comandos.size(), 1 + 27);
    EXPECT_EQ(Comandos[0],
              u"INSERT INTO CODRET (ANO, COD_RETENCAO, ANEXO, PF_PJ_AMBOS, REGIME, COMPROVANTE, "
              "DEDUCAO, IN4, SUBJUDICE, NAT_DECLARANTE, RESUMO) VALUES ('2006', '0561', '0', 'F', "
              "'C', '3', 'T', 'F', 'T', '0;9', 'D''Ávila; aluguel?')");
    EXPECT_EQ(Comandos[1], u"INSERT INTO TABUF (SG_UF, NM_UF) VALUES ('AC', 'Acre')");
    EXPECT_EQ(ComandosCargaTabelas(Tabela()).size(), Tabela().size() + 27);
}

// ---- The states as the catalog holds them ----------------------------------------------------------

using TUnidadesDoCatalogo = TColecaoTeste;

TEST_F(TUnidadesDoCatalogo, LidasDoCatalogoNaOrdemEmQueEleAsGuarda) {
    BancosTeste::CriaCatalogoDoEsquema();
    // What the catalog holds counts, not the program's own list.
    BancosTeste::Executa(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()),
                         QStringLiteral("UPDATE TABUF SET NM_UF = 'Nome do catálogo' WHERE SG_UF = 'SP'"));
    // The list starts with a stale entry; appending instead of replacing would give 28 entries and
    // fail the size check.
    QList<TUnidadeFederacao> Lidas{{QStringLiteral("XX"), QStringLiteral("de antes")}};
    ASSERT_TRUE(LeUnidadesCatalogo(Lidas));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    const auto& Esperadas = UnidadesFederacao();
    ASSERT_EQ(Lidas.size(), Esperadas.size());
    for (qsizetype i = 0; i < Lidas.size(); ++i) {
        EXPECT_EQ(Lidas[i].Sigla, Esperadas[i].Sigla) << i;
        // Only SP was renamed in the catalog, so a reader that answered from the program's list
        // would fail at that one position.
        EXPECT_EQ(Lidas[i].Nome,
                  Esperadas[i].Sigla == u"SP" ? QStringLiteral("Nome do catálogo") : Esperadas[i].Nome)
            << i;
    }
}

TEST_F(TUnidadesDoCatalogo, CatalogoQueNaoAbreDaFalhaEDizPorQue) {
    // A file where the data folder should be.
    Pasta.Grava(NomePastaDados.toString(), "x");
    QList<TUnidadeFederacao> Lidas{{QStringLiteral("XX"), QStringLiteral("de antes")}};
    EXPECT_FALSE(LeUnidadesCatalogo(Lidas));
    // On failure the earlier entry must be gone as well, so a caller never mistakes old states for
    // freshly read ones.
    EXPECT_TRUE(Lidas.isEmpty());
    // At least one message is required, without fixing how many the failure produces.
    EXPECT_GE(Mensagens.Quantidade(), 1u);
}
